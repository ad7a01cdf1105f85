// The themed hint: its delay by length, its width limit at 96 and 144 dpi
// and a caller's smaller one, "&" as it is, a long word that widens it, and
// the application filter that shows it for a control's tooltip, or nothing
// when the display option is off.
#include "core/OptionsAffichage.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Infobulle.h"
#include "ui/foundation/Theme.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

class Infobulle : public ::testing::Test {
protected:
    TxEtatUi FEtat;
    void TearDown() override
    {
        RetirerInfobulles();
        Affichage().Infobulles = true;
        ForcerPixelsParPouce(0);
    }
    static bool Demander(QWidget* w)
    {
        QHelpEvent e(QEvent::ToolTip, QPoint(4, 4), w->mapToGlobal(QPoint(4, 4)));
        return QApplication::sendEvent(w, &e);
    }
};

TEST_F(Infobulle, LeDelaiSuitLaLongueur)
{
    const struct {
        int Longueur;
        int Delai;
    } cas[] = {{0, 4000}, {20, 4000}, {58, 4060}, {100, 7000}, {357, 24990}, {358, 25000}, {2000, 25000}};
    for (const auto& c : cas)
        EXPECT_EQ(DelaiInfobulle(QString(c.Longueur, u'a')), c.Delai) << c.Longueur;
}

TEST_F(Infobulle, LaLargeurEtSesLimites)
{
    const QString long_ = QString(QStringLiteral("une phrase qui revient ")).repeated(40);
    const struct {
        int Dpi;
        int Max;
    } cas[] = {{96, 480}, {144, 720}};
    for (const auto& c : cas) {
        const QSize t = TailleInfobulle(long_, 0, c.Dpi);
        EXPECT_LE(t.width(), c.Max) << c.Dpi;
        EXPECT_GT(t.width(), c.Max * 3 / 4) << c.Dpi;
        EXPECT_GT(t.height(), TailleInfobulle(QStringLiteral("court"), 0, c.Dpi).height() * 5) << c.Dpi;
        // A smaller limit of the caller wins.
        EXPECT_LE(TailleInfobulle(long_, 200, c.Dpi).width(), 200) << c.Dpi;
    }
    // A word wider than the limit widens the window instead of breaking.
    EXPECT_GT(TailleInfobulle(QString(120, u'W'), 0, 96).width(), 480);
    // The padding holds an empty text.
    EXPECT_EQ(TailleInfobulle(QString(), 0, 96).width(), 20);
    // "&" is drawn, not taken for a mnemonic.
    EXPECT_GT(TailleInfobulle(QStringLiteral("M&M"), 0, 96).width(), TailleInfobulle(QStringLiteral("MM"), 0, 96).width());
}

TEST_F(Infobulle, LeFiltreMontreOuTait)
{
    TxFenetreEssai f(400, 200);
    TxVue* v = f.Montrer(new TxVue);
    auto* b = new QPushButton(QStringLiteral("Imprimer"), v);
    b->setToolTip(QStringLiteral("Imprime la liste & ses totaux"));
    b->setGeometry(10, 10, 120, 30);
    b->show();
    InstallerInfobulles();
    ASSERT_TRUE(InfobullesInstallees());
    EXPECT_TRUE(Demander(b));
    TxInfobulle* i = TxInfobulle::Instance();
    ASSERT_TRUE(i->isVisible());
    EXPECT_EQ(i->Texte(), QStringLiteral("Imprime la liste & ses totaux"));
    EXPECT_TRUE(i->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(i->Minuterie()->isActive());
    EXPECT_EQ(i->Minuterie()->interval(), 4000);
    EXPECT_EQ(i->size(), TailleInfobulle(b->toolTip(), 0, PixelsParPouce(i)));
    // Painted in the theme: the surface inside, the border at the edge.
    const QImage image = i->grab().toImage();
    EXPECT_EQ(DeQColor(image.pixelColor(2, image.height() / 2)), Couleurs().Surface);
    EXPECT_EQ(DeQColor(image.pixelColor(0, 0)), Couleurs().Bordure);
    // The control changes its tooltip under the pointer: the old text goes.
    b->setToolTip(QStringLiteral("Autre colonne"));
    QTest::mouseMove(b, QPoint(20, 10));
    EXPECT_FALSE(i->isVisible());
    EXPECT_TRUE(Demander(b));
    EXPECT_EQ(i->Texte(), QStringLiteral("Autre colonne"));
    // Its time over, it goes.
    i->Minuterie()->setInterval(1);
    i->Minuterie()->start();
    QTest::qWait(30);
    EXPECT_FALSE(i->isVisible());

    // Switched off in the display options: no hint at all.
    Affichage().Infobulles = false;
    EXPECT_TRUE(Demander(b));
    EXPECT_FALSE(i->isVisible());
    // A control without a tooltip keeps the event.
    Affichage().Infobulles = true;
    b->setToolTip(QString());
    Demander(b);
    EXPECT_FALSE(i->isVisible());
    // ... and the platform's tooltip it may show takes the theme.
    EXPECT_EQ(DeQColor(QToolTip::palette().color(QPalette::ToolTipBase)), Couleurs().Surface);
}

} // namespace
