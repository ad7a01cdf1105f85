/*
 * Records stock movements through TxStocks and the database procedures, then checks levels, lots,
 * serials, costs and backorders as the tables give them back. A test usually takes a valid call
 * from Appel, changes a few fields and passes it to Mouvementer; the result carries the movement's
 * id, the level after it and its unit cost, which later steps reuse. Refusals are compared by the
 * name of the database exception, followed by a check that nothing was written. Cancelling goes
 * through SP_ETAT_MOUVEMENT and must undo what the movement did. The two tests on plain TEST work
 * without a database.
 */
#include "data/catalogue/Articles.h"
#include "data/catalogue/Depots.h"
#include "data/catalogue/Stocks.h"
#include "tests/data/catalogue/StockDeTest.h"
#include "tests/support/ListesLivrees.h"

using namespace zov;
using namespace zov::test;

namespace {

// Gives each test one fresh article and one depot with no movement yet, so counts over whole
// tables can be compared with exact numbers.
class Stocks : public TestBaseEmbarquee {
protected:
    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        // Must come before NouveauDepot, or the depot just created would be emptied out with the
        // delivered ones.
        ViderListesLivrees({"DEPOTS"}); // the depots of each test only
        FArticle = NouvelArticle(QStringLiteral("FILTRE"));
        FDepot = NouveauDepot(QStringLiteral("D1"));
    }
    double Physique() { return TxStocks::PhysiqueDepot(FArticle, FDepot); }
    // Counts the whole table, whatever the article or state, so a refused movement that left a row
    // behind would be seen.
    int NbMouvements() { return Compte(QStringLiteral("SELECT COUNT(*) FROM MOUVEMENTS_STOCK")); }
    int32_t FArticle = 0;
    int32_t FDepot = 0;
};

// Checks the positions Parametres gives to the fields of a call. The list is bound by position to
// the question marks of SP_MOUVEMENT_STOCK, so moving one entry would shift values into the wrong
// parameters without any name to catch it.
TEST(MouvementStock, Liaison)
{
    TxAppelMouvement a;
    a.IdArticle = 7;
    a.IdDepot = 2;
    a.Sens = -1;
    a.Quantite = 3;
    a.IdLigneGamme2 = 5;
    // Negative on purpose: a value below zero is still a value and must reach position 10 as -3,
    // unlike the default Monnaie() further down, which is bound as null.
    a.Valorisation = M("-3");
    // A lot number made of one space is passed on as it is, while the unit is trimmed.
    a.NumeroLot = QStringLiteral(" ");
    // The unit is trimmed and put in capitals, and a blank one becomes STOCK: " vente " gives
    // VENTE, "   " gives STOCK.
    const struct {
        const char* Unite;
        const char* Attendu;
    } unites[] = {{" vente ", "VENTE"}, {"", "STOCK"}, {"   ", "STOCK"}, {"stock", "STOCK"}};
    for (const auto& u : unites) {
        a.Unite = QString::fromLatin1(u.Unite);
        EXPECT_EQ(TxStocks::Parametres(a).at(9).toString(), QString::fromLatin1(u.Attendu)) << u.Unite;
    }
    const QVariantList p = TxStocks::Parametres(a);
    // One value for each of the 27 placeholders in the procedure call.
    ASSERT_EQ(p.size(), 27);
    // The first range line was left at 0 and must be bound as null, while the second, 5, keeps its
    // own position even without the first.
    EXPECT_TRUE(p[2].isNull());
    EXPECT_EQ(p[3].toInt(), 5);
    EXPECT_DOUBLE_EQ(p[10].toDouble(), -3.0);
    EXPECT_EQ(p[18].toString(), QStringLiteral(" "));
    // Optional fields that were not filled in have to arrive as null, not as 0 or an empty text.
    for (int vide : {11, 12, 13, 14, 15, 16, 17, 19, 20, 21, 22, 23, 24})
        EXPECT_TRUE(p[vide].isNull()) << vide;
    a.Valorisation = Monnaie();
    // The hour is there to be dropped: an expiry is bound as a date.
    a.Peremption = DateHeure::Depuis(2027, 1, 31, 15);
    const QVariantList q = TxStocks::Parametres(a);
    EXPECT_TRUE(q[10].isNull());
    EXPECT_EQ(q[19].toDate(), QDate(2027, 1, 31));
    EXPECT_FALSE(q[25].toBool());
}

