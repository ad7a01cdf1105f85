/*
 * Builds small stock tables by hand, runs the SQL text returned by SqlSituationStock on them and
 * compares the rows, joined into strings, with expected lists. The form without a date reads the
 * quantities held in STOCK; the form with a date goes back to MOUVEMENTS_STOCK and gives the
 * levels of that evening. Rows are inserted directly rather than through the movement procedure,
 * so the tables can disagree on purpose and show which one a figure came from. The statements end
 * on their WHERE clause, and the tests append their own AND or ORDER BY to it. The last part holds
 * the lighter key statement to the same rows and values as the full one.
 */
#include "data/catalogue/Situation.h"

#include "tests/data/reference/ReferencesDeTest.h"
#include "tests/support/BaseDeTest.h"

using namespace zov;
using namespace zov::test;

namespace {

class SituationStock : public TestBaseEmbarquee {
protected:
    // The SQL must be an INSERT with a RETURNING clause whose first column is the new id. The id
    // is read inside the lambda, while the query and its transaction are still alive. The values
    // follow the order of the question marks, and the list is empty when there are none.
    static int32_t Inserer(const QString& sql, const QVariantList& valeurs)
    {
        int32_t id = 0;
        Connexion().DansTransaction([&] {
            auto q = Connexion().Requete(sql);
            q->LierPositions(valeurs);
            q->Executer();
            id = q->Champ(0).Entier();
        });
        return id;
    }
    // Average cost and last purchase price are separate arguments so that a test can make them
    // differ: the stock value then tells which one the article's VALORISATION selected.
    static int32_t Article(const char* code, bool gere, double mini, const char* valorisation, double pamp, double pa)
    {
        return Inserer(QStringLiteral("INSERT INTO ARTICLES (CODE, LIBELLE, GESTION_STOCK, STOCK_MINIMUM, VALORISATION, "
                                      "PAMP, DERNIER_PRIX_ACHAT) VALUES (?, ?, ?, ?, ?, ?, ?) RETURNING ID_ARTICLE"),
                       {QString::fromLatin1(code), QStringLiteral("Article ") + QLatin1String(code), gere, mini,
                        QString::fromLatin1(valorisation), pamp, pa});
    }
};

TEST_F(SituationStock, AujourdhuiAlertesEtValeurs)
{
    const int32_t d1 = Inserer(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE) VALUES ('D1', 'Atelier') RETURNING ID_DEPOT"), {});
    const int32_t d2 = Inserer(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE) VALUES ('D2', 'Réserve') RETURNING ID_DEPOT"), {});
    const int32_t a1 = Article("A1", true, 0, "PAMP", 1, 1);
    // Worth 2.5 by average cost against 9 by last price: 6 in stock must show 15, not 54.
    const int32_t a2 = Article("A2", true, 5, "PAMP", 2.5, 9);
    // Valued by last purchase price: 20 x 1.234 = 24.68, where the average cost of 9 would give
    // 180.
    const int32_t a3 = Article("A3", true, 1, "DERPA", 9, 1.234);
    const int32_t a4 = Article("A4", false, 0, "PAMP", 1, 1);
    // A null STOCK_MINIMUM leaves the article's own threshold in force, while a 0 written in the
    // depot's row replaces it: A2 shows 5 in D1 and 0 in D2.
    const QString stock = QStringLiteral("INSERT INTO STOCK (ID_ARTICLE, ID_DEPOT, STOCK_PHYSIQUE, STOCK_MINIMUM, STOCK_MAXIMUM, "
                                         "RESERVE_CLIENT) VALUES (?, ?, ?, ?, ?, ?)");
    Ecrire(stock, {a1, d1, -2, 10, QVariant(), 0});         // negative, also under its minimum
    Ecrire(stock, {a2, d1, 6, QVariant(), QVariant(), 2});  // available 4 under the article's 5
    Ecrire(stock, {a2, d2, 6, 0, QVariant(), 0});           // a threshold of 0 never alerts
    Ecrire(stock, {a3, d2, 20, QVariant(), 10, 0});         // above the depot's maximum
    Ecrire(stock, {a4, d1, -5, QVariant(), QVariant(), 0}); // stock not managed: not listed

    // Only a valid movement of the same article, depot and range lines dates the row.
    Ecrire(QStringLiteral("INSERT INTO MOTIFS_MOUVEMENT (CODE) VALUES ('ESSAI')"));
    const QString mouvement = QStringLiteral("INSERT INTO MOUVEMENTS_STOCK (ID_ARTICLE, ID_DEPOT, TYPE_MVT, SENS, MOTIF, "
                                             "DATE_MVT, QUANTITE, ETAT) VALUES (?, ?, 'ENTREE', 1, 'ESSAI', ?, 1, ?)");
    // The two movements after this one are later, one cancelled and one in the other depot, so a
    // lost condition on state or depot would show an April date instead of this one.
    Ecrire(mouvement, {a3, d2, QStringLiteral("2025-03-31 23:59:59"), QStringLiteral("VALIDE")});
    Ecrire(mouvement, {a3, d2, QStringLiteral("2025-04-02 08:00:00"), QStringLiteral("ANNULE")});
    Ecrire(mouvement, {a3, d1, QStringLiteral("2025-04-03 08:00:00"), QStringLiteral("VALIDE")});

    // The apostrophe in the second label checks that labels are escaped when they become SQL
    // literals; the text has to come back unchanged in ALERTE.
    const QString sql = SqlSituationStock(QStringLiteral("Négatif"), QStringLiteral("Sous l'minimum"),
                                          QStringLiteral("Au-dessus"));
    // Callers extend the statement by plain concatenation, so nothing may follow this condition.
    EXPECT_TRUE(sql.endsWith(" WHERE A.GESTION_STOCK"));
    auto q = Connexion().Requete(sql + QStringLiteral(" ORDER BY A.CODE, D.CODE"));
    QStringList lignes;
    bool sansGamme = true;
    QString dernier;
    for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
        sansGamme = sansGamme && q->Champ("GAMME").EstNull();
        // A row without a movement has a null date, which formats as an empty string; the
        // separator keeps its place visible in the result.
        dernier += q->Champ("DERNIER_MVT").Date().VersDateHeure().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u'|';
        lignes << QStringLiteral("%1 %2 %3 %4 %5 %6 [%7]")
                      .arg(q->Champ("ARTICLE").Texte(), q->Champ("DEPOT").Texte())
                      .arg(q->Champ("PHYSIQUE").Double())
                      .arg(q->Champ("DISPONIBLE").Double())
                      .arg(q->Champ("VALEUR").Devise().Texte())
                      .arg(q->Champ("MINI").EstNull() ? QStringLiteral("-") : QString::number(q->Champ("MINI").Double()))
                      .arg(q->Champ("ALERTE").Texte());
    }
    // A1 is both negative and under its minimum of 10, and the negative label wins. A2 in D1 has 6
    // - 2 reserved = 4 available, under 5, although its physical 6 is not. A4 is missing because
    // its stock is not managed.
    EXPECT_EQ(lignes, QStringList({"A1 D1 -2 -2 -2 10 [Négatif]", "A2 D1 6 4 15 5 [Sous l'minimum]", "A2 D2 6 6 15 0 []",
                                   "A3 D2 20 20 24.68 1 [Au-dessus]"}));
    EXPECT_TRUE(sansGamme);
    // Three empty dates, then the one of A3 in D2, in the order of the rows above.
    EXPECT_EQ(dernier, "|||2025-03-31 23:59:59|");
}

