// Sheets "concepteur" and "concepteur-largeur" of the gallery: the factory
// invoice in the designer at 100 %, then at page width with its message bar;
// its versions and its list of parametrages; an invoice with its preview
// beside the page; a move with its ghosts and guides, a text being typed,
// the block popup of a locked template, an image zone's popup.
#include "report/sources/SourceMemoire.h"
#include "report/templates/Impression.h"
#include "tests/report/templates/EssaiImpression.h"
#include "tests/ui/designer/galerie/PlanchesConcepteur.h"
#include "tests/ui/foundation/galerie/Editions.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "report/designer/Concepteur.h"
#include "ui/designer/Concepteur.h"
#include "ui/designer/Parametrages.h"
#include "ui/designer/Versions.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Theme.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTemporaryDir>

namespace zov::test {

namespace {

// Concevoir shows its window as a modal dialog, which would wait for a user. The SurMontrerModal
// hook stands in for that wait: it sizes and shows the designer, grabs its picture, hides it and
// answers mrCancel. The view then receives a label holding the picture, not the live window.
// largeur picks page width with a message over plain 100 %.
std::function<void()> Planche(TxVue* vue, bool largeur)
{
    const int ppp = PixelsParPouce(vue);
    const QSize taille(Echelle(1200, ppp), Echelle(800, ppp));
    QPixmap image;
    const auto avant = SurMontrerModal;
    SurMontrerModal = [&](QDialog* d) {
        auto* f = dynamic_cast<TFConcepteur*>(d);
        // A dialog of another kind is answered as cancelled and leaves no picture, so it cannot
        // block the run.
        if (!f)
            return mrCancel;
        // Cleared before the resize: a window opened maximised or full screen would not keep the
        // size asked for.
        f->setWindowState(Qt::WindowNoState);
        f->resize(taille);
        f->show();
        // Lets the pending show, resize and layout events through first, so that the zoom is
        // worked out on the final geometry.
        QCoreApplication::processEvents();
        if (largeur) {
            f->ZoomLargeurPage();
            f->AfficherMessage(QStringLiteral("Glissez le champ dans un bloc, ou sélectionnez d'abord une zone de données."), false);
        } else {
            f->SetZoom(100);
        }
        // The zoom and the message may post layouts and repaints of their own; they are handled
        // before the grab.
        QCoreApplication::processEvents();
        image = f->grab();
        f->hide();
        return mrCancel;
    };
    report::TxContexteEdition c;
    c.TypeEdition = QStringLiteral("FACTURE");
    c.LibelleTypeEdition = QStringLiteral("Factures");
    // A failure to open the template does not stop the gallery: the sheet then holds an empty
    // label, since image was never filled.
    try {
        TFConcepteur::Concevoir(c, RacineSourcesGalerie() + QStringLiteral("/editions/FACTURE/1 Facture.modele"),
                                QStringLiteral("FACTURE"), QStringLiteral("Factures"));
    } catch (const std::exception&) {
    }
    // The hook captures locals of this function by reference, so it must be gone before the
    // function returns. Standing after the catch, this line also runs when Concevoir threw.
    SurMontrerModal = avant;
    // The view is the label's parent and deletes it with itself.
    auto* l = new QLabel(vue);
    l->setPixmap(image);
    l->resize(image.size());
    // An empty function: the picture is already taken, and the caller gets no later step to run.
    return {};
}

} // namespace

// The frame shared by the gesture sheets. etape acts on the shown designer before the grab;
// dessus, which may be empty, runs after it and may paint on the picture or give the gesture up.
// Both run while this function is still on the stack. An empty modeles means the factory
// templates. It stands outside the unnamed namespace, so other files can link to it.
std::function<void()> PlancheGeste(TxVue* vue, const std::function<void(TFConcepteur*)>& etape,
                                   const std::function<void(TFConcepteur*, QPixmap&)>& dessus, const QString& modeles)
{
    const int ppp = PixelsParPouce(vue);
    const QSize taille(Echelle(1200, ppp), Echelle(800, ppp));
    QPixmap image;
    const auto avant = SurMontrerModal;
    SurMontrerModal = [&](QDialog* d) {
        auto* f = dynamic_cast<TFConcepteur*>(d);
        if (!f)
            return mrCancel;
        f->setWindowState(Qt::WindowNoState);
        f->resize(taille);
        f->show();
        QCoreApplication::processEvents();
        f->SetZoom(100);
        QCoreApplication::processEvents();
        etape(f);
        // Repaints what etape changed, such as ghosts or typed text, before the picture is taken.
        QCoreApplication::processEvents();
        image = f->grab();
        // The grab is done, so what this does to the window no longer shows in the sheet; what it
        // paints on image does.
        if (dessus)
            dessus(f, image);
        // Called after dessus, which has had its chance to abandon the edit: PlancheTexteEnPlace
        // cancels its typed text there.
        f->ValiderEnPlace();
        f->hide();
        return mrCancel;
    };
    report::TxContexteEdition c;
    c.TypeEdition = QStringLiteral("FACTURE");
    c.LibelleTypeEdition = QStringLiteral("Factures");
    c.DossierModeles = modeles;
    try {
        // With modeles set to "/tmp/m" the file opened is "/tmp/m/FACTURE/1 Facture.modele"; when
        // empty, the same relative path is taken under the gallery's "/editions".
        TFConcepteur::Concevoir(c,
                                (modeles.isEmpty() ? RacineSourcesGalerie() + QStringLiteral("/editions") : modeles)
                                    + QStringLiteral("/FACTURE/1 Facture.modele"),
                                QStringLiteral("FACTURE"), QStringLiteral("Factures"));
    } catch (const std::exception&) {
    }
    SurMontrerModal = avant;
    auto* l = new QLabel(vue);
    l->setPixmap(image);
    l->resize(image.size());
    return {};
}

namespace {

// The page point of a zone's centre, and the first block holding zones.
QPoint CentreZone(TFConcepteur* f, report::TxRefZone r)
{
    // The centre is found in the template's millimetres and converted afterwards: a zone at X 20
    // and 50 wide gives 45 to VersPxX. The result is in the page widget's coordinates, as the
    // mouse events sent to Page() need.
    const report::TxRectMm z = f->Concepteur()->RectangleZone(r);
    return QPoint(f->Ecran().VersPxX(z.X + z.Largeur / 2), f->Ecran().VersPxY(z.Y + z.Hauteur / 2));
}

// Index of the first block with at least au_moins zones, or -1 when there is none, which callers
// test before using it. With blocks of 0, 1 and 3 zones, asking for 2 gives index 2.
int32_t BlocAvecZones(report::TxConcepteur* c, size_t au_moins)
{
    for (size_t b = 0; b < c->Modele()->Blocs.size(); ++b)
        if (c->Modele()->Blocs[b]->Zones.size() >= au_moins)
            return int32_t(b);
    return -1;
}

// Two zones dragged together: their ghosts and the guides they meet.
std::function<void()> PlancheDeplacement(TxVue* vue, bool)
{
    return PlancheGeste(vue, [](TFConcepteur* f) {
        report::TxConcepteur* c = f->Concepteur();
        const int32_t b = BlocAvecZones(c, 2);
        if (b < 0)
            return;
        // Both zones are selected before the press, which falls on the first one, so that the drag
        // takes the pair and not a single zone.
        c->DefinirSelection({report::TxRefZone::Creer(b, 0), report::TxRefZone::Creer(b, 1)});
        const QPoint a = CentreZone(f, report::TxRefZone::Creer(b, 0));
        // No release follows: the button must still be down when the picture is taken, as the
        // ghosts belong to a drag in progress. The Escape sent after the grab ends it.
        QTest::mousePress(f->Page(), Qt::LeftButton, {}, a);
        QTest::mouseMove(f->Page(), a + QPoint(f->Px(10), f->Px(6)));
        // Both moves are counted from the press point, so the drag ends 37 by 23 away from it,
        // before Px scales them, not 47 by 29.
        QTest::mouseMove(f->Page(), a + QPoint(f->Px(37), f->Px(23)));
    }, [](TFConcepteur* f, QPixmap&) {
        // the gesture given up once the picture is taken
        QTest::keyClick(f->Page(), Qt::Key_Escape);
    });
}

// The text tool's box open on the page, a text typed into it.
std::function<void()> PlancheTexteEnPlace(TxVue* vue, bool)
{
    return PlancheGeste(vue, [](TFConcepteur* f) {
        report::TxConcepteur* c = f->Concepteur();
        const int32_t b = BlocAvecZones(c, 1);
        if (b < 0)
            return;
        f->ChoisirOutil(otTexte);
        // A point in template millimetres, 110 right of the left margin and 2 below the top of the
        // block: a margin of 10 gives x = 120.
        const double x = c->Modele()->MargeGauche + 110, y = c->YBloc(b) + 2;
        QTest::mouseClick(f->Page(), Qt::LeftButton, {}, QPoint(f->Ecran().VersPxX(x), f->Ecran().VersPxY(y)));
        // Relies on the click just above having opened the box. The text goes straight into the
        // editor, without key events, so keyboard layout and focus play no part.
        f->Editeur()->insert(QStringLiteral("Règlement à réception"));
    }, [](TFConcepteur* f, QPixmap&) { f->AnnulerEnPlace(); });
}

// A locked template's block popup: its attributes ticked, greyed.
std::function<void()> PlancheMenuBloc(TxVue* vue, bool)
{
    // The step fills these two and the drawing callback reads them after the grab. Shared pointers
    // let two separately copied lambdas see the same values.
    auto menu = std::make_shared<QPixmap>();
    auto ou = std::make_shared<QPoint>();
    return PlancheGeste(vue, [menu, ou](TFConcepteur* f) {
        report::TxConcepteur* c = f->Concepteur();
        const int32_t b = BlocAvecZones(c, 1);
        if (b < 0)
            return;
        // ticks to show: the first block breaks the page after it
        report::TxAttributsBloc attributs = c->Modele()->Blocs[size_t(b)]->Attributs;
        // Changed on a copy, then handed back through the designer's own setter. This comes before
        // the lock, so that the locked template already carries the attribute to show ticked.
        attributs.Ajouter(report::abSautApres);
        c->AttributsBloc(b, attributs);
        c->Verrouiller();
        // The hook has to be in place before the right click, since QTest delivers the click at
        // once and the popup opens while it is handled. The previous hook is put back right after.
        const auto avant = TFConcepteur::SurMenuBloc;
        TFConcepteur::SurMenuBloc = [menu](QMenu* m) {
            // The menu may not have been shown yet: its style and size are settled first, so that
            // the grab covers all its entries.
            m->ensurePolished();
            m->adjustSize();
            *menu = m->grab();
        };
        *ou = QPoint(f->Marge()->width() / 2, f->Ecran().VersPxY(c->YBloc(b) + 3) + f->Page()->y());
        // Aimed at the middle of the margin strip, 3 mm below the top of the block. VersPxY counts
        // from the top of the page widget, hence the page's own y() added to reach the margin's
        // coordinates.
        QTest::mouseClick(f->Marge(), Qt::RightButton, {}, *ou);
        TFConcepteur::SurMenuBloc = avant;
        *ou = f->Marge()->mapTo(f, *ou);
    }, [menu, ou](TFConcepteur*, QPixmap& image) {
        // No block found or no popup opened: the picture stays as grabbed.
        if (menu->isNull())
            return;
        QPainter p(&image);
        // A grabbed pixmap is painted in logical units, while the 4 by 4 offset is meant in real
        // pixels: at a ratio of 2 it becomes 2 by 2 logical, still 4 by 4 on the picture.
        const double r = image.devicePixelRatio();
        p.drawPixmap(QPointF(*ou) + QPointF(4, 4) / r, *menu);
    });
}

// An image zone's popup, opened by a right click on the invoice's logo.
std::function<void()> PlancheMenuImage(TxVue* vue, bool)
{
    auto menu = std::make_shared<QPixmap>();
    auto ou = std::make_shared<QPoint>();
    return PlancheGeste(vue, [menu, ou](TFConcepteur* f) {
        report::TxConcepteur* c = f->Concepteur();
        report::TxRefZone logo;
        bool trouve = false;
        // Both loops test trouve, so the search ends at the first image zone, in the order of
        // blocks and then of zones.
        for (size_t b = 0; b < c->Modele()->Blocs.size() && !trouve; ++b)
            for (size_t z = 0; z < c->Modele()->Blocs[b]->Zones.size() && !trouve; ++z) {
                const report::TxRefZone r = report::TxRefZone::Creer(int32_t(b), int32_t(z));
                if (c->Zone(r)->Sorte == report::szImage) {
                    logo = r;
                    trouve = true;
                }
            }
        // Without an image zone nothing is clicked, menu stays null and the sheet shows the
        // designer alone.
        if (!trouve)
            return;
        const auto avant = TFConcepteur::SurMenuImage;
        TFConcepteur::SurMenuImage = [menu](QMenu* m) {
            m->ensurePolished();
            m->adjustSize();
            *menu = m->grab();
        };
        *ou = CentreZone(f, logo);
        QTest::mouseClick(f->Page(), Qt::RightButton, {}, *ou);
        TFConcepteur::SurMenuImage = avant;
        *ou = f->Page()->mapTo(f, *ou);
    }, [menu, ou](TFConcepteur*, QPixmap& image) {
        if (menu->isNull())
            return;
        QPainter p(&image);
        const double r = image.devicePixelRatio();
        p.drawPixmap(QPointF(*ou) + QPointF(4, 4) / r, *menu);
    });
}

// A two-page invoice in the designer, its preview shown beside the page.
std::function<void()> PlancheApercuACote(TxVue* vue, bool)
{
    // Does not go through PlancheGeste, whose context carries no data: the preview here is given a
    // context built over a filled source.
    const int ppp = PixelsParPouce(vue);
    const QSize taille(Echelle(1200, ppp), Echelle(800, ppp));
    QPixmap image;
    const auto avant = SurMontrerModal;
    SurMontrerModal = [&](QDialog* d) {
        auto* f = dynamic_cast<TFConcepteur*>(d);
        if (!f)
            return mrCancel;
        f->setWindowState(Qt::WindowNoState);
        f->resize(taille);
        f->show();
        QCoreApplication::processEvents();
        f->SetZoom(100);
        f->MontrerApercuACote(true);
        QCoreApplication::processEvents();
        image = f->grab();
        f->hide();
        return mrCancel;
    };
    // Declared outside the try and before the context that refers to it, so it outlives the whole
    // modal session.
    report::TxSourceMemoire source;
    RemplirFacture(source, 40);
    const QString modele = RacineSourcesGalerie() + QStringLiteral("/tests/report/fixtures/facture-complete.modele");
    try {
        report::TxContexteEdition c =
            report::ContexteEdition(source.Source(), nullptr, modele, {}, QStringLiteral("FACTURE"));
        c.LibelleTypeEdition = QStringLiteral("Factures");
        TFConcepteur::Concevoir(c, modele, QStringLiteral("FACTURE"), QStringLiteral("Factures"));
    } catch (const std::exception&) {
    }
    SurMontrerModal = avant;
    auto* l = new QLabel(vue);
    l->setPixmap(image);
    l->resize(image.size());
    return {};
}

// The versions of a parametrage saved twice, the older one chosen.
std::function<void()> PlancheVersions(TxVue* vue, bool)
{
    // Removed with its files when the function returns; the sheet keeps a picture, which no longer
    // needs them.
    QTemporaryDir dossier;
    const QString f = dossier.filePath(QStringLiteral("FACTURE/1 Facture.modele"));
    // QFile::copy creates no folder, so the FACTURE subfolder must exist first.
    QDir().mkpath(QFileInfo(f).path());
    const QString usine = RacineSourcesGalerie() + QStringLiteral("/editions/FACTURE/1 Facture.modele");
    QFile::copy(usine, f);
    // A copy takes over the permissions of its source. The sources may be read-only, and the save
    // below has to write this file.
    QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner);
    QPixmap image;
    try {
        report::TxConcepteur c;
        c.Charger(f, dossier.path());
        // The header is edited as a copy and set back whole. The new margin and label make the
        // saved template differ from the factory one, which gives the list of versions something
        // to tell apart.
        report::TxEnteteModele e = c.Entete();
        e.MargeHaut = 15;
        e.Libelle = QStringLiteral("Facture détaillée");
        c.DefinirEntete(e);
        c.Enregistrer();
        c.SetLibelleTypeEdition(QStringLiteral("Factures"));
        const auto avant = SurMontrerModal;
        SurMontrerModal = [&](QDialog* d) {
            const int ppp = PixelsParPouce(vue);
            d->resize(Echelle(940, ppp), Echelle(520, ppp));
            d->show();
            QCoreApplication::processEvents();
            image = d->grab();
            d->hide();
            return mrCancel;
        };
        TFVersions::Montrer(&c);
        SurMontrerModal = avant;
    } catch (const std::exception&) {
    }
    auto* l = new QLabel(vue);
    l->setPixmap(image);
    l->resize(image.size());
    return {};
}

// The list of parametrages over three factory types and an unreadable
// file: its warning band shown, the invoice said changed in this release.
std::function<void()> PlancheListe(TxVue* vue, bool)
{
    QTemporaryDir dossier;
    const QString usine = RacineSourcesGalerie() + QStringLiteral("/editions/");
    for (const char* f : {"FACTURE/1 Facture.modele", "CLIENTS/1 Liste des clients.modele"}) {
        // Installed from the factory: the copy under « Origine » beside it.
        const QString relatif = QString::fromUtf8(f);
        // Two targets per template: "FACTURE/1 Facture.modele" lands under that path and again
        // under "Origine/FACTURE/1 Facture.modele".
        for (const QString& cible : {dossier.filePath(relatif), dossier.filePath(QStringLiteral("Origine/") + relatif)}) {
            QDir().mkpath(QFileInfo(cible).path());
            QFile::copy(usine + relatif, cible);
            QFile::setPermissions(cible, QFile::ReadOwner | QFile::WriteOwner);
        }
    }
    // Written by hand with no twin under Origine. Its last line names numero without a value,
    // which is what the list has to stumble on.
    QFile casse(dossier.filePath(QStringLiteral("CLIENTS/3 Casse.modele")));
    if (casse.open(QIODevice::WriteOnly))
        casse.write("modele\n  type CLIENTS\n  numero\n");
    // Flushes the text to disk before the list reads the folder; it does nothing if the open
    // failed.
    casse.close();
    QPixmap image;
    const auto avant = SurMontrerModal;
    SurMontrerModal = [&](QDialog* d) {
        // Shown without a resize, unlike the other sheets: the dialog keeps the size it gives
        // itself.
        d->show();
        QCoreApplication::processEvents();
        image = d->grab();
        d->hide();
        return mrCancel;
    };
    report::TxContexteEdition c;
    c.DossierModeles = dossier.path();
    c.FichierModele = dossier.filePath(QStringLiteral("FACTURE/1 Facture.modele"));
    // Takes the chosen node; the hook cancels the dialog, so nothing reads it afterwards.
    report::TxNoeudParametrage n;
    try {
        TFParametrages::Choisir(c, n);
    } catch (const std::exception&) {
    }
    SurMontrerModal = avant;
    auto* l = new QLabel(vue);
    l->setPixmap(image);
    l->resize(image.size());
    return {};
}

} // namespace

