/*
 * Checks the dated copies kept for each template, on real files in a scratch folder. A version's
 * file name carries its date, its rank within the second and whether it is abandoned text, and the
 * listing rests on those names. The tests write versions at chosen times, then restore, set aside
 * or move them and compare the folders left behind. Refusals are compared by message, together
 * with the proof that the template is unchanged. The last test limits the file size to make writes
 * fail part-way.
 */
#include "report/language/Valeur.h"
#include "report/templates/Catalogue.h"
#include "report/templates/Versions.h"

#include "tests/report/templates/DossierModeles.h"
#include "tests/support/Outils.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>

using namespace zov::report;
using zov::test::Quand;
using zov::test::Refus;
using zov::test::TxDossierModeles;

namespace {

// A star marks abandoned text, so one list of strings checks order, name and kind together.
QStringList Noms(const QVector<TxVersion>& versions)
{
    QStringList r;
    for (const auto& v : versions)
        r << NomFichier(v.Fichier) + (v.Abandonnee ? "*" : "");
    return r;
}

} // namespace

TEST(Versions, NomsDansUneMemeSeconde)
{
    TxDossierModeles d;
    const QString f = d.Parametrage("FACTURE", 1, "Standard");
    // The time is passed in rather than read from the clock, so that file names can be foretold
    // and two writes can share a second.
    const auto t = Quand(10, 15, 0);
    // The first file of a second has no rank and the next ones count from 2. Abandoned text draws
    // from the same count, hence -3-abandon after -2.
    EXPECT_EQ(NomFichier(EcrireVersion(f, "a", 0, t)), "20261216-101500.modele");
    EXPECT_EQ(NomFichier(EcrireVersion(f, "b", 0, t)), "20261216-101500-2.modele");
    EXPECT_EQ(NomFichier(EcrireVersionAbandon(f, "c", 0, t)), "20261216-101500-3-abandon.modele");
    EXPECT_EQ(NomFichier(EcrireVersion(f, "d", 0, Quand(9, 0, 0))), "20261216-090000.modele");
    EXPECT_EQ(DossierVersions(f), d.Chemin("FACTURE/Versions/1 Standard"));
    EXPECT_EQ(d.Lire("FACTURE/Versions/1 Standard/20261216-101500-2.modele"), "b");
    // Not versions: left out of the listing.
    for (const char* nom : {"20261216-101500-1.modele", "20261216-101500-1234567.modele", "2026121a-101500.modele",
                            "20261216-101500.txt", "20261332-101500.modele", "20261216-246000.modele", "x.modele"})
        d.EcrireOctets(QStringLiteral("FACTURE/Versions/1 Standard/") + nom, "x");
    // Accepted, unlike the names above: a rank may have six digits but not seven, and the ending
    // is read in any case. Rank 1 is never written out, so "-1" is no version, and month 13 or
    // hour 24 is no date.
    d.EcrireOctets("FACTURE/Versions/1 Standard/20261216-101500-123456-ABANDON.MODELE", "xx");
    // Latest date first, then highest rank. Ranks compare as numbers: as text, 123456 would fall
    // after 3 and 2.
    EXPECT_EQ(Noms(VersionsModele(f)), (QStringList{"20261216-101500-123456-ABANDON.MODELE*", "20261216-101500-3-abandon.modele*",
                                                    "20261216-101500-2.modele", "20261216-101500.modele", "20261216-090000.modele"}));
    const auto rangees = VersionsRangees(f);
    EXPECT_EQ(rangees[0].Rang, 123456);
    EXPECT_EQ(rangees[0].Version.Taille, 2);
    // The date comes from the name, not from the file, which was written just now.
    EXPECT_EQ(rangees[0].Version.Date, t);
    EXPECT_EQ(rangees[3].Rang, 1);
    // A template without a versions folder has an empty list, not an error.
    EXPECT_TRUE(VersionsModele(d.Chemin("FACTURE/2 Autre.modele")).isEmpty());
    EXPECT_EQ(Refus<ExReport>([&] { EcrireVersion(" ", "a", 0); }), U("Versions : le modèle n'a pas de fichier"));
}

