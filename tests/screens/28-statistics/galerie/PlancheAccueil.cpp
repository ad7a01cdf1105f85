// Sheets of the home screen in the gallery, on a copy of the model holding
// fixture F: wide, narrow, loading and the to-do list; each ring layout in
// its card; the bars, the curve and the period chooser.
#include "core/Connexion.h"
#include "core/OptionsAffichage.h"
#include "core/Session.h"
#include "core/TacheFond.h"
#include "screens/28-statistics/Accueil.h"
#include "screens/28-statistics/DetailAccueil.h"
#include "screens/28-statistics/EcransCommissions.h"
#include "screens/28-statistics/Graphiques.h"
#include "screens/28-statistics/data/Commissions.h"
#include "tests/screens/28-statistics/data/DossierStats.h"
#include "tests/support/Attente.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "ui/foundation/ChoixPeriode.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QThread>
#include <QVBoxLayout>

#include <memory>

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planche_accueil {

// Each sheet is built in two stages: a function prepares the session, the database copy and the
// widgets under the given view, then returns a closure that starts the loading or plays the user's
// gestures. Preparer hangs this state object on the view, so that the process-wide settings
// changed for a sheet are put back when the view is destroyed. Anneaux and Graphiques need none of
// this: they draw sample figures at once and return an empty function. The constant at the end
// registers the sheets during static initialisation.
class TxEtatAccueil : public QObject {
public:
    using QObject::QObject;
    // Undoes what Preparer and Accueil change outside the view, since those settings are shared by
    // the whole process and would leak into the next sheet. The members go after this body has
    // run, so the scratch folder is removed once the connection to the database inside it is
    // closed.
    ~TxEtatAccueil() override
    {
        // The hook is static: left in place, the delay of the loading sheet would slow the loads
        // of later sheets.
        TxVueAccueil::DefinirAvantTravail({});
        Affichage().Animations = Animations;
        DefinirHorlogePeriode({});
        DefinirHorlogeAccueil({});
        Session().Fermer();
        Session().DefinirSociete({});
        TxConnexion::DefinirDossierProgramme({});
        // Dossier is set only when Preparer opened the connection itself; one that was already
        // open stays open.
        if (Dossier)
            Connexion().Fermer();
    }
    std::unique_ptr<QTemporaryDir> Dossier, Reglages;
    // Read when the object is constructed, so the object must exist before animations are switched
    // off.
    bool Animations = Affichage().Animations;
};

// A scratch copy of the model with fixture F, a signed-in user and settings
// of its own, when there is a model.
TxEtatAccueil* Preparer(TxVue* vue)
{
    // The view owns the object through its QObject parent. It comes before the first change below,
    // because its constructor records the animation setting to restore.
    auto* etat = new TxEtatAccueil(vue);
    // The figures as they rest, not midway through their entry.
    Affichage().Animations = false;
    etat->Reglages = std::make_unique<QTemporaryDir>();
    TxConnexion::DefinirDossierProgramme(etat->Reglages->path());
    TxUtilisateur u;
    u.Id = 1;
    u.Nom = QStringLiteral("Camille Martin");
    Session().Ouvrir(u);
    TxSociete s;
    s.Id = 1;
    s.Code = QStringLiteral("RIVURA");
    s.RaisonSociale = QStringLiteral("Garage Rivura");
    s.Devise = QStringLiteral("€");
    Session().DefinirSociete(s);
    // A fixed moment, so that what the home screen derives from its clock does not vary from one
    // run to the next.
    DefinirHorlogeAccueil(DateHeure::Depuis(2026, 3, 14, 10, 30));
    // ZOV_MODELE names the model to copy; when it is unset or empty, Modele.FDB beside the
    // executable serves.
    QString modele = qEnvironmentVariable("ZOV_MODELE");
    if (modele.isEmpty())
        modele = QCoreApplication::applicationDirPath() + QStringLiteral("/Modele.FDB");
    auto dossier = std::make_unique<QTemporaryDir>();
    const QString chemin = dossier->path() + QStringLiteral("/ACCUEIL.FDB");
    // Tested in this order: a connection already open, no model, a copy that fails. In each case
    // the sheet keeps its user and company but adds no fixture, Dossier stays null, and the local
    // scratch folder is deleted on return.
    if (Connexion().EstOuverte() || !QFileInfo::exists(modele) || !QFile::copy(modele, chemin))
        return etat;
    // QFile::copy carries the permissions over, so a read-only model would give a copy the fixture
    // could not be written to.
    QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner);
    TxParamsConnexion p;
    p.Chemin = chemin;
    Connexion().Ouvrir(p);
    // Handed over only after the opening, as a non-null Dossier tells the destructor to close the
    // connection.
    etat->Dossier = std::move(dossier);
    TxDossierF f;
    // Comes before the quote, which refers to customer f.C001. That quote is dated 200 days before
    // f.T and was valid until 170 days before it, so at f.T it lapsed 170 days ago.
    f.Construire();
    // A quote forgotten long ago: the to-do list counts it apart.
    Piece({.Type = QStringLiteral("DEVCLI"), .Date = f.T.addDays(-200), .Tiers = f.C001, .Net = 90, .Validite = f.T.addDays(-170),
           .Numero = QStringLiteral("D9")});
    return etat;
}

