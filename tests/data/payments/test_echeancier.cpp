/*
 * Checks how the instalments of a sales document are computed, stored and changed, from plain
 * calculations to rows read back from an embedded database. The database tests follow one path:
 * create the term and the third party, fill in a header, save it with Piece, let Generees build
 * the instalments in a transaction, then compare the rows. Direct SQL puts the document in a state
 * such as validated, cancelled or partly settled before the next call. Refusals are compared by
 * their message, so a reworded message fails here too. Typed due dates sit in their own table and
 * are checked alongside the instalments.
 */
#include "data/payments/EcheancesSaisies.h"
#include "data/payments/Financier.h"
#include "tests/data/payments/PaiementsDeTest.h"

namespace zov::test {
namespace {

using Echeancier = TestBaseEmbarquee;

// Generer refuses to run outside a transaction, so it is wrapped here. The rows are then read
// back, which makes the tests judge what was stored rather than what was computed.
QVector<TxEcheance> Generees(qint64 id)
{
    Connexion().DansTransaction([&] { TxEcheancier::Generer(id); });
    return TxEcheancier::DuDocument(id);
}

TEST(DatesDeLigne, TermeJourDePaiementEtFinDeMois)
{
    // A line holds its number, percentage, days, end-of-month flag and payment day, applied in
    // that order: 15 January plus 30 days is 14 February, moved to 28 February, and the next 10th
    // is 10 March. A payment day longer than the month is cut to its last day, so 30 gives 28
    // February 2025. Zero means no payment day.
    struct Cas {
        DateHeure Base;
        TxLigneMode Ligne;
        DateHeure Attendue;
    } cas[] = {
        {J(2025, 1, 15), {1, 100, 30, true, 10}, J(2025, 3, 10)},
        {J(2025, 1, 20), {1, 100, 0, false, 15}, J(2025, 2, 15)},
        {J(2025, 2, 15), {1, 100, 0, false, 30}, J(2025, 2, 28)},
        {J(2024, 1, 10), {1, 100, 45, true, 0}, J(2024, 2, 29)},
        {J(2025, 1, 31), {1, 100, 0, false, 0}, J(2025, 1, 31)},
        {J(2025, 1, 31), {1, 100, 0, false, 32}, J(2025, 1, 31)}, // payment day out of range: ignored
    };
    for (const Cas& c : cas)
        EXPECT_EQ(Jj(TxEcheancier::DateDeLigne(c.Base, c.Ligne)), Jj(c.Attendue)) << Jj(c.Base).toStdString();
}

TEST(Repartition, LaDerniereLignePrendLeReste)
{
    const QVector<TxLigneMode> tiers{{1, 33.33, 0, false, 0}, {2, 33.33, 0, false, 0}, {3, 33.34, 0, false, 0}};
    // Every line but the last is rounded to the cent on its own: 33.33 % of 100.01 is 33.33,
    // twice. The last takes 100.01 - 66.66 = 33.35, not its own 33.34, so the parts add up to the
    // total.
    EXPECT_EQ(TxEcheancier::RepartirMontant(M("100.01"), tiers), (QVector<Monnaie>{M("33.33"), M("33.33"), M("33.35")}));
    EXPECT_EQ(TxEcheancier::RepartirMontant(M("100"), tiers), (QVector<Monnaie>{M("33.33"), M("33.33"), M("33.34")}));
    const QVector<TxLigneMode> moities{{1, 50, 0, false, 0}, {2, 50, 0, false, 0}};
    // Half of 0.01 is rounded up to a full cent for the first line, which leaves zero for the
    // second. The zero part stays in the result, so the parts still match the lines one for one.
    EXPECT_EQ(TxEcheancier::RepartirMontant(M("0.01"), moities), (QVector<Monnaie>{M("0.01"), M("0")}));
    EXPECT_TRUE(TxEcheancier::RepartirMontant(M("10"), {}).isEmpty());
}

TEST(Enregistrements, RetardMontantsEtPhrases)
{
    TxEcheance e;
    e.Montant = M("100");
    // Lateness counts whole days past the due date and needs something left to pay: yesterday
    // gives 1, today gives 0. A fully settled instalment or one without a date is not late,
    // however old it is.
    e.DateEcheance = DateHeure::Aujourdhui() - 1;
    const DateHeure maintenant = DateHeure::Maintenant();
    EXPECT_EQ(e.Retard(maintenant), 1);
    e.DateEcheance = DateHeure::Aujourdhui();
    EXPECT_EQ(e.Retard(maintenant), 0);
    e.DateEcheance = DateHeure::Aujourdhui() - 5;
    e.Regle = M("100");
    EXPECT_EQ(e.Retard(maintenant), 0);
    e.Regle = M("0");
    e.DateEcheance = DateHeure();
    EXPECT_EQ(e.Retard(maintenant), 0);

    // The remainder keeps the sign of a credit note: -100 less the -30 already settled leaves -70.
    TxEcheance avoir;
    avoir.Montant = M("-100");
    avoir.Regle = M("-30");
    EXPECT_EQ(avoir.Reste(), M("-70"));

    // Thousands are separated by a no-break space, so the expected text must hold that character
    // and not a plain space.
    EXPECT_EQ(MontantEnTexte(M("1234.5")), QStringLiteral("1\u00A0234,50 €"));
    EXPECT_EQ(MontantEnTexte(M("-80")), QStringLiteral("-80,00 €"));
    EXPECT_EQ(Capitaliser(QStringLiteral("la facture")), QStringLiteral("La facture"));
    // An accented first letter is left as it is; the plain "l" above is raised.
    EXPECT_EQ(Capitaliser(QStringLiteral("été")), QStringLiteral("été"));
    EXPECT_EQ(Capitaliser(QString()), QString());

    // An authorised amount of zero means no limit, so 900 passes. With a limit of 500, going over
    // counts when the document raises the outstanding: 100 to 900 exceeds, 1000 to 900 does not.
    // Landing exactly on 500 is still within the limit.
    TxControleEncours c;
    c.Autorise = M("0");
    c.Apres = M("900");
    EXPECT_FALSE(c.Depasse());
    c.Autorise = M("500");
    c.Encours = M("1000");
    EXPECT_FALSE(c.Depasse()); // the document lowers the outstanding
    c.Encours = M("100");
    EXPECT_TRUE(c.Depasse());
    c.Apres = M("500");
    EXPECT_FALSE(c.Depasse());

    TxReglement r;
    r.Nature = QStringLiteral("REPRISE");
    EXPECT_FALSE(r.EstArgent());
    r.Nature = QStringLiteral("ENCAISSEMENT");
    EXPECT_TRUE(r.EstArgent());
    r.IdRemise = 4;
    EXPECT_TRUE(r.EstRemis());
}

TEST_F(Echeancier, LignesDuTermeOuDeSonEnTete)
{
    // The term is created without lines, so LignesDuMode makes up a single line of 100 % from the
    // term's own row: 45 days and the end-of-month flag set by the update below. The code is
    // looked up with its outer spaces removed, and an unknown or blank code gives no line at all.
    Terme(QStringLiteral("30FM"), {}, 45);
    Ecrire(QStringLiteral("UPDATE MODES_REGLEMENT SET FIN_DE_MOIS = TRUE WHERE CODE = '30FM'"));
    const QVector<TxLigneMode> l = TxEcheancier::LignesDuMode(QStringLiteral(" 30FM "));
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].Pourcentage, 100);
    EXPECT_EQ(l[0].NbJours, 45);
    EXPECT_TRUE(l[0].FinDeMois);
    EXPECT_TRUE(TxEcheancier::LignesDuMode(QStringLiteral("INCONNU")).isEmpty());
    EXPECT_TRUE(TxEcheancier::LignesDuMode(QStringLiteral("  ")).isEmpty());
}

