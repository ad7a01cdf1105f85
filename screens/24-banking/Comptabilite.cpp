// The page "Comptabilité": the stored options in their controls, an options
// record built back from them, and the save that goes through the review
// when the rule of the third parties' accounts changes.
#include "screens/24-banking/Comptabilite.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/reference/ComptesSaisie.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"
#include "ui/forms/ChampsCompte.h"
#include "ui/forms/Fiche.h"
#include "ui/lists/Fichier.h"

#include <QDir>
#include <QFileInfo>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace zov {

namespace {

// The key whose dModifier right ClicEnregistrer demands before it reads or writes anything.
const QString CleVue = QStringLiteral("PARAM.COMPTABILITE");

TZov_Etiquette* Rubrique(QWidget* page, const QString& texte, int y)
{
    auto* e = xPlacer(new TZov_Etiquette, page, 20, y, 760, 24);
    e->SetRole(TxRoleTexte::rtTitre);
    e->SetTexte(texte);
    return e;
}

// A small multi-line text, created empty: MajExemple and MajResumeLibelles fill the two that the
// page has.
TZov_Etiquette* Faible(QWidget* page, const char* nom, int x, int y, int largeur, int hauteur)
{
    auto* e = xPlacer(new TZov_Etiquette, page, x, y, largeur, hauteur);
    e->setObjectName(QString::fromLatin1(nom));
    e->SetRole(TxRoleTexte::rtFaible);
    e->SetMultiligne(true);
    return e;
}

// Each element pairs a code with its UTF-8 caption. Only the caption goes through Traduire; the
// code is what Valeur() gives back and what the options record keeps, so changing one here also
// means changing the comparisons with "ECR", "FEC" and "DROITE" below.
TZov_ListeDeroulante* Liste(QWidget* page, const char* nom, const QString& titre, int x, int y, int largeur,
                            std::initializer_list<std::pair<const char*, const char*>> elements)
{
    auto* l = xPlacer(new TZov_ListeDeroulante, page, x, y, largeur, 55);
    l->setObjectName(QString::fromLatin1(nom));
    l->SetTitre(titre);
    l->SetAvecVide(false);
    l->SetAvecCode(false);
    for (const auto& e : elements)
        l->Ajouter(QString::fromLatin1(e.first), Traduire(QString::fromUtf8(e.second)));
    return l;
}

// The base captions of the 14 account fields, in their preparing order.
const char* const TitresComptes[] = {
    "Collectif clients",           "Collectif fournisseurs",      "Collectif acompte clients",
    "Collectif acompte fournisseurs", "Chèques à encaisser",      "Écart de règlement (charge)",
    "Écart de règlement (produit)", "Escompte accordé",           "Escompte obtenu",
    "Port facturé",                "Frais facturés",              "Port sur achats",
    "Frais sur achats",            "Ingrédients peinture",
};

} // namespace

