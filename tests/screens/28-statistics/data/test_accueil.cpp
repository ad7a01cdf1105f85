// Home figures, to-do list and drill-downs on fixture F, also from a
// background task on its own connection.
#include "core/Connexion.h"
#include "core/StatistiquesIndex.h"
#include "core/TacheFond.h"
#include "screens/28-statistics/data/ATraiter.h"
#include "screens/28-statistics/data/Accueil.h"
#include "screens/28-statistics/data/DetailsAccueil.h"
#include "data/lists/Source.h"
#include "tests/screens/28-statistics/data/DossierStats.h"
#include "tests/support/Attente.h"
#include "tests/support/Sql.h"

using namespace zov;
using namespace zov::test;

namespace {

// GoogleTest builds a new object for each test, so F takes the day's date afresh and its rows are
// written again every time.
class Accueil : public TestBaseEmbarquee {
protected:
    // The base class goes first, because building the fixture writes through the connection.
    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        F.Construire();
    }
    void TearDown() override
    {
        // The clock outlives the test object; left set, it would carry this fixture's day into the
        // next tests.
        DefinirHorlogePeriode({});
        TestBaseEmbarquee::TearDown();
    }
    // Rows of a list statement as the list source wraps it: key -> column.
    static QHash<QString, QString> Colonne(const QString& sql, const QString& colonne, const QString& tri = QStringLiteral("CLE"))
    {
        // Rows with the same key collapse into the last one read, so a size checked on the result
        // counts distinct keys. The hash also drops the row order.
        QHash<QString, QString> r;
        // The three texts are passed to a single arg call, which replaces them in one pass: a
        // percent sign followed by a digit inside the inner SQL is not taken for a placeholder.
        auto q = Connexion().Requete(QStringLiteral("SELECT CLE, %1 FROM (%2) ORDER BY %3").arg(colonne, sql, tri));
        for (bool ok = q->Ouvrir(); ok && !q->Eof(); ok = q->Suivant())
            r.insert(q->Champ(0).Texte().trimmed(), q->Champ(1).Texte().trimmed());
        return r;
    }
    // Some lists prefix the key with a letter for the kind of document: "O" and 12 give "O12". The
    // to-do list and the overdue list use the bare number.
    QString Cle(const char* lettre, qint64 id) const { return QString::fromLatin1(lettre) + QString::number(id); }
    TxDossierF F;
};

// Order matters as well as content. ASSERT_EQ returns from this helper only, so after a size
// mismatch the calling test still goes on.
void Parts(const QVector<TxPart>& parts, const QVector<std::pair<int32_t, const char*>>& attendu)
{
    ASSERT_EQ(parts.size(), attendu.size());
    for (int i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i].Id, attendu[i].first) << i;
        EXPECT_EQ(parts[i].Montant, M(attendu[i].second)) << i;
    }
}

} // namespace

// The period's lines are reached from its documents (their type and date),
// whatever the indexes' statistics say: never by walking every line. With a
// condition on the lines, that condition chooses.
TEST_F(Accueil, LignesDeLaPeriodeParSesDocuments)
{
    // The condition goes in twice: to xFromLignes, whose join depends on it, and into the WHERE
    // clause, which applies it.
    const auto plan = [](const QString& condition) {
        return test::Plan(QStringLiteral("SELECT SUM(L.MONTANT_HT)") + xFromLignes(condition)
                          + QStringLiteral(" WHERE P.TYPE_PIECE IN ('FACCLI', 'AVOCLI') AND P.DATE_PIECE BETWEEN ? AND ? ") + condition);
    };
    // Many documents of the period and few lines, as stale statistics
    // make a grown dossier look: walking the lines would seem cheaper.
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 3000) DO BEGIN "
            "INSERT INTO PIECES_VENTE (TYPE_PIECE, ETAT, NUMERO, DATE_PIECE) VALUES ('FACCLI', 'VALIDE', 'PL' || :I, CURRENT_DATE); "
            "I = I + 1; END END"));
    });
    // Firebird does not refresh index selectivity on insert, so without this call the optimizer
    // would still judge by the figures from before the 3000 documents.
    RecalculerStatistiquesIndex(Connexion());
    const QString periode = plan(QString());
    // The first table inside JOIN is the one that drives, so P here means that documents are read
    // first, by type and date.
    EXPECT_TRUE(periode.contains(QLatin1String("JOIN (P INDEX (IX_PIECES_VENTE_TYPE_DATE"))) << qPrintable(periode);
    EXPECT_FALSE(periode.contains(QLatin1String("L NATURAL"))) << qPrintable(periode);
    // With an article given the direction turns round: lines come first and each document is
    // fetched by its primary key.
    const QString article = plan(QStringLiteral("AND L.ID_ARTICLE = 1"));
    EXPECT_TRUE(article.contains(QLatin1String("PK_PIECES_VENTE"))) << qPrintable(article);
}

