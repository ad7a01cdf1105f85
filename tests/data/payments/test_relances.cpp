// Dunning: the levels and their checks, the run (selection, level reached
// from the last letter, credits, replaced prepared letters), reading back,
// checking and sending a letter, and the invoices that can bear the
// recovery indemnity.
#include "core/Connexion.h"
#include "core/FormatNombre.h"
#include "data/documents/Ventes.h"
#include "data/payments/NiveauxRelance.h"
#include "data/payments/Relances.h"
#include "tests/data/payments/PaiementsDeTest.h"

using namespace zov;
using namespace zov::test;

namespace {

// Checks dunning from the definition of levels to the sent letter, then the recovery indemnity
// invoiced on overdue invoices. The fixture creates one customer, and its helpers write invoices
// with their instalments directly into the tables, so that each test controls due dates, disputes
// and amounts paid. Most dates are fixed days of 2025 passed to the run, whereas sending stamps
// the current day; EnvoyerLe therefore dates the instalments back before a test asks for the next
// level. A letter has to be prepared before it can be sent, and Derniere finds it by its highest
// id.
class Relances : public TestBaseEmbarquee {
protected:
    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        FClient = Tiers(QStringLiteral("C1"));
    }

    // Creates one active level per delay, in the order given. The level number is not set here: it
    // is the next free one proposed by Nouveau, so each level must be saved before the next is
    // asked for.
    static void Niveaux(const QVector<int>& delais)
    {
        int n = 0;
        for (int d : delais) {
            TxNiveauRelance niveau = TxNiveauxRelance::Nouveau();
            niveau.Libelle = QStringLiteral("Relance %1").arg(++n);
            niveau.Delai = d;
            TxNiveauxRelance::Enregistrer(niveau);
        }
    }

    // An invoice of the customer with one instalment; the instalment id.
    qint64 Facture(DateHeure echeance, const char* montant = "100", int32_t tiers = 0,
                   const QString& type = QStringLiteral("FACCLI"))
    {
        TxEnTete e;
        e.Type = type;
        // One counter serves all document types, so an invoice followed by a credit note gives
        // FA-0001 then AV-0002.
        e.Numero = QStringLiteral("%1-%2").arg(type.left(2)).arg(++FNumero, 4, 10, QChar(u'0'));
        // The document is dated 30 days before its due date: due on 1 March 2025, it is dated 30
        // January 2025, a date the tests compare.
        e.Date = echeance - 30;
        e.IdTiers = tiers > 0 ? tiers : FClient;
        const qint64 piece = Piece(e);
        qint64 id = 0;
        Connexion().DansTransaction([&] {
            auto q = Connexion().Requete(QStringLiteral("INSERT INTO PIECES_VENTE_ECHEANCES (ID_PIECE, NUMERO, ID_TIERS, DATE_ECHEANCE, "
                                                        "MONTANT) VALUES (?, 1, ?, ?, ?) RETURNING ID_ECHEANCE"));
            q->LierPositions({Id64(piece), e.IdTiers, echeance.VersDate(), QVariant::fromValue(M(montant))});
            q->Executer();
            id = q->Champ(0).Entier64();
        });
        return id;
    }
    static qint64 PieceDe(qint64 echeance)
    {
        return ValeurEntiere(QStringLiteral("SELECT ID_PIECE FROM PIECES_VENTE_ECHEANCES WHERE ID_ECHEANCE = ?"), {Id64(echeance)});
    }
    static qint64 NbPreparees() { return ValeurEntiere(QStringLiteral("SELECT COUNT(*) FROM RELANCES_CLIENTS WHERE ETAT = 'PREPAREE'")); }
    // Gives 0 when there is no letter at all. It takes sent letters into account too, so it names
    // the letter just prepared only if the run really wrote one.
    static qint64 Derniere() { return ValeurEntiere(QStringLiteral("SELECT COALESCE(MAX(ID_RELANCE), 0) FROM RELANCES_CLIENTS")); }
    // Sent on the given day: the letter marked, then its instalments dated back.
    static void EnvoyerLe(qint64 relance, DateHeure jour)
    {
        TxRelances::MarquerEnvoyee(relance, QStringLiteral("COURRIER"), QStringLiteral("C1"), {}, {});
        // MarquerEnvoyee dates the instalments with the current day, from which the next delay
        // would be counted. Only the lines that triggered the letter are moved back, since the
        // others were not advanced by it.
        Ecrire(QStringLiteral("UPDATE PIECES_VENTE_ECHEANCES SET RELANCEE_LE = ? WHERE ID_ECHEANCE IN "
                              "(SELECT ID_ECHEANCE FROM RELANCES_CLIENTS_LIGNES WHERE ID_RELANCE = ? AND DECLENCHE)"),
               {jour.VersDate(), Id64(relance)});
    }
    // The level of the letter a run at `jour` prepares, 0 for none.
    static int NiveauLe(DateHeure jour)
    {
        // The count is tested first because, when the run prepares nothing, Derniere would return
        // an older letter and its level would be mistaken for a new one.
        return TxRelances::Preparer(jour) == 0 ? 0 : TxRelances::Lire(Derniere()).Niveau;
    }

