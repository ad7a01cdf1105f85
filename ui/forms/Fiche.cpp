/*
 * Provides the common frame of a record form: a banner, an optional header, pages in sections and
 * a footer of commands, which derived forms fill through virtual methods such as Charger, Valider
 * and Ecrire. Ouvrir loads the record with FEnChargement raised, asks for its lock, freezes the
 * controls if needed and refreshes banner and buttons. A user's change reaches MarquerModifiee,
 * and Enregistrer runs its checks in a fixed order before Ecrire. FVerrou, FConsultation and
 * FAvisGenre together say who may edit, and a timer keeps them current. Closing and abandoning
 * dialogs rely on control fingerprints compared with those taken earlier.
 */
#include "ui/forms/Fiche.h"
#include "core/DroitsEnVigueur.h"
#include "ui/forms/AttenteEnregistrement.h"
#include "core/EnregistrementIncertain.h"
#include "ui/forms/BandeauConnexion.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/MessagesErreur.h"

#include "core/Connexion.h"
#include "core/Echecs.h"
#include "core/Format.h"
#include "core/Verrous.h"
#include "core/Langue.h"
#include "core/Postes.h"
#include "core/Preferences.h"
#include "core/Session.h"
#include "data/reference/FormatMonnaie.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Popups.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/TexteRiche.h"
#include "ui/forms/Feuille.h"
#include "ui/forms/Tableau.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>

#include <algorithm>
#include <array>

namespace zov {

namespace {

// Heights for 96 pixels per inch, scaled where they are used: 56 becomes 84 at 144.
constexpr int HauteurBandeau = 56;
constexpr int HauteurPied = 56;

int PppDe(const QWidget* w) { return PixelsParPouce(w); }

// In milliseconds, so five minutes. The value is shared by the forms and read when ArmerBattement
// starts a timer, so a change reaches a running timer at its next arming.
constexpr int BattementParDefaut = 300000;
int& Battement()
{
    static int ms = BattementParDefaut;
    return ms;
}

} // namespace

// Position and size are given for 96 pixels per inch and scaled to the parent. A height of 0 or
// less keeps the control's present height, which is in real pixels already and is not scaled
// again. The geometry is set after setParent, because changing the parent moves a widget to the
// origin.
QWidget* xPlacer(QWidget* controle, QWidget* parent, int x, int y, int largeur, int hauteur)
{
    if (!controle)
        return nullptr;
    controle->setParent(parent);
    const int dpi = PixelsParPouce(parent);
    const int h = hauteur > 0 ? zov::Echelle(hauteur, dpi) : controle->height();
    controle->setGeometry(zov::Echelle(x, dpi), zov::Echelle(y, dpi), zov::Echelle(largeur, dpi), h);
    return controle;
}

// ----- Banner ----------------------------------------------------------------

TxBandeauFiche::TxBandeauFiche(QWidget* parent) : QWidget(parent)
{
    // Qt then does not erase the background before painting, so paintEvent has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves arrive only while a button is down and the cursor would not change
    // over the title.
    setMouseTracking(true);
    resize(width(), HauteurStandard(PixelsParPouce(this)));
}

int TxBandeauFiche::HauteurStandard(int ppp) { return ppp == 96 ? HauteurBandeau : MulDiv(HauteurBandeau, ppp, 96); }

void TxBandeauFiche::SetTitre(const QString& v)
{
    if (v == FTitre)
        return;
    FTitre = v;
    // The field laid over the title still holds the former text, so it is hidden rather than left
    // covering the new one.
    if (FEditTitre)
        FEditTitre->hide();
    update();
}

void TxBandeauFiche::SetSousTitre(const QString& v)
{
    if (v == FSousTitre)
        return;
    FSousTitre = v;
    update();
}

void TxBandeauFiche::SetInfoDroite(const QString& v)
{
    if (v == FInfoDroite)
        return;
    FInfoDroite = v;
    update();
}

void TxBandeauFiche::SetModifiee(bool v)
{
    if (v == FModifiee)
        return;
    FModifiee = v;
    update();
}

void TxBandeauFiche::SetConsultation(bool v)
{
    if (v == FConsultation)
        return;
    FConsultation = v;
    update();
}

void TxBandeauFiche::SetNouvelle(bool v)
{
    if (v == FNouvelle)
        return;
    FNouvelle = v;
    update();
}

void TxBandeauFiche::SetAvis(const QString& v)
{
    if (v == FAvis)
        return;
    FAvis = v;
    // The button is made with the first notice and stays hidden; MontrerAvis gives it its label
    // and action. AvisBouton can therefore be null on a banner that has had no notice.
    if (!FAvisBouton) {
        FAvisBouton = new TZov_Bouton(this);
        FAvisBouton->SetGenre(TxGenreBouton::gbSecondaire);
        FAvisBouton->hide();
    }
    if (FAvis.isEmpty())
        FAvisBouton->hide();
    update();
}

// The zone that reacts to the mouse ends where the title's text ends, not at the banner's edge.
// QRect built from two points includes its last pixel, hence the (1, 1) taken off: 8 to 31 is 23
// pixels high.
QRect TxBandeauFiche::RectTitre() const
{
    const int dpi = PixelsParPouce(this);
    const QFont f = PolicePour(Polices().NomTitre, Polices().TailleTitre, true, dpi);
    const int tw = QFontMetrics(f).horizontalAdvance(FTitre);
    return QRect(QPoint(E(20), E(8)), QPoint(E(20) + std::min(tw, width() - E(40)), E(31)) - QPoint(1, 1));
}

void TxBandeauFiche::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int dpi = PixelsParPouce(this);
    const int W = width(), H = height();
    const TxCouleursTheme& c = Couleurs();
    RemplirRect(p, rect(), c.Surface);
    TracerLigne(p, 0, H - 1, W, H - 1, c.Bordure);

    PreparerPolice(p, Polices().NomTitre, Polices().TailleTitre, true, c.Texte, dpi);
    const int twTitre = LargeurTexte(p, FTitre);
    EcrireTexte(p, FTitre, QRect(QPoint(E(20), E(8)), QPoint(W - E(20), E(31)) - QPoint(1, 1)),
                Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule | ftEllipse);

    // One badge at most is shown: consultation wins over modified, and modified over new.
    if (FConsultation || FModifiee || FNouvelle) {
        const int tw = std::min(twTitre, W - E(80));
        const QRect badge(QPoint(E(20) + tw + E(10), E(12)), QPoint(E(20) + tw + E(10) + E(86), E(28)) - QPoint(1, 1));
        if (FConsultation) {
            RemplirArrondi(p, badge, E(8), c.SurfaceSurvol);
            PreparerPolice(p, Polices().Nom, Polices().TaillePetite, true, c.TexteFaible, dpi);
            EcrireTexte(p, Traduire("consultation"), badge, Qt::AlignCenter | ftLigneSeule);
        } else if (FModifiee) {
            RemplirArrondi(p, badge, E(8), c.AccentPale);
            PreparerPolice(p, Polices().Nom, Polices().TaillePetite, true, c.Accent, dpi);
            EcrireTexte(p, Traduire("modifiée"), badge, Qt::AlignCenter | ftLigneSeule);
        } else {
            RemplirArrondi(p, badge, E(8), c.SurfaceSurvol);
            PreparerPolice(p, Polices().Nom, Polices().TaillePetite, true, c.TexteFaible, dpi);
            EcrireTexte(p, Traduire("nouvelle"), badge, Qt::AlignCenter | ftLigneSeule);
        }
    }

    // Emptied at each paint, so that no rectangle of a past notice is left behind.
    FRectAvis = QRect();
    if (!FAvis.isEmpty()) {
        int L = E(20);
        if (!FSousTitre.isEmpty()) {
            PreparerPolice(p, Polices().Nom, Polices().TaillePetite, false, c.TexteFaible, dpi);
            L = E(20) + LargeurTexte(p, FSousTitre) + E(24);
        }
        const int R = W - E(140);
        PreparerPolice(p, Polices().Nom, Polices().TaillePetite, true, c.Texte, dpi);
        int tw = LargeurTexte(p, FAvis) + E(20);
        const bool bouton = FAvisBouton && !FAvisBouton->isHidden();
        const int bw = bouton ? FAvisBouton->LargeurSouhaitee() + E(8) : 0;
        // The text gives way before the button, down to 60 units, and is then cut with an
        // ellipsis. With W 700, no subtitle, a text of 620 and a button part of 100, the room is
        // 560 - 20 = 540: the text gets 440 and the notice starts at 80, centred.
        if (R - L < tw + bw)
            tw = std::max(R - L - bw, E(60));
        const int x = std::max((W - (tw + bw)) / 2, L);
        FRectAvis = QRect(QPoint(x, E(31)), QPoint(x + tw, E(48)) - QPoint(1, 1));
        const bool alerte = FAvisGenre == 2;
        const TColor teinte = alerte ? c.Alerte : c.Danger;
        RemplirArrondi(p, FRectAvis, E(8), Melanger(c.Surface, teinte, alerte ? 0.25f : 0.22f));
        PreparerPolice(p, Polices().Nom, Polices().TaillePetite, true, teinte, dpi);
        EcrireTexte(p, FAvis, FRectAvis.adjusted(E(8), 0, -E(8), 0), Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule | ftEllipse);
        if (bouton) {
            const QRect b(x + tw + E(8), E(29), FAvisBouton->LargeurSouhaitee(), E(21));
            // Set only when it moved: placing it must not paint again without end.
            if (FAvisBouton->x() != b.x() || FAvisBouton->y() != b.y())
                FAvisBouton->setGeometry(b);
        }
    }
    if (!FSousTitre.isEmpty()) {
        PreparerPolice(p, Polices().Nom, Polices().TaillePetite, false, c.TexteFaible, dpi);
        EcrireTexte(p, FSousTitre, QRect(QPoint(E(20), E(31)), QPoint(W - E(20), E(48)) - QPoint(1, 1)),
                    Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule | ftEllipse);
    }
    if (!FInfoDroite.isEmpty()) {
        PreparerPolice(p, Polices().Nom, Polices().TaillePetite, false, c.TexteFaible, dpi);
        EcrireTexte(p, FInfoDroite, QRect(QPoint(W / 2, E(8)), QPoint(W - E(20), E(48)) - QPoint(1, 1)),
                    Qt::AlignRight | Qt::AlignVCenter | ftLigneSeule | ftEllipse);
    }
}