TEST(Versions, LimiteDesVersionsNormalesSeulement)
{
    TxDossierModeles d;
    const QString f = d.Parametrage("FACTURE", 1, "Standard");
    // A limit of 0 removes nothing, and this old abandoned text must also outlive the limit of 20
    // applied below.
    EcrireVersionAbandon(f, "abandon ancien", 0, Quand(8, 0, 0));
    for (int i = 0; i < 20; ++i)
        EcrireVersion(f, QByteArray::number(i), 20, Quand(9, i, 0));
    EcrireVersionAbandon(f, "abandon", 0, Quand(9, 30, 0));
    // The twenty-first normal version pushes out the oldest, 09:00. What stays is 09:01 to 09:19
    // and 10:00, so 20, plus the 2 abandoned texts: 22.
    EcrireVersion(f, "neuve", 20, Quand(10, 0, 0));
    const auto versions = VersionsModele(f);
    ASSERT_EQ(versions.size(), 22);
    EXPECT_EQ(NomFichier(versions.back().Fichier), "20261216-080000-abandon.modele");
    EXPECT_EQ(NomFichier(versions[versions.size() - 2].Fichier), "20261216-090100.modele");

    // The same unsaved text abandoned twice is kept once.
    const QString premiere = EcrireVersionAbandon(f, "abandon", 0, Quand(11, 0, 0));
    // The path returned is that of the copy made at 09:30, although the call gave 11:00.
    EXPECT_EQ(NomFichier(premiere), "20261216-093000-abandon.modele");
    EXPECT_EQ(VersionsModele(f).size(), 22);
}

TEST(Versions, RevenirGardeLIdentiteDuParametrage)
{
    TxDossierModeles d;
    const QString f = d.Parametrage("FACTURE", 5, "Cinq");
    // The version carries another number and label, 3 and "Ancien", so that a plain copy over the
    // template would be noticed.
    const QString v = EcrireVersion(f, zov::test::TexteModele("FACTURE", 3, "Ancien", "; ancien\n"), 0, Quand(9, 0, 0));
    const QString identique = EcrireVersion(f, d.Lire(f), 0, Quand(9, 1, 0));

    // Going back to a version equal to the current text returns an empty path and adds no version.
    EXPECT_EQ(RevenirAVersion(f, identique, 20, {}, Quand(10, 0, 0)), QString());
    EXPECT_EQ(VersionsModele(f).size(), 2);

    const QByteArray avant = d.Lire(f);
    // The current file is saved first, then the unsaved text, both in the same second. The limit
    // of 1 clears the two older versions, including the one being restored, so its content must be
    // read before the clearing. The two copies just made stay in spite of the limit.
    const QString r = RevenirAVersion(f, v, 1, U("texte non enregistré"), Quand(10, 0, 0));
    EXPECT_EQ(NomFichier(r), "20261216-100000.modele");
    EXPECT_EQ(d.Lire(r), avant);
    EXPECT_EQ(d.Lire(d.Chemin("FACTURE/Versions/1 Standard") + "x"), "<absent>");
    EXPECT_EQ(d.Lire(DossierVersions(f) + "/20261216-100000-2.modele"), U("texte non enregistré").toUtf8());
    // Number and label remain those of the template; what follows the heading comes from the
    // version.
    const TxFicheModele fiche = FicheModele(f);
    EXPECT_EQ(fiche.Numero, 5);
    EXPECT_EQ(fiche.Libelle, "Cinq");
    EXPECT_TRUE(d.Lire(f).endsWith("; ancien\n"));
    EXPECT_EQ(Noms(VersionsModele(f)), (QStringList{"20261216-100000-2.modele", "20261216-100000.modele"}));
}

