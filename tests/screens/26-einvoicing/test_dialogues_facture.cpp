// The check at the platform, the status entered by hand and the receipt
// declared, on their real dialogs, the platform played by the TLS peer.
#include "core/Connexion.h"
#include "einvoice/EvenementsFe.h"
#include "einvoice/FluxFacture.h"
#include "screens/26-einvoicing/FactureElectronique.h"
#include "tests/screens/26-einvoicing/EssaiFe.h"
#include "tests/support/Texte.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Runs the dialogs for checking, entering a status and declaring a receipt, with a scripted user
// and a scripted platform. A test queues the peer's replies with RepondreA and puts one handler
// per expected dialog in FSuite, in the order they open, then calls the function and checks its
// result, the texts kept in FVus and the rows written. Replies and handlers have to be in place
// before the call, since the dialogs run inside it. Remise gives the receipt tests an invoice
// already sent, and Statuts counts what was recorded for a file.
class DialoguesFe : public EssaiFe {
protected:
    int32_t Remise(const char* type = "FACCLI")
    {
        Plateforme("SUPERPDP");
        const qint64 id = Facture(type);
        const int32_t f = TxFluxFactures::Emettre(id, TxFormatFacture::ffCII, QStringLiteral("SUPERPDP"));
        // The upload's reply must be registered before Envoyer, which makes the request at once.
        FService.Pair().RepondreA("/v1.beta/invoices", 201, R"({"id":4242})");
        TxFluxFactures::Envoyer(f);
        return f;
    }
    // The filter is pasted as is after the bound id, so it has to be a literal from the test
    // beginning with AND; the empty default counts every status of the file. A count is never
    // negative, so -1 cannot pass for a result.
    int Statuts(int32_t flux, const char* filtre = "")
    {
        return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM FE_STATUTS WHERE ID_FLUX = ? ") + QLatin1String(filtre),
                                          {flux}, -1);
    }
};

TEST(EchecsFe, ChaqueEchecDitOuLeCorriger)
{
    struct Cas {
        const char* Echec;
        const char* Ligne;
    };
    // A message that says "mandatory" or "obligatoire", or shows an empty schemeID, becomes "Il
    // manque"; BT-10 under a rule code becomes a refusal of the value present. With BR-CO-10 alone
    // or the unknown BT-999, the platform's own words are kept, trimmed, with the code repeated at
    // the end.
    const Cas cas[] = {
        {"Le champ BT-44 est mandatory",
         "• Il manque le nom du client. À renseigner : fiche du client, adresse de facturation. (donnée BT-44)"},
        {"[BR-FR-12] BT-10 invalide",
         "• la référence de l'acheteur (numéro d'engagement) : la plateforme refuse ce qui y est. À renseigner : Réf. client de "
         "la facture. (BR-FR-12, donnée BT-10)"},
        {"Élément BT-1 obligatoire", "• Il manque le numéro de la facture. (donnée BT-1)"},
        {"cbc:ID BT-49 schemeID=\"\"",
         "• Il manque l'adresse de facturation électronique du client. À renseigner : fiche du client, onglet Adresses de "
         "facturation électronique (l'adresse par défaut). (donnée BT-49)"},
        {"  [BR-CO-10] Somme des lignes incorrecte ", "• [BR-CO-10] Somme des lignes incorrecte (BR-CO-10)"},
        {"BT-999 inconnu", "• BT-999 inconnu (donnée BT-999)"},
        {"  Erreur de schéma  ", "• Erreur de schéma"},
    };
    QStringList echecs, lignes;
    for (const Cas& c : cas) {
        EXPECT_EQ(TexteEchecs({U(c.Echec)}), U(c.Ligne));
        echecs << U(c.Echec);
        lignes << U(c.Ligne);
    }
    // Several failures keep their order, joined by CRLF with none after the last.
    EXPECT_EQ(TexteEchecs(echecs), lignes.join(U("\r\n")));
    QString ou;
    EXPECT_EQ(RubriqueBt(37, ou), U("l'adresse postale de votre société"));
    EXPECT_EQ(ou, U("Administration ▸ Renseignements généraux"));
    // The place found for 37 is still in ou here, so an unknown number has to clear it as well as
    // return an empty name.
    EXPECT_TRUE(RubriqueBt(39, ou).isEmpty());
    EXPECT_TRUE(ou.isEmpty());
}

