#pragma once
// The accounting options on screen: the page "Comptabilité", the review of
// the customers' and suppliers' accounts after a change of rule, the
// bringing of every account of the dossier to the imposed length, and the
// dialog of the entry-label templates. The options themselves live in
// TxComptabilite; these windows only load, check and hand them over.
#include "data/reference/Comptabilite.h"
#include "ui/foundation/Controles.h"

#include <QObject>
#include <QString>
#include <QVector>

#include <array>

class QScrollArea;

namespace zov {

class TxFenetreDialogue;
class TZov_Bouton;
class TZov_Case;
class TZov_Champ;
class TZov_Etiquette;
class TZov_ListeDeroulante;
class TZov_Nombre;
class TZov_Sections;
class TZov_Tableau;

// ----- The options page ----------------------------------------------------------------------

class TxVueComptabilite : public TxVue {
    Q_OBJECT
public:
    explicit TxVueComptabilite(QWidget* parent = nullptr);

    void Activer() override;
    bool TailleFenetre(int& largeur, int& hauteur) override;

    void ChargerOptions();
    TxOptionsComptables OptionsSaisies();
    void ClicEnregistrer();
    void ClicRevoir();
    void ClicLongueur();
    void ClicLibelles();
    void ClicParcourir();

    // The 14 account fields, in the order of their captions.
    QVector<TZov_Champ*> ChampsComptes() const;
    TZov_ListeDeroulante* LsMode() const { return FLsMode; }
    TZov_ListeDeroulante* LsFormat() const { return FLsFormat; }
    TZov_ListeDeroulante* LsCheques() const { return FLsCheques; }
    TZov_ListeDeroulante* LsJustif() const { return FLsJustif; }
    TZov_Champ* ChCollClients() const { return FChCollClients; }
    TZov_Champ* ChRacClients() const { return FChRacClients; }
    TZov_Champ* ChRacFourn() const { return FChRacFourn; }
    TZov_Champ* ChJournalVentes() const { return FChJournalVentes; }
    TZov_Champ* ChIngredients() const { return FChIngredients; }
    TZov_Champ* ChDossier() const { return FChDossier; }
    TZov_Nombre* NbLongueur() const { return FNbLongueur; }
    TZov_Case* CbImposer() const { return FCbImposer; }
    TZov_Etiquette* EtiExemple() const { return FEtiExemple; }
    TZov_Etiquette* EtiLibelles() const { return FEtiLibelles; }

private:
    void PreparerComptes();
    void MontrerDossier();
    void Changement(QObject* sender);
    void MajExemple();
    void MajResumeLibelles();

    QScrollArea* FPage = nullptr;
    TZov_ListeDeroulante* FLsMode = nullptr;
    TZov_Champ *FChCollClients = nullptr, *FChCollFourn = nullptr, *FChRacClients = nullptr, *FChRacFourn = nullptr;
    TZov_Nombre* FNbLongueur = nullptr;
    TZov_ListeDeroulante* FLsJustif = nullptr;
    TZov_Case* FCbImposer = nullptr;
    TZov_Etiquette* FEtiExemple = nullptr;
    TZov_Case* FCbAcomptes = nullptr;
    TZov_Champ *FChRacAcoClients = nullptr, *FChRacAcoFourn = nullptr, *FChCollAcoClients = nullptr,
               *FChCollAcoFourn = nullptr;
    TZov_Champ *FChJournalVentes = nullptr, *FChJournalAchats = nullptr;
    TZov_ListeDeroulante *FLsFormat = nullptr, *FLsCheques = nullptr;
    TZov_Champ *FChCompteCheques = nullptr, *FChEcartDebit = nullptr, *FChEcartCredit = nullptr,
               *FChEscAccorde = nullptr, *FChEscObtenu = nullptr;
    TZov_Champ *FChPortVentes = nullptr, *FChFraisVentes = nullptr, *FChPortAchats = nullptr,
               *FChFraisAchats = nullptr, *FChIngredients = nullptr;
    TZov_Case* FCbTransfererFourn = nullptr;
    TZov_Bouton *FBtEnregistrer = nullptr, *FBtRevoir = nullptr, *FBtLongueur = nullptr;
    TZov_Etiquette* FEtiLibelles = nullptr;
    TZov_Bouton* FBtLibelles = nullptr;
    TZov_Champ* FChDossier = nullptr;
    TZov_Bouton* FBtParcourir = nullptr;
    QString FDossierEcr, FDossierFec, FFormatMontre;
    bool FChargement = false;
};

// ----- Review and length dialogs -------------------------------------------------------------

// The review of every customer's and supplier's accounts under new options;
// true when applied.
bool xRevoirComptes(const TxOptionsComptables& options);
// Every account of the dossier brought to the length; true when applied.
bool xMettreALongueur(int32_t longueur);
// After a save imposing a new length: asks whether to bring the short
// accounts to it.
void xProposerMiseALongueur(const TxOptionsComptables& options);

// The state of the review dialog, a child of its form.
class TxDialogueRevue : public QObject {
    Q_OBJECT
public:
    TxDialogueRevue(TxFenetreDialogue* form, const TxOptionsComptables& options);
    void Filtrer();
    void MajBilan();
    QString LireCellule(int ligne, int colonne) const;
    bool EcrireCellule(int ligne, int colonne, const QString& valeur, QString& message);

