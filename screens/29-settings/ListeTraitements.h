/*
 * Plugs two views into the generic list and form bases, which drive them through the protected
 * overrides. A row is known by its ID_TRAITEMENT, carried as text, and the list names the form by
 * a view key instead of by its class. The form holds one entry as a record next to pointers to the
 * controls that edit it, and its public accessors give out both.
 */
#pragma once
// The user's "Traitements" menu maintained: the list of its entries, which
// also moves them up and down, and the form of one entry. Every change
// tells the main window (SurTraitementsChanges) so that the menu follows.
#include "core/MenuTraitements.h"
#include "ui/forms/Fiche.h"
#include "ui/lists/Fichier.h"

namespace zov {

// Forward declarations are enough here because the header just stores and returns pointers to
// these controls; a source file that calls through them has to include their own headers.
class TZov_Bouton;
class TZov_Case;
class TZov_Champ;
class TZov_Etiquette;
class TZov_ListeDeroulante;

class TxVueMenuTraitements : public TxVueFichier {
    Q_OBJECT
public:
    explicit TxVueMenuTraitements(QWidget* parent = nullptr);
    bool TableAbsente() const { return FTableAbsente; }
    // Exposed for the tests, as the toolbar calls it.
    bool Action(const QString& cle) { return ExecuterAction(cle); }

protected:
    QString SqlListe() override;
    // The key stays text on both sides: SupprimerCle and the form's Charger take a QString, so a
    // numeric id has to be parsed there.
    QString ChampCle() override { return QStringLiteral("ID_TRAITEMENT"); }
    QString CleFiche() override { return QStringLiteral("ADMIN.MENU_TRAITEMENTS.FICHE"); }
    void DefinirColonnes() override;
    void DispositionStandard() override;
    // Asks for a reload at each activation, so that rows changed elsewhere, in the form for
    // instance, are up to date on return.
    bool RechargerAChaqueActivation() override { return true; }
    QString NomSingulier() override;
    QString NomPluriel() override;
    // Goes with NomSingulier and NomPluriel: French sentences built around the noun must agree
    // with it, so a change of noun means checking this flag too.
    bool Feminin() override { return true; }
    bool ExecuterAction(const QString& cle) override;
    bool SupprimerCle(const QString& cle) override;
    void AjouterBoutonsActions() override;

private:
    bool FTableAbsente = false;
};

class TxVueFicheMenuTraitement : public TxVueFiche {
    Q_OBJECT
public:
    explicit TxVueFicheMenuTraitement(QWidget* parent = nullptr);

    // Returns a reference to the member, not a copy: it lives as long as the form, and what it
    // shows changes when FEntree does.
    const TxTraitementMenu& Entree() const { return FEntree; }
    TZov_ListeDeroulante* LsSorte() const { return FLsSorte; }
    TZov_Champ* ChLibelle() const { return FChLibelle; }
    TZov_ListeDeroulante* LsScript() const { return FLsScript; }
    TZov_Champ* ChCible() const { return FChCible; }
    TZov_ListeDeroulante* LsEcran() const { return FLsEcran; }
    TZov_Bouton* BtParcourir() const { return FBtParcourir; }
    TZov_Champ* ChArguments() const { return FChArguments; }
    TZov_Champ* ChMotsCles() const { return FChMotsCles; }
    TZov_Case* CbActif() const { return FCbActif; }
    TZov_Etiquette* EtiAide() const { return FEtiAide; }
    QString SorteChoisie() const;
    void Parcourir();

protected:
    void Charger(const QString& cle) override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    QString TitreFiche() override;
    QString SousTitreFiche() override;
    bool Valider() override;
    TxObjet Designation() override;

private:
    void RemplirEcrans();
    void RemplirScripts(const QString& code);
    void AdapterChamps();

    QWidget* FPage = nullptr;
    TZov_ListeDeroulante* FLsSorte = nullptr;
    TZov_Champ* FChLibelle = nullptr;
    TZov_ListeDeroulante* FLsScript = nullptr;
    TZov_Champ* FChCible = nullptr;
    TZov_ListeDeroulante* FLsEcran = nullptr;
    TZov_Bouton* FBtParcourir = nullptr;
    TZov_Champ* FChArguments = nullptr;
    TZov_Champ* FChMotsCles = nullptr;
    TZov_Case* FCbActif = nullptr;
    TZov_Etiquette* FEtiAide = nullptr;
    TxTraitementMenu FEntree;
};

} // namespace zov
