// Commission scales in the dossier and the calculation run of a user.
#include "core/Connexion.h"
#include "screens/28-statistics/data/Commissions.h"
#include "tests/screens/28-statistics/data/DossierStats.h"

#include <algorithm>

using namespace zov;
using namespace zov::test;

namespace {

// Fixture for the scale tests. Its helpers build scales in memory; a row reaches the dossier when
// a test calls TxCommissions::Enregistrer or Dupliquer, so each test states its own starting data.
class CommissionsDossier : public TestBaseEmbarquee {
protected:
    // Builds a line limited neither to a family nor to dates. An upper bound `a` of 0 means no
    // ceiling: it is stored as NULL and labelled "à partir de". The fixed amount is given as text
    // so that M makes an exact money value of it.
    static TxLigneBareme Generale(double de, double a, double taux, const char* fixe = "0")
    {
        TxLigneBareme l;
        l.De = de;
        l.A = a;
        l.Taux = taux;
        l.Fixe = M(fixe);
        return l;
    }
    // The scale most tests start from: one open-ended line at 5 % plus a fixed 10. On sales of 62
    // it gives 3.10 + 10 = 13.10.
    static TxBareme Std()
    {
        TxBareme b = TxCommissions::Nouveau();
        // The spaces around the code are deliberate: saving has to trim them, and the tests then
        // look for "STD".
        b.Code = QStringLiteral(" STD ");
        b.Libelle = QStringLiteral("Standard");
        b.Lignes = {Generale(0, 0, 5, "10")};
        return b;
    }
    // No count can be negative, so the -1 passed as the fallback can't be mistaken for an expected
    // result, not even for an expected 0.
    static int Nb(const QString& sql, const QVariantList& v = {}) { return Connexion().ScalaireEntier(sql, v, -1); }
};

} // namespace

