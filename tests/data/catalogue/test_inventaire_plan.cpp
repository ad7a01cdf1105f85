// A stock-taking's validation reads as many pages on a dossier whose index
// statistics were never recomputed (a new dossier that filled up) as on the
// same dossier after a full statistics run: its sums do not hang on them.
// The pages the attachment fetched are counted, nothing is timed.
#include "core/StatistiquesIndex.h"
#include "data/catalogue/Inventaires.h"
#include "tests/data/catalogue/PiecesDeTest.h"

#include <QFile>

using namespace zov;
using namespace zov::test;

namespace {

// Gives 6000 movements, enough for a poor choice of index to show in the page count.
constexpr int NbArticles = 150, ParArticle = 40;

class InventairePlan : public StockPieces {
protected:
    // Firebird keeps this counter for the life of the attachment, so a cost is the difference
    // between two readings. Fetches include pages already in the cache, so a warm cache does not
    // lower the figure. -1 means that no row came back.
    static qint64 PagesLues(TxConnexion& c)
    {
        return c.ScalaireInt64(QStringLiteral("SELECT I.MON$PAGE_FETCHES FROM MON$ATTACHMENTS A JOIN MON$IO_STATS I "
                                              "ON I.MON$STAT_ID = A.MON$STAT_ID WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION"),
                               {}, -1);
    }
    // The pages one validation fetches, rolled back, with the stock it
    // left for the first article.
    static qint64 Valider(TxConnexion& c, int64_t inventaire, double& stock)
    {
        // Thrown on purpose to leave the transaction without committing. Having its own type, it
        // is the one exception caught below; a real database error still fails the test.
        struct Annuler {};
        const qint64 avant = PagesLues(c);
        qint64 apres = -1;
        try {
            c.DansTransaction([&] {
                c.Executer(QStringLiteral("EXECUTE PROCEDURE SP_INVENTAIRE_VALIDER(?)"), {qlonglong(inventaire)});
                // Has to be read before the throw, as the rollback removes the corrections. The
                // signed sum is 40 entries of 1 plus the correction of 2, so 42.
                stock = c.ScalaireReel(QStringLiteral("SELECT SUM(M.SENS * M.QUANTITE) FROM MOUVEMENTS_STOCK M JOIN ARTICLES A "
                                                      "ON A.ID_ARTICLE = M.ID_ARTICLE WHERE A.CODE = 'P00000' AND M.ETAT = 'VALIDE'"),
                                       {}, -1);
                throw Annuler();
            });
        } catch (const Annuler&) {
        }
        // Read once the transaction is over: Firebird freezes the monitoring tables at their first
        // use in a transaction, and a second reading inside the same one would not move.
        apres = PagesLues(c);
        return apres - avant;
    }
};

TEST_F(InventairePlan, LaValidationNeDependPasDesStatistiques)
{
    Ecrire(QStringLiteral("UPDATE OR INSERT INTO MOTIFS_MOUVEMENT (CODE) VALUES ('ESSAI') MATCHING (CODE)"));
    // Fills the dossier in a single server-side block. Each article gets 40 entries of 1, a day
    // apart, and a stock row of 40 written directly, so that the stock agrees with its movements
    // before the count.
    Ecrire(QStringLiteral("EXECUTE BLOCK (N INTEGER = ?, M INTEGER = ?, D INTEGER = ?) AS DECLARE I INTEGER = 0; "
                          "DECLARE J INTEGER; DECLARE A INTEGER; BEGIN WHILE (I < N) DO BEGIN "
                          "INSERT INTO ARTICLES (CODE, LIBELLE, GESTION_STOCK) VALUES ('P' || LPAD(:I, 5, '0'), 'Compté', TRUE) "
                          "RETURNING ID_ARTICLE INTO :A; J = 0; WHILE (J < M) DO BEGIN "
                          "INSERT INTO MOUVEMENTS_STOCK (ID_ARTICLE, ID_DEPOT, TYPE_MVT, SENS, MOTIF, DATE_MVT, QUANTITE, ETAT) "
                          "VALUES (:A, :D, 'ENTREE', 1, 'ESSAI', DATEADD(:J DAY TO TIMESTAMP '2025-01-01 10:00:00'), 1, 'VALIDE'); "
                          "J = J + 1; END "
                          "INSERT INTO STOCK (ID_ARTICLE, ID_DEPOT, STOCK_PHYSIQUE) VALUES (:A, :D, :M); I = I + 1; END END"),
           {NbArticles, ParArticle, D1});
    TxInventaire inv = TxInventaires::Nouveau();
    inv.IdDepot = D1;
    const int64_t inventaire = TxInventaires::Enregistrer(inv);
    // At least, not exactly, since articles from the fixture may be taken in as well.
    ASSERT_GE(TxInventaires::AjouterTout(inventaire), NbArticles);
    TxInventaires::PasserEnComptage(inventaire);
    // Counts 42 against a stock of 40, so that each of the lines needs a correction and the
    // validation has real work to do.
    Ecrire(QStringLiteral("UPDATE INVENTAIRES_LIGNES SET STOCK_CONSTATE = ?, DATE_COMPTAGE = CURRENT_TIMESTAMP WHERE ID_INVENTAIRE = ?"),
           {ParArticle + 2, qlonglong(inventaire)});

    // The same file twice: as it stands, and after a statistics run.
    const QString sans = FBase->Chemin();
    const QString avec = FBase->Dossier() + QStringLiteral("/AVEC.FDB");
    // The file must not be in use while it is copied, or the copy could miss pages still held by
    // the engine.
    Connexion().Fermer();
    ASSERT_TRUE(QFile::copy(sans, avec));
    TxConnexion a, b;
    TxParamsConnexion p = FBase->Params();
    a.Ouvrir(p);
    p.Chemin = avec;
    b.Ouvrir(p);
    RecalculerStatistiquesIndex(b);
    // Secures the premise: 0 means this index has no computed statistics. If it had some, both
    // files would be alike and the comparison would prove nothing.
    ASSERT_EQ(a.ScalaireReel(QStringLiteral("SELECT RDB$STATISTICS FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'FK_MOUVEMENTS_STOCK_DEPOT'"),
                             {}, -1),
              0.0);

    double stockSans = 0, stockAvec = 0;
    const qint64 pagesSans = Valider(a, inventaire, stockSans);
    const qint64 pagesAvec = Valider(b, inventaire, stockAvec);
    // Both runs must reach the same stock, otherwise their page counts would compare different
    // work.
    EXPECT_DOUBLE_EQ(stockSans, ParArticle + 2);
    EXPECT_DOUBLE_EQ(stockAvec, ParArticle + 2);
    // Two failed readings of -1 would give a difference of 0 on both sides, and the comparison
    // below would pass for nothing.
    ASSERT_GT(pagesAvec, 0);
    // Allows half as many pages again: with 1000 after the statistics run, up to 1500 without.
    EXPECT_LE(pagesSans, pagesAvec + pagesAvec / 2) << "sans statistiques : " << pagesSans << " pages, après : " << pagesAvec;
    a.Fermer();
    b.Fermer();
    // The fixture's own connection was closed for the copy and is handed back open.
    Connexion().Ouvrir(FBase->Params());
}

} // namespace
