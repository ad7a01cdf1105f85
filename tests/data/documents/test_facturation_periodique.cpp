/*
 * Bills periodic quotes against a test database and checks both sides of each run: the document
 * produced and the quote it came from. A run takes a list of quote ids and a date, bills at most
 * one period per quote, moves the quote to its next due date and returns one result per id, in
 * order. A refusal is carried in that quote's result and does not stop the others. The later tests
 * cover the lists of due quotes and of produced documents, a row held by another workstation, a
 * failure late in the save, and the step that moves the quote.
 */
#include "core/ErreursBase.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/CrochetsModules.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/FacturationPeriodique.h"
#include "data/documents/NouvellePiece.h"
#include "data/payments/AppuisPaiements.h"
#include "data/reference/Periodicites.h"
#include "tests/data/documents/PiecesDeTest.h"
#include "tests/support/Outils.h"

using namespace zov;
using namespace zov::test;
namespace P = zov::TxPiecesVente;

namespace {

// Gives a day without an hour. Comparing a result with it therefore also shows that the result
// kept no time of day.
DateHeure J(int annee, int mois, int jour) { return DateHeure::Depuis(annee, mois, jour); }

// Fixture shared by the tests below. It adds two periodicities to the base database, MENS15 and
// HEBDO, and offers helpers to save a periodic quote, run the billing and count what came out of
// it.
class PeriodiqueBase : public DossierPieces {
protected:
    void SetUp() override
    {
        // The base comes first because the periodicities are written to the database it prepares;
        // TearDown undoes the steps in the opposite order.
        DossierPieces::SetUp();
        InstallerAppuisPaiements();
        // Day 15 of every month, a weekend moved to the Monday.
        TxPeriodicite m = TxPeriodicites::Nouveau();
        m.Code = QStringLiteral("MENS15");
        m.Libelle = QStringLiteral("Le 15 de chaque mois");
        m.Famille = QStringLiteral("MOIS");
        m.JourMois = 15;
        // With this on, 15 February 2025, a Saturday, becomes Monday the 17th, and so does 15
        // March. Most expected dates below rest on it.
        m.ReportOuvre = true;
        TxPeriodicites::Enregistrer(m);
        // A second code for the lists to tell apart from MENS15. It is only listed and filtered
        // on, no test bills it.
        TxPeriodicite h = TxPeriodicites::Nouveau();
        h.Code = QStringLiteral("HEBDO");
        h.Famille = QStringLiteral("SEMAINE");
        TxPeriodicites::Enregistrer(h);
    }
    void TearDown() override
    {
        // The hook is global and one test sets it. Clearing it here covers an assertion that
        // leaves that test early, which would otherwise let the hook act on the tests that follow.
        xModuleEffets = nullptr;
        RetirerAppuisPaiements();
        DossierPieces::TearDown();
    }

    // A saved quote of two free lines, 30.00 excluding tax.
    qint64 Devis(DateHeure prochaine, const char* periodicite = "MENS15", const char* cible = "", DateHeure fin = {},
                 bool valider = true)
    {
        TxPieceVente p = P::Nouvelle(QStringLiteral("DEVCLI"));
        p.IdTiers = FClient;
        p.DatePiece = J(2025, 1, 2);
        // Emptied so that the quote carries no validity date and only the period fields limit it.
        p.DateValidite = DateHeure();
        p.Objet = QStringLiteral("Contrat d'entretien");
        // The quantities are 1 and 2 at 10.00 each, so 10.00 + 20.00 = 30.00. Different quantities
        // also let a test see that each line is billed in full.
        for (int i = 1; i <= 2; ++i) {
            TxLigneVente l;
            l.Reference = QStringLiteral("REF%1").arg(i);
            l.Libelle = QStringLiteral("Prestation %1").arg(i);
            l.Quantite = i;
            l.PrixUnitaireHt = M("10.00");
            p.Lignes << l;
        }
        // The code is stored as given, without a check here: a test may pass an empty code or one
        // that no periodicity has.
        p.Periodicite = QString::fromLatin1(periodicite);
        p.PeriodeProchaine = prochaine;
        p.PeriodeFin = fin;
        p.PeriodeCible = QString::fromLatin1(cible);
        return valider ? P::EnregistrerValide(p) : P::EnregistrerBrouillon(p);
    }
    // Counts the documents that name this quote as their origin. Zero after a refusal means that
    // nothing was left behind, one after several runs that the period was not billed twice.
    static int NbIssus(qint64 idDevis)
    {
        return Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE ID_PIECE_ORIGINE = ?"), {idDevis});
    }
    // Last number used in the series of a document type. MAX over no row gives NULL, which
    // COALESCE turns into 0, so a series not yet started can be compared too.
    static int Compteur(const char* type)
    {
        return Compte(QStringLiteral("SELECT COALESCE(MAX(VALEUR), 0) FROM COMPTEURS_SERIES WHERE CODE = ?"),
                      {QString::fromLatin1(type)});
    }
    // Runs the billing. `date` is the day up to which a quote counts as due, while `datePiece`,
    // when given, only replaces the date written on the document. `etapes` collects the progress
    // calls as (done, total) pairs and may be left null.
    static QVector<TxResultatPeriodique> Facturer(const QVector<qint64>& ids, DateHeure date, bool brouillon = false,
                                                  DateHeure datePiece = {}, QVector<std::pair<int, int>>* etapes = nullptr)
    {
        return P::FacturerPeriodiques(
            ids, date, brouillon,
            [etapes](int fait, int total) {
                if (etapes)
                    *etapes << std::pair(fait, total);
            },
            datePiece);
    }
};

} // namespace