// Gives the whole view to one widget, which the layout also makes a child of the view. A widget
// accepts a single layout, so this is called once per view.
void Remplir(TxVue* vue, QWidget* w)
{
    auto* d = new QVBoxLayout(vue);
    d->setContentsMargins(0, 0, 0, 0);
    d->addWidget(w);
}

// Does the preparation straight away and leaves the loading to the closure. With charge false the
// closure returns without waiting, while the tasks are still held back; vueChoisie 0 keeps the
// view the screen opens on.
std::function<void()> Accueil(TxVue* vue, int vueChoisie, bool charge)
{
    TxEtatAccueil* etat = Preparer(vue);
    if (!charge)
        // The tasks outlast the sheet: the loading state is what shows.
        TxVueAccueil::DefinirAvantTravail([](int) { QThread::msleep(400); });
    auto* v = new TxVueAccueil(vue);
    Remplir(vue, v);
    // The captured pointers belong to the view, so the closure must run while the view is alive.
    return [v, etat, vueChoisie, charge] {
        v->Activer();
        // The home's loading and the reading of the to-do list are two separate states; a sheet
        // taken after the first alone could miss the list.
        if (charge)
            Attendre([v] { return !v->Chargement() && !v->LectureATraiter(); }, 20000);
        // Chosen after the wait, so that the view is shown with its data.
        if (vueChoisie)
            v->ChoisirVue(vueChoisie, false);
        (void)etat;
    };
}

// Free dates, « 31/02/2026 » typed in « Du », then « Actualiser »: the
// refusal under the dates, the cards below it, nothing computed.
std::function<void()> AccueilPeriodeRefusee(TxVue* vue)
{
    // Preparation happens here, through Accueil; its closure is kept to run first, so that the
    // refusal appears over a screen already loaded.
    const std::function<void()> charger = Accueil(vue, 0, true);
    return [vue, charger] {
        charger();
        // Accueil returns only a closure, so the screen is found again among the view's
        // descendants, where Remplir placed it.
        auto* v = vue->findChild<TxVueAccueil*>();
        if (!v)
            return;
        v->ChoixPeriode()->Liste()->ChoisirCode(QStringLiteral("LIBRE"));
        // Lets any load started by the switch to free dates finish before the wrong date is typed,
        // so the cards below are settled.
        Attendre([v] { return !v->Chargement() && !v->LectureATraiter(); }, 20000);
        v->ChoixPeriode()->Du()->Edit()->setText(QStringLiteral("31/02/2026"));
        // Runs the link's handler directly, passing the link as its sender, with no simulated
        // mouse event.
        v->LienActualiser()->OnClick(v->LienActualiser());
    };
}

