/*
 * Builds the home screen: a greeting, four key-figure cards, five charts, a to-do grid, an
 * optional assistant panel and quick-create buttons. Activer builds the heavier widgets once
 * through Construire, then Rafraichir fills the headings, starts the to-do reading and calls
 * Recharger for the figures. Recharger serves a recent cached result or launches five background
 * tasks; each ends in TacheFinie, which shows and animates its own part. A part's token is
 * compared when its task ends, so a result from a replaced load is dropped. When the server stops
 * answering, ServeurSansReponse puts the whole page in one state that offers a retry. Disposer
 * places everything and is called again after changes that move or resize something.
 */
#include "screens/28-statistics/Accueil.h"

#include "core/Connexion.h"
#include "core/DossierAbime.h"
#include "core/Echecs.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/OptionsAffichage.h"
#include "core/Reconnexion.h"
#include "core/Session.h"
#include "core/TacheFond.h"
#include "core/Types.h"
#include "data/lists/Source.h"
#include "data/reference/FormatMonnaie.h"
#include "data/reference/Periodicites.h"
#include "screens/28-statistics/DetailAccueil.h"
#include "screens/28-statistics/EcransCommissions.h"
#include "screens/28-statistics/VueStatistiques.h"
#include "screens/28-statistics/data/ATraiter.h"
#include "ui/foundation/ChoixPeriode.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Sections.h"
#include "ui/lists/Grille.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace zov {

namespace {

// An empty value means the real clock. Once DefinirHorlogeAccueil sets an instant, the greeting,
// the date line and the age of the cache all follow it.
DateHeure& Horloge()
{
    static DateHeure h;
    return h;
}

// Hook run at the start of each of the five figure tasks with the part's index, 0 to 4. Recharger
// copies it into each task at launch, so replacing it later does not touch a task already started.
std::function<void(int)>& AvantTravail()
{
    static std::function<void(int)> f;
    return f;
}

// Replaces the millisecond counter of the animations when set. The function given must not return
// 0 either, since FDebuts uses 0 for a part at rest.
std::function<qint64()>& HorlogeAnimation()
{
    static std::function<qint64()> f;
    return f;
}

// Milliseconds since the first call, not a time of day: only differences between two calls mean
// something, and a change of the system clock does not disturb an animation.
qint64 Tic()
{
    if (HorlogeAnimation())
        return HorlogeAnimation()();
    static QElapsedTimer chrono;
    if (!chrono.isValid())
        chrono.start();
    // Never 0: 0 marks a part that is not animating.
    return chrono.elapsed() + 1;
}

// In milliseconds, the unit of Tic. MinutesCache below is in minutes, and Recharger converts a
// difference of days to compare with it.
constexpr int DureeAnimation = 550;
constexpr int MinutesCache = 10;

// Read by the same index as LibellesActions, so both lists must keep the same order and the six
// entries that the loops over FBtActions expect. Creer adds « .FICHE » to these keys to find the
// creation form.
const char* const ClesActions[] = {"VENTES.DEVIS", "VENTES.COMMANDES", "VENTES.BL", "VENTES.FACTURES", "TIERS.CLIENTS",
                                   "CATALOGUE.ARTICLES"};
const char* const LibellesActions[] = {"Devis", "Commande client", "Bon de livraison", "Facture", "Client", "Article"};
// One target screen per card, in card order: the month's turnover and the overdue invoices, first
// and last, both lead to the invoices.
const char* const ClesKpi[] = {"VENTES.FACTURES", "VENTES.DEVIS", "VENTES.OR", "VENTES.FACTURES"};

// A new dossier's company has no currency yet: the dossier's own is shown.
QString DeviseSociete()
{
    const QString d = Rogner(Session().Societe().Devise);
    return d.isEmpty() ? Rogner(MonnaieDossier().Code) : d;
}

// Scales a count for the growing animation: 7 at p = 0.5 gives 3.5, shown as 4, and p = 1 gives
// back exactly n.
int Compter(int n, double p) { return int(std::lround(n * p)); }

} // namespace

DateHeure MaintenantAccueil() { return Horloge().EstVide() ? DateHeure::Maintenant() : Horloge(); }
void DefinirHorlogeAccueil(DateHeure instant) { Horloge() = instant; }
void TxVueAccueil::DefinirHorlogeAnimation(std::function<qint64()> millisecondes) { HorlogeAnimation() = std::move(millisecondes); }
void TxVueAccueil::DefinirAvantTravail(std::function<void(int)> avant) { AvantTravail() = std::move(avant); }

// Two conditions: a panel builder has been installed, and the user may see the assistant.
// ChoisirVue asks again at each choice, so a right lost in the meantime sends the user back to the
// dashboard.
bool xAssistantAutorise() { return bool(SurCreerPanneauAssistant) && Session().A(QStringLiteral("OUTILS.ASSISTANT"), dVoir); }

// Greets by the first word of the trimmed name: « Prénom Nom » at 17:59 gives « Bonjour Prénom »,
// and from 18:00 « Bonsoir Prénom ». A name without a space is used whole, and an empty one leaves
// the greeting alone.
QString SalutationAccueil(const QString& nom, DateHeure instant)
{
    const QString salut = instant.Heure().hour() < 18 ? Traduire("Bonjour") : Traduire("Bonsoir");
    const QString n = Rogner(nom);
    const int k = n.indexOf(u' ');
    const QString prenom = k < 0 ? n : n.left(k);
    return prenom.isEmpty() ? salut : Format(QStringLiteral("%s %s"), {salut, prenom});
}

QString TxVueAccueil::MontantAffiche(Monnaie montant)
{
    return FormaterDecimales(montant, 0) + u' ' + DeviseSociete();
}

// The values one load's five tasks share: a copy of the period, a result
// slot per task and each task's token.
struct TxVueAccueil::TxChargement {
    // A copy, because the view's own period may change on the main thread while the tasks still
    // read this one.
    TxPeriode Periode;
    // Filled by Recharger just after each launch. The end of a task compares its entry with the
    // view's current token to know whether its load still counts.
    std::array<int32_t, 5> Jetons{};
    TxIndicateurs Indicateurs;
    QVector<TxPart> Clients, Articles;
    int32_t Acceptes = 0, EnAttente = 0, Refuses = 0;
    TxDetailRetards Retards;
};

// Creates only what the first, still empty layout needs; the charts, the grid, the assistant and
// the timers wait for Construire. Code that may run before it must test FConstruit, as Disposer
// and MajTheme do.
TxVueAccueil::TxVueAccueil(QWidget* parent) : TxVue(parent)
{
    SetTitre(Traduire("Accueil"));
    // The cards on a plan that scrolls when the view is lower than they need
    // (a 1360 x 768 screen), under a thin bar in the right margin.
    FPlan = new QWidget(this);
    FPlan->setProperty("ZovDefile", true);
    FBarreV = new TZov_Barre(this);
    FBarreV->SetOrientation(TxOrientationBarre::obVerticale);
    FBarreV->hide();
    FBarreV->OnChange = [this](QObject*) { Disposer(); };
    FLblSalutation = new TZov_Etiquette(FPlan);
    FLblSalutation->SetRole(TxRoleTexte::rtGrandTitre);
    FLblSalutation->SetTexte(Traduire("Bonjour"));
    FLblDate = new TZov_Etiquette(FPlan);
    FLblDate->SetRole(TxRoleTexte::rtFaible);
    FLblTitreIndicateurs = new TZov_Etiquette(FPlan);
    FLblTitreIndicateurs->SetRole(TxRoleTexte::rtTitre);
    FLblTitreIndicateurs->SetTexte(Traduire("État de la société"));
    FPnlIndicateurs = new QWidget(FPlan);
    for (int i = 0; i < 4; ++i) {
        FKpi[i] = new TZov_CarteKpi(FPnlIndicateurs);
        // The target is read from the card at the click, because Construire sets it later than
        // this handler. OuvrirEcran ignores an empty key.
        FKpi[i]->OnClick = [this](QObject* o) {
            if (auto* k = qobject_cast<TZov_CarteKpi*>(o))
                OuvrirEcran(k->CleCible());
        };
    }
    // The month's turnover counts what the statistics leave out unless asked:
    // the card says so where the two are compared.
    FKpi[0]->setToolTip(Traduire("Hors taxes, avoirs déduits : les factures validées du mois, factures provisoires comprises. "
                                 "Les statistiques ne les comptent qu'avec « Avec les factures provisoires »."));
    FLblTitreActions = new TZov_Etiquette(FPlan);
    FLblTitreActions->SetRole(TxRoleTexte::rtTitre);
    FPnlActions = new QWidget(FPlan);
    for (int i = 0; i < 6; ++i) {
        FBtActions[i] = new TZov_Bouton(FPnlActions);
        FBtActions[i]->OnClick = [this](QObject* o) {
            if (auto* b = qobject_cast<TZov_Bouton*>(o))
                Creer(b->Cle());
        };
    }
    FCarteInfo = new TZov_Carte(FPlan);
    FLblInfo = new TZov_Etiquette(FCarteInfo);
    FLblInfo->SetRole(TxRoleTexte::rtFaible);
    FLblInfo->SetMultiligne(true);
}