TEST_F(DialoguesFe, LeControleChezLaPlateforme)
{
    const qint64 id = Facture();
    const TxPreparationFacture prep = TxFluxFactures::Preparer(id);
    // By hand: nothing checked, nobody called.
    xControlerChezPlateforme(id, prep, TxFormatFacture::ffCII);
    EXPECT_TRUE(FVus.isEmpty());
    // Neither counter can be negative, so a zero sum proves both are zero.
    EXPECT_EQ(FService.NbApi() + FService.Pair().NbRequetes(), 0);

    Plateforme("SUPERPDP");
    FService.Pair().RepondreA("/v1.beta/validation_reports", 200, R"({"data":[{"is_valid":true}]})");
    xControlerChezPlateforme(id, prep, TxFormatFacture::ffUBL);
    EXPECT_TRUE(Vu("SUPER PDP a contrôlé le fichier : il est valide. Rien n'a été envoyé.")) << Vus().toStdString();
    // Registering the same path again replaces the valid report. The message sits two levels down,
    // in the failures of a subreport, and has to come out as the same bullet TexteEchecs gives.
    FService.Pair().RepondreA("/v1.beta/validation_reports", 200,
                              R"({"data":[{"is_valid":false,"subreports":[{"failures":[{"message":"Le champ BT-44 est mandatory"}]}]}]})");
    xControlerChezPlateforme(id, prep, TxFormatFacture::ffCII);
    EXPECT_TRUE(Vu("SUPER PDP a contrôlé la facture : elle la refuserait.\r\n\r\n• Il manque le nom du client.")) << Vus().toStdString();
    // Checking is not issuing: after three calls the document still has no file.
    EXPECT_TRUE(TxFluxFactures::DuDocument(id).isEmpty());
}

TEST_F(DialoguesFe, UnStatutSaisiALaMain)
{
    Plateforme("MANUEL");
    const qint64 id = Facture();
    const int32_t f = TxFluxFactures::Emettre(id, TxFormatFacture::ffCII, QStringLiteral("MANUEL"));
    QStringList codes;
    QString defaut;
    // The default is read before the handler changes the list, otherwise it would read back 205.
    // The locals captured by reference outlive the dialog, which closes before xAjouterStatut
    // returns.
    FSuite = {[&](QDialog* d) {
        auto* l = Ctl<TZov_ListeDeroulante>(d, "LsStatut");
        for (int i = 0; i < l->NbElements(); ++i)
            codes << l->Element(i).Code;
        defaut = l->Valeur();
        l->SetValeur(U("205"));
        Ctl<TZov_Date>(d, "DtLe")->SetValeur(DateHeure::Depuis(2026, 3, 20));
        return int(mrOk);
    }};
    EXPECT_TRUE(xAjouterStatut(TxFluxFactures::Lire(f)));
    QStringList attendus;
    // The fourteen codes from 200 to 213, in rising order and without a gap.
    for (int c = 200; c <= 213; ++c)
        attendus << QString::number(c);
    EXPECT_EQ(codes, attendus);
    EXPECT_EQ(defaut, U("200"));
    // Another day: at noon.
    EXPECT_EQ(Statuts(f, "AND CODE = 205 AND DATE_STATUT = TIMESTAMP '2026-03-20 12:00:00' AND SOURCE = 'UTILISATEUR'"), 1);

    // Deposited: 212 by default; refusals in an error box, nothing written.
    Connexion().DansTransaction([&] {
        TxFluxFactures::AjouterStatut(f, 200, DateHeure::Depuis(2026, 3, 21, 9), {}, {}, QStringLiteral("UTILISATEUR"));
    });
    struct Cas {
        const char* Code;
        double Montant;
    };
    // The handler fills in nothing but the code and a zero amount, which is not enough for 212,
    // 210 or 213.
    for (const Cas& c : {Cas{"212", 0}, Cas{"210", 0}, Cas{"213", 0}}) {
        SCOPED_TRACE(c.Code);
        const int avant = Statuts(f);
        FVus.clear();
        FSuite = {[&](QDialog* d) {
                      defaut = Ctl<TZov_ListeDeroulante>(d, "LsStatut")->Valeur();
                      Ctl<TZov_ListeDeroulante>(d, "LsStatut")->SetValeur(U(c.Code));
                      Ctl<TZov_Nombre>(d, "NbMontant")->SetValeur(c.Montant);
                      return int(mrOk);
                  },
                  Clic("OK")};
        EXPECT_FALSE(xAjouterStatut(TxFluxFactures::Lire(f)));
        EXPECT_EQ(defaut, U("212"));
        // The entry dialog and the error box: after a refusal the entry is not offered again, and
        // the call returns false.
        EXPECT_EQ(FVus.size(), 2);
        EXPECT_EQ(Statuts(f), avant);
    }
}