// A load that met a server that does not answer: no figure, « Réessayer ».
std::function<void()> AccueilSansServeur(TxVue* vue)
{
    const std::function<void()> charger = Accueil(vue, 0, true);
    return [vue, charger] {
        charger();
        // Set after the complete load and its wait, so that no load still under way replaces this
        // state.
        if (auto* v = vue->findChild<TxVueAccueil*>())
            v->MontrerServeurAbsent();
    };
}

// A rectangle given at 96 dpi, at the sheet's DPI.
QRect A96(const QWidget* w, int x, int y, int l, int h)
{
    // Position and size are scaled one by one: at 144 dpi, an x of 12 becomes 18 and a width of
    // 560 becomes 840.
    const int dpi = PixelsParPouce(w);
    return QRect(Echelle(x, dpi), Echelle(y, dpi), Echelle(l, dpi), Echelle(h, dpi));
}

// The colour depends on the rank i, from 0, and on the number of parts n, so the parts of one ring
// must all be given the same n.
TxPartGraphique Part(const char* libelle, double valeur, int i, int n)
{
    return {QString::fromUtf8(libelle), valeur, CouleurPart(i, n)};
}

// Uses neither session nor database. Everything is in place on return, hence the empty function.
std::function<void()> Anneaux(TxVue* vue, bool)
{
    struct Def {
        const char* Titre;
        QRect Zone;
    };
    // Laid out at 96 dpi with gaps of 12: the first card ends at 12 + 560 = 572 and the second
    // starts at 584, whose right edge, 1004, leaves 12 in the sheet of 1016. A changed size means
    // moving the neighbours and perhaps the registered sheet size.
    const Def defs[] = {{"Large", QRect(12, 12, 560, 300)},
                        {"Sous l'en-tête", QRect(584, 12, 420, 330)},
                        {"Dans l'angle", QRect(12, 324, 340, 200)},
                        {"Liste seule", QRect(364, 354, 190, 130)},
                        {"Vide", QRect(584, 354, 420, 200)}};
    int k = 0;
    for (const Def& d : defs) {
        auto* carte = new TZov_Carte(vue);
        carte->setGeometry(A96(vue, d.Zone.x(), d.Zone.y(), d.Zone.width(), d.Zone.height()));
        carte->SetTitre(QString::fromUtf8(d.Titre));
        carte->SetSousTitre(QStringLiteral("Les douze derniers mois"));
        auto* a = new TZov_Anneau;
        a->LogerDans(carte);
        // The first four cards share the same parts, so only the room differs between them; the
        // fifth gets no part and shows its message. The centre text is written by hand and must
        // follow the amounts: 4200 + 2600 + 1300 + 900 = 9000.
        if (k++ < 4)
            a->Definir({Part("C001  Garage Martin", 4200, 0, 4), Part("C002  Carrosserie Lenoir", 2600, 1, 4),
                        Part("C003  Transports Morel", 1300, 2, 4), Part("Autres", 900, 3, 4)},
                       QStringLiteral("9\u00A0000"), QStringLiteral("€ HT"));
        else
            a->Vide = QStringLiteral("Aucune facture");
    }
    return {};
}

// Keeps the order of the values, since each one is matched with a label by its place.
QVector<Monnaie> Serie(std::initializer_list<double> v)
{
    QVector<Monnaie> r;
    for (double d : v)
        r << Monnaie::DepuisDouble(d);
    return r;
}

