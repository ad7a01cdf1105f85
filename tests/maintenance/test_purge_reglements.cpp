// Purge of customer payments on a dossier whose years are closed and
// archived: the chain's anchor moves onto the last payment removed, the
// chain, closure and archive checks still say intact, and the guards keep
// every other validated payment.
#include "data/payments/ArchivesReglements.h"
#include "data/payments/Clotures.h"
#include "data/payments/Reglements.h"
#include "maintenance/Purge.h"
#include "maintenance/PurgeCandidats.h"
#include "tests/support/BaseDeTest.h"
#include "tests/core/PosteDeTest.h"
#include "tests/maintenance/TotauxReglements.h"
#include "tests/support/Outils.h"

#include <QProcess>

#include <functional>

using namespace zov;
using namespace zov::test;

namespace {

// Builds, on an otherwise empty customer, the payments, cancellations and invoices that each test
// then closes, archives and purges. The tests follow one path: write dated rows, call
// TxClotures::Rattraper so that past years count as archived, run TxPurge, then read the tables
// back and end on ToutIntact. Without the Rattraper step the purge takes no payment at all. The
// base class is a template parameter, so the same helpers serve the embedded-base tests and the
// two-workstation test, which runs once per mode. The current day, the customer and the number
// counter are shared by all the helpers.
template <class Base> class AvecReglements : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        // A skip raised in Base::SetUp only leaves that function, so control still comes back
        // here. Going on would write to a base that the skipped test may not have opened.
        if (this->IsSkipped())
            return;
        // The day is fixed so that the limits and closed years used below do not depend on when
        // the tests are run.
        TxPurge::DefinirAujourdhui(QDate(2026, 6, 15));
        // One customer carries every invoice and payment of a test, so it is created before any of
        // them.
        FTiers = Lire(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('PURGE', 'CLIENT') RETURNING ID_TIERS"));
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even when SetUp has skipped the test. The day is held by
        // TxPurge and not by the fixture, so it would otherwise outlive this test.
        TxPurge::DefinirAujourdhui(QDate());
        Base::TearDown();
    }
    // Runs one statement in its own transaction and returns the first column of its first row. It
    // is mainly used with INSERT ... RETURNING, to get the new row's key for the rows that will
    // name it. It does not test whether a row came back, so the statement must give one.
    static qint64 Lire(const QString& sql, const QVariantList& p = {})
    {
        qint64 id = 0;
        Connexion().DansTransaction([&] {
            auto q = Connexion().Requete(sql);
            q->LierPositions(p);
            q->Ouvrir();
            id = q->Champ(0).Entier64();
        });
        return id;
    }
    static void Ecrire(const QString& sql, const QVariantList& p = {})
    {
        Connexion().DansTransaction([&] { Connexion().Executer(sql, p); });
    }
    // The fallback is -1 and not 0, so that a test expecting 0 cannot be satisfied by a value that
    // was not found.
    static qint64 Compte(const QString& sql, const QVariantList& p = {}) { return Connexion().ScalaireInt64(sql, p, -1); }
    // A validated payment: the database chains it.
    qint64 Reglement(const QDate& date, int montant, qint64 annule = 0, qint64 piece = 0)
    {
        // A non-zero annule turns the row into an ANNULATION naming the payment it cancels; 0 for
        // annule or piece is written as NULL. VALIDE_LE is noon on the payment's own day, so
        // payments entered in date order are also validated in date order. The counter is shared
        // with Facture: after two invoices, the first payment is RC-000003 and not RC-000001.
        return Lire(QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT,"
                                   " ID_ANNULE, ID_PIECE, VALIDE_LE, GESTE_VALIDATION)"
                                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'VALIDATION') RETURNING ID_REGLEMENT"),
                    {QStringLiteral("RC-%1").arg(++FNumero, 6, 10, QChar(u'0')),
                     annule ? QStringLiteral("ANNULATION") : QStringLiteral("ENCAISSEMENT"), FTiers, date,
                     QVariant::fromValue(Monnaie(montant)), annule ? QVariant(annule) : QVariant(),
                     piece ? QVariant(piece) : QVariant(), QDateTime(date, QTime(12, 0))});
    }
    qint64 Facture(const QDate& date)
    {
        // The invoice is already validated but has no due date row. Tests that allocate payments
        // add the PIECES_VENTE_ECHEANCES row themselves.
        return Lire(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE, NUMERO, ETAT, ID_TIERS, DATE_PIECE, VALIDEE_LE)"
                                   " VALUES ('FACCLI', ?, 'VALIDE', ?, ?, ?) RETURNING ID_PIECE"),
                    {QStringLiteral("FA%1").arg(++FNumero, 6, 10, QChar(u'0')), FTiers, date, QDateTime(date, QTime(9, 0))});
    }
    static bool Existe(const char* table, const char* colonne, qint64 id)
    {
        // The table and column names are put into the text because SQL cannot bind them; they must
        // come from literals in the tests. The id itself is bound.
        return Compte(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                          .arg(QLatin1String(table), QLatin1String(colonne)),
                      {id}) == 1;
    }
    static void ToutIntact()
    {
        // Three separate checks, all with EXPECT, so that one broken link does not hide the state
        // of the other two. The reason given by the chain or closure check goes into the failure
        // message.
        const TxVerificationReglements chaine = TxReglements::VerifierChaine();
        EXPECT_TRUE(chaine.Intacte()) << chaine.Motif.toStdString();
        const TxVerificationClotures clotures = TxClotures::Verifier();
        EXPECT_TRUE(clotures.Intacte()) << clotures.Raison.toStdString();
        EXPECT_TRUE(TxArchivesReglements::Verifier().Intactes());
    }
    // Selects customer payments and FACCLI invoices only. Both are needed together: an invoice and
    // the payment made on it can only leave if the other does too.
    static TxParamsPurge Params(const QDate& au)
    {
        TxParamsPurge p;
        p.DateLimite = au;
        p.ReglementsClients = true;
        p.Cocher(QStringLiteral("FACCLI"), true);
        return p;
    }
    int32_t FTiers = 0;
    // Incremented before use, so the first number is 1. The chain refusal test relies on it: it
    // creates no invoice, so its first payment really is the RC-000001 written in its SQL.
    int FNumero = 0;
};

