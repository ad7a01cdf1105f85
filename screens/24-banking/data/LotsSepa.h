#pragma once
// What the direct-debit and credit-transfer holders share around their
// batches: the payment of a batch as the batch screens list it, the reading
// of a batch's payments and file, the hold on an instalment inside a
// batch's transaction, and the refusals.
#include "core/Connexion.h"
#include "platform/rtl/Monnaie.h"

#include <QString>
#include <QVariant>
#include <QVector>

#include <cstdint>
#include <initializer_list>

namespace zov {

struct TxBanque;

// One payment of a batch.
struct TxReglementDeLot {
    qint64 IdReglement = 0;
    QString Numero;
    int32_t IdTiers = 0;
    QString NomTiers; // main billing address, empty when none
    Monnaie Montant;
    QString Reference;
    bool Annule = false; // a payment cancels it
};

namespace sepa {

// The EZov of the translated text, filled; or of a sentence made whole.
[[noreturn]] void Refuser(const char* texte, std::initializer_list<QVariant> valeurs = {});
[[noreturn]] void Refuser(const TxPhrase& phrase);
QVariant Id64(qint64 id);
QString TexteDe(const TxRequete& q, const char* colonne);
// The payments of `table` whose `colonneLot` is the batch, by reference;
// `sansSupprimes`: deleted payments and cancellations left out.
QVector<TxReglementDeLot> ReglementsDuLot(const QString& table, const QString& colonneLot, bool sansSupprimes, qint64 idLot);
// The columns both batch tables have, from the current row of `q`
// (ID_LOT, NUMERO, ID_BANQUE, LIBELLE of the bank, NB, MONTANT,
// ID_MESSAGE, CREE_LE); the record is then Existant.
template <class Lot>
void LireLotCommun(const TxRequete& q, Lot& lot)
{
    lot.Id = q.Champ(QStringLiteral("ID_LOT")).Entier64();
    lot.Numero = TexteDe(q, "NUMERO");
    lot.IdBanque = q.Champ(QStringLiteral("ID_BANQUE")).Entier();
    lot.LibelleBanque = TexteDe(q, "LIBELLE");
    lot.Nb = q.Champ(QStringLiteral("NB")).Entier();
    lot.Montant = q.Champ(QStringLiteral("MONTANT")).Devise();
    lot.IdMessage = TexteDe(q, "ID_MESSAGE");
    lot.CreeLe = q.Champ(QStringLiteral("CREE_LE")).Date();
    lot.Existant = true;
}
// The batch's count, total and file, once its payments are written.
void FinirLot(const QString& table, int nb, Monnaie total, const QString& fichier, qint64 idLot);
// FICHIER of the batch's row; empty when none.
QString FichierDuLot(const QString& table, qint64 idLot);
// `q` selects one instalment by id WITH LOCK: runs it for the id and leaves
// the row current (the caller closes `q`), false when the row is gone.
// Another workstation holding the row fails at once with the lock message,
// so that no instalment is settled twice.
bool TenirEcheance(TxRequete& q, qint64 idEcheance);
// The moment of the SEPA clock as "yyyymmddhhnnss", for message ids.
QString Horodatage();

// The account of the bank that collects or pays, as the batch's file names
// it: IBAN and BIC without blanks nor hyphens, in capitals. Refused before
// anything is written when the IBAN is missing or wrong (the registry's
// length, its key) or a BIC given is ill-formed, naming the bank and where
// it is mended.
struct TxCompteBanque {
    QString Iban;
    QString Bic;
};
TxCompteBanque CompteDeLaBanque(const TxBanque& banque);

} // namespace sepa

} // namespace zov