// Follows one quote through three runs: a first period billed, a refusal because the next one is
// not due yet, then a second period.
TEST_F(PeriodiqueBase, EcheanceMensuelleReporteeAuLundi)
{
    const qint64 d = Devis(J(2025, 1, 15));
    // Read before the run, to show afterwards that billing also raises the quote's row version.
    const int versionAvant = P::Charger(d).VersionLigne;

    QVector<std::pair<int, int>> etapes;
    const auto r = Facturer({d}, J(2025, 1, 31), false, {}, &etapes);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].Erreur, QString());
    EXPECT_EQ(r[0].IdDevis, d);
    EXPECT_EQ(r[0].NumeroDevis, P::Charger(d).NumeroAffiche());
    ASSERT_GT(r[0].IdPiece, 0);
    EXPECT_EQ(etapes, (QVector<std::pair<int, int>>{{1, 1}}));

    const TxPieceVente f = P::Charger(r[0].IdPiece);
    EXPECT_EQ(f.TypePiece, u"FACCLI");
    EXPECT_EQ(f.Etat, u"VALIDE");
    EXPECT_FALSE(f.Numero.isEmpty());
    EXPECT_EQ(r[0].NumeroPiece, f.NumeroAffiche());
    // With no document date given, the document takes the due date, 15 January, and not the 31st
    // the run was asked for.
    EXPECT_EQ(f.DatePiece, J(2025, 1, 15));
    EXPECT_EQ(f.PeriodeDu, J(2025, 1, 15));
    // The period ends the day before the next due date. That date is Monday 17 February, so the
    // period runs to the 16th, and the next one starts on the 17th with no gap or overlap.
    EXPECT_EQ(f.PeriodeAu, J(2025, 2, 16));
    EXPECT_EQ(f.IdPieceOrigine, d);
    // The periodicity stays on the quote; the invoice only carries the period it covers.
    EXPECT_TRUE(f.Periodicite.isEmpty());
    EXPECT_EQ(f.TotalHtNet, M("30.00"));

    const TxPieceVente q = P::Charger(d);
    EXPECT_EQ(q.PeriodeDerniere, J(2025, 1, 15));
    EXPECT_EQ(q.PeriodeProchaine, J(2025, 2, 17));
    EXPECT_GT(q.VersionLigne, versionAvant);
    EXPECT_EQ(q.TypePiece, u"DEVCLI");

    // The same run again: one period per quote.
    const auto deux = Facturer({d}, J(2025, 1, 31));
    ASSERT_EQ(deux.size(), 1);
    // The next due date, 17 February, lies after 31 January. The result still names the quote but
    // has no document id.
    EXPECT_EQ(deux[0].Erreur, u"Prochaine échéance le 17/02/2025 : après la date demandée.");
    EXPECT_EQ(deux[0].IdPiece, 0);
    EXPECT_EQ(deux[0].NumeroDevis, q.NumeroAffiche());
    EXPECT_EQ(NbIssus(d), 1);

    // Transferred once, the quote is still due and billed in full; the
    // document date given keeps its day only.
    EXPECT_EQ(q.Etat, u"TRANSFORME");
    const auto trois = Facturer({d}, J(2025, 2, 28), false, DateHeure::Depuis(2025, 2, 28, 10, 30));
    ASSERT_EQ(trois[0].Erreur, QString());
    const TxPieceVente f2 = P::Charger(trois[0].IdPiece);
    ASSERT_EQ(f2.Lignes.size(), 2);
    // A transfer already credited the quote's lines in the first run, yet the quantities are again
    // 1 and 2: what was transferred before is not deducted from a periodic bill.
    EXPECT_DOUBLE_EQ(f2.Lignes[0].Quantite, 1);
    EXPECT_DOUBLE_EQ(f2.Lignes[1].Quantite, 2);
    EXPECT_EQ(f2.TotalHtNet, M("30.00"));
    EXPECT_EQ(f2.DatePiece, J(2025, 2, 28));
    // The period starts at the due date, the 17th, although the document itself is dated the 28th.
    EXPECT_EQ(f2.PeriodeDu, J(2025, 2, 17));
    EXPECT_EQ(f2.PeriodeAu, J(2025, 3, 16));
    EXPECT_EQ(P::Charger(d).PeriodeProchaine, J(2025, 3, 17));
    EXPECT_EQ(P::Charger(d).PeriodeDerniere, J(2025, 2, 17));
}