    int32_t FClient = 0;
    // Last number given to a document, shared by invoices and credit notes within one test.
    int FNumero = 0;
};

TEST_F(Relances, UnNiveauSeControleSEnregistreEtNeSeSupprimePasQuandIlSert)
{
    TxNiveauRelance n = TxNiveauxRelance::Nouveau();
    EXPECT_EQ(n.Niveau, 1);
    EXPECT_EQ(n.Delai, 15);
    EXPECT_TRUE(n.Actif);
    EXPECT_FALSE(n.Existant);
    struct Cas {
        int Niveau;
        const char* Libelle;
        int Delai;
        const char* Message;
    };
    // Each row breaks a single rule, with values just outside the bounds: 0 and 10 for a level of
    // 1 to 9, -1 and 366 for a delay of 0 to 365 days. A label made of spaces counts as empty.
    const Cas cas[] = {{0, "A", 15, "Un niveau de relance va de 1 à 9."},
                       {10, "A", 15, "Un niveau de relance va de 1 à 9."},
                       {1, "   ", 15, "Le libellé du niveau de relance est obligatoire."},
                       {1, "A", 366, "Le délai d'un niveau de relance va de 0 à 365 jours."},
                       {1, "A", -1, "Le délai d'un niveau de relance va de 0 à 365 jours."}};
    for (const Cas& k : cas) {
        // Works on a copy, so that n stays a valid new level for the save that follows the loop.
        TxNiveauRelance v = n;
        v.Niveau = k.Niveau;
        v.Libelle = QString::fromUtf8(k.Libelle);
        v.Delai = k.Delai;
        EXPECT_EQ(Refus([&] { TxNiveauxRelance::Enregistrer(v); }), QString::fromUtf8(k.Message));
    }
    n.Libelle = QStringLiteral("  Premier rappel ");
    n.ObjetCourriel = QStringLiteral(" Facture impayée ");
    n.TexteLettre = QStringLiteral("Madame, Monsieur,\n");
    // A negative Modele is brought back to 0 by the save rather than refused.
    n.Modele = -3;
    n.ProposerIndemnite = true;
    TxNiveauxRelance::Enregistrer(n);
    EXPECT_TRUE(n.Existant);
    EXPECT_EQ(n.Libelle, u"Premier rappel");
    EXPECT_EQ(n.ObjetCourriel, u"Facture impayée");
    // Label and subject are trimmed, but the letter text keeps its final line break.
    EXPECT_EQ(n.TexteLettre, u"Madame, Monsieur,\n");
    EXPECT_EQ(n.Modele, 0);
    EXPECT_TRUE(n.ProposerIndemnite);
    TxNiveauRelance double_ = TxNiveauxRelance::Nouveau();
    EXPECT_EQ(double_.Niveau, 2);
    // Forces a number already taken in place of the proposed 2: the object is new, so the save
    // must refuse it instead of overwriting level 1.
    double_.Niveau = 1;
    double_.Libelle = QStringLiteral("B");
    EXPECT_EQ(Refus([&] { TxNiveauxRelance::Enregistrer(double_); }), u"Le niveau 1 existe déjà.");

    // Changed meanwhile on another workstation.
    auto autre = AutrePoste();
    // Committed through a second connection, so n now holds an outdated state of the row; its save
    // must fail rather than silently replace the delay of 20 with 10.
    autre->DansTransaction([&] { autre->Executer(QStringLiteral("UPDATE NIVEAUX_RELANCE SET DELAI = 20 WHERE NIVEAU = 1")); });
    n.Delai = 10;
    EXPECT_EQ(Refus([&] { TxNiveauxRelance::Enregistrer(n); }),
              u"Ce niveau de relance a été modifié par un autre poste depuis son ouverture. Rechargez-le avant d'enregistrer.");
    autre->Fermer();
    // Reading again is what makes the next save acceptable, and it shows that the refused save
    // left the other workstation's 20 in place.
    n = TxNiveauxRelance::Lire(1);
    EXPECT_EQ(n.Delai, 20);
    n.Actif = false;
    TxNiveauxRelance::Enregistrer(n);
    EXPECT_TRUE(TxNiveauxRelance::Liste(true).isEmpty());
    EXPECT_EQ(TxNiveauxRelance::Liste(false).size(), 1);

    const qint64 e = Facture(J(2025, 3, 1));
    // An instalment that carries the level is enough to count as a use, even though no letter
    // exists.
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE_ECHEANCES SET NIVEAU_RELANCE = 1 WHERE ID_ECHEANCE = ?"), {Id64(e)});
    EXPECT_EQ(TxNiveauxRelance::NbUtilisations(1), 1);
    EXPECT_EQ(Refus([&] { TxNiveauxRelance::Supprimer(1); }),
              u"Des échéances ou des relances portent ce niveau : il ne se supprime pas. Décochez « Actif » pour ne plus l'employer.");
    // Once no instalment carries the level any more, the deletion goes through.
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE_ECHEANCES SET NIVEAU_RELANCE = 0"));
    TxNiveauxRelance::Supprimer(1);
    EXPECT_EQ(Refus([&] { TxNiveauxRelance::Lire(1); }), u"Ce niveau de relance n'existe plus.");
}

