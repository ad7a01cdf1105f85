/*
 * Runs the operations that manage numbered templates on real files in a temporary folder: choosing
 * a number, building a file name, renaming, duplicating, moving, deleting and importing. Each test
 * lays out files with TxDossierModeles, calls one or more operations, then checks the folder
 * through Etat, Versions and plain listings. A template's number and label live both in its header
 * and in its file name, and its saved versions sit in a folder named after it, so the checks cover
 * all three together. Steps within a test build on one another, and many later expectations depend
 * on the names left by earlier calls.
 */
#include "report/language/Valeur.h"
#include "report/templates/Catalogue.h"
#include "report/templates/Parametrages.h"
#include "report/templates/Versions.h"

#include "tests/report/templates/DossierModeles.h"
#include "tests/support/Outils.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace zov::report;
using zov::test::Quand;
using zov::test::Refus;
using zov::test::TxDossierModeles;

namespace {

// "numero|libelle|file" of each template of the type, and the header of each
// file agreeing with its name.
QStringList Etat(const TxDossierModeles& d, const QString& type = "FACTURE")
{
    QStringList r;
    // Label and path are given to one arg call, so a percent sign in a label is not taken for a
    // place marker. The path is made relative to the temporary folder, whose name changes from run
    // to run.
    for (const auto& f : xListerModeles(d.D, type))
        r << QStringLiteral("%1|%2|%3").arg(f.Numero).arg(f.Libelle, QString(f.Fichier).remove(d.D + u'/'));
    return r;
}

// Names of the saved versions without their folder, in the order VersionsModele returns them.
QStringList Versions(const QString& fichier)
{
    QStringList r;
    for (const auto& v : VersionsModele(fichier))
        r << NomFichier(v.Fichier);
    return r;
}

} // namespace

TEST(Parametrages, NumerosEtNomsDeFichiers)
{
    // The lowest hole is chosen, not the number after the highest: with 1, 2 and 4 taken the
    // answer is 3.
    TxDossierModeles d;
    for (int n : {1, 2, 4})
        d.Parametrage("FACTURE", n, QString::number(n));
    EXPECT_EQ(NumeroLibre(d.D, "FACTURE"), 3);
    for (int n : {3, 5, 6, 7, 8})
        d.Parametrage("FACTURE", n, QString::number(n));
    // The ninth number is held by a file in the folder itself whose name shows no number: it is
    // the header that counts.
    d.Ecrire("neuf.modele", "FACTURE", 9, "Neuf");
    EXPECT_EQ(Refus<ExReport>([&] { NumeroLibre(d.D, "FACTURE"); }),
              U("Les neuf numéros de paramétrage du type FACTURE sont déjà pris dans ") + d.D);

    // The third column is either the path or the refusal message. Characters such as / : * ? and
    // the tab each become an underscore, outer blanks go, and a blank label becomes "Sans nom".
    // The French quotes are kept. The type is passed with blanks around it and must come out
    // trimmed.
    const struct {
        int numero;
        const char* libelle;
        const char* fichier;
    } cas[] = {
        {1, "Devis/Client: « A » ?", "D/DEVIS/1 Devis_Client_ « A » _.modele"},
        {1, "  ", "D/DEVIS/1 Sans nom.modele"},
        {9, " a*b<c>d|e\\f\"g\th ", "D/DEVIS/9 a_b_c_d_e_f_g_h.modele"},
        {0, "A", "Numéro de paramétrage 0 hors de 1 à 9"},
        {10, "A", "Numéro de paramétrage 10 hors de 1 à 9"},
    };
    for (const auto& c : cas) {
        QString r;
        try {
            r = FichierParametrage("D", " DEVIS ", c.numero, U(c.libelle));
        } catch (const ExReport& e) {
            r = e.Message();
        }
        EXPECT_EQ(r, U(c.fichier)) << c.libelle;
    }
    EXPECT_EQ(Refus<ExReport>([&] { FichierParametrage(" ", "A", 1, "L"); }), U("Le dossier des modèles manque"));
    EXPECT_EQ(Refus<ExReport>([&] { FichierParametrage("D", "", 1, "L"); }), U("Le type d'édition manque"));
}

