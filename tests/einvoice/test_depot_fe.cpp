// The deposit list on a real dossier: each line's next step and whether it
// can be ticked, the actions recomputing their line, a hand-over that fails
// right after the issue, and the SELECT of the e-invoice list.
#include "core/Connexion.h"
#include "einvoice/DepotFe.h"
#include "einvoice/Plateformes.h"
#include "tests/einvoice/DossierFe.h"
#include "tests/einvoice/ServiceJetons.h"

using namespace zov;
using namespace zov::test;

namespace {

// Each test runs on a dossier of its own base class plus a local service standing in for the
// platform. Plateforme picks the way of depositing, Facture gives a validated invoice not yet
// issued, and the answers of the service are set with RepondreA before the call that needs them.
class DepotFe : public DossierFe {
protected:
    void SetUp() override
    {
        DossierFe::SetUp();
        // Set after the base class has prepared the dossier and cleared before it takes it down,
        // so the redirected address doesn't outlive the test.
        DefinirAdresseApiSuperPdp(FService.Pair().Adresse());
    }
    void TearDown() override
    {
        DefinirAdresseApiSuperPdp(QString());
        DossierFe::TearDown();
    }
    qint64 Facture()
    {
        TxPieceVente p = Nouvelle("FACCLI", FClientFr);
        p.Lignes = {Ligne(FPneu, 2, "50.00", "T20", "Pce")};
        return Valider(p);
    }
    void Plateforme(const char* code, bool aLaMain = false)
    {
        // Reads the settings before changing them, so those not set here are kept. DepotALaMain is
        // written each time: calling it again without the argument turns depositing by hand off.
        TxReglagesPlateforme r = TxPlateformes::Lire();
        r.Code = QLatin1String(code);
        r.ClientId = FService.ClientId;
        r.Secret = FService.Secret;
        r.DepotALaMain = aLaMain;
        TxPlateformes::Enregistrer(r);
    }
    // Returns the message of a refusal, or an empty string if nothing was thrown. Only EZov is
    // caught; another exception goes through and fails the test.
    static QString Refus(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const EZov& e) {
            return e.Message();
        }
        return {};
    }

    TxAutoriteEssai FAutorite;
    TxServiceJetons FService;
};

} // namespace

TEST_F(DepotFe, ChaqueLigneDitSaProchaineEtape)
{
    // Neither of these types belongs in the deposit list.
    EXPECT_TRUE(PiecesADeposer({QStringLiteral("DEVCLI"), QStringLiteral("FACFOU")}).isEmpty());
    const qint64 id = Facture();
    Connexion().DansTransaction([&] {
        // A fixed number and index make the expected label predictable: 1234 with index 2 is shown
        // as 1234.02.
        Connexion().Executer(QStringLiteral("UPDATE PIECES_VENTE SET NUMERO = '1234', INDICE = 2 WHERE ID_PIECE = ?"), {id});
    });
    // 987654 is the id of no document and must simply be left out of the result. On an empty list
    // value(0) gives a default line instead of crashing, and the size check that follows stops the
    // test.
    TxPieceDepot l = LignesDepot({id, 987654}).value(0);
    ASSERT_EQ(LignesDepot({id, 987654}).size(), 1);
    EXPECT_EQ(l.Numero, QStringLiteral("1234.02"));
    EXPECT_EQ(l.Action, TxActionDepot::adEmettre);
    EXPECT_EQ(l.Etat, QStringLiteral("Pas encore émise"));
    EXPECT_TRUE(l.Cochable());

    // Issued for the API, then the dossier deposits by hand: to mark.
    Plateforme("SUPERPDP");
    // The step goes from issuing to sending; the returned id is kept to check that later steps
    // work on this same issue.
    const int32_t flux = TxFluxFactures::Emettre(id, TxFormatFacture::ffCII, QStringLiteral("SUPERPDP"));
    EXPECT_EQ(LigneDepot(id).Action, TxActionDepot::adEnvoyer);
    // Nothing changes on the invoice, only the setting of the dossier, and the step becomes
    // marking by hand. The action is worked out from the settings at reading time.
    Plateforme("SUPERPDP", true);
    l = LigneDepot(id);
    EXPECT_EQ(l.Action, TxActionDepot::adMarquer);
    EXPECT_EQ(l.IdFlux, flux);

    // Handed over: nothing to tick until the statuses say deposited.
    Plateforme("SUPERPDP");
    EXPECT_EQ(Refus([&] { MarquerDeposee(id, DateHeure::Depuis(2026, 3, 20)); }),
              QStringLiteral("1234.02 n'est pas à marquer déposée : %1.").arg(LigneDepot(id).Etat));
    // The invoice was already issued, so depositing hands over the existing issue and returns the
    // same id, rather than creating a second one.
    FService.Pair().RepondreA("/v1.beta/invoices", 201, R"({"id":77})");
    EXPECT_EQ(DeposerParApi(id, TxFormatFacture::ffCII), flux);
    l = LignesDepot({id}).value(0);
    EXPECT_EQ(l.Action, TxActionDepot::adAucune);
    EXPECT_FALSE(l.Cochable());
    EXPECT_EQ(l.Bloque, QStringLiteral("La plateforme ne l'a pas encore déposée : « Relever les statuts » dira quand."));
    // Acceptance by the service wasn't enough; status 200 is what makes the invoice deposited,
    // with the date of the status.
    TxFluxFactures::AjouterStatut(flux, 200, DateHeure::Depuis(2026, 3, 20), {}, {}, QStringLiteral("PLATEFORME"));
    l = LignesDepot({id}).value(0);
    EXPECT_TRUE(l.Deposee);
    EXPECT_EQ(l.Etat, QStringLiteral("Déposée le 20/03/2026"));
}

