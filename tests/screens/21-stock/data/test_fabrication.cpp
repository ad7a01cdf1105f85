// Manufacturing orders and slips: the explosion of a bill of materials and
// the products' cost as pure functions, then, on a copy of the model (also
// on the test server), validation, reliquats, cancellation and what two
// workstations acting on one order leave behind.
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/catalogue/Articles.h"
#include "data/catalogue/Depots.h"
#include "data/catalogue/Stocks.h"
#include "screens/21-stock/data/Fabrication.h"
#include "tests/data/reference/ReferencesDeTest.h"
#include "tests/support/BaseDeTest.h"

#include <gtest/gtest.h>

#include <map>

using namespace zov;
using namespace zov::test;

namespace {

// A catalogue of nomenclatures in memory: id -> components.
struct Catalogue {
    // Ordered lists of components by nomenclature id; an id with no entry stands for an article
    // without components.
    std::map<int32_t, QVector<TxComposanteLue>> Composantes;

    // Adds a component and returns a reference to the stored copy, so a caller can set one more
    // field, as the service does with its purchase price. The reference holds only until the next
    // component is added to the same nomenclature, since the vector may then move its contents.
    TxComposanteLue& Ajouter(int32_t nomenclature, int32_t id, const char* type, double quantite, bool prealable = false,
                             bool stock = true)
    {
        TxComposanteLue c;
        c.IdArticle = id;
        c.Code = QStringLiteral("C%1").arg(id);
        c.TypeArticle = QString::fromLatin1(type);
        c.Quantite = quantite;
        c.FabricationPrealable = prealable;
        c.GestionStock = stock;
        Composantes[nomenclature] << c;
        return Composantes[nomenclature].last();
    }
    // Explodes q units of an article. The function under test asks for components through the
    // callback, so it runs on this map with no database at all.
    QVector<TxBesoinComposante> Besoins(int32_t id, double q) const
    {
        return TxFabrication::Exploser(id, q, [this](int32_t n) {
            // Uses find because the method is const, and because operator[] would add an empty
            // entry for each unknown id.
            auto it = Composantes.find(n);
            return it == Composantes.end() ? QVector<TxComposanteLue>() : it->second;
        });
    }
};

// Runs f and gives the message of the refusal, or a marker when nothing was thrown, so one
// comparison covers both outcomes. The marker cannot be confused with a refusal whose message is
// empty. Only EZov is caught: any other exception still fails the test.
QString Refus(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EZov& e) {
        return e.Message();
    }
    return QStringLiteral("<rien>");
}

// Writes the needs as one line, such as C20=9 C14=3(p), where (p) marks a service. Comparing this
// text checks the order and the merging of the needs as well as their quantities.
QString Liste(const QVector<TxBesoinComposante>& besoins)
{
    QStringList r;
    for (const TxBesoinComposante& b : besoins)
        r << b.Code + u'=' + QString::number(b.Quantite) + (b.Prestation ? QStringLiteral("(p)") : QString());
    return r.join(u' ');
}

