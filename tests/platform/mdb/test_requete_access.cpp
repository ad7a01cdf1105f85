/*
 * Runs the queries built with TxRequeteAccess on a small base held in memory and compares the
 * rows, the column names and the refusal texts with what the Jet engine is expected to give. Each
 * test that executes a query builds its own BaseDEssai; Lignes turns a result into short strings
 * and Refus gives the message of a query that is turned down. The last test executes nothing: it
 * only compares the text given by Jet() with the expected SQL.
 */
#include "platform/mdb/BaseMemoire.h"
#include "platform/mdb/RequeteAccess.h"

#include <gtest/gtest.h>

using namespace zov;

namespace {

// Text unless told otherwise. The names go through Latin-1, so a name in UTF-8 with accents would
// come out wrong here.
TxColonneAccess Col(const char* nom, TxCategorieAccess c = caTexte) { return {QString::fromLatin1(nom), c}; }

// Every row of the result, its cells written "nul", a text, or a number.
QStringList Lignes(IxBaseAccess& base, const TxRequeteAccess& r)
{
    QStringList lignes;
    auto c = r.Executer(base);
    while (c->Suivant()) {
        QStringList cellules;
        // Goes by the columns of the result, not of the table, so chosen columns, aggregates and
        // their order all show in the string.
        for (int i = 0; i < c->Colonnes().size(); ++i) {
            const TxCelluleAccess& v = c->Cellule(i);
            const TxCategorieAccess cat = c->Colonnes()[i].Categorie;
            // Dates and booleans come out as numbers, true being -1. QString::number keeps six
            // significant digits, so 45731.25 would lose its last one: the date checks read Nombre
            // directly instead.
            cellules << (v.Nul ? QStringLiteral("nul") : (cat == caTexte || cat == caMemo) ? v.Texte : QString::number(v.Nombre));
        }
        lignes << cellules.join(u',');
    }
    return lignes;
}

// Gives the message of the refusal, or "<rien>" if the query is accepted. No row is asked for, so
// the refusal has to come from Executer itself, before any reading.
QString Refus(IxBaseAccess& base, const TxRequeteAccess& r)
{
    try {
        r.Executer(base);
    } catch (const EAccess& e) {
        return e.Message();
    }
    return QStringLiteral("<rien>");
}

// N numbers the rows of Client in the order they were added, so a result can name them by N alone.
// The codes b, NULL, a, A, B, a hold a NULL, pairs that differ only by case and an exact
// duplicate, which is what the sorting and grouping tests rely on. Changing a row changes the
// expected lists of several tests.
struct BaseDEssai : TxBaseMemoire {
    BaseDEssai()
    {
        TxTableMemoire& t = AjouterTable(QStringLiteral("Client"),
                                         {Col("Code"), Col("N", caEntier), Col("Note", caMemo), Col("Date", caDate), Col("Actif", caBooleen)});
        // The only row with a Note: counting that column must give 1.
        t.Ajouter({QStringLiteral("b"), 1, QStringLiteral("x"), 45000.0, true});
        t.Ajouter({QVariant(), 2, QVariant(), QVariant(), false});
        // 45731.5 is 15/03/2025 at noon and 45731.25 in the next row is the same day at 06:00, so
        // the two differ only by the hour.
        t.Ajouter({QStringLiteral("a"), 3, QVariant(), 45731.5, true});
        t.Ajouter({QStringLiteral("A"), 4, QVariant(), 45731.25, false});
        t.Ajouter({QStringLiteral("B"), 5, QVariant(), 44000.0, true});
        t.Ajouter({QStringLiteral("a"), 6, QVariant(), QVariant(), false});
        // Has a column but no row, for the aggregates over nothing.
        AjouterTable(QStringLiteral("Vide"), {Col("X", caEntier)});
    }
};

TEST(RequeteAccess, TriSelonLeMoteur)
{
    BaseDEssai b;
    const QString t = QStringLiteral("Client");
    // NULL first, case ignored, equal keys in the table's order.
    EXPECT_EQ(Lignes(b, TxRequeteAccess(t).Colonnes({QStringLiteral("code"), QStringLiteral("N")}).Trier({QStringLiteral("CODE")})),
              QStringList({"nul,2", "a,3", "A,4", "a,6", "b,1", "B,5"}));
    // Two keys: the active rows 1, 3, 5 have codes b, a, B and come out as 3, 1, 5; the others, 2,
    // 4, 6, have NULL, A, a and keep that order.
    EXPECT_EQ(Lignes(b, TxRequeteAccess(t).Colonnes({QStringLiteral("N")}).Trier({QStringLiteral("Actif"), QStringLiteral("Code")})),
              QStringList({"3", "1", "5", "2", "4", "6"})); // true (-1) before false
    // TOP under ORDER BY keeps the rows tied with the last one.
    EXPECT_EQ(Lignes(b, TxRequeteAccess(t).Colonnes({QStringLiteral("N")}).Trier({QStringLiteral("Code")}).Premieres(2)),
              QStringList({"2", "3", "4", "6"}));
    // With no sort there is no tie to keep: exactly two rows, in the table's order.
    EXPECT_EQ(Lignes(b, TxRequeteAccess(t).Colonnes({QStringLiteral("N")}).Premieres(2)), QStringList({"1", "2"}));
    // Asked for as "note", refused as « Note »: the message takes the table's spelling.
    EXPECT_EQ(Refus(b, TxRequeteAccess(t).Trier({QStringLiteral("note")})),
              QStringLiteral("Tri ou regroupement impossible sur la colonne longue « Note »."));
}

TEST(RequeteAccess, RegroupementsEtAgregats)
{
    BaseDEssai b;
    const QString t = QStringLiteral("Client");
    // Groups ignore case and show their first row; NULL is a group of its own, first.
    EXPECT_EQ(Lignes(b, TxRequeteAccess(t).Colonnes({QStringLiteral("Code")}).Compter().Max(QStringLiteral("N")).Grouper({QStringLiteral("Code")})),
              QStringList({"nul,1,2", "a,3,6", "b,2,5"}));
    // The limit applies to the groups, not to the rows read: stopping after the first two rows, b
    // and NULL, would have given "nul" and "b".
    EXPECT_EQ(Lignes(b, TxRequeteAccess(t).Colonnes({QStringLiteral("Code")}).Grouper({QStringLiteral("Code")}).Premieres(2)),
              QStringList({"nul", "a"}));
    // The latest date per key, NULL keys left out.
    auto c = TxRequeteAccess(t).Colonnes({QStringLiteral("Code")}).Max(QStringLiteral("Date"), QStringLiteral("D")).NonNul(QStringLiteral("Code"))
                 .Grouper({QStringLiteral("Code")}).Executer(b);
    EXPECT_EQ(c->Colonnes()[1].Nom, QStringLiteral("D"));
    // MAX keeps the category of its column, so the result can still be read as a date.
    EXPECT_EQ(c->Colonnes()[1].Categorie, caDate);
    ASSERT_TRUE(c->Suivant());
    // Group a holds 45731.5, 45731.25 and a NULL date: the hour decides, and the NULL is passed
    // over.
    EXPECT_EQ(c->Cellule(1).Nombre, 45731.5);
    ASSERT_TRUE(c->Suivant());
    // Group b: 45000 from row 1 wins over 44000 from row 5.
    EXPECT_EQ(c->Cellule(1).Nombre, 45000.0);
    EXPECT_FALSE(c->Suivant());
    // Aggregates over no row still give one row.
    auto m = TxRequeteAccess(QStringLiteral("vide")).Min(QStringLiteral("X")).Compter().Executer(b);
    // Aggregates given no name are numbered from Expr1000, in the order they were asked for.
    EXPECT_EQ(m->Colonnes()[0].Nom, QStringLiteral("Expr1000"));
    EXPECT_EQ(m->Colonnes()[1].Nom, QStringLiteral("Expr1001"));
    // Over no row, MIN is NULL but COUNT is 0.
    EXPECT_EQ(Lignes(b, TxRequeteAccess(QStringLiteral("vide")).Min(QStringLiteral("X")).Compter()), QStringList({"nul,0"}));
    // MIN works on texts too and ignores case: a from row 3 is kept, although A in row 4 is its
    // equal. COUNT of a column leaves out the NULLs, so only row 1 counts.
    EXPECT_EQ(Lignes(b, TxRequeteAccess(t).Min(QStringLiteral("Code")).Compter(QStringLiteral("Note"))), QStringList({"a,1"}));
    EXPECT_EQ(Refus(b, TxRequeteAccess(t).Colonnes({QStringLiteral("N")}).Grouper({QStringLiteral("Code")})),
              QStringLiteral("La colonne « N » n'est ni regroupée ni agrégée."));
    // No call to Colonnes means *, which a grouped query cannot give since the other columns have
    // no single value per group.
    EXPECT_EQ(Refus(b, TxRequeteAccess(t).Grouper({QStringLiteral("Code")})),
              QStringLiteral("Une requête regroupée ne peut pas choisir ses colonnes par *."));
    // A memo is refused as a grouping key just as it is as a sort key, with the same message.
    EXPECT_EQ(Refus(b, TxRequeteAccess(t).Colonnes({QStringLiteral("Note")}).Grouper({QStringLiteral("Note")})),
              QStringLiteral("Tri ou regroupement impossible sur la colonne longue « Note »."));
}

TEST(RequeteAccess, ConditionsEtRefus)
{
    BaseDEssai b;
    const QString t = QStringLiteral("Client");
    // The limit is midnight, 45731, so both rows of that day pass, at 06:00 and at noon. Rows 2
    // and 6, with no date, are left out: a comparison with NULL is never true.
    EXPECT_EQ(Lignes(b, TxRequeteAccess(t).Colonnes({QStringLiteral("N")}).DepuisLe(QStringLiteral("Date"), DateHeure::Depuis(2025, 3, 15))),
              QStringList({"3", "4"}));
    // Conditions add up as AND: rows 1, 3, 4 and 5 have a date, and of these only row 1 has a
    // note.
    EXPECT_EQ(Lignes(b, TxRequeteAccess(t).Colonnes({QStringLiteral("N")}).NonNul(QStringLiteral("Date")).NonNul(QStringLiteral("Note"))),
              QStringList({"1"}));
    // A date condition on a text column is refused outright, not answered with no row.
    EXPECT_EQ(Refus(b, TxRequeteAccess(t).DepuisLe(QStringLiteral("Code"), DateHeure::Depuis(2025, 1, 1))),
              QStringLiteral("Type de données incompatible dans l'expression du critère (colonne « Code »)."));
    EXPECT_EQ(Refus(b, TxRequeteAccess(t).Colonnes({QStringLiteral("Prenom")})), QStringLiteral("La colonne « Prenom » est absente de la table Client."));
    EXPECT_EQ(Refus(b, TxRequeteAccess(QStringLiteral("Absente"))), QStringLiteral("La table ou la requête source « Absente » est introuvable."));
}

// Each query the migration steps run, with the Jet text it stands for.
TEST(RequeteAccess, TexteJetDesRequetesDeLaReprise)
{
    using R = TxRequeteAccess;
    // Lets the table below write its column lists as plain literals; the names are plain ASCII, so
    // Latin-1 reads them unchanged.
    const auto l = [](std::initializer_list<const char*> noms) {
        QStringList r;
        for (const char* n : noms)
            r << QString::fromLatin1(n);
        return r;
    };
    // Names of tables and columns stand in brackets, which those with a space, such as Famille
    // Client, cannot do without, while the alias D has none. A query with neither columns nor
    // aggregates is written with *; one with only an aggregate, such as MIN, has no *.
    const struct {
        TxRequeteAccess Requete;
        const char* Jet;
    } cas[] = {
        {R(QStringLiteral("Client")).Compter(), "SELECT COUNT(*) FROM [Client]"},
        {R(QStringLiteral("Tarif")).Colonnes(l({"Pays"})).Grouper(l({"Pays"})).Premieres(2), "SELECT TOP 2 [Pays] FROM [Tarif] GROUP BY [Pays]"},
        {R(QStringLiteral("defste")), "SELECT * FROM [defste]"},
        {R(QStringLiteral("defste")).Colonnes(l({"JalVentes", "JalAchat"})), "SELECT [JalVentes], [JalAchat] FROM [defste]"},
        {R(QStringLiteral("Tva")).Trier(l({"Code"})), "SELECT * FROM [Tva] ORDER BY [Code]"},
        {R(QStringLiteral("ModeReglementL")).Trier(l({"Code", "Lig"})), "SELECT * FROM [ModeReglementL] ORDER BY [Code], [Lig]"},
        {R(QStringLiteral("Famille Client")).Colonnes(l({"Code", "Nom"})), "SELECT [Code], [Nom] FROM [Famille Client]"},
        {R(QStringLiteral("Entete Facture")).Colonnes(l({"Immatriculation", "Client"})).Max(QStringLiteral("Date"), QStringLiteral("D"))
             .NonNul(QStringLiteral("Immatriculation")).Grouper(l({"Immatriculation", "Client"})),
         "SELECT [Immatriculation], [Client], MAX([Date]) AS D FROM [Entete Facture] WHERE [Immatriculation] IS NOT NULL GROUP BY "
         "[Immatriculation], [Client]"},
        {R(QStringLiteral("Tarif")).Min(QStringLiteral("CodeTarif")), "SELECT MIN([CodeTarif]) FROM [Tarif]"},
        {R(QStringLiteral("Tarif")).Colonnes(l({"CodeArticle", "CodeTarif", "Prix"})), "SELECT [CodeArticle], [CodeTarif], [Prix] FROM [Tarif]"},
        {R(QStringLiteral("Ligne Forfait")).Trier(l({"CodeForfait", "NumeroLigne"})),
         "SELECT * FROM [Ligne Forfait] ORDER BY [CodeForfait], [NumeroLigne]"},
        {R(QStringLiteral("TransfertDoc")).Trier(l({"Id"})), "SELECT * FROM [TransfertDoc] ORDER BY [Id]"},
        {R(QStringLiteral("Entete Devis")).Trier(l({"Date", "Code"})), "SELECT * FROM [Entete Devis] ORDER BY [Date], [Code]"},
        {R(QStringLiteral("Ligne Facture")).Colonnes(l({"CodeFacture", "TypeLigne", "TotalLigneHT", "TauxTVA"})),
         "SELECT [CodeFacture], [TypeLigne], [TotalLigneHT], [TauxTVA] FROM [Ligne Facture]"},
        {R(QStringLiteral("Ligne Facture")).Trier(l({"CodeFacture", "NumeroLigne"})),
         "SELECT * FROM [Ligne Facture] ORDER BY [CodeFacture], [NumeroLigne]"},
        {R(QStringLiteral("EcheancierDocument")).Colonnes(l({"TypeDoc", "NumeroDoc", "NLigne", "MontantEcheance", "DateEcheance"})),
         "SELECT [TypeDoc], [NumeroDoc], [NLigne], [MontantEcheance], [DateEcheance] FROM [EcheancierDocument]"},
        {R(QStringLiteral("Stock")).Colonnes(l({"CodeArticle", "CodeDepot", "StockPhy"})),
         "SELECT [CodeArticle], [CodeDepot], [StockPhy] FROM [Stock]"},
        {R(QStringLiteral("MouvementStock"))
             .Colonnes(l({"Compteur", "Type", "CodeArticle", "Date", "Quantite", "Valorisation", "TypeIdentifiant", "Identifiant"}))
             .DepuisLe(QStringLiteral("Date"), DateHeure::Depuis(2025, 1, 1)),
         "SELECT [Compteur], [Type], [CodeArticle], [Date], [Quantite], [Valorisation], [TypeIdentifiant], [Identifiant] FROM "
         "[MouvementStock] WHERE [Date] >= #01/01/2025#"},
    };
    // Compares the whole text, so spacing and the order of the clauses count: TOP after SELECT,
    // WHERE before GROUP BY.
    for (const auto& c : cas)
        EXPECT_EQ(c.Requete.Jet(), QString::fromLatin1(c.Jet));
}

} // namespace
