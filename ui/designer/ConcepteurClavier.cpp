// The block strip at the page's left (a block's bottom edge dragged to set
// its height, its print attributes on a right click) and the window's keys:
// arrows move the selection, Delete, Escape and the Ctrl keys of the Edit
// menu, left to an edit box or a combo box that has the focus.
#include "ui/designer/BoiteConcepteur.h"
#include "ui/designer/Concepteur.h"

#include "core/Langue.h"
#include "report/templates/Modele.h"
#include "ui/impression/BarreEdition.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

#include <cmath>

namespace zov {

// The focus is looked up across the whole application, not just this window. With no focused
// widget the pointer is null, qobject_cast gives null for it, and the result is false.
bool TFConcepteur::SaisieActive()
{
    const QWidget* w = QApplication::focusWidget();
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w);
}

void TFConcepteur::Deplacer(double dx, double dy)
{
    if (FConcepteur && !FConcepteur->Selection().isEmpty())
        Tenter([this, dx, dy] { FConcepteur->DeplacerSelection(dx, dy); });
}

// True means the key is used up here, false leaves it to the caller. The tests go from the most
// restrictive state to the least: edit focus, running gesture, plain keys, then Ctrl letters.
bool TFConcepteur::Touche(QKeyEvent* e)
{
    if (FEnModale || !FConcepteur || !FConcepteur->Modele() || SaisieActive())
        return false;
    if (FGeste != gAucun) {
        // a gesture running takes every key; Escape cancels it
        if (e->key() == Qt::Key_Escape) {
            FGeste = gAucun;
            // FJonction is 0 or more only while a block edge is dragged. The drag has not touched
            // the model yet, so forgetting the index is enough to cancel it.
            if (FJonction >= 0) {
                FJonction = -1;
                FMarge->update();
            }
            if (FOutil != otSelection)
                ChoisirOutil(OutilApresEchap(FOutil));
            FPage->update();
        }
        // Keys other than Escape are swallowed too, so Delete cannot remove zones in the middle of
        // a drag.
        return true;
    }
    // Qt sets KeypadModifier for keys of the numeric pad. Without this mask PasFleches would see
    // an extra modifier for those arrows.
    const Qt::KeyboardModifiers m = e->modifiers() & ~Qt::KeypadModifier;
    const double pas = PasFleches(m);
    switch (e->key()) {
    // Escape works in two steps: the first press goes back to the selection tool, and the next
    // one, with that tool active, empties the selection.
    case Qt::Key_Escape:
        if (FOutil != otSelection)
            ChoisirOutil(otSelection);
        else
            FConcepteur->ViderSelection();
        FPage->update();
        return true;
    case Qt::Key_Left:
        Deplacer(-pas, 0);
        return true;
    case Qt::Key_Up:
        Deplacer(0, -pas);
        return true;
    case Qt::Key_Right:
        Deplacer(pas, 0);
        return true;
    case Qt::Key_Down:
        Deplacer(0, pas);
        return true;
    case Qt::Key_Delete:
        SupprimerZones();
        return true;
    default:
        break;
    }
    // the letters only with Ctrl and without Alt
    if (!(m & Qt::ControlModifier) || (m & Qt::AltModifier))
        return false;
    switch (e->key()) {
    case Qt::Key_A:
        SelectionnerToutLeBloc();
        return true;
    case Qt::Key_C:
        CopierZones(false);
        return true;
    case Qt::Key_V:
        CollerZones();
        return true;
    case Qt::Key_X:
        CopierZones(true);
        return true;
    case Qt::Key_Y:
        RetablirModification();
        return true;
    case Qt::Key_Z:
        AnnulerModification();
        return true;
    default:
        return false;
    }
}

// Builds the block menu once and hooks the strip's mouse callbacks. FMarge must exist before the
// call.
void TFConcepteur::BrancherMarge()
{
    FMenuBloc = new QMenu(this);
    FMenuBloc->setObjectName(QStringLiteral("MenuBloc"));
    const std::pair<const char*, const char*> articles[] = {{"mniBlocNonImprime", "Bloc non imprimé"},
                                                            {"mniBlocSautAvant", "Saut de page avant"},
                                                            {"mniBlocSautApres", "Saut de page après"},
                                                            {"mniBlocBasDePage", "Imprimé en bas de page"}};
    // The tag is the position in the table, 0 to 3, and is later cast to TxAttributBloc. The order
    // of the entries must therefore follow the values of that enumeration.
    int tag = 0;
    for (const auto& [nom, libelle] : articles) {
        QAction* a = FMenuBloc->addAction(Traduire(libelle));
        a->setObjectName(QString::fromLatin1(nom));
        a->setCheckable(true);
        a->setData(tag++);
        // The signal is triggered, not toggled: setChecked emits only the latter, so preparing the
        // check marks in AppuiMarge changes no block.
        connect(a, &QAction::triggered, this, [this, a] { BasculerAttributBloc(a->data().toInt()); });
        FActions.insert(a->objectName(), a);
    }
    FMarge->Appui = [this](QMouseEvent* e) { AppuiMarge(e); };
    FMarge->Deplacement = [this](QMouseEvent* e) { DeplacementMarge(e); };
    FMarge->Relache = [this](QMouseEvent*) { RelacheMarge(); };
}

