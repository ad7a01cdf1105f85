// The stock snapshot a purge takes at its limit: one validated stock-taking
// per depot, the older history removed, later stock unchanged.
#include "data/catalogue/Stocks.h"
#include "maintenance/Purge.h"
#include "tests/support/BaseDeTest.h"

using namespace zov;
using namespace zov::test;

namespace {

// Checks a stock purge by comparing the same stock readings before and after it. The fixture
// creates one article and two depots, then each test posts dated movements through TxStocks, or
// none at all, and runs TxPurge with a limit of 15 March 2024. What the purge reports, the
// stock-takings it posts and the movements that remain are then read back in SQL. The readings
// taken before the purge are the expected values, so they must come first.
class PurgeStock : public TestBaseEmbarquee {
protected:
    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        // Pins today's date, so that the results do not depend on the day the tests run.
        TxPurge::DefinirAujourdhui(QDate(2026, 6, 15));
        FArticle = int32_t(Lire(QStringLiteral("INSERT INTO ARTICLES (CODE, LIBELLE, GESTION_STOCK, VALORISATION, PAMP)"
                                               " VALUES ('VIS', 'Vis', TRUE, 'PAMP', 2) RETURNING ID_ARTICLE")));
        FDepot1 = int32_t(Lire(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE) VALUES ('P1', 'Atelier') RETURNING ID_DEPOT")));
        FDepot2 = int32_t(Lire(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE) VALUES ('P2', 'Réserve') RETURNING ID_DEPOT")));
    }
    void TearDown() override
    {
        // The pinned date is set through a static call and would outlive this fixture; a null date
        // replaces it.
        TxPurge::DefinirAujourdhui(QDate());
        TestBaseEmbarquee::TearDown();
    }
    // Runs an INSERT ... RETURNING inside its own transaction and hands back the first column. The
    // statement must return a row, as the field is read without a check.
    static qint64 Lire(const QString& sql)
    {
        qint64 id = 0;
        Connexion().DansTransaction([&] {
            auto q = Connexion().Requete(sql);
            q->Ouvrir();
            id = q->Champ(0).Entier64();
        });
        return id;
    }
    // The quantity stays positive and the direction carries the sign: sens -1 with 3 posts a
    // SORTIE that lowers the stock by 3. An article of 0 means FArticle.
    void Mouvement(int32_t depot, int sens, double quantite, const QDateTime& quand, int32_t article = 0,
                   const QString& lot = {}, const QString& serie = {})
    {
        TxAppelMouvement a;
        a.NumeroLot = lot;
        a.NumeroSerie = serie;
        a.IdArticle = article ? article : FArticle;
        a.IdDepot = depot;
        a.TypeMvt = sens > 0 ? QStringLiteral("ENTREE") : QStringLiteral("SORTIE");
        a.Sens = sens;
        a.Motif = sens > 0 ? QStringLiteral("ENTREE") : QStringLiteral("SORTIE");
        a.DateMvt = DateHeure::Depuis(quand);
        a.Quantite = quantite;
        Connexion().DansTransaction([&] { TxStocks::Mouvementer(a); });
    }
    // Reads FArticle only, whatever other articles a test moves.
    double StockA(int32_t depot, const QDateTime& quand) const
    {
        return Connexion().ScalaireReel(QStringLiteral("SELECT FN_PHOTO_STOCK(?, ?, NULL, NULL, ?, NULL) FROM RDB$DATABASE"),
                                        {FArticle, depot, quand});
    }
    // The fallback of -1 is no possible count, so a query that yields nothing cannot pass for an
    // expected 0.
    static qint64 Compte(const QString& sql) { return Connexion().ScalaireInt64(sql, {}, -1); }
    static TxParamsPurge Params()
    {
        TxParamsPurge p;
        p.DateLimite = QDate(2024, 3, 15);
        p.Stock = true;
        return p;
    }
    int32_t FArticle = 0;
    int32_t FDepot1 = 0;
    int32_t FDepot2 = 0;
};

TEST_F(PurgeStock, SansMouvementAucunInventaire)
{
    QStringList journal;
    const TxBilanPurge b = TxPurge::Purger(Params(), [&](const QString& t) { journal << t; });
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM INVENTAIRES")), 0);
    // The journal still gets its line when there was nothing to purge, with the nouns in the
    // singular after 0.
    EXPECT_EQ(journal, QStringList{QStringLiteral(
                           "Stock : 0 inventaire de purge posé, 0 mouvement, 0 document et 0 inventaire "
                           "d'avant retirés")});
    EXPECT_EQ(b.NbAutres, 0);
}

// Depot 1 holds 10 - 3 = 7 at the end of the limit day, then 12 on 16 March and 11 from May. Depot
// 2 is back to 4 - 4 = 0 before the limit.
TEST_F(PurgeStock, PhotoALaLimiteEtStockUlterieurInchange)
{
    const QDate j(2024, 3, 15);
    Mouvement(FDepot1, 1, 10, QDateTime(QDate(2024, 1, 10), QTime(9, 0)));
    // This exit and the next entry are one second apart, on either side of the limit, which
    // includes its whole day.
    Mouvement(FDepot1, -1, 3, QDateTime(j, QTime(23, 59, 59)));
    Mouvement(FDepot1, 1, 5, QDateTime(j.addDays(1), QTime(0, 0)));
    Mouvement(FDepot1, -1, 1, QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
    Mouvement(FDepot2, 1, 4, QDateTime(QDate(2024, 2, 1), QTime(9, 0)));
    Mouvement(FDepot2, -1, 4, QDateTime(QDate(2024, 2, 2), QTime(9, 0)));
    // No instant falls before the limit, where the history is removed. The last two lie on either
    // side of the May exit.
    const QList<QDateTime> instants = {QDateTime(j.addDays(1), QTime(0, 0)), QDateTime(QDate(2024, 4, 1), QTime(0, 0)),
                                       QDateTime(QDate(2025, 1, 1), QTime(0, 0))};
    QList<double> avant;
    for (const QDateTime& t : instants)
        avant << StockA(FDepot1, t) << StockA(FDepot2, t);
    const QString sqlStock = QStringLiteral("SELECT LIST(ID_DEPOT || ':' || STOCK_PHYSIQUE) FROM STOCK");
    const QString stockAvant = Connexion().ScalaireChaine(sqlStock, {}, {});

    // The simulation has to run before the real purge, from the same data, for the two reports to
    // be comparable; it must post no stock-taking.
    const TxBilanPurge simule = TxPurge::Simuler(Params());
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM INVENTAIRES")), 0);
    QStringList journal;
    const TxBilanPurge b = TxPurge::Purger(Params(), [&](const QString& t) { journal << t; });
    EXPECT_EQ(simule.Texte(), b.Texte());
    // Two movements per depot up to the limit; those of 16 March and 1 May are not counted.
    EXPECT_EQ(b.Compte(QStringLiteral("STOCK")).Nb, 4);
    // Stops the test here if the size is wrong, since journal[0] is read next.
    ASSERT_EQ(journal.size(), 1);
    EXPECT_EQ(journal[0], QStringLiteral("Stock : 2 inventaires de purge posés, 4 mouvements, 0 document et 0 "
                                         "inventaire d'avant retirés"));
    // One per depot, in depot order, the empty depot's without lines.
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT I.ID_DEPOT, I.ETAT, (SELECT COUNT(*) FROM INVENTAIRES_LIGNES L WHERE L.ID_INVENTAIRE = I.ID_INVENTAIRE)"
        " FROM INVENTAIRES I ORDER BY I.ID_INVENTAIRE"));
    QStringList inventaires;
    for (bool ok = q->Ouvrir(); ok && !q->Eof(); q->Suivant())
        inventaires << QStringLiteral("%1 %2 %3").arg(q->Champ(0).Entier()).arg(q->Champ(1).Texte()).arg(q->Champ(2).Entier());
    EXPECT_EQ(inventaires, (QStringList{QStringLiteral("%1 VALIDE 1").arg(FDepot1), QStringLiteral("%1 VALIDE 0").arg(FDepot2)}));
    QList<double> apres;
    for (const QDateTime& t : instants)
        apres << StockA(FDepot1, t) << StockA(FDepot2, t);
    // Exact equality of doubles holds because the quantities are small whole numbers.
    EXPECT_EQ(apres, avant);
    EXPECT_EQ(Connexion().ScalaireChaine(sqlStock, {}, {}), stockAvant);
    // The movement of 00:00:00 the next day stays; 23:59:59 on the limit went.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM MOUVEMENTS_STOCK WHERE DATE_MVT = '2024-03-16 00:00:00'")), 1);
    // Movements sourced from a stock-taking are set aside, so that only the original exit could be
    // counted. COALESCE keeps rows without a source in the count, as a comparison with NULL would
    // drop them.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM MOUVEMENTS_STOCK WHERE DATE_MVT = '2024-03-15 23:59:59'"
                                    " AND COALESCE(TYPE_DOC_SOURCE, '') <> 'INVENT'")),
              0);
}