TEST(Fabrication, Explosion)
{
    const QString circulaire = QStringLiteral("Nomenclature trop profonde ou circulaire.");
    // A chain of n levels: nomenclature i holds i + 1, the last one a part.
    const auto chaine = [](int niveaux) {
        Catalogue c;
        // The loop links levels 1 to niveaux - 1, and the line after it gives the last level the
        // part 999, 2 per unit. For 3 units this makes 3 x 1 x ... x 2 = 6 at whatever depth.
        for (int i = 1; i < niveaux; ++i)
            c.Ajouter(i, i + 1, "NOMENCLATURE", 1);
        c.Ajouter(niveaux, 999, "UNITE", 2);
        return c;
    };
    // 1 holds 2 and 2 holds 1. The refusal is the same as for a chain that is too deep, so without
    // a depth limit this explosion would not end.
    Catalogue boucle;
    boucle.Ajouter(1, 2, "NOMENCLATURE", 1);
    boucle.Ajouter(2, 1, "NOMENCLATURE", 1);
    // Article 21 is reached by two branches and must be merged: 3 x 2 x 1 through 10 plus 3 x 1 x
    // 3 through 11 gives 15. Article 20 gives 3 x 2 x 1.5 = 9. The composed article 12, which has
    // no components here, leaves no need.
    Catalogue partage;
    partage.Ajouter(1, 10, "NOMENCLATURE", 2);
    partage.Ajouter(1, 11, "NOMENCLATURE", 1);
    partage.Ajouter(1, 12, "COMPOSE", 1);
    // Made beforehand, 13 is a need in its own right and is not opened: the result has C13=3 and
    // no C30.
    partage.Ajouter(1, 13, "NOMENCLATURE", 1, true);
    partage.Ajouter(1, 14, "PRESTATION", 1).DernierPrixAchat = Monnaie(10);
    // Its last argument turns stock management off, so this ordinary article comes out marked as a
    // service, like 14.
    partage.Ajouter(1, 15, "UNITE", 1, false, false);
    partage.Ajouter(10, 20, "UNITE", 1.5);
    partage.Ajouter(10, 21, "UNITE", 1);
    partage.Ajouter(11, 21, "UNITE", 3);
    partage.Ajouter(13, 30, "UNITE", 1);
    const struct {
        const char* Nom;
        Catalogue C;
        const char* Attendu;
        bool Refuse;
    } cas[] = {
        {"20 levels explode", chaine(20), "C999=6", false},
        {"21 levels are refused", chaine(21), "", true},
        {"a loop is refused", boucle, "", true},
        {"shared, composed, made beforehand, services", partage, "C20=9 C21=15 C13=3 C14=3(p) C15=3(p)", false},
    };
    for (const auto& c : cas) {
        QVector<TxBesoinComposante> b;
        const QString m = Refus([&] { b = c.C.Besoins(1, 3); });
        if (c.Refuse) {
            EXPECT_EQ(m, circulaire) << c.Nom;
            continue;
        }
        EXPECT_EQ(m, QStringLiteral("<rien>")) << c.Nom;
        EXPECT_EQ(Liste(b), QString::fromLatin1(c.Attendu)) << c.Nom;
    }
    const QVector<TxBesoinComposante> b = partage.Besoins(1, 3);
    // Index 3 is C14, the fourth need in the expected order above.
    EXPECT_EQ(b[3].PrixUnitaire, Monnaie(10)) << "a service carries its last purchase price";
    EXPECT_FALSE(b[3].SuiviLot());
}

TEST(Fabrication, CoutDuProduit)
{
    // 3 made; components left 4 at 2.50 and 6 at 1.20; a service of 1 at 10.00.
    TxLigneFabrication l;
    l.Quantite = 3;
    TxBesoinComposante service;
    service.Prestation = true;
    service.Quantite = 1;
    service.PrixUnitaire = Monnaie(10);
    l.Besoins = {service};
    // Amounts are counted in ten-thousandths: 1 x 10.00 over 3 products is 3.3333, or 33333 units.
    EXPECT_EQ(l.CoutPrestations(), Monnaie::DepuisUnites(33333));
    // The components come to 10 + 7.2 = 17.2, which over 3 is 5.7333, and the services add 3.3333,
    // giving 9.0666. Each share is rounded before the sum; rounding the total 27.2 / 3 once would
    // give 9.0667.
    EXPECT_EQ(TxFabrication::CoutUnitaire(4 * 2.5 + 6 * 1.2, 3, l.CoutPrestations()), Monnaie::DepuisUnites(90666));
    // Ties at the fourth decimal go to the even digit: 0.00015 goes up to 0.0002 while 0.00025
    // comes down to the same 0.0002. Negative values mirror positive ones.
    const struct {
        double Valeur, Arrondi;
    } cas[] = {{0.00005, 0}, {0.00015, 0.0002}, {0.00025, 0.0002}, {1.23456, 1.2346}, {-0.00015, -0.0002}};
    for (const auto& c : cas)
        EXPECT_DOUBLE_EQ(ArrondiPair4(c.Valeur), c.Arrondi) << c.Valeur;
}

// A small workshop: a nomenclature N made of A (x2, by lot) and B (x1), a
// service S; stock of A in two lots and of B in the principal depot.
class Fabrications : public ListesFraiches<TestBase> {
protected:
    // N, A, B and S are the ids of the articles of the same letters. They are set again for each
    // test, as is the principal depot.
    int32_t FDepot = 0, N = 0, A = 0, B = 0, S = 0;