// Cuts the links to running work before the members go: the grid lets go of its source first, then
// the tokens are given up. FGrille is still null when the view was never activated.
TxVueAccueil::~TxVueAccueil()
{
    if (FGrille)
        FGrille->SetSource(nullptr);
    for (int32_t& j : FJetons) {
        TxTacheFond::Abandonner(j);
        j = 0;
    }
    // A running to-do reading keeps the source alive through its own
    // reference and frees it when it ends; its end is not delivered.
    if (FJetonATraiter)
        TxTacheFond::Abandonner(FJetonATraiter);
}

// The same test as « etroite » in Disposer; the two must change together.
bool TxVueAccueil::Etroite() const { return width() - 2 * E(24) < E(880); }

// A token other than 0 marks a part whose task is still running. The to-do reading has its own
// token and does not count here.
bool TxVueAccueil::Chargement() const
{
    return std::any_of(FJetons.begin(), FJetons.end(), [](int32_t j) { return j != 0; });
}

double TxVueAccueil::ProgressionParts(int partie) const { return FProgressions[partie]; }
bool TxVueAccueil::AnimationActive() const { return FTimer && FTimer->isActive(); }

// Runs once. FEnConstruction stops a second entry while the widgets are being made, and FConstruit
// turns true only when the pointers that the other methods use are all set.
void TxVueAccueil::Construire()
{
    if (FConstruit || FEnConstruction)
        return;
    FEnConstruction = true;
    FLblTitreActions->SetTexte(Traduire("Créer"));
    for (int i = 0; i < 6; ++i) {
        FBtActions[i]->SetLibelle(Traduire(QString::fromUtf8(LibellesActions[i])));
        FBtActions[i]->SetCle(QString::fromLatin1(ClesActions[i]));
        FBtActions[i]->setObjectName(QStringLiteral("Action") + QString::number(i));
    }
    FCarteInfo->SetTitre(Traduire("À traiter"));
    FPnlGraphiques = new QWidget(FPlan);
    FPnlGraphiques->setAutoFillBackground(true);
    // The charts' panel is created later, fills its own background and, in the wide layout, spans
    // the area of the key figures too. Without this it would cover them.
    FPnlIndicateurs->raise();
    struct Def {
        const char *Titre, *SousTitre, *Vide;
    };
    // Indexed by part, the same 0 to 4 as the tasks, tokens and cards. The first has no empty text
    // because the bar chart brings its own, translated below.
    const Def defs[5] = {{"Chiffre d'affaires facturé", "Douze mois, HT net, avoirs déduits", nullptr},
                         {"Répartition par client", "Les douze derniers mois", "Aucune facture"},
                         {"Devis de la période", "Selon leur suivi", "Aucun devis"},
                         {"Répartition par article", "Les douze derniers mois, HT", "Aucune vente"},
                         {"Retards de règlement", "Les factures échues, par ancienneté du retard", "Aucune facture échue"}};
    for (int i = 0; i < 5; ++i) {
        FCartes[i] = new TZov_Carte(FPnlGraphiques);
        FCartes[i]->SetTitre(Traduire(QString::fromUtf8(defs[i].Titre)));
        FCartes[i]->SetSousTitre(Traduire(QString::fromUtf8(defs[i].SousTitre)));
        if (i == 0) {
            FBarres = new TZov_Barres(FCartes[0]);
            FBarres->Vide = Traduire(FBarres->Vide);
            // The « nothing there » text is kept aside, because Vide is overwritten by VideDe with
            // the reading, error or no-server texts and has to come back afterwards.
            FVides[0] = FBarres->Vide;
            auto* d = new QVBoxLayout(FCartes[0]);
            d->setContentsMargins(0, 0, 0, 0);
            d->addWidget(FBarres);
        } else {
            FAnneaux[i] = new TZov_Anneau;
            FAnneaux[i]->Vide = Traduire(QString::fromUtf8(defs[i].Vide));
            FVides[i] = FAnneaux[i]->Vide;
            FAnneaux[i]->LogerDans(FCartes[i]);
            FAnneaux[i]->OnPartClic = [this, i](QObject*, int index) { AnneauClic(i, index); };
        }
    }
    // The to-do list.
    // Its SELECT is made at each reading: it depends on the open dossier.
    FSource = NouvelleSourceATraiter();
    FGrille = new TxGrilleListe(FCarteInfo);
    FGrille->setObjectName(QStringLiteral("GrilleATraiter"));
    FGrille->SetAvecFiltre(false);
    FGrille->SetAvecTotaux(false);
    FGrille->SetColonnesFigees(0);
    FGrille->NomLigne = Traduire("document");
    FGrille->NomLignes = Traduire("documents");
    FGrille->OnActiverLigne = [this](QObject*, int ligne) { OuvrirDocument(ligne); };
    FGrille->hide();
    auto* d = new QVBoxLayout(FCarteInfo);
    d->setContentsMargins(0, 0, 0, 0);
    d->addWidget(FGrille);
    d->addWidget(FLblInfo);
    // The assistant, only when its screens installed the panel.
    FCarteAssistant = new TZov_Carte(FPlan);
    FCarteAssistant->SetTitre(Traduire("Assistant IA"));
    FCarteAssistant->SetSousTitre(Traduire("Une question sur vos données"));
    FCarteAssistant->hide();
    // Both the builder and its result may be null, so FAssistant is tested before each use;
    // without it the card simply has no content.
    if (SurCreerPanneauAssistant) {
        FAssistant = SurCreerPanneauAssistant(FCarteAssistant);
        if (FAssistant) {
            auto* da = new QVBoxLayout(FCarteAssistant);
            da->setContentsMargins(0, 0, 0, 0);
            da->addWidget(FAssistant);
            FAssistant->SetCompact(true);
        }
    }
    FChoix = new TZov_ChoixPeriode(FPlan);
    FChoix->SetFond(Couleurs().Fond);
    FChoix->Memoriser = true;
    // The new period goes through Rafraichir, not straight to Recharger, because the subtitles of
    // the charts name it too.
    FChoix->OnChange = [this](QObject*) {
        FPeriode = FChoix->Periode();
        Rafraichir();
    };
    // A date that does not read is said under the dates, and nothing is
    // computed until it does.
    FLblRefusPeriode = new TZov_Etiquette(FPlan);
    FLblRefusPeriode->setObjectName(QStringLiteral("RefusPeriode"));
    FLblRefusPeriode->SetRole(TxRoleTexte::rtFaible);
    FLblRefusPeriode->SetAlerte(true);
    FLblRefusPeriode->SetAlignement(Qt::AlignRight);
    FLblRefusPeriode->hide();
    // Also handles the end of a refusal: an empty text hides the label, and Disposer gives the
    // cards back the room it took.
    FChoix->OnRefus = [this](QObject*) {
        FLblRefusPeriode->SetTexte(FChoix->TexteRefus());
        FLblRefusPeriode->setVisible(!FChoix->TexteRefus().isEmpty());
        Disposer();
    };
    FLnActualiser = new TZov_Lien(FPlan);
    FLnActualiser->SetTexte(Traduire("Actualiser"));
    FLnActualiser->OnClick = [this](QObject*) {
        // « Réessayer » while the server does not answer: tried at once and
        // said so, read again at its return; no answer says when it tried.
        if (FServeurAbsent) {
            // Kept so that ServeurSansReponse can say when the attempt was made; Recharger clears
            // it as soon as it finds the connection usable.
            FEssaiServeur = QTime::currentTime();
            FLnActualiser->SetTexte(Traduire("Nouvel essai…"));
            FLnActualiser->setEnabled(false);
            Disposer();
            TxReconnexion::Relancer();
            QPointer<TxVueAccueil> soi(this);
            // If the server came back meanwhile and a reload cleared FServeurAbsent, the delayed
            // call does nothing. Otherwise Recharger either reads again or finds the connection
            // still lost and restores the link as « Réessayer ».
            QTimer::singleShot(DureeEssaiServeur, this, [soi] {
                if (soi && soi->FServeurAbsent)
                    soi->Recharger(true);
            });
            return;
        }
        // The dates as typed, not the period before them; a new period
        // is computed by its change already.
        const TxPeriode avant = FPeriode;
        if (!FChoix->AppliquerSaisie())
            return;
        // Compared by day at both ends. Equal dates mean no change fired, so the reload is asked
        // here, with the cache bypassed.
        if (FPeriode.Du.Jours() != avant.Du.Jours() || FPeriode.Au.Jours() != avant.Au.Jours())
            return;
        Recharger(true);
    };
    SetActualiserPret(false);
    const char* const vues[] = {"Tableau de bord", "À traiter", "Assistant"};
    for (int i = 0; i < 3; ++i) {
        FBtVues[i] = new TZov_Bouton(FPlan);
        FBtVues[i]->SetGenre(TxGenreBouton::gbSecondaire);
        FBtVues[i]->SetLibelle(Traduire(QString::fromUtf8(vues[i])));
        FBtVues[i]->setProperty("Tag", i);
        FBtVues[i]->OnClick = [this, i](QObject*) {
            // The choice is saved, but it may have been refused for lack of the right to the
            // assistant. That is why the next test reads FVue and not i.
            ChoisirVue(i, true);
            if (FVue == 2 && FCarteAssistant->isVisible() && FAssistant)
                FAssistant->Activer();
        };
    }
    FBtVues[2]->hide();
    bool ok = false;
    // A stored text that is no number gives the dashboard, and a number out of range is clamped: «
    // 7 » becomes 2. The right to the assistant is checked later, by ChoisirVue.
    const int vue = Rogner(TxConnexion::LireReglage(QStringLiteral("Accueil"), QStringLiteral("Vue"), QStringLiteral("0"))).toInt(&ok);
    FVue = ok ? std::clamp(vue, 0, 2) : 0;
    for (int i = 0; i < 4; ++i)
        FKpi[i]->SetCleCible(QString::fromLatin1(ClesKpi[i]));
    // The limit on waiting for the server. Recharger starts it for the load, and the fifth
    // finished part stops it.
    FBorne = new QTimer(this);
    FBorne->setSingleShot(true);
    connect(FBorne, &QTimer::timeout, this, [this] {
        // Nothing is pending any more, neither figures nor to-do list, so the delay proves nothing
        // about the server.
        if (FJetonATraiter == 0 && !Chargement())
            return;
        ServeurSansReponse();
        if (TxConnexion::Instance().EstOuverte())
            TxReconnexion::Signaler(TxConnexion::Instance());
    });
    FTimer = new QTimer(this);
    // About 36 steps for an animation of 550 ms. The position is computed from the time elapsed,
    // so a late tick skips ahead and does not lengthen it.
    FTimer->setInterval(15);
    connect(FTimer, &QTimer::timeout, this, [this] { PasAnimation(); });
    // 1 is the resting state: Disposer then puts the cards at their final place, with no offset.
    FProgression = 1;
    // Must come before MajTheme, which returns at once while FConstruit is false and would leave
    // the charts without their first colours and texts.
    FConstruit = true;
    FEnConstruction = false;
    MajTheme();
}

