#pragma once
// Cheque deposits (REMISES_BANQUE): the customer cheques waiting in the
// drawer, numbered deposits of the cheques the user ticked for one bank,
// reading a deposit back for its slip, and deleting a deposit while none of
// its cheques is frozen (the counter steps back when it held the last
// number, else the deposit stays at zero so numbering has no gap).
#include "platform/rtl/DateHeure.h"
#include "platform/rtl/Monnaie.h"

#include <QString>
#include <QVector>

#include <cstdint>

namespace zov {

struct TxChequeRemise {
    qint64 IdReglement = 0;
    QString Numero; // payment number
    DateHeure DateReglement;
    int32_t IdTiers = 0;
    QString CodeTiers;
    QString NomTiers;  // first main billing address, else the code
    QString Reference; // cheque number
    Monnaie Montant;
    int32_t IdBanque = 0;
    bool Valide = false;
};

struct TxRemise {
    qint64 Id = 0;
    QString Numero;
    DateHeure DateRemise;
    int32_t IdBanque = 0;
    QString LibelleBanque;
    QString Iban;
    int32_t Nb = 0;
    Monnaie Montant;
    QString Note;
    DateHeure CreeLe;
    bool Existant = false;
};

class TxRemises {
public:
    TxRemises() = delete;

    // By payment date then id; validated cheques included.
    static QVector<TxChequeRemise> ChequesARemettre();
    // Whatever their state, by payment date then id.
    static QVector<TxChequeRemise> ChequesDeRemise(qint64 idRemise);
    static TxRemise Lire(qint64 idRemise);
    // A date of 0 means today; the new deposit's id. cle: the key its row
    // carries (a lost answer looked up by it), none when empty.
    static qint64 Creer(DateHeure date, int32_t idBanque, const QVector<qint64>& idsReglements, const QString& note,
                        const QString& cle = {});
    // The deposit the screen makes: created, then its cheques still
    // provisional validated by it (gesture "REMISE"), in one transaction.
    // Its row carries cle (one drawn when empty).
    static qint64 Remettre(DateHeure date, int32_t idBanque, const QVector<qint64>& idsReglements, const QString& note,
                           const QString& cle = {});
    // Empty when the deposit may be deleted.
    static QString RaisonNonSupprimable(qint64 idRemise);
    // True when the row went, false when it was kept at zero.
    static bool Supprimer(qint64 idRemise);
};

} // namespace zov