void TxBandeauFiche::mouseMoveEvent(QMouseEvent* e)
{
    QWidget::mouseMoveEvent(e);
    setCursor(!FTitre.isEmpty() && RectTitre().contains(e->position().toPoint()) ? Qt::IBeamCursor : Qt::ArrowCursor);
}

// A click on the painted title lays a read-only field exactly over it, so that the text can be
// selected and copied. The field is made at the first click and reused.
void TxBandeauFiche::mousePressEvent(QMouseEvent* e)
{
    QWidget::mousePressEvent(e);
    const QPoint pt = e->position().toPoint();
    if (e->button() != Qt::LeftButton || FTitre.isEmpty() || !RectTitre().contains(pt))
        return;
    if (!FEditTitre) {
        FEditTitre = new QLineEdit(this);
        FEditTitre->hide();
        FEditTitre->setFrame(false);
        FEditTitre->setReadOnly(true);
        FEditTitre->setFocusPolicy(Qt::ClickFocus);
        FEditTitre->installEventFilter(this);
    }
    // Colours, font and place are set at every click, since theme, resolution or title may have
    // changed since the last one.
    const int dpi = PixelsParPouce(this);
    QPalette pal = FEditTitre->palette();
    pal.setColor(QPalette::Base, VersQColor(Couleurs().Surface));
    pal.setColor(QPalette::Text, VersQColor(Couleurs().Texte));
    FEditTitre->setPalette(pal);
    const QFont f = PolicePour(Polices().NomTitre, Polices().TailleTitre, true, dpi);
    FEditTitre->setFont(f);
    const QRect r = RectTitre();
    const int h = QFontMetrics(f).height() + 2;
    FEditTitre->setGeometry(r.left(), r.top() + (r.height() - h) / 2, r.width() + E(8), h);
    FEditTitre->setText(FTitre);
    FEditTitre->setCursorPosition(0);
    FEditTitre->show();
    if (window()->isVisible())
        FEditTitre->setFocus(Qt::MouseFocusReason);
    // The click goes on to the field so that caret and selection start where the user clicked.
    QMouseEvent clic(QEvent::MouseButtonPress, FEditTitre->mapFrom(this, pt), e->globalPosition(), e->button(), e->buttons(),
                     e->modifiers());
    QApplication::sendEvent(FEditTitre, &clic);
}

bool TxBandeauFiche::eventFilter(QObject* objet, QEvent* e)
{
    if (objet == FEditTitre) {
        // Leaving the field ends the selection; the event still goes on, as the field needs it for
        // its own focus state.
        if (e->type() == QEvent::FocusOut) {
            FEditTitre->hide();
        } else if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
            FEditTitre->hide();
            return true;
        } else if (e->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
            // Accepting the override makes Qt deliver Escape to the field as a key press instead
            // of letting a shortcut take it. The press is then consumed above, so Escape closes
            // the field and not the form.
            e->accept();
            return true;
        }
    }
    return QWidget::eventFilter(objet, e);
}

// ----- Bar -------------------------------------------------------------------

TxBarreFiche::TxBarreFiche(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(width(), Echelle(56, PixelsParPouce(this)));
}

void TxBarreFiche::SetFilet(TxBordFilet v)
{
    if (v == FFilet)
        return;
    FFilet = v;
    update();
}

void TxBarreFiche::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    RemplirRect(p, rect(), Couleurs().Surface);
    if (FFilet == TxBordFilet::bfHaut)
        TracerLigne(p, 0, 0, width(), 0, Couleurs().Bordure);
    else if (FFilet == TxBordFilet::bfBas)
        TracerLigne(p, 0, height() - 1, width(), height() - 1, Couleurs().Bordure);
}

// ----- Record form -----------------------------------------------------------

namespace {

// A null label leaves the button without text until MajBoutons gives it one. A glyph of 0 means
// none: DisposerBoutons reduces a button to its glyph only when that number is above 0.
TZov_Bouton* BoutonPied(QWidget* pied, const char* libelle, TxGenreBouton genre, int glyphe, bool visible,
                        std::function<void()> clic)
{
    auto* b = new TZov_Bouton(pied);
    if (libelle)
        b->SetLibelle(Traduire(QString::fromUtf8(libelle)));
    b->SetGenre(genre);
    b->SetGlyphe(glyphe);
    b->setVisible(visible);
    b->OnClick = [clic](QObject*) { clic(); };
    return b;
}

} // namespace

TxVueFiche::TxVueFiche(QWidget* parent) : TxVue(parent)
{
    FBandeau = new TxBandeauFiche(this);
    FBtDevise = new TZov_Bouton(FBandeau);
    FBtDevise->SetGenre(TxGenreBouton::gbSecondaire);
    FBtDevise->hide();
    FBtDevise->OnClick = [this](QObject*) { ChoisirDevise(); };
    FPied = new TxBarreFiche(this);
    FPied->SetFilet(TxBordFilet::bfHaut);
    FEntete = new TxBarreFiche(this);
    FEntete->SetFilet(TxBordFilet::bfBas);
    // The header takes no room until DefinirHauteurEntete gives it a height.
    FEntete->resize(FEntete->width(), 0);
    FEntete->hide();
    FSections = new TZov_Sections(this);
    // Showing a page runs the fills that were put off for it.
    FSections->OnPageActive = [this](QWidget* page) { RemplirPage(page); };

    FBtnSupprimer = BoutonPied(FPied, "Supprimer", TxGenreBouton::gbDanger, GlypheSupprimer, true, [this] { Supprimer(); });
    FBtnHistorique = BoutonPied(FPied, "Historique", TxGenreBouton::gbDiscret, GlypheListe, false, [this] { ClicHistorique(); });
    FBtnImprimer = BoutonPied(FPied, "Imprimer", TxGenreBouton::gbDiscret, GlypheImprimer, false, [this] { Imprimer(); });
    FBtnAction = BoutonPied(FPied, nullptr, TxGenreBouton::gbSecondaire, 0, false, [this] { ExecuterAction(); });
    FBtnSecondaire = BoutonPied(FPied, nullptr, TxGenreBouton::gbDiscret, 0, false, [this] { ExecuterSecondaire(); });
    FBtnAnnuler = BoutonPied(FPied, "Annuler les modifications", TxGenreBouton::gbAlerte, GlypheDefaire, false, [this] { Annuler(); });
    FBtnFermer = BoutonPied(FPied, "Fermer", TxGenreBouton::gbSecondaire, 0, true, [this] { Fermer(); });
    FBtnEnregistrer = BoutonPied(FPied, "Enregistrer", TxGenreBouton::gbPrimaire, GlypheEnregistrer, true, [this] { Enregistrer(); });
    FAttenteEnr = new TxAttenteEnregistrement(this);
    FAttenteEnr->OnAbouti = [this](qint64 id) { EnregistrementAbouti(id); };
    FAttenteEnr->OnPasAbouti = [this] {
        MajBoutons();
        MontrerIssueEnregistrement(TxRechercheEnregistrement::TexteRetour(false, FAttenteEnr->ObjetCourant(), false), true);
    };
}

// Virtual calls no longer reach a derived form here, so the release works with the screen and key
// kept in FVerrouEcran and FVerrouCle, not with Cle(). It also swallows its exceptions, which must
// not leave a destructor.
TxVueFiche::~TxVueFiche() { RelacherVerrou(); }

// Zero or a negative value goes back to the default.
void TxVueFiche::DefinirBattementVerrou(int millisecondes)
{
    Battement() = millisecondes > 0 ? millisecondes : BattementParDefaut;
}

// Reads a record, or starts a new one, and puts the whole form in the matching state. Saving,
// cancelling, refreshing and lock changes come back here when the record must be read again. An
// exception from Charger leaves before the lock is asked for and before the state flags are reset.
void TxVueFiche::Ouvrir(const QString& cleEnreg)
{
    // Worked out afresh at each opening, so a read-only state caused by a past lock conflict does
    // not survive. PrendreVerrou may raise it again further down.
    FConsultation = Session().EstOuverte() && !Cle().isEmpty() && !Session().A(Cle(), dModifier);
    ExecuterEnChargement([&] {
        FCle = cleEnreg;
        FIdSourceSupplement = 0;
        // Fills put off for the previous record are dropped before Charger registers its own; run
        // later, they would fill this record's pages with the other's data.
        FRemplissages.clear();
        Charger(cleEnreg);
        // After Charger: a placement may depend on the loaded record (the document kind).
        PreparerSupplement();
        LireSupplement();
    });
    // A new record is told empty by what its controls hold at opening.
    if (EstNouvelle(cleEnreg))
        RemplirTout();
    ApresChargement();
    // The old notice goes before the lock is asked for, because PrendreVerrou may put up a new
    // one.
    EffacerAvis();
    PrendreVerrou(cleEnreg);
    LireDernierJournal();
    // Tested after PrendreVerrou, which turns the form to consultation when someone else holds the
    // record.
    if (FConsultation) {
        FigerControles(this);
        FFigee = true;
    } else if (FFigee) {
        // A lock conflict that ended gives back what it froze, never a field
        // the form shows read-only anyway.
        DefigerControles(this);
        FFigee = false;
    }
    FModifiee = EstNouvelle(cleEnreg);
    FSaisie = false;
    // Fingerprints are kept for a new record alone. They are taken once its pages are filled and
    // its controls frozen, so that NouvelleVide compares with what the user found at opening.
    FEmpreintes.clear();
    if (FModifiee)
        FEmpreintes = Empreintes();
    // A record read whole: the key of a save that landed has served.
    FAttenteEnr->Oublier();
    PreparerAttente();
    MajBandeau();
    MajBoutons();
    if (OnTitreChange)
        OnTitreChange(this);
}

// ----- Lock and change detection ---------------------------------------------