void TxVueAccueil::Activer()
{
    Construire();
    Rafraichir();
}

// Plain F5 acts as a click on the link, whatever the link currently does, retry included. The key
// is consumed even when the link is hidden or disabled, so nothing else reacts to it.
bool TxVueAccueil::TraiterTouche(int& touche, Qt::KeyboardModifiers shift)
{
    if (touche != Qt::Key_F5 || (shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) || !FConstruit)
        return false;
    touche = 0;
    if (FLnActualiser->isVisible() && FLnActualiser->isEnabled() && FLnActualiser->OnClick)
        FLnActualiser->OnClick(FLnActualiser);
    return true;
}

// The order counts: the period is settled before the subtitles and the cache key use it, and
// ChoisirVue decides which cards are visible before the assistant is woken. Recharger comes last
// and may use the cache.
void TxVueAccueil::Rafraichir()
{
    if (!FConstruit)
        return;
    FLblSalutation->SetTexte(SalutationAccueil(Session().Utilisateur().Nom, MaintenantAccueil()));
    const QDate jour = MaintenantAccueil().VersDate();
    const QString date = NomJour(jour.dayOfWeek()) + u' ' + QString::number(jour.day()) + u' ' + NomMois(jour.month()) + u' '
        + QString::number(jour.year());
    const TxSociete& s = Session().Societe();
    FLblDate->SetTexte(Format(Traduire("%s  -  société %s, %s"), {date, s.Code, s.RaisonSociale}));
    // Only the first time: the period remembered from earlier is taken. Later calls keep the one
    // chosen on the screen.
    if (FPeriode.Du.EstVide())
        FPeriode = TxPeriode::Memorisee();
    FChoix->SetPeriode(FPeriode);
    const QString L = FPeriode.Libelle();
    FCartes[0]->SetSousTitre(L + Traduire(", HT net, avoirs déduits"));
    FCartes[1]->SetSousTitre(L);
    FCartes[3]->SetSousTitre(L + Traduire(", HT"));
    FCartes[2]->SetSousTitre(L + QStringLiteral(", ") + Traduire("selon leur suivi"));
    // The to-do list is read again at each refresh; the ten-minute cache covers the figures only.
    PoserATraiter();
    FBtVues[0]->show();
    FBtVues[1]->show();
    FBtVues[2]->setVisible(xAssistantAutorise());
    // Not saved: falling back to the dashboard for lack of a right must not overwrite the user's
    // stored choice.
    ChoisirVue(FVue, false);
    if (FCarteAssistant->isVisible() && FAssistant)
        FAssistant->Activer();
    Recharger(false);
}

void TxVueAccueil::MajTheme()
{
    if (!FConstruit)
        return;
    QPalette pal = FPnlGraphiques->palette();
    pal.setColor(QPalette::Window, VersQColor(Couleurs().Fond));
    FPnlGraphiques->setPalette(pal);
    FChoix->SetFond(Couleurs().Fond);
    FChoix->MajTheme();
    // The parts carry their colours: given again from the new palette.
    PoserGraphiques();
    FBarres->update();
    for (int i = 1; i < 5; ++i)
        FAnneaux[i]->update();
    FGrille->update();
    FCarteAssistant->update();
    if (FAssistant)
        FAssistant->MajTheme();
}

// ----- Loading ---------------------------------------------------------------

QString TxVueAccueil::CleCache() const
{
    // The code alone is not enough, since the same kind of period can cover other dates. Both ends
    // are part of the key, so each range has its own entry.
    return FPeriode.CodeTexte() + u'|' + FormaterAuPlus(FPeriode.Du.Jours(), 4) + u'|' + FormaterAuPlus(FPeriode.Au.Jours(), 4);
}

// Setting the token to 0 is what makes a late end fail its comparison. The cards exist only after
// Construire, hence the test.
void TxVueAccueil::AbandonnerTaches()
{
    for (int i = 0; i < 5; ++i) {
        TxTacheFond::Abandonner(FJetons[i]);
        FJetons[i] = 0;
        if (FConstruit)
            FCartes[i]->SetAttente(false);
    }
}