    void SetUp() override
    {
        ListesFraiches<TestBase>::SetUp();
        // A skip raised in the base SetUp only leaves that function, so it has to be tested here
        // before anything touches the database.
        if (IsSkipped())
            return;
        Session().Fermer();
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.EstAdmin = true;
        Session().Ouvrir(u);
        for (const char* t : {"UNITE", "NOMENCLATURE", "PRESTATION"})
            Ecrire(QStringLiteral("UPDATE OR INSERT INTO TYPES_ARTICLE (CODE, LIBELLE, COMPORTEMENT) VALUES (?, ?, ?) "
                                  "MATCHING (CODE)"),
                   {QString::fromLatin1(t), QString::fromLatin1(t), QString::fromLatin1(t)});
        // The depot must be known before the stock entries below, which are posted to it.
        FDepot = TxDepots::Principal();
        N = Article("N", "NOMENCLATURE", "PAMP", true);
        A = Article("A", "UNITE", "LOT");
        B = Article("B", "UNITE", "PAMP");
        S = Article("S", "PRESTATION", "PAMP");
        // This comes after Article, which turns stock management on for everything it creates. S
        // becomes a service without stock, costed at its last purchase price of 6.
        Ecrire(QStringLiteral("UPDATE ARTICLES SET GESTION_STOCK = FALSE, DERNIER_PRIX_ACHAT = 6 WHERE ID_ARTICLE = ?"), {S});
        // The order numbers 1, 2, 3 fix the positions of the needs: the tests use Besoins[0] as
        // the need for A.
        Composante(N, A, 2, 1);
        Composante(N, B, 1, 2);
        Composante(N, S, 1, 3);
        // L1 holds 3 and L2 holds 5, so the 4 of A needed for two N cannot come from L1 alone.
        Entrer(A, 3, "L1", 2.5);
        Entrer(A, 5, "L2", 2.5);
        Entrer(B, 10, {}, 1.2);
    }
    void TearDown() override
    {
        Session().Fermer();
        ListesFraiches<TestBase>::TearDown();
    }
    // Every article is first created as a plain UNITE through TxArticles, then given its type,
    // valuation and flags by SQL, so the fixture needs no type-specific creation path.
    static int32_t Article(const char* code, const char* type, const char* valorisation, bool prealable = false)
    {
        TxArticle a = TxArticles::Nouveau(QStringLiteral("UNITE"));
        a.Code = QString::fromLatin1(code);
        a.Libelle = QStringLiteral("Article ") + a.Code;
        const int32_t id = TxArticles::Enregistrer(a);
        Ecrire(QStringLiteral("UPDATE ARTICLES SET TYPE_ARTICLE = ?, VALORISATION = ?, GESTION_STOCK = TRUE, "
                              "FABRICATION_PREALABLE = ? WHERE ID_ARTICLE = ?"),
               {QString::fromLatin1(type), QString::fromLatin1(valorisation), prealable, id});
        return id;
    }
    // Writes one line of the bill of materials: n needs q of c, at position ordre.
    static void Composante(int32_t n, int32_t c, double q, int ordre)
    {
        Ecrire(QStringLiteral("INSERT INTO ARTICLES_COMPOSANTES (ID_ARTICLE, ID_COMPOSANT, ORDRE, QUANTITE) VALUES (?, ?, ?, ?)"),
               {n, c, ordre, q});
    }
    // Posts an incoming movement through the stock service, not by SQL, so that quantities, lots
    // and costs are those the slips will later draw on. An empty lot is passed for B, which is not
    // followed by lot.
    void Entrer(int32_t article, double q, const QString& lot, double prix)
    {
        TxAppelMouvement m;
        m.IdArticle = article;
        m.IdDepot = FDepot;
        m.Sens = 1;
        m.TypeMvt = m.Motif = QStringLiteral("ENTREE");
        m.DateMvt = DateHeure::Maintenant();
        m.Quantite = q;
        m.Valorisation = Monnaie::DepuisDouble(prix);
        m.NumeroLot = lot;
        Connexion().DansTransaction([&] { TxStocks::Mouvementer(m); });
    }
    // Looks the lot up among those of article A only.
    int64_t IdLot(const char* numero) const
    {
        return Connexion().ScalaireInt64(QStringLiteral("SELECT ID_LOT FROM ARTICLES_LOTS WHERE ID_ARTICLE = ? AND NUMERO_LOT = ?"),
                                         {A, QString::fromLatin1(numero)});
    }
    // Sums one outstanding-quantity column of STOCK over all depots, with 0 when the article has
    // no row. A column name cannot be a bound parameter, so it is put into the text; callers pass
    // literals.
    static double Reliquat(int32_t article, const char* colonne)
    {
        return Connexion().ScalaireReel(QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM STOCK WHERE ID_ARTICLE = ?")
                                            .arg(QString::fromLatin1(colonne)),
                                        {article});
    }
    // Counts the valid movements of all manufacturing slips, not of one. Tests use it for a total
    // of 0 or for a before and after comparison.
    static int NbMouvements() { return Compte(QStringLiteral("SELECT COUNT(*) FROM MOUVEMENTS_STOCK WHERE TYPE_DOC_SOURCE = 'BONFAB' AND ETAT = 'VALIDE'")); }
    // Builds an unsaved document of the given type with one line of N. Its needs are already
    // exploded: for 2 units, 4 of A, 2 of B and 2 of S.
    TxPieceFabrication Document(const char* type, double quantite)
    {
        TxPieceFabrication p = TxFabrication::Nouvelle(QString::fromLatin1(type));
        p.Lignes << TxFabrication::NouvelleLigne(N, quantite);
        return p;
    }
    // Both lots of A taken for a need of 4: 3 from L1, 1 from L2.
    void Ventiler(TxPieceFabrication& p)
    {
        TxVentilation v1, v2;
        v1.IdLot = IdLot("L1"), v1.NumeroLot = QStringLiteral("L1"), v1.Quantite = 3;
        v2.IdLot = IdLot("L2"), v2.NumeroLot = QStringLiteral("L2"), v2.Quantite = 1;
        // Besoins[0] is A because it has the lowest order number. The split covers 4 exactly, so
        // it suits a document for 2 units of N only.
        p.Lignes[0].Besoins[0].Ventilation = {v1, v2};
    }
};

