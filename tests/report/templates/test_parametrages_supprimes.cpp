/*
 * Checks how deleted templates are found again from the versions they leave behind, and how one is
 * recreated from a chosen version. Each test builds its own TxDossierModeles, writes templates and
 * versions there with fixed times from Quand, then calls the listing or the recreation on that
 * folder. Results are compared as short text lines or as folder contents, with the folder's own
 * path removed where a path would vary. The order of the calls matters: a template has to be
 * deleted before it can be listed or recreated, and a deletion itself adds a version.
 */
#include "report/language/Valeur.h"
#include "report/templates/Catalogue.h"
#include "report/templates/Parametrages.h"
#include "report/templates/ParametragesSupprimes.h"
#include "report/templates/Versions.h"

#include "tests/report/templates/DossierModeles.h"
#include "tests/support/Outils.h"

#include <gtest/gtest.h>

using namespace zov::report;
using zov::test::Quand;
using zov::test::Refus;
using zov::test::TexteModele;
using zov::test::TxDossierModeles;

namespace {

// Gives one line per entry: label, path relative to the test folder, number of versions and time
// of the latest one, such as "Standard|FACTURE/2 Standard.modele|2|10:00:00". The suffix "|sans
// nom" appears only when the entry is flagged SansNom.
QStringList ResumeParametragesSupprimes(const TxDossierModeles& d, const QVector<TxParametrageSupprime>& liste)
{
    QStringList r;
    for (const auto& s : liste)
        r << QStringLiteral("%1|%2|%3|%4%5")
                 .arg(s.Libelle, QString(s.Fichier).remove(d.D + u'/'))
                 .arg(s.NbVersions)
                 .arg(s.Derniere.toString("HH:mm:ss"), s.SansNom ? "|sans nom" : "");
    return r;
}

// Reads back number, label and relative path of the templates still present for a type, so that a
// test sees both the file name and what the listing got for it.
QStringList Fichiers(const TxDossierModeles& d, const QString& type)
{
    QStringList r;
    for (const auto& f : xListerModeles(d.D, type))
        r << QStringLiteral("%1|%2|%3").arg(f.Numero).arg(f.Libelle, QString(f.Fichier).remove(d.D + u'/'));
    return r;
}

} // namespace

TEST(ParametragesSupprimes, Liste)
{
    TxDossierModeles d;
    const QString un = d.Parametrage("FACTURE", 1, "Un");
    // This template is never deleted: having versions is not enough to be listed, so "Un" is
    // absent from the expected result.
    EcrireVersion(un, "v", 0, Quand(8, 0, 0));
    const QString deux = d.Parametrage("FACTURE", 2, "Standard");
    EcrireVersion(deux, TexteModele("FACTURE", 2, U("Standard détaillé")), 0, Quand(9, 0, 0));
    // The deletion adds a version at 10:00 to the one of 9:00, hence 2 versions and 10:00:00
    // below. The label expected is Standard, not the "Standard détaillé" of the older version.
    SupprimerParametrage(deux, Quand(10, 0, 0));
    // With no readable version the label comes from the folder name: "3 Facture détaillée" gives
    // "Facture détaillée", and a bare "4" stays "4". The folder holding only notes.txt has no
    // version and is not listed.
    d.EcrireOctets(U("FACTURE/Versions/3 Facture détaillée/20261216-110000.modele"), "illisible");
    d.EcrireOctets("FACTURE/Versions/4/20261216-110000.modele", "illisible");
    d.EcrireOctets("FACTURE/Versions/Vide/notes.txt", "x");
    EcrireVersionAbandon(FichierSansNom(d.D, "FACTURE"), TexteModele("FACTURE", 1, "Perdu"), 0, Quand(12, 0, 0));
    // Versions kept at the root carry their type only in their text. "facture" matches FACTURE
    // whatever the case, DEVIS is another type, and the unreadable one cannot be tied to a type,
    // so it is left out.
    d.EcrireOctets("Versions/ancien/20261216-070000.modele", TexteModele("facture", 4, "Ancien"));
    d.EcrireOctets("Versions/devis/20261216-070000.modele", TexteModele("DEVIS", 4, "Devis"));
    d.EcrireOctets("Versions/casse/20261216-070000.modele", "illisible");

    // The blanks around the type are ignored. Entries follow their labels, except the unnamed
    // work, which comes last although "Sans nom" would sort before "Standard".
    EXPECT_EQ(ResumeParametragesSupprimes(d, xParametragesSupprimes(d.D, " FACTURE ")),
              (QStringList{"4|FACTURE/4.modele|1|11:00:00", "Ancien|ancien.modele|1|07:00:00",
                           U("Facture détaillée|FACTURE/3 Facture détaillée.modele|1|11:00:00"),
                           "Standard|FACTURE/2 Standard.modele|2|10:00:00",
                           "Sans nom|FACTURE/Sans nom (abandons).modele|1|12:00:00|sans nom"}));
    EXPECT_TRUE(xParametragesSupprimes(d.D, "").isEmpty());
    EXPECT_TRUE(xParametragesSupprimes(d.Chemin("absent"), "FACTURE").isEmpty());
}

