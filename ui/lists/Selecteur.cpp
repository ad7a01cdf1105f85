/*
 * Runs a modal window in which the user searches a list and picks one or several rows, then hands
 * back their keys. The driver builds the SQL from the trimmed search text through the request's
 * callbacks and gives it to a source, whose rows the grid shows. Typing restarts a timer whose
 * tick reads the list again; Enter and Down do not wait for it. Layout changes made on the grid
 * raise FSale, and the state is written at closing only when that flag is up. The functions at the
 * end create the driver, show its window and turn the selection into keys.
 */
#include "ui/lists/Selecteur.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "data/lists/Dispositions.h"
#include "data/lists/Source.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Popups.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/Grille.h"
#include "ui/lists/Regles.h"
#include "ui/lists/Vues.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>

namespace zov {

namespace {

// Holds the wait cursor for one scope. Qt stacks override cursors, so each set needs its restore,
// and the destructor gives it even when a reading throws.
class TxSablierSelecteur {
public:
    TxSablierSelecteur() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TxSablierSelecteur() { QApplication::restoreOverrideCursor(); }
};

// Runs an action started by a timer or a key and reports a std::exception here, because Qt does
// not support exceptions travelling through its event loop.
void Proteger(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& e) {
        TxApplication::SignalerException(e);
    }
}

// The innermost live selector. Each driver keeps the one before it in FPrecedent and puts it back
// when destroyed, so nested selectors must be destroyed in reverse order of creation.
TxPiloteSelecteur* Ouvert = nullptr;

} // namespace

TxPiloteSelecteur* TxPiloteSelecteur::Courant() { return Ouvert; }