// An id of zero or below is answered with false before any query. Both outputs start with
// leftovers, "x" and 9, to show that they are cleared even then.
TEST(MouvementStock, SourceSansIdNeLitRien)
{
    // No database is open: a query would raise.
    QString type = QStringLiteral("x");
    int64_t id = 9;
    EXPECT_FALSE(TxStocks::SourceDuMouvement(0, type, id));
    EXPECT_FALSE(TxStocks::SourceDuMouvement(-4, type, id));
    EXPECT_TRUE(type.isEmpty());
    EXPECT_EQ(id, 0);
}

// An article that only a stock movement names is still in use.
TEST_F(Stocks, UnMouvementFaitDeLArticleUneReference)
{
    // Checked before the movement too, so that the second answer can come from nothing but the
    // movement.
    EXPECT_FALSE(TxArticles::EstReference(FArticle));
    Mouvementer(Appel(FArticle, FDepot, 1, 3));
    EXPECT_TRUE(TxArticles::EstReference(FArticle));
}

TEST_F(Stocks, StockNegatifRefuseParDefaut)
{
    EXPECT_DOUBLE_EQ(Mouvementer(Appel(FArticle, FDepot, 1, 3)).StockApres, 3);
    // 3 - 5 would leave -2. The refusal must also undo whatever was begun, hence the count of 1
    // and the level of 3 checked next.
    EXPECT_EQ(ErreurBase([&] { Mouvementer(Appel(FArticle, FDepot, -1, 5)); }), QStringLiteral("E_STOCK_NEGATIF"));
    EXPECT_EQ(NbMouvements(), 1);
    EXPECT_DOUBLE_EQ(Physique(), 3);

    // The setting takes effect on the next movement: the same exit of 5 that was refused now
    // passes and leaves -2.
    Ecrire(QStringLiteral("INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('STOCK.NEGATIF_PHYSIQUE', 'AUTORISE')"));
    const TxResultatMouvement r = Mouvementer(Appel(FArticle, FDepot, -1, 5));
    EXPECT_DOUBLE_EQ(r.StockApres, -2);
    EXPECT_GT(r.IdMouvement, 0);
    EXPECT_DOUBLE_EQ(Physique(), -2);
}

// Follows a lot, then a serial number, from entry to exit. Entries name them by number, exits by
// the id the entry created.
TEST_F(Stocks, LotsEtSeries)
{
    TxAppelMouvement e = Appel(FArticle, FDepot, 1, 4);
    e.NumeroLot = QStringLiteral("L1");
    e.Peremption = DateHeure::Depuis(2027, 6, 1);
    e.Valorisation = M("2.5");
    const TxResultatMouvement r = Mouvementer(e);
    // The result of a movement does not include the lot, so its id is read from the movement's
    // row; 0 means no lot was attached.
    const int64_t lot = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_LOT FROM MOUVEMENTS_STOCK WHERE ID_MOUVEMENT = ?"),
                                                   {qlonglong(r.IdMouvement)}, 0);
    ASSERT_GT(lot, 0);
    // The depot as a whole holds 4 as well, so this exit of 5 also shows that the lot is checked
    // before the rule on negative stock.
    TxAppelMouvement s = Appel(FArticle, FDepot, -1, 5);
    s.IdLot = lot;
    EXPECT_EQ(ErreurBase([&] { Mouvementer(s); }), QStringLiteral("E_STOCK_LOT_INSUFFISANT"));
    s.Quantite = 4;
    // Takes exactly what is left in the lot, at the 2.5 it came in at.
    EXPECT_EQ(Mouvementer(s).CoutUnitaire, M("2.5"));
    EXPECT_TRUE(TxStocks::LotsDuDepot(FArticle, FDepot).isEmpty());
    // An emptied lot leaves the depot's list but can still be found here, marked Solde and with
    // its expiry, because true asks for finished lots too.
    const QVector<TxLotEnStock> epuises = TxStocks::Lots(FArticle, true);
    ASSERT_EQ(epuises.size(), 1);
    EXPECT_TRUE(epuises[0].Solde);
    EXPECT_EQ(epuises[0].Peremption.VersDate(), QDate(2027, 6, 1));

    TxAppelMouvement se = Appel(FArticle, FDepot, 1, 1);
    se.NumeroSerie = QStringLiteral("SN-1");
    Mouvementer(se);
    const QVector<TxSerieEnStock> series = TxStocks::SeriesDuDepot(FArticle, FDepot);
    ASSERT_EQ(series.size(), 1);
    TxAppelMouvement ss = Appel(FArticle, FDepot, -1, 1);
    ss.IdSerie = series[0].IdSerie;
    const TxResultatMouvement sortie = Mouvementer(ss);
    // Once out, the serial is hidden with false and returned with true, marked Sorti.
    EXPECT_TRUE(TxStocks::Series(FArticle, false).isEmpty());
    EXPECT_TRUE(TxStocks::Series(FArticle, true).at(0).Sorti);
    // The same serial cannot go out twice.
    EXPECT_EQ(ErreurBase([&] { Mouvementer(ss); }), QStringLiteral("E_MOUVEMENT_SERIE"));
    // Cancelling the exit puts the serial back in the depot, ready to go out again.
    Ecrire(QStringLiteral("EXECUTE PROCEDURE SP_ETAT_MOUVEMENT(?, 'ANNULE', ?)"), {qlonglong(sortie.IdMouvement), QStringLiteral("x")});
    EXPECT_EQ(TxStocks::SeriesDuDepot(FArticle, FDepot).size(), 1);
}

