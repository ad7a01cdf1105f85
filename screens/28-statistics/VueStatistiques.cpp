/*
 * Shows sales or purchase statistics as a table and a chart, beside a column of choices. LireChoix
 * turns the controls into FDemande and MontrerChoix does the reverse; Calculer hands a copy of
 * FDemande to a background task, Fini stores the answer in FResultat, and Afficher derives titles,
 * columns, row order and chart from it. FSync mutes the controls while code fills them, FPret
 * holds back calculations until the preset is applied, and FJeton names the running task so that a
 * late answer is dropped. Opening a row stacks the demand in FPile and asks for its documents;
 * Revenir takes it back.
 */
#include "screens/28-statistics/VueStatistiques.h"
#include "data/reference/ListesChoix.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/MessagesErreur.h"

#include "core/Connexion.h"
#include "core/Echecs.h"
#include "core/Format.h"
#include "core/TriFrancais.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/OptionsAffichage.h"
#include "core/Preferences.h"
#include "core/Session.h"
#include "core/TacheFond.h"
#include "core/Types.h"
#include "data/catalogue/Rorade.h"
#include "data/lists/Export.h"
#include "screens/23-payments/Paiements.h"
#include "ui/foundation/Contraste.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/forms/Choix.h"
#include "ui/forms/Tableau.h"
#include "ui/lists/Fichier.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace zov {

namespace {

// Built at first use and shared by the views of the whole process. In the normal path Calculer
// calls it from inside the background task, so the function placed here must not touch widgets,
// and is to be set before a calculation starts.
std::function<void(const TxDemandeStat&)>& AvantTravail()
{
    static std::function<void(const TxDemandeStat&)> f;
    return f;
}

// Milliseconds since the first call, on one timer shared by the views. Only the difference between
// two readings has a meaning, which is how TicAnimation uses it.
qint64 Tic()
{
    static QElapsedTimer chrono;
    if (!chrono.isValid())
        chrono.start();
    return chrono.elapsed();
}

// In milliseconds, because TicAnimation divides a difference of Tic() by it.
constexpr int DureeAnimation = 550;
// Limits the histogram for the axes other than asMois, whose series is shown whole.
constexpr int MaxBarres = 12;

// Code is the value held by the drop-down. LireChoix gives it to TxPeriode::CodeDe and
// MontrerChoix looks it up from CodeTexte(), so the codes must stay those TxPeriode knows. LIBRE
// is also compared as a literal in LireChoix, ChoixChange and DatesLisibles.
struct TxPeriodeListe {
    const char* Code;
    const char* Libelle;
};
const TxPeriodeListe KPeriodes[] = {{"12M", "Les douze derniers mois"}, {"AN", "Année en cours"},
                                    {"EXO", "Exercice en cours"},       {"TRI", "Trimestre en cours"},
                                    {"MOIS", "Mois en cours"},          {"LIBRE", "Du … au …"}};

// These codes only label the entries of the axis list. The axis itself is read back from the
// entry's number, see RemplirChoix, so a code can change without altering a calculation.
const char* CodeAxe(TxAxeStat a)
{
    switch (a) {
    case asArticle: return "ARTICLE";
    case asFamilleArticle: return "FAMILLE";
    case asTiers: return "TIERS";
    case asRepresentant: return "REPRESENTANT";
    case asClasseur: return "CLASSEUR";
    case asCategorie: return "CATEGORIE";
    case asPays: return "PAYS";
    case asDepartement: return "DEPARTEMENT";
    case asMois: return "MOIS";
    case asCompose: return "COMPOSE";
    case asAtelier: return "ATELIER";
    case asNature: return "NATURE";
    case asPiece: return "PIECE";
    }
    // Reached only by a value outside the enumerators above. With no default in the switch,
    // compilers can warn when an axis is added and forgotten here.
    return "";
}

// Currency of the session's company, with EUR standing in for a blank one. It is read again at
// each call, so titles and charts follow the session without a copy to refresh.
QString Devise()
{
    const QString d = Rogner(Session().Societe().Devise);
    return d.isEmpty() ? QStringLiteral("EUR") : d;
}

// "0.0" followed by " %".
QString Pourcent(double v) { return FormaterDecimales(v, 1) + QStringLiteral(" %"); }

// Adds the plus sign that number formatting does not give: 12.5 reads "+12,5 %", while a fall
// brings its own minus and zero has no sign.
QString Evolution(double v) { return (v > 0 ? QStringLiteral("+") : QString()) + Pourcent(v); }

// To the nearest tenth, a half going to the even neighbour.
double DixiemePair(double v) { return std::nearbyint(v * 10.0) / 10.0; }

// Reads a row's key as an identifier. Empty text, other text and a number too large for an int all
// give 0, which the callers take as "no record": Detailler then does nothing and LibelleLigne says
// « Sans atelier ».
int32_t Entier(const QString& cle)
{
    bool ok = false;
    const int32_t v = Rogner(cle).toInt(&ok);
    return ok ? v : 0;
}

// Shows the wait cursor for as long as the object lives, so it is also put back when the export
// throws. Qt stacks override cursors: each one set needs exactly one restore, so an instance must
// not be copied.
class TxSablier {
public:
    TxSablier() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TxSablier() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// Owned jointly by the work and its callbacks through a shared_ptr, so it outlives the view if the
// view closes first. The work reads this copy of the demand, which leaves FDemande free to change
// meanwhile. Jeton stays 0 until Lancer has returned.
struct TxVueStatistiques::TxTache {
    int32_t Jeton = 0;
    TxDemandeStat Demande;
    TxResultatStat Resultat;
};

QString FormaterQuantiteStat(double valeur)
{
    QString s = FormaterDecimales(valeur, 2);
    const int k = s.indexOf(SeparateurDecimal);
    // Zeros are cut only behind a separator; without this test a text such as "100" would shrink
    // to "1".
    if (k >= 0) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(SeparateurDecimal))
            s.chop(1);
    }
    return s;
}

// Condenses a demand into a text that ChoixChange and Actualiser compare with FSignature to know
// whether new figures are needed. A filter added to the choices must be added here, or changing it
// would start no calculation. QuantiteSeule is left out, so switching between quantity and amount
// only redraws.
QString SignatureStat(const TxDemandeStat& d)
{
    // One bit per kind of document, so the order of the list does not count: kinds 0 and 2 give 1
    // + 4 = 5 either way round.
    int pieces = 0;
    for (TxPieceStat p : d.Pieces)
        pieces |= 1 << int(p);
    const QString du = d.Periode.Du.VersDate().toString(QStringLiteral("yyyyMMdd"));
    const QString au = d.Periode.Au.VersDate().toString(QStringLiteral("yyyyMMdd"));
    return Format(QStringLiteral("%d|%d|%d|%s|%s|%d|%d|%d|%d|%d|%s|%d|%d"),
                  {d.Achat ? 1 : 0, pieces, d.AvecProvisoires ? 1 : 0, du, au, d.ComparerP1 ? 1 : 0, int(d.Axe), d.IdTiers,
                   d.IdArticle, d.IdRepresentant, d.Famille, d.IdClasseur, d.IdCompose});
}

// Replaces the function for the whole process, not for one view. An empty function removes it,
// since Calculer tests it before calling.
void TxVueStatistiques::DefinirAvantTravail(std::function<void(const TxDemandeStat&)> avant)
{
    AvantTravail() = std::move(avant);
}

// ----- Construction ---------------------------------------------------------------

TxVueStatistiques::TxVueStatistiques(QWidget* parent) : TxVue(parent)
{
    FTriColonne = -1;
    FGraph = gsHistogramme;
    FAvecQuantite = true;
    FAvecMontant = true;
    FDemande.Vider();
    // Only builds the controls. The preset depends on the view's key and is applied by Activer,
    // which also starts the first calculation.
    Construire();
}

TxVueStatistiques::~TxVueStatistiques()
{
    // Cleared before the task is stopped: until the base destructor has run, a QPointer to this
    // view is not yet null, and a callback arriving in between is turned away by FPret.
    FPret = false;
    TxTacheFond::Arreter(FJeton);
    FJeton = 0;
}

