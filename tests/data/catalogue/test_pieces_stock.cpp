/*
 * Checks the stock document module end to end: documents are built in memory, validated, corrected
 * or cancelled through TxPiecesStock, then compared with the movements, lots, counters and
 * supplier links found in the database. Except for the first test, which works on plain
 * structures, the tests share a fixture whose helpers build documents and count movements.
 * Refusals are compared by their exact French text, so rewording a message means updating the
 * test. Several tests read the numbering counter before a failing call and again after it, to
 * prove that a refused document consumes no number.
 */
#include "data/catalogue/PiecesStock.h"
#include "data/catalogue/RecherchesStock.h"
#include "tests/data/catalogue/PiecesDeTest.h"

using namespace zov;
using namespace zov::test;

namespace {

class PiecesStock : public StockPieces {
protected:
    // Filters on the document type as well as the id, so movements carrying the same source id
    // under another type stay out of the count.
    int NbMouvements(int64_t piece)
    {
        return Compte(QStringLiteral("SELECT COUNT(*) FROM MOUVEMENTS_STOCK WHERE ID_DOC_SOURCE = ? AND TYPE_DOC_SOURCE IN "
                                     "('ENTSTK', 'SORSTK', 'TRFDEP')"),
                      {qlonglong(piece)});
    }
    // Starts from Nouvelle, which supplies the defaults. The tests rely on one of them: they set
    // no source depot, yet expect the stock to move in D1. Lines keep the order given, which
    // matters where a test expects the first faulty line to be reported.
    static TxPieceStock Piece(const char* type, std::initializer_list<TxLignePiece> lignes)
    {
        TxPieceStock p = TxPiecesStock::Nouvelle(QString::fromLatin1(type));
        for (const TxLignePiece& l : lignes)
            p.Lignes.push_back(l);
        return p;
    }
    // The quantity is set separately from the breakdown and never computed from it, so a test can
    // build a line whose lots do not add up.
    static TxLignePiece Ligne(int32_t article, double quantite, std::initializer_list<TxVentilation> ventilation = {})
    {
        TxLignePiece l = TxPiecesStock::NouvelleLigne(article);
        l.Quantite = quantite;
        for (const TxVentilation& v : ventilation)
            l.Ventilation.push_back(v);
        return l;
    }
};

// Uses plain TEST rather than the fixture, since these rules are computed from the structure's own
// fields.
TEST(PieceStock, RegleDesLignes)
{
    TxLignePiece l;
    l.Valorisation = QStringLiteral("lot");
    l.Quantite = 3;
    l.Ventilation = {TxVentilation(), TxVentilation()};
    l.Ventilation[0].Quantite = 1;
    l.Ventilation[1].Quantite = 2;
    // Cancelling the second share separates the two totals: the allocated quantity still counts it
    // (1 + 2 = 3), while the valid quantity keeps only the first (1).
    l.Ventilation[1].Annulee = true;
    EXPECT_TRUE(l.SuiviLot());
    EXPECT_DOUBLE_EQ(l.QuantiteVentilee(), 3);
    EXPECT_DOUBLE_EQ(l.QuantiteValide(), 1);
    // Without a breakdown, the state of the line itself decides: the quantity is still 3, but a
    // cancelled line has a valid quantity of 0.
    l.Ventilation.clear();
    l.Etat = QStringLiteral("ANNULE");
    EXPECT_DOUBLE_EQ(l.QuantiteValide(), 0);

    // Order of preference for the proposed cost. A supplier price wins when it is not zero (4 over
    // 3 and 2); otherwise PAMP takes the average cost, then the last purchase price if that
    // average is zero. DERPA takes the last purchase price, 2, although an average of 3 exists.
    // Lower-case "pamp" gives the same result as upper case.
    const struct {
        const char* Valorisation;
        const char* Fournisseur;
        const char* Pamp;
        const char* Derpa;
        const char* Attendu;
    } couts[] = {{"PAMP", "4", "3", "2", "4"}, {"pamp", "0", "3", "2", "3"}, {"PAMP", "0", "0", "2", "2"},
                 {"DERPA", "0", "3", "2", "2"}, {"LOT", "0", "3", "0", "3"}};
    for (const auto& c : couts) {
        TxLignePiece x;
        x.Valorisation = QString::fromLatin1(c.Valorisation);
        x.PrixFournisseur = M(c.Fournisseur);
        x.Pamp = M(c.Pamp);
        x.DernierPrixAchat = M(c.Derpa);
        EXPECT_EQ(x.CoutPropose(), M(c.Attendu)) << c.Valorisation << " " << c.Fournisseur;
    }
    TxPieceStock p;
    // Type codes are recognised whatever their case. A transfer has direction -1 because the
    // document is seen from the depot the goods leave.
    p.TypePiece = QStringLiteral("trfdep");
    EXPECT_TRUE(p.EstTransfert());
    EXPECT_EQ(p.Sens(), -1);
    EXPECT_EQ(p.TypeMvt(), QStringLiteral("TRANSFERT"));
    EXPECT_TRUE(TxPiecesStock::EstTypeManuel(QStringLiteral("entstk")));
    EXPECT_FALSE(TxPiecesStock::EstTypeManuel(QStringLiteral("BONFAB")));
}

TEST_F(PiecesStock, ControlesLigneParLigneAvantToutEcrit)
{
    const int32_t lot = ArticleLot("LOTI");
    const int32_t plain = Article("PLAIN");
    const QString compteur = Compteur("ENTSTK");

    // Both lines are faulty: the lots cover 2 of 2.5 on the first, and the second has a zero
    // quantity. The message names LOTI, so lines are checked in order and the first fault stops
    // the validation.
    TxPieceStock p = Piece("ENTSTK", {Ligne(lot, 2.5, {Ventilation(2, QStringLiteral("L1"))}), Ligne(plain, 0)});
    EXPECT_EQ(Refus([&] { TxPiecesStock::Valider(p, false); }),
              QStringLiteral("LOTI : les lots ou les numéros de série ne couvrent pas la quantité (2 sur 2,5)."));
    // 2 + 0.50004 gives 2.50004 for a line of 2.5. The gap of 0.00004 is within tolerance, so the
    // first line now passes and the refusal moves on to PLAIN.
    p.Lignes[0].Ventilation.push_back(Ventilation(0.50004, QStringLiteral("L2")));
    EXPECT_EQ(Refus([&] { TxPiecesStock::Valider(p, false); }), QStringLiteral("PLAIN : la quantité est strictement positive."));

    TxPieceStock t = Piece("TRFDEP", {Ligne(plain, 1)});
    t.IdDepot = t.IdDepotDestination = D3;
    EXPECT_EQ(Refus([&] { TxPiecesStock::Valider(t, false); }), QStringLiteral("Un transfert va d'un dépôt vers un AUTRE dépôt."));
    TxPieceStock vide = Piece("ENTSTK", {});
    EXPECT_EQ(Refus([&] { TxPiecesStock::Valider(vide, false); }), QStringLiteral("Un document sans ligne ne se valide pas."));
    // The four refusals above must leave the counter unchanged and no document row behind.
    EXPECT_EQ(Compteur("ENTSTK"), compteur);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_STOCK")), 0);

    // Covered within the tolerance: accepted.
    p.Lignes.removeLast();
    EXPECT_GT(TxPiecesStock::Valider(p, false), 0);
    EXPECT_EQ(p.Etat, QStringLiteral("VALIDE"));
    EXPECT_FALSE(p.Numero.isEmpty());
    // Stock receives the sum of the lot quantities, 2.50004, and not the 2.5 typed on the line.
    EXPECT_NEAR(Physique(lot, D1), 2.50004, 1e-9);
    // Valider updates the document it is given, setting its state and number, so passing the same
    // object again is refused.
    EXPECT_EQ(Refus([&] { TxPiecesStock::Valider(p, false); }),
              QStringLiteral("Ce document est déjà validé : il ne se modifie pas, il s'annule."));
}

TEST_F(PiecesStock, TransfertDeDeuxLots)
{
    const int32_t a = ArticleLot("HUILE");
    Entrer(a, D1, 3, QStringLiteral("L1"));
    Entrer(a, D1, 3, QStringLiteral("L2"));
    // Gives L2 a different price from L1, so that the check on valuations below can tell whether
    // each lot kept its own cost.
    Ecrire(QStringLiteral("UPDATE ARTICLES_LOTS SET PRIX_ACHAT = 7 WHERE NUMERO_LOT = 'L2'"));
    // An exit from lots points to existing lots by id and leaves the number empty, whereas an
    // entry gives the number.
    TxPieceStock t = Piece("TRFDEP", {Ligne(a, 3, {Ventilation(1, {}, Lot(a, D1, "L1")), Ventilation(2, {}, Lot(a, D1, "L2"))})});
    t.IdDepotDestination = D2;
    const int64_t id = TxPiecesStock::Valider(t, false);

    // Two lots, each with one exit from D1 and one entry into D2, make four movements.
    EXPECT_EQ(NbMouvements(id), 4);
    // Follows ID_MVT_LIE from each entry back to its exit. A pair counts only if both sides agree
    // on quantity and valuation, so the expected 2 means that both lots are correctly linked.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM MOUVEMENTS_STOCK A JOIN MOUVEMENTS_STOCK S ON S.ID_MOUVEMENT = A.ID_MVT_LIE "
                                    "WHERE A.ID_DOC_SOURCE = ? AND A.SENS = 1 AND A.ID_DEPOT = ? AND S.SENS = -1 "
                                    "AND S.ID_DEPOT = ? AND A.VALORISATION = S.VALORISATION AND A.QUANTITE = S.QUANTITE"),
                     {qlonglong(id), D2, D1}),
              2);
    // The inner query sorts by movement id before LIST joins the values, so the text follows the
    // order of the lots on the line.
    EXPECT_EQ(Valeur(QStringLiteral("SELECT LIST(VALORISATION, ' ') FROM (SELECT VALORISATION FROM MOUVEMENTS_STOCK "
                                    "WHERE ID_DOC_SOURCE = ? AND SENS = 1 ORDER BY ID_MOUVEMENT)"),
                     {qlonglong(id)}),
              QStringLiteral("2.0000 7.0000"));
    EXPECT_DOUBLE_EQ(Physique(a, D2), 3);
    // Lots are looked up per depot: the transfer must have made L2 available in D2 under the same
    // number.
    EXPECT_EQ(Lot(a, D2, "L2") > 0, true);

    const TxPieceStock lu = TxPiecesStock::Lire(id);
    // Reading back folds the four movements into one line of 3 with two lots. Counting the entries
    // as well as the exits would give 6.
    ASSERT_EQ(lu.Lignes.size(), 1);
    EXPECT_DOUBLE_EQ(lu.Lignes[0].Quantite, 3);
    ASSERT_EQ(lu.Lignes[0].Ventilation.size(), 2);
    EXPECT_EQ(lu.Lignes[0].Ventilation[1].NumeroLot, QStringLiteral("L2"));
    EXPECT_EQ(lu.CodeDepotDestination, QStringLiteral("D2"));
    EXPECT_EQ(lu.Lignes[0].Etat, QStringLiteral("VALIDE"));
    EXPECT_EQ(lu.Motif, QStringLiteral("TRANSFERT"));
}