// Four ways out: connection lost, recent cached figures, no open dossier, or five tasks launched.
// « forcer » skips only the cache. The first three launch nothing, and each leaves no card
// waiting.
void TxVueAccueil::Recharger(bool forcer)
{
    // The program's connection lost: nothing waits on the server, and no
    // figure read before shows as if it were today's.
    if (Connexion().EstOuverte() && TxReconnexion::Perdue(Connexion())) {
        ServeurSansReponse();
        return;
    }
    FServeurAbsent = false;
    FEssaiServeur = QTime();
    FLnActualiser->setEnabled(true);
    FLnActualiser->SetTexte(Traduire("Actualiser"));
    const QString cle = CleCache();
    // The difference is in days: 0.005 day is 7.2 minutes and is served from the cache, 0.01 day
    // is 14.4 minutes and is read again.
    if (!forcer && FCache.contains(cle) && FCacheQuand.contains(cle)
        && (MaintenantAccueil() - FCacheQuand.value(cle)) * 24 * 60 < MinutesCache) {
        // Tasks of the period shown before may still run; without this their results would land
        // over the cached figures.
        AbandonnerTaches();
        FIndicateurs = FCache.value(cle);
        SetActualiserPret(true);
        AfficherTout();
        return;
    }
    AbandonnerTaches();
    FIndicateurs.Vider();
    FIndicateurs.Periode = FPeriode;
    FArrives = 0;
    FErreur = false;
    FEnErreur.fill(false);
    SetActualiserPret(false);
    // Before PoserGraphiques and PoserIndicateurs: both look at this waiting mark to write «
    // Lecture en cours… » where they would otherwise say there is nothing.
    for (TZov_Carte* c : FCartes)
        c->SetAttente(true);
    PoserGraphiques();
    FProgression = 1;
    FProgressions.fill(1);
    FDebuts.fill(0);
    PoserIndicateurs(1);
    Disposer();
    update();
    if (!Connexion().EstOuverte()) {
        // No dossier: every part ends at once with nothing, and nothing is
        // kept for when one opens.
        FErreur = true;
        // Goes through the normal end so that the waiting marks are removed and the link comes
        // back. FErreur, set just before, is what keeps the empty result out of the cache.
        for (int i = 0; i < 5; ++i)
            TacheFinie(i, {});
        return;
    }
    // Owned jointly by the tasks and their end handlers, so the slots outlive the view if it is
    // closed while a task is still reading.
    auto ch = std::make_shared<TxChargement>();
    ch->Periode = FPeriode;
    QPointer<TxVueAccueil> moi(this);
    for (int i = 0; i < 5; ++i) {
        // Runs in the background: it touches only ch and its own copies, never the view or a
        // widget. Each index writes different members, so the five tasks need no lock between
        // them.
        auto travail = [ch, i, avant = AvantTravail()] {
            if (avant)
                avant(i);
            switch (i) {
            case 0: ch->Indicateurs = xChargerIndicateurs(ch->Periode); break;
            case 1: ch->Clients = xCaParClient(ch->Periode); break;
            case 2: xCompterDevis(ch->Periode, ch->Acceptes, ch->EnAttente, ch->Refuses); break;
            case 3: ch->Articles = xCaParArticle(ch->Periode); break;
            // Takes no period: the overdue invoices do not depend on the dates chosen on the
            // screen.
            default: ch->Retards = xDetailRetards(); break;
            }
        };
        auto fini = [moi, ch, i](const QString& erreur) {
            // Drops the result when the view is gone or when the part has received another token,
            // or 0, since this launch.
            if (!moi || ch->Jetons[i] != moi->FJetons[i])
                return;
            TxIndicateurs& r = moi->FIndicateurs;
            // After an error the fields stay as Recharger emptied them, and the part shows the
            // error text that VideDe chooses.
            if (erreur.isEmpty()) {
                switch (i) {
                case 0: {
                    // Copied field by field: a whole assignment would wipe the clients, quotes,
                    // articles or delays that other tasks may already have put into FIndicateurs.
                    const TxIndicateurs& s = ch->Indicateurs;
                    // Only this part sets it. AnimerPartie asks for it, so a chart that arrives
                    // before part 0 appears at once at full size, without its animation.
                    r.Disponible = s.Disponible;
                    r.CaMois = s.CaMois;
                    r.CaMoisPrecedent = s.CaMoisPrecedent;
                    r.DevisEnCours = s.DevisEnCours;
                    r.MontantDevis = s.MontantDevis;
                    r.CommandesALivrer = s.CommandesALivrer;
                    r.MontantCommandes = s.MontantCommandes;
                    r.OrEnCours = s.OrEnCours;
                    r.MontantOr = s.MontantOr;
                    r.OrEnAttente = s.OrEnAttente;
                    r.OrTermines = s.OrTermines;
                    r.FacturesEchues = s.FacturesEchues;
                    r.MontantEchu = s.MontantEchu;
                    r.CaParMois = s.CaParMois;
                    r.MoisLibelles = s.MoisLibelles;
                    break;
                }
                case 1: r.CaParClient = ch->Clients; break;
                case 2:
                    r.DevisAcceptes = ch->Acceptes;
                    r.DevisEnAttente = ch->EnAttente;
                    r.DevisRefuses = ch->Refuses;
                    break;
                case 3: r.CaParArticle = ch->Articles; break;
                default:
                    for (int t = 0; t < 4; ++t) {
                        r.RetardsParTranche[t] = ch->Retards.ParTranche[t];
                        r.NbRetardsParTranche[t] = ch->Retards.NbParTranche[t];
                    }
                    break;
                }
            }
            moi->TacheFinie(i, erreur);
        };
        // The token is known only when the launch returns, so it is stored twice: in the view as
        // the current one, and in ch as the one this load was given.
        FJetons[i] = TxTacheFond::Lancer(travail, fini);
        ch->Jetons[i] = FJetons[i];
    }
    // A limit of 0 or less means waiting without one. The countdown covers the load as a whole,
    // not each task.
    if (TxConnexion::BorneReponse() > 0)
        FBorne->start(TxConnexion::BorneReponse());
}

std::shared_ptr<TxSourceListe> TxVueAccueil::NouvelleSourceATraiter()
{
    // Starts with no SELECT; PoserATraiter gives it one before each reading. CLE is the row key
    // that OuvrirDocument turns into a document number.
    auto source = std::make_shared<TxSourceListe>(QString(), QStringLiteral("CLE"));
    source->AjouterColonne(QStringLiteral("GENRE"), Traduire("Nature"), tcTexte, 150)->Protegee = true;
    source->AjouterColonne(QStringLiteral("PIECE"), Traduire("Document"), tcTexte, 110);
    source->AjouterColonne(QStringLiteral("FACT_NOM"), Traduire("Tiers"), tcTexte, 240);
    source->AjouterColonne(QStringLiteral("DATE_LIMITE"), Traduire("Date limite"), tcDate, 100);
    source->AjouterColonne(QStringLiteral("MONTANT"), Traduire("Montant"), tcMontant, 110);
    source->AjouterColonne(QStringLiteral("DETAIL"), Traduire("Détail"), tcTexte, 220);
    // Tells a supplier order apart without looking it up among sales.
    source->AjouterColonne(QStringLiteral("TYPE_PIECE"), QStringLiteral("TYPE_PIECE"), tcTexte, 60)->Visible = false;
    // The column is hidden, yet OuvrirDocument needs its value, so it is declared as read.
    source->DefinirColonnesLues({QStringLiteral("TYPE_PIECE")});
    // The sort starts with the grouping column so that the rows of one group follow each other;
    // inside a group the earliest deadline comes first.
    source->DefinirTri({{QStringLiteral("GENRE"), stDecroissant}, {QStringLiteral("DATE_LIMITE"), stCroissant}});
    source->DefinirRegroupement({QStringLiteral("GENRE")});
    return source;
}

// The single way into the no-answer state, reached from a reload, the timer, a failed part or a
// failed to-do reading. It sets counters, progressions and waiting marks as if everything had
// ended, so nothing on the page seems to go on loading.
void TxVueAccueil::ServeurSansReponse()
{
    // First, so that no figure still on its way can fill the page after it has been emptied.
    AbandonnerTaches();
    FBorne->stop();
    FIndicateurs.Vider();
    FIndicateurs.Periode = FPeriode;
    FErreur = true;
    FServeurAbsent = true;
    FArrives = 5;
    FProgression = 1;
    FProgressions.fill(1);
    FDebuts.fill(0);
    if (FJetonATraiter) {
        // Its thread may still wait on the server with the source it read
        // into: that one is left to it, the grid takes a new one.
        TxTacheFond::Abandonner(FJetonATraiter);
        FJetonATraiter = 0;
        FRelireATraiter = false;
        FSource = NouvelleSourceATraiter();
    }
    FCarteInfo->SetAttente(false);
    // Before AfficherNbATraiter, which asks the source whether the server is absent to choose its
    // text.
    FSource->PoserServeurAbsent();
    FGrille->SetSource(FSource.get());
    AfficherNbATraiter(0);
    FLnActualiser->setEnabled(true);
    // A valid time means the user has just tried: the link then tells the hour of that attempt.
    // Otherwise it only offers one.
    FLnActualiser->SetTexte(FEssaiServeur.isValid()
                                ? Format(Traduire("Réessayer (essai de %s sans réponse)"),
                                         {FEssaiServeur.toString(QStringLiteral("HH:mm:ss"))})
                                : Traduire("Réessayer"));
    SetActualiserPret(true);
    AfficherTout();
    Disposer();
}

// Shows figures given by the caller without any reading. They are treated as complete, with five
// parts arrived, and are not put in the cache.
void TxVueAccueil::AfficherResultat(const TxIndicateurs& resultat)
{
    AbandonnerTaches();
    FIndicateurs = resultat;
    FArrives = 5;
    SetActualiserPret(true);
    AfficherTout();
}

// The common end of a part, good or bad. The waiting and error marks are set before
// AfficherPartie, because VideDe reads both to choose the text of an empty chart.
void TxVueAccueil::TacheFinie(int partie, const QString& erreur)
{
    // A task that met a lost server marked the program's connection so.
    if (!erreur.isEmpty() && TxReconnexion::Perdue(TxConnexion::Instance())) {
        // One part that met a lost server is enough: the whole page changes state, and the other
        // four tokens are given up there.
        ServeurSansReponse();
        return;
    }
    FJetons[partie] = 0;
    FCartes[partie]->SetAttente(false);
    FEnErreur[partie] = !erreur.isEmpty();
    if (!erreur.isEmpty())
        FErreur = true;
    AfficherPartie(partie);
    AnimerPartie(partie);
    // The parts end in any order, so they are counted and not watched for the last index.
    if (++FArrives == 5) {
        FBorne->stop();
        SetActualiserPret(true);
        // Kept only if all five succeeded; a partial result would otherwise come back for ten
        // minutes with holes in it.
        if (!FErreur) {
            FCache.insert(CleCache(), FIndicateurs);
            FCacheQuand.insert(CleCache(), MaintenantAccueil());
        }
    }
    SignalerSiPosee();
}

