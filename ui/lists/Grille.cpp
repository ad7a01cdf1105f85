/*
 * Runs the list grid: it follows a source whose keys arrive in pieces, keeps a current row and a
 * selection over them, and turns keys, mouse and wheel into moves. A refresh restarts the source's
 * reading; a timer then ticks through TicLecture until keys, pages and totals are in, and
 * PlacerApresLecture settles the current row after each slice of keys. Two numberings coexist:
 * source rows (current row, anchor) and displayed ranks (first visible row, hovered row), which
 * MajAffichage joins when grouping adds headers and folds rows away. Changes to what fits on
 * screen go through ReglerBarres, because the zones are computed from which bars are shown. The
 * source is not owned: a hook on it makes the grid forget it when it is freed.
 */
#include "ui/lists/Grille.h"

#include "core/Connexion.h"
#include "core/Langue.h"
#include "core/Reconnexion.h"
#include "ui/foundation/Sections.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <limits>

namespace zov {

namespace {

// How long a refresh waits for the first keys of its background reader
// before the grid paints without them: a tenth of a second, unnoticed.
constexpr int AttentePremieresLignesMs = 100;
// Keys that have not started by then come from a sort (twenty thousand
// names take longer): they arrive at once once sorted, and the refresh
// waits a little longer for all of them, the window still answering
// within two tenths.
constexpr int AttenteTriMs = 60;
// Then the keys that still come are painted at most once more in that
// time, at the end: the footer's floor need not move under the eyes.
constexpr int RetenuePeintureMs = 300;

} // namespace

TxGrilleListe::TxGrilleListe(QWidget* parent) : QWidget(parent)
{
    // Qt no longer clears the background before a paint, so the painting has to cover the whole
    // area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events would come only with a button held and the hovered row would
    // never follow the mouse.
    setMouseTracking(true);
    resize(600, 400);
    MessageVide = Traduire(QStringLiteral("Aucune ligne ne correspond aux critères."));
    NomLigne = QStringLiteral("ligne");
    NomLignes = QStringLiteral("lignes");

    const int epaisseur = TZov_Barre::Epaisseur(PixelsParPouce(this));
    FBarreV = new TZov_Barre(this);
    FBarreV->resize(epaisseur, 10);
    FBarreV->hide();
    // The bar only asks for a position: SetPremiereLigne clamps it, then hands the accepted value
    // back through ReglerBarres.
    FBarreV->OnChange = [this](QObject*) { SetPremiereLigne(FBarreV->Position()); };
    FBarreH = new TZov_Barre(this);
    FBarreH->SetOrientation(TxOrientationBarre::obHorizontale);
    FBarreH->resize(10, epaisseur);
    FBarreH->hide();
    FBarreH->OnChange = [this](QObject*) { SetDecalageX(FBarreH->Position()); };
    FPied = CreerPied();

    FEditFiltre = new QLineEdit(this);
    FEditFiltre->setFrame(false);
    FEditFiltre->hide();
    // Sends the editor's keys and its loss of focus through eventFilter before the editor handles
    // them itself.
    FEditFiltre->installEventFilter(this);
    QPalette pal = FEditFiltre->palette();
    pal.setColor(QPalette::Base, VersQColor(Couleurs().Surface));
    pal.setColor(QPalette::Text, VersQColor(Couleurs().Texte));
    FEditFiltre->setPalette(pal);
}

TxGrilleListe::~TxGrilleListe()
{
    // The source may outlive the grid, and its hook captures this grid, so the hook has to go
    // first.
    ArreterMinuterie();
    OterCrochet();
}

// ----- Source and reading ------------------------------------------------------

void TxGrilleListe::SetSource(TxSourceListe* source)
{
    // Setting the same source again keeps the scroll position, the selection and the folded
    // groups.
    if (source == FSource)
        return;
    ArreterMinuterie();
    // Has to run before FSource changes, since it clears the hook of the source FSource points to;
    // later, the old source would keep a callback into this grid.
    OterCrochet();
    FermerEditeurFiltre(false);
    FSource = source;
    // The hook stays while the source is attached: a source freed at any
    // moment is forgotten, never reached again.
    PoserCrochet();
    // Row numbers, the anchor and the folded paths only have a meaning in the old source, so none
    // of them is carried over.
    FPremiereLigne = 0;
    FDecalageX = 0;
    FLigneCourante = -1;
    FAncre = -1;
    FReplis.clear();
    FAffichage.clear();
    FRangAffiche.clear();
    FGenerationAffichage = -1;
    ToutDeselectionner();
    ReglerBarres();
    update();
}

void TxGrilleListe::SetRegles(TxListeRegles* regles)
{
    FRegles = regles;
    update();
}

void TxGrilleListe::PoserCrochet()
{
    // FCrochetPose keeps the hook from being set twice and tells OterCrochet whether there is one
    // to clear.
    if (!FSource || FCrochetPose)
        return;
    FSource->AvantLiberation = [this](TxSourceListe& s) { SourceLiberee(s); };
    FCrochetPose = true;
}

void TxGrilleListe::OterCrochet()
{
    if (FSource && FCrochetPose)
        FSource->AvantLiberation = nullptr;
    FCrochetPose = false;
}

void TxGrilleListe::SourceLiberee(TxSourceListe& source)
{
    // A source that is no longer the attached one changes nothing here.
    if (&source != FSource)
        return;
    if (FMinuterieLecture)
        FMinuterieLecture->stop();
    // Only the flag is dropped: the hook is the very callback now running, so it is not cleared
    // from inside.
    FCrochetPose = false;
    // Forgotten before the editor is closed and the bars are set: both go through code that tests
    // FSource and would otherwise question a source being freed. The selected keys may stay in the
    // set, since NbSelection and ClesSelectionnees answer empty without a source.
    FSource = nullptr;
    FLigneCourante = -1;
    FAffichage.clear();
    FRangAffiche.clear();
    FGenerationAffichage = -1;
    FermerEditeurFiltre(false);
    ReglerBarres();
    update();
}

bool TxGrilleListe::LectureEnCours() const { return FSource && FSource->LectureEnCours(); }

bool TxGrilleListe::MinuterieActive() const { return FMinuterieLecture && FMinuterieLecture->isActive(); }

// Reads the source again and puts the current row back on a key, not on a number, because rows can
// move between two readings. The key sought is, in order: the one asked for, one asked for earlier
// and still awaited, or the current row's own.
void TxGrilleListe::Rafraichir(const QString& cleVoulue)
{
    if (!FSource)
        return;
    QString cle;
    // The current row may lie past the keys read so far, where there is no key to take.
    if (FLigneCourante >= 0 && FLigneCourante < FSource->NbLignesLues())
        cle = FSource->Cle(FLigneCourante);
    // With C7 current and C42 asked for, C42 is sought and C7 kept as the fallback: if the list
    // turns out not to hold C42, the grid returns to C7.
    if (!cleVoulue.isEmpty()) {
        FCleImposee = true;
        FCleRepli = cle;
        cle = cleVoulue;
    } else if (FCleImposee && !FCleAttendue.isEmpty()) {
        // A second reading before the first found the key asked: still
        // that one.
        cle = FCleAttendue;
    } else if (!FCleTenue.isEmpty() && cle == FCleTenue) {
        // The record asked is still current, wherever it stands.
        FCleImposee = true;
        FCleRepli.clear();
    } else {
        FCleImposee = false;
        FCleRepli.clear();
        FCleTenue.clear();
    }
    // A refresh ends the run to the last row that the End key may have started.
    FSuivreFin = false;
    FSource->RechargerEnFond(FPremieresLignes);
    // A list that answers at once paints its rows the first time, not an
    // empty grid then its rows; a slower one shows them as they come.
    if (FSource->LectureEnFond()) {
        // At worst the two waits add up to 100 + 60 = 160 ms; the second is made only when not a
        // single key came during the first.
        FSource->AttendrePremieresCles(FPremieresLignes, AttentePremieresLignesMs);
        if (FSource->LectureEnFond() && FSource->NbLignesLues() == 0)
            FSource->AttendrePremieresCles(std::numeric_limits<int>::max(), AttenteTriMs);
        // Starts the clock that lets TicLecture hold back repaints while the rest of the keys come
        // in.
        FRetenue.start();
    }
    // The order and the groups may have changed, so the display map is marked stale.
    FGenerationAffichage = -1;
    if (FSource->LectureEnFond()) {
        AttendreCle(cle);
    } else {
        // The reading is already over: the key is looked for at once in the complete list, with no
        // tick to wait for.
        FCleAttendue.clear();
        RetrouverCle(cle, FCleRepli);
        // Held only when the asked key itself was found, not its fallback. While that record stays
        // current, the next refresh treats it again as asked for and follows it wherever it lands.
        FCleTenue = FCleImposee && FLigneCourante >= 0 && FSource->Cle(FLigneCourante) == cle ? cle : QString();
        FCleImposee = false;
        FCleRepli.clear();
    }
}

void TxGrilleListe::Reprendre() { RetrouverCle(CleCourante()); }

// Clears the current row and the scroll position, then leaves it to the ticks to find the key
// among the rows as they arrive.
void TxGrilleListe::AttendreCle(const QString& cle)
{
    FCleAttendue = cle;
    FLignesPeintes = false;
    // The search for the key starts over at row 0; each tick then resumes where the last one
    // stopped.
    FRechercheDepuis = 0;
    FLigneCourante = -1;
    FPremiereLigne = 0;
    // A list that ends empty goes from -1 to -1, which looks like no change: this flag still gets
    // it announced once.
    FLigneAAnnoncer = true;
    ReglerBarres();
    update();
    SuivreLecture();
}

// Looks for the key in the list, then for the fallback, and otherwise takes the first row, or -1
// when there is none.
void TxGrilleListe::RetrouverCle(const QString& cle, const QString& repli)
{
    if (!FSource)
        return;
    int ligne = cle.isEmpty() ? -1 : FSource->IndexDeCle(cle);
    if (ligne < 0 && !repli.isEmpty())
        ligne = FSource->IndexDeCle(repli);
    if (ligne < 0) {
        FLigneCourante = FSource->NbLignesLues() > 0 ? 0 : -1;
        FPremiereLigne = 0;
        // Called with -1 as well, so that a listener learns that no row is current.
        if (OnLigneChangee)
            OnLigneChangee(this, FLigneCourante);
    } else {
        FLigneCourante = ligne;
        RendreVisible(ligne);
    }
    BornerPremiereLigne();
    ReglerBarres();
    update();
    SuivreLecture();
}

// Keeps the timer in step with the source. A reading that stops while the timer still runs is the
// end of that reading, which is why OnLectureFinie is called there and not each time this method
// finds nothing to read.
void TxGrilleListe::SuivreLecture()
{
    const bool lit = FSource && (FSource->LectureEnCours() || FSource->PageEnCours());
    if (!lit && MinuterieActive()) {
        FMinuterieLecture->stop();
        // Noted before ReglerBarres: a bar that appears or goes changes the width or height of
        // every zone, and repainting the footer alone would leave the old rows in place.
        const bool barreV = FBarreV->isHidden(), barreH = FBarreH->isHidden();
        ReglerBarres();
        // Rows painted that stay where they are: the end of the reading
        // changes the count under them alone.
        if (FLignesPeintes && FSource && FSource->NbLignesLues() > 0 && !Regroupe() && !FVueRetenue &&
            barreV == FBarreV->isHidden() && barreH == FBarreH->isHidden())
            FPied->update();
        else
            update();
        FVueRetenue = false;
        if (OnLectureFinie)
            OnLectureFinie(this);
        // Totals asked for while the keys came, still on their reader: the
        // next ticks take them.
        if (FSource && FSource->TotauxEnCours())
            DemarrerMinuterie();
        return;
    }
    if (lit) {
        DemarrerMinuterie();
    } else if (FMinuterieLecture) {
        FMinuterieLecture->stop();
    }
}

void TxGrilleListe::DemarrerMinuterie()
{
    // Made at the first need and owned by the grid, so it goes away with it.
    if (!FMinuterieLecture) {
        FMinuterieLecture = new QTimer(this);
        FMinuterieLecture->setInterval(1);
        connect(FMinuterieLecture, &QTimer::timeout, this, [this] { TicLecture(); });
    }
    if (!FMinuterieLecture->isActive())
        FMinuterieLecture->start();
}

void TxGrilleListe::ArreterMinuterie()
{
    if (FMinuterieLecture)
        FMinuterieLecture->stop();
}

void TxGrilleListe::TicLecture()
{
    // FTicEnCours is set only around LireSuite: a tick arriving during that call would start a
    // second read inside the first.
    if (FTicEnCours)
        return;
    // A page read in the background shows once it is there.
    if (FSource && FSource->PageEnCours() && FSource->PrendrePage())
        update();
    if (FSource && FSource->LectureEnCours()) {
        // Totals asked for while the keys still come show once they are there.
        if (FSource->TotauxEnCours() && FSource->PrendreTotaux())
            update();
        // Keys that land below the view change nothing it shows but the
        // footer's floor: the grid is painted again only when what it
        // shows changed.
        const int luesAvant = FSource->NbLignesLues();
        // What the view depends on is noted before the slice is read, then compared after it to
        // choose between a full repaint, the footer alone, or nothing.
        const int courante = FLigneCourante, premiere = FPremiereLigne;
        const bool barreV = FBarreV->isHidden(), barreH = FBarreH->isHidden();
        QString piedAvant, droite;
        TextesPied(piedAvant, droite);
        FTicEnCours = true;
        try {
            FSource->LireSuite(30);
        } catch (...) {
            // Reset before anything else: left set, it would make every later tick return at once
            // and the list would never be read further.
            FTicEnCours = false;
            ArreterMinuterie();
            // The awaited key and the run to the end are given up before Reprendre, which settles
            // on the current key or the first row; the error then goes on to the caller.
            FCleAttendue.clear();
            FSuivreFin = false;
            Reprendre();
            throw;
        }
        FTicEnCours = false;
        PlacerApresLecture();
        ReglerBarres();
        QString pied;
        TextesPied(pied, droite);
        // True when the new keys fill rows in view, the one cut by the bottom edge included (the +
        // 1). With 20 visible rows from rank 0, going from 15 to 40 keys counts, as 15 < 21; going
        // from 40 to 70 does not.
        const bool vueTouchee = luesAvant < FPremiereLigne + LignesVisibles() + 1 && FSource->NbLignesLues() != luesAvant;
        // What the rows show, and what only the footer does: a key read
        // below the view changes the count alone, whose strip is repainted
        // alone, the rows painted once.
        bool vue = (!FLignesPeintes && FSource->NbLignesLues() > 0) || vueTouchee || courante != FLigneCourante ||
                   premiere != FPremiereLigne || barreV != FBarreV->isHidden() || barreH != FBarreH->isHidden() || Regroupe();
        bool peindre = vue || !FSource->LectureEnCours() || pied != piedAvant;
        // Shown rows, a count still coming: painted again at the end, or
        // once the wait is over.
        if (FRetenue.isValid()) {
            // Painting waits only while keys are coming, within 300 ms of the refresh, with rows
            // already there before this slice and neither the current row nor the scroll moved.
            const bool attente = FSource->LectureEnCours() && FRetenue.elapsed() < RetenuePeintureMs && luesAvant > 0 &&
                                 courante == FLigneCourante && premiere == FPremiereLigne;
            if (attente) {
                // Remembers a held change of the rows, so that the delayed paint covers them and
                // not just the footer.
                FVueRetenue = FVueRetenue || vue;
                peindre = false;
            } else {
                // The hold serves once per refresh; later ticks go back to the ordinary test
                // above.
                FRetenue.invalidate();
                vue = vue || FVueRetenue;
                FVueRetenue = false;
                peindre = true;
            }
        }
        if (peindre && vue)
            update();
        else if (peindre)
            FPied->update();
        // Stops the timer and announces the end if this slice was the last one.
        SuivreLecture();
        return;
    }
    // The page is still on its way: the timer keeps running and the next tick looks again.
    if (FSource && FSource->PageEnCours())
        return;
    if (!FSource || !FSource->TotauxEnCours()) {
        SuivreLecture();
        return;
    }
    // Totals alone remained; once taken, nothing is left to tick for.
    if (FSource->PrendreTotaux()) {
        ArreterMinuterie();
        update();
    }
}

// Settles the current row after a slice of keys. The order counts: a provisional first row, then
// the awaited key, then the run to the end, which overrides both, and last a single announcement
// of the result.
void TxGrilleListe::PlacerApresLecture()
{
    const int avant = FLigneCourante;
    const int lues = FSource->NbLignesLues();
    const bool lit = FSource->LectureEnCours();
    if (avant >= 0 && lues == 0) {
        FLigneCourante = -1;
        FPremiereLigne = 0;
    }
    // The first row is current provisionally, until the awaited key turns up.
    if (FLigneCourante < 0 && lues > 0)
        FLigneCourante = 0;
    if (!FCleAttendue.isEmpty()) {
        // A current row beyond 0, or a scrolled view, means the user has moved while the keys
        // came: the awaited key is dropped instead of pulling them back. Row 0 does not count,
        // being the provisional one.
        if (avant > 0 || FPremiereLigne > 0) {
            FCleAttendue.clear();
            FCleImposee = false;
        } else {
            const int trouvee = FSource->IndexDeCleLue(FCleAttendue, FRechercheDepuis);
            if (trouvee >= 0) {
                FCleAttendue.clear();
                // Once the rows are shown, the row is taken only where it
                // stands in view: the view never jumps under the eyes;
                // a record the person just created is taken wherever.
                if (FCleImposee || !FLignesPeintes || trouvee < FPremiereLigne + LignesVisibles()) {
                    FLigneCourante = trouvee;
                    RendreVisible(trouvee);
                }
                FCleTenue = FCleImposee ? FSource->Cle(trouvee) : QString();
                FCleImposee = false;
            } else {
                // Keys already compared are not compared again: after 500 rows without a match,
                // the next search begins at row 500.
                FRechercheDepuis = lues;
                // The search ends when the reading does, or as soon as rows have been painted if
                // the key was merely the former current row; a key asked for is sought to the last
                // row.
                if (!lit || (FLignesPeintes && !FCleImposee)) {
                    FCleAttendue.clear();
                    // Never in the list (filtered out): the row held before.
                    const int repli = FCleImposee && !FCleRepli.isEmpty() ? FSource->IndexDeCleLue(FCleRepli) : -1;
                    if (repli >= 0) {
                        FLigneCourante = repli;
                        RendreVisible(repli);
                    }
                    FCleImposee = false;
                }
            }
        }
    }
    // After End during a background reading, the current row stays on the last key read, slice
    // after slice, until the reading is over.
    if (FSuivreFin) {
        if (lues > 0) {
            FLigneCourante = lues - 1;
            RendreVisible(FLigneCourante);
        }
        if (!lit)
            FSuivreFin = false;
    }
    if (FLigneCourante != avant || (FLigneAAnnoncer && FLigneCourante < 0 && !lit)) {
        FLigneAAnnoncer = false;
        if (OnLigneChangee)
            OnLigneChangee(this, FLigneCourante);
    }
}

// ----- Options -----------------------------------------------------------------

void TxGrilleListe::SetColonnesFigees(int v)
{
    v = std::max(0, v);
    if (v == FColonnesFigees)
        return;
    FColonnesFigees = v;
    // The offset applies only to the columns after the frozen ones; with another split it would
    // hide other columns, so it goes back to zero.
    FDecalageX = 0;
    ReglerBarres();
    update();
}

void TxGrilleListe::SetAvecFiltre(bool v)
{
    if (v == FAvecFiltre)
        return;
    // The editor is closed while its row still exists; otherwise it would stay open over a strip
    // that is gone.
    if (!v)
        FermerEditeurFiltre(false);
    FAvecFiltre = v;
    ReglerBarres();
    update();
}

void TxGrilleListe::SetAvecBandeau(bool v)
{
    if (v == FAvecBandeau)
        return;
    // The filter row sits under this strip and moves with it, so an open editor would no longer
    // lie over its column.
    FermerEditeurFiltre(true);
    FAvecBandeau = v;
    ReglerBarres();
    update();
}

void TxGrilleListe::SetAvecTotaux(bool v)
{
    if (v == FAvecTotaux)
        return;
    FAvecTotaux = v;
    ReglerBarres();
    update();
}

void TxGrilleListe::SetAvecPied(bool v)
{
    if (v == FAvecPied)
        return;
    FAvecPied = v;
    ReglerBarres();
    update();
}

void TxGrilleListe::SetAvecZebrage(bool v)
{
    if (v == FAvecZebrage)
        return;
    FAvecZebrage = v;
    update();
}

void TxGrilleListe::SetAvecQuadrillage(bool v)
{
    if (v == FAvecQuadrillage)
        return;
    FAvecQuadrillage = v;
    update();
}

void TxGrilleListe::SetLignesParEnregistrement(int v)
{
    v = std::clamp(v, 1, 2);
    if (v == FLignesParEnregistrement)
        return;
    FLignesParEnregistrement = v;
    ReglerBarres();
    update();
}

// ----- Geometry ------------------------------------------------------------------

int TxGrilleListe::E(int v) const { return Echelle(v, PixelsParPouce(this)); }

// The area left by the scroll bars. It asks isHidden because isVisible is also false for as long
// as the window itself is not shown, which would give wrong sizes before the first display.
QRect TxGrilleListe::ZoneClient() const
{
    int l = width(), h = height();
    if (!FBarreV->isHidden())
        l -= FBarreV->width();
    if (!FBarreH->isHidden())
        h -= FBarreH->height();
    return QRect(0, 0, std::max(0, l), std::max(0, h));
}

QRect TxGrilleListe::ZoneBandeau() const
{
    return QRect(0, 0, ZoneClient().width(), FAvecBandeau ? E(30) : 0);
}

QRect TxGrilleListe::ZoneEnTete() const
{
    const QRect b = ZoneBandeau();
    return QRect(0, b.height(), b.width(), E(32));
}

QRect TxGrilleListe::ZoneFiltres() const
{
    const QRect t = ZoneEnTete();
    return QRect(0, t.y() + t.height(), t.width(), FAvecFiltre ? E(26) : 0);
}

QRect TxGrilleListe::ZonePied() const
{
    const QRect c = ZoneClient();
    const int h = FAvecPied ? E(26) : 0;
    return QRect(0, c.height() - h, c.width(), h);
}

QRect TxGrilleListe::ZoneTotaux() const
{
    const QRect p = ZonePied();
    const int h = FAvecTotaux ? E(27) : 0;
    return QRect(0, p.y() - h, p.width(), h);
}

// What is left between the strips stacked from the top and those stacked from the bottom. At scale
// one, 400 high with every strip on and no horizontal bar: 30 + 32 + 26 = 88 at the top, 400 - 26
// - 27 = 347 at the bottom, so 259 for the rows, or 10 whole rows of 24.
QRect TxGrilleListe::ZoneDonnees() const
{
    const QRect f = ZoneFiltres();
    const int haut = f.y() + f.height();
    // In a window too low for its strips the height falls to zero, never below.
    const int bas = std::max(haut, ZoneTotaux().y());
    return QRect(0, haut, ZoneClient().width(), bas - haut);
}

int TxGrilleListe::HauteurLigne() const { return E(24) * FLignesParEnregistrement; }

// Counts whole rows only; a row cut by the bottom edge is not included, though LigneSous still
// finds it.
int TxGrilleListe::LignesVisibles() const { return std::max(0, ZoneDonnees().height() / std::max(1, HauteurLigne())); }

int TxGrilleListe::Marge() const { return E(20); }

int TxGrilleListe::LargeurColonne(int visible) const
{
    const TxColonneListe* c = FSource ? FSource->ColonneVisible(visible) : nullptr;
    return c ? E(c->Largeur) : 0;
}

int TxGrilleListe::LimiteFigee() const
{
    int x = Marge();
    if (!FSource)
        return x;
    const int n = std::min(FColonnesFigees, FSource->NbColonnesVisibles());
    for (int i = 0; i < n; ++i)
        x += LargeurColonne(i);
    return x;
}

int TxGrilleListe::LargeurTotale() const
{
    int x = Marge();
    if (!FSource)
        return x;
    const int n = FSource->NbColonnesVisibles();
    for (int i = 0; i < n; ++i)
        x += LargeurColonne(i);
    return x;
}

// The left edge of a column on screen; only those after the frozen ones shift. At scale one, with
// widths 100 and 80, one frozen column and an offset of 30, the first starts at 20 and the second
// at 20 + 100 - 30 = 90, partly under the frozen one, which ends at 120.
int TxGrilleListe::GaucheColonne(int visible) const
{
    int x = Marge();
    for (int i = 0; i < visible; ++i)
        x += LargeurColonne(i);
    if (visible >= FColonnesFigees)
        x -= FDecalageX;
    return x;
}

// Gives a displayed rank, not a source row: LigneDeAffichage or GroupeDeAffichage says what stands
// there. It is -1 outside the data area and under the last row.
int TxGrilleListe::LigneSous(int y)
{
    const QRect d = ZoneDonnees();
    if (y < d.y() || y >= d.y() + d.height())
        return -1;
    const int r = FPremiereLigne + (y - d.y()) / std::max(1, HauteurLigne());
    return r >= NbLignesAffichees() ? -1 : r;
}

// ----- Display map ------------------------------------------------------------------

void TxGrilleListe::MajAffichage()
{
    if (!FSource || FSource->Regroupement().isEmpty()) {
        FAffichage.clear();
        FRangAffiche.clear();
        return;
    }
    const int g = FSource->NbGroupes();
    // The maps are rebuilt only when the source's generation has moved on, as nearly every method
    // here passes through this one.
    if (FGenerationAffichage == FSource->Generation())
        return;
    FGenerationAffichage = FSource->Generation();
    FAffichage.clear();
    FRangAffiche.clear();
    if (g == 0)
        return;
    const int n = FSource->NbLignes();
    FRangAffiche.fill(-1, n);
    FAffichage.reserve(n + g);
    const int niveaux = int(FSource->Regroupement().size());
    int sauter = -1;
    for (int k = 0; k < g; ++k) {
        const TxGroupeListe gr = FSource->Groupe(k);
        // sauter is the level of the folded group being passed over: deeper groups are skipped
        // until one of the same level or an outer one comes.
        if (sauter >= 0 && gr.Niveau <= sauter)
            sauter = -1;
        if (sauter >= 0)
            continue;
        FAffichage.append(~k);
        if (FReplis.contains(gr.Chemin)) {
            sauter = gr.Niveau;
        } else if (gr.Niveau + 1 == niveaux) {
            // Only the innermost groups list their rows; an outer group covers the same ones,
            // which would otherwise appear twice.
            for (int j = gr.Debut; j <= gr.Fin && j < n; ++j) {
                FRangAffiche[j] = int(FAffichage.size());
                FAffichage.append(j);
            }
        }
    }
}

// Without groups this is the number of keys read so far, so it grows during a reading.
int TxGrilleListe::NbLignesAffichees()
{
    if (!FSource)
        return 0;
    MajAffichage();
    return FAffichage.isEmpty() ? FSource->NbLignesLues() : int(FAffichage.size());
}

bool TxGrilleListe::Regroupe()
{
    MajAffichage();
    return !FAffichage.isEmpty();
}

int TxGrilleListe::LigneDeAffichage(int affichee)
{
    if (affichee < 0 || affichee >= NbLignesAffichees())
        return -1;
    if (FAffichage.isEmpty())
        return affichee;
    return FAffichage[affichee] >= 0 ? FAffichage[affichee] : -1;
}

int TxGrilleListe::GroupeDeAffichage(int affichee)
{
    if (affichee < 0 || affichee >= NbLignesAffichees() || FAffichage.isEmpty())
        return -1;
    return FAffichage[affichee] < 0 ? ~FAffichage[affichee] : -1;
}

// -1 also for a row inside a folded group: it exists but has no place on screen.
int TxGrilleListe::AffichageDeLigne(int ligne)
{
    if (!FSource)
        return -1;
    MajAffichage();
    if (FAffichage.isEmpty())
        return ligne >= 0 && ligne < FSource->NbLignesLues() ? ligne : -1;
    return ligne >= 0 && ligne < FRangAffiche.size() ? FRangAffiche[ligne] : -1;
}

void TxGrilleListe::BasculerGroupe(int groupe)
{
    if (!FSource || groupe < 0 || groupe >= FSource->NbGroupes())
        return;
    // Folds are kept by path and not by number, so they still apply when a refresh renumbers the
    // groups.
    const QString chemin = FSource->Groupe(groupe).Chemin;
    if (!FReplis.remove(chemin))
        FReplis.insert(chemin);
    // Folding does not change the source's generation, so the map has to be marked stale by hand.
    FGenerationAffichage = -1;
    BornerPremiereLigne();
    ReglerBarres();
    update();
}

// ----- Scrolling ------------------------------------------------------------------

void TxGrilleListe::BornerPremiereLigne()
{
    // The maximum is taken last: with 5 rows and room for 10, the minimum gives -5, brought back
    // to 0.
    FPremiereLigne = std::max(0, std::min(FPremiereLigne, NbLignesAffichees() - LignesVisibles()));
}

void TxGrilleListe::SetPremiereLigne(int v)
{
    if (!FSource)
        return;
    v = std::clamp(v, 0, std::max(0, NbLignesAffichees() - LignesVisibles()));
    if (v == FPremiereLigne)
        return;
    FPremiereLigne = v;
    ReglerBarres();
    update();
}

void TxGrilleListe::SetDecalageX(int v)
{
    v = std::clamp(v, 0, std::max(0, LargeurTotale() - ZoneClient().width()));
    if (v == FDecalageX)
        return;
    FDecalageX = v;
    // The editor lies over a column that has just moved. Vertical scrolling leaves the filter row
    // in place and needs no such step.
    FermerEditeurFiltre(true);
    ReglerBarres();
    update();
}

// Scrolls by the least that shows the row: with 10 visible rows from rank 0, rank 12 gives 12 + 1
// - 10 = 3. Bars and repainting are left to the callers, and a folded row changes nothing.
void TxGrilleListe::RendreVisible(int ligne)
{
    const int r = AffichageDeLigne(ligne);
    if (r < 0)
        return;
    if (r < FPremiereLigne)
        FPremiereLigne = r;
    else if (r >= FPremiereLigne + LignesVisibles())
        FPremiereLigne = r + 1 - LignesVisibles();
}

// Sets the bars, then what depends on them. Each bar takes room from the other, so the vertical
// one is set first, then the horizontal one, then the vertical one again if the other appeared or
// went.
void TxGrilleListe::ReglerBarres()
{
    const int epaisseur = TZov_Barre::Epaisseur(PixelsParPouce(this));
    const auto reglerV = [&] {
        const bool v = FBarreV->Regler(NbLignesAffichees(), std::max(1, LignesVisibles()), FPremiereLigne);
        FBarreV->setVisible(v);
    };
    reglerV();
    const bool avantH = !FBarreH->isHidden();
    const int limite = LimiteFigee();
    // Covers only the part that scrolls. For a total of 900, a frozen limit of 120 and a width of
    // 600, the range is 780 and the page 480: the last offset is 300, the same bound as in
    // SetDecalageX.
    const bool h = FBarreH->Regler(std::max(0, LargeurTotale() - limite), std::max(1, ZoneClient().width() - limite),
                                   FDecalageX);
    FBarreH->setVisible(h);
    if (avantH != h)
        reglerV();
    const int hauteurV = height() - (FBarreH->isHidden() ? 0 : epaisseur);
    FBarreV->setGeometry(width() - epaisseur, 0, epaisseur, std::max(0, hauteurV));
    const int largeurH = width() - (FBarreV->isHidden() ? 0 : epaisseur);
    FBarreH->setGeometry(0, height() - epaisseur, std::max(0, largeurH), epaisseur);
    // Read after both bars are settled, since ZonePied depends on whether they are hidden.
    const QRect pied = ZonePied();
    FPied->setGeometry(pied);
    FPied->setVisible(!pied.isEmpty());
    PlacerReessayer();
}

void TxGrilleListe::PlacerReessayer()
{
    // The button belongs only to an empty grid whose server is away; rows already read stay on
    // view without it.
    if (!FSource || !FSource->ServeurAbsent() || FSource->NbLignesLues() > 0) {
        if (FBtReessayer)
            FBtReessayer->hide();
        return;
    }
    if (!FBtReessayer) {
        FBtReessayer = new TZov_Bouton(this);
        FBtReessayer->setObjectName(QStringLiteral("Reessayer"));
        FBtReessayer->SetLibelle(Traduire(QStringLiteral("Réessayer")));
        FBtReessayer->SetGenre(TxGenreBouton::gbSecondaire);
        // Tried at once when the server answers, otherwise at its return
        // (the shell reads the lists again then).
        FBtReessayer->OnClick = [this](QObject*) {
            TxReconnexion::Relancer();
            if (!TxReconnexion::Perdue(TxConnexion::Instance())) {
                Rafraichir();
                return;
            }
            // The try is said while it runs; the list reads again at the return.
            FBtReessayer->SetLibelle(Traduire(QStringLiteral("Nouvel essai…")));
            FBtReessayer->setEnabled(false);
            // The new caption has another width, so the button is measured and centred again.
            PlacerReessayer();
            // The grid is the timer's context: if it is destroyed within the three seconds, the
            // call is dropped.
            QTimer::singleShot(3000, this, [this] {
                if (!FBtReessayer)
                    return;
                FBtReessayer->SetLibelle(Traduire(QStringLiteral("Réessayer")));
                FBtReessayer->setEnabled(true);
                PlacerReessayer();
            });
        };
    }
    const QRect zone = ZoneDonnees();
    const int l = FBtReessayer->LargeurSouhaitee();
    const int h = FBtReessayer->height();
    FBtReessayer->setGeometry(zone.center().x() - l / 2, zone.center().y() + HauteurLigne(), l, h);
    FBtReessayer->show();
    FBtReessayer->raise();
}

void TxGrilleListe::resizeEvent(QResizeEvent*)
{
    FermerEditeurFiltre(true);
    ReglerBarres();
}

void TxGrilleListe::wheelEvent(QWheelEvent* e)
{
    const int crans = e->angleDelta().y();
    // Only the sign of the turn counts, three rows an event whatever its angle.
    if (crans != 0)
        SetPremiereLigne(FPremiereLigne + (crans < 0 ? 3 : -3));
    e->accept();
}

// ----- Selection ------------------------------------------------------------------

QString TxGrilleListe::CleCourante()
{
    if (!FSource || FLigneCourante < 0)
        return {};
    // The current row may be ahead of the keys read. NbLignes is called here for its effect on the
    // reading, not for its result, and the test is made again after it because the row may still
    // not be there.
    if (FLigneCourante >= FSource->NbLignesLues())
        FSource->NbLignes();
    if (FLigneCourante >= FSource->NbLignesLues())
        return {};
    return FSource->Cle(FLigneCourante);
}

void TxGrilleListe::AllerA(int ligne) { ChoisirLigne(ligne, Qt::NoModifier); }

bool TxGrilleListe::EstSelectionnee(int ligne)
{
    if (!FSource || ligne < 0 || ligne >= FSource->NbLignesLues())
        return false;
    // The selection holds keys, not row numbers, so a row stays selected when a refresh moves it.
    return FSelection.contains(FSource->Cle(ligne));
}

int TxGrilleListe::NbSelection() const { return FSource ? int(FSelection.size()) : 0; }

QStringList TxGrilleListe::ClesSelectionnees() const
{
    return FSource ? QStringList(FSelection.begin(), FSelection.end()) : QStringList();
}

void TxGrilleListe::ToutDeselectionner()
{
    FSelection.clear();
    if (OnSelectionChangee)
        OnSelectionChangee(this);
    update();
}

// Replaces the selection; row numbers out of range are skipped silently, and the current row and
// the anchor stay as they are.
void TxGrilleListe::SelectionnerLignes(const QVector<int>& lignes)
{
    FSelection.clear();
    if (FSource) {
        const int n = FSource->NbLignesLues();
        for (int l : lignes)
            if (l >= 0 && l < n)
                FSelection.insert(FSource->Cle(l));
    }
    if (OnSelectionChangee)
        OnSelectionChangee(this);
    update();
}

// Replaces the selection with the rows between the two, given in either order: 8 and 3 select 3 to
// 8. It needs a source, and leaves calling OnSelectionChangee to its callers.
void TxGrilleListe::SelectionnerPlage(int de, int a)
{
    const int n = FSource->NbLignesLues();
    const int bas = std::max(0, std::min(de, a));
    const int haut = std::min(n - 1, std::max(de, a));
    FSelection.clear();
    for (int i = bas; i <= haut; ++i)
        FSelection.insert(FSource->Cle(i));
}

// A plain choice selects the row alone, Ctrl toggles it, and Shift, which wins over Ctrl, selects
// from the anchor. Shift leaves the anchor in place so that the range can be redone: a click on 3,
// then Shift on 8, then on 5 gives 3 to 8, then 3 to 5.
void TxGrilleListe::ChoisirLigne(int ligne, Qt::KeyboardModifiers shift, bool defiler)
{
    if (!FSource || ligne < 0 || ligne >= FSource->NbLignesLues())
        return;
    if (shift & Qt::ShiftModifier) {
        if (FAncre < 0)
            FAncre = ligne;
        SelectionnerPlage(FAncre, ligne);
    } else if (shift & Qt::ControlModifier) {
        const QString cle = FSource->Cle(ligne);
        if (!FSelection.remove(cle))
            FSelection.insert(cle);
        FAncre = ligne;
    } else {
        FSelection.clear();
        FSelection.insert(FSource->Cle(ligne));
        FAncre = ligne;
    }
    if (ligne != FLigneCourante) {
        FLigneCourante = ligne;
        if (OnLigneChangee)
            OnLigneChangee(this, ligne);
    }
    if (OnSelectionChangee)
        OnSelectionChangee(this);
    if (defiler)
        RendreVisible(ligne);
    ReglerBarres();
    update();
}

// Moves the current row without touching the selection or the anchor, so that Ctrl with the arrows
// can reach a row that Ctrl+Space then toggles.
void TxGrilleListe::DeplacerCourante(int ligne)
{
    if (!FSource || ligne < 0 || ligne >= FSource->NbLignesLues())
        return;
    if (ligne != FLigneCourante) {
        FLigneCourante = ligne;
        if (OnLigneChangee)
            OnLigneChangee(this, ligne);
    }
    RendreVisible(ligne);
    ReglerBarres();
    update();
}

void TxGrilleListe::BasculerCourante()
{
    if (!FSource || FLigneCourante < 0 || FLigneCourante >= FSource->NbLignesLues())
        return;
    const QString cle = FSource->Cle(FLigneCourante);
    if (!FSelection.remove(cle))
        FSelection.insert(cle);
    FAncre = FLigneCourante;
    if (OnSelectionChangee)
        OnSelectionChangee(this);
    update();
}

// ----- Keyboard ------------------------------------------------------------------

void TxGrilleListe::AllerVers(int cible, int sens, Qt::KeyboardModifiers shift)
{
    const int n = NbLignesAffichees();
    if (n == 0)
        return;
    const int t = std::clamp(cible, 0, n - 1);
    int trouvee = -1;
    for (int d : {sens, -sens}) {
        for (int r = t; r >= 0 && r < n; r += d) {
            const int j = LigneDeAffichage(r);
            if (j >= 0) {
                trouvee = j;
                break;
            }
        }
        if (trouvee >= 0)
            break;
    }
    if (trouvee < 0)
        return;
    // Ctrl alone moves without selecting; with Shift as well, the range is extended.
    if ((shift & Qt::ControlModifier) && !(shift & Qt::ShiftModifier))
        DeplacerCourante(trouvee);
    else
        ChoisirLigne(trouvee, shift & Qt::ShiftModifier);
}

bool TxGrilleListe::ToucheLigne(QKeyEvent* e)
{
    const int touche = e->key();
    const Qt::KeyboardModifiers m = e->modifiers();
    // Set before the test for an empty list, so that End pressed before the first key arrives is
    // still remembered. Any other key cancels it.
    if (touche == Qt::Key_End && FSource->LectureEnFond())
        FSuivreFin = true;
    else
        FSuivreFin = false;
    const int n = NbLignesAffichees();
    if (n == 0)
        return false;
    const int c = AffichageDeLigne(FLigneCourante);
    const int base = c < 0 ? 0 : c;
    // The row menu the right button opens, by keyboard too.
    const Qt::KeyboardModifiers mods = m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if ((touche == Qt::Key_Menu && mods == Qt::NoModifier) || (touche == Qt::Key_F10 && mods == Qt::ShiftModifier))
        return OuvrirMenuLigne();
    switch (touche) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (FLigneCourante >= 0 && OnActiverLigne)
            OnActiverLigne(this, FLigneCourante);
        return true;
    case Qt::Key_Escape:
        // With nothing to deselect, Escape is not consumed and goes on to the parent.
        if (FSelection.isEmpty())
            return false;
        ToutDeselectionner();
        return true;
    case Qt::Key_Space:
        if ((m & Qt::ControlModifier) && FLigneCourante >= 0) {
            BasculerCourante();
            return true;
        }
        if ((m & Qt::ShiftModifier) && FLigneCourante >= 0) {
            if (FAncre < 0)
                FAncre = FLigneCourante;
            SelectionnerPlage(FAncre, FLigneCourante);
            if (OnSelectionChangee)
                OnSelectionChangee(this);
            update();
            return true;
        }
        return false;
    case Qt::Key_PageUp:
        AllerVers(base - LignesVisibles(), -1, m);
        return true;
    case Qt::Key_PageDown:
        AllerVers(base + LignesVisibles(), 1, m);
        return true;
    case Qt::Key_Home:
        AllerVers(0, 1, m);
        return true;
    case Qt::Key_End:
        // A reading that does not run in the background is finished here first, so that the last
        // row is the true one. The count is then asked again, n dating from before.
        if (!FSource->LectureEnFond() && FSource->LectureEnCours()) {
            FSource->TerminerLecture();
            SuivreLecture();
        }
        AllerVers(NbLignesAffichees() - 1, -1, m);
        return true;
    case Qt::Key_Up:
        if (c < 0)
            AllerVers(0, 1, m);
        else
            AllerVers(c - 1, -1, m);
        return true;
    case Qt::Key_Down:
        AllerVers(c < 0 ? 0 : c + 1, 1, m);
        return true;
    case Qt::Key_Left:
        SetDecalageX(FDecalageX - E(40));
        return true;
    case Qt::Key_Right:
        SetDecalageX(FDecalageX + E(40));
        return true;
    case Qt::Key_F5:
        Rafraichir();
        return true;
    default:
        return false;
    }
}