TEST_F(Echeancier, FactureSurDeuxTermes)
{
    // Each line gives a share of the net amount and its own date: 30 % of 1000 is 300 on 14
    // February, 30 days after 15 January. The other 700 falls 60 days after, on 16 March, then
    // moves to 31 March because of the end-of-month flag.
    Terme(QStringLiteral("30-70"), {{30, 30, false, 0}, {70, 60, true, 0}});
    const int32_t client = Tiers(QStringLiteral("C1"));
    TxEnTete e;
    e.Mode = QStringLiteral("30-70");
    e.Net = "1000";
    e.IdTiers = client;
    const qint64 id = Piece(e);
    const QVector<TxEcheance> r = Generees(id);
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].Numero, 1);
    EXPECT_EQ(r[0].Montant, M("300"));
    EXPECT_EQ(Jj(r[0].DateEcheance), QStringLiteral("14/02/2025"));
    EXPECT_EQ(r[1].Numero, 2);
    EXPECT_EQ(r[1].Montant, M("700"));
    EXPECT_EQ(Jj(r[1].DateEcheance), QStringLiteral("31/03/2025"));
    EXPECT_EQ(r[0].IdTiers, client);
    EXPECT_EQ(r[0].ModeReglement, QStringLiteral("30-70"));
    EXPECT_EQ(r[0].TypePiece, QStringLiteral("FACCLI"));
    EXPECT_EQ(r[0].NomTiers, QStringLiteral("C1"));
    // Generating also writes the document's own due date, taken from the first instalment.
    EXPECT_EQ(Jj(JourLu(QStringLiteral("SELECT DATE_ECHEANCE FROM PIECES_VENTE WHERE ID_PIECE = ?"), {id})),
              QStringLiteral("14/02/2025"));
    // With nothing settled, what is left on the document and what the client owes both equal the
    // full net amount.
    EXPECT_EQ(TxEcheancier::ResteDuDocument(id), M("1000"));
    EXPECT_EQ(TxEcheancier::Du(client), M("1000"));
}

