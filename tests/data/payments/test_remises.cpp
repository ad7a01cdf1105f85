// Cheque deposits: the cheques waiting, numbered deposits and the bank they
// give, refusals that leave nothing, deletion that steps the counter back or
// keeps the deposit at zero, a cheque two deposits want at once, and a
// cheque changed elsewhere while it is deposited.
#include "core/Connexion.h"
#include "core/ErreursBase.h"
#include "data/payments/EtapesReglements.h"
#include "data/payments/Financier.h"
#include "data/payments/Reglements.h"
#include "data/payments/Remises.h"
#include "tests/data/payments/PaiementsDeTest.h"

using namespace zov;
using namespace zov::test;

namespace {

// Writes cheques as payment rows, groups them with TxRemises, then compares the deposit, its
// cheques, the REMCHQ counter and the journal. Deposits made through TxRemises and rows written by
// SQL share the same tables, so a test can put the counter or a cheque in a chosen state before
// the call it checks. The mode of the database comes from the test parameter.
class Remises : public TestBase {
protected:
    void SetUp() override
    {
        TestBase::SetUp();
        // A skip raised in the base SetUp returns from that function alone. Without this check the
        // inserts below would still run on a test that is being skipped.
        if (IsSkipped())
            return;
        FClient = Tiers(QStringLiteral("C1"));
        // The spaces around the name are deliberate input: the list of waiting cheques is expected
        // to give it trimmed.
        Ecrire(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (?, ' Garage Martin ', TRUE)"),
               {FClient});
        FBanque = Banque("B1", "FR7630001007941234567890185");
        // The second bank has no IBAN, which Banque stores as null.
        FAutre = Banque("B2", {});
    }

    static int32_t Banque(const char* code, const QString& iban)
    {
        int32_t id = 0;
        Connexion().DansTransaction([&] {
            // RETURNING hands back the generated key as a result row, so the id is read from the
            // query while its transaction is still open.
            auto q = Connexion().Requete(
                QStringLiteral("INSERT INTO BANQUES (CODE, LIBELLE, IBAN) VALUES (?, ?, ?) RETURNING ID_BANQUE"));
            q->LierPositions({QString::fromLatin1(code), QStringLiteral("Banque %1").arg(QLatin1String(code)),
                              iban.isEmpty() ? QVariant() : QVariant(iban)});
            q->Executer();
            id = q->Champ(0).Entier();
        });
        return id;
    }

    // Describes one payment row for Cheque to insert. The defaults make a cheque that waits for
    // deposit: positive, not validated and without a bank.
    struct TxCheque {
        // A plain pointer that owns nothing. The tests give it string literals, which outlive the
        // structure.
        const char* Montant = "100";
        DateHeure Date = J(2025, 3, 1);
        QString Norme = QStringLiteral("20");
        QString Nature = QStringLiteral("ENCAISSEMENT");
        // Zero means no bank and is stored as null.
        int32_t IdBanque = 0;
        QString Geste; // validated with this gesture when set
    };
    static TxCheque De(const char* montant, DateHeure date = J(2025, 3, 1))
    {
        TxCheque c;
        c.Montant = montant;
        c.Date = date;
        return c;
    }
    // Takes its cheque by value, so the caller's description stays unvalidated. Nothing reaches
    // the database until Cheque is called.
    static TxCheque Valide(TxCheque c, const QString& geste = QStringLiteral("VALIDATION"))
    {
        c.Geste = geste;
        return c;
    }

