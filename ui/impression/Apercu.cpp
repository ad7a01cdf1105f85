/*
 * Runs a print template in preview mode and shows its pages in a window with a toolbar, an event
 * journal, a print panel, PDF saving and e-mail sending. Montrer, MontrerGroupe and
 * MontrerConception prepare a context and call Executer, which lays out the pages, lets events
 * through between them and ends in Afficher. Most widgets are built late, so code either tests a
 * pointer or calls its builder first. FEnCours marks a run in progress: a second run, printing,
 * saving and sending are refused meanwhile, and closing waits for the end.
 */
#include "ui/impression/Apercu.h"
#include "core/DroitsEnVigueur.h"
#include "core/Types.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/MessagesErreur.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Echecs.h"
#include "core/Langue.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/JournalErreurs.h"
#include "report/output/Pdf.h"
#include "report/preview/Apercu.h"
#include "report/preview/Editions.h"
#include "report/templates/Catalogue.h"
#include "report/templates/Modele.h"
#include "report/templates/SourcesDecorees.h"
#include "report/templates/Destinations.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/RetourClavier.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/impression/Formulaire.h"
#include "ui/impression/Imprimantes.h"
#include "ui/impression/VueApercu.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace zov {

namespace {

// The single slot through which a caller hands its title and owner window to the engine's hooks,
// which receive no such arguments themselves.
TxAppelApercu& AppelCourant()
{
    static TxAppelApercu appel;
    return appel;
}

QString TexteAucunBloc()
{
    return Traduire(QStringLiteral(
        "Aucun bloc à cet endroit (entre deux blocs, dans une marge ou sous le dernier bloc)."));
}

// Every preview has the same bar: each button's width is measured once per
// label and font, not through a new font lookup in every window.
int LargeurBouton(const TZov_Bouton* b, int ppp)
{
    // The first five fields are the key, the last one the measured width. The list grows by one
    // entry for each distinct key and is searched in order.
    struct TxLargeur {
        QString Libelle, Police;
        int Marques = 0, Ppp = 0, Taille = 0, Largeur = 0;
    };
    static std::vector<TxLargeur> largeurs;
    // Glyph or flag counts 1 and a menu arrow 2, so a button with both a glyph and a menu has 3.
    // These are the parts that add to the width below.
    const int marques = int(b->Glyphe() > 0 || b->DrapeauFrance()) + 2 * int(b->AvecMenu());
    for (const TxLargeur& l : largeurs)
        if (l.Marques == marques && l.Ppp == ppp && l.Taille == Polices().Taille && l.Libelle == b->Libelle()
            && l.Police == Polices().Nom)
            return l.Largeur;
    // The bar's buttons are flat: their label and glyph, with no normal
    // button's minimum, so that the bar holds on a 1360-pixel screen.
    const QFontMetrics fm(PolicePour(Polices().Nom, Polices().Taille, false, ppp));
    // At 96 dpi a label 50 pixels wide takes 50 + 28 = 78; a glyph beside it adds 22 and a menu
    // arrow 16, which makes 116. A glyph alone takes 34, also the minimum for any button.
    int largeur = b->Libelle().isEmpty() ? 0 : fm.horizontalAdvance(b->Libelle()) + Echelle(28, ppp);
    if (b->Glyphe() > 0 || b->DrapeauFrance())
        largeur += Echelle(b->Libelle().isEmpty() ? 34 : 22, ppp);
    if (b->AvecMenu())
        largeur += Echelle(16, ppp);
    largeur = std::max(largeur, Echelle(34, ppp));
    largeurs.push_back({b->Libelle(), Polices().Nom, marques, ppp, Polices().Taille, largeur});
    return largeur;
}

// Setting the palette is not enough: a child widget leaves its background to its parent unless it
// fills it itself.
void Teinter(QWidget* w, TColor fond)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, VersQColor(fond));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

} // namespace

// Decides whether Construire offers the edit button; Modifier demands the same right again.
bool PeutParametrer() { return Autorise(QStringLiteral("ADMIN.EDITIONS"), dModifier); }

// Fills in just the callbacks that the caller left empty, so one set by the caller keeps priority.
void xRappelsParDefaut(report::TxContexteEdition& contexte)
{
    if (!contexte.RappelVoir)
        contexte.RappelVoir = [](const QString& texte) { return VoirParDefaut(texte); };
    if (!contexte.RappelFormulaire) {
        // Copied out of the context, because the form callback can outlive the reference received
        // here. A search callback put into the context later is not seen by this form.
        const report::TxRappelRecherche recherche = contexte.RappelRecherche;
        contexte.RappelFormulaire = [recherche](const QString& titre, const QVector<report::TxDemande>& demandes,
                                                report::TxValeurs& valeurs) {
            return TFFormulaire::Saisir(titre, demandes, valeurs, recherche);
        };
    }
}

// Installs a call for the lifetime of this object. The former one is saved before the body
// overwrites it and put back by the destructor, so nested objects must end in reverse order, as
// local variables do.
TxAppelApercuEnCours::TxAppelApercuEnCours(TxAppelApercu appel) : FAvant(AppelCourant())
{
    AppelCourant() = std::move(appel);
}

TxAppelApercuEnCours::~TxAppelApercuEnCours() { AppelCourant() = FAvant; }

// Returns a copy, which stays valid when the object that installed the call ends.
TxAppelApercu TxAppelApercuEnCours::Courant() { return AppelCourant(); }

// The bar paints the page number itself where a label would stand, as
// that label would: one control less in every preview. The label's place
// follows the button before it, a spacing away; the layout keeps it by a
// spacer that spacing wider, a spacer taking no spacing of its own.
class TxBarreOutilsApercu : public QWidget {
public:
    using QWidget::QWidget;
    // Set by Construire: the button that the number follows. While it is null the place is empty
    // and no number is painted.
    QWidget* FAvantPage = nullptr;
    int FLargeurPage = 0, FEcartPage = 0;
    const QString& TextePage() const { return FTextePage; }
    void PoserTextePage(const QString& texte)
    {
        if (texte == FTextePage)
            return;
        FTextePage = texte;
        // Invalidates the number's rectangle alone, so a page change does not repaint the buttons.
        update(PlacePage());
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        const QRect place = PlacePage();
        // a button repainted over the bar leaves the page number as it is
        if (FTextePage.isEmpty() || !FAvantPage || !e->region().intersects(place))
            return;
        QPainter p(this);
        // Keeps the text inside its own place, off the neighbouring buttons.
        p.setClipRect(place);
        PreparerPolice(p, Polices().Nom, Polices().Taille, false, Couleurs().Texte, PixelsParPouce(this));
        EcrireTexte(p, FTextePage, place, Qt::AlignHCenter | Qt::AlignVCenter | ftLigneSeule | ftEllipse);
    }
    bool event(QEvent* e) override
    {
        // moved to a monitor of another resolution: the number's font changes
        if (e->type() == QEvent::ScreenChangeInternal)
            update();
        return QWidget::event(e);
    }

private:
    QRect PlacePage() const
    {
        if (!FAvantPage)
            return {};
        const QRect avant = FAvantPage->geometry();
        // With a button at x = 50, 34 wide, right() is 83, so a gap of 4 puts the number at x =
        // 88. Right to left, the number stands before the button and its width is subtracted as
        // well.
        const int x = layoutDirection() == Qt::RightToLeft ? avant.left() - FEcartPage - FLargeurPage
                                                           : avant.right() + 1 + FEcartPage;
        return {x, avant.top(), FLargeurPage, avant.height()};
    }
    QString FTextePage;
};

// ===== Window ==============================================================================

