/*
 * Checks what the script editor offers while a word is typed, the bubble shown over a word, the
 * vocabulary of the language and the lists that a text declares. The fixture fills an in-memory
 * source and a model, then builds the dictionary from both; Proposer completes at the end of a
 * text. Proposals are mostly compared as labels joined by Libelles, so their order is checked
 * along with their presence. Passing {} as the dictionary leaves the words of the language alone,
 * without tables, lists or roots.
 */
#include "report/designer/CompletionScript.h"

#include "report/language/Analyse.h"
#include "report/sources/SourceMemoire.h"
#include "tests/report/designer/Essai.h"

using namespace zov::report;
using zov::test::Bloc;

namespace {

QString Libelles(const QVector<TxProposition>& p)
{
    QStringList r;
    for (const TxProposition& x : p)
        r << x.Libelle;
    return r.join(u'|');
}

// The text up to the caret, which stands at its end.
QVector<TxProposition> Proposer(const TxDictionnaire& d, const QString& texte, const TxModele* m = nullptr)
{
    // Caret positions count from 1, so the caret after the last character stands at size + 1.
    return xCompletions(d, m, texte, int32_t(texte.size()) + 1);
}

class Completion : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The field names are chosen for their prefixes and spelling: NOM and "No client" both
        // answer to "n", and the blank in the second forces brackets on insertion. The blocks
        // Corps and Commentaire share "Co" in the same way.
        S.CreerTable(U("CLIENTS"), {U("NOM"), U("No client"), U("CODE")});
        S.DeclarerNomEnClair(U("CLIENTS"), U("NOM"), U("Nom du client"));
        S.DeclarerRacine(U("DefSte"), {U("NOM")}, {TxValeur::DeTexte(U("Zov"))});
        M.Script = U("Client = Liste \"CLIENTS\"");
        Bloc(M, U("Entete"), 10);
        Bloc(M, U("Corps"), 10);
        Bloc(M, U("Commentaire"), 10);
        // The dictionary comes last because it is built from the source and the script filled in
        // above.
        D = ConstruireDictionnaire(&M, &S, {});
    }
    TxSourceMemoire S;
    TxModele M;
    TxDictionnaire D;
};

TEST_F(Completion, MotsDuLangage)
{
    const QVector<TxProposition> impr = Proposer(D, U("Impr"));
    ASSERT_EQ(impr.size(), 1);
    EXPECT_EQ(impr[0].Insertion, U("Imprimer"));
    EXPECT_EQ(impr[0].Detail, U("mot du langage"));
    // The same letters give different proposals by place: here a value is expected, while the next
    // check starts a line.
    EXPECT_EQ(Libelles(Proposer({}, U("x = pa"))), U("Page|PageDef|Parmi"));
    EXPECT_EQ(Proposer({}, U("pa"))[0].Detail, U("numéro de la page"));
    // After a complete value "dans" is not offered, but after Execute and its string it comes
    // first; section keeps just that first label.
    EXPECT_EQ(Libelles(Proposer({}, U("x = 1 d"))), U("Date|DateAdd|DateDiff|Debut|Demander|Droite"));
    EXPECT_EQ(Libelles(Proposer({}, U("Execute \"DELETE FROM T\" d"))).section(u'|', 0, 0), U("dans"));
    EXPECT_EQ(Libelles(Proposer({}, U("ent"))), U("Entre"));
}

TEST_F(Completion, ListesRacinesEtVariables)
{
    const QString t = M.Script + U("\r\nx = cl");
    const QVector<TxProposition> p = Proposer(D, t);
    // The list once, though both the dictionary and the script declare it.
    EXPECT_EQ(Libelles(p), U("classée par|Classement|Client"));
    // Classement is inserted in brackets although its label has no blank, whereas the list Client
    // goes in as it is.
    EXPECT_EQ(p[1].Insertion, U("[Classement]"));
    EXPECT_EQ(p[2].Insertion, U("Client"));
    EXPECT_EQ(p[2].Sorte, spListe);
    EXPECT_EQ(p[2].Detail, U("CLIENTS"));
    EXPECT_EQ(Libelles(Proposer(D, U("x = Def"))), U("DefSte"));
    const QVector<TxProposition> crochet = Proposer(D, U("x = [Num"));
    ASSERT_EQ(crochet.size(), 1);
    EXPECT_EQ(crochet[0].Insertion, U("[Numéro page]"));
    EXPECT_EQ(crochet[0].Sorte, spVariable);
    // The word to replace starts at the bracket, position 5, and not at the N. The insertion
    // brings its own bracket, so starting later would double it.
    EXPECT_EQ(xMotACompleter(U("x = [Num"), 9).Debut, 5);
}

