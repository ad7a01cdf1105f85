/*
 * Opens the detail windows behind the home's figures and runs the frame they show: a name and
 * summary, a bar chart, a ring chart and a list of documents. An entry point checks the right,
 * brings an open window of the same key forward, or hands a new view to the shell with a start to
 * run later. Demarrer then builds the widgets and launches the reads. Charts and list are read by
 * two separate background tasks, each known by a token (FJeton, FJetonListe) that is zero when
 * idle, so the end of a replaced read is recognised and dropped. A click on the ring can narrow
 * the list, and a click on a row opens its document through the shell's hook.
 */
#include "screens/28-statistics/DetailAccueil.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/OptionsAffichage.h"
#include "core/Session.h"
#include "core/TacheFond.h"
#include "core/Types.h"
#include "data/lists/Source.h"
#include "screens/28-statistics/Graphiques.h"
#include "ui/foundation/ChoixPeriode.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/Grille.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace zov {

namespace {

// In milliseconds, the unit of Tic. With the timer's 15 ms interval an entry takes about 37 steps
// at most.
constexpr int DureeAnimation = 550;

// The hook lives in a function so that it exists before its first use. Each task takes a copy at
// launch, so a later change does not reach a read already started; it gets 0 for the charts' read
// and 1 for the list's.
std::function<void(int)>& AvantTravail()
{
    static std::function<void(int)> f;
    return f;
}

// Starts at the first call and is never reset, so only the difference between two readings has a
// meaning. Being monotonic, it is not disturbed by a change of the system time.
qint64 Tic()
{
    static QElapsedTimer chrono;
    if (!chrono.isValid())
        chrono.start();
    return chrono.elapsed();
}

// The open window of the key, brought forward; its view when it is a V.
template <class V>
bool DejaOuverte(const QString& cle, V*& vue)
{
    // Cleared first, so the caller never reads a stale pointer. True with a null vue is possible:
    // the key has a window, but its view is not a V. Callers must test vue before using it.
    vue = nullptr;
    if (!SurFenetreOuverte)
        return false;
    TxVue* v = SurFenetreOuverte(cle);
    if (!v)
        return false;
    vue = qobject_cast<V*>(v);
    return true;
}

// Builds nothing when the shell has set no hook. The start is handed over rather than called here,
// so it runs when the shell decides; the guarded pointer turns it into a no-op if the view has
// been deleted by then.
template <class V>
void OuvrirVue(const QString& cle, const std::function<void(V*)>& demarrer)
{
    if (!SurOuvrirEnFenetre)
        return;
    auto* vue = new V(nullptr);
    vue->SetCle(cle);
    QPointer<V> garde(vue);
    SurOuvrirEnFenetre(vue, cle, [garde, demarrer] {
        if (garde)
            demarrer(garde.data());
    });
}

} // namespace

void TxVueDetailAccueil::DefinirAvantTravail(std::function<void(int)> avant) { AvantTravail() = std::move(avant); }

// A key is one letter for the kind, the record, then optionally a dash and a suffix that is cut
// off. "D42-3" gives record "42", right "VENTES.DEVIS" and sheet "VENTES.DEVIS.FICHE". A key under
// two characters is refused and leaves cible untouched.
bool xCibleDocument(const QString& cle, TxCibleDocument& cible)
{
    if (cle.size() < 2)
        return false;
    QString enreg = cle.mid(1);
    const int tiret = enreg.indexOf(u'-');
    if (tiret >= 0)
        enreg = enreg.left(tiret);
    struct Genre {
        QChar Lettre;
        const char* Cle;
    };
    static const Genre genres[] = {{u'A', "VENTES.AVOIRS"},  {u'C', "VENTES.COMMANDES"}, {u'D', "VENTES.DEVIS"},
                                   {u'L', "VENTES.BL"},      {u'O', "VENTES.OR"},        {u'P', "ACHATS.COMMANDES"},
                                   {u'R', "VENTES.RETOURS"}};
    // The fallback: a letter absent from the table is taken as an invoice, so "F7" opens record
    // "7" under VENTES.FACTURES. The table's letters are distinct, so at most one entry replaces
    // it.
    QString droit = QStringLiteral("VENTES.FACTURES");
    for (const Genre& g : genres)
        if (cle.at(0) == g.Lettre)
            droit = QString::fromLatin1(g.Cle);
    cible.CleDroit = droit;
    cible.CleFiche = droit + QStringLiteral(".FICHE");
    cible.CleEnreg = enreg;
    return true;
}

