// The invoices the writers make, checked by the real tools against the
// official schemas (xmllint) and the EN 16931 business rules (Saxon-HE
// running the CEN validation XSLT). A missing tool or file fails the case.
#include "einvoice/CII.h"
#include "einvoice/LectureXml.h"
#include "einvoice/UBL.h"

#include "tests/einvoice/Factures.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zov;

namespace {

const char* const SaxonJar = "/usr/share/java/Saxon-HE.jar";
const QString Temoin = QStringLiteral("temoin-faux.xml");

struct Ecrits {
    QTemporaryDir Dossier;
    QStringList Cii;
    QStringList UblFactures;
    QStringList UblAvoirs;
};

// Every fixture written in both syntaxes, one folder per syntax.
const Ecrits& Fichiers()
{
    static Ecrits e;
    static const bool ecrits = [] {
        QDir(e.Dossier.path()).mkpath(QStringLiteral("cii"));
        QDir(e.Dossier.path()).mkpath(QStringLiteral("ubl"));
        for (const auto& [nom, f] : zov::test::FacturesTypes()) {
            const QString cii = e.Dossier.filePath(QStringLiteral("cii/%1.xml").arg(nom));
            const QString ubl = e.Dossier.filePath(QStringLiteral("ubl/%1.xml").arg(nom));
            for (const auto& [chemin, octets] : {std::pair{cii, EcrireCII(f)}, std::pair{ubl, EcrireUBL(f)}}) {
                QFile sortie(chemin);
                if (!sortie.open(QIODevice::WriteOnly) || sortie.write(octets) != octets.size())
                    return false;
            }
            e.Cii << cii;
            (EstAvoirUBL(f.TypeCode) ? e.UblAvoirs : e.UblFactures) << ubl;
        }
        // A witness that the rules do fail: its amount due is off by one.
        TxFacture faux = zov::test::FacturesTypes().first().second;
        faux.NetAPayer += Monnaie(1);
        for (const auto& [chemin, octets] : {std::pair{e.Dossier.filePath(QStringLiteral("cii/") + Temoin), EcrireCII(faux)},
                                              std::pair{e.Dossier.filePath(QStringLiteral("ubl/") + Temoin), EcrireUBL(faux)}}) {
            QFile sortie(chemin);
            if (!sortie.open(QIODevice::WriteOnly) || sortie.write(octets) != octets.size())
                return false;
        }
        return true;
    }();
    EXPECT_TRUE(ecrits);
    return e;
}

QString Outil(const char* nom)
{
    const QString chemin = QStandardPaths::findExecutable(QString::fromLatin1(nom));
    EXPECT_FALSE(chemin.isEmpty()) << nom << " introuvable (paquet Debian manquant : tools/preparer.sh)";
    return chemin;
}

void Schema(const QString& xsd, const QStringList& fichiers)
{
    ASSERT_TRUE(QFileInfo::exists(xsd)) << xsd.toStdString();
    ASSERT_FALSE(fichiers.isEmpty());
    const QString xmllint = Outil("xmllint");
    ASSERT_FALSE(xmllint.isEmpty());
    QString sortie;
    EXPECT_EQ(zov::test::Lancer(xmllint, QStringList({QStringLiteral("--noout"), QStringLiteral("--schema"), xsd}) + fichiers, sortie), 0)
        << sortie.toStdString();
}

// One run of Saxon over the whole folder; the fatal asserts of every report.
void Regles(const QString& xslt, const QString& dossier, int attendus)
{
    ASSERT_TRUE(QFileInfo::exists(xslt)) << xslt.toStdString();
    ASSERT_TRUE(QFileInfo::exists(QString::fromLatin1(SaxonJar))) << SaxonJar << " introuvable (libsaxonhe-java)";
    const QString java = Outil("java");
    ASSERT_FALSE(java.isEmpty());
    QTemporaryDir rapports;
    QString sortie;
    // A short-lived JVM: the first JIT tier and the serial collector start fastest.
    ASSERT_EQ(zov::test::Lancer(java,
                                {QStringLiteral("-XX:TieredStopAtLevel=1"), QStringLiteral("-XX:+UseSerialGC"), QStringLiteral("-Xshare:auto"),
                                 QStringLiteral("-jar"), QString::fromLatin1(SaxonJar), QStringLiteral("-s:") + dossier,
                                 QStringLiteral("-xsl:") + xslt, QStringLiteral("-o:") + rapports.path()},
                                sortie),
              0)
        << sortie.toStdString();
    const QStringList noms = QDir(rapports.path()).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(noms.size(), attendus + 1);
    ASSERT_TRUE(noms.contains(Temoin));
    for (const QString& nom : noms) {
        SCOPED_TRACE(nom.toStdString());
        const auto svrl = LireXml(zov::test::LireFichier(QDir(rapports.path()).filePath(nom)));
        ASSERT_EQ(svrl->Nom, u"schematron-output");
        EXPECT_FALSE(zov::test::Descendants(svrl.get(), u"fired-rule").isEmpty());
        QStringList fatals;
        for (TxNoeudXml* echec : zov::test::Descendants(svrl.get(), u"failed-assert"))
            if (echec->Attribut(u"flag") == u"fatal")
                fatals << echec->Attribut(u"id") + u' ' + echec->Attribut(u"location") + u'\n' + echec->Valeur({u"text"});
        if (nom == Temoin)
            EXPECT_TRUE(fatals.size() == 1 && fatals[0].startsWith(u"BR-CO-16 ")) << fatals.join(u'\n').toStdString();
        else
            EXPECT_EQ(fatals, QStringList());
    }
}

QString En16931() { return zov::test::Normes() + QStringLiteral("/en16931"); }

} // namespace