// Follows one invoice due on 1 March through three levels with delays of 15, 15 and 30 days. The
// first delay runs from the due date, the next ones from the last letter: 16 March, 31 March, 30
// April, then 30 May. Each threshold is tried on the day before and on the day itself, so a delay
// counted one day off is caught.
TEST_F(Relances, LeNiveauMonteAvecLeDelaiDepuisLaDerniereLettre)
{
    Niveaux({15, 15, 30});
    Facture(J(2025, 3, 1));
    // Selected, but 1 March + 15 days is still ahead: nothing is written.
    EXPECT_EQ(NiveauLe(J(2025, 3, 10)), 0);
    EXPECT_EQ(NiveauLe(J(2025, 3, 16)), 1);
    const TxRelance r = TxRelances::Lire(Derniere());
    EXPECT_EQ(r.LibelleNiveau, u"Relance 1");
    EXPECT_EQ(r.Montant, M("100"));
    ASSERT_EQ(r.Lignes.size(), 1);
    // From 1 to 16 March is 15 days, exactly the first delay: the level is reached on the day
    // itself, not the day after.
    EXPECT_EQ(r.Lignes[0].Retard, 15);
    EXPECT_TRUE(r.Lignes[0].Declenche);
    EXPECT_EQ(r.Lignes[0].NumeroPiece, u"FA-0001");
    EXPECT_EQ(r.Lignes[0].DatePiece, J(2025, 1, 30));
    // Without this the next run would count from the day the test is executed instead of 16 March.
    EnvoyerLe(r.Id, J(2025, 3, 16));
    EXPECT_EQ(NiveauLe(J(2025, 3, 30)), 0);
    EXPECT_EQ(NiveauLe(J(2025, 3, 31)), 2);
    EnvoyerLe(Derniere(), J(2025, 3, 31));
    EXPECT_EQ(NiveauLe(J(2025, 4, 29)), 0);
    EXPECT_EQ(NiveauLe(J(2025, 4, 30)), 3);
    EnvoyerLe(Derniere(), J(2025, 4, 30));
    // The last level comes back once its own delay has passed.
    EXPECT_EQ(NiveauLe(J(2025, 5, 29)), 0);
    EXPECT_EQ(NiveauLe(J(2025, 5, 30)), 3);
    // Four letters were prepared, but the one of 30 May was not sent. The list starts with the
    // most recent, hence level 3 first.
    EXPECT_EQ(TxRelances::Envoyees(FClient).size(), 3);
    EXPECT_EQ(TxRelances::Envoyees(FClient)[0].Niveau, 3);
}