// ----- Entry points ------------------------------------------------------------

void TxVueDetailAccueil::OuvrirClient(int32_t idTiers, const TxPeriode& periode)
{
    // Copied before the hooks run: the start may come after this call has returned, when the
    // caller's reference may no longer hold.
    const TxPeriode p = periode;
    if (idTiers <= 0 || !Session().A(QStringLiteral("TIERS.CLIENTS"), dVoir))
        return;
    // The key carries the id, so there is one window per client. The period is not part of it:
    // asking again for an open client with another period only brings the window forward, with the
    // period it had.
    const QString cle = QStringLiteral("ACCUEIL.CLIENT#") + QString::number(idTiers);
    TxVueDetailTiers* v = nullptr;
    if (DejaOuverte(cle, v))
        return;
    OuvrirVue<TxVueDetailTiers>(cle, [idTiers, p](TxVueDetailTiers* vue) { vue->Ouvrir(idTiers, p); });
}

void TxVueDetailAccueil::OuvrirClientsAutres(const QVector<int32_t>& exclus, const TxPeriode& periode)
{
    const QVector<int32_t> e = exclus;
    const TxPeriode p = periode;
    if (!Session().A(QStringLiteral("TIERS.CLIENTS"), dVoir))
        return;
    // One fixed key for every set of excluded clients: a window already open keeps the exclusions
    // it was started with.
    const QString cle = QStringLiteral("ACCUEIL.CLIENT#AUTRES");
    TxVueDetailTiers* v = nullptr;
    if (DejaOuverte(cle, v))
        return;
    OuvrirVue<TxVueDetailTiers>(cle, [e, p](TxVueDetailTiers* vue) { vue->OuvrirAutres(e, p); });
}

void TxVueDetailAccueil::OuvrirArticle(int32_t idArticle, const TxPeriode& periode)
{
    const TxPeriode p = periode;
    if (idArticle <= 0 || !Session().A(QStringLiteral("CATALOGUE.ARTICLES"), dVoir))
        return;
    const QString cle = QStringLiteral("ACCUEIL.ARTICLE#") + QString::number(idArticle);
    TxVueDetailArticle* v = nullptr;
    if (DejaOuverte(cle, v))
        return;
    OuvrirVue<TxVueDetailArticle>(cle, [idArticle, p](TxVueDetailArticle* vue) { vue->Ouvrir(idArticle, p); });
}

void TxVueDetailAccueil::OuvrirArticlesAutres(const QVector<int32_t>& exclus, const TxPeriode& periode)
{
    const QVector<int32_t> e = exclus;
    const TxPeriode p = periode;
    if (!Session().A(QStringLiteral("CATALOGUE.ARTICLES"), dVoir))
        return;
    const QString cle = QStringLiteral("ACCUEIL.ARTICLE#AUTRES");
    TxVueDetailArticle* v = nullptr;
    if (DejaOuverte(cle, v))
        return;
    OuvrirVue<TxVueDetailArticle>(cle, [e, p](TxVueDetailArticle* vue) { vue->OuvrirAutres(e, p); });
}

void TxVueDetailAccueil::OuvrirRetards(int tranche)
{
    if (!Session().A(QStringLiteral("VENTES.FACTURES"), dVoir))
        return;
    const QString cle = QStringLiteral("ACCUEIL.RETARDS");
    TxVueDetailRetards* v = nullptr;
    // Unlike the client and article windows, an open one is also given the new request, here the
    // slice to filter on.
    if (DejaOuverte(cle, v)) {
        if (v)
            v->Filtrer(tranche);
        return;
    }
    OuvrirVue<TxVueDetailRetards>(cle, [tranche](TxVueDetailRetards* vue) { vue->Ouvrir(tranche); });
}

void TxVueDetailAccueil::OuvrirDevis(const QString& suivi, const TxPeriode& periode)
{
    const QString s = suivi;
    const TxPeriode p = periode;
    if (!Session().A(QStringLiteral("VENTES.DEVIS"), dVoir))
        return;
    const QString cle = QStringLiteral("ACCUEIL.DEVIS");
    TxVueDetailDevis* v = nullptr;
    // Only the follow-up is passed to an open window; its period stays as it was.
    if (DejaOuverte(cle, v)) {
        if (v)
            v->Filtrer(s);
        return;
    }
    OuvrirVue<TxVueDetailDevis>(cle, [s, p](TxVueDetailDevis* vue) { vue->Ouvrir(s, p); });
}