// A transfer is two movements, an exit and an entry linked to it. The entry names no lot; the lot
// L7 must reach the second depot through that link.
TEST_F(Stocks, TransfertGardeLeLot)
{
    const int32_t d2 = NouveauDepot(QStringLiteral("D2"));
    TxAppelMouvement e = Appel(FArticle, FDepot, 1, 6);
    e.NumeroLot = QStringLiteral("L7");
    Mouvementer(e);
    const QVector<TxLotEnStock> lots = TxStocks::LotsDuDepot(FArticle, FDepot);
    ASSERT_EQ(lots.size(), 1);
    TxResultatMouvement arrivee;
    // Both movements share one transaction, so goods cannot leave one depot without reaching the
    // other. The entry comes second because it needs the id and the cost of the exit.
    Connexion().DansTransaction([&] {
        TxAppelMouvement s = Appel(FArticle, FDepot, -1, 2);
        s.TypeMvt = s.Motif = QStringLiteral("TRANSFERT");
        s.IdLot = lots[0].IdLot;
        const TxResultatMouvement depart = TxStocks::Mouvementer(s);
        TxAppelMouvement a = Appel(FArticle, d2, 1, 2);
        a.TypeMvt = a.Motif = QStringLiteral("TRANSFERT");
        a.MvtLie = depart.IdMouvement;
        // Carries the exit's cost over, so the transfer does not change what the goods are worth.
        a.Valorisation = depart.CoutUnitaire;
        arrivee = TxStocks::Mouvementer(a);
    });
    const QVector<TxLotEnStock> arrives = TxStocks::LotsDuDepot(FArticle, d2);
    ASSERT_EQ(arrives.size(), 1);
    EXPECT_EQ(arrives[0].NumeroLot, QStringLiteral("L7"));
    EXPECT_DOUBLE_EQ(arrives[0].Restante, 2);
    // 6 - 2 = 4 remain in the lot at the starting depot, against 2 at the destination.
    EXPECT_DOUBLE_EQ(TxStocks::LotsDuDepot(FArticle, FDepot).at(0).Restante, 4);
    EXPECT_DOUBLE_EQ(TxStocks::PhysiqueDepot(FArticle, d2), 2);
}

