// Sheets "concepteur-palettes", "concepteur-trait" and
// "concepteur-mise-en-page" of the gallery: the data, alignment and barcode
// palettes over the factory invoice; the stroke dialog of a frame whose ink
// is none of the list's; the page setup on a free format refusing its
// margins.
#include "tests/ui/designer/galerie/PlanchesConcepteur.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "report/designer/Concepteur.h"
#include "ui/designer/MiseEnPage.h"
#include "ui/designer/PaletteAlignement.h"
#include "ui/designer/PaletteCodeBarre.h"
#include "ui/designer/PaletteDonnees.h"
#include "ui/designer/ProprietesTrait.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Theme.h"
#include "ui/impression/FenetresEdition.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QTest>

#include <memory>

namespace zov::test {

// The dialog is caught through SurMontrerModal: ouvrir must open it before returning, etape then
// acts on it while it is shown, and its picture ends up in a label. If ouvrir opens several
// dialogs, the last one grabbed stays; if it opens none, the label is empty. It stands outside the
// unnamed namespace because the image picker's sheets call it too.
std::function<void()> PlancheDialogue(TxVue* vue, const std::function<void(QDialog*)>& etape,
                                      const std::function<void()>& ouvrir)
{
    QPixmap image;
    const auto avant = SurMontrerModal;
    SurMontrerModal = [&](QDialog* d) {
        // The hook shows the dialog with show(), which does not make it modal by itself, so the
        // flag is set by hand beforehand.
        d->setModal(true);
        d->show();
        QCoreApplication::processEvents();
        // An empty step is allowed, and PlancheTrait passes one. Calling it unchecked would throw
        // std::bad_function_call, which the catch below would swallow, leaving a sheet without a
        // picture.
        if (etape)
            etape(d);
        QCoreApplication::processEvents();
        image = d->grab();
        d->hide();
        return mrCancel;
    };
    try {
        ouvrir();
    } catch (const std::exception&) {
    }
    // Put back even after a caught exception, since the lambda refers to locals of this call.
    SurMontrerModal = avant;
    auto* l = new QLabel(vue);
    l->setPixmap(image);
    l->resize(image.size());
    return {};
}

namespace {

using namespace report;

// Searches block by block, then zone by zone, and returns the first zone of that kind. With none,
// it returns a default reference, which callers can test with Valide().
TxRefZone Premiere(const TxConcepteur& c, TxSorteZone sorte)
{
    for (size_t b = 0; b < c.Modele()->Blocs.size(); ++b) {
        const auto& zones = c.Modele()->Blocs[b]->Zones;
        for (size_t i = 0; i < zones.size(); ++i)
            if (zones[i]->Sorte == sorte)
                return TxRefZone::Creer(int32_t(b), int32_t(i));
    }
    return {};
}

// A tool window painted where it stands over the designer, with a caption.
void PeindreFenetreOutil(TFConcepteur* f, QWidget* fenetre, QPixmap& image)
{
    if (!fenetre || !fenetre->isVisible())
        return;
    // Sizes are given for 96 dots per inch: at 144, k is 1.5 and the 24-pixel caption becomes 36.
    const double k = PixelsParPouce(f) / 96.0;
    const int haut = int(std::nearbyint(24 * k));
    QPainter p(&image);
    // Going through screen coordinates gives the window's place relative to the designer, so image
    // must be a picture of the designer from its own top left corner.
    const QPoint ou = f->mapFromGlobal(fenetre->mapToGlobal(QPoint(0, 0)));
    const QRect client(ou, fenetre->size());
    // The caption is drawn just above the contents because grab() does not include the frame drawn
    // by the window system.
    const QRect titre(client.left(), client.top() - haut, client.width(), haut);
    p.fillRect(titre, QColor(0xF4, 0xF6, 0xF8));
    PoserPolice(p, PoliceTexte(), 9, true, Hex(0x1B232E), k);
    p.drawText(titre.adjusted(int(8 * k), 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, fenetre->windowTitle());
    p.drawPixmap(client.topLeft(), fenetre->grab());
    p.setPen(QColor(0xA0, 0xA8, 0xB4));
    // With a one-pixel pen, drawRect reaches one pixel past the rectangle's width and height;
    // taking 1 off each keeps the border on the painted area.
    p.drawRect(client.united(titre).adjusted(0, 0, -1, -1));
}

std::function<void()> PlanchePalettes(TxVue* vue, bool)
{
    // The work is in two steps: the first opens and fills the palettes, the second paints them
    // onto the designer's picture and hides them.
    return PlancheGeste(vue, [](TFConcepteur* f) {
        TxConcepteur* c = f->Concepteur();
        const TxRefZone donnee = Premiere(*c, szChamp), texte = Premiere(*c, szTexte);
        if (!donnee.Valide())
            return;
        f->MontrerPaletteDonnees();
        f->MontrerPaletteAlignement();
        f->MontrerPaletteCodeBarre();
        c->DefinirSelection(texte.Valide() ? TxRefsZones{donnee, texte} : TxRefsZones{donnee});
        // the first table offering fields, its second field chosen
        TFPaletteDonnees* donnees = f->PaletteDonnees();
        // The loop stops as soon as the field list has an entry. If the palette already offers
        // fields when it opens, the loop does not run and the current table stays.
        for (int i = 0; i < donnees->ListeTables()->count() && donnees->ListeChamps()->count() == 0; ++i)
            donnees->ChoisirRacine(i);
        if (QListWidget* champs = donnees->ListeChamps(); champs->count() > 1)
            champs->setCurrentRow(1);
        QCoreApplication::processEvents();
    }, [](TFConcepteur* f, QPixmap& image) {
        PeindreFenetreOutil(f, f->PaletteDonnees(), image);
        PeindreFenetreOutil(f, f->PaletteAlignement(), image);
        PeindreFenetreOutil(f, f->PaletteCodeBarre(), image);
        // The casts give the three palettes one common type, which the braced list needs.
        for (QWidget* w : {static_cast<QWidget*>(f->PaletteDonnees()), static_cast<QWidget*>(f->PaletteAlignement()),
                           static_cast<QWidget*>(f->PaletteCodeBarre())})
            if (w)
                w->hide();
    });
}

// Both dialog sheets load this text. PlancheTrait looks for its frame and uses the reference
// without testing it, so the "cadre" line must stay.
const char* const ModeleEssai = "modele\n  type FACTURE\n  numero 1\n  libelle \"Essai\"\n  page A4 portrait\n"
                                "  marges 10 10 10 10\n  police Arial 10\nfin\n"
                                "bloc Entete\n  hauteur 40\n  cadre 0 2 80 20 arrondi 1.5\nfin\n"
                                "script\nImprimer Entete\nfin\n";

std::function<void()> PlancheTrait(TxVue* vue, bool)
{
    // The closure passed below shares ownership, so the designer lives as long as the dialog may
    // use it. A std::function needs a copyable closure, which a captured unique_ptr would not
    // give.
    auto c = std::make_shared<TxConcepteur>();
    c->ChargerTexte(QString::fromUtf8(ModeleEssai), QStringLiteral("essai"));
    const TxRefZone cadre = Premiere(*c, szCadre);
    c->Zone(cadre)->Style.Encre = 0x2E7D5B;
    c->Zone(cadre)->Epaisseur = 0.706;
    return PlancheDialogue(vue, {}, [c, cadre] { TFProprietesTrait::Modifier(c.get(), cadre); });
}

std::function<void()> PlancheMiseEnPage(TxVue* vue, bool)
{
    auto c = std::make_shared<TxConcepteur>();
    c->ChargerTexte(QString::fromUtf8(ModeleEssai), QStringLiteral("essai"));
    // e is a copy: the new page size counts only once DefinirEntete hands it back, before the
    // dialog opens.
    TxEnteteModele e = c->Entete();
    e.LargeurPage = 200;
    e.HauteurPage = 300;
    c->DefinirEntete(e);
    return PlancheDialogue(vue, [](QDialog* d) {
        // Left and right margins of 100 each add up to the page width of 200 set above, leaving
        // nothing between them; the click on the validation button then brings up the refusal. The
        // names must match the object names the dialog gives its controls, as the results of
        // findChild are used directly.
        d->findChild<QLineEdit*>(QStringLiteral("SaisieGauche"))->setText(QStringLiteral("100"));
        d->findChild<QLineEdit*>(QStringLiteral("SaisieDroite"))->setText(QStringLiteral("100"));
        d->findChild<TZov_Bouton*>(QStringLiteral("BoutonValider"))->Cliquer();
    }, [c] { TFMiseEnPage::Modifier(c.get()); });
}

} // namespace

// Each size should follow its dialog or window, since the label takes the size of the picture
// grabbed and not the one given here.
[[maybe_unused]] const bool InscritesPalettes =
    InscrirePlanche(QStringLiteral("concepteur-palettes"), QSize(1200, 800), PlanchePalettes) &&
    InscrirePlanche(QStringLiteral("concepteur-trait"), QSize(320, 242), PlancheTrait) &&
    InscrirePlanche(QStringLiteral("concepteur-mise-en-page"), QSize(440, 450), PlancheMiseEnPage);

} // namespace zov::test