TxPiloteSelecteur::TxPiloteSelecteur(const TxDemandeSelecteur& demande) : FDemande(demande)
{
    FPrecedent = Ouvert;
    Ouvert = this;
    const int ppp = std::max(96, PixelsParPouce(nullptr));
    const QRect zone = ZoneDeTravail(QCursor::pos());
    // w and h are in 96 dpi units: screen pixels are divided down here and scaled up again by the
    // resize below. For an area 1920 pixels wide at 144 dpi, 1920 * 96 / 144 - 40 gives 1240,
    // which is capped at 1200.
    const int w = std::min(1200, zone.width() * 96 / ppp - 40);
    const int h = std::min(720, zone.height() * 96 / ppp - 80);
    FForm = CreerFenetreDialogue(demande.Titre, w, h);
    FForm->setMinimumSize(Echelle(640, ppp), Echelle(400, ppp));
    FForm->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    FForm->resize(Echelle(std::max(640, w), ppp), Echelle(std::max(400, h), ppp));
    FForm->SetTag(mrOk);

    FChamp = new TZov_Champ(FForm);
    FChamp->setObjectName(QStringLiteral("Recherche"));
    FChamp->SetTitre(Traduire("Rechercher"));
    FChamp->SetIndication(
        Traduire("Tapez ce que vous cherchez ; les colonnes, leurs filtres et les couleurs se règlent sur la grille"));
    FChamp->SetGlyphe(GlypheLoupe);
    if (!demande.Recherche.isEmpty())
        FChamp->SetTexte(demande.Recherche);
    FDerniereRecherche = Rogner(demande.Recherche);
    // With no visible field the initial text is dropped, so the rows are not narrowed by a search
    // the user cannot see.
    if (demande.SansRecherche) {
        FChamp->setVisible(false);
        FDerniereRecherche.clear();
    }
    FMinuterie = new QTimer(this);
    FMinuterie->setSingleShot(true);
    FMinuterie->setInterval(250);
    connect(FMinuterie, &QTimer::timeout, this, [this] { Proteger([this] { Tic(); }); });
    // Set after the initial SetTexte, so that text does not start the timer. Each change restarts
    // the 250 ms wait, and a quick run of keys leads to a single reading.
    FChamp->OnChange = [this](QObject*) { FMinuterie->start(); };
    FChamp->Edit()->installEventFilter(this);

    FSource = std::make_unique<TxSourceListe>(FDemande.Sql(FDerniereRecherche), demande.ChampCle);
    FDisposition = std::make_unique<TxDispositionListe>();
    if (FDemande.Colonnes)
        FDemande.Colonnes(*FSource);

    FGrille = new TxGrilleListe(FForm);
    FGrille->setObjectName(QStringLiteral("Grille"));
    FGrille->SetSource(FSource.get());
    FGrille->SetRegles(&FDisposition->Regles());
    FGrille->OnActiverLigne = [this](QObject*, int ligne) {
        if (ligne >= 0)
            FForm->done(mrOk);
    };
    FGrille->OnDispositionChangee = [this](QObject*) { FSale = true; };
    FGrille->OnEnregistrerVue = [this](QObject*) { EnregistrerVue(); };
    FGrille->OnReinitialiser = [this](QObject*) { Reinitialiser(); };
    FGrille->OnGererVues = [this](QObject*) {
        if (xGererVues(FDemande.Cle, FSource.get(), FGrille, FDisposition.get())) {
            FSale = true;
            Rafraichir();
        }
    };
    FGrille->OnRequete = [this](QObject*) {
        if (xEditerRequete(FSource.get())) {
            FSale = true;
            Rafraichir();
        }
    };
    // Edited rules lead to a repaint only, while the two callbacks above read the list again.
    FGrille->OnRegles = [this](QObject*) {
        if (xEditerRegles(FDisposition->Regles(), FSource.get())) {
            FSale = true;
            FGrille->update();
        }
    };
    FGrille->OnLectureFinie = [this](QObject*) {
        // FBtChoisir is tested because this callback is in place before the button is created
        // further down.
        MajMessageVide();
        // « Choisir » only with a row to choose.
        if (FBtChoisir)
            FBtChoisir->setEnabled(FSource->NbLignesLues() > 0);
        if (FGrille->LigneCourante() < 0 && FSource->NbLignesLues() > 0)
            FGrille->AllerA(0);
    };
    // The order matters: the standard settings go in first, then a saved state, if there is one,
    // is applied over them.
    AppliquerReglages();
    ChargerEtat();

    FBtAnnuler = AjouterBouton(FForm, Traduire("Annuler"), w - 250, h - 56, 110, TxGenreBouton::gbSecondaire);
    FBtAnnuler->setObjectName(QStringLiteral("Annuler"));
    FBtAnnuler->SetModalResult(mrCancel);
    FBtChoisir = AjouterBouton(FForm, Traduire("Choisir"), w - 130, h - 56, 110, TxGenreBouton::gbPrimaire);
    FBtChoisir->setObjectName(QStringLiteral("Choisir"));
    FBtChoisir->OnClick = [this](QObject*) { Choisir(); };
    if (demande.Multiple) {
        FEtiPlusieurs = AjouterEtiquette(
            FForm, Traduire("Ctrl+clic ou Maj+clic pour en choisir plusieurs ; au clavier, Ctrl+Espace ou Maj+Espace."), 20,
            h - 50, w - 300, TxRoleTexte::rtFaible);
        FEtiPlusieurs->setObjectName(QStringLiteral("Plusieurs"));
    }
    // Installed once the buttons exist, since a Resize event runs Disposer, which moves them.
    FForm->installEventFilter(this);
    FForm->OnMontre = [this] {
        if (FDemande.SansRecherche) {
            FGrille->setFocus();
        } else {
            FChamp->Focaliser();
            FChamp->Edit()->setCursorPosition(int(FChamp->Edit()->text().size()));
        }
        // Left to the next turn of the event loop, after the show has been handled. WindowActivate
        // calls Activation too, and FFiltreOuvert lets only one of the calls open the filter.
        QTimer::singleShot(0, this, [this] { Activation(); });
    };
    Disposer();
    Rafraichir();
    FChamp->Edit()->setCursorPosition(int(FChamp->Edit()->text().size()));
}

// The filters come off first so that events sent while the window is being destroyed no longer
// reach this driver. The grid belongs to the window but the source belongs to the driver, so the
// link between them is cut before the window goes.
TxPiloteSelecteur::~TxPiloteSelecteur()
{
    Ouvert = FPrecedent;
    FForm->removeEventFilter(this);
    FChamp->Edit()->removeEventFilter(this);
    if (FGrille)
        FGrille->SetSource(nullptr);
    delete FForm;
}

