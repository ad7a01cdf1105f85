// Sheets "concepteur" and "concepteur-largeur" of the gallery: the factory
// invoice in the designer at 100 %, then at page width with its message bar.
#include "report/templates/Impression.h"
#include "tests/ui/foundation/galerie/Editions.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "ui/designer/Concepteur.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Theme.h"

#include <QApplication>
#include <QLabel>

namespace zov::test {

namespace {

std::function<void()> Planche(TxVue* vue, bool largeur)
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
        if (largeur) {
            f->ZoomLargeurPage();
            f->AfficherMessage(QStringLiteral("Action « Mise en page » à brancher."), false);
        } else {
            f->SetZoom(100);
        }
        QCoreApplication::processEvents();
        image = f->grab();
        f->hide();
        return mrCancel;
    };
    report::TxContexteEdition c;
    c.TypeEdition = QStringLiteral("FACTURE");
    c.LibelleTypeEdition = QStringLiteral("Factures");
    try {
        TFConcepteur::Concevoir(c, RacineSourcesGalerie() + QStringLiteral("/editions/FACTURE/1 Facture.modele"),
                                QStringLiteral("FACTURE"), QStringLiteral("Factures"));
    } catch (const std::exception&) {
    }
    SurMontrerModal = avant;
    auto* l = new QLabel(vue);
    l->setPixmap(image);
    l->resize(image.size());
    return {};
}

} // namespace

[[maybe_unused]] const bool Inscrite =
    InscrirePlanche(QStringLiteral("concepteur"), QSize(1200, 800), [](TxVue* v, bool) { return Planche(v, false); })
    && InscrirePlanche(QStringLiteral("concepteur-largeur"), QSize(1200, 800),
                       [](TxVue* v, bool) { return Planche(v, true); });

} // namespace zov::test