TEST(Parametrages, RenommerEtDupliquer)
{
    TxDossierModeles d;
    const QString f = d.Parametrage("FACTURE", 1, "Standard");
    EcrireVersion(f, "v", 0, Quand(9, 0, 0));
    // The new label differs by its case alone, so the target must not be mistaken for another file
    // that already has the name.
    const QString r = RenommerParametrage(f, d.D, " standard ");
    EXPECT_EQ(r, d.Chemin("FACTURE/1 standard.modele"));
    EXPECT_EQ(Etat(d), QStringList{"1|standard|FACTURE/1 standard.modele"});
    // The version saved under the old name must be found under the new one.
    EXPECT_EQ(Versions(r), QStringList{"20261216-090000.modele"});

    // A file lying in the folder itself goes into its type's folder.
    const QString direct = d.Ecrire("libre.modele", "FACTURE", 2, "Libre");
    // Two templates may share a label as long as their numbers differ.
    EXPECT_EQ(RenommerParametrage(direct, d.D, "Standard"), d.Chemin("FACTURE/2 Standard.modele"));
    // "<rien>" is what Refus returns when nothing was refused.
    EXPECT_EQ(Refus<ExReport>([&] { RenommerParametrage(r, d.D, "Standard"); }), "<rien>");
    EXPECT_EQ(Etat(d), (QStringList{"1|Standard|FACTURE/1 Standard.modele", "2|Standard|FACTURE/2 Standard.modele"}));
    d.Parametrage("FACTURE", 3, "Pris");
    EXPECT_EQ(Refus<ExReport>([&] { RenommerParametrage(d.Chemin("FACTURE/3 Pris.modele"), d.D, "pris "); }), "<rien>");
    // This file's header gives another type, so Etat does not list it for FACTURE, yet it occupies
    // the name on disk and must block the rename, whatever the case.
    d.Ecrire("FACTURE/3 Autre.modele", "DEVIS", 1, "x");
    EXPECT_EQ(Refus<ExReport>([&] { RenommerParametrage(d.Chemin("FACTURE/3 pris.modele"), d.D, "AUTRE"); }),
              U("Un paramétrage porte déjà ce nom : 3 AUTRE.modele"));
    EXPECT_EQ(Refus<ExReport>([&] { RenommerParametrage(d.Chemin("FACTURE/3 pris.modele"), d.D, " "); }),
              U("Le libellé du paramétrage est vide"));

    TxDossierModeles e;
    const QString seul = e.Parametrage("DEVIS", 1, "Seul");
    EcrireVersion(seul, "v", 0, Quand(9, 0, 0));
    // Versions left under the name the copy is about to take, with no template to go with them.
    e.EcrireOctets("DEVIS/Versions/2 Copie/20261216-080000.modele", "ancienne");
    const QString copie = DupliquerParametrage(seul, e.D, " Copie ");
    EXPECT_EQ(copie, e.Chemin("DEVIS/2 Copie.modele"));
    EXPECT_EQ(Etat(e, "DEVIS"), (QStringList{"1|Seul|DEVIS/1 Seul.modele", "2|Copie|DEVIS/2 Copie.modele"}));
    // The copy starts without history: it receives neither the source's versions nor the ones left
    // behind, which are set aside as "2 Copie (2)".
    EXPECT_TRUE(VersionsModele(copie).isEmpty());
    EXPECT_EQ(e.Noms("DEVIS/Versions"), (QStringList{"1 Seul", "2 Copie (2)"}));
}

