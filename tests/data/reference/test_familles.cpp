/*
 * Tests the article, supplier and client families on a test database: refusal of parent loops, the
 * choice of parents, accounts inherited up the chain, defaults, and deletion. Rows are laid either
 * through the classes or by direct SQL when a test needs a state quickly or from another
 * connection. Results are then compared both with what the classes return and with what the tables
 * hold. Refusals are checked by their exact message, so a failure for another reason does not
 * pass.
 */
#include "core/Connexion.h"
#include "core/Preferences.h"
#include "data/reference/Familles.h"
#include "data/reference/ListesChoix.h"
#include "tests/data/reference/ReferencesDeTest.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/ListesLivrees.h"

using namespace zov;
using namespace zov::test;

namespace {

const QString Cycle = QStringLiteral("Cette famille serait son propre parent, directement ou par la chaîne de ses parents.");

class Familles : public ListesFraiches<TestBaseEmbarquee> {
protected:
    // A family's accounts go by VAT code: only the codes each test lays.
    void SetUp() override
    {
        // The base class sets up first, then the shipped sales categories and VAT codes are
        // cleared. Left in place, they could clash with the inserts of code 20 and add lines to
        // the lists that the tests count.
        ListesFraiches<TestBaseEmbarquee>::SetUp();
        ViderListesLivrees({"CATEGORIES_VENTE", "TVA"});
    }
    // Saves an article family and returns its stored code. The label is built from the code, as in
    // "Famille A", which ParentsPossibles relies on.
    static QString Article(const char* code, const char* parent)
    {
        TxFamilleArticle f = TxFamillesArticle::Nouveau();
        f.Code = QString::fromLatin1(code);
        f.Libelle = QStringLiteral("Famille ") + f.Code;
        f.CodeParent = QString::fromLatin1(parent);
        // Looked up each time, so the same call inserts a family at first and later updates it.
        // Calling Article("A", "B") after Article("A", "") is how the tests move A under B.
        f.Existant = TxFamillesArticle::Existe(f.Code);
        return TxFamillesArticle::Enregistrer(f);
    }
    // Reads the stored parent straight from the table, so a refused save can be shown to have
    // changed nothing. The table name goes into the text because it cannot be bound.
    static QString Parent(const char* table, const char* code)
    {
        return Valeur(QStringLiteral("SELECT CODE_PARENT FROM %1 WHERE CODE = ?").arg(QLatin1String(table)),
                      {QString::fromLatin1(code)});
    }
    // Joins the codes in list order, so one comparison checks both the content and the sorting. An
    // empty list gives an empty string.
    static QString Codes(const QVector<TxCodeLibelle>& l)
    {
        QStringList c;
        for (const TxCodeLibelle& e : l)
            c << e.Code;
        return c.join(u',');
    }
};

TEST_F(Familles, CyclesRefuses)
{
    Article("A", "");
    // The parent is compared after trimming and without regard to case: " a " is A itself.
    EXPECT_EQ(Refus([] { Article("A", " a "); }), Cycle);
    Article("B", "A");
    EXPECT_EQ(Refus([] { Article("A", "B"); }), Cycle);
    Article("C", "B");
    // The loop is found at any depth here: from C the walk goes to B, then to A, the family being
    // saved.
    EXPECT_EQ(Refus([] { Article("A", "C"); }), Cycle);
    // A has a row but no parent, and this is the text the test expects for that. The three refused
    // saves left it so.
    EXPECT_EQ(Parent("FAMILLES_ARTICLE", "A"), QStringLiteral("<aucune ligne>"));
    // A parent without a row ends the walk.
    EXPECT_EQ(Article("A", "X"), QStringLiteral("A"));
    // The parent is stored as given, although no family X exists.
    EXPECT_EQ(Parent("FAMILLES_ARTICLE", "A"), QStringLiteral("X"));

    TxFamilleFournisseur f = TxFamillesFournisseur::Nouveau();
    f.Code = QStringLiteral("F1");
    f.CodeParent = QStringLiteral("f1");
    // The supplier and client classes apply the same rule with the same message. Here f1 matches
    // F1 in spite of the case, and the refused record stays marked as not existing.
    EXPECT_EQ(Refus([&] { TxFamillesFournisseur::Enregistrer(f); }), Cycle);
    EXPECT_FALSE(f.Existant);
    TxFamilleClient c = TxFamillesClient::Nouveau();
    c.Code = QStringLiteral("K1");
    c.CodeParent = QStringLiteral("K1");
    EXPECT_EQ(Refus([&] { TxFamillesClient::Enregistrer(c); }), Cycle);
    EXPECT_FALSE(TxFamillesClient::Existe(QStringLiteral("K1")));
}

TEST_F(Familles, ChaineDePlusDeCentNiveaux)
{
    // F0 under F1 under ... under F104 under Z: the walk from F0 stops
    // after 100 steps, before it reaches Z.
    Connexion().DansTransaction([] {
        // Lays 105 rows, F0 to F104, each with the next as its parent; F104 has Z, which has no
        // row yet. Direct SQL builds the chain without a walk at each insert.
        for (int i = 0; i < 105; ++i)
            Connexion().Executer(QStringLiteral("INSERT INTO FAMILLES_FOURNISSEUR (CODE, CODE_PARENT) VALUES (?, ?)"),
                                 {QStringLiteral("F%1").arg(i), i == 104 ? QStringLiteral("Z") : QStringLiteral("F%1").arg(i + 1)});
    });
    TxFamilleFournisseur z = TxFamillesFournisseur::Nouveau();
    z.Code = QStringLiteral("Z");
    z.CodeParent = QStringLiteral("F0");
    // Z is 105 steps up from F0, past the limit of 100, so the loop is not seen and the save is
    // accepted. The limit also means that a loop already in the table cannot keep a walk going for
    // ever.
    EXPECT_EQ(TxFamillesFournisseur::Enregistrer(z), QStringLiteral("Z"));
    z.CodeParent = QStringLiteral("F50");
    // From F50 it takes 54 steps to reach F104 and one more to reach Z. That is 55, within the
    // limit, so this loop is found.
    EXPECT_EQ(Refus([&] { TxFamillesFournisseur::Enregistrer(z); }), Cycle);
}

// Two workstations each closing half of a loop: the one that saves while
// the other's change is pending is refused, and once that change is in,
// its own is a cycle.
TEST_F(Familles, CycleConstruitParDeuxPostes)
{
    Article("A", "");
    Article("B", "");
    // A second connection plays the other workstation. Its transaction stays open, so B's new
    // parent is written but not yet visible to the first one.
    auto autre = AutrePoste();
    autre->Transaction().Demarrer();
    autre->Executer(QStringLiteral("UPDATE FAMILLES_ARTICLE SET CODE_PARENT = 'A' WHERE CODE = 'B'"));

    // Saving A under B has to lock B, which the other connection holds. Without that lock, the
    // walk would read B's old, empty parent, both saves would pass and A and B would end up under
    // each other.
    EXPECT_EQ(RefusBase([] { Article("A", "B"); }),
              QStringLiteral("Fiche en cours de modification sur un autre poste. Réessayez dans un instant."));
    EXPECT_EQ(Parent("FAMILLES_ARTICLE", "A"), QStringLiteral("<aucune ligne>"));
    autre->Transaction().Valider();

    // B's parent is now committed, so the same save walks from B to A and is refused as a loop
    // instead of as a busy record.
    EXPECT_EQ(Refus([] { Article("A", "B"); }), Cycle);
    EXPECT_EQ(Parent("FAMILLES_ARTICLE", "A"), QStringLiteral("<aucune ligne>"));
    EXPECT_EQ(Parent("FAMILLES_ARTICLE", "B"), QStringLiteral("A"));
    // Locking the ancestors writes nothing to the journal.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM JOURNAL_AUDIT WHERE TABLE_CIBLE = 'FAMILLES_ARTICLE' AND ACTION = 'MODIF'")),
              1);
}