TFApercu::TFApercu(QWidget* proprietaire) : QWidget(proprietaire, Qt::Window)
{
    // Qt deletes the window once a close is accepted, so the code that may outlive it holds a
    // QPointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("apercu"));
}

// The view is a child widget, deleted by the QWidget base after the members of this class, the
// document included, have already gone.
TFApercu::~TFApercu()
{
    // the view never paints a freed document
    if (FVue)
        FVue->Oublier();
}

namespace {

// The window of the caller's widget comes first, then the active one; with neither, the preview
// has no owner.
QWidget* ProprietaireDe(const TxAppelApercu& appel)
{
    if (appel.Proprietaire)
        return appel.Proprietaire->window();
    if (QWidget* w = QApplication::activeWindow())
        return w;
    return nullptr;
}

} // namespace

TFApercu* TFApercu::Montrer(const report::TxContexteEdition& contexte, const TxAppelApercu& appel)
{
    // Checked before the window is created, so a refused call leaves nothing behind to delete.
    if (!contexte.Source)
        throw report::ExReport(QStringLiteral("Aperçu : aucune source de données dans le contexte"));
    auto* f = new TFApercu(ProprietaireDe(appel));
    f->FContexte = contexte;
    xRappelsParDefaut(f->FContexte);
    f->FTitre = Rogner(appel.Titre);
    // The run lets events through, so the window can be destroyed before Executer returns, for
    // example along with its owner. The caller then gets null.
    QPointer<TFApercu> garde(f);
    f->Executer();
    return garde.data();
}

// Previews a template text still being written and returns once the window is gone. The text comes
// from a callback, asked again at each run, so a new run sees the current state of the script.
void TFApercu::MontrerConception(std::function<QString()> texteModele, const report::TxContexteEdition& contexte,
                                 std::function<bool(int32_t)> ouvrirLigne, QWidget* proprietaire)
{
    auto* f = new TFApercu(proprietaire ? proprietaire : QApplication::activeWindow());
    f->FConception = true;
    f->FContexte = contexte;
    xRappelsParDefaut(f->FContexte);
    f->FTexteConception = std::move(texteModele);
    f->FOuvrirLigne = std::move(ouvrirLigne);
    // Set before the first show, as Qt does not apply a change of modality to a window already
    // visible.
    f->setWindowModality(Qt::ApplicationModal);
    QPointer<TFApercu> garde(f);
    f->Executer();
    if (!garde)
        return;
    // When this hook is set it takes the place of the waiting loop, and the window is deleted as
    // soon as it returns.
    if (SurConception) {
        SurConception(f);
    } else {
        // Closing deletes the window, and its destruction ends the loop. This keeps the call
        // blocking without the window being a dialog.
        QEventLoop boucle;
        QObject::connect(f, &QObject::destroyed, &boucle, &QEventLoop::quit);
        boucle.exec();
    }
    // After the loop the pointer is already null and this does nothing; after the hook it does the
    // deletion.
    delete garde.data();
}

void TFApercu::OuvrirLigne(int32_t ligne)
{
    if (!FConception || !FOuvrirLigne || FEnCours)
        return;
    QPointer<TFApercu> garde(this);
    // A copy, because the callback may destroy this window, and with it the member being called.
    const auto ouvrir = FOuvrirLigne;
    // True from the callback asks for a new run. It is called first and the pointer tested
    // afterwards, since the window may have gone in between.
    if (ouvrir(ligne) && garde)
        Executer();
}

TFApercu* TFApercu::MontrerGroupe(const report::TxDemandeApercuGroupe& demande, const TxAppelApercu& appel)
{
    auto* f = new TFApercu(ProprietaireDe(appel));
    f->FGroupe = true;
    f->FContexte = demande.Contexte;
    xRappelsParDefaut(f->FContexte);
    f->FDocumentsGroupe = demande.Documents;
    // Documents without callbacks of their own take those of the batch, to which the defaults were
    // added just above. The loop works by reference, so the stored list itself is completed.
    for (report::TxDocumentDuGroupe& d : f->FDocumentsGroupe) {
        if (!d.Contexte.RappelVoir)
            d.Contexte.RappelVoir = f->FContexte.RappelVoir;
        if (!d.Contexte.RappelFormulaire)
            d.Contexte.RappelFormulaire = f->FContexte.RappelFormulaire;
    }
    f->FTitre = Rogner(appel.Titre);
    QPointer<TFApercu> garde(f);
    f->Executer();
    return garde.data();
}

// Built and shown once something can see it: a short run shows its window
// once, with its pages, unless a question or a message of the script shows
// it first; a long one at its first pause for the window's events.
void TFApercu::Paraitre()
{
    Construire();
    if (!isVisible())
        show();
}