void TxGrilleListe::keyPressEvent(QKeyEvent* e)
{
    if (!FSource || !ToucheLigne(e)) {
        // An ignored event goes up to the parent widget, which can give the key its own meaning.
        e->ignore();
        return;
    }
    e->accept();
}

// ----- Mouse on the data area ------------------------------------------------------

void TxGrilleListe::mousePressEvent(QMouseEvent* e)
{
    if (focusPolicy() == Qt::NoFocus || !isEnabled())
        return;
    setFocus(Qt::MouseFocusReason);
    if (!FSource)
        return;
    FSuivreFin = false;
    bool traite = false;
    // Sees the press before the rows do, whatever the button; only a left press it did not handle
    // goes on to choose a row or fold a group.
    AppuiMenus(e, traite);
    if (traite || e->button() != Qt::LeftButton)
        return;
    const int y = int(e->position().y());
    const int r = LigneSous(y);
    if (r < 0)
        return;
    const int j = LigneDeAffichage(r);
    if (j >= 0) {
        FermerEditeurFiltre(true);
        // A row cut by the bottom edge is chosen where it stands: scrolled
        // now, the row under the mouse would change before a second click.
        ChoisirLigne(j, e->modifiers(), false);
        return;
    }
    const int g = GroupeDeAffichage(r);
    if (g >= 0) {
        FermerEditeurFiltre(true);
        BasculerGroupe(g);
    }
}