void TxPiloteSelecteur::AppliquerReglages()
{
    if (FDemande.Reglages)
        FDemande.Reglages(*FSource, FDisposition->Regles());
    TxOptionsListe o = TxOptionsListe::Defaut();
    o.ColonnesFigees = 1;
    FGrille->AppliquerOptions(o);
    // The source is told which columns the rules test, one entry per rule, so a column used by two
    // rules is listed twice.
    QStringList noms;
    for (const auto& r : FDisposition->Regles())
        noms << r->Colonne;
    FSource->DefinirColonnesLues(noms);
}

// The request's own empty text is used only when nothing narrows the list. With a search of "abc",
// or a filter on any column, the message says that nothing matches, even if TexteVide is filled;
// it also says so when TexteVide is empty.
void TxPiloteSelecteur::MajMessageVide()
{
    bool filtre = !FDerniereRecherche.isEmpty();
    for (const auto& col : FSource->Colonnes())
        filtre = filtre || !col->Filtre.isEmpty();
    FGrille->MessageVide = filtre || FDemande.TexteVide.isEmpty() ? Traduire("Rien ne correspond à cette recherche.")
                                                                 : FDemande.TexteVide;
}

void TxPiloteSelecteur::ChargerEtat()
{
    if (TxDispositions::ChargerEtat(FDemande.Cle, *FDisposition)) {
        FDisposition->Appliquer(*FSource, false);
        FGrille->AppliquerOptions(FDisposition->Options);
        FGrille->SetRegles(&FDisposition->Regles());
    }
    // Loading is not a change by the user, so the flag is lowered even if applying the options
    // raised it.
    FSale = false;
}

// Writes the current columns and options under the request's key, and does nothing when the layout
// was not touched. xExecuterSelecteur calls this from a destructor, where an escaping exception
// would end the program, hence the silent catch.
void TxPiloteSelecteur::EnregistrerEtat()
{
    if (!FSale)
        return;
    try {
        FDisposition->Capturer(*FSource, false);
        FDisposition->Options = FGrille->LireOptions();
        TxDispositions::EnregistrerEtat(FDemande.Cle, *FDisposition);
    } catch (const std::exception&) {
        // losing the last state is never reported
    }
    FSale = false;
}

// Saves the layout under a name typed by the user. A cancelled prompt or a name made of blanks
// leaves without a message, and a failed write is shown and skips the confirmation. FSale is left
// alone, so pending changes are still saved as the last state at closing.
void TxPiloteSelecteur::EnregistrerVue()
{
    QString nom;
    if (!SaisirTexte(Traduire("Enregistrer la disposition"), Traduire("Nom de la disposition (elle vous sera propre) :"),
                     nom)
        || Rogner(nom).isEmpty())
        return;
    try {
        FDisposition->Capturer(*FSource, true);
        FDisposition->Options = FGrille->LireOptions();
        TxDispositions::EnregistrerNommee(FDemande.Cle, Rogner(nom), *FDisposition, false);
    } catch (const std::exception& e) {
        const TxObjet disposition = TxObjet::La(Format(Traduire("disposition « %s »"), {Rogner(nom)}));
        MontrerException(e, {}, EchecDe(Traduire("L'enregistrement"), disposition));
        return;
    }
    Informer(Format(Traduire("Disposition « %s » enregistrée."), {Rogner(nom)}));
}

void TxPiloteSelecteur::Reinitialiser()
{
    if (!Confirmer(TxPhrase::DuProgramme(Traduire("Revenir à la disposition standard de ce sélecteur ?") + QStringLiteral("\r\n")
                       + Traduire("Vos colonnes, largeurs et tris personnalisés seront oubliés.")),
                   {}, TxGenreBouton::gbPrimaire))
        return;
    // The stored state is forgotten before the columns are rebuilt from the request's callbacks.
    // FSale is lowered after that, so closing the window does not store a state again unless the
    // user changes something more.
    TxDispositions::OublierEtat(FDemande.Cle);
    FSource->ViderColonnes();
    if (FDemande.Colonnes)
        FDemande.Colonnes(*FSource);
    AppliquerReglages();
    FGrille->SetRegles(&FDisposition->Regles());
    FSale = false;
    Rafraichir();
}