void TFApercu::Construire()
{
    // The toolbar doubles as the mark that the window is built, so the builders of the journal and
    // the panel can call this method at any time.
    if (FBarre)
        return;
    // The window takes its screen before its widgets are built: each font
    // of theirs then reads that screen's resolution instead of looking for
    // the screen under a window not yet placed.
    const QRect zone = ZoneDeTravail(parentWidget() ? parentWidget()->geometry().center() : QCursor::pos());
    if (QScreen* ecran = QGuiApplication::screenAt(zone.center()))
        setScreen(ecran);
    // Read after setScreen, so that it is the resolution of the screen the window will open on.
    const int ppp = PixelsParPouce(this);
    const auto E = [ppp](int v) { return Echelle(v, ppp); };
    // The title given by the caller wins, then the label of the edition type, then a general word,
    // so the caption is not left blank. Printing, saving and e-mailing reuse the caption as the
    // document's title.
    QString legende = FTitre;
    if (legende.isEmpty())
        legende = Rogner(FContexte.LibelleTypeEdition);
    if (legende.isEmpty())
        legende = Traduire(QStringLiteral("Aperçu"));
    setWindowTitle(legende);
    Teinter(this, Couleurs().Fond);
    setFont(PolicePour(Polices().Nom, Polices().Taille, false, ppp));

    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);

    FBarre = new TxBarreOutilsApercu(this);
    Teinter(FBarre, Couleurs().Surface);
    auto* barre = new QHBoxLayout(FBarre);
    barre->setContentsMargins(E(8), E(6), E(8), E(6));
    barre->setSpacing(E(4));
    const auto bouton = [this](const char* nom, const QString& libelle, int glyphe, const QString& bulle,
                               std::function<void()> action) {
        return BoutonBarre(nom, libelle, glyphe, bulle, std::move(action));
    };
    bouton("premiere", QStringLiteral("|<"), 0, Traduire(QStringLiteral("Première page")), [this] { FVue->SetPage(1); });
    bouton("precedente", {}, GlypheChevronGauche, Traduire(QStringLiteral("Page précédente")),
           [this] { FVue->SetPage(FVue->FPage - 1); });
    // Found by name among the buttons just added, so the previous-page button has to be created
    // first. At 96 dpi the space reserved for the number is 110 + 4 = 114 pixels.
    FBarre->FAvantPage = Bouton(QStringLiteral("precedente"));
    FBarre->FLargeurPage = E(110);
    FBarre->FEcartPage = barre->spacing();
    barre->addSpacing(FBarre->FLargeurPage + FBarre->FEcartPage);
    bouton("suivante", {}, GlypheChevronDroite, Traduire(QStringLiteral("Page suivante")),
           [this] { FVue->SetPage(FVue->FPage + 1); });
    bouton("derniere", QStringLiteral(">|"), 0, Traduire(QStringLiteral("Dernière page")),
           [this] { FVue->SetPage(FVue->NbPages()); });
    barre->addSpacing(E(12));
    bouton("largeur", Traduire(QStringLiteral("Largeur")), 0, Traduire(QStringLiteral("Ajuster à la largeur")),
           [this] { FVue->SetAjusterALaLargeur(true); });
    bouton("pleine-page", Traduire(QStringLiteral("Page")), 0, Traduire(QStringLiteral("Page entière")),
           [this] { FVue->SetAjusterALaPage(true); });
    bouton("reel", QStringLiteral("100 %"), 0, Traduire(QStringLiteral("Taille réelle")), [this] { FVue->SetZoom(1); });
    barre->addSpacing(E(12));
    // The empty action is replaced below: the real one needs the pointer to the button in order to
    // open the menu under it. Under design there is no choice of variant, and the pointer stays
    // null.
    TZov_Bouton* variantes = FConception ? nullptr : bouton("variantes", Traduire(QStringLiteral("Variante")), 0,
                                    Traduire(QStringLiteral("Autre variante du modèle")), [] {});
    if (variantes) {
        variantes->SetAvecMenu(true);
        // BoutonBarre measured the button before it had its menu arrow, so the width is set again.
        variantes->setFixedWidth(LargeurBouton(variantes, ppp));
        variantes->OnClick = [this, variantes](QObject*) {
            // The menu is filled at each opening, so its entries and check mark follow the
            // templates present and the one in use.
            MajVariantes();
            AppliquerThemeMenu(FMenuVariantes);
            FMenuVariantes->popup(variantes->mapToGlobal(QPoint(0, variantes->height())));
        };
    }
    // template editing: only for a context that allows it, a user with the right and a designer
    if (!FGroupe && !FConception && FContexte.AutoriserParametrage && SurConcevoir && PeutParametrer())
        bouton("modifier", Traduire(QStringLiteral("Modifier")), GlypheModifier,
               Traduire(QStringLiteral("Modifier le paramétrage dans le concepteur")), [this] { Modifier(); });
    barre->addStretch(1);
    bouton("arreter", Traduire(QStringLiteral("Arrêter")), 0, Traduire(QStringLiteral("Arrêter la mise en page")),
           [this] { Arreter(); })
        ->SetGenre(TxGenreBouton::gbDanger);
    bouton("journal", Traduire(QStringLiteral("Journal")), 0, Traduire(QStringLiteral("Journal de l'exécution")),
           [this] { BasculerJournal(); });
    // without a sender the e-mail button stays hidden: built only when asked for
    if (FContexte.RappelCourriel)
        ConstruireCourriel();
    bouton("pdf", QStringLiteral("PDF"), GlypheEnregistrer, Traduire(QStringLiteral("Enregistrer en PDF")),
           [this] { EnregistrerPdf(); });
    bouton("imprimer", Traduire(QStringLiteral("Imprimer")), GlypheImprimer, Traduire(QStringLiteral("Imprimer")),
           [this] { BasculerPanneauImpression(); })
        ->SetGenre(TxGenreBouton::gbPrimaire);
    colonne->addWidget(FBarre);

    auto* ligne = new QHBoxLayout;
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->setSpacing(0);
    // the splitter comes with the journal (ConstruireJournal)
    FVue = new TxVueApercu(this);
    // Set again by Afficher after each run.
    FVue->FDossierImages = DossierImages();
    FVue->FOnChange = [this] { MajPage(); };
    FVue->FOnSurvol = [this](bool dans, int32_t page, double x, double y) { Survol(dans, page, x, y); };
    // A double click has an effect under design alone: it finds the block at that point and opens
    // the script line that produced it.
    FVue->FOnDoubleClicPage = [this](int32_t page, double x, double y) {
        report::TxEvenement e;
        if (FConception && FDocument && report::EvenementAuPoint(FDocument.get(), page, x, y, e))
            OuvrirLigne(report::LigneEvenement(e));
    };
    ligne->addWidget(FVue, 1);

    // Kept because ConstruireJournal later swaps the view for a splitter in this row, and
    // ConstruirePanneau adds the print panel to its end.
    FLigneCentre = ligne;
    colonne->addLayout(ligne, 1);

    // The footer is a layout over the surface colour the window paints
    // itself (paintEvent): no control of its own under the status.
    auto* statut = new QHBoxLayout;
    statut->setContentsMargins(E(10), E(4), E(10), E(4));
    statut->addStrut(E(22));
    // which document of a batch the page belongs to: batches only
    if (FGroupe) {
        FEtiDocument = new TZov_Etiquette(this);
        FEtiDocument->setObjectName(QStringLiteral("document"));
        FEtiDocument->SetRole(TxRoleTexte::rtFaible);
        FEtiDocument->setFixedHeight(E(22));
    }
    if (FEtiDocument)
        statut->addWidget(FEtiDocument);
    colonne->addLayout(statut);
    FLignePied = statut;
    // An empty status paints nothing: alone in the footer, it is built with
    // its first text (PoserStatut), the footer keeping its height.
    if (FGroupe)
        ConstruireStatut();

    // the sheet at its width on most of the screen
    resize(std::min(E(1000), zone.width() * 9 / 10), std::min(E(900), zone.height() * 9 / 10));
    // On a 1920 x 1040 work area at 96 dpi the size just given is 1000 x 900; on 1024 x 768 it is
    // 921 x 691, nine tenths of each side. As rect() starts at (0, 0), its centre is half that
    // size.
    move(zone.center() - rect().center());
    // Laid out before the platform window exists: it is made with its size
    // limits, and showing finds the layout done instead of setting them on a
    // live window once more. The bar first: its layout, done at its showing,
    // would ask the window's to be done again.
    FBarre->layout()->activate();
    layout()->activate();
    // Its bar may ask more than the size given: centred on the screen all the same, never beyond it.
    setGeometry(DansLaZone(this, QRect(zone.center() - QPoint(width() / 2, height() / 2), size()), zone));
    // the buttons' states come with the run (Executer)
}

// Creates a toolbar button and inserts it at the given index; a negative one appends it. The
// object name matters: Bouton finds the button by it, and MajActions chooses the rule for enabling
// it from it.
TZov_Bouton* TFApercu::BoutonBarre(const char* nom, const QString& libelle, int glyphe, const QString& bulle,
                                   std::function<void()> action, int place)
{
    const int ppp = PixelsParPouce(this);
    auto* b = new TZov_Bouton(FBarre);
    b->setObjectName(QString::fromLatin1(nom));
    b->SetLibelle(libelle);
    if (glyphe)
        b->SetGlyphe(glyphe);
    b->SetGenre(TxGenreBouton::gbDiscret);
    b->setToolTip(bulle);
    // Comes after the label and glyph, since LargeurBouton measures from them.
    b->setFixedSize(LargeurBouton(b, ppp), Echelle(Mesures().HauteurBouton, ppp));
    b->OnClick = [action = std::move(action)](QObject*) { action(); };
    static_cast<QBoxLayout*>(FBarre->layout())->insertWidget(place, b);
    // A button missing from this list would be neither found by Bouton nor enabled and disabled by
    // MajActions.
    FBoutons.append(b);
    return b;
}