TEST_F(CommissionsDossier, UnBaremeSEnregistreSeRelitEtSeDuplique)
{
    TxBareme b = Std();
    b.Mode = mcoTranche;
    // Three adjoining brackets, the last one open-ended. The middle one also gets a start date, so
    // that any trace of it left after its removal can be recognised.
    b.Lignes = {Generale(0, 1000, 3), Generale(1000, 5000, 5), Generale(5000, 0, 8)};
    b.Lignes[1].Debut = DateHeure::Depuis(2025, 1, 1);
    EXPECT_EQ(TxCommissions::Enregistrer(b), u"STD");
    // Saving marks the object itself as existing, which makes the next save of the same object an
    // update instead of a second creation.
    EXPECT_TRUE(b.Existant);
    // Saving again with a line fewer must replace the stored lines: two rows remain, renumbered 1
    // and 2 without a gap.
    b.Lignes.removeAt(1);
    TxCommissions::Enregistrer(b);
    EXPECT_EQ(Nb(QStringLiteral("SELECT COUNT(*) FROM COMMISSIONS_LIGNES WHERE CODE_BAREME = 'STD' AND ORDRE IN (1, 2)")), 2);
    EXPECT_EQ(Nb(QStringLiteral("SELECT COUNT(*) FROM COMMISSIONS_LIGNES")), 2);
    // The row now numbered 2 is the former third line. Its ceiling of 0 became NULL, and it has no
    // start date, so nothing of the removed line stayed under that number.
    EXPECT_EQ(Nb(QStringLiteral("SELECT COUNT(*) FROM COMMISSIONS_LIGNES WHERE BORNE_A IS NULL AND DATE_DEBUT IS NULL AND ORDRE = 2")), 1);
    const TxBareme lu = TxCommissions::Lire(QStringLiteral("std "));
    EXPECT_FALSE(TxCommissions::Lire(QStringLiteral("std ")).Existant); // codes keep their case
    const TxBareme relu = TxCommissions::Lire(QStringLiteral("STD"));
    // A code that isn't found gives an object whose Existant is false, not a refusal. Hence this
    // check before the content is read.
    ASSERT_TRUE(relu.Existant);
    EXPECT_EQ(relu.Mode, mcoTranche);
    ASSERT_EQ(relu.Lignes.size(), 2);
    EXPECT_DOUBLE_EQ(relu.Lignes[1].De, 5000);
    // The NULL ceiling comes back as 0, so the value in memory is the same before saving and after
    // reading.
    EXPECT_DOUBLE_EQ(relu.Lignes[1].A, 0);

    TxBareme atelier = Std();
    atelier.Code = QStringLiteral("ATELIER");
    TxCommissions::Enregistrer(atelier);
    // The copy takes the first free suffix from 2 on: ATELIER-2 the first time, then ATELIER-3
    // because ATELIER-2 is taken.
    EXPECT_EQ(TxCommissions::Dupliquer(QStringLiteral("ATELIER")), u"ATELIER-2");
    EXPECT_EQ(TxCommissions::Dupliquer(QStringLiteral("ATELIER")), u"ATELIER-3");
    // A code holds 20 characters. This one already has 20, so it is cut to 18 to make room for
    // "-2", and the copy's code is again 20 long.
    EXPECT_EQ(TxCommissions::CodeCopie(QStringLiteral("ABCDEFGHIJKLMNOPQRST")), u"ABCDEFGHIJKLMNOPQR-2");
    EXPECT_EQ(TxCommissions::Lire(QStringLiteral("ATELIER-2")).Lignes.size(), 1);
    EXPECT_EQ(Refus([] { TxCommissions::Dupliquer(QStringLiteral("AUCUN")); }), u"Ce barème n'existe plus.");

    // Scales that do not pass the check, or whose row went meanwhile: nothing written.
    TxBareme pct = Std();
    pct.Code = QStringLiteral("PCT");
    // A margin percentage can select a bracket, as Bornes does in the label test, but it isn't an
    // amount a rate can be applied to. It is therefore refused as Base.
    pct.Base = gcoPctMarge;
    EXPECT_EQ(Refus([&] { TxCommissions::Enregistrer(pct); }),
              u"Le pourcentage se calcule sur le chiffre d'affaires ou sur la marge.");
    pct.Base = gcoCa;
    // One line over the limit of 200. The added lines are default ones, and the refusal is about
    // their number, not their content.
    pct.Lignes.resize(201);
    EXPECT_EQ(Refus([&] { TxCommissions::Enregistrer(pct); }), u"Un barème a 200 lignes au plus.");
    // The scale still has its 201 lines here, yet the message is about the code: the blank code is
    // reported ahead of the number of lines.
    pct.Code = QStringLiteral("  ");
    EXPECT_EQ(Refus([&] { TxCommissions::Enregistrer(pct); }), u"Le code du barème est obligatoire.");
    EXPECT_FALSE(TxCommissions::Existe(QStringLiteral("PCT")));
    // Reads the scale while its row exists, then deletes the row. The object still says Existant,
    // as in a window left open while somebody else deletes the scale.
    TxBareme perdu = TxCommissions::Lire(QStringLiteral("ATELIER-3"));
    TxCommissions::Supprimer(QStringLiteral("ATELIER-3"));
    EXPECT_EQ(Nb(QStringLiteral("SELECT COUNT(*) FROM COMMISSIONS_LIGNES WHERE CODE_BAREME = 'ATELIER-3'")), 0);
    perdu.Libelle = QStringLiteral("Autre");
    // The save finds no row to update and refuses. It must neither create the scale again nor
    // leave lines without a parent, which the two checks below verify.
    EXPECT_EQ(Refus([&] { TxCommissions::Enregistrer(perdu); }), u"Le barème n'a pas pu être enregistré.");
    EXPECT_FALSE(TxCommissions::Existe(QStringLiteral("ATELIER-3")));
    EXPECT_EQ(Nb(QStringLiteral("SELECT COUNT(*) FROM COMMISSIONS_LIGNES WHERE CODE_BAREME = 'ATELIER-3'")), 0);

    const QVector<TxCodeLibelle> liste = TxCommissions::Liste();
    // STD, ATELIER and ATELIER-2 remain: ATELIER-3 was deleted and PCT was refused each time. The
    // list begins with ATELIER although STD was saved first.
    ASSERT_EQ(liste.size(), 3);
    EXPECT_EQ(liste[0].Code, u"ATELIER");
    // The line is passed as an index from 0 and shown to the user from 1, so index 2 reads "Ligne
    // 3".
    EXPECT_EQ(TxCommissions::MessageVerification(7, 2),
              u"Ligne 3 : la borne « À » doit dépasser la borne « De » (laissez-la vide pour une tranche sans plafond).");
    EXPECT_EQ(TxCommissions::MessageVerification(12, 0), QString());
}