TEST(ParametragesSupprimes, RecreerAvecSesVersions)
{
    TxDossierModeles d;
    d.Parametrage("FACTURE", 1, "Un");
    const QString deux = d.Parametrage("FACTURE", 2, "Standard");
    const QString v = EcrireVersion(deux, d.Lire(deux), 0, Quand(9, 0, 0));
    SupprimerParametrage(deux, Quand(10, 0, 0));
    EXPECT_EQ(RecreerParametrage(deux, v, d.D), deux);
    EXPECT_EQ(Fichiers(d, "FACTURE"), (QStringList{"1|Un|FACTURE/1 Un.modele", "2|Standard|FACTURE/2 Standard.modele"}));
    // Recreating neither adds nor uses up a version: those of 9:00 and 10:00 are still there.
    EXPECT_EQ(VersionsModele(deux).size(), 2);
    EXPECT_EQ(Refus<ExReport>([&] { RecreerParametrage(deux, v, d.D); }),
              U("Le paramétrage 2 Standard.modele existe : Restaurer y revient sans le recréer"));

    // Its number taken meanwhile: the first free one, the versions following.
    SupprimerParametrage(deux, Quand(11, 0, 0));
    d.Parametrage("FACTURE", 2, "Autre");
    // The path v is still valid, as the first recreation kept number 2 and left the versions
    // folder in place. This time 1 and 2 are taken, so the template becomes 3, in its file name
    // and in its text, and its three versions (9:00, 10:00, 11:00) move to "3 Standard".
    const QString r = RecreerParametrage(deux, v, d.D);
    EXPECT_EQ(r, d.Chemin("FACTURE/3 Standard.modele"));
    EXPECT_EQ(FicheModele(r).Numero, 3);
    EXPECT_EQ(VersionsModele(r).size(), 3);
    EXPECT_EQ(d.Noms("FACTURE/Versions"), QStringList{"3 Standard"});
}

TEST(ParametragesSupprimes, RecreerDepuisLeTravailSansNom)
{
    TxDossierModeles d;
    const QString sansNom = FichierSansNom(d.D, "DEVIS");
    EcrireVersionAbandon(sansNom, TexteModele("DEVIS", 1, "Brouillon"), 0, Quand(9, 0, 0));
    // The blank label of the chosen version cannot name a file, so "Sans nom" is used both as
    // label and in the file name.
    const QString choisie = EcrireVersionAbandon(sansNom, TexteModele("DEVIS", 1, " "), 0, Quand(10, 0, 0));
    d.Parametrage("DEVIS", 1, "Un");
    const QString r = RecreerParametrage(sansNom, choisie, d.D);
    EXPECT_EQ(r, d.Chemin("DEVIS/2 Sans nom.modele"));
    EXPECT_EQ(FicheModele(r).Libelle, "Sans nom");
    // Only the chosen version follows the new template. The one of 9:00 stays in the unnamed
    // folder and can still be recreated from there.
    EXPECT_EQ(d.Noms("DEVIS/Versions/2 Sans nom"), QStringList{"20261216-100000-abandon.modele"});
    EXPECT_EQ(d.Noms("DEVIS/Versions/Sans nom (abandons)"), QStringList{"20261216-090000-abandon.modele"});
}

TEST(ParametragesSupprimes, RecreerRefuseSansRienChanger)
{
    TxDossierModeles d;
    const QString f = d.Chemin("FACTURE/2 Standard.modele");
    const QString v = d.EcrireOctets("FACTURE/Versions/2 Standard/20261216-090000.modele", TexteModele("FACTURE", 2, "Standard"));
    const QString illisible = d.EcrireOctets("FACTURE/Versions/2 Standard/20261216-080000.modele", "modele\n");
    for (int n = 1; n <= 9; ++n)
        if (n != 2)
            d.Parametrage("FACTURE", n, "P");
    // Number 2 is held by a file at the root, outside the FACTURE folder. It counts as taken too,
    // which makes the nine numbers complete.
    d.Ecrire("2 Direct.modele", "FACTURE", 2, "Direct");
    const QStringList avant = d.Noms("FACTURE");
    const struct {
        QString fichier, version, dossier, message;
    } cas[] = {
        {f, v, d.D, U("Les neuf numéros de paramétrage du type FACTURE sont déjà pris dans ") + d.D},
        {f, illisible, d.D, U("La version 20261216-080000.modele ne se lit pas, rien n'a changé : Ligne 1 : Section modele jamais "
                              "fermée par \"fin\" (20261216-080000.modele)")},
        {f, d.Chemin("FACTURE/Versions/1 P/20261216-090000.modele"), d.D, U("20261216-090000.modele n'est pas une version de 2 Standard.modele")},
        {f, DossierVersions(f) + "/20261216-070000.modele", d.D, U("Version introuvable : ") + DossierVersions(f) + "/20261216-070000.modele"},
        {f, "", d.D, U("Recréer un paramétrage : aucune version choisie")},
        {f, v, "", U("Recréer un paramétrage : le dossier des modèles manque")},
        {"", v, d.D, U("Recréer un paramétrage : aucun fichier")},
        {d.Chemin("Origine/FACTURE/2 Standard.modele"), v, d.D, U("Le paramétrage d'origine 2 Standard.modele ne se modifie pas")},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(Refus<ExReport>([&] { RecreerParametrage(c.fichier, c.version, c.dossier); }), c.message);
        // A refusal must leave both folders as they were, so they are compared after each case and
        // not once at the end.
        EXPECT_EQ(d.Noms("FACTURE"), avant);
        EXPECT_EQ(d.Noms("FACTURE/Versions/2 Standard"), (QStringList{"20261216-080000.modele", "20261216-090000.modele"}));
    }
}