TEST(Versions, RevenirRefuseAvantToutChangement)
{
    TxDossierModeles d;
    const QString f = d.Parametrage("FACTURE", 1, "Standard");
    const QString autre = d.Parametrage("FACTURE", 2, "Autre");
    const QString etrangere = EcrireVersion(autre, "x", 0, Quand(9, 0, 0));
    const QString illisible = EcrireVersion(f, "modele\n  numero x\nfin\n", 0, Quand(9, 0, 0));
    const QString origine = d.Parametrage("Origine/FACTURE", 1, "Standard");
    // The messages also fix the order of the checks. A file in the wrong folder is refused as
    // foreign even though it does not exist, "introuvable" is kept for the right folder, and an
    // original template is refused before its version is looked at.
    const struct {
        QString fichier, version;
        QString message;
    } cas[] = {
        {f, etrangere, "20261216-090000.modele n'est pas une version de 1 Standard.modele"},
        {f, d.Chemin("FACTURE/20261216-090000.modele"), "20261216-090000.modele n'est pas une version de 1 Standard.modele"},
        {f, DossierVersions(f) + "/20261216-100000.modele", U("Version introuvable : ") + DossierVersions(f) + "/20261216-100000.modele"},
        {f, illisible, U("La version 20261216-090000.modele ne se lit pas, rien n'a changé : Ligne 2 : Mesure attendue pour numero, "
                         "trouvé \"x\" (20261216-090000.modele)")},
        {f, "", U("Revenir à une version : aucune version choisie")},
        {"", illisible, U("Revenir à une version : le modèle n'a pas de fichier")},
        {origine, illisible, U("Le paramétrage d'origine 1 Standard.modele ne se modifie pas : il n'a pas de versions")},
    };
    const QByteArray avant = d.Lire(f);
    for (const auto& c : cas) {
        // Unsaved text is passed on purpose: were it saved before the checks, the count below
        // would be 2 instead of 1.
        EXPECT_EQ(Refus<ExReport>([&] { RevenirAVersion(c.fichier, c.version, 20, "texte"); }), c.message);
        EXPECT_EQ(d.Lire(f), avant);
        EXPECT_EQ(VersionsModele(f).size(), 1);
    }
    // For an original template, writing a version is a silent no-op with an empty path, whereas
    // going back to one is refused. Not even a Versions folder appears.
    EXPECT_EQ(EcrireVersion(origine, "x", 20), QString());
    EXPECT_EQ(VersionnerFichier(origine, 20), QString());
    EXPECT_EQ(d.Noms("Origine/FACTURE"), QStringList{"1 Standard.modele"});
}