// ----- Frame -------------------------------------------------------------------

TxVueDetailAccueil::TxVueDetailAccueil(QWidget* parent) : TxVue(parent)
{
    setObjectName(QString());
    // Without this the Window colour set in the palette would not be painted.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, VersQColor(Couleurs().Fond));
    setPalette(pal);
    FPeriode = TxPeriode::DouzeMois();
}

TxVueDetailAccueil::~TxVueDetailAccueil()
{
    if (FTimer)
        FTimer->stop();
    // The grid holds a bare pointer to the source. FSource is released with the members, before
    // QWidget deletes its children, so the grid must let go of it here.
    if (FGrille)
        FGrille->SetSource(nullptr);
    TxTacheFond::Abandonner(FJeton);
    // A running list read holds its own reference to the source and lets
    // it go when it ends; its end is not delivered.
    TxTacheFond::Abandonner(FJetonListe);
    FJeton = FJetonListe = 0;
}

int TxVueDetailAccueil::S(int v) const { return zov::Echelle(v, PixelsParPouce(this)); }

// The same threshold as in Disposer; change both together, or this would report a layout other
// than the one in place.
bool TxVueDetailAccueil::Etroite() const { return width() - 2 * S(Mesures().MargeCarte) < S(760); }

void TxVueDetailAccueil::Construire()
{
    if (FConstruit)
        return;
    FConstruit = true;
    lblNom = new TZov_Etiquette(this);
    lblNom->SetRole(TxRoleTexte::rtGrandTitre);
    lblResume = new TZov_Etiquette(this);
    lblResume->SetRole(TxRoleTexte::rtFaible);
    FChoix = new TZov_ChoixPeriode(this);
    FChoix->SetFond(Couleurs().Fond);
    // A period chosen here never becomes the home period.
    FChoix->Memoriser = false;
    // The period is taken over before Rafraichir, whose reads use it.
    FChoix->OnChange = [this](QObject*) {
        FPeriode = FChoix->Periode();
        Rafraichir();
    };
    FChoix->setVisible(AvecPeriode());
    FFiltre = new TZov_ListeDeroulante(this);
    FFiltre->SetCompact(true);
    FFiltre->SetAvecCode(false);
    FFiltre->SetAvecVide(false);
    // FPose is true while PoserFiltre sets the value by code; only a choice made by the user goes
    // on to FiltreChange.
    FFiltre->OnSelection = [this](QObject*) {
        if (!FPose && FConstruit)
            FiltreChange();
    };
    FFiltre->hide();
    btnAction = new TZov_Bouton(this);
    btnAction->SetLibelle(LibelleAction());
    btnAction->OnClick = [this](QObject*) { ExecuterAction(); };
    btnAction->setVisible(!LibelleAction().isEmpty());
    FCarteBarres = new TZov_Carte(this);
    FBarres = new TZov_Barres(FCarteBarres);
    auto* d = new QVBoxLayout(FCarteBarres);
    d->setContentsMargins(0, 0, 0, 0);
    d->addWidget(FBarres);
    FCarteAnneau = new TZov_Carte(this);
    FAnneau = new TZov_Anneau;
    FAnneau->LogerDans(FCarteAnneau);
    FAnneau->OnPartClic = [this](QObject*, int index) { ClicAnneau(index); };
    FCarteListe = new TZov_Carte(this);
    // Shared, because a running list read keeps the source alive even after this view is
    // destroyed.
    FSource = std::make_shared<TxSourceListe>(SqlListe(), QStringLiteral("CLE"));
    FGrille = new TxGrilleListe(FCarteListe);
    FGrille->SetAvecFiltre(false);
    FGrille->SetAvecTotaux(true);
    FGrille->SetColonnesFigees(0);
    FGrille->OnActiverLigne = [this](QObject*, int ligne) {
        // Rows are not opened while FJetonListe is set, since the task is then working on the
        // source from another thread. PrefixeCle puts the kind's letter before the row's key, the
        // form xCibleDocument expects.
        if (FSource && ligne >= 0 && !FJetonListe)
            OuvrirDocument(PrefixeCle() + FSource->Cle(ligne));
    };
    auto* dl = new QVBoxLayout(FCarteListe);
    dl->setContentsMargins(0, 0, 0, 0);
    dl->addWidget(FGrille);
    lblVide = new TZov_Etiquette(FCarteListe);
    lblVide->SetRole(TxRoleTexte::rtFaible);
    lblVide->hide();
    FTimer = new QTimer(this);
    FTimer->setInterval(15);
    connect(FTimer, &QTimer::timeout, this, [this] { PasAnimation(); });
}

