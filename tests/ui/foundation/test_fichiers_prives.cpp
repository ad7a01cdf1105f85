// The private folder of copies handed to other programs: owner-only, never a
// link, files written whole and owner-only, names cleaned.
#include "core/Types.h"
#include "ui/foundation/FichiersPrives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace zov;

namespace {

// Permission bits of the entry itself: lstat does not follow a link. A missing path gives 0, which
// none of the expected modes equals.
mode_t Mode(const QString& chemin)
{
    struct stat s {};
    return ::lstat(QFile::encodeName(chemin).constData(), &s) == 0 ? (s.st_mode & 0777) : 0;
}

TEST(DossierPrive, DossierAuProprietaireSeul)
{
    const QString d = DossierPrive(QStringLiteral("Essai privé"));
    EXPECT_EQ(QFileInfo(d).fileName(), u"Essai privé");
    EXPECT_EQ(QFileInfo(QFileInfo(d).path()).fileName(), u"Zov Rorade");
    EXPECT_EQ(Mode(d), 0700u);
    EXPECT_EQ(Mode(QFileInfo(d).path()), 0700u);
    // Opened wider by someone: made owner-only again.
    ASSERT_EQ(::chmod(QFile::encodeName(d).constData(), 0755), 0);
    EXPECT_EQ(DossierPrive(QStringLiteral("Essai privé")), d);
    EXPECT_EQ(Mode(d), 0700u);
    // A separator in the name stays inside the private folder.
    EXPECT_EQ(QFileInfo(DossierPrive(QStringLiteral("../Dehors"))).path(), QFileInfo(d).path());
}

TEST(DossierPrive, UnLienEstRefuse)
{
    QTemporaryDir ailleurs;
    // The link leads to a real folder that could be written to, so being a link is the only ground
    // for refusing it.
    ASSERT_TRUE(ailleurs.isValid());
    const QString racine = QFileInfo(DossierPrive(QString())).filePath();
    const QString lien = racine + QStringLiteral("/Lien");
    // Clears a link left by an interrupted run, as QFile::link does not replace an existing name.
    QFile::remove(lien);
    ASSERT_TRUE(QFile::link(ailleurs.path(), lien));
    try {
        DossierPrive(QStringLiteral("Lien"));
        ADD_FAILURE() << "un lien accepté";
    } catch (const EZov& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("n'est pas un dossier à vous"))) << e.Message().toStdString();
    }
    QFile::remove(lien);
}

TEST(DossierPrive, FichierEcritEntierEtPrive)
{
    const QString d = DossierPrive(QStringLiteral("Écrits"));
    const QString f = EcrireFichierPrive(d, QStringLiteral("a/b.pdf"), QByteArrayLiteral("%PDF-1.7 un"));
    EXPECT_EQ(QFileInfo(f).path(), d);
    EXPECT_EQ(QFileInfo(f).fileName(), u"a_b.pdf");
    // A file of that name left wide open is replaced owner-only.
    ASSERT_TRUE(QFile::setPermissions(f, QFileDevice::Permissions(0x7777)));
    EXPECT_EQ(EcrireFichierPrive(d, QStringLiteral("a/b.pdf"), QByteArrayLiteral("%PDF-1.7 deux")), f);
    QFile lu(f);
    ASSERT_TRUE(lu.open(QIODevice::ReadOnly));
    // The exact comparison shows that nothing of the first content remains.
    EXPECT_EQ(lu.readAll(), QByteArrayLiteral("%PDF-1.7 deux"));
    EXPECT_EQ(Mode(f), 0600u);
    QFile::remove(f);
}

TEST(DossierPrive, NomsNettoyes)
{
    // Each forbidden sign or control character becomes one replacement. The final tab turns into «
    // _ », so replacing comes before trimming. A name left with nothing, or with dots alone, gives
    // way to the fallback: « .. » would otherwise name the parent folder.
    const struct {
        QString Nom;
        QChar Remplacement;
        QString Repli, Attendu;
    } cas[] = {
        {QStringLiteral("Devis 12/2025.pdf"), u'_', QStringLiteral("piece-jointe"), QStringLiteral("Devis 12_2025.pdf")},
        {QStringLiteral("a\\b:c*d?e\"f<g>h|i"), u'-', QStringLiteral("x"), QStringLiteral("a-b-c-d-e-f-g-h-i")},
        {QStringLiteral("ligne\nsuite\t"), u'_', QStringLiteral("x"), QStringLiteral("ligne_suite_")},
        {QStringLiteral("  "), u'_', QStringLiteral("piece-jointe"), QStringLiteral("piece-jointe")},
        {QStringLiteral(" .. "), u'_', QStringLiteral("Relance"), QStringLiteral("Relance")},
        {QStringLiteral("."), u'_', QStringLiteral("Relance"), QStringLiteral("Relance")},
    };
    for (const auto& c : cas)
        EXPECT_EQ(xNomDeFichier(c.Nom, c.Remplacement, c.Repli), c.Attendu) << c.Nom.toStdString();
}

} // namespace