// Creates the controls once, with handlers but no positions, which are Placer's work. Lists and
// labels that depend on sales or purchases are filled by RemplirChoix. Qt parents own the widgets,
// so nothing is deleted by hand.
void TxVueStatistiques::Construire()
{
    auto etiquette = [this](const QString& texte, TxRoleTexte role) {
        auto* e = new TZov_Etiquette(this);
        e->SetTexte(texte);
        e->SetRole(role);
        return e;
    };
    auto caseACocher = [this](const QString& texte) {
        auto* c = new TZov_Case(this);
        c->SetLibelle(texte);
        return c;
    };
    auto liste = [this](bool avecCode, bool avecVide) {
        auto* l = new TZov_ListeDeroulante(this);
        l->SetCompact(true);
        l->SetAvecCode(avecCode);
        l->SetAvecVide(avecVide);
        l->OnSelection = [this](QObject* s) { ChoixChange(s); };
        return l;
    };
    auto bouton = [this](const QString& texte, TxGenreBouton genre) {
        auto* b = new TZov_Bouton(this);
        b->SetLibelle(texte);
        b->SetGenre(genre);
        return b;
    };

    // Index 0 is sales and 1 purchases; MontrerChoix relies on the same order to highlight the
    // current one.
    for (int i = 0; i < 2; ++i) {
        FBtSens[i] = bouton(Traduire(i ? "Achats" : "Ventes"), i ? TxGenreBouton::gbSecondaire : TxGenreBouton::gbPrimaire);
        FBtSens[i]->OnClick = [this, i](QObject*) { ChangerSens(i == 1); };
    }
    FEtiPieces = etiquette(Traduire("Documents comptés"), TxRoleTexte::rtSurtitre);
    // The order must follow TxPieceStat: box i is read and shown as TxPieceStat(i), and
    // RemplirChoix reaches two of the boxes by psLivraisons and psDevis.
    const char* const pieces[] = {"Factures", "Avoirs", "Commandes", "Bons de livraison", "Devis"};
    for (int i = 0; i < 5; ++i) {
        FCases[i] = caseACocher(Traduire(pieces[i]));
        FCases[i]->OnChange = [this](QObject* s) { ChoixChange(s); };
    }
    FCaseProvisoires = caseACocher(Traduire("Avec les factures provisoires"));
    FCaseProvisoires->OnChange = [this](QObject* s) { ChoixChange(s); };
    FEtiPeriode = etiquette(Traduire("Période"), TxRoleTexte::rtSurtitre);
    FLsPeriode = liste(false, false);
    for (const TxPeriodeListe& p : KPeriodes)
        FLsPeriode->Ajouter(QString::fromLatin1(p.Code), Traduire(p.Libelle));
    for (TZov_Date** d : {&FDu, &FAu}) {
        *d = new TZov_Date(this);
        (*d)->SetCompact(true);
        (*d)->hide();
        // A copy for the handlers below, which outlive the loop.
        TZov_Date* champ = *d;
        // Compact, without a title: named for its refusal (« Du : date attendue »).
        champ->setAccessibleName(Traduire(d == &FDu ? "Du" : "Au"));
        champ->OnChange = [this, champ](QObject*) { DateChange(champ); };
        // On Enter a date that does not read takes the focus back. On leaving the field,
        // ChoixChange makes the same check without moving the focus, so the user is not held
        // there.
        champ->OnValider = [this, champ](QObject*) {
            if (DatesLisibles(true))
                ChoixChange(champ);
        };
        // The focus belongs to the inner input, not to the date control, so its FocusOut is what
        // eventFilter has to watch.
        champ->Edit()->installEventFilter(this);
    }
    FAu->SetDebut(FDu);
    FEtiRefusDates = etiquette(QString(), TxRoleTexte::rtFaible);
    FEtiRefusDates->setObjectName(QStringLiteral("RefusDates"));
    FEtiRefusDates->SetMultiligne(true);
    // Its colour follows the theme: a change of theme repaints it right.
    FEtiRefusDates->SetAlerte(true);
    FEtiRefusDates->hide();
    FCaseP1 = caseACocher(Traduire("Comparer à P-1"));
    FCaseP1->OnChange = [this](QObject* s) { ChoixChange(s); };
    FEtiAxe = etiquette(Traduire("Regrouper par"), TxRoleTexte::rtSurtitre);
    FLsAxe = liste(false, false);
    FCaseQuantite = caseACocher(Traduire("Quantité"));
    FCaseMontant = caseACocher(Traduire("Montant"));
    // Ticked before OnChange is connected, so that building the view raises no change.
    FCaseQuantite->SetCoche(true);
    FCaseMontant->SetCoche(true);
    FCaseQuantite->OnChange = [this](QObject* s) { CaseMesureChange(s); };
    FCaseMontant->OnChange = [this](QObject* s) { CaseMesureChange(s); };
    FEtiFiltres = etiquette(Traduire("Filtres"), TxRoleTexte::rtSurtitre);
    FEtiTiers = etiquette(Traduire("Client"), TxRoleTexte::rtFaible);
    // Holds at most the chosen client or supplier, put there by ChargerTiers; the others are
    // reached through the search. The article list below works the same way.
    FLsTiers = liste(true, true);
    FLsTiers->SetOnRechercher([this](QObject*) { ChercherTiers(); });
    FEtiArticle = etiquette(Traduire("Article"), TxRoleTexte::rtFaible);
    FLsArticle = liste(true, true);
    FLsArticle->SetOnRechercher([this](QObject*) { ChercherArticle(); });
    FEtiFamille = etiquette(Traduire("Famille"), TxRoleTexte::rtFaible);
    FLsFamille = liste(false, true);
    FEtiRepresentant = etiquette(Traduire("Représentant"), TxRoleTexte::rtFaible);
    FLsRepresentant = liste(false, true);
    FEtiClasseur = etiquette(Traduire("Classeur"), TxRoleTexte::rtFaible);
    FLsClasseur = liste(false, true);
    FLienEffacer = new TZov_Lien(this);
    FLienEffacer->SetTexte(Traduire("Effacer les filtres"));
    FLienEffacer->OnClick = [this](QObject*) { EffacerFiltres(); };

    FBtRetour = bouton(Traduire("Retour"), TxGenreBouton::gbTeinte);
    FBtRetour->SetGlyphe(GlypheFlecheGauche);
    FBtRetour->hide();
    FBtRetour->OnClick = [this](QObject*) { Revenir(); };
    FBtActualiser = bouton(Traduire("Actualiser"), TxGenreBouton::gbSecondaire);
    FBtActualiser->OnClick = [this](QObject*) { Actualiser(); };
    FBtExcel = bouton(Traduire("Excel"), TxGenreBouton::gbSecondaire);
    FBtExcel->OnClick = [this](QObject*) { Exporter(); };

    const QString vide = Traduire("Rien à montrer pour ces choix.");
    FCarteListe = new TZov_Carte(this);
    FTab = new TZov_Tableau(FCarteListe);
    FTab->SetLectureSeule(true);
    FTab->SetLignesLibres(false);
    FTab->SetMessageVide(vide);
    // The table stores no figures: it asks for each cell by displayed row and column, and
    // LireCellule translates both.
    FTab->OnLireCellule = [this](QObject*, int ligne, int colonne) { return LireCellule(ligne, colonne); };
    FTab->OnEnTeteClic = [this](QObject*, int colonne) { EnTeteClic(colonne); };
    FTab->OnDoubleClic = [this](QObject*) { ActiverLigne(FTab->LigneCourante()); };
    auto* d = new QVBoxLayout(FCarteListe);
    d->setContentsMargins(0, 0, 0, 0);
    d->addWidget(FTab);

    const char* const graphiques[] = {"Histogramme", "Camembert", "Courbe"};
    for (int i = 0; i < 3; ++i) {
        FBtGraph[i] = bouton(Traduire(graphiques[i]), i == 0 ? TxGenreBouton::gbPrimaire : TxGenreBouton::gbSecondaire);
        FBtGraph[i]->OnClick = [this, i](QObject*) { ChoisirGraphique(TxGraphiqueStat(i)); };
    }
    FCarteGraph = new TZov_Carte(this);
    FBarres = new TZov_Barres(FCarteGraph);
    FBarres->Uniforme = true;
    FBarres->Vide = vide;
    // The chart knows bars, not rows: FLignesGraph gives, for bar i, the index in FResultat.Lignes
    // that Detailler expects.
    FBarres->OnBarreClic = [this](QObject*, int i) {
        if (i >= 0 && i < FLignesGraph.size())
            Detailler(FLignesGraph[i]);
    };
    FAnneau = new TZov_Anneau(FCarteGraph);
    FAnneau->Vide = vide;
    // The « Autres » share comes last and has no entry in FLignesGraph, so a click on it fails the
    // bounds test and does nothing.
    FAnneau->OnPartClic = [this](QObject*, int i) {
        if (i >= 0 && i < FLignesGraph.size())
            Detailler(FLignesGraph[i]);
    };
    FCourbe = new TZov_Courbe(FCarteGraph);
    FCourbe->Vide = vide;
    // The three charts share one layout and only the current one is shown, so it takes the whole
    // card.
    auto* g = new QVBoxLayout(FCarteGraph);
    g->setContentsMargins(0, 0, 0, 0);
    g->addWidget(FBarres);
    g->addWidget(FAnneau);
    g->addWidget(FCourbe);
    FAnneau->hide();
    FCourbe->hide();
    FCarteGraph->SetTitre(Traduire("Histogramme"));

    FTimer = new QTimer(this);
    // With 550 ms of animation this makes about 37 steps. TicAnimation measures the real elapsed
    // time, so late ticks cost smoothness and not duration.
    FTimer->setInterval(15);
    connect(FTimer, &QTimer::timeout, this, [this] { TicAnimation(); });
}

// ----- Virtual operations ---------------------------------------------------------

void TxVueStatistiques::Activer()
{
    TxVue::Activer();
    // Once FActive is set, coming back to the view stops here and keeps the choices and the
    // figures on screen.
    if (FActive)
        return;
    // The order counts: AppliquerCle decides which controls are shown, Placer leaves no room for
    // some of the hidden ones, and Calculer needs the FDemande that the preset has filled.
    FActive = true;
    AppliquerCle();
    Placer();
    Calculer();
}

void TxVueStatistiques::Rafraichir()
{
    TxVue::Rafraichir();
    // Asks again for the current FDemande without reading the controls. Before the preset is
    // applied there is nothing meaningful to ask.
    if (FPret)
        Calculer();
}

void TxVueStatistiques::MajTheme()
{
    TxVue::MajTheme();
    MajThemeEnfants(this);
    update();
    FTab->Rafraichir();
    FBarres->update();
    FAnneau->update();
    FCourbe->update();
}

void TxVueStatistiques::resizeEvent(QResizeEvent* e)
{
    TxVue::resizeEvent(e);
    Placer();
}

bool TxVueStatistiques::eventFilter(QObject* objet, QEvent* e)
{
    // Typed dates are taken when the field is left.
    if (e->type() == QEvent::FocusOut) {
        if (objet == FDu->Edit())
            ChoixChange(FDu);
        else if (objet == FAu->Edit())
            ChoixChange(FAu);
    }
    // The event is only observed: the field still receives it and loses the focus normally.
    return TxVue::eventFilter(objet, e);
}

// ----- Presets and choices ---------------------------------------------------------

void TxVueStatistiques::AppliquerCle()
{
    // The key decides the starting axis and the direction. STATS.FOURNISSEURS starts on purchases,
    // the other keys on sales; FSensLibre, set for articles and geography, shows the two buttons
    // that change direction. Upper case makes the comparison ignore the case of the key.
    const QString cle = Cle().toUpper();
    FDemande.Vider();
    if (TxPreferences::StatsAvecLivraisons())
        FDemande.Pieces.append(psLivraisons);
    FAchat = cle == u"STATS.FOURNISSEURS";
    FDemande.Achat = FAchat;
    FSensLibre = cle == u"STATS.ARTICLES" || cle == u"STATS.GEO";
    FAvecQuantite = true;
    FAvecMontant = true;
    if (cle == u"STATS.CLIENTS" || cle == u"STATS.FOURNISSEURS")
        FDemande.Axe = asTiers;
    else if (cle == u"STATS.REPRESENTANTS")
        FDemande.Axe = asRepresentant;
    else if (cle == u"STATS.GEO")
        FDemande.Axe = asDepartement;
    else
        FDemande.Axe = asArticle;
    // The lists must be filled before MontrerChoix can select anything in them. FPret comes last,
    // so that nothing done while preparing the controls can start a calculation.
    RemplirChoix();
    MontrerChoix();
    FPret = true;
}