void TxVueDetailAccueil::resizeEvent(QResizeEvent* e)
{
    TxVue::resizeEvent(e);
    Disposer();
}

void TxVueDetailAccueil::Disposer()
{
    if (!FConstruit)
        return;
    const int m = S(Mesures().MargeCarte);
    const int W = width(), H = height();
    const int w = W - 2 * m;
    const bool etroite = w < S(760);
    int y = m, droite = m + w;
    // isVisibleTo answers for the widget's own state even while the window is not yet shown;
    // isVisible would be false then and the button would get no place. The same holds for the two
    // choosers below.
    if (btnAction->isVisibleTo(this)) {
        const int bw = btnAction->LargeurSouhaitee();
        btnAction->setGeometry(droite - bw, y, bw, S(Mesures().HauteurBouton));
        droite = btnAction->x() - m;
    }
    lblNom->setGeometry(m, m, std::max(0, droite - m), S(30));
    y = m + S(36);
    // The right edge starts again for the second row. Each chooser placed there moves it left, and
    // the summary gets what remains.
    droite = m + w;
    if (FChoix->isVisibleTo(this)) {
        const int cw = FChoix->LargeurSouhaitee();
        FChoix->setGeometry(droite - cw, y, cw, FChoix->height());
        droite = FChoix->x() - m;
    }
    if (FFiltre->isVisibleTo(this)) {
        FFiltre->setGeometry(droite - S(200), y, S(200), S(Mesures().HauteurChamp));
        droite = FFiltre->x() - m;
    }
    // A summary longer than its room beside the choosers takes a second line.
    const int largeurResume = std::max(0, droite - m);
    const bool deuxLignes = S(lblResume->LargeurPour(lblResume->Texte())) > largeurResume;
    lblResume->SetMultiligne(deuxLignes);
    if (deuxLignes)
        lblResume->setGeometry(m, y, largeurResume, S(Mesures().HauteurChamp) + S(2));
    else
        lblResume->setGeometry(m, y + S(6), largeurResume, S(22));
    y = y + S(Mesures().HauteurChamp) + S(14);
    const int h = S(230);
    if (etroite) {
        FCarteBarres->setGeometry(m, y, std::max(0, w), h);
        FCarteAnneau->setGeometry(m, y + h + m, std::max(0, w), h);
        y += 2 * (h + m);
    } else {
        // The second card takes the remainder, so no pixel is lost to rounding: with w = 1001 and
        // m = 20 the first is 490 wide and the second 491.
        const int moitie = (w - m) / 2;
        FCarteBarres->setGeometry(m, y, moitie, h);
        FCarteAnneau->setGeometry(m + moitie + m, y, w - moitie - m, h);
        y += h + m;
    }
    // The list takes the height left over, but never less than 140 scaled units, even when the
    // view is too low to hold them.
    FCarteListe->setGeometry(m, y, std::max(0, w), std::max(H - y - m, S(140)));
    const QRect r = FCarteListe->RectEnfants();
    lblVide->setGeometry(r.x() + S(8), r.y() + S(8), std::max(0, r.width() - S(16)), S(22));
}

// The first display is left to Activer through FAMontrer, so the entry animation plays when the
// view is activated and not while its window is still being prepared. An Activer that comes before
// this call finds nothing built and leaves the flag alone.
void TxVueDetailAccueil::Demarrer()
{
    Construire();
    FChoix->SetPeriode(FPeriode);
    Charger();
    FAMontrer = true;
}

void TxVueDetailAccueil::Montrer()
{
    // Both branches lay the view out, as Animer calls Disposer itself.
    if (Affichage().Animations)
        Animer();
    else
        Disposer();
}

void TxVueDetailAccueil::Activer()
{
    TxVue::Activer();
    if (FConstruit && FAMontrer) {
        FAMontrer = false;
        Montrer();
    }
}

void TxVueDetailAccueil::Rafraichir()
{
    TxVue::Rafraichir();
    if (!FConstruit)
        return;
    // The part filter goes first: its index points into parts that the new read is about to
    // replace.
    OterFiltrePart();
    Charger();
    Montrer();
}