TEST_F(Familles, ParentsPossibles)
{
    Article("A", "");
    Article("B", "A");
    Article("C", "B");
    Article("D", "");
    // A family cannot go under itself or its descendants, so A loses A, B and C, and D is left.
    // For B, its present parent A stays on offer while B and C go. An empty code, as for a family
    // not yet saved, leaves out nothing.
    EXPECT_EQ(Codes(TxFamillesArticle::Parents(QStringLiteral("a"))), QStringLiteral("D"));
    EXPECT_EQ(Codes(TxFamillesArticle::Parents(QStringLiteral("B"))), QStringLiteral("A,D"));
    EXPECT_EQ(Codes(TxFamillesArticle::Parents(QString())), QStringLiteral("A,B,C,D"));
    EXPECT_EQ(TxFamillesArticle::Parents(QString()).first().Libelle, QStringLiteral("Famille A"));
}

TEST_F(Familles, ComptesHerites)
{
    Ecrire(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX) VALUES ('20', 'Normal', 20)"));
    Ecrire(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX) VALUES ('5', 'Réduit', 5.5)"));
    Article("A", "");
    Article("B", "A");
    Article("C", "B");
    // The fields are the VAT code, its label, its rate, the sales account and the purchase
    // account.
    TxFamillesArticle::EnregistrerComptes(QStringLiteral("A"), {{QStringLiteral("20"), {}, 20, QStringLiteral("706A"), QStringLiteral("606A")}});
    QString v, a;
    // C and B have no accounts of their own, so the search climbs C, B, A and finds 706A and 606A
    // there.
    EXPECT_TRUE(TxFamillesArticle::ComptesHerites(QStringLiteral(" C "), QStringLiteral("20"), v, a));
    EXPECT_EQ(v + u'/' + a, QStringLiteral("706A/606A"));
    EXPECT_FALSE(TxFamillesArticle::ComptesHerites(QStringLiteral("C"), QStringLiteral("5"), v, a));
    // A search that finds nothing empties both outputs, so the 706A and 606A of the call before do
    // not linger.
    EXPECT_EQ(v + a, QString());
    EXPECT_FALSE(TxFamillesArticle::ComptesHerites(QStringLiteral("INCONNUE"), QStringLiteral("20"), v, a));
    EXPECT_FALSE(TxFamillesArticle::ComptesHerites(QStringLiteral("C"), QStringLiteral(" "), v, a));

    // The nearest family that sets one account gives both.
    TxFamillesArticle::EnregistrerComptes(QStringLiteral("B"), {{QStringLiteral("20"), {}, 20, QStringLiteral("706B"), {}}});
    EXPECT_TRUE(TxFamillesArticle::ComptesHerites(QStringLiteral("C"), QStringLiteral("20"), v, a));
    // B sets a sales account and no purchase account. The search stops there and does not fill the
    // gap with A's 606A, since mixing accounts from two families would give a pair that nobody
    // entered.
    EXPECT_EQ(v + u'/' + a, QStringLiteral("706B/"));

    const QVector<TxCompteFamille> comptes = TxFamillesArticle::Comptes(QStringLiteral("B"));
    // The list has a line for VAT code 5 although B has no account for it, so that a user can fill
    // it in. 5 comes before 20, which sorting the codes as text would not give.
    ASSERT_EQ(comptes.size(), 2);
    EXPECT_EQ(comptes[0].CodeTva, QStringLiteral("5"));
    EXPECT_TRUE(comptes[0].EstVide());
    // The label was left empty in the save; it comes from the VAT table.
    EXPECT_EQ(comptes[1].LibelleTva, QStringLiteral("Normal"));
    EXPECT_EQ(comptes[1].CompteVente, QStringLiteral("706B"));
}