TEST_F(Echeancier, PartNulleSauteeEtDateDeLaSeconde)
{
    // A line whose share is zero makes no instalment and uses up no number: the 100 % line becomes
    // number 1. The document's due date follows that instalment, not the skipped line, which would
    // have given the document date itself.
    Terme(QStringLiteral("0-100"), {{0, 0, false, 0}, {100, 30, false, 0}});
    TxEnTete e;
    e.Mode = QStringLiteral("0-100");
    e.IdTiers = Tiers(QStringLiteral("C1"));
    const qint64 id = Piece(e);
    const QVector<TxEcheance> r = Generees(id);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].Numero, 1);
    EXPECT_EQ(Jj(r[0].DateEcheance), QStringLiteral("14/02/2025"));
    EXPECT_EQ(Jj(JourLu(QStringLiteral("SELECT DATE_ECHEANCE FROM PIECES_VENTE WHERE ID_PIECE = ?"), {id})),
              QStringLiteral("14/02/2025"));
}

TEST_F(Echeancier, AvoirBrouillonAnnuleEtAutresGenres)
{
    Terme(QStringLiteral("30-70"), {{30, 30, false, 0}, {70, 60, true, 0}});
    const int32_t client = Tiers(QStringLiteral("C1"));
    TxEnTete avoir;
    // A credit note ignores the 30-70 split: it gets one instalment on the header's due date. Its
    // net amount is stored positive, and the instalment turns it into -150.
    avoir.Type = QStringLiteral("AVOCLI");
    avoir.Mode = QStringLiteral("30-70");
    avoir.Net = "150";
    avoir.Echeance = J(2025, 2, 1);
    avoir.IdTiers = client;
    const QVector<TxEcheance> a = Generees(Piece(avoir));
    ASSERT_EQ(a.size(), 1);
    EXPECT_EQ(a[0].Montant, M("-150"));
    EXPECT_EQ(Jj(a[0].DateEcheance), QStringLiteral("01/02/2025"));

    TxEnTete facture;
    facture.IdTiers = client;
    const qint64 id = Piece(facture);
    ASSERT_EQ(Generees(id).size(), 1);
    // Generating again is also how instalments go away: once the invoice is cancelled, or back to
    // draft, the call removes the row made just before and creates none.
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET SUIVI = 'annule' WHERE ID_PIECE = ?"), {id});
    EXPECT_TRUE(Generees(id).isEmpty());
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET SUIVI = NULL, ETAT = 'BROUILLON' WHERE ID_PIECE = ?"), {id});
    EXPECT_TRUE(Generees(id).isEmpty());

    TxEnTete bl;
    bl.Type = QStringLiteral("BLCLI");
    bl.IdTiers = client;
    EXPECT_TRUE(Generees(Piece(bl)).isEmpty());
    // An identifier that matches no document is accepted quietly, with nothing to generate.
    EXPECT_NO_THROW(Generees(987654));
}