TEST_F(Accueil, IndicateursDeLaPeriode)
{
    const TxIndicateurs r = xChargerIndicateurs(F.P());
    EXPECT_TRUE(r.Disponible);
    // This month: 900 invoiced, less the credit note of 100, plus the deposit invoice of 200. The
    // draft's 1000 stays out. Last month has only FA2's 500, hence a rise of 100 %.
    EXPECT_EQ(r.CaMois, M("1000"));
    EXPECT_EQ(r.CaMoisPrecedent, M("500"));
    EXPECT_DOUBLE_EQ(r.EvolutionCa(), 100);
    EXPECT_EQ(r.CaParMois, QVector<Monnaie>({M("500"), M("1000")}));
    EXPECT_EQ(r.CaMaxMois(), M("1000"));
    // Only D1 is still waiting; the refused and the converted quote are in neither the count nor
    // the amount.
    EXPECT_EQ(r.DevisEnCours, 1);
    EXPECT_EQ(r.MontantDevis, M("250"));
    EXPECT_EQ(r.CommandesALivrer, 1);
    EXPECT_EQ(r.MontantCommandes, M("700"));
    EXPECT_EQ(r.OrEnCours, 1);
    EXPECT_EQ(r.MontantOr, M("300"));
    EXPECT_EQ(r.OrEnAttente, 1);
    EXPECT_EQ(r.OrTermines, 0);
    // FA1 alone, for 900 less the 300 paid. FA2's instalment is unpaid too, but falls due in ten
    // days.
    EXPECT_EQ(r.FacturesEchues, 1);
    EXPECT_EQ(r.MontantEchu, M("600"));

    // C001 has 900 less 100; C002 has 500 from last month plus the deposit of 200.
    Parts(xCaParClient(F.P()), {{F.C001, "800"}, {F.C002, "700"}});
    const QVector<TxPart> clients = xCaParClient(F.P());
    EXPECT_EQ(clients[0].Affiche(), u"C001  Garage Martin");
    const QVector<TxPart> articles = xCaParArticle(F.P());
    // X is 700 × 900 / 1000 = 630, less the 100 credited; Y is 300 × 0.9 = 270. Id 0 gathers the
    // lines without article, 500 and 200, and comes last although it is the largest. The parts add
    // up to the clients' 1500.
    Parts(articles, {{F.X, "530"}, {F.Y, "270"}, {0, "700"}});
    EXPECT_EQ(articles[2].Libelle, u"Autres");
    EXPECT_EQ(articles[0].Code, u"X");
    // Starting from -1 makes a count that was never written fail, where 0 could pass for a result.
    int32_t acceptes = -1, attente = -1, refuses = -1;
    xCompterDevis(F.P(), acceptes, attente, refuses);
    EXPECT_EQ(acceptes, 1);
    EXPECT_EQ(attente, 1);
    EXPECT_EQ(refuses, 1);

    // The same figures from a background task on its own connection.
    TxIndicateurs fond;
    QVector<TxPart> fondArticles;
    // The task and its end callback write these locals by reference, so they are compared only
    // once fini is set.
    bool fini = false;
    TxTacheFond::Lancer(
        [&] {
            fond = xChargerIndicateurs(F.P());
            fondArticles = xCaParArticle(F.P());
        },
        [&](const QString& erreur) {
            EXPECT_EQ(erreur, QString());
            fini = true;
        });
    ASSERT_TRUE(Attendre([&] { return fini; }));
    EXPECT_EQ(fond.CaMois, r.CaMois);
    EXPECT_EQ(fond.MontantEchu, r.MontantEchu);
    EXPECT_EQ(fondArticles.size(), 3);

    // A closed connection: nothing read, the period kept.
    FermerBase();
    // This comes last because nothing can be read afterwards. Disponible is what lets a caller
    // tell "not read" from a true zero.
    const TxIndicateurs ferme = xChargerIndicateurs(F.P());
    EXPECT_FALSE(ferme.Disponible);
    EXPECT_EQ(ferme.Periode.Du, F.P().Du);
    EXPECT_TRUE(ferme.CaParMois.isEmpty());
    EXPECT_TRUE(xCaParClient(F.P()).isEmpty());
    EXPECT_EQ(xDetailTiers(F.C001, F.P()).Total, Monnaie());
}