TEST(Validation, SchemaCii)
{
    Schema(En16931() + QStringLiteral("/cii/schema/D16B/uncefact/data/standard/CrossIndustryInvoice_100pD16B.xsd"), Fichiers().Cii);
}

TEST(Validation, SchemaUbl)
{
    const QString xsd = zov::test::Normes() + QStringLiteral("/ubl-2.1/xsd/maindoc/");
    Schema(xsd + QStringLiteral("UBL-Invoice-2.1.xsd"), Fichiers().UblFactures);
    Schema(xsd + QStringLiteral("UBL-CreditNote-2.1.xsd"), Fichiers().UblAvoirs);
}

TEST(Validation, ReglesCii)
{
    Regles(En16931() + QStringLiteral("/cii/xslt/EN16931-CII-validation.xslt"), Fichiers().Dossier.filePath(QStringLiteral("cii")),
           int(Fichiers().Cii.size()));
}

TEST(Validation, ReglesUbl)
{
    Regles(En16931() + QStringLiteral("/ubl/xslt/EN16931-UBL-validation.xslt"), Fichiers().Dossier.filePath(QStringLiteral("ubl")),
           int(Fichiers().UblFactures.size() + Fichiers().UblAvoirs.size()));
}

// The copies under tests/normes are those their notes describe.
TEST(Normes, EmpreintesConformes)
{
    int verifies = 0;
    for (const char* norme : {"en16931", "ubl-2.1"}) {
        const QString dossier = zov::test::Normes() + u'/' + QString::fromLatin1(norme);
        const QString note = QString::fromUtf8(zov::test::LireFichier(dossier + QStringLiteral("/ORIGINE.md")));
        ASSERT_FALSE(note.isEmpty()) << dossier.toStdString();
        static const QRegularExpression ligne(QStringLiteral("^([0-9a-f]{64})  (.+)$"), QRegularExpression::MultilineOption);
        for (auto it = ligne.globalMatch(note); it.hasNext();) {
            const auto m = it.next();
            const QByteArray contenu = zov::test::LireFichier(dossier + u'/' + m.captured(2));
            EXPECT_EQ(QCryptographicHash::hash(contenu, QCryptographicHash::Sha256).toHex(), m.captured(1).toLatin1())
                << m.captured(2).toStdString();
            ++verifies;
        }
    }
    EXPECT_GT(verifies, 90);
}