    // Inserts the row and commits it, then validates it through TxReglements when a gesture is
    // set. The validation thus goes through the application's own code instead of columns filled
    // in by hand.
    qint64 Cheque(const TxCheque& c)
    {
        qint64 id = 0;
        Connexion().DansTransaction([&] {
            auto q = Connexion().Requete(QStringLiteral(
                "INSERT INTO REGLEMENTS_CLIENTS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT, MOYEN_NORME, REFERENCE, "
                "ID_BANQUE) VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING ID_REGLEMENT"));
            // The braces evaluate left to right, so the number and the reference share the same
            // new value: the second cheque is RC-000002 with the reference " 002 ". The spaces are
            // there to be trimmed on reading.
            q->LierPositions({QStringLiteral("RC-%1").arg(++FNumero, 6, 10, QChar(u'0')), c.Nature, FClient, c.Date.VersDate(),
                              QVariant::fromValue(M(c.Montant)), c.Norme, QStringLiteral(" 00%1 ").arg(FNumero),
                              c.IdBanque > 0 ? QVariant(c.IdBanque) : QVariant()});
            q->Executer();
            id = q->Champ(0).Entier64();
        });
        if (!c.Geste.isEmpty())
            TxReglements::Valider({id}, c.Geste);
        return id;
    }
    qint64 Cheque(const char* montant = "100") { return Cheque(De(montant)); }

    // Keeps the order of the list, so comparing the ids also checks the sort.
    static QVector<qint64> Ids(const QVector<TxChequeRemise>& cheques)
    {
        QVector<qint64> r;
        for (const TxChequeRemise& c : cheques)
            r.append(c.IdReglement);
        return r;
    }
    // MATCHING makes this work whether or not the series already has its row, so a test can set
    // the counter before or after the first deposit.
    static void PoserSerie(qint64 valeur)
    {
        Ecrire(QStringLiteral("UPDATE OR INSERT INTO COMPTEURS_SERIES (CODE, PREFIXE, VALEUR) VALUES ('REMCHQ', 'RQ', ?) "
                              "MATCHING (CODE, PREFIXE)"),
               {Id64(valeur)});
    }
    static qint64 Serie() { return ValeurEntiere(QStringLiteral("SELECT VALEUR FROM COMPTEURS_SERIES WHERE CODE = 'REMCHQ' AND PREFIXE = 'RQ'")); }
    static qint64 NbRemises() { return ValeurEntiere(QStringLiteral("SELECT COUNT(*) FROM REMISES_BANQUE")); }
    // Deposits whose count or total is not that of their cheques.
    static qint64 Ecarts()
    {
        // Zero means that all deposits agree with their cheques. A SUM over no cheque is null and
        // a comparison with null is never true, hence the COALESCE for deposits kept at zero.
        return ValeurEntiere(QStringLiteral(
            "SELECT COUNT(*) FROM REMISES_BANQUE R WHERE R.NB <> (SELECT COUNT(*) FROM REGLEMENTS_CLIENTS C WHERE C.ID_REMISE = R.ID_REMISE) "
            "OR R.MONTANT <> (SELECT COALESCE(SUM(C.MONTANT), 0) FROM REGLEMENTS_CLIENTS C WHERE C.ID_REMISE = R.ID_REMISE)"));
    }
    // Zero stands for a cheque in no deposit.
    static qint64 RemiseDe(qint64 reglement)
    {
        return ValeurEntiere(QStringLiteral("SELECT COALESCE(ID_REMISE, 0) FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = ?"), {Id64(reglement)});
    }