QString TxVueStatistiques::LibelleAxe(TxAxeStat axe) const
{
    switch (axe) {
    case asArticle: return Traduire("Article");
    case asFamilleArticle: return Traduire("Famille d'articles");
    // The two axes share a name because, in the list of documents, the label column heads the
    // client or supplier of each one.
    case asTiers:
    case asPiece: return FAchat ? Traduire("Fournisseur") : Traduire("Client");
    case asRepresentant: return Traduire("Représentant");
    case asClasseur: return Traduire("Classeur");
    case asCategorie: return Traduire("Catégorie de vente");
    case asPays: return Traduire("Pays");
    case asDepartement: return Traduire("Département");
    case asMois: return Traduire("Mois");
    case asCompose: return Traduire("Article composé");
    case asAtelier: return Traduire("Atelier");
    case asNature: return Traduire("Nature");
    }
    return {};
}

// Renames and refills whatever depends on FAchat, so it runs again when the direction changes. It
// loses the current selections: MontrerChoix has to follow.
void TxVueStatistiques::RemplirChoix()
{
    // Emptying and filling a list can signal a selection; while FSync is set ChoixChange ignores
    // it.
    FSync = true;
    FCases[psLivraisons]->SetLibelle(FAchat ? Traduire("Bons de réception") : Traduire("Bons de livraison"));
    FCases[psDevis]->SetLibelle(FAchat ? Traduire("Demandes de prix") : Traduire("Devis"));
    FEtiTiers->SetTexte(FAchat ? Traduire("Fournisseur") : Traduire("Client"));

    FLsAxe->Vider();
    // Each entry carries the axis plus 1, so an axis of value 3 is stored as 4; LireChoix and
    // MontrerChoix apply the same shift. asPiece is not offered, being reached by opening a row.
    for (TxAxeStat a : TxStatistiques::Axes(FAchat))
        if (a != asPiece)
            FLsAxe->Ajouter(QString::fromLatin1(CodeAxe(a)), LibelleAxe(a), int32_t(a) + 1);

    // A list whose query fails stays as filled so far.
    auto remplir = [](TZov_ListeDeroulante* l, const QString& sql, bool avecId) {
        l->Vider();
        try {
            auto q = Connexion().Requete(sql);
            for (bool ok = q->Ouvrir(); ok && !q->Eof(); ok = q->Suivant()) {
                // With an identifier the columns are id, code and label, and the id becomes the
                // entry's number, read by DonneeCourante. Without one they are code and label, and
                // the code itself is the filter, as for the families.
                if (avecId)
                    l->Ajouter(q->Champ(1).Texte(), q->Champ(2).Texte(), q->Champ(0).Entier());
                else
                    l->Ajouter(q->Champ(0).Texte(), q->Champ(1).Texte());
            }
        } catch (const std::exception&) {
        }
    };
    remplir(FLsFamille, QStringLiteral("SELECT TRIM(CODE), TRIM(LIBELLE) FROM FAMILLES_ARTICLE ORDER BY CODE"), false);
    remplir(FLsRepresentant,
            QStringLiteral("SELECT ID_TIERS, TRIM(CODE), TRIM(NOM) FROM V_REPRESENTANTS WHERE ACTIF ORDER BY CODE"), true);
    remplir(FLsClasseur, QStringLiteral("SELECT ID_CLASSEUR, TRIM(CODE), TRIM(LIBELLE) FROM CLASSEURS WHERE ACTIF ORDER BY CODE"),
            true);
    // These two filters exist for sales only. Placer skips a hidden list and moves the next ones
    // up.
    for (QWidget* w : std::initializer_list<QWidget*>{FEtiRepresentant, FLsRepresentant, FEtiClasseur, FLsClasseur})
        w->setVisible(!FAchat);
    FSync = false;
}

// Rebuilds FDemande from the controls. The composed article, workshop and nature filters have no
// control and are left as they were. The axis is taken from the list, so a caller showing
// documents must put asPiece back afterwards.
void TxVueStatistiques::LireChoix()
{
    FDemande.Achat = FAchat;
    FDemande.Pieces.clear();
    for (int i = 0; i < 5; ++i)
        if (FCases[i]->Coche())
            FDemande.Pieces.append(TxPieceStat(i));
    FDemande.AvecProvisoires = FCaseProvisoires->Coche();
    const QString code = FLsPeriode->Valeur();
    if (code != u"LIBRE") {
        FDemande.Periode = TxPeriode::Par(TxPeriode::CodeDe(code), {}, {});
    } else {
        const DateHeure aujourdhui = AujourdhuiPeriode().SansHeure();
        DateHeure du = FDu->ValeurSaisie().SansHeure();
        DateHeure au = FAu->ValeurSaisie().SansHeure();
        // A missing start becomes the first day of the current month: on 15 March, 1 March.
        if (du.EstVide()) {
            const QDate j = aujourdhui.VersDate();
            du = DateHeure::Depuis(QDate(j.year(), j.month(), 1));
        }
        // Keeps the period from being reversed: an end before the start becomes today, or the
        // start itself if that is later. On 15 March, a start of 10 April with an end of 5 April
        // gives the single day of 10 April.
        if (au < du)
            au = std::max(du, aujourdhui);
        FDemande.Periode = TxPeriode::Par(cpLibre, du, au);
    }
    FDemande.ComparerP1 = FCaseP1->Coche();
    FAvecMontant = FCaseMontant->Coche();
    // With neither box ticked the quantity is taken as chosen, so there is always a measure to
    // show.
    FAvecQuantite = FCaseQuantite->Coche() || !FCaseMontant->Coche();
    FDemande.QuantiteSeule = EnQuantite();
    // Without a selection the axis already in FDemande is kept, whereas the filters below fall
    // back to 0 or an empty text, meaning no filter.
    if (FLsAxe->IndexElement() >= 0)
        FDemande.Axe = TxAxeStat(FLsAxe->DonneeCourante() - 1);
    FDemande.IdTiers = FLsTiers->IndexElement() >= 0 ? FLsTiers->DonneeCourante() : 0;
    FDemande.IdArticle = FLsArticle->IndexElement() >= 0 ? FLsArticle->DonneeCourante() : 0;
    FDemande.IdRepresentant = FLsRepresentant->IndexElement() >= 0 ? FLsRepresentant->DonneeCourante() : 0;
    FDemande.IdClasseur = FLsClasseur->IndexElement() >= 0 ? FLsClasseur->DonneeCourante() : 0;
    FDemande.Famille = FLsFamille->IndexElement() >= 0 ? FLsFamille->Valeur() : QString();
}

void TxVueStatistiques::MontrerChoix()
{
    // Held for the whole method: otherwise the first control changed would call ChoixChange, which
    // would read back the controls not yet updated and spoil FDemande.
    FSync = true;
    for (int i = 0; i < 5; ++i)
        FCases[i]->SetCoche(FDemande.A(TxPieceStat(i)));
    FCaseProvisoires->SetCoche(FDemande.AvecProvisoires);
    FLsPeriode->ChoisirCode(FDemande.Periode.CodeTexte());
    const bool libre = FDemande.Periode.Code == cpLibre;
    FDu->SetValeur(FDemande.Periode.Du);
    FAu->SetValeur(FDemande.Periode.Au);
    FDu->setVisible(libre);
    FAu->setVisible(libre);
    FCaseP1->SetCoche(FDemande.ComparerP1);
    FCaseQuantite->SetCoche(FAvecQuantite);
    FCaseMontant->SetCoche(FAvecMontant);
    for (int i = 0; i < 2; ++i) {
        FBtSens[i]->setVisible(FSensLibre);
        FBtSens[i]->SetGenre((i == 1) == FAchat ? TxGenreBouton::gbPrimaire : TxGenreBouton::gbSecondaire);
    }
    // The list has no entry for asPiece. Left untouched, it still shows the axis the user came
    // from.
    if (FDemande.Axe != asPiece)
        FLsAxe->ChoisirDonnee(int32_t(FDemande.Axe) + 1);
    ChargerTiers(FDemande.IdTiers);
    ChargerArticle(FDemande.IdArticle);
    // A family that is absent from the list is shown as no selection, so the next LireChoix drops
    // that filter. The representative and the binder below follow the same rule.
    if (FDemande.Famille.isEmpty() || !FLsFamille->ChoisirCode(FDemande.Famille))
        FLsFamille->SetIndexElement(-1);
    if (FDemande.IdRepresentant < 1 || !FLsRepresentant->ChoisirDonnee(FDemande.IdRepresentant))
        FLsRepresentant->SetIndexElement(-1);
    if (FDemande.IdClasseur < 1 || !FLsClasseur->ChoisirDonnee(FDemande.IdClasseur))
        FLsClasseur->SetIndexElement(-1);
    FSync = false;
}

// Makes the list hold the one record given, so that its code and name can be shown without loading
// the others; an id of 0 or less empties it. The callers set FSync around it, since it changes the
// list's selection.
void TxVueStatistiques::ChargerTiers(int32_t id)
{
    FLsTiers->Vider();
    if (id <= 0) {
        FLsTiers->SetIndexElement(-1);
        return;
    }
    // One of two constant view names, never user text.
    const QString vue = FAchat ? QStringLiteral("V_FOURNISSEURS") : QStringLiteral("V_CLIENTS");
    const QString code =
        Connexion().ScalaireChaine(QStringLiteral("SELECT TRIM(CODE) FROM ") + vue + QStringLiteral(" WHERE ID_TIERS = ?"), {id}, {});
    const QString nom =
        Connexion().ScalaireChaine(QStringLiteral("SELECT TRIM(NOM) FROM ") + vue + QStringLiteral(" WHERE ID_TIERS = ?"), {id}, {});
    // The id travels with the entry: LireChoix reads it back as IdTiers.
    FLsTiers->Ajouter(code, nom, id);
    FLsTiers->SetIndexElement(0);
}