TEST_F(Completion, ChampsApresLePoint)
{
    const QString t = M.Script + U("\r\nx = Client.");
    // Filtre leads, then the fields in alphabetical order without regard to case, though the table
    // was created as NOM, No client, CODE.
    EXPECT_EQ(Libelles(Proposer(D, t)), U("Filtre|CODE|No client|NOM"));
    const QVector<TxProposition> p = Proposer(D, t + U("n"));
    EXPECT_EQ(Libelles(p), U("No client|NOM"));
    EXPECT_EQ(p[0].Insertion, U("[No client]"));
    EXPECT_EQ(p[1].Detail, U("Nom du client"));
    // The brackets are taken off the prefix, so [Client] and Client lead to the same fields. The
    // text has 15 characters, hence the caret at 16.
    const TxMotACompleter m = xMotACompleter(U("x = [Client].No"), 16);
    EXPECT_EQ(m.Contexte, ccChamps);
    EXPECT_EQ(m.Prefixe, U("Client"));
    EXPECT_EQ(m.Mot, U("No"));
    // A root offers its fields without Filtre, which belongs to lists.
    EXPECT_EQ(Libelles(Proposer(D, U("x = DefSte."))), U("NOM"));
}

TEST_F(Completion, BlocsEtTablesDansLesChaines)
{
    // The string is left open, as it is while someone types. The model is passed because the block
    // names come from it.
    EXPECT_EQ(Libelles(Proposer(D, U("Imprimer \"Ent"), &M)), U("Entete"));
    // After the "..." of a range the word starts again, so "Co" alone is matched and not the whole
    // string.
    EXPECT_EQ(Libelles(Proposer(D, U("Imprimer (\"Entete...Co"), &M)), U("Commentaire|Corps"));
    EXPECT_EQ(Proposer(D, U("Imprimer (\"Entete...Co"), &M)[0].Detail, U("bloc"));
    // A string after Liste completes to table names, but one that already holds a query gets
    // nothing, and neither does a string after Voir.
    const QVector<TxProposition> tables = Proposer(D, U("x = Liste \"CLI"));
    ASSERT_EQ(tables.size(), 1);
    EXPECT_EQ(tables[0].Insertion, U("CLIENTS"));
    EXPECT_EQ(tables[0].Detail, U("table"));
    EXPECT_TRUE(Proposer(D, U("x = Liste \"select * from CLI")).isEmpty());
    EXPECT_TRUE(Proposer(D, U("Voir \"Imp")).isEmpty());
}

TEST_F(Completion, RienDansUnCommentaire)
{
    EXPECT_TRUE(Proposer(D, U("x = 1 ' Imp")).isEmpty());
    EXPECT_TRUE(Proposer(D, U("Rem Imp")).isEmpty());
    EXPECT_TRUE(Proposer(D, U("x = 1 : rem I")).isEmpty());
    // Rem with nothing after it is still a word being typed; followed by a blank, as above, it
    // opens a comment.
    EXPECT_EQ(Libelles(Proposer(D, U("Rem"))), U("Rem"));
    // A caret before the text is brought back to position 1, with an empty word.
    const TxMotACompleter avant = xMotACompleter(U("x"), -40);
    EXPECT_EQ(avant.Debut, 1);
    EXPECT_EQ(avant.Longueur, 0);
}

TEST(CompletionLangage, Vocabulaire)
{
    const QVector<TxProposition> v = xPropositionsDuLangage();
    // The count and the two ends pin the whole vocabulary, so adding or removing a word means
    // changing this number.
    EXPECT_EQ(v.size(), 83);
    EXPECT_EQ(v.first().Libelle, U("Si"));
    EXPECT_EQ(v.last().Libelle, U("_FinLignes"));
    // Looks up by label, with case, and by kind together: Date is found as a word elsewhere, yet
    // not as a function.
    const auto detail = [&](const char* mot, TxSorteProposition sorte) {
        for (const TxProposition& p : v)
            if (p.Libelle == U(mot) && p.Sorte == sorte)
                return p.Detail;
        return U("<absent>");
    };
    EXPECT_EQ(detail("Texte", spMot), U("type, ou sorte d'une demande"));
    EXPECT_EQ(detail("Table", spMot), U("type"));
    EXPECT_EQ(detail("TEXTE", spMot), U("<absent>"));
    EXPECT_EQ(detail("Date", spFonction), U("<absent>"));
    EXPECT_EQ(detail("Val", spFonction), U("fonction : les chiffres d'un texte en nombre, Val(\"12,50 €\") = 12,5"));
    EXPECT_EQ(detail("Gauche", spFonction), U("fonction"));
}

