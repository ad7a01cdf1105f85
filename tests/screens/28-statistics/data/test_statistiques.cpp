// Statistics on fixture F by customer, article and representative, the
// comparison period, provisional invoices and composed articles.
#include "core/Connexion.h"
#include "core/TacheFond.h"
#include "platform/fb/Preparations.h"
#include "screens/28-statistics/data/Statistiques.h"
#include "tests/screens/28-statistics/data/DossierStats.h"
#include "tests/support/Attente.h"

#include <QSet>

#include <mutex>
#include <optional>

using namespace zov;
using namespace zov::test;

namespace {

DateHeure JourStats(int a, int m, int j) { return DateHeure::Depuis(a, m, j); }

// Fixture for the statistics. F is a prepared dossier that exists only once a test calls
// F.Construire(); a test may instead enter its own documents.
class Statistiques : public TestBaseEmbarquee {
protected:
    void TearDown() override
    {
        // Gives the clock back before the base class cleans up, so that a date fixed by one test
        // doesn't decide the periods of the next.
        DefinirHorlogePeriode({});
        TestBaseEmbarquee::TearDown();
    }
    TxDemandeStat Demande(TxAxeStat axe) const
    {
        TxDemandeStat d;
        d.Periode = F.P();
        d.Axe = axe;
        return d;
    }
    // Finds a row by its key, or returns null. The pointer leads into the result passed in, so
    // that result must outlive it.
    static const TxLigneStat* Groupe(const TxResultatStat& r, const QString& cle)
    {
        for (const TxLigneStat& l : r.Lignes)
            if (l.Cle == cle)
                return &l;
        return nullptr;
    }
    // For a key that is a numeric id. A missing row is reported as a failure and replaced by an
    // empty line, so the test goes on to its other checks instead of following a null pointer.
    static const TxLigneStat& Groupe(const TxResultatStat& r, int32_t id)
    {
        const TxLigneStat* l = Groupe(r, QString::number(id));
        EXPECT_NE(l, nullptr) << id;
        // Static because a reference to it is returned.
        static const TxLigneStat vide;
        return l ? *l : vide;
    }
    TxDossierF F;
};

} // namespace

