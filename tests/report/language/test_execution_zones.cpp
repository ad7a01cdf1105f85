// What the layout asks back: zone texts, references, formulas, statistics,
// pictures and the end evaluator of pairs.
#include "tests/report/language/EssaiExecution.h"
#include "tests/report/language/Valeurs.h"
#include "tests/support/Outils.h"
#include "tests/support/Texte.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace zov::report;
using zov::report::test::TxEssai;
using zov::test::Refus;

namespace {


TEST(ExecutionZones, TextesEtReferences)
{
    TxEssai e;
    e.Source.CreerTable(U("CLIENTS"), {U("Nom"), U("Code postal"), U("Solde")}).Ajouter({T("Dupont"), T("69001"), N(1234.5)});
    e.Source.DeclarerRacine(U("Societe"), {U("Raison")}, {T("Garage")});
    TxBloc& b = e.Bloc(U("Corps"));
    // A doubled [ prints one bracket and starts no reference, so the first text gives "[Nom] =
    // Martin". An unclosed [ or a lone ] is printed as it stands. A root field is found with or
    // without its table's name, and an unknown name prints nothing, leaving only "!".
    for (const char* t : {"[[Nom] = [Nom]", "[Nom", "a ] b", "[c.Nom] [c.[Code postal]] [c.Solde]", "[Raison] [Societe.Raison]",
                          "[inconnu]!"})
        TxEssai::Texte(b, U(t));
    TxEssai::Champ(b, U("c.Solde"));
    TxEssai::Champ(b, U("c.Solde")).Format = U("0.000");
    // Without a prefix the script's variable wins: Martin, and not the Dupont of the open list.
    TxEssai::Champ(b, U("Nom"));
    // A line zone has no text but still takes its place in Textes, as the final empty string.
    TxEssai::Zone(b, szLigne);
    e.Executer(U("Nom = \"Martin\"\nc = Liste \"CLIENTS\"\nImprimer Corps"));
    EXPECT_EQ(e.Page->Textes, QStringList({U("[Nom] = Martin"), U("[Nom"), U("a ] b"), U("Dupont 69001 1 234,5"),
                                           U("Garage Garage"), U("!"), U("1 234,5"), U("1234,500"), U("Martin"), QString()}));
}

TEST(ExecutionZones, Statistiques)
{
    TxEssai e;
    auto& t = e.Source.CreerTable(U("L"), {U("Montant")});
    t.Ajouter({N(10)});
    t.Ajouter({N(20)});
    t.Ajouter({T("pas un nombre")});
    TxEssai::Champ(e.Bloc(U("Detail")), U("L.Montant"));
    TxBloc& total = e.Bloc(U("Total"));
    // The order matters, since reading a sum resets it. Rows count as 10, 20 and 0, so number,
    // average, minimum and maximum give 3, 10, 0 and 20. The first sum gives 30, the second 0, and
    // the running total still 30. The lower-case name must reach the same figures as L.Montant.
    for (TxStatistique s : {stNombre, stMoyenne, stMinimum, stMaximum, stSomme, stSomme, stCumul})
        TxEssai::Champ(total, U("l.montant"), s).Format = U("{0.##;-0.##;0}");
    e.Executer(U("L = Liste \"L\"\nPour Chaque L\n  Imprimer Detail\nBoucler\nImprimer Total"));
    // A text that is no number counts as 0; a sum starts the next group.
    EXPECT_EQ(e.Page->Textes, QStringList({U("10"), U("20"), U("pas un nombre"), U("3"), U("10"), U("0"), U("20"), U("30"),
                                           U("0"), U("30")}))
        << e.Page->Textes.join(u'|').toStdString();
    const TxAccumulateur a = e.X->Accumulateur(U("L"), U("Montant"));
    // The sums printed in the total block have emptied the group, while Cumul goes on through the
    // whole run.
    EXPECT_EQ(a.Nombre, 0);
    EXPECT_EQ(a.Cumul, 30);
}

TEST(ExecutionZones, NombresEcritsEnTexte)
{
    TxEssai e;
    e.Source.CreerTable(U("L"), {U("Montant")}).Ajouter({T("1 234,50")});
    TxEssai::Champ(e.Bloc(U("Detail")), U("L.Montant"));
    e.Executer(U("L = Liste \"L\"\nImprimer Detail"));
    // The text is read as a number for the sum, with its space and comma, but is printed exactly
    // as stored.
    EXPECT_EQ(e.X->Accumulateur(U("L"), U("Montant")).Somme, 1234.5);
    EXPECT_EQ(e.Page->Textes, QStringList{U("1 234,50")});
}

TEST(ExecutionZones, FormulesAVariablesPropres)
{
    TxEssai e;
    TxBloc& b = e.Bloc(U("Corps"));
    // The formula's value is its last expression, here 7. Its Var x is its own, so the script's x
    // is still 5 afterwards, while G is global and really changes.
    TxEssai::Formule(b, U("Var x\nx = 7\nG = G + 1\nx"));
    // Zones are evaluated in order, so this one already sees G at 1.
    TxEssai::Formule(b, U("Si G > 0 alors \"oui\" sinon \"non\""));
    // An assignment yields no value, so nothing is printed despite the format, and y does not
    // reach the script's variables.
    TxEssai::Formule(b, U("y = 1")).Format = U("0.00");
    // Si written over several lines is a statement and gives no value, unlike the one-line form
    // above.
    TxEssai::Formule(b, U("Si G > 0 alors\n  1\nFinSi"));
    e.Executer(U("Global G\nVar x\nx = 5\nImprimer Corps"));
    EXPECT_EQ(e.Page->Textes, QStringList({U("7"), U("oui"), QString(), QString()}));
    EXPECT_EQ(e.X->Variable(U("x")).EnTexte(), U("5"));
    EXPECT_EQ(e.X->Variable(U("G")).EnTexte(), U("1"));
    EXPECT_EQ(e.X->Variable(U("y")).Sorte, svVide);
}

TEST(ExecutionZones, ErreurDansUneFormule)
{
    TxEssai e;
    TxEssai::Formule(e.Bloc(U("Corps")), U("x = 1\n1 / 0"));
    EXPECT_EQ(Refus<ExReport>([&] { e.Executer(U("\n\nImprimer Corps")); }), U("Formule « x = 1 » : Ligne 2 : Division par zéro"));
    TxEssai sans;
    // Only the text is set here, without the parsing that TxEssai::Formule does, and the run
    // refuses to evaluate it.
    TxEssai::Zone(sans.Bloc(U("Corps")), szFormule).Formule = U("1 + 1");
    EXPECT_EQ(Refus<ExReport>([&] { sans.Executer(U("Imprimer Corps")); }), U("Zone de formule non analysée : 1 + 1"));
}

TEST(ExecutionZones, UneFormuleQuiSImprimeSArrete)
{
    TxEssai e;
    // Printing the block evaluates the formula, which prints the block again. The depth limit
    // turns this endless nesting into an error message.
    TxEssai::Formule(e.Bloc(U("Boucle")), U("Imprimer Boucle"));
    EXPECT_EQ(Refus<ExReport>([&] { e.Executer(U("Imprimer Boucle")); }),
              U("Formule « Imprimer Boucle » : plus de 16 zones de formule évaluées l'une dans l'autre ; la formule "
                "imprime-t-elle le bloc qui la contient ?"));
    // The interpreter is whole again: a next run works.
    e.Modele.Blocs.clear();
    TxEssai::Texte(e.Bloc(U("Corps")), U("bien"));
    e.Executer(U("Imprimer Corps"));
    EXPECT_EQ(e.Page->Textes.last(), U("bien"));
}

TEST(ExecutionZones, UnTestDePlaceNeCompteRien)
{
    TxEssai e;
    auto& t = e.Source.CreerTable(U("L"), {U("Montant")});
    for (double m : {10, 20, 30})
        t.Ajouter({N(m)});
    // With Deborde set, the space test has to read the text as well. If that reading counted, the
    // figures would be 6 and 120 instead of 3 and 60.
    TxEssai::Champ(e.Bloc(U("Ligne")), U("L.Montant")).Deborde = true;
    e.Executer(U("L = Liste \"L\"\nPour Chaque L\n  Si EspaceSuffisant(\"Ligne\") alors Imprimer \"Ligne\"\nBoucler"));
    // The layout read each row twice, the statistics once.
    EXPECT_EQ(e.Page->Textes, QStringList({U("10"), U("10"), U("20"), U("20"), U("30"), U("30")}));
    EXPECT_EQ(e.X->Accumulateur(U("L"), U("Montant")).Nombre, 3);
    EXPECT_EQ(e.X->Accumulateur(U("L"), U("Montant")).Somme, 60);
}

TEST(ExecutionZones, BlocDeFinSurLesLignesDeSonImprimer)
{
    TxEssai e;
    auto& t = e.Source.CreerTable(U("M"), {U("Nom")});
    for (const char* n : {"un", "deux", "trois"})
        t.Ajouter({T(n)});
    TxEssai::Champ(e.Bloc(U("Tete")), U("M.Nom"));
    TxEssai::Champ(e.Bloc(U("Pied")), U("M.Nom"));
    TxEssai::Champ(e.Bloc(U("Ligne")), U("M.Nom"));
    // The first pair opens on "un". LitSuivant moves to "deux", yet _FinLignes prints Pied with
    // "un", the row of its own Imprimer. The second pair opens on "deux" and must keep it even
    // though the list then moves on and is replaced by a filtered one.
    e.Executer(U("M = Liste \"M\"\nImprimer \"Tete...Pied\"\nLitSuivant M\n_FinLignes\nImprimer Ligne\n"
                 "Imprimer \"Tete...Pied\"\nLitSuivant M\nM.Filtre = \"NOM = 'un'\""));
    // The pair left open ends with the run: its end block still reads "deux".
    EXPECT_EQ(e.Page->Textes, QStringList({U("un"), U("un"), U("deux"), U("deux"), U("deux")}));
    // Printing the end block must leave the list as the script left it: filtered, with one row,
    // standing on "un".
    EXPECT_EQ(e.X->Liste(U("M"))->Valeur(U("Nom")).EnTexte(), U("un"));
    EXPECT_EQ(e.X->Liste(U("M"))->Nombre(), 1);
}

TEST(ExecutionZones, Images)
{
    TxEssai e;
    const QByteArray png("\x89PNG\r\n\x1a\n", 8);
    const QString fichier = QDir::temp().filePath(U("zov-image-essai.png"));
    {
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(png);
    }
    // The field holds a path behind "fichier:", and the run has to load the content of that file.
    e.Source.DeclarerRacine(U("Societe"), {U("Logo")}, {TxValeur::DeTexte(U("fichier:") + fichier)});
    TxBloc& b = e.Bloc(U("Corps"));
    TxEssai::Zone(b, szImage).Champ = U("Logo");
    TxZone& prefixe = TxEssai::Zone(b, szImage);
    prefixe.Prefixe = U("Societe");
    prefixe.Champ = U("Logo");
    TxEssai::Zone(b, szImage).Champ = U("Absent");
    e.Executer(U("Imprimer Corps"));
    // The same picture found by two zones is stored once, under one name. A missing field gives an
    // empty name and no error.
    EXPECT_EQ(e.Page->Textes, QStringList({U("image1"), U("image1"), QString()}));
    EXPECT_EQ(e.Page->Document()->Image(U("image1")), png);
    QFile::remove(fichier);

    TxEssai inconnu;
    TxZone& z = TxEssai::Zone(inconnu.Bloc(U("Corps")), szImage);
    z.Prefixe = U("Rien");
    z.Champ = U("Logo");
    // An unknown prefix is an error, unlike the unknown field above, and the message names the
    // zone that asked.
    EXPECT_EQ(Refus<ExReport>([&] { inconnu.Executer(U("Imprimer Corps")); }),
              U("Liste ou table inconnue : Rien (pour l'image Rien.Logo)"));
}

} // namespace