// Builds the controls and wires them, without reading any option: the values come with
// ChargerOptions, at each activation. Positions are fixed, in the coordinates of the scrolled
// page.
TxVueComptabilite::TxVueComptabilite(QWidget* parent) : TxVue(parent)
{
    SetTitre(Traduire("Comptabilité"));
    QWidget* page = nullptr;
    // PageDefilee hands back the inner page through its last argument, and every control is placed
    // on that page. The widest rows end at x = 890 (590 + 300, 680 + 210), which leaves the same
    // 20 on the right as on the left of the 910.
    FPage = PageDefilee(this, 910, 1016, Qt::ScrollBarAsNeeded, page);
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(FPage);

    // Creates a text field and stores it in the member passed by reference. The handler is set
    // last, once title and length limit are in place. The limit of 20 characters suits accounts,
    // roots and journal codes; the folder field is built apart for that reason.
    auto champ = [this, page](TZov_Champ*& c, const char* nom, const char* titre, int x, int y, int largeur) {
        c = xPlacer(new TZov_Champ, page, x, y, largeur, 55);
        c->setObjectName(QString::fromLatin1(nom));
        c->SetTitre(Traduire(QString::fromUtf8(titre)));
        c->SetLongueurMax(20);
        c->OnChange = [this](QObject* s) { Changement(s); };
    };
    auto boite = [this, page](TZov_Case*& c, const char* nom, const char* libelle, int y, int largeur) {
        c = xPlacer(new TZov_Case, page, 20, y, largeur, 24);
        c->setObjectName(QString::fromLatin1(nom));
        c->SetLibelle(Traduire(QString::fromUtf8(libelle)));
        c->OnChange = [this](QObject* s) { Changement(s); };
    };
    auto bouton = [page](const char* nom, const char* libelle, int x, int y, int largeur, TxGenreBouton genre) {
        TZov_Bouton* b = AjouterBouton(page, Traduire(QString::fromUtf8(libelle)), x, y, largeur, genre);
        b->setObjectName(QString::fromLatin1(nom));
        return b;
    };

    Rubrique(page, Traduire("Les comptes des tiers"), 12);
    FLsMode = Liste(page, "Mode", Traduire("Comptes de tiers"), 20, 44, 360,
                    {{"FICHE", "Compte de la fiche"}, {"AUXILIAIRE", "Collectif et compte auxiliaire"}});
    // The captions taken from TitresComptes are provisional: PreparerComptes sets them again with
    // the mention of the length.
    champ(FChCollClients, "CollClients", TitresComptes[0], 400, 44, 170);
    champ(FChCollFourn, "CollFourn", TitresComptes[1], 590, 44, 170);
    champ(FChRacClients, "RacClients", "Racine clients", 20, 108, 170);
    champ(FChRacFourn, "RacFourn", "Racine fournisseurs", 210, 108, 170);
    FNbLongueur = xPlacer(new TZov_Nombre, page, 400, 108, 170, 55);
    FNbLongueur->setObjectName(QStringLiteral("Longueur"));
    FNbLongueur->SetTitre(Traduire("Longueur des comptes"));
    FNbLongueur->SetDecimales(0);
    FNbLongueur->SetMinimum(TxComptabilite::LongueurMin);
    FNbLongueur->SetMaximum(TxComptabilite::LongueurMax);
    FNbLongueur->OnChange = [this](QObject* s) { Changement(s); };
    FLsJustif = Liste(page, "Justification", Traduire("Justification du code"), 590, 108, 300,
                      {{"GAUCHE", "À gauche : les zéros après le code"}, {"DROITE", "À droite : les zéros avant le code"}});
    boite(FCbImposer, "Imposer", "Imposer cette longueur à tous les comptes du dossier (ni moins, ni plus)", 172, 870);
    FEtiExemple = Faible(page, "Exemple", 20, 204, 870, 40);

    Rubrique(page, Traduire("Les acomptes"), 256);
    boite(FCbAcomptes, "Acomptes", "Gérer les acomptes par tiers", 288, 500);
    champ(FChRacAcoClients, "RacAcoClients", "Racine acompte clients", 20, 320, 200);
    champ(FChRacAcoFourn, "RacAcoFourn", "Racine acompte fournisseurs", 240, 320, 200);
    champ(FChCollAcoClients, "CollAcoClients", TitresComptes[2], 460, 320, 200);
    champ(FChCollAcoFourn, "CollAcoFourn", TitresComptes[3], 680, 320, 210);

    Rubrique(page, Traduire("Le transfert comptable"), 396);
    FLsFormat = Liste(page, "Format", Traduire("Format des journaux d'import"), 20, 428, 360,
                      {{"FEC", "Colonnes du FEC, sans être le FEC légal"}, {"ECR", "ECR à positions fixes (ECR + journal + .DAT)"}});
    champ(FChJournalVentes, "JournalVentes", "Journal des ventes", 400, 428, 170);
    champ(FChJournalAchats, "JournalAchats", "Journal des achats", 590, 428, 170);
    // No title here, since it depends on the format chosen: MontrerDossier sets it together with
    // the text. A path needs far more than the 20 characters of the other fields.
    FChDossier = xPlacer(new TZov_Champ, page, 20, 492, 560, 55);
    FChDossier->setObjectName(QStringLiteral("Dossier"));
    FChDossier->SetLongueurMax(1000);
    FChDossier->OnChange = [this](QObject* s) { Changement(s); };
    FBtParcourir = bouton("Parcourir", "Parcourir…", 600, 513, 170, TxGenreBouton::gbSecondaire);
    FLsCheques = Liste(page, "Cheques", Traduire("Chèques reçus"), 20, 556, 360,
                       {{"DEUX_TEMPS", "En deux temps (chèques à encaisser)"}, {"PAR_REMISE", "Une écriture par remise"}});
    champ(FChCompteCheques, "CompteCheques", TitresComptes[4], 400, 556, 170);
    champ(FChEcartDebit, "EcartDebit", TitresComptes[5], 20, 620, 200);
    champ(FChEcartCredit, "EcartCredit", TitresComptes[6], 240, 620, 200);
    champ(FChEscAccorde, "EscAccorde", TitresComptes[7], 460, 620, 200);
    champ(FChEscObtenu, "EscObtenu", TitresComptes[8], 680, 620, 210);
    champ(FChPortVentes, "PortVentes", TitresComptes[9], 20, 684, 200);
    champ(FChFraisVentes, "FraisVentes", TitresComptes[10], 240, 684, 200);
    champ(FChPortAchats, "PortAchats", TitresComptes[11], 460, 684, 200);
    champ(FChFraisAchats, "FraisAchats", TitresComptes[12], 680, 684, 210);
    champ(FChIngredients, "Ingredients", TitresComptes[13], 20, 748, 200);
    boite(FCbTransfererFourn, "TransfererFourn", "Transférer les règlements fournisseurs", 816, 560);

    Rubrique(page, Traduire("Les libellés des écritures"), 860);
    FEtiLibelles = Faible(page, "ResumeLibelles", 20, 892, 550, 60);
    FBtLibelles = bouton("Libelles", "Modifier les libellés…", 590, 892, 300, TxGenreBouton::gbSecondaire);
    FBtEnregistrer = bouton("Enregistrer", "Enregistrer", 20, 968, 200, TxGenreBouton::gbPrimaire);
    FBtRevoir = bouton("Revoir", "Revoir les comptes des tiers…", 240, 968, 280, TxGenreBouton::gbSecondaire);
    FBtLongueur = bouton("MettreALongueur", "Mettre tous les comptes à la longueur…", 540, 968, 350, TxGenreBouton::gbSecondaire);

    // Liste is a free function that knows nothing of the view, so the four lists get their handler
    // here, when all the controls that Changement ends up reading exist.
    for (TZov_ListeDeroulante* l : {FLsMode, FLsJustif, FLsFormat, FLsCheques})
        l->OnChange = [this](QObject* s) { Changement(s); };
    FBtEnregistrer->OnClick = [this](QObject*) { ClicEnregistrer(); };
    FBtRevoir->OnClick = [this](QObject*) { ClicRevoir(); };
    FBtLongueur->OnClick = [this](QObject*) { ClicLongueur(); };
    FBtLibelles->OnClick = [this](QObject*) { ClicLibelles(); };
    FBtParcourir->OnClick = [this](QObject*) { ClicParcourir(); };
}