TEST_P(Fabrications, UnBonSortLesComposantesEtEntreLeProduitASonCout)
{
    // The type is given in lower case on purpose; the document must hold it in capitals.
    TxPieceFabrication p = Document("bonfab", 2);
    EXPECT_EQ(p.TypePiece, QStringLiteral("BONFAB"));
    ASSERT_EQ(p.Lignes[0].Besoins.size(), 3);
    // Lots short of the need by more than the tolerance: refused, nothing stored.
    TxVentilation v;
    v.IdLot = IdLot("L1"), v.Quantite = 3;
    p.Lignes[0].Besoins[0].Ventilation = {v};
    EXPECT_EQ(Refus([&] { TxFabrication::Valider(p); }),
              QStringLiteral("N : les lots de la composante A ne couvrent pas la quantité (3 sur 4)."));
    // The refusal must also leave the object in memory as it was, with no id and no number,
    // because the same p is completed and validated again below.
    EXPECT_EQ(p.Id, 0);
    EXPECT_TRUE(p.Numero.isEmpty());
    TxVentilation w;
    // 3 + 0.99997 makes 3.99997 against a need of 4: the gap of 0.00003 is within the tolerance.
    w.IdLot = IdLot("L2"), w.Quantite = 0.99997;
    p.Lignes[0].Besoins[0].Ventilation << w;
    EXPECT_EQ(Refus([&] { TxFabrication::Valider(p); }), QStringLiteral("<rien>")) << "within 0.00005: accepted";
    EXPECT_TRUE(p.Existant);
    EXPECT_FALSE(p.Numero.isEmpty());
    // 3.99997 A at 2.50 and 2 B at 1.20 over 2 (6.2000), plus the service: 2 at 6.00 over 2.
    EXPECT_EQ(p.Lignes[0].PrixUnitaire, Monnaie::DepuisUnites(12'2000));
    EXPECT_DOUBLE_EQ(TxStocks::PhysiqueDepot(N, FDepot), 2);
    // Two N use 2 of the 10 B in stock.
    EXPECT_DOUBLE_EQ(TxStocks::PhysiqueDepot(B, FDepot), 8);
    // Read again from the database, since p is the object Valider has just filled in and would not
    // show what was stored.
    const TxPieceFabrication lu = TxFabrication::Lire(p.Id);
    EXPECT_EQ(lu.Lignes[0].Etat, QStringLiteral("VALIDE"));
    EXPECT_EQ(lu.Lignes[0].PrixUnitaire, p.Lignes[0].PrixUnitaire);
    EXPECT_EQ(lu.Lignes[0].Besoins[0].Ventilation.size(), 2) << "its lots read back from its movements";
    EXPECT_EQ(lu.Lignes[0].Besoins[0].CoutUnitaire, Monnaie::DepuisDouble(2.5));

    TxFabrication::Annuler(p.Id, QStringLiteral("Piece annulee"));
    // Cancelling takes the two N out and brings B back to 10; a second cancellation is refused, so
    // the stock cannot be returned twice.
    EXPECT_DOUBLE_EQ(TxStocks::PhysiqueDepot(N, FDepot), 0);
    EXPECT_DOUBLE_EQ(TxStocks::PhysiqueDepot(B, FDepot), 10);
    EXPECT_EQ(Refus([&] { TxFabrication::Annuler(p.Id, QString()); }), QStringLiteral("Ce document est déjà annulé."));
}

TEST_P(Fabrications, LeLotDuProduitFini)
{
    const struct {
        const char* Valorisation;
        const char* Tape;
        bool NumeroDuBon; // the lot is the slip's number
        // Followed by lot, the product takes the typed number without its outer spaces, or the
        // slip's number if nothing was typed. Under PAMP the typed X8 is ignored and the movement
        // has no lot, which the null stands for.
        const char* Lot;
    } cas[] = {{"LOT", "", true, ""}, {"LOT", "  X7 ", false, "X7"}, {"PAMP", "X8", false, nullptr}};
    for (const auto& c : cas) {
        // The valuation is changed on the article and again on the line, so that both agree
        // whichever one validation reads.
        Ecrire(QStringLiteral("UPDATE ARTICLES SET VALORISATION = ? WHERE ID_ARTICLE = ?"), {QString::fromLatin1(c.Valorisation), N});
        TxPieceFabrication p = Document("BONFAB", 2);
        p.Lignes[0].Valorisation = QString::fromLatin1(c.Valorisation);
        p.Lignes[0].NumeroLot = QString::fromLatin1(c.Tape);
        Ventiler(p);
        ASSERT_EQ(Refus([&] { TxFabrication::Valider(p); }), QStringLiteral("<rien>")) << c.Valorisation << c.Tape;
        // The LEFT JOIN keeps a movement that has no lot, and COALESCE turns it into a dash, so
        // this case can be told from a missing movement.
        const QString lot = Valeur(QStringLiteral("SELECT COALESCE(L.NUMERO_LOT, '-') FROM MOUVEMENTS_STOCK M LEFT JOIN "
                                                  "ARTICLES_LOTS L ON L.ID_LOT = M.ID_LOT WHERE M.ID_MOUVEMENT = ?"),
                                   {qlonglong(p.Lignes[0].IdMouvement)});
        EXPECT_EQ(lot, c.NumeroDuBon ? p.Numero : c.Lot ? QString::fromLatin1(c.Lot) : QStringLiteral("-")) << c.Tape;
        // Each pass takes all 3 units of L1, so the slip is cancelled to give them back to the
        // next case.
        TxFabrication::Annuler(p.Id, QStringLiteral("essai"));
    }
}

TEST_P(Fabrications, LesReliquatsDUnOrdreEtDeSonBon)
{
    TxPieceFabrication o = Document("ORDFAB", 2);
    TxFabrication::Valider(o);
    // The order announces 2 N to come in as a supplier outstanding, and reserves 2 x 2 = 4 A and 2
    // x 1 = 2 B as client outstandings.
    EXPECT_DOUBLE_EQ(Reliquat(N, "RELIQUAT_FOURNISSEUR"), 2);
    EXPECT_DOUBLE_EQ(Reliquat(A, "RELIQUAT_CLIENT"), 4);
    EXPECT_DOUBLE_EQ(Reliquat(B, "RELIQUAT_CLIENT"), 2);
    EXPECT_DOUBLE_EQ(Reliquat(S, "RELIQUAT_CLIENT"), 0) << "a service poses no reliquat";
    EXPECT_EQ(NbMouvements(), 0) << "an order moves no stock";

    // Transformer only prepares the slip. The order changes to TRANSFORME when that slip is
    // validated.
    TxPieceFabrication b = TxFabrication::Transformer(o.Id);
    EXPECT_EQ(b.Description, QStringLiteral("Depuis l ordre ") + o.Numero);
    EXPECT_EQ(b.IdPieceOrigine, o.Id);
    Ventiler(b);
    TxFabrication::Valider(b);
    EXPECT_EQ(TxFabrication::Lire(o.Id).Etat, QStringLiteral("TRANSFORME"));
    // Counts the slip's movements whose MAJ_RELIQUAT is false or null. A null counts as not
    // consuming, hence the COALESCE.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM MOUVEMENTS_STOCK WHERE TYPE_DOC_SOURCE = 'BONFAB' AND "
                                    "ID_DOC_SOURCE = ? AND NOT COALESCE(MAJ_RELIQUAT, FALSE)"),
                     {qlonglong(b.Id)}),
              0)
        << "every movement consumes the order's reliquats";
    EXPECT_DOUBLE_EQ(Reliquat(N, "RELIQUAT_FOURNISSEUR"), 0);
    EXPECT_DOUBLE_EQ(Reliquat(A, "RELIQUAT_CLIENT"), 0);
    EXPECT_EQ(Refus([&] { TxFabrication::Annuler(o.Id, QString()); }),
              QStringLiteral("Cet ordre a été transformé en bon de fabrication : il ne s'annule plus. Annulez le bon, "
                             "l'ordre redevient valide."));
    EXPECT_EQ(Refus([&] { TxFabrication::Transformer(b.Id); }),
              QStringLiteral("Seul un ordre de fabrication se transforme en bon."));

    // The slip has to be cancelled first: this makes the order valid again, and only then can the
    // order itself be cancelled.
    TxFabrication::Annuler(b.Id, QStringLiteral("Piece annulee"));
    EXPECT_EQ(TxFabrication::Lire(o.Id).Etat, QStringLiteral("VALIDE"));
    TxFabrication::Annuler(o.Id, QStringLiteral("Piece annulee"));
    EXPECT_DOUBLE_EQ(Reliquat(N, "RELIQUAT_FOURNISSEUR"), 0);
    EXPECT_DOUBLE_EQ(Reliquat(A, "RELIQUAT_CLIENT"), 0) << "never below 0";
}

