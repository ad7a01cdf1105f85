// Receipts to declare to the e-invoicing platform: which parts are due and
// why the others are not, the amounts a file still takes, declarations by
// hand (status 212) and through the platform (recorded first, then sent to
// an HTTP peer on 127.0.0.1 that may be down or refuse).
#include "core/Connexion.h"
#include "data/payments/EncaissementsFe.h"
#include "data/payments/Reglements.h"
#include "platform/net/ClientHttp.h"

#include <QJsonDocument>
#include <QJsonObject>
#include "tests/data/payments/EncaissementsDeTest.h"
#include "tests/platform/net/PairHttp.h"

using namespace zov;
using namespace zov::test;

namespace {

// Sets up a client, a service item, a goods item and a company that has not opted for tax on
// debits, so that receipts are due by default. A test usually calls Facture, then Flux for that
// same invoice, then Payer, before asking TxEncaissementsFe what is to declare. The order matters:
// Flux works on the last invoice made.
class EncaissementsFe : public TestBaseEmbarquee {
protected:
    void SetUp() override
    {
        // The base class comes first because the inserts that follow need its database.
        TestBaseEmbarquee::SetUp();
        FClient = Tiers(QStringLiteral("C1"));
        FService = ArticleDeNature(QStringLiteral("SERVICE"));
        FBien = ArticleDeNature(QStringLiteral("BIEN"));
        Ecrire(QStringLiteral("INSERT INTO SOCIETES (CODE, RAISON_SOCIALE, OPTION_DEBITS) VALUES ('G', 'Garage', FALSE)"));
    }
    void TearDown() override
    {
        // The port is shared by the whole program and outlives the test. Clearing it keeps the
        // next test from calling a peer that no longer exists.
        TxFluxFactures::DefinirPort({});
        TestBaseEmbarquee::TearDown();
    }
    // An invoice of `ht` excluding tax at `taux`, services unless `biens`; its instalment.
    qint64 Facture(const char* ht, bool biens = false, qint64* piece = nullptr, double taux = 20)
    {
        const QString type = QStringLiteral("FACCLI");
        TxEnTete e;
        e.Type = type;
        e.Numero = QStringLiteral("FA-%1").arg(++FNumero, 4, 10, QChar(u'0'));
        // Numbers run from FA-0001 within a test, and the expected messages quote them, so adding
        // or moving an invoice changes those texts.
        e.IdTiers = FClient;
        const qint64 id = Document(e, {{ht, taux, biens ? FBien : FService}});
        if (piece)
            *piece = id;
        // Kept for Flux, which files the last invoice without being told which one.
        FPiece = id;
        // The instalment is created for the net amount read back from the database, tax included:
        // 100 at 20 % gives 120, and 100 at 0 % stays 100.
        return EcheanceDe(id, FClient, Connexion().ScalaireDevise(QStringLiteral("SELECT NET_A_PAYER FROM PIECES_VENTE WHERE ID_PIECE = ?"),
                                                                   {Id64(id)}, {}));
    }
    // The issued file of the last invoice: by hand, or through the platform.
    int32_t Flux(bool parApi, int statut = 0)
    {
        int32_t id = 0;
        Connexion().DansTransaction([&] {
            auto q = Connexion().Requete(QStringLiteral(
                "INSERT INTO FE_FLUX (ID_PIECE, SENS, PLATEFORME, ID_PLATEFORME, DEPOSE_LE, STATUT) VALUES (?, 'EMIS', ?, ?, ?, ?) RETURNING ID_FLUX"));
            // By hand, the file has a deposit date and no platform identifier; through the
            // platform, it is the reverse. This difference is what later decides ParApi. A status
            // of 0 is stored as NULL, meaning no answer yet.
            q->LierPositions({Id64(FPiece), parApi ? QStringLiteral("PDP") : QStringLiteral("MANUEL"),
                              parApi ? QVariant(QStringLiteral("PF-%1").arg(FPiece)) : QVariant(),
                              parApi ? QVariant() : QVariant(QDateTime(QDate(2025, 1, 20), QTime(9, 0))),
                              statut > 0 ? QVariant(statut) : QVariant()});
            q->Executer();
            // The identifier comes from the RETURNING clause, so it can be read right after the
            // insert runs.
            id = q->Champ(0).Entier();
        });
        return id;
    }
    qint64 Payer(qint64 echeance, const char* montant, DateHeure date = J(2025, 3, 1), const QString& nature = QStringLiteral("ENCAISSEMENT"))
    {
        TxReglementEcrit r;
        r.Montant = montant;
        r.IdTiers = FClient;
        r.Date = date;
        r.Nature = nature;
        const qint64 id = ReglementEcrit(r);
        // An instalment of 0 leaves the payment unallocated, as needed for a free credit, a refund
        // or a cancellation. Otherwise the whole amount is placed on the instalment, even when
        // that goes beyond what is due.
        if (echeance > 0)
            Poser(id, echeance, montant);
        return id;
    }
    static QString Numero(qint64 reglement)
    {
        return TexteLu(QStringLiteral("SELECT NUMERO FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = ?"), {Id64(reglement)});
    }
    static QString Geste(qint64 id)
    {
        // A payment not validated yet has NULL here, turned into an empty string so that a
        // comparison stays simple.
        return TexteLu(QStringLiteral("SELECT COALESCE(GESTE_VALIDATION, '') FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = ?"), {Id64(id)});
    }
    // A platform's receipt call played on the peer: one POST per receipt;
    // 400, 409 and 422 refuse it, anything else keeps it for another try.
    void Brancher(const TxPairHttp& pair)
    {
        // The address is copied into the function, which therefore keeps no reference to the peer.
        // The peer can be stopped and started again during a test and the port still reaches it.
        const QString adresse = pair.Adresse();
        TxFluxFactures::DefinirPort({[adresse](const TxFluxFacture& f, Monnaie m, DateHeure d) {
            net::TxRequeteHttp q;
            q.Methode = "POST";
            q.Url = adresse + QStringLiteral("/factures/") + net::EncoderSegment(f.IdPlateforme) + QStringLiteral("/encaissements");
            q.Corps = "{\"montant\":\"" + m.Texte().toLatin1() + "\",\"date\":\"" + d.VersDate().toString(Qt::ISODate).toLatin1() + "\"}";
            // A short limit keeps a test from hanging when the peer does not answer.
            q.DelaiMs = 2000;
            const net::TxReponseHttp r = net::Envoyer(q);
            // The type of exception decides what becomes of the declaration: ERefusPlateforme
            // removes it and shows the platform's message, while ExReseau leaves it recorded for
            // another try.
            if (r.Statut == 400 || r.Statut == 409 || r.Statut == 422)
                throw ERefusPlateforme(QJsonDocument::fromJson(r.Corps).object().value(QStringLiteral("message")).toString());
            if (!r.Reussie())
                throw net::ExReseau(QStringLiteral("HTTP %1").arg(r.Statut));
        }});
    }