// Runs one article through a chain of movements, each step starting from the levels and costs left
// by the one before; the numbers below depend on that order.
TEST_F(Stocks, UniteValeursEtReliquats)
{
    Ecrire(QStringLiteral("UPDATE ARTICLES SET EQUIV_STOCKAGE_VENTE = 12 WHERE ID_ARTICLE = ?"), {FArticle});
    TxAppelMouvement e = Appel(FArticle, FDepot, 1, 2);
    e.Unite = QStringLiteral("vente");
    e.Valorisation = M("5");
    e.MemoriserPa = true;
    // 2 sale units x 12 = 24 stock units.
    EXPECT_DOUBLE_EQ(Mouvementer(e).StockApres, 24);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT DERNIER_PRIX_ACHAT || '|' || PAMP || '|' || DATE_MAJ_DERNIER_PA FROM ARTICLES "
                                    "WHERE ID_ARTICLE = ?"),
                     {FArticle}),
              QStringLiteral("5.0000|5.0000|2026-03-02"));
    // A cleared unit means stock units, so the 24 that follow are not multiplied by 12.
    e.Unite.clear();
    e.Quantite = 24;
    e.Valorisation = M("7");
    e.MemoriserPa = false;
    Mouvementer(e);
    // The average becomes (24 x 5 + 24 x 7) / 48 = 6. The last purchase price stays at 5 because
    // MemoriserPa is now off.
    EXPECT_EQ(Valeur(QStringLiteral("SELECT DERNIER_PRIX_ACHAT || '|' || PAMP FROM ARTICLES WHERE ID_ARTICLE = ?"), {FArticle}),
              QStringLiteral("5.0000|6.0000"));
    // A conversion of 0 must count as 1 and not wipe out the quantity: 5 sale units then take 5
    // from 48 and leave 43.
    Ecrire(QStringLiteral("UPDATE ARTICLES SET EQUIV_STOCKAGE_VENTE = 0, VALORISATION = 'PAMP' WHERE ID_ARTICLE = ?"), {FArticle});
    // The backorder of 3 is smaller than the exit of 5, so it has to stop at 0 rather than go down
    // to -2.
    Ecrire(QStringLiteral("UPDATE STOCK SET RELIQUAT_CLIENT = 3 WHERE ID_ARTICLE = ?"), {FArticle});
    TxAppelMouvement s = Appel(FArticle, FDepot, -1, 5);
    s.Unite = QStringLiteral("VENTE");
    s.MajReliquat = true;
    const TxResultatMouvement r = Mouvementer(s);
    EXPECT_DOUBLE_EQ(r.StockApres, 43);
    EXPECT_EQ(r.CoutUnitaire, M("6"));
    const QString reliquat = QStringLiteral("SELECT RELIQUAT_CLIENT FROM STOCK WHERE ID_ARTICLE = ?");
    EXPECT_EQ(Compte(reliquat, {FArticle}), 0);

    // Cancelling gives back the stock and the backorder, once.
    for (int fois = 0; fois < 2; ++fois)
        Ecrire(QStringLiteral("EXECUTE PROCEDURE SP_ETAT_MOUVEMENT(?, 'ANNULE', ?)"),
               {qlonglong(r.IdMouvement), QStringLiteral("Erreur de saisie")});
    // What comes back is the 3 actually taken off the backorder, not the 5 that went out. Stock
    // returns to 43 + 5 = 48, where a second cancellation that counted would give 53.
    EXPECT_EQ(Compte(reliquat, {FArticle}), 3);
    EXPECT_DOUBLE_EQ(Physique(), 48);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT ETAT FROM MOUVEMENTS_STOCK WHERE ID_MOUVEMENT = ?"), {qlonglong(r.IdMouvement)}),
              QStringLiteral("ANNULE"));
}

// Starts from a valid call for each case and spoils a single field, so the exception named can be
// due to that field alone.
TEST_F(Stocks, AppelsRefuses)
{
    const struct {
        std::function<void(TxAppelMouvement&)> Changer;
        const char* Exception;
    } cas[] = {
        {[](TxAppelMouvement& a) { a.Quantite = 0; }, "E_MOUVEMENT_QUANTITE"},
        {[](TxAppelMouvement& a) { a.Quantite = -1; }, "E_MOUVEMENT_QUANTITE"},
        {[](TxAppelMouvement& a) { a.Sens = 2; }, "E_MOUVEMENT_SENS"},
        {[](TxAppelMouvement& a) { a.Sens = 0; }, "E_MOUVEMENT_SENS"},
        {[&](TxAppelMouvement& a) { a.IdArticle = FArticle + 100; }, "E_MOUVEMENT_ARTICLE"},
        {[&](TxAppelMouvement& a) { a.IdDepot = FDepot + 100; }, "E_MOUVEMENT_DEPOT"},
        {[](TxAppelMouvement& a) { a.Motif = QStringLiteral("VOL"); }, "E_MOUVEMENT_MOTIF"},
    };
    for (const auto& c : cas) {
        TxAppelMouvement a = Appel(FArticle, FDepot, 1, 2);
        c.Changer(a);
        EXPECT_EQ(ErreurBase([&] { Mouvementer(a); }), QLatin1String(c.Exception));
    }
    // Not even an empty STOCK row may remain after a refusal.
    EXPECT_EQ(NbMouvements(), 0);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM STOCK")), 0);
}