TEST_F(PiecesStock, FournisseursDUneEntree)
{
    const int32_t f = Fournisseur("F1", "Pièces Sud");
    // In all three cases the supplier becomes the article's principal one; only the price differs.
    // It is stored when memorising is requested and the price is not zero, hence 5.0000 for E1 and
    // 0.0000 for E2 and E3.
    const struct {
        const char* Code;
        bool Memoriser;
        const char* Prix;
        const char* Attendu;
    } cas[] = {{"E1", true, "5", "5.0000"}, {"E2", false, "5", "0.0000"}, {"E3", true, "0", "0.0000"}};
    for (const auto& c : cas) {
        // A new article per case, because the test needs one that has no supplier yet.
        const int32_t a = Article(c.Code);
        TxLignePiece l = Ligne(a, 2);
        EXPECT_FALSE(l.AvaitUnFournisseur);
        l.IdFournisseur = f;
        l.PrixUnitaire = M(c.Prix);
        TxPieceStock p = Piece("ENTSTK", {l});
        TxPiecesStock::Valider(p, c.Memoriser);
        // COALESCE turns a missing price into zero, so this check accepts either a null or a zero
        // for E2 and E3.
        EXPECT_EQ(Valeur(QStringLiteral("SELECT IIF(PRINCIPAL, 'P', '-') || COALESCE(PRIX_ACHAT, 0) FROM ARTICLES_FOURNISSEURS "
                                        "WHERE ID_ARTICLE = ? AND ID_TIERS = ?"),
                         {a, f}),
                  QStringLiteral("P") + QString::fromLatin1(c.Attendu))
            << c.Code;
        EXPECT_TRUE(TxPiecesStock::FournisseurLie(a, f));
    }
    const int32_t e1 = TxPiecesStock::ArticleParCode(QStringLiteral("E1"));
    EXPECT_EQ(TxPiecesStock::PrixFournisseur(e1, f), M("5"));
    // A fresh line for E1 now proposes the supplier and price memorised by the earlier entry.
    TxLignePiece relu = TxPiecesStock::NouvelleLigne(e1);
    EXPECT_EQ(relu.IdPrincipal, f);
    EXPECT_EQ(relu.NomFournisseur, QStringLiteral("Pièces Sud"));
    EXPECT_EQ(relu.PrixUnitaire, M("5"));

    // An exit naming a supplier leaves the links alone.
    const int32_t s = Article("S1");
    Entrer(s, D1, 5);
    TxLignePiece l = Ligne(s, 1);
    l.IdFournisseur = f;
    TxPieceStock sortie = Piece("SORSTK", {l});
    // Memorising is requested here, yet no link appears: only the document type differs from the
    // entries above.
    TxPiecesStock::Valider(sortie, true);
    EXPECT_FALSE(TxPiecesStock::FournisseurLie(s, f));
    EXPECT_DOUBLE_EQ(Physique(s, D1), 4);
}

