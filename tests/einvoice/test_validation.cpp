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

// Bare file name, since the witness goes into both syntax folders and the rule tests pass the same
// name for either.
const QString Temoin = QStringLiteral("temoin-faux.xml");

// Owns the temporary folder and the paths written in it. The lists hold the regular fixtures; the
// witness is on disk but in none of them, so the schema tests skip it.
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
    // A static initialised by a lambda runs once, so the files are written on the first call and
    // later tests reuse them. The outcome is kept too: after a failed write each later caller
    // fails on the same flag.
    static const bool ecrits = [] {
        QDir(e.Dossier.path()).mkpath(QStringLiteral("cii"));
        QDir(e.Dossier.path()).mkpath(QStringLiteral("ubl"));
        for (const auto& [nom, f] : zov::test::FacturesTypes()) {
            const QString cii = e.Dossier.filePath(QStringLiteral("cii/%1.xml").arg(nom));
            const QString ubl = e.Dossier.filePath(QStringLiteral("ubl/%1.xml").arg(nom));
            for (const auto& [chemin, octets] : {std::pair{cii, EcrireCII(f)}, std::pair{ubl, EcrireUBL(f)}}) {
                QFile sortie(chemin);
                // A short write counts as a failure, otherwise a truncated file would be blamed on
                // the writers. The file closes at the end of each turn, before a tool reads it.
                if (!sortie.open(QIODevice::WriteOnly) || sortie.write(octets) != octets.size())
                    return false;
            }
            // UBL has separate schemas for invoices and credit notes, so the type code decides
            // which list gets the path. CII needs one list.
            e.Cii << cii;
            (EstAvoirUBL(f.TypeCode) ? e.UblAvoirs : e.UblFactures) << ubl;
        }
        // A witness that the rules do fail: its amount due is off by one.
        TxFacture faux = zov::test::FacturesTypes().first().second;
        // Changes a copy, and the amount due alone: the totals it should follow from stay as they
        // were, which is what BR-CO-16 catches.
        faux.NetAPayer += Monnaie(1);
        for (const auto& [chemin, octets] : {std::pair{e.Dossier.filePath(QStringLiteral("cii/") + Temoin), EcrireCII(faux)},
                                              std::pair{e.Dossier.filePath(QStringLiteral("ubl/") + Temoin), EcrireUBL(faux)}}) {
            QFile sortie(chemin);
            if (!sortie.open(QIODevice::WriteOnly) || sortie.write(octets) != octets.size())
                return false;
        }
        return true;
    }();
    // Not fatal, because gtest's ASSERT macros cannot be used in a function that returns a value.
    EXPECT_TRUE(ecrits);
    return e;
}

} // namespace

TEST(Validation, SchemaCii)
{
    zov::test::ValiderSchema(zov::test::En16931() + QStringLiteral("/cii/schema/D16B/uncefact/data/standard/CrossIndustryInvoice_100pD16B.xsd"), Fichiers().Cii);
}

TEST(Validation, SchemaUbl)
{
    const QString xsd = zov::test::Normes() + QStringLiteral("/ubl-2.1/xsd/maindoc/");
    zov::test::ValiderSchema(xsd + QStringLiteral("UBL-Invoice-2.1.xsd"), Fichiers().UblFactures);
    zov::test::ValiderSchema(xsd + QStringLiteral("UBL-CreditNote-2.1.xsd"), Fichiers().UblAvoirs);
}

TEST(Validation, ReglesCii)
{
    // The count covers the regular fixtures; the witness lies in the same folder and is passed by
    // name with the rule it must break.
    zov::test::ValiderRegles(zov::test::En16931() + QStringLiteral("/cii/xslt/EN16931-CII-validation.xslt"), Fichiers().Dossier.filePath(QStringLiteral("cii")),
           int(Fichiers().Cii.size()), Temoin, QStringLiteral("BR-CO-16"));
}

TEST(Validation, ReglesUbl)
{
    // Invoices and credit notes share the ubl folder, hence the sum of both lists.
    zov::test::ValiderRegles(zov::test::En16931() + QStringLiteral("/ubl/xslt/EN16931-UBL-validation.xslt"), Fichiers().Dossier.filePath(QStringLiteral("ubl")),
           int(Fichiers().UblFactures.size() + Fichiers().UblAvoirs.size()), Temoin, QStringLiteral("BR-CO-16"));
}

// The copies under tests/normes are those their notes describe.
TEST(Normes, EmpreintesConformes)
{
    int verifies = 0;
    for (const char* norme : {"en16931", "ubl-2.1"}) {
        const QString dossier = zov::test::Normes() + u'/' + QString::fromLatin1(norme);
        const QString note = QString::fromUtf8(zov::test::LireFichier(dossier + QStringLiteral("/ORIGINE.md")));
        ASSERT_FALSE(note.isEmpty()) << dossier.toStdString();
        // One line of the note is 64 lowercase hex digits, two spaces and a path relative to the
        // folder. MultilineOption lets ^ and $ match at each line, so the prose around is skipped.
        static const QRegularExpression ligne(QStringLiteral("^([0-9a-f]{64})  (.+)$"), QRegularExpression::MultilineOption);
        for (auto it = ligne.globalMatch(note); it.hasNext();) {
            const auto m = it.next();
            const QByteArray contenu = zov::test::LireFichier(dossier + u'/' + m.captured(2));
            EXPECT_EQ(QCryptographicHash::hash(contenu, QCryptographicHash::Sha256).toHex(), m.captured(1).toLatin1())
                << m.captured(2).toStdString();
            ++verifies;
        }
    }
    // Without this floor, a note whose lines no longer match the pattern would check nothing and
    // still pass. The count runs over both folders.
    EXPECT_GT(verifies, 90);
}