void TxVueStatistiques::ChargerArticle(int32_t id)
{
    FLsArticle->Vider();
    if (id <= 0) {
        FLsArticle->SetIndexElement(-1);
        return;
    }
    const QString code =
        Connexion().ScalaireChaine(QStringLiteral("SELECT TRIM(CODE) FROM ARTICLES WHERE ID_ARTICLE = ?"), {id}, {});
    const QString libelle =
        Connexion().ScalaireChaine(QStringLiteral("SELECT TRIM(LIBELLE) FROM ARTICLES WHERE ID_ARTICLE = ?"), {id}, {});
    FLsArticle->Ajouter(code, libelle, id);
    FLsArticle->SetIndexElement(0);
}

void TxVueStatistiques::ChercherTiers()
{
    int32_t id = 0;
    // Suppliers have their own picker. Clients are searched by code, name or town in one query
    // limited to 200 rows, so a broad search stays short and a finer text reaches the rest.
    // Cancelling leaves the present filter alone.
    if (FAchat) {
        if (!ChoisirFournisseur(id) || id <= 0)
            return;
    } else {
        TxLigneChoix ligne;
        const QString sql = QStringLiteral(
            "SELECT V.ID_TIERS, V.CODE, V.NOM, V.VILLE  FROM V_CLIENTS V WHERE V.ACTIF   AND (UPPER(V.CODE) LIKE CAST(:F AS "
            "VARCHAR(250)) OR UPPER(V.NOM) LIKE CAST(:F AS VARCHAR(250)) OR UPPER(V.VILLE) LIKE CAST(:F AS VARCHAR(250))) ORDER "
            "BY V.CODE FETCH FIRST 200 ROWS ONLY");
        if (!xChoisirParmiTiersColonnes(Traduire("Client"), sql, {Traduire("Code"), Traduire("Nom"), Traduire("Ville")},
                                        {110, 240, 160}, ligne, {}, QStringLiteral("V"),
                                        TxReferences::TexteListeVide(QStringLiteral("clients")))
            || ligne.Id <= 0)
            return;
        id = ligne.Id;
    }
    // Loaded silently, then announced once by ChoixChange, so one choice gives one calculation.
    FSync = true;
    ChargerTiers(id);
    FSync = false;
    ChoixChange(FLsTiers);
}

void TxVueStatistiques::ChercherArticle()
{
    int32_t id = 0;
    // SurChoisirArticle is a replaceable function and may be empty, in which case the search does
    // nothing. A cancelled choice also leaves the filter as it was.
    if (!SurChoisirArticle || !SurChoisirArticle(id, {}, {}, {}) || id <= 0)
        return;
    FSync = true;
    ChargerArticle(id);
    FSync = false;
    ChoixChange(FLsArticle);
}

// ----- Reactions ---------------------------------------------------------------------

void TxVueStatistiques::ChoixChange(QObject* emetteur)
{
    // Nothing happens while code fills the controls, before the preset is applied, or while a date
    // shown does not read; in that last case the figures on screen stay.
    if (FSync || !FPret || !DatesLisibles(false))
        return;
    // At this point the list already says LIBRE while FDemande still holds the former period, so
    // its two dates can be copied into the fields before LireChoix reads them.
    if (emetteur == FLsPeriode && FLsPeriode->Valeur() == u"LIBRE" && FDemande.Periode.Code != cpLibre) {
        // The free period starts from the one shown before.
        FSync = true;
        FDu->SetValeur(FDemande.Periode.Du);
        FAu->SetValeur(FDemande.Periode.Au);
        FSync = false;
    }
    // Kept because LireChoix overwrites the axis with the one in the list.
    const TxAxeStat avant = FDemande.Axe;
    LireChoix();
    // Among the documents, changing a filter or a period stays among them: the axis is restored
    // below and FPile remains, so Retour still works. Choosing an axis leaves the detail and
    // forgets the way back.
    if (avant != asPiece || emetteur == FLsAxe) {
        FPile.clear();
        // The drill-down filters without a control go with the composed one.
        FDemande.IdCompose = 0;
        FDemande.IdAtelier = 0;
        FDemande.Nature.clear();
    } else {
        FDemande.Axe = asPiece;
    }
    const bool libre = FDemande.Periode.Code == cpLibre;
    // Equality means the fields are in the wrong state: hidden although free, or shown although
    // not. isHidden() tells the widget's own flag, whereas isVisible() would also be false while
    // the whole view is not on screen.
    if (FDu->isHidden() == libre) {
        FSync = true;
        FDu->setVisible(libre);
        FAu->setVisible(libre);
        FDu->SetValeur(FDemande.Periode.Du);
        FAu->SetValeur(FDemande.Periode.Au);
        FSync = false;
        Placer();
    }
    // Leaving a date field unchanged, for instance, gives the same signature and costs nothing.
    if (SignatureStat(FDemande) != FSignature) {
        // FTriColonne is an index into FColonnes, whose make-up may change with the new demand, so
        // the sort is dropped instead of landing on another column.
        FTriColonne = -1;
        // Quantity and amount are both in FResultat, so changing the measure only needs a new
        // display. If a task is running there is nothing to do: Fini will display with the new
        // boxes.
        Calculer();
    } else if ((emetteur == FCaseQuantite || emetteur == FCaseMontant) && FJeton == 0) {
        FTriColonne = -1;
        Afficher();
    }
}

void TxVueStatistiques::CaseMesureChange(QObject* emetteur)
{
    if (FSync || !FPret)
        return;
    // Unticking the last measure ticks the other one. FSync keeps that second change from coming
    // back here.
    if (!FCaseQuantite->Coche() && !FCaseMontant->Coche()) {
        FSync = true;
        (emetteur == FCaseQuantite ? FCaseMontant : FCaseQuantite)->SetCoche(true);
        FSync = false;
    }
    ChoixChange(emetteur);
}

void TxVueStatistiques::DateChange(TZov_Date* champ)
{
    // A pick in the calendar; typed text waits for Enter or the exit.
    if (!champ->ChangeTape())
        ChoixChange(champ);
}

bool TxVueStatistiques::DatesLisibles(bool focaliser)
{
    // A date that does not read is never replaced by the one it held.
    TZov_Date* refus = nullptr;
    // The dates matter only when the free period is chosen and its fields are shown. When LIBRE
    // has just been selected they are still hidden, and ChoixChange must pass in order to fill and
    // show them.
    if (FLsPeriode->Valeur() == u"LIBRE" && !FDu->isHidden())
        for (TZov_Date* d : {FDu, FAu})
            if (!d->SaisieCorrecte()) {
                refus = d;
                break;
            }
    // Read before the message changes, to know below whether it has appeared or gone. Only then do
    // the controls under it move, so Placer is not run at each check.
    const bool avant = !FEtiRefusDates->isHidden();
    if (refus) {
        FEtiRefusDates->SetTexte(refus->Message() + u'.');
        FEtiRefusDates->show();
        if (focaliser)
            refus->Focaliser();
    } else {
        FEtiRefusDates->hide();
    }
    if (avant != !FEtiRefusDates->isHidden())
        Placer();
    return !refus;
}

void TxVueStatistiques::Actualiser()
{
    if (!FPret || !DatesLisibles(true))
        return;
    // As in ChoixChange, the list cannot say asPiece: a refresh among the documents must put it
    // back.
    const TxAxeStat avant = FDemande.Axe;
    LireChoix();
    if (avant == asPiece)
        FDemande.Axe = asPiece;
    // With no task running the figures are asked again even for the same choices, since the data
    // may have moved. While a task runs, only different choices start another.
    if (FJeton == 0 || SignatureStat(FDemande) != FSignature)
        Calculer();
}

void TxVueStatistiques::EffacerFiltres()
{
    // The workshop and nature filters are not in the signature: dropping one
    // from a detail must still compute it again.
    if (FDemande.IdAtelier > 0 || !Rogner(FDemande.Nature).isEmpty())
        FSignature.clear();
    FDemande.IdCompose = 0;
    FDemande.IdAtelier = 0;
    FDemande.Nature.clear();
    // The lists are cleared silently, then one ChoixChange reads them, finds no selection and sets
    // the matching filters to none. One calculation follows, and a list of documents stays one.
    FSync = true;
    FLsTiers->Vider();
    FLsTiers->SetIndexElement(-1);
    FLsArticle->Vider();
    FLsArticle->SetIndexElement(-1);
    FLsFamille->SetIndexElement(-1);
    FLsRepresentant->SetIndexElement(-1);
    FLsClasseur->SetIndexElement(-1);
    FSync = false;
    ChoixChange(FLienEffacer);
}

void TxVueStatistiques::ChangerSens(bool achat)
{
    if (!FPret || achat == FAchat)
        return;
    // Read before the direction changes, so that the period, the ticked documents, the article and
    // the family carry over. The filters reset below are tied to the former direction: a client's
    // identifier must not be used to search among suppliers.
    LireChoix();
    FAchat = achat;
    FDemande.Achat = achat;
    FPile.clear();
    FDemande.IdCompose = 0;
    FDemande.IdTiers = 0;
    FDemande.IdRepresentant = 0;
    FDemande.IdClasseur = 0;
    FDemande.IdAtelier = 0;
    FDemande.Nature.clear();
    // The axes differ between sales and purchases; one that the new direction lacks gives way to
    // the article.
    if (!TxStatistiques::Axes(achat).contains(FDemande.Axe))
        FDemande.Axe = asArticle;
    RemplirChoix();
    MontrerChoix();
    Placer();
    FTriColonne = -1;
    Calculer();
}

// ----- Calculation -------------------------------------------------------------------

