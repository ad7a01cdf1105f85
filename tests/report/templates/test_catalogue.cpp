/*
 * Checks the catalogue of model files: reading a header, listing models and types, rewriting the
 * header in place, and the rules for origin copies and file names. Each test fills its own
 * TxDossierModeles folder, calls the functions with paths beneath it, then compares the returned
 * values or the bytes left on disk. Refus runs a call and returns the text of its ExReport, so
 * exact messages can be compared. The header is the authority throughout: a model's type comes
 * from what the file declares, not from the folder it lies in.
 */
#include "report/language/Valeur.h"
#include "report/templates/Catalogue.h"

#include "tests/report/templates/DossierModeles.h"
#include "tests/support/Outils.h"

#include <gtest/gtest.h>

using namespace zov::report;
using zov::test::Refus;
using zov::test::TxDossierModeles;

namespace {

// The folder is cut from the paths so that the expected text does not depend on where the test
// runs. Label and path go into a single arg call, which keeps a % in the label from being taken
// for a placeholder.
QStringList Resume(const QVector<TxFicheModele>& fiches, const QString& d)
{
    QStringList r;
    for (const auto& f : fiches)
        r << QStringLiteral("%1|%2|%3").arg(f.Numero).arg(f.Libelle, QString(f.Fichier).remove(d + u'/'));
    return r;
}

} // namespace

TEST(Catalogue, EnTeteLuSeulAvecLesNumerosDeLignesDuFichier)
{
    TxDossierModeles d;
    // The block after "fin" is broken: a header read must not reach it.
    const QString bon = d.EcrireOctets("FACTURE/bon.modele", QByteArray("; un\n\n  Modèle ; commentaire\r\n\ttype\tFACTURE\r\n"
                                                                       "  numero 4\r\n  libelle \"Détail\"\r\nFIN ; fin\r\nbloc\n"));
    // Keywords are accepted with accents and in any case ("Modèle", "FIN"), after tabs or spaces,
    // with mixed line ends and trailing comments.
    const TxFicheModele f = FicheModele(bon);
    EXPECT_EQ(f.Fichier, bon);
    EXPECT_EQ(f.TypeEdition, u"FACTURE");
    EXPECT_EQ(f.Numero, 4);
    EXPECT_EQ(f.Libelle, U("Détail"));

    const struct {
        const char* texte;
        const char* message;
    } cas[] = {
        {"; a\n; b\n\nmodele\n  numero deux\nfin\n", "Ligne 5 : Mesure attendue pour numero, trouvé \"deux\" (x.modele)"},
        {"; a\rmodele\r  type A\r", "Ligne 2 : Section modele jamais fermée par \"fin\" (x.modele)"},
        {"; rien\nbloc B\nfin\n", "Section modele absente (x.modele)"},
    };
    for (const auto& c : cas) {
        const QString x = d.EcrireOctets("x.modele", QByteArray(c.texte));
        EXPECT_EQ(Refus<ExReport>([&] { FicheModele(x); }), U(c.message)) << c.texte;
    }
    EXPECT_EQ(Refus<ExReport>([&] { FicheModele(d.Chemin("absent.modele")); }), U("Modèle introuvable : ") + d.Chemin("absent.modele"));
}

TEST(Catalogue, ListeDUnTypeParNumeroLibelleFichier)
{
    TxDossierModeles d;
    d.Ecrire("FACTURE/2 B.modele", "FACTURE", 2, "B");
    d.Ecrire("FACTURE/1 Z.modele", "FACTURE", 1, "Z");
    // The declared type is compared without case, and the next file, at the root, is listed as
    // well. The note is left out for its extension.
    d.Ecrire("FACTURE/autre.modele", "Facture", 1, "Z");
    d.Ecrire("9 A.modele", "FACTURE", 1, "A");
    d.Ecrire("devis.modele", "DEVIS", 1, "A");
    d.Ecrire("FACTURE/note.txt", "FACTURE", 3, "Texte");
    const QString casse = d.EcrireOctets("FACTURE/casse.modele", "modele\n  numero x\nfin\n");

    QStringList erreurs;
    const auto liste = xListerModeles(d.D, "FACTURE", &erreurs);
    // Three models share number 1: label A comes before Z, and the two Z are then ordered by file.
    EXPECT_EQ(Resume(liste, d.D), (QStringList{"1|A|9 A.modele", "1|Z|FACTURE/1 Z.modele", "1|Z|FACTURE/autre.modele",
                                               "2|B|FACTURE/2 B.modele"}));
    EXPECT_EQ(erreurs, QStringList{casse + U(" : Ligne 2 : Mesure attendue pour numero, trouvé \"x\" (casse.modele)")});
    // The type's folder is found whatever the letter case asked.
    EXPECT_EQ(xListerModeles(d.D, "facture").size(), 4);
    EXPECT_EQ(Refus<ExReport>([&] { xListerModeles(" ", "FACTURE"); }), U("Catalogue : le dossier des modèles manque"));
    EXPECT_EQ(Refus<ExReport>([&] { xListerModeles(d.D, ""); }), U("Catalogue : le type d'édition manque"));
}