// Initialising this constant registers the sheets when the program loads, with no call from
// elsewhere; its value is not read. The && chain runs left to right and stops at the first
// registration that returns false, leaving the following sheets out. The last two lambdas share
// Planche and differ by largeur.
[[maybe_unused]] const bool Inscrite =
    InscrirePlanche(QStringLiteral("concepteur-versions"), QSize(940, 520), PlancheVersions) &&
    InscrirePlanche(QStringLiteral("concepteur-liste"), QSize(720, 640), PlancheListe) &&
    InscrirePlanche(QStringLiteral("concepteur-apercu-a-cote"), QSize(1200, 800), PlancheApercuACote) &&
    InscrirePlanche(QStringLiteral("concepteur-deplacement"), QSize(1200, 800), PlancheDeplacement) &&
    InscrirePlanche(QStringLiteral("concepteur-texte"), QSize(1200, 800), PlancheTexteEnPlace) &&
    InscrirePlanche(QStringLiteral("concepteur-bloc-verrouille"), QSize(1200, 800), PlancheMenuBloc) &&
    InscrirePlanche(QStringLiteral("concepteur-menu-image"), QSize(1200, 800), PlancheMenuImage) &&
    InscrirePlanche(QStringLiteral("concepteur"), QSize(1200, 800), [](TxVue* v, bool) { return Planche(v, false); })
    && InscrirePlanche(QStringLiteral("concepteur-largeur"), QSize(1200, 800),
                       [](TxVue* v, bool) { return Planche(v, true); });

} // namespace zov::test