std::function<void()> Graphiques(TxVue* vue, bool)
{
    // Twelve labels for twelve values, shared by the bars and the curve: a month added here needs
    // a value in each of those series.
    const QStringList mois = {"avr. 25", "mai 25", "juin 25", "juil. 25", "août 25", "sept. 25",
                              "oct. 25", "nov. 25", "déc. 25", "janv. 26", "févr. 26", "mars 26"};
    auto* c1 = new TZov_Carte(vue);
    c1->setGeometry(A96(vue, 12, 12, 560, 260));
    c1->SetTitre(QStringLiteral("Chiffre d'affaires facturé"));
    c1->SetSousTitre(QStringLiteral("Douze mois, HT net, avoirs déduits"));
    auto* b = new TZov_Barres(c1);
    auto* d1 = new QVBoxLayout(c1);
    d1->setContentsMargins(0, 0, 0, 0);
    d1->addWidget(b);
    // The eighth value, -600 for nov. 25, is a month where credit notes exceed invoices, and shows
    // a bar below zero.
    b->Definir(Serie({8200, 9100, 7600, 10400, 4300, 9800, 11200, -600, 12100, 8800, 9400, 13100}), mois, QStringLiteral("€"));
    // By article: the sample's codes, the widest of any axis, under narrow bars.
    auto* c3 = new TZov_Carte(vue);
    c3->setGeometry(A96(vue, 12, 352, 560, 260));
    c3->SetTitre(QStringLiteral("Par article"));
    c3->SetSousTitre(QStringLiteral("Douze articles, HT net"));
    auto* b3 = new TZov_Barres(c3);
    auto* d3 = new QVBoxLayout(c3);
    d3->setContentsMargins(0, 0, 0, 0);
    d3->addWidget(b3);
    b3->Definir(Serie({2400, 2100, 1900, 1700, 1500, 1300, 1100, 900, 800, 600, 400, 200}),
                {"PNEU-20555R16", "PNEU-19565R15", "PNEU-21560R16C", "BATTERIE-60", "KIT-VIDANGE", "HUILE-5W30", "FILT-HUILE",
                 "BALAI-EG", "AMPOULE-H7", "LAVE-GLACE", "VALVE", "VERNIS"},
                QStringLiteral("€"));
    auto* c2 = new TZov_Carte(vue);
    c2->setGeometry(A96(vue, 584, 12, 500, 260));
    c2->SetTitre(QStringLiteral("Évolution"));
    c2->SetSousTitre(QStringLiteral("Cette année et la précédente"));
    auto* c = new TZov_Courbe(c2);
    auto* d2 = new QVBoxLayout(c2);
    d2->setContentsMargins(0, 0, 0, 0);
    d2->addWidget(c);
    // The first series is that of the bars except in nov. 25, where 10600 replaces -600, so both
    // curves stay above zero.
    c->Definir(Serie({8200, 9100, 7600, 10400, 4300, 9800, 11200, 10600, 12100, 8800, 9400, 13100}),
               Serie({7000, 8100, 8300, 9000, 5200, 8800, 9900, 9400, 10100, 9300, 8700, 11000}), mois, QStringLiteral("€"),
               QStringLiteral("Cette année"), QStringLiteral("L'année précédente"));
    auto* p1 = new TZov_ChoixPeriode(vue);
    p1->SetPeriode(TxPeriode::Par(cpTrimestre));
    // Only the corner of the scaled rectangle is used, so its zero sizes do not matter: the
    // chooser gives its own size, asked after SetPeriode. At 96 dpi, y 300 falls between the cards
    // ending at 272 and starting at 352.
    p1->setGeometry(A96(vue, 12, 300, 0, 0).topLeft().x(), A96(vue, 0, 300, 0, 0).y(), p1->LargeurSouhaitee(), p1->height());
    auto* p2 = new TZov_ChoixPeriode(vue);
    p2->SetPeriode(TxPeriode::Par(cpLibre, DateHeure::Depuis(2026, 1, 1), DateHeure::Depuis(2026, 3, 31)));
    p2->setGeometry(A96(vue, 300, 0, 0, 0).x(), A96(vue, 0, 300, 0, 0).y(), p2->LargeurSouhaitee(), p2->height());
    return {};
}

// Gives 0 when no connection is open, so that the sheets can still be built without a model.
int32_t IdDe(const char* sql)
{
    return Connexion().EstOuverte() ? int32_t(Connexion().ScalaireInt64(QString::fromLatin1(sql), {}, 0)) : 0;
}