void TxVueFiche::PrendreVerrou(const QString& cle)
{
    // A lock held for another record or screen is given back first, so that a form holds one at a
    // time.
    if (FVerrou && (FVerrouEcran != Cle() || FVerrouCle != cle))
        RelacherVerrou();
    // A record being read only or not yet stored needs no lock.
    if (FConsultation || EstNouvelle(cle) || Cle().isEmpty() || !Session().EstOuverte())
        return;
    try {
        TxVerrouInfo detenteur;
        bool pris = false;
        TxTenuePoste::DansTransaction(Connexion(), [&] { pris = TxVerrous::Prendre(Cle(), cle, detenteur); });
        if (pris) {
            FVerrou = true;
            FVerrouEcran = Cle();
            FVerrouCle = cle;
        } else {
            // Refused: the form opens read-only and the banner names the holder. The caller
            // freezes the controls, as Ouvrir and Enregistrer do after this call.
            FConsultation = true;
            MontrerAvis(1, Format(Traduire("Ouverte par %s"), {detenteur.Libelle()}), Traduire("Ouvrir quand même"));
        }
        // Held, it beats; refused, the same beat asks again, so that a
        // holder whose program died without a word frees the record here.
        ArmerBattement();
    } catch (const std::exception&) {
        // A failing lock never keeps the user from the record.
    }
}

void TxVueFiche::ArmerBattement()
{
    // The timer is made once; the interval is read again at each arming and start() begins a full
    // period anew.
    if (!FTimerVerrou) {
        FTimerVerrou = new QTimer(this);
        connect(FTimerVerrou, &QTimer::timeout, this, [this] { BattreVerrou(); });
    }
    FTimerVerrou->setInterval(Battement());
    FTimerVerrou->start();
}

void TxVueFiche::RelacherVerrou()
{
    if (FTimerVerrou)
        FTimerVerrou->stop();
    if (!FVerrou)
        return;
    // Lowered before the database call, so that the form stops counting on the lock even if the
    // release fails.
    FVerrou = false;
    try {
        TxTenuePoste::DansTransaction(Connexion(), [&] { TxVerrous::Relacher(FVerrouEcran, FVerrouCle); });
    } catch (const std::exception&) {
    }
}

void TxVueFiche::BattreVerrou()
{
    if (!FVerrou) {
        // A banner naming another holder is asked again at each beat: the
        // lock event of a holder that vanished never comes.
        if (FAvisGenre == 1 || FAvisGenre == 3)
            VerrouChange();
        else if (FTimerVerrou)
            FTimerVerrou->stop();
        return;
    }
    // A failed beat is passed over: the timer keeps running and the next one tries again.
    try {
        TxTenuePoste::DansTransaction(Connexion(), [&] { TxVerrous::Battre(FVerrouEcran, FVerrouCle); });
    } catch (const std::exception&) {
    }
}

// Compares the form's idea of the lock with the database. Three cases matter: the form believes it
// holds the lock, it shows another's record (notice 1), or it lost the lock while being edited
// (notice 3). Notices 0 and 2 without a lock need nothing.
void TxVueFiche::VerrouChange()
{
    if (FCle.isEmpty() || Cle().isEmpty() || EstNouvelle(FCle) || !Connexion().EstOuverte())
        return;
    try {
        TxVerrouInfo detenteur;
        if (FVerrou) {
            bool ailleurs = false;
            TxTenuePoste::DansTransaction(Connexion(), [&] { ailleurs = TxVerrous::TenuAilleurs(Cle(), FCle, detenteur); });
            if (!ailleurs)
                return;
            FVerrou = false;
            const QString texte = Format(Traduire("Reprise par %s"), {detenteur.Libelle()});
            // With changes under way the form stays editable, so that nothing typed is lost;
            // VerrouEncoreAMoi stops the save. Without changes it turns read-only at once.
            if (FModifiee) {
                MontrerAvis(3, texte, Traduire("Reprendre le verrou"));
            } else {
                FConsultation = true;
                FigerControles(this);
                FFigee = true;
                MajBandeau();
                MajBoutons();
                MontrerAvis(1, texte, Traduire("Ouvrir quand même"));
            }
            ArmerBattement();
        } else if (FAvisGenre == 1) {
            bool ailleurs = false;
            TxTenuePoste::DansTransaction(Connexion(), [&] { ailleurs = TxVerrous::TenuAilleurs(Cle(), FCle, detenteur); });
            // Still held: the banner is written again, as the holder may be another person by now.
            // Free: the record is read anew, since the holder may have saved it.
            if (ailleurs) {
                MontrerAvis(1, Format(Traduire("Ouverte par %s"), {detenteur.Libelle()}), Traduire("Ouvrir quand même"));
            } else {
                EffacerAvis();
                Ouvrir(FCle);
            }
        } else if (FAvisGenre == 3) {
            // Taken from this form while it was being edited: the changes
            // stay, and the lock comes back once nobody else holds it.
            bool ailleurs = false;
            TxTenuePoste::DansTransaction(Connexion(), [&] { ailleurs = TxVerrous::TenuAilleurs(Cle(), FCle, detenteur); });
            if (ailleurs) {
                MontrerAvis(3, Format(Traduire("Reprise par %s"), {detenteur.Libelle()}), Traduire("Reprendre le verrou"));
                return;
            }
            // Someone else may take the lock between the check above and this call. It is then
            // refused, the notice stays and the next beat asks again.
            bool pris = false;
            TxTenuePoste::DansTransaction(Connexion(), [&] { pris = TxVerrous::Prendre(Cle(), FCle, detenteur); });
            if (pris) {
                FVerrou = true;
                FVerrouEcran = Cle();
                FVerrouCle = FCle;
                EffacerAvis();
                ArmerBattement();
            }
        }
    } catch (const std::exception&) {
    }
}

// Asks before taking a lock from someone, and skips the question when nobody else holds it. A
// failing read counts as nobody; ForcerVerrou, called next, then tells the failure if the database
// is still out of reach.
bool TxVueFiche::ConfirmerReprise()
{
    TxVerrouInfo detenteur;
    bool ailleurs = false;
    try {
        TxTenuePoste::DansTransaction(Connexion(), [&] { ailleurs = TxVerrous::TenuAilleurs(Cle(), FCle, detenteur); });
    } catch (const std::exception&) {
        ailleurs = false;
    }
    if (!ailleurs)
        return true;
    return Confirmer(Format(Traduire("%s y travaille depuis %s sur %s : reprendre la main ? Ce qu'il n'a pas enregistré "
                                     "sera perdu."),
                            {detenteur.Utilisateur, MomentCourt(detenteur.Depuis), detenteur.Poste}),
                     {}, TxGenreBouton::gbDanger);
}

// Enregistrer asks this just before writing a stored record. True also covers the cases without a
// lock: no screen key, a new record, no session or no connection.
bool TxVueFiche::VerrouEncoreAMoi()
{
    if (Cle().isEmpty() || FCle.isEmpty() || EstNouvelle(FCle) || !Session().EstOuverte() || !Connexion().EstOuverte())
        return true;
    TxVerrouInfo detenteur;
    bool ailleurs = false;
    try {
        TxTenuePoste::DansTransaction(Connexion(), [&] { ailleurs = TxVerrous::TenuAilleurs(Cle(), FCle, detenteur); });
    } catch (const std::exception&) {
        return true; // advisory: a failing read never stops a save
    }
    if (!ailleurs)
        return true;
    FVerrou = false;
    // The notice goes up before the message box, whose text points the user to the button in the
    // banner.
    MontrerAvis(3, Format(Traduire("Reprise par %s"), {detenteur.Libelle()}), Traduire("Reprendre le verrou"));
    ArmerBattement();
    Alerter(Format(Traduire("Enregistrement refusé : %s a repris la main. « Reprendre le verrou », dans le bandeau, "
                            "vous la rend."),
                   {detenteur.Libelle()}));
    return false;
}

// Returns whether the lock was taken and leaves FVerrou to ClicAvis, which treats its two cases
// differently.
bool TxVueFiche::ForcerVerrou()
{
    try {
        TxTenuePoste::DansTransaction(Connexion(), [&] { TxVerrous::Forcer(Cle(), FCle); });
        return true;
    } catch (const std::exception& e) {
        // Not taken (the server away, for one): the form stays as it was,
        // its banner with the holder and its button; the beat, or the
        // server's return, asks again.
        MontrerException(e, {}, EchecDe(Traduire("La reprise"), Designation()));
        ArmerBattement();
        return false;
    }
}

void TxVueFiche::ClicAvis()
{
    // Notice 1 means someone else has the record open, 2 that it was changed elsewhere, 3 that the
    // lock was taken from this form during editing.
    switch (FAvisGenre) {
    case 1:
        // FVerrou is not set here: Ouvrir drops the read-only state and goes through
        // PrendreVerrou, which sets it.
        if (!ConfirmerReprise() || !ForcerVerrou())
            return;
        // The banner goes once the record is read again (Ouvrir): a reading
        // that fails keeps it, and the server's return opens the record.
        try {
            Ouvrir(FCle);
        } catch (const std::exception& e) {
            MontrerException(e, {}, EchecDe(Traduire("L'ouverture"), Designation()));
        }
        break;
    case 2:
        Rafraichir();
        break;
    case 3:
        if (!ConfirmerReprise() || !ForcerVerrou())
            return;
        // Unlike case 1, the record is not read again, because that would wipe the changes the
        // user is keeping. The lock's fields are therefore set by hand.
        FVerrou = true;
        FVerrouEcran = Cle();
        FVerrouCle = FCle;
        ArmerBattement();
        EffacerAvis();
        break;
    default:
        break;
    }
}

void TxVueFiche::MontrerAvis(int genre, const QString& texte, const QString& bouton)
{
    FAvisGenre = genre;
    FBandeau->SetAvisGenre(genre);
    // SetAvis comes before AvisBouton because it is what creates the button.
    FBandeau->SetAvis(texte);
    if (TZov_Bouton* b = FBandeau->AvisBouton()) {
        b->SetLibelle(bouton);
        b->OnClick = [this](QObject*) { ClicAvis(); };
        b->setVisible(!bouton.isEmpty());
    }
    // SetAvis repaints only when the text changes, yet the kind, and with it the colour, may
    // differ under the same text.
    FBandeau->update();
    // The connection strip covers either the title line or the subtitle line depending on the
    // notice's button, so it is placed again.
    if (FBandeauConnexion && !FBandeauConnexion->isHidden())
        resizeEvent(nullptr);
}

void TxVueFiche::EffacerAvis()
{
    FAvisGenre = 0;
    FBandeau->SetAvis(QString());
    if (FBandeauConnexion && !FBandeauConnexion->isHidden())
        resizeEvent(nullptr);
}