// Turns a strip pixel into a page height. With the page at 10, OrigineY 20 and a scale of 4, pixel
// 150 gives (150 - 30) / 4 = 30. The lower bound on the scale prevents a division by zero.
double TFConcepteur::YMarge(int y) const
{
    return (y - (FPage->y() + FEcran.OrigineY)) / std::max(FEcran.Echelle, 1e-6);
}

void TFConcepteur::AppuiMarge(QMouseEvent* e)
{
    if (FEnModale || !FConcepteur || !FConcepteur->Modele())
        return;
    // An edit in place is committed before the blocks are read, and taking the focus lets the
    // arrows and Delete reach Touche instead of an edit box.
    ValiderEnPlace();
    setFocus();
    const double y = YMarge(int(e->position().y()));
    if (e->button() == Qt::RightButton) {
        const int32_t b = FConcepteur->BlocSous(y);
        if (b < 0)
            return;
        // popup returns at once, so the block is kept for BasculerAttributBloc, which runs when an
        // entry is chosen.
        FBlocMenu = b;
        const report::TxAttributsBloc a = FConcepteur->Modele()->Blocs[size_t(b)]->Attributs;
        // One menu serves all the blocks, so its marks and enabled states are set again at each
        // opening.
        for (QAction* x : FMenuBloc->actions()) {
            x->setChecked(a.Contient(report::TxAttributBloc(x->data().toInt())));
            x->setEnabled(!FConcepteur->Verrouille());
        }
        if (SurMenuBloc)
            SurMenuBloc(FMenuBloc);
        else
            FMenuBloc->popup(FMarge->mapToGlobal(e->position().toPoint()));
        return;
    }
    if (e->button() != Qt::LeftButton || FConcepteur->Verrouille())
        return;
    // The reach is a screen distance divided by the scale, so an edge is as easy to grab at any
    // zoom.
    const int32_t j = FConcepteur->JonctionSous(y, Px(4) / std::max(FEcran.Echelle, 1e-6));
    if (j < 0)
        return;
    FGeste = gJonction;
    FJonction = j;
    // Starting from the present height means that a click without movement hands the same height
    // back on release.
    FHauteurJonction = FConcepteur->Modele()->Blocs[size_t(j)]->Hauteur;
    FMarge->update();
}

void TFConcepteur::DeplacementMarge(QMouseEvent* e)
{
    if (!FConcepteur || !FConcepteur->Modele())
        return;
    const double y = YMarge(int(e->position().y()));
    if (FGeste == gJonction) {
        // The height is the pointer's distance from the block's top. If the pointer is 5 above
        // that top and Accrocher leaves -5, the result is 0. Only this field changes while
        // dragging; the model waits for RelacheMarge.
        FHauteurJonction = std::max(0.0, FConcepteur->Accrocher(y - FConcepteur->YBloc(FJonction)));
        FBarre->DefinirTexte(QStringLiteral("position"), Traduire("hauteur ") + TexteTaille(FHauteurJonction) + Traduire(" mm"));
        FPage->update();
        FMarge->update();
        return;
    }
    // A locked model reports no edge, so the cursor stays an arrow and the status describes the
    // block under the pointer.
    const int32_t j = FConcepteur->Verrouille()
                          ? -1
                          : FConcepteur->JonctionSous(y, Px(4) / std::max(FEcran.Echelle, 1e-6));
    FMarge->setCursor(j < 0 ? Qt::ArrowCursor : Qt::SplitVCursor);
    PoserEtat(0, j < 0 ? TexteJonction(FConcepteur->Modele(), FConcepteur->BlocSous(y), false)
                              : TexteJonction(FConcepteur->Modele(), j, true));
}

void TFConcepteur::RelacheMarge()
{
    // After Escape the gesture is already gAucun, so the button release that follows changes
    // nothing.
    if (FGeste != gJonction)
        return;
    FGeste = gAucun;
    const int32_t j = FJonction;
    const double h = FHauteurJonction;
    // The gesture is closed before the model is called, hence the local copies of the index and
    // height.
    FJonction = -1;
    Tenter([this, j, h] { FConcepteur->HauteurBloc(j, h); });
    FMarge->update();
    FPage->update();
}

// The index is checked again because the model may have changed since the menu opened. The present
// state comes from the model, not from the check mark: a block holding attributes 0 and 2, given
// tag 2, is written back with 0 alone.
void TFConcepteur::BasculerAttributBloc(int tag)
{
    const int32_t b = FBlocMenu;
    if (!FConcepteur || !FConcepteur->Modele() || b < 0 || b >= int32_t(FConcepteur->Modele()->Blocs.size()))
        return;
    report::TxAttributsBloc a = FConcepteur->Modele()->Blocs[size_t(b)]->Attributs;
    const auto x = report::TxAttributBloc(tag);
    if (a.Contient(x))
        a.Retirer(x);
    else
        a.Ajouter(x);
    Tenter([this, b, a] { FConcepteur->AttributsBloc(b, a); });
}

} // namespace zov