// A drill-down as the home ring opens it, over the fixture's two months.
std::function<void()> Detail(TxVue* vue, int genre)
{
    // The numbers are those passed at registration: 0 a customer, 1 the grouped articles, 2 the
    // late payments, and any other value the quotes.
    TxEtatAccueil* etat = Preparer(vue);
    // Asked only for its period; the rows were already written by Preparer, and a second
    // Construire would add to them.
    TxDossierF f;
    const TxPeriode p = f.P();
    TxVueDetailAccueil* v = nullptr;
    switch (genre) {
    case 0: {
        auto* t = new TxVueDetailTiers(vue);
        t->Ouvrir(IdDe("SELECT ID_TIERS FROM TIERS WHERE CODE = 'C001'"), p);
        v = t;
        break;
    }
    case 1: {
        auto* a = new TxVueDetailArticle(vue);
        a->OuvrirAutres({IdDe("SELECT ID_ARTICLE FROM ARTICLES WHERE CODE = 'Y'")}, p);
        v = a;
        break;
    }
    case 2: {
        auto* r = new TxVueDetailRetards(vue);
        r->Ouvrir(-1);
        v = r;
        break;
    }
    default: {
        auto* d = new TxVueDetailDevis(vue);
        d->Ouvrir(QString(), p);
        v = d;
        break;
    }
    }
    Remplir(vue, v);
    return [v, etat] {
        v->Activer();
        // The layout below is asked for once the reading is over, when the figures are there to be
        // placed.
        Attendre([v] { return !v->Occupee(); }, 20000);
        v->Disposer();
        (void)etat;
    };
}

// The scales and a result of the fixture's two months for the signed-in user.
void PreparerCommissions()
{
    // The administrator: every button of the screens, margins included.
    TxUtilisateur u = Session().Utilisateur();
    u.EstAdmin = true;
    // u is a copy, so the administrator's right counts only once the session is opened again with
    // it. The options come after, to apply to the new session.
    Session().Fermer();
    Session().Ouvrir(u);
    TxOptionsFines o;
    o.VoitPrixAchat = true;
    Session().DefinirOptions(o);
    // The rights above are set even without a database; only the writes below need one.
    if (!Connexion().EstOuverte())
        return;
    for (const char* code : {"STD", "VRP"}) {
        TxBareme b = TxCommissions::Nouveau();
        b.Code = QString::fromLatin1(code);
        b.Libelle = QString::fromLatin1(code) == QLatin1String("STD") ? QStringLiteral("Standard") : QStringLiteral("Voyageurs");
        TxLigneBareme l;
        l.Taux = 5;
        // The two brackets of STD meet at 500: 5 up to there, 7.5 from there on.
        if (b.Code == QLatin1String("STD")) {
            l.A = 500;
            TxLigneBareme l2;
            l2.De = 500;
            l2.Taux = 7.5;
            b.Lignes << l << l2;
        }
        TxCommissions::Enregistrer(b);
    }
    // Follows the saving of the scales, as it refers to STD by its code, and precedes the
    // calculation that needs the assignment.
    TxCommissions::DefinirBareme(IdDe("SELECT ID_TIERS FROM TIERS WHERE CODE = 'R1'"), QStringLiteral("STD"));
    TxDossierF f;
    // The end is the last day of the second month: an M1 of 1 February 2026 gives 1 March, then 28
    // February.
    TxCommissions::Calculer(1, DateHeure::Depuis(f.M0), DateHeure::Depuis(f.M1.addMonths(1).addDays(-1)));
}

// V must be constructible from a view and offer SetCle and Activer. Preparer has to run before
// PreparerCommissions, which reads the user of the session it opened.
template <class V>
std::function<void()> Commissions(TxVue* vue, const QString& cle)
{
    TxEtatAccueil* etat = Preparer(vue);
    PreparerCommissions();
    auto* v = new V(vue);
    v->SetCle(cle);
    Remplir(vue, v);
    return [v, etat] {
        v->Activer();
        (void)etat;
    };
}