// The home reads what it shows: the instalments still to pay by their
// flag's index (paid ones of ten years stay unread), the documents still to
// act on by their type and state, never a whole table.
TEST_F(Accueil, CeQueLAccueilLitParSesIndex)
{
    const QString echues = Plan(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(EC.MONTANT_ECHU), 0) FROM PIECES_VENTE") +
                                SqlJointureEchues + QStringLiteral("WHERE ") + SqlCondEchues);
    EXPECT_TRUE(echues.contains(QLatin1String("IX_PV_ECHEANCES_A_REGLER"))) << qPrintable(echues);
    // In a Firebird plan, ORDER means walking an index in its sort order, which would visit paid
    // instalments as well.
    EXPECT_FALSE(echues.contains(QLatin1String("ORDER"))) << qPrintable(echues);
    const QString aTraiter = Plan(xSqlATraiter());
    // NATURAL is a full scan of a table, so its absence covers every table the list reads.
    EXPECT_FALSE(aTraiter.contains(QLatin1String("NATURAL"))) << qPrintable(aTraiter);
    EXPECT_TRUE(aTraiter.contains(QLatin1String("IX_PIECES_VENTE_TYPE_ETAT"))) << qPrintable(aTraiter);

    // The flag follows what is paid: written with the instalment, changed by
    // each allocation.
    const qint64 piece = Piece({.Date = F.T.addDays(-60), .Tiers = F.C002, .Net = 80, .Numero = QStringLiteral("FX")});
    const qint64 e = Echeance(piece, F.C002, F.T.addDays(-30), 80);
    const auto aRegler = [&] {
        return Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_ECHEANCES WHERE ID_ECHEANCE = ? AND A_REGLER"),
                      {QVariant::fromValue<qlonglong>(e)});
    };
    EXPECT_EQ(aRegler(), 1);
    const TxIndicateurs avant = xChargerIndicateurs(F.P());
    Payer(e, F.C002, 80);
    EXPECT_EQ(aRegler(), 0);
    const TxIndicateurs apres = xChargerIndicateurs(F.P());
    // Differences are compared because FA1 is overdue as well: the count goes from 2 to 1 and the
    // amount from 680 to 600.
    EXPECT_EQ(apres.FacturesEchues, avant.FacturesEchues - 1);
    EXPECT_EQ(apres.MontantEchu, avant.MontantEchu - M("80"));
}