void TxVueStatistiques::Calculer()
{
    // Only the latest calculation counts. The former task is stopped and its number forgotten, so
    // an answer it still delivers no longer matches FJeton and is dropped.
    TxTacheFond::Arreter(FJeton);
    FJeton = 0;
    auto tache = std::make_shared<TxTache>();
    tache->Demande = FDemande;
    // Taken at the start, not at the end: ChoixChange then compares with what is being computed,
    // and does not start the same calculation twice.
    FSignature = SignatureStat(FDemande);
    FErreur.clear();
    ++FNbCalculs;
    // In this mode the work is done during the call, and the result is on screen when Calculer
    // returns. Exceptions are caught here because no task is there to turn them into an error
    // text.
    if (FSurPlace) {
        FCarteListe->SetAttente(false);
        FCarteGraph->SetAttente(false);
        try {
            if (AvantTravail())
                AvantTravail()(FDemande);
            FResultat = TxStatistiques::Calculer(FDemande);
        } catch (const std::exception& e) {
            FResultat.Vider();
            FErreur = TexteException(e);
        }
        Afficher();
        return;
    }
    // The title describes the new demand at once, without totals, because FResultat still belongs
    // to the former one. Its rows stay visible during the wait; the waiting message is set only if
    // there are none.
    PoserTitres(false);
    if (FResultat.Lignes.isEmpty())
        PoserMessageVide(Traduire("Recherche en cours…"));
    FCarteListe->SetAttente(true);
    FCarteGraph->SetAttente(true);
    // The view may be closed before the task ends: the callbacks test this pointer, which becomes
    // null then, before using the view.
    QPointer<TxVueStatistiques> moi(this);
    FProgression = -1;
    // The work captures the shared task and not the view, so it neither reads fields that the user
    // is changing nor touches a widget. Only the two callbacks go back to the view.
    FJeton = TxTacheFond::Lancer(
        [tache] {
            if (AvantTravail())
                AvantTravail()(tache->Demande);
            tache->Resultat = TxStatistiques::Calculer(tache->Demande);
        },
        [moi, tache](const QString& erreur) {
            if (moi && moi->FPret && tache->Jeton == moi->FJeton)
                moi->Fini(*tache, erreur);
        },
        // What a long period has read: said in the subtitle, and in the
        // grid while it has nothing else to show.
        [moi, tache](int32_t lues, int32_t total, const QString&) {
            if (!moi || !moi->FPret || tache->Jeton != moi->FJeton || total <= 0)
                return;
            // Multiplied in 64 bits, since 100 times the rows read would overflow 32 bits beyond
            // about 21 million. 250 rows out of 1000 give 25; a total of zero has been refused
            // above.
            moi->FProgression = int(100 * qint64(lues) / total);
            moi->PoserTitres(false);
            if (moi->FResultat.Lignes.isEmpty())
                moi->PoserMessageVide(Format(Traduire("Recherche en cours… %d %%"), {moi->FProgression}));
        });
    // The callbacks compare this copy with the view's FJeton. Left at 0, it would make them refuse
    // this task's own result as out of date.
    tache->Jeton = FJeton;
}

void TxVueStatistiques::Fini(TxTache& tache, const QString& erreur)
{
    // Zero means that no task is running, which Actualiser and ChoixChange test.
    FJeton = 0;
    FProgression = -1;
    FCarteListe->SetAttente(false);
    FCarteGraph->SetAttente(false);
    FErreur = erreur;
    // After a failure the former figures are removed, so that they do not stand under the error,
    // which PoserTitres writes in the subtitle.
    if (!erreur.isEmpty())
        FResultat.Vider();
    else
        FResultat = std::move(tache.Resultat);
    Afficher();
}

void TxVueStatistiques::AfficherResultat(const TxResultatStat& resultat)
{
    // Stopped first, so that a task still running cannot replace the given result. The result is
    // shown under the current FDemande, which supplies its axis, period and titles, so the two
    // must agree.
    TxTacheFond::Arreter(FJeton);
    FJeton = 0;
    FErreur.clear();
    FResultat = resultat;
    Afficher();
}

void TxVueStatistiques::Afficher()
{
    // Done before anything points into the rows: FOrdre and FLignesGraph hold positions in
    // FResultat.Lignes. PoserColonnes must in turn precede Trier, because the sort column is found
    // through FColonnes.
    TxStatistiques::Classer(FResultat, FDemande.Axe, EnQuantite());
    PoserTitres(true);
    PoserMessageVide(Traduire("Rien à montrer pour ces choix."));
    FBtRetour->setVisible(!FPile.isEmpty());
    PoserColonnes();
    Trier();
    // One more row than the result, for the total: with 20 rows the table has 21, and row 20 is
    // the total in LireCellule. An empty result gives no row at all, which lets the empty message
    // show.
    FTab->SetNbLignes(FResultat.Lignes.isEmpty() ? 0 : int(FResultat.Lignes.size()) + 1);
    FTab->Rafraichir();
    PoserGraphique();
}

void TxVueStatistiques::PoserMessageVide(const QString& texte)
{
    // The table's text stands for the three charts too, as they are set together. Stopping here
    // saves four repaints when a progress report leaves the percentage unchanged.
    if (texte == FTab->MessageVide())
        return;
    FTab->SetMessageVide(texte);
    FBarres->Vide = texte;
    FAnneau->Vide = texte;
    FCourbe->Vide = texte;
    FTab->update();
    FBarres->update();
    FAnneau->update();
    FCourbe->update();
}

// ----- Titles, columns, cells and sorting ------------------------------------------

void TxVueStatistiques::PoserTitres(bool avecTotaux)
{
    const QString sep = QStringLiteral(" · ");
    // For documents the axis list still shows the axis they were opened from, so the title cannot
    // be taken from it.
    FCarteListe->SetTitre(FDemande.Axe == asPiece ? Traduire("Le détail : les documents")
                                                  : Format(Traduire("Par %s"), {FLsAxe->Libelle().toLower()}));
    QStringList pieces;
    for (int i = 0; i < 5; ++i)
        if (FDemande.A(TxPieceStat(i)))
            pieces << FCases[i]->Libelle().toLower();
    // The subtitle is built from the middle outwards. Two ticked boxes give « Factures, avoirs »;
    // the period goes after, the direction in front when it can be changed, and the totals at the
    // end.
    QString s = pieces.isEmpty() ? Traduire("aucun document coché") : pieces.join(QStringLiteral(", "));
    if (!s.isEmpty())
        s[0] = s[0].toUpper();
    s += sep + FDemande.Periode.Libelle();
    if (FSensLibre)
        s = (FAchat ? Traduire("Achats") : Traduire("Ventes")) + sep + s;
    // Before the answer only the demand can tell that composed articles alone are counted;
    // afterwards the result may say so as well.
    if (TxStatistiques::SurComposes(FDemande) || (avecTotaux && FResultat.SurComposes))
        s = Traduire("Articles composés seulement") + sep + s;
    if (!avecTotaux && FProgression >= 0)
        s += sep + Format(Traduire("recherche en cours, %d %%"), {FProgression});
    if (avecTotaux) {
        const bool p1 = FDemande.ComparerP1 && FDemande.Axe != asPiece;
        // An error takes the place of the whole subtitle, choices included.
        if (!FErreur.isEmpty()) {
            s = FErreur;
        } else if (EnQuantite()) {
            s += sep + Traduire("Quantité").toLower() + u' ' + FormaterQuantiteStat(FResultat.TotalQuantite);
            if (p1)
                s += sep + QStringLiteral("P-1 ") + FormaterQuantiteStat(FResultat.TotalQuantiteP1);
        } else {
            s += sep + FormaterDecimales(FResultat.TotalCa, 2) + u' ' + Devise() + u' ' + Traduire("HT");
            if (!FAchat)
                s += sep + Traduire("marge") + u' ' + FormaterDecimales(FResultat.TotalMarge, 2);
            if (p1)
                s += sep + QStringLiteral("P-1 ") + FormaterDecimales(FResultat.TotalCaP1, 2);
        }
    }
    FCarteListe->SetSousTitre(s);
    const char* const titres[] = {"Histogramme", "Camembert", "Courbe"};
    FCarteGraph->SetTitre(Traduire(titres[FGraph]));
}

QString TxVueStatistiques::TitreColonne(TxColonneStat k) const
{
    switch (k) {
    case ckRang: return Traduire("N°");
    case ckDate: return Traduire("Date");
    case ckCode: return FDemande.Axe == asPiece ? Traduire("Document") : Traduire("Code");
    case ckLibelle: return LibelleAxe(FDemande.Axe);
    case ckPieces: return Traduire("Documents");
    case ckQuantite: return Traduire("Quantité");
    case ckCa: return FAchat ? Traduire("Achats HT") : Traduire("CA HT");
    case ckMarge: return Traduire("Marge");
    case ckPart: return Traduire("Part");
    case ckP1: return QStringLiteral("P-1");
    case ckEvolution: return Traduire("Évolution");
    }
    return {};
}

// Rebuilds FColonnes, the table that says what each displayed column is. LireCellule, Trier,
// EnTeteClic and Exportables read it, so it has to be up to date before any of them runs.
void TxVueStatistiques::PoserColonnes()
{
    FColonnes.clear();
    const TxAxeStat axe = FDemande.Axe;
    if (axe == asPiece) {
        FColonnes << ckDate << ckCode << ckLibelle;
        if (FAvecQuantite)
            FColonnes << ckQuantite;
        if (FAvecMontant) {
            FColonnes << ckCa;
            if (!FAchat)
                FColonnes << ckMarge;
        }
    } else {
        // Months have neither rank nor code, and departments no code, as their label is their key.
        if (axe == asMois)
            FColonnes << ckLibelle;
        else if (axe == asDepartement)
            FColonnes << ckRang << ckLibelle;
        else
            FColonnes << ckRang << ckCode << ckLibelle;
        if (FAvecQuantite) {
            // The count of documents is shown only when the result is not built on document lines.
            if (!FResultat.SurLignes)
                FColonnes << ckPieces;
            FColonnes << ckQuantite;
        }
        if (FAvecMontant) {
            FColonnes << ckCa;
            if (!FAchat)
                FColonnes << ckMarge;
        }
        FColonnes << ckPart;
        if (FDemande.ComparerP1)
            FColonnes << ckP1 << ckEvolution;
    }
    // Widths for a screen of 96 dots per inch; the label's figure only matters as a minimum, since
    // it takes the space left.
    auto largeur = [](TxColonneStat k) {
        switch (k) {
        case ckRang: return 38;
        case ckDate: return 88;
        case ckCode: return 112;
        case ckLibelle: return 150;
        // Wide enough for its title ("Documents").
        case ckPieces: return 84;
        case ckQuantite: return 76;
        case ckCa:
        case ckMarge:
        case ckP1: return 100;
        case ckPart: return 62;
        case ckEvolution: return 74;
        }
        return 100;
    };
    const int dpi = PixelsParPouce(FTab);
    // The table's width is brought back to 96 dots per inch before the sum. Rank, code, documents,
    // quantity, turnover, margin and share take 572; in a table 900 wide, less 22, the label gets
    // 878 - 572 = 306. It never goes under 150.
    const int w = FTab->width() * 96 / std::max(1, dpi) - 22;
    int autres = 0;
    for (TxColonneStat k : FColonnes)
        if (k != ckLibelle)
            autres += largeur(k);
    QVector<TxColonneTableau> colonnes;
    for (int i = 0; i < FColonnes.size(); ++i) {
        const TxColonneStat k = FColonnes[i];
        QString titre = TitreColonne(k);
        // The arrow is added here and not in TitreColonne, whose bare titles also head the
        // exported columns.
        if (i == FTriColonne)
            titre += FTriDecroissant ? QStringLiteral(" ▼") : QStringLiteral(" ▲");
        TxColonneTableau c = ColonneTableau(QString::number(int(k)), titre,
                                            k == ckLibelle ? std::max(150, w - autres) : largeur(k), ceFige);
        // Relies on the order of TxColonneStat: from ckPieces on, columns hold figures and align
        // right. A text column has to be declared before it.
        c.Droite = k == ckRang || k >= ckPieces;
        colonnes << c;
    }
    // Placer compares this with the table's width and lays the columns again only if it has
    // changed.
    FLargeurPosee = FTab->width();
    FTab->DefinirColonnes(colonnes);
}