TEST_F(DepotFe, UneRemiseManqueeLaisseLaFactureEmise)
{
    const qint64 id = Facture();
    Plateforme("SUPERPDP");
    // The failure comes after the issue, which must not be undone: the step is then sending, so
    // the next deposit only has to hand it over again.
    FService.Pair().RepondreA("/v1.beta/invoices", 503, R"({"message":"maintenance"})");
    const QString m = Refus([&] { DeposerParApi(id, TxFormatFacture::ffCII); });
    const QString numero = LigneDepot(id).Numero;
    // Only the beginning and end of the message are fixed; between the brackets stands the reason
    // of the failure.
    EXPECT_TRUE(m.startsWith(QStringLiteral("%1 est émise, mais pas remise à SUPER PDP (").arg(numero))) << m.toStdString();
    EXPECT_TRUE(m.endsWith(QStringLiteral(") : elle repartira au prochain dépôt.")));
    EXPECT_EQ(LigneDepot(id).Action, TxActionDepot::adEnvoyer);

    // The portal: a dossier that deposits by hand issues and marks.
    Plateforme("MANUEL");
    // A dossier set to deposit by hand is refused the API outright and pointed to the portal.
    EXPECT_EQ(Refus([&] { DeposerParApi(id, TxFormatFacture::ffCII); }),
              QStringLiteral("Le dossier dépose ses factures à la main : émettez-les pour le portail de la plateforme."));
    const qint64 autre = Facture();
    const int32_t flux = EmettrePourPortail(autre, TxFormatFacture::ffUBL);
    // Issuing twice is harmless: the second call returns the first issue.
    EXPECT_EQ(EmettrePourPortail(autre, TxFormatFacture::ffUBL), flux);
    MarquerDeposee(autre, DateHeure::Depuis(2026, 3, 21));
    // LigneDepot refuses an invoice already deposited, whereas LignesDepot still returns it, which
    // is how its number is read here.
    EXPECT_EQ(Refus([&] { LigneDepot(autre); }), QStringLiteral("%1 est déjà déposée.").arg(LignesDepot({autre}).value(0).Numero));

    // Both forms of the query must run and give 15 columns, the count the list relies on when
    // another SELECT is joined to it. Of the two invoices only the second was deposited, hence one
    // row.
    for (bool deposees : {true, false}) {
        auto q = Connexion().Requete(SqlFacturesElectroniques(deposees));
        int n = 0;
        for (bool l = q->Ouvrir(); l && !q->Eof(); l = q->Suivant())
            ++n;
        EXPECT_EQ(q->NbChamps(), 15);
        if (deposees)
            EXPECT_EQ(n, 1);
    }
}