// Before the PDF button; shown only when the context can send.
void TFApercu::ConstruireCourriel()
{
    if (FCourriel)
        return;
    // in Construire the PDF button comes next; later, it is already there
    TZov_Bouton* pdf = Bouton(QStringLiteral("pdf"));
    // Read once, when the button is built. Without the hook mail counts as set up; when it says
    // no, the button stays disabled and its tooltip says why.
    FMessagerieReglee = !SurMessagerieReglee || SurMessagerieReglee();
    FCourriel = BoutonBarre("courriel", Traduire(QStringLiteral("Envoyer par e-mail…")), GlypheCourriel,
                            FMessagerieReglee
                                ? Traduire(QStringLiteral("Envoyer le document en PDF joint à un e-mail"))
                                : Traduire(QStringLiteral("Aucun serveur de messagerie n'est réglé (Paramètres ▸ Messagerie).")),
                            [this] { EnvoyerCourriel(); }, pdf ? FBarre->layout()->indexOf(pdf) : -1);
    // Bouton can build this button for a context that has no sender; it then exists but stays
    // hidden.
    FCourriel->setVisible(bool(FContexte.RappelCourriel));
    // Built during Construire there is no view yet, and the states come with the run. Built later,
    // the button needs its state at once.
    if (FVue)
        MajActions();
}

// First in the footer, before the batch's document label.
void TFApercu::ConstruireStatut()
{
    if (FStatut)
        return;
    FStatut = new TZov_Etiquette(this);
    FStatut->setObjectName(QStringLiteral("statut"));
    FStatut->SetRole(TxRoleTexte::rtFaible);
    FStatut->setFixedHeight(Echelle(22, PixelsParPouce(this)));
    FLignePied->insertWidget(0, FStatut, 1);
}

// Built when first shown, under the bar: most runs end without an error.
void TFApercu::ConstruireBandeau()
{
    if (FBandeau)
        return;
    const int ppp = PixelsParPouce(this);
    const auto E = [ppp](int v) { return Echelle(v, ppp); };
    FBandeau = new QWidget(this);
    FBandeau->setObjectName(QStringLiteral("bandeau"));
    Teinter(FBandeau, Hex(0xFDE7E7));
    auto* bandeau = new QHBoxLayout(FBandeau);
    bandeau->setContentsMargins(E(12), E(8), E(12), E(8));
    FTexteBandeau = new TZov_Etiquette(FBandeau);
    FTexteBandeau->SetMultiligne(true);
    FTexteBandeau->SetCouleur(Hex(0x8A1C1C));
    FTexteBandeau->setMinimumHeight(E(36));
    bandeau->addWidget(FTexteBandeau);
    FBandeau->hide();
    // Index 1 lies between the toolbar, at 0, and the row holding the pages. The banner stays
    // hidden until a text is ready for it.
    static_cast<QBoxLayout*>(layout())->insertWidget(1, FBandeau);
}

// Built when first asked for: most previews never show their journal.
void TFApercu::ConstruireJournal()
{
    if (FJournal)
        return;
    // The journal can be asked for before the window was ever shown, and the steps below need the
    // view and its row.
    Construire();
    // The view moves into a splitter shared with the journal, in its
    // place. Its share is what a splitter gives a child it never resized:
    // its size hint times its stretch, as if it had been there from the start.
    const bool focus = FVue->hasFocus();
    const QRect place = FVue->geometry();
    auto* partage = new QSplitter(Qt::Vertical, this);
    // replaceWidget hands back the layout item of the view, which the caller must delete. The view
    // itself is not touched by that.
    delete FLigneCentre->replaceWidget(FVue, partage);
    partage->addWidget(FVue);
    constexpr int PartVue = 3;
    partage->setStretchFactor(0, PartVue);
    partage->setGeometry(place);
    // A view whose size hint is 400 high is given 1200 here, against the journal's hint times 1.
    partage->setSizes({FVue->sizeHint().height() * PartVue});
    FPartage = partage;
    // Qt hides a widget that changes parent, so it has to be shown again.
    FVue->show();
    partage->show();
    if (focus)
        FVue->setFocus();
    // Being created with the splitter as parent makes the list its second pane, the index 1 used
    // for the stretch below.
    FJournal = new QListWidget(FPartage);
    FJournal->setObjectName(QStringLiteral("journal"));
    FJournal->setPalette(PaletteTheme());
    FJournal->hide();
    QObject::connect(FJournal, &QListWidget::currentRowChanged, this, [this](int r) { ChoisirEvenement(r); });
    // under design: the entry's script line opens in the designer's script
    QObject::connect(FJournal, &QListWidget::itemActivated, this, [this] {
        // The current row is -1 when the list has none, hence the test of both bounds before the
        // event is read.
        const int r = FJournal->currentRow();
        if (FDocument && r >= 0 && r < FDocument->Journal().Nombre())
            OuvrirLigne(report::LigneEvenement(FDocument->Journal().Evenements(r)));
    });
    FPartage->setStretchFactor(1, 1);
}

QListWidget* TFApercu::Journal() const
{
    // Asking for the list builds it when needed, so the caller does not receive null even though
    // the method is const.
    const_cast<TFApercu*>(this)->ConstruireJournal();
    return FJournal;
}

// Built at its first showing: most previews are never printed from.
void TFApercu::ConstruirePanneau()
{
    if (FPanneau)
        return;
    // The panel goes into the row beside the view and reads the page count from it, so both must
    // exist.
    Construire();
    const int ppp = PixelsParPouce(this);
    const auto E = [ppp](int v) { return Echelle(v, ppp); };
    FPanneau = new QWidget(this);
    FPanneau->setObjectName(QStringLiteral("panneau-impression"));
    Teinter(FPanneau, Couleurs().Surface);
    FPanneau->setFixedWidth(E(260));
    auto* panneau = new QVBoxLayout(FPanneau);
    panneau->setContentsMargins(E(14), E(12), E(14), E(12));
    panneau->setSpacing(E(6));
    auto* titre = new TZov_Etiquette(FPanneau);
    titre->SetRole(TxRoleTexte::rtTitre);
    titre->SetTexte(Traduire(QStringLiteral("Imprimer")));
    titre->setFixedHeight(E(28));
    panneau->addWidget(titre);
    FImprimantes = new TZov_ListeDeroulante(FPanneau);
    FImprimantes->SetTitre(Traduire(QStringLiteral("Imprimante")));
    FImprimantes->setFixedHeight(TZov_ChampBase::HauteurStandard(ppp));
    panneau->addWidget(FImprimantes);
    // Adds a caption with a spin box under it and returns the box, so the three number fields
    // share one layout.
    const auto nombre = [&](const QString& libelle, int min, int max, int valeur) {
        auto* l = new TZov_Etiquette(FPanneau);
        l->SetTexte(libelle);
        l->setFixedHeight(E(20));
        panneau->addWidget(l);
        auto* s = new QSpinBox(FPanneau);
        s->setRange(min, max);
        s->setValue(valeur);
        s->setPalette(PaletteTheme());
        s->setFixedHeight(E(Mesures().HauteurChamp));
        panneau->addWidget(s);
        return s;
    };
    FCopies = nombre(Traduire(QStringLiteral("Exemplaires")), 1, 999, 1);
    // Limited to page 1 until MajPlagePages, at the end of this method, sets the bounds from the
    // document.
    FDe = nombre(Traduire(QStringLiteral("De la page")), 1, 1, 1);
    FA = nombre(Traduire(QStringLiteral("À la page")), 1, 1, 1);
    panneau->addSpacing(E(8));
    auto* lancer = new TZov_Bouton(FPanneau);
    lancer->setObjectName(QStringLiteral("lancer-impression"));
    lancer->SetLibelle(Traduire(QStringLiteral("Imprimer")));
    lancer->SetGenre(TxGenreBouton::gbPrimaire);
    lancer->setFixedHeight(E(Mesures().HauteurBouton));
    lancer->OnClick = [this](QObject*) { Imprimer(); };
    panneau->addWidget(lancer);
    // Not on the toolbar, but listed with its buttons so that MajActions enables it under the same
    // condition as the other output buttons.
    FBoutons.append(lancer);
    panneau->addStretch(1);
    FPanneau->hide();
    FLigneCentre->addWidget(FPanneau);
    // The run that made the pages may have ended before the panel existed, so the page range and
    // button states are brought up to date here.
    MajPlagePages();
    MajActions();
}