QString TxVueStatistiques::LibelleLigne(const TxLigneStat& l) const
{
    const QString cle = Rogner(l.Cle);
    // Departments and natures are named from their key, and a workshop key that is no positive
    // number means none. The other rows use their label, then their code, then a standing text, so
    // the cell is not left blank.
    switch (FDemande.Axe) {
    case asDepartement: return cle.isEmpty() ? Traduire("(non renseigné)") : cle;
    case asNature: return cle.isEmpty() ? Traduire("Sans code article") : LibelleNature(cle);
    case asAtelier:
        if (Entier(cle) <= 0)
            return Traduire("Sans atelier");
        break;
    default: break;
    }
    if (!l.Libelle.isEmpty())
        return l.Libelle;
    if (!l.Code.isEmpty())
        return l.Code;
    return Traduire("(non renseigné)");
}

QString TxVueStatistiques::TexteCellule(const TxLigneStat& l, TxColonneStat k, int rang) const
{
    const bool q = EnQuantite();
    switch (k) {
    // The place in the table as it is sorted now, not in the result: after a sort the first row
    // still reads 1.
    case ckRang: return QString::number(rang + 1);
    case ckDate: return l.DatePiece.Jours() > 0 ? l.DatePiece.VersDate().toString(QStringLiteral("dd/MM/yyyy")) : QString();
    case ckCode: return l.Code;
    case ckLibelle: return LibelleLigne(l);
    case ckPieces: return FormaterDecimales(l.Pieces, 0);
    case ckQuantite: return FormaterQuantiteStat(l.Quantite);
    case ckCa: return FormaterDecimales(l.Ca, 2);
    case ckMarge: return FormaterDecimales(l.Marge, 2);
    // Share of the measure in use: 50 out of 200 reads "25,0 %". With a total of zero there is no
    // share, and the cell stays empty instead of dividing by zero.
    case ckPart:
        if (q)
            return FResultat.TotalQuantite != 0 ? Pourcent(l.Quantite * 100 / FResultat.TotalQuantite) : QString();
        return !FResultat.TotalCa.EstNul() ? Pourcent(l.Ca.VersDouble() * 100 / FResultat.TotalCa.VersDouble()) : QString();
    case ckP1:
        if (q)
            return l.QuantiteP1 != 0 ? FormaterQuantiteStat(l.QuantiteP1) : QString();
        return !l.CaP1.EstNul() ? FormaterDecimales(l.CaP1, 2) : QString();
    case ckEvolution: {
        bool connue = false;
        // The row says through connue whether a change can be given; if not, the cell is empty,
        // which differs from a change of zero.
        const double v = q ? l.EvolutionQuantite(connue) : l.Evolution(connue);
        return connue ? Evolution(v) : QString();
    }
    }
    return {};
}

QString TxVueStatistiques::TexteTotal(TxColonneStat k) const
{
    const bool q = EnQuantite();
    const TxResultatStat& r = FResultat;
    switch (k) {
    case ckLibelle: return Traduire("Total");
    case ckPieces: return FormaterDecimales(r.TotalPieces, 0);
    case ckQuantite: return FormaterQuantiteStat(r.TotalQuantite);
    case ckCa: return FormaterDecimales(r.TotalCa, 2);
    case ckMarge: return FormaterDecimales(r.TotalMarge, 2);
    // Written outright and not added up from the rows, whose rounded shares may not make exactly
    // 100.
    case ckPart: return (q ? r.TotalQuantite != 0 : !r.TotalCa.EstNul()) ? QStringLiteral("100,0 %") : QString();
    case ckP1:
        if (q)
            return r.TotalQuantiteP1 != 0 ? FormaterQuantiteStat(r.TotalQuantiteP1) : QString();
        return !r.TotalCaP1.EstNul() ? FormaterDecimales(r.TotalCaP1, 2) : QString();
    case ckEvolution: {
        const double total = q ? r.TotalQuantite : r.TotalCa.VersDouble();
        const double p1 = q ? r.TotalQuantiteP1 : r.TotalCaP1.VersDouble();
        // No change can be given from nothing, and the division would fail.
        if (p1 == 0)
            return {};
        // Dividing by the absolute value keeps the sign in step with the direction even after a
        // negative period: from -200 to 100 gives 300 * 100 / 200, that is "+150,0 %".
        return (total > p1 ? QStringLiteral("+") : QString()) + Pourcent((total - p1) * 100 / std::abs(p1));
    }
    default: return {};
    }
}

QString TxVueStatistiques::LireCellule(int ligne, int colonne) const
{
    if (colonne < 0 || colonne >= FColonnes.size() || ligne < 0)
        return {};
    // The row just after the sorted ones is the total that Afficher has made room for.
    if (ligne == FOrdre.size())
        return TexteTotal(FColonnes[colonne]);
    if (ligne > FOrdre.size())
        return {};
    // From displayed row to result row. The test below keeps an order prepared for another result
    // from reading outside the present one.
    const int i = FOrdre[ligne];
    if (i < 0 || i >= FResultat.Lignes.size())
        return {};
    return TexteCellule(FResultat.Lignes[i], FColonnes[colonne], ligne);
}

void TxVueStatistiques::Trier()
{
    const int n = int(FResultat.Lignes.size());
    // The rows never move: only this list of their indexes is sorted, so positions held by the
    // chart stay right. It starts as 0, 1, 2 and so on, the order of the result.
    FOrdre.resize(n);
    for (int i = 0; i < n; ++i)
        FOrdre[i] = i;
    // With no column chosen, or the rank, the order of the result is kept.
    if (FTriColonne < 0 || FTriColonne >= FColonnes.size() || FColonnes[FTriColonne] == ckRang)
        return;
    const TxColonneStat k = FColonnes[FTriColonne];
    const bool desc = FTriDecroissant;
    const bool q = EnQuantite();
    const QVector<TxLigneStat>& L = FResultat.Lignes;
    auto cmp3 = [](auto a, auto b) { return a < b ? -1 : (b < a ? 1 : 0); };
    // A change that cannot be given counts as 0 here, so such rows fall between the rises and the
    // falls.
    auto evolution = [q](const TxLigneStat& l) {
        bool connue = false;
        const double v = q ? l.EvolutionQuantite(connue) : l.Evolution(connue);
        return connue ? v : 0.0;
    };
    auto comparer = [&](int ia, int ib) {
        const TxLigneStat& a = L[ia];
        const TxLigneStat& b = L[ib];
        switch (k) {
        case ckDate: return cmp3(a.DatePiece, b.DatePiece);
        case ckCode: return a.Code.compare(b.Code, Qt::CaseInsensitive);
        case ckLibelle: {
            // Two equal names are parted by their key, so that their order does not depend on the
            // result's.
            const int c = ComparerNoms(a.Libelle, b.Libelle);
            return c != 0 ? c : a.Cle.compare(b.Cle);
        }
        case ckPieces: return cmp3(a.Pieces, b.Pieces);
        case ckQuantite: return cmp3(a.Quantite, b.Quantite);
        case ckCa: return cmp3(a.Ca, b.Ca);
        case ckMarge: return cmp3(a.Marge, b.Marge);
        case ckPart: return q ? cmp3(a.Quantite, b.Quantite) : cmp3(a.Ca, b.Ca);
        case ckP1: return q ? cmp3(a.QuantiteP1, b.QuantiteP1) : cmp3(a.CaP1, b.CaP1);
        case ckEvolution: return cmp3(evolution(a), evolution(b));
        default: return 0;
        }
    };
    // Equal rows keep the order of the result. Negating the comparison, rather than reversing the
    // sorted list, keeps this true in descending order, and c < 0 stays false for equal rows as
    // the sort requires.
    std::stable_sort(FOrdre.begin(), FOrdre.end(), [&](int a, int b) {
        int c = comparer(a, b);
        if (desc)
            c = -c;
        return c < 0;
    });
}

void TxVueStatistiques::EnTeteClic(int colonne)
{
    if (colonne < 0 || colonne >= FColonnes.size() || FColonnes[colonne] == ckRang)
        return;
    // A second click on a column turns the order round. On a first click codes and labels go
    // upwards, while figures and dates start from the largest or latest.
    if (colonne == FTriColonne) {
        FTriDecroissant = !FTriDecroissant;
    } else {
        FTriColonne = colonne;
        const TxColonneStat k = FColonnes[colonne];
        FTriDecroissant = !(k == ckCode || k == ckLibelle);
    }
    // Only to redraw the arrow: neither the demand nor the measures have changed, so the columns
    // come out the same and FTriColonne still points at the right one.
    PoserColonnes();
    Trier();
    FTab->Rafraichir();
}

// ----- Charts ------------------------------------------------------------------------

