// The side preview: the template under design rendered with the
// application's data beside the page, at most five pages, again 600 ms after
// the last change while the window is idle; a click on a rendered block
// selects its zones.
#include "core/Types.h"
#include "ui/designer/BoiteConcepteur.h"
#include "ui/designer/Concepteur.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "platform/rtl/Exception.h"
#include "report/preview/Apercu.h"
#include "report/templates/Modele.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/impression/BarreEdition.h"
#include "ui/impression/FenetresEdition.h"
#include "ui/impression/VueApercu.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QGuiApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>

namespace zov {

namespace {

// The cursor, the modal flag and the busy flag put back whatever happens.
class TxRenduEnCours {
public:
    // FAvant copies the modal flag in the initializer list, before the body raises it, so the
    // destructor has the caller's value to put back.
    TxRenduEnCours(bool& occupe, bool& enModale) : FOccupe(occupe), FEnModale(enModale), FAvant(enModale)
    {
        FOccupe = true;
        FEnModale = true;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // The modal flag goes back to its earlier value and not to false, so a caller that was already
    // modal stays so. The busy flag simply drops, which relies on RechargerApercuACote refusing to
    // start while it is up.
    ~TxRenduEnCours()
    {
        QGuiApplication::restoreOverrideCursor();
        FEnModale = FAvant;
        FOccupe = false;
    }
    // A copy would pop the override cursor a second time and drop the flags too early.
    TxRenduEnCours(const TxRenduEnCours&) = delete;
    TxRenduEnCours& operator=(const TxRenduEnCours&) = delete;

private:
    bool& FOccupe;
    bool& FEnModale;
    bool FAvant;
};

} // namespace

// Must run after the page's side has been added to the splitter: the preview is then the second
// pane, the order in which MontrerApercuACote writes its sizes. The panel is left hidden and no
// render is started.
void TFConcepteur::ConstruireApercuACote(QSplitter* separateur)
{
    FSeparateur = separateur;
    FPanneauApercu = new QWidget(separateur);
    FPanneauApercu->setObjectName(QStringLiteral("PanneauApercu"));
    FPanneauApercu->setMinimumWidth(Px(240));
    auto* colonne = new QVBoxLayout(FPanneauApercu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    FBarreApercu = new TxBarre(FPanneauApercu);
    FBarreApercu->setObjectName(QStringLiteral("barreApercu"));
    QVector<TxElementBarre> e = {
        ElementIcone(QStringLiteral("acoteprecedente"), GlypheChevronGauche, QStringLiteral("<"), Traduire("Page précédente")),
        ElementLibelle(QStringLiteral("acotepage"), QStringLiteral("0 / 0"), 44,
                       Traduire("Page affichée / nombre de pages (5 au plus)")),
        ElementIcone(QStringLiteral("acotesuivante"), GlypheChevronDroite, QStringLiteral(">"), Traduire("Page suivante")),
        ElementSeparateur(),
        ElementIcone(QStringLiteral("acoterecharger"), GlypheActualiser, QStringLiteral("R"),
                     Traduire("Recharger l'aperçu (et reposer les questions du formulaire si on les a annulées)")),
        ElementRessort(),
        ElementIcone(QStringLiteral("acotefermer"), GlypheAnnuler, QStringLiteral("x"), Traduire("Fermer l'aperçu à côté")),
    };
    FBarreApercu->AjouterTous(e);
    FBarreApercu->DefinirClic(QStringLiteral("acoteprecedente"), [this] { FVueApercu->SetPage(FVueApercu->FPage - 1); });
    FBarreApercu->DefinirClic(QStringLiteral("acotesuivante"), [this] { FVueApercu->SetPage(FVueApercu->FPage + 1); });
    // The refusal is forgotten first, otherwise the wrapped form callback would go on answering
    // false without asking.
    FBarreApercu->DefinirClic(QStringLiteral("acoterecharger"), [this] {
        FFormulaireRefuseACote = false;
        RechargerApercuACote();
    });
    FBarreApercu->DefinirClic(QStringLiteral("acotefermer"), [this] { MontrerApercuACote(false); });
    colonne->addWidget(FBarreApercu);
    FBandeApercu = new TxBoiteConcepteur(FPanneauApercu);
    FBandeApercu->setObjectName(QStringLiteral("BoiteBandeApercu"));
    FBandeApercu->setFixedHeight(Px(36));
    // The text and its error flag are read at paint time, so AfficherMessageApercu has just to
    // store them and ask for a repaint.
    FBandeApercu->Peindre = [this](QPainter& p, const QRect& r) {
        PeindreBandeau(p, r, FMessageApercu, FMessageApercuErreur, false, EchelleDpi(), false);
    };
    FBandeApercu->hide();
    colonne->addWidget(FBandeApercu);
    FVueApercu = new TxVueApercu(FPanneauApercu);
    FVueApercu->setObjectName(QStringLiteral("VueApercu"));
    FVueApercu->FZoomMin = 0.2;
    FVueApercu->FZoomMax = 4;
    FVueApercu->FSurvolPoses = true;
    FVueApercu->SetAjusterALaLargeur(true);
    FVueApercu->FOnChange = [this] { ActualiserBarreApercu(); };
    FVueApercu->FOnClicPage = [this](int32_t page, double x, double y) { ApercuClicPage(page, x, y); };
    FVueApercu->FOnDoubleClicPage = [this](int32_t page, double x, double y) { ApercuDoubleClicPage(page, x, y); };
    colonne->addWidget(FVueApercu, 1);
    separateur->addWidget(FPanneauApercu);
    // The index exists once the pane has been added, hence the order of these two lines.
    separateur->setCollapsible(separateur->indexOf(FPanneauApercu), false);
    connect(separateur, &QSplitter::splitterMoved, this, [this] { Disposer(); });
    FPanneauApercu->hide();
    FMinuterieApercu = new QTimer(this);
    FMinuterieApercu->setObjectName(QStringLiteral("MinuterieApercu"));
    // Single shot, and started anew by each change: the delay counts from the last one.
    FMinuterieApercu->setSingleShot(true);
    FMinuterieApercu->setInterval(DelaiApercuACote);
    connect(FMinuterieApercu, &QTimer::timeout, this, [this] { MinuterieApercu(); });
    ActualiserBarreApercu();
}

// isHidden tells whether the panel itself was hidden; isVisible would also answer false while the
// whole window is not on screen.
bool TFConcepteur::ApercuACoteVisible() const { return FPanneauApercu && !FPanneauApercu->isHidden(); }

void TFConcepteur::MontrerApercuACote(bool montrer)
{
    ValiderEnPlace();
    // With nothing to change, the button and the menu entry are still realigned, because a click
    // may already have flipped their check mark.
    if (!FPanneauApercu || montrer == ApercuACoteVisible()) {
        SynchroniserApercuACote();
        return;
    }
    if (montrer) {
        FFormulaireRefuseACote = false;
        FPanneauApercu->show();
        // the first showing takes its share; later ones the width the user left
        if (!FLargeurApercuPosee) {
            FLargeurApercuPosee = true;
            // 38 % of the window, but never under Px(320): a window 1100 wide gives 418, one 700
            // wide would give 266 and so gets the minimum.
            const int largeur = std::max(int(std::lround(width() * 0.38)), Px(320));
            const int total = FSeparateur->width();
            FSeparateur->setSizes({std::max(0, total - largeur), largeur});
        } else if (!FTaillesSeparateur.isEmpty()) {
            FSeparateur->setSizes(FTaillesSeparateur);
        }
        SynchroniserApercuACote();
        Disposer();
        RechargerApercuACote();
        return;
    }
    // A render still waiting is dropped, and the sizes are taken while the pane is on show so that
    // they hold the width the user left.
    FMinuterieApercu->stop();
    FTaillesSeparateur = FSeparateur->sizes();
    FPanneauApercu->hide();
    // The view works on a bare pointer to the document FDocApercu owns, so it lets go before the
    // document is freed.
    FVueApercu->Detacher();
    FDocApercu.reset();
    SynchroniserApercuACote();
    Disposer();
}

// Copies the panel's real state to the menu entry and the bar's toggle. setChecked does not emit
// triggered, the signal Entree connects, so this cannot call MontrerApercuACote again.
void TFConcepteur::SynchroniserApercuACote()
{
    const bool v = ApercuACoteVisible();
    if (QAction* a = Action(QStringLiteral("mniApercuACote")))
        a->setChecked(v);
    if (FBarre)
        FBarre->DefinirCoche(QStringLiteral("apercuacote"), v);
}

// Starting a running timer restarts its count: with changes at 0 and 300 ms, the render is tried
// at 900 ms.
void TFConcepteur::ProgrammerApercu()
{
    const QAction* recharger = Action(QStringLiteral("mniRechargerApercu"));
    if (ApercuACoteVisible() && recharger && recharger->isChecked())
        FMinuterieApercu->start();
}

void TFConcepteur::MinuterieApercu()
{
    FMinuterieApercu->stop();
    if (!ApercuACoteVisible() || FDetruit)
        return;
    // A gesture, a modal state or a render under way puts the render off by one more delay instead
    // of losing it.
    if (ApercuPermis(FGeste, FEnModale, FApercuOccupe))
        RechargerApercuACote();
    else
        FMinuterieApercu->start();
}

// Renders the designer's current text and swaps the result into the view. Each early exit and each
// failure leaves the previous document in place, with at most a new message in the band.
void TFConcepteur::RechargerApercuACote()
{
    if (!ApercuACoteVisible() || FApercuOccupe || !FConcepteur || !FConcepteur->Modele())
        return;
    FMinuterieApercu->stop();
    if (!FContexte.Source) {
        AfficherMessageApercu(Traduire("Aperçu : l'application n'a donné aucune source de données."), true);
        return;
    }
    report::TxContexteEdition c;
    QString refus;
    try {
        // PreparerApercu answers an empty string when the render may go on. A refusal is shown as
        // a plain message, an exception as an error.
        refus = PreparerApercu(c, false);
    } catch (const std::exception& e) {
        AfficherMessageApercu(TexteException(e), true);
        return;
    }
    if (!refus.isEmpty()) {
        AfficherMessageApercu(refus, false);
        return;
    }
    if (c.RappelFormulaire) {
        // The original callback is copied before being replaced: calling through c would make the
        // wrapper call itself.
        const report::TxRappelFormulaire demander = c.RappelFormulaire;
        c.RappelFormulaire = [this, demander](const QString& titre, const QVector<report::TxDemande>& demandes,
                                              report::TxValeurs& valeurs) {
            // cancelled once, the automatic renders stop asking
            if (FFormulaireRefuseACote)
                return false;
            const bool r = demander(titre, demandes, valeurs);
            if (!r)
                FFormulaireRefuseACote = true;
            return r;
        };
    }
    std::unique_ptr<report::TxDocumentRendu> d;
    QString erreur;
    {
        // The guard lives in its own block, so the cursor and both flags are back before the new
        // document is installed.
        TxRenduEnCours enCours(FApercuOccupe, FEnModale);
        ++FRendusApercu;
        try {
            RendreApercuACote(FConcepteur->Texte(), c, d);
        } catch (const std::exception& e) {
            erreur = TexteException(e);
        }
        if (!d) {
            if (!erreur.isEmpty())
                AfficherMessageApercu(erreur, true);
        }
    }
    if (FDetruit)
        return;
    if (!d) {
        ActualiserBarreApercu();
        return;
    }
    // The page on view is kept when it still exists: from page 4, a new document of 2 pages opens
    // on min(4, 2) = 2. A document without pages asks for page 1.
    const int32_t page = std::max(1, FVueApercu->FPage);
    // The old document stays alive until DefinirDocument has moved the view to the new one;
    // freeing it sooner would leave the view on a dead pointer.
    std::unique_ptr<report::TxDocumentRendu> ancien = std::move(FDocApercu);
    FDocApercu = std::move(d);
    FVueApercu->FDossierImages = DossierImages();
    FVueApercu->DefinirDocument(FDocApercu.get(), std::min(page, std::max(1, FDocApercu->NbPages())));
    ancien.reset();
    QString m = MessageApercu(FDocApercu.get(), FConcepteur->Modele()->Script);
    if (FFormulaireRefuseACote)
        m = Traduire("Questions du formulaire annulées : le bouton recharger les repose. ") + m;
    AfficherMessageApercu(Rogner(m), FDocApercu->Interrompu);
    ActualiserBarreApercu();
}

void TFConcepteur::AfficherMessageApercu(const QString& texte, bool erreur)
{
    FMessageApercu = texte;
    FMessageApercuErreur = erreur;
    if (texte.isEmpty()) {
        FBandeApercu->hide();
        return;
    }
    // The band's height depends on how the text wraps, so a width is needed; Px(400) stands in
    // while the panel has none.
    const int largeur = FPanneauApercu->width() > 0 ? FPanneauApercu->width() : Px(400);
    FBandeApercu->setFixedHeight(HauteurBandeau(largeur, texte, EchelleDpi()));
    FBandeApercu->show();
    FBandeApercu->update();
}

void TFConcepteur::ActualiserBarreApercu()
{
    if (!FBarreApercu)
        return;
    // The arrows follow the page reached: on 1 of 1 both are off, on 2 of 5 both are on.
    const int32_t p = FVueApercu->FPage, n = FVueApercu->NbPages();
    FBarreApercu->DefinirTexte(QStringLiteral("acotepage"), Format(QStringLiteral("%d / %d"), {p, n}));
    FBarreApercu->DefinirActif(QStringLiteral("acoteprecedente"), p > 1);
    FBarreApercu->DefinirActif(QStringLiteral("acotesuivante"), p < n);
}

void TFConcepteur::ApercuClicPage(int32_t page, double x, double y)
{
    if (FEnModale || !FDocApercu)
        return;
    report::TxEvenement e;
    if (EvenementAuPoint(FDocApercu.get(), page, x, y, e)) {
        SelectionnerDepuisApercu(e);
        return;
    }
    FVueApercu->EffacerSurlignage();
    PoserEtat(1, Traduire("Aucun bloc à cet endroit de l'aperçu."));
}

// The event comes from the last render while the block is looked up in the current model, so the
// block may be gone. The view is highlighted and the event described all the same, but the
// selection is then left alone.
void TFConcepteur::SelectionnerDepuisApercu(const report::TxEvenement& e)
{
    ValiderEnPlace();
    FVueApercu->SurlignerEvenement(e);
    const int32_t b = FConcepteur->IndiceBloc(e.Bloc);
    if (b >= 0) {
        FConcepteur->SelectionnerTout(b);
        FSelectionDeLApercu = true;
        FDernierBloc = b;
        const int y = FEcran.VersPxY(FConcepteur->YBloc(b));
        QScrollBar* v = FDefilement->verticalScrollBar();
        // Scrolls when the block's top is above the view or within Px(40) of its bottom, and then
        // leaves Px(40) above it. In a view 600 high at scroll 0 and scale 1, a top at 580 scrolls
        // to 540.
        if (y < v->value() || y > v->value() + FDefilement->viewport()->height() - Px(40))
            v->setValue(std::max(0, y - Px(40)));
        FMarge->update();
        FRegle->update();
    }
    QString t = TexteEvenement(e, FConcepteur->Modele()->Script);
    if (b < 0)
        t += Traduire(" (ce bloc n'est plus dans la page)");
    PoserEtat(1, t);
}

void TFConcepteur::ApercuDoubleClicPage(int32_t page, double x, double y)
{
    if (FEnModale || !FDocApercu)
        return;
    report::TxEvenement e;
    // An event whose line is not above zero opens nothing.
    if (EvenementAuPoint(FDocApercu.get(), page, x, y, e) && LigneEvenement(e) > 0)
        OuvrirScript(LigneEvenement(e));
}

} // namespace zov