// Called at the end of a part and at the end of the to-do reading, so the later of the two
// announces the page. A later refresh can announce it again.
void TxVueAccueil::SignalerSiPosee()
{
    if (!EnLecture() && !FServeurAbsent)
        emit Posee();
}

// Empty while being read or while the server does not answer: a chart says
// that, not « none ».
QString TxVueAccueil::VideDe(int partie) const
{
    // The order is a priority: no server, then reading, then failed, and only then the chart's own
    // « none », which is thus said only of a part really read.
    if (FServeurAbsent)
        return TexteLectureSansServeur();
    if (FCartes[partie]->Attente())
        return Traduire("Lecture en cours…");
    // A part that could not be read is no part with nothing in it.
    if (FEnErreur[partie])
        return Connexion().EstOuverte() && TxDossierAbime::EstMarque(Connexion().Params().Chemin)
                   ? Traduire("Dossier abîmé : ces chiffres ne se lisent plus")
                   : Traduire("Ces chiffres n'ont pas pu se lire");
    return FVides[partie];
}

void TxVueAccueil::AfficherPartie(int partie)
{
    if (partie == 0)
        FBarres->Vide = VideDe(0);
    else
        FAnneaux[partie]->Vide = VideDe(partie);
    // Part 0 feeds both the bars and the four key-figure cards; the others each have one ring.
    switch (partie) {
    case 0:
        PoserBarresCa();
        PoserIndicateurs(FProgression);
        break;
    case 1: PoserAnneauParts(FAnneaux[1], FIndicateurs.CaParClient); break;
    case 2: PoserAnneauDevis(); break;
    case 3: PoserAnneauParts(FAnneaux[3], FIndicateurs.CaParArticle); break;
    default: PoserAnneauRetards(); break;
    }
}

// p runs from 0 to 1. Part 0 also drives FProgression, from which Disposer computes the vertical
// offset of the key-figure cards, hence a new layout at each of its steps.
void TxVueAccueil::AppliquerProgression(int partie, double p)
{
    FProgressions[partie] = p;
    if (partie == 0) {
        FProgression = p;
        FBarres->SetProgression(p);
        PoserIndicateurs(p);
        Disposer();
    } else {
        FAnneaux[partie]->SetProgression(p);
    }
}

void TxVueAccueil::AnimerPartie(int partie)
{
    if (Affichage().Animations && FIndicateurs.Disponible) {
        // The start time is recorded and the part set to 0 before the timer runs, so the final
        // state does not flash first.
        FDebuts[partie] = Tic();
        AppliquerProgression(partie, 0);
        FTimer->start();
    } else {
        FDebuts[partie] = 0;
        AppliquerProgression(partie, 1);
    }
}

void TxVueAccueil::AnimerTout()
{
    for (int i = 0; i < 5; ++i)
        AnimerPartie(i);
}

void TxVueAccueil::AfficherTout()
{
    PoserGraphiques();
    PoserIndicateurs(FProgression);
    AnimerTout();
    update();
}

// One timer serves all the parts, each with its own start; it stops once none is still moving.
void TxVueAccueil::PasAnimation()
{
    bool encore = false;
    const qint64 maintenant = Tic();
    for (int i = 0; i < 5; ++i) {
        if (FDebuts[i] == 0)
            continue;
        const double t = std::min(1.0, double(maintenant - FDebuts[i]) / DureeAnimation);
        // Quick at first, slow at the end: at 275 ms, t is 0.5 and the progression is 1 - 0.125 =
        // 0.875. As t is capped at 1, the last step lands exactly on 1.
        AppliquerProgression(i, 1 - std::pow(1 - t, 3));
        if (t >= 1)
            FDebuts[i] = 0;
        else
            encore = true;
    }
    if (!encore)
        FTimer->stop();
}

// p makes only the large figures grow; the detail lines show their full amounts from the first
// step.
void TxVueAccueil::PoserIndicateurs(double p)
{
    // No figure that was not read, and no « none » either: while the server
    // does not answer, or while the figures are still being read.
    const bool lecture = !FIndicateurs.Disponible && FCartes[0]->Attente();
    if (FServeurAbsent || lecture) {
        const QString d = FServeurAbsent ? TexteLectureSansServeur() : Traduire("Lecture en cours…");
        FKpi[0]->Definir(Traduire("Facturé ce mois"), QString(), d, GlypheStatistiques, TxTonKpi::tkNeutre);
        FKpi[1]->Definir(Traduire("Devis en cours"), QString(), d, GlypheDocument, TxTonKpi::tkNeutre);
        FKpi[2]->Definir(Traduire("Ordres de réparation en cours"), QString(), d, GlypheReparation, TxTonKpi::tkNeutre);
        FKpi[3]->Definir(Traduire("Factures échues"), QString(), d, GlypheAttention, TxTonKpi::tkNeutre);
        // Disposer stores the height it used in FHauteurKpi, so once it has run for the same width
        // this test is false and the layout is not repeated.
        if (HauteurKpi(FKpi[0]->width()) != FHauteurKpi)
            Disposer();
        return;
    }
    const TxIndicateurs& r = FIndicateurs;
    const bool ok = r.Disponible;
    const QString tirets = QStringLiteral("--");
    // Rounded to whole units at each step: 1234.56 at p = 0.5 is 617.28 and shows as 617.
    auto montant = [p](Monnaie m) { return MontantAffiche(Monnaie::DepuisDouble(std::round(m.VersDouble() * p))); };
    // Turnover of the month.
    QString detail;
    TxTonKpi ton = TxTonKpi::tkNeutre;
    // The cases go from no figures to both months present, and the order matters: the comparison
    // in the last branch is reached only when neither month is zero.
    if (!ok && FEnErreur[0] && Connexion().EstOuverte() && TxDossierAbime::EstMarque(Connexion().Params().Chemin))
        detail = Traduire("Dossier abîmé : ces chiffres ne se lisent plus");
    else if (!ok)
        detail = Traduire("Base fermée ou documents absents");
    else if (r.CaMois == Monnaie() && r.CaMoisPrecedent == Monnaie())
        detail = Traduire("Rien facturé ce mois ni le mois précédent");
    else if (r.CaMois == Monnaie())
        detail = Traduire("Rien facturé ce mois ; ") + MontantAffiche(r.CaMoisPrecedent) + Traduire(" le mois précédent");
    else if (r.CaMoisPrecedent == Monnaie())
        detail = Traduire("Rien de facturé le mois précédent");
    else {
        const double ev = r.EvolutionCa();
        // Only the plus sign is added by hand; a negative number already carries its own.
        detail = Format(Traduire("%s%.1f %% par rapport au mois précédent"), {ev >= 0 ? QStringLiteral("+") : QString(), ev});
        ton = ev >= 0 ? TxTonKpi::tkPositif : TxTonKpi::tkNegatif;
    }
    FKpi[0]->Definir(Traduire("Facturé ce mois"), ok ? montant(r.CaMois) : tirets, detail, GlypheStatistiques, ton);
    FKpi[1]->Definir(Traduire("Devis en cours"), ok ? QString::number(Compter(r.DevisEnCours, p)) : tirets,
                     ok ? MontantAffiche(r.MontantDevis) + Traduire(" en attente de réponse") : Traduire("Propositions non transformées"),
                     GlypheDocument, TxTonKpi::tkNeutre);
    // The count waiting decides the tone: one order on hold is enough to turn the card to alert.
    // The two extra mentions appear only when their count is above zero.
    if (ok && r.OrEnCours > 0) {
        QString d = Format(Traduire("%s de travaux"), {MontantAffiche(r.MontantOr)});
        if (r.OrEnAttente > 0)
            d += QStringLiteral(" · ") + Format(Traduire("%d en attente"), {r.OrEnAttente});
        if (r.OrTermines > 0)
            d += QStringLiteral(" · ") + Format(Traduire("%d à rendre"), {r.OrTermines});
        FKpi[2]->Definir(Traduire("Ordres de réparation en cours"), QString::number(Compter(r.OrEnCours, p)), d, GlypheReparation,
                         r.OrEnAttente > 0 ? TxTonKpi::tkAlerte : TxTonKpi::tkNeutre);
    } else {
        FKpi[2]->Definir(Traduire("Ordres de réparation en cours"), ok ? QString::number(Compter(r.OrEnCours, p)) : tirets,
                         Traduire("Aucun véhicule en atelier"), GlypheReparation, TxTonKpi::tkNeutre);
    }
    if (ok && r.FacturesEchues > 0)
        FKpi[3]->Definir(Traduire("Factures échues"), QString::number(Compter(r.FacturesEchues, p)),
                         MontantAffiche(r.MontantEchu) + Traduire(" en retard de paiement"), GlypheAttention, TxTonKpi::tkAlerte);
    else
        FKpi[3]->Definir(Traduire("Factures échues"), ok ? QString::number(Compter(r.FacturesEchues, p)) : tirets,
                         Traduire("Aucun retard signalé"), GlypheAttention, TxTonKpi::tkNeutre);
    // Their titles may ask another height of the cards.
    if (HauteurKpi(FKpi[0]->width()) != FHauteurKpi)
        Disposer();
}

