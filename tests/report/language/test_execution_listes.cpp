// Lists opened by the script, their filters, other databases and Execute,
// against the in-memory source.
#include "tests/report/language/EssaiExecution.h"
#include "tests/report/language/Valeurs.h"
#include "tests/support/Outils.h"
#include "tests/support/Texte.h"

#include <gtest/gtest.h>

using namespace zov::report;
using zov::report::test::TxEssai;
using zov::test::Refus;

namespace {


// Counts what it opens; its Execute refuses every write.
class TxSourceComptee : public TxSourceMemoire {
public:
    // Raised before the call to the base class in each of the three overrides, so an opening that
    // fails counts too.
    int Ouvertures = 0;
    PxListe OuvrirTable(const QString& t, const QString& i) override
    {
        ++Ouvertures;
        return TxSourceMemoire::OuvrirTable(t, i);
    }
    PxListe OuvrirRequete(const QString& sql) override
    {
        ++Ouvertures;
        return TxSourceMemoire::OuvrirRequete(sql);
    }
    PxListe OuvrirRequeteParametree(const QString& sql, const TxValeurs& v) override
    {
        ++Ouvertures;
        return TxSourceMemoire::OuvrirRequeteParametree(sql, v);
    }
    // The message is thrown bare; the Execute test below expects the run to put the line and the
    // base in front of it.
    void Executer(const QString&) override { throw ExReport(U("cette base n'accepte aucune écriture")); }
};

// The rows are neither in name order nor grouped by town: table order is Dupont, Martin, Durand,
// and sorted order is Dupont, Durand, Martin. A sort or filter that did nothing would therefore
// show in Noms.
void Clients(TxSourceMemoire& s)
{
    auto& t = s.CreerTable(U("CLIENTS"), {U("CODE"), U("NOM"), U("VILLE")});
    t.Ajouter({N(1), T("Dupont"), T("Lyon")});
    t.Ajouter({N(2), T("Martin"), T("Paris")});
    t.Ajouter({N(3), T("Durand"), T("Lyon")});
}

// The NOM column read along the list, joined by ",".
QString Noms(const PxListe& l)
{
    QStringList r;
    // Reading walks the list to its end, so the position is kept and put back; otherwise a later
    // check on the current row would depend on whether Noms had been called.
    const int32_t signet = l->Signet();
    for (l->Premier(); !l->Fin(); l->Suivant())
        r << l->Valeur(U("NOM")).EnTexte();
    l->AllerAuSignet(signet);
    return r.join(u',');
}

TEST(ExecutionListes, OuvertureEtJournal)
{
    TxEssai e;
    Clients(e.Source);
    // Three openings: a sorted table, a query with one value for its ?, and a table name in lower
    // case.
    e.Executer(U("c = Liste \"CLIENTS\" classée par \"NOM\"\nr = Liste \"select * from CLIENTS where VILLE = ?\", \"Lyon\"\n"
                 "t = Liste \"clients\""));
    EXPECT_EQ(Noms(e.X->Liste(U("c"))), U("Dupont,Durand,Martin"));
    EXPECT_EQ(Noms(e.X->Liste(U("r"))), U("Dupont,Durand"));
    // The journal gives both what the script asked and what was opened. A Liste that takes values
    // is noted as ListeParam, with the text value in quotes, and "clients" is resolved to the
    // table CLIENTS.
    EXPECT_EQ(e.Journal, QStringList({U("c = Liste \"CLIENTS\" classée par \"NOM\" : Table CLIENTS classée par NOM"),
                                      U("r = ListeParam : select * from CLIENTS where VILLE = ? ; ? = 'Lyon'"),
                                      U("t = Liste \"clients\" : Table CLIENTS")}));
    // A list is found by its table's name, and stands on its first row.
    EXPECT_EQ(e.Evaluer(U("CLIENTS.NOM")).EnTexte(), U("Dupont"));
}

TEST(ExecutionListes, ComptesDeParametresAvantToutOuverture)
{
    TxSourceComptee s;
    Clients(s);
    TxEssai e;
    // A query the parser cannot count: the interpreter counts it before opening.
    e.Script(U("\nL = ListeParam \"select * from CLIENTS where VILLE = ? \" & \"and NOM = ?\", \"Lyon\""));
    // Built by hand on the counting source, because TxEssai brings its own. No layout is needed,
    // as the script prints nothing.
    TxExecution x(&e.Modele, s.Source(), nullptr);
    EXPECT_EQ(Refus<ExReport>([&] { x.Executer(); }), U("Ligne 2 : Liste L : la requête a 2 paramètres ? pour 1 valeur"));
    // Zero openings proves that the 2 markers were compared with the 1 value before the source was
    // touched.
    EXPECT_EQ(s.Ouvertures, 0);
}

TEST(ExecutionListes, Refus)
{
    // Messages are compared whole. A table unknown to the current source keeps the source's own
    // text, while the same failure in another base gains the line, the list and the path. Filters
    // must be a bare condition, and an unset variable is refused so that a forgotten assignment
    // does not silently remove the filter. The last case shows that M loses its right to be
    // filtered once it is assigned from L.
    const struct {
        const char* Script;
        const char* Message;
    } cas[] = {
        {"L = Liste \"CLI\" & \"ENTS\", 1", "Ligne 1 : Liste L : des valeurs ne vont qu'avec une requête Select à paramètres ?, pas avec la table CLIENTS"},
        {"L = Liste \" \" & \"\"", "Ligne 1 : Liste L : la requête est vide"},
        {"L = Liste courante", "Ligne 1 : Liste L : aucune liste courante n'a été fournie"},
        {"L = \"CLIENTS\" de M", "Ligne 1 : M n'est pas une liste ouverte"},
        {"L = Liste \"CLIENTS\" dans Chemin", "Ligne 1 : Liste L dans Chemin : le chemin est vide, Chemin n'a jamais reçu de valeur"},
        {"L = Liste \"CLIENTS\" dans \"/inconnue\"", "Ligne 1 : Liste L dans /inconnue : base inconnue : /inconnue"},
        {"L = Liste \"ABSENTE\"", "Table inconnue : ABSENTE"},
        {"L = Liste \"ABSENTE\" dans \"/autre\"", "Ligne 1 : Liste L dans /autre : Table inconnue : ABSENTE"},
        {"L = Liste \"CLIENTS\"\nL.Filtre = \"VILLE\" & \" = ?\"", "Ligne 2 : L.Filtre : la condition a 1 paramètre ? pour 0 valeur"},
        {"L = Liste \"CLIENTS\"\nL.Filtre = \"VILLE = 'Lyon' ORDER BY NOM\"",
         "Ligne 2 : L.Filtre : la clause ORDER : un filtre n'est qu'une condition, ce qui suit WHERE"},
        {"L = Liste \"CLIENTS\"\nL.Filtre = x", "Ligne 2 : L.Filtre : la condition est vide (une variable jamais affectée ?) ; seule une chaîne vide \"\" retire le filtre"},
        {"L = Liste \"CLIENTS\"\nM = Liste \"CLIENTS\"\nM = L\nM.Filtre = \"\"", "Ligne 4 : M.Filtre : M n'est pas une liste ouverte par Liste ou ListeParam"},
    };
    for (const auto& c : cas) {
        TxEssai e;
        Clients(e.Source);
        TxSourceMemoire autre;
        Clients(autre);
        // Only "/autre" is declared, so "/inconnue" has to fail. Sources are rebuilt for each
        // case, and no list or filter passes from one to the next.
        e.Source.DeclarerBase(U("/autre"), autre.Source());
        EXPECT_EQ(Refus<ExReport>([&] { e.Executer(U(c.Script)); }).toStdString(), c.Message) << c.Script;
    }
}

TEST(ExecutionListes, Filtres)
{
    TxEssai e;
    Clients(e.Source);
    // The second filter replaces the first. Were they added together, a row would need to be in
    // both Lyon and Paris and the list would be empty instead of giving Martin.
    e.Executer(U("c = Liste \"CLIENTS\"\nGarde = c\nc.Filtre = \"VILLE = 'Lyon'\"\nc.Filtre = \"VILLE = ?\", \"Paris\""));
    EXPECT_EQ(Noms(e.X->Liste(U("c"))), U("Martin"));
    // Reading the property returns the condition as written, with its ?; the value appears only in
    // the journal.
    EXPECT_EQ(e.Evaluer(U("c.Filtre")).EnTexte(), U("VILLE = ?"));
    // A variable that held the old list still walks its rows.
    EXPECT_EQ(Noms(e.X->Liste(U("Garde"))), U("Dupont,Martin,Durand"));
    EXPECT_EQ(e.Journal.last(), U("c.Filtre : Table CLIENTS où VILLE = ? ; ? = 'Paris'"));

    e.Executer(U("c = Liste \"CLIENTS\"\nc.Filtre = \"VILLE = 'Paris'\"\nc.Filtre = \"\""));
    // Removing the filter brings back all three rows in table order, and the list stands again on
    // the first.
    EXPECT_EQ(Noms(e.X->Liste(U("c"))), U("Dupont,Martin,Durand"));
    EXPECT_EQ(e.Evaluer(U("c.NOM")).EnTexte(), U("Dupont"));
    EXPECT_EQ(e.Evaluer(U("c.Filtre")).EnTexte(), QString());
}

TEST(ExecutionListes, FiltreDUneRequeteAParametres)
{
    TxEssai e;
    Clients(e.Source);
    // The query already has a condition, a value and an order, and the filter must fit between
    // them. CODE <> 0 keeps all rows and Lyon keeps 1 and 3, read downwards as Durand, Dupont.
    e.Executer(U("q = Liste \"select * from CLIENTS where CODE <> ? order by CODE desc\", 0\n"
                 "q.Filtre = \"VILLE = ?\", \"Lyon\""));
    EXPECT_EQ(Noms(e.X->Liste(U("q"))), U("Durand,Dupont"));
    // Each condition gets its own brackets, so an OR inside one could not change the meaning of
    // the other. The values follow the order of the markers: the query's 0 first, then the
    // filter's 'Lyon'.
    EXPECT_EQ(e.Journal.last(),
              U("q.Filtre : select * from CLIENTS where (CODE <> ?) AND (VILLE = ?) order by CODE desc ; ? = 0, 'Lyon'"));
}

TEST(ExecutionListes, FiltreDeLaBoucleEnCours)
{
    TxEssai e;
    Clients(e.Source);
    // Filtering replaces the list, which would pull the rows from under the loop walking them. The
    // refusal gives both lines: the filter on 3 and the loop on 2.
    EXPECT_EQ(Refus<ExReport>([&] { e.Executer(U("c = Liste \"CLIENTS\"\nPour Chaque c\n  c.Filtre = \"VILLE = 'Lyon'\"\nBoucler")); }),
              U("Ligne 3 : c.Filtre : c est la liste du Pour Chaque de la ligne 2, en cours ; la filtrer avant la boucle, "
                "ou filtrer une autre liste"));
    // The ban ends with the loop: the same filter is accepted after Boucler.
    e.Executer(U("c = Liste \"CLIENTS\"\nPour Chaque c\nBoucler\nc.Filtre = \"VILLE = 'Lyon'\""));
    EXPECT_EQ(Noms(e.X->Liste(U("c"))), U("Dupont,Durand"));
}

TEST(ExecutionListes, AutreBase)
{
    TxEssai e;
    Clients(e.Source);
    TxSourceMemoire autre;
    // Both bases have a CLIENTS table, and the name Ailleurs tells which one was read.
    autre.CreerTable(U("CLIENTS"), {U("CODE"), U("NOM")}).Ajouter({N(9), T("Ailleurs")});
    autre.CreerTable(U("CONTACTS"), {U("CODE"), U("NOM")}).Ajouter({N(9), T("Contact")});
    // The linked list needs a common column: the master row and the contact both hold CODE 9, and
    // this index covers that column.
    autre.AjouterIndex(U("CONTACTS"), U("PAR_CODE"), {U("CODE")});
    e.Source.DeclarerBase(U("/autre/B.FDB"), autre.Source());
    // The link goes through a, a plain assignment from c, so the base has to follow the list and
    // not the variable that opened it.
    e.Executer(U("Chemin = \"/autre/B.FDB\"\nc = Liste \"CLIENTS\" dans Chemin\nici = Liste \"CLIENTS\" dans \"\"\n"
                 "a = c\nk = \"CONTACTS\" de a"));
    EXPECT_EQ(Noms(e.X->Liste(U("c"))), U("Ailleurs"));
    EXPECT_EQ(Noms(e.X->Liste(U("ici"))), U("Dupont,Martin,Durand"));
    // A list linked to a master of the other base opens there.
    EXPECT_EQ(Noms(e.X->Liste(U("k"))), U("Contact"));
    EXPECT_EQ(e.Journal[0], U("c = Liste \"CLIENTS\" dans /autre/B.FDB : Table CLIENTS"));
}

TEST(ExecutionListes, Execute)
{
    TxEssai e;
    Clients(e.Source);
    TxSourceComptee refuse;
    TxSourceMemoire accepte;
    // Allows this source to take Execute; it then keeps the statements, which Executions returns.
    accepte.AutoriserExecute = true;
    e.Source.DeclarerBase(U("/refuse"), refuse.Source());
    e.Source.DeclarerBase(U("/accepte"), accepte.Source());
    // The current source refuses, as in a design run: noted, and the run goes on.
    e.Executer(U("Global R\nExecute \"  delete from X_T  \"\nExecute \"update X_T set A = 1\" dans \"/accepte\"\nR = 1"));
    // The statement is noted without its outer spaces. The one accepted by the other base leaves
    // no line here.
    EXPECT_EQ(e.Journal, QStringList{U("Execute non exécuté en conception : delete from X_T")});
    EXPECT_EQ(accepte.Executions(), QStringList{U("update X_T set A = 1")});
    EXPECT_EQ(e.X->Variable(U("R")).EnTexte(), U("1"));
    // A refusal from a base named by dans is an error that ends the run, unlike a refusal from the
    // current source.
    EXPECT_EQ(Refus<ExReport>([&] { e.Executer(U("\nExecute \"delete from X_T\" dans \"/refuse\"")); }),
              U("Ligne 2 : Execute dans /refuse : cette base n'accepte aucune écriture"));
    TxEssai sans;
    sans.Script(U("Execute \"delete from X_T\""));
    TxExecution x(&sans.Modele, nullptr, nullptr);
    EXPECT_EQ(Refus<ExReport>([&] { x.Executer(); }), U("Ligne 1 : Execute : aucune source"));
    // x was given the address of sans.Modele, so the new script is what its second run executes.
    sans.Script(U("L = Liste \"T\""));
    EXPECT_EQ(Refus<ExReport>([&] { x.Executer(); }), U("Ligne 1 : Liste L : aucune source"));
}

} // namespace

