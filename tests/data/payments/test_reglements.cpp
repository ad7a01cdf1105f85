// Customer payments and their allocations: checks of the requests, saving,
// gap-free deletion, validation and the chain, cancellation, history
// settling and write-off, and the customer's outstanding against his limit.
#include "core/Connexion.h"
#include "core/ErreursBase.h"
#include "core/FormatNombre.h"
#include "core/Preferences.h"
#include "data/payments/Banques.h"
#include "data/payments/EtapesReglements.h"
#include "data/payments/MoyensPaiement.h"
#include "data/payments/Reglements.h"
#include "data/payments/ReglementsFournisseurs.h"
#include "tests/data/payments/PaiementsDeTest.h"

using namespace zov;
using namespace zov::test;

namespace {

// Shared ground of the payment tests: a database with one customer, C1, and helpers that write
// documents, save payments and read raw values back. A test builds instalments with Facture, pays
// them with Encaisser or the services themselves, then compares what the services answer with what
// the tables hold. Googletest builds a new fixture object for each test, so FClient and FNumero
// start again at 0.
class Reglements : public TestBaseEmbarquee {
protected:
    void SetUp() override
    {
        // The base fixture goes first: Tiers writes its row to the database that this call
        // prepares.
        TestBaseEmbarquee::SetUp();
        FClient = Tiers(QStringLiteral("C1"));
    }

    // An invoice of its own number with one instalment of `montant`; the instalment id.
    qint64 Facture(int32_t tiers, const char* montant, const QString& type = QStringLiteral("FACCLI"), int32_t payeur = 0)
    {
        // The number joins the first two letters of the type to a counter common to the types:
        // FACCLI then AVOCLI give FA-0001 and AV-0002. FACCLI and FACFOU share the prefix FA, and
        // the common counter keeps their numbers apart.
        TxEnTete e;
        e.Type = type;
        e.Numero = QStringLiteral("%1-%2").arg(type.left(2)).arg(++FNumero, 4, 10, QChar(u'0'));
        e.Net = montant;
        e.IdTiers = tiers;
        e.IdPayeur = payeur;
        // The instalment is owed by the payer when one is given, otherwise by the customer of the
        // document. A test that needs the instalment on the customer of a document paid by another
        // has to insert it itself.
        return EcheanceUnique(Piece(e), type, payeur > 0 ? payeur : tiers, montant);
    }
    qint64 PieceDe(qint64 echeance) { return TxEcheancier::Lire(echeance).IdPiece; }

    // Returns the id of the saved payment. With `tiers` at 0 the payment is C1's. A refusal leaves
    // as an exception, which is why the tests of refusals wrap this call in Refus.
    qint64 Encaisser(const char* montant, const QVector<TxPose>& poses = {}, int32_t tiers = 0)
    {
        TxReglement r = TxReglements::Nouveau(tiers > 0 ? tiers : FClient);
        r.Montant = M(montant);
        return TxReglements::Enregistrer(r, poses);
    }
    static qint64 Valeur64(const QString& sql, const QVariantList& v = {})
    {
        return financier::ScalaireEntier64(sql, v, -1);
    }
    // MAX without GROUP BY gives one row even when no counter matches, its value null; COALESCE
    // turns it into 0. A counter not yet created and one brought back to 0 therefore read the
    // same.
    static qint64 Compteur(const char* code)
    {
        return Valeur64(QStringLiteral("SELECT COALESCE(MAX(VALEUR), 0) FROM COMPTEURS_SERIES WHERE CODE = ?"),
                        {QString::fromLatin1(code)});
    }
    static Monnaie Regle(qint64 echeance) { return TxEcheancier::Lire(echeance).Regle; }

