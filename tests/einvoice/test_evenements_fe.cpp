// What comes back from the platform on a real dossier: events read page by
// page into statuses (once each), the receipt declared split by VAT rate,
// the obligation date and the purge guard; the receipts' port that the
// payments use.
#include "core/Connexion.h"
#include "einvoice/EvenementsFe.h"
#include "einvoice/Plateformes.h"
#include "tests/einvoice/DossierFe.h"
#include "tests/einvoice/ServiceJetons.h"
#include "data/payments/EncaissementsFe.h"

using namespace zov;
using namespace zov::test;
namespace F = zov::TxFluxFactures;

namespace {

// Runs the real client code against a service played locally: answers are prepared with RepondreA,
// and the requests received can be read back. Tests link the platform themselves, so one of them
// can check what happens without it.
class EvenementsFe : public DossierFe {
protected:
    void SetUp() override
    {
        DossierFe::SetUp();
        // Sends the platform calls to the local service. It has to be set before a test makes its
        // first call.
        DefinirAdresseApiSuperPdp(FService.Pair().Adresse());
    }
    void TearDown() override
    {
        // The port and the address outlive the fixture, so both are reset even when the test
        // installed no port.
        F::DefinirPort({});
        DefinirAdresseApiSuperPdp(QString());
        DossierFe::TearDown();
    }
    void RelierSuperPdp()
    {
        // Starts from the stored settings and changes three of them, so that the others are kept.
        // The credentials are those of the played token service.
        TxReglagesPlateforme r = TxPlateformes::Lire();
        r.Code = QStringLiteral("SUPERPDP");
        r.ClientId = FService.ClientId;
        r.Secret = FService.Secret;
        TxPlateformes::Enregistrer(r);
    }
    // An invoice of 120.00 (100.00 at 20 %) issued and handed over as 4242.
    int32_t Remise(qint64* piece = nullptr)
    {
        // The invoice goes through the real steps: validated, issued as a CII flow, then sent. The
        // answer has to be ready before Envoyer asks for it, and its id, 4242, is the number by
        // which the events below refer to this invoice.
        TxPieceVente p = Nouvelle("FACCLI", FClientFr);
        p.Lignes = {Ligne(FPneu, 2, "50.00", "T20", "Pce")};
        const qint64 id = Valider(p);
        if (piece)
            *piece = id;
        RelierSuperPdp();
        const int32_t flux = F::Emettre(id, TxFormatFacture::ffCII, QStringLiteral("SUPERPDP"));
        FService.Pair().RepondreA("/v1.beta/invoices", 201, R"({"id":4242})");
        F::Envoyer(flux);
        return flux;
    }
    // Gives the message of the EZov thrown, or an empty string when nothing is thrown, so
    // comparing with the expected sentence also fails if the call goes through. Other exceptions
    // are not caught and fail the test.
    static QString Refus(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const EZov& e) {
            return e.Message();
        }
        return {};
    }
    int Statuts(int32_t flux, int code)
    {
        // The -1 is the fallback when the query yields no value, which keeps that apart from a
        // true count of 0.
        return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM FE_STATUTS WHERE ID_FLUX = ? AND CODE = ?"), {flux, code}, -1);
    }

    TxAutoriteEssai FAutorite;
    TxServiceJetons FService;
};

} // namespace

TEST_F(EvenementsFe, SansPlateformeLaReleveNAppellePersonne)
{
    EXPECT_EQ(F::Relever(), 0);
    EXPECT_EQ(FService.Pair().NbRequetes(), 0);
}

