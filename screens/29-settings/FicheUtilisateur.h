#pragma once
// The form of one user account ("ADMIN.UTILISATEURS.FICHE"): identifier,
// name, e-mail, group, administrator and active flags, and for a new account
// its first password. Rights are summarised, never edited here; every write
// goes through TxUtilisateurs, which checks the signed-in administrator.
// The password dialogs and the navigation's keys live in the shell, which
// fills the hooks below.
#include "core/Utilisateurs.h"
#include "ui/forms/Fiche.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace zov {

class TZov_Case;
class TZov_Champ;
class TZov_Etiquette;
class TZov_ListeDeroulante;

// One's own password changed (true when changed); another's reset.
inline std::function<bool()> SurChangerMonMotDePasse;
inline std::function<bool(const TxFicheUtilisateur&)> SurReinitialiserMotDePasse;
// The top-level navigation keys, "ADMIN" excepted.
inline std::function<QStringList()> SurClesDroitsParDefaut;
QStringList ClesDroitsParDefaut();

// ----- Texts

// The account's dates, its password state and its lock; empty for a new account.
QString TexteDatesUtilisateur(const TxFicheUtilisateur& f);
// What the account's rights are. groupe: the chosen group's id (0 none);
// droitsPropres: its own rights rows; societe: the dossier's code.
QString TexteDroitsUtilisateur(bool admin, bool nouveau, bool stockeAdmin, int32_t groupe, int droitsPropres,
                               const QString& societe);
QString SousTitreUtilisateur(bool admin, bool actif, bool verrouille, bool aChanger);
// "Adresse incomplète" when the trimmed address lacks an "@" past its start.
bool AdresseIncomplete(const QString& email);

class TxVueFicheUtilisateur : public TxVueFiche {
    Q_OBJECT
public:
    explicit TxVueFicheUtilisateur(QWidget* parent = nullptr);

    const TxFicheUtilisateur& Fiche() const { return FFiche; }
    TZov_Champ* ChCode() const { return FChCode; }
    TZov_Champ* ChNom() const { return FChNom; }
    TZov_Champ* ChEmail() const { return FChEmail; }
    TZov_ListeDeroulante* LsGroupe() const { return FLsGroupe; }
    TZov_Case* CbAdmin() const { return FCbAdmin; }
    TZov_Case* CbActif() const { return FCbActif; }
    TZov_Etiquette* EtiSoi() const { return FEtiSoi; }
    TZov_Champ* ChMdp() const { return FChMdp; }
    TZov_Champ* ChConfirmation() const { return FChConfirmation; }
    TZov_Case* CbAChanger() const { return FCbAChanger; }
    TZov_Etiquette* EtiDates() const { return FEtiDates; }
    TZov_Etiquette* EtiDroits() const { return FEtiDroits; }

    QString TitreOnglet() override;
    void ClicMotDePasse() { ExecuterAction(); }

protected:
    void Charger(const QString& cle) override;
    QString Ecrire() override;
    bool SuppressionPossible() override { return false; }
    bool EstNouvelle(const QString& cle) override;
    bool BoutonAction(QString& libelle, int& glyphe, bool& actif) override;
    void ExecuterAction() override;
    bool CibleHistorique(QString& table, int64_t& id) override;
    QString TitreFiche() override;
    QString SousTitreFiche() override;
    bool Valider() override;
    TxObjet Designation() override;

private:
    bool EstSonPropreCompte() const;
    void RemplirGroupes();
    void AjusterDisposition();
    void MajDroits();
    QString MessageMinimum() const;

    TxFicheUtilisateur FFiche;
    TZov_Champ *FChCode = nullptr, *FChNom = nullptr, *FChEmail = nullptr, *FChMdp = nullptr, *FChConfirmation = nullptr;
    TZov_ListeDeroulante* FLsGroupe = nullptr;
    TZov_Case *FCbAdmin = nullptr, *FCbActif = nullptr, *FCbAChanger = nullptr;
    TZov_Etiquette *FEtiSoi = nullptr, *FEtiDates = nullptr, *FEtiDroits = nullptr;
};

} // namespace zov