TEST_F(PiecesStock, CorrectionEtAnnulation)
{
    const int32_t a = ArticleLot("BATT");
    TxPieceStock e = Piece("ENTSTK", {Ligne(a, 5, {Ventilation(2, QStringLiteral("B1")), Ventilation(3, QStringLiteral("B2"))})});
    const int64_t id = TxPiecesStock::Valider(e, false);
    const qlonglong b2 = Connexion().ScalaireEntier(
        QStringLiteral("SELECT M.ID_MOUVEMENT FROM MOUVEMENTS_STOCK M JOIN ARTICLES_LOTS L ON L.ID_LOT = M.ID_LOT "
                       "WHERE L.NUMERO_LOT = 'B2'"),
        {}, 0);
    // Cancels the B2 movement alone, leaving the document valid with 2 of its 5 units.
    Ecrire(QStringLiteral("EXECUTE PROCEDURE SP_ETAT_MOUVEMENT(?, 'ANNULE', 'test')"), {b2});

    // The prepared copy takes only what is still valid: 5 - 3 = 2, with B1 as its single lot.
    TxPieceStock c = TxPiecesStock::PreparerCorrection(id);
    ASSERT_EQ(c.Lignes.size(), 1);
    EXPECT_DOUBLE_EQ(c.Lignes[0].Quantite, 2);
    ASSERT_EQ(c.Lignes[0].Ventilation.size(), 1);
    EXPECT_EQ(c.Lignes[0].Ventilation[0].NumeroLot, QStringLiteral("B1"));
    // The lot is carried over by number with no id, as on a new entry.
    EXPECT_EQ(c.Lignes[0].Ventilation[0].IdLot, 0);
    EXPECT_EQ(c.IdPieceCorrigee, id);

    // Another workstation cancels the document first: the correction writes nothing.
    const QString compteur = Compteur("ENTSTK");
    // Uses a second connection so that the state changes after the correction was prepared.
    // Valider therefore has to check the stored state again and not rely on what
    // PreparerCorrection read.
    auto autre = AutrePoste();
    autre->DansTransaction(
        [&] { autre->Executer(QStringLiteral("UPDATE PIECES_STOCK SET ETAT = 'ANNULE' WHERE ID_PIECE = ?"), {qlonglong(id)}); });
    EXPECT_EQ(Refus([&] { TxPiecesStock::Valider(c, false); }),
              QStringLiteral("Le document %1 a été annulé entre-temps : la correction n'a plus d'objet.").arg(e.Numero));
    EXPECT_EQ(Compteur("ENTSTK"), compteur);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_STOCK")), 1);
    // The refused correction is still marked as new, which lets the same object be validated
    // further down.
    EXPECT_FALSE(c.Existant);
    Ecrire(QStringLiteral("UPDATE PIECES_STOCK SET ETAT = 'VALIDE' WHERE ID_PIECE = ?"), {qlonglong(id)});

    // The correction cancels the corrected document in its own transaction.
    const int64_t correction = TxPiecesStock::Valider(c, false);
    EXPECT_EQ(c.NumeroOrigine, e.Numero);
    const TxPieceStock corrige = TxPiecesStock::Lire(id);
    EXPECT_EQ(corrige.Etat, QStringLiteral("ANNULE"));
    EXPECT_EQ(corrige.NumeroCorrection, c.Numero);
    EXPECT_EQ(corrige.Lignes[0].Etat, QStringLiteral("ANNULE"));
    EXPECT_EQ(TxPiecesStock::Lire(correction).NumeroOrigine, e.Numero);
    // The original's remaining 2 units are withdrawn and the correction adds 2, so stock stays at
    // 2. It would be 4 if the original were not cancelled.
    EXPECT_DOUBLE_EQ(Physique(a, D1), 2);
    EXPECT_EQ(Refus([&] { TxPiecesStock::PreparerCorrection(id); }),
              QStringLiteral("Le document %1 est annulé : il ne se corrige plus.").arg(e.Numero));

    // Cancelling twice cancels no movement the second time.
    TxPiecesStock::Annuler(correction, QStringLiteral("Première"));
    // A second cancellation raises no error, but the movements keep the first reason.
    TxPiecesStock::Annuler(correction, QStringLiteral("Seconde"));
    EXPECT_EQ(Valeur(QStringLiteral("SELECT LIST(DISTINCT MOTIF_ANNULATION) FROM MOUVEMENTS_STOCK WHERE ID_DOC_SOURCE = ?"),
                     {qlonglong(correction)}),
              QStringLiteral("Première"));
    EXPECT_EQ(TxPiecesStock::Lire(correction).Etat, QStringLiteral("ANNULE"));
    EXPECT_DOUBLE_EQ(Physique(a, D1), 0);
    EXPECT_EQ(Refus([&] { TxPiecesStock::Annuler(999, QString()); }), QStringLiteral("Ce document de stock n'existe plus."));
}