// Each quote but the last has one reason to be refused. The one that can be billed comes last, so
// it is only reached if none of the nine refusals before it stops the run.
TEST_F(PeriodiqueBase, RefusParDevisEtLaSuiteContinue)
{
    Ecrire(QStringLiteral("INSERT INTO ETATS_SUIVI (CODE, LIBELLE, BLOQUE_TRANSFERT) VALUES ('LITIGE', 'Litige', TRUE)"));
    // The end, 10 January, is before the due date of the 15th, so no period is left to bill.
    const qint64 fini = Devis(J(2025, 1, 15), "MENS15", "", J(2025, 1, 10));
    const qint64 brouillon = Devis(J(2025, 1, 15), "MENS15", "", {}, false);
    const qint64 sansPeriode = Devis(J(2025, 1, 15), "");
    const qint64 sansEcheance = Devis({}, "MENS15");
    const qint64 disparue = Devis(J(2025, 1, 15), "DISPARUE");
    const qint64 litige = Devis(J(2025, 1, 15));
    // Set directly in the table, after the quote has been saved in the normal way.
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET SUIVI = 'LITIGE' WHERE ID_PIECE = ?"), {litige});
    const qint64 remplace = Devis(J(2025, 1, 15));
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET SUIVI = 'REMPLACE' WHERE ID_PIECE = ?"), {remplace});
    // Inserted by SQL with a periodicity and a due date within the run, so that only its type can
    // be the reason for the refusal.
    const qint64 facture = Inserer(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE, NUMERO, ETAT, ID_TIERS, DATE_PIECE, "
                                                  "PERIODICITE, PERIODE_PROCHAINE) VALUES ('FACCLI', 'F1', 'VALIDE', ?, "
                                                  "'2025-01-02', 'MENS15', '2025-01-15') RETURNING ID_PIECE"),
                                   {FClient});
    const qint64 bon = Devis(J(2025, 1, 20));

    // Ids with the message expected for each, in the order they are passed. An empty message
    // stands for a quote that is billed.
    const struct {
        qint64 Id;
        const char* Erreur;
    } cas[] = {
        {fini, "Ce devis périodique est terminé : sa fin est passée."},
        {brouillon, "Un brouillon ne se facture pas : enregistrez-le d'abord."},
        {sansPeriode, "Ce devis n'a pas de périodicité, ou pas de prochaine échéance."},
        {sansEcheance, "Ce devis n'a pas de périodicité, ou pas de prochaine échéance."},
        {disparue, "La périodicité de ce devis n'existe plus, ou ne donne pas d'échéance suivante."},
        {litige, "Le suivi de ce devis bloque son transfert."},
        {remplace, "Le suivi de ce devis bloque son transfert."},
        {facture, "Seul un devis se facture périodiquement."},
        {999999, "Ce devis n'existe plus."},
        {bon, ""},
    };
    QVector<qint64> ids;
    for (const auto& c : cas)
        ids << c.Id;
    QVector<std::pair<int, int>> etapes;
    const auto r = Facturer(ids, J(2025, 1, 31), false, {}, &etapes);
    ASSERT_EQ(r.size(), ids.size());
    for (qsizetype i = 0; i < r.size(); ++i) {
        EXPECT_EQ(r[i].IdDevis, cas[i].Id);
        EXPECT_EQ(r[i].Erreur, QString::fromUtf8(cas[i].Erreur)) << i;
        // The first character of an empty message is the terminating zero, so a document id is
        // expected exactly where no error is.
        EXPECT_EQ(r[i].IdPiece > 0, *cas[i].Erreur == 0) << i;
    }
    // Refused quotes count as steps too: ten ids give ten calls, the last one (10, 10).
    EXPECT_EQ(etapes.size(), ids.size());
    EXPECT_EQ(etapes.back(), std::pair(int(ids.size()), int(ids.size())));
    // Counts over the whole table: only the document made from the last quote has a period start.
    // The invoice inserted above has a due date but no period.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE PERIODE_DU IS NOT NULL")), 1);
    // A refused quote keeps its due date, so a later run can take it up again.
    EXPECT_EQ(P::Charger(fini).PeriodeProchaine, J(2025, 1, 15));
    EXPECT_EQ(P::Charger(disparue).PeriodeProchaine, J(2025, 1, 15));
    EXPECT_EQ(r[0].NumeroDevis, P::Charger(fini).NumeroAffiche());
    // Index 8 is the id that does not exist, so there is no quote to take a number from.
    EXPECT_TRUE(r[8].NumeroDevis.isEmpty());
}