TEST_F(CommissionsDossier, LibellesEtFamilles)
{
    TxBareme b = Std();
    // Bornes decides how the limits are written: with a margin percentage they carry "%", with the
    // turnover further down they are plain numbers.
    b.Bornes = gcoPctMarge;
    TxLigneBareme l = Generale(0, 15, 5);
    l.Debut = DateHeure::Depuis(2025, 1, 1);
    l.Fin = DateHeure::Depuis(2025, 6, 30);
    EXPECT_EQ(TxCommissions::LibelleLigne(b, l), u"Général, de 0 % à 15 %, du 01/01/2025 au 30/06/2025");
    b.Bornes = gcoCa;
    // No ceiling and only an end date: the label must switch to "à partir de" and "jusqu'au"
    // instead of showing a 0 or an empty date. The thousands separator is a no-break space.
    l = Generale(1234.5, 0, 1);
    l.TypeLigne = tlbFamille;
    l.Famille = QStringLiteral("PNEUS");
    l.Fin = DateHeure::Depuis(2025, 6, 30);
    EXPECT_EQ(TxCommissions::LibelleLigne(b, l), QStringLiteral("Famille PNEUS, à partir de 1\u00A0234,5, jusqu'au 30/06/2025"));

    // Maps each family to its parent. HIVER leads to PNEUS, then to AUTO, which has no parent; A
    // and B are each other's parent and form a loop.
    const TxParentsFamilles parents{{QStringLiteral("HIVER"), QStringLiteral("PNEUS")}, {QStringLiteral("PNEUS"), QStringLiteral("AUTO")},
                                    {QStringLiteral("A"), QStringLiteral("B")}, {QStringLiteral("B"), QStringLiteral("A")}};
    // The family asked for comes first, trimmed but in the case it was typed in, while the search
    // for its parent ignores case: " hiver" still finds HIVER.
    EXPECT_EQ(TxCommissions::FamillesDe(parents, QStringLiteral(" hiver")),
              QStringList({QStringLiteral("hiver"), QStringLiteral("PNEUS"), QStringLiteral("AUTO")}));
    // Going round the A and B loop would not end by itself; the walk stops at 20 entries.
    EXPECT_EQ(TxCommissions::FamillesDe(parents, QStringLiteral("A")).size(), 20);
}