void TxVueDetailAccueil::MajTheme()
{
    TxVue::MajTheme();
    if (!FConstruit)
        return;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, VersQColor(Couleurs().Fond));
    setPalette(pal);
    FChoix->SetFond(Couleurs().Fond);
    FChoix->MajTheme();
    FFiltre->update();
    FBarres->update();
    FAnneau->update();
    FGrille->update();
    update();
}

// ----- Background reads -------------------------------------------------------

void TxVueDetailAccueil::LireAPart(std::function<void()> travail, std::function<void()> poser)
{
    // Abandoning the previous read and emptying the charts at once keeps figures of the old period
    // from standing beside the new one. The work runs off the main thread and gets no guard on the
    // view; poser is skipped if the view is gone or another read has taken its place.
    TxTacheFond::Abandonner(FJeton);
    FJeton = 0;
    lblResume->SetTexte(Traduire("Lecture en cours…"));
    PoserBarres({}, {});
    PoserAnneau({}, {}, {});
    FCarteBarres->SetAttente(true);
    FCarteAnneau->SetAttente(true);
    QPointer<TxVueDetailAccueil> moi(this);
    // The end must know its own token, which exists only once Lancer has returned; the shared cell
    // is filled just after.
    auto jeton = std::make_shared<int32_t>(0);
    FJeton = TxTacheFond::Lancer(
        [travail = std::move(travail), avant = AvantTravail()] {
            if (avant)
                avant(0);
            travail();
        },
        [moi, jeton, poser = std::move(poser)](const QString&) {
            if (!moi || moi->FJeton != *jeton)
                return;
            // Cleared before poser runs, so that a read started from there would keep its own
            // token.
            moi->FJeton = 0;
            moi->FCarteBarres->SetAttente(false);
            moi->FCarteAnneau->SetAttente(false);
            // A failed read shows the emptied result the view prepared.
            poser();
            moi->Montrer();
        });
    *jeton = FJeton;
}

void TxVueDetailAccueil::RechargerListe()
{
    // The source serves one read at a time. A request made meanwhile is only noted: three calls
    // during a read lead to a single further read, with the SQL as it stands then.
    if (FJetonListe) {
        FRelireListe = true;
        return;
    }
    FSource->DefinirSqlBase(SqlListe());
    // The grid is detached before the source is emptied and handed to the task, so that it cannot
    // ask for rows while another thread fills them. ListeLue attaches it again.
    FGrille->SetSource(nullptr);
    // Pages read on the main connection are let go here, not by the task.
    FSource->Vider();
    FGrille->hide();
    lblVide->hide();
    FCarteListe->SetAttente(true);
    ++FNbLecturesListe;
    std::shared_ptr<TxSourceListe> source = FSource;
    QPointer<TxVueDetailAccueil> moi(this);
    auto jeton = std::make_shared<int32_t>(0);
    FJetonListe = TxTacheFond::Lancer(
        [source, avant = AvantTravail()] {
            if (avant)
                avant(1);
            source->Recharger(0);
            source->NbGroupes();
        },
        [moi, source, jeton](const QString& erreur) {
            if (moi && moi->FJetonListe == *jeton)
                moi->ListeLue(erreur);
        });
    *jeton = FJetonListe;
}

// The token must be cleared first: otherwise the RechargerListe at the end would believe a read is
// still running and only note the request again.
void TxVueDetailAccueil::ListeLue(const QString& erreur)
{
    FJetonListe = 0;
    FCarteListe->SetAttente(false);
    // A failed read may have left part of its rows; they are dropped, and the count is forced to 0
    // below instead of being asked of the source.
    if (!erreur.isEmpty())
        FSource->Vider();
    FGrille->SetSource(FSource.get());
    FGrille->Reprendre();
    const int n = erreur.isEmpty() ? FSource->NbLignes() : 0;
    FGrille->setVisible(n > 0);
    lblVide->setVisible(n == 0);
    if (FRelireListe) {
        FRelireListe = false;
        RechargerListe();
    }
}

// ----- Charts, filters, clicks ---------------------------------------------------

QString TxVueDetailAccueil::DeviseSociete()
{
    const QString d = Rogner(Session().Societe().Devise);
    return d.isEmpty() ? QStringLiteral("EUR") : d;
}

