// The third party of a document in the editor, its address blocks and
// conditions, and the merged addresses, conditions and note page, on the
// real widgets and an embedded dossier.
#include "data/catalogue/Depots.h"
#include "data/documents/ChargementPiece.h"
#include "data/reference/Clients.h"
#include "tests/support/Outils.h"
#include "tests/ui/editor/EditeurDeTest.h"
#include "ui/editor/PiecesEnAttente.h"
#include "ui/editor/ReglesTiers.h"
#include "ui/forms/Feuille.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/Sections.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

using namespace zov;
using namespace zov::test;

namespace {

TEST(ReglesTiers, PropositionsDUneRecherche)
{
    QVector<TxLigneChoix> lignes;
    for (int i = 0; i < 60; ++i) {
        TxLigneChoix l;
        l.Id = i + 1;
        l.Code = QStringLiteral("GL%1").arg(i, 2, 10, QLatin1Char('0'));
        l.Libelle = QStringLiteral("Garage %1").arg(i);
        l.Detail = i % 2 ? QStringLiteral("Paris") : QString();
        lignes << l;
    }
    lignes[30].Code = QStringLiteral("GL");
    // Fifty at most; the code typed in any case goes first, the others keep their order.
    QVector<TxCodeLibelle> p = PropositionsTiers(lignes, QStringLiteral(" gl "));
    ASSERT_EQ(p.size(), 50);
    EXPECT_EQ(p[0].Code, QStringLiteral("GL"));
    EXPECT_EQ(p[0].Donnee, 31);
    EXPECT_EQ(p[1].Code, QStringLiteral("GL00"));
    EXPECT_EQ(p[1].Libelle, QStringLiteral("Garage 0"));
    EXPECT_EQ(p[2].Libelle, QStringLiteral("Garage 1, Paris"));
    // Beyond the fifty held, a matching code is not brought forward.
    lignes[30].Code = QStringLiteral("GL30");
    lignes[55].Code = QStringLiteral("GL");
    EXPECT_EQ(PropositionsTiers(lignes, QStringLiteral("gl"))[0].Code, QStringLiteral("GL00"));
}

TEST(ReglesTiers, LibellesEtAdressesCorrespondantes)
{
    struct Cas {
        bool fact, livr;
        const char *cp, *ville, *attendu;
    } cas[] = {
        {true, true, "75011", "Paris", "Garage Lenoir, 75011 Paris (facturation et livraison)"},
        {true, false, "75011", "Paris", "Garage Lenoir, 75011 Paris (facturation)"},
        {false, true, "", "Paris", "Garage Lenoir, Paris (livraison)"},
        {false, false, "", "", "Garage Lenoir"},
    };
    for (const Cas& c : cas) {
        TxAdresseTiers a;
        a.Nom = QStringLiteral(" Garage Lenoir ");
        a.CodePostal = QString::fromLatin1(c.cp);
        a.Ville = QString::fromLatin1(c.ville);
        a.FacturationPrincipale = c.fact;
        a.LivraisonPrincipale = c.livr;
        EXPECT_EQ(LibelleAdresseClient(a), QString::fromUtf8(c.attendu));
    }
    TxAdresseTiers t;
    t.Nom = QStringLiteral("Garage Lenoir");
    t.Adresse = QStringLiteral("12 rue Oberkampf");
    t.CodePostal = QStringLiteral("75011");
    t.Ville = QStringLiteral("Paris");
    t.Pays = QStringLiteral("FR");
    TxAdressePiece b;
    b.Nom = QStringLiteral("GARAGE LENOIR ");
    b.Adresse = QStringLiteral("12 RUE OBERKAMPF");
    b.CodePostal = QStringLiteral("75011");
    b.Ville = QStringLiteral("paris");
    b.Pays = QStringLiteral("BE"); // neither country nor civility is compared
    b.Civilite = QStringLiteral("M.");
    EXPECT_TRUE(AdresseCorrespond(t, b));
    b.Ville = QStringLiteral("Lyon");
    EXPECT_FALSE(AdresseCorrespond(t, b));
    EXPECT_EQ(AdresseCorrespondante({t}, b), -1);
    EXPECT_TRUE(PortTapeALaMain(M("20"), M("15")));
    EXPECT_FALSE(PortTapeALaMain(M("15"), M("15")));
    EXPECT_FALSE(PortTapeALaMain(M("0"), M("15")));
}

// An active customer whose one address is its principal billing and delivery address.
int32_t Client(const char* code, const char* nom, const char* cp, const char* ville, const char* port = "0",
               const char* seuil = "0")
{
    TxFicheClient c = TxClients::Nouveau();
    c.Code = QString::fromLatin1(code);
    c.Adresses[0].Nom = QString::fromUtf8(nom);
    c.Adresses[0].Adresse = QStringLiteral("12 rue Oberkampf");
    c.Adresses[0].CodePostal = QString::fromLatin1(cp);
    c.Adresses[0].Ville = QString::fromLatin1(ville);
    c.Adresses[0].Pays = QStringLiteral("FR");
    c.Adresses[0].FacturationPrincipale = true;
    c.Adresses[0].LivraisonPrincipale = true;
    c.Actif = true;
    c.MontantPort = M(port);
    c.SeuilFrancoPort = M(seuil);
    return TxClients::Enregistrer(c);
}

class TiersDocument : public EditeurEmbarque {
protected:
    int32_t FGl = 0, FAutre = 0;
    void SetUp() override
    {
        EditeurEmbarque::SetUp();
        FGl = Client("GL", "Garage Lenoir", "75011", "Paris");
        FAutre = Client("DURAND", "Carrosserie Durand", "69003", "Lyon");
    }
    TxVueFicheDevis* Devis(const TxPieceVente& p) { return Ouvrir(QStringLiteral("VENTES.DEVIS.FICHE"), DeposerPieceEnAttente(p)); }
    TxPieceVente DevisDe(int32_t client)
    {
        return TxPiecesVente::NouvellePourClient(client, QStringLiteral("DEVCLI"));
    }
};

TEST_F(TiersDocument, ProposePuisChoisitLesClientsOuLesFournisseurs)
{
    for (int i = 0; i < 55; ++i)
        Client(QStringLiteral("GLA%1").arg(i, 2, 10, QLatin1Char('0')).toLatin1().constData(), "Glace", "75001", "Paris");
    TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.DEVIS.FICHE"), QString());
    EXPECT_TRUE(f->LsClient->Tapable());
    const QVector<TxCodeLibelle> p = f->ProposerTiers(QStringLiteral("gl"));
    ASSERT_EQ(p.size(), 50);
    EXPECT_EQ(p[0].Code, QStringLiteral("GL"));
    EXPECT_EQ(p[0].Libelle, QStringLiteral("Garage Lenoir, Paris"));
    EXPECT_EQ(p[0].Donnee, FGl);
    // The pick dialog's statements run on this engine, their parameter bound.
    const QVector<TxLigneChoix> clients = xLignesChoix(SqlChoixTiers(false), {}, QStringLiteral("75011"));
    ASSERT_EQ(clients.size(), 1);
    // The country by its name in the model's list.
    EXPECT_EQ(clients[0].Colonnes, QStringList({QStringLiteral("GL"), QStringLiteral("Garage Lenoir"),
                                                QStringLiteral("Paris"), QStringLiteral("France"), QString(), QString()}));
    EXPECT_TRUE(xLignesChoix(SqlChoixTiers(true), {}, QStringLiteral("75011")).isEmpty());

    // A purchase document searches suppliers: in the list, the pick dialog and the payer search.
    f = Ouvrir(QStringLiteral("ACHATS.COMMANDES.FICHE"), QString());
    EXPECT_TRUE(f->ProposerTiers(QStringLiteral("gl")).isEmpty());
    const QVector<TxCodeLibelle> fournisseurs = f->ProposerTiers(QStringLiteral("piec"));
    ASSERT_EQ(fournisseurs.size(), 1);
    EXPECT_EQ(fournisseurs[0].Donnee, FFournisseur);
    QStringList titres, premiers;
    SurMontrerModal = [&](QDialog* d) {
        titres << d->windowTitle();
        auto* liste = d->findChild<TZov_Champ*>(QStringLiteral("Filtre"));
        liste->SetTexte(QStringLiteral("PIEC"));
        return mrCancel;
    };
    int32_t id = 0;
    EXPECT_FALSE(f->ChoisirTiers(id));
    f->ChercherPayeur();
    EXPECT_EQ(titres, QStringList({QStringLiteral("Fournisseur"), QStringLiteral("Tiers payeur")}));
    const QVector<TxLigneChoix> achats = xLignesChoix(SqlChoixTiers(true), {}, QStringLiteral("PIEC"));
    ASSERT_EQ(achats.size(), 1);
    EXPECT_EQ(achats[0].Id, FFournisseur);
    // The supplier chosen in the dialog is taken.
    SurMontrerModal = [&](QDialog* d) {
        d->findChild<TZov_Champ*>(QStringLiteral("Filtre"))->SetTexte(QStringLiteral("PIEC"));
        return mrOk;
    };
    f->RechercherClient();
    EXPECT_EQ(f->Piece().IdTiers, FFournisseur);
    EXPECT_EQ(f->LsClient->DonneeCourante(), FFournisseur);
}

TEST_F(TiersDocument, RetireRepriseEtChangementDeClient)
{
    TxVueFicheDevis* f = Devis(DevisDe(FGl));
    QTest::keyClicks(f->ChFNom->Edit(), QStringLiteral(" SARL"));
    ASSERT_EQ(f->Piece().Facturation.Nom, QStringLiteral("Garage Lenoir SARL"));
    // Cleared: removed and remembered, the addresses stay.
    f->LsClient->ChoisirDonnee(0);
    f->SelectionClient();
    EXPECT_EQ(f->Piece().IdTiers, 0);
    EXPECT_EQ(f->TiersRetire(), FGl);
    FMessages.clear();
    EXPECT_TRUE(f->PrendreClient(FGl));
    EXPECT_TRUE(FMessages.isEmpty());
    EXPECT_EQ(f->Piece().IdTiers, FGl);
    EXPECT_EQ(f->Piece().CodeTiers, QStringLiteral("GL"));
    EXPECT_EQ(f->Piece().Facturation.Nom, QStringLiteral("Garage Lenoir SARL"));
    EXPECT_EQ(f->TiersRetire(), 0);

    // Another customer: the question once; Non changes nothing.
    const QString question = QStringLiteral("Changer de client reprend ses adresses et ses conditions sur le devis, à la "
                                            "place de celles-ci. Continuer ?");
    FReponses = {QStringLiteral("Non")};
    EXPECT_FALSE(f->PrendreClient(FAutre));
    ASSERT_EQ(FMessages.size(), 1);
    EXPECT_TRUE(Vu(question));
    EXPECT_EQ(f->Piece().IdTiers, FGl);
    EXPECT_EQ(f->ChFNom->Texte(), QStringLiteral("Garage Lenoir SARL"));
    FMessages.clear();
    FReponses = {QStringLiteral("Oui")};
    EXPECT_TRUE(f->PrendreClient(FAutre));
    EXPECT_EQ(FMessages.size(), 1);
    EXPECT_EQ(f->Piece().IdTiers, FAutre);
    EXPECT_EQ(f->ChFNom->Texte(), QStringLiteral("Carrosserie Durand"));
    EXPECT_EQ(f->LsClient->Valeur(), QStringLiteral("DURAND"));
    // One that no longer exists: a warning, the customer kept.
    FMessages.clear();
    FReponses = {QStringLiteral("Oui")};
    EXPECT_FALSE(f->PrendreClient(999999));
    ASSERT_EQ(FMessages.size(), 2); // the question, then the data layer's refusal
    EXPECT_TRUE(Vu(QStringLiteral("ce client n'existe plus"))) << FMessages.join(u'\n').toStdString();
    EXPECT_EQ(f->Piece().IdTiers, FAutre);
}

TEST_F(TiersDocument, FrancoDePortDuClient)
{
    const int32_t port = Client("PORT", "Garage du Port", "13002", "Marseille", "15", "500");
    TxPieceVente p = DevisDe(FAutre);
    p.Lignes = {Ligne("A", 1, "490")};
    TxVueFicheDevis* f = Devis(p);
    FReponses = {QStringLiteral("Oui")};
    ASSERT_TRUE(f->PrendreClient(port));
    EXPECT_EQ(f->Piece().PortHt, M("15"));
    EXPECT_EQ(f->PortClient(), M("15"));
    EXPECT_EQ(f->SeuilFranco(), M("500"));
    EXPECT_FALSE(f->PortManuel());
    ASSERT_TRUE(f->SaisirCellule(0, clQte, QStringLiteral("2")));
    EXPECT_EQ(f->Piece().TotalHtLignes, M("980"));
    EXPECT_EQ(f->Piece().PortHt, M("0"));
    EXPECT_EQ(f->FeLignes->MessageCourant(), QStringLiteral("Franco de port atteint : le port est retiré."));

    // Loaded with another carriage: kept whatever the lines.
    TxPieceVente q = TxPiecesVente::NouvellePourClient(port, QStringLiteral("DEVCLI"));
    q.Lignes = {Ligne("A", 1, "100")};
    q.PortHt = M("20");
    q.CalculerTotaux();
    f = Ouvrir(QStringLiteral("VENTES.DEVIS.FICHE"), QString::number(Brouillon(q)));
    EXPECT_TRUE(f->PortManuel());
    ASSERT_TRUE(f->SaisirCellule(0, clQte, QStringLiteral("8")));
    EXPECT_EQ(f->Piece().PortHt, M("20"));
}

TEST_F(TiersDocument, BlocsDAdressesEtLibelleDuClient)
{
    // A second address and two contacts for the customer.
    TxFicheClient c = TxClients::Lire(FGl);
    TxAdresseTiers nord;
    nord.Nom = QStringLiteral("Atelier Nord");
    nord.CodePostal = QStringLiteral("93200");
    nord.Ville = QStringLiteral("Saint-Denis");
    nord.Pays = QStringLiteral("FR");
    nord.Nouvelle = true;
    c.Adresses << nord;
    TxContactTiers k;
    k.Vider();
    k.Nom = QStringLiteral("Julie Martin");
    k.Fonction = QStringLiteral("Comptable");
    k.Destination = QStringLiteral("FACTURATION");
    k.Actif = true;
    k.Nouvelle = true;
    c.Contacts << k;
    TxClients::Enregistrer(c);

    TxPieceVente p = DevisDe(FGl);
    // Typed by hand, in capitals: still that address.
    p.Facturation.Nom = QStringLiteral("GARAGE LENOIR");
    p.Facturation.Adresse = QStringLiteral("12 RUE OBERKAMPF");
    p.Facturation.IdContact = 0;
    p.Facturation.Contact = QStringLiteral("M. Petit");
    TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.DEVIS.FICHE"), QString::number(Brouillon(p)));
    ASSERT_EQ(f->AdressesClient().size(), 2);
    const int32_t principale = f->AdressesClient()[0].Id;
    EXPECT_EQ(f->LsFAdresseClient->DonneeCourante(), principale);
    EXPECT_EQ(f->LsFAdresseClient->Libelle(), QStringLiteral("Garage Lenoir, 75011 Paris (facturation et livraison)"));
    EXPECT_EQ(f->LsLAdresseClient->NbElements(), 2);
    // The free contact: its own item; the billing contacts listed beside it, by label.
    EXPECT_EQ(f->LsFContact->DonneeCourante(), -1);
    EXPECT_EQ(f->LsFContact->Libelle(), QStringLiteral("M. Petit"));
    EXPECT_EQ(f->LsFContact->Element(0).Libelle, QStringLiteral("Julie Martin, Comptable"));
    EXPECT_EQ(f->LsLContact->NbElements(), 0);
    EXPECT_FALSE(f->Modifiee());

    // The caption follows the billing name as it is typed; emptied, the customer's name.
    QTest::keyClicks(f->ChFNom->Edit(), QStringLiteral(" Est"));
    EXPECT_EQ(f->LsClient->Libelle(), QStringLiteral("GARAGE LENOIR Est"));
    EXPECT_TRUE(f->Modifiee());
    f->ChFNom->Edit()->selectAll();
    QTest::keyClick(f->ChFNom->Edit(), Qt::Key_Delete);
    EXPECT_EQ(f->LsClient->Libelle(), f->Piece().NomTiers);

    // A customer address chosen for delivery replaces that block only.
    ASSERT_TRUE(f->LsLAdresseClient->ChoisirCode(QString::number(f->AdressesClient()[1].Id)));
    EXPECT_EQ(f->Piece().Livraison.Nom, QStringLiteral("Atelier Nord"));
    EXPECT_EQ(f->ChLNom->Texte(), QStringLiteral("Atelier Nord"));
    EXPECT_EQ(f->LsFContact->DonneeCourante(), -1);

    // Saved and reopened: the free contact without an id, the delivery address.
    f->ChFNom->SetTexte(QStringLiteral("Garage Lenoir"));
    ASSERT_TRUE(f->GarderEnBrouillon());
    const TxPieceVente relue = TxPiecesVente::Charger(f->Piece().Id);
    EXPECT_EQ(relue.Facturation.IdContact, 0);
    EXPECT_EQ(relue.Facturation.Contact, QStringLiteral("M. Petit"));
    EXPECT_EQ(relue.Livraison.Nom, QStringLiteral("Atelier Nord"));
    EXPECT_EQ(relue.Livraison.Ville, QStringLiteral("Saint-Denis"));
    // A listed contact chosen replaces the free one.
    f = Ouvrir(QStringLiteral("VENTES.DEVIS.FICHE"), QString::number(relue.Id));
    ASSERT_TRUE(f->LsFContact->ChoisirCode(f->LsFContact->Element(0).Code));
    ASSERT_TRUE(f->GarderEnBrouillon());
    const TxPieceVente apres = TxPiecesVente::Charger(relue.Id);
    EXPECT_GT(apres.Facturation.IdContact, 0);
    EXPECT_EQ(apres.Facturation.Contact, QStringLiteral("Julie Martin"));
}

TEST_F(TiersDocument, FicheDuTiersPayeurEtVehicule)
{
    // The manage button on an empty list opens a new customer form and waits for it.
    QStringList ouvertes;
    SurOuvrirFiche = [&](const QString& vue, const QString& enreg, const QString& droit) {
        ouvertes << vue + u'|' + enreg + u'|' + droit;
    };
    TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.DEVIS.FICHE"), QString());
    f->GererClient();
    EXPECT_EQ(ouvertes, QStringList({QStringLiteral("TIERS.CLIENTS.FICHE||TIERS.CLIENTS")}));
    EXPECT_TRUE(f->TiersAttendu());
    // The vehicle's owner fills an empty customer, never replaces one.
    f->ClientDuVehicule(FGl);
    EXPECT_EQ(f->Piece().IdTiers, FGl);
    EXPECT_FALSE(f->TiersAttendu());
    f->ClientDuVehicule(FAutre);
    EXPECT_EQ(f->Piece().IdTiers, FGl);
    f->GererClient();
    EXPECT_EQ(ouvertes.last(), QStringLiteral("TIERS.CLIENTS.FICHE|%1|TIERS.CLIENTS").arg(FGl));
    EXPECT_FALSE(f->TiersAttendu());

    // The payer chosen in its search; nothing else of the document changes.
    SurMontrerModal = [&](QDialog* d) {
        d->findChild<TZov_Champ*>(QStringLiteral("Filtre"))->SetTexte(QStringLiteral("DURAND"));
        return mrOk;
    };
    const QString nom = f->Piece().Facturation.Nom;
    f->ChercherPayeur();
    EXPECT_EQ(f->Piece().IdTiersPayeur, FAutre);
    EXPECT_EQ(f->LsPayeur->Valeur(), QStringLiteral("DURAND"));
    EXPECT_EQ(f->Piece().IdTiers, FGl);
    EXPECT_EQ(f->Piece().Facturation.Nom, nom);
    // The payer label leads to the merged page.
    f->ClicPayeur();
    EXPECT_EQ(f->Sections()->CleActive(), QStringLiteral("ADRESSES"));
}

TEST_F(TiersDocument, ConditionsReprisesEtDepotPrincipal)
{
    TxPieceVente p = DevisDe(FGl);
    p.IdDepot = 0;
    TxVueFicheDevis* f = Devis(p);
    const int32_t principal = TxDepots::Principal();
    ASSERT_GT(principal, 0);
    EXPECT_EQ(f->LsDepot->DonneeCourante(), principal);
    // Conditions changed on the customer, taken again: no re-pricing question
    // with the tariff type and binder unchanged.
    EcrireSql(QStringLiteral("UPDATE TIERS_CLIENT SET REMISE_PIED = 5 WHERE ID_TIERS = ?"), {FGl});
    FMessages.clear();
    f->ClicConditionsClient();
    EXPECT_TRUE(FMessages.isEmpty());
    EXPECT_EQ(f->Piece().RemisePied, 5);
    EXPECT_TRUE(f->Modifiee());
    // Periodicity cleared: the target kind cleared on save.
    f->LsCible->ChoisirCode(QStringLiteral("BLCLI"));
    ASSERT_TRUE(f->GarderEnBrouillon());
    const TxPieceVente relue = TxPiecesVente::Charger(f->Piece().Id);
    EXPECT_EQ(relue.RemisePied, 5);
    EXPECT_EQ(relue.IdDepot, principal);
    EXPECT_TRUE(relue.PeriodeCible.isEmpty());
}

TEST_F(TiersDocument, RetoucheDUneFactureValidee)
{
    TxPieceVente p = TxPiecesVente::NouvellePourClient(FGl, QStringLiteral("FACCLI"));
    p.Lignes = {Ligne("A", 1, "10")};
    const qint64 id = TxPiecesVente::EnregistrerValide(p);
    EcrireSql(QStringLiteral("UPDATE PIECES_VENTE SET VALIDEE_LE = CURRENT_TIMESTAMP WHERE ID_PIECE = ?"), {id});
    TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.FACTURES.FICHE"), QString::number(id));
    ASSERT_FALSE(f->ChFNom->LectureSeule());
    EXPECT_TRUE(f->ChObjet->LectureSeule());
    EXPECT_TRUE(f->BtAdressesClient->isEnabled());
    EXPECT_FALSE(f->BtConditionsClient->isEnabled());
    f->ChFNom->SetTexte(QStringLiteral("Garage Lenoir SARL"));
    f->MeNote->SetTexte(QStringLiteral("Remise en main propre"));
    ASSERT_TRUE(f->Enregistrer());
    TxPieceVente relue = TxPiecesVente::Charger(id);
    EXPECT_EQ(relue.Facturation.Nom, QStringLiteral("Garage Lenoir SARL"));
    EXPECT_EQ(relue.Note, QStringLiteral("Remise en main propre"));
    // The address re-take works in touch-up too.
    f->ClicAdressesClient();
    EXPECT_EQ(f->ChFNom->Texte(), QStringLiteral("Garage Lenoir"));

    // Issued electronically: the addresses frozen, the note still open.
    EcrireSql(QStringLiteral("UPDATE PIECES_VENTE SET DEPOSEE_LE = CURRENT_TIMESTAMP WHERE ID_PIECE = ?"), {id});
    f = Ouvrir(QStringLiteral("VENTES.FACTURES.FICHE"), QString::number(id));
    EXPECT_TRUE(f->ChFNom->LectureSeule());
    EXPECT_FALSE(f->BtAdressesClient->isEnabled());
    EXPECT_FALSE(f->MeNote->LectureSeule());
    f->ClicAdressesClient();
    EXPECT_EQ(f->ChFNom->Texte(), QStringLiteral("Garage Lenoir SARL"));
}

// The merged page is reached by keyboard from the header: Ctrl+PgDown
// from « Client », the keyboard on the page; Ctrl+PgUp back. A refusal of
// « Dépôt », on that page, brings it forward with the keyboard on the field.
TEST_F(TiersDocument, PageReunieAuClavierEtRefusQuiLaMontre)
{
    TxVueFicheDevis* f = Devis(DevisDe(FGl));
    TZov_Sections* s = f->Sections();
    const QString premiere = s->CleActive();
    ASSERT_NE(premiere, QStringLiteral("ADRESSES"));
    QApplication::setActiveWindow(FFenetre.get());
    f->LsClient->Focaliser();
    ASSERT_TRUE(f->LsClient->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(s->CleActive(), QStringLiteral("ADRESSES"));
    EXPECT_TRUE(f->PageAdresses->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(s->CleActive(), premiere);
    ASSERT_TRUE(f->PageAdresses->isAncestorOf(f->LsDepot));
    f->LsDepot->Refuser(QStringLiteral("Choisissez ce dépôt"));
    SurMontrerModal = [](QDialog*) { return int(mrOk); };
    MontrerRefusChamp(f->LsDepot);
    SurMontrerModal = nullptr;
    EXPECT_EQ(s->CleActive(), QStringLiteral("ADRESSES"));
    EXPECT_TRUE(f->LsDepot->isAncestorOf(QApplication::focusWidget()));
}

TEST_F(TiersDocument, PageReunie)
{
    TxVueFicheDevis* f = Devis(DevisDe(FGl));
    TZov_Sections* s = f->Sections();
    EXPECT_EQ(s->GetRubrique(s->IndexDe(QStringLiteral("ADRESSES"))).Libelle, QStringLiteral("Adresses, conditions et note"));
    EXPECT_TRUE(s->GetRubrique(s->IndexDe(QStringLiteral("CONDITIONS"))).Masquee);
    EXPECT_TRUE(s->GetRubrique(s->IndexDe(QStringLiteral("NOTE"))).Masquee);
    s->Activer(QStringLiteral("ADRESSES"));
    QApplication::processEvents();
    QWidget* page = f->PageAdresses->widget();
    // A quote: the payment mode among the conditions, with its side label.
    EXPECT_EQ(f->LsReglement->parentWidget(), page);
    ASSERT_NE(f->EtiquetteReunie(f->LsReglement), nullptr);
    EXPECT_FALSE(f->EtiquetteReunie(f->LsReglement)->isHidden());
    EXPECT_EQ(f->EtiquetteReunie(f->LsCible)->Texte(), QStringLiteral("Chaque échéance génère"));
    EXPECT_TRUE(f->LsFCivilite->Compact());
    EXPECT_TRUE(f->LsFCivilite->Titre().isEmpty());
    // Two address columns, the note on the right down to the bottom; it
    // gives of its width for the address lists to show their texts whole.
    const int W = f->PageAdresses->viewport()->width();
    EXPECT_LT(f->ChFNom->geometry().right(), f->ChLNom->x());
    EXPECT_EQ(f->MeNote->geometry().right(), W - 21);
    EXPECT_GE(f->MeNote->width(), 200);
    EXPECT_LE(f->MeNote->width(), 296);
    for (TZov_ListeDeroulante* l : {f->LsFAdresseClient, f->LsLAdresseClient})
        EXPECT_GE(l->width(), l->LargeurPourTous());
    EXPECT_GE(f->MeNote->geometry().bottom(), f->PageAdresses->viewport()->height() - 23);
    // Tabbing ends in the note.
    f->DtFin->Focaliser();
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(f->MeNote->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == f->MeNote);

    // An invoice: next to the schedule on the general page, no side label.
    f = Ouvrir(QStringLiteral("VENTES.FACTURES.FICHE"), QString());
    EXPECT_EQ(f->LsReglement->parentWidget(), f->PageGeneral->widget());
    EXPECT_TRUE(f->EtiquetteReunie(f->LsReglement)->isHidden());
    EXPECT_LT(f->LsDevise->y(), f->LsPayeur->y());
}

// The lists of the general page show their chosen texts whole: a long name
// widens the third party's list at the reference's expense (the row moves
// right, a short name keeps the usual width), and the schedule's payment
// mode goes under its label when the column is too narrow beside it.
TEST_F(TiersDocument, LesListesDeLaPageGeneraleMontrentLeurTexteEntier)
{
    const int32_t id = Client("DURANDFILS", "Carrosserie Durand et Fils", "69003", "Lyon");
    TxPieceVente p = TxPiecesVente::NouvellePourClient(id, QStringLiteral("FACCLI"));
    p.TypeTarif = QStringLiteral("PUBLIC");
    TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.FACTURES.FICHE"), DeposerPieceEnAttente(p));
    const QString nom = f->LsClient->TexteElement(f->LsClient->IndexElement());
    ASSERT_EQ(nom, QStringLiteral("DURANDFILS - Carrosserie Durand et Fils"));
    EXPECT_GT(f->LsClient->width(), 270);
    EXPECT_GE(f->LsClient->width(), f->LsClient->LargeurPour(nom));
    EXPECT_GT(f->DtDate->x(), f->LsClient->geometry().right());
    EXPECT_GE(f->ChReference->width(), 118);
    // The right column's list too, the column moving left.
    ASSERT_EQ(f->LsTarif->Valeur(), QStringLiteral("PUBLIC"));
    EXPECT_GT(f->LsTarif->width(), 150);
    EXPECT_GE(f->LsTarif->width(), f->LsTarif->LargeurPour(f->LsTarif->TexteElement(f->LsTarif->IndexElement())));
    EXPECT_LT(f->ChReference->geometry().right(), f->EtTarif->x());
    EXPECT_GE(f->LsReglement->width(), f->LsReglement->LargeurPourTous());
    EXPECT_LT(f->EtReglement->geometry().bottom(), f->LsReglement->y());

    f = Ouvrir(QStringLiteral("VENTES.FACTURES.FICHE"),
               DeposerPieceEnAttente(TxPiecesVente::NouvellePourClient(FGl, QStringLiteral("FACCLI"))));
    EXPECT_EQ(f->LsClient->width(), 270);
}

// On the embedded dossier and on the server of the test run.
class TiersBoutEnBout : public EditeurParMode {};

TEST_P(TiersBoutEnBout, FactureChoisieParPropositionPuisRouverte)
{
    EcrireSql(QStringLiteral("UPDATE ARTICLES SET PRIX_BASE_HT = 12, CODE_TVA = 'N20' WHERE ID_ARTICLE = ?"), {FArticle});
    const int32_t gl = Client("GL", "Garage Lenoir", "75011", "Paris");
    EcrireSql(QStringLiteral("UPDATE TIERS_CLIENT SET REMISE_PIED = 5 WHERE ID_TIERS = ?"), {gl});
    TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.FACTURES.FICHE"), QString());
    // "gl" typed in the customer list, the first proposal taken by Enter.
    f->LsClient->Focaliser();
    QTest::keyClicks(f->LsClient->Edit(), QStringLiteral("gl"));
    ASSERT_TRUE(f->LsClient->EstDeroule());
    ASSERT_FALSE(f->LsClient->Propositions().isEmpty());
    EXPECT_EQ(f->LsClient->Propositions()[0].Code, QStringLiteral("GL"));
    QTest::keyClick(f->LsClient->Edit(), Qt::Key_Return);
    QTest::qWait(1);
    EXPECT_EQ(f->Piece().IdTiers, gl);
    EXPECT_EQ(f->LsClient->DonneeCourante(), gl);
    EXPECT_EQ(f->ChFNom->Texte(), QStringLiteral("Garage Lenoir"));
    ASSERT_TRUE(f->SaisirCellule(0, clRef, QStringLiteral("ART1")));
    ASSERT_TRUE(f->SaisirCellule(0, clQte, QStringLiteral("3")));
    ASSERT_TRUE(f->Enregistrer());
    const qint64 id = f->Piece().Id;
    f = Ouvrir(QStringLiteral("VENTES.FACTURES.FICHE"), QString::number(id));
    EXPECT_EQ(f->LsClient->DonneeCourante(), gl);
    EXPECT_EQ(f->LsClient->Libelle(), QStringLiteral("Garage Lenoir"));
    EXPECT_EQ(f->ChFNom->Texte(), QStringLiteral("Garage Lenoir"));
    EXPECT_EQ(f->ChLVille->Texte(), QStringLiteral("Paris"));
    EXPECT_EQ(f->Piece().RemisePied, 5);
    EXPECT_EQ(f->Piece().TotalBrutHt, M("36"));
    EXPECT_EQ(f->LsDepot->DonneeCourante(), TxDepots::Principal());
    EXPECT_FALSE(f->Modifiee());
}

ZOV_INSTANCIER_MODES(TiersBoutEnBout);

} // namespace