TEST_F(Familles, RemplacementDesComptes)
{
    Ecrire(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX) VALUES ('20', 'Normal', 20)"));
    Ecrire(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('OLD', 'Ancien', 19.6, FALSE)"));
    Article("A", "");
    // Codes and accounts are trimmed, and a blank account is stored as NULL. The third line has a
    // blank VAT code and is dropped in spite of its account 708, which leaves two rows.
    TxFamillesArticle::EnregistrerComptes(QStringLiteral("A"), {{QStringLiteral(" 20 "), {}, 0, QStringLiteral(" 706 "), QStringLiteral(" ")},
                                                                {QStringLiteral("OLD"), {}, 0, {}, QStringLiteral("607")},
                                                                {QStringLiteral(" "), {}, 0, QStringLiteral("708"), {}}});
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM FAMILLES_COMPTA")), 2);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM FAMILLES_COMPTA WHERE CODE_TVA = '20' AND COMPTE_ACHAT IS NULL")), 1);
    // An inactive code shows while it holds accounts.
    EXPECT_EQ(TxFamillesArticle::Comptes(QStringLiteral("A")).size(), 2);

    // Blank accounts remove the code's row.
    TxFamillesArticle::EnregistrerComptes(QStringLiteral("A"), {{QStringLiteral("20"), {}, 0, QStringLiteral("706"), {}},
                                                                {QStringLiteral("OLD"), {}, 0, {}, {}}});
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM FAMILLES_COMPTA")), 1);
    // OLD is inactive and has just lost its accounts, so it leaves the list; 20 remains.
    EXPECT_EQ(TxFamillesArticle::Comptes(QStringLiteral("A")).size(), 1);

    // Too long for the imposed length: refused, the previous accounts stay.
    TxPreferences::Ecrire(QStringLiteral("COMPTA.LONGUEUR_IMPOSEE"), QStringLiteral("OUI"));
    TxPreferences::Ecrire(QStringLiteral("COMPTA.LONGUEUR_TIERS"), QStringLiteral("6"));
    // The purchase account has 7 characters where 6 are imposed. The whole call fails, including
    // the sales account 706, which would have been accepted.
    EXPECT_EQ(Refus([] {
                  TxFamillesArticle::EnregistrerComptes(QStringLiteral("A"), {{QStringLiteral("20"), {}, 0, QStringLiteral("706"), QStringLiteral("6070000")}});
              }),
              QStringLiteral("TVA 20, le compte d'achat 6070000 fait 7 caractères : le dossier impose 6 caractères à tous "
                             "les comptes (Administration ▸ Comptabilité)."));
    // Still 706 and not 706000: accounts stored before the length was imposed are not touched by
    // the refused save.
    EXPECT_EQ(Valeur(QStringLiteral("SELECT COMPTE_VENTE FROM FAMILLES_COMPTA")), QStringLiteral("706"));
    TxFamillesArticle::EnregistrerComptes(QStringLiteral("A"), {{QStringLiteral("20"), {}, 0, QStringLiteral("706"), QStringLiteral("607")}});
    // Accounts that are too short are filled with zeros on the right: 706 becomes 706000 and 607
    // becomes 607000.
    EXPECT_EQ(Valeur(QStringLiteral("SELECT COMPTE_VENTE || '/' || COMPTE_ACHAT FROM FAMILLES_COMPTA")), QStringLiteral("706000/607000"));
}