TEST_F(DialoguesFe, UnEncaissementDeclareSurLeReste)
{
    const int32_t f = Remise();
    const TxFluxFacture flux = TxFluxFactures::Lire(f);
    // The amounts below are worked out from 120, so the test stops here if the invoice has another
    // total.
    ASSERT_EQ(TxFluxFactures::ResteAEncaisser(f), Monnaie(120));
    const TxReglagesPlateforme r = TxPlateformes::Lire();

    // One cent above the rest: refused, nothing sent.
    FSuite = {[](QDialog* d) {
                  Ctl<TZov_Nombre>(d, "NbMontant")->SetValeur(120.01);
                  return int(mrOk);
              },
              Clic("OK")};
    EXPECT_FALSE(xEncaisserFacture(flux, r));
    EXPECT_TRUE(Vu("Reste à encaisser : 120,00.")) << Vus().toStdString();
    EXPECT_TRUE(Vu("Le montant reçu doit être positif, et au plus ce qui reste à encaisser : 120,00."));
    // Taken after the refused attempt, so that any request counted beyond it belongs to the second
    // one.
    const int apres = FService.Pair().NbRequetes();

    // The rest itself: declared; the status reading fails, so the warning.
    FService.Pair().RepondreA("/v1.beta/invoice_events", 201, R"({"id":71})");
    // The question mark sets the reading, which carries a query, apart from the declaration posted
    // to the same path; one can then fail while the other succeeds.
    FService.Pair().RepondreA("/v1.beta/invoice_events?", 503, R"({"message":"maintenance"})");
    FVus.clear();
    // The amount is left untouched: the dialog already proposes the whole rest, as the 120,00 in
    // the confirmation shows.
    FSuite = {Clic("Continuer…"), Clic("Oui"), Clic("OK")};
    // True although the reading failed, because the declaration itself was accepted; hence the
    // warning not to declare it a second time.
    EXPECT_TRUE(xEncaisserFacture(flux, r));
    EXPECT_GT(FService.Pair().NbRequetes(), apres);
    ASSERT_EQ(FVus.size(), 3) << Vus().toStdString();
    EXPECT_TRUE(FVus[1].contains(U("Déclarer à SUPER PDP 120,00 encaissés le ")));
    EXPECT_TRUE(FVus[1].contains(U("\r\n\r\nPar taux : ")));
    EXPECT_TRUE(FVus[1].contains(U("\r\nIl restera 0,00 à encaisser.")));
    EXPECT_TRUE(FVus[2].contains(U("Ne le déclarez pas une seconde fois.")));
}

TEST_F(DialoguesFe, DesReglementsAffectesPassentParLeLot)
{
    const int32_t f = Remise();
    const TxFluxFacture flux = TxFluxFactures::Lire(f);
    const qint64 echeance = Connexion().ScalaireInt64(
        QStringLiteral("SELECT FIRST 1 ID_ECHEANCE FROM PIECES_VENTE_ECHEANCES WHERE ID_PIECE = ?"),
        {QVariant::fromValue<qlonglong>(flux.IdPiece)}, 0);
    // The payment must exist before its allocation, which needs the returned id. Of the 120 due,
    // 40 are allocated to the invoice's due date, and that is enough to change the path taken.
    const qint64 reglement = Inserer(QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT) "
                                                    "VALUES ('RC-9', 'ENCAISSEMENT', ?, DATE '2026-03-25', 40) RETURNING ID_REGLEMENT"),
                                     {FClientFr});
    Inserer(QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS_AFFECTATIONS (ID_REGLEMENT, ID_ECHEANCE, MONTANT) VALUES (?, ?, 40) "
                           "RETURNING ID_AFFECTATION"),
            {QVariant::fromValue<qlonglong>(reglement), QVariant::fromValue<qlonglong>(echeance)});
    QString titre;
    // The handler notes which dialog opened and cancels it, so nothing is declared and the call
    // returns false.
    FSuite = {[&](QDialog* d) {
        titre = d->windowTitle();
        return int(mrCancel);
    }};
    EXPECT_FALSE(xEncaisserFacture(flux, TxPlateformes::Lire()));
    EXPECT_EQ(titre, U("Facture électronique en lot")) << Vus().toStdString();
    // The single receipt dialog must not have appeared, even briefly, before the batch one.
    EXPECT_FALSE(Vu("Encaissement de "));
}

} // namespace