void TxGrilleListe::mouseDoubleClickEvent(QMouseEvent* e)
{
    const int y = int(e->position().y());
    if (!FSource || y < ZoneDonnees().y() || e->button() != Qt::LeftButton) {
        // Above the rows a double click is two presses (two header clicks).
        mousePressEvent(e);
        return;
    }
    const int r = LigneSous(y);
    // The first press of the double click has already folded or unfolded this group; acting again
    // would undo it.
    if (r >= 0 && GroupeDeAffichage(r) >= 0)
        return;
    if (FLigneCourante >= 0 && OnActiverLigne)
        OnActiverLigne(this, FLigneCourante);
}

void TxGrilleListe::mouseMoveEvent(QMouseEvent* e)
{
    if (!FSource)
        return;
    // A move taken up here does not change the hovered row.
    if (DeplacementMenus(e))
        return;
    const int r = LigneSous(int(e->position().y()));
    // Repaints only when the mouse passes to another row, not at each pixel.
    if (r != FLigneSurvol) {
        FLigneSurvol = r;
        update();
    }
}

void TxGrilleListe::mouseReleaseEvent(QMouseEvent* e)
{
    if (!FSource)
        return;
    RelachementMenus(e);
}

void TxGrilleListe::leaveEvent(QEvent*)
{
    if (FLigneSurvol >= 0 || FPuceSurvol >= 0) {
        FLigneSurvol = -1;
        FPuceSurvol = -1;
        update();
    }
}