    int32_t FClient = 0;
    // Raised before use, so the first document gets 1. The delivery notes of the outstanding test
    // draw from it too.
    int FNumero = 0;
};

// Each request carries one fault, and the payment of 500 is larger than any amount asked, so a
// refusal comes from the allocation and not from what the payment brings.
TEST_F(Reglements, LesDemandesDAffectationSontControlees)
{
    const qint64 e = Facture(FClient, "100");
    const QString facture = LibellePiece(PieceDe(e));
    const int32_t autre = Tiers(QStringLiteral("C2"));
    const qint64 ailleurs = Facture(autre, "70");
    struct Cas {
        QVector<TxPose> Poses;
        QString Message;
    };
    // The amounts sit where a single rule can speak: 10 twice makes 20, well within the 100 owed,
    // so only the repetition is at fault; 100.01 passes the remainder by one cent; -50 would fit
    // in size but has the opposite sign.
    const Cas cas[] = {
        {{TxPose::De(e, M("0"))}, QStringLiteral("Un montant posé sur une échéance ne peut pas être nul.")},
        {{TxPose::De(e, M("10")), TxPose::De(e, M("10"))}, QStringLiteral("Une échéance ne se pose qu'une fois par règlement.")},
        {{TxPose::De(e, M("-50.00"))},
         QStringLiteral("Sur %1, le montant posé doit être du signe de l'échéance (%2).").arg(facture, MontantEnTexte(M("100")))},
        {{TxPose::De(e, M("100.01"))},
         QStringLiteral("Sur %1, il ne reste que %2 à régler (%3 demandés).")
             .arg(facture, MontantEnTexte(M("100")), MontantEnTexte(M("100.01")))},
        {{TxPose::De(999999, M("10"))}, QStringLiteral("Cette échéance n'existe plus.")},
        {{TxPose::De(ailleurs, M("10"))},
         QStringLiteral("L'échéance de %1 n'est pas due par ce tiers.").arg(LibellePiece(PieceDe(ailleurs)))},
    };
    for (const Cas& k : cas)
        EXPECT_EQ(Refus([&] { Encaisser("500", k.Poses); }), k.Message);
    // Checked after the six refusals together: none left a payment row, and none used up a number
    // of the REGCLI series.
    EXPECT_EQ(Valeur64(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS")), 0);
    EXPECT_EQ(Compteur("REGCLI"), 0);
    // The label starts in lower case with its article because the messages above place it in
    // mid-sentence, after "Sur" for instance.
    EXPECT_TRUE(facture.startsWith(u"la facture")) << facture.toStdString();
}

// Two sides of who may pay what: the payer named on a document can settle an instalment that is in
// its customer's name, while a supplier payment is held to the supplier who is owed.
TEST_F(Reglements, UnPayeurReglePourUnAutreClientPasUnFournisseur)
{
    const int32_t payeur = Tiers(QStringLiteral("ASSUR"));
    // The instalment owed by the customer of a document the payer pays.
    TxEnTete en;
    en.Numero = QStringLiteral("FA-0100");
    en.Net = "80";
    en.IdTiers = FClient;
    en.IdPayeur = payeur;
    const qint64 piece = Piece(en);
    // Inserted by hand because Facture would put the instalment in the payer's name. Here ID_TIERS
    // is the customer and only the document names the payer, so the payment is accepted through
    // the document.
    Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE_ECHEANCES (ID_PIECE, NUMERO, ID_TIERS, MONTANT) VALUES (?, 1, ?, 80)"),
           {QVariant::fromValue<qlonglong>(piece), FClient});
    const qint64 e = Valeur64(QStringLiteral("SELECT MAX(ID_ECHEANCE) FROM PIECES_VENTE_ECHEANCES"));
    Encaisser("80", {TxPose::De(e, M("80"))}, payeur);
    EXPECT_EQ(Regle(e), M("80"));

    const int32_t f1 = Tiers(QStringLiteral("F1"), QStringLiteral("FOURNISSEUR"));
    const int32_t f2 = Tiers(QStringLiteral("F2"), QStringLiteral("FOURNISSEUR"));
    const qint64 ef = Facture(f2, "50", QStringLiteral("FACFOU"));
    TxReglement r = TxReglementsFournisseurs::Nouveau(f1);
    r.Montant = M("50");
    EXPECT_EQ(Refus([&] { TxReglementsFournisseurs::Enregistrer(r, {TxPose::De(ef, M("50"))}); }),
              QStringLiteral("L'échéance de %1 n'est pas due à ce fournisseur.").arg(LibellePieceAchat(TxEcheancierFournisseurs::Lire(ef).IdPiece)));
    // The same payment object is used again after its refusal, with only the supplier changed: the
    // refused save must have left it fit to be saved as a new one.
    r.IdTiers = f2;
    TxReglementsFournisseurs::Enregistrer(r, {TxPose::De(ef, M("50"))});
    EXPECT_EQ(TxEcheancierFournisseurs::Lire(ef).Regle, M("50"));
}

// A payment of 100 is followed until it is used up: 60 on `a`, then 15 and 25 on `b`, then 60
// given back. Affecter adds to what is already allocated, whereas Modifier, tested further down,
// replaces it.
TEST_F(Reglements, LApportDuReglementBorneSesAffectations)
{
    const qint64 a = Facture(FClient, "60");
    const qint64 b = Facture(FClient, "90");
    const qint64 id = Encaisser("100", {TxPose::De(a, M("60"))});
    // 100 less 60 leaves 40, so 40.01 is one cent too many. Instalment `b` still owes 90, which
    // rules out its own remainder as the cause of the refusal.
    EXPECT_EQ(Refus([&] { TxReglements::Affecter(id, {TxPose::De(b, M("40.01"))}); }),
              u"Le règlement apporte 100,00 € : 60,00 € sont déjà posés, 40,01 € ne tiennent plus.");
    // 15 and 25 go to the same instalment in two calls and use exactly the 40 left. The second
    // call has to add to the existing row, since the pair of payment and instalment is unique in
    // the table.
    TxReglements::Affecter(id, {TxPose::De(b, M("15"))});
    TxReglements::Affecter(id, {TxPose::De(b, M("25"))});
    // One row per instalment, holding the sum; REGLE follows the rows.
    EXPECT_EQ(Valeur64(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS_AFFECTATIONS WHERE ID_ECHEANCE = ?"),
                       {QVariant::fromValue<qlonglong>(b)}),
              1);
    EXPECT_EQ(Regle(b), M("40"));
    // The schema holds the rule too: a second row for the pair is refused.
    try {
        // Written in plain SQL to go round the service, which would merge the amounts before the
        // constraint could be reached. The name of the constraint is checked too, so that another
        // unique key cannot pass for this one.
        Ecrire(QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS_AFFECTATIONS (ID_REGLEMENT, ID_ECHEANCE, MONTANT) VALUES (?, ?, 1)"),
               {QVariant::fromValue<qlonglong>(id), QVariant::fromValue<qlonglong>(b)});
        ADD_FAILURE() << "deux affectations du même règlement sur une échéance";
    } catch (const std::exception& e) {
        QString contrainte;
        EXPECT_TRUE(EstCleUnique(e, &contrainte));
        EXPECT_EQ(contrainte, u"UQ_REG_CLI_AFF");
    }
    EXPECT_EQ(TxReglements::Lire(id).Affecte, M("100"));
    {
        // The instalments come back in the order `a`, `b`, and an id that matches no payment gives
        // an empty list rather than an error.
        const QVector<TxEcheance> payees = TxEcheancier::DuReglement(id);
        ASSERT_EQ(payees.size(), 2);
        EXPECT_EQ(payees[0].Id, a);
        EXPECT_EQ(payees[1].Id, b);
        EXPECT_TRUE(TxEcheancier::DuReglement(id + 1000).isEmpty());
    }
    // The credit is what the payments bring and no instalment has taken: 100 less 60 less 40 is
    // zero. Taking the allocation off `a` makes its 60 available again and puts the instalment
    // back to nothing paid.
    EXPECT_TRUE(TxReglements::Credit(FClient).EstNul());
    TxReglements::Desaffecter(id, a);
    EXPECT_TRUE(Regle(a).EstNul());
    EXPECT_EQ(TxReglements::Credit(FClient), M("60"));
}

TEST_F(Reglements, LEnregistrementNormaliseEtUnRefusNeLaisseRien)
{
    // Saved before the payment is prepared, because Nouveau proposes a bank and the test expects
    // this one, the only bank it creates.
    TxBanque banque = TxBanques::Nouveau();
    banque.Code = QStringLiteral("BQ");
    banque.Libelle = QStringLiteral("Banque");
    TxBanques::Enregistrer(banque);
    // CHQ: the model's cheque, norm 20.

    TxReglement r = TxReglements::Nouveau(FClient);
    EXPECT_EQ(r.IdBanque, banque.Id);
    // An empty nature must become ENCAISSEMENT, and the means is typed with spaces around it to
    // show that it is trimmed before the lookup that yields norm 20. Enregistrer also completes
    // the caller's object: the norm and the number are read from `r` without reloading it.
    r.Nature.clear();
    r.Montant = M("25");
    r.Moyen = QStringLiteral(" CHQ ");
    TxReglements::Enregistrer(r, {});
    EXPECT_EQ(TxReglements::Lire(r.Id).Nature, u"ENCAISSEMENT");
    EXPECT_EQ(r.MoyenNorme, u"20");
    EXPECT_EQ(r.Numero, u"RC-000001");

    struct Cas {
        const char* Nature;
        const char* Montant;
        const char* Message;
    };
    // The first case is in lower case and still gets the message of a receipt, so the nature is
    // normalised before its amount is checked. ANNULATION is refused although 5 is a valid amount:
    // that nature comes from Annuler, not from a plain save.
    const Cas cas[] = {{"encaissement", "0", "Un encaissement est un montant positif."},
                       {"REMBOURSEMENT", "0", "Un remboursement est un montant négatif : ce que l'on rend."},
                       {"REPRISE", "0", "Une reprise porte un montant."},
                       {"ANNULATION", "5", "Seuls un encaissement, un remboursement ou une reprise s'enregistrent ainsi."}};
    for (const Cas& k : cas) {
        TxReglement n = TxReglements::Nouveau(FClient);
        n.Nature = QString::fromUtf8(k.Nature);
        n.Montant = M(k.Montant);
        EXPECT_EQ(Refus([&] { TxReglements::Enregistrer(n, {}); }), QString::fromUtf8(k.Message));
        EXPECT_FALSE(n.Existant);
    }
    // Refused inside the transaction: no row, no number taken.
    TxReglement inconnu = TxReglements::Nouveau(FClient);
    inconnu.Montant = M("10");
    inconnu.Moyen = QStringLiteral("XX");
    EXPECT_EQ(Refus([&] { TxReglements::Enregistrer(inconnu, {}); }), u"Aucun moyen de paiement XX.");
    // The means is cleared so that the reference, one character over its limit of 60, is the only
    // thing left to refuse.
    inconnu.Moyen.clear();
    inconnu.Reference = QString(61, u'x');
    EXPECT_TRUE(Refus([&] { TxReglements::Enregistrer(inconnu, {}); }).startsWith(u"La référence : 60 caractères au plus"));
    // The single row and the counter at 1 are those of the cheque saved at the start of the test;
    // the refusals since then added nothing to either.
    EXPECT_EQ(Valeur64(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS")), 1);
    EXPECT_EQ(Compteur("REGCLI"), 1);

    // A take-over settles exactly what it allocates and keeps no bank, means or norm.
    const qint64 e = Facture(FClient, "80");
    TxReglement reprise = TxReglements::Nouveau(FClient);
    // Given in lower case and with a means and a norm on purpose: the save must raise the nature
    // to REPRISE and drop both, as well as the bank that Nouveau proposed.
    reprise.Nature = QStringLiteral("reprise");
    reprise.Montant = M("80");
    reprise.Moyen = QStringLiteral("CHQ");
    reprise.MoyenNorme = QStringLiteral("20");
    TxReglements::Enregistrer(reprise, {TxPose::De(e, M("80"))});
    const TxReglement lu = TxReglements::Lire(reprise.Id);
    EXPECT_EQ(lu.Nature, u"REPRISE");
    EXPECT_EQ(lu.IdBanque, 0);
    EXPECT_TRUE(lu.Moyen.isEmpty());
    EXPECT_TRUE(lu.MoyenNorme.isEmpty());
    EXPECT_EQ(lu.Affecte, M("80"));
}

// Supprimer has two outcomes, told by its result. True: the payment was the last of its series,
// its row goes and the counter steps back. False: a later number exists, so the row stays at zero,
// marked as deleted, and the counter does not move.
TEST_F(Reglements, LaSuppressionNeLaissePasDeTrou)
{
    const qint64 premier = Encaisser("10");
    const qint64 dernier = Encaisser("20");
    EXPECT_EQ(Compteur("REGCLI"), 2);
    EXPECT_TRUE(TxReglements::Supprimer(dernier, QStringLiteral("saisi deux fois")));
    EXPECT_EQ(Compteur("REGCLI"), 1);
    EXPECT_FALSE(TxReglements::Lire(dernier).Existant);
    Connexion().DansTransaction([&] {
        const QString detail = Connexion().ScalaireChaine(
            QStringLiteral("SELECT FIRST 1 DETAIL FROM JOURNAL_AUDIT WHERE ACTION = 'SUPPR' AND TABLE_CIBLE = 'REGLEMENTS_CLIENTS' "
                           "ORDER BY ID_JOURNAL DESC"),
            {}, {});
        EXPECT_TRUE(detail.startsWith(u"Règlement RC-000002 du ")) << detail.toStdString();
        EXPECT_TRUE(detail.contains(u"supprimé, dernier de sa série, le compteur a reculé\nMotif : saisi deux fois"))
            << detail.toStdString();
    });

    // Takes number 2 again, freed by the deletion above, and brings the counter from 1 back to 2.
    // RC-000001 is then no longer the last of its series, which the next deletion depends on.
    Encaisser("30");
    EXPECT_FALSE(TxReglements::Supprimer(premier, QString()));
    const TxReglement garde = TxReglements::Lire(premier);
    EXPECT_TRUE(garde.Montant.EstNul());
    EXPECT_EQ(garde.GesteValidation, u"SUPPRESSION");
    EXPECT_FALSE(garde.SupprimeLe.EstVide());
    EXPECT_EQ(Compteur("REGCLI"), 2);
    Connexion().DansTransaction([&] {
        const QString detail = Connexion().ScalaireChaine(
            QStringLiteral("SELECT FIRST 1 DETAIL FROM JOURNAL_AUDIT WHERE ACTION = 'SUPPR' ORDER BY ID_JOURNAL DESC"), {}, {});
        EXPECT_TRUE(detail.endsWith(u"gardé à zéro (pas le dernier de sa série)")) << detail.toStdString();
    });
    // A payment kept at zero still has its row, so a second deletion finds it and must refuse
    // instead of writing another deletion over the first.
    EXPECT_EQ(Refus([&] { TxReglements::Supprimer(premier, {}); }),
              u"Le règlement RC-000001 est déjà supprimé : il reste à zéro pour que les numéros ne fassent pas de trou.");

    // A supplier payment is removed and its counter stays.
    const int32_t f = Tiers(QStringLiteral("F1"), QStringLiteral("FOURNISSEUR"));
    TxReglement p = TxReglementsFournisseurs::Nouveau(f);
    p.Montant = M("12");
    TxReglementsFournisseurs::Enregistrer(p, {});
    TxReglementsFournisseurs::Supprimer(p.Id);
    EXPECT_FALSE(TxReglementsFournisseurs::Lire(p.Id).Existant);
    EXPECT_EQ(Compteur("REGFOU"), 1);
}

// One payment goes through three states: open, in a cheque deposit, then validated. Once it is in
// the deposit, changing it, deleting it and taking back an allocation are refused with one
// sentence; once validated, the sentences differ by operation.
TEST_F(Reglements, UnProvisoireSeModifieUnRemisOuUnValideNon)
{
    const qint64 a = Facture(FClient, "100");
    const qint64 b = Facture(FClient, "50");
    const qint64 id = Encaisser("100", {TxPose::De(a, M("100"))});
    TxReglement r = TxReglements::Lire(id);
    r.Montant = M("50");
    r.Reference = QStringLiteral("CHQ 123");
    // The amount falls from 100 to 50 while the old allocation of 100 is still in place. The save
    // must release that one before it weighs the new 50 against the payment, or it would find more
    // allocated than the payment brings.
    TxReglements::Modifier(r, {TxPose::De(b, M("50"))});
    EXPECT_EQ(r.Montant, M("50"));
    EXPECT_EQ(r.Numero, u"RC-000001");
    EXPECT_EQ(r.Affecte, M("50"));
    // The former allocations no longer count.
    EXPECT_TRUE(Regle(a).EstNul());
    EXPECT_EQ(Regle(b), M("50"));

    Ecrire(QStringLiteral("INSERT INTO REMISES_BANQUE (NUMERO) VALUES ('RQ-000007')"));
    // The payment is put in the deposit directly in the table, so that it is deposited and not yet
    // validated, the state the next refusals are about.
    Ecrire(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET ID_REMISE = (SELECT MAX(ID_REMISE) FROM REMISES_BANQUE) WHERE ID_REGLEMENT = ?"),
           {QVariant::fromValue<qlonglong>(id)});
    r = TxReglements::Lire(id);
    EXPECT_TRUE(r.EstRemis());
    const QString remis = Refus([&] { TxReglements::Supprimer(id, {}); });
    EXPECT_TRUE(remis.startsWith(u"Le règlement RC-000001 est dans la remise de chèques RQ-000007 : il ne se modifie plus"))
        << remis.toStdString();
    EXPECT_EQ(Refus([&] { TxReglements::Modifier(r, {}); }), remis);
    EXPECT_EQ(Refus([&] { TxReglements::Desaffecter(id, b); }), remis);

    // Validated with its deposit: the document's version rises by exactly one.
    const qint64 piece = PieceDe(b);
    // Read just before the validation, since the saves above may have moved the version already;
    // only the step made by Valider is measured.
    const qint64 version = Valeur64(QStringLiteral("SELECT VERSION_LIGNE FROM PIECES_VENTE WHERE ID_PIECE = ?"),
                                    {QVariant::fromValue<qlonglong>(piece)});
    EXPECT_EQ(TxReglements::Valider({id}, QStringLiteral("REMISE")), 1);
    EXPECT_EQ(Valeur64(QStringLiteral("SELECT VERSION_LIGNE FROM PIECES_VENTE WHERE ID_PIECE = ?"),
                       {QVariant::fromValue<qlonglong>(piece)}),
              version + 1);
    // Loaded again so that the object carries the validation. MotifBlocage is given the object
    // rather than an id, so it judges the state it is handed.
    r = TxReglements::Lire(id);
    EXPECT_EQ(Refus([&] { TxReglements::Modifier(r, {}); }),
              u"Le règlement RC-000001 est validé : il ne se modifie plus, il s'annule puis se ressaisit.");
    EXPECT_TRUE(TxReglements::MotifBlocage(r).contains(u"est remis en banque : il ne se supprime plus"));
    EXPECT_EQ(Refus([&] { TxReglements::Desaffecter(id, b); }),
              u"Le règlement RC-000001 est validé : il ne retire pas ce qu'il a posé, il s'annule.");
    TxReglement nouveau;
    EXPECT_EQ(Refus([&] { TxReglements::Modifier(nouveau, {}); }), u"Ce règlement n'est pas encore enregistré.");
}

// Validation is counted, not repeated: Valider returns how many payments it validated in this
// call, and the ones already validated are passed over without touching their first gesture.
TEST_F(Reglements, LaValidationVaUneFoisEtMarqueLesFactures)
{
    const qint64 e = Facture(FClient, "100");
    const qint64 a = Encaisser("60", {TxPose::De(e, M("60"))});
    const qint64 b = Encaisser("40", {TxPose::De(e, M("40"))});
    // The gesture is compared as written: lower case is refused here, while the nature of a
    // payment is accepted in either case.
    EXPECT_EQ(Refus([&] { TxReglements::Valider({a}, QStringLiteral("validation")); }), u"Geste de validation inconnu : validation.");
    EXPECT_EQ(TxReglements::Valider({a}, QStringLiteral("VALIDATION")), 1);
    EXPECT_EQ(TxReglements::Valider({a}, QStringLiteral("REMISE")), 0);
    EXPECT_EQ(TxReglements::Lire(a).GesteValidation, u"VALIDATION");
    const qint64 piece = PieceDe(e);
    // Read as text so that the two readings can be compared exactly. The invoice is marked by the
    // first validated payment that touches it; validating `b` later must not replace that moment.
    const QString premier = Connexion().ScalaireChaine(QStringLiteral("SELECT CAST(VALIDEE_LE AS VARCHAR(30)) FROM PIECES_VENTE WHERE ID_PIECE = ?"),
                                                       {QVariant::fromValue<qlonglong>(piece)}, {});
    EXPECT_FALSE(premier.isEmpty());
    EXPECT_EQ(TxReglements::Valider({b}, QStringLiteral("VALIDATION")), 1);
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT CAST(VALIDEE_LE AS VARCHAR(30)) FROM PIECES_VENTE WHERE ID_PIECE = ?"),
                                         {QVariant::fromValue<qlonglong>(piece)}, {}),
              premier);
    // An unknown id undoes the whole call.
    const qint64 c = Encaisser("5");
    // The valid id comes first in the list, so `c` may already have been handled when 424242
    // fails. Finding it still open shows that the call succeeds or fails as a whole.
    EXPECT_EQ(Refus([&] { TxReglements::Valider({c, 424242}, QStringLiteral("VALIDATION")); }), u"Ce règlement n'existe plus.");
    EXPECT_FALSE(TxReglements::Lire(c).EstValide());

    const TxVerificationReglements v = TxReglements::VerifierChaine();
    EXPECT_TRUE(v.Intacte()) << v.Motif.toStdString();
    // Only `a` and `b` are in the chain: `c` is still open and takes no place in it. The rank
    // follows the order of validation, hence 2 for `b`.
    EXPECT_EQ(v.Nb, 2);
    EXPECT_EQ(TxReglements::Lire(b).OrdreChaine, 2);
    EXPECT_EQ(TxReglements::MotifBlocage(TxReglements::Lire(a)),
              u"Le règlement RC-000001 est validé : il ne se supprime plus ; il s'annule (Financier ▸ Règlements clients ▸ "
              u"Annuler) puis se ressaisit.");
}

// Annuler leaves the original payment in place and adds a second one of the opposite amount,
// validated at once and linked through IdAnnule. The allocations of the original are released, and
// since 100 and -100 cancel out, the customer keeps no credit.
TEST_F(Reglements, LAnnulationContrePasseEtLibereLesEcheances)
{
    const qint64 e = Facture(FClient, "100");
    const qint64 id = Encaisser("100", {TxPose::De(e, M("100"))});
    EXPECT_EQ(Refus([&] { TxReglements::Annuler(id, {}, {}); }), u"Le règlement RC-000001 est provisoire : il se modifie ou se supprime.");
    TxReglements::Valider({id}, QStringLiteral("VALIDATION"));
    // The reason is given with spaces around it, which are trimmed. The empty last argument leaves
    // the date to the service, which takes today.
    const qint64 annulation = TxReglements::Annuler(id, QStringLiteral(" chèque sans provision "), {});
    const TxReglement a = TxReglements::Lire(annulation);
    EXPECT_EQ(a.Nature, u"ANNULATION");
    EXPECT_EQ(a.Montant, M("-100"));
    EXPECT_EQ(a.IdAnnule, id);
    EXPECT_EQ(a.GesteValidation, u"ANNULATION");
    EXPECT_TRUE(a.EstValide());
    EXPECT_EQ(a.Motif, u"chèque sans provision");
    EXPECT_EQ(a.DateReglement, DateHeure::Aujourdhui());
    EXPECT_TRUE(Regle(e).EstNul());
    EXPECT_TRUE(TxReglements::Credit(FClient).EstNul());
    EXPECT_TRUE(TxReglements::Lire(id).Annule);
    EXPECT_EQ(Refus([&] { TxReglements::Annuler(id, {}, {}); }), u"Le règlement RC-000001 est déjà annulé.");
    EXPECT_EQ(Refus([&] { TxReglements::Annuler(annulation, {}, {}); }),
              u"Une annulation ne s'annule pas : le règlement se ressaisit.");
    EXPECT_TRUE(TxReglements::VerifierChaine().Intacte());
}

// The instalments of two customers are given interleaved, with an unknown id among them; the
// service must sort them by customer and make one payment for each.
TEST_F(Reglements, LeSoldeDeLHistoriqueFaitUneRepriseEtUneCompensation)
{
    const qint64 a1 = Facture(FClient, "100");
    const qint64 a2 = Facture(FClient, "50");
    const qint64 a3 = Facture(FClient, "-30", QStringLiteral("AVOCLI"));
    const int32_t b = Tiers(QStringLiteral("C2"));
    const qint64 b1 = Facture(b, "-20", QStringLiteral("AVOCLI"));
    const qint64 b2 = Facture(b, "20");
    QStringList messages;
    // C1 owes 100 + 50 - 30 = 120, which needs a take-over of 120. C2 has -20 + 20 = 0, so no
    // money is missing and a COMPENSATION sets the credit note against the invoice. That makes two
    // payments, the result returned.
    const int n = TxReglements::SolderHistorique({a1, b1, a2, 999999, a3, b2}, [&](const QString& m) { messages << m; });
    EXPECT_EQ(n, 2);
    // The progress callback is held in a global while the work runs. It must be empty again
    // afterwards, because the lambda refers to `messages`, which dies with this test.
    EXPECT_FALSE(financier::ProgressionReglements);
    ASSERT_EQ(messages.size(), 16) << messages.join(u'\n').toStdString();
    EXPECT_EQ(messages.first(), u"Lecture des échéances…");
    // Five instalments for six ids: the unknown one is left out of the count. The progress stops
    // at 99 %, and the loop below checks that no message announces 100 %.
    EXPECT_EQ(messages.last(), u"Règlements de reprise : 99 % de 5 échéances…");
    for (const QString& m : messages)
        EXPECT_FALSE(m.contains(u"100 %"));
    const QVector<TxReglement> deA = TxReglements::DuTiers(FClient);
    ASSERT_EQ(deA.size(), 1);
    EXPECT_EQ(deA[0].Nature, u"REPRISE");
    EXPECT_EQ(deA[0].Montant, M("120"));
    EXPECT_EQ(deA[0].GesteValidation, u"REPRISE");
    const QVector<TxReglement> deB = TxReglements::DuTiers(b);
    ASSERT_EQ(deB.size(), 1);
    EXPECT_EQ(deB[0].Nature, u"COMPENSATION");
    EXPECT_EQ(deB[0].GesteValidation, u"REPRISE");
    for (qint64 e : {a1, a2, a3, b1, b2})
        EXPECT_TRUE(TxEcheancier::Lire(e).Soldee());
    // Already settled, `a1` yields no new payment, so running the take-over again is harmless. An
    // empty callback is accepted as well.
    EXPECT_EQ(TxReglements::SolderHistorique({a1}, {}), 0);
}

// The threshold is inclusive. With 100 paid on each invoice, 0.50 remains on one and 0.51 on the
// other, against a threshold of 0.50: the first is written off, the second is refused for one
// cent.
TEST_F(Reglements, LEcartSoldeCeQueLeSeuilAdmet)
{
    // The preference is text with a decimal comma, as typed in French; SeuilEcart has to read it
    // as 0.50.
    TxPreferences::Ecrire(QStringLiteral("FINANCIER.SEUIL_ECART"), QStringLiteral("0,5"));
    EXPECT_EQ(TxReglements::SeuilEcart(), M("0.50"));
    const qint64 juste = Facture(FClient, "100.50");
    const qint64 trop = Facture(FClient, "100.51");
    Encaisser("200", {TxPose::De(juste, M("100")), TxPose::De(trop, M("100"))});
    const qint64 ecart = TxReglements::SolderEnEcart(juste);
    EXPECT_EQ(TxReglements::Lire(ecart).Nature, u"ECART");
    EXPECT_EQ(TxReglements::Lire(ecart).Montant, M("0.50"));
    EXPECT_TRUE(TxEcheancier::Lire(juste).Soldee());
    EXPECT_EQ(Refus([&] { TxReglements::SolderEnEcart(trop); }),
              QStringLiteral("Le reste (%1) dépasse l'écart de règlement admis par le dossier (%2).")
                  .arg(MontantEnTexte(M("0.51")), MontantEnTexte(M("0.50"))));
    EXPECT_EQ(Refus([&] { TxReglements::SolderEnEcart(juste); }), u"Cette échéance est déjà soldée.");
}

TEST_F(Reglements, LEncoursCompteEcheancesCommandesLivraisonsEtCredit)
{
    Ecrire(QStringLiteral("UPDATE TIERS_CLIENT SET ENCOURS_AUTORISE = 5000 WHERE ID_TIERS = ?"), {FClient});
    Facture(FClient, "4000");
    TxEnTete commande;
    commande.Type = QStringLiteral("CDECLI");
    commande.Numero = QStringLiteral("CC-1");
    commande.IdTiers = FClient;
    const qint64 cde = Piece(commande);
    Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, QUANTITE, MONTANT_TTC) VALUES (?, 1, 600)"),
           {QVariant::fromValue<qlonglong>(cde)});
    Encaisser("300");
    // 4000 of instalments plus 600 on order less 300 of unallocated payment gives 4300. The 0
    // means that no document is left out of the sum.
    EXPECT_EQ(TxEcheancier::Encours(FClient, 0), M("4300"));
    // 4300 + 800 = 5100, above the 5000 allowed. The action is AVERTIR although the test has set
    // none on the customer yet.
    const TxControleEncours c = TxEcheancier::ControlerEncours(FClient, 0, M("800"));
    EXPECT_EQ(c.Autorise, M("5000"));
    EXPECT_EQ(c.Encours, M("4300"));
    EXPECT_EQ(c.Apres, M("5100"));
    EXPECT_TRUE(c.Depasse());
    EXPECT_EQ(c.Action, u"AVERTIR");
    // Thousands are grouped by the program's separator (a no-break space).
    EXPECT_EQ(QString(c.Message).replace(QChar(SeparateurMilliers), u' '),
              u"L'encours de ce client passerait à 5 100,00 €, pour 5 000,00 € autorisés (il est de 4 300,00 €).");
    // The document itself is left out; lowering the outstanding never passes.
    EXPECT_EQ(TxEcheancier::Encours(FClient, cde), M("3700"));
    EXPECT_FALSE(TxEcheancier::ControlerEncours(FClient, 0, M("-100")).Depasse());
    // Stored in lower case and returned as REFUSER, so the setting is normalised when it is read.
    Ecrire(QStringLiteral("UPDATE TIERS_CLIENT SET ENCOURS_DEPASSE = 'refuser' WHERE ID_TIERS = ?"), {FClient});
    EXPECT_EQ(TxEcheancier::ControlerEncours(FClient, 0, M("800")).Action, u"REFUSER");
    // A null limit means no control at all: the answer carries a zero outstanding and no message
    // although the customer still owes 4300. A caller must not take that zero for the real figure,
    // which Encours gives.
    Ecrire(QStringLiteral("UPDATE TIERS_CLIENT SET ENCOURS_AUTORISE = NULL WHERE ID_TIERS = ?"), {FClient});
    const TxControleEncours libre = TxEcheancier::ControlerEncours(FClient, 0, M("800"));
    EXPECT_EQ(libre.Action, u"RIEN");
    EXPECT_TRUE(libre.Encours.EstNul());
    EXPECT_TRUE(libre.Message.isEmpty());