class PurgeReglements : public AvecReglements<TestBaseEmbarquee> {};

// Chain 1 to 5, the third held by a cancellation that stays: 1 and 2 go,
// the anchor is set on 2, 4 and 5 stay and so does the invoice 4 pays.
TEST_F(PurgeReglements, LaChaineSArreteAuPremierQuiReste)
{
    // f1 is paid by payment 1, which goes, and f4 by payment 4, which stays. They have the same
    // date and type, so only their payments can make the purge treat them differently.
    const qint64 f1 = Facture(QDate(2023, 2, 1));
    const qint64 f4 = Facture(QDate(2023, 2, 1));
    QVector<qint64> r;
    r << Reglement(QDate(2023, 3, 1), 10, 0, f1) << Reglement(QDate(2023, 3, 2), 20) << Reglement(QDate(2023, 3, 3), 30)
      << Reglement(QDate(2023, 3, 4), 40, 0, f4) << Reglement(QDate(2023, 3, 5), 50);
    // Dated after the limit, so the cancellation stays, and the payment it names must stay with
    // it. Payment 3 is thereby the first one kept.
    const qint64 annulation = Reglement(QDate(2025, 1, 10), -30, r[2]);
    // Two closures match the years 2023 and 2024, the full years between the first payment and the
    // day given.
    ASSERT_EQ(TxClotures::Rattraper(DateHeure::Depuis(2025, 2, 10)), 2);
    const QString numero2 = Connexion().ScalaireChaine(
        QStringLiteral("SELECT TRIM(NUMERO) FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = ?"), {r[1]}, {});

    // The counting run comes first, on the same data, so that its report can be compared word for
    // word with that of the real run. The next line checks that it removed nothing.
    const TxBilanPurge simule = TxPurge::Simuler(Params(QDate(2024, 3, 15)));
    EXPECT_TRUE(Existe("REGLEMENTS_CLIENTS", "ID_REGLEMENT", r[0]));
    const TxBilanPurge b = TxPurge::Purger(Params(QDate(2024, 3, 15)), {});
    EXPECT_EQ(simule.Texte(), b.Texte());
    // The number was read before the purge because the row that carried it is gone by now; only
    // the anchor still knows it.
    EXPECT_EQ(b.AncreNumero, numero2);
    EXPECT_EQ(b.Compte(QStringLiteral("REG_CLIENTS")).Nb, 2);
    EXPECT_FALSE(Existe("REGLEMENTS_CLIENTS", "ID_REGLEMENT", r[0]));
    EXPECT_FALSE(Existe("REGLEMENTS_CLIENTS", "ID_REGLEMENT", r[1]));
    // Payment 5 is named by nothing and is old enough, yet it stays: only an unbroken run from the
    // start of the chain can be removed, and payment 3 ends that run.
    for (qint64 id : {r[2], r[3], r[4], annulation})
        EXPECT_TRUE(Existe("REGLEMENTS_CLIENTS", "ID_REGLEMENT", id)) << id;
    EXPECT_FALSE(Existe("PIECES_VENTE", "ID_PIECE", f1));
    EXPECT_TRUE(Existe("PIECES_VENTE", "ID_PIECE", f4));
    // The anchor takes the place in the chain of the last payment removed, here 2, and the running
    // total up to it: 10 + 20 = 30.
    EXPECT_EQ(Compte(QStringLiteral("SELECT ANCRE_ORDRE FROM REGLEMENTS_CLIENTS_CHAINE")), 2);
    EXPECT_EQ(Connexion().ScalaireDevise(QStringLiteral("SELECT ANCRE_CUMUL FROM REGLEMENTS_CLIENTS_CHAINE"), {}, {}),
              Monnaie(30));
    ToutIntact();
    // The next month still closes and verifies.
    EXPECT_GT(TxClotures::CloturerMois(DateHeure::Depuis(2025, 2, 15)), 0);
    // Checked again because the new closure has been computed on a chain that now starts from the
    // anchor and no longer from its first payment.
    ToutIntact();
}