TEST_F(Familles, FamilleArticleParDefautEtEnregistree)
{
    // An unknown code is no error: it gives a record with usable defaults, and Existant false
    // tells it apart.
    const TxFamilleArticle inconnue = TxFamillesArticle::Lire(QStringLiteral("ZZ"));
    EXPECT_FALSE(inconnue.Existant);
    EXPECT_EQ(inconnue.Niveau, 1);
    EXPECT_TRUE(inconnue.GestionStock);
    EXPECT_EQ(inconnue.CoeffFacturation, 1.0);

    TxFamilleArticle f = TxFamillesArticle::Nouveau();
    f.Code = QStringLiteral(" PNEU ");
    f.Libelle = QStringLiteral(" Pneumatiques ");
    // The level and the invoicing coefficient are set to 0 here and must read back as 1, the same
    // as the defaults above.
    f.Niveau = 0;
    f.CoeffFacturation = 0;
    f.Coefficient = 1.8;
    f.Valorisation = QStringLiteral("  ");
    f.GestionStock = false;
    EXPECT_EQ(TxFamillesArticle::Enregistrer(f), QStringLiteral("PNEU"));
    EXPECT_TRUE(f.Existant);
    TxFamilleArticle lu = TxFamillesArticle::Lire(QStringLiteral("pneu").toUpper());
    EXPECT_EQ(lu.Libelle, QStringLiteral("Pneumatiques"));
    EXPECT_EQ(lu.Niveau, 1);
    EXPECT_EQ(lu.CoeffFacturation, 1.0);
    EXPECT_EQ(lu.Coefficient, 1.8);
    EXPECT_FALSE(lu.GestionStock);
    EXPECT_FALSE(lu.ModifieLe.EstVide());
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM FAMILLES_ARTICLE WHERE VALORISATION IS NULL")), 1);

    Ecrire(QStringLiteral("INSERT INTO ARTICLES (FAMILLE) VALUES ('PNEU')"));
    EXPECT_EQ(TxFamillesArticle::NbUtilisations(QStringLiteral(" PNEU ")), 1);
    // The pick list follows the save.
    EXPECT_EQ(Codes(TxReferences::FamillesArticle()), QStringLiteral("PNEU"));
    // One article uses the family, and the delete goes through all the same: NbUtilisations
    // informs the caller and does not block.
    TxFamillesArticle::Supprimer(QStringLiteral("PNEU"));
    EXPECT_FALSE(TxFamillesArticle::Existe(QStringLiteral("PNEU")));
    EXPECT_EQ(Codes(TxReferences::FamillesArticle()), QString());

    // Saving over a family deleted meanwhile.
    EXPECT_EQ(Refus([&] { TxFamillesArticle::Enregistrer(lu); }), QStringLiteral("La famille n'a pas pu être enregistrée."));
}