void TxVueFiche::MontrerEtatConnexion(bool perdue)
{
    if (perdue) {
        BandeauConnexionCree()->MontrerPerte();
    } else if (FBandeauConnexion && FBandeauConnexion->Perte()) {
        // A return is announced only if the loss had been shown.
        FBandeauConnexion->MontrerRetour();
    }
}

TxBandeauConnexion* TxVueFiche::BandeauConnexionCree()
{
    if (!FBandeauConnexion) {
        FBandeauConnexion = new TxBandeauConnexion(this);
        // Placed under the banner; the pages take what is left.
        FBandeauConnexion->OnVisibilite = [this] { resizeEvent(nullptr); };
    }
    return FBandeauConnexion;
}

void TxVueFiche::MontrerIssueEnregistrement(const QString& texte, bool alerte)
{
    BandeauConnexionCree()->MontrerIssue(texte, alerte);
}

// Called at opening and again before a save, since what is being saved may be named differently by
// then.
void TxVueFiche::PreparerAttente()
{
    FAttenteEnr->Objet = ObjetEnAttente();
    FAttenteEnr->CleVue = Cle();
    FAttenteEnr->CleDroit = CleDroitFiche();
}

// Finishes a save whose success was learned late, with the steps Enregistrer could not reach.
void TxVueFiche::EnregistrementRetrouve(const QString& cle)
{
    try {
        // The zones are written before Ouvrir, which reads them again and would replace what the
        // controls still hold.
        EcrireSupplement();
    } catch (const std::exception& e) {
        MontrerException(e);
    }
    // Read before Ouvrir gives FCle its new value, after which the record would no longer count as
    // new.
    const bool nouvelle = EstNouvelle(FCle);
    FModifiee = false;
    Ouvrir(cle);
    NoterEnregistrement(Cle(), cle, nouvelle);
    if (SurDonneesChangees)
        SurDonneesChangees(Cle());
}

bool TxVueFiche::EnregistrementEnAttente() const { return FAttenteEnr->Active(); }

QString TxVueFiche::CleDEnregistrement() { return FAttenteEnr->Cle(); }

void TxVueFiche::EnregistrementAbouti(qint64 id)
{
    // The row it made or changed: the key its writer gave (an id, or a
    // code), else the record the form holds.
    QString cle = FAttenteEnr->LigneAboutie();
    if (cle.isEmpty() && id > 0)
        cle = QString::number(id);
    if (cle.isEmpty() && !EstNouvelle(FCle))
        cle = FCle;
    // Reached when a new record was saved and neither a row key nor an id came back: there is
    // nothing to open.
    if (cle.isEmpty())
        throw EZov(Traduire("La fiche enregistrée ne peut pas être relue d'ici."));
    EnregistrementRetrouve(cle);
    // Named as the session would name it: its number, its name and code.
    MontrerIssueEnregistrement(TxRechercheEnregistrement::TexteRetour(true, FAttenteEnr->NommerAbouti(cle.toLongLong()), false), false);
}

void TxVueFiche::MontrerEchecEnregistrement(const std::exception& e, const QString& etape)
{
    MontrerException(e, {}, EchecDe(Traduire("L'enregistrement"), ObjetEnregistrement()), etape);
}

// Notes the record's latest journal entry at opening. TableChangeeAilleurs takes only later
// entries as news. A record without entries gives 0.
void TxVueFiche::LireDernierJournal()
{
    FDernierJournal = 0;
    QString table;
    int64_t id = 0;
    if (FCle.isEmpty() || !CibleHistorique(table, id) || id <= 0 || !Connexion().EstOuverte())
        return;
    try {
        FDernierJournal = Connexion().ScalaireInt64(
            QStringLiteral("SELECT COALESCE(MAX(ID_JOURNAL), 0) FROM JOURNAL_AUDIT WHERE TABLE_CIBLE = ? AND ID_CIBLE = ?"),
            {table, qint64(id)}, 0);
    } catch (const std::exception&) {
        FDernierJournal = 0;
    }
}

void TxVueFiche::TableChangeeAilleurs(const QString& nomTable)
{
    // A notice of change already shown stays until the record is reloaded, so later events ask the
    // database nothing.
    if (FAvisGenre == 2 || FCle.isEmpty() || !Connexion().EstOuverte())
        return;
    QString table;
    int64_t id = 0;
    // The event names a table, not a row: one for another table is dropped here, and the query
    // settles whether this record is concerned.
    if (!CibleHistorique(table, id) || id <= 0 || table.compare(nomTable, Qt::CaseInsensitive) != 0)
        return;
    try {
        // Prepared once per attachment: a busy dossier sends a table event
        // after every save. Only the record's own index may serve: "+ 0" and
        // "|| ''" keep the engine from the key's range (every later row of
        // the journal) and from the action index (nearly every row is a
        // "MODIF").
        auto q = Connexion().RequeteGardee(QStringLiteral(
            "SELECT J.ID_JOURNAL, J.ID_UTILISATEUR, J.POSTE, J.HORODATAGE, U.NOM   FROM JOURNAL_AUDIT J LEFT JOIN "
            "UTILISATEURS U ON U.ID_UTILISATEUR = J.ID_UTILISATEUR  WHERE J.TABLE_CIBLE = :T AND J.ID_CIBLE = :I AND "
            "J.ID_JOURNAL + 0 > :D    AND J.ACTION || '' IN ('MODIF', 'SUPPR', 'VALID')  ORDER BY J.ID_JOURNAL + 0"));
        q->Lier(QStringLiteral("T"), table);
        q->Lier(QStringLiteral("I"), qint64(id));
        q->Lier(QStringLiteral("D"), FDernierJournal);
        q->Ouvrir();
        // Own entries are stepped over all at once: a save of one's own
        // writes several rows, and one step per event would hide the next
        // change made elsewhere.
        while (!q->Eof()) {
            const QString poste = Rogner(q->Champ(QStringLiteral("POSTE")).Texte());
            // Both workstation and user must match. The same user on another workstation counts as
            // someone else, and so does another user on this one.
            const bool propre = Session().EstOuverte() && poste.compare(Session().Poste(), Qt::CaseInsensitive) == 0
                && q->Champ(QStringLiteral("ID_UTILISATEUR")).Entier() == Session().Utilisateur().Id;
            if (!propre) {
                QString nom = Rogner(q->Champ(QStringLiteral("NOM")).Texte());
                if (nom.isEmpty())
                    nom = Traduire("un autre utilisateur");
                const QString lePoste = poste.isEmpty() ? Traduire("un autre poste") : poste;
                const QString heure = q->Champ(QStringLiteral("HORODATAGE")).Date().VersDateHeure().toString(QStringLiteral("hh:mm"));
                MontrerAvis(2, Format(Traduire("Modifiée ailleurs par %s sur %s à %s"), {nom, lePoste, heure}),
                            Traduire("Recharger"));
                return;
            }
            // With the mark at 40, own entries 41 and 42 and a foreign 43, the mark ends at 42 and
            // the banner names the author of 43. The foreign entry does not move it; reloading
            // sets it again.
            FDernierJournal = q->Champ(QStringLiteral("ID_JOURNAL")).Entier64();
            q->Suivant();
        }
    } catch (const std::exception&) {
    }
}

void TxVueFiche::Rafraichir()
{
    if (FModifiee
        && !Confirmer(Format(Traduire("%s a été modifiée. Recharger et perdre les modifications ?"), {Designation().EnTete()}), {},
                      TxGenreBouton::gbDanger))
        return;
    Ouvrir(FCle);
}

// Puts off filling pages until one of them is shown. It runs at once, as loading, when the active
// page is among them. Otherwise RemplirPage runs it when the page appears, or RemplirTout before a
// save.
void TxVueFiche::RemplirALaPremiereApparition(const QVector<QWidget*>& pages, const std::function<void()>& remplir)
{
    // Registering the same pages again replaces the earlier fill instead of running both.
    FRemplissages.removeIf([&](const TxRemplissage& r) { return r.Pages == pages; });
    const TxRubrique active = FSections->GetRubrique(FSections->IndexActif());
    if (active.Page && pages.contains(active.Page.data())) {
        ExecuterEnChargement(remplir);
        return;
    }
    FRemplissages.push_back({pages, remplir});
}

void TxVueFiche::RemplirPage(QWidget* page)
{
    for (qsizetype i = 0; i < FRemplissages.size();) {
        // The index moves on only past an entry that stays; after a removal the next entry has
        // slid into its place.
        if (!FRemplissages[i].Pages.contains(page)) {
            ++i;
            continue;
        }
        const std::function<void()> remplir = FRemplissages[i].Remplir;
        // Taken off the list before it runs, so that a fill that shows a page cannot start itself
        // again. The function was copied for that reason, as removal destroys the entry.
        FRemplissages.remove(i);
        ExecuterEnChargement(remplir);
    }
}

void TxVueFiche::RemplirTout()
{
    // Looping until the list is empty also runs fills that another fill registers on its way.
    while (!FRemplissages.isEmpty()) {
        const std::function<void()> remplir = FRemplissages.front().Remplir;
        FRemplissages.pop_front();
        ExecuterEnChargement(remplir);
    }
}

void TxVueFiche::ExecuterEnChargement(const std::function<void()>& action)
{
    // The former value is put back, not false: a fill run inside Charger must leave the flag
    // raised for the rest of the loading.
    const bool avant = FEnChargement;
    FEnChargement = true;
    try {
        action();
    } catch (...) {
        FEnChargement = avant;
        throw;
    }
    FEnChargement = avant;
}

void TxVueFiche::MarquerModifiee()
{
    // Controls report changes made by the program too; those made while loading are not the
    // user's.
    if (FEnChargement)
        return;
    // This runs at each keystroke, so the footer is refreshed at the first change only. A new
    // record has FModifiee set but FSaisie not, so its first keystroke still counts as the first.
    const bool premier = !(FModifiee && FSaisie);
    FModifiee = true;
    FSaisie = true;
    MajBandeau();
    if (premier)
        MajBoutons();
}

void TxVueFiche::OublierModifications()
{
    FModifiee = false;
    FSaisie = false;
    MajBandeau();
    MajBoutons();
}