TEST_F(PurgeReglements, DeuxPurgesCumulentEtLAncreNeRecculePas)
{
    Reglement(QDate(2022, 5, 1), 10);
    Reglement(QDate(2023, 5, 1), 20);
    Reglement(QDate(2025, 3, 1), 5);
    // Three closures match 2022, 2023 and 2024. The payment of March 2025 lies outside them and
    // must survive both purges.
    ASSERT_EQ(TxClotures::Rattraper(DateHeure::Depuis(2025, 2, 10)), 3);
    // With a limit in March 2023 only the payment of 2022 goes. The anchor's date is the end of
    // that year, 2022-12-31, and not the limit that was asked for.
    TxPurge::Purger(Params(QDate(2023, 3, 15)), {});
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT ANCRE_AU FROM REGLEMENTS_CLIENTS_CHAINE"), {}, {}),
              QStringLiteral("2022-12-31"));
    // The second purge starts from an anchor already set and must add to it: the total goes from
    // 10 to 10 + 20 = 30, and does not restart at 20.
    TxPurge::Purger(Params(QDate(2024, 6, 30)), {});
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT ANCRE_AU FROM REGLEMENTS_CLIENTS_CHAINE"), {}, {}),
              QStringLiteral("2023-12-31"));
    EXPECT_EQ(Connexion().ScalaireDevise(QStringLiteral("SELECT ANCRE_CUMUL FROM REGLEMENTS_CLIENTS_CHAINE"), {}, {}),
              Monnaie(30));
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS")), 1);
    ToutIntact();
}

// The purge writes its own token first, with its day and its limit: it
// stays, for the check to tell what it took.
TEST_F(PurgeReglements, LaPurgeLaisseSonJeton)
{
    Reglement(QDate(2023, 3, 1), 10);
    ASSERT_GT(TxClotures::Rattraper(DateHeure::Depuis(2025, 2, 10)), 0);
    TxPurge::Purger(Params(QDate(2024, 3, 15)), {});
    // The token keeps the limit as it was asked, 2024-03-15, unlike the anchor, whose date is a
    // year end.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PURGES WHERE DATE_LIMITE = '2024-03-15' AND CREE_LE IS NOT NULL")), 1);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS")), 0);
    // A counting run leaves nothing, its token neither.
    TxPurge::Simuler(Params(QDate(2024, 3, 15)));
    // Still the one row of the real purge. A second row here would make a mere count look like a
    // purge that took place.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PURGES")), 1);
}

TEST_F(PurgeReglements, SansArchiveAucunReglementNePart)
{
    // The payment is well before the limit, and Rattraper is deliberately not called: age alone
    // must not be enough.
    const qint64 r = Reglement(QDate(2022, 5, 1), 10);
    const TxBilanPurge b = TxPurge::Purger(Params(QDate(2024, 3, 15)), {});
    EXPECT_TRUE(Existe("REGLEMENTS_CLIENTS", "ID_REGLEMENT", r));
    // An empty anchor number is how the report says that the chain was not moved.
    EXPECT_TRUE(b.AncreNumero.isEmpty());
}

// By SQL, even with the purge's variable set: a validated payment after the
// anchor is not deleted, and an anchor onto a fingerprint not chained there
// or a wrong total is refused.
TEST_F(PurgeReglements, LaVariableDePurgeNOuvrePasLaChaine)
{
    const qint64 r1 = Reglement(QDate(2022, 5, 1), 10);
    const qint64 r2 = Reglement(QDate(2022, 6, 1), 20);
    ASSERT_GT(TxClotures::Rattraper(DateHeure::Depuis(2025, 2, 10)), 0);
    // Read while the row is there, to build requests to move the anchor that are right in
    // everything but one value.
    const QString empreinte1 = Connexion().ScalaireChaine(
        QStringLiteral("SELECT EMPREINTE FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = ?"), {r1}, {});
    // Sets the variable and runs the statement in the same transaction, since a USER_TRANSACTION
    // variable belongs to the transaction that set it and would be gone in the next. Returns the
    // text of the refusal, which the checks below search for the word that tells which guard
    // spoke.
    const auto sous = [](const QString& sql, const QVariantList& p) {
        return Refus<Exception>([&] {
            Connexion().DansTransaction([&] {
                Connexion().ScalaireEntier(
                    QStringLiteral("SELECT RDB$SET_CONTEXT('USER_TRANSACTION', 'ZOV_PURGE', '1') FROM RDB$DATABASE"), {}, 0);
                Connexion().Executer(sql, p);
            });
        });
    };
    // Parameters in order: place in the chain, payment id, fingerprint, and the amount to add to
    // the total. For the first payment the matching set is 1, r1, empreinte1 and 10; each attempt
    // below changes a single one of them.
    const QString ancre = QStringLiteral(
        "UPDATE REGLEMENTS_CLIENTS_CHAINE SET ANCRE_ORDRE = ?, ANCRE_ID = ?, ANCRE_NUMERO = 'RC-000001', ANCRE_EMPREINTE = ?,"
        " ANCRE_AU = '2022-12-31', ANCRE_CUMUL = ANCRE_CUMUL + ? WHERE UN = 1");
    // The anchor is still at 0, so payment 1 comes after it and cannot be deleted, whatever the
    // variable says.
    EXPECT_TRUE(sous(QStringLiteral("DELETE FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = ?"), {r1}).contains(u"supprime"));
    // Right place, payment and amount, but a fingerprint that is not the one chained there.
    EXPECT_TRUE(sous(ancre, {1, r1, QString(64, u'f'), QVariant::fromValue(Monnaie(10))}).contains(u"ancre"));
    // Right fingerprint, but 99 is added where payment 1 is worth 10.
    EXPECT_TRUE(sous(ancre, {1, r1, empreinte1, QVariant::fromValue(Monnaie(99))}).contains(u"ancre"));
    // The place and fingerprint of payment 1, but the id of payment 2.
    EXPECT_TRUE(sous(ancre, {1, r2, empreinte1, QVariant::fromValue(Monnaie(10))}).contains(u"ancre"));
    // A refusal must also leave no trace: the anchor has not moved and both payments are still
    // there.
    EXPECT_EQ(Compte(QStringLiteral("SELECT ANCRE_ORDRE FROM REGLEMENTS_CLIENTS_CHAINE")), 0);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS")), 2);
}