// The target is given with spaces and in lower case and still yields an ORCLI. The run date equals
// the due date, which shows that the limit is inclusive.
TEST_F(PeriodiqueBase, CibleOrdreDeReparationEnBrouillon)
{
    const qint64 d = Devis(J(2025, 1, 15), "MENS15", " orcli ");
    const auto r = Facturer({d}, J(2025, 1, 15), true, J(2025, 1, 20));
    ASSERT_EQ(r[0].Erreur, QString());
    const TxPieceVente o = P::Charger(r[0].IdPiece);
    EXPECT_EQ(o.TypePiece, u"ORCLI");
    EXPECT_EQ(o.Etat, u"BROUILLON");
    // The date passed in goes on the document only; the period still starts on the 15th.
    EXPECT_EQ(o.DatePiece, J(2025, 1, 20));
    EXPECT_EQ(o.PeriodeDu, J(2025, 1, 15));
    EXPECT_EQ(o.PeriodeAu, J(2025, 2, 16));
    // A draft uses up the period just as a validated document does: the quote moves on to 17
    // February.
    EXPECT_EQ(P::Charger(d).PeriodeProchaine, J(2025, 2, 17));
}

// Mixes five quotes that are due with others left out for one reason each, created out of date
// order so that the sorting shows.
TEST_F(PeriodiqueBase, ListeDesDevisDus)
{
    const qint64 tard = Devis(J(2025, 1, 20));
    const qint64 tot = Devis(J(2025, 1, 5), "HEBDO");
    const qint64 transforme = Devis(J(2025, 1, 10));
    // A quote already transferred stays in the list, since each period is billed from the same
    // quote.
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET ETAT = 'TRANSFORME' WHERE ID_PIECE = ?"), {transforme});
    const qint64 disparue = Devis(J(2025, 1, 12), "DISPARUE");
    // Ends on the very day it is due and is still listed; the one below that ends a day earlier,
    // on the 14th, is not.
    const qint64 finLeJour = Devis(J(2025, 1, 15), "MENS15", "ORCLI", J(2025, 1, 15));
    Devis(J(2025, 2, 1));                                // not yet due
    Devis(J(2025, 1, 15), "MENS15", "", J(2025, 1, 14)); // finished
    Devis(J(2025, 1, 15), "MENS15", "", {}, false);      // draft
    Devis(J(2025, 1, 15), "");                           // not periodic
    for (const char* suivi : {"ANNULE", "REFUSE", "REMPLACE"})
        Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET SUIVI = ? WHERE ID_PIECE = ?"),
               {QString::fromLatin1(suivi), Devis(J(2025, 1, 15))});
    // Written on every row, so the name expected below is the one stored on the document.
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET FACT_NOM = 'Dupont SA'"));

    const auto l = P::DevisPeriodiquesDus(DateHeure::Depuis(2025, 1, 31, 18, 0), {});
    QVector<qint64> ids;
    for (const auto& d : l)
        ids << d.IdDevis;
    // In order of due date: 5, 10, 12, 15 and 20 January.
    EXPECT_EQ(ids, (QVector<qint64>{tot, transforme, disparue, finLeJour, tard}));
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(l[0].Periodicite, u"HEBDO");
    EXPECT_EQ(l[1].LibellePeriodicite, u"Le 15 de chaque mois");
    // The periodicity no longer exists, so the label is empty, but the quote stays listed and does
    // not drop out for want of a match.
    EXPECT_EQ(l[2].LibellePeriodicite, QString());
    EXPECT_EQ(l[3].Cible, u"ORCLI");
    EXPECT_EQ(l[3].Fin, J(2025, 1, 15));
    EXPECT_EQ(l[3].Echeance, J(2025, 1, 15));
    EXPECT_EQ(l[1].Fin, DateHeure());
    EXPECT_EQ(l[1].Derniere, DateHeure());
    EXPECT_EQ(l[4].CodeClient, u"DUPONT");
    EXPECT_EQ(l[4].NomClient, u"Dupont SA");
    EXPECT_EQ(l[4].Numero, P::Charger(tard).NumeroAffiche());
    EXPECT_EQ(l[4].TotalTtc, P::Charger(tard).TotalTtc);

    const auto hebdo = P::DevisPeriodiquesDus(J(2025, 1, 31), QStringLiteral(" HEBDO "));
    ASSERT_EQ(hebdo.size(), 1);
    EXPECT_EQ(hebdo[0].IdDevis, tot);
    // Due on the day asked.
    EXPECT_EQ(P::DevisPeriodiquesDus(J(2025, 1, 5), {}).size(), 1);

    // The customer's list: every periodic quote, whatever its state.
    const auto client = P::DevisPeriodiquesDuClient(FClient);
    // The five due quotes, the one not yet due, the finished one, the draft and the three with a
    // follow-up state make 11. The quote without a periodicity is left out.
    EXPECT_EQ(client.size(), 11);
    for (const auto& d : client) {
        // The list is asked for one customer, so its rows leave the customer's code and name
        // empty.
        EXPECT_TRUE(d.CodeClient.isEmpty());
        EXPECT_TRUE(d.NomClient.isEmpty());
    }
    EXPECT_TRUE(P::DevisPeriodiquesDuClient(FClient + 1000).isEmpty());
}