TEST_F(Relances, UnePreparationRemplaceLaPrecedenteEtDeduitLesAvoirsEtLeCredit)
{
    Niveaux({15, 15});
    const int32_t avecCredit = Tiers(QStringLiteral("C2"));
    // An invoice of 100 against an unplaced receipt of 100 leaves nothing to claim, so this
    // customer must get no letter.
    Facture(J(2025, 1, 1), "100", avecCredit);
    Ecrire(QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT) "
                          "VALUES ('RC-9', 'ENCAISSEMENT', ?, DATE '2025-01-05', 100)"),
           {avecCredit});
    // The next three customers each owe 100 but are left out for one reason apiece: excluded from
    // dunning, instalment in dispute, invoice on a statement.
    const int32_t exclu = Tiers(QStringLiteral("C3"));
    Ecrire(QStringLiteral("UPDATE TIERS_CLIENT SET EXCLURE_RELANCES = TRUE WHERE ID_TIERS = ?"), {exclu});
    Facture(J(2025, 1, 1), "100", exclu);
    const int32_t litige = Tiers(QStringLiteral("C4"));
    const qint64 l = Facture(J(2025, 1, 1), "100", litige);
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE_ECHEANCES SET LITIGE = TRUE WHERE ID_ECHEANCE = ?"), {Id64(l)});
    const int32_t releve = Tiers(QStringLiteral("C5"));
    const qint64 r5 = Facture(J(2025, 1, 1), "100", releve);
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET SUR_RELEVE = TRUE WHERE ID_PIECE = ?"), {Id64(PieceDe(r5))});

    // FClient: an old invoice, a credit note, a disputed one and one not yet due.
    const qint64 ancienne = Facture(DateHeure(J(2025, 3, 1) - 40000.0), "100");
    Facture(J(2025, 2, 1), "-30", 0, QStringLiteral("AVOCLI"));
    const qint64 conteste = Facture(J(2025, 1, 10), "70");
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE_ECHEANCES SET LITIGE = TRUE WHERE ID_ECHEANCE = ?"), {Id64(conteste)});
    Facture(J(2025, 6, 1), "500");

    // Five customers have an overdue invoice and only FClient gets a letter.
    EXPECT_EQ(TxRelances::Preparer(J(2025, 3, 1)), 1);
    const TxRelance r = TxRelances::Lire(Derniere());
    EXPECT_EQ(r.IdTiers, FClient);
    EXPECT_EQ(r.Etat, u"PREPAREE");
    EXPECT_EQ(r.Montant, M("100"));
    EXPECT_EQ(r.ADeduire, M("30"));
    // The credit note is not a line of the letter but an amount to deduct: 100 - 30 = 70. The
    // disputed 70 and the 500 not yet due count on neither side.
    EXPECT_EQ(r.NetARegler(), M("70"));
    ASSERT_EQ(r.Lignes.size(), 1);
    EXPECT_EQ(r.Lignes[0].IdEcheance, ancienne);
    EXPECT_EQ(r.Lignes[0].Retard, 32767);
    // Calculer shows why no letter was written for this customer: the credit of 100 covers the
    // debt, so the level is 0.
    EXPECT_EQ(TxRelances::Calculer(avecCredit, J(2025, 3, 1)).ADeduire, M("100"));
    EXPECT_EQ(TxRelances::Calculer(avecCredit, J(2025, 3, 1)).Niveau, 0);

    // A second run replaces the prepared letter; a sent one stays.
    EXPECT_EQ(TxRelances::Preparer(J(2025, 3, 2)), 1);
    EXPECT_EQ(NbPreparees(), 1);
    EnvoyerLe(Derniere(), J(2025, 3, 2));
    // The instalment was dated 2 March by the sending, so level 2 waits 15 more days; on 2 April,
    // 31 days later, it is reached.
    EXPECT_EQ(TxRelances::Preparer(J(2025, 3, 2)), 0);
    EXPECT_EQ(TxRelances::Preparer(J(2025, 4, 2)), 1);
    // Without an active level nothing is prepared and the last run goes.
    Ecrire(QStringLiteral("UPDATE NIVEAUX_RELANCE SET ACTIF = FALSE"));
    EXPECT_EQ(TxRelances::Preparer(J(2025, 5, 2)), 0);
    EXPECT_EQ(NbPreparees(), 0);
    EXPECT_EQ(ValeurEntiere(QStringLiteral("SELECT COUNT(*) FROM RELANCES_CLIENTS WHERE ETAT = 'ENVOYEE'")), 1);
}