    // Delivered: the part of the line not yet transferred; settled lines and
    // cancelled notes count nothing.
    const int32_t d = Tiers(QStringLiteral("C3"));
    struct Bon {
        const char* Suivi;
        bool Solde;
    };
    // 4 of the 10 units are already transferred, so 6/10 of 120, that is 72, remains for the first
    // note. The other two hold the same line, one settled and one on a cancelled note; counting
    // either would give 144.
    for (const Bon& b : {Bon{"", false}, Bon{"", true}, Bon{"ANNULE", false}}) {
        TxEnTete bl;
        bl.Type = QStringLiteral("BLCLI");
        bl.Numero = QStringLiteral("BL-%1").arg(++FNumero);
        bl.Suivi = QString::fromLatin1(b.Suivi);
        bl.IdTiers = d;
        const qint64 p = Piece(bl);
        Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, QUANTITE, QUANTITE_TRANSFORMEE, MONTANT_TTC, SOLDE) "
                              "VALUES (?, 10, 4, 120, ?)"),
               {QVariant::fromValue<qlonglong>(p), b.Solde});
    }
    EXPECT_EQ(TxEcheancier::Encours(d, 0), M("72"));
}

// The fingerprints of the chain need the FN_SHA256 function. When it is absent, validation must
// stop with a sentence that names the module, and leave the payment open rather than validated
// without a fingerprint.
TEST_F(Reglements, SansLeModuleLaValidationEstRefuseeEnFrancais)
{
    const qint64 id = Encaisser("10");
    Ecrire(QStringLiteral("DROP FUNCTION FN_SHA256"));
    // The connection is closed and opened again on the same parameters, so the validation runs on
    // an attachment that has only known the database without the function.
    Connexion().Fermer();
    Connexion().Ouvrir(FBase->Params());
    const QString m = Refus([&] { TxReglements::Valider({id}, QStringLiteral("VALIDATION")); });
    EXPECT_TRUE(m.startsWith(u"Le module zov_udr de Firebird (libzov_udr.so, fonction FN_SHA256) manque")) << m.toStdString();
    EXPECT_FALSE(TxReglements::Lire(id).EstValide());
}

} // namespace