// Writes 501 produced documents, numbered 0 to 500 and each dated a day after the one before, to
// show which one the limit of 500 drops.
TEST_F(PeriodiqueBase, PiecesProduitesDuClientPlafonneesA500)
{
    const qint64 d = Devis(J(2025, 1, 15));
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET INDICE = 2 WHERE ID_PIECE = ?"), {d});
    // Even numbers point to the quote by its id; odd ones have no id but the origin's number as
    // text, in ORIGINE_PURGEE.
    Ecrire(QStringLiteral(
               "EXECUTE BLOCK (TIERS INTEGER = ?, DEVIS BIGINT = ?) AS DECLARE I INTEGER = 0; BEGIN "
               "WHILE (I < 501) DO BEGIN "
               "INSERT INTO PIECES_VENTE (TYPE_PIECE, NUMERO, ETAT, ID_TIERS, DATE_PIECE, PERIODE_DU, PERIODE_AU, "
               "ID_PIECE_ORIGINE, ORIGINE_PURGEE) VALUES ('FACCLI', 'FP' || :I, 'VALIDE', :TIERS, "
               "DATEADD(:I DAY TO DATE '2020-01-01'), DATE '2020-01-01', DATE '2020-01-31', "
               "IIF(MOD(:I, 2) = 0, :DEVIS, NULL), IIF(MOD(:I, 2) = 0, NULL, 'DV0001')); "
               "I = I + 1; END END"),
           {FClient, d});
    // Not produced by periodic invoicing.
    Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE, NUMERO, ETAT, ID_TIERS, DATE_PIECE) "
                          "VALUES ('FACCLI', 'FX', 'VALIDE', ?, '2030-01-01')"),
           {FClient});

    const auto l = P::PiecesPeriodiquesDuClient(FClient);
    ASSERT_EQ(l.size(), 500);
    // Newest first. The document dated 2030 would head the list if it were included, but it has no
    // period.
    EXPECT_EQ(l[0].Numero, u"FP500");
    EXPECT_EQ(l[0].DatePiece, J(2020, 1, 1) + 500.0);
    EXPECT_EQ(l[0].NumeroOrigine, P::Charger(d).NumeroAffiche());
    // The origin's number is shown with its index, set to 2 above, hence the ending.
    EXPECT_TRUE(l[0].NumeroOrigine.endsWith(u".02"));
    // FP499 is odd, so its origin is read from the stored text.
    EXPECT_EQ(l[1].NumeroOrigine, u"DV0001");
    EXPECT_EQ(l[1].TypePiece, u"FACCLI");
    EXPECT_EQ(l[1].Etat, u"VALIDE");
    EXPECT_EQ(l[1].PeriodeDu, J(2020, 1, 1));
    EXPECT_EQ(l[1].PeriodeAu, J(2020, 1, 31));
    // FP500 down to FP1 make 500, so the oldest, FP0, is the one cut off.
    EXPECT_EQ(l.back().Numero, u"FP1");
    EXPECT_TRUE(P::PiecesPeriodiquesDuClient(FClient + 1000).isEmpty());
}

