#pragma once
// The identity of the company that keeps the dossier (row of SOCIETES with
// the smallest ID_SOCIETE): legal data, address, money and financial year,
// bank details, e-invoicing identity, and the two legal texts built from
// them. Not the session's small company summary (TxSociete).
#include "data/reference/Identifiants.h"
#include "platform/rtl/DateHeure.h"
#include "platform/rtl/Monnaie.h"

#include <QString>

#include <cstdint>

namespace zov {

class TxConnexion;

struct TxRenseignements {
    int32_t Id = 0; // 0 = not stored yet
    QString Code;
    QString RaisonSociale;
    QString Siret; // as typed, blanks allowed
    QString TvaIntracom;
    QString Adresse1;
    QString Adresse2;
    QString CodePostal;
    QString Ville;
    QString Pays = QStringLiteral("FR");
    QString Telephone;
    QString Email;
    QString Devise = QStringLiteral("EUR");
    DateHeure ExerciceDebut;
    DateHeure ExerciceFin;
    QString FormeJuridique;
    Monnaie Capital; // 0 = not mentioned
    QString Registre = QStringLiteral("RCS"); // "RCS", "RM", "AUCUN"
    QString RegistreVille;
    QString CodeApe;
    QString Iban;
    QString Bic;
    QString MoyenPaiement = QStringLiteral("58"); // UNTDID 4461
    QString AdresseFe;
    QString AdresseFeSchema = QStringLiteral("0225");
    QString RegimeTva = QStringLiteral("REEL_MENSUEL");
    bool OptionDebits = false;
    QString CategorieEntreprise = QStringLiteral("PME");

    void Vider() { *this = TxRenseignements(); }
    bool Existant() const { return Id > 0; }
    // The first nine digits of Siret, or empty with fewer than nine.
    QString Siren() const;
    // "SAS au capital de 10 000,00 €"; the form alone without capital.
    QString MentionFormeCapital() const;
    // "RCS Lyon 123 456 789 - NAF 4520A".
    QString MentionRegistre() const;
    // SIRET, first address line and town all blank.
    bool ARenseigner() const;
};

class TxSocieteDal {
public:
    TxSocieteDal() = delete;

    static TxRenseignements Lire();
    // The same read on a connection of the caller's choice (the report
    // source reads the company on its own connection).
    static TxRenseignements LireAvec(TxConnexion& connexion);
    static bool CodePris(const QString& code, int32_t id);
    // Inserts (active) or updates by Id, then brings the computed legal
    // mentions up to date. Raises EZov when no row was written.
    static int32_t Enregistrer(TxRenseignements& r);
    // The identifiers whose key is wrong ("Siret", "TvaIntracom", "Iban",
    // "Bic"): warnings for the form, never a refusal of the save.
    static TxAvisChamps Avertissements(const TxRenseignements& r);
};

} // namespace zov