// Five events arrive and three are recorded. The second 200 repeats a status already held, and
// invoice 999 is not known here. Both 212 count, because a status of payment may come several
// times, once for each receipt.
TEST_F(EvenementsFe, LaReleveEnregistreChaqueEvenementUneFois)
{
    qint64 piece = 0;
    const int32_t flux = Remise(&piece);
    FService.Pair().RepondreA("/v1.beta/invoice_events?starting_after_id=0", 200, R"({"has_after":true,"data":[
        {"id":1,"invoice_id":4242,"status_code":"fr:200","status_text":"Déposée","created_at":"2026-03-20T09:00:00Z"},
        {"id":2,"invoice_id":4242,"status_code":"fr:200","status_text":"Déposée","created_at":"2026-03-20T09:05:00Z"},
        {"id":3,"invoice_id":999,"status_code":"fr:200","created_at":"2026-03-20T09:00:00Z"},
        {"id":4,"invoice_id":4242,"status_code":"fr:212","created_at":"2026-03-21T09:00:00Z",
         "details":[{"reported_data":[{"type_code":"MEN","amount":"30.00","value_percent":"20"}]}]},
        {"id":5,"invoice_id":4242,"status_code":"fr:212","created_at":"2026-03-22T09:00:00Z",
         "details":[{"reported_data":[{"type_code":"MEN","amount":"10.00","value_percent":"20"}]}]}]})");
    // This page announces more but holds nothing. The reading must stop on it, or it would ask for
    // the same page without end.
    FService.Pair().RepondreA("/v1.beta/invoice_events?starting_after_id=5", 200, R"({"has_after":true,"data":[]})");
    EXPECT_EQ(F::Relever(), 3);
    EXPECT_EQ(Statuts(flux, 200), 1);
    EXPECT_EQ(Statuts(flux, 212), 2);
    // The marker is the last id read, including the events that were set aside.
    EXPECT_EQ(TxPlateformes::Lire().DernierEvenement, 5);
    // 120.00 less the receipts of 30.00 and 10.00 leaves 80.00.
    EXPECT_EQ(F::ResteSurFichier(flux), Monnaie(80));
    EXPECT_FALSE(F::Lire(flux).DeposeLe.EstVide());
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE ID_PIECE = ? AND DEPOSEE_LE IS NOT NULL"),
                                         {piece}, -1),
              1);

    // Read again from an older marker: nothing is counted twice.
    TxReglagesPlateforme r = TxPlateformes::Lire();
    // Back to 0, the same five events are served again. None may be recorded twice, or the
    // receipts would be deducted twice.
    Connexion().DansTransaction([] { Connexion().Executer(QStringLiteral("UPDATE FE_PLATEFORME SET DERNIER_EVENEMENT = 0")); });
    EXPECT_EQ(F::Relever(), 0);
    EXPECT_EQ(Statuts(flux, 212), 2);

    // A failing page keeps the batches before it and their marker.
    Connexion().DansTransaction([] { Connexion().Executer(QStringLiteral("UPDATE FE_PLATEFORME SET DERNIER_EVENEMENT = 5")); });
    // Replaces the empty answer given for this marker earlier, so page 5 now holds one event and
    // the page after it fails.
    FService.Pair().RepondreA("/v1.beta/invoice_events?starting_after_id=5", 200, R"({"has_after":true,"data":[
        {"id":6,"invoice_id":4242,"status_code":"fr:204","created_at":"2026-03-23T09:00:00Z"}]})");
    FService.Pair().RepondreA("/v1.beta/invoice_events?starting_after_id=6", 503, R"({"message":"maintenance"})");
    EXPECT_THROW(F::Relever(), EPlateformeFe);
    // The exception does not undo the page before it: its status is stored and the marker stands
    // at 6, so the next reading resumes at the page that failed.
    EXPECT_EQ(Statuts(flux, 204), 1);
    EXPECT_EQ(TxPlateformes::Lire().DernierEvenement, 6);
}