TEST_F(Stocks, ClesEtrangeresProtegentLHistorique)
{
    const TxResultatMouvement r = Mouvementer(Appel(FArticle, FDepot, 1, 2));
    // The statements are all run with one bound id. The third has no id to take, so its "? > 0"
    // condition, always true for 1, uses up the value.
    const struct {
        const char* Sql;
        int32_t Id;
        const char* Cle;
    } cas[] = {
        {"DELETE FROM DEPOTS WHERE ID_DEPOT = ?", FDepot, "FK_STOCK_DEPOT"},
        {"DELETE FROM ARTICLES WHERE ID_ARTICLE = ?", FArticle, "FK_STOCK_ARTICLE"},
        {"DELETE FROM MOTIFS_MOUVEMENT WHERE CODE = 'ENTREE' AND ? > 0", 1, "FK_MOUVEMENTS_STOCK_MOTIF"},
    };
    for (const auto& c : cas) {
        const QString cle = CleEtrangere([&] { Ecrire(QString::fromLatin1(c.Sql), {c.Id}); });
        // The stock row or the movement refuses first, whichever the engine checks.
        EXPECT_TRUE(cle == QLatin1String(c.Cle) || cle.startsWith(QLatin1String("FK_MOUVEMENTS_STOCK"))) << c.Sql << " " << qPrintable(cle);
    }
    // The refused deletions left the movement in place.
    EXPECT_EQ(NbMouvements(), 1);
    EXPECT_GT(r.IdMouvement, 0);
}

// Goes from a movement back to the document that caused it, first for a customer invoice line with
// no document row behind it, then for a stock document that exists in PIECES_STOCK.
TEST_F(Stocks, SourcesDesMouvements)
{
    TxAppelMouvement f = Appel(FArticle, FDepot, 1, 1);
    f.TypeDoc = QStringLiteral("FACCLI");
    f.IdDoc = 12;
    f.IdLigne = 40;
    const TxResultatMouvement r = Mouvementer(f);
    TxPieceDuMouvement p;
    ASSERT_TRUE(TxStocks::PieceDuMouvement(r.IdMouvement, p));
    EXPECT_EQ(p.TypeDoc, QStringLiteral("FACCLI"));
    EXPECT_EQ(p.IdPiece, 12);
    // Without a row in PIECES_STOCK, type and id still come from the movement itself, but there is
    // no number to show and the document cannot be cancelled from here.
    EXPECT_TRUE(p.Numero.isEmpty());
    EXPECT_EQ(p.NbLignesValides, 1);
    EXPECT_FALSE(p.Annulable());
    // An unknown movement returns false instead of raising.
    EXPECT_FALSE(TxStocks::PieceDuMouvement(r.IdMouvement + 100, p));

    int64_t idPiece = 0;
    // The number is stored with spaces around it to check that it is trimmed on reading.
    Connexion().DansTransaction([&] {
        auto q = Connexion().Requete(QStringLiteral(
            "INSERT INTO PIECES_STOCK (TYPE_PIECE, NUMERO, ETAT) VALUES ('ENTSTK', ' ENT-1 ', 'VALIDE') RETURNING ID_PIECE"));
        q->Executer();
        idPiece = q->Champ(0).Entier64();
    });
    QVector<int64_t> ids;
    for (int ligne = 1; ligne <= 2; ++ligne) {
        TxAppelMouvement e = Appel(FArticle, FDepot, 1, 1);
        e.TypeDoc = QStringLiteral("ENTSTK");
        e.IdDoc = idPiece;
        e.IdLigne = ligne;
        ids << Mouvementer(e).IdMouvement;
    }
    // Either movement leads to the same document, and the count covers both of its valid lines.
    ASSERT_TRUE(TxStocks::PieceDuMouvement(ids[0], p));
    EXPECT_EQ(p.Numero, QStringLiteral("ENT-1"));
    EXPECT_EQ(p.NbLignesValides, 2);
    for (int64_t id : ids)
        Ecrire(QStringLiteral("EXECUTE PROCEDURE SP_ETAT_MOUVEMENT(?, 'ANNULE', ?)"), {qlonglong(id), QStringLiteral("Correction")});
    ASSERT_TRUE(TxStocks::PieceDuMouvement(ids[1], p));
    // With its movements cancelled no valid line is left, while the document itself is still
    // VALIDE; in that state Annulable answers true.
    EXPECT_EQ(p.NbLignesValides, 0);
    EXPECT_EQ(p.Etat, QStringLiteral("VALIDE"));
    EXPECT_TRUE(p.Annulable());
}