    int32_t FClient = 0;
    int32_t FService = 0;
    int32_t FBien = 0;
    qint64 FPiece = 0;
    int FNumero = 0;
};

TEST_F(EncaissementsFe, DeuxReglementsSurUneFactureDeposeeALaMain)
{
    // Without tax the invoice is exactly 100, while the payments add up to 110. The first is
    // declared in full for 60, and the second is cut to the 40 the file can still take.
    const qint64 e = Facture("100", false, nullptr, 0); // 100 due
    const int32_t flux = Flux(false);
    const qint64 a = Payer(e, "60");
    const qint64 b = Payer(e, "50");
    const QVector<TxDeclarationEncaissement> parts = TxEncaissementsFe::PourReglements({a, b});
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].Montant, M("60"));
    EXPECT_EQ(parts[1].Montant, M("40"));
    EXPECT_EQ(parts[0].IdFlux, flux);
    EXPECT_FALSE(parts[0].ParApi);
    EXPECT_EQ(parts[0].NumeroPiece, u"FA-0001");
    EXPECT_EQ(parts[0].DateReglement, J(2025, 3, 1));
    for (const TxDeclarationEncaissement& d : parts)
        EXPECT_TRUE(TxEncaissementsFe::Declarer(d));
    // Each declaration by hand adds the file's status 212 and validates its payment.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM FE_STATUTS WHERE ID_FLUX = ? AND CODE = 212 AND SOURCE = 'UTILISATEUR'"), {flux}), 2);
    EXPECT_EQ(TxFluxFactures::ResteAEncaisser(flux), M("0"));
    // The declared share is what counts, 40, not the 50 that were paid.
    EXPECT_EQ(TxEncaissementsFe::DeclareSurReglement(b), M("40"));
    EXPECT_EQ(Geste(a), u"PLATEFORME");
    EXPECT_TRUE(TxEncaissementsFe::PourReglements({a, b}).isEmpty());
    // PourReglements returns what can be declared and so is now empty; ADeclarer still returns a
    // row for each payment, with the reason. The first payment was declared whole. The second has
    // 10 left that the file has no room for, hence a different reason.
    const QVector<TxDeclarationEncaissement> toutes = TxEncaissementsFe::ADeclarer({a, b});
    ASSERT_EQ(toutes.size(), 2);
    EXPECT_EQ(toutes[0].Motif, u"Déjà déclaré à la plateforme.");
    EXPECT_EQ(toutes[0].Montant, M("60"));
    EXPECT_EQ(toutes[1].Motif, u"La facture FA-0001 est déjà déclarée encaissée en entier.");
    // The same part again: it is no longer there to declare.
    EXPECT_EQ(Refus([&] { TxEncaissementsFe::Declarer(parts[0]); }),
              QStringLiteral("L'encaissement du règlement %1 sur FA-0001 n'est plus à déclarer : il l'a déjà été, ou la facture ne l'attend "
                             "plus.")
                  .arg(Numero(a)));
}