TEST_F(EvenementsFe, LEncaissementSeControleEtPartParTaux)
{
    const int32_t flux = Remise();
    // A receipt of 40.00 is written directly as a status, which leaves 120.00 - 40.00 = 80.00 and
    // makes 100.00 too much.
    F::InsererStatut(flux, 212, DateHeure::Depuis(2026, 3, 25), {}, Monnaie(40), QStringLiteral("UTILISATEUR"), {}, {}, {});
    const QString numero = F::Lire(flux).Numero;
    EXPECT_EQ(Refus([&] { F::Encaisser(flux, Monnaie(100), DateHeure::Depuis(2026, 3, 26)); }),
              QStringLiteral("100,00 dépasse ce qui reste à encaisser sur la facture %1 : 80,00.").arg(numero));
    EXPECT_EQ(Refus([&] { F::Encaisser(flux, Monnaie(), DateHeure::Depuis(2026, 3, 26)); }), QStringLiteral("Le montant encaissé est demandé."));
    // One day past today, measured on the current date and not on a fixed one, so it stays in the
    // future whenever the test runs.
    EXPECT_EQ(Refus([&] { F::Encaisser(flux, Monnaie(10), DateHeure::Aujourdhui() + 1); }),
              QStringLiteral("La date du paiement ne peut pas être dans le futur."));

    FService.Pair().RepondreA("/v1.beta/invoice_events", 201, R"({"id":71})");
    // The question mark separates the two answers: the declaration is posted to the bare path,
    // while the events are read with a query string.
    FService.Pair().RepondreA("/v1.beta/invoice_events?", 200, R"({"data":[]})");
    EXPECT_TRUE(F::Encaisser(flux, Monnaie(60), DateHeure::Depuis(2026, 3, 26)));
    QByteArray corps;
    // Keeps the last matching request. The method is checked as well, since reading the events
    // uses the same path.
    for (const TxRequeteRecue& q : FService.Requetes())
        if (q.Methode == "POST" && q.Chemin == "/v1.beta/invoice_events")
            corps = q.Corps;
    // Compared as text, so the order of the fields and the writing of the numbers count too. One
    // rate on the invoice gives one entry.
    EXPECT_EQ(corps, R"({"invoice_id":4242,"status_code":"fr:212","details":[{"reported_data":[)"
                     R"({"amount":"60.00","currency_code":"EUR","type_code":"MEN","value_percent":"20.0","date":"2026-03-26"}]}]})");
    EXPECT_EQ(Statuts(flux, 212), 1); // the 212 comes back through the events
}

TEST_F(EvenementsFe, LeMoisDObligationEtLaGardeDeLaPurge)
{
    // The size category is matched in any case. An empty one is treated like PME and gets the
    // later date.
    EXPECT_EQ(DateObligation(QStringLiteral("eti")), DateHeure::Depuis(2026, 9, 1));
    EXPECT_EQ(DateObligation(QStringLiteral("GE")), DateHeure::Depuis(2026, 9, 1));
    EXPECT_EQ(DateObligation(QStringLiteral("PME")), DateHeure::Depuis(2027, 9, 1));
    EXPECT_EQ(DateObligation(QString()), DateHeure::Depuis(2027, 9, 1));

    // Dated before the obligation: never kept back.
    qint64 piece = 0;
    Remise(&piece);
    QString motif;
    EXPECT_FALSE(F::MotifRetenue(piece, motif));
    EXPECT_TRUE(motif.isEmpty());
    // An unknown document is not held back either.
    EXPECT_FALSE(F::MotifRetenue(987654, motif));
}

TEST_F(EvenementsFe, LePortDesReglementsDeclareParLaPlateforme)
{
    const int32_t flux = Remise();
    InstallerPortPlateforme();
    EXPECT_EQ(F::ResteAEncaisser(flux), Monnaie(120));
    // Read once and passed to each call below; the refused attempts do not alter this copy.
    const TxFluxFacture f = F::Lire(flux);
    FService.Pair().RepondreA("/v1.beta/invoice_events?", 200, R"({"data":[]})");
    // Only a verdict on the receipt refuses it; anything else keeps it pending.
    const struct {
        int Statut;
        bool Refus;
    } cas[] = {{422, true}, {409, true}, {400, true}, {401, false}, {404, false}, {503, false}};
    // The answers are set again on each pass, since the status changes. Two flags are used because
    // a call that throws nothing must fail the test as well: both would stay false, and one of the
    // two comparisons would not hold.
    for (const auto& c : cas) {
        FService.Pair().RepondreA("/v1.beta/invoice_events", c.Statut, R"({"message":"montant refusé"})");
        FService.Pair().RepondreA("/v1.beta/invoice_events?", 200, R"({"data":[]})");
        bool refus = false, autre = false;
        try {
            F::Port().Encaisser(f, Monnaie(50), DateHeure::Depuis(2026, 3, 26));
        } catch (const ERefusPlateforme& e) {
            // Caught before std::exception, which would otherwise take the refusal too and hide
            // the difference being tested.
            refus = true;
            EXPECT_EQ(e.Message(), QStringLiteral("SUPER PDP refuse le statut Encaissée (HTTP %1) : montant refusé").arg(c.Statut));
        } catch (const std::exception&) {
            autre = true;
        }
        EXPECT_EQ(refus, c.Refus) << c.Statut;
        EXPECT_EQ(autre, !c.Refus) << c.Statut;
    }
    FService.Pair().RepondreA("/v1.beta/invoice_events", 201, R"({"id":9})");
    FService.Pair().RepondreA("/v1.beta/invoice_events?", 200, R"({"data":[]})");
    // The same receipt goes through once the service accepts it: the failures before it have not
    // blocked the invoice.
    EXPECT_NO_THROW(F::Port().Encaisser(f, Monnaie(50), DateHeure::Depuis(2026, 3, 26)));
    EXPECT_EQ(F::Port().Relever(), 0);
}