TEST(Versions, MettreDeCoteEtSuivreLesFichiers)
{
    TxDossierModeles d;
    // Folder (2) is already taken, so the folder set aside becomes (3). The template file itself
    // need not exist; its path is enough.
    d.EcrireOctets("FACTURE/Versions/1 Standard/20261216-090000.modele", "v1");
    d.EcrireOctets("FACTURE/Versions/1 Standard (2)/20261216-080000.modele", "v0");
    const QString f = d.Chemin("FACTURE/1 Standard.modele");
    EXPECT_EQ(MettreDeCoteVersions(f), d.Chemin("FACTURE/Versions/1 Standard (3)"));
    EXPECT_EQ(d.Noms("FACTURE/Versions"), (QStringList{"1 Standard (2)", "1 Standard (3)"}));
    EXPECT_EQ(MettreDeCoteVersions(f), QString());
    d.EcrireOctets("FACTURE/Versions/Sans nom (abandons)/20261216-090000-abandon.modele", "a");
    // The folder of texts abandoned without a name stays in place, though it holds a file: an
    // empty path means nothing was moved.
    EXPECT_EQ(MettreDeCoteVersions(FichierSansNom(d.D, " FACTURE ")), QString());
    EXPECT_EQ(FichierSansNom(d.D, " FACTURE "), d.Chemin("FACTURE/Sans nom (abandons).modele"));
    EXPECT_TRUE(EstDossierAbandons(d.Chemin("FACTURE/Versions/sans nom (ABANDONS)")));

    // An exchange of names: each folder keeps its own versions.
    d.EcrireOctets("FACTURE/Versions/1 A/20261216-090000.modele", "de A");
    d.EcrireOctets("FACTURE/Versions/2 B/20261216-090000.modele", "de B");
    d.EcrireOctets("FACTURE/Versions/2 A/20261216-090000.modele", "ancienne de 2 A");
    const QString a1 = d.Chemin("FACTURE/1 A.modele"), b2 = d.Chemin("FACTURE/2 B.modele");
    // Old and new paths pair up by position. Folder "1 A" joins an existing "2 A" that has a
    // version of the same second, so the incoming one takes rank 2 instead of overwriting it. "9
    // Z" has no folder and is passed over.
    DeplacerVersions({a1, b2, d.Chemin("FACTURE/9 Z.modele")},
                     {d.Chemin("FACTURE/2 A.modele"), d.Chemin("FACTURE/1 B.modele"), d.Chemin("FACTURE/8 Z.modele")});
    EXPECT_EQ(d.Noms("FACTURE/Versions"), (QStringList{"1 B", "1 Standard (2)", "1 Standard (3)", "2 A", "Sans nom (abandons)"}));
    EXPECT_EQ(d.Noms("FACTURE/Versions/2 A"), (QStringList{"20261216-090000-2.modele", "20261216-090000.modele"}));
    EXPECT_EQ(d.Lire("FACTURE/Versions/2 A/20261216-090000-2.modele"), "de A");
    EXPECT_EQ(d.Lire("FACTURE/Versions/1 B/20261216-090000.modele"), "de B");
}

namespace {

// Runs the call with a file size limit standing for a full disk; its refusal.
QString SousLimite(rlim_t octets, const std::function<void()>& f)
{
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the code under test can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit ancienne{};
    getrlimit(RLIMIT_FSIZE, &ancienne);
    // The soft limit alone is lowered; an ordinary process could not raise a lowered hard limit
    // again. The limit covers the whole process, so just the call under test runs between the two
    // settings.
    rlimit petite = ancienne;
    petite.rlim_cur = octets;
    setrlimit(RLIMIT_FSIZE, &petite);
    const QString refus = Refus<ExReport>(f);
    setrlimit(RLIMIT_FSIZE, &ancienne);
    return refus;
}

} // namespace

TEST(Versions, EcrituresEntieresOuRien)
{
    TxDossierModeles d;
    // 400 characters cannot be rewritten within 100 bytes, so the failure comes during the write
    // and not at the opening.
    const QString f = d.Parametrage("FACTURE", 1, "Standard", QString(400, u'x') + "\n");
    const QByteArray avant = d.Lire(f);
    const QString refus = SousLimite(100, [&] { ReecrireEntete(f, "FACTURE", 2, "Deux"); });
    EXPECT_TRUE(refus.startsWith(U("Écriture impossible de "))) << refus.toStdString();
    EXPECT_EQ(d.Lire(f), avant);
    // No half-written or temporary file may stay beside the template.
    EXPECT_EQ(d.Noms("FACTURE"), QStringList{"1 Standard.modele"});

    // A restored version too large for the disk leaves the template as it was.
    const QString petit = d.Parametrage("DEVIS", 1, "Petit");
    const QByteArray contenu = d.Lire(petit);
    // Written before the limit applies, so what fails below is the restoring and not the making of
    // this version.
    const QString grande = EcrireVersion(petit, zov::test::TexteModele("DEVIS", 1, "Petit", QString(600, u'y')), 0, Quand(9, 0, 0));
    // "<rien>" is what Refus gives when nothing was thrown; the exact message is left open here.
    EXPECT_NE(SousLimite(400, [&] { RevenirAVersion(petit, grande, 20, {}, Quand(10, 0, 0)); }), "<rien>");
    EXPECT_EQ(d.Lire(petit), contenu);
    EXPECT_EQ(d.Noms("DEVIS"), (QStringList{"1 Petit.modele", "Versions"}));
}