TEST_F(Echeancier, LeVecuDuNumeroDeuxSurvit)
{
    Terme(QStringLiteral("50-50"), {{50, 30, false, 0}, {50, 60, false, 0}});
    TxEnTete e;
    e.Mode = QStringLiteral("50-50");
    e.IdTiers = Tiers(QStringLiteral("C1"));
    const qint64 id = Piece(e);
    QVector<TxEcheance> r = Generees(id);
    ASSERT_EQ(r.size(), 2);
    // The dispute, its trimmed note and the reminder level belong to what happened to an
    // instalment, not to its calculation. Generating again carries them over by instalment number,
    // while the amount follows the new net: half of 300 is 150.
    TxEcheancier::PoserLitige(r[1].Id, true, QStringLiteral("  contesté  "));
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE_ECHEANCES SET NIVEAU_RELANCE = 2 WHERE ID_ECHEANCE = ?"),
                         {r[1].Id});
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET NET_A_PAYER = 300 WHERE ID_PIECE = ?"), {id});
    r = Generees(id);
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[1].Montant, M("150"));
    EXPECT_TRUE(r[1].Litige);
    EXPECT_EQ(r[1].Note, QStringLiteral("contesté"));
    EXPECT_EQ(r[1].NiveauRelance, 2);
    EXPECT_FALSE(r[0].Litige);

    // A single instalment now: number 2 and what it lived are gone.
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET MODE_REGLEMENT = NULL WHERE ID_PIECE = ?"), {id});
    r = Generees(id);
    ASSERT_EQ(r.size(), 1);
    EXPECT_FALSE(r[0].Litige);
}

TEST_F(Echeancier, QuiDoitLEcheance)
{
    const int32_t payeur = Tiers(QStringLiteral("ASSUR"));
    struct Cas {
        QString TypePayeur;
        // With PAYEUR_SIMPLE, in upper or lower case, the debt stays with the client. The other
        // values, the empty one included, move it to the payer.
        bool AuPayeur;
    } cas[] = {{QStringLiteral("PAYEUR_SIMPLE"), false}, {QStringLiteral("payeur_simple"), false},
               {QStringLiteral("FACTURER_PAYEUR"), true}, {QStringLiteral("SUBROGATION"), true}, {QString(), true}};
    int n = 0;
    for (const Cas& c : cas) {
        TxEnTete e;
        e.IdTiers = Tiers(QStringLiteral("C%1").arg(++n), QStringLiteral("CLIENT"), c.TypePayeur);
        e.IdPayeur = payeur;
        const QVector<TxEcheance> r = Generees(Piece(e));
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r[0].IdTiers, c.AuPayeur ? payeur : e.IdTiers) << c.TypePayeur.toStdString();
    }
}

TEST_F(Echeancier, UnReglementPoseBloqueTout)
{
    TxEnTete e;
    e.Numero = QStringLiteral("FA-0042");
    e.IdTiers = Tiers(QStringLiteral("C1"));
    const qint64 id = Piece(e);
    const QVector<TxEcheance> r = Generees(id);
    // The settled amount is written straight to the row, because any amount there is enough to
    // block the document. Both generating again and deleting are refused, and the row and its 10
    // must still be there afterwards.
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE_ECHEANCES SET REGLE = 10 WHERE ID_ECHEANCE = ?"), {r[0].Id});
    const QString attendu = QStringLiteral(
        "La facture FA-0042 porte un règlement : elle ne se modifie ni ne se supprime tant qu'il y est posé.");
    EXPECT_EQ(Refus([&] { Generees(id); }), attendu);
    EXPECT_EQ(Refus([&] { Connexion().DansTransaction([&] { TxEcheancier::SupprimerDuDocument(id); }); }), attendu);
    EXPECT_EQ(TxEcheancier::DuDocument(id).size(), 1);
    EXPECT_EQ(TxEcheancier::RegleDuDocument(id), M("10"));
    // The missing transaction is detected before the settlement: this document carries one, yet
    // the message is about the transaction.
    EXPECT_EQ(Refus([&] { TxEcheancier::Generer(id); }),
              QStringLiteral("Les échéances se posent dans la transaction qui enregistre le document."));
}