// Resets the choice to the whole document, after a run and when the panel is built. Bounds go in
// before values, because a spin box clamps what it is given; with no page both ends are 1.
void TFApercu::MajPlagePages()
{
    if (!FPanneau)
        return;
    const int32_t n = FVue->NbPages();
    FDe->setRange(1, std::max(1, n));
    FA->setRange(1, std::max(1, n));
    FDe->setValue(1);
    FA->setValue(std::max(1, n));
}

QString TFApercu::DossierImages() const { return report::DossierImagesContexte(FContexte); }

TZov_Bouton* TFApercu::Bouton(const QString& nom) const
{
    for (TZov_Bouton* b : FBoutons)
        if (b->objectName() == nom)
            return b;
    // The e-mail button may not have been built yet, so looking it up creates it. Other names that
    // are not found give null, such as the variants button under design.
    if (!FCourriel && FBarre && nom == QLatin1String("courriel")) {
        const_cast<TFApercu*>(this)->ConstruireCourriel();
        return FCourriel;
    }
    return nullptr;
}

void TFApercu::PoserStatut(const QString& texte)
{
    // An empty text does not create the label, so the footer of a window that says nothing stays
    // without it.
    if (!FStatut) {
        if (texte.isEmpty())
            return;
        ConstruireStatut();
    }
    FStatut->SetTexte(texte);
    // In a batch the label stays shown even when empty: its stretch holds the document label at
    // the far end of the footer.
    if (!FGroupe)
        FStatut->setVisible(!texte.isEmpty());
}

QString TFApercu::TexteStatut() const { return FStatut ? FStatut->Texte() : QString(); }
QString TFApercu::TexteDocument() const { return FEtiDocument ? FEtiDocument->Texte() : QString(); }
QString TFApercu::TextePage() const { return FBarre ? FBarre->TextePage() : QString(); }
QString TFApercu::TexteBandeau() const
{
    // A hidden banner keeps its last text, so visibility is tested too. isHidden() concerns the
    // banner itself and does not depend on the window being on screen.
    return FBandeau && !FBandeau->isHidden() ? FTexteBandeau->Texte() : QString();
}

void TFApercu::MajActions()
{
    // Pages saved from an interrupted run count as well, so they can still be turned, printed and
    // saved. Names not listed below, the print panel's button among them, follow this condition.
    const bool pages = FDocument && FDocument->NbPages() > 0 && !FEnCours;
    for (TZov_Bouton* b : FBoutons) {
        const QString n = b->objectName();
        if (n == QLatin1String("arreter"))
            b->setEnabled(FEnCours);
        else if (n == QLatin1String("variantes"))
            b->setEnabled(!FEnCours && !FGroupe);
        else if (n == QLatin1String("journal") || n == QLatin1String("modifier"))
            b->setEnabled(!FEnCours);
        else if (n == QLatin1String("courriel"))
            b->setEnabled(pages && FMessagerieReglee);
        else
            b->setEnabled(pages);
    }
}

void TFApercu::MajPage()
{
    const int32_t n = FVue->NbPages();
    // An empty document reads 0 / 0, whatever page number the view holds.
    FBarre->PoserTextePage(Traduire(QStringLiteral("Page %1 / %2")).arg(n ? FVue->FPage : 0).arg(n));
    if (!FPlaces.isEmpty() && FEtiDocument) {
        QString texte;
        // The end of the range is excluded: a document that starts at page 4 with 3 pages covers
        // 4, 5 and 6. A document without pages matches nothing.
        for (const report::TxPlaceDuDocument& p : FPlaces)
            if (p.NbPages > 0 && FVue->FPage >= p.PremierePage && FVue->FPage < p.PremierePage + p.NbPages)
                texte = Traduire(QStringLiteral("Document %1 sur %2 (%3)"))
                            .arg(p.Rang)
                            .arg(FDocumentsGroupe.size())
                            .arg(p.Code);
        FEtiDocument->SetTexte(texte);
        FEtiDocument->setFixedWidth(FEtiDocument->LargeurPour(texte) + 8);
    }
}

// Rebuilds the menu and its lists together. FNumeros and FFichiers share their indexes, which
// ChoisirVariante relies on; FVariantes may hold one more entry at the end, for the templates that
// could not be read.
void TFApercu::MajVariantes()
{
    FVariantes.clear();
    FNumeros.clear();
    FFichiers.clear();
    // built at its first showing, like the panels
    if (!FMenuVariantes)
        FMenuVariantes = new QMenu(this);
    FMenuVariantes->clear();
    report::TxParametrages p;
    try {
        report::ParametragesDuType(FContexte.TypeEdition, p);
    } catch (const std::exception& e) {
        // A failure to list the templates becomes a line of the menu instead of stopping the
        // window.
        p.Illisibles.append(TexteException(e));
    }
    for (qsizetype i = 0; i < p.Numeros.size(); ++i) {
        const QString texte = QStringLiteral("%1 - %2").arg(p.Numeros[i]).arg(p.Libelles[i]);
        FVariantes.append(texte);
        FNumeros.append(p.Numeros[i]);
        FFichiers.append(p.Fichiers[i]);
        QAction* a = FMenuVariantes->addAction(texte);
        a->setCheckable(true);
        // The check mark follows the file in use, not the remembered number, so it is right for a
        // template chosen by the caller too.
        a->setChecked(report::MemeFichier(p.Fichiers[i], FContexte.FichierModele));
        const int32_t numero = p.Numeros[i];
        QObject::connect(a, &QAction::triggered, this, [this, numero] { ChoisirVariante(numero); });
    }
    if (!p.Illisibles.isEmpty()) {
        const QString texte = Traduire(QStringLiteral("Modèles illisibles : ")) + p.Illisibles.join(QStringLiteral(", "));
        FVariantes.append(texte);
        // This entry informs and cannot be chosen, so it has no number and no file.
        FMenuVariantes->addAction(texte)->setEnabled(false);
    }
}

void TFApercu::ChoisirVariante(int32_t numero)
{
    if (FEnCours)
        return;
    // The lists are filled when the menu opens, so a call that comes before that has to load them
    // first.
    if (FNumeros.isEmpty())
        MajVariantes();
    const qsizetype i = FNumeros.indexOf(numero);
    if (i < 0)
        return;
    FContexte.FichierModele = FFichiers[i];
    // Written before the run, so the choice is remembered for this edition type even when the
    // template then fails.
    TxConnexion::EcrireReglage(QStringLiteral("Editions"), QStringLiteral("Dernier.") + Rogner(FContexte.TypeEdition),
                               QString::number(numero));
    Executer();
}

