#pragma once
// The dossier's bank accounts and cash boxes (BANQUES): where money is
// received or paid from, with the identifiers SEPA files and the accounting
// transfer need. Integer key with a row version; a stale save raises
// EZovConflitMaj.
#include "core/Types.h"
#include "data/reference/Identifiants.h"

#include <QString>
#include <QVector>

#include <cstdint>

namespace zov {

struct TxBanque {
    int32_t Id = 0;
    QString Code;    // unique, trimmed and upper-cased
    QString Libelle; // required
    QString Iban;    // without blanks, upper-cased
    QString Bic;
    QString CompteComptable;
    QString Journal; // upper-cased
    bool Caisse = false;
    bool ParDefaut = false;
    bool Actif = true;
    QString Ics; // SEPA creditor identifier
    int32_t VersionLigne = 0;
    bool Existant = false;
};

class TxBanques {
public:
    TxBanques() = delete;

    // Active; the default when the dossier has no bank yet.
    static TxBanque Nouveau();
    // An empty record (Existant false) when there is none.
    static TxBanque Lire(int32_t id);
    // Another bank than `id` (0 for a new one) holds the code.
    static bool CodePris(const QString& code, int32_t id);
    // Normalised, checked, written (the only default when it is one), then
    // read again into the caller's record; the bank id.
    static int32_t Enregistrer(TxBanque& banque);
    // An IBAN or a BIC that is wrong for sure ("Iban", "Bic"): warnings for
    // the form, never a refusal of the save.
    static TxAvisChamps Avertissements(const TxBanque& banque);
    // Customer and supplier payments recorded on the bank.
    static int32_t NbUtilisations(int32_t id);
    static void Supprimer(int32_t id);
    // Active banks, default first, then by label: Code is the id as text.
    static QVector<TxCodeLibelle> Choix();
};

} // namespace zov