void TxVueStatistiques::ChoisirGraphique(TxGraphiqueStat g)
{
    // No calculation is needed, as the three charts are drawn from the same FResultat.
    FGraph = g;
    PoserGraphique();
}

void TxVueStatistiques::PoserGraphique()
{
    for (int i = 0; i < 3; ++i)
        FBtGraph[i]->SetGenre(i == FGraph ? TxGenreBouton::gbPrimaire : TxGenreBouton::gbSecondaire);
    FBarres->setVisible(FGraph == gsHistogramme);
    FAnneau->setVisible(FGraph == gsCamembert);
    FCourbe->setVisible(FGraph == gsCourbe);
    // Refilled below for the bars and the shares. It stays empty for the curve, which opens no
    // detail.
    FLignesGraph.clear();
    const bool q = EnQuantite();
    // The charts take Monnaie, so quantities are converted to it. They are then given an empty
    // currency, so as not to read as amounts.
    auto valeur = [q](const TxLigneStat& l) { return q ? Monnaie::DepuisDouble(l.Quantite) : l.Ca; };
    const QVector<TxLigneStat>& L = FResultat.Lignes;
    const QString devise = Devise();
    if (FGraph == gsHistogramme) {
        FCarteGraph->SetTitre(Traduire("Histogramme"));
        const bool mois = FDemande.Axe == asMois;
        // Months are all shown, since cutting them would break the series; other axes stop at
        // twelve rows, in the result's order and not the table's sort.
        const int n = mois ? int(L.size()) : std::min<int>(MaxBarres, int(L.size()));
        QVector<Monnaie> valeurs;
        QStringList libelles;
        for (int i = 0; i < n; ++i) {
            const TxLigneStat& l = L[i];
            QString libelle = l.Code;
            // The short code is preferred under a bar. It is replaced by the label when missing,
            // and for departments and months, which are not named by a code.
            if (libelle.isEmpty() || FDemande.Axe == asDepartement || mois)
                libelle = LibelleLigne(l);
            if (mois && l.DatePiece.Jours() > 0)
                libelle = LibelleMoisSerie(l.DatePiece, 12);
            libelles << libelle.left(14);
            valeurs << valeur(l);
            FLignesGraph << i;
        }
        FCarteGraph->SetSousTitre(!mois && L.size() > MaxBarres ? Format(Traduire("Les %d premiers"), {MaxBarres}) : QString());
        FBarres->Definir(valeurs, libelles, q ? QString() : devise);
    } else if (FGraph == gsCamembert) {
        FCarteGraph->SetTitre(Traduire("Camembert"));
        FCarteGraph->SetSousTitre({});
        QVector<TxPartGraphique> parts;
        Monnaie total, autres;
        // Only positive values can be shares, so the total in the middle may differ from that of
        // the table. The first five get a share and the rest are added together: 50, 30, 10, 5, 3,
        // 2 and -4 give five shares, « Autres » at 2 and a total of 100.
        for (int i = 0; i < L.size(); ++i) {
            const Monnaie v = valeur(L[i]);
            if (v <= Monnaie())
                continue;
            total = total + v;
            if (parts.size() < 5) {
                parts.append({LibelleLigne(L[i]), v.VersDouble(), 0});
                FLignesGraph << i;
            } else {
                autres = autres + v;
            }
        }
        const bool avecAutres = autres > Monnaie();
        if (avecAutres)
            parts.append({Traduire("Autres"), autres.VersDouble(), 0});
        // Counts a place for « Autres » even when it is missing: five shares give 6 with or
        // without it, so their colours do not change.
        const int m = avecAutres ? int(parts.size()) : int(parts.size()) + 1;
        for (int k = 0; k < parts.size(); ++k)
            parts[k].Couleur = CouleurPart(k, m);
        if (parts.isEmpty())
            FAnneau->Definir({}, {}, {});
        else if (q)
            FAnneau->Definir(parts, FormaterQuantiteStat(total.VersDouble()), Traduire("Quantité"));
        else
            FAnneau->Definir(parts, FormaterDecimales(total, 0), devise + u' ' + Traduire("HT"));
    } else {
        FCarteGraph->SetTitre(Traduire("Courbe"));
        FCarteGraph->SetSousTitre(Traduire("Mois par mois"));
        QVector<Monnaie> valeurs, avant;
        // Amounts are already Monnaie, whereas quantities need converting month by month. Without
        // the comparison avant stays empty.
        if (q) {
            for (double v : FResultat.QteMois)
                valeurs << Monnaie::DepuisDouble(v);
            if (FDemande.ComparerP1)
                for (double v : FResultat.QteMoisP1)
                    avant << Monnaie::DepuisDouble(v);
        } else {
            valeurs = FResultat.CaMois;
            if (FDemande.ComparerP1)
                avant = FResultat.CaMoisP1;
        }
        FCourbe->Definir(valeurs, avant, FResultat.MoisLibelles, q ? QString() : devise, FDemande.Periode.Libelle(),
                         FDemande.ComparerP1 ? QStringLiteral("P-1") : QString());
    }
    AnimerGraphique();
}

void TxVueStatistiques::AnimerGraphique()
{
    // Progress goes to the three charts, hidden ones included, so none is left at a former stage.
    // Without animation the timer is stopped too, in case one was under way when the option
    // changed.
    if (Affichage().Animations) {
        FBarres->SetProgression(0);
        FAnneau->SetProgression(0);
        FCourbe->SetProgression(0);
        FDebutAnim = Tic();
        FTimer->start();
    } else {
        FTimer->stop();
        FBarres->SetProgression(1);
        FAnneau->SetProgression(1);
        FCourbe->SetProgression(1);
    }
}

void TxVueStatistiques::TicAnimation()
{
    // Fast at first, then slowing down: halfway, at 275 ms, p is 1 - 0.5 cubed = 0.875. Capping d
    // at 1 makes the last step exactly 1 even when the tick comes late, and then stops the timer.
    const double t = double(Tic() - FDebutAnim) / DureeAnimation;
    const double d = std::min(1.0, t);
    const double p = 1 - std::pow(1 - d, 3);
    FBarres->SetProgression(p);
    FAnneau->SetProgression(p);
    FCourbe->SetProgression(p);
    if (d >= 1)
        FTimer->stop();
}

// ----- Drill-down, documents and export -------------------------------------------

void TxVueStatistiques::ActiverLigne(int index)
{
    // The index is a displayed row. The total, at FOrdre.size(), is refused here, so a double
    // click on it does nothing.
    if (index < 0 || index >= FOrdre.size())
        return;
    Detailler(FOrdre[index]);
}

void TxVueStatistiques::Detailler(int index)
{
    // Takes an index in FResultat.Lignes, unlike ActiverLigne, because the charts call it too.
    if (index < 0 || index >= FResultat.Lignes.size())
        return;
    const TxLigneStat& l = FResultat.Lignes[index];
    if (FDemande.Axe == asPiece) {
        OuvrirPiece(l);
        return;
    }
    // Worked on as a copy: the returns below, for rows without a usable key, leave FDemande and
    // FPile untouched.
    TxDemandeStat d = FDemande;
    const int32_t id = Entier(l.Cle);
    switch (FDemande.Axe) {
    case asArticle:
        if (id <= 0)
            return;
        d.IdArticle = id;
        break;
    case asFamilleArticle:
        if (Rogner(l.Cle).isEmpty())
            return;
        d.Famille = l.Cle;
        break;
    case asTiers:
        if (id <= 0)
            return;
        d.IdTiers = id;
        break;
    case asRepresentant:
        if (id <= 0)
            return;
        d.IdRepresentant = id;
        break;
    case asClasseur:
        if (id <= 0)
            return;
        d.IdClasseur = id;
        break;
    case asMois: {
        if (l.DatePiece.Jours() <= 0)
            return;
        const QDate j = l.DatePiece.VersDate();
        const DateHeure fin = DateHeure::Depuis(QDate(j.year(), j.month(), j.daysInMonth()));
        // Keeps the part of the month that lies in the period asked. For 15 January to 10 March, a
        // row dated 1 January opens 15 to 31 January, and one dated 1 March opens 1 to 10 March;
        // whole months would show documents that the row did not count.
        d.Periode = TxPeriode::Par(cpLibre, std::max(l.DatePiece.SansHeure(), FDemande.Periode.Du),
                                   std::min(fin, FDemande.Periode.Au));
        break;
    }
    case asCompose:
        if (id <= 0)
            return;
        d.IdCompose = id;
        break;
    case asAtelier:
        if (id <= 0)
            return;
        d.IdAtelier = id;
        break;
    case asNature:
        if (Rogner(l.Cle).isEmpty())
            return;
        d.Nature = l.Cle;
        break;
    // Sales category, country and department have no filter in the demand, so their rows do not
    // open.
    default: return;
    }
    // Stacked before it is replaced, with its period and filters, so that Revenir can restore the
    // whole demand and not just the axis.
    FPile.append(FDemande);
    d.Axe = asPiece;
    FDemande = d;
    FTriColonne = -1;
    MontrerChoix();
    Placer();
    Calculer();
}

void TxVueStatistiques::Revenir()
{
    if (FPile.isEmpty())
        return;
    FDemande = FPile.takeLast();
    // The quantity and amount boxes of the moment prevail.
    FDemande.QuantiteSeule = EnQuantite();
    FTriColonne = -1;
    MontrerChoix();
    Placer();
    Calculer();
}