// Room for the whole page of 910 by 1016, with 30 to spare in width and 8 in height; in a smaller
// window the page scrolls.
bool TxVueComptabilite::TailleFenetre(int& largeur, int& hauteur)
{
    largeur = 940;
    hauteur = 1024;
    return true;
}

// Reloads at each activation, so entries typed and not saved give way to the stored options.
void TxVueComptabilite::Activer()
{
    TxVue::Activer();
    ChargerOptions();
}

// The order must be that of TitresComptes, index for index: PreparerComptes pairs the two lists by
// position. A field added or moved here without its caption would put the wrong title on an
// account, or read past the end of the table.
QVector<TZov_Champ*> TxVueComptabilite::ChampsComptes() const
{
    return {FChCollClients, FChCollFourn,   FChCollAcoClients, FChCollAcoFourn, FChCompteCheques,
            FChEcartDebit,  FChEcartCredit, FChEscAccorde,     FChEscObtenu,    FChPortVentes,
            FChFraisVentes, FChPortAchats,  FChFraisAchats,    FChIngredients};
}

void TxVueComptabilite::ChargerOptions()
{
    // Read before any control or flag is touched: if the reading throws, the page stays as it was
    // and FChargement is not left on.
    const TxOptionsComptables o = TxComptabilite::Lire();
    // The controls are filled without each change rebuilding the example.
    FChargement = true;
    FLsMode->SetValeur(o.ModeTiers);
    FChCollClients->SetTexte(o.CollectifClients);
    FChCollFourn->SetTexte(o.CollectifFournisseurs);
    FChRacClients->SetTexte(o.RacineClients);
    FChRacFourn->SetTexte(o.RacineFournisseurs);
    FNbLongueur->SetValeur(o.Longueur);
    FLsJustif->SetValeur(o.JustifieDroite ? QStringLiteral("DROITE") : QStringLiteral("GAUCHE"));
    FCbImposer->SetCoche(o.LongueurImposee);
    FCbAcomptes->SetCoche(o.AcomptesParTiers);
    FChRacAcoClients->SetTexte(o.RacineAcompteClients);
    FChRacAcoFourn->SetTexte(o.RacineAcompteFournisseurs);
    FChCollAcoClients->SetTexte(o.CollectifAcompteClients);
    FChCollAcoFourn->SetTexte(o.CollectifAcompteFournisseurs);
    FChJournalVentes->SetTexte(o.JournalVentes);
    FChJournalAchats->SetTexte(o.JournalAchats);
    FLsFormat->SetValeur(o.FormatFichiers);
    FLsCheques->SetValeur(o.Cheques);
    FChCompteCheques->SetTexte(o.CompteCheques);
    FChEcartDebit->SetTexte(o.EcartDebit);
    FChEcartCredit->SetTexte(o.EcartCredit);
    FChEscAccorde->SetTexte(o.EscompteAccorde);
    FChEscObtenu->SetTexte(o.EscompteObtenu);
    FChPortVentes->SetTexte(o.PortVentes);
    FChFraisVentes->SetTexte(o.FraisVentes);
    FChPortAchats->SetTexte(o.PortAchats);
    FChFraisAchats->SetTexte(o.FraisAchats);
    FChIngredients->SetTexte(o.IngredientsVentes);
    FCbTransfererFourn->SetCoche(o.TransfererFournisseurs);
    // One field shows two folders in turn, so both are held in members and MontrerDossier picks
    // the one of the current format.
    FDossierEcr = o.DossierEcr;
    FDossierFec = o.DossierFec;
    // Emptied so that MontrerDossier does not first put away the text still in the field. With FEC
    // on screen, "C:\A" typed and "C:\B" stored, FDossierFec has just received "C:\B"; without
    // this line it would go back to "C:\A" and the reload would show the unsaved folder.
    FFormatMontre.clear();
    MontrerDossier();
    FChargement = false;
    PreparerComptes();
    MajExemple();
    MajResumeLibelles();
}