TEST_F(Echeancier, EcheancesSaisiesPrisesOuAbandonnees)
{
    TxEnTete e;
    e.Net = "120";
    e.IdTiers = Tiers(QStringLiteral("C1"));
    const qint64 id = Piece(e);
    Connexion().DansTransaction([&] {
        // The first argument selects sales (false) or purchases (true). The typed amounts add up
        // to 100 for a net of 120: the first keeps its 40 and the last takes the rest, 80 instead
        // of 60.
        EnregistrerEcheancesSaisies(false, id, {TxEcheanceSaisie::De(J(2025, 2, 1), M("40")),
                                                TxEcheanceSaisie::De(J(2025, 3, 1), M("60"))});
    });
    QVector<TxEcheance> r = Generees(id);
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].Montant, M("40"));
    EXPECT_EQ(r[1].Montant, M("80"));
    EXPECT_EQ(Jj(r[1].DateEcheance), QStringLiteral("01/03/2025"));

    // A total the typed dates no longer fit: they go for good.
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET NET_A_PAYER = 30 WHERE ID_PIECE = ?"), {id});
    // The first typed amount, 40, is already more than the new net of 30. A single instalment of
    // the full net replaces the two, and the typed rows are deleted.
    r = Generees(id);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].Montant, M("30"));
    EXPECT_TRUE(LireEcheancesSaisies(false, id).isEmpty());
}

TEST_F(Echeancier, Fractionner)
{
    TxEnTete e;
    e.Net = "250";
    e.Mode = QStringLiteral("CHQ");
    Terme(QStringLiteral("CHQ"), {});
    e.IdTiers = Tiers(QStringLiteral("C1"));
    const qint64 id = Piece(e);
    const qint64 idE = Generees(id)[0].Id;
    // With 100 settled out of 250, 150 is left. The detached part must be strictly smaller, so 150
    // is refused and 149.99 passes, leaving 250 - 149.99 = 100.01 on the original. 0.004 rounds to
    // zero and meets the same refusal.
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE_ECHEANCES SET REGLE = 100 WHERE ID_ECHEANCE = ?"), {idE});
    EXPECT_EQ(Refus([&] { TxEcheancier::Fractionner(idE, M("150"), J(2025, 4, 1)); }),
              QStringLiteral("La part à détacher doit être non nulle et moindre que le reste de l'échéance (150,00 €)."));
    EXPECT_EQ(Refus([&] { TxEcheancier::Fractionner(idE, M("0.004"), J(2025, 4, 1)); }).left(20),
              QStringLiteral("La part à détacher d"));
    EXPECT_EQ(Refus([&] { TxEcheancier::Fractionner(idE, M("10"), DateHeure()); }),
              QStringLiteral("La date de la nouvelle échéance est vide."));
    EXPECT_EQ(Refus([&] { TxEcheancier::Fractionner(999999, M("10"), J(2025, 4, 1)); }),
              QStringLiteral("Cette échéance n'existe plus."));
    const qint64 nouvelle = TxEcheancier::Fractionner(idE, M("149.99"), J(2025, 4, 1));
    EXPECT_EQ(TxEcheancier::Lire(idE).Montant, M("100.01"));
    const TxEcheance n = TxEcheancier::Lire(nouvelle);
    // The new instalment takes the next number and inherits the payment term; its note names the
    // number it was split from.
    EXPECT_EQ(n.Numero, 2);
    EXPECT_EQ(n.Montant, M("149.99"));
    EXPECT_EQ(n.Note, QStringLiteral("Fractionnée de l'échéance 1"));
    EXPECT_EQ(n.ModeReglement, QStringLiteral("CHQ"));
    EXPECT_EQ(Jj(n.DateEcheance), QStringLiteral("01/04/2025"));
    // Not validated: the typed due dates now mirror the instalments.
    const QVector<TxEcheanceSaisie> s = LireEcheancesSaisies(false, id);
    ASSERT_EQ(s.size(), 2);
    EXPECT_EQ(s[1].Montant, M("149.99"));
}