TEST_F(CommissionsDossier, CalculDUnePeriode)
{
    const int32_t r1 = TiersNomme(QStringLiteral("R1"), QStringLiteral("Représentant Un"), QStringLiteral("REPRESENTANT"));
    // An inactive representative with neither scale nor sales. The run below returns 1, so R9 is
    // not counted.
    TiersNomme(QStringLiteral("R9"), QStringLiteral("Inactif"), QStringLiteral("REPRESENTANT"), false);
    const int32_t client = TiersNomme(QStringLiteral("C1"), QStringLiteral("Client"));
    const int32_t x = Article(QStringLiteral("X"));
    TxBareme std = Std();
    TxCommissions::Enregistrer(std);
    TxCommissions::DefinirBareme(r1, QStringLiteral(" STD"));
    EXPECT_EQ(TxCommissions::BaremeDe(r1), u"STD");
    EXPECT_EQ(TxCommissions::NbRepresentants(QStringLiteral("STD")), 1);

    const QDate jour(2025, 3, 15);
    // The lines add up to 200 - 20 = 180 and the foot discount takes 18 off, leaving 162 net. Each
    // line therefore counts for 162 / 180 = 0.9 of its amount.
    const qint64 fa = Piece({.Date = jour, .Tiers = client, .Net = 162, .Lignes = 180, .RemisePied = 18, .Representant = r1});
    Ligne(fa, {.Article = x, .Quantite = 2, .PrixUnitaire = 120, .Montant = 200, .Cout = 60});
    Ligne(fa, {.Quantite = 1, .Montant = -20, .Type = QStringLiteral("REMISE")});
    // A text line with an amount. It is in neither the 180 above nor the sales read below: its 55
    // must not earn a commission.
    Ligne(fa, {.Quantite = 1, .Montant = 55, .Type = QStringLiteral("TEXTE")});
    // A credit note of the same day on the same article. Its amounts are positive in the dossier
    // and count as negative in the sales.
    const qint64 av = Piece({.Type = QStringLiteral("AVOCLI"), .Date = jour, .Tiers = client, .Net = 100, .Representant = r1});
    Ligne(av, {.Article = x, .Quantite = 1, .PrixUnitaire = 100, .Montant = 100, .Cout = 60});

    const QVector<TxVenteCommission> ventes =
        TxCommissions::Ventes(r1, csuFactures, DateHeure::Depuis(2025, 3, 1), DateHeure::Depuis(2025, 3, 31), TxCommissions::ParentsFamilles());
    // Two sales for four counted or ignored lines: X of the invoice and X of the credit note merge
    // because day and article are the same, the discount has no article, and the text line is
    // dropped.
    ASSERT_EQ(ventes.size(), 2);
    // The order of the sales isn't relied on; the one without article is recognised by its article
    // id of 0.
    const TxVenteCommission& sansArticle = ventes[0].IdArticle == 0 ? ventes[0] : ventes[1];
    const TxVenteCommission& venteX = ventes[0].IdArticle == 0 ? ventes[1] : ventes[0];
    // Turnover of X: 200 × 0.9 = 180 on the invoice, less 100 on the credit note.
    EXPECT_NEAR(venteX.Ca, 80, 1e-9);
    // The cost is per unit: 180 - 2 × 60 = 60 on the invoice, less 100 - 60 = 40 on the credit
    // note, leaves 20.
    EXPECT_NEAR(venteX.Marge, 20, 1e-9);
    // The gross is quantity times unit price before any discount: 2 × 120 - 1 × 100 = 140.
    EXPECT_NEAR(venteX.Brut, 140, 1e-9);
    // The discount line bears its share of the foot discount too: -20 × 0.9 = -18. Without a cost
    // its margin is the same -18, and without a unit price its gross is 0.
    EXPECT_NEAR(sansArticle.Ca, -18, 1e-9);
    EXPECT_NEAR(sansArticle.Marge, -18, 1e-9);
    EXPECT_NEAR(sansArticle.Brut, 0, 1e-9);
    EXPECT_EQ(venteX.Jour, DateHeure::Depuis(2025, 3, 15));

    // Returns the number of representatives in the result, not the number of rows: R1 alone gives
    // two rows, a total and a detail.
    EXPECT_EQ(TxCommissions::Calculer(7, DateHeure::Depuis(2025, 3, 1), DateHeure::Depuis(2025, 3, 31)), 1);
    auto q = Connexion().Requete(TxCommissions::SqlResultat(7) + QStringLiteral(" ORDER BY C.ORDRE"));
    ASSERT_TRUE(q->Ouvrir());
    EXPECT_EQ(q->Champ(QStringLiteral("NIVEAU")).Texte(), u"TOTAL");
    EXPECT_EQ(q->Champ(QStringLiteral("REP_CODE")).Texte(), u"R1");
    // Sales of 80 - 18 = 62 at 5 % give 3.10, plus the fixed 10.
    EXPECT_EQ(q->Champ(QStringLiteral("COMMISSION")).Devise(), M("13.10"));
    EXPECT_EQ(q->Champ(QStringLiteral("CA")).Devise(), M("62"));
    EXPECT_EQ(q->Champ(QStringLiteral("MARGE")).Devise(), M("2"));
    // A total row leaves the detail columns NULL, and the detail row below leaves CA NULL, so that
    // summing a column doesn't count an amount twice.
    EXPECT_TRUE(q->Champ(QStringLiteral("MONTANT")).EstNull());
    ASSERT_TRUE(q->Suivant());
    EXPECT_EQ(q->Champ(QStringLiteral("NIVEAU")).Texte(), u"DETAIL");
    EXPECT_EQ(q->Champ(QStringLiteral("LIGNE")).Texte(), u"Général, à partir de 0");
    EXPECT_EQ(q->Champ(QStringLiteral("VALEUR")).Devise(), M("62"));
    EXPECT_EQ(q->Champ(QStringLiteral("BASE_CALCUL")).Devise(), M("62"));
    EXPECT_EQ(q->Champ(QStringLiteral("TAUX")).Devise(), M("5"));
    EXPECT_EQ(q->Champ(QStringLiteral("FIXE")).Devise(), M("10"));
    EXPECT_EQ(q->Champ(QStringLiteral("MONTANT")).Devise(), M("13.10"));
    EXPECT_TRUE(q->Champ(QStringLiteral("CA")).EstNull());
    EXPECT_FALSE(q->Suivant());
    q.reset();

    // Another user's run leaves user 7's rows; a reversed period changes nothing.
    EXPECT_EQ(TxCommissions::Calculer(8, DateHeure::Depuis(2025, 4, 1), DateHeure::Depuis(2025, 4, 30)), 1);
    EXPECT_EQ(Nb(QStringLiteral("SELECT COUNT(*) FROM COMMISSIONS_CALCUL WHERE ID_UTILISATEUR = 7")), 2);
    // Another workstation sees both results, committed.
    auto autre = AutrePoste();
    EXPECT_EQ(autre->ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM COMMISSIONS_CALCUL WHERE ID_UTILISATEUR IN (7, 8)"), {}, -1), 4);
    autre.reset();
    // The period is checked before the user's earlier rows are replaced; the count of 2 below
    // shows they survive the refusal.
    EXPECT_EQ(Refus([] { TxCommissions::Calculer(7, DateHeure::Depuis(2025, 4, 2), DateHeure::Depuis(2025, 4, 1)); }),
              u"La fin de la période précède son début.");
    EXPECT_EQ(Nb(QStringLiteral("SELECT COUNT(*) FROM COMMISSIONS_CALCUL WHERE ID_UTILISATEUR = 7")), 2);
    // Without a scale the representative shows its invoiced sales only.
    TxCommissions::DefinirBareme(r1, QString());
    EXPECT_EQ(TxCommissions::Calculer(7, DateHeure::Depuis(2025, 3, 1), DateHeure::Depuis(2025, 3, 31)), 1);
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT LIGNE FROM COMMISSIONS_CALCUL WHERE ID_UTILISATEUR = 7"), {}, {}),
              u"Pas de barème");
}