TEST_F(SituationStock, UnSoirPasseRelitLesMouvements)
{
    const int32_t d1 = Inserer(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE) VALUES ('D1', 'Atelier') RETURNING ID_DEPOT"), {});
    const int32_t d2 = Inserer(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE) VALUES ('D2', 'Réserve') RETURNING ID_DEPOT"), {});
    // The costs on the articles differ from those on the movements below, so an evening value
    // computed from today's cost would be noticed.
    const int32_t a1 = Article("A1", true, 0, "PAMP", 7, 7);
    const int32_t a2 = Article("A2", true, 0, "DERPA", 7, 2);
    const int32_t a3 = Article("A3", true, 3, "PAMP", 1, 1);
    const int32_t a4 = Article("A4", false, 0, "PAMP", 1, 1);
    const int32_t g = Inserer(QStringLiteral("INSERT INTO GAMMES (CODE, NOM) VALUES ('T', 'Taille') RETURNING ID_GAMME"), {});
    const int32_t t35 =
        Inserer(QStringLiteral("INSERT INTO GAMMES_LIGNES (ID_GAMME, CODE, NOM) VALUES (?, '35', '35') RETURNING ID_LIGNE_GAMME"), {g});
    // Each row claims 99 in stock and 5 reserved. None of the movements leads to 99, so that
    // figure in the evening list would mean STOCK was read in place of the history.
    const QString stock = QStringLiteral("INSERT INTO STOCK (ID_ARTICLE, ID_DEPOT, ID_LIGNE_GAMME_1, STOCK_PHYSIQUE, STOCK_MINIMUM, "
                                         "RESERVE_CLIENT) VALUES (?, ?, ?, 99, ?, 5)");
    Ecrire(stock, {a1, d1, QVariant(), QVariant()});
    Ecrire(stock, {a1, d1, t35, QVariant()}); // a combination: its own movements only
    Ecrire(stock, {a1, d2, QVariant(), QVariant()}); // no movement that evening
    Ecrire(stock, {a2, d1, QVariant(), QVariant()});
    Ecrire(stock, {a3, d1, QVariant(), QVariant()}); // negative, also under the article's minimum
    Ecrire(stock, {a3, d2, QVariant(), 0});          // 1 under the article's 3, but 0 never alerts
    Ecrire(stock, {a4, d1, QVariant(), QVariant()});
    // Leaves one ESSAI reason whether or not the code is already there; the movements refer to it.
    Ecrire(QStringLiteral("UPDATE OR INSERT INTO MOTIFS_MOUVEMENT (CODE) VALUES ('ESSAI') MATCHING (CODE)"));
    const QString mouvement = QStringLiteral(
        "INSERT INTO MOUVEMENTS_STOCK (ID_ARTICLE, ID_DEPOT, ID_LIGNE_GAMME_1, TYPE_MVT, SENS, MOTIF, DATE_MVT, QUANTITE, "
        "ETAT, STOCK_APRES, PAMP_APRES) VALUES (?, ?, ?, 'ENTREE', 1, 'ESSAI', ?, 1, ?, ?, ?)");
    // Quantity is 1 in each movement while the level after it is chosen freely. The statement must
    // therefore take STOCK_APRES of the last movement: adding up quantities for A1 in D1 would
    // give 3 that evening instead of 6.
    const auto m = [&](int32_t a, int32_t d, const QVariant& g1, const char* quand, const char* etat, double apres, double pamp) {
        Ecrire(mouvement, {a, d, g1, QString::fromLatin1(quand), QString::fromLatin1(etat), apres, pamp});
    };
    m(a1, d1, QVariant(), "2025-04-01 10:00:00", "VALIDE", 4, 2);
    m(a1, d1, QVariant(), "2025-04-01 23:59:59", "VALIDE", 5, 2.5); // the day's last second counts
    m(a1, d1, QVariant(), "2025-04-01 23:59:59", "VALIDE", 6, 3);   // same time, higher id: this one
    m(a1, d1, QVariant(), "2025-04-02 00:00:00", "VALIDE", 50, 9);  // the next day does not
    // Inserted after the rows above but cancelled, and earlier in the day than the last valid one:
    // its 70 must not appear.
    m(a1, d1, QVariant(), "2025-04-01 12:00:00", "ANNULE", 70, 9);
    // This combination has its own level, 2, but not its own cost: the article's latest cost that
    // evening is 3, so its value is 2 x 3 = 6 rather than 2 x 1.
    m(a1, d1, t35, "2025-04-01 08:00:00", "VALIDE", 2, 1);
    m(a2, d1, QVariant(), "2025-04-01 09:00:00", "VALIDE", 10, 1.5);
    m(a3, d1, QVariant(), "2025-04-01 09:00:00", "VALIDE", -1, 1);
    m(a3, d2, QVariant(), "2025-04-01 09:00:00", "VALIDE", 1, 1);
    m(a4, d1, QVariant(), "2025-04-01 09:00:00", "VALIDE", 1, 1);

    // The hour given, 15, does not cut the day short: movements at 23:59:59 still count.
    const QString sql = SqlSituationStock(DateHeure::Depuis(2025, 4, 1, 15), QStringLiteral("Négatif"), QStringLiteral("Sous"),
                                          QStringLiteral("Au-dessus"));
    EXPECT_TRUE(sql.endsWith(" WHERE A.GESTION_STOCK"));
    EXPECT_FALSE(sql.contains(QStringLiteral("LATERAL")));
    // The row without a range line comes before the combination of the same article and depot,
    // which makes the order of the two A1 D1 rows certain.
    auto q = Connexion().Requete(sql + QStringLiteral(" ORDER BY A.CODE, D.CODE, S.ID_LIGNE_GAMME_1 NULLS FIRST"));
    QStringList lignes;
    for (bool l = q->Ouvrir(); l; l = q->Suivant())
        lignes << QStringLiteral("%1 %2%3 %4 pamp %5 val %6 res %7 dpa %8 [%9] %10")
                      .arg(q->Champ("ARTICLE").Texte(), q->Champ("DEPOT").Texte(),
                           q->Champ("GAMME").EstNull() ? QString() : u'/' + q->Champ("GAMME").Texte())
                      .arg(q->Champ("PHYSIQUE").Double())
                      .arg(q->Champ("PAMP").Double())
                      .arg(q->Champ("VALEUR").Devise().Texte())
                      .arg(q->Champ("RESERVE").EstNull() ? QStringLiteral("-") : QStringLiteral("?"))
                      .arg(q->Champ("DERNIER_PA").EstNull() ? QStringLiteral("-") : QStringLiteral("?"))
                      .arg(q->Champ("ALERTE").Texte(),
                           q->Champ("DERNIER_MVT").Date().VersDateHeure().toString(QStringLiteral("dd HH:mm:ss")));
    // A1 in D2 has no movement, yet is listed at 0 with the article's cost of 3. A2 is worth 10 x
    // 1.5 = 15 from the movement's average cost, even though it is valued by last price today.
    // Reserve and last purchase price are null, since the evening form does not give today's
    // figures for them.
    EXPECT_EQ(lignes, QStringList({
                          "A1 D1 6 pamp 3 val 18 res - dpa - [] 01 23:59:59",
                          "A1 D1/35 2 pamp 3 val 6 res - dpa - [] 01 08:00:00",
                          "A1 D2 0 pamp 3 val 0 res - dpa - [] ",
                          "A2 D1 10 pamp 1.5 val 15 res - dpa - [] 01 09:00:00",
                          "A3 D1 -1 pamp 1 val -1 res - dpa - [Négatif] 01 09:00:00",
                          "A3 D2 1 pamp 1 val 1 res - dpa - [] 01 09:00:00",
                      }));
    // An article without any movement up to that evening: no cost either.
    auto r = Connexion().Requete(SqlSituationStock(DateHeure::Depuis(2025, 3, 1), QStringLiteral("N"), QStringLiteral("S"),
                                                   QStringLiteral("A")) +
                                 QStringLiteral(" AND A.CODE = 'A1' AND D.CODE = 'D2'"));
    // The STOCK row alone is enough for the article to be listed, even on a date before its first
    // movement.
    ASSERT_TRUE(r->Ouvrir());
    EXPECT_DOUBLE_EQ(r->Champ("PHYSIQUE").Double(), 0);
    EXPECT_DOUBLE_EQ(r->Champ("PAMP").Double(), 0);
    EXPECT_DOUBLE_EQ(r->Champ("VALEUR").Double(), 0);
    EXPECT_TRUE(r->Champ("DERNIER_MVT").EstNull());
    EXPECT_TRUE(r->Champ("RESERVE").EstNull());
    // Today's value of a 'DERPA' article follows its last purchase price.
    auto t = Connexion().Requete(SqlSituationStock(QStringLiteral("N"), QStringLiteral("S"), QStringLiteral("A")) +
                                 QStringLiteral(" AND A.CODE = 'A2'"));
    ASSERT_TRUE(t->Ouvrir());
    // 99 x 2 = 198; the average cost of 7 would give 693.
    EXPECT_EQ(t->Champ("VALEUR").Devise().Texte(), QStringLiteral("198"));

    // The keys' light statement: the same rows with the same light values,
    // today and on an evening, and no movement read.
    EXPECT_FALSE(SqlSituationStockCles().contains(QStringLiteral("MOUVEMENTS_STOCK")));
    // Both statements must expose these column names, as well as ID_STOCK, which the reader below
    // sorts on.
    const QString colonnes = ColonnesSituationStockCles().join(QStringLiteral(", "));
    // Wraps a statement as a subquery and turns each row into one string, so that two statements
    // can be compared as lists. Sorting by ID_STOCK gives both the same order.
    const auto lire = [&](const QString& from) {
        QStringList l;
        auto q = Connexion().Requete(QStringLiteral("SELECT %1 FROM (%2) X ORDER BY ID_STOCK").arg(colonnes, from));
        for (bool ligne = q->Ouvrir(); ligne; ligne = q->Suivant()) {
            QStringList v;
            // Null gets its own mark, otherwise it would compare equal to an empty text.
            for (int k = 0; k < q->NbChamps(); ++k)
                v << (q->Champ(k).EstNull() ? QStringLiteral("<nul>") : q->Champ(k).Texte());
            l << v.join(u'|');
        }
        return l;
    };
    const QStringList legeres = lire(SqlSituationStockCles());
    // Seven STOCK rows were inserted, and the one of A4 is left out because its stock is not
    // managed.
    EXPECT_EQ(legeres.size(), 6);
    // The default DateHeure() stands for today, so the four-argument form is checked with and
    // without an evening.
    for (const DateHeure soir : {DateHeure(), DateHeure::Depuis(2025, 4, 1)})
        EXPECT_EQ(lire(SqlSituationStock(soir, QStringLiteral("N"), QStringLiteral("S"), QStringLiteral("A"))), legeres)
            << soir.Jours();
}

} // namespace