TEST_F(Statistiques, ParClientArticleEtRepresentant)
{
    F.Construire();
    const TxResultatStat clients = TxStatistiques::Calculer(Demande(asTiers));
    ASSERT_EQ(clients.Lignes.size(), 2);
    EXPECT_EQ(clients.Lignes[0].Code, u"C001");
    EXPECT_EQ(clients.Lignes[0].Libelle, u"Garage Martin");
    EXPECT_EQ(clients.Lignes[0].Ca, M("800"));
    EXPECT_EQ(clients.Lignes[0].Marge, M("450"));
    EXPECT_DOUBLE_EQ(clients.Lignes[0].Pieces, 2);
    EXPECT_EQ(clients.Lignes[1].Ca, M("700"));
    EXPECT_EQ(clients.Lignes[1].Marge, M("700"));
    EXPECT_DOUBLE_EQ(clients.Lignes[1].Pieces, 2);
    EXPECT_EQ(clients.TotalCa, M("1500"));
    // By customer the amounts come from the documents themselves; by article, further down, they
    // have to come from the lines.
    EXPECT_FALSE(clients.SurLignes);
    // Month series on whole documents; P-1 is the two months before.
    EXPECT_EQ(clients.CaMois, QVector<Monnaie>({M("500"), M("1000")}));
    EXPECT_EQ(clients.P1Du, DateHeure::Depuis(F.M0.addMonths(-2)));
    // Starts as true so that the call is seen to set it to false. With no sales in the comparison
    // period the change is unknown, and 0 is returned in its place.
    bool connue = true;
    EXPECT_DOUBLE_EQ(clients.Lignes[0].Evolution(connue), 0);
    EXPECT_FALSE(connue);

    const TxResultatStat articles = TxStatistiques::Calculer(Demande(asArticle));
    EXPECT_TRUE(articles.SurLignes);
    const TxLigneStat& x = Groupe(articles, F.X);
    EXPECT_EQ(x.Ca, M("530"));
    EXPECT_DOUBLE_EQ(x.Quantite, 1);
    EXPECT_EQ(x.Marge, M("330"));
    EXPECT_EQ(x.Code, u"X");
    const TxLigneStat& y = Groupe(articles, F.Y);
    EXPECT_EQ(y.Ca, M("270"));
    EXPECT_EQ(y.Marge, M("120"));
    // Lines without an article are gathered under the key "0" instead of being left out.
    const TxLigneStat* sans = Groupe(articles, QStringLiteral("0"));
    ASSERT_NE(sans, nullptr);
    EXPECT_EQ(sans->Ca, M("500"));
    EXPECT_EQ(articles.Lignes[0].Cle, QString::number(F.X)); // ranked by amount

    const TxResultatStat reps = TxStatistiques::Calculer(Demande(asRepresentant));
    // The three groups, 530 + 270 + 700, give back the customers' total of 1500: the split loses
    // nothing and counts nothing twice.
    EXPECT_EQ(Groupe(reps, F.R1).Ca, M("530"));
    EXPECT_EQ(Groupe(reps, F.R2).Ca, M("270"));
    EXPECT_DOUBLE_EQ(Groupe(reps, F.R1).Pieces, 2);
    EXPECT_EQ(Groupe(reps, 0).Ca, M("700")); // documents without representative
    TxDemandeStat r1 = Demande(asTiers);
    // Filtering by representative keeps only that person's share: 530 of the 800 sold to the
    // customer, not the whole of the documents in which R1 appears.
    r1.IdRepresentant = F.R1;
    EXPECT_EQ(TxStatistiques::Calculer(r1).TotalCa, M("530"));

    const TxResultatStat mois = TxStatistiques::Calculer(Demande(asMois));
    ASSERT_EQ(mois.Lignes.size(), 2);
    EXPECT_EQ(mois.Lignes[1].Ca, M("1000"));
    EXPECT_EQ(mois.Lignes[1].Code, F.M1.toString(QStringLiteral("yyyy-MM")));
    const TxResultatStat pieces = TxStatistiques::Calculer(Demande(asPiece));
    // One row per document: two for each of the two customers.
    EXPECT_EQ(pieces.Lignes.size(), 4);
    TxDemandeStat aucune = Demande(asTiers);
    // With no kind of document chosen the result is empty, not unfiltered.
    aucune.Pieces.clear();
    EXPECT_TRUE(TxStatistiques::Calculer(aucune).Lignes.isEmpty());
}