// The run reads the period once for all representatives: on a generated
// dossier, that one read gives each representative exactly what its own
// read gives, and the run's commissions are those of its own sales.
TEST_F(CommissionsDossier, UneLectureDeLaPeriodePourTousLesRepresentants)
{
    // A fixed seed gives the same dossier at each run, so a failure can be reproduced. Adding,
    // removing or moving a draw changes everything generated after it.
    uint32_t graine = 12345;
    const auto tirage = [&](uint32_t n) {
        graine = graine * 1103515245u + 12345u;
        // Uses the high bits, because the low bits of such a generator repeat after a few draws.
        // The unsigned multiplication wraps around, which is well defined.
        return (graine >> 16) % n;
    };
    QVector<int32_t> reps;
    for (int i = 0; i < 6; ++i)
        reps << TiersNomme(QStringLiteral("R%1").arg(i), QStringLiteral("Représentant %1").arg(i), QStringLiteral("REPRESENTANT"));
    QVector<int32_t> clients;
    for (int i = 0; i < 3; ++i)
        clients << TiersNomme(QStringLiteral("C%1").arg(i), QStringLiteral("Client %1").arg(i));
    QVector<int32_t> articles;
    for (int i = 0; i < 5; ++i)
        articles << Article(QStringLiteral("A%1").arg(i), i % 2 ? QStringLiteral("FREINS") : QString());
    const char* const types[] = {"FACCLI", "AVOCLI", "CDECLI", "ORCLI"};
    // VALIDE is listed twice so that about half of the documents are valid; ARTICLE is doubled
    // below for the same reason.
    const char* const etats[] = {"VALIDE", "VALIDE", "TRANSFORME", "BROUILLON"};
    const char* const lignes[] = {"ARTICLE", "ARTICLE", "REMISE", "TEXTE"};
    for (int d = 0; d < 80; ++d) {
        // About one document in four has no representative; its lines can still name one of their
        // own.
        const int32_t repPiece = tirage(4) == 0 ? 0 : reps[tirage(6)];
        // Adding 0 to 60 days to 1 March covers exactly March and April, the last day being 30
        // April. Net amount and line total are drawn apart from the lines, so the ratio between
        // them is seldom 1.
        const qint64 p = Piece({.Type = QString::fromLatin1(types[tirage(4)]), .Etat = QString::fromLatin1(etats[tirage(4)]),
                                .Date = QDate(2025, 3, 1).addDays(int(tirage(61))), .Tiers = clients[tirage(3)],
                                .Net = 100, .Lignes = double(90 + tirage(20)), .RemisePied = double(tirage(3)),
                                .Representant = repPiece});
        for (uint32_t n = 1 + tirage(4); n > 0; --n) {
            const QString type = QString::fromLatin1(lignes[tirage(4)]);
            // Only article lines can have an article, and one in five of those goes without. About
            // a third of all lines name a representative, who may differ from the document's.
            Ligne(p, {.Article = type == u"ARTICLE" && tirage(5) ? articles[tirage(5)] : 0, .Quantite = double(1 + tirage(3)),
                      .Montant = type == u"REMISE" ? -double(tirage(10)) : double(10 + tirage(90)), .Cout = double(tirage(20)),
                      .Representant = tirage(3) == 0 ? reps[tirage(6)] : 0, .Type = type});
        }
    }

    struct Cas {
        const char* Nom;
        TxCalculeSur Sur;
        DateHeure Du;
        DateHeure Au;
    };
    // The periods include both ends, so the last case covers one whole day.
    const Cas cas[] = {
        {"factures de mars", csuFactures, DateHeure::Depuis(2025, 3, 1), DateHeure::Depuis(2025, 3, 31)},
        {"factures de deux mois", csuFactures, DateHeure::Depuis(2025, 3, 1), DateHeure::Depuis(2025, 4, 30)},
        {"commandes de deux mois", csuCommandes, DateHeure::Depuis(2025, 3, 1), DateHeure::Depuis(2025, 4, 30)},
        {"un seul jour", csuFactures, DateHeure::Depuis(2025, 3, 10), DateHeure::Depuis(2025, 3, 10)},
    };
    const TxParentsFamilles parents = TxCommissions::ParentsFamilles();
    int ventesVues = 0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        const QHash<int32_t, QVector<TxVenteCommission>> toutes = TxCommissions::VentesParRepresentant(c.Sur, c.Du, c.Au, parents);
        int total = 0;
        for (int32_t rep : reps) {
            QVector<TxVenteCommission> a = TxCommissions::Ventes(rep, c.Sur, c.Du, c.Au, parents);
            QVector<TxVenteCommission> b = toutes.value(rep);
            // Puts both lists in the same order, by day and then article, so that they can be
            // compared element by element.
            const auto ordre = [](const TxVenteCommission& x, const TxVenteCommission& y) {
                return x.Jour != y.Jour ? x.Jour < y.Jour : x.IdArticle < y.IdArticle;
            };
            std::sort(a.begin(), a.end(), ordre);
            std::sort(b.begin(), b.end(), ordre);
            // Must stop the test on a difference: the loop below indexes b up to the size of a.
            ASSERT_EQ(a.size(), b.size()) << rep;
            for (int i = 0; i < a.size(); ++i) {
                EXPECT_EQ(a[i].Jour, b[i].Jour);
                EXPECT_EQ(a[i].IdArticle, b[i].IdArticle);
                EXPECT_EQ(a[i].Familles, b[i].Familles);
                // The sums are floating-point and the two reads may add the same amounts in a
                // different order, hence a tolerance.
                EXPECT_NEAR(a[i].Ca, b[i].Ca, 1e-6);
                EXPECT_NEAR(a[i].Marge, b[i].Marge, 1e-6);
                EXPECT_NEAR(a[i].Brut, b[i].Brut, 1e-6);
            }
            total += int(a.size());
            // The read of one representative alone gives the same.
            EXPECT_EQ(TxCommissions::VentesParRepresentant(c.Sur, c.Du, c.Au, parents, rep).value(rep).size(), a.size());
        }
        int lues = 0;
        for (const auto& v : toutes)
            lues += int(v.size());
        // The comparison above looks at the six representatives alone. Equal totals show that the
        // joint read holds nothing under another key, such as sales without representative.
        EXPECT_EQ(lues, total);
        ventesVues += total;
    }
    // Two empty reads would agree as well; this makes sure the generated dossier really gave sales
    // to compare.
    EXPECT_GT(ventesVues, 60);

    // The run's commissions are those of each representative's own sales.
    TxBareme bareme = Std();
    TxCommissions::Enregistrer(bareme);
    // The first four representatives get the scale and the last two stay without, so both branches
    // of the final loop are exercised.
    for (int i = 0; i < 4; ++i)
        TxCommissions::DefinirBareme(reps[i], QStringLiteral("STD"));
    const DateHeure du = DateHeure::Depuis(2025, 3, 1), au = DateHeure::Depuis(2025, 4, 30);
    const int nb = TxCommissions::Calculer(7, du, au);
    const TxBareme lu = TxCommissions::Lire(QStringLiteral("STD"));
    // Reads one column of a representative's total row. The column name is put into the text
    // because a parameter can't stand for a name; -1 marks a query that didn't open.
    const auto total = [](const char* colonne, int32_t rep) {
        auto q = Connexion().Requete(QStringLiteral("SELECT %1 FROM COMMISSIONS_CALCUL WHERE ID_UTILISATEUR = 7 AND "
                                                    "NIVEAU = 'TOTAL' AND ID_REPRESENTANT = ?")
                                         .arg(QLatin1String(colonne)));
        q->Lier(0, rep);
        return q->Ouvrir() ? q->Champ(0).Devise() : Monnaie(-1);
    };
    int attendus = 0;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const QVector<TxVenteCommission> v = TxCommissions::Ventes(reps[i], csuFactures, du, au, parents);
        // With a scale a representative is expected in the result even without sales; without one,
        // only if there are sales, and then with the turnover alone.
        if (i < 4) {
            const TxResultatCommission r = CalculerCommission(lu, v);
            EXPECT_EQ(total("COMMISSION", reps[i]), r.Total);
            EXPECT_EQ(total("CA", reps[i]), ArrondiCommission(r.Ca));
            ++attendus;
        } else if (!v.isEmpty()) {
            double ca = 0;
            for (const TxVenteCommission& x : v)
                ca += x.Ca;
            // The sales are summed unrounded and rounded once at the end, as for the result of the
            // scale above. Rounding each sale first could differ by a cent.
            EXPECT_EQ(total("CA", reps[i]), ArrondiCommission(ca));
            ++attendus;
        }
    }
    EXPECT_EQ(nb, attendus);
}
