// The designer's palettes (data, alignment, barcodes) and its stroke and
// page dialogs: made on first use, refreshed after every change of the
// template or the selection, hidden during a modal step.
#include "ui/designer/BoiteConcepteur.h"
#include "ui/designer/Concepteur.h"
#include "ui/designer/Images.h"
#include "ui/designer/MiseEnPage.h"
#include "ui/designer/PaletteAlignement.h"
#include "ui/designer/PaletteCodeBarre.h"
#include "ui/designer/PaletteDonnees.h"
#include "ui/designer/ProprietesTrait.h"

#include "core/Langue.h"
#include "report/language/Valeur.h"
#include "report/preview/Peintre.h"
#include "ui/impression/BarreEdition.h"

#include <QMenu>
#include <QMenuBar>

namespace zov {

// Opens the designer's palettes and dialogs and brings their results back to the template. A
// palette is built at its first showing, with the shared FConcepteur and callbacks that report
// messages and return the focus to the page; afterwards it is only refreshed through Refleter. The
// data palette also holds a dictionary drawn from the script, and FScriptPalette keeps the text it
// was loaded from so that it is rebuilt only when that text differs. The dialogs run through
// SousModale inside Tenter, and typing in place is ended first where they or the palettes need the
// current text.
report::TxDictionnaire TFConcepteur::DictionnairePalette() const
{
    if (!FConcepteur || !FConcepteur->Modele())
        return {};
    QStringList noms;
    for (const report::TxVariableEdition& v : FContexte.Variables)
        noms << v.Nom;
    if (FContexte.RappelExemple) {
        try {
            MentionExemple(FContexte, FConcepteur->Modele()->TypeEdition);
        } catch (const report::ExReport&) {
        }
    }
    try {
        return ConstruireDictionnaire(FConcepteur->Modele(), FContexte.Source.get(), noms);
    } catch (const report::ExReport&) {
        // If the dictionary cannot be built, the palette opens or refreshes with an empty one
        // instead of letting the exception out.
        return {};
    }
}

void TFConcepteur::ReprendreFocus()
{
    // A palette's callback can come while the window is closing or hidden, and must not bring it
    // to the front then.
    if (FDetruit || isHidden())
        return;
    activateWindow();
    if (FPage)
        FPage->setFocus();
}

void TFConcepteur::PlacerPalette(QWidget* palette, int x, int y)
{
    // Offsets count from just below the toolbar. They are turned into screen coordinates, because
    // the palette is moved as a window of its own.
    const int haut = FBarre ? FBarre->geometry().bottom() + 1 : 0;
    palette->move(mapToGlobal(QPoint(x, haut + y)));
}

void TFConcepteur::MontrerPaletteDonnees()
{
    if (!FPaletteDonnees) {
        FPaletteDonnees = new TFPaletteDonnees(this);
        FPaletteDonnees->SetConcepteur(FConcepteur.get());
        FPaletteDonnees->OnMessage = [this](QObject*, const QString& m) { AfficherMessage(m, true); };
        FPaletteDonnees->OnApresGeste = [this](QObject*) { ReprendreFocus(); };
        // Recorded together with the loading, so the next ActualiserPalettes does not load the
        // same script again.
        FScriptPalette = FConcepteur && FConcepteur->Modele() ? FConcepteur->Modele()->Script : QString();
        FPaletteDonnees->Charger(DictionnairePalette());
        // Placed only when created, so a palette the user has moved comes back where it was left.
        PlacerPalette(FPaletteDonnees, width() - FPaletteDonnees->width() - Px(24), Px(40));
    }
    FPaletteDonnees->Refleter();
    FPaletteDonnees->show();
    ReprendreFocus();
}

void TFConcepteur::MontrerPaletteAlignement()
{
    ValiderEnPlace();
    if (!FPaletteAlignement) {
        FPaletteAlignement = new TFPaletteAlignement(this);
        FPaletteAlignement->SetConcepteur(FConcepteur.get());
        FPaletteAlignement->OnMessage = [this](QObject*, const QString& m) { AfficherMessage(m, true); };
        // Typing is also ended before each action of the palette, so the action works on the text
        // as typed.
        FPaletteAlignement->OnAvantGeste = [this](QObject*) { ValiderEnPlace(); };
        FPaletteAlignement->OnApresGeste = [this](QObject*) { ReprendreFocus(); };
        PlacerPalette(FPaletteAlignement, Px(24), Px(40));
    }
    FPaletteAlignement->Refleter();
    FPaletteAlignement->show();
    ActualiserEtat();
    ReprendreFocus();
}

void TFConcepteur::MontrerPaletteCodeBarre()
{
    ValiderEnPlace();
    if (!FPaletteCodeBarre) {
        FPaletteCodeBarre = new TFPaletteCodeBarre(this);
        FPaletteCodeBarre->SetConcepteur(FConcepteur.get());
        FPaletteCodeBarre->OnMessage = [this](QObject*, const QString& m) { AfficherMessage(m, true); };
        FPaletteCodeBarre->OnAvantGeste = [this](QObject*) { ValiderEnPlace(); };
        FPaletteCodeBarre->OnApresGeste = [this](QObject*) { ReprendreFocus(); };
        PlacerPalette(FPaletteCodeBarre, Px(24), Px(100));
    }
    FPaletteCodeBarre->Refleter();
    FPaletteCodeBarre->show();
    ReprendreFocus();
}

void TFConcepteur::ActualiserPalettes()
{
    if (FPaletteAlignement)
        FPaletteAlignement->Refleter();
    if (FPaletteCodeBarre)
        FPaletteCodeBarre->Refleter();
    if (FPaletteDonnees) {
        const QString script = FConcepteur && FConcepteur->Modele() ? FConcepteur->Modele()->Script : QString();
        // This runs after mere selection changes too, and comparing the scripts spares rebuilding
        // the dictionary each time.
        if (script != FScriptPalette) {
            FScriptPalette = script;
            FPaletteDonnees->Charger(DictionnairePalette());
        }
        FPaletteDonnees->Refleter();
    }
}

// Returns only the palettes it has hidden itself, so a caller can show those again without opening
// one that was already closed.
QVector<QWidget*> TFConcepteur::CacherPalettes()
{
    QVector<QWidget*> vues;
    for (QWidget* p : {static_cast<QWidget*>(FPaletteDonnees), static_cast<QWidget*>(FPaletteAlignement),
                       static_cast<QWidget*>(FPaletteCodeBarre)})
        if (p && p->isVisible()) {
            vues << p;
            p->hide();
        }
    return vues;
}

void TFConcepteur::ModifierTrait(report::TxRefZone ref)
{
    Tenter([this, ref] { SousModale([this, ref] { TFProprietesTrait::Modifier(FConcepteur.get(), ref); }); });
}

void TFConcepteur::PoserImage(const report::TxPointMm& p)
{
    // The place is worked out before the dialog opens. It is relative to the margin and the
    // block's top, and snapped after the subtraction: a click at 35 with a margin of 10 snaps 25.
    const int32_t b = FConcepteur->BlocSous(p.Y);
    const double x = FConcepteur->Accrocher(p.X - FConcepteur->Modele()->MargeGauche);
    const double y = b >= 0 ? FConcepteur->Accrocher(p.Y - FConcepteur->YBloc(b)) : 0;
    bool ok = false;
    QString fichier;
    Tenter([&] { SousModale([&] { ok = TFImages::Choisir(DossierImages(), {}, fichier); }); });
    // Done before looking at the answer, so the tool changes after a cancelled choice as well.
    if (FOutil == otImage)
        ChoisirOutil(OutilRestant(otImage));
    // ok stays false both when the dialog is cancelled and when it fails inside Tenter.
    if (!ok)
        return;
    // Emptied before the edit, so the repaint that follows cannot show a picture cached earlier.
    report::ViderCacheImages();
    Tenter([&] { FConcepteur->AjouterImageFichier(b, x, y, 0, 0, fichier); });
}

// The reference is a copy because ImageDuFichier passes the first element of the selection, which
// may change while the dialog is open.
void TFConcepteur::ChangerImage(report::TxRefZone ref)
{
    const report::TxZone* z = FConcepteur->Zone(ref);
    if (!z || z->Sorte != report::szImage || FConcepteur->Selection().size() != 1)
        return;
    // The name is copied so that the dialog does not depend on the zone pointer staying valid.
    const QString actuel = z->Fichier;
    bool ok = false;
    QString fichier;
    Tenter([&] { SousModale([&] { ok = TFImages::Choisir(DossierImages(), actuel, fichier); }); });
    if (!ok)
        return;
    report::ViderCacheImages();
    Tenter([&] { FConcepteur->DefinirImage(ref, fichier); });
}

void TFConcepteur::OuvrirMenuImage()
{
    // Built once and owned by the window; later openings reuse it.
    if (!FMenuImage) {
        FMenuImage = new QMenu(this);
        FMenuImage->setObjectName(QStringLiteral("MenuImage"));
        Entree(FMenuImage, "mniImageFichier", Traduire("Changer le fichier de l'image…"), [this] { ImageDuFichier(); });
        Entree(FMenuImage, "mniImageChamp", Traduire("Prendre l'image d'un champ…"), [this] { ImageDUnChamp(); });
    }
    // If SurMenuImage is set it receives the menu in place of the popup, which otherwise opens at
    // the pixel of the last press.
    if (SurMenuImage)
        SurMenuImage(FMenuImage);
    else
        FMenuImage->popup(FPage->mapToGlobal(FAppuiPx));
}

void TFConcepteur::ImageDuFichier()
{
    // Only the one selected image zone changes its file.
    if (FConcepteur && FConcepteur->Selection().size() == 1)
        ChangerImage(FConcepteur->Selection().first());
}

void TFConcepteur::ImageDUnChamp()
{
    // Nothing is changed in the template here: the image is replaced only once a field is
    // double-clicked in the palette.
    MontrerPaletteDonnees();
    AfficherMessage(Traduire("Double-cliquez, dans la palette Données, sur un champ image (Définition de la société ▸ Logo) : il devient "
                      "l'image de la zone sélectionnée."),
                    false);
}

void TFConcepteur::MiseEnPage()
{
    // The text being typed enters the template before the dialog works on it.
    ValiderEnPlace();
    Tenter([this] { SousModale([this] { TFMiseEnPage::Modifier(FConcepteur.get()); }); });
}

} // namespace zov