TEST_F(EncaissementsFe, UnReglementDateDeDemainSeDeclareAujourdhui)
{
    const qint64 e = Facture("100");
    Flux(false);
    // A payment dated tomorrow would be refused as a future date, so the date to declare is
    // brought back to today.
    const qint64 r = Payer(e, "50", DateHeure::Aujourdhui() + 1);
    const QVector<TxDeclarationEncaissement> parts = TxEncaissementsFe::PourReglements({r});
    ASSERT_EQ(parts.size(), 1);
    EXPECT_EQ(parts[0].DateReglement, DateHeure::Aujourdhui());
}

TEST_F(EncaissementsFe, LaTvaSurLesDebitsNeDeclareRien)
{
    // The option is read when the receipts are worked out, so changing it after SetUp takes effect
    // at once. It applies to the whole company: both payments get the same reason, and no file is
    // attached to the rows.
    Ecrire(QStringLiteral("UPDATE SOCIETES SET OPTION_DEBITS = TRUE"));
    const qint64 e = Facture("100");
    Flux(false);
    const qint64 a = Payer(e, "50");
    const qint64 b = Payer(e, "20");
    EXPECT_TRUE(TxEncaissementsFe::PourReglements({a, b}).isEmpty());
    EXPECT_TRUE(TxEncaissementsFe::EnAttente().isEmpty());
    const QVector<TxDeclarationEncaissement> toutes = TxEncaissementsFe::ADeclarer({a, b});
    ASSERT_EQ(toutes.size(), 2);
    for (const TxDeclarationEncaissement& d : toutes) {
        EXPECT_EQ(d.Motif, u"Le dossier a opté pour la TVA sur les débits : aucun encaissement ne se déclare.");
        EXPECT_EQ(d.IdFlux, 0);
    }
}