// Lots and serial numbers keep their stock once their history is gone.
TEST_F(PurgeStock, LotsEtNumerosDeSerie)
{
    const int32_t parLot = int32_t(Lire(QStringLiteral("INSERT INTO ARTICLES (CODE, LIBELLE, GESTION_STOCK, VALORISATION, PAMP)"
                                                       " VALUES ('HUILE', 'Huile', TRUE, 'LOT', 3) RETURNING ID_ARTICLE")));
    const QDateTime avant(QDate(2024, 1, 10), QTime(9, 0));
    Mouvement(FDepot1, 1, 6, avant, parLot, QStringLiteral("L1"));
    Mouvement(FDepot1, 1, 4, avant, parLot, QStringLiteral("L2"));
    Mouvement(FDepot1, -1, 1, avant.addDays(1), parLot); // an exit the lots do not carry
    Mouvement(FDepot1, 1, 1, avant, 0, {}, QStringLiteral("S-1"));
    Mouvement(FDepot1, 1, 1, avant, 0, {}, QStringLiteral("S-2"));
    Mouvement(FDepot1, 1, 3, avant);
    // Sums signed quantities per article, lot and serial number. Missing lots and numbers read as
    // empty text, and groups that come to zero are left out.
    const auto releve = [&] {
        QStringList r;
        auto q = Connexion().Requete(QStringLiteral(
            "SELECT M.ID_ARTICLE, COALESCE(L.NUMERO_LOT, ''), COALESCE(S.NUMERO_SERIE, ''), SUM(M.SENS * M.QUANTITE)"
            " FROM MOUVEMENTS_STOCK M LEFT JOIN ARTICLES_LOTS L ON L.ID_LOT = M.ID_LOT"
            " LEFT JOIN ARTICLES_SERIES S ON S.ID_SERIE = M.ID_SERIE WHERE M.ETAT = 'VALIDE'"
            " GROUP BY 1, 2, 3 HAVING SUM(M.SENS * M.QUANTITE) <> 0 ORDER BY 1, 2, 3"));
        for (bool ok = q->Ouvrir(); ok && !q->Eof(); q->Suivant())
            r << QStringLiteral("%1/%2/%3=%4").arg(q->Champ(0).Entier()).arg(q->Champ(1).Texte(), q->Champ(2).Texte())
                     .arg(q->Champ(3).Double());
        return r;
    };
    const QStringList attendu = releve();
    // Six groups: L1=6, L2=4 and -1 without a lot for the oil; S-1=1, S-2=1 and 3 without a number
    // for the screws.
    ASSERT_EQ(attendu.size(), 6) << attendu.join(u' ').toStdString();
    TxPurge::Purger(Params(), {});
    EXPECT_EQ(releve(), attendu);
    // Every movement posted here predates the limit, so the equal sums above rest on the
    // stock-taking's own movements alone.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM MOUVEMENTS_STOCK WHERE COALESCE(TYPE_DOC_SOURCE, '') <> 'INVENT'")), 0);
}

} // namespace