TEST(Catalogue, TypesPresentsSansOrigine)
{
    TxDossierModeles d;
    d.Ecrire("r.modele", "Relance", 1, "R");
    d.Ecrire("RELANCE/1 R.modele", "RELANCE", 1, "R");
    d.Ecrire("Origine/DEVIS/1 D.modele", "DEVIS", 1, "D");
    d.Ecrire("divers/a.modele", "AVOIR", 1, "A");
    d.Ecrire("divers/b.modele", "\" \"", 1, "Vide");
    // "Relance" and "RELANCE" count as one type, spelled as in the root file. DEVIS exists only
    // under Origine and is ignored, as is the blank type, while AVOIR is found in a folder of
    // another name.
    EXPECT_EQ(xTypesEdition(d.D), (QStringList{"AVOIR", "Relance"}));
    EXPECT_EQ(xTypesEdition(d.Chemin("absent")), QStringList());
}

TEST(Catalogue, ReecrireEnteteNeChangeQueLesTroisLignes)
{
    TxDossierModeles d;
    // Existing lines are replaced where they stand; missing ones go right after "modele", in the
    // order type, numero, libelle. That is why the label comes first in the first case. The
    // indentation of the first header line is applied to all three, and a comment on a replaced
    // line is lost. Byte order mark, line ends and a missing final line break are kept.
    const struct {
        const char* avant;
        const char* type;
        const char* apres;
    } cas[] = {
        {"modele\n  type X\n  numero 1\nfin\nbloc B\nfin\n", "FACTURE",
         "modele\n  libelle   \"Neuf \"\"n\"\"\"\n  type      FACTURE\n  numero    2\nfin\nbloc B\nfin\n"},
        {"modele\r\n\tlibelle \"a\"\r\nfin\r\nbloc B\r\n  hauteur 5\r\nfin", "RÉPARATION",
         "modele\r\n\ttype      RÉPARATION\r\n\tnumero    2\r\n\tlibelle   \"Neuf \"\"n\"\"\"\r\nfin\r\nbloc B\r\n  hauteur 5\r\nfin"},
        {"\xEF\xBB\xBF; c\nmodele\n  type A ; x\n  numero 1\n    libelle \"a\"\nfin\r\nscript\nfin", "Bon de \"travaux\"",
         "\xEF\xBB\xBF; c\nmodele\n  type      \"Bon de \"\"travaux\"\"\"\n  numero    2\n  libelle   \"Neuf \"\"n\"\"\"\nfin\r\nscript\nfin"},
        {"modele\nfin\n", "A_1", "modele\n  type      A_1\n  numero    2\n  libelle   \"Neuf \"\"n\"\"\"\nfin\n"},
    };
    for (const auto& c : cas) {
        const QString f = d.EcrireOctets("x.modele", QByteArray(c.avant));
        ReecrireEntete(f, U(c.type), 2, U("Neuf \"n\""));
        EXPECT_EQ(d.Lire("x.modele"), QByteArray(c.apres)) << c.avant;
        // The folder must hold nothing else, so a temporary file left behind would fail here.
        EXPECT_EQ(d.Noms(), QStringList{"x.modele"});
    }

    const struct {
        const char* texte;
        const char* message;
    } refus[] = {
        {"modele\n  type A\n", "Section modele sans « fin » (x.modele)"},
        {"bloc B\nfin\n", "Section modele absente (x.modele)"},
    };
    for (const auto& r : refus) {
        const QString f = d.EcrireOctets("x.modele", QByteArray(r.texte));
        EXPECT_EQ(Refus<ExReport>([&] { ReecrireEntete(f, "A", 1, "L"); }), U(r.message));
        // A refusal must come before any write: the bytes are unchanged.
        EXPECT_EQ(d.Lire("x.modele"), QByteArray(r.texte));
    }
    const QString f = d.EcrireOctets("x.modele", "modele\nfin\n");
    // A line break cannot slip another header line in.
    ReecrireEntete(f, "A\nB", 1, "L\r\n  numero 7");
    // Each break character becomes one space: CR, LF and the two spaces already there make four.
    // Read back, the number is still 1 and not 7.
    EXPECT_EQ(d.Lire("x.modele"), "modele\n  type      \"A B\"\n  numero    1\n  libelle   \"L    numero 7\"\nfin\n");
    EXPECT_EQ(FicheModele(f).Numero, 1);
    EXPECT_EQ(Refus<ExReport>([&] { ReecrireEntete(f, " ", 1, "L"); }), U("Le type d'édition manque"));
    EXPECT_EQ(Refus<ExReport>([&] { ReecrireEntete(d.Chemin("y.modele"), "A", 1, "L"); }),
              U("Modèle introuvable : ") + d.Chemin("y.modele"));
}