TEST_F(EncaissementsFe, ChaquePartNonDeclarableDitPourquoi)
{
    // Each invoice stands for one reason, and each Flux call must follow its own invoice directly:
    // goods only, no file, a file rejected with 213, and a properly deposited one. The last
    // carries a deviation and a payment cancelled later.
    const qint64 marchandises = Facture("100", true);
    Flux(false);
    const qint64 sansFlux = Facture("100");
    const qint64 rejetee = Facture("100");
    Flux(true, 213);
    const qint64 deposee = Facture("100");
    Flux(false);
    const qint64 pm = Payer(marchandises, "10");
    const qint64 ps = Payer(sansFlux, "10");
    const qint64 pr = Payer(rejetee, "10");
    const qint64 ecart = Payer(deposee, "1", J(2025, 3, 1), QStringLiteral("ECART"));
    const qint64 annule = Payer(deposee, "10");
    Payer(0, "-10", J(2025, 3, 2), QStringLiteral("ANNULATION"));
    // The cancelling payment is linked afterwards by its nature, which works because the test has
    // a single one. The link is what marks the original as cancelled.
    Ecrire(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET ID_ANNULE = ? WHERE NATURE = 'ANNULATION'"), {Id64(annule)});
    const qint64 libre = Payer(0, "30", J(2025, 3, 3));
    const qint64 rembourse = Payer(0, "-5", J(2025, 3, 4), QStringLiteral("REMBOURSEMENT"));
    // The order here must match the expected messages below, as the rows are compared by position.
    const QVector<qint64> ids{pm, ps, pr, ecart, annule, libre, rembourse};
    const QVector<TxDeclarationEncaissement> toutes = TxEncaissementsFe::ADeclarer(ids);
    const QStringList attendus = {
        QStringLiteral("La facture FA-0001 ne porte que des marchandises : la TVA est due à la livraison, rien à déclarer."),
        QStringLiteral("La facture FA-0002 n'est pas encore déposée : son encaissement se déclarera après."),
        QStringLiteral("La facture FA-0003 a été refusée par la plateforme : son encaissement se déclarera quand elle sera déposée à "
                       "nouveau."),
        QStringLiteral("Un écart de règlement n'est pas de l'argent reçu : rien à déclarer."),
        QStringLiteral("Le règlement %1 est annulé : rien à déclarer.").arg(Numero(annule)),
        QStringLiteral("Le règlement %1 n'est posé sur aucune facture : il se déclarera quand son crédit sera posé sur une facture "
                       "déposée.")
            .arg(Numero(libre)),
        QStringLiteral("Un remboursement ou une annulation ne se déclare pas : seul l'argent reçu se déclare."),
    };
    ASSERT_EQ(toutes.size(), attendus.size());
    for (qsizetype i = 0; i < toutes.size(); ++i) {
        EXPECT_EQ(toutes[i].Motif, attendus[i]) << i;
        EXPECT_EQ(toutes[i].IdReglement, ids[i]) << i;
    }
    // An unallocated payment has no invoice to limit it, so its full amount is shown.
    EXPECT_EQ(toutes[5].Montant, M("30"));
    // The same payments give nothing to declare, and an empty list is accepted.
    EXPECT_TRUE(TxEncaissementsFe::PourReglements(ids).isEmpty());
    EXPECT_TRUE(TxEncaissementsFe::PourReglements({}).isEmpty());
}

TEST_F(EncaissementsFe, ParLaPlateformeLaDeclarationSEnregistreAvantDePartir)
{
    TxPairHttp pair;
    Brancher(pair);
    const qint64 e = Facture("100");
    const int32_t flux = Flux(true);
    const qint64 a = Payer(e, "60");
    const qint64 b = Payer(e, "50");

    // The peer is down: the part is kept, the payment validated, the user told.
    pair.Arreter();
    const QVector<TxDeclarationEncaissement> parts = TxEncaissementsFe::PourReglements({a});
    ASSERT_EQ(parts.size(), 1);
    EXPECT_TRUE(parts[0].ParApi);
    QString avis;
    // The result tells whether the platform has received it: false here, with a notice for the
    // user, while the row waits as A_ENVOYER and holds the error.
    EXPECT_FALSE(TxEncaissementsFe::Declarer(parts[0], &avis));
    EXPECT_TRUE(avis.contains(u"repartira")) << avis.toStdString();
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM FE_ENCAISSEMENTS WHERE ETAT = 'A_ENVOYER' AND ERREUR IS NOT NULL")), 1);
    EXPECT_EQ(Geste(a), u"PLATEFORME");
    // Pending counts as declared: nothing of it is offered again.
    EXPECT_TRUE(TxEncaissementsFe::PourReglements({a}).isEmpty());
    // Renvoyer counts what was really sent. It gives 0 while the peer is down, 1 once it is back,
    // then 0 because nothing is waiting any more.
    EXPECT_EQ(TxEncaissementsFe::Renvoyer(), 0);

    pair.Demarrer();
    EXPECT_EQ(TxEncaissementsFe::Renvoyer(), 1);
    EXPECT_EQ(TxEncaissementsFe::Renvoyer(), 0);
    // The failed attempts never reached the peer, so it has seen one request, and the receipt was
    // not sent twice.
    ASSERT_EQ(pair.NbRequetes(), 1);
    EXPECT_EQ(pair.Requetes()[0].Chemin, QStringLiteral("/factures/PF-%1/encaissements").arg(FPiece).toLatin1());
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM FE_ENCAISSEMENTS WHERE ETAT = 'ENVOYE' AND ENVOYE_LE IS NOT NULL")), 1);

    // The invoice is 120 with tax. After the 60 declared, 60 is left, so the second payment is
    // offered for its full 50.
    const QVector<TxDeclarationEncaissement> suite = TxEncaissementsFe::EnAttente();
    ASSERT_EQ(suite.size(), 1);
    EXPECT_EQ(suite[0].IdReglement, b);
    EXPECT_EQ(suite[0].Montant, M("50"));
    EXPECT_TRUE(TxEncaissementsFe::Declarer(suite[0]));
    EXPECT_EQ(pair.NbRequetes(), 2);
    // Through the platform, no status is added here.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM FE_STATUTS WHERE ID_FLUX = ?"), {flux}), 0);
}

TEST_F(EncaissementsFe, UnRefusDeLaPlateformeRetireLaDeclaration)
{
    TxPairHttp pair;
    Brancher(pair);
    const qint64 e = Facture("100");
    Flux(true);
    const qint64 a = Payer(e, "60");
    // 422 is a final refusal: the text of the answer becomes the message of the exception, and the
    // recorded row is taken away. The payment is then offered again, as if nothing had been
    // declared.
    pair.Repondre(422, R"({"message":"Encaissement refusé : facture soldée"})");
    const QVector<TxDeclarationEncaissement> parts = TxEncaissementsFe::PourReglements({a});
    ASSERT_EQ(parts.size(), 1);
    EXPECT_EQ(Refus([&] { TxEncaissementsFe::Declarer(parts[0]); }), u"Encaissement refusé : facture soldée");
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM FE_ENCAISSEMENTS")), 0);
    EXPECT_EQ(TxEncaissementsFe::PourReglements({a}).size(), 1);

    // Without any client of the platform the declaration waits too.
    TxFluxFactures::DefinirPort({});
    QString avis;
    // The part read before the refusal is still valid, since nothing of it remains recorded. With
    // no port it is kept as A_ENVOYER, just as when the network fails.
    EXPECT_FALSE(TxEncaissementsFe::Declarer(parts[0], &avis));
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM FE_ENCAISSEMENTS WHERE ETAT = 'A_ENVOYER'")), 1);
}

TEST_F(EncaissementsFe, LesStatutsEtLesEncaissementsSurPlateformeSontControles)
{
    qint64 piece = 0;
    Facture("100", false, &piece);
    // One file by hand, FA-0001, and one through the platform, FA-0002: some refusals depend on
    // which of the two is used.
    const int32_t main = Flux(false);
    Facture("100");
    const int32_t api = Flux(true);
    struct Cas {
        std::function<void()> Appel;
        QString Message;
    };
    // A reason made of one space counts as missing. The last case goes one cent over the 120.00
    // left with tax, to show that the limit is exact.
    const Cas cas[] = {
        {[&] { TxFluxFactures::AjouterStatut(main, 299, {}, {}, {}, {}); }, QStringLiteral("Statut inconnu : 299.")},
        {[&] { TxFluxFactures::AjouterStatut(main, 212, {}, {}, {}, {}); }, QStringLiteral("Encaissée : le montant encaissé est demandé.")},
        {[&] { TxFluxFactures::AjouterStatut(main, 213, {}, QStringLiteral(" "), {}, {}); },
         QStringLiteral("Rejetée : le motif est demandé.")},
        {[&] { TxFluxFactures::EncaisserSurPlateforme(main, M("10"), J(2025, 1, 1)); },
         QStringLiteral("Cette facture n'a pas été remise à la plateforme : son encaissement se saisit ici.")},
        {[&] { TxFluxFactures::EncaisserSurPlateforme(api, M("0"), J(2025, 1, 1)); }, QStringLiteral("Le montant encaissé est demandé.")},
        {[&] { TxFluxFactures::EncaisserSurPlateforme(api, M("10"), DateHeure::Aujourdhui() + 1); },
         QStringLiteral("La date du paiement ne peut pas être dans le futur.")},
        {[&] { TxFluxFactures::EncaisserSurPlateforme(api, M("120.01"), J(2025, 1, 1)); },
         QStringLiteral("120,01 € dépasse ce qui reste à encaisser sur la facture FA-0002 : 120,00 €.")},
    };
    for (const Cas& k : cas)
        EXPECT_EQ(Refus(k.Appel), k.Message);
    // A refused call must leave no status behind, or the balances checked below would be wrong.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM FE_STATUTS")), 0);
    // A 212 with an amount lowers what is left, 120 - 20 = 100. A 212 without one means paid in
    // full, so the rest drops to 0 whatever was counted before.
    Ecrire(QStringLiteral("INSERT INTO FE_STATUTS (ID_FLUX, CODE, MONTANT) VALUES (?, 212, 20)"), {main});
    EXPECT_EQ(TxFluxFactures::ResteAEncaisser(main), M("100"));
    Ecrire(QStringLiteral("INSERT INTO FE_STATUTS (ID_FLUX, CODE) VALUES (?, 212)"), {main});
    EXPECT_EQ(TxFluxFactures::ResteAEncaisser(main), M("0"));
    EXPECT_EQ(TxFluxFactures::Dernier(piece).Id, main);
    // An unknown document gives an empty file with identifier 0 rather than an error.
    EXPECT_EQ(TxFluxFactures::Dernier(4242).Id, 0);
}

// The schema's view of the receipts still to declare gives the rows of
// EnAttente, part for part and amount for amount.
TEST_F(EncaissementsFe, LaVueDesEncaissementsADeclarerSuitEnAttente)
{
    // Reads the view into the same type as EnAttente, so both sides go through one formatting
    // function. The column order of the query and the field indexes below must change together.
    const auto vue = [] {
        QVector<TxDeclarationEncaissement> r;
        auto q = Connexion().Requete(QStringLiteral(
            "SELECT ID_REGLEMENT, ID_ECHEANCE, ID_PIECE, ID_FLUX, MONTANT, DATE_REGLEMENT, PAR_API, NUMERO_REGLEMENT, NUMERO_PIECE, "
            "NOM_CLIENT, ID_AFFECTATION FROM V_FE_ENCAISSEMENTS_A_DECLARER ORDER BY ID_AFFECTATION"));
        for (bool ok = q->Ouvrir(); ok; ok = q->Suivant()) {
            TxDeclarationEncaissement d;
            d.IdReglement = q->Champ(0).Entier64();
            d.IdEcheance = q->Champ(1).Entier64();
            d.IdPiece = q->Champ(2).Entier64();
            d.IdFlux = q->Champ(3).Entier();
            d.Montant = q->Champ(4).Devise();
            d.DateReglement = q->Champ(5).Date();
            d.ParApi = q->Champ(6).Entier() == 1;
            d.NumeroReglement = Rogner(q->Champ(7).Texte());
            d.NumeroPiece = Rogner(q->Champ(8).Texte());
            d.Client = Rogner(q->Champ(9).Texte());
            // The allocation has no field in the type, so it is checked here; it must point to a
            // real row.
            EXPECT_GT(q->Champ(10).Entier64(), 0);
            r.push_back(d);
        }
        return r;
    };
    const auto texte = [](const QVector<TxDeclarationEncaissement>& parts) {
        QStringList t;
        for (const TxDeclarationEncaissement& d : parts)
            t << QStringLiteral("%1/%2 piece %3 flux %4 : %5 le %6 %7 %8 %9 %10")
                     .arg(d.IdReglement)
                     .arg(d.IdEcheance)
                     .arg(d.IdPiece)
                     .arg(d.IdFlux)
                     .arg(d.Montant.Texte(), d.DateReglement.VersDate().toString(Qt::ISODate), d.ParApi ? u"api" : u"main",
                          d.NumeroReglement, d.NumeroPiece, d.Client);
        // The view is ordered by allocation and EnAttente has an order of its own. Sorting the
        // texts compares the contents alone.
        t.sort();
        return t;
    };
    // Equality is not enough, because two empty lists are equal as well. The expected count makes
    // sure that the parts meant to be there are there.
    const auto comparer = [&](const char* etape, qsizetype attendues) {
        const QStringList calcule = texte(TxEncaissementsFe::EnAttente());
        EXPECT_EQ(texte(vue()), calcule) << etape;
        EXPECT_EQ(calcule.size(), attendues) << etape;
    };

    // Two payments share what is left on one file; the second gets the rest.
    const qint64 main = Facture("100", false, nullptr, 0);
    Flux(false);
    // The file takes 60 from the first payment and 40 of the second's 50: two parts.
    Payer(main, "60");
    Payer(main, "50", J(2025, 3, 2));
    // Through the platform, a payment dated tomorrow, a platform 212 of 30.
    const qint64 api = Facture("100");
    const int32_t fluxApi = Flux(true);
    Payer(api, "70", DateHeure::Aujourdhui() + 1);
    Payer(api, "40", J(2025, 2, 1));
    // The platform's 212 leaves 120 - 30 = 90 for payments of 70 and 40. Both still get a part,
    // one of them reduced, which brings the total to four.
    Ecrire(QStringLiteral("INSERT INTO FE_STATUTS (ID_FLUX, CODE, MONTANT, SOURCE) VALUES (?, 212, 30, 'PLATEFORME')"), {fluxApi});
    // None of these is to declare: goods only, not issued, rejected, a
    // deviation, a cancelled payment, a file only issued, a 212 without amount.
    const qint64 biens = Facture("100", true);
    Flux(false);
    Payer(biens, "10");
    Payer(Facture("100"), "10");
    const qint64 rejetee = Facture("100");
    Flux(true, 213);
    Payer(rejetee, "10");
    const qint64 deposee = Facture("100");
    Flux(false);
    Payer(deposee, "1", J(2025, 3, 1), QStringLiteral("ECART"));
    const qint64 annule = Payer(deposee, "10");
    Payer(0, "-10", J(2025, 3, 2), QStringLiteral("ANNULATION"));
    Ecrire(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET ID_ANNULE = ? WHERE NATURE = 'ANNULATION'"), {Id64(annule)});
    const qint64 emise = Facture("100");
    // Written directly because Flux would add a deposit date or a platform identifier. This file
    // has neither, so it does not count as deposited.
    Ecrire(QStringLiteral("INSERT INTO FE_FLUX (ID_PIECE, SENS, PLATEFORME) VALUES (?, 'EMIS', 'PDP')"), {Id64(FPiece)});
    Payer(emise, "10");
    const qint64 soldee = Facture("100");
    const int32_t fluxSolde = Flux(false);
    // A 212 without an amount closes the file, so the payment of 10 finds nothing left to cover.
    Ecrire(QStringLiteral("INSERT INTO FE_STATUTS (ID_FLUX, CODE, SOURCE) VALUES (?, 212, 'PLATEFORME')"), {fluxSolde});
    Payer(soldee, "10");
    comparer("départ", 4);

    // A part declared by hand leaves the rest of its payment and of the file.
    const QVector<TxDeclarationEncaissement> avant = TxEncaissementsFe::EnAttente();
    ASSERT_FALSE(avant.isEmpty());
    TxDeclarationEncaissement partielle = avant[0];
    partielle.Montant = M("25");
    // Inserted directly, since Declarer would take the whole part. With 25 recorded, the rest of
    // the same part is still to declare, so the count stays at four while one amount drops.
    Ecrire(QStringLiteral("INSERT INTO FE_ENCAISSEMENTS (ID_REGLEMENT, ID_ECHEANCE, ID_FLUX, MONTANT, DATE_REGLEMENT, SOURCE) "
                          "VALUES (?, ?, ?, 25, DATE '2025-03-01', 'UTILISATEUR')"),
           {Id64(partielle.IdReglement), Id64(partielle.IdEcheance), partielle.IdFlux});
    comparer("après une part déclarée", 4);
    // No port is set in this test, so the platform's parts are recorded as waiting. Waiting counts
    // as declared, which is why nothing is left afterwards.
    for (const TxDeclarationEncaissement& d : TxEncaissementsFe::EnAttente())
        TxEncaissementsFe::Declarer(d);
    comparer("tout déclaré", 0);

    Ecrire(QStringLiteral("DELETE FROM FE_ENCAISSEMENTS"));
    // Declarations by hand also added a 212 to their file, so both tables must be cleared to get
    // the four parts back. The platform's own statuses stay, as they belong to the starting
    // situation.
    Ecrire(QStringLiteral("DELETE FROM FE_STATUTS WHERE SOURCE = 'UTILISATEUR'"));
    comparer("déclarations retirées", 4);
    Ecrire(QStringLiteral("UPDATE SOCIETES SET OPTION_DEBITS = TRUE"));
    // The view must apply the company's option too, and not just the amounts: it empties while
    // payments and files are unchanged.
    comparer("TVA sur les débits", 0);
}

} // namespace