TEST_F(Echeancier, PartArrondieAuCentimePairEtSigneDeLAvoir)
{
    struct Cas {
        const char* Demande;
        const char* Part;
    } cas[] = {{"49.995", "50"}, {"49.985", "49.98"}, {"-49.995", "50"}, {"30", "30"}};
    for (const Cas& c : cas)
        EXPECT_EQ(financier::PartFraction(M(c.Demande), M("1")), M(c.Part)) << c.Demande;

    TxEnTete e;
    e.Type = QStringLiteral("AVOCLI");
    e.Net = "80";
    e.IdTiers = Tiers(QStringLiteral("C1"));
    const qint64 id = Piece(e);
    const qint64 idE = Generees(id)[0].Id;
    // The part is asked for as a positive amount even on a credit note. It takes the sign of the
    // instalment: -80 splits into -50 and -30.
    const qint64 nouvelle = TxEcheancier::Fractionner(idE, M("30"), J(2025, 4, 1));
    EXPECT_EQ(TxEcheancier::Lire(nouvelle).Montant, M("-30"));
    EXPECT_EQ(TxEcheancier::Lire(idE).Montant, M("-50"));
    // Typed due dates carry the sign of the net amount.
    const QVector<TxEcheanceSaisie> s = LireEcheancesSaisies(false, id);
    ASSERT_EQ(s.size(), 2);
    EXPECT_EQ(s[0].Montant, M("50"));
    EXPECT_EQ(s[1].Montant, M("30"));
}

TEST_F(Echeancier, Reporter)
{
    TxEnTete e;
    e.IdTiers = Tiers(QStringLiteral("C1"));
    e.Echeance = J(2025, 2, 1);
    const qint64 id = Piece(e);
    const qint64 idE = Generees(id)[0].Id;
    // While the document is not validated, moving its instalment moves the document's due date
    // too. No typed due dates existed, and moving the date creates none.
    TxEcheancier::Reporter(idE, J(2025, 2, 20));
    EXPECT_EQ(Jj(TxEcheancier::Lire(idE).DateEcheance), QStringLiteral("20/02/2025"));
    EXPECT_EQ(Jj(JourLu(QStringLiteral("SELECT DATE_ECHEANCE FROM PIECES_VENTE WHERE ID_PIECE = ?"), {id})),
              QStringLiteral("20/02/2025"));
    EXPECT_TRUE(LireEcheancesSaisies(false, id).isEmpty());

    // Validated: only the instalment moves.
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET VALIDEE_LE = CURRENT_TIMESTAMP WHERE ID_PIECE = ?"), {id});
    TxEcheancier::Reporter(idE, J(2025, 3, 5));
    EXPECT_EQ(Jj(TxEcheancier::Lire(idE).DateEcheance), QStringLiteral("05/03/2025"));
    EXPECT_EQ(Jj(JourLu(QStringLiteral("SELECT DATE_ECHEANCE FROM PIECES_VENTE WHERE ID_PIECE = ?"), {id})),
              QStringLiteral("20/02/2025"));

    EXPECT_EQ(Refus([&] { TxEcheancier::Reporter(idE, DateHeure()); }),
              QStringLiteral("La nouvelle date d'échéance est vide."));
    EXPECT_EQ(Refus([&] { TxEcheancier::Reporter(999999, J(2025, 3, 5)); }),
              QStringLiteral("Cette échéance n'existe plus."));
    // Settling the whole amount leaves nothing to move, hence the refusal even with a valid date.
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE_ECHEANCES SET REGLE = MONTANT WHERE ID_ECHEANCE = ?"), {idE});
    EXPECT_EQ(Refus([&] { TxEcheancier::Reporter(idE, J(2025, 3, 9)); }),
              QStringLiteral("Une échéance soldée ne se reporte pas."));
    EXPECT_EQ(Refus([&] { TxEcheancier::PoserLitige(999999, true, {}); }), QStringLiteral("Cette échéance n'existe plus."));
}