void TxVueComptabilite::PreparerComptes()
{
    const QString mention = MentionLongueurCompte();
    const QVector<TZov_Champ*> champs = ChampsComptes();
    for (int i = 0; i < champs.size(); ++i) {
        // Built from the base caption each time, not from the current title, otherwise every
        // reload would append the mention once more.
        champs[i]->SetTitre(Traduire(QString::fromUtf8(TitresComptes[i])) + mention);
        PreparerChampCompte(champs[i]);
    }
}

// Swaps the folder field to the chosen format. Going from FEC to ECR, the text typed goes into
// FDossierFec, the title and text become those of ECR, and FFormatMontre becomes "ECR"; going back
// to FEC shows the typed folder again. Nothing is saved at this stage.
void TxVueComptabilite::MontrerDossier()
{
    const QString tape = Rogner(FChDossier->Texte());
    // FFormatMontre still names the format the text belongs to, while the list already holds the
    // new one. When it is empty, neither folder is touched.
    if (FFormatMontre.compare(QLatin1String("ECR"), Qt::CaseInsensitive) == 0)
        FDossierEcr = tape;
    else if (FFormatMontre.compare(QLatin1String("FEC"), Qt::CaseInsensitive) == 0)
        FDossierFec = tape;
    const bool ecr = FLsFormat->Valeur() == QLatin1String("ECR");
    // The previous value is put back rather than false, because ChargerOptions calls this in the
    // middle of its own filling. The flag matters here too: until FFormatMontre is updated below,
    // a change handled during SetTexte would make OptionsSaisies file the new format's folder
    // under the old one.
    const bool avant = FChargement;
    FChargement = true;
    FChDossier->SetTitre(ecr ? Traduire("Dossier de la comptabilité, où elle lit les journaux d'import ECR")
                             : Traduire("Dossier où écrire les journaux d'import"));
    FChDossier->SetTexte(ecr ? FDossierEcr : FDossierFec);
    FChargement = avant;
    FFormatMontre = FLsFormat->Valeur();
}

void TxVueComptabilite::Changement(QObject* sender)
{
    if (FChargement)
        return;
    // Choosing again the format already shown leaves the folder field alone.
    if (sender == FLsFormat && FLsFormat->Valeur().compare(FFormatMontre, Qt::CaseInsensitive) != 0)
        MontrerDossier();
    MajExemple();
}