// Walks the whole tree of controls as it stands at the call; controls added later need another
// call. One that already has an OnChange keeps it, and that handler must then call MarquerModifiee
// itself.
void TxVueFiche::SurveillerControles(QWidget* conteneur)
{
    if (!conteneur)
        return;
    for (QObject* o : conteneur->children()) {
        if (auto* champ = qobject_cast<TZov_ChampBase*>(o)) {
            if (!champ->OnChange)
                champ->OnChange = [this](QObject*) { MarquerModifiee(); };
        } else if (auto* c = qobject_cast<TZov_Case*>(o)) {
            if (!c->OnChange)
                c->OnChange = [this](QObject*) { MarquerModifiee(); };
        }
        if (auto* w = qobject_cast<QWidget*>(o))
            SurveillerControles(w);
    }
}

void TxVueFiche::FigerControles(QWidget* conteneur) { FigerSaisie(conteneur); }

void TxVueFiche::DefigerControles(QWidget* conteneur) { DefigerSaisie(conteneur); }

// Falls back to 1000 by 640 for a dimension that was not set.
QSize TxVueFiche::TailleNaturelle() const
{
    return {FLargeurNaturelle > 0 ? FLargeurNaturelle : 1000, FHauteurNaturelle > 0 ? FHauteurNaturelle : 640};
}

namespace {

// What a page needs to show whole: a scrolled page its content's minimum
// size, grown to the controls placed on it beyond that.
QSize BesoinPage(const QWidget* page, int ppp)
{
    const QWidget* contenu = page;
    QSize cadre;
    // A scrolled page is measured by its content plus the frame on both sides. Without content it
    // returns an invalid size, which expandedTo in TailleContenu ignores.
    if (auto* a = qobject_cast<const QScrollArea*>(page)) {
        if (!a->widget())
            return {};
        contenu = a->widget();
        cadre = QSize(2 * a->frameWidth(), 2 * a->frameWidth());
    }
    QSize besoin = contenu->minimumSize().expandedTo(contenu->minimumSizeHint());
    const QRect enfants = contenu->childrenRect();
    if (!enfants.isEmpty()) {
        const int marge = Echelle(12, ppp);
        // QRect::right is the last pixel inside, hence the + 1. A child at 100 that is 300 wide
        // needs 400; over a minimum of 380 the page asks for 412 at 96 pixels per inch, margin
        // included.
        if (enfants.right() + 1 > besoin.width())
            besoin.setWidth(enfants.right() + 1 + marge);
        if (enfants.bottom() + 1 > besoin.height())
            besoin.setHeight(enfants.bottom() + 1 + marge);
    }
    return besoin + cadre;
}

} // namespace

// The largest page in each direction, plus banner, footer, section strip and the header when
// shown. Width and height may come from two different pages.
QSize TxVueFiche::TailleContenu() const
{
    const int ppp = PppDe(this);
    QSize pages(0, 0);
    for (int i = 0; i < FSections->NbRubriques(); ++i)
        if (QWidget* page = FSections->GetRubrique(i).Page)
            pages = pages.expandedTo(BesoinPage(page, ppp));
    int chrome = TxBandeauFiche::HauteurStandard(ppp) + zov::Echelle(HauteurPied, ppp) + FSections->HauteurBandeau();
    if (!FEntete->isHidden())
        chrome += FEntete->height();
    return {pages.width(), pages.height() + chrome};
}

// Shown in the footer as the base last set them, even while the form itself
// is not on screen.
bool TxVueFiche::ImpressionProposee() const { return FBtnImprimer && !FBtnImprimer->isHidden(); }

bool TxVueFiche::SuppressionProposee() const { return FBtnSupprimer && !FBtnSupprimer->isHidden(); }

void TxVueFiche::DefinirTailleNaturelle(int largeur, int hauteur)
{
    FLargeurNaturelle = largeur;
    FHauteurNaturelle = hauteur;
}

void TxVueFiche::DefinirCleTaille(const QString& cle)
{
    FElastique = true;
    FCleTaille = cle;
}

// The height is taken in real pixels, without scaling; 0 or less hides the header. The direct call
// to resizeEvent lays the form out again at once.
void TxVueFiche::DefinirHauteurEntete(int hauteur)
{
    FEntete->resize(FEntete->width(), std::max(0, hauteur));
    FEntete->setVisible(hauteur > 0);
    resizeEvent(nullptr);
}

void TxVueFiche::PoserDansEntete(QWidget* controle)
{
    if (!controle)
        return;
    // setParent moves a widget to the origin and hides it, so its geometry is read before and both
    // are restored after.
    const QRect r = controle->geometry();
    controle->setParent(FEntete);
    controle->setGeometry(r);
    controle->show();
}

void TxVueFiche::PoserDansBandeau(QWidget* controle)
{
    if (!controle)
        return;
    controle->setParent(FBandeau);
    // Kept so that DisposerBandeau can hold it at the right edge when the form is resized.
    FControleBandeau = controle;
    controle->show();
    DisposerBandeau();
}

void TxVueFiche::PoserDevise(const QString& libelle)
{
    // An empty label takes the button away. The label is set before the layout because the
    // button's width follows it.
    FBtDevise->setVisible(!libelle.isEmpty());
    if (!libelle.isEmpty()) {
        FBtDevise->SetLibelle(libelle);
        DisposerBandeau();
    }
}

void TxVueFiche::DisposerBandeau()
{
    const int dpi = PppDe(this);
    // Placed from the right edge inwards. In a banner 1000 wide at 96 pixels per inch, a control
    // of 200 goes to 780, and the currency button then ends at 764.
    int x = FBandeau->width() - zov::Echelle(20, dpi);
    if (FControleBandeau && !FControleBandeau->isHidden()) {
        QWidget* c = FControleBandeau;
        c->move(x - c->width(), (FBandeau->height() - c->height()) / 2);
        x = c->x() - zov::Echelle(16, dpi);
    }
    if (!FBtDevise->isHidden()) {
        const int h = zov::Echelle(Mesures().HauteurBouton, dpi);
        const int l = std::max(FBtDevise->LargeurSouhaitee(), zov::Echelle(84, dpi));
        FBtDevise->setGeometry(x - l, (FBandeau->height() - h) / 2, l, h);
    }
}

void TxVueFiche::MajBandeau()
{
    FBandeau->SetTitre(TitreFiche());
    FBandeau->SetSousTitre(SousTitreFiche());
    // A new record starts modified so that it can be saved at once; the
    // badge says "modifiée" only once something was typed.
    const bool nouvelle = EstNouvelle(FCle);
    FBandeau->SetModifiee(FModifiee && (FSaisie || !nouvelle));
    FBandeau->SetNouvelle(nouvelle && !FSaisie && !FConsultation);
    FBandeau->SetConsultation(FConsultation);
}

// A form that wants this footer button overrides it and returns true with label, glyph and state.
// The outputs are reset here because MajBoutons passes the same variables to BoutonAction and then
// to BoutonSecondaire.
bool TxVueFiche::BoutonAction(QString& libelle, int& glyphe, bool& actif)
{
    libelle.clear();
    glyphe = 0;
    actif = false;
    return false;
}

bool TxVueFiche::BoutonSecondaire(QString& libelle, int& glyphe, bool& actif)
{
    libelle.clear();
    glyphe = 0;
    actif = false;
    return false;
}

// A form whose records are journalled overrides this with its table and row id. The history
// button, the watch for changes made elsewhere and the recovery of a lost save depend on the
// answer; false switches them off or leaves them without a row.
bool TxVueFiche::CibleHistorique(QString& table, int64_t& id)
{
    table.clear();
    id = 0;
    return false;
}

TxObjet TxVueFiche::Designation() { return TxObjet::La(Traduire("fiche")); }

bool TxVueFiche::ConfirmerSuppression()
{
    return Confirmer(Format(Traduire("Supprimer définitivement %s ?"), {TitreFiche()}), {}, TxGenreBouton::gbDanger);
}

// Brings the footer in line with the record, the rights and the change flags. To be called
// whenever one of them changes; the layout is redone only if a button appeared, vanished or gained
// or lost its menu arrow.
void TxVueFiche::MajBoutons()
{
    bool disposer = false;
    auto visible = [&](TZov_Bouton* b, bool v) {
        // isHidden() equal to the wanted visibility means the state is the opposite of what is
        // asked.
        if (b->isHidden() == v) {
            b->setVisible(v);
            disposer = true;
        }
    };
    const bool existant = !FCle.isEmpty() && !EstNouvelle(FCle);
    FBtnEnregistrer->setEnabled((FModifiee || EnregistrableSansModification()) && !FConsultation);
    visible(FBtnSupprimer, SuppressionPossible());
    FBtnSupprimer->setEnabled(existant && !FConsultation && Autorise(Cle(), dSupprimer));
    QString table;
    int64_t id = 0;
    visible(FBtnHistorique, !FCle.isEmpty() && CibleHistorique(table, id) && id > 0);
    visible(FBtnImprimer, ImpressionPossible() && (existant || ImpressionSiNouvelle()));

    QString libelle;
    int glyphe = 0;
    bool actif = false;
    const bool action = BoutonAction(libelle, glyphe, actif);
    if (action) {
        // A button reduced to its glyph has its label in the tooltip. If that is the wanted label
        // it is left so, because setting it would bring the text back without a new layout.
        if (!(FBtnAction->Libelle().isEmpty() && FBtnAction->toolTip() == libelle))
            FBtnAction->SetLibelle(libelle);
        FBtnAction->SetGlyphe(glyphe);
        FBtnAction->setEnabled(actif && (!FConsultation || ActionEnConsultation()));
        if (FBtnAction->AvecMenu() != ActionAvecMenu()) {
            FBtnAction->SetAvecMenu(ActionAvecMenu());
            disposer = true;
        }
    }
    visible(FBtnAction, action);
    const bool secondaire = BoutonSecondaire(libelle, glyphe, actif);
    if (secondaire) {
        if (!(FBtnSecondaire->Libelle().isEmpty() && FBtnSecondaire->toolTip() == libelle))
            FBtnSecondaire->SetLibelle(libelle);
        FBtnSecondaire->SetGlyphe(glyphe);
        FBtnSecondaire->setEnabled(actif && !FConsultation);
        if (FBtnSecondaire->AvecMenu() != SecondaireAvecMenu()) {
            FBtnSecondaire->SetAvecMenu(SecondaireAvecMenu());
            disposer = true;
        }
    }
    visible(FBtnSecondaire, secondaire);
    // A new record counts as modified from the start, so there the cancel button waits until
    // something was typed.
    visible(FBtnAnnuler, FModifiee && !FConsultation && (FSaisie || existant));
    // Nothing saves, closes or prints before a waiting save is known.
    if (FAttenteEnr && FAttenteEnr->Active())
        DesactiverCommandes(this);
    if (disposer)
        DisposerBoutons();
}

