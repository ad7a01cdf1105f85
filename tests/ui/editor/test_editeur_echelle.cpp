// The document editor at a large scale lays out as at 100 %: an invoice on
// a laptop's work area (1360 × 728), its blocks side by side and inside the
// window, none over another. Run as it is, it keeps the blocks' places in
// the file ZOV_DISPOSITION_ECRIRE names; under QT_SCALE_FACTOR=2 (the
// CTest case editeur.echelle-200), it finds the same places in the file
// ZOV_DISPOSITION_LIRE names: 200 % on 2720 × 1536 reads as 100 % on 1360 × 768.
#include "tests/ui/editor/EditeurDeTest.h"
#include "ui/forms/Feuille.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/Nombre.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>

using namespace zov;
using namespace zov::test;

namespace {

class GrandeEchelle : public EditeurEmbarque {};

TEST_F(GrandeEchelle, LEditeurSeDisposeCommeA100)
{
    const QByteArray facteur = qgetenv("QT_SCALE_FACTOR");
    if (!facteur.isEmpty()) {
        // The scale is Qt's own, on every window: the layout sees logical pixels.
        ASSERT_TRUE(QGuiApplication::primaryScreen());
        EXPECT_DOUBLE_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), facteur.toDouble());
    }
    ForcerZoneDeTravail(QRect(0, 0, 1360, 728));
    auto* f = new TxVueFicheDevis;
    f->SetCle(QStringLiteral("VENTES.FACTURES.FICHE"));
    FFenetre = std::make_unique<TxFenetreEssai>(1320, 680);
    FFenetre->Montrer(f);
    f->Ouvrir(QString());
    QCoreApplication::processEvents();

    const std::pair<const char*, QWidget*> blocs[] = {
        {"client", f->LsClient},   {"date", f->DtDate},        {"lignes", f->FeLignes},   {"frais", f->FTabConditions},
        {"tva", f->FTabTva},       {"brut", f->NbBrut},        {"ttc", f->NbTtc},         {"net", f->NbNet},
        {"echeances", f->FTabEcheances},
    };
    QStringList places;
    QVector<QRect> rects;
    const QRect fenetre = FFenetre->rect();
    for (const auto& [nom, w] : blocs) {
        if (!w || !w->isVisibleTo(f))
            continue;
        const QRect r(w->mapTo(FFenetre.get(), QPoint(0, 0)), w->size());
        EXPECT_TRUE(fenetre.contains(r)) << nom << " hors de la fenêtre";
        for (int i = 0; i < rects.size(); ++i)
            EXPECT_FALSE(rects[i].intersects(r)) << nom << " sur " << qPrintable(places[i].section(u' ', 0, 0));
        rects << r;
        places << QStringLiteral("%1 %2 %3 %4 %5").arg(QString::fromLatin1(nom)).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    ASSERT_GE(places.size(), 7);
    if (const QString ecrire = qEnvironmentVariable("ZOV_DISPOSITION_ECRIRE"); !ecrire.isEmpty()) {
        QFile sortie(ecrire);
        ASSERT_TRUE(sortie.open(QIODevice::WriteOnly | QIODevice::Truncate));
        sortie.write(places.join(u'\n').toUtf8());
    }
    if (const QString lire = qEnvironmentVariable("ZOV_DISPOSITION_LIRE"); !lire.isEmpty()) {
        QFile reference(lire);
        ASSERT_TRUE(reference.open(QIODevice::ReadOnly)) << qPrintable(lire);
        EXPECT_EQ(places.join(u'\n'), QString::fromUtf8(reference.readAll()));
    }
    ForcerZoneDeTravail(QRect());
}

} // namespace