// Runs the template from the start and ends by showing the result. A script error does not leave
// this method: it becomes the text in FErreur, and the pages made so far are kept when the engine
// can return them.
void TFApercu::Executer()
{
    // Events pass during the run, so a click can lead back here; the second call is dropped.
    if (FEnCours)
        return;
    FEnCours = true;
    FArretDemande = false;
    FErreur.clear();
    // the view lets go of the old document before it goes
    if (FVue && FVue->Document())
        FVue->Detacher();
    FDocument.reset();
    FPlaces.clear();
    if (FBandeau)
        FBandeau->hide();
    if (FJournal)
        FJournal->clear();
    // Marked as filled during the run, so that RemplirJournal does nothing until Afficher clears
    // the mark.
    FJournalRempli = true;
    QPointer<TFApercu> garde(this);
    // The window, the run's status and its buttons are shown once something
    // can see them: the window's events, a question or a message of the
    // script, the tests' hook. A short run shows its window once, with its
    // pages: built, laid out and painted after the run, in one go.
    auto montre = std::make_shared<bool>(false);
    // The flag is shared by the copies of this lambda that go into the callbacks, so the window is
    // brought up at the first need and the later calls do nothing.
    const auto montrerEnCours = [this, garde, montre] {
        if (*montre || !garde)
            return;
        *montre = true;
        Paraitre();
        PoserStatut(Traduire(QStringLiteral("Mise en page…")));
        MajActions();
    };
    // Wraps the callbacks of a context so that the window appears before a message or a form does.
    // The original is captured before it is replaced, and a callback that is not set stays that
    // way.
    const auto avecEnCours = [&montrerEnCours](report::TxContexteEdition& c) {
        if (c.RappelVoir)
            c.RappelVoir = [montrerEnCours, voir = c.RappelVoir](const QString& texte) {
                montrerEnCours();
                return voir(texte);
            };
        if (c.RappelFormulaire)
            c.RappelFormulaire = [montrerEnCours, saisir = c.RappelFormulaire](
                                     const QString& titre, const QVector<report::TxDemande>& demandes,
                                     report::TxValeurs& valeurs) {
                montrerEnCours();
                return saisir(titre, demandes, valeurs);
            };
    };
    // The window's events (the stop button, closing) go through between
    // pages every 25 ms of the run: a short page costs less than the events,
    // and a short run shows its window once, with its pages.
    auto horloge = std::make_shared<QElapsedTimer>();
    horloge->start();
    // Called by the engine for its pages; returning false asks it to stop. The window is tested
    // first, before any member is used.
    const report::TxRappelPage relais = [this, garde, horloge, montrerEnCours](report::TxDocumentRendu&, int32_t page) {
        if (!garde)
            return false;
        if (SurPage) {
            montrerEnCours();
            SurPage(this, page);
        }
        if (horloge->elapsed() >= 25) {
            montrerEnCours();
            PoserStatut(Traduire(QStringLiteral("Mise en page : page %1…")).arg(page));
            // Stop, Escape and closing are handled here. They just set flags, which the return
            // below and the end of Executer then read.
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            // Restarted after the events, so the time spent handling them does not count in the
            // next 25 ms.
            horloge->start();
        }
        // Tested again because the window may have been destroyed while events were handled; the
        // order of the two tests keeps a destroyed window's flag from being read.
        return garde && !FArretDemande;
    };
    FJournalTexte.clear();
    // Becomes true once the template has been read, which separates a template that cannot be read
    // from a script that stopped.
    bool pret = false;
    // Must be called after FDocument has received the interrupted document: the message takes the
    // page count and the line of the interruption from it.
    const auto echec = [&](const std::exception& e) {
        FErreur = TexteEchecApercu(NomModele(), e, pret, FDocument ? FDocument->NbPages() : 0,
                                   FDocument ? FDocument->LigneInterruption : 0);
    };
    try {
        FModele.reset();
        if (FConception) {
            // a copy of the text under design: the designer's template is never run
            FModele = report::LireModeleTexte(FTexteConception ? FTexteConception() : QString());
            report::PreparerModele(FModele.get());
        } else {
            FModele = report::ChargerModele(FContexte.FichierModele);
        }
        pret = true;
        if (FGroupe) {
            // The context's own journal wins; otherwise the events are written to the window's.
            report::TxEditionGroupee groupe(FModele.get(), FContexte.Journal ? FContexte.Journal : &FJournalTexte);
            // A copy on purpose: the wrapped callbacks belong to this run. Wrapping the stored
            // documents would add one more layer at each new run.
            for (report::TxDocumentDuGroupe d : FDocumentsGroupe) {
                avecEnCours(d.Contexte);
                groupe.AjouterDocument(d);
            }
            groupe.LimitePages = FContexte.LimitePages;
            groupe.SansJournal = FContexte.SansJournal;
            groupe.SansGlobalesAuJournal = FContexte.SansGlobalesAuJournal;
            groupe.RappelPage = relais;
            try {
                FDocument = groupe.Imprimer(report::rdApercu);
            } catch (const std::exception& e) {
                // Takes over the pages finished before the error, so that the window can still
                // show them under the banner.
                FDocument = groupe.PrendreDocumentInterrompu();
                echec(e);
            }
            // Read after success and failure alike, so that interrupted batches also tell which
            // document a page belongs to.
            FPlaces = groupe.Places();
        } else {
            // A copy, for the same reason as in a batch: the stored context keeps its original
            // callbacks for the next run.
            report::TxContexteEdition c = FContexte;
            avecEnCours(c);
            if (!c.Journal)
                c.Journal = &FJournalTexte;
            const std::unique_ptr<report::TxImpression> impression = report::TxImpression::Depuis(FModele.get(), c);
            impression->RappelPage = relais;
            if (FConception) {
                impression->SansExecute = true;
                impression->AvecFonctionsAZero(report::FonctionsAttendues(FModele.get()));
            }
            try {
                FDocument = impression->Imprimer(report::rdApercu);
            } catch (const std::exception& e) {
                FDocument = impression->PrendreDocumentInterrompu();
                echec(e);
            }
        }
    } catch (const std::exception& e) {
        // the template cannot be read: no pages, the window stays usable
        echec(e);
    }
    if (!garde)
        return;
    // Cleared before Afficher, whose MajActions would otherwise leave the buttons as they are
    // during a run.
    FEnCours = false;
    Afficher();
    // A close asked for during the run was put off; it is carried out now that the engine has
    // returned.
    if (FFermerApres)
        close();
}

// The name used in error messages: the label written in the template, else the file name without
// its last extension, else the label of the edition type. The last two also serve when the
// template could not be read.
QString TFApercu::NomModele() const
{
    if (FModele && !Rogner(FModele->Libelle).isEmpty())
        return Rogner(FModele->Libelle);
    if (!Rogner(FContexte.FichierModele).isEmpty())
        return QFileInfo(FContexte.FichierModele).completeBaseName();
    return FContexte.LibelleTypeEdition;
}

// Builds the banner text in two parts: why the preview failed, then what the pages on show are
// worth. An empty result means that there is nothing to tell, and Afficher then shows no banner.
QString TexteEchecApercu(const QString& modele, const std::exception& e, bool modeleLu, int32_t pages, int32_t ligne)
{
    const QString echec = EchecDe(Traduire(QStringLiteral("L'aperçu")), TxObjet::Le(Format(Traduire(QStringLiteral("paramétrage « %s »")), {modele})));
    TxPhrase raison;
    // The program's own sentence, what to do in it: nothing shown of the run.
    if (const auto* m = dynamic_cast<const report::ExModeleRefuse*>(&e))
        return PhraseAvecRaison(echec, m->Phrase()).Texte();
    if (const auto* r = dynamic_cast<const report::ExReport*>(&e)) {
        // The engine's own words, for whoever looks after the template.
        JournaliserErreur(echec, QStringLiteral("ExReport : ") + r->Message());
        // The line carried by the exception wins over the one noted in the document; when neither
        // is above 0, no line is mentioned.
        const int32_t l = r->Ligne() > 0 ? r->Ligne() : ligne;
        const QString ou = !modeleLu ? Traduire(QStringLiteral("son texte ne se lit pas comme un paramétrage"))
                                     : Traduire(QStringLiteral("son script s'est arrêté sur une erreur"));
        raison = TxPhrase::DuProgramme((l > 0 ? Format(Traduire(QStringLiteral("%s à la ligne %d")), {ou, l}) : ou)
                                       + Traduire(QStringLiteral(" ; le détail est noté dans le journal des erreurs de ce poste.")));
    } else {
        const TxEchec x = ClasserEchec(e);
        // A run given up on purpose is not an error, so no text is made and nothing is logged.
        if (x.Genre == TxGenreEchec::geAbandon)
            return {};
        // The raw message goes to the error log, while the banner gets the sentence meant for the
        // user.
        if (!x.Brut.isEmpty())
            JournaliserErreur(echec, x.Brut);
        raison = x.Phrase.Rognee();
    }
    // The closing full stop is added just when the reason does not already end with one.
    QString r = PhraseAvecRaison(echec, raison, raison.Texte().endsWith(u'.') ? QString() : QStringLiteral(".")).Texte() + u' ';
    // With a template that was not read there was no layout, so the sentence about pages is left
    // out.
    if (!modeleLu)
        return Rogner(r);
    if (pages > 0)
        r += Denombrer(pages,
                       QStringLiteral("La page montrée est celle faite avant l'erreur : il lui manque le bas de page, les fins "
                                      "de paire et leurs totaux."),
                       QStringLiteral("Les %d pages montrées sont celles faites avant l'erreur : il leur manque le bas de "
                                      "page, les fins de paire et leurs totaux."));
    else
        r += Traduire(QStringLiteral("Aucune page n'a été faite avant l'erreur."));
    return r;
}