void TxVueFiche::RestaurerLibelles()
{
    // Undoes the reduction made by DisposerBoutons, which moved the label to the tooltip. The
    // action button is restored under the same condition under which it gets reduced.
    auto restaurer = [](TZov_Bouton* b) {
        if (b->Libelle().isEmpty() && !b->toolTip().isEmpty()) {
            b->SetLibelle(b->toolTip());
            b->setToolTip(QString());
        }
    };
    restaurer(FBtnHistorique);
    restaurer(FBtnImprimer);
    restaurer(FBtnSecondaire);
    if (ActionEnConsultation())
        restaurer(FBtnAction);
}

// Places the footer's buttons and yields room in steps when it is narrow: first a shorter cancel
// label, then widths without their minimum, then glyphs alone for history, print and the secondary
// button, last the action button.
void TxVueFiche::DisposerBoutons()
{
    if (!FPied)
        return;
    const int dpi = PppDe(this);
    auto e = [dpi](int v) { return zov::Echelle(v, dpi); };
    const int W = FPied->width();
    const int hb = e(Mesures().HauteurBouton);
    const int haut = (FPied->height() - hb) / 2;
    // Widths must be measured on full labels; otherwise a button reduced once would stay so after
    // the window grows.
    RestaurerLibelles();

    auto reduit = [](TZov_Bouton* b) { return b->Libelle().isEmpty() && b->Glyphe() > 0; };
    auto largeur = [&](TZov_Bouton* b, int m, bool serre) {
        if (reduit(b))
            return e(40);
        return serre ? b->LargeurSouhaitee() : std::max(b->LargeurSouhaitee(), e(m));
    };
    // Adds up what the left group would take, margin included, so that each step can be tested
    // before a button is moved.
    auto gauche = [&](bool serre) {
        int l = e(20);
        const std::pair<TZov_Bouton*, int> boutons[] = {
            {FBtnSupprimer, 120}, {FBtnHistorique, 120}, {FBtnImprimer, 110}, {FBtnSecondaire, 120}};
        for (const auto& [b, m] : boutons)
            if (!b->isHidden())
                l += largeur(b, m, serre) + e(10);
        return l;
    };
    auto largeurAction = [&] { return reduit(FBtnAction) ? e(40) : std::max(e(120), FBtnAction->LargeurSouhaitee()); };
    auto droite = [&] {
        int r = e(20) + std::max(FBtnEnregistrer->LargeurSouhaitee(), e(130)) + e(10)
            + std::max(FBtnFermer->LargeurSouhaitee(), e(100));
        if (!FBtnAction->isHidden())
            r += e(10) + largeurAction();
        if (!FBtnAnnuler->isHidden())
            r += e(10) + std::max(FBtnAnnuler->LargeurSouhaitee(), e(FAnnulerCourt ? 100 : 150));
        return r;
    };

    FBtnAnnuler->SetLibelle(Traduire("Annuler les modifications"));
    FBtnAnnuler->setToolTip(QString());
    // Reset before the test below, as droite() reads it to choose between a minimum of 150 and one
    // of 100.
    FAnnulerCourt = false;
    if (!FBtnAnnuler->isHidden() && W < gauche(false) + droite()) {
        FAnnulerCourt = true;
        FBtnAnnuler->SetLibelle(Traduire("Annuler"));
        FBtnAnnuler->setToolTip(Traduire("Annuler les modifications"));
    }
    // Computed again with the cancel label as it now stands. If left and right need 560 and 600,
    // and the left 500 when tight, a footer of 1120 is tight (less than 1160) but keeps its labels
    // (not less than 1100).
    const bool serre = W < gauche(false) + droite();
    if (serre && W < gauche(true) + droite()) {
        for (TZov_Bouton* b : {FBtnHistorique, FBtnImprimer, FBtnSecondaire})
            if (!b->isHidden() && b->Glyphe() > 0 && !b->Libelle().isEmpty()) {
                b->setToolTip(b->Libelle());
                b->SetLibelle(QString());
            }
        // Both sums are taken again after the other labels went, so the action button loses its
        // text only if that was not enough.
        if (ActionEnConsultation() && !FBtnAction->isHidden() && W < gauche(true) + droite() && FBtnAction->Glyphe() > 0
            && !FBtnAction->Libelle().isEmpty()) {
            FBtnAction->setToolTip(FBtnAction->Libelle());
            FBtnAction->SetLibelle(QString());
        }
    }

    // From the right edge inwards: save, action, close, cancel. x ends up as the right edge of the
    // next button.
    int x = W - e(20);
    auto placerDroite = [&](TZov_Bouton* b, int l) {
        b->setGeometry(x - l, haut, l, hb);
        x -= l + e(10);
    };
    placerDroite(FBtnEnregistrer, std::max(FBtnEnregistrer->LargeurSouhaitee(), e(130)));
    if (!FBtnAction->isHidden())
        placerDroite(FBtnAction, largeurAction());
    placerDroite(FBtnFermer, std::max(FBtnFermer->LargeurSouhaitee(), e(100)));
    if (!FBtnAnnuler->isHidden())
        placerDroite(FBtnAnnuler, std::max(FBtnAnnuler->LargeurSouhaitee(), e(FAnnulerCourt ? 100 : 150)));

    const int ls = largeur(FBtnSupprimer, 120, serre);
    FBtnSupprimer->setGeometry(e(20), haut, ls, hb);
    // A hidden delete button leaves no gap: the others start at the margin in its place.
    x = e(20) + (FBtnSupprimer->isHidden() ? 0 : ls + e(10));
    const std::pair<TZov_Bouton*, int> autres[] = {{FBtnHistorique, 120}, {FBtnImprimer, 110}, {FBtnSecondaire, 120}};
    for (const auto& [b, m] : autres)
        if (!b->isHidden()) {
            const int l = largeur(b, m, serre);
            b->setGeometry(x, haut, l, hb);
            x += l + e(10);
        }
    // Tab goes along the footer as it reads, left to right.
    OrdonnerTabulationParLecture(FPied);
}

// Other methods call this with a null event to redo the layout; the base class is passed real
// events only.
void TxVueFiche::resizeEvent(QResizeEvent* e)
{
    if (e)
        TxVue::resizeEvent(e);
    const int dpi = PppDe(this);
    const int hBandeau = TxBandeauFiche::HauteurStandard(dpi);
    const int hPied = zov::Echelle(HauteurPied, dpi);
    FBandeau->setGeometry(0, 0, width(), hBandeau);
    int y = hBandeau;
    // Over the banner's lower line (its subtitle): the pages keep their
    // room, a form that fits shows no scroll bar. A notice with its action
    // (a lock's « Ouvrir quand même ») keeps that line: the strip then goes
    // over the title line for as long as it shows.
    if (FBandeauConnexion && !FBandeauConnexion->isHidden()) {
        const int h = TxBandeauConnexion::HauteurStandard(dpi);
        const TZov_Bouton* action = FBandeau->AvisBouton();
        const bool avecAction = !FBandeau->Avis().isEmpty() && action && !action->isHidden();
        FBandeauConnexion->setGeometry(0, avecAction ? 0 : hBandeau - h, width(), h);
        FBandeauConnexion->raise();
    }
    if (!FEntete->isHidden()) {
        FEntete->setGeometry(0, y, width(), FEntete->height());
        y += FEntete->height();
    }
    FPied->setGeometry(0, height() - hPied, width(), hPied);
    // The pages take what is left, and not less than 0 in a window too low for banner, header and
    // footer.
    FSections->setGeometry(0, y, width(), std::max(0, height() - hPied - y));
    DisposerBoutons();
    DisposerBandeau();
}

QWidget* TxVueFiche::PageDe(QWidget* controle) const
{
    // Climbs from the control to the form and returns the section page found on the way; null for
    // a control of the header, banner or footer.
    for (QWidget* w = controle; w && w != this; w = w->parentWidget())
        for (int i = 0; i < FSections->NbRubriques(); ++i)
            if (FSections->GetRubrique(i).Page == w)
                return w;
    return nullptr;
}

// Goes through the controls depth first and stops at the first refused one, so that the user gets
// a single message. Its page is brought forward before the refusal is shown on it.
bool TxVueFiche::ControlerSaisies(QWidget* conteneur)
{
    for (QObject* o : conteneur->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w)
            continue;
        if (auto* champ = qobject_cast<TZov_ChampBase*>(w)) {
            if (champ->isVisibleTo(this) && !champ->SaisieCorrecte()) {
                if (QWidget* page = PageDe(champ))
                    for (int i = 0; i < FSections->NbRubriques(); ++i)
                        if (FSections->GetRubrique(i).Page == page)
                            FSections->SetIndexActif(i);
                MontrerRefusChamp(champ);
                return false;
            }
            // A field is judged as a whole; its inner widgets are not searched.
            continue;
        }
        if (!ControlerSaisies(w))
            return false;
    }
    return true;
}