std::function<void()> FicheBareme(TxVue* vue)
{
    TxEtatAccueil* etat = Preparer(vue);
    PreparerCommissions();
    auto* v = new TxVueFicheBaremeCommission(vue);
    v->SetCle(QStringLiteral("PARAM.COMMISSIONS.BAREMES.FICHE"));
    Remplir(vue, v);
    return [v, etat] {
        // The form is opened by code instead of activated; STD is one of the scales
        // PreparerCommissions has just saved.
        v->Ouvrir(QStringLiteral("STD"));
        (void)etat;
    };
}

// Initialising this constant is what registers the sheets. The && chain stops at the first
// registration that returns false, leaving out those after it. The lambdas adapt each function to
// the expected signature and ignore the bool.
const bool Inscrites =
    InscrirePlanche(QStringLiteral("accueil-large"), QSize(1300, 860), [](TxVue* v, bool) { return Accueil(v, 0, true); })
    && InscrirePlanche(QStringLiteral("accueil-etroit"), QSize(900, 1080), [](TxVue* v, bool) { return Accueil(v, 0, true); })
    // The home in the window the program opens on a screen of 1600 x 1000.
    && InscrirePlanche(QStringLiteral("accueil-fenetre"), QSize(1120, 760), [](TxVue* v, bool) { return Accueil(v, 0, true); })
    // The home in a maximised window of a 1360 x 768 screen.
    && InscrirePlanche(QStringLiteral("accueil-1360"), QSize(1120, 560), [](TxVue* v, bool) { return Accueil(v, 0, true); })
    && InscrirePlanche(QStringLiteral("accueil-chargement"), QSize(1300, 860), [](TxVue* v, bool) { return Accueil(v, 0, false); })
    && InscrirePlanche(QStringLiteral("accueil-serveur-absent"), QSize(1120, 560),
                       [](TxVue* v, bool) { return AccueilSansServeur(v); })
    && InscrirePlanche(QStringLiteral("accueil-a-traiter"), QSize(1300, 760), [](TxVue* v, bool) { return Accueil(v, 1, true); })
    && InscrirePlanche(QStringLiteral("accueil-periode-refusee"), QSize(1300, 860),
                       [](TxVue* v, bool) { return AccueilPeriodeRefusee(v); })
    && InscrirePlanche(QStringLiteral("anneaux"), QSize(1016, 570), Anneaux)
    && InscrirePlanche(QStringLiteral("graphiques"), QSize(1100, 630), Graphiques)
    && InscrirePlanche(QStringLiteral("detail-client"), QSize(1040, 720), [](TxVue* v, bool) { return Detail(v, 0); })
    && InscrirePlanche(QStringLiteral("detail-autres-articles"), QSize(740, 980), [](TxVue* v, bool) { return Detail(v, 1); })
    && InscrirePlanche(QStringLiteral("detail-retards"), QSize(1040, 720), [](TxVue* v, bool) { return Detail(v, 2); })
    && InscrirePlanche(QStringLiteral("detail-devis"), QSize(1040, 720), [](TxVue* v, bool) { return Detail(v, 3); })
    && InscrirePlanche(QStringLiteral("commissions-calcul"), QSize(1640, 560),
                       [](TxVue* v, bool) { return Commissions<TxVueCommissions>(v, QStringLiteral("PARAM.COMMISSIONS")); })
    && InscrirePlanche(QStringLiteral("baremes-commission"), QSize(1200, 420),
                       [](TxVue* v, bool) { return Commissions<TxVueBaremesCommission>(v, QStringLiteral("PARAM.COMMISSIONS.BAREMES")); })
    && InscrirePlanche(QStringLiteral("fiche-bareme-commission"), QSize(940, 720), [](TxVue* v, bool) { return FicheBareme(v); });

} // namespace galerie_planche_accueil

} // namespace zov::test