    int32_t FClient = 0;
    int32_t FBanque = 0;
    int32_t FAutre = 0;
    // Numbers the cheques from 1 in each test, as GoogleTest builds a new fixture object for each
    // one.
    int FNumero = 0;
};

TEST_P(Remises, SeulsLesChequesPositifsLibresEtNonAnnulesAttendent)
{
    // Created before the cheque of 02/03 but expected after it: the list goes by date. The
    // validated cheque shares the date 05/03 and comes after this one.
    const qint64 tard = Cheque(De("30", J(2025, 3, 5)));
    const qint64 tot = Cheque(De("20", J(2025, 3, 2)));
    const qint64 valide = Cheque(Valide(De("25", J(2025, 3, 5))));
    Cheque("0");
    TxCheque carte = De("40");
    carte.Norme = QStringLiteral("48");
    Cheque(carte);
    const qint64 supprime = Cheque("50");
    // The row stays in the table with a deletion time, and that alone must take it off the list.
    Ecrire(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET SUPPRIME_LE = CURRENT_TIMESTAMP WHERE ID_REGLEMENT = ?"), {Id64(supprime)});
    const qint64 annule = Cheque("60");
    TxCheque contre = De("-60");
    contre.Nature = QStringLiteral("ANNULATION");
    const qint64 annulation = Cheque(contre);
    // Links the counter entry of -60 to the cheque of 60 it cancels. Neither may wait for deposit:
    // the first is negative, the second is positive but cancelled.
    Ecrire(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET ID_ANNULE = ? WHERE ID_REGLEMENT = ?"), {Id64(annule), Id64(annulation)});

    const QVector<TxChequeRemise> cheques = TxRemises::ChequesARemettre();
    EXPECT_EQ(Ids(cheques), (QVector<qint64>{tot, tard, valide}));
    ASSERT_EQ(cheques.size(), 3);
    EXPECT_EQ(cheques[0].NomTiers, u"Garage Martin");
    EXPECT_EQ(cheques[0].CodeTiers, u"C1");
    // The cheque of 02/03 was the second one created, hence 002, without the spaces it was stored
    // with.
    EXPECT_EQ(cheques[0].Reference, u"002");
    EXPECT_EQ(cheques[0].Montant, M("20"));
    EXPECT_FALSE(cheques[0].Valide);
    // Being validated does not keep a cheque from waiting for its deposit.
    EXPECT_TRUE(cheques[2].Valide);
}

TEST_P(Remises, UneRemiseNumeroteSansRienValiderEtDonneSaBanqueAuxChequesOuverts)
{
    const qint64 ouvert = Cheque(De("120.50", J(2025, 3, 3)));
    const qint64 valideSansBanque = Cheque(Valide(De("79.50")));
    // Validated with its bank already set to B2, so it can go to B2 but not to B1.
    TxCheque ailleurs = Valide(De("10"));
    ailleurs.IdBanque = FAutre;
    const qint64 autreBanque = Cheque(ailleurs);
    const QString numeroAutre = TxReglements::Lire(autreBanque).Numero;

    struct Cas {
        QVector<qint64> Ids;
        int32_t Banque;
        QString Message;
    };
    // Each case breaks one condition: no cheque, no bank, an unknown cheque, a cheque validated on
    // another bank. The last two put a good cheque first, so a deposit that stopped halfway would
    // leave its mark on it.
    const Cas refus[] = {
        {{}, FBanque, QStringLiteral("Cochez au moins un chèque.")},
        {{ouvert}, 0, QStringLiteral("Choisissez la banque de la remise.")},
        {{ouvert, 424242}, FBanque, QStringLiteral("Un des chèques cochés n'existe plus : il a pu être supprimé sur un autre poste.")},
        {{ouvert, autreBanque}, FBanque,
         QStringLiteral("Le chèque %1 est validé sur une autre banque : il ne se remet pas à celle-ci.").arg(numeroAutre)},
    };
    for (const Cas& k : refus)
        EXPECT_EQ(Refus([&] { TxRemises::Creer(J(2025, 3, 10), k.Banque, k.Ids, {}); }), k.Message);
    EXPECT_EQ(NbRemises(), 0);
    // Counts series rows above zero, so the check holds whether the refusals left no row or a row
    // still at 0.
    EXPECT_EQ(ValeurEntiere(QStringLiteral("SELECT COUNT(*) FROM COMPTEURS_SERIES WHERE CODE = 'REMCHQ' AND VALEUR > 0")), 0);
    EXPECT_EQ(RemiseDe(ouvert), 0);

    // Two spaces and 300 letters must give 250 letters: the note is trimmed first and cut
    // afterwards. Cutting first would leave 248.
    const qint64 id = TxRemises::Creer(J(2025, 3, 10), FBanque, {ouvert, valideSansBanque}, QStringLiteral("  ") + QString(300, u'n'));
    const TxRemise r = TxRemises::Lire(id);
    EXPECT_TRUE(r.Existant);
    EXPECT_EQ(r.Numero, u"RQ-000001");
    EXPECT_EQ(r.DateRemise, J(2025, 3, 10));
    EXPECT_EQ(r.IdBanque, FBanque);
    EXPECT_EQ(r.LibelleBanque, u"Banque B1");
    EXPECT_EQ(r.Iban, u"FR7630001007941234567890185");
    EXPECT_EQ(r.Nb, 2);
    EXPECT_EQ(r.Montant, M("200"));
    EXPECT_EQ(r.Note, QString(250, u'n'));
    // The validated cheque is dated 01/03 and the open one 03/03, so the deposit lists them by
    // date and not in the order they were given.
    EXPECT_EQ(Ids(TxRemises::ChequesDeRemise(id)), (QVector<qint64>{valideSansBanque, ouvert}));
    // The open cheque takes the deposit's bank; the validated one keeps none.
    EXPECT_EQ(TxReglements::Lire(ouvert).IdBanque, FBanque);
    EXPECT_EQ(TxReglements::Lire(valideSansBanque).IdBanque, 0);
    // Creer gives the open cheque a bank but does not validate it. Remettre, tested further down,
    // does both.
    EXPECT_FALSE(TxReglements::Lire(ouvert).EstValide());
    EXPECT_EQ(Ids(TxRemises::ChequesARemettre()), (QVector<qint64>{autreBanque}));
    // Deposited already: named by the number the garage knows, never by its row.
    ASSERT_EQ(TxReglements::Lire(ouvert).Numero, u"RC-000001");
    EXPECT_EQ(Refus([&] { TxRemises::Creer(J(2025, 3, 11), FBanque, {ouvert}, {}); }),
              u"Le règlement RC-000001 n'est pas un chèque à remettre : remis, supprimé ou annulé.");

    // An empty date becomes today and a note made of spaces is stored as null. The cheque
    // validated on B2 is accepted now that the bank is its own.
    const qint64 vide = TxRemises::Creer({}, FAutre, {autreBanque}, QStringLiteral("   "));
    EXPECT_TRUE(Connexion().ScalaireChaine(QStringLiteral("SELECT COALESCE(NOTE, '<null>') FROM REMISES_BANQUE WHERE ID_REMISE = ?"),
                                           {Id64(vide)}, {})
                == u"<null>");
    EXPECT_EQ(TxRemises::Lire(vide).DateRemise, DateHeure::Aujourdhui());
    EXPECT_EQ(Refus([&] { TxRemises::Lire(424242); }), u"Cette remise n'existe plus.");
}

TEST_P(Remises, LaDerniereDeSaSeriePartLesAutresRestentAZero)
{
    struct Cas {
        qint64 SerieAvant;
        bool Retiree;
        qint64 SerieApres;
    };
    // The deposit gets number 12 in both cases. With the counter still at 12 it is the last of its
    // series, so the row goes and the counter steps back to 11. With the counter at 13 a later
    // number has been given, so the row stays at zero and the counter does not move.
    const Cas cas[] = {{12, true, 11}, {13, false, 13}};
    for (const Cas& k : cas) {
        PoserSerie(11);
        const qint64 a = Cheque("1234.50");
        const qint64 b = Cheque("65.50");
        const qint64 id = TxRemises::Creer(J(2025, 4, 2), FBanque, {a, b}, QStringLiteral(" Agence centre "));
        ASSERT_EQ(TxRemises::Lire(id).Numero, u"RQ-000012");
        // Puts the counter where the case needs it after the deposit has its number. For 13 this
        // stands for a later deposit without creating one.
        PoserSerie(k.SerieAvant);
        EXPECT_EQ(TxRemises::RaisonNonSupprimable(id), QString());
        EXPECT_EQ(TxRemises::Supprimer(id), k.Retiree);
        EXPECT_EQ(Serie(), k.SerieApres);
        // The cheques wait again and keep the bank the deposit gave them.
        EXPECT_EQ(RemiseDe(a), 0);
        EXPECT_EQ(TxReglements::Lire(a).IdBanque, FBanque);
        // Reads the journal by the deposit's id, which works even when the deposit's own row is
        // gone.
        const QString detail = Connexion().ScalaireChaine(
            QStringLiteral("SELECT FIRST 1 DETAIL FROM JOURNAL_AUDIT WHERE TABLE_CIBLE = 'REMISES_BANQUE' AND ACTION = 'SUPPR' "
                           "AND ID_CIBLE = ? AND DETAIL STARTING WITH 'Remise ' ORDER BY 1"),
            {Id64(id)}, {});
        // 1234.50 + 65.50 = 1300.00. The thousands are separated by a no-break space, while the
        // space before the euro sign is an ordinary one.
        const QString debut = QStringLiteral("Remise RQ-000012 du 02/04/2025, 2 chèques, 1\u00A0300,00 € : ");
        if (k.Retiree) {
            EXPECT_EQ(ValeurEntiere(QStringLiteral("SELECT COUNT(*) FROM REMISES_BANQUE WHERE ID_REMISE = ?"), {Id64(id)}), 0);
            EXPECT_EQ(detail, debut + QStringLiteral("supprimée, dernière de sa série, le compteur a reculé"));
            // The number is given again.
            const qint64 encore = TxRemises::Creer(J(2025, 4, 3), FBanque, {a}, {});
            EXPECT_EQ(TxRemises::Lire(encore).Numero, u"RQ-000012");
            // Removes this deposit too, so that no RQ-000012 is left when the next case is given
            // the same number.
            TxRemises::Supprimer(encore);
        } else {
            const TxRemise r = TxRemises::Lire(id);
            EXPECT_EQ(r.Nb, 0);
            EXPECT_TRUE(r.Montant.EstNul());
            // The mark goes before the note, which was stored without its outer spaces and is
            // kept.
            EXPECT_EQ(r.Note, QStringLiteral("Supprimée le %1 - Agence centre").arg(Jj(DateHeure::Aujourdhui())));
            EXPECT_EQ(detail, debut + QStringLiteral("gardée à zéro (pas la dernière de sa série)"));
            EXPECT_TRUE(TxRemises::ChequesDeRemise(id).isEmpty());
        }
    }
}

TEST_P(Remises, UneRemiseDontUnChequeEstFigeResteEtDitPourquoi)
{
    // Ends each refusal below, whatever its reason, and tells the user what to do with an unpaid
    // cheque instead.
    const QString impaye = QStringLiteral(" Un chèque impayé s'annule (Financier ▸ Règlements clients).");
    struct Cas {
        const char* Geste;
        const char* Texte;
    };
    // The gesture that validated the cheque chooses the sentence. VALIDATION has no reason of its
    // own and gets the general one.
    const Cas cas[] = {
        {"COMPTABILITE", "Un chèque de la remise %1 est transféré en comptabilité : elle ne se supprime plus."},
        {"PLATEFORME", "Un chèque de la remise %1 est déclaré à la plateforme : elle ne se supprime plus."},
        {"CLOTURE", "Un chèque de la remise %1 est clos avec son année : elle ne se supprime plus."},
        {"REMISE", "Les chèques de la remise %1 ont été validés par elle, avant que les remises se suppriment : elle ne se supprime plus."},
        {"VALIDATION", "Un chèque de la remise %1 est figé : elle ne se supprime plus."},
    };
    for (const Cas& k : cas) {
        const qint64 libre = Cheque("10");
        // Of the two cheques one stays open, which shows that a single frozen cheque is enough to
        // hold the whole deposit.
        const qint64 fige = Cheque("20");
        const qint64 id = TxRemises::Creer(J(2025, 4, 2), FBanque, {libre, fige}, {});
        const QString numero = TxRemises::Lire(id).Numero;
        // Validated after the deposit is made, so the cheque goes in open and becomes frozen
        // inside it.
        TxReglements::Valider({fige}, QString::fromLatin1(k.Geste));
        const QString attendu = QString::fromUtf8(k.Texte).arg(numero) + impaye;
        EXPECT_EQ(TxRemises::RaisonNonSupprimable(id), attendu);
        EXPECT_EQ(Refus([&] { TxRemises::Supprimer(id); }), attendu);
        // The refusal comes before anything is released: the open cheque is still in the deposit
        // and the count is still 2.
        EXPECT_EQ(RemiseDe(libre), id);
        EXPECT_EQ(TxRemises::Lire(id).Nb, 2);
    }
    const qint64 c = Cheque("30");
    const qint64 id = TxRemises::Creer(J(2025, 4, 2), FBanque, {c}, {});
    // Here the cheque itself is open. The reason comes from the transfer recorded for the deposit.
    Ecrire(QStringLiteral("INSERT INTO TRANSFERTS_COMPTA_ELEMENTS (NATURE, ID_ELEMENT) VALUES ('REMISE', ?)"), {Id64(id)});
    EXPECT_EQ(TxRemises::RaisonNonSupprimable(id),
              QStringLiteral("La remise %1 est partie en comptabilité : elle ne se supprime plus.").arg(TxRemises::Lire(id).Numero)
                  + impaye);
    // For an unknown deposit the reason is returned as text, while Supprimer raises the same text
    // as an exception.
    EXPECT_EQ(TxRemises::RaisonNonSupprimable(424242), u"Cette remise n'existe plus.");
    EXPECT_EQ(Refus([&] { TxRemises::Supprimer(424242); }), u"Cette remise n'existe plus.");
}

// The screen's deposit: the cheques taken to the bank are validated with it,
// in its transaction; a refusal leaves neither deposit nor validation.
TEST_P(Remises, RemettreValideLesChequesAvecLaRemise)
{
    const qint64 ouvert = Cheque(De("40", J(2025, 3, 3)));
    // Already validated before the deposit: it must go in without being validated a second time.
    const qint64 deja = Cheque(Valide(De("60")));
    const qint64 id = TxRemises::Remettre(J(2025, 3, 10), FBanque, {ouvert, deja}, {});
    EXPECT_EQ(TxRemises::Lire(id).Nb, 2);
    EXPECT_TRUE(TxReglements::Lire(ouvert).EstValide());
    EXPECT_EQ(ValeurEntiere(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = ? AND GESTE_VALIDATION = 'REMISE'"),
                     {Id64(ouvert)}),
              1);
    // The cheque validated earlier keeps its own gesture, so REMISE marks just the cheques that
    // the deposit validated.
    EXPECT_EQ(ValeurEntiere(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = ? AND GESTE_VALIDATION = 'VALIDATION'"),
                     {Id64(deja)}),
              1);
    EXPECT_EQ(TxReglements::Lire(ouvert).IdBanque, FBanque);
    EXPECT_EQ(ValeurEntiere(QStringLiteral("SELECT COUNT(*) FROM SP_VERIFIER_REGLEMENTS_CLIENTS WHERE R_ROMPUE")), 0);
    // Validating the cheques has a price: a deposit made by Remettre can no longer be deleted.
    EXPECT_FALSE(TxRemises::RaisonNonSupprimable(id).isEmpty());

    const qint64 autre = Cheque("10");
    const qint64 avant = NbRemises();
    // The good cheque comes first in the list, so its missing validation and deposit show that the
    // whole transaction was undone.
    EXPECT_EQ(Refus([&] { TxRemises::Remettre(J(2025, 3, 11), FBanque, {autre, 424242}, {}); }),
              u"Un des chèques cochés n'existe plus : il a pu être supprimé sur un autre poste.");
    EXPECT_EQ(NbRemises(), avant);
    EXPECT_FALSE(TxReglements::Lire(autre).EstValide());
    EXPECT_EQ(RemiseDe(autre), 0);
    // Still the number of the first deposit: the refused one used none.
    EXPECT_EQ(Serie(), 1);
}

// These tests run on the embedded database alone. The derived fixture below inherits the helpers
// but not these tests, because GoogleTest attaches each TEST_P to the suite it names.
INSTANTIATE_TEST_SUITE_P(Embarque, Remises, ::testing::Values(ModeBase::Embarque), NomDuMode);

// Two workstations, embedded and on the server.
class RemisesDeuxPostes : public Remises {};

TEST_P(RemisesDeuxPostes, UnChequeNEntreQueDansUneRemise)
{
    const qint64 a = Cheque("40");
    const qint64 b = Cheque("60");
    // Built from the number of b before any deposit, since the three refusals below must name that
    // same cheque.
    const QString refusB = QStringLiteral("Le règlement %1 n'est pas un chèque à remettre : remis, supprimé ou annulé.")
                               .arg(TxReglements::Lire(b).Numero);

    // Ticked twice: the second update changes no row and nothing is kept.
    EXPECT_EQ(Refus([&] { TxRemises::Creer(J(2025, 4, 2), FBanque, {a, b, b}, {}); }), refusB);
    EXPECT_EQ(NbRemises(), 0);
    EXPECT_EQ(RemiseDe(a), 0);
    // The cheque a was acceptable and came first. Its bank must be empty again, like its deposit,
    // once the duplicate is refused.
    EXPECT_EQ(TxReglements::Lire(a).IdBanque, 0);

    // Another workstation is depositing b right now: ours stops at its row.
    auto autre = AutrePoste();
    // Left uncommitted on purpose: the update that follows holds the row of b until the
    // transaction is validated further down.
    autre->Executer(QStringLiteral("INSERT INTO REMISES_BANQUE (NUMERO, DATE_REMISE, ID_BANQUE, NB, MONTANT) "
                                   "VALUES ('RQ-AUTRE', CURRENT_DATE, ?, 1, 60)"),
                    {FAutre});
    // MAX finds the deposit inserted just above, because a transaction sees its own uncommitted
    // writes.
    autre->Executer(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET ID_REMISE = (SELECT MAX(ID_REMISE) FROM REMISES_BANQUE), "
                                   "ID_BANQUE = ? WHERE ID_REGLEMENT = ? AND ID_REMISE IS NULL"),
                    {FAutre, Id64(b)});
    // The lock conflict must reach the user as the same sentence as a cheque already deposited,
    // and not as a database error.
    EXPECT_EQ(Refus([&] { TxRemises::Creer(J(2025, 4, 2), FBanque, {a, b}, {}); }), refusB);
    autre->Transaction().Valider();
    // The one deposit left is the other workstation's: ours took nothing, not even a, which was
    // free.
    EXPECT_EQ(NbRemises(), 1);
    EXPECT_EQ(RemiseDe(a), 0);

    // Once it is committed, the cheque is no longer among those waiting.
    EXPECT_EQ(Refus([&] { TxRemises::Creer(J(2025, 4, 2), FBanque, {b}, {}); }), refusB);
    const qint64 id = TxRemises::Creer(J(2025, 4, 2), FBanque, {a}, {});
    // Each deposit's count and total are those of its cheques.
    EXPECT_EQ(Ecarts(), 0);
    // Number 1 although three attempts were refused before: a refusal rolls the counter back.
    // RQ-AUTRE was written by hand and did not touch the series.
    EXPECT_EQ(TxRemises::Lire(id).Numero, u"RQ-000001");
    autre->Fermer();
}

// Another workstation changes the amount of a ticked cheque, and commits,
// while the deposit is being written (between its reading of the cheques and
// its marking of them): the deposit holds its cheques from the moment it
// counts them, so the change meets the lock and the total stays right.
TEST_P(RemisesDeuxPostes, UnMontantChangeAilleursPendantLaRemiseNeFaussePasSonTotal)
{
    const qint64 a = Cheque("40");
    const qint64 b = Cheque("60");
    // The other workstation's change, made and committed by the deposit's own
    // insert through an autonomous transaction; it gives way when it meets a lock.
    Ecrire(QStringLiteral("CREATE TRIGGER TR_ESSAI_AILLEURS FOR REMISES_BANQUE ACTIVE BEFORE INSERT POSITION 0 AS "
                          "BEGIN IN AUTONOMOUS TRANSACTION DO BEGIN "
                          "UPDATE REGLEMENTS_CLIENTS SET MONTANT = MONTANT + 5 WHERE ID_REGLEMENT = %1; "
                          "WHEN ANY DO BEGIN END END END")
               .arg(a));
    // The trigger fires on the insert into REMISES_BANQUE. If the cheques were not locked by then,
    // a would be committed at 45 and the cheques would add up to 105 against a deposit of 100.
    const qint64 id = TxRemises::Creer(J(2025, 4, 2), FBanque, {a, b}, {});
    EXPECT_EQ(Ecarts(), 0);
    EXPECT_EQ(TxRemises::Lire(id).Montant, M("100"));
    // The trigger's update met the lock and its WHEN ANY swallowed the error, so the amount is
    // unchanged and the deposit goes through.
    EXPECT_EQ(TxReglements::Lire(a).Montant, M("40"));
}

// A provisional cheque that another workstation deposits, and commits, while
// it is being changed here (after its state was read): the change is refused
// and the deposit keeps the amount it counted.
TEST_P(RemisesDeuxPostes, UnChequeRemisAilleursPendantSaModificationNeChangePlus)
{
    TxEnTete e;
    e.IdTiers = FClient;
    // An instalment of 100 leaves room for the 45 that the change tries to place on it.
    const qint64 echeance = EcheanceUnique(Piece(e), e.Type, FClient, "100");
    const qint64 c = Cheque("40");
    // Read before the other workstation acts, so this copy still describes a cheque in no deposit
    // when Modifier receives it.
    TxReglement r = TxReglements::Lire(c);
    r.Montant = M("45");
    auto autre = AutrePoste();
    // Lets the hook act a single time, should it be called again, and proves afterwards that it
    // was called at all. Without that proof the test could pass the later checks on the strength
    // of another refusal.
    bool remise = false;
    financier::ProgressionReglements = [&] {
        if (remise)
            return;
        remise = true;
        // Commits when the block returns, so the deposit is final before Modifier goes on.
        autre->DansTransaction([&] {
            autre->Executer(QStringLiteral("INSERT INTO REMISES_BANQUE (NUMERO, DATE_REMISE, ID_BANQUE, NB, MONTANT) "
                                           "VALUES ('RQ-AUTRE', CURRENT_DATE, ?, 1, 40)"),
                            {FBanque});
            autre->Executer(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET ID_REMISE = (SELECT MAX(ID_REMISE) FROM REMISES_BANQUE) "
                                           "WHERE ID_REGLEMENT = ? AND ID_REMISE IS NULL"),
                            {Id64(c)});
        });
    };
    const QString refus = Refus([&] { TxReglements::Modifier(r, {TxPose::De(echeance, M("45"))}); });
    // The hook is shared and its lambda holds references to local variables of this test, so it
    // must be cleared before they go out of scope.
    financier::ProgressionReglements = nullptr;
    EXPECT_TRUE(remise);
    // The refusal names the other workstation's deposit, which did not exist when the cheque was
    // read: its state is looked at again during the change.
    EXPECT_TRUE(refus.contains(u"est dans la remise de chèques RQ-AUTRE")) << refus.toStdString();
    EXPECT_EQ(TxReglements::Lire(c).Montant, M("40"));
    // The other deposit was written with a total of 40. Had the change to 45 gone through, this
    // count would be 1.
    EXPECT_EQ(Ecarts(), 0);
    autre->Fermer();
}

// A parameterised test does not run until its suite is instantiated, so this line is what makes
// the two-workstation tests run.
ZOV_INSTANCIER_MODES(RemisesDeuxPostes);

} // namespace