void TxVueDetailAccueil::PoserBarres(const QVector<Monnaie>& valeurs, const QStringList& libelles)
{
    // Absolute values, so that amounts of opposite sign do not cancel: 100 and -100 give 200 and
    // the bars are drawn. Only a series made of zeros, or an empty one, clears the chart.
    double somme = 0;
    for (const Monnaie& v : valeurs)
        somme += std::abs(v.VersDouble());
    if (somme == 0)
        FBarres->Definir({}, {}, DeviseSociete());
    else
        FBarres->Definir(valeurs, libelles, DeviseSociete());
}

void TxVueDetailAccueil::PoserAnneau(const QVector<TxPart>& parts, const QString& centre, const QString& sousCentre,
                                     const QVector<TColor>& couleurs)
{
    if (parts.isEmpty()) {
        FAnneau->Definir({}, {}, {});
        return;
    }
    QVector<TxPartGraphique> g;
    for (int i = 0; i < parts.size(); ++i)
        g.append({parts[i].Affiche(), parts[i].Montant.VersDouble(),
                  couleurs.size() == parts.size() ? couleurs[i] : CouleurPart(i, int(parts.size()))});
    FAnneau->Definir(g, centre, sousCentre);
}

void TxVueDetailAccueil::FiltrerSurPart(const QVector<TxPart>& parts, int index, const QString& expression)
{
    if (index < 0 || index >= parts.size())
        return;
    // A second click on the same part removes the filter. FFiltreIndex is -1 when there is none,
    // which no valid index can equal.
    if (index == FFiltreIndex) {
        OterFiltrePart();
        RechargerListe();
        return;
    }
    // Saved only while nothing is saved yet: going straight from one part to another would
    // otherwise store the first filter's sentence as the card's own subtitle.
    if (FSousTitreListe.isEmpty())
        FSousTitreListe = FCarteListe->SousTitre();
    FFiltreCond = xFiltrePart(expression, parts, index);
    FFiltreIndex = index;
    FCarteListe->SetSousTitre(parts[index].Id < 1
                                  ? Traduire("Les autres seulement - la même part encore, et tout revient")
                                  : Format(Traduire("Seulement %s - la même part encore, et tout revient"), {parts[index].Libelle}));
    RechargerListe();
}

// Does not read the list again; the callers do so afterwards, through RechargerListe or Charger.
void TxVueDetailAccueil::OterFiltrePart()
{
    FFiltreIndex = -1;
    if (FFiltreCond.isEmpty())
        return;
    FFiltreCond.clear();
    if (!FSousTitreListe.isEmpty())
        FCarteListe->SetSousTitre(FSousTitreListe);
}

void TxVueDetailAccueil::PoserFiltre(const QString& valeur)
{
    // Restores the former value of FPose on leaving, so the change made here does not trigger
    // FiltreChange.
    const QScopedValueRollback<bool> pose(FPose, true);
    FFiltre->SetValeur(valeur);
}

void TxVueDetailAccueil::ClicAnneau(int index)
{
    if (index >= 0)
        PartCliquee(index);
}

void TxVueDetailAccueil::ClicAction() { ExecuterAction(); }

void TxVueDetailAccueil::OuvrirDocument(const QString& cle)
{
    TxCibleDocument c;
    // No right is tested here: the key of the right goes to the hook along with the sheet and the
    // record.
    if (!xCibleDocument(cle, c) || !SurOuvrirFiche)
        return;
    SurOuvrirFiche(c.CleFiche, c.CleEnreg, c.CleDroit);
}

// ----- Entry animation --------------------------------------------------------

void TxVueDetailAccueil::Animer()
{
    // Both charts go back to zero before the layout, so that they are not painted full for an
    // instant. Called during an animation, this starts it over from the beginning.
    FBarres->SetProgression(0);
    FAnneau->SetProgression(0);
    Disposer();
    FDebutAnim = Tic();
    FTimer->start();
}

void TxVueDetailAccueil::PasAnimation()
{
    // Progress follows the clock, not the number of ticks, so late ticks skip ahead and the
    // duration holds. The cubic curve is fast at first, then slows: at 275 ms p is 0.5 and q is
    // 0.875.
    const double t = double(Tic() - FDebutAnim) / DureeAnimation;
    const double p = std::min(1.0, t);
    const double q = 1 - std::pow(1 - p, 3);
    FBarres->SetProgression(q);
    FAnneau->SetProgression(q);
    // Tested after the charts are set, so the last step leaves them at exactly 1 before the timer
    // stops.
    if (p >= 1)
        FTimer->stop();
}

} // namespace zov
