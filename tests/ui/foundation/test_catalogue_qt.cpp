// Qt's own dialogs and menus speak French once the program has loaded Qt's
// catalogue, as it does at start.
#include "core/Langue.h"

#include <QAbstractButton>
#include <QAction>
#include <QDate>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace zov;

namespace {

// Reduces a label to its visible words: the ampersands marking the access key go, then everything
// from the tab that precedes a shortcut. "&Copy\tCtrl+C" becomes "Copy".
QString SansAccelerateur(QString texte)
{
    texte.remove(u'&');
    const qsizetype tab = texte.indexOf(u'\t');
    return tab < 0 ? texte : texte.left(tab);
}

// findChildren() searches the whole tree, so buttons nested in inner containers are included, and
// those without text give empty strings.
QStringList TextesBoutons(const QWidget& fenetre)
{
    QStringList textes;
    for (const QAbstractButton* b : fenetre.findChildren<QAbstractButton*>())
        textes << SansAccelerateur(b->text());
    return textes;
}

// Loading the catalogue changes the process-wide default locale, so each test has to undo it for
// those that follow. The catalogue goes first and the locale last, so that the saved locale has
// the final word.
class CatalogueQt : public ::testing::Test {
protected:
    void TearDown() override
    {
        TxLangue::RetirerCatalogueQt();
        QLocale::setDefault(FAvant);
    }
    // A default-constructed QLocale copies the current default. As a member it is filled before
    // the test body runs, hence before anything is loaded.
    const QLocale FAvant;
};

// Under a system that speaks English (LANG=C, en_US), Qt's dates and the
// file dialog's file types are French once the catalogue is loaded.
TEST_F(CatalogueQt, LaLocaleEstFrancaiseQuelQueSoitLeSysteme)
{
    for (const QLocale& systeme : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        SCOPED_TRACE(systeme.name().toStdString());
        // Set before the load, so the French found afterwards can only come from
        // ChargerCatalogueQt().
        QLocale::setDefault(systeme);
        ASSERT_TRUE(TxLangue::ChargerCatalogueQt());
        EXPECT_EQ(QLocale().language(), QLocale::French);
        EXPECT_EQ(QLocale().toString(QDate(2026, 12, 28), QStringLiteral("d MMM yyyy")), QStringLiteral("28 déc. 2026"));
        QTemporaryDir dossier;
        // The model needs a real folder to describe: the word "Dossier" is its type text for a
        // directory.
        ASSERT_TRUE(QDir(dossier.path()).mkdir(QStringLiteral("sous")));
        QFileSystemModel modele;
        modele.setRootPath(dossier.path());
        const QModelIndex i = modele.index(dossier.filePath(QStringLiteral("sous")));
        EXPECT_EQ(modele.type(i), QStringLiteral("Dossier")) << modele.type(i).toStdString();
    }
}

// The file dialog's dates follow the system's time locale, read when the
// application starts: each program names a French one before, unless
// LC_ALL imposes its own.
TEST_F(CatalogueQt, LesDatesDuSystemeSontFrancaisesAuDemarrage)
{
    const QByteArray tout = qgetenv("LC_ALL"), heure = qgetenv("LC_TIME");
    // qgetenv() gives an empty array both for an unset variable and for an empty one, so whether
    // each was set is kept apart for the restoration.
    const bool avecTout = qEnvironmentVariableIsSet("LC_ALL"), avecHeure = qEnvironmentVariableIsSet("LC_TIME");
    // An empty lcAll stands for "not set". In the last row LC_ALL is set, so LC_TIME must stay at
    // "C".
    const struct {
        const char* lcAll;
        const char* lcTimeAvant;
        const char* lcTimeApres;
    } cas[] = {{"", "C", "fr_FR.UTF-8"}, {"", "en_US.UTF-8", "fr_FR.UTF-8"}, {"en_US.UTF-8", "C", "C"}};
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.lcAll) + " / " + c.lcTimeAvant);
        // The variable is removed rather than set to an empty string, so the case really runs
        // without LC_ALL.
        if (*c.lcAll)
            qputenv("LC_ALL", c.lcAll);
        else
            qunsetenv("LC_ALL");
        qputenv("LC_TIME", c.lcTimeAvant);
        TxLangue::PreparerLocaleSysteme();
        EXPECT_EQ(qgetenv("LC_TIME"), QByteArray(c.lcTimeApres));
    }
    // The environment belongs to the whole process; without this, later tests would inherit the
    // last row's values.
    avecTout ? (void)qputenv("LC_ALL", tout) : (void)qunsetenv("LC_ALL");
    avecHeure ? (void)qputenv("LC_TIME", heure) : (void)qunsetenv("LC_TIME");
}

TEST_F(CatalogueQt, LaBoiteDeFichiersDeQtParleFrancais)
{
    ASSERT_TRUE(TxLangue::ChargerCatalogueQt()) << "catalogue de Qt en français introuvable (qt6-translations-l10n)";
    QFileDialog boite(nullptr, QStringLiteral("Enregistrer le PDF"));
    // A native dialog would hold no Qt buttons for TextesBoutons() to find.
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
    // createStandardContextMenu() hands ownership to the caller. Declared after the line edit, the
    // menu is destroyed before it.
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
    // One removal must be enough after two loads; a stacked catalogue would still translate the
    // button created below.
    TxLangue::RetirerCatalogueQt();
    QDialogButtonBox pied(QDialogButtonBox::Cancel);
    EXPECT_EQ(SansAccelerateur(pied.button(QDialogButtonBox::Cancel)->text()), QStringLiteral("Cancel"));
}

} // namespace