// Returns true only once the record is written. The order matters: right, read-only state, earlier
// save still unanswered, pages filled, lock, fields, then the form's own Valider. Filling comes
// before the field checks so that they see the pages in full.
bool TxVueFiche::Enregistrer()
{
    // Read at the start, because FCle is replaced after the write and the later steps still need
    // to know whether the record was new.
    const bool nouvelle = EstNouvelle(FCle);
    if (!ExigerDroit(Cle(), nouvelle ? dCreer : dModifier))
        return false;
    // A form in consultation writes nothing, whatever key asked for it: it
    // would save over the record the lock holder is editing.
    if (FConsultation)
        return false;
    // A save whose answer was lost: the server tells first, and nothing is
    // saved again while it cannot.
    if (!FAttenteEnr->AvantEnregistrement())
        return false;
    // Every page as the save reads it.
    RemplirTout();
    if (!nouvelle && !VerrouEncoreAMoi())
        return false;
    if (!ControlerSaisies(this))
        return false;
    if (!Valider())
        return false;
    QString cle;
    PreparerAttente();
    // A stored record is named by its row once its save is found landed.
    TxGesteEnregistrement geste;
    int64_t id = 0;
    // A new record has no row yet, so the table is cleared and no half-filled target is passed on.
    if (!nouvelle && CibleHistorique(geste.Table, id))
        geste.Id = id;
    else
        geste.Table.clear();
    try {
        // Whatever the form writes uses this right: the database checks it.
        const TxDroitNomme droit(Cle(), nouvelle ? dCreer : dModifier);
        FAttenteEnr->Enregistrer([&](const QString&) { cle = Ecrire(); }, geste);
    } catch (const EZovConflitMaj& e) {
        // Saved elsewhere since it was opened: reloading is the way on. The
        // conflict is the program's own, its French text in its message.
        const QString texte = PhraseAvecRaison(EchecDe(Traduire("L'enregistrement"), ObjetEnregistrement()), ClasserEchec(e).Phrase);
        // Only the first choice reloads, which drops the changes. Any other answer keeps the form
        // as it is, still unsaved.
        if (ChoisirParmi(TxPhrase::DuProgramme(texte), {Traduire("Recharger"), Traduire("Fermer")}, TxGenreDialogue::gdAlerte, {}, 0) == 0)
            Ouvrir(FCle);
        return false;
    } catch (const EValidationIncertaine& e) {
        // May have landed: its box once, the form's strip says the wait.
        FAttenteEnr->MontrerIncertain(e);
        return false;
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("L'enregistrement"), ObjetEnregistrement()));
        return false;
    }
    // Ecrire gave no key: the form does not count as saved and keeps its changes.
    if (cle.isEmpty())
        return false;
    FCle = cle;
    // The record has its row now (a new one), or its lock came back: it is
    // held as one opened from a list, and a lost lock's notice goes.
    if (!FVerrou || FVerrouCle != cle || FVerrouEcran != Cle()) {
        if (FAvisGenre == 3)
            EffacerAvis();
        PrendreVerrou(cle);
        // The lock may have gone to someone else meanwhile; PrendreVerrou then leaves the form in
        // consultation and its controls have to follow.
        if (FConsultation) {
            FigerControles(this);
            FFigee = true;
        }
    }
    // The record is saved: a failure of its zones is told, the save stands.
    try {
        EcrireSupplement();
    } catch (const std::exception& e) {
        MontrerException(e);
    }
    FModifiee = false;
    FSaisie = false;
    // A message about an earlier save is out of date now, while a connection still lost must stay
    // announced.
    if (FBandeauConnexion && !FBandeauConnexion->Perte())
        FBandeauConnexion->Effacer();
    MajBandeau();
    MajBoutons();
    if (OnTitreChange)
        OnTitreChange(this);
    NoterEnregistrement(Cle(), cle, nouvelle);
    if (SurDonneesChangees)
        SurDonneesChangees(Cle());
    // Comes after flags, banner and listeners are up to date, so a derived form sees the record in
    // its saved state.
    ApresEnregistrement();
    if (ProposerSuite())
        SuiteApresEnregistrement();
    return true;
}

void TxVueFiche::SuiteApresEnregistrement()
{
    // PeutFermer raised this flag: the form is closing already and must not be closed a second
    // time from here.
    if (FEnFermeture)
        return;
    const QString suite = TxPreferences::ApresEnregistrement();
    if (suite == QLatin1String("RESTER"))
        return;
    // The new form is opened before this one closes. Any preference other than the two named here
    // just closes.
    if (suite == QLatin1String("NOUVELLE") && SurOuvrirFiche && Autorise(Cle(), dCreer))
        SurOuvrirFiche(Cle(), QString(), QString());
    if (SurFermerVue)
        SurFermerVue(this);
}

// Same course as SuiteApresEnregistrement with a preference of its own, except that cleEnreg is
// passed on to the form being opened.
void TxVueFiche::SuiteApresValidation(const QString& cleEnreg)
{
    if (FEnFermeture)
        return;
    const QString suite = TxPreferences::ApresValidation();
    if (suite == QLatin1String("RESTER"))
        return;
    if (suite == QLatin1String("NOUVELLE") && SurOuvrirFiche && Autorise(Cle(), dCreer))
        SurOuvrirFiche(Cle(), cleEnreg, QString());
    if (SurFermerVue)
        SurFermerVue(this);
}

void TxVueFiche::Annuler()
{
    if (FModifiee && !Confirmer(TraduirePhrase("Abandonner les modifications ?"), {}, TxGenreBouton::gbDanger))
        return;
    // Changes are undone by reading the record again; a new record starts over.
    Ouvrir(FCle);
}

void TxVueFiche::Supprimer()
{
    if (FCle.isEmpty() || EstNouvelle(FCle) || !ExigerDroit(Cle(), dSupprimer) || !ConfirmerSuppression())
        return;
    // Held as every save: its answer lost, the form waits and says what it
    // became (gone, it closes).
    TxGesteEnregistrement geste;
    // The pending action names its object and verb now, since the record can no longer be read for
    // that once it is deleted.
    geste.Objet = ObjetSupprime();
    geste.Verbe = TxVerbeEnregistrement::veSupprime;
    int64_t id = 0;
    if (CibleHistorique(geste.Table, id))
        geste.Id = id;
    else
        geste.Table.clear();
    bool supprimee = false;
    // Whatever the form deletes uses this right: the database checks it.
    const TxDroitNomme droit(Cle(), dSupprimer);
    // Two failures stop here: the action did not go through, or SupprimerFiche itself declined.
    // The form then stays open.
    if (!FAttenteEnr->Agir(geste, [&] { supprimee = SupprimerFiche(); }, EchecDe(Traduire("La suppression"), Designation()))
        || !supprimee)
        return;
    Supprimee();
}

void TxVueFiche::Supprimee()
{
    // Lowered first, so that closing does not offer to save a record that no longer exists.
    FModifiee = false;
    NoterEnregistrement(Cle(), QString(), false);
    if (SurDonneesChangees)
        SurDonneesChangees(Cle());
    if (SurFermerVue)
        SurFermerVue(this);
}

void TxVueFiche::Imprimer()
{
    if (!ImpressionPossible() || !ExigerDroit(Cle(), dVoir))
        return;
    // Unsaved changes are saved before printing; a refusal or a failed save cancels the print.
    if (FModifiee) {
        if (!Confirmer(TraduirePhrase("La fiche a des modifications non enregistrées. Enregistrer, puis imprimer ?"), {}, TxGenreBouton::gbPrimaire) || !Enregistrer())
            return;
    }
    // The print right is checked after that save, so a user without it may still end up with the
    // record saved.
    if (!Session().A(Cle(), dImprimer)) {
        Alerter(TraduirePhrase("Vous n'avez pas le droit d'imprimer ici."));
        return;
    }
    TxDemandeImpression demande;
    if (!DemandeImpression(demande))
        return;
    demande.Proprietaire = window();
    if (SurImprimer)
        SurImprimer(demande);
    else
        ActionABrancher(Traduire("Imprimer"));
}

void TxVueFiche::ClicHistorique()
{
    QString table;
    int64_t id = 0;
    if (CibleHistorique(table, id) && id > 0 && SurOuvrirHistorique)
        SurOuvrirHistorique(table, id, TitreFiche());
}

void TxVueFiche::OuvrirFiche(const QString& cleVue, const QString& cleDroit, const QString& cleEnreg)
{
    if (!SurOuvrirFiche)
        return;
    // The key "0" is handed on as an empty string, the form in which SuiteApresEnregistrement asks
    // for a new record.
    SurOuvrirFiche(cleVue, cleEnreg == QLatin1String("0") ? QString() : cleEnreg, cleDroit);
}

namespace {

// A number by its value, not by its text: the box shows it formatted, or
// bare while it holds the keyboard.
QString EmpreinteNombre(const TZov_Nombre* n)
{
    double v = 0;
    const QString saisi = n->TexteSaisi();
    // While the box is being typed in, its text is read as a number: one that reads as 12.50 gives
    // "12.5", the same as the stored value shown after leaving the box. Text that is no number is
    // kept as typed.
    if (n->EnFrappe())
        return saisi.isEmpty() ? QString() : LireNombre(NettoyerMontantSaisi(saisi), v) ? QString::number(v, 'g', 15) : saisi;
    return n->AValeur() ? QString::number(n->Valeur(), 'g', 15) : QString();
}

// What a control a person changes holds, as a text to compare; false for a
// control that holds nothing of the record.
bool Empreinte(QWidget* w, QString& texte)
{
    if (auto* c = qobject_cast<TZov_ChampBase*>(w)) {
        // Nobody can type into a read-only field, so a value the program puts there is no change
        // by the user.
        if (c->LectureSeule())
            return false;
        if (auto* l = qobject_cast<TZov_ListeDeroulante*>(c))
            texte = l->Valeur();
        else if (auto* d = qobject_cast<TZov_Date*>(c))
            texte = d->Texte();
        else if (auto* n = qobject_cast<TZov_Nombre*>(c))
            texte = EmpreinteNombre(n);
        else if (auto* m = qobject_cast<TZov_Memo*>(c))
            texte = m->Texte();
        else if (auto* r = qobject_cast<TZov_TexteRiche*>(c))
            texte = r->Texte();
        else if (auto* t = qobject_cast<TZov_Champ*>(c))
            texte = t->Texte();
        else
            return false;
        return true;
    }
    if (auto* c = qobject_cast<TZov_Case*>(w)) {
        texte = c->Coche() ? QStringLiteral("1") : QStringLiteral("0");
        return true;
    }
    if (auto* f = qobject_cast<TZov_Feuille*>(w)) {
        if (f->LectureSeule())
            return false;
        // Blank lines are skipped, so an empty line added at the end is no change. The separators
        // keep cells "ab", "c" apart from "a", "bc".
        QStringList lignes;
        for (int i = 0; i < f->NbLignes(); ++i)
            if (const TxLigneFeuille l = f->Lignes(i); !l.EstBlanche())
                lignes << l.Cellules.join(QChar(0x1F)) + QChar(0x1F) + l.Rtf;
        texte = lignes.join(QChar(0x1E));
        return true;
    }
    if (auto* t = qobject_cast<TZov_Tableau*>(w)) {
        // Cells come through the table's callback; without it there is nothing to compare.
        if (t->LectureSeule() || !t->OnLireCellule)
            return false;
        QStringList cellules;
        for (int r = 0; r < t->NbLignes(); ++r)
            for (int c = 0; c < t->Colonnes().size(); ++c)
                cellules << t->OnLireCellule(t, r, c);
        texte = cellules.join(QChar(0x1F));
        return true;
    }
    return false;
}

} // namespace

