// The edit frame of the report windows takes the edit's place: parent,
// bounds, layout slot and size limits, tab order and visibility, and hosts
// the edit without border, after the glyph when it has one.
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/impression/CadreChamp.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace zov;

namespace {

TEST(CadreChamp, PrendLaPlaceDeLEdit)
{
    test::TxEtatUi etat;
    QWidget fenetre;
    fenetre.resize(400, 120);
    auto* premier = new QLineEdit(&fenetre);
    auto* edit = new QLineEdit(&fenetre);
    auto* dernier = new QLineEdit(&fenetre);
    premier->setGeometry(10, 10, 100, 30);
    edit->setGeometry(10, 50, 200, 34);
    dernier->setGeometry(10, 90, 100, 30);
    auto* cadre = new TxCadreChamp(&fenetre);
    cadre->SetEchelleFixe(1);
    cadre->Envelopper(edit);
    EXPECT_EQ(cadre->parentWidget(), &fenetre);
    EXPECT_EQ(cadre->geometry(), QRect(10, 50, 200, 34));
    EXPECT_EQ(edit->parentWidget(), cadre);
    EXPECT_FALSE(edit->hasFrame());
    EXPECT_TRUE(cadre->rect().contains(edit->geometry()));
    const int sansGlyphe = edit->x();
    cadre->SetGlyphe(0xE721);
    EXPECT_GT(edit->x(), sansGlyphe);

    // Tab still goes first, edit, last
    fenetre.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
    QApplication::setActiveWindow(&fenetre);
    premier->setFocus();
    QTest::keyClick(premier, Qt::Key_Tab);
    EXPECT_TRUE(edit->hasFocus());
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(dernier->hasFocus());
    // a click on the frame's margin gives the edit the focus
    QTest::mouseClick(cadre, Qt::LeftButton, {}, QPoint(3, 17));
    EXPECT_TRUE(edit->hasFocus());
}

TEST(CadreChamp, SaPlaceDansLaDispositionEtSaVisibilite)
{
    test::TxEtatUi etat;
    QWidget fenetre;
    auto* ligne = new QHBoxLayout(&fenetre);
    auto* edit = new QLineEdit(&fenetre);
    edit->setFixedHeight(34);
    ligne->addWidget(edit);
    ligne->addWidget(new QLineEdit(&fenetre));
    auto* cache = new QLineEdit(&fenetre);
    cache->hide();
    ligne->addWidget(cache);
    auto* cadre = new TxCadreChamp(&fenetre);
    cadre->Envelopper(edit);
    EXPECT_EQ(ligne->indexOf(cadre), 0);
    EXPECT_EQ(ligne->indexOf(edit), -1);
    EXPECT_EQ(cadre->minimumHeight(), 34);
    EXPECT_EQ(cadre->maximumHeight(), 34);
    auto* autre = new TxCadreChamp(&fenetre);
    autre->Envelopper(cache);
    EXPECT_EQ(ligne->indexOf(autre), 2);
    fenetre.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
    EXPECT_TRUE(cadre->isVisible());
    EXPECT_TRUE(edit->isVisible());
    EXPECT_FALSE(autre->isVisible());
}

} // namespace