// Invoices each paid by two payments three places apart in the chain, the
// last payment held: the closing passes run until the anchor takes nothing
// out, and what stays keeps every payment and allocation it names.
TEST_F(PurgeReglements, LesPassesDeClotureGardentLesCles)
{
    QVector<qint64> p;
    // Each posed on two invoices, 50 on each: its whole amount.
    for (int i = 1; i <= 15; ++i)
        p << Reglement(QDate(2023, 3, i), 100);
    QVector<qint64> factures;
    // Invoice i is paid by p[2 + i] and p[5 + i]: the first by p[3] and p[6], the ninth by p[11]
    // and p[14]. Holding one payment therefore holds an invoice, which holds a payment three
    // places earlier. The due amount of 100 is covered by the two allocations of 50.
    for (int i = 1; i <= 9; ++i) {
        const qint64 f = Facture(QDate(2023, 2, 1));
        factures << f;
        const qint64 e = Lire(QStringLiteral("INSERT INTO PIECES_VENTE_ECHEANCES (ID_PIECE, ID_TIERS, NUMERO, MONTANT)"
                                             " VALUES (?, ?, 1, 100) RETURNING ID_ECHEANCE"),
                              {f, FTiers});
        for (qint64 r : {p[2 + i], p[5 + i]})
            Ecrire(QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS_AFFECTATIONS (ID_REGLEMENT, ID_ECHEANCE, MONTANT)"
                                  " VALUES (?, ?, 50)"),
                   {r, e});
    }
    // Holds p[14], and from there everything back to p[3]. Invoice 9 keeps p[11], so the chain
    // stops there; invoice 6 then keeps p[8], invoice 3 keeps p[5], and invoice 1, paid by p[6],
    // keeps p[3]. No invoice names p[0], p[1] or p[2].
    Reglement(QDate(2025, 1, 10), -100, p[14]);
    ASSERT_EQ(TxClotures::Rattraper(DateHeure::Depuis(2025, 2, 10)), 2);

    // The candidates are chosen directly here, with the same limit and types as the purge below,
    // to read the number of passes and the anchor before anything is deleted.
    TxCandidatsPurge c;
    c.Au = QDate(2024, 3, 15);
    c.Params = Params(c.Au);
    c.TypesVente = {QStringLiteral("FACCLI")};
    c.AnneeArchivee = TxPurge::DerniereAnneeArchivee();
    ChoisirCandidats(c, TxCumulsPurge());
    // Two passes are enough although the hold steps back four times, from p[14] to p[11], p[8],
    // p[5] and p[3].
    EXPECT_EQ(c.NbPasses, 2);
    EXPECT_EQ(c.Ancre.Ordre, 3);

    const TxBilanPurge b = TxPurge::Purger(Params(QDate(2024, 3, 15)), {});
    EXPECT_EQ(b.Compte(QStringLiteral("REG_CLIENTS")).Nb, 3);
    // All nine invoices have at least one payment that stays, so none can go even though all are
    // before the limit.
    EXPECT_EQ(b.NbPieces, 0);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(Existe("REGLEMENTS_CLIENTS", "ID_REGLEMENT", p[i]), i >= 3) << i;
    // Nine invoices with two allocations each: all 18 remain, because the three payments removed
    // had none.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS_AFFECTATIONS")), 18);
    ToutIntact();

    // The file itself: the engine's full validation finds nothing.
    const QString chemin = FBase->Chemin();
    // gfix needs the database to itself to validate it, so the test's own connection is closed
    // first. The path was read before that, and nothing after this point may query the base.
    Connexion().Fermer();
    QProcess gfix;
    gfix.start(QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-full"), chemin});
    // Also fails when gfix cannot be started, so a missing tool is not taken for a sound file.
    ASSERT_TRUE(gfix.waitForFinished(60000));
    EXPECT_EQ(gfix.exitCode(), 0);
    // The output must be empty as well as the exit code zero, since gfix reports the damage it
    // finds as text.
    EXPECT_EQ(QString::fromLocal8Bit(gfix.readAllStandardOutput() + gfix.readAllStandardError()).trimmed(), QString());
}