TEST(Parametrages, MonterEtDescendre)
{
    TxDossierModeles d;
    const QString a = d.Parametrage("FACTURE", 1, "A");
    const QString b = d.Parametrage("FACTURE", 3, "B");
    EcrireVersion(a, "de A", 0, Quand(9, 0, 0));
    EcrireVersion(b, "de B", 0, Quand(9, 0, 0));
    // The first cannot go up nor the last go down: the same path comes back and nothing is
    // refused.
    EXPECT_EQ(DeplacerParametrage(a, d.D, -1), a);
    EXPECT_EQ(DeplacerParametrage(b, d.D, +1), b);
    // The neighbours exchange their numbers, 1 and 3, and the gap between them remains. The
    // histories follow their templates, as the contents read below show.
    EXPECT_EQ(DeplacerParametrage(b, d.D, -1), d.Chemin("FACTURE/1 B.modele"));
    EXPECT_EQ(Etat(d), (QStringList{"1|B|FACTURE/1 B.modele", "3|A|FACTURE/3 A.modele"}));
    EXPECT_EQ(d.Lire("FACTURE/Versions/1 B/20261216-090000.modele"), "de B");
    EXPECT_EQ(d.Lire("FACTURE/Versions/3 A/20261216-090000.modele"), "de A");
    EXPECT_EQ(d.Noms("FACTURE/Versions"), (QStringList{"1 B", "3 A"}));
    // By now the file no longer has the path a, so this message shows that the direction is
    // checked before the file.
    EXPECT_EQ(Refus<ExReport>([&] { DeplacerParametrage(a, d.D, 2); }), U("Déplacer un paramétrage : le sens vaut -1 ou +1"));

    // Duplicate numbers, and one lying in the folder itself: all renumbered.
    TxDossierModeles e;
    // Two templates hold the number 2, so exchanging numbers would not settle the order. After the
    // move the order is X, Z, Y, numbered 1, 2, 3.
    e.Parametrage("DEVIS", 2, "X");
    e.Ecrire("DEVIS/2 Y.modele", "DEVIS", 2, "Y");
    const QString z = e.Ecrire("z.modele", "DEVIS", 5, "Z");
    EXPECT_EQ(DeplacerParametrage(z, e.D, -1), e.Chemin("DEVIS/2 Z.modele"));
    EXPECT_EQ(Etat(e, "DEVIS"), (QStringList{"1|X|DEVIS/1 X.modele", "2|Z|DEVIS/2 Z.modele", "3|Y|DEVIS/3 Y.modele"}));
    EXPECT_EQ(e.Noms(), QStringList{"DEVIS"});
}

TEST(Parametrages, DeplacerRefuseAvantToutChangement)
{
    TxDossierModeles d;
    // Labels run from B to J, so the first file is "1 B".
    for (int n = 1; n <= 9; ++n)
        d.Parametrage("FACTURE", n, QString(QChar(u'A' + n)));
    // A tenth template with a number already taken: renumbering would need a 10.
    d.Ecrire("FACTURE/9 Bis.modele", "FACTURE", 9, "Bis");
    const QStringList avant = Etat(d);
    EXPECT_EQ(Refus<ExReport>([&] { DeplacerParametrage(d.Chemin("FACTURE/1 B.modele"), d.D, +1); }),
              U("Le type FACTURE a plus de 9 paramétrages : impossible de les renuméroter"));
    EXPECT_EQ(Etat(d), avant);

    TxDossierModeles e;
    const QString a = e.Parametrage("DEVIS", 1, "A");
    e.Parametrage("DEVIS", 2, "B");
    // Not a template and so not listed, but its name equals "2 A.modele" apart from case, and it
    // must not be overwritten.
    e.EcrireOctets("DEVIS/2 a.modele", "pas un modèle");
    EXPECT_EQ(Refus<ExReport>([&] { DeplacerParametrage(a, e.D, +1); }), U("Un autre fichier occupe déjà 2 A.modele"));
    EXPECT_EQ(Etat(e, "DEVIS"), (QStringList{"1|A|DEVIS/1 A.modele", "2|B|DEVIS/2 B.modele"}));
    EXPECT_EQ(Refus<ExReport>([&] { DeplacerParametrage(e.Ecrire("x/1 A.modele", "DEVIS", 1, "A"), e.D, +1); }),
              U("Le paramétrage 1 A.modele n'est pas dans le dossier des modèles"));
}