// The options as they stand on screen, saved or not. Also puts the folder typed into the member of
// its format, hence not const. Reads the stored options, so it can throw: its three callers catch.
TxOptionsComptables TxVueComptabilite::OptionsSaisies()
{
    // Starts from the stored record, so that an option without a control on this page keeps its
    // value when the result is written.
    TxOptionsComptables o = TxComptabilite::Lire();
    const QString tape = Rogner(FChDossier->Texte());
    if (FFormatMontre.compare(QLatin1String("ECR"), Qt::CaseInsensitive) == 0)
        FDossierEcr = tape;
    else if (FFormatMontre.compare(QLatin1String("FEC"), Qt::CaseInsensitive) == 0)
        FDossierFec = tape;
    o.DossierEcr = FDossierEcr;
    o.DossierFec = FDossierFec;
    o.ModeTiers = FLsMode->Valeur();
    o.FormatFichiers = FLsFormat->Valeur();
    o.Cheques = FLsCheques->Valeur();
    auto t = [](TZov_Champ* c) { return Rogner(c->Texte()); };
    o.CollectifClients = t(FChCollClients);
    o.CollectifFournisseurs = t(FChCollFourn);
    o.RacineClients = t(FChRacClients);
    o.RacineFournisseurs = t(FChRacFourn);
    // The control gives a floating value: rounding turns 7.9999 into 8, where a plain conversion
    // would cut it to 7.
    o.Longueur = int32_t(std::lround(FNbLongueur->Valeur()));
    o.JustifieDroite = FLsJustif->Valeur() == QLatin1String("DROITE");
    o.LongueurImposee = FCbImposer->Coche();
    o.AcomptesParTiers = FCbAcomptes->Coche();
    o.RacineAcompteClients = t(FChRacAcoClients);
    o.RacineAcompteFournisseurs = t(FChRacAcoFourn);
    o.CollectifAcompteClients = t(FChCollAcoClients);
    o.CollectifAcompteFournisseurs = t(FChCollAcoFourn);
    o.JournalVentes = t(FChJournalVentes);
    o.JournalAchats = t(FChJournalAchats);
    o.CompteCheques = t(FChCompteCheques);
    o.EcartDebit = t(FChEcartDebit);
    o.EcartCredit = t(FChEcartCredit);
    o.EscompteAccorde = t(FChEscAccorde);
    o.EscompteObtenu = t(FChEscObtenu);
    o.PortVentes = t(FChPortVentes);
    o.FraisVentes = t(FChFraisVentes);
    o.PortAchats = t(FChPortAchats);
    o.FraisAchats = t(FChFraisAchats);
    o.IngredientsVentes = t(FChIngredients);
    o.TransfererFournisseurs = FCbTransfererFourn->Coche();
    return o;
}

// Follows the controls, not the stored options, so the effect of a rule is seen before it is
// saved. Each change of a control comes here and reads the options again through OptionsSaisies.
void TxVueComptabilite::MajExemple()
{
    TxOptionsComptables o;
    try {
        o = OptionsSaisies();
    } catch (const std::exception&) {
        // No connection: the example follows the factory options.
        o = TxComptabilite::OptionsParDefaut();
    }
    const QString kerbastio = QStringLiteral("KERBASTIO"), voldan = QStringLiteral("VOLDAN");
    // With auxiliary accounts, a third party is shown as a collective account plus its own;
    // otherwise as a single account. That second case adds the client AAT, whose three letters
    // beside the nine of KERBASTIO let length and justification show. The boolean given to
    // CompteTiers is true for a supplier.
    if (o.Auxiliaire())
        FEtiExemple->SetTexte(Format(
            Traduire("Exemple : le client KERBASTIO part en %s, compte auxiliaire %s ; le fournisseur VOLDAN en %s, "
                     "compte auxiliaire %s."),
            {o.CollectifClients, TxComptabilite::CompteTiers(kerbastio, false, o), o.CollectifFournisseurs,
             TxComptabilite::CompteTiers(voldan, true, o)}));
    else
        FEtiExemple->SetTexte(Format(
            Traduire("Exemple : le client KERBASTIO reçoit le compte %s, le client AAT %s ; le fournisseur VOLDAN %s."),
            {TxComptabilite::CompteTiers(kerbastio, false, o), TxComptabilite::CompteTiers(QStringLiteral("AAT"), false, o),
             TxComptabilite::CompteTiers(voldan, true, o)}));
}