TEST_F(Relances, UneLettreQuiNeDitPlusVraiNePartPas)
{
    Niveaux({15});
    const qint64 a = Facture(J(2025, 3, 1), "100");
    const qint64 b = Facture(J(2025, 3, 2), "50");
    // The label is taken from the same function as the document type, so the expected messages
    // contain no hard-coded type name.
    const QString fa = TxPiecesVente::LibelleType(QStringLiteral("FACCLI")) + QStringLiteral(" FA-0001");
    const QString fb = TxPiecesVente::LibelleType(QStringLiteral("FACCLI")) + QStringLiteral(" FA-0002");
    ASSERT_EQ(TxRelances::Preparer(J(2025, 4, 1)), 1);
    const qint64 id = Derniere();
    // An empty string means that the letter still matches the instalments.
    EXPECT_EQ(TxRelances::Verifier(id), QString());
    // Sending wants the means in capitals and refuses this lower-case form, whereas LibelleMoyen
    // below accepts either case and returns an unknown code unchanged.
    EXPECT_EQ(Refus([&] { TxRelances::MarquerEnvoyee(id, QStringLiteral("courriel"), {}, {}, {}); }),
              u"Une relance part par courriel ou par courrier.");
    EXPECT_EQ(TxRelances::LibelleMoyen(QStringLiteral("courriel")), u"Courriel");
    EXPECT_EQ(TxRelances::LibelleMoyen(QStringLiteral("COURRIER")), u"Courrier");
    EXPECT_EQ(TxRelances::LibelleMoyen(QStringLiteral("FAX")), u"FAX");

    struct Cas {
        QString Sql;
        qint64 Echeance;
        QString Message;
    };
    // Each statement changes an instalment after the letter was prepared. In the first, 100 - 40
    // leaves 60 while the letter still says 100. The deletion comes last because the reset at the
    // end of the loop cannot undo it.
    const Cas cas[] = {
        {QStringLiteral("UPDATE PIECES_VENTE_ECHEANCES SET REGLE = 40 WHERE ID_ECHEANCE = ?"), a,
         fa + QStringLiteral(" : il en reste %1, la relance dit %2.").arg(FormaterDecimales(M("60"), 2), FormaterDecimales(M("100"), 2))},
        {QStringLiteral("UPDATE PIECES_VENTE_ECHEANCES SET LITIGE = TRUE WHERE ID_ECHEANCE = ?"), b,
         fb + QStringLiteral(" est passée en litige.")},
        {QStringLiteral("DELETE FROM PIECES_VENTE_ECHEANCES WHERE ID_ECHEANCE = ?"), b,
         QStringLiteral("L'échéance de %1 n'existe plus.").arg(fb)},
    };
    for (const Cas& k : cas) {
        // A fresh letter is needed for each case, since the previous one was made stale and never
        // sent.
        ASSERT_EQ(TxRelances::Preparer(J(2025, 4, 1)), 1);
        Ecrire(k.Sql, {Id64(k.Echeance)});
        EXPECT_EQ(TxRelances::Verifier(Derniere()), k.Message);
        // Sending repeats the check of Verifier by itself, so a caller who skips Verifier is
        // stopped too; the letter then remains unsent.
        EXPECT_EQ(Refus([&] { TxRelances::MarquerEnvoyee(Derniere(), QStringLiteral("COURRIEL"), {}, {}, {}); }),
                  k.Message + QStringLiteral(" Préparez de nouveau les relances."));
        EXPECT_FALSE(TxRelances::Lire(Derniere()).EstEnvoyee());
        // Puts both instalments back to unpaid and undisputed, otherwise the next run would carry
        // over the effect of this case.
        Ecrire(QStringLiteral("UPDATE PIECES_VENTE_ECHEANCES SET REGLE = 0, LITIGE = FALSE"));
    }
    EXPECT_EQ(Refus([&] { TxRelances::Lire(424242); }), u"Cette relance n'existe plus : préparez de nouveau.");
}

TEST_F(Relances, UneLettreEnvoyeeGardeSonDocumentEtFaitAvancerSesEcheances)
{
    Niveaux({15, 15});
    const qint64 a = Facture(J(2025, 3, 1));
    const qint64 b = Facture(J(2025, 3, 10));
    ASSERT_EQ(TxRelances::Preparer(J(2025, 3, 20)), 1);
    const qint64 id = Derniere();
    {
        const TxRelance r = TxRelances::Lire(id);
        ASSERT_EQ(r.Lignes.size(), 2);
        // On 20 March the first invoice is 19 days late and triggers the letter. The second is
        // only 10 days late: it is listed because it is due, but keeps level 0.
        EXPECT_TRUE(r.Lignes[0].Declenche);
        EXPECT_FALSE(r.Lignes[1].Declenche); // 10 March + 15 days is still ahead
        EXPECT_EQ(r.Lignes[1].Niveau, 0);
    }
    // Held by another workstation at the same moment.
    auto autre = AutrePoste();
    // Left uncommitted, so the row is held by the other connection while this one tries to send
    // the letter.
    autre->Executer(QStringLiteral("UPDATE RELANCES_CLIENTS SET NOTE = 'autre' WHERE ID_RELANCE = ?"), {Id64(id)});
    EXPECT_EQ(Refus([&] { TxRelances::MarquerEnvoyee(id, QStringLiteral("COURRIEL"), {}, {}, {}); }),
              u"Cette relance a été envoyée ou supprimée par un autre poste.");
    // The rollback releases the letter and drops the note; the real sending below could not
    // succeed while the row was held.
    autre->Transaction().Annuler();
    autre->Fermer();

    const QByteArray pdf("%PDF-1.7 relance", 16);
    // The recipient is a space followed by 300 characters: it is trimmed first, then cut to 250.
    // Cutting first would leave only 249.
    TxRelances::MarquerEnvoyee(id, QStringLiteral("COURRIEL"), QStringLiteral(" ") + QString(300, u'x'), QStringLiteral(" Rappel "), pdf);
    const TxRelance r = TxRelances::Lire(id);
    EXPECT_TRUE(r.EstEnvoyee());
    EXPECT_EQ(r.Moyen, u"COURRIEL");
    EXPECT_EQ(r.Destinataire, QString(250, u'x'));
    EXPECT_EQ(r.Objet, u"Rappel");
    EXPECT_FALSE(r.EnvoyeeLe.EstVide());
    EXPECT_EQ(TxRelances::Pdf(id), pdf);
    EXPECT_EQ(ValeurEntiere(QStringLiteral("SELECT NIVEAU_RELANCE FROM PIECES_VENTE_ECHEANCES WHERE ID_ECHEANCE = ?"), {Id64(a)}), 1);
    // The instalment that was merely listed does not advance; its first level is still to come.
    EXPECT_EQ(ValeurEntiere(QStringLiteral("SELECT NIVEAU_RELANCE FROM PIECES_VENTE_ECHEANCES WHERE ID_ECHEANCE = ?"), {Id64(b)}), 0);
    EXPECT_EQ(ValeurEntiere(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_ECHEANCES WHERE ID_ECHEANCE = ? AND RELANCEE_LE = CURRENT_DATE"),
                     {Id64(a)}),
              1);
    EXPECT_EQ(Refus([&] { TxRelances::MarquerEnvoyee(id, QStringLiteral("COURRIEL"), {}, {}, {}); }), u"Cette relance est déjà envoyée.");
    EXPECT_EQ(Refus([&] { TxRelances::Supprimer(id); }),
              u"Une relance envoyée ne se supprime pas : elle reste dans l'historique du client.");

    // The second invoice reached its first level on 25 March (10 March + 15 days), so there is a
    // letter to send on 20 April.
    ASSERT_EQ(TxRelances::Preparer(J(2025, 4, 20)), 1);
    const qint64 sansPdf = Derniere();
    EnvoyerLe(sansPdf, J(2025, 4, 20));
    // An empty document is stored as NULL, and Pdf gives it back as an empty array.
    EXPECT_EQ(ValeurEntiere(QStringLiteral("SELECT COUNT(*) FROM RELANCES_CLIENTS WHERE ID_RELANCE = ? AND PDF IS NULL"), {Id64(sansPdf)}), 1);
    EXPECT_TRUE(TxRelances::Pdf(sansPdf).isEmpty());
    const QVector<TxRelance> envoyees = TxRelances::Envoyees(FClient);
    ASSERT_EQ(envoyees.size(), 2);
    EXPECT_EQ(envoyees[0].Id, sansPdf);
    // The list of sent letters comes without lines; Lire has to be called to get them.
    EXPECT_TRUE(envoyees[0].Lignes.isEmpty());

    ASSERT_EQ(TxRelances::Preparer(J(2025, 6, 20)), 1);
    TxRelances::Supprimer(Derniere());
    EXPECT_EQ(NbPreparees(), 0);
    // Deleting a prepared letter must take its lines with it: none may be left without a letter.
    EXPECT_EQ(ValeurEntiere(QStringLiteral("SELECT COUNT(*) FROM RELANCES_CLIENTS_LIGNES L WHERE NOT EXISTS "
                                    "(SELECT 1 FROM RELANCES_CLIENTS R WHERE R.ID_RELANCE = L.ID_RELANCE)")),
              0);
}