// Checks the computed levels, which depots are listed, and how thresholds are set and removed.
TEST_F(Stocks, NiveauxParDepot)
{
    const int32_t inactif = NouveauDepot(QStringLiteral("VIEUX"), false);
    Mouvementer(Appel(FArticle, FDepot, 1, 10));
    Ecrire(QStringLiteral("UPDATE STOCK SET RELIQUAT_CLIENT = 3, RELIQUAT_FOURNISSEUR = 5, RESERVE_CLIENT = 4 WHERE ID_ARTICLE = ?"),
           {FArticle});
    Ecrire(QStringLiteral("INSERT INTO STOCK (ID_ARTICLE, ID_DEPOT) VALUES (?, ?)"), {FArticle, inactif});
    TxStocks::EnregistrerSeuils(FArticle, FDepot, true, 2, 20);

    QVector<TxStockDepot> d = TxStocks::ParDepot(FArticle);
    ASSERT_EQ(d.size(), 1);
    // Theoretical is 10 - 3 owed to customers + 5 expected from suppliers = 12; available is 10 -
    // 4 reserved = 6.
    EXPECT_DOUBLE_EQ(d[0].Theorique, 12);
    EXPECT_DOUBLE_EQ(d[0].Disponible, 6);
    EXPECT_TRUE(d[0].AvecSeuils);
    EXPECT_DOUBLE_EQ(d[0].StockMaximum, 20);
    // Packs both columns into one number, 12 + 100 x 6 = 612, to check that the database computes
    // the same levels as the code.
    EXPECT_EQ(Compte(QStringLiteral("SELECT STOCK_THEORIQUE + 100 * STOCK_DISPONIBLE FROM STOCK WHERE ID_DEPOT = ?"), {FDepot}), 612);

    // An inactive depot with an empty row was left out above; any quantity on it, here a backorder
    // of 2, brings it back into the list.
    Ecrire(QStringLiteral("UPDATE STOCK SET RELIQUAT_CLIENT = 2 WHERE ID_DEPOT = ?"), {inactif});
    d = TxStocks::ParDepot(FArticle);
    ASSERT_EQ(d.size(), 2);
    EXPECT_EQ(d[1].CodeDepot, QStringLiteral("VIEUX"));
    EXPECT_FALSE(d[1].AvecSeuils);

    // With false the thresholds are removed, whatever the two numbers that follow.
    TxStocks::EnregistrerSeuils(FArticle, FDepot, false, 2, 20);
    EXPECT_FALSE(TxStocks::ParDepot(FArticle).at(0).AvecSeuils);
    // Thresholds of a depot never moved create its row without stock.
    const int32_t neuf = NouveauDepot(QStringLiteral("NEUF"));
    TxStocks::EnregistrerSeuils(FArticle, neuf, true, 1, 0);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM STOCK WHERE ID_DEPOT = ? AND STOCK_MINIMUM = 1"), {neuf}), 1);
    // An unbound unique key keeps one row per article, depot and combination.
    QString cle;
    // The range line is null here, which must not let a second row through. If the insert passed,
    // cle would stay empty and the comparison below would fail.
    try {
        Ecrire(QStringLiteral("INSERT INTO STOCK (ID_ARTICLE, ID_DEPOT, ID_LIGNE_GAMME_1) VALUES (?, ?, NULL)"), {FArticle, neuf});
    } catch (const std::exception& e) {
        EXPECT_TRUE(EstCleUnique(e, &cle));
    }
    EXPECT_EQ(cle, QStringLiteral("UX_STOCK_COMBINAISON"));
}

