/*
 * Checks the word search on clients and suppliers, from the typed text to the rows found. Mots
 * cuts and sorts the text, SousRequete turns the words into a subquery of ids, and SqlParMots
 * joins that subquery into an existing list query. SqlClients, SqlFournisseurs and SqlChoix go
 * through to a statement ready to run. An empty string is the common answer when the search cannot
 * be used, and for clients and suppliers also when it finds nobody.
 */
#include "data/reference/Clients.h"
#include "data/reference/Fournisseurs.h"
#include "data/reference/MotsArticles.h"
#include "data/reference/MotsTiers.h"
#include "tests/data/reference/ReferencesDeTest.h"
#include "tests/support/BaseDeTest.h"

using namespace zov;
using namespace zov::test;

namespace {

// Stands in for the subquery of ids, since the rewriting only copies its text and never looks
// inside.
const QString Ids = QStringLiteral("(SELECT M.ID_TIERS FROM TIERS_MOTS M)");

TEST(RechercheParMots, ReecritureDeLaRequeteDeListe)
{
    struct Cas {
        const char* sql;
        const char* alias;
        const char* attendu; // "" : not rewritten
    };
    // The ids are joined just before the list's own view, and the old filter goes: replaced by 1 =
    // 1 when it is alone after WHERE, removed together with its AND otherwise, which leaves the
    // double space before ORDER BY. Case, tabs and line ends do not matter. After an OR the query
    // is left alone, because a join narrows all the rows and would lose those admitted by the
    // other side. A second :F is also refused, as it would remain without a value.
    const Cas cas[] = {
        {"SELECT V.CODE FROM V_CLIENTS V WHERE (V.ID_TIERS IN (:F)) ORDER BY V.CODE", "V",
         "SELECT V.CODE FROM #IDS# XM JOIN V_CLIENTS V ON V.ID_TIERS = XM.ID_TIERS WHERE 1 = 1 ORDER BY V.CODE"},
        {"SELECT V.CODE FROM V_CLIENTS V\r\nwhere\t(V.ID_TIERS IN (:F))", " V ",
         "SELECT V.CODE FROM #IDS# XM JOIN V_CLIENTS V ON V.ID_TIERS = XM.ID_TIERS\r\nwhere\t1 = 1"},
        {"SELECT V.CODE FROM V_CLIENTS V LEFT JOIN PAYS P ON P.CODE = V.PAYS WHERE V.ACTIF and (V.ID_TIERS IN (:F)) ORDER BY 1", "V",
         "SELECT V.CODE FROM #IDS# XM JOIN V_CLIENTS V ON V.ID_TIERS = XM.ID_TIERS LEFT JOIN PAYS P ON P.CODE = V.PAYS "
         "WHERE V.ACTIF  ORDER BY 1"},
        {"SELECT V.CODE FROM V_CLIENTS V WHERE V.ACTIF OR (V.ID_TIERS IN (:F))", "V", ""},
        {"SELECT V.CODE FROM V_CLIENTS V WHERE V.ACTIF ANDX (V.ID_TIERS IN (:F))", "V", ""},
        {"SELECT C.CODE FROM V_CLIENTS C WHERE (C.ID_TIERS IN (:F))", "V", ""},
        {"SELECT V.CODE FROM V_CLIENTS V WHERE V.ACTIF", "V", ""},
        {"SELECT V.CODE FROM V_CLIENTS V WHERE (V.ID_TIERS IN (:F)) AND (V.CODE = :F)", "V", ""},
        {"SELECT V.CODE FROM V_CLIENTS V WHERE (V.ID_TIERS IN (:F))", "  ", ""},
        {"SELECT V.CODE FROM V_CLIENTS V WHERE V.ID_TIERS = :F", "V", ""},
    };
    for (const Cas& c : cas) {
        // The marker keeps the expected texts short; an empty expectation has none and stays
        // empty.
        const QString attendu = QString::fromLatin1(c.attendu).replace(QStringLiteral("#IDS#"), Ids);
        EXPECT_EQ(TxMotsArticles::SqlParMots(Ids, QString::fromLatin1(c.sql), QString::fromLatin1(c.alias),
                                             QStringLiteral("ID_TIERS")),
                  attendu)
            << c.sql;
    }
    // A blank subquery or an empty id column gives an empty result even for a list that can be
    // rewritten.
    EXPECT_EQ(TxMotsArticles::SqlParMots(QStringLiteral(" "), QString::fromLatin1(cas[0].sql), QStringLiteral("V"),
                                         QStringLiteral("ID_TIERS")),
              QString());
    EXPECT_EQ(TxMotsArticles::SqlParMots(Ids, QString::fromLatin1(cas[0].sql), QStringLiteral("V"), QString()), QString());
}

TEST(RechercheParMots, TableDesMotsEnLitteraux)
{
    EXPECT_EQ(TxMotsTiers::SousRequete({}), QString());
    // The words are written into the statement as literals, so an apostrophe has to be doubled or
    // it would end the string early.
    const QString s = TxMotsTiers::SousRequete({QStringLiteral("O'BRIEN"), QStringLiteral("GA")});
    EXPECT_EQ(s, QStringLiteral("(SELECT DISTINCT M.ID_TIERS FROM TIERS_MOTS M WHERE M.MOT STARTING WITH 'O''BRIEN' "
                                "AND EXISTS (SELECT 1 FROM TIERS_MOTS M1 WHERE M1.ID_TIERS = M.ID_TIERS "
                                "AND M1.MOT STARTING WITH 'GA'))"));
}

class MotsTiers : public TestBase {
protected:
    static int32_t Client(const char* nom, const char* ville, bool actif = true, bool principale = true)
    {
        TxFicheClient c = TxClients::Nouveau();
        c.Adresses[0].Nom = QString::fromUtf8(nom);
        c.Adresses[0].Ville = QString::fromUtf8(ville);
        c.Adresses[0].Pays = QStringLiteral("FR");
        // When false, the address still has its name and town, but the client has no main
        // invoicing address to show in the results.
        c.Adresses[0].FacturationPrincipale = principale;
        c.Actif = actif;
        TxContactTiers k;
        // Clears the contact before filling it, so that the fields not set below start from a
        // known state.
        k.Vider();
        k.Nom = QStringLiteral("Accueil");
        k.Telephone = QStringLiteral("04 00 00 00 01");
        k.Portable = QStringLiteral("06 00 00 00 01");
        c.Contacts = {k};
        return TxClients::Enregistrer(c);
    }