// A quote locked elsewhere fails alone, whether the run has its own transaction or works inside
// the caller's. Each pass creates its own two quotes, so the counts per quote start at zero.
TEST_F(PeriodiqueBase, AutrePosteTientLeDevis)
{
    for (const bool dansAppelant : {false, true}) {
        SCOPED_TRACE(dansAppelant ? "transaction de l'appelant" : "seul");
        const qint64 tenu = Devis(J(2025, 1, 15));
        const qint64 libre = Devis(J(2025, 1, 15));
        // A second connection is needed, as a transaction does not conflict with its own row
        // locks.
        auto autre = AutrePoste();
        // The other workstation holds the quote's row in an open transaction.
        autre->Executer(QStringLiteral("UPDATE PIECES_VENTE SET OBJET = OBJET WHERE ID_PIECE = ?"), {tenu});

        QVector<std::pair<int, int>> etapes;
        QVector<TxResultatPeriodique> r;
        if (dansAppelant)
            Connexion().DansTransaction([&] { r = Facturer({tenu, libre}, J(2025, 1, 31), false, {}, &etapes); });
        else
            r = Facturer({tenu, libre}, J(2025, 1, 31), false, {}, &etapes);
        ASSERT_EQ(r.size(), 2);
        EXPECT_TRUE(r[0].Erreur.contains(u"autre poste")) << r[0].Erreur.toStdString();
        EXPECT_EQ(r[0].IdPiece, 0);
        EXPECT_EQ(r[0].NumeroDevis, P::Charger(tenu).NumeroAffiche());
        EXPECT_EQ(r[1].Erreur, QString());
        EXPECT_GT(r[1].IdPiece, 0);
        EXPECT_EQ(etapes.back(), std::pair(2, 2));
        EXPECT_EQ(NbIssus(tenu), 0);
        EXPECT_EQ(P::Charger(tenu).PeriodeProchaine, J(2025, 1, 15));
        // Releases the row, without which the next run would meet the same conflict.
        autre->Fermer();

        // A later run bills the period once.
        const auto encore = Facturer({tenu, libre}, J(2025, 1, 31));
        EXPECT_EQ(encore[0].Erreur, QString());
        EXPECT_EQ(encore[1].Erreur, u"Prochaine échéance le 17/02/2025 : après la date demandée.");
        // A third run finds the period already billed, so the count below stays at one.
        EXPECT_EQ(Facturer({tenu}, J(2025, 1, 31))[0].Erreur, u"Prochaine échéance le 17/02/2025 : après la date demandée.");
        EXPECT_EQ(NbIssus(tenu), 1);
        EXPECT_EQ(NbIssus(libre), 1);
    }
}