// A waiting quote is followed up until its validity is three months past:
// the to-do list and the quotes' figure leave the older ones, which the
// home counts apart.
TEST_F(Accueil, LesDevisARelancerSArretentTroisMoisApresLeurValidite)
{
    // Taken before the cases are inserted, since D1 already counts as a waiting quote.
    const TxIndicateurs avant = xChargerIndicateurs(F.P());
    // With a validity, the three months run from it: 40 days past is kept, 130 is left. Without
    // one, the quote's own date serves: 130 days old is left, 20 days old counts in the figure but
    // has no deadline to list. A refusal takes the quote out of all three. DX1, dated 70 days
    // back, always precedes M0, so the waiting figure is not limited to the period.
    const struct {
        const char* Numero;
        int Jours;          // validity from today, 0 for none
        int JoursPiece;     // date of the quote from today
        const char* Suivi;
        bool Liste;         // in the to-do list
        bool Compte;        // in the waiting quotes' figure
        bool Laisse;        // counted apart
    } cas[] = {
        {"DX1", -40, -70, "", true, true, false},
        {"DX2", -130, -160, "", false, false, true},
        {"DX3", -130, -160, "REFUSE", false, false, false},
        {"DX4", 0, -130, "", false, false, true},
        {"DX5", 0, -20, "", false, true, false},
    };
    QHash<QString, qint64> ids;
    for (const auto& c : cas)
        ids.insert(QString::fromLatin1(c.Numero),
                   Piece({.Type = QStringLiteral("DEVCLI"), .Date = F.T.addDays(c.JoursPiece), .Tiers = F.C001, .Net = 10,
                          .Suivi = QString::fromLatin1(c.Suivi), .Validite = c.Jours ? F.T.addDays(c.Jours) : QDate(),
                          .Numero = QString::fromLatin1(c.Numero)}));
    const QHash<QString, QString> detail = Colonne(xSqlATraiter(), QStringLiteral("DETAIL"));
    int comptes = 0, laisses = 0;
    for (const auto& c : cas) {
        EXPECT_EQ(detail.contains(QString::number(ids.value(QString::fromLatin1(c.Numero)))), c.Liste) << c.Numero;
        comptes += c.Compte ? 1 : 0;
        laisses += c.Laisse ? 1 : 0;
    }
    EXPECT_EQ(detail.value(QString::number(ids.value(QStringLiteral("DX1")))), u"validité dépassée depuis 40 j");
    // Two more than before, DX1 and DX5. The quotes left aside are compared as an absolute number,
    // DX2 and DX4, because the fixture has none of its own.
    EXPECT_EQ(xChargerIndicateurs(F.P()).DevisEnCours, avant.DevisEnCours + comptes);
    EXPECT_EQ(xCompterDevisLaisses(), laisses);
}

