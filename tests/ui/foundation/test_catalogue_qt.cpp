// Qt's own dialogs and menus speak French once the program has loaded Qt's
// catalogue, as it does at start.
#include "core/Langue.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

using namespace zov;

namespace {

QString SansAccelerateur(QString texte)
{
    texte.remove(u'&');
    const qsizetype tab = texte.indexOf(u'\t');
    return tab < 0 ? texte : texte.left(tab);
}

QStringList TextesBoutons(const QWidget& fenetre)
{
    QStringList textes;
    for (const QAbstractButton* b : fenetre.findChildren<QAbstractButton*>())
        textes << SansAccelerateur(b->text());
    return textes;
}

class CatalogueQt : public ::testing::Test {
protected:
    void TearDown() override { TxLangue::RetirerCatalogueQt(); }
};

TEST_F(CatalogueQt, LaBoiteDeFichiersDeQtParleFrancais)
{
    ASSERT_TRUE(TxLangue::ChargerCatalogueQt()) << "catalogue de Qt en français introuvable (qt6-translations-l10n)";
    QFileDialog boite(nullptr, QStringLiteral("Enregistrer le PDF"));
    boite.setOption(QFileDialog::DontUseNativeDialog);
    boite.setAcceptMode(QFileDialog::AcceptSave);
    boite.show();
    const QStringList boutons = TextesBoutons(boite);
    EXPECT_TRUE(boutons.contains(QStringLiteral("Annuler"))) << boutons.join(u'|').toStdString();
    EXPECT_TRUE(boutons.contains(QStringLiteral("Enregistrer"))) << boutons.join(u'|').toStdString();
    EXPECT_FALSE(boutons.contains(QStringLiteral("Cancel")));
    boite.hide();
}

TEST_F(CatalogueQt, LeMenuDUnChampParleFrancais)
{
    ASSERT_TRUE(TxLangue::ChargerCatalogueQt());
    QLineEdit champ(QStringLiteral("texte"));
    std::unique_ptr<QMenu> menu(champ.createStandardContextMenu());
    QStringList textes;
    for (const QAction* a : menu->actions())
        textes << SansAccelerateur(a->text());
    EXPECT_TRUE(textes.contains(QStringLiteral("Copier"))) << textes.join(u'|').toStdString();
    EXPECT_TRUE(textes.contains(QStringLiteral("Coller"))) << textes.join(u'|').toStdString();
    EXPECT_FALSE(textes.contains(QStringLiteral("Copy")));
}

TEST_F(CatalogueQt, RetireQtRevientALAnglais)
{
    ASSERT_TRUE(TxLangue::ChargerCatalogueQt());
    // A second load replaces the first instead of stacking catalogues.
    ASSERT_TRUE(TxLangue::ChargerCatalogueQt());
    TxLangue::RetirerCatalogueQt();
    QDialogButtonBox pied(QDialogButtonBox::Cancel);
    EXPECT_EQ(SansAccelerateur(pied.button(QDialogButtonBox::Cancel)->text()), QStringLiteral("Cancel"));
}

} // namespace
