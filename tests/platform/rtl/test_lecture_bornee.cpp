// The one reading routine for outside files: regular files only (after
// links), a bound that holds, a pipe that never blocks; each case in a
// child with a capped address space. Then the workbook reader, which opens
// its archive the same way.
#include "platform/rtl/Fichiers.h"
#include "platform/rtl/Zip.h"
#include "tests/support/Enfant.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// The ASSERT returns from this helper alone: a failed open is recorded, but the calling test goes
// on. The bytes are on disk once f is destroyed at the closing brace, so a caller can read the
// file straight after the call.
void Ecrire(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
}

// Turns an outcome into a word because the child hands its result back as text. The expected value
// goes through the same table, so both sides of the comparison always agree on the wording.
const char* NomIssue(TxIssueLecture i)
{
    switch (i) {
    case ilLu: return "lu";
    case ilAbsent: return "absent";
    case ilPasUnFichier: return "pas un fichier";
    case ilTropGros: return "trop gros";
    case ilIllisible: return "illisible";
    }
    return "?";
}

TEST(LectureBornee, SeulUnFichierOrdinaireSeLitSousSaBorne)
{
    QTemporaryDir d;
    const QString dossier = d.path();
    QString zero, tube;
    // Fills the folder's "zero" and "tube", which the cases below name. Without them the link to
    // the tube would dangle and the refusals would read as "absent".
    ASSERT_TRUE(PoserFichiersSansFin(dossier, zero, tube));
    Ecrire(dossier + "/dix", "0123456789");
    Ecrire(dossier + "/vide", {});
    QFile::link(dossier + "/dix", dossier + "/lien-dix");
    QFile::link(dossier + "/tube", dossier + "/lien-tube");
    QDir().mkpath(dossier + "/dossier");
    struct Cas {
        const char* Nom;
        qint64 Plafond;
        TxIssueLecture Issue;
        QByteArray Octets;
    };
    // The bound is inclusive: ten bytes pass under 10 and are refused under 9, and an empty file
    // passes under 0. A link is judged by its target. "dix/dessous" goes through a regular file as
    // if it were a folder, and counts as absent.
    const Cas cas[] = {
        {"dix", 10, ilLu, "0123456789"},
        {"dix", 9, ilTropGros, {}},
        {"dix", 1 << 20, ilLu, "0123456789"},
        {"vide", 0, ilLu, {}},
        {"lien-dix", 10, ilLu, "0123456789"},
        {"zero", 1 << 20, ilPasUnFichier, {}},
        {"tube", 1 << 20, ilPasUnFichier, {}},
        {"lien-tube", 1 << 20, ilPasUnFichier, {}},
        {"dossier", 1 << 20, ilPasUnFichier, {}},
        {"absent", 1 << 20, ilAbsent, {}},
        {"dix/dessous", 1 << 20, ilAbsent, {}},
    };
    for (const Cas& c : cas) {
        const QString chemin = dossier + u'/' + QString::fromLatin1(c.Nom);
        // Outcome and bytes come back in one string, such as "lu|0123456789" or "trop gros|", so a
        // refusal that still handed out bytes would fail too.
        const TxIssueEnfant e = DansUnEnfantBorne([&] {
            const TxLectureBornee l = LireFichierBorne(chemin, c.Plafond);
            return std::string(NomIssue(l.Issue)) + "|" + l.Octets.toStdString();
        });
        EXPECT_TRUE(e.Fini) << c.Nom << " : " << e.Texte;
        EXPECT_EQ(e.Texte, std::string(NomIssue(c.Issue)) + "|" + c.Octets.toStdString()) << c.Nom;
    }
}

TEST(LectureBornee, LesRefusSeDisentEnFrancais)
{
    TxLectureBornee l;
    l.Issue = ilPasUnFichier;
    EXPECT_EQ(MessageLectureBornee(l, "zero", 1 << 20),
              "zero n'est pas un fichier ordinaire (périphérique, tube ou dossier) : il n'est pas lu.");
    l.Issue = ilTropGros;
    // The unit follows the bound: 64 << 20 is told as 64 Mo, 4 as 4 octets.
    EXPECT_EQ(MessageLectureBornee(l, "f.xml", qint64(64) << 20), "Le fichier f.xml dépasse 64 Mo : il n'est pas lu.");
    EXPECT_EQ(MessageLectureBornee(l, "f.xml", 4), "Le fichier f.xml dépasse 4 octets : il n'est pas lu.");
    l.Issue = ilAbsent;
    EXPECT_EQ(MessageLectureBornee(l, "f.xml", 4), "Le fichier f.xml n'existe pas.");
    l.Issue = ilIllisible;
    l.Raison = "Permission non accordée";
    EXPECT_EQ(MessageLectureBornee(l, "f.xml", 4), "Le fichier f.xml ne se lit pas : Permission non accordée.");
    // Raison is still set from the case above, yet a successful read gives no message.
    l.Issue = ilLu;
    EXPECT_EQ(MessageLectureBornee(l, "f.xml", 4), QString());
}

TEST(LectureBornee, UneArchiveNeSOuvreQueSurUnFichierOrdinaire)
{
    QTemporaryDir d;
    QString zero, tube;
    ASSERT_TRUE(PoserFichiersSansFin(d.path(), zero, tube));
    for (const QString& chemin : {zero, tube}) {
        // The exception is caught inside the child, since only text comes back to the parent.
        const TxIssueEnfant e = DansUnEnfantBorne([&] {
            try {
                TxZipLecture z(chemin);
                return std::string("ouverte");
            } catch (const EZip& x) {
                return x.Message().toStdString();
            }
        });
        EXPECT_TRUE(e.Fini) << chemin.toStdString() << " : " << e.Texte;
        EXPECT_EQ(e.Texte, "ce n'est pas un fichier ordinaire") << chemin.toStdString();
    }
}

} // namespace