// Composes a sample invoice product line from the stored labels, or from the default ones when
// they cannot be read, so the summary is never left blank by a failed reading.
void TxVueComptabilite::MajResumeLibelles()
{
    TxLibellesEcritures l;
    try {
        l = TxComptabilite::LireLibelles();
    } catch (const std::exception&) {
        l = TxComptabilite::LibellesParDefaut();
    }
    FEtiLibelles->SetTexte(
        Format(Traduire("Chaque ligne envoyée à la comptabilité porte le début de son écriture, puis ce qui s'ajoute selon "
                        "la ligne. Une ligne de vente part aujourd'hui ainsi : « %s »."),
               {l.Ligne(leFacture, llProduit, xValeursExemple(leFacture, llProduit))}));
}

void TxVueComptabilite::ClicParcourir()
{
    QString depart = Rogner(FChDossier->Texte());
    // A typed path that is not an existing folder is dropped as the starting point; the field
    // itself keeps it unless a folder is chosen.
    if (!depart.isEmpty() && !QFileInfo(depart).isDir())
        depart.clear();
    QString dossier;
    if (DemanderDossier(this, FChDossier->Titre(), depart, dossier))
        FChDossier->SetTexte(QDir::toNativeSeparators(dossier));
}

// Two ways to save: a change in the rule of the accounts goes through xRevoirComptes, any other
// change is written directly. Both then reload the page, and the length of the accounts may be
// proposed last.
void TxVueComptabilite::ClicEnregistrer()
{
    if (!ExigerDroit(CleVue, dModifier))
        return;
    TxOptionsComptables avant, apres;
    try {
        avant = TxComptabilite::Lire();
        apres = OptionsSaisies();
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("L'enregistrement"), TxObjet::Les(Traduire("options comptables"))));
        return;
    }
    // Nothing is written here in this branch: the new options are handed to the review. The page
    // is reloaded whatever its answer, so when it is not applied the entries typed are replaced by
    // the stored options and the length is not proposed.
    if (TxComptabilite::RegleComptesChangee(avant, apres)) {
        const bool applique = xRevoirComptes(apres);
        ChargerOptions();
        if (!applique)
            return;
    } else {
        try {
            TxComptabilite::Ecrire(apres);
        } catch (const std::exception& e) {
            // Leaves without reloading: the entries stay on screen and can be saved again.
            MontrerException(e, {}, EchecDe(Traduire("L'enregistrement"), TxObjet::Les(Traduire("options comptables"))));
            return;
        }
        Informer(TraduirePhrase("Options comptables enregistrées."));
        ChargerOptions();
    }
    // Only when the imposed length is new to the dossier: the box has just been ticked, or the
    // length changed while ticked. Imposed at 8 and saved again at 8 proposes nothing; from 8 to 9
    // proposes; with the box unticked, a new length proposes nothing.
    if (apres.LongueurImposee && (!avant.LongueurImposee || avant.Longueur != apres.Longueur)) {
        // The options are saved: a failure while counting is only told.
        try {
            // Works from the options read again after the save, not from the record built from the
            // controls.
            xProposerMiseALongueur(TxComptabilite::Lire());
        } catch (const std::exception& e) {
            MontrerException(e, {}, EchecDe(Traduire("Le décompte"), TxObjet::Les(Traduire("comptes à mettre à longueur"))));
        }
        ChargerOptions();
    }
}

// Reviews the accounts with the options on screen, unsaved ones included. When the review returns
// false there is no reload, so the entries typed stay, unlike in ClicEnregistrer.
void TxVueComptabilite::ClicRevoir()
{
    TxOptionsComptables o;
    try {
        o = OptionsSaisies();
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La revue"), TxObjet::Les(Traduire("comptes"))));
        return;
    }
    if (xRevoirComptes(o))
        ChargerOptions();
}

void TxVueComptabilite::ClicLongueur()
{
    // The stored options decide here, not the controls: ticking the box without saving still ends
    // in the message, which gives the stored length.
    const TxOptionsComptables o = TxComptabilite::Lire();
    if (!o.LongueurImposee) {
        Informer(Format(Traduire("Cochez d'abord « Imposer cette longueur à tous les comptes du dossier » et enregistrez : "
                                 "la longueur des comptes est aujourd'hui de %d caractères."),
                        {o.Longueur}));
        return;
    }
    if (xMettreALongueur(o.Longueur))
        ChargerOptions();
}

void TxVueComptabilite::ClicLibelles()
{
    // Only the summary is refreshed: a full reload would lose the options typed and not yet saved.
    if (xModifierLibelles())
        MajResumeLibelles();
}

} // namespace zov