TEST_F(Familles, FamilleClientEtSesClients)
{
    Ecrire(QStringLiteral("INSERT INTO TYPES_TARIF (CODE, LIBELLE) VALUES ('PRO', 'Professionnels')"));
    TxFamilleClient f = TxFamillesClient::Nouveau();
    f.Code = QStringLiteral("GAR");
    f.Libelle = QStringLiteral("Garages");
    f.TypeTarif = QStringLiteral(" PRO ");
    f.FraisFacturation = Monnaie::DepuisDouble(2.5);
    f.UneFactureParBl = true;
    TxFamillesClient::Enregistrer(f);
    TxFamilleClient lu = TxFamillesClient::Lire(QStringLiteral("GAR"));
    EXPECT_TRUE(lu.Existant);
    EXPECT_EQ(lu.TypeTarif, QStringLiteral("PRO"));
    EXPECT_EQ(lu.FraisFacturation, Monnaie::DepuisDouble(2.5));
    // No representative is 0 in the record and NULL in the table.
    EXPECT_EQ(lu.IdRepresentant, 0);
    EXPECT_TRUE(lu.UneFactureParBl);
    EXPECT_FALSE(lu.UneFactureParCde);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM FAMILLES_CLIENT WHERE ID_REPRESENTANT IS NULL AND SECTEUR_GEO IS NULL")), 1);

    Connexion().DansTransaction([] {
        // The addresses are in FR, a country of the model.
        int n = 0;
        // The codes are inserted out of order, so that getting C1 first shows a sort and not the
        // order of insertion. The first one, C2, gets country FR and the others get XX.
        for (const char* code : {"C2", "C1", "C3"}) {
            // RETURNING gives back the new id, which the client and address rows below need.
            auto q = Connexion().Requete(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES (?, 'CLIENT') RETURNING ID_TIERS"));
            q->LierPositions({QString::fromLatin1(code)});
            q->Executer();
            const int id = q->Champ(0).Entier();
            Connexion().Executer(QStringLiteral("INSERT INTO TIERS_CLIENT (ID_TIERS, FAMILLE) VALUES (?, 'GAR')"), {id});
            Connexion().Executer(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, ADRESSE, VILLE, PAYS, FACTURATION_PRINCIPALE) "
                                                "VALUES (?, ?, ?, ' Lyon ', ?, TRUE)"),
                                 {id, QStringLiteral("Garage %1").arg(QLatin1String(code)), QStringLiteral(" 1 rue Haute\r\nBâtiment B"),
                                  n++ == 0 ? QStringLiteral("FR") : QStringLiteral("XX")});
        }
    });
    EXPECT_EQ(TxFamillesClient::NbUtilisations(QStringLiteral("GAR")), 3);
    const QVector<TxClientDeFamille> deux = TxFamillesClient::Clients(QStringLiteral("GAR"), 2);
    ASSERT_EQ(deux.size(), 2);
    EXPECT_EQ(deux[0].Code, QStringLiteral("C1"));
    // The stored address has two lines and spaces around it; the list keeps the first line,
    // trimmed.
    EXPECT_EQ(deux[0].Adresse, QStringLiteral("1 rue Haute"));
    EXPECT_EQ(deux[0].Ville, QStringLiteral("Lyon"));
    // A country code without a row shows as the code itself, while FR shows as the country's name.
    EXPECT_EQ(deux[0].Pays, QStringLiteral("XX"));
    EXPECT_EQ(deux[1].Pays, QStringLiteral("France"));
    // A limit of 0 is raised to 1, so one client comes back instead of none.
    EXPECT_EQ(TxFamillesClient::Clients(QStringLiteral("GAR"), 0).size(), 1);
    // A blank family code matches no client.
    EXPECT_TRUE(TxFamillesClient::Clients(QStringLiteral("  "), 5).isEmpty());

    // A price type that a family uses stays.
    EXPECT_ANY_THROW(Ecrire(QStringLiteral("DELETE FROM TYPES_TARIF WHERE CODE = 'PRO'")));
}

} // namespace