TEST_F(PiecesStock, StockNegatifDefaitTout)
{
    const int32_t a = Article("A");
    const int32_t b = Article("B");
    Entrer(a, D1, 5);
    Entrer(b, D1, 1);
    const QString compteur = Compteur("SORSTK");
    // The first line alone would pass (5 - 2 = 3); the second would bring B to 1 - 3 = -2. The
    // failure on B must also undo what was done for A.
    TxPieceStock p = Piece("SORSTK", {Ligne(a, 2), Ligne(b, 3)});
    EXPECT_EQ(ExceptionBase([&] { TxPiecesStock::Valider(p, false); }), QStringLiteral("E_STOCK_NEGATIF"));
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_STOCK")), 0);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM MOUVEMENTS_STOCK WHERE TYPE_DOC_SOURCE = 'SORSTK'")), 0);
    EXPECT_EQ(Compteur("SORSTK"), compteur);
    EXPECT_DOUBLE_EQ(Physique(a, D1), 5);
    // The in-memory document is left as a draft too, including the line for A that had enough
    // stock.
    EXPECT_FALSE(p.Existant);
    EXPECT_EQ(p.Lignes[0].Etat, QStringLiteral("BROUILLON"));
}

TEST_F(PiecesStock, LignesRefuseesEtGammes)
{
    EXPECT_EQ(Refus([&] { TxPiecesStock::NouvelleLigne(4242); }), QStringLiteral("Cet article n'existe plus."));
    const int32_t p = Article("MO", "PRESTATION");
    EXPECT_EQ(Refus([&] { TxPiecesStock::NouvelleLigne(p); }),
              QStringLiteral("MO ne gère pas de stock : prestation, composé, ou nomenclature sans fabrication préalable."));
    const int32_t n = Article("NOM", "NOMENCLATURE");
    // Refus returns "<rien>" when nothing is refused, so this only requires some refusal, whatever
    // its text.
    EXPECT_NE(Refus([&] { TxPiecesStock::NouvelleLigne(n); }), QStringLiteral("<rien>"));
    // Once both flags are set, the same bill of materials is accepted on a stock line.
    Ecrire(QStringLiteral("UPDATE ARTICLES SET FABRICATION_PREALABLE = TRUE, GESTION_STOCK = TRUE WHERE ID_ARTICLE = ?"), {n});
    EXPECT_EQ(Refus([&] { TxPiecesStock::NouvelleLigne(n); }), QStringLiteral("<rien>"));
}