// Builds one invoice that qualifies and surrounds it with cases that must not: a credit note, an
// invoice not yet due, a disputed one, one on a statement, one already charged and an indemnity
// invoice itself. Then it changes the status of the customer, which decides for all invoices at
// once.
TEST_F(Relances, LIndemniteNEstProposeeQuAuxFacturesEchuesDUnProfessionnel)
{
    const qint64 due = Facture(J(2025, 3, 1), "100");
    Facture(J(2025, 3, 1), "-20", 0, QStringLiteral("AVOCLI"));
    Facture(J(2025, 5, 1)); // not yet due
    const qint64 conteste = Facture(J(2025, 3, 1));
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE_ECHEANCES SET LITIGE = TRUE WHERE ID_ECHEANCE = ?"), {Id64(conteste)});
    const qint64 releve = Facture(J(2025, 3, 1));
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET SUR_RELEVE = TRUE WHERE ID_PIECE = ?"), {Id64(PieceDe(releve))});
    const qint64 chargee = Facture(J(2025, 3, 1));
    // Any document id here marks the instalment as already charged; the first invoice's id is
    // simply one that exists.
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE_ECHEANCES SET ID_PIECE_INDEMNITE = ? WHERE ID_ECHEANCE = ?"),
           {Id64(PieceDe(due)), Id64(chargee)});
    const qint64 indemnite = Facture(J(2025, 3, 1), "40");
    // This reference on a line is what identifies an indemnity invoice, so that no indemnity is
    // proposed on an indemnity.
    Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, REFERENCE) VALUES (?, 'INDEMNITE-RECOUVREMENT')"),
           {Id64(PieceDe(indemnite))});
    // A second instalment of the first invoice, partly paid, due earlier.
    Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE_ECHEANCES (ID_PIECE, NUMERO, ID_TIERS, DATE_ECHEANCE, MONTANT, REGLE) "
                          "VALUES (?, 2, ?, DATE '2025-02-20', 50, 20)"),
           {Id64(PieceDe(due)), FClient});

    const QVector<TxIndemniteProposee> p = TxRelances::IndemnitesProposees(FClient, J(2025, 4, 1));
    // One proposal per invoice, not per instalment, although the first invoice now has two.
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0].IdPiece, PieceDe(due));
    EXPECT_EQ(p[0].NumeroPiece, u"FA-0001");
    EXPECT_EQ(p[0].DateEcheance, J(2025, 2, 20));
    // The remainders are added up: 100 + (50 - 20) = 130. The date is the earliest one, 20
    // February, which makes 40 days late on 1 April.
    EXPECT_EQ(p[0].Reste, M("130"));
    EXPECT_EQ(p[0].Retard, 40);
    EXPECT_TRUE(TxRelances::IndemnitesProposees(0, J(2025, 4, 1)).isEmpty());

    EXPECT_TRUE(TxRelances::EstProfessionnel(FClient));
    // Spaces and lower case are deliberate: the status must still be recognised. A missing status,
    // below, counts as a professional.
    Ecrire(QStringLiteral("UPDATE TIERS SET STATUT = ' particulier ' WHERE ID_TIERS = ?"), {FClient});
    EXPECT_FALSE(TxRelances::EstProfessionnel(FClient));
    EXPECT_TRUE(TxRelances::IndemnitesProposees(FClient, J(2025, 4, 1)).isEmpty());
    Ecrire(QStringLiteral("UPDATE TIERS SET STATUT = NULL WHERE ID_TIERS = ?"), {FClient});
    EXPECT_TRUE(TxRelances::EstProfessionnel(FClient));
}