TEST(Parametrages, DeplacementEchoueRemetNomsEtEntetes)
{
    TxDossierModeles d;
    const QString a = d.Ecrire("1 A.modele", "FACTURE", 1, "A");
    const QString b = d.Ecrire("3 B.modele", "FACTURE", 3, "B");
    // The type's folder cannot be made: the second pass fails.
    d.EcrireOctets("FACTURE", "un fichier");
    // The exact bytes are kept because the move changes numbers in the headers as well as names,
    // and both must be restored.
    const QByteArray octetsA = d.Lire(a), octetsB = d.Lire(b);
    EXPECT_EQ(Refus<ExReport>([&] { DeplacerParametrage(b, d.D, -1); }), U("Impossible de créer le dossier ") + d.Chemin("FACTURE"));
    EXPECT_EQ(d.Noms(), (QStringList{"1 A.modele", "3 B.modele", "FACTURE"}));
    EXPECT_EQ(d.Lire(a), octetsA);
    EXPECT_EQ(d.Lire(b), octetsB);
}

TEST(Parametrages, SupprimerEtImporter)
{
    TxDossierModeles d;
    const QString f = d.Parametrage("FACTURE", 2, "Standard");
    const QByteArray contenu = d.Lire(f);
    EcrireVersion(f, "v", 0, Quand(9, 0, 0));
    // Deleting first saves the content as a version at the given time, so the text can still be
    // read afterwards.
    SupprimerParametrage(f, Quand(10, 0, 0));
    EXPECT_EQ(d.Noms("FACTURE"), QStringList{"Versions"});
    EXPECT_EQ(d.Noms("FACTURE/Versions/2 Standard"), (QStringList{"20261216-090000.modele", "20261216-100000.modele"}));
    EXPECT_EQ(d.Lire("FACTURE/Versions/2 Standard/20261216-100000.modele"), contenu);
    EXPECT_EQ(Refus<ExReport>([&] { SupprimerParametrage(f); }), U("Modèle introuvable : ") + f);

    const QString origine = d.Parametrage("Origine/FACTURE", 1, "Usine");
    SupprimerParametrage(origine, Quand(10, 0, 0));
    // Under Origine, no version is kept: the folder ends up empty.
    EXPECT_EQ(d.Noms("Origine/FACTURE"), QStringList());

    const TxDossierModeles ailleurs;
    const QString source = ailleurs.Ecrire("importe.modele", "DEVIS", 7, "  Devis importé ");
    d.Parametrage("FACTURE", 1, "Un");
    // The source's own number 7 and type DEVIS are replaced: the import takes the type asked for
    // and the lowest free number, 2, released by the deletion above.
    const QString r = ImporterParametrage(source, d.D, " FACTURE ");
    EXPECT_EQ(r, d.Chemin(U("FACTURE/2 Devis importé.modele")));
    EXPECT_EQ(Etat(d), (QStringList{"1|Un|FACTURE/1 Un.modele", U("2|Devis importé|FACTURE/2 Devis importé.modele")}));
    EXPECT_TRUE(VersionsModele(r).isEmpty());
    // The deleted template's versions stay under its old name and are not attached to the import
    // that reuses its number.
    EXPECT_EQ(d.Noms("FACTURE/Versions"), QStringList{"2 Standard"});
    EXPECT_EQ(Refus<ExReport>([&] { ImporterParametrage(source, d.D, " "); }), U("Importer : le type d'édition manque"));
}