TEST_F(PiecesStock, Recherches)
{
    for (const char* code : {"FREIN2", "FREIN1", "FREINX"})
        Article(code);
    Ecrire(QStringLiteral("UPDATE ARTICLES SET ACTIF = FALSE WHERE CODE = 'FREIN2'"));
    Ecrire(QStringLiteral("UPDATE ARTICLES SET GESTION_STOCK = FALSE WHERE CODE = 'FREINX'"));
    Article("FREINPOSE", "PRESTATION");
    const int32_t plaquette = Article("PQ1");
    // The label contains "frein" and ends with spaces. The article must stay out of the search
    // where codes match that word, and its label must come back trimmed.
    Ecrire(QStringLiteral("UPDATE ARTICLES SET LIBELLE = 'Plaquettes de frein avant  ' WHERE ID_ARTICLE = ?"), {plaquette});

    QStringList vus;
    // A limit of 0 does not mean zero results: both articles come back. The inactive one is kept
    // and marked, while the one without stock management and the service are left out.
    for (const TxCodeLibelle& c : TxPiecesStock::ProposerArticles(QStringLiteral(" frein "), 0))
        vus << c.Code + u'=' + c.Libelle;
    EXPECT_EQ(vus, (QStringList{QStringLiteral("FREIN1=Article FREIN1"), QStringLiteral("FREIN2=Article FREIN2 (inactif)")}));
    const QVector<TxCodeLibelle> mots = TxPiecesStock::ProposerArticles(QStringLiteral("plaquettes"), 5);
    ASSERT_EQ(mots.size(), 1);
    EXPECT_EQ(mots[0].Libelle, QStringLiteral("Plaquettes de frein avant"));
    EXPECT_EQ(TxPiecesStock::ProposerArticles(QStringLiteral("frein"), 1).size(), 1);
    EXPECT_TRUE(TxPiecesStock::ProposerArticles(QStringLiteral("  "), 0).isEmpty());

    EXPECT_EQ(TxPiecesStock::ArticleParCode(QStringLiteral(" PQ1 ")), plaquette);
    // Surrounding spaces are ignored in a code, but case is not: "pq1" finds nothing and gives 0.
    EXPECT_EQ(TxPiecesStock::ArticleParCode(QStringLiteral("pq1")), 0);
    Ecrire(QStringLiteral("UPDATE ARTICLES SET CODE_BARRE = '3401' WHERE ID_ARTICLE = ?"), {plaquette});
    EXPECT_EQ(TxPiecesStock::ArticleParCodeBarre(QStringLiteral("3401")), plaquette);

    // Created out of order on purpose: the expected list puts the code matches ABC1 and ABC2
    // before ZZZ, which matches by name only. OFF matches by name as well but is inactive, so it
    // is excluded.
    Fournisseur("ZZZ", "Garage ABC");
    Fournisseur("ABC2", "Zèbre");
    Fournisseur("ABC1", "Autre");
    Fournisseur("OFF", "ABC fermé", false);
    Fournisseur("PCT", "Remise 10%");
    Fournisseur("PCX", "Remise 100");
    vus.clear();
    for (const TxCodeLibelle& c : TxPiecesStock::ProposerFournisseurs(QStringLiteral("abc"), 0))
        vus << c.Code;
    EXPECT_EQ(vus, (QStringList{QStringLiteral("ABC1"), QStringLiteral("ABC2"), QStringLiteral("ZZZ")}));
    vus.clear();
    // The percent sign must be taken literally. As a LIKE wildcard it would also bring back PCX,
    // whose name contains "10".
    for (const TxCodeLibelle& c : TxPiecesStock::ProposerFournisseurs(QStringLiteral("10%"), 0))
        vus << c.Code;
    EXPECT_EQ(vus, QStringList{QStringLiteral("PCT")});
    QString nom = QStringLiteral("x");
    EXPECT_GT(TxPiecesStock::FournisseurParCode(QStringLiteral(" ZZZ "), nom), 0);
    EXPECT_EQ(nom, QStringLiteral("Garage ABC"));
    // The name still holds the previous supplier at this point, so finding it empty afterwards
    // proves that a failed search clears it.
    EXPECT_EQ(TxPiecesStock::FournisseurParCode(QStringLiteral("NONE"), nom), 0);
    EXPECT_TRUE(nom.isEmpty());

    EXPECT_EQ(TxPiecesStock::Preference(QStringLiteral("STOCK.MEMORISER_PA"), QStringLiteral("SILENCIEUX")),
              QStringLiteral("SILENCIEUX"));
    // A stored value made only of spaces counts as missing, so the default is returned just as
    // when the key does not exist.
    Ecrire(QStringLiteral("INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('STOCK.MEMORISER_PA', ' ')"));
    EXPECT_EQ(TxPiecesStock::Preference(QStringLiteral("STOCK.MEMORISER_PA"), QStringLiteral("SILENCIEUX")),
              QStringLiteral("SILENCIEUX"));
    Ecrire(QStringLiteral("UPDATE PARAMETRES SET VALEUR = 'QUESTION' WHERE CLE = 'STOCK.MEMORISER_PA'"));
    EXPECT_EQ(TxPiecesStock::Preference(QStringLiteral("STOCK.MEMORISER_PA"), QStringLiteral("SILENCIEUX")),
              QStringLiteral("QUESTION"));
}

} // namespace