TEST(Catalogue, CopiesDOrigine)
{
    TxDossierModeles d;
    const QString D = d.D;
    // Origine is inserted right below the models folder, with or without a final slash. A file
    // outside that folder gets an Origine next to itself.
    EXPECT_EQ(CheminOrigine(D + "/FACTURE/1 Standard.modele", D), D + "/Origine/FACTURE/1 Standard.modele");
    EXPECT_EQ(CheminOrigine(D + "/FACTURE/1 Standard.modele", D + "/"), D + "/Origine/FACTURE/1 Standard.modele");
    EXPECT_EQ(CheminOrigine("/ailleurs/DEVIS/2 D.modele", D), "/ailleurs/DEVIS/Origine/2 D.modele");
    EXPECT_EQ(Refus<ExReport>([&] { CheminOrigine(" ", D); }), U("Origine : le modèle n'a pas de fichier"));

    // Case and accents do not matter. Away from the top of the models folder, Origine still counts
    // two levels above the file (Origine/Versions/x.modele) but not three (Origine/a/b/x.modele).
    const struct {
        QString fichier, dossier;
        bool origine;
    } cas[] = {
        {D + "/Origine/FACTURE/1 Standard.modele", D, true},
        {D + "/Origine/FACTURE/1 Standard.modele", "", true},
        {D + U("/ORIGINÉ/1 Standard.modele"), D, true},
        {D + "/FACTURE/1 Standard.modele", D, false},
        {D + "/FACTURE/1 Standard.modele", "", false},
        {D + "/FACTURE/Origine/Versions/x.modele", D, true},
        {D + "/FACTURE/Origine/a/b/x.modele", D, false},
        {"/x/Origine/FACTURE/Versions/1.modele", "", false},
        {"", D, false},
    };
    for (const auto& c : cas)
        EXPECT_EQ(EstDansOrigine(c.fichier, c.dossier), c.origine) << c.fichier.toStdString();
}

TEST(Catalogue, NomsSansCasseEtSansRemplacement)
{
    TxDossierModeles d;
    const QString existant = d.Ecrire("FACTURE/1 Facture.modele", "FACTURE", 1, "Facture");
    // A name that differs only by case is already taken, whether the difference lies in the file
    // or in its folder. This must hold on file systems that would accept both.
    EXPECT_FALSE(EcrireSiAbsent(d.Chemin("FACTURE/1 FACTURE.modele"), "neuf"));
    EXPECT_FALSE(EcrireSiAbsent(d.Chemin("facture/1 facture.modele"), "neuf"));
    EXPECT_TRUE(EcrireSiAbsent(d.Chemin("facture/2 Autre.modele"), "neuf"));
    // "facture/2 Autre.modele" landed in the existing FACTURE folder; no second folder was
    // created.
    EXPECT_EQ(d.Noms("FACTURE"), (QStringList{"1 Facture.modele", "2 Autre.modele"}));
    EXPECT_EQ(d.Lire("FACTURE/2 Autre.modele"), "neuf");
    EXPECT_TRUE(MemeFichier(existant, d.Chemin("facture/./1 FACTURE.modele")));

    // Changing only the case is allowed, although the target name then matches the file itself. A
    // name held by another file is refused, and missing target folders are created.
    RenommerFichier(existant, d.Chemin("FACTURE/1 facture.modele"));
    EXPECT_EQ(d.Noms("FACTURE"), (QStringList{"1 facture.modele", "2 Autre.modele"}));
    EXPECT_NE(Refus<ExReport>([&] { RenommerFichier(d.Chemin("FACTURE/1 facture.modele"), d.Chemin("FACTURE/2 AUTRE.modele")); }),
              "<rien>");
    RenommerFichier(d.Chemin("FACTURE/1 facture.modele"), d.Chemin("DEVIS/sous/1 D.modele"));
    EXPECT_EQ(d.Noms("FACTURE"), QStringList{"2 Autre.modele"});
    EXPECT_EQ(d.Noms("DEVIS/sous"), QStringList{"1 D.modele"});
}