TEST_P(Fabrications, DeuxPostesSurUnMemeOrdre)
{
    TxPieceFabrication o = Document("ORDFAB", 2);
    TxFabrication::Valider(o);
    // Both drafts can be made from the one order because nothing is locked or marked at this
    // stage. The check that matters is the one made on validation.
    TxPieceFabrication premier = TxFabrication::Transformer(o.Id);
    TxPieceFabrication second = TxFabrication::Transformer(o.Id);
    Ventiler(premier);
    Ventiler(second);
    // Meanwhile the other workstation turned the order into its slip: the
    // guard inside the transaction rolls this one back whole.
    auto autre = AutrePoste();
    // The change is committed through a second connection after the drafts were made, so the state
    // they were prepared from is out of date.
    autre->DansTransaction([&] {
        autre->Executer(QStringLiteral("UPDATE PIECES_STOCK SET ETAT = 'TRANSFORME' WHERE ID_PIECE = ?"), {qlonglong(o.Id)});
    });
    // LIST folds the counters of the series into one text, with a dash if there are none, so any
    // number taken would show as a difference.
    const QString compteur = Valeur(QStringLiteral("SELECT COALESCE(LIST(VALEUR), '-') FROM COMPTEURS_SERIES WHERE CODE = 'BONFAB'"));
    const int avant = NbMouvements();
    EXPECT_EQ(Refus([&] { TxFabrication::Valider(second); }),
              QStringLiteral("L'ordre dont vient ce bon n'est plus valide : il a déjà été transformé ou annulé."));
    EXPECT_EQ(NbMouvements(), avant);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT COALESCE(LIST(VALEUR), '-') FROM COMPTEURS_SERIES WHERE CODE = 'BONFAB'")), compteur) << "no number taken";
    EXPECT_FALSE(second.Existant);
    // The order is put back to valid so that the other draft can go through, which shows that the
    // refusal came from the order's state and not from the slip's content.
    autre->DansTransaction([&] {
        autre->Executer(QStringLiteral("UPDATE PIECES_STOCK SET ETAT = 'VALIDE' WHERE ID_PIECE = ?"), {qlonglong(o.Id)});
    });
    ASSERT_EQ(Refus([&] { TxFabrication::Valider(premier); }), QStringLiteral("<rien>"));

    // One order cancelled from both: the reliquats come back once.
    TxPieceFabrication o2 = Document("ORDFAB", 1);
    TxFabrication::Valider(o2);
    // Read after the second order is validated, as the reference amount. The other connection
    // changes only the state and gives no outstanding back, so any drop would come from the
    // refused cancellation.
    const double pose = Reliquat(N, "RELIQUAT_FOURNISSEUR");
    autre->DansTransaction([&] {
        autre->Executer(QStringLiteral("UPDATE PIECES_STOCK SET ETAT = 'ANNULE' WHERE ID_PIECE = ?"), {qlonglong(o2.Id)});
    });
    EXPECT_EQ(Refus([&] { TxFabrication::Annuler(o2.Id, QString()); }), QStringLiteral("Ce document est déjà annulé."));
    EXPECT_DOUBLE_EQ(Reliquat(N, "RELIQUAT_FOURNISSEUR"), pose) << "nothing given back by the refused one";
}