// A failure at the end of the save, once the document is written, numbered
// and its quote credited: nothing of that quote stays, alone or inside a
// transaction of the caller that goes on and commits.
TEST_F(PeriodiqueBase, EchecApresEnregistrementNeLaisseRien)
{
    for (const bool dansAppelant : {false, true}) {
        SCOPED_TRACE(dansAppelant ? "transaction de l'appelant" : "seul");
        const qint64 echoue = Devis(J(2025, 1, 15));
        const qint64 passe = Devis(J(2025, 1, 15));
        // Makes the save fail for the first quote only. The id is captured by value, so the hook
        // does not depend on the variable of this pass.
        xModuleEffets = [echoue](qint64, const TxPieceVente& p) {
            if (p.IdPieceOrigine == echoue)
                throw EZov(QStringLiteral("Refus du module."));
        };
        // Taken before the run, because the series goes on from one pass to the next.
        const int compteur = Compteur("FACCLI");
        QVector<TxResultatPeriodique> r;
        if (dansAppelant) {
            Connexion().DansTransaction([&] {
                r = Facturer({echoue, passe}, J(2025, 1, 31));
                // The failure of one quote must undo only that quote's work. Rolling back the
                // whole transaction would also lose the caller's own work.
                EXPECT_TRUE(Connexion().EnTransaction());
            });
        } else {
            r = Facturer({echoue, passe}, J(2025, 1, 31));
        }
        // Removed before the assertions and before the last run, which has to succeed for the same
        // quote.
        xModuleEffets = nullptr;
        ASSERT_EQ(r.size(), 2);
        EXPECT_EQ(r[0].Erreur, u"Refus du module.");
        EXPECT_EQ(r[0].IdPiece, 0);
        EXPECT_TRUE(r[0].NumeroPiece.isEmpty());
        EXPECT_EQ(r[1].Erreur, QString());

        EXPECT_EQ(NbIssus(echoue), 0);
        const TxPieceVente q = P::Charger(echoue);
        EXPECT_EQ(q.PeriodeProchaine, J(2025, 1, 15));
        EXPECT_EQ(q.PeriodeDerniere, DateHeure());
        EXPECT_EQ(q.Etat, u"VALIDE");
        // The quantities credited to the quote's lines during the save were taken back along with
        // the document.
        for (const auto& l : q.Lignes)
            EXPECT_DOUBLE_EQ(l.QuantiteTransformee, 0);
        // The failed one's number went back: the next one follows on.
        EXPECT_EQ(Compteur("FACCLI"), compteur + 1);
        EXPECT_EQ(NbIssus(passe), 1);
        EXPECT_EQ(P::Charger(passe).PeriodeProchaine, J(2025, 2, 17));

        // Once the cause is gone the period is billed, once.
        EXPECT_EQ(Facturer({echoue}, J(2025, 1, 31))[0].Erreur, QString());
        EXPECT_EQ(NbIssus(echoue), 1);
    }
}

// Calls on its own the step that moves the quote. The hour of the billed date, 14:00, is dropped,
// and the row version rises by exactly one.
TEST_F(PeriodiqueBase, NoterGenerationDeplaceLeDevis)
{
    const qint64 d = Devis(J(2025, 1, 15));
    const TxPieceVente avant = P::Charger(d);
    P::NoterGenerationPeriodique(d, DateHeure::Depuis(2025, 1, 15, 14, 0), J(2025, 2, 17));
    const TxPieceVente apres = P::Charger(d);
    EXPECT_EQ(apres.PeriodeDerniere, J(2025, 1, 15));
    EXPECT_EQ(apres.PeriodeProchaine, J(2025, 2, 17));
    EXPECT_EQ(apres.VersionLigne, avant.VersionLigne + 1);
    // An unknown id is refused with a message and not passed over as an update of no row.
    EXPECT_EQ(Refus([&] { P::NoterGenerationPeriodique(999999, J(2025, 1, 15), J(2025, 2, 17)); }),
              u"Ce devis n'existe plus.");
}