TEST(CompletionLangage, ListesDeclareesParLeTexte)
{
    // One declaration form per statement, including forms that name no table. H and the unclosed
    // string of x produce no entry, and the line after that string is still read.
    const QVector<TxListeDeclaree> l = xListesDeclarees(
        U("A = Liste \"CLIENTS\" : B = Liste courante\r\nC = \"LIGNES\" de A\r\nD = Liste \"select x.NOM from T x\"\r\n"
          "E = ListeParam \"select * from \" & t\r\nF = \"ARTICLES\" classée par \"CODE\"\r\nG = Liste\r\nH = ListeParam\r\n"
          "x = \"abc\r\nI = Liste \"T\x01\""));
    QStringList r;
    for (const TxListeDeclaree& d : l)
        r << d.Variable + u':' + d.Table + u':' + QString::number(d.Sorte);
    EXPECT_EQ(r.join(u' '), U("A:CLIENTS:0 B::2 C:LIGNES:3 D:T:1 E::1 F:ARTICLES:0 G::2 I::0"));
    TxModele m;
    m.ScriptAnalyse = AnalyserScript(U("Z = Liste \"ZONES\""));
    // The text given does not declare Z, so the answer comes from the analysed script of the
    // model, and the name matches without case. With no model there is nothing to fall back on.
    EXPECT_EQ(xTableDeListe(&m, U("x = 1"), U("z")).Table, U("ZONES"));
    EXPECT_FALSE(xTableDeListe(nullptr, U("x = 1"), U("z")).Trouvee);
}

TEST_F(Completion, Bulles)
{
    const QString t = M.Script + U("\r\nx = Client.NOM + DefSte.NOM + [Page] + 12");
    // indexOf counts from 0 and the bubble from 1, hence the + 1.
    const int32_t client = int32_t(t.indexOf(U("Client.NOM"))) + 1;
    const TxBulle liste = xBulle(D, t, client + 2);
    ASSERT_TRUE(liste.Trouvee);
    EXPECT_EQ(liste.Texte, U("Liste Client\r\nTable : CLIENTS\r\n3 champs"));
    EXPECT_EQ(liste.Etendue.Debut, client);
    EXPECT_EQ(liste.Etendue.Longueur, 6);
    // "Client." takes 7 characters, so client + 8 is the O of NOM. Over a field the bubble spans
    // the list as well, 10 characters, while over the list name it spans 6.
    const TxBulle champ = xBulle(D, t, client + 8);
    ASSERT_TRUE(champ.Trouvee);
    EXPECT_EQ(champ.Etendue.Debut, client);
    EXPECT_EQ(champ.Etendue.Longueur, 10);
    EXPECT_EQ(champ.Texte, U("Nom du client\r\nTable : CLIENTS\r\nChamp : NOM\r\nSorte : inconnue"));
    const TxBulle societe = xBulle(D, t, int32_t(t.indexOf(U("DefSte.NOM"))) + 8);
    // The sort is known here because the root was declared with a text value; CLIENTS was given
    // field names alone, so its fields stay "inconnue".
    EXPECT_EQ(societe.Texte, U("NOM\r\nTable : Définition de la société (DefSte)\r\nChamp : NOM\r\nSorte : texte"));
    const TxBulle page = xBulle(D, t, int32_t(t.indexOf(U("[Page]"))) + 2);
    EXPECT_EQ(page.Champ, U("Page"));
    EXPECT_EQ(page.Sorte, scNombre);
    EXPECT_FALSE(xBulle(D, t, int32_t(t.indexOf(U("12"))) + 1).Trouvee);
    // Positions 0 and size + 1 lie outside the text and give no bubble.
    EXPECT_FALSE(xBulle(D, t, 0).Trouvee);
    EXPECT_FALSE(xBulle(D, t, int32_t(t.size()) + 1).Trouvee);
}

TEST(CompletionLangage, RequeteSansNom)
{
    TxModele m;
    m.Script = U("R = Liste \"select count(*) from T\"");
    // No source is needed: the list and its query come from the script alone. count(*) has no
    // column name, so the bubble counts 0 fields.
    const TxDictionnaire d = ConstruireDictionnaire(&m, nullptr, {});
    const TxBulle b = xBulle(d, m.Script, 1);
    ASSERT_TRUE(b.Trouvee);
    EXPECT_EQ(b.Texte, U("Liste R\r\nTable : requête sans nom\r\n0 champ"));
    EXPECT_EQ(xNomSorteChamp(scBooleen), U("booléen"));
    // A value outside the enumeration gets the name of the unknown sort.
    EXPECT_EQ(xNomSorteChamp(TxSorteChamp(42)), U("inconnue"));
}

} // namespace
