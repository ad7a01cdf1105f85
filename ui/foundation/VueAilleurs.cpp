/*
 * Shows a title, two wrapped paragraphs and a row of buttons that open other screens. Inscrire
 * registers a factory under a key, and each opening builds a page from the texts it holds. Clicks
 * go through the SurOuvrirEcran callback, so Activer hides the buttons when it is not set. Placer
 * computes the whole layout, from top to bottom.
 */
#include "ui/foundation/VueAilleurs.h"

#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/Registre.h"

#include <QEvent>

#include <algorithm>

namespace zov {

namespace {

// At 96 dpi: the column of text, its margins and the gaps.
constexpr int Marge = 40;
constexpr int LargeurTexte = 640;
constexpr int Ecart = 12;
constexpr int HauteurBouton = 32;

} // namespace

TxVueAilleurs::TxVueAilleurs(QWidget* parent, TxAilleurs ailleurs) : TxVue(parent), FPage(std::move(ailleurs))
{
    FTitre = CreerEtiquette(this, TxRoleTexte::rtTitre);
    FTitre->setObjectName(QStringLiteral("TitreAilleurs"));
    FConstat = CreerEtiquette(this, TxRoleTexte::rtCorps, FPage.Constat);
    FConstat->setObjectName(QStringLiteral("ConstatAilleurs"));
    FConstat->SetMultiligne(true);
    FTexteAilleurs = CreerEtiquette(this, TxRoleTexte::rtCorps, FPage.Ailleurs);
    FTexteAilleurs->setObjectName(QStringLiteral("TexteAilleurs"));
    FTexteAilleurs->SetMultiligne(true);
    for (const auto& [libelle, cle] : std::as_const(FPage.Ecrans)) {
        // The click handler outlives the loop, so it captures its own copy of the key.
        const QString cible = cle;
        TZov_Bouton* b = CreerBouton(this, libelle, GlypheFlecheDroite,
                                     FBoutons.isEmpty() ? TxGenreBouton::gbPrimaire : TxGenreBouton::gbSecondaire, [this, cible] {
                                         if (!SurOuvrirEcran)
                                             return;
                                         SurOuvrirEcran(cible);
                                         // A page in its own window stays above the main one, over the
                                         // screen it opened there: its work done, it goes.
                                         QWidget* w = window();
                                         // A page embedded in the main window has a window without
                                         // a parent, which stays open. The close is queued so that
                                         // the button's click handler returns before its window
                                         // goes.
                                         if (w != this && w->parentWidget())
                                             QMetaObject::invokeMethod(w, &QWidget::close, Qt::QueuedConnection);
                                     });
        b->setObjectName(QStringLiteral("Ailleurs_") + cle);
        FBoutons << b;
    }
    resize(Echelle(Marge * 2 + LargeurTexte), Echelle(360));
    Placer();
}

void TxVueAilleurs::Inscrire(const QString& cle, const TxAilleurs& ailleurs)
{
    // The factory keeps its own copy of the texts, so the caller's object may go after this call.
    TxRegistreVues::Enregistrer(cle, [ailleurs](QWidget* parent) -> TxVue* { return new TxVueAilleurs(parent, ailleurs); });
}

void TxVueAilleurs::Activer()
{
    TxVue::Activer();
    FTitre->SetTexte(Titre());
    // A button leads only where the shell can open a screen.
    for (TZov_Bouton* b : std::as_const(FBoutons))
        b->setVisible(bool(SurOuvrirEcran));
    Placer();
}

void TxVueAilleurs::MajTheme()
{
    TxVue::MajTheme();
    update();
}

// Given in 96 dpi units, 720 x 380, unlike the constructor's resize, which scales.
bool TxVueAilleurs::TailleFenetre(int& largeur, int& hauteur)
{
    largeur = Marge * 2 + LargeurTexte;
    hauteur = 380;
    return true;
}

void TxVueAilleurs::Placer()
{
    const int x = Echelle(Marge);
    // At 96 dpi a view 500 wide leaves 420 for the text, and one 200 wide leaves 120, raised to
    // 200.
    const int l = std::max(Echelle(200), std::min(Echelle(LargeurTexte), width() - 2 * x));
    int y = Echelle(Marge);
    FTitre->setGeometry(x, y, l, Echelle(30));
    y += FTitre->height() + Echelle(Ecart);
    for (TZov_Etiquette* e : {FConstat, FTexteAilleurs}) {
        e->setGeometry(x, y, l, Echelle(20));
        // The 20 above is provisional: the height is adjusted to the text at this width, then read
        // back to place what follows.
        e->AjusterHauteur();
        y += e->height() + Echelle(Ecart);
    }
    y += Echelle(Ecart);
    int bx = x;
    for (TZov_Bouton* b : std::as_const(FBoutons)) {
        const int lb = b->LargeurSouhaitee();
        // With 640 available, buttons of 300, 300 and 200 put the third on a new line, 40 lower.
        // The first test keeps a button wider than the column from leaving an empty line before
        // it.
        if (bx > x && bx + lb > x + l) {
            bx = x;
            y += Echelle(HauteurBouton + 8);
        }
        b->setGeometry(bx, y, lb, Echelle(HauteurBouton));
        bx += lb + Echelle(8);
    }
}

void TxVueAilleurs::resizeEvent(QResizeEvent*) { Placer(); }

bool TxVueAilleurs::event(QEvent* e)
{
    if (e->type() == QEvent::ScreenChangeInternal)
        Placer();
    return TxVue::event(e);
}

} // namespace zov