// The tallest card decides for all four, so that the rows stay aligned when one title wraps.
int TxVueAccueil::HauteurKpi(int largeur) const
{
    int h = 0;
    for (TZov_CarteKpi* c : FKpi)
        h = std::max(h, c->HauteurPour(largeur));
    return h;
}

// Hands the data to the five charts again, colours included. The empty texts go first, since a
// chart without data falls back on them.
void TxVueAccueil::PoserGraphiques()
{
    FBarres->Vide = VideDe(0);
    for (int i = 1; i < 5; ++i)
        FAnneaux[i]->Vide = VideDe(i);
    PoserBarresCa();
    PoserAnneauParts(FAnneaux[1], FIndicateurs.CaParClient);
    PoserAnneauDevis();
    PoserAnneauParts(FAnneaux[3], FIndicateurs.CaParArticle);
    PoserAnneauRetards();
}

void TxVueAccueil::PoserBarresCa()
{
    Monnaie somme;
    for (const Monnaie& m : FIndicateurs.CaParMois)
        somme = somme + m;
    // Months that add up to nothing are shown as the empty text and not as a row of flat bars.
    if (FIndicateurs.Disponible && !FIndicateurs.CaParMois.isEmpty() && somme != Monnaie())
        FBarres->Definir(FIndicateurs.CaParMois, FIndicateurs.MoisLibelles, DeviseSociete());
    else
        FBarres->Definir({}, {}, DeviseSociete());
}

void TxVueAccueil::PoserAnneauParts(TZov_Anneau* anneau, const QVector<TxPart>& parts)
{
    // The centre is left blank too, where a total of 0 would look like a figure that was read.
    if (parts.isEmpty()) {
        anneau->Definir({}, {}, {});
        return;
    }
    QVector<TxPartGraphique> g;
    double total = 0;
    for (int i = 0; i < parts.size(); ++i) {
        g.append({parts[i].Affiche(), parts[i].Montant.VersDouble(), CouleurPart(i, int(parts.size()))});
        total += parts[i].Montant.VersDouble();
    }
    anneau->Definir(g, FormaterDecimales(total, 0), DeviseSociete() + Traduire(" HT"));
}

void TxVueAccueil::PoserAnneauDevis()
{
    QVector<TxPartGraphique> g;
    // FSuivisParts follows the slices, not the statuses, because a count of zero gets no slice.
    // With 0 accepted, 3 waiting and 2 refused, slice 0 is ATTENTE, slice 1 is REFUSE and the
    // centre shows 5. AnneauClic relies on this list.
    FSuivisParts.clear();
    const TxCouleursTheme& c = Couleurs();
    auto ajouter = [&](int n, const char* libelle, TColor coul, const char* code) {
        if (n > 0) {
            g.append({Traduire(QString::fromUtf8(libelle)), double(n), coul});
            FSuivisParts << QString::fromLatin1(code);
        }
    };
    const TxIndicateurs& r = FIndicateurs;
    ajouter(r.DevisAcceptes, "Acceptés", c.Succes, "ACCEPTE");
    ajouter(r.DevisEnAttente, "En attente", c.Accent, "ATTENTE");
    ajouter(r.DevisRefuses, "Refusés", c.Danger, "REFUSE");
    FAnneaux[2]->Definir(g, QString::number(r.DevisAcceptes + r.DevisEnAttente + r.DevisRefuses), Traduire("devis"));
}

void TxVueAccueil::PoserAnneauRetards()
{
    const TxCouleursTheme& c = Couleurs();
    const char* const libelles[] = {"1 à 30 jours", "31 à 60 jours", "61 à 90 jours", "Plus de 90 jours"};
    const TColor couleurs[] = {c.Accent, c.Alerte, Melanger(c.Alerte, c.Danger, 0.5f), c.Danger};
    QVector<TxPartGraphique> g;
    // Maps a slice back to its age band, as empty bands are skipped: with amounts only in the
    // first and last, the list is 0, 3 and a click on slice 1 opens band 3.
    FTranchesParts.clear();
    Monnaie total;
    int n = 0;
    for (int t = 0; t < 4; ++t) {
        // A band without a positive amount is left out of the slices, the total and the invoice
        // count together, so the centre always agrees with what is drawn.
        if (FIndicateurs.RetardsParTranche[t] > Monnaie()) {
            g.append({Traduire(QString::fromUtf8(libelles[t])), FIndicateurs.RetardsParTranche[t].VersDouble(), couleurs[t]});
            FTranchesParts << t;
            total = total + FIndicateurs.RetardsParTranche[t];
            n += FIndicateurs.NbRetardsParTranche[t];
        }
    }
    FAnneaux[4]->Definir(g, FormaterDecimales(total, 0),
                         Format(Traduire("%s TTC, %d %s"), {DeviseSociete(), n, TraduirePluriel("facture", "factures", n)}));
}

// Readiness is remembered apart from visibility: the link belongs to the dashboard only, and
// ChoisirVue uses this flag to bring it back when the user returns there.
void TxVueAccueil::SetActualiserPret(bool pret)
{
    FActualiserPret = pret;
    FLnActualiser->setVisible(pret && FVue == 0);
}

// ----- To-do list ------------------------------------------------------------

void TxVueAccueil::PoserATraiter()
{
    // One reading at a time. Requests made meanwhile, however many, become a single new reading
    // started by LectureATraiterFinie.
    if (FJetonATraiter) {
        FRelireATraiter = true;
        return;
    }
    if (!Connexion().EstOuverte()) {
        FSource->Vider();
        FCarteInfo->SetAttente(false);
        AfficherNbATraiter(0);
        return;
    }
    if (TxReconnexion::Perdue(Connexion())) {
        FSource->PoserServeurAbsent();
        FCarteInfo->SetAttente(false);
        AfficherNbATraiter(0);
        return;
    }
    try {
        // Building the SELECT can throw; the list is then shown empty and no task is launched.
        FSource->DefinirSqlBase(xSqlATraiter());
    } catch (const std::exception&) {
        FSource->Vider();
        AfficherNbATraiter(0);
        return;
    }
    // The task is about to fill this source in the background, so the grid must not read it at the
    // same time. LectureATraiterFinie connects them again.
    FGrille->SetSource(nullptr);
    // Pages read on the main connection are let go here, not by the task.
    FSource->Vider();
    FGrille->hide();
    FLblInfo->hide();
    FCarteInfo->SetAttente(true);
    std::shared_ptr<TxSourceListe> source = FSource;
    QPointer<TxVueAccueil> moi(this);
    // The token exists only after the launch returns, later than the handler that must compare it,
    // so it travels in a shared box filled just below.
    auto jetonVu = std::make_shared<int32_t>(0);
    auto laisses = std::make_shared<int32_t>(0);
    ++FNbLecturesATraiter;
    FJetonATraiter = TxTacheFond::Lancer(
        [source, laisses] {
            source->Recharger(0);
            source->NbGroupes();
            *laisses = xCompterDevisLaisses();
        },
        [moi, source, jetonVu, laisses](const QString& erreur) {
            // Fails when the server was declared absent meanwhile: FSource has then been replaced,
            // and the end of the old reading must not touch the new one.
            if (moi && moi->FJetonATraiter == *jetonVu) {
                moi->FNbDevisLaisses = erreur.isEmpty() ? *laisses : 0;
                moi->LectureATraiterFinie(erreur);
            }
        });
    *jetonVu = FJetonATraiter;
}

void TxVueAccueil::LectureATraiterFinie(const QString& erreur)
{
    // Cleared first, otherwise the new reading asked for below would only be noted as pending by
    // PoserATraiter.
    FJetonATraiter = 0;
    FCarteInfo->SetAttente(false);
    if (!erreur.isEmpty() && TxReconnexion::Perdue(TxConnexion::Instance())) {
        ServeurSansReponse();
        return;
    }
    // An error or a dossier closed during the reading leaves an empty list, not part of one.
    if (!erreur.isEmpty() || !Connexion().EstOuverte())
        FSource->Vider();
    FGrille->SetSource(FSource.get());
    FGrille->Reprendre();
    AfficherNbATraiter(Connexion().EstOuverte() ? FSource->NbLignes() : 0);
    if (FRelireATraiter) {
        FRelireATraiter = false;
        PoserATraiter();
    }
    SignalerSiPosee();
}