// Reads again only if the trimmed text differs from the last one searched: adding a space after
// "abc" costs no reading. Stopping the timer matters when a key calls this early, as the pending
// tick would otherwise still come.
void TxPiloteSelecteur::Tic()
{
    FMinuterie->stop();
    const QString t = Rogner(FChamp->Texte());
    if (t == FDerniereRecherche)
        return;
    FDerniereRecherche = t;
    Rafraichir();
}

// Rebuilds the SQL from the last search text and reads through the grid. The key query is replaced
// only when the request supplies one, and the empty message is settled before the reading so that
// the grid has the right one to show.
void TxPiloteSelecteur::Rafraichir()
{
    FSource->DefinirSqlBase(FDemande.Sql(FDerniereRecherche));
    if (FDemande.SqlCles)
        FSource->DefinirSqlCles(FDemande.SqlCles(FDerniereRecherche));
    ++FNbLectures;
    MajMessageVide();
    {
        TxSablierSelecteur sablier;
        try {
            FGrille->Rafraichir();
        } catch (const EZovPlafond&) {
            // This one is not turned into a message in the grid: it goes on to whoever called
            // Rafraichir.
            throw;
        } catch (const std::exception& e) {
            // A condition the database refuses: the grid says so, the window stays.
            FSource->PoserErreurLecture(TexteException(e));
            FGrille->update();
        }
    }
    if (FGrille->LigneCourante() < 0 && FSource->NbLignesLues() > 0)
        FGrille->AllerA(0);
}

// Places the controls from the window's current size, with distances given at 96 dpi and scaled.
// At 96 dpi a window of 1200 by 720 with a search field gets a grid at (20, 96), 1160 wide and 720
// - 96 - 70 = 554 high; without the field it starts at 14 and is 636 high. The grid keeps at least
// 120 units of height in a low window.
void TxPiloteSelecteur::Disposer()
{
    const int ppp = PixelsParPouce(FForm);
    auto E = [ppp](int v) { return Echelle(v, ppp); };
    const int cw = FForm->width(), ch = FForm->height();
    const int m = E(20);
    if (!FDemande.SansRecherche)
        FChamp->setGeometry(m, E(14), cw - 2 * m, FChamp->height() > 0 ? FChamp->height() : E(72));
    const int t = E(FDemande.SansRecherche ? 14 : 96);
    FGrille->setGeometry(m, t, cw - 2 * m, std::max(E(120), ch - t - E(70)));
    const int hb = E(Mesures().HauteurBouton);
    FBtAnnuler->setGeometry(cw - E(250), ch - E(56), E(110), hb);
    FBtChoisir->setGeometry(cw - E(130), ch - E(56), E(110), hb);
    if (FEtiPlusieurs)
        FEtiPlusieurs->setGeometry(m, ch - E(50), std::max(E(100), cw - E(290)), FEtiPlusieurs->height());
}

// Keys come in row order, not in the order of the clicks: selecting row 5 and then row 2 gives the
// key of row 2 first. The loop stops as soon as it has as many keys as there are selected rows,
// which spares the rest of a long list. With no selection the current row stands in, and the
// result is empty if that row has no key.
QStringList TxPiloteSelecteur::ClesChoisies()
{
    QStringList r;
    if (FGrille->NbSelection() > 0) {
        const int n = FSource->NbLignes();
        for (int i = 0; i < n && r.size() < FGrille->NbSelection(); ++i)
            if (FGrille->EstSelectionnee(i))
                r << FSource->Cle(i);
        return r;
    }
    const QString cle = FGrille->CleCourante();
    if (!cle.isEmpty())
        r << cle;
    return r;
}

bool TxPiloteSelecteur::LigneTapee()
{
    const int lues = FSource->NbLignesLues();
    // The exact code among the rows read so far (a long list is not read
    // whole for it, and it comes among the first), else the only row of a
    // reading that is over; a row without a code is still a choice.
    const bool avecCode = FSource->Colonne(QStringLiteral("CODE")) != nullptr;
    QStringList codes;
    for (int k = 0; k < lues; ++k)
        codes << (avecCode ? FSource->Valeur(k, QStringLiteral("CODE")) : QStringLiteral("-"));
    // While rows are still arriving, an extra entry keeps a single row read so far from passing
    // for the only one. With one row read the list has two entries, and the test on lues below
    // refuses index 1, which matches no row.
    if (FSource->LectureEnCours())
        codes << QStringLiteral("-");
    const int i = LigneNommee(FChamp->Texte(), codes);
    if (i >= 0 && i < lues) {
        FGrille->AllerA(i);
        return true;
    }
    // No row was named, so the focus moves to the grid for the user to pick one there.
    if (lues > 0 && FGrille->isEnabled() && FGrille->focusPolicy() != Qt::NoFocus)
        FGrille->setFocus();
    return false;
}