TEST_F(Accueil, ListeATraiter)
{
    const QString sql = xSqlATraiter();
    // Read by a list source keyed by CLE, as the home screen does.
    {
        // The source lives only inside this block, so it is gone before tables are dropped further
        // down.
        TxSourceListe source(sql, QStringLiteral("CLE"));
        source.AjouterColonne(QStringLiteral("RANG"), QStringLiteral("Rang"), tcEntier, 40);
        source.AjouterColonne(QStringLiteral("DETAIL"), QStringLiteral("Détail"), tcTexte, 200);
        source.Recharger();
        // The four rows are FA1, D1, the order and the repair order. FA2 is not due yet.
        ASSERT_EQ(source.NbLignes(), 4);
        QHash<QString, QString> parSource;
        for (int i = 0; i < source.NbLignes(); ++i)
            parSource.insert(source.Cle(i), source.Valeur(i, QStringLiteral("DETAIL")));
        EXPECT_EQ(parSource.value(QString::number(F.D1)), u"valable encore 3 j");
    }
    const QHash<QString, QString> rang = Colonne(sql, QStringLiteral("RANG"));
    const QHash<QString, QString> detail = Colonne(sql, QStringLiteral("DETAIL"));
    const QHash<QString, QString> montant = Colonne(sql, QStringLiteral("MONTANT"));
    EXPECT_EQ(rang.size(), 4);
    const QString fa1 = QString::number(F.FA1);
    EXPECT_EQ(rang.value(fa1), u"1");
    // Only the first three characters are compared, which leaves the decimals' text out of the
    // check.
    EXPECT_EQ(montant.value(fa1).left(3), u"600");
    EXPECT_EQ(detail.value(fa1), u"échue depuis 40 j");
    EXPECT_EQ(detail.value(QString::number(F.D1)), u"valable encore 3 j");
    EXPECT_EQ(detail.value(QString::number(F.Cde)), u"sans date de livraison");
    EXPECT_EQ(detail.value(QString::number(F.Or)), u"En attente, à rendre dans 2 j");
    // Every workshop state, the shorter labels included, runs into its comma.
    const struct {
        const char* Etat;
        const char16_t* Detail;
    } etats[] = {
        {"EN_COURS", u"En cours, à rendre dans 2 j"},
        {"TERMINE", u"Terminé, à rendre dans 2 j"},
        {"NON_DEBUTE", u"Non débuté, à rendre dans 2 j"},
        {"EN_ATTENTE", u"En attente, à rendre dans 2 j"},
    };
    for (const auto& e : etats) {
        // The state is changed in its own transaction before the same statement is read again. The
        // last case puts back the fixture's state.
        Connexion().DansTransaction([&] {
            Connexion().Executer(QStringLiteral("UPDATE PIECES_VENTE_OR SET ETAT_ATELIER = ? WHERE ID_PIECE = ?"),
                                 {QString::fromLatin1(e.Etat), F.Or});
        });
        EXPECT_EQ(Colonne(sql, QStringLiteral("DETAIL")).value(QString::number(F.Or)), QString::fromUtf16(e.Detail)) << e.Etat;
    }
    // Both have the same validity as D1, so only the refusal and the conversion can keep them out.
    EXPECT_FALSE(rang.contains(QString::number(F.D2)));
    EXPECT_FALSE(rang.contains(QString::number(F.D3)));
    EXPECT_TRUE(sql.contains(QLatin1String("PIECES_ACHAT")));

    // A dossier without purchase documents still gets its list.
    // Its foreign keys go first, each in its own statement.
    QStringList cles;
    {
        // R is a foreign key, F links it to the unique key it refers to, and U says which table
        // owns that key. Firebird refuses to drop a table that a foreign key still references.
        auto q = Connexion().Requete(QStringLiteral(
            "SELECT R.RDB$RELATION_NAME, R.RDB$CONSTRAINT_NAME FROM RDB$RELATION_CONSTRAINTS R "
            "JOIN RDB$REF_CONSTRAINTS F ON F.RDB$CONSTRAINT_NAME = R.RDB$CONSTRAINT_NAME "
            "JOIN RDB$RELATION_CONSTRAINTS U ON U.RDB$CONSTRAINT_NAME = F.RDB$CONST_NAME_UQ "
            "WHERE U.RDB$RELATION_NAME = 'PIECES_ACHAT'"));
        // System names come padded with blanks, hence the trim before they go into the ALTER
        // statement.
        for (bool ok = q->Ouvrir(); ok && !q->Eof(); ok = q->Suivant())
            cles << QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(q->Champ(0).Texte().trimmed(), q->Champ(1).Texte().trimmed());
    }
    // Then what keeps its line sums, which writes it.
    for (const char* objet : {"TRIGGER TR_ARTICLES_SOMMES_LIGNES", "PROCEDURE SP_PIECES_SOMMES_LIGNES_REFAIRE", "TRIGGER TR_PA_LIGNES_SOMMES"})
        cles << QStringLiteral("DROP ") + QLatin1String(objet);
    Connexion().DansTransaction([] {});
    for (const QString& c : cles)
        Connexion().DansTransaction([&] { Connexion().Executer(c); });
    Connexion().DansTransaction([] { Connexion().Executer(QStringLiteral("DROP TABLE PIECES_ACHAT")); });
    // The statement is built again because its text depends on the tables present at the call; the
    // one in sql still names the dropped table.
    const QString sansAchats = xSqlATraiter();
    EXPECT_FALSE(sansAchats.contains(QLatin1String("PIECES_ACHAT")));
    // Still four rows, as none of them came from a purchase document.
    EXPECT_EQ(Colonne(sansAchats, QStringLiteral("RANG")).size(), 4);
}