// A receipt of a deposited invoice goes from the payments to the played
// SUPER PDP through the installed port: split by rate, refused and removed,
// kept while the platform is out of reach and sent once when it is back.
TEST_F(EvenementsFe, LesEncaissementsDesReglementsPartentVersLaPlateforme)
{
    TxPieceVente p = Nouvelle("FACCLI", FClientFr);
    // 100.00 at 20 % makes 120.00 and 50.00 at 10 % makes 55.00, hence the total of 175.00 on
    // which the receipts are split.
    p.Lignes = {Ligne(FMainOeuvre, 1, "100.00", "T20", "H"), Ligne(FDiagnostic, 1, "50.00", "T10", "U")};
    const qint64 piece = Valider(p);
    RelierSuperPdp();
    const int32_t flux = F::Emettre(piece, TxFormatFacture::ffCII, QStringLiteral("SUPERPDP"));
    FService.Pair().RepondreA("/v1.beta/invoices", 201, R"({"id":4242})");
    F::Envoyer(flux);
    // The deposit has to be known before receipts can be declared, so the 200 event is read first.
    // The empty answer set afterwards keeps later readings from finding anything new.
    FService.Pair().RepondreA("/v1.beta/invoice_events?", 200, R"({"data":[
        {"id":1,"invoice_id":4242,"status_code":"fr:200","status_text":"Déposée","created_at":"2026-03-20T09:00:00Z"}]})");
    EXPECT_EQ(F::Relever(), 1);
    FService.Pair().RepondreA("/v1.beta/invoice_events?", 200, R"({"data":[]})");
    InstallerPortPlateforme();

    // The save made the instalment of 175.00.
    const qint64 echeance = Connexion().ScalaireInt64(
        QStringLiteral("SELECT ID_ECHEANCE FROM PIECES_VENTE_ECHEANCES WHERE ID_PIECE = ? AND MONTANT = 175"), {QVariant::fromValue<qlonglong>(piece)}, 0);
    // The instalment is found by its amount; 0 means that none matched, and the payments below
    // would have nothing to be set against.
    ASSERT_GT(echeance, 0);
    // Writes a payment and its allocation to the instalment straight into the tables, then asks
    // which declarations they call for. The static counter gives each payment its own number.
    const auto payer = [&](const char* montant) {
        static int numero = 0;
        const qint64 id = Inserer(QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT) "
                                                 "VALUES (?, 'ENCAISSEMENT', ?, DATE '2026-03-25', ?) RETURNING ID_REGLEMENT"),
                                  {QStringLiteral("RC-%1").arg(++numero), FClientFr, QVariant::fromValue(M(montant))});
        Ecrire(QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS_AFFECTATIONS (ID_REGLEMENT, ID_ECHEANCE, MONTANT) VALUES (?, ?, ?)"),
               {QVariant::fromValue<qlonglong>(id), QVariant::fromValue<qlonglong>(echeance), QVariant::fromValue(M(montant))});
        const QVector<TxDeclarationEncaissement> d = TxEncaissementsFe::PourReglements({id});
        EXPECT_EQ(d.size(), 1);
        // value(0) gives a default declaration when the list is empty, so a failed size check
        // above does not turn into an out-of-range access.
        return d.value(0);
    };
    // Goes through the requests again at each call, so its size counts the declarations posted so
    // far, refused ones included.
    const auto postes = [&] {
        QVector<QByteArray> r;
        for (const TxRequeteRecue& q : FService.Requetes())
            if (q.Methode == "POST" && q.Chemin == "/v1.beta/invoice_events")
                r << q.Corps;
        return r;
    };

    // 87.50 of 175.00: 60.00 at 20 % and 27.50 at 10 %.
    const TxDeclarationEncaissement premier = payer("87.50");
    EXPECT_TRUE(premier.ParApi);
    EXPECT_EQ(premier.IdFlux, flux);
    FService.Pair().RepondreA("/v1.beta/invoice_events", 201, R"({"id":71})");
    EXPECT_TRUE(TxEncaissementsFe::Declarer(premier));
    ASSERT_EQ(postes().size(), 1);
    // Half of the invoice is paid, so each rate gets half of its gross amount: 60.00 of 120.00 and
    // 27.50 of 55.00. The two add up to the 87.50 received.
    EXPECT_EQ(postes().last(), R"({"invoice_id":4242,"status_code":"fr:212","details":[{"reported_data":[)"
                               R"({"amount":"60.00","currency_code":"EUR","type_code":"MEN","value_percent":"20.0","date":"2026-03-25"},)"
                               R"({"amount":"27.50","currency_code":"EUR","type_code":"MEN","value_percent":"10.0","date":"2026-03-25"}]}]})");
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM FE_ENCAISSEMENTS WHERE ETAT = 'ENVOYE' AND SOURCE = 'PLATEFORME'")), 1);

    // The platform's verdict removes the declaration: it is offered again.
    const TxDeclarationEncaissement second = payer("50.00");
    FService.Pair().RepondreA("/v1.beta/invoice_events", 422, R"({"message":"montant refusé"})");
    EXPECT_EQ(Refus([&] { TxEncaissementsFe::Declarer(second); }),
              QStringLiteral("SUPER PDP refuse le statut Encaissée (HTTP 422) : montant refusé"));
    // No row is left for this payment after the refusal. That is what lets PourReglements offer it
    // again just below.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM FE_ENCAISSEMENTS WHERE ID_REGLEMENT = ?"), {QVariant::fromValue<qlonglong>(second.IdReglement)}), 0);
    EXPECT_EQ(TxEncaissementsFe::PourReglements({second.IdReglement}).size(), 1);

    // Out of reach: kept with its error, then sent once by Renvoyer.
    FService.Pair().Arreter();
    QString avis;
    // A service that does not answer is no refusal: Declarer returns false with a notice instead
    // of throwing, and the row stays to be sent.
    EXPECT_FALSE(TxEncaissementsFe::Declarer(second, &avis));
    EXPECT_TRUE(avis.contains(QStringLiteral("repartira au prochain envoi"))) << avis.toStdString();
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM FE_ENCAISSEMENTS WHERE ETAT = 'A_ENVOYER' AND ERREUR IS NOT NULL")), 1);
    // Still out of reach, so nothing is sent and the declaration must stay in the queue.
    EXPECT_EQ(TxEncaissementsFe::Renvoyer(), 0);
    // The address given in SetUp is not set again, so the service has to come back at the same
    // one.
    FService.Pair().Demarrer();
    // Counted after the restart, so that the comparison below sees the resending alone and not the
    // earlier attempts.
    const qsizetype avant = postes().size();
    FService.Pair().RepondreA("/v1.beta/invoice_events", 201, R"({"id":72})");
    EXPECT_EQ(TxEncaissementsFe::Renvoyer(), 1);
    // The second call finds nothing left to send; a declaration sent twice would count the receipt
    // twice on the platform.
    EXPECT_EQ(TxEncaissementsFe::Renvoyer(), 0);
    ASSERT_EQ(postes().size(), avant + 1);
    // 50.00 × 120 / 175 = 34.2857, rounded to 34.29 for the 20 % share.
    EXPECT_TRUE(postes().last().contains(R"("amount":"34.29")")) << postes().last().constData();
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM FE_ENCAISSEMENTS WHERE ETAT = 'A_ENVOYER'")), 0);
}