TEST_P(Fabrications, RefusAvantEcriture)
{
    const int32_t simple = Article("SIMPLE", "UNITE", "PAMP");
    // The refusal comes as soon as the line is built, before a document exists to hold it.
    EXPECT_EQ(Refus([&] { TxFabrication::NouvelleLigne(simple, 1); }),
              QStringLiteral("SIMPLE n'est pas une nomenclature à fabrication préalable : seule celle-la se fabrique et a un "
                             "stock."));
    EXPECT_EQ(Refus([&] { TxFabrication::NouvelleLigne(999999, 1); }), QStringLiteral("Cet article n'existe plus."));
    TxPieceFabrication p = TxFabrication::Nouvelle(QStringLiteral("ORDFAB"));
    // The document has no line at all at this point, so this rule is met before those on lines.
    EXPECT_EQ(Refus([&] { TxFabrication::Valider(p); }), QStringLiteral("Un document sans ligne ne se valide pas."));
    p = Document("ORDFAB", 1);
    p.Lignes[0].Quantite = 0;
    EXPECT_EQ(Refus([&] { TxFabrication::Valider(p); }), QStringLiteral("N : la quantité est strictement positive."));
    p.Lignes[0].Quantite = 1;
    // The quantity was put back to 1 first, so that the depot is the only thing wrong.
    p.IdDepot = 0;
    EXPECT_EQ(Refus([&] { TxFabrication::Valider(p); }), QStringLiteral("Choisissez le dépôt."));
    // The depot is still 0 here, yet the message is about the type: the type is checked before the
    // depot.
    p.TypePiece = QStringLiteral("XYZ");
    EXPECT_EQ(Refus([&] { TxFabrication::Valider(p); }), QStringLiteral("Type de document de fabrication inconnu."));
    EXPECT_EQ(Refus([&] { TxFabrication::Lire(987654); }), QStringLiteral("Ce document de fabrication n'existe plus."));
}

// TEST_P cases run only once instantiated; this line supplies the modes for the Fabrications
// tests. The two plain TEST cases need no database and run outside it.
ZOV_INSTANCIER_MODES(Fabrications);

} // namespace