TEST_F(Echeancier, ReporterSurUnAvoirGardeLeSigneDuNet)
{
    Terme(QStringLiteral("X"), {});
    TxEnTete e;
    e.Type = QStringLiteral("AVOCLI");
    e.Net = "200";
    e.IdTiers = Tiers(QStringLiteral("C1"));
    const qint64 id = Piece(e);
    const qint64 idE = Generees(id)[0].Id;
    // Splitting writes typed due dates, so the later move has rows to update. The instalments hold
    // -120 and -80, but the typed amounts must stay positive like the net of 200.
    TxEcheancier::Fractionner(idE, M("80"), J(2025, 3, 1));
    ASSERT_EQ(TxEcheancier::Lire(idE).Montant, M("-120"));
    TxEcheancier::Reporter(idE, J(2025, 2, 10));
    const QVector<TxEcheanceSaisie> s = LireEcheancesSaisies(false, id);
    ASSERT_EQ(s.size(), 2);
    EXPECT_EQ(s[0].Montant, M("120"));
    EXPECT_EQ(s[1].Montant, M("80"));
    EXPECT_EQ(Jj(s[0].DateEcheance), QStringLiteral("10/02/2025"));
}

TEST_F(Echeancier, OuvertesDuClientEtDuPayeur)
{
    // With PAYEUR_SIMPLE the instalment stays in A's name although B pays. Ouvertes(b) must
    // therefore also find instalments through the document's payer, while A still sees its own.
    const int32_t a = Tiers(QStringLiteral("A"), QStringLiteral("CLIENT"), QStringLiteral("PAYEUR_SIMPLE"));
    const int32_t b = Tiers(QStringLiteral("B"));
    TxEnTete propre;
    propre.IdTiers = b;
    propre.Echeance = J(2025, 3, 1);
    const qint64 p1 = Piece(propre);
    TxEnTete pourA;
    pourA.IdTiers = a;
    pourA.IdPayeur = b;
    pourA.Echeance = J(2025, 2, 1);
    const qint64 p2 = Piece(pourA);
    Generees(p1);
    Generees(p2);
    const QVector<TxEcheance> r = TxEcheancier::Ouvertes(b);
    ASSERT_EQ(r.size(), 2);
    // The result is ordered by due date: the second document, due 1 February, comes before the
    // first, due 1 March.
    EXPECT_EQ(r[0].IdPiece, p2);
    EXPECT_EQ(r[1].IdPiece, p1);
    EXPECT_EQ(TxEcheancier::Ouvertes(a).size(), 1);
}

TEST_F(Echeancier, PieceSupprimeeEmporteSesEcheances)
{
    TxEnTete e;
    e.IdTiers = Tiers(QStringLiteral("C1"));
    const qint64 id = Piece(e);
    Generees(id);
    Connexion().DansTransaction([&] {
        EnregistrerEcheancesSaisies(false, id, {TxEcheanceSaisie::De(J(2025, 2, 1), M("40")),
                                                TxEcheanceSaisie::De(J(2025, 3, 1), M("60"))});
    });
    // The document is removed by plain SQL, without going through TxEcheancier, so the database
    // itself must clear both child tables. Typed dates are added first so that neither table is
    // empty beforehand.
    Ecrire(QStringLiteral("DELETE FROM PIECES_VENTE WHERE ID_PIECE = ?"), {id});
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_ECHEANCES"), {}, -1), 0);
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_ECHEANCES_SAISIES"), {}, -1), 0);
}

} // namespace
} // namespace zov::test