    TxFenetreDialogue* FForm = nullptr;
    TxOptionsComptables FOptions;
    // The length a retyped proposal is completed to: that of the options under review.
    int32_t FLongueur = 0;
    QVector<TxRevueCompte> FLignes;
    QVector<int> FVue;
    TZov_Tableau* FTab = nullptr;
    TZov_Etiquette* FEti = nullptr;
    TZov_Champ* FRecherche = nullptr;
    TZov_Case* FChangesSeuls = nullptr;
};

class TxDialogueLongueur : public QObject {
    Q_OBJECT
public:
    TxDialogueLongueur(TxFenetreDialogue* form, int32_t longueur);
    void Filtrer();
    void MajBilan();
    QString LireCellule(int ligne, int colonne) const;
    bool EcrireCellule(int ligne, int colonne, const QString& valeur, QString& message);

    TxFenetreDialogue* FForm = nullptr;
    int32_t FLongueur = 0;
    QVector<TxCompteHorsLongueur> FLignes;
    QVector<int> FVue;
    TZov_Tableau* FTab = nullptr;
    TZov_Etiquette* FEti = nullptr;
    TZov_Champ* FRecherche = nullptr;
};

// The dialogs built over their rows (the caller frees the form), for the
// run routines, the tests and the gallery.
TxFenetreDialogue* CreerDialogueRevue(const TxOptionsComptables& options, const QVector<TxRevueCompte>& lignes,
                                      TxDialogueRevue*& etat);
TxFenetreDialogue* CreerDialogueLongueur(int32_t longueur, const QVector<TxCompteHorsLongueur>& lignes,
                                         TxDialogueLongueur*& etat);

// ----- Entry-label templates -----------------------------------------------------------------

// The templates dialog; true when saved.
bool xModifierLibelles();
// The example values of a line of that kind.
TxValeursLibelle xValeursExemple(TxSorteEcriture sorte, TxSorteLigne ligne);
QString xLibelleSorte(TxSorteEcriture sorte);
QString xLibelleSorteLigne(TxGroupeEcritures groupe, TxSorteLigne ligne);

class TxDialogueLibelles : public QObject {
    Q_OBJECT
public:
    TxDialogueLibelles();
    ~TxDialogueLibelles() override;

    void Construire();
    void Remplir(const TxLibellesEcritures& libelles);
    TxLibellesEcritures Saisie() const;
    void Inserer(const QString& jeton);
    QString Apercu(TxGroupeEcritures groupe) const;
    TZov_Etiquette* EtiquetteApercu(TxGroupeEcritures groupe) const { return FApercus[groupe]; }
    TZov_Champ* Debut(TxSorteEcriture sorte) const { return FDebuts[sorte]; }
    TZov_Champ* Ajout(TxGroupeEcritures groupe, TxSorteLigne ligne) const { return FAjouts[groupe][ligne]; }
    TZov_ListeDeroulante* ListeInserer(TxGroupeEcritures groupe) const { return FInserers[groupe]; }
    void Onglet(TxGroupeEcritures groupe);
    TxFenetreDialogue* Form() const { return FForm; }

protected:
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    TxGroupeEcritures GroupeDuChamp(TZov_Champ* champ) const;
    void ControlerChamp(TZov_Champ* champ);
    void MajApercu(TxGroupeEcritures groupe);
    void Entree(TZov_Champ* champ);
    void Change(TZov_Champ* champ);

    TxFenetreDialogue* FForm = nullptr;
    TZov_Sections* FSections = nullptr;
    std::array<TZov_Champ*, NbSortesEcriture> FDebuts{};
    std::array<std::array<TZov_Champ*, NbSortesLigne>, NbGroupesEcritures> FAjouts{};
    std::array<TZov_Etiquette*, NbGroupesEcritures> FTitresApercu{}, FApercus{};
    std::array<TxSorteEcriture, NbGroupesEcritures> FSorteApercu{leFacture, leFactureFou, leReglementClient};
    std::array<TZov_ListeDeroulante*, NbGroupesEcritures> FInserers{};
    TZov_Champ* FDernier = nullptr;
    bool FRemplissage = false;
};

} // namespace zov