// Closes with mrOk only if the current row has a key; otherwise the window stays open.
void TxPiloteSelecteur::Choisir()
{
    if (FGrille->LigneCourante() >= 0 && !FGrille->CleCourante().isEmpty())
        FForm->done(mrOk);
}

// Opens the filter of the requested column, once in the driver's life, for selectors shown without
// a search field. The flag is raised before the call, so an activation that arrives while the
// filter opens cannot open it again.
void TxPiloteSelecteur::Activation()
{
    if (!FDemande.SansRecherche || FDemande.ColonneFiltre.isEmpty() || FFiltreOuvert)
        return;
    FFiltreOuvert = true;
    FGrille->EditerFiltre(FDemande.ColonneFiltre);
}

// Watches the window for resizing and activation, and the search field for Down and Enter.
// Returning true swallows the key; anything else goes on to its normal handling.
bool TxPiloteSelecteur::eventFilter(QObject* objet, QEvent* e)
{
    if (objet == FForm) {
        if (e->type() == QEvent::Resize)
            Disposer();
        else if (e->type() == QEvent::WindowActivate)
            Activation();
    } else if (objet == FChamp->Edit() && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Down && k->modifiers() == Qt::NoModifier) {
            // A search still waiting on the timer is run at once, so the grid that takes the focus
            // shows the rows of the text as typed.
            Proteger([this] {
                if (FMinuterie->isActive())
                    Tic();
            });
            if (FGrille->isEnabled() && FGrille->focusPolicy() != Qt::NoFocus)
                FGrille->setFocus();
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter after typing reads the rows of the text as typed, and
            // takes one only when that text names it.
            bool nommee = true;
            Proteger([this, &nommee] {
                if (FMinuterie->isActive())
                    Tic();
                nommee = LigneTapee();
            });
            // Enter is swallowed when the text names no row, so it cannot close the window on a
            // row the user did not ask for.
            if (!nommee)
                return true;
        }
    }
    return QObject::eventFilter(objet, e);
}

// ----- Entry points ------------------------------------------------------------------

bool xExecuterSelecteur(const TxDemandeSelecteur& demande, QStringList& cles)
{
    cles.clear();
    TxPiloteSelecteur pilote(demande);
    // Declared after the driver and so destroyed before it, which means the state is saved while
    // the driver is still alive, on whichever path the function returns, cancelling included.
    struct Fin {
        TxPiloteSelecteur& P;
        ~Fin() { P.EnregistrerEtat(); }
    } fin{pilote};
    if (MontrerModal(pilote.Fenetre()) != mrOk)
        return false;
    const QStringList r = pilote.ClesChoisies();
    // A single choice takes the current row and ignores the selection. The result is false when no
    // key was obtained, even if the window closed with mrOk.
    if (demande.Multiple)
        cles = r;
    else if (const QString cle = pilote.Grille()->CleCourante(); !cle.isEmpty())
        cles = QStringList{cle};
    return !cles.isEmpty();
}

bool xChoisirDansSelecteur(TxDemandeSelecteur demande, QString& cleChoisie)
{
    cleChoisie.clear();
    demande.Multiple = false;
    QStringList cles;
    if (!xExecuterSelecteur(demande, cles))
        return false;
    // first() needs a list that is not empty, which a true result from xExecuterSelecteur
    // guarantees.
    cleChoisie = cles.first();
    return true;
}

bool xChoisirPlusieursDansSelecteur(TxDemandeSelecteur demande, QStringList& cles)
{
    // The request is taken by value, so forcing the mode leaves the caller's copy as it was.
    demande.Multiple = true;
    return xExecuterSelecteur(demande, cles);
}

} // namespace zov