TEST_F(Statistiques, RepartitionProvisoiresEtComposes)
{
    // Fixes today's date, so that the current month asked for below is March 2025, the month of
    // the documents.
    DefinirHorlogePeriode(JourStats(2025, 3, 20));
    const int32_t c = TiersNomme(QStringLiteral("C1"), QStringLiteral("Client"));
    const int32_t r1 = TiersNomme(QStringLiteral("R1"), QStringLiteral("Un"), QStringLiteral("REPRESENTANT"));
    const int32_t r2 = TiersNomme(QStringLiteral("R2"), QStringLiteral("Deux"), QStringLiteral("REPRESENTANT"));
    const int32_t a = Article(QStringLiteral("A"));
    const int32_t b = Article(QStringLiteral("B"));
    const int32_t k = Article(QStringLiteral("K"), {}, QStringLiteral("COMPOSE"));
    const QDate jour(2025, 3, 10);
    // 900 net for lines of 1000: each line counts for 0.9 of its amount, so 750 becomes 675 and
    // 250 becomes 225.
    const qint64 fa = Piece({.Date = jour, .Tiers = c, .Net = 900, .Lignes = 1000});
    Ligne(fa, {.Article = a, .Quantite = 1, .Montant = 750, .Representant = r1});
    Ligne(fa, {.Article = b, .Quantite = 1, .Montant = 250, .Representant = r2});
    // Not validated, so its 50 enters the totals only when provisional invoices are asked for.
    const qint64 prov = Piece({.Date = jour, .Tiers = c, .Net = 50, .Validee = false});
    Ligne(prov, {.Article = a, .Quantite = 1, .Montant = 50});
    const qint64 fk = Piece({.Date = jour, .Tiers = c, .Net = 100});
    // The composed line itself amounts to 0. The next two lines name its order number as their
    // parent and carry the amounts: 60 + 40 = 100.
    Ligne(fk, {.Article = k, .Quantite = 1, .Montant = 0, .Ordre = 1});
    Ligne(fk, {.Article = a, .Quantite = 2, .Montant = 60, .Cout = 10, .Ordre = 2, .OrdreParent = 1});
    Ligne(fk, {.Article = b, .Quantite = 1, .Montant = 40, .Cout = 10, .Ordre = 3, .OrdreParent = 1});

    TxDemandeStat d;
    d.Periode = TxPeriode::Par(cpMois);
    d.Axe = asRepresentant;
    const TxResultatStat reps = TxStatistiques::Calculer(d);
    EXPECT_EQ(Groupe(reps, r1).Ca, M("675"));
    EXPECT_EQ(Groupe(reps, r2).Ca, M("225"));
    // 900 of the first invoice and 100 of the one with the composed article, which has no
    // representative.
    EXPECT_EQ(reps.TotalCa, M("1000")); // the provisional invoice stays out
    d.AvecProvisoires = true;
    EXPECT_EQ(TxStatistiques::Calculer(d).TotalCa, M("1050"));

    // A composed article is valued by its components.
    for (int n = 0; n < 2; ++n) {
        TxDemandeStat ck;
        ck.Periode = TxPeriode::Par(cpMois);
        ck.Axe = asArticle;
        ck.IdArticle = k;
        const TxResultatStat rk = TxStatistiques::Calculer(ck);
        EXPECT_TRUE(rk.SurComposes) << n;
        ASSERT_EQ(rk.Lignes.size(), 1) << n;
        EXPECT_EQ(rk.Lignes[0].Cle, QString::number(k));
        EXPECT_EQ(rk.Lignes[0].Ca, M("100")) << n;
        // The components cost 2 × 10 + 1 × 10 = 30, which leaves 70 of the 100.
        EXPECT_EQ(rk.Lignes[0].Marge, M("70")) << n;
        // Without the article filter the composed article has no row of its own; its amounts go to
        // its components.
        ck.IdArticle = 0;
        const TxResultatStat lignes = TxStatistiques::Calculer(ck);
        EXPECT_EQ(Groupe(lignes, QString::number(k)), nullptr) << n; // its components count instead
        EXPECT_EQ(Groupe(lignes, a).Ca, M("735")) << n;              // 675 + 60
        // Its months from the documents alone, their kept line sums.
        EXPECT_FALSE(TxStatistiques::MoisAvecAxe(ck));
        ASSERT_EQ(lignes.QteMois.size(), 1) << n;
        // 1 + 1 on the first invoice, then 2 + 1 for the components. The composed line's own
        // quantity of 1 is not added.
        EXPECT_EQ(lignes.QteMois[0], 5) << n;
        EXPECT_EQ(lignes.PiecesMois[0], 2) << n;
        EXPECT_EQ(lignes.CaMois[0], M("1000")) << n;
        // By customer, the composed line's quantity is its components',
        // whatever the number of composed articles; its months read with it.
        TxDemandeStat parClient;
        parClient.Periode = TxPeriode::Par(cpMois);
        parClient.Axe = asTiers;
        ASSERT_TRUE(TxStatistiques::MoisAvecAxe(parClient));
        const TxResultatStat rc = TxStatistiques::Calculer(parClient);
        EXPECT_EQ(Groupe(rc, c).Quantite, 5) << n; // 1 + 1, then 2 + 1 under the composed line
        EXPECT_EQ(Groupe(rc, c).Pieces, 2) << n;
        EXPECT_EQ(Groupe(rc, c).Ca, M("1000")) << n;
        // The first invoice has no costs, so its margin is the full 900; the components add 70.
        EXPECT_EQ(Groupe(rc, c).Marge, M("970")) << n;
        ASSERT_EQ(rc.QteMois.size(), 1) << n;
        EXPECT_EQ(rc.QteMois[0], 5) << n;
        EXPECT_EQ(rc.PiecesMois[0], 2) << n;
        EXPECT_EQ(rc.CaMois[0], M("1000")) << n;
        // Only after the first pass: the second has to find the larger number of composed
        // articles. The transaction is complete before any figure is read again.
        if (n == 0) {
            Connexion().DansTransaction([] {
                Connexion().Executer(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 1000) DO BEGIN "
                                                    "INSERT INTO ARTICLES (CODE, TYPE_ARTICLE) VALUES ('K' || :I, 'COMPOSE'); "
                                                    "I = I + 1; END END"));
            });
            // With that many, the method answers "*" in place of the codes or ids of the articles.
            EXPECT_EQ(TxStatistiques::Composes(), u"*");
        }
    }

    // A composed request by workshop reads the workshop of the composed line.
    const int32_t atelier = int32_t(Inserer(QStringLiteral("INSERT INTO ATELIERS (CODE, LIBELLE) VALUES ('MEC', 'Mécanique') RETURNING ID_ATELIER")));
    // Only the composed article gets a workshop and a nature; its components have neither. A row
    // under that workshop therefore can't come from them.
    Inserer(QStringLiteral("INSERT INTO ARTICLES_RIVURA (ID_ARTICLE, ID_ATELIER, NATURE_RIVURA) VALUES (?, ?, 'MO') RETURNING ID_ARTICLE"),
            {k, atelier});
    TxDemandeStat ca;
    ca.Periode = TxPeriode::Par(cpMois);
    ca.Axe = asAtelier;
    // A different filter from IdArticle: the amounts are those of the components, 100, but they
    // are grouped by what the composed article says.
    ca.IdCompose = k;
    const TxResultatStat ra = TxStatistiques::Calculer(ca);
    ASSERT_EQ(ra.Lignes.size(), 1);
    EXPECT_EQ(ra.Lignes[0].Cle, QString::number(atelier));
    EXPECT_EQ(ra.Lignes[0].Libelle, u"Mécanique");
    EXPECT_EQ(ra.Lignes[0].Ca, M("100"));
    ca.Axe = asNature;
    // value(0) gives an empty line if there is no row, so a missing result fails the comparison
    // instead of reading out of range.
    EXPECT_EQ(TxStatistiques::Calculer(ca).Lignes.value(0).Code, u"MO");
}