TEST_F(DepotFe, LesEncaissementsADeclarerSeJoignentALaListe)
{
    TxPieceVente p = Nouvelle("FACCLI", FClientFr);
    // Labour, not goods: 2 × 50.00 is 100.00 before VAT and 120.00 with it, so the payment of 40
    // below is a partial one.
    p.Lignes = {Ligne(FMainOeuvre, 2, "50.00", "T20", "H")};
    const qint64 piece = Valider(p);
    Plateforme("MANUEL");
    // Issued and marked deposited first, so that the invoice itself is in the list of deposited
    // ones that the payments join.
    EmettrePourPortail(piece, TxFormatFacture::ffCII);
    MarquerDeposee(piece, DateHeure::Depuis(2026, 3, 21));
    const qint64 echeance = Connexion().ScalaireInt64(QStringLiteral("SELECT FIRST 1 ID_ECHEANCE FROM PIECES_VENTE_ECHEANCES WHERE ID_PIECE = ?"),
                                                      {QVariant::fromValue<qlonglong>(piece)}, 0);
    const qint64 reglement = Inserer(QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT) "
                                                    "VALUES ('RC-9', 'ENCAISSEMENT', ?, DATE '2026-03-25', 40) RETURNING ID_REGLEMENT"),
                                     {FClientFr});
    // The allocation is what ties the payment to an instalment, and through it to the invoice
    // named in the status text.
    const qint64 part = Inserer(QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS_AFFECTATIONS (ID_REGLEMENT, ID_ECHEANCE, MONTANT) "
                                               "VALUES (?, ?, 40) RETURNING ID_AFFECTATION"),
                                {QVariant::fromValue<qlonglong>(reglement), QVariant::fromValue<qlonglong>(echeance)});
    const QString numero = LignesDepot({piece}).value(0).Numero;

    // UNION ALL needs the same number of columns on both sides, so a column added to one SELECT
    // must be added to the other. Sorting on the first column puts the payment before the invoice,
    // as its ID is negative.
    auto q = Connexion().Requete(SqlFacturesElectroniques(true) + QStringLiteral(" UNION ALL ") + SqlEncaissementsADeclarer()
                                 + QStringLiteral(" ORDER BY 1"));
    ASSERT_TRUE(q->Ouvrir());
    EXPECT_EQ(q->NbChamps(), 15);
    // A payment row carries the allocation's id with a minus sign, which keeps it apart from the
    // positive document ids in the same column.
    EXPECT_EQ(q->Champ(QStringLiteral("ID")).Entier64(), -part);
    EXPECT_EQ(q->Champ(QStringLiteral("NUMERO")).Texte(), QStringLiteral("RC-9"));
    EXPECT_EQ(q->Champ(QStringLiteral("TYPE_LIB")).Texte(), QStringLiteral("Encaissement"));
    EXPECT_EQ(q->Champ(QStringLiteral("DATE_PIECE")).Date(), DateHeure::Depuis(2026, 3, 25));
    EXPECT_EQ(q->Champ(QStringLiteral("TOTAL_TTC")).Devise(), Monnaie(40));
    EXPECT_EQ(q->Champ(QStringLiteral("ETAT_FE")).Texte(), QStringLiteral("Encaissement de %1 à déclarer").arg(numero));
    EXPECT_EQ(q->Champ(QStringLiteral("PLATEFORME_FE")).Texte(), QStringLiteral("Dépôt à la main"));
    EXPECT_TRUE(q->Champ(QStringLiteral("STATUT_FE")).EstNull());
    ASSERT_TRUE(q->Suivant());
    EXPECT_EQ(q->Champ(QStringLiteral("ID")).Entier64(), piece);
    // Exactly two rows: the allocation appears once and the invoice isn't repeated because of its
    // payment.
    EXPECT_FALSE(q->Suivant());
}