// Chooses the texts and then shows either the grid or the message, never both. Without a server or
// an open dossier n is forced to 0, so the message wins whatever the caller counted.
void TxVueAccueil::AfficherNbATraiter(int n)
{
    if (FSource->ServeurAbsent()) {
        FCarteInfo->SetSousTitre(Traduire("Documents en attente d'une action de votre part"));
        FLblInfo->SetTexte(TexteListeSansServeur());
        n = 0;
    } else if (!Connexion().EstOuverte()) {
        FCarteInfo->SetSousTitre(Traduire("Documents en attente d'une action de votre part"));
        FLblInfo->SetTexte(Traduire("Les indicateurs se liront dès qu'un dossier sera ouvert."));
        n = 0;
    } else if (n > 0 && FNbDevisLaisses > 0) {
        FCarteInfo->SetSousTitre(
            Format(Traduire("%d %s en attente d'une action de votre part - %s (Ventes ▸ Devis)"),
                   {n, TraduirePluriel("document", "documents", n),
                    Format(TraduirePluriel("%d devis échu depuis plus de %d mois ne se relance plus",
                                           "%d devis échus depuis plus de %d mois ne se relancent plus", FNbDevisLaisses),
                           {FNbDevisLaisses, MoisRelanceDevis})}));
    } else if (n > 0) {
        FCarteInfo->SetSousTitre(Format(Traduire("%d %s en attente d'une action de votre part - un double-clic ouvre le document, "
                                                 "un titre tiré dans le bandeau regroupe autrement"),
                                        {n, TraduirePluriel("document", "documents", n)}));
    } else {
        FCarteInfo->SetSousTitre(Traduire("Documents en attente d'une action de votre part"));
        FLblInfo->SetTexte(Traduire("Rien à traiter : aucune facture échue, aucun devis à relancer, aucune commande à livrer ni à recevoir."));
    }
    FGrille->setVisible(n > 0);
    FLblInfo->setVisible(n <= 0);
    // The count sits on the view's button, where it can be read from the dashboard too. It changes
    // the button's width, hence the layout that follows.
    FBtVues[1]->SetLibelle(n > 0 ? Format(Traduire("À traiter (%d)"), {n}) : Traduire("À traiter"));
    Disposer();
}

// Does nothing for a row out of range, a key that is not a positive number, no installed opener,
// or a view in a separate window.
void TxVueAccueil::OuvrirDocument(int ligne)
{
    if (!FSource || ligne < 0 || ligne >= FSource->NbLignes())
        return;
    bool ok = false;
    const qint64 cle = Rogner(FSource->Cle(ligne)).toLongLong(&ok);
    if (!ok || cle <= 0 || !SurOuvrirFiche || Detachee())
        return;
    const QString texte = QString::number(cle);
    // Supplier orders keep their own id; never looked up among sales.
    const QString genre = Rogner(FSource->Valeur(ligne, QStringLiteral("TYPE_PIECE")));
    if (genre == QLatin1String("CDEFOU")) {
        SurOuvrirFiche(QStringLiteral("ACHATS.COMMANDES.FICHE"), texte, QStringLiteral("ACHATS.COMMANDES"));
        return;
    }
    // The type is asked of the database at the click. Quotes, orders and repair orders have their
    // own forms; any other answer, an empty one included, opens the invoice form.
    const QString type = Rogner(Connexion().ScalaireChaine(QStringLiteral("SELECT TYPE_PIECE FROM PIECES_VENTE WHERE ID_PIECE = ?"), {cle}, {}));
    if (type == QLatin1String("DEVCLI"))
        SurOuvrirFiche(QStringLiteral("VENTES.DEVIS.FICHE"), texte, QStringLiteral("VENTES.DEVIS"));
    else if (type == QLatin1String("CDECLI"))
        SurOuvrirFiche(QStringLiteral("VENTES.COMMANDES.FICHE"), texte, QStringLiteral("VENTES.COMMANDES"));
    else if (type == QLatin1String("ORCLI"))
        SurOuvrirFiche(QStringLiteral("VENTES.OR.FICHE"), texte, QStringLiteral("VENTES.OR"));
    else
        SurOuvrirFiche(QStringLiteral("VENTES.FACTURES.FICHE"), texte, QStringLiteral("VENTES.FACTURES"));
}

// ----- Views, clicks and layout -------------------------------------------------

void TxVueAccueil::ChoisirVue(int vue, bool enregistrer)
{
    // Any number is accepted and brought back to 0, 1 or 2. The rest of the method reads FVue, so
    // a refused assistant shows the dashboard consistently, buttons included.
    FVue = std::clamp(vue, 0, 2);
    if (FVue == 2 && !xAssistantAutorise())
        FVue = 0;
    const bool tableau = FVue == 0;
    FLblTitreIndicateurs->setVisible(tableau);
    FPnlIndicateurs->setVisible(tableau);
    FPnlGraphiques->setVisible(tableau);
    FChoix->setVisible(tableau);
    FLnActualiser->setVisible(tableau && FActualiserPret);
    FCarteInfo->setVisible(FVue == 1);
    FCarteAssistant->setVisible(FVue == 2);
    for (int i = 0; i < 3; ++i)
        FBtVues[i]->SetGenre(i == FVue ? TxGenreBouton::gbPrimaire : TxGenreBouton::gbSecondaire);
    // Saves the view really shown, after the fallback, not the one that was asked for.
    if (enregistrer)
        TxConnexion::EcrireReglage(QStringLiteral("Accueil"), QStringLiteral("Vue"), QString::number(FVue));
    Disposer();
}

void TxVueAccueil::OuvrirEcran(const QString& cle)
{
    if (!cle.isEmpty() && SurOuvrirEcran && !Detachee())
        SurOuvrirEcran(cle);
}

// « Créer ▸ Facture » opens a new invoice, not the list; the right to
// create is asked first, and a refusal says why.
void TxVueAccueil::Creer(const QString& cle)
{
    if (cle.isEmpty() || Detachee())
        return;
    // VENTES.FACTURES becomes VENTES.FACTURES.FICHE, opened below with an empty identifier for a
    // new document. If no such form is registered, the list screen opens in its place.
    const QString fiche = cle + QStringLiteral(".FICHE");
    if (!SurOuvrirFiche || !TxRegistreVues::EstInscrite(fiche)) {
        OuvrirEcran(cle);
        return;
    }
    if (ExigerDroit(cle, dCreer))
        SurOuvrirFiche(fiche, QString(), cle);
}

// A separate window of the shell opens nothing: the main window does.
bool TxVueAccueil::Detachee() const { return window() && window()->inherits("zov::TxFenetreEcran"); }

// index is the slice clicked. Rings 1 and 3 have one slice per part and use it directly; rings 2
// and 4 skip empty slices and go through the lists filled when they were drawn. An index out of
// range is ignored.
void TxVueAccueil::AnneauClic(int partie, int index)
{
    switch (partie) {
    case 1:
    case 3: {
        const QVector<TxPart>& parts = partie == 1 ? FIndicateurs.CaParClient : FIndicateurs.CaParArticle;
        if (index < 0 || index >= parts.size())
            return;
        // An Id below 1 stands for no single client or article: the detail of the others opens,
        // with the identifiers taken from the parts of this ring.
        if (parts[index].Id < 1) {
            if (partie == 1)
                TxVueDetailAccueil::OuvrirClientsAutres(xIdsParts(parts), FPeriode);
            else
                TxVueDetailAccueil::OuvrirArticlesAutres(xIdsParts(parts), FPeriode);
        } else if (partie == 1) {
            TxVueDetailAccueil::OuvrirClient(parts[index].Id, FPeriode);
        } else {
            TxVueDetailAccueil::OuvrirArticle(parts[index].Id, FPeriode);
        }
        break;
    }
    case 2:
        if (index >= 0 && index < FSuivisParts.size())
            TxVueDetailAccueil::OuvrirDevis(FSuivisParts[index], FPeriode);
        break;
    case 4:
        // No period is passed, as the overdue invoices were read without one.
        if (index >= 0 && index < FTranchesParts.size())
            TxVueDetailAccueil::OuvrirRetards(FTranchesParts[index]);
        break;
    default: break;
    }
}

void TxVueAccueil::resizeEvent(QResizeEvent* e)
{
    TxVue::resizeEvent(e);
    Disposer();
}

void TxVueAccueil::wheelEvent(QWheelEvent* e)
{
    if (!FBarreV->isVisible()) {
        TxVue::wheelEvent(e);
        return;
    }
    // Qt counts 120 for one wheel notch, which moves the plan by E(40). Multiplying before
    // dividing keeps the small steps of a touchpad: a delta of 30 moves a quarter of that.
    FBarreV->SetPosition(FBarreV->Position() - e->angleDelta().y() * E(40) / 120);
    Disposer();
    e->accept();
}