// Past two years (P-1 included), the documents are read by runs of whole
// months, each run told to the task as it ends; a run where no document is
// dated is not read: the sums are those of one read.
TEST_F(Statistiques, UneLonguePeriodeSeLitParSuitesDeMoisAuxMemesSommes)
{
    F.Construire();
    // Three years back lies inside the period asked for below, six years back in its comparison
    // period: one must count in Ca, the other in CaP1.
    Piece({.Date = F.T.addYears(-3), .Tiers = F.C001, .Net = 100, .Numero = QStringLiteral("FV3")});
    Piece({.Date = F.T.addYears(-6), .Tiers = F.C002, .Net = 40, .Numero = QStringLiteral("FV6")});
    TxDemandeStat d = Demande(asTiers);
    // From the start of a month five years earlier to the end of that month this year: 60 + 1 = 61
    // months, with as many again for the comparison.
    d.Periode = TxPeriode::Par(cpLibre, DateHeure::Depuis(F.M1.addYears(-5)), DateHeure::Depuis(F.M1.addMonths(1).addDays(-1)));
    DateHeure p1Du, p1Au;
    TxStatistiques::PeriodeP1(d.Periode, p1Du, p1Au);
    ASSERT_EQ(TxStatistiques::MoisMinTranches(d), MoisMinParTranche);
    const auto parties = TxStatistiques::Tranches(d.Periode, p1Du, p1Au);
    // An axis of the lines reads whole years.
    TxDemandeStat parArticle = d;
    parArticle.Axe = asArticle;
    EXPECT_EQ(TxStatistiques::MoisMinTranches(parArticle), MoisMinParTrancheLignes);
    // Runs are counted from the first day of the month in which the comparison period starts, so
    // the second one ends two run lengths later, less a day.
    const QDate premier(p1Du.VersDate().year(), p1Du.VersDate().month(), 1);
    EXPECT_EQ(TxStatistiques::Tranches(d.Periode, p1Du, p1Au, MoisMinParTrancheLignes).value(1).second,
              DateHeure::Depuis(premier.addMonths(2 * MoisMinParTrancheLignes).addDays(-1)));
    const int tranches = int(parties.size());
    // If runs were cut by year there would be far fewer; more than half of the allowed maximum
    // shows that the shorter length was used.
    ASSERT_GT(tranches, MaxTranchesStat / 2) << "des suites de mois, pas des années";
    EXPECT_LE(tranches, MaxTranchesStat);
    EXPECT_EQ(parties.first().first, p1Du);
    EXPECT_EQ(parties.last().second, d.Periode.Au);
    // Each run starts the day after the previous one ends and on the first of a month, so no
    // document is read twice or missed. Only the last may be shorter or longer than the set
    // length.
    for (int i = 1; i < tranches; ++i) {
        const QDate du = parties[i].first.VersDate();
        EXPECT_EQ(du, parties[i - 1].second.VersDate().addDays(1)) << i;
        EXPECT_EQ(du.day(), 1) << i;
        if (i + 1 < tranches)
            EXPECT_EQ(parties[i].second.VersDate(), du.addMonths(MoisMinParTranche).addDays(-1)) << i;
    }
    DateHeure courtDu, courtAu;
    TxStatistiques::PeriodeP1(F.P(), courtDu, courtAu);
    EXPECT_EQ(TxStatistiques::Tranches(F.P(), courtDu, courtAu).size(), 1) << "deux mois et leur P-1 se lisent d'un coup";

    // The runs that hold a document of the request's kinds.
    QSet<int> pleines;
    {
        TxRequete q(Connexion(), QStringLiteral("SELECT DATE_PIECE FROM PIECES_VENTE WHERE TYPE_PIECE IN ") + TxStatistiques::TypesPieces(d));
        for (bool ok = q.Ouvrir(); ok && !q.Eof(); ok = q.Suivant()) {
            const QDate jour = q.Champ(0).Date().VersDate();
            for (int i = 0; i < tranches; ++i)
                if (jour >= parties[i].first.VersDate() && jour <= parties[i].second.VersDate())
                    pleines.insert(i);
        }
    }
    // At least three: the fixture's own documents, the one three years back and the one six years
    // back.
    ASSERT_GE(pleines.size(), 3);
    // The calculation runs in the background, so statements may be prepared on another thread than
    // the one that owns these counters.
    std::mutex verrou;
    int lectures = 0, lignes = 0;
    // Sets the hook and removes it when destroyed. Being declared after the counters, the object
    // goes first, so the hook can't outlive them even if an ASSERT leaves the test early.
    struct TxNoteLectures {
        TxNoteLectures(std::mutex& verrou, int& lectures, int& lignes)
        {
            fb::SurPreparation = [&verrou, &lectures, &lignes](const QString& sql) {
                std::lock_guard<std::mutex> v(verrou);
                // Counts a statement with GROUP BY as one read of sums, and separately any
                // statement that touches the lines.
                lectures += sql.contains(QLatin1String("GROUP BY")) ? 1 : 0;
                lignes += sql.contains(QLatin1String("PIECES_VENTE_LIGNES")) ? 1 : 0;
            };
        }
        ~TxNoteLectures() { fb::SurPreparation = nullptr; }
    };
    std::optional<TxNoteLectures> note(std::in_place, verrou, lectures, lignes);

    QVector<std::pair<int32_t, int32_t>> etapes;
    TxResultatStat r;
    bool fini = false;
    TxTacheFond::Lancer([&] { r = TxStatistiques::Calculer(d); }, [&](const QString& erreur) {
        EXPECT_EQ(erreur, QString());
        fini = true;
    }, [&](int32_t a, int32_t b, const QString&) { etapes.push_back({a, b}); });
    // The result is written by the background work and must not be read before the end has been
    // reported.
    ASSERT_TRUE(Attendre([&] { return fini; }));
    // Removes the hook before the counters are checked, so that later statements can't add to
    // them.
    note.reset();
    EXPECT_EQ(lectures, pleines.size()) << "une instruction par suite de mois où un document est daté";
    EXPECT_EQ(lignes, 0) << "par client, les sommes que les documents tiennent, sans leurs lignes";
    // Progress is told for empty runs too, although they aren't read: there are as many steps as
    // runs, and the last step equals the total.
    ASSERT_EQ(etapes.size(), tranches);
    EXPECT_EQ(etapes.last(), std::make_pair(tranches, tranches));
    // The 800 of the fixture plus the 100 of three years ago. The 40 of six years ago is absent
    // from C002's 700 and appears in CaP1 instead.
    EXPECT_EQ(Groupe(r, F.C001).Ca, M("900"));
    EXPECT_EQ(Groupe(r, F.C002).Ca, M("700"));
    EXPECT_EQ(Groupe(r, F.C002).CaP1, M("40"));
    EXPECT_DOUBLE_EQ(Groupe(r, F.C001).Pieces, 3);
    EXPECT_EQ(r.TotalCa, M("1600"));
    Monnaie mois;
    for (const Monnaie& m : r.CaMois)
        mois += m;
    // Adding the months must give the total again; a month lost or counted twice between two runs
    // would show here.
    EXPECT_EQ(mois, M("1600"));
    EXPECT_EQ(r.CaMois.size(), 61);
}