// A field known on one list says nothing of the next list the name holds,
// even a list opened where the freed one stood.
TEST(ExecutionListes, ChampsDUneListeAUneAutre)
{
    TxEssai e;
    Clients(e.Source);
    e.Source.CreerTable(U("PAYS"), {U("NOM")}).Ajouter({T("France")});
    // Odd passes open CLIENTS and even ones PAYS, after L = 0 has let go of the previous list.
    // PAYS has no VILLE, so passes 2 and 4 must give two empty texts and then France; a column
    // position remembered from CLIENTS would give something else. Spelling of the field in another
    // case must not matter either.
    e.Executer(U("v = \"\"\nPour Chaque i Entre 1 Et 4\n"
                 "  L = 0\n"
                 "  Si i % 2 = 1 alors\n"
                 "    L = Liste \"CLIENTS\"\n"
                 "  Sinon\n"
                 "    L = Liste \"PAYS\"\n"
                 "  FinSi\n"
                 "  v = v & \"[\" & L.Ville & \"|\" & L.VILLE & \"|\" & L.nom & \"]\"\n"
                 "Boucler"));
    EXPECT_EQ(e.X->Variable(U("v")).EnTexte(), U("[Lyon|Lyon|Dupont][||France][Lyon|Lyon|Dupont][||France]"));
    // Both spellings fail on PAYS, and the cause names L.Ville, the one read first.
    EXPECT_EQ(e.X->CauseVide(), U("champ inconnu : L.Ville"));
}
