// Construction of the editor: its four pages and their controls, the
// sections, the registration under the view keys.
#include "ui/editor/Editeur.h"
#include "core/Reconnexion.h"

#include <QTimer>

#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "ui/forms/Feuille.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"

#include <QEvent>
#include <QScrollArea>

namespace zov {

namespace {

// Created at 0, 0 with a size but no real position, which the page layout has to give it. The text
// goes through Traduire here, so callers pass the French source string. Right alignment makes the
// words end next to the field that follows, whatever their length in another language.
TZov_Etiquette* Etiquette(QWidget* page, const char* texte, int largeur = 100)
{
    auto* e = xPlacer(new TZov_Etiquette, page, 0, 0, largeur, 18);
    e->SetTexte(Traduire(texte));
    e->SetAlignement(Qt::AlignRight | Qt::AlignVCenter);
    return e;
}

// The caller names the control class and gets that type back, so no cast is needed to set its
// properties. Like Etiquette, it fixes the size and leaves the position at 0, 0 for the layout.
template <class C>
C* Champ(QWidget* page, int largeur, int hauteur = 24)
{
    return xPlacer(new C, page, 0, 0, largeur, hauteur);
}

// A computed amount of the footer: read-only, because the figure comes from the calculation and
// not from typing. The six totals, from Brut HT to Reste à payer, come from here, so a change of
// format made here reaches them together.
TZov_Nombre* Total(QWidget* page)
{
    auto* n = Champ<TZov_Nombre>(page, 100);
    n->SetDecimales(2);
    n->SetEstMontant(true);
    n->SetLectureSeule(true);
    return n;
}

// A list of the conditions page: 440 x 72 with its title above.
TZov_ListeDeroulante* ListeConditions(QWidget* page, const char* titre, int x, int y, int largeur = 440)
{
    // The 72 of height includes the title, and callers stack these lists 80 apart (44, 124, 204,
    // 284, 364), which leaves a gap of 8 between two of them.
    auto* l = xPlacer(new TZov_ListeDeroulante, page, x, y, largeur, 72);
    l->SetTitre(Traduire(titre));
    return l;
}

// Unlike Etiquette, it takes its position from the caller, since block titles stand at fixed
// places on the address and conditions pages.
TZov_Etiquette* TitreBloc(QWidget* page, const char* texte, int x, int y, int largeur)
{
    auto* e = xPlacer(new TZov_Etiquette, page, x, y, largeur, 24);
    e->SetTexte(Traduire(texte));
    e->SetRole(TxRoleTexte::rtTitre);
    return e;
}

} // namespace

// The order matters. The four pages come first, because the later calls work on controls that
// these create, and the general page comes before the conditions page, which puts a box on it and
// sets handlers on its lists. SurveillerControles receives the view once the controls of the pages
// exist.
TxVueFicheDevis::TxVueFicheDevis(QWidget* parent) : TxVueFiche(parent)
{
    SetTitre(Traduire("Devis"));
    CreerPageGenerale();
    CreerPageAdresses();
    CreerPageConditions();
    CreerPageNote();
    CreerLiensTiers();
    CreerBandeVehicules();
    // The page pointers are passed by value, so they must already be set by the CreerPage methods.
    // The first argument is the section's key and is not translated; the second is what the user
    // reads.
    Sections()->Ajouter(QStringLiteral("GENERAL"), Traduire("Général"), PageGeneral, GlypheChariot);
    Sections()->Ajouter(QStringLiteral("ADRESSES"), Traduire("Adresses"), PageAdresses, GlyphePersonnes);
    Sections()->Ajouter(QStringLiteral("CONDITIONS"), Traduire("Conditions"), PageConditions, GlypheReglages);
    Sections()->Ajouter(QStringLiteral("NOTE"), Traduire("Note"), PageNote, GlypheDocument);
    DefinirTailleNaturelle(1200, 860);
    DefinirCleTaille(QStringLiteral("DEVIS"));
    LierPied();
    BrancherAtelier();
    BrancherEcheancier();
    SurveillerControles(this);
    BrancherTransfert();
}

// LibererExtension runs here because the members and child widgets still exist in this
// destructor's body; Qt deletes the children later, in the base class destructors.
TxVueFicheDevis::~TxVueFicheDevis()
{
    LibererExtension();
}

// Gives back two widgets: the scroll area as the result, for the section, and the inner widget
// through `contenu`, as parent of the controls. The scroll area owns the inner widget from
// setWidget on, so the caller must not delete it.
QScrollArea* TxVueFicheDevis::CreerPage(QWidget*& contenu)
{
    auto* page = new QScrollArea;
    page->setFocusPolicy(Qt::NoFocus); // no stop of its own: Tab goes field to field
    page->setFrameShape(QFrame::NoFrame);
    contenu = new QWidget;
    // A plain QWidget does not fill its own background unless told to, so both the flag and the
    // palette's Window colour are needed for the page to show the theme's background.
    contenu->setAutoFillBackground(true);
    QPalette pal = contenu->palette();
    pal.setColor(QPalette::Window, VersQColor(Couleurs().Fond));
    contenu->setPalette(pal);
    page->setWidget(contenu);
    // The inner widget follows the viewport's size but does not go below its minimum size; under
    // that, the scroll bars take over.
    page->setWidgetResizable(true);
    // The viewport can change size while the view keeps its own, for instance when a scroll bar
    // appears. eventFilter catches that case, which resizeEvent would not see.
    page->viewport()->installEventFilter(this);
    return page;
}

// Accepts a page that has not been created and answers null, so the caller must test the result.
QWidget* TxVueFicheDevis::ContenuDe(QScrollArea* page) const { return page ? page->widget() : nullptr; }

// Builds the header, the sheet of lines, the footer tables and totals, and the follow-up fields
// for the various kinds of document at once. Controls that suit some kinds only are created
// hidden, so their pointers are valid whether or not they are shown.
void TxVueFicheDevis::CreerPageGenerale()
{
    PageGeneral = CreerPage(FContenuGeneral);
    QWidget* p = FContenuGeneral;
    EtClient = Etiquette(p, "Client");
    // Not marked mandatory for the base's check: the editor's own checks
    // say what is missing ("Choisissez le client.").
    LsClient = Champ<TZov_ListeDeroulante>(p, 300);
    EtDate = Etiquette(p, "Date");
    DtDate = Champ<TZov_Date>(p, 100);
    DtDate->OnChange = [this](QObject*) {
        // Filling the field while a document loads must not count as an edit: without this test,
        // merely opening a document would mark it modified.
        if (EnChargement())
            return;
        FDatePieceSuivie = DtDate->Valeur();
        MarquerModifiee();
    };
    EtValidite = Etiquette(p, "Valable jusqu'au");
    DtValidite = Champ<TZov_Date>(p, 100);
    EtLivraison = Etiquette(p, "Livraison le");
    DtLivraison = Champ<TZov_Date>(p, 100);
    EtEntree = Etiquette(p, "Entrée");
    DtEntree = Champ<TZov_Date>(p, 100);
    ChEntreeHeure = Champ<TZov_Champ>(p, 56);
    // Five characters are enough for a time such as 08:30.
    ChEntreeHeure->SetLongueurMax(5);
    ChRestitHeure = Champ<TZov_Champ>(p, 56);
    ChRestitHeure->SetLongueurMax(5);
    EtEtatAtelier = Etiquette(p, "État d'atelier");
    LsEtatAtelier = Champ<TZov_ListeDeroulante>(p, 140);
    LsEtatAtelier->SetAvecVide(false);
    CbAccord = xPlacer(new TZov_Case, p, 0, 0, 150, 18);
    CbAccord->SetLibelle(Traduire("Accord du client"));
    LsAccordMode = Champ<TZov_ListeDeroulante>(p, 130);
    LsAccordMode->SetAvecVide(false);
    EtAccordLe = xPlacer(new TZov_Etiquette, p, 0, 0, 170, 18);
    EtAccordLe->SetRole(TxRoleTexte::rtFaible);
    EtNature = Etiquette(p, "Nature");
    LsNature = Champ<TZov_ListeDeroulante>(p, 100);
    LsNature->SetAvecVide(false);
    // The first string of a pair is the code and the second its translated label. Code that
    // compares the value must use MARCHANDISE or FINANCIER, which stay the same in another
    // language.
    LsNature->Definir({{QStringLiteral("MARCHANDISE"), Traduire("Marchandise")},
                       {QStringLiteral("FINANCIER"), Traduire("Financier")}});
    EtReference = Etiquette(p, "Réf. client");
    ChReference = Champ<TZov_Champ>(p, 120);
    ChReference->SetLongueurMax(50);
    EtCategorie = Etiquette(p, "Catégorie de vente");
    LsCategorie = Champ<TZov_ListeDeroulante>(p, 170);
    EtTarif = Etiquette(p, "Type de tarif");
    LsTarif = Champ<TZov_ListeDeroulante>(p, 150);
    EtObjet = Etiquette(p, "Objet");
    ChObjet = Champ<TZov_Champ>(p, 300);
    ChObjet->SetLongueurMax(120);
    EtiEtat = xPlacer(new TZov_Etiquette, p, 20, 72, 940, 36);
    EtiEtat->SetRole(TxRoleTexte::rtFaible);
    EtiEtat->SetMultiligne(true);
    EtiPayeur = xPlacer(new TZov_Etiquette, p, 640, 72, 320, 18);
    EtiPayeur->SetRole(TxRoleTexte::rtFaible);
    EtiPayeur->SetCouleur(Couleurs().Accent);
    EtiPayeur->SetAlignement(Qt::AlignRight | Qt::AlignVCenter);
    EtiPayeur->setCursor(Qt::PointingHandCursor);
    EtiPayeur->hide();

    // The sheet holds no document rules of its own: its callbacks hand the line and column to
    // methods of the view. They capture `this`, which is valid as long as the sheet lives inside
    // the view.
    FeLignes = xPlacer(new TZov_Feuille, p, 20, 112, 940, 300);
    // `v` and `m` are references, so EcrireCellule can change both of them for the sheet that
    // called it.
    FeLignes->OnEcrireCellule = [this](QObject*, int l, int c, QString& v, QString& m) { return EcrireCellule(l, c, v, m); };
    FeLignes->OnTexteFige = [this](QObject*, int l, int c) { return TexteFige(l, c); };
    FeLignes->OnFiche = [this](QObject*, int l) { OuvrirArticleDeLigne(l); };
    FeLignes->OnCelluleFigee = [this](QObject*, int l, int c) { return CelluleFigee(l, c); };
    FeLignes->OnElementsCellule = [this](QObject*, int l, int c, const QVector<TxCodeLibelle>& d) {
        return ElementsCellule(l, c, d);
    };
    FeLignes->OnProposer = [this](QObject*, int l, int c, const QString& t) { return ProposerArticles(l, c, t); };
    FeLignes->OnTarif = [this](QObject*, int l) { ReappliquerTarif(l); };
    FeLignes->OnTarifPossible = [this](QObject*, int l) {
        // The lines are completed before the question, so that PrixTapeTarifable looks at an
        // up-to-date line `l`.
        CompleterLignes();
        return PrixTapeTarifable(l);
    };
    FeLignes->OnRemiseGroupe = [this](QObject*, int d, int f, bool s) { RemiserGroupe(d, f, s); };
    FeLignes->OnAnnuler = [this](QObject*) { AnnulerArticle(); };
    FeLignes->OnLigneChangee = [this](QObject*, int) { MajInfoLigne(); };
    // Delays the stock reading so that moving quickly through the lines does not start one per
    // line. Starting a single-shot timer that is already running restarts it: starts at 0, 100 and
    // 200 ms give one reading, at 450 ms.
    FMinuterieStock = new QTimer(this);
    FMinuterieStock->setSingleShot(true);
    FMinuterieStock->setInterval(250);
    connect(FMinuterieStock, &QTimer::timeout, this, [this] { LireStockDeLaLigne(); });
    FeLignes->OnLignesChangees = [this](QObject*) {
        // The sheet is read back before the calculation; in the other order the totals would be
        // those of the previous lines. During loading both are skipped, as the sheet is then being
        // filled by the program.
        if (!EnChargement()) {
            LireFeuille();
            Recalculer();
        }
    };
    FeLignes->OnModifiee = [this](QObject*) {
        // Marks the document and nothing more; the recalculation belongs to OnLignesChangees
        // above.
        if (!EnChargement())
            MarquerModifiee();
    };

    EtAcompte = Etiquette(p, "Demande d'acompte");
    // The deposit has an amount and a rate side by side. Zero is set to show as empty in both, so
    // a document without a deposit does not display 0,00, and the rate stops at 100.
    NbAcompte = Champ<TZov_Nombre>(p, 100);
    NbAcompte->SetDecimales(2);
    NbAcompte->SetZeroVide(true);
    NbAcompte->SetEstMontant(true);
    NbAcompteTaux = Champ<TZov_Nombre>(p, 64);
    NbAcompteTaux->SetDecimales(2);
    NbAcompteTaux->SetMaximum(100);
    NbAcompteTaux->SetZeroVide(true);
    NbAcompteTaux->SetUnite(QStringLiteral("%"));

    // The four columns add up to 124 + 56 + 88 + 62 = 330 for a table 334 wide. Widening a column
    // means widening the table or taking the space from another column.
    FTabConditions = xPlacer(new TZov_Tableau, p, 0, 0, 334, 128);
    FTabConditions->SetLignesLibres(false);
    {
        QVector<TxColonneTableau> c{ColonneTableau(QStringLiteral("LIB"), QString(), 124, ceTexte),
                                    ColonneTableau(QStringLiteral("TAUX"), Traduire("Taux"), 56, ceNombre),
                                    ColonneTableau(QStringLiteral("MONTANT"), Traduire("Montant"), 88, ceMontant),
                                    ColonneTableau(QStringLiteral("TVA"), Traduire("TVA"), 62, ceListe)};
        // Set on the four columns, then refined by index below: 0 is the label, 1 the rate, 2 the
        // amount, 3 the VAT. Inserting or moving a column shifts these indexes. The settings must
        // be complete before DefinirColonnes receives them.
        for (auto& col : c)
            col.Decimales = 2;
        c[0].LongueurMax = 60;
        c[0].Indice = Traduire("libre");
        for (int i = 1; i < 4; ++i)
            c[i].Droite = true;
        c[3].SansVide = true;
        c[3].AvecCode = true;
        FTabConditions->DefinirColonnes(c);
    }
    // The number of rows is fixed at six, in keeping with SetLignesLibres(false) above.
    FTabConditions->SetNbLignes(6);

    // Here too the columns leave 4 of the width: 60 + 95 + 95 = 250 out of 254. The three are
    // ceFige and the table is read-only, since it shows the VAT breakdown and is not a place to
    // enter it.
    FTabTva = xPlacer(new TZov_Tableau, p, 0, 0, 254, 56);
    FTabTva->SetLignesLibres(false);
    {
        QVector<TxColonneTableau> c{ColonneTableau(QStringLiteral("TAUX"), Traduire("Taux"), 60, ceFige),
                                    ColonneTableau(QStringLiteral("BASE"), Traduire("Base HT"), 95, ceFige),
                                    ColonneTableau(QStringLiteral("TVA"), Traduire("TVA"), 95, ceFige)};
        for (auto& col : c) {
            col.Decimales = 2;
            col.Droite = true;
        }
        FTabTva->DefinirColonnes(c);
    }
    FTabTva->SetLectureSeule(true);

    EtBrut = Etiquette(p, "Brut HT");
    NbBrut = Total(p);
    EtHtNet = Etiquette(p, "Total HT net");
    NbHtNet = Total(p);
    EtTva = Etiquette(p, "TVA");
    NbTva = Total(p);
    EtTtc = Etiquette(p, "Total TTC");
    NbTtc = Total(p);
    EtNet = Etiquette(p, "Net à payer");
    NbNet = Total(p);
    EtReste = Etiquette(p, "Reste à payer");
    NbReste = Total(p);
    // The link and the button below carry the same text and both start hidden, so the code that
    // prepares the view decides which of them appears.
    LnReglement = xPlacer(new TZov_Lien, p, 0, 0, 120, 24);
    LnReglement->SetTexte(Traduire("Règlement…"));
    LnReglement->hide();
    BtReglement = xPlacer(new TZov_Bouton, p, 0, 0, 130, 26);
    BtReglement->SetLibelle(Traduire("Règlement…"));
    BtReglement->SetGlyphe(GlypheBanque);
    BtReglement->SetGenre(TxGenreBouton::gbSecondaire);
    BtReglement->hide();
    EtDocument = Etiquette(p, "Date du document");
    DtDocument = Champ<TZov_Date>(p, 118);
    EtDocument->hide();
    DtDocument->hide();
    CbTvaForcee = xPlacer(new TZov_Case, p, 0, 0, 254, 18);
    CbTvaForcee->SetLibelle(Traduire("Forcer la TVA (montant du document)"));
    CbTvaForcee->hide();
    LnIntegrer = xPlacer(new TZov_Lien, p, 0, 0, 280, 18);
    LnIntegrer->SetTexte(Traduire("Intégrer des lignes de bons de réception…"));
    LnIntegrer->hide();
    EtSuivi = Etiquette(p, "Suivi");
    LsSuivi = Champ<TZov_ListeDeroulante>(p, 170);
    LsSuivi->SetAvecVide(false);
    EtSuiviLe = xPlacer(new TZov_Etiquette, p, 0, 0, 200, 18);
    EtSuiviLe->SetRole(TxRoleTexte::rtFaible);
    EtNote = Etiquette(p, "Note");
    MeSuiviNote = Champ<TZov_Memo>(p, 300, 100);
    MeSuiviNote->SetOrthographe(true);
    MeSuiviNote->SetLongueurMax(250);
    MeSuiviNote->SetAvecDefilement(true);
    EtReglement = Etiquette(p, "Règlement");
    EtReglement->hide();
    // No columns are defined here, unlike the two tables above; they must be set before the table
    // is shown.
    FTabEcheances = xPlacer(new TZov_Tableau, p, 0, 0, 226, 128);
    FTabEcheances->SetLignesLibres(false);
    FTabEcheances->SetLignesFantomes(true);
    FTabEcheances->hide();
    LnMode = xPlacer(new TZov_Lien, p, 0, 0, 200, 18);
    LnMode->SetTexte(Traduire("Revenir au mode de règlement"));
    LnMode->hide();

    // These workshop, delivery and credit-nature controls start hidden and are shown for the
    // documents that use them. A new control meant for certain kinds belongs in this list with its
    // label, or it starts out visible.
    for (QWidget* w : QVector<QWidget*>{EtEntree, DtEntree, ChEntreeHeure, ChRestitHeure, EtEtatAtelier, LsEtatAtelier,
                                        CbAccord, LsAccordMode, EtAccordLe, EtLivraison, DtLivraison, EtNature, LsNature})
        w->hide();
}

// Billing and delivery have the same fields, so one lambda builds both. It takes the member
// pointers by reference and fills them in, which makes the order of arguments in the two calls
// essential: two swapped fields of the same type would still compile.
void TxVueFicheDevis::CreerPageAdresses()
{
    PageAdresses = CreerPage(FContenuAdresses);
    QWidget* p = FContenuAdresses;
    auto bloc = [&](int x, TZov_Etiquette*& titre, const char* libelle, TZov_ListeDeroulante*& adresse,
                    TZov_ListeDeroulante*& civilite, TZov_Champ*& nom, TZov_Memo*& memo, TZov_Champ*& cp,
                    TZov_Champ*& ville, TZov_ListeDeroulante*& pays, TZov_ListeDeroulante*& contact) {
        titre = TitreBloc(p, libelle, x, 12, 150);
        // A block is 440 wide and its rows end on the same right edge: here 160 + 280, below 120 +
        // 20 + 300 for postcode and town, and 200 + 20 + 220 for country and contact.
        adresse = xPlacer(new TZov_ListeDeroulante, p, x + 160, 12, 280, 24);
        adresse->SetAvecCode(false);
        civilite = xPlacer(new TZov_ListeDeroulante, p, x, 44, 200, 72);
        civilite->SetTitre(Traduire("Civilité"));
        nom = xPlacer(new TZov_Champ, p, x, 124, 440, 72);
        nom->SetTitre(Traduire("Nom"));
        nom->SetLongueurMax(120);
        memo = xPlacer(new TZov_Memo, p, x, 204, 440, 110);
        memo->SetTitre(Traduire("Adresse"));
        memo->SetLongueurMax(250);
        cp = xPlacer(new TZov_Champ, p, x, 322, 120, 72);
        cp->SetTitre(Traduire("Code postal"));
        cp->SetLongueurMax(10);
        ville = xPlacer(new TZov_Champ, p, x + 140, 322, 300, 72);
        ville->SetTitre(Traduire("Ville"));
        ville->SetLongueurMax(60);
        pays = xPlacer(new TZov_ListeDeroulante, p, x, 402, 200, 72);
        pays->SetTitre(Traduire("Pays"));
        contact = xPlacer(new TZov_ListeDeroulante, p, x + 220, 402, 220, 72);
        contact->SetTitre(Traduire("Contact"));
        contact->SetAvecCode(false);
    };
    // The blocks start at 20 and 500, so the first ends at 460 and leaves 40 before the second,
    // which ends at 940.
    bloc(20, EtTitreFact, "Facturation", LsFAdresseClient, LsFCivilite, ChFNom, MeFAdresse, ChFCp, ChFVille, LsFPays,
         LsFContact);
    bloc(500, EtTitreLivr, "Livraison", LsLAdresseClient, LsLCivilite, ChLNom, MeLAdresse, ChLCp, ChLVille, LsLPays,
         LsLContact);
    BtAdressesClient = xPlacer(new TZov_Bouton, p, 20, 494, 280, 32);
    BtAdressesClient->SetGenre(TxGenreBouton::gbSecondaire);
    BtAdressesClient->SetLibelle(Traduire("Reprendre les adresses du client"));
    // 960 is the right edge of the second block, 940, plus a margin of 20; 540 leaves 14 under the
    // button, which ends at 526. setMinimumSize is Qt's own and takes real pixels, hence the
    // explicit Echelle.
    p->setMinimumSize(Echelle(960), Echelle(540));
}

// Also finishes part of the general page: the statement box is placed there, and the handlers of
// LsCategorie and LsTarif are set here. CreerPageGenerale must therefore have run before.
void TxVueFicheDevis::CreerPageConditions()
{
    PageConditions = CreerPage(FContenuConditions);
    QWidget* p = FContenuConditions;
    EtTitreTarif = TitreBloc(p, "Tarification et règlement", 20, 12, 440);
    EtTitreSuivi = TitreBloc(p, "Suivi", 500, 12, 440);
    LsReglement = ListeConditions(p, "Mode de règlement", 20, 44);
    LsDevise = ListeConditions(p, "Monnaie", 20, 124);
    LsPayeur = ListeConditions(p, "Tiers payeur", 20, 204);
    LsPayeur->SetAvecVide(false);
    // Its parent is the general page's content and not `p`, so it appears and scrolls with that
    // page although it is created with the payment conditions.
    CbSurReleve = xPlacer(new TZov_Case, FContenuGeneral, 0, 0, 280, 22);
    CbSurReleve->SetLibelle(Traduire("Sur relevé"));
    CbSurReleve->SetCocheADroite(true);
    CbSurReleve->hide();
    LsRepresentant = ListeConditions(p, "Représentant", 500, 44);
    // Takes the same place as LsRepresentant, at 500, 44, and starts hidden. Showing it means
    // hiding or moving the other, or the two lists cover each other.
    LsModeLivraison = ListeConditions(p, "Mode de livraison", 500, 44);
    LsModeLivraison->SetAvecVide(false);
    LsModeLivraison->SetAvecCode(false);
    LsModeLivraison->Definir({{QStringLiteral("SOCIETE"), Traduire("À la société")},
                              {QStringLiteral("CLIENT"), Traduire("Chez le client (livraison directe)")},
                              {QStringLiteral("FOURNISSEUR"), Traduire("Enlèvement chez le fournisseur")}});
    LsModeLivraison->hide();
    // Narrower than the other lists to leave room for the parcel count on the same row: 500 + 320
    // = 820, a gap of 10, then 830 + 110 = 940, the column's right edge.
    LsTransporteur = ListeConditions(p, "Transporteur", 500, 124, 320);
    NbColis = xPlacer(new TZov_Nombre, p, 830, 124, 110, 72);
    NbColis->SetTitre(Traduire("Colis"));
    NbColis->SetDecimales(0);
    LsClasseur = ListeConditions(p, "Classeur", 500, 204);
    LsDepot = ListeConditions(p, "Dépôt", 500, 284);
    LsUtilisateur = ListeConditions(p, "Utilisateur", 500, 364);
    LsUtilisateur->SetAvecCode(false);
    EtiTitrePeriode = TitreBloc(p, "Facturation périodique", 20, 444, 440);
    LsPeriodicite = ListeConditions(p, "Périodicité", 20, 476);
    LsPeriodicite->SetAvecCode(false);
    LsPeriodicite->SetMessage(Traduire("Vide : ce devis ne se facture pas périodiquement"));
    LsPeriodicite->OnChange = [this](QObject*) { PeriodiciteChange(); };
    // Each followed by the header's layout: its width follows its text.
    LsCategorie->OnChange = [this](QObject*) {
        // The choice is applied before the layout is checked, because the layout must see the
        // texts as the choice leaves them.
        CategorieVenteChoisie(LsCategorie->Valeur());
        DisposerSiTextesChanges();
    };
    LsTarif->OnChange = [this](QObject*) {
        TarifChoisi(LsTarif->Valeur());
        DisposerSiTextesChanges();
    };
    // Passes the data attached to the current entry, where the two handlers above pass the list's
    // value.
    LsClasseur->OnChange = [this](QObject*) { ClasseurChoisi(LsClasseur->DonneeCourante()); };
    DtProchaine = xPlacer(new TZov_Date, p, 500, 476, 440, 72);
    DtProchaine->SetTitre(Traduire("Prochaine échéance"));
    DtProchaine->SetMessage(Traduire("Le prochain document portera cette date ; proposée d'après la périodicité"));
    LsCible = ListeConditions(p, "Ce que chaque échéance génère", 20, 556);
    // No empty entry, unlike the periodicity: leaving the periodicity empty is what says there is
    // no periodic invoicing, so the target can keep a value without effect of its own.
    LsCible->SetAvecVide(false);
    LsCible->SetAvecCode(false);
    LsCible->Definir({{QStringLiteral("FACCLI"), Traduire("Une facture")},
                      {QStringLiteral("CDECLI"), Traduire("Une commande client")},
                      {QStringLiteral("BLCLI"), Traduire("Un bon de livraison")}});
    DtFin = xPlacer(new TZov_Date, p, 500, 556, 440, 72);
    DtFin->SetTitre(Traduire("Fin du contrat"));
    DtFin->SetMessage(Traduire("Vide : sans fin ; passée, plus aucun document"));
    EtiPeriode = xPlacer(new TZov_Etiquette, p, 20, 632, 920, 20);
    EtiPeriode->SetRole(TxRoleTexte::rtFaible);
    FiletPeriode = xPlacer(new TZov_Filet, p, 20, 424, 920, 2);
    BtConditionsClient = xPlacer(new TZov_Bouton, p, 20, 372, 300, 32);
    BtConditionsClient->SetGenre(TxGenreBouton::gbSecondaire);
    BtConditionsClient->SetLibelle(Traduire("Reprendre les conditions du client"));
    // The height covers the last line of the page, EtiPeriode, which ends at 652.
    p->setMinimumSize(Echelle(960), Echelle(660));
}

// The memo has no maximum length here, whereas the follow-up note of the general page stops at 250
// characters.
void TxVueFicheDevis::CreerPageNote()
{
    PageNote = CreerPage(FContenuNote);
    MeNote = xPlacer(new TZov_Memo, FContenuNote, 20, 12, 940, 400);
    MeNote->SetTitre(Traduire("Note"));
    MeNote->SetOrthographe(true);
    MeNote->SetAvecDefilement(true);
}

bool TxVueFicheDevis::eventFilter(QObject* objet, QEvent* e)
{
    // PageGeneral is tested first because CreerPage installs this filter before its result is
    // assigned, so an event may arrive while the pointer is still null. The address page's
    // viewport counts only while FReunir is set; a resize of the other viewports does not start a
    // layout from here.
    if (e->type() == QEvent::Resize && PageGeneral
        && (objet == PageGeneral->viewport() || (FReunir && PageAdresses && objet == PageAdresses->viewport())))
        DisposerPages();
    // The event is observed, not consumed: the base class decides the result, so the viewport
    // still handles its own resize.
    return TxVueFiche::eventFilter(objet, e);
}

// The base class goes first, so that the pages are laid out in the space it has settled.
void TxVueFicheDevis::resizeEvent(QResizeEvent* e)
{
    TxVueFiche::resizeEvent(e);
    DisposerPages();
}

// Labels are listed with their fields because they are separate widgets: leaving one out would
// treat a field and its caption differently. The date and the Total HT net pair are not in the
// list. The pointers remain owned by their pages, and the vector is built anew on each call.
QVector<QWidget*> TxVueFicheDevis::ControlesCession() const
{
    return {EtClient, LsClient, EtReference, ChReference, EtTarif, LsTarif, EtCategorie, LsCategorie, EtValidite,
            DtValidite, EtLivraison, DtLivraison, EtNature, LsNature, EtSuivi, LsSuivi, EtSuiviLe, FTabConditions,
            FTabTva, EtBrut, NbBrut, EtTva, NbTva, EtTtc, NbTtc, EtNet, NbNet, EtAcompte, NbAcompte, NbAcompteTaux,
            EtReste, NbReste, LnReglement, BtReglement, EtiPayeur, CbSurReleve};
}

// May be called again without harm: the first call finds 0 and registers the views, the second
// finds 1 and returns, so no key is registered twice from here.
void InstallerEditeurDocuments()
{
    static int demarrages = 0;
    if (demarrages++ > 0)
        return;
    // The same class is registered under each key, so one editor serves the various kinds of
    // document. A key missing from ClesVuesEditeur gets no editor from this function.
    for (const QString& cle : ClesVuesEditeur())
        TxRegistreVues::Enregistrer<TxVueFicheDevis>(cle);
}

} // namespace zov