TEST(StatistiquesPeriodes, PeriodeP1EtAxes)
{
    struct Cas {
        DateHeure Du, Au, P1Du, P1Au;
    };
    // Whole months are compared with as many whole months before, whatever their length: February
    // with all 31 days of January. Otherwise the same number of days is taken: 5 to 14 March gives
    // 23 February to 4 March, and in a leap year 29 February counts.
    const Cas cas[] = {{JourStats(2025, 4, 1), JourStats(2025, 6, 30), JourStats(2025, 1, 1), JourStats(2025, 3, 31)},
                       {JourStats(2025, 2, 1), JourStats(2025, 2, 28), JourStats(2025, 1, 1), JourStats(2025, 1, 31)},
                       {JourStats(2025, 3, 5), JourStats(2025, 3, 14), JourStats(2025, 2, 23), JourStats(2025, 3, 4)},
                       {JourStats(2024, 3, 10), JourStats(2024, 3, 19), JourStats(2024, 2, 29), JourStats(2024, 3, 9)},
                       {JourStats(2025, 6, 1), JourStats(2025, 6, 30), JourStats(2025, 5, 1), JourStats(2025, 5, 31)}};
    for (const Cas& k : cas) {
        DateHeure du, au;
        TxStatistiques::PeriodeP1(TxPeriode::Par(cpLibre, k.Du, k.Au), du, au);
        EXPECT_EQ(du, k.P1Du) << k.Du.VersDate().toString().toStdString();
        EXPECT_EQ(au, k.P1Au) << k.Du.VersDate().toString().toStdString();
    }
    TxLigneStat l;
    l.Ca = Monnaie(150);
    l.CaP1 = Monnaie(-100);
    bool connue = false;
    // From -100 to 150 is a rise of 250, divided by the absolute value 100: +250 %. Dividing by
    // -100 would turn the rise into a fall.
    EXPECT_DOUBLE_EQ(l.Evolution(connue), 250);
    EXPECT_TRUE(connue);
    EXPECT_EQ(TxStatistiques::Axes(false).size(), 12);
    EXPECT_EQ(TxStatistiques::Axes(true).size(), 7);
    TxDemandeStat d;
    d.Pieces = {psCommandes, psDevis};
    // Orders cover two document types and quotes one, so two chosen kinds give three codes.
    EXPECT_EQ(TxStatistiques::TypesPieces(d), u"('CDECLI', 'ORCLI', 'DEVCLI')");
    // The second form lists the credit note types, whatever kinds the request has chosen.
    EXPECT_EQ(TxStatistiques::TypesPieces(d, true), u"('AVOCLI', 'AVACLI')");
    d.Pieces.clear();
    // An empty list in parentheses isn't valid SQL, so an entry that matches no document type
    // takes its place and the query finds nothing.
    EXPECT_EQ(TxStatistiques::TypesPieces(d), u"('-')");
}