    // Every row of a statement, columns joined by "|".
    static QStringList Lignes(const QString& sql)
    {
        // Empty columns keep their separators, so two bars side by side show a missing value.
        QStringList r;
        auto q = Connexion().Requete(sql);
        for (q->Ouvrir(); !q->Eof(); q->Suivant()) {
            QStringList l;
            for (int i = 0; i < q->NbChamps(); ++i)
                l << q->Champ(i).Texte();
            r << l.join(u'|');
        }
        return r;
    }
};

TEST_P(MotsTiers, MotsDuTexteTape)
{
    struct Cas {
        const char* texte;
        QStringList attendus;
    };
    // Words come out in capitals without accents, once each, longest first and then in
    // alphabetical order. A single letter is kept beside a longer word, as L after ATELIER, but a
    // text made only of single letters gives nothing. Apostrophes, control characters, the
    // no-break space and emoji all separate words.
    const Cas cas[] = {
        {"a b", {}},
        {"   ", {}},
        {"Dupont dupont DUPONT gar", {"DUPONT", "GAR"}},
        {"BB aa Éric l'Atelier", {"ATELIER", "ERIC", "AA", "BB", "L"}},
        {"o'brien", {"BRIEN", "O"}},
        {"\x01" "dupont\u00a0gar\U0001F600age\x7f", {"DUPONT", "AGE", "GAR"}},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(TxMotsArticles::Mots(QString::fromUtf8(c.texte)), c.attendus) << c.texte;
    // Cut to 40 before the repeats go; only the first 250 characters count.
    EXPECT_EQ(TxMotsArticles::Mots(QString(45, u'a') + u' ' + QString(41, u'a') + QStringLiteral(" zz")),
              QStringList({QString(40, u'A'), QStringLiteral("ZZ")}));
    // After 248 spaces only two characters remain within the 250, so "abcdef" is cut to AB.
    EXPECT_EQ(TxMotsArticles::Mots(QString(248, u' ') + QStringLiteral("abcdef")), QStringList({QStringLiteral("AB")}));
}

TEST_P(MotsTiers, ClientsTrouvesParLeDebutDeLeursMots)
{
    const int32_t garage = Client("Garage Dupont", "Lyon");
    // Inactive, so it must never come out, even when its words match exactly.
    Client("Dupont Gaston", "Lyon", false);
    Client("Carrosserie Durand", "Évry");
    const int32_t sansPrincipale = Client("Atelier Sans Facturation", "Nantes", true, false);

    const QString sql = TxMotsTiers::SqlClients(QStringLiteral("dupont gar"), QString());
    ASSERT_FALSE(sql.isEmpty());
    // The code is given when the client is saved, so it is read back rather than assumed.
    const QString code = Valeur(QStringLiteral("SELECT CODE FROM TIERS WHERE ID_TIERS = ?"), {garage});
    // The country code FR is shown by its name, and both phone numbers come from the contact.
    EXPECT_EQ(Lignes(sql), QStringList({QStringLiteral("%1|%2|Garage Dupont|Lyon|France|04 00 00 00 01|06 00 00 00 01")
                                            .arg(garage)
                                            .arg(code)}));
    EXPECT_EQ(TxMotsTiers::SqlClients(QStringLiteral("dupont gaston"), QString()), QString()); // inactive only
    EXPECT_EQ(TxMotsTiers::SqlClients(QStringLiteral("zzz"), QString()), QString());
    EXPECT_EQ(TxMotsTiers::SqlClients(QStringLiteral("a b"), QString()), QString());
    EXPECT_EQ(Lignes(TxMotsTiers::SqlClients(QStringLiteral("evry"), QString())).size(), 1);
    // A filter the database rejects gives an empty string; the error does not reach the caller.
    EXPECT_EQ(TxMotsTiers::SqlClients(QStringLiteral("dupont"), QStringLiteral("COLONNE_ABSENTE = 1")), QString());
    // The extra condition is added to the word search: the same word finds clients with one filter
    // and none with the other.
    EXPECT_FALSE(TxMotsTiers::SqlClients(QStringLiteral("dupont"), QStringLiteral("C.FAMILLE IS NULL")).isEmpty());
    EXPECT_EQ(TxMotsTiers::SqlClients(QStringLiteral("dupont"), QStringLiteral("C.FAMILLE = 'AUCUNE'")), QString());

    // The town is indexed even though the address is not the main invoicing one, so the client is
    // found but its name and town columns are empty.
    const QStringList seul = Lignes(TxMotsTiers::SqlClients(QStringLiteral("nantes"), QString()));
    ASSERT_EQ(seul.size(), 1);
    EXPECT_TRUE(seul[0].startsWith(QStringLiteral("%1|CLI").arg(sansPrincipale)));
    EXPECT_TRUE(seul[0].contains(QLatin1String("||"))); // no name, no town

    // The index follows the records.
    TxFicheClient c = TxClients::Lire(garage);
    c.Adresses[0].Nom = QStringLiteral("Garage Martin");
    TxClients::Enregistrer(c);
    // Renaming must remove the old words as well as add the new ones: DUPONT no longer leads here,
    // while "mart" finds MARTIN.
    EXPECT_EQ(TxMotsTiers::SqlClients(QStringLiteral("dupont gar"), QString()), QString());
    EXPECT_FALSE(TxMotsTiers::SqlClients(QStringLiteral("mart"), QString()).isEmpty());
}

TEST_P(MotsTiers, FournisseursEtListeDeChoixReecrite)
{
    TxFicheTiers f;
    TxExtFournisseur e;
    // Nouveau prepares both objects and Enregistrer takes them together, so they have to stay a
    // pair.
    TxFournisseurs::Nouveau(f, e);
    f.Adresses[0].Nom = QStringLiteral("Pièces Auto Rhône");
    f.Adresses[0].Ville = QStringLiteral("Vienne");
    // A country code with no name in the table: the result shows the code itself, where FR gave
    // "France".
    f.Adresses[0].Pays = QStringLiteral("XX");
    const int32_t id = TxFournisseurs::Enregistrer(f, e);
    const QStringList lignes = Lignes(TxMotsTiers::SqlFournisseurs(QStringLiteral("pieces rho"), QString()));
    // No contact was added, so the two phone columns at the end are empty.
    EXPECT_EQ(lignes, QStringList({QStringLiteral("%1|FOU0000001|Pièces Auto Rhône|Vienne|XX||").arg(id)}));
    EXPECT_EQ(TxMotsTiers::SqlFournisseurs(QStringLiteral("pieces"), QStringLiteral("V.CODE = 'AUTRE'")), QString());

    const int32_t client = Client("Garage O'Brien", "Lyon");
    // Here :F appears three times, but inside one parenthesised group after AND. The ORs are
    // internal to that group, so the whole of it can give way to the join.
    const QString choix = QStringLiteral(
        "SELECT V.ID_TIERS, V.CODE, V.NOM, V.VILLE, V.CODE_POSTAL FROM V_CLIENTS V WHERE V.ACTIF AND "
        "(UPPER(V.CODE) LIKE CAST(:F AS VARCHAR(250)) OR UPPER(V.NOM) LIKE CAST(:F AS VARCHAR(250)) "
        "OR UPPER(V.VILLE) LIKE CAST(:F AS VARCHAR(250))) ORDER BY V.NOM");
    const QString reecrit = TxMotsTiers::SqlChoix(QStringLiteral("o'brien gar"), choix, QStringLiteral("V"));
    ASSERT_FALSE(reecrit.isEmpty());
    // A :F left behind would make the statement need a parameter, and Lignes runs it without
    // binding one.
    EXPECT_FALSE(reecrit.contains(QLatin1String(":F")));
    const QStringList trouves = Lignes(reecrit);
    ASSERT_EQ(trouves.size(), 1);
    EXPECT_TRUE(trouves[0].startsWith(QStringLiteral("%1|").arg(client)));
    // One letter is not enough to search by words, so the choice list is not rewritten.
    EXPECT_EQ(TxMotsTiers::SqlChoix(QStringLiteral("a"), choix, QStringLiteral("V")), QString());
}

ZOV_INSTANCIER_MODES(MotsTiers);

} // namespace
