#pragma once
// The payment means the dossier offers (MOYENS_PAIEMENT: cash, card,
// cheque, transfer...), each tied to a code of the UNTDID 4461 list (its
// norm), possibly to the bank that receives it and to an account of its
// own, and the choice of the
// means that serves a norm when a payment is entered. Code key with a row
// version; a stale save raises EZovConflitMaj.
#include "core/Types.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

namespace zov {

struct TxMoyenPaiement {
    QString Code; // trimmed and upper-cased; never changes once inserted
    QString Libelle;
    QString Norme = QStringLiteral("1");
    int32_t IdBanque = 0;
    // The account its payments post to in the accounting transfer (cash:
    // 53…); empty for the account of the payment's bank.
    QString Compte;
    int32_t Ordre = 0;
    bool Actif = true;
    int32_t VersionLigne = 0;
    bool Existant = false;
};

class TxMoyensPaiement {
public:
    TxMoyensPaiement() = delete;

    // Norm "1", active, ordered after the others.
    static TxMoyenPaiement Nouveau();
    static TxMoyenPaiement Lire(const QString& code);
    static bool Existe(const QString& code);
    // Checked, written, then read again into the caller's record; the code.
    static QString Enregistrer(TxMoyenPaiement& moyen);
    // Customer and supplier payments that carry the means.
    static int32_t NbUtilisations(const QString& code);
    static void Supprimer(const QString& code);
    // The active means, plus `code` so that a payment keeps showing the
    // inactive means it carries.
    static QVector<TxCodeLibelle> Choix(const QString& code);
    static QString NormeDe(const QString& code);
    // An active means of exactly that norm first, else one of its family
    // (transfers 30, 42, 58; direct debits 49, 59); lowest order, then code.
    static QString MoyenPourNorme(const QString& norme);
    // The norms a means may serve for that norm, itself first.
    static QStringList FamilleDeNorme(const QString& norme);
    static int32_t Banque(const QString& code);
    // The norms of UNTDID 4461 the program offers, in display order.
    static QVector<TxCodeLibelle> Normes();
};

} // namespace zov