// A row in every table that names what goes: the purge removes or unlinks
// each before the row it names, so that no key refuses.
TEST_F(PurgeReglements, ToutCeQuiCiteCeQuiPartNeRefusePas)
{
    // A quote that became the invoice f. The invoice names it through ID_PIECE_ORIGINE, so the
    // link between two rows of the same table has to be dealt with as well.
    const qint64 devis = Lire(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE, NUMERO, ETAT, ID_TIERS, DATE_PIECE)"
                                             " VALUES ('DEVCLI', 'DE1', 'TRANSFORME', ?, '2022-01-10') RETURNING ID_PIECE"),
                              {FTiers});
    const qint64 f = Facture(QDate(2022, 2, 1));
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET ID_PIECE_ORIGINE = ? WHERE ID_PIECE = ?"), {devis, f});
    const qint64 e = Lire(QStringLiteral("INSERT INTO PIECES_VENTE_ECHEANCES (ID_PIECE, ID_TIERS, NUMERO, MONTANT)"
                                         " VALUES (?, ?, 1, 100) RETURNING ID_ECHEANCE"),
                          {f, FTiers});
    const qint64 rem = Lire(QStringLiteral("INSERT INTO REMISES_BANQUE (NUMERO, DATE_REMISE) VALUES ('RQ1', '2022-03-02')"
                                           " RETURNING ID_REMISE"));
    // This payment is named from many sides: its allocation, FE_ENCAISSEMENTS, TVA_ENCAISSEMENTS
    // and the accounting transfer. It names in turn the invoice and the bank remittance.
    const qint64 r = Reglement(QDate(2022, 3, 1), 100, 0, f);
    Ecrire(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET ID_REMISE = ? WHERE ID_REGLEMENT = ?"), {rem, r});
    Ecrire(QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS_AFFECTATIONS (ID_REGLEMENT, ID_ECHEANCE, MONTANT) VALUES (?, ?, 100)"),
           {r, e});
    const qint64 flux = Lire(QStringLiteral("INSERT INTO FE_FLUX (ID_PIECE, SENS) VALUES (?, 'EMIS') RETURNING ID_FLUX"), {f});
    Ecrire(QStringLiteral("INSERT INTO FE_STATUTS (ID_FLUX, CODE) VALUES (?, '200')"), {flux});
    Ecrire(QStringLiteral("INSERT INTO FE_ENCAISSEMENTS (ID_REGLEMENT, ID_ECHEANCE, ID_FLUX, MONTANT, DATE_REGLEMENT, SOURCE)"
                          " VALUES (?, ?, ?, 100, '2022-03-01', 'UTILISATEUR')"),
           {r, e, flux});
    // UPDATE OR INSERT, because level 1 may already exist in the base and the reminder below needs
    // it either way.
    Ecrire(QStringLiteral("UPDATE OR INSERT INTO NIVEAUX_RELANCE (NIVEAU, LIBELLE) VALUES (1, 'Premier') MATCHING (NIVEAU)"));
    const qint64 rel = Lire(QStringLiteral("INSERT INTO RELANCES_CLIENTS (ID_TIERS, NIVEAU, PREPAREE_LE)"
                                           " VALUES (?, 1, '2022-04-01 10:00:00') RETURNING ID_RELANCE"),
                            {FTiers});
    Ecrire(QStringLiteral("INSERT INTO RELANCES_CLIENTS_LIGNES (ID_RELANCE, ID_ECHEANCE, ID_PIECE) VALUES (?, ?, ?)"), {rel, e, f});
    Ecrire(QStringLiteral("INSERT INTO TVA_ENCAISSEMENTS (ID_REGLEMENT, DATE_REGLEMENT, ID_PIECE) VALUES (?, '2022-03-01', ?)"),
           {r, f});
    const qint64 t = Lire(QStringLiteral("INSERT INTO TRANSFERTS_COMPTA (DATE_DU, DATE_AU) VALUES ('2022-03-01', '2022-03-31')"
                                         " RETURNING ID_TRANSFERT"));
    Ecrire(QStringLiteral("INSERT INTO TRANSFERTS_COMPTA_FICHIERS (ID_TRANSFERT, JOURNAL, NOM_FICHIER) VALUES (?, 'VT', 'vt.txt')"),
           {t});
    // ID_ELEMENT points to a sale, a payment or a remittance depending on NATURE, so one row of
    // each kind is written. The first pair spells out its type so that the compiler can deduce the
    // list.
    for (const auto& [nature, id] : {std::pair<const char*, qint64>{"VENTE", f}, {"REG_CLIENT", r}, {"REMISE", rem}})
        Ecrire(QStringLiteral("INSERT INTO TRANSFERTS_COMPTA_ELEMENTS (ID_TRANSFERT, NATURE, ID_ELEMENT) VALUES (?, ?, ?)"),
               {t, QString::fromLatin1(nature), id});
    // The purchase side mirrors the sales side: document, due date, supplier payment, allocation
    // and received invoice with its lines and VAT.
    const qint64 a = Lire(QStringLiteral("INSERT INTO PIECES_ACHAT (TYPE_PIECE, NUMERO, ID_TIERS, DATE_PIECE, VALIDEE_LE)"
                                         " VALUES ('FACFOU', 'FF1', ?, '2022-02-01', '2022-02-01') RETURNING ID_PIECE"),
                          {FTiers});
    const qint64 ea = Lire(QStringLiteral("INSERT INTO PIECES_ACHAT_ECHEANCES (ID_PIECE, ID_TIERS, NUMERO, MONTANT)"
                                          " VALUES (?, ?, 1, 80) RETURNING ID_ECHEANCE"),
                           {a, FTiers});
    const qint64 rf = Lire(QStringLiteral("INSERT INTO REGLEMENTS_FOURNISSEURS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT,"
                                          " ID_PIECE) VALUES ('RF1', 'DECAISSEMENT', ?, '2022-03-01', 80, ?) RETURNING ID_REGLEMENT"),
                           {FTiers, a});
    Ecrire(QStringLiteral("INSERT INTO REGLEMENTS_FOU_AFFECTATIONS (ID_REGLEMENT, ID_ECHEANCE, MONTANT) VALUES (?, ?, 80)"), {rf, ea});
    const qint64 recue = Lire(QStringLiteral("INSERT INTO FACTURES_RECUES (ID_PIECE, DATE_DOCUMENT, ID_TIERS, ORIGINE, REFERENCE)"
                                             " VALUES (?, '2022-02-01', ?, 'PAPIER', 'F-1') RETURNING ID_FACTURE_RECUE"),
                              {a, FTiers});
    Ecrire(QStringLiteral("INSERT INTO FACTURES_RECUES_LIGNES (ID_FACTURE_RECUE, ORDRE) VALUES (?, 1)"), {recue});
    Ecrire(QStringLiteral("INSERT INTO FACTURES_RECUES_TVA (ID_FACTURE_RECUE) VALUES (?)"), {recue});
    ASSERT_EQ(TxClotures::Rattraper(DateHeure::Depuis(2025, 2, 10)), 3);

    TxParamsPurge p;
    p.Tout();
    // The quote and the purchase documents have no row in TRANSFERTS_COMPTA_ELEMENTS, yet they are
    // expected to go too.
    p.TransferesSeulement = false;
    p.DateLimite = QDate(2024, 3, 15);
    // The counting run leaves every table as it was: its rows and a sum of
    // their first column.
    const auto etat = [] {
        // Takes the list from the system tables, so a table added later is covered without
        // touching this test. System tables, views and anything but ordinary persistent tables are
        // left out. Position 0 gives the first column.
        QStringList tables;
        auto q = Connexion().Requete(QStringLiteral(
            "SELECT TRIM(R.RDB$RELATION_NAME), TRIM(F.RDB$FIELD_NAME) FROM RDB$RELATIONS R JOIN RDB$RELATION_FIELDS F"
            " ON F.RDB$RELATION_NAME = R.RDB$RELATION_NAME AND F.RDB$FIELD_POSITION = 0"
            " WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND R.RDB$VIEW_BLR IS NULL AND COALESCE(R.RDB$RELATION_TYPE, 0) = 0"
            " ORDER BY 1"));
        for (bool ok = q->Ouvrir(); ok && !q->Eof(); q->Suivant())
            tables << q->Champ(0).Texte() + u'|' + q->Champ(1).Texte();
        QStringList r;
        for (const QString& t : tables) {
            const QString table = t.section(u'|', 0, 0);
            const QString col = t.section(u'|', 1, 1);
            // The remainder keeps each hash small so that the sum does not overflow, and COALESCE
            // turns the null sum of an empty table into 0, giving "0/0". A row added or removed
            // shows in the count, a changed first column in the sum; a change in another column
            // does not show.
            r << table + u' ' + Connexion().ScalaireChaine(
                                  QStringLiteral("SELECT COUNT(*) || '/' || COALESCE(SUM(MOD(HASH(%1), 1000000007)), 0) FROM %2").arg(col, table),
                                  {}, {});
        }
        return r;
    };
    // Taken after all the inserts and the closures, so that only the counting run lies between the
    // two readings.
    const QStringList avant = etat();
    const TxBilanPurge simule = TxPurge::Simuler(p);
    EXPECT_EQ(etat(), avant);
    const TxBilanPurge b = TxPurge::Purger(p, {});
    EXPECT_EQ(simule.Texte(), b.Texte());
    // The quote, the sales invoice and the purchase invoice.
    EXPECT_EQ(b.NbPieces, 3) << b.Texte().toStdString();
    // Each table is checked by its own name, so a failure tells which one kept a row.
    for (const char* table : {"FE_ENCAISSEMENTS", "FE_FLUX", "FE_STATUTS", "REGLEMENTS_CLIENTS_AFFECTATIONS", "RELANCES_CLIENTS",
                              "TVA_ENCAISSEMENTS", "TRANSFERTS_COMPTA", "TRANSFERTS_COMPTA_ELEMENTS", "REMISES_BANQUE",
                              "REGLEMENTS_FOURNISSEURS", "REGLEMENTS_FOU_AFFECTATIONS", "FACTURES_RECUES",
                              "FACTURES_RECUES_LIGNES", "PIECES_ACHAT", "REGLEMENTS_CLIENTS"})
        EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))), 0) << table;
    ToutIntact();
}