TEST_F(Accueil, Details)
{
    const TxDetailTiers c = xDetailTiers(F.C001, F.P());
    EXPECT_EQ(c.Id, F.C001);
    EXPECT_EQ(c.Nom, u"Garage Martin");
    EXPECT_EQ(c.Total, M("800"));
    // FA1 and AV1; the customer's quotes and repair order are not sales and do not count.
    EXPECT_EQ(c.NbPieces, 2);
    // A month without sales keeps its place with a zero, so positions still match the months of
    // the period.
    EXPECT_EQ(c.CaParMois, QVector<Monnaie>({M("0"), M("800")}));
    Parts(c.Repartition, {{F.X, "530"}, {F.Y, "270"}});

    const TxDetailTiers x = xDetailArticle(F.X, F.P());
    EXPECT_EQ(x.Total, M("530"));
    EXPECT_EQ(x.NbPieces, 2);
    Parts(x.Repartition, {{F.C001, "530"}});
    EXPECT_EQ(x.Repartition[0].Libelle, u"Garage Martin");
    // With X and Y excluded no article remains. The 700 on lines without article is not part of
    // this total.
    const TxDetailTiers autres = xDetailAutresArticles({F.X, F.Y}, F.P());
    EXPECT_EQ(autres.Nom, u"Autres articles");
    EXPECT_EQ(autres.Total, Monnaie());
    EXPECT_EQ(xDetailTiers(0, F.P()).Id, 0);

    const TxDetailRetards r = xDetailRetards();
    EXPECT_EQ(r.NbFactures, 1);
    EXPECT_EQ(r.Total, M("600"));
    // Index 1 is the band from 31 to 60 days, where FA1's 40 days fall.
    EXPECT_EQ(r.ParTranche[1], M("600"));
    EXPECT_EQ(r.NbParTranche[1], 1);
    Parts(r.ParClient, {{F.C001, "600"}});
    EXPECT_EQ(r.ParClient[0].Code, u"C001");

    const TxDetailDevis d = xDetailDevis(F.P());
    EXPECT_EQ(d.NbDevis, 3);
    // All three quotes whatever their outcome: 250 + 150 + 400.
    EXPECT_EQ(d.Total, M("800"));
    EXPECT_EQ(d.Acceptes, 1);
    EXPECT_EQ(d.EnAttente, 1);
    EXPECT_EQ(d.Refuses, 1);

    // The lists behind them.
    EXPECT_EQ(Colonne(xSqlDevis(F.P(), QStringLiteral(" accepte ")), QStringLiteral("PIECE")).keys(), QStringList({Cle("D", F.D3)}));
    EXPECT_EQ(Colonne(xSqlDevis(F.P(), {}), QStringLiteral("PIECE")).size(), 3);
    // The first argument picks a band by its index, and -1 takes them all. FA1 is in band 1, so
    // band 2 is empty.
    EXPECT_TRUE(Colonne(xSqlRetards(2, {}), QStringLiteral("PIECE")).isEmpty());
    const QHash<QString, QString> retards = Colonne(xSqlRetards(-1, {}), QStringLiteral("TRANCHE"));
    EXPECT_EQ(retards.keys(), QStringList({QString::number(F.FA1)}));
    EXPECT_EQ(retards.value(QString::number(F.FA1)), u"31 à 60 jours");
    // A revision index is added to the number as two digits, OR1 with 3 giving OR1.03, while a
    // document without one, such as AV1, keeps its bare number.
    Connexion().DansTransaction([&] { Connexion().Executer(QStringLiteral("UPDATE PIECES_VENTE SET INDICE = 3 WHERE ID_PIECE = ?"), {F.Or}); });
    const QHash<QString, QString> pieces = Colonne(xSqlPiecesTiers(F.C001, F.P(), {}), QStringLiteral("PIECE"));
    EXPECT_EQ(pieces.value(Cle("O", F.Or)), u"OR1.03");
    EXPECT_EQ(pieces.value(Cle("A", F.AV1)), u"AV1");
    EXPECT_EQ(pieces.size(), 5); // FA1, AV1, D1, D2 and OR1
    const QHash<QString, QString> lignes = Colonne(xSqlLignesArticle(F.X, F.P(), {}), QStringLiteral("TIERS"));
    // X's lines on FA1 and AV1; the draft's line on X is left out here too.
    EXPECT_EQ(lignes.size(), 2);

    const QVector<TxPart> parts{{12, {}, {}, {}}, {5, {}, {}, {}}, {0, {}, {}, {}}};
    // A part with Id 0 stands for the rest, so its filter excludes the other parts' ids and leaves
    // its own 0 out of the list.
    EXPECT_EQ(xFiltrePart(QStringLiteral("L.ID_ARTICLE"), parts, 2), u" AND L.ID_ARTICLE NOT IN (12, 5)");
    EXPECT_EQ(xFiltrePart(QStringLiteral("L.ID_ARTICLE"), parts, 0), u" AND L.ID_ARTICLE = 12");
    // An index past the end gives no filter at all rather than an error.
    EXPECT_EQ(xFiltrePart(QStringLiteral("L.ID_ARTICLE"), parts, 3), QString());
    // When the rest is the only part there is no id to exclude; 0 fills the list, since SQL does
    // not accept an empty one.
    EXPECT_EQ(xFiltrePart(QStringLiteral("L.ID_ARTICLE"), {{0, {}, {}, {}}}, 0), u" AND L.ID_ARTICLE NOT IN (0)");
}