void TFApercu::MontrerBandeau(const QString& texte)
{
    ConstruireBandeau();
    FTexteBandeau->SetTexte(texte);
    FBandeau->show();
    // Comes last, once the text is in place, so the height suits the new message and not the
    // former one.
    FTexteBandeau->AjusterHauteur();
}

void TFApercu::Modifier()
{
    // the right is read again on press: it may have been taken away since
    if (FEnCours || !SurConcevoir || !ExigerDroit(QStringLiteral("ADMIN.EDITIONS"), dModifier))
        return;
    int32_t ligne = 0;
    // The designer opens at the line of the selected event, provided the journal is on screen.
    // Otherwise the line stays 0, which names none.
    if (FDocument && FJournal && !FJournal->isHidden() && FJournal->currentRow() >= 0
        && FJournal->currentRow() < FDocument->Journal().Nombre())
        ligne = report::LigneEvenement(FDocument->Journal().Evenements(FJournal->currentRow()));
    QPointer<TFApercu> garde(this);
    bool enregistre = false;
    try {
        // The call goes through a copy, so the function stays alive if the hook is changed while
        // the designer is open.
        const TxConcevoir concevoir = SurConcevoir;
        enregistre = concevoir(FContexte, FContexte.FichierModele, FContexte.TypeEdition, FContexte.LibelleTypeEdition,
                               ligne);
    } catch (const std::exception& e) {
        // The designer may have been open for long; the error is shown here just when this window
        // still exists.
        if (garde)
            MontrerBandeau(TexteException(e));
        return;
    }
    // Without a save the template is unchanged, and the pages on show still match it.
    if (garde && enregistre)
        Executer();
}

// Shows the outcome of a run, failed or not. The window is built first if the run was too short to
// need it, then the view, banner, journal, page range and buttons are brought up to date in turn.
void TFApercu::Afficher()
{
    Paraitre();
    FVue->FDossierImages = DossierImages();
    // The view works on a pointer to the document that this window owns, which is why Executer
    // detaches it before the document is replaced.
    FVue->DefinirDocument(FDocument.get(), 1);
    if (!FErreur.isEmpty()) {
        ConstruireBandeau();
        FTexteBandeau->SetTexte(FErreur);
        FBandeau->show();
    }
    if (FBandeau && FBandeau->isVisible())
        FTexteBandeau->AjusterHauteur();
    // The list still holds nothing of the new run. It is refilled at once if it is on screen,
    // otherwise at its next showing.
    FJournalRempli = false;
    if (FJournal && !FJournal->isHidden())
        RemplirJournal();
    MajPlagePages();
    const int32_t n = FVue->NbPages();
    // A message about an earlier printing or sending no longer concerns the new pages.
    FStatutFond.clear();
    PoserStatut(n ? QString() : Traduire(QStringLiteral("Aucune page")));
    MajPage();
    MajActions();
    FVue->setFocus();
}

void TFApercu::Survol(bool dansPage, int32_t page, double x, double y)
{
    if (FEnCours || !FDocument)
        return;
    if (!dansPage) {
        // Off the page, the lasting message comes back, such as the result of the last printing.
        PoserStatut(FStatutFond);
        return;
    }
    report::TxEvenement e;
    PoserStatut(report::EvenementAuPoint(FDocument.get(), page, x, y, e) ? report::DescriptionEvenement(e)
                                                                         : TexteAucunBloc());
}

// Goes to the page of a journal entry and marks its block. RemplirJournal adds one line per event
// in order, so the row number is also the event's index.
void TFApercu::ChoisirEvenement(int ligne)
{
    // Qt reports row -1 when the selection goes, for instance when the list is cleared.
    if (!FDocument || ligne < 0 || ligne >= FDocument->Journal().Nombre())
        return;
    const report::TxEvenement e = FDocument->Journal().Evenements(ligne);
    if (e.Page >= 1)
        FVue->SetPage(e.Page);
    // Just an event that placed something with a height has an area to mark; any other one removes
    // the previous mark.
    if (e.Sorte == report::sePose && e.Hauteur > 0)
        FVue->SurlignerEvenement(e);
    else
        FVue->EffacerSurlignage();
}

// Raises a flag and returns at once. The run ends when the engine next calls the page callback.
void TFApercu::Arreter()
{
    if (FEnCours)
        FArretDemande = true;
}

void TFApercu::BasculerJournal()
{
    ConstruireJournal();
    // Filled before it is shown, so the list does not appear empty first.
    if (FJournal->isHidden())
        RemplirJournal();
    FJournal->setVisible(FJournal->isHidden());
}

// Filled when first shown: a long run has thousands of events.
void TFApercu::RemplirJournal()
{
    if (FJournalRempli)
        return;
    FJournalRempli = true;
    ConstruireJournal();
    // Clearing and filling change the current row. Without the block, ChoisirEvenement would be
    // called and could turn the page.
    FJournal->blockSignals(true);
    FJournal->clear();
    if (FDocument) {
        // The script is passed along so that the text of an event can quote its line; without a
        // template it is empty.
        const QStringList lignes = report::LignesScript(FModele ? FModele->Script : QString());
        const report::TxJournalExecution& j = FDocument->Journal();
        QStringList textes;
        textes.reserve(j.Nombre());
        for (int32_t i = 0; i < j.Nombre(); ++i)
            textes.append(report::TexteEvenement(j.Evenements(i), lignes));
        FJournal->addItems(textes);
    }
    FJournal->blockSignals(false);
}