void TxVueStatistiques::OuvrirPiece(const TxLigneStat& l)
{
    const QString type = Rogner(l.TypePiece).toUpper();
    QString fiche, droit;
    // Finds the editor and the right that goes with it from the type of the document. On the
    // purchase side an unknown type opens nothing; on the sales side whatever is not listed opens
    // as an invoice.
    if (FAchat) {
        if (type == u"CDEFOU") {
            fiche = QStringLiteral("ACHATS.COMMANDES.FICHE");
            droit = QStringLiteral("ACHATS.COMMANDES");
        } else if (type == u"FACFOU" || type == u"AVOFOU") {
            fiche = QStringLiteral("ACHATS.FACTURES.FICHE");
            droit = QStringLiteral("ACHATS.FACTURES");
        } else {
            return;
        }
    } else if (type == u"DEVCLI") {
        fiche = QStringLiteral("VENTES.DEVIS.FICHE");
        droit = QStringLiteral("VENTES.DEVIS");
    } else if (type == u"CDECLI") {
        fiche = QStringLiteral("VENTES.COMMANDES.FICHE");
        droit = QStringLiteral("VENTES.COMMANDES");
    } else if (type == u"ORCLI") {
        fiche = QStringLiteral("VENTES.OR.FICHE");
        droit = QStringLiteral("VENTES.OR");
    } else if (type == u"BLCLI") {
        fiche = QStringLiteral("VENTES.BL.FICHE");
        droit = QStringLiteral("VENTES.BL");
    } else if (type == u"AVOCLI" || type == u"AVACLI") {
        fiche = QStringLiteral("VENTES.AVOIRS.FICHE");
        droit = QStringLiteral("VENTES.AVOIRS");
    } else {
        fiche = QStringLiteral("VENTES.FACTURES.FICHE");
        droit = QStringLiteral("VENTES.FACTURES");
    }
    // Only from the main window: a separate window has no editor to open it in.
    if (!SurOuvrirFiche || (window() && window()->inherits("zov::TxFenetreEcran")))
        return;
    SurOuvrirFiche(fiche, Rogner(l.Cle), droit);
}

// Gives raw values and not the text of the cells, so that the written file can keep numbers and
// dates as such. Columns and order are those on screen, including the sort, but the total row is
// not included.
void TxVueStatistiques::Exportables(QStringList& titres, QVector<QVariantList>& lignes) const
{
    titres.clear();
    lignes.clear();
    for (TxColonneStat k : FColonnes)
        titres << TitreColonne(k);
    const bool q = EnQuantite();
    lignes.reserve(FOrdre.size());
    for (int r = 0; r < FOrdre.size(); ++r) {
        const TxLigneStat& l = FResultat.Lignes[FOrdre[r]];
        QVariantList v;
        v.reserve(FColonnes.size());
        for (TxColonneStat k : FColonnes) {
            switch (k) {
            case ckRang: v << r + 1; break;
            case ckDate: v << (l.DatePiece.Jours() > 0 ? QVariant::fromValue(l.DatePiece) : QVariant()); break;
            case ckCode: v << l.Code; break;
            case ckLibelle: v << LibelleLigne(l); break;
            case ckPieces: v << l.Pieces; break;
            case ckQuantite: v << l.Quantite; break;
            case ckCa: v << QVariant::fromValue(l.Ca); break;
            case ckMarge: v << QVariant::fromValue(l.Marge); break;
            case ckPart:
                // Rounded to a tenth like the screen, a half going to the even side: 12.25 gives
                // 12.2 and 12.75 gives 12.8. An empty value stands for a share that cannot be
                // given.
                if (q && FResultat.TotalQuantite != 0)
                    v << DixiemePair(l.Quantite * 100 / FResultat.TotalQuantite);
                else if (!q && !FResultat.TotalCa.EstNul())
                    v << DixiemePair(l.Ca.VersDouble() * 100 / FResultat.TotalCa.VersDouble());
                else
                    v << QVariant();
                break;
            // A former value of zero is written as such here, whereas the table leaves the cell
            // empty.
            case ckP1: v << (q ? QVariant(l.QuantiteP1) : QVariant::fromValue(l.CaP1)); break;
            case ckEvolution: {
                bool connue = false;
                const double e = q ? l.EvolutionQuantite(connue) : l.Evolution(connue);
                v << (connue ? QVariant(DixiemePair(e)) : QVariant());
                break;
            }
            }
        }
        lignes << v;
    }
}

void TxVueStatistiques::Exporter()
{
    if (!ExigerDroit(Cle(), dExporter))
        return;
    if (FResultat.Lignes.isEmpty()) {
        Informer(TraduirePhrase("Rien à exporter pour ces choix."));
        return;
    }
    // The order of the two filters must match the list of formats given to FichierDuFormat below,
    // as the index chosen in the dialogue points into that list.
    const QString filtres = Traduire("Classeur Excel (*.xlsx)") + QStringLiteral("|*.xlsx|") + Traduire("Fichier CSV (*.csv)") +
                            QStringLiteral("|*.csv");
    QString fichier;
    int index = 0;
    if (!DemanderFichierExport(this, Traduire("Exporter la statistique"), filtres, FCarteListe->Titre(), fichier, index)
        || fichier.isEmpty())
        return;
    TxFormatExport format = feXlsx;
    fichier = TxExportListe::FichierDuFormat(fichier, {feXlsx, feCsv}, index, format);
    QStringList titres;
    QVector<QVariantList> lignes;
    Exportables(titres, lignes);
    const bool q = EnQuantite();
    QVector<TxColonneExport> colonnes;
    // Types go by position: titres, the values of each row and this loop all follow FColonnes, so
    // they must be built from the same state of it.
    for (int i = 0; i < FColonnes.size(); ++i) {
        TxTypeColonne t = tcDecimal;
        switch (FColonnes[i]) {
        case ckRang: t = tcEntier; break;
        case ckDate: t = tcDate; break;
        case ckCode:
        case ckLibelle: t = tcTexte; break;
        case ckCa:
        case ckMarge: t = tcMontant; break;
        // The former period holds quantities or amounts according to the measure, so its type
        // follows. Share and change are plain decimals through the default.
        case ckP1: t = q ? tcDecimal : tcMontant; break;
        default: t = tcDecimal; break;
        }
        colonnes << TxExportListe::ColonneExport(titres[i], t, 120);
    }
    int n = 0;
    {
        // In a block of its own, so that the wait cursor is gone before the closing message is
        // shown.
        TxSablier sablier;
        n = TxExportListe::EcrireTableau(fichier, format, colonnes, lignes, QStringLiteral("Statistique"));
    }
    Informer(Format(TraduirePluriel(QStringLiteral("%d ligne exportée dans %s"), QStringLiteral("%d lignes exportées dans %s"), n),
                    {n, fichier}));
}

// ----- Layout ------------------------------------------------------------------------

void TxVueStatistiques::Placer()
{
    // Wide enough for a filter's code and name (« C001 - Garage Martin »).
    const int L = 266;
    const int x0 = E(16);
    const int lw = E(L);
    // Two halves of 130 with 6 between them fill the 266 of the column: the second one starts 136
    // from its left edge.
    const int demi = E((L - 6) / 2);
    const int second = x0 + E((L + 6) / 2);
    // Runs down the column as controls are placed. A group that is skipped does not move it, so
    // the following ones close the gap; this is why Placer must run whenever something here is
    // shown or hidden.
    int y = E(16);
    auto ligne = [&](QWidget* w, int h, int gap) {
        w->setGeometry(x0, y, lw, E(h));
        y += E(h) + E(gap);
    };
    auto paire = [&](QWidget* a, QWidget* b, int h, int gap) {
        a->setGeometry(x0, y, demi, E(h));
        b->setGeometry(second, y, demi, E(h));
        y += E(h) + E(gap);
    };
    if (FSensLibre)
        paire(FBtSens[0], FBtSens[1], 28, 10);
    ligne(FEtiPieces, 18, 2);
    for (TZov_Case* c : FCases)
        ligne(c, 22, 0);
    ligne(FCaseProvisoires, 22, 10);
    ligne(FEtiPeriode, 18, 2);
    ligne(FLsPeriode, 28, 4);
    if (!FDu->isHidden())
        paire(FDu, FAu, 28, 4);
    if (!FEtiRefusDates->isHidden()) {
        FEtiRefusDates->setGeometry(x0, y, lw, E(18));
        // The refusal may take several lines, so its real height is measured and added, not a
        // fixed one.
        FEtiRefusDates->AjusterHauteur();
        y += FEtiRefusDates->height() + E(4);
    }
    ligne(FCaseP1, 22, 10);
    ligne(FEtiAxe, 18, 2);
    ligne(FLsAxe, 28, 4);
    paire(FCaseQuantite, FCaseMontant, 22, 10);
    ligne(FEtiFiltres, 18, 2);
    auto filtre = [&](TZov_Etiquette* e, TZov_ListeDeroulante* l) {
        if (l->isHidden())
            return;
        // The label takes 86 of the width and the list the other 180; the 6 added lowers the text
        // to face the box.
        e->setGeometry(x0, y + E(6), E(86), E(18));
        l->setGeometry(x0 + E(86), y, E(L - 86), E(28));
        y += E(28) + E(4);
    };
    filtre(FEtiTiers, FLsTiers);
    filtre(FEtiArticle, FLsArticle);
    filtre(FEtiFamille, FLsFamille);
    filtre(FEtiRepresentant, FLsRepresentant);
    filtre(FEtiClasseur, FLsClasseur);
    y += E(2);
    FLienEffacer->setGeometry(x0, y, lw, E(18));

    const int xd = x0 + lw + E(16);
    // In a narrow window the right part keeps 240 and runs past the edge instead of being crushed.
    const int wd = std::max(E(240), width() - xd - E(16));
    y = E(16);
    FBtRetour->setGeometry(xd, y, E(100), E(30));
    FBtExcel->setGeometry(xd + wd - E(96), y, E(96), E(30));
    FBtActualiser->setGeometry(xd + wd - E(96) - E(6) - E(112), y, E(112), E(30));
    y += E(36);
    const int R = std::max(E(240), height() - y - E(16));
    // The table gets 55 % of the height, less the 36 set aside: out of 836 unscaled, 0.55 * 800 =
    // 440. The chart takes what is left, with 80 as its minimum.
    const int hl = std::max(E(140), int(std::lround((R - E(36)) * 0.55)));
    FCarteListe->setGeometry(xd, y, wd, hl);
    y += hl + E(6);
    for (int i = 0; i < 3; ++i)
        FBtGraph[i]->setGeometry(xd + i * E(118), y, E(112), E(28));
    y += E(32);
    FCarteGraph->setGeometry(xd, y, wd, std::max(E(80), height() - y - E(16)));

    // The label column depends on the table's width, so a new width means new columns. Before the
    // first display there are none to lay out.
    if (FPret && !FColonnes.isEmpty() && FTab->width() != FLargeurPosee) {
        PoserColonnes();
        FTab->Rafraichir();
    }
}

} // namespace zov