// Takes a picture of the controls under a window, by widget. Controls that hold nothing of the
// record, or are read-only, have no entry.
QHash<QWidget*, QString> EmpreintesSaisie(const QWidget* fenetre)
{
    QHash<QWidget*, QString> r;
    QString texte;
    for (QWidget* w : fenetre->findChildren<QWidget*>())
        if (Empreinte(w, texte))
            r.insert(w, texte);
    return r;
}

bool SaisieChangee(const QWidget* fenetre, const QHash<QWidget*, QString>& avant)
{
    // A control made since counts when a text was typed into it.
    QString texte;
    for (QWidget* w : fenetre->findChildren<QWidget*>()) {
        if (!Empreinte(w, texte))
            continue;
        const auto a = avant.constFind(w);
        // A known control counts when its text differs. One without an entry counts only if it is
        // a text field that is not blank, so a tick box or table added since is not taken for
        // input.
        if (a != avant.constEnd() ? *a != texte : qobject_cast<TZov_Champ*>(w) && !Rogner(texte).isEmpty())
            return true;
    }
    return false;
}

// The picture is taken at the call, so the dialog must already hold its starting values. OnAbandon
// returns true to let it close. A prepare that returns true asks the question even if no control
// changed.
void DemanderAvantAbandon(TxFenetreDialogue* dialogue, const std::function<bool()>& prepare)
{
    QPointer<TxFenetreDialogue> d = dialogue;
    const QHash<QWidget*, QString> avant = EmpreintesSaisie(dialogue);
    dialogue->OnAbandon = [d, avant, prepare] {
        if (!d || (!(prepare && prepare()) && !SaisieChangee(d, avant)))
            return true;
        // Enter and Escape keep the dialog and what is typed.
        return Confirmer(TraduirePhrase("Fermer sans garder ce qui est tapé ? Rien n'en est enregistré."), {},
                         TxGenreBouton::gbDanger);
    };
}

QHash<QWidget*, QString> TxVueFiche::Empreintes() const { return EmpreintesSaisie(this); }

bool TxVueFiche::NouvelleVide()
{
    // A record prepared elsewhere already carries content its user wants, so it does not pass for
    // empty.
    if (!EstNouvelle(FCle) || PrepareeAilleurs())
        return false;
    // Every control as the form opened it (a picked customer, a line, a
    // ticked box, a changed date count).
    return !SaisieChangee(this, FEmpreintes);
}

// Tells whether the form may go, asking the user or the server where needed. It does not close
// anything; Fermer does that after a true.
bool TxVueFiche::PeutFermer()
{
    // A save that may have landed: the truth is asked first, whatever the
    // form holds; never a question that would drop it, never as empty.
    switch (FAttenteEnr->DemanderSortie()) {
    case TxSortieAttente::saAttendre: return false;
    case TxSortieAttente::saConfiee: return true;
    case TxSortieAttente::saLibre: break;
    }
    // Landed, and its reading failed: saved, nothing to lose.
    if (FAttenteEnr->AboutiNonMontre())
        return true;
    if (!FModifiee)
        return true;
    // A new record starts "modified" so that it can be saved at once; nobody
    // typed into it: nothing to lose.
    const bool vide = NouvelleVide();
    // Both conditions are needed: a control may have changed without MarquerModifiee being told,
    // and then the question is still asked.
    if (!FSaisie && vide)
        return true;
    // Typed into, then emptied again: Enter does not save an empty record;
    // anything a person did is worth Enter saving it.
    const int r = DemanderAvantFermeture(vide);
    if (r == mrYes) {
        // Raised during the save so that the follow-up does not close or reopen forms. It is
        // lowered on an exception too, or later saves would lose their follow-up.
        FEnFermeture = true;
        bool ok = false;
        try {
            ok = EnregistrerAvantFermeture();
        } catch (...) {
            FEnFermeture = false;
            throw;
        }
        FEnFermeture = false;
        return ok;
    }
    // "No" closes without saving; any other answer, such as cancel, keeps the form open.
    return r == mrNo;
}

void TxVueFiche::Fermer()
{
    // In a window of its own the form leaves closing to that window; below is the case of a view
    // inside a larger window.
    if (window() != this && window()->inherits("zov::TxFenetreFiche")) {
        window()->close();
        return;
    }
    if (!PeutFermer())
        return;
    // The user has answered by now; with the flags lowered, closing the view finds no changes to
    // ask about.
    OublierModifications();
    if (SurFermerVue)
        SurFermerVue(this);
}

void TxVueFiche::MajTheme()
{
    TxVue::MajTheme();
    FBandeau->update();
    FEntete->update();
    FPied->update();
}

void TxVueFiche::FocaliserDebut()
{
    const int i = FSections->IndexActif();
    // Null when no section is active, which the loop below skips.
    QWidget* page = i >= 0 && i < FSections->NbRubriques() ? FSections->GetRubrique(i).Page.data() : nullptr;
    // A new record starts where the form starts: its header (the code) above
    // the page; a stored one at its page's first field.
    const bool nouvelle = EstNouvelle(FCle) && !FConsultation;
    QWidget* entete = FEntete;
    const std::array<QWidget*, 3> ordre = nouvelle ? std::array<QWidget*, 3>{entete, page, this}
                                                   : std::array<QWidget*, 3>{page, entete, this};
    for (QWidget* racine : ordre) {
        if (!racine || racine->isHidden())
            continue;
        QWidget* w = PremierChamp(racine);
        // A button of the footer only when no field is left anywhere.
        if (w && (racine == this || !w->inherits("zov::TZov_Bouton"))) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

// touche set to 0 means that the key is used up. True with touche left as it was means that the
// key belongs to an open popup, list or inner control, and that the form must not act on it.
bool TxVueFiche::TraiterTouche(int& touche, Qt::KeyboardModifiers shift)
{
    if (touche == Qt::Key_Escape && shift == Qt::NoModifier) {
        if (TxPopup::UneOuverte())
            return true;
        // Climbs from the focused widget outwards, so that the innermost table, sheet or list gets
        // Escape before the form does.
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
            if (auto* t = qobject_cast<TZov_Tableau*>(w)) {
                if (t->VeutEchap()) {
                    if (t->TraiterEchap())
                        touche = 0;
                    return true;
                }
            } else if (auto* f = qobject_cast<TZov_Feuille*>(w)) {
                // A cell being edited (a refused one among them) is abandoned
                // first; the window closes on the next Escape.
                if (f->VeutEchap()) {
                    if (f->TraiterEchap())
                        touche = 0;
                    return true;
                }
            } else if (auto* l = qobject_cast<TZov_ListeDeroulante*>(w)) {
                if (l->EstDeroule())
                    return true;
            }
        }
        return false;
    }
    if (touche == Qt::Key_F3 && shift == Qt::NoModifier) {
        // Without a print button on show, F3 is not taken and stays available to others.
        if (FBtnImprimer->isHidden())
            return false;
        touche = 0;
        Imprimer();
        return true;
    }
    // The modifiers are compared exactly, so Ctrl+Shift+S does not save.
    if ((touche == Qt::Key_F2 && shift == Qt::NoModifier) || (touche == Qt::Key_S && shift == Qt::ControlModifier)) {
        touche = 0;
        EnregistrerParTouche();
        return true;
    }
    return false;
}

int TxVueFiche::DemanderAvantFermeture(bool vide)
{
    const TxPhrase question = TxPhrase::DuProgramme(QuestionFermeture());
    // For a new record emptied again, the dialog has no default button, so Enter cannot save it by
    // accident.
    return vide ? DemanderEnregistrerSansDefaut(question) : DemanderEnregistrer(question);
}

QString TxVueFiche::QuestionFermeture()
{
    return Format(Traduire("%s a été modifiée. Enregistrer avant de fermer ?"), {Designation().EnTete()});
}

bool TxVueFiche::EnregistrerParTouche()
{
    // The cell being typed ends as Tab ends it: its refusal stops the save there.
    // A save that waits for its answer asks the server first: landed, or not
    // known yet, nothing more; not landed, the key's question as ever.
    if (FConsultation || !TerminerSaisieEnCours(this) || !FAttenteEnr->AvantEnregistrement() || !ConfirmerEnregistrementParTouche())
        return false;
    return Enregistrer();
}

// Builds a scrollable page and hands its inner widget back through contenu, for the caller to
// place controls on. The scroll area owns that widget; the page itself has no parent yet, so the
// caller must give it one.
QScrollArea* PageDefilee(QWidget* vue, int largeur, int hauteur, Qt::ScrollBarPolicy horizontale, QWidget*& contenu)
{
    auto* page = new QScrollArea;
    page->setFrameShape(QFrame::NoFrame);
    // No stop of its own in the tab order: Tab goes from field to field,
    // the page scrolling to each.
    page->setFocusPolicy(Qt::NoFocus);
    page->setHorizontalScrollBarPolicy(horizontale);
    contenu = new QWidget;
    contenu->setAutoFillBackground(true);
    QPalette pal = contenu->palette();
    pal.setColor(QPalette::Window, VersQColor(Couleurs().Fond));
    contenu->setPalette(pal);
    page->setWidget(contenu);
    // The content then stretches with the page but not below the minimum size set further down;
    // under that size scroll bars appear.
    page->setWidgetResizable(true);
    // The resolution comes from the view, as the page is not attached to a parent yet.
    const int ppp = PixelsParPouce(vue);
    contenu->setMinimumSize(Echelle(largeur, ppp), Echelle(hauteur, ppp));
    return page;
}

QWidget* AjouterPage(TxVueFiche* fiche, const QString& titre, int largeur, int hauteur, int glyphe,
                     Qt::ScrollBarPolicy horizontale, const QString& cle)
{
    QWidget* contenu = nullptr;
    // contenu is set while the arguments of this call are evaluated, so it can be used only after
    // the statement.
    fiche->Sections()->Ajouter(cle, titre, PageDefilee(fiche, largeur, hauteur, horizontale, contenu), glyphe);
    return contenu;
}

} // namespace zov