TEST_F(Stocks, SituationEtEmplacements)
{
    // The storage unit is blank rather than null, and must still give way to the sale unit.
    Ecrire(QStringLiteral("UPDATE ARTICLES SET UNITE_STOCKAGE = '  ', UNITE_VENTE = 'PCE', GESTION_STOCK = TRUE WHERE ID_ARTICLE = ?"),
           {FArticle});
    Mouvementer(Appel(FArticle, FDepot, 1, 2));
    const TxSituationArticle s = TxStocks::Situation(FArticle);
    EXPECT_EQ(s.Unite, QStringLiteral("PCE"));
    EXPECT_TRUE(s.Gere);
    EXPECT_DOUBLE_EQ(s.Physique, 2);
    // An unknown article gives an answer with Gere false, not an error.
    EXPECT_FALSE(TxStocks::Situation(FArticle + 100).Gere);

    TxEmplacement e = TxEmplacements::Nouveau(FDepot);
    e.Code = QStringLiteral("a1");
    TxEmplacements::Enregistrer(e);
    // Linked twice in a row: the second call must neither fail nor add a second link.
    TxStocks::LierEmplacement(FArticle, e.Id);
    TxStocks::LierEmplacement(FArticle, e.Id);
    const QVector<TxEmplacementArticle> l = TxStocks::Emplacements(FArticle);
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].Code, QStringLiteral("A1"));
    EXPECT_EQ(l[0].CodeDepot, QStringLiteral("D1"));
    EXPECT_EQ(TxEmplacements::NbUtilisations(e.Id), 1);
    TxStocks::DelierEmplacement(FArticle, e.Id);
    EXPECT_TRUE(TxStocks::Emplacements(FArticle).isEmpty());
}

// Two connections try to take the same last 5 units. While the first transaction is open the
// second must hit its lock; after the commit it must be told that the stock is gone.
TEST_F(Stocks, DeuxPostesPourLesCinqDerniers)
{
    Mouvementer(Appel(FArticle, FDepot, 1, 5));
    auto autre = AutrePoste();
    bool conflit = false;
    Connexion().DansTransaction([&] {
        TxStocks::Mouvementer(Appel(FArticle, FDepot, -1, 5));
        // The second attempt runs inside the first transaction, before its commit, since the
        // conflict exists only for that time. The exception is caught here so that it does not
        // undo the first exit as well.
        try {
            autre->DansTransaction([&] {
                // The procedure is called by hand because it has to run on the second connection;
                // Parametres still supplies the values in the right order.
                auto q = autre->Requete(QStringLiteral("EXECUTE PROCEDURE SP_MOUVEMENT_STOCK(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                                       "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
                q->LierPositions(TxStocks::Parametres(Appel(FArticle, FDepot, -1, 5)));
                q->Ouvrir();
            });
        } catch (const std::exception& e) {
            conflit = EstConflitVerrou(e);
        }
    });
    EXPECT_TRUE(conflit);
    EXPECT_DOUBLE_EQ(Physique(), 0);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM MOUVEMENTS_STOCK WHERE SENS = -1")), 1);
    // Once the first has committed, the second finds nothing left.
    const QString second = ErreurBase([&] {
        autre->DansTransaction([&] {
            auto q = autre->Requete(QStringLiteral("EXECUTE PROCEDURE SP_MOUVEMENT_STOCK(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                                   "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            q->LierPositions(TxStocks::Parametres(Appel(FArticle, FDepot, -1, 5)));
            q->Ouvrir();
        });
    });
    // The lock is free now, so the refusal comes from the stock rule: 0 - 5 is below zero.
    EXPECT_EQ(second, QStringLiteral("E_STOCK_NEGATIF"));
}

} // namespace