TEST_F(Relances, LeCourrielDuClientEstCeluiDeSonContactDeFacturation)
{
    EXPECT_EQ(TxRelances::CourrielClient(0), QString());
    Ecrire(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (?, 'Garage Martin', TRUE)"),
           {FClient});
    EXPECT_EQ(TxRelances::CourrielClient(FClient), QString());
    // Null pointers become SQL NULL, to tell a missing destination or address apart from an empty
    // one.
    auto contact = [&](const char* nom, const char* destination, const char* courriel, bool actif) {
        Ecrire(QStringLiteral("INSERT INTO TIERS_CONTACTS (ID_TIERS, NOM, DESTINATION, EMAIL, ACTIF) VALUES (?, ?, ?, ?, ?)"),
               {FClient, QString::fromLatin1(nom), destination ? QVariant(QString::fromLatin1(destination)) : QVariant(),
                courriel ? QVariant(QString::fromLatin1(courriel)) : QVariant(), actif});
    };
    // The inactive contact is the only one at first and must never be chosen, even as a last
    // resort.
    contact("Ancien", nullptr, "ancien@exemple.fr", false);
    contact("Atelier", "LIVRAISON", "  atelier@exemple.fr ", true);
    // Without a billing contact, another active contact's address is used, trimmed.
    EXPECT_EQ(TxRelances::CourrielClient(FClient), u"atelier@exemple.fr");
    contact("Compta", "FACTURATION", "compta@exemple.fr", true);
    EXPECT_EQ(TxRelances::CourrielClient(FClient), u"compta@exemple.fr");
    // A billing contact without an address does not block the search: it falls back to the other
    // active contact.
    Ecrire(QStringLiteral("UPDATE TIERS_CONTACTS SET EMAIL = NULL WHERE NOM = 'Compta'"));
    EXPECT_EQ(TxRelances::CourrielClient(FClient), u"atelier@exemple.fr");
    EXPECT_NE(Refus([] { TxRelances::CourrielClient(424242); }), u"<rien>");
    EXPECT_EQ(ValeurEntiere(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE")), 0);
}

TEST_F(Relances, LaFactureDIndemniteAUneLigneDe40HorsChampParFacture)
{
    Ecrire(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (?, 'Garage Martin', TRUE)"),
           {FClient});
    // Removed before being inserted, so that the code has known values whether or not the database
    // already had it.
    Ecrire(QStringLiteral("DELETE FROM TVA WHERE CODE = 'HC'"));
    Ecrire(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF, CATEGORIE_NORME) VALUES ('HC', 'Hors champ', 0, TRUE, 'O')"));
    const qint64 a = PieceDe(Facture(J(2025, 3, 1)));
    const qint64 b = PieceDe(Facture(J(2025, 2, 1)));
    // Due ten days from the real current day, because FactureIndemnite receives no date and the
    // invoice must still be ahead whenever the test runs.
    const qint64 avenir = PieceDe(Facture(DateHeure::Aujourdhui() + 10));
    const QString refus = QStringLiteral("La facture %1 n'est pas échue, est en litige, ou a déjà porté son indemnité.");
    const auto numero = [](qint64 id) {
        return Connexion().ScalaireChaine(QStringLiteral("SELECT TRIM(NUMERO) FROM PIECES_VENTE WHERE ID_PIECE = ?"), {Id64(id)}, {});
    };
    EXPECT_EQ(Refus([&] { TxRelances::FactureIndemnite(FClient, {}); }), u"Choisissez au moins une facture.");
    // One invoice that does not qualify refuses the whole request, and the message names that one.
    EXPECT_EQ(Refus([&] { TxRelances::FactureIndemnite(FClient, {a, avenir}); }), refus.arg(numero(avenir)));
    // The same invoice given twice is refused too, which prevents two indemnities on it in one
    // document.
    EXPECT_EQ(Refus([&] { TxRelances::FactureIndemnite(FClient, {a, a}); }), refus.arg(numero(a)));

    const TxPieceVente f = TxRelances::FactureIndemnite(FClient, {a, b});
    EXPECT_EQ(f.TypePiece, u"FACCLI");
    EXPECT_EQ(f.Objet, u"Indemnité forfaitaire pour frais de recouvrement");
    ASSERT_EQ(f.Lignes.size(), 2);
    EXPECT_EQ(f.Lignes[0].Libelle, u"Indemnité forfaitaire pour frais de recouvrement, facture FA-0001 du 30/01/2025");
    EXPECT_EQ(f.Lignes[1].Ordre, 2);
    for (const TxLigneVente& l : f.Lignes) {
        EXPECT_EQ(l.Reference, u"INDEMNITE-RECOUVREMENT");
        EXPECT_EQ(l.CodeTva, u"HC");
        EXPECT_EQ(l.TauxTva, 0);
        EXPECT_EQ(l.PrixUnitaireHt, M("40"));
    }
    // One line of 40 per invoice, with a zero tax rate: 2 x 40 = 80.
    EXPECT_EQ(f.NetAPayer, M("80"));
    // FactureIndemnite only builds the document: the table still holds just the three invoices
    // created above. FacturerIndemnite is the one that writes.
    EXPECT_EQ(ValeurEntiere(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE TYPE_PIECE = 'FACCLI'")), 3);

    const qint64 id = TxRelances::FacturerIndemnite(FClient, {a, b});
    EXPECT_EQ(ValeurEntiere(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE ID_PIECE = ? AND ETAT = 'VALIDE' "
                                    "AND NUMERO IS NOT NULL AND NET_A_PAYER = 80"),
                     {Id64(id)}),
              1);
    // IS DISTINCT FROM also counts NULL as different, so a result of 0 proves that both invoices
    // now point to the new document.
    EXPECT_EQ(ValeurEntiere(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_ECHEANCES WHERE ID_PIECE IN (?, ?) "
                                    "AND ID_PIECE_INDEMNITE IS DISTINCT FROM ?"),
                     {Id64(a), Id64(b), Id64(id)}),
              0);
    for (const TxIndemniteProposee& p : TxRelances::IndemnitesProposees(FClient, {}))
        EXPECT_TRUE(p.IdPiece != a && p.IdPiece != b);
    EXPECT_EQ(Refus([&] { TxRelances::FacturerIndemnite(FClient, {a}); }), refus.arg(numero(a)));

    Ecrire(QStringLiteral("UPDATE TIERS SET STATUT = 'PARTICULIER' WHERE ID_TIERS = ?"), {FClient});
    // This invoice has already been charged, yet the refusal is about the status: the customer is
    // checked before the invoices.
    EXPECT_EQ(Refus([&] { TxRelances::FactureIndemnite(FClient, {a}); }),
              u"L'indemnité de recouvrement ne se facture qu'entre professionnels : ce client est un particulier.");
}

TEST_F(Relances, LeCodeHorsChampEstHCSinonLePremierDeCategorieO)
{
    const QString aucun = QStringLiteral("Aucun code de TVA hors champ (catégorie O, taux nul) n'est actif : "
                                         "l'indemnité de recouvrement ne se facture pas sans lui.");
    Ecrire(QStringLiteral("DELETE FROM TVA"));
    EXPECT_EQ(Refus([] { TxRelances::CodeTvaHorsChamp(); }), aucun);
    // Z9 is the only row that satisfies everything. EX has the wrong category, while A0 and HC are
    // inactive; EX and A0 come earlier in alphabetical order, so ignoring either condition could
    // pick them.
    Ecrire(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF, CATEGORIE_NORME) VALUES ('Z9', 'Hors champ', 0, TRUE, 'O')"));
    Ecrire(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF, CATEGORIE_NORME) VALUES ('EX', 'Exonéré', 0, TRUE, 'E')"));
    Ecrire(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF, CATEGORIE_NORME) VALUES ('A0', 'Ancien', 0, FALSE, 'O')"));
    Ecrire(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF, CATEGORIE_NORME) VALUES ('HC', 'Hors champ', 0, FALSE, 'O')"));
    EXPECT_EQ(TxRelances::CodeTvaHorsChamp(), u"Z9");
    // Once active, HC is preferred to Z9, which is still valid.
    Ecrire(QStringLiteral("UPDATE TVA SET ACTIF = TRUE WHERE CODE = 'HC'"));
    EXPECT_EQ(TxRelances::CodeTvaHorsChamp(), u"HC");
}

} // namespace