// Closes the panel if it is open; otherwise reloads the printers and opens it. The list is read at
// each opening, so a printer added meanwhile appears.
void TFApercu::BasculerPanneauImpression()
{
    ConstruirePanneau();
    if (!FPanneau->isHidden()) {
        FPanneau->hide();
        return;
    }
    FImprimantes->Vider();
    // the list waits a few seconds at most for the print service; what it
    // could not read is said in the status line
    QStringList noms;
    QString defaut, probleme;
    try {
        noms = Imprimantes().Noms();
        defaut = Imprimantes().ParDefaut();
        if (noms.isEmpty())
            probleme = TexteAucuneImprimante();
    } catch (const std::exception& e) {
        probleme = TexteException(e);
    }
    // what the status showed of the last time goes; another text stays
    const bool remplacer = !probleme.isEmpty() || TexteStatut() == FStatutFond;
    FStatutFond = probleme;
    if (remplacer)
        PoserStatut(probleme);
    for (const QString& n : noms)
        FImprimantes->Ajouter(n, n);
    report::TxParametrages p;
    QString voulue;
    try {
        report::ParametragesDuType(FContexte.TypeEdition, p);
        // If the settings of the type cannot be read, just the preferred printer is lost and the
        // choice below goes on without it.
        voulue = p.Imprimante;
    } catch (const std::exception&) {
    }
    // The printer set for the edition type wins if it is in the list, then the program's own
    // printer under the same condition, then the system's default.
    if (voulue.isEmpty() || !noms.contains(voulue))
        voulue = noms.contains(ImprimanteDuProgramme()) ? ImprimanteDuProgramme() : defaut;
    FImprimantes->SetValeur(voulue);
    FPanneau->show();
}

void TFApercu::ReglerImpression(const QString& imprimante, int copies, int premiere, int derniere)
{
    ConstruirePanneau();
    // Opened before the values are set, since opening selects a printer and would undo the choice
    // made here.
    if (FPanneau->isHidden())
        BasculerPanneauImpression();
    if (!imprimante.isEmpty())
        FImprimantes->SetValeur(imprimante);
    // The spin boxes clamp what they get: 0 copies becomes 1, and a page beyond the end becomes
    // the last page.
    FCopies->setValue(copies);
    FDe->setValue(premiere);
    FA->setValue(derniere);
}

QString TFApercu::ImprimanteChoisie() const { return FImprimantes ? FImprimantes->Valeur() : QString(); }

bool TFApercu::Imprimer()
{
    if (FEnCours || !FDocument)
        return false;
    // Printing can be asked for without the panel having been opened; building it supplies one
    // copy and the full page range.
    ConstruirePanneau();
    try {
        report::TxDestination d = report::TxDestination::VersImprimante(FImprimantes->Valeur(), FCopies->value());
        d.PremierePage = FDe->value();
        // A reversed range is reduced to its first page: from 5 to 2 prints page 5.
        d.DernierePage = std::max(FDe->value(), FA->value());
        d.Titre = windowTitle();
        const TxTravailEnvoye travail = ImprimerDocumentRendu(*FDocument, d, DossierImages());
        const QString nom = Rogner(FImprimantes->Valeur());
        // Reached when the sending raised no exception, so a printer that failed is not remembered
        // for this edition type.
        if (!nom.isEmpty() && !Rogner(FContexte.TypeEdition).isEmpty())
            TxConnexion::EcrireReglage(QStringLiteral("Editions"),
                                       QStringLiteral("Imprimante.") + Rogner(FContexte.TypeEdition), nom);
        FPanneau->hide();
        // stays while the pointer names no block
        FStatutFond = Format(TraduirePluriel(QStringLiteral("%d page envoyée à l'imprimante %s"),
                                             QStringLiteral("%d pages envoyées à l'imprimante %s"), travail.Pages),
                             {travail.Pages, travail.Imprimante})
                      + Format(TraduirePluriel(QStringLiteral(", %d exemplaire."), QStringLiteral(", %d exemplaires."),
                                               travail.Exemplaires),
                               {travail.Exemplaires});
        PoserStatut(FStatutFond);
        return true;
    } catch (const std::exception& e) {
        MontrerException(e);
        return false;
    }
}

bool TFApercu::EnregistrerPdf()
{
    if (FEnCours || !FDocument)
        return false;
    const QString propose = report::NomDeFichierSur(windowTitle()) + QStringLiteral(".pdf");
    const QString fichier =
        SurDemanderFichierPdf
            ? SurDemanderFichierPdf(this, propose)
            : QFileDialog::getSaveFileName(this, Traduire(QStringLiteral("Enregistrer en PDF")),
                                           QDir(DossierDocuments()).filePath(propose),
                                           Traduire(QStringLiteral("Documents PDF (*.pdf)")));
    // A cancelled dialog gives an empty name: nothing is written, and false is returned without a
    // message.
    if (Rogner(fichier).isEmpty())
        return false;
    try {
        // Inside the try block, so a refusal is shown to the user as a failed write would be, and
        // no file is written.
        ExigerCompteEnVigueur();
        report::EcrirePdf(FDocument.get(), fichier, DossierImages());
        return true;
    } catch (const std::exception& e) {
        MontrerException(e);
        return false;
    }
}

bool TFApercu::EnvoyerCourriel()
{
    if (FEnCours || !FDocument || !FContexte.RappelCourriel)
        return false;
    try {
        QString fichier;
        const QString titre = windowTitle();
        // The file name comes back through the last argument and is quoted in the status. False
        // means that the user gave up, while a failure arrives as an exception.
        const bool envoye =
            report::EnvoyerParCourrielVers(FDocument.get(), titre, DossierImages(), FContexte.RappelCourriel, fichier);
        const int32_t n = FDocument->NbPages();
        // stays while the pointer names no block, as after printing
        // On its way: the sends' panel tells when it has left.
        FStatutFond = envoye ? Format(TraduirePluriel(QStringLiteral("%s : %d page en cours d'envoi par e-mail (%s)"),
                                                      QStringLiteral("%s : %d pages en cours d'envoi par e-mail (%s)"), n),
                                      {titre, n, QFileInfo(fichier).fileName()})
                             : Format(Traduire(QStringLiteral("%s : envoi par e-mail abandonné par l'utilisateur")), {titre});
        PoserStatut(FStatutFond);
        return envoye;
    } catch (const std::exception& e) {
        MontrerException(e);
        return false;
    }
}

void TFApercu::closeEvent(QCloseEvent* e)
{
    if (FEnCours) {
        // the run ends first, at its next page; the window closes then
        FArretDemande = true;
        FFermerApres = true;
        e->ignore();
        return;
    }
    // The view lets go of the document before the close is accepted, after which Qt deletes the
    // window.
    FVue->Detacher();
    // The window it was opened from takes the keyboard back.
    if (QApplication::activeWindow() == this || !QApplication::activeWindow())
        RendreClavierA(parentWidget() ? parentWidget() : FenetreDOrigine(this));
    QWidget::closeEvent(e);
}

void TFApercu::paintEvent(QPaintEvent* e)
{
    QWidget::paintEvent(e);
    // The footer row exists once the window is built. Just the part of it that needs repainting is
    // filled, in the surface colour of the toolbar.
    if (FLignePied)
        QPainter(this).fillRect(FLignePied->geometry() & e->rect(), VersQColor(Couleurs().Surface));
}

void TFApercu::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        // During a run a first press stops the layout and keeps the window with the pages made; a
        // second one, after the run, closes it.
        if (FEnCours)
            Arreter();
        else
            close();
        return;
    }
    QWidget::keyPressEvent(e);
}

// ===== Hooks ===============================================================================

void InstallerApercu()
{
    // Connects the engine to this window. The current call is read when a preview is asked for,
    // not here, so a TxAppelApercuEnCours alive around the print call supplies the title and the
    // owner.
    report::xRappelApercu = [](const report::TxContexteEdition& contexte) {
        TFApercu::Montrer(contexte, TxAppelApercuEnCours::Courant());
    };
    report::xRappelApercuGroupe = [](const report::TxDemandeApercuGroupe& demande) {
        TFApercu::MontrerGroupe(demande, TxAppelApercuEnCours::Courant());
    };
}

// Clears both hooks, so the engine no longer reaches this window class; previews already open are
// not closed by this.
void RetirerApercu()
{
    report::xRappelApercu = nullptr;
    report::xRappelApercuGroupe = nullptr;
}

} // namespace zov