void TxGrilleListe::focusInEvent(QFocusEvent*) { update(); }

void TxGrilleListe::focusOutEvent(QFocusEvent*) { update(); }

void TxGrilleListe::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The footer's strip, shown, paints it itself.
    Peindre(p, FPied->isHidden());
}

bool TxGrilleListe::eventFilter(QObject* objet, QEvent* e)
{
    if (objet == FEditFiltre) {
        if (e->type() == QEvent::KeyPress && ToucheEditeur(static_cast<QKeyEvent*>(e)))
            return true;
        if (e->type() == QEvent::FocusOut && FColonneEnFiltre >= 0) {
            // A popup opening over the editor or a switch to another window leaves the entry open;
            // other losses of focus close it.
            const auto raison = static_cast<QFocusEvent*>(e)->reason();
            if (raison != Qt::PopupFocusReason && raison != Qt::ActiveWindowFocusReason)
                QTimer::singleShot(0, this, [this] {
                    // Tested again once control is back in the event loop: by then the editor may
                    // have been closed already or have taken the focus back.
                    if (FColonneEnFiltre >= 0 && !FEditFiltre->hasFocus())
                        FermerEditeurFiltre(true);
                });
        }
    }
    return QWidget::eventFilter(objet, e);
}

// While a filter is being typed, Enter and Escape belong to its editor; a caller can ask here
// before using them itself.
bool TxGrilleListe::VeutTouche(int touche) const
{
    return FColonneEnFiltre >= 0 && (touche == Qt::Key_Return || touche == Qt::Key_Enter || touche == Qt::Key_Escape);
}

} // namespace zov