// Works from the top and the bottom towards the middle: headings first, then the height of the
// wrapped buttons, then what the cards need. Only after that is it known whether the plan must
// grow and scroll. It may run before Construire, so the later widgets are guarded by FConstruit.
void TxVueAccueil::Disposer()
{
    const int g = E(Mesures().MargeCarte), h = E(Mesures().HauteurBouton);
    const int L = E(24);
    const int W = width() - 2 * L;
    // The plan is the view's size, or taller when the cards need it.
    int hauteur = height();
    const auto poserPlan = [this, &hauteur] {
        FPlan->setGeometry(0, 0, width(), hauteur);
    };
    poserPlan();
    const bool etroite = W < E(880);
    // Width of the left column, which holds the key figures and the turnover chart; on a narrow
    // view it is the full width.
    const int K = etroite ? W : (W - g) / 2;
    FLblSalutation->setGeometry(L, E(20), std::max(0, W / 2), E(36));
    FLblDate->setGeometry(L, E(58), std::max(0, W - E(120) * 3), E(20));
    FLblTitreIndicateurs->setGeometry(L, E(96), std::max(0, W / 2), E(24));
    if (FConstruit) {
        int x = L + W;
        // Placed from the right edge leftwards, last button first, so a hidden assistant button
        // leaves no gap. isHidden tells an explicit hide even when the window itself is not shown
        // yet, which isVisible would not.
        for (int i = 2; i >= 0; --i) {
            if (FBtVues[i]->isHidden())
                continue;
            const int l = std::max(FBtVues[i]->LargeurSouhaitee(), E(120));
            x -= l;
            FBtVues[i]->setGeometry(x, FLblSalutation->y(), l, h);
            x -= E(8);
        }
    }
    // Quick buttons flow and wrap.
    int bx = 0, by = 0;
    // With W = 250, a gap of 8 and buttons 100 wide, they start at 0 and 108; the third would end
    // at 316 and wraps. Testing bx > 0 keeps a button wider than W from leaving an empty row
    // before it.
    for (TZov_Bouton* b : FBtActions) {
        const int l = b->LargeurSouhaitee();
        if (bx > 0 && bx + l > W) {
            bx = 0;
            by += h + E(8);
        }
        b->setGeometry(bx, by, l, h);
        bx += l + E(8);
    }
    const int hActions = by + h;
    // Under the cards: the « Créer » heading 16 below them, its buttons 8 below it.
    const int sousCartes = E(16) + E(24) + E(8);
    // The buttons stick to the bottom of the view, but never rise closer than E(220) to the
    // heading of the figures.
    int topActions = std::max(FLblTitreIndicateurs->y() + E(220), height() - E(24) - hActions);
    const int B0 = topActions - sousCartes;
    if (FConstruit) {
        const int lc = FChoix->LargeurSouhaitee();
        FChoix->setGeometry(L + W - lc, FLblTitreIndicateurs->y() - E(6), lc, E(Mesures().HauteurChamp));
        FLnActualiser->AjusterLargeur();
        FLnActualiser->move(FChoix->x() - E(12) - FLnActualiser->width(),
                            FLblTitreIndicateurs->y() + (FLblTitreIndicateurs->height() - FLnActualiser->height()) / 2);
    }
    // The refusal of a date stands under the dates, the cards below it.
    int sousTitre = 0;
    // The refusal takes room only while shown; sousTitre then pushes the cards down by the same
    // amount.
    if (FConstruit && !FLblRefusPeriode->isHidden()) {
        FLblRefusPeriode->setGeometry(L, FChoix->y() + FChoix->height() + E(4), std::max(0, W), E(18));
        FLblRefusPeriode->raise();
        sousTitre = E(18) + E(4);
    }
    const int topInd = FLblTitreIndicateurs->y() + FLblTitreIndicateurs->height() + E(12) + sousTitre;
    const int lk = (K - g) / 2;
    // The cards' height: one line more for all when a title needs two.
    FHauteurKpi = HauteurKpi(lk);
    const int hk = FHauteurKpi;
    // The dashboard's cards keep their size, each chart at least 150 high:
    // lower than that, the plan grows and scrolls.
    const int hi = 2 * hk + g;
    // Wide: the largest of the room available, the left column's need and the two rows of rings.
    // With g = 16, hk = 100 and E(150) = 150, the left needs 216 + 16 + 150 = 382 and the right
    // 316; for 350 available, R is 382. Narrow: the key figures and three rows of charts stacked.
    const int R = !FConstruit ? 0
                  : etroite   ? hi + g + 3 * E(150) + 2 * g
                              : std::max({B0 - topInd, hi + g + E(150), 2 * E(150) + g});
    // Cards taller than the room left push the buttons down, which is what makes the plan exceed
    // the view. The other two views never push or scroll.
    if (FConstruit && FVue == 0)
        topActions = std::max(topActions, topInd + R + sousCartes);
    const int besoin = topActions + hActions + E(24);
    const bool defile = FConstruit && FVue == 0 && besoin > height();
    if (defile) {
        const int ep = TZov_Barre::Epaisseur(PixelsParPouce(this));
        FBarreV->setGeometry(width() - ep - E(5), 0, ep, height());
        FBarreV->Regler(besoin, height(), FBarreV->Position());
        hauteur = besoin;
        poserPlan();
        // Scrolling moves the whole plan upwards, so its children keep the same coordinates
        // wherever the bar stands.
        FPlan->move(0, -FBarreV->Position());
    } else {
        // Back to the top, so that a later need to scroll does not start from an old position.
        FBarreV->SetPosition(0);
    }
    FBarreV->setVisible(defile);
    if (defile)
        FBarreV->raise();
    FPnlActions->setGeometry(L, topActions, std::max(0, W), hActions);
    FLblTitreActions->setGeometry(L, topActions - E(8) - E(24), std::max(0, W), E(24));
    const int B = FLblTitreActions->y() - E(16);
    FPnlIndicateurs->setGeometry(L, topInd, std::max(0, K), hi);
    for (int i = 0; i < 4; ++i) {
        // The cards rise one after the other: card i starts at 0.08 × i and takes 0.76, so the
        // last ends at 0.24 + 0.76 = 1. At 0.5 the first is 66 % of the way and the last 34 %; if
        // E(24) is 24, they are still 8 and 16 too low.
        const double c = std::clamp((FProgression - 0.08 * i) / 0.76, 0.0, 1.0);
        const int dy = int(std::lround((1 - c) * E(24)));
        FKpi[i]->setGeometry((i % 2) * (lk + g), (i / 2) * (hk + g) + dy, lk, hk);
    }
    if (!FConstruit)
        return;
    if (etroite) {
        // QRect::bottom() is the last row inside the rectangle, hence the + 1 before the gap.
        FPnlGraphiques->setGeometry(L, FPnlIndicateurs->geometry().bottom() + 1 + g, W, 3 * E(150) + 2 * g);
        // The right card takes what is left, so an odd width loses no pixel: with W = 801 and g =
        // 16, lg is 392, xd is 408 and the right card is 393 wide.
        const int lg = (W - g) / 2, xd = (W + g) / 2;
        FCartes[0]->setGeometry(0, 0, W, E(150));
        FCartes[1]->setGeometry(0, E(150) + g, lg, E(150));
        FCartes[2]->setGeometry(xd, E(150) + g, W - xd, E(150));
        FCartes[3]->setGeometry(0, 2 * (E(150) + g), lg, E(150));
        FCartes[4]->setGeometry(xd, 2 * (E(150) + g), W - xd, E(150));
    } else {
        // Spans the full width and starts level with the key figures, which lie over its left
        // column; the turnover chart goes below them, at hi + g.
        FPnlGraphiques->setGeometry(L, topInd, W, R);
        FCartes[0]->setGeometry(0, hi + g, K, std::max(0, R - hi - g));
        const int V = W - K - g, A = (V - g) / 2, H = (R - g) / 2;
        FCartes[1]->setGeometry(K + g, 0, A, H);
        FCartes[2]->setGeometry(K + g + A + g, 0, V - A - g, H);
        FCartes[3]->setGeometry(K + g, H + g, A, H);
        FCartes[4]->setGeometry(K + g + A + g, H + g, V - A - g, H);
    }
    FPnlIndicateurs->raise();
    const int top = FLblTitreIndicateurs->y();
    // The to-do list and the assistant share the dashboard's place, from the heading down to «
    // Créer », with a minimum height of E(120) on a very low window.
    const QRect zone(L, top, std::max(0, W), std::max(B - top, E(120)));
    FCarteInfo->setGeometry(zone);
    FCarteAssistant->setGeometry(zone);
    // Tab as the page reads: the views, « Actualiser », the period, the
    // cards' links, then « Créer ».
    OrdonnerTabulationParLecture(FPlan);
}

} // namespace zov