// The totals the database keeps for the payments' list (the list with no
// filter reads them) are those of a plain sum after every kind of write:
// a payment entered, changed, allocated, cancelled, deleted or kept at
// zero, a closure that folds what it sees, a purge; a closure leaves one
// row for what it covered.
TEST_F(PurgeReglements, LesTotauxTenusSontCeuxDUneSommeApresChaqueEcriture)
{
    // Amounts are passed as text and cast by the database, so that values such as 80.05 stay exact
    // decimals and never go through a floating-point number.
    const auto echeance = [&](qint64 facture, const char* montant) {
        return Lire(QStringLiteral("INSERT INTO PIECES_VENTE_ECHEANCES (ID_PIECE, ID_TIERS, NUMERO, MONTANT)"
                                   " VALUES (?, ?, 1, CAST(? AS NUMERIC(18,4))) RETURNING ID_ECHEANCE"),
                    {facture, FTiers, QString::fromLatin1(montant)});
    };
    const auto poser = [&](qint64 reglement, qint64 e, const char* montant) {
        return Lire(QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS_AFFECTATIONS (ID_REGLEMENT, ID_ECHEANCE, MONTANT)"
                                   " VALUES (?, ?, CAST(? AS NUMERIC(18,4))) RETURNING ID_AFFECTATION"),
                    {reglement, e, QString::fromLatin1(montant)});
    };
    const auto changerPose = [&](qint64 affectation, const char* montant) {
        Ecrire(QStringLiteral("UPDATE REGLEMENTS_CLIENTS_AFFECTATIONS SET MONTANT = CAST(? AS NUMERIC(18,4)) WHERE ID_AFFECTATION = ?"),
               {QString::fromLatin1(montant), affectation});
    };
    // Unlike Reglement, leaves VALIDE_LE empty: the payment is not validated, so the steps below
    // can change its amount or delete it by plain SQL.
    const auto provisoire = [&](const QDate& date, const char* montant) {
        return Lire(QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT)"
                                   " VALUES (?, 'ENCAISSEMENT', ?, ?, CAST(? AS NUMERIC(18,4))) RETURNING ID_REGLEMENT"),
                    {QStringLiteral("RP-%1").arg(++FNumero, 6, 10, QChar(u'0')), FTiers, date, QString::fromLatin1(montant)});
    };
    // An ASSERT, since a difference before the first write would make every later comparison
    // meaningless.
    ASSERT_EQ(TotauxReglementsTenus(), TotauxReglementsSommes());

    // The first paid whole in a year the purge takes; the second's invoice
    // stays with it, held by its cancellation.
    const qint64 e1 = echeance(Facture(QDate(2023, 2, 1)), "70");
    const qint64 e2 = echeance(Facture(QDate(2025, 1, 2)), "80.05");
    const qint64 r1 = Reglement(QDate(2023, 3, 1), 70);
    const qint64 r2 = Reglement(QDate(2023, 4, 1), 50);
    // Starts at 60.11 on a payment of 70, which leaves 9.89 for the first step to allocate.
    const qint64 a1 = poser(r1, e1, "60.11");
    poser(r2, echeance(Facture(QDate(2023, 2, 1)), "50"), "50");
    const qint64 p1 = provisoire(QDate(2025, 1, 5), "40.99");
    const qint64 p2 = provisoire(QDate(2025, 1, 6), "12.34");
    const qint64 a3 = poser(p1, e2, "20.01");
    const qint64 p3 = provisoire(QDate(2025, 1, 7), "30.03");
    poser(p3, e2, "30.03");
    // One write and the name shown if the totals differ after it.
    struct Pas {
        const char* nom;
        std::function<void()> ecrire;
        bool regroupe = false; // a closure, a purge: one row left
    };
    // The order matters, each step using what the earlier ones left. p1 is changed, has its
    // allocation reduced then removed, and is deleted with none; p3 is deleted while still
    // allocated. r2 must be cancelled before the closures, so that the purge finds it held and
    // takes only r1, hence the count of 1.
    const Pas pas[] = {
        {"affectation qui grandit", [&] { changerPose(a1, "70"); }},
        {"montant changé",
         [&] { Ecrire(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET MONTANT = 45.67 WHERE ID_REGLEMENT = ?"), {p1}); }},
        {"affectation réduite", [&] { changerPose(a3, "10.5"); }},
        {"désaffectation", [&] { TxReglements::Desaffecter(p1, e2); }},
        {"suppression gardée à zéro", [&] { EXPECT_FALSE(TxReglements::Supprimer(p2, QStringLiteral("Erreur"))); }},
        {"suppression", [&] { Ecrire(QStringLiteral("DELETE FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = ?"), {p1}); }},
        {"suppression avec ses affectations",
         [&] { Ecrire(QStringLiteral("DELETE FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = ?"), {p3}); }},
        {"annulation", [&] { TxReglements::Annuler(r2, QStringLiteral("Erreur"), DateHeure::Depuis(2025, 1, 10)); }},
        {"clôtures", [&] { ASSERT_GT(TxClotures::Rattraper(DateHeure::Depuis(2025, 2, 10)), 0); }, true},
        {"purge",
         [&] { EXPECT_EQ(TxPurge::Purger(Params(QDate(2024, 3, 15)), {}).Compte(QStringLiteral("REG_CLIENTS")).Nb, 1); }, true},
        {"règlement après la purge", [&] { poser(provisoire(QDate(2025, 2, 20), "9.99"), e2, "9.99"); }},
    };
    for (const Pas& p : pas) {
        // The ASSERT in the closures step returns from its lambda only, so the comparison below
        // still runs after it fails.
        p.ecrire();
        EXPECT_EQ(TotauxReglementsTenus(), TotauxReglementsSommes()) << p.nom;
        // Looked at only after closures and the purge; the other writes may add rows of their own
        // to REGLEMENTS_CLIENTS_CUMULS.
        if (p.regroupe)
            EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS_CUMULS")), 1) << p.nom;
    }
    // r1 is the payment whose allocation had grown to its full 70. Its absence shows that the
    // totals were also compared across a real removal.
    EXPECT_FALSE(Existe("REGLEMENTS_CLIENTS", "ID_REGLEMENT", r1));
    ToutIntact();
}

// Another workstation validates a payment while the purge runs: the purge
// meets the chain it holds and stops with a French message, nothing half
// done; once the other has committed, the purge goes through.
class PurgeDeuxPostes : public AvecReglements<TestBase> {};

TEST_P(PurgeDeuxPostes, UneValidationAilleursPendantLaPurge)
{
    // The second workstation needs its own connection to the same base while this one is open.
    if (Mode() != ModeBase::Serveur)
        GTEST_SKIP() << "un autre poste ne s'attache qu'au serveur";
    const qint64 ancien = Reglement(QDate(2022, 5, 1), 10);
    ASSERT_GT(TxClotures::Rattraper(DateHeure::Depuis(2025, 2, 10)), 0);
    // Entered but not validated, and dated after the limit: it is never a candidate itself. It
    // matters only because validating it makes the other workstation write to the chain.
    const qint64 nouveau = Lire(QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT,"
                                               " MONTANT) VALUES ('RC-NOUV', 'ENCAISSEMENT', ?, '2025-03-01', 5)"
                                               " RETURNING ID_REGLEMENT"),
                                {FTiers});
    PosteDeTest poste(FBase->Chemin());
    ASSERT_TRUE(poste.Demarre());
    const int n = poste.Ouvrir();
    // Runs the update on the other workstation and leaves its transaction open until Valider(n).
    // "OK 1" confirms that one row was changed, without which there would be no conflict to meet.
    EXPECT_EQ(poste.Garder(n, QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET VALIDE_LE = CURRENT_TIMESTAMP,"
                                             " GESTE_VALIDATION = 'VALIDATION' WHERE ID_REGLEMENT = %1")
                                  .arg(nouveau)),
              u"OK 1");
    // Stays empty if the purge does not throw, so the first check below also fails when the purge
    // wrongly goes through.
    QString message;
    try {
        TxPurge::Purger(Params(QDate(2024, 3, 15)), {});
    } catch (const std::exception& e) {
        message = TxConnexion::TraduireErreurOuMessage(e);
    }
    EXPECT_FALSE(message.isEmpty());
    // The engine's own English wording must not reach the user.
    EXPECT_FALSE(message.contains(u"lock conflict")) << message.toStdString();
    // The old payment is still there and the anchor is still at 0, so neither half of the work was
    // kept.
    EXPECT_TRUE(Existe("REGLEMENTS_CLIENTS", "ID_REGLEMENT", ancien));
    EXPECT_EQ(Compte(QStringLiteral("SELECT ANCRE_ORDRE FROM REGLEMENTS_CLIENTS_CHAINE")), 0);
    // Ends the other transaction with its validation kept; the same purge can then run again with
    // the same parameters.
    EXPECT_EQ(poste.Valider(n), u"OK");

    const TxBilanPurge b = TxPurge::Purger(Params(QDate(2024, 3, 15)), {});
    // Only the payment of 2022 goes. The one just validated, dated March 2025, is after the limit.
    EXPECT_EQ(b.Compte(QStringLiteral("REG_CLIENTS")).Nb, 1);
    EXPECT_FALSE(Existe("REGLEMENTS_CLIENTS", "ID_REGLEMENT", ancien));
    ToutIntact();
}

// A TEST_P does not run until it is instantiated. This supplies the modes, of which all but the
// server one skip themselves.
ZOV_INSTANCIER_MODES(PurgeDeuxPostes);

} // namespace
