// The « Vente VO/VN » mode in the real document editor: the mode buttons on
// the kinds that sell, the vehicle band moved and hidden, the keep-lines
// question, the way back that empties the document, stock vehicles added all
// or none and never twice, and the stock vehicles proposed in the reference
// cell; the deposit invoice of a margin-scheme sale warned before its
// number, and the credit note that cancels a sale putting the vehicle back.
#include "data/documents/ChargementPiece.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/RetouchesPiece.h"
#include "data/documents/TransformationPiece.h"
#include "data/vehicles/VO.h"
#include "data/vehicles/VOPieces.h"
#include "data/vehicles/VOVentes.h"
#include "screens/19-vehicles/ExtensionVO.h"
#include "screens/19-vehicles/VenteVO.h"
#include "tests/data/vehicles/ParcDeTest.h"
#include "tests/support/Outils.h"
#include "tests/ui/editor/EditeurDeTest.h"
#include "ui/editor/PiecesEnAttente.h"
#include "ui/forms/Feuille.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/PetitsControles.h"

#include <QApplication>
#include <QTest>

using namespace zov;
using namespace zov::test;

namespace {

// Runs the document editor with the vehicle extension installed and checks what a vehicle sale
// changes in it. SetUp installs the extension and puts its own handler in front of the modal one,
// so a test sets its answers (FCocher, FQuestion, FReponses) before the click or save that opens a
// dialog. Documents are built in memory, deposited as pending and opened by the resulting key.
// Results are then read from the document, the dialogs seen and the database. TearDown takes the
// hooks out again, since they are set outside the fixture and would reach later tests.
class EditeurVO : public EditeurEmbarque {
protected:
    // Rows of the stock dialog to tick (by registration), then OK.
    QStringList FCocher;
    // Rewritten each time the stock dialog is shown, so it holds the last listing only.
    QStringList FProposes; // what the stock dialog listed
    // The modal handler in force before SetUp replaced it; it still answers the dialogs that are
    // neither the stock list nor the awaited question.
    std::function<int(QDialog*)> FAvant;
    // A box whose text holds the key is answered by its button; the others go on.
    QString FQuestion, FReponseQuestion;
    // Counts only the boxes matched by FQuestion. Tests compare it with 1 to prove the box came
    // once, or reset it to 0 to prove that it stayed away.
    int FVuesQuestion = 0;

    // The base must run first: FAvant has to capture the handler as the base leaves it, and the
    // SQL needs its connection.
    void SetUp() override
    {
        EditeurEmbarque::SetUp();
        // The deposit test puts this code on its line. MATCHING (CODE) updates an existing row
        // instead of failing on a duplicate.
        EcrireSql(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('MARGE', 'Marge', 0, TRUE) "
                                 "MATCHING (CODE)"));
        InstallerExtensionVO();
        FAvant = SurMontrerModal;
        // Three routes, tried in order: the stock dialog, known by its child table "Parc", then
        // the awaited question, then the former handler. The lambda captures this, so it must not
        // be called once the fixture is gone.
        SurMontrerModal = [this](QDialog* d) {
            if (auto* tab = d->findChild<TZov_Tableau*>(QStringLiteral("Parc"))) {
                FProposes.clear();
                QString m;
                for (int l = 0; l < tab->NbLignes(); ++l) {
                    // Column 1 gives the registration and column 0 takes the tick. Going through
                    // the table's own callbacks reads and writes the cells without simulating any
                    // mouse input.
                    const QString immat = tab->OnLireCellule(nullptr, l, 1);
                    FProposes << immat;
                    if (FCocher.contains(immat))
                        tab->OnEcrireCellule(nullptr, l, 0, QStringLiteral("1"), m);
                }
                // With nothing to tick the dialog is cancelled, which lets a test look at the
                // listing without adding a vehicle.
                return FCocher.isEmpty() ? int(mrCancel) : int(mrOk);
            }
            // The guard matters because every string contains the empty string: without it, each
            // box would count as the awaited one.
            if (!FQuestion.isEmpty()) {
                QStringList textes;
                for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                    textes << e->Texte();
                // All labels are joined first, so the key may sit in any of them. The whole text
                // goes to FMessages, which failing checks print.
                if (textes.join(u'|').contains(FQuestion)) {
                    ++FVuesQuestion;
                    FMessages << textes.join(u'|');
                    // The button is found by its caption and only its modal result is returned; it
                    // is not clicked.
                    for (TZov_Bouton* b : d->findChildren<TZov_Bouton*>())
                        if (b->Libelle() == FReponseQuestion)
                            return b->ModalResult();
                    // A matched box without the wanted button is cancelled, not handed on, since
                    // it has already been counted.
                    return int(mrCancel);
                }
            }
            return FAvant(d);
        };
    }
    void TearDown() override
    {
        // Each hook is released whether or not the test installed it, and before the base closes
        // down what the hooks may still use.
        RetirerCrochetsVO();
        FiltreParcClient = nullptr;
        TxPiecesVente::DefinirAppuisEnregistrementVehicules({});
        TxPiecesVente::DefinirLecturesVehicules({});
        TxPiecesVente::DefinirAppuisCopieVehicules({});
        ClasseExtensionDocument = nullptr;
        EditeurEmbarque::TearDown();
    }
    // The cast is unchecked: it holds as long as the installed extension class is the vehicle one.
    // A null extension stays null, which a test can assert.
    static TxExtensionVO* Ext(TxVueFicheDevis* f) { return static_cast<TxExtensionVO*>(f->Extension()); }
    // Builds the document for the test customer, opens it as a pending one, then lays it out at a
    // fixed size so that visibility and widths can be checked. With avecLigne it already carries
    // one ART1 line.
    TxVueFicheDevis* Document(const QString& cle, const char* type, bool avecLigne = false)
    {
        TxPieceVente p = PourClient(type);
        if (avecLigne)
            p.Lignes << Ligne("ART1", 1, "12.50", 1);
        TxVueFicheDevis* f = Ouvrir(cle, DeposerPieceEnAttente(p));
        f->DisposerSur(1200, 700);
        return f;
    }
    // Puts a used vehicle in stock for sale and returns its stock id. The price ends up in
    // PrixVenteTTC, as the credit note test reads back; "0" gives a vehicle without a price.
    static int32_t EnVente(const char* immat, const char* prix)
    {
        TxVehicule v = Vehicule(QString::fromLatin1(immat));
        TxVehiculeParc r = ParcOccasion(M("5000"), M(prix));
        r.Statut = QStringLiteral("VENTE");
        return TxParcVO::Enregistrer(v, r);
    }
};

// The invoice form appears twice, with FACCLI and with ACOCLI, and only the first shows the
// buttons: the document's type decides, not the form's key.
TEST_F(EditeurVO, BoutonsSelonLeDocument)
{
    struct Cas {
        const char* Cle;
        const char* Type;
        bool Boutons;
    };
    for (const Cas& c : {Cas{"VENTES.DEVIS.FICHE", "DEVCLI", true}, Cas{"VENTES.COMMANDES.FICHE", "CDECLI", true},
                         Cas{"VENTES.BL.FICHE", "BLCLI", true}, Cas{"VENTES.FACTURES.FICHE", "FACCLI", true},
                         Cas{"VENTES.AVOIRS.FICHE", "AVOCLI", false},
                         Cas{"VENTES.FACTURES.FICHE", "ACOCLI", false}, Cas{"VENTES.CESSIONS.FICHE", "CESINT", false}}) {
        TxVueFicheDevis* f = Document(QString::fromLatin1(c.Cle), c.Type);
        // The extension is expected on every kind, even where it shows nothing, so a missing
        // button is never mistaken for a missing extension.
        ASSERT_TRUE(Ext(f)) << c.Cle;
        EXPECT_EQ(Ext(f)->BtVente()->isVisible(), c.Boutons) << c.Cle;
        EXPECT_EQ(Ext(f)->BtReparation()->isVisible(), c.Boutons) << c.Cle;
        // Disposer returns the width the buttons take, 258 when shown and 0 otherwise. The same
        // 258 comes back below as the offset of the vehicle band.
        EXPECT_EQ(Ext(f)->Disposer(20, 72), c.Boutons ? 258 : 0) << c.Cle;
        EXPECT_FALSE(Ext(f)->CacheVehicules()) << c.Cle;
    }
    // A purchase document gets the extension too, but with no button and no width taken.
    TxVueFicheDevis* achat = Ouvrir(QStringLiteral("ACHATS.COMMANDES.FICHE"), QString());
    EXPECT_FALSE(Ext(achat)->BtVente()->isVisible());
    EXPECT_EQ(Ext(achat)->Disposer(20, 72), 0);

    // With the buttons the vehicle band starts further right; hidden in « Vente VO/VN ».
    TxVueFicheDevis* f = Document(QStringLiteral("VENTES.FACTURES.FICHE"), "FACCLI");
    EXPECT_EQ(f->DecalageBande(), 258);
    EXPECT_TRUE(f->BandeVehiculesMontree());
    // This document was opened without the ART1 line, so the click alone is expected to switch the
    // mode; ModesEtLignes covers the case with a line.
    QTest::mouseClick(Ext(f)->BtVente(), Qt::LeftButton);
    EXPECT_EQ(f->Piece().ModeModule, QStringLiteral("VOVN"));
    // Laid out again because the band is placed, or hidden, by the layout; the checks that follow
    // read its result.
    f->DisposerSur(1200, 700);
    EXPECT_FALSE(f->BandeVehiculesMontree());
    EXPECT_EQ(Ext(f)->BtVente()->Genre(), TxGenreBouton::gbPrimaire);
    EXPECT_TRUE(Ext(f)->LnParc()->isVisible());
    EXPECT_TRUE(Ext(f)->LnReprise()->isVisible());
}

// The question is answered by the base's FReponses here: FQuestion stays empty, so the fixture's
// handler passes the box on to FAvant.
TEST_F(EditeurVO, ModesEtLignes)
{
    TxVueFicheDevis* f = Document(QStringLiteral("VENTES.DEVIS.FICHE"), "DEVCLI", true);
    // « Annuler » to the keep-lines question: still « Vente réparation ».
    FReponses = {QStringLiteral("Annuler")};
    QTest::mouseClick(Ext(f)->BtVente(), Qt::LeftButton);
    EXPECT_TRUE(Vu(QStringLiteral("Ce document porte déjà des lignes. Les garder sur la vente VO/VN ?")));
    EXPECT_TRUE(f->Piece().ModeModule.isEmpty());
    // Kept.
    FReponses = {QStringLiteral("Oui")};
    QTest::mouseClick(Ext(f)->BtVente(), Qt::LeftButton);
    EXPECT_EQ(f->Piece().ModeModule, QStringLiteral("VOVN"));
    // The sheet is read back into Piece() before its lines are looked at; otherwise the check
    // would see the lines as last read.
    f->LireFeuille();
    // Counted instead of merely found: the line must be neither lost nor doubled by the change of
    // mode.
    int articles = 0;
    for (const TxLigneVente& l : f->Piece().Lignes)
        articles += l.Reference == QLatin1String("ART1");
    EXPECT_EQ(articles, 1);
    // Back to « Vente réparation »: every line goes.
    FMessages.clear();
    FReponses = {QStringLiteral("Oui")};
    QTest::mouseClick(Ext(f)->BtReparation(), Qt::LeftButton);
    EXPECT_TRUE(Vu(QStringLiteral("Revenir à « Vente réparation » retire toutes les lignes de ce document. Continuer ?")));
    EXPECT_TRUE(f->Piece().ModeModule.isEmpty());
    f->LireFeuille();
    // Blank lines are accepted, so the test holds whether the sheet ends up empty or keeps an
    // empty line ready for typing.
    for (const TxLigneVente& l : f->Piece().Lignes)
        EXPECT_TRUE(l.EstBlanche()) << l.Reference.toStdString();
}

// Three vehicles: one free, one reserved for another customer, one for sale at price zero. The
// reservation blocks the whole selection, the missing price does not.
TEST_F(EditeurVO, VehiculesDuParcToutOuRien)
{
    const int32_t autre = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'PIECAUTO'"), {}, 0);
    EnVente("AA-111-AA", "9000");
    const int32_t reserve = EnVente("BB-222-BB", "9500");
    EnVente("CC-333-CC", "0");
    // Written straight to the table to set up the case. The name in RESERVE_POUR is the one the
    // refusal must show.
    EcrireSql(QStringLiteral("UPDATE VOVN_VEHICULES SET STATUT = 'RESERVE', ID_TIERS_RESERVE = ?, RESERVE_POUR = 'Pièces Auto' "
                             "WHERE ID_VOVN = ?"),
              {autre, reserve});
    TxVueFicheDevis* f = Document(QStringLiteral("VENTES.FACTURES.FICHE"), "FACCLI");
    QTest::mouseClick(Ext(f)->BtVente(), Qt::LeftButton);
    ASSERT_TRUE(Ext(f)->ModeVO());
    // Gives the references of the lines linked to a vehicle sale, which leaves out blank and
    // ordinary lines. It reads the sheet again at each call.
    auto lignesVO = [&] {
        f->LireFeuille();
        QStringList r;
        for (const TxLigneVente& l : f->Piece().Lignes)
            if (TxLienVO::De(l.LienModule).EstVente())
                r << l.Reference;
        return r;
    };
    // The second reserved for someone else: none of the three.
    FCocher = {QStringLiteral("AA-111-AA"), QStringLiteral("BB-222-BB"), QStringLiteral("CC-333-CC")};
    Ext(f)->AjouterVehiculesDuParc();
    // The reserved vehicle is listed like the others; it is refused only once the dialog is
    // confirmed.
    EXPECT_EQ(FProposes, FCocher);
    EXPECT_TRUE(lignesVO().isEmpty());
    EXPECT_TRUE(Vu(QStringLiteral("Pièces Auto"))) << FMessages.join(u'\n').toStdString();
    // Two of them, then the dialog no longer lists them.
    FCocher = {QStringLiteral("AA-111-AA"), QStringLiteral("CC-333-CC")};
    Ext(f)->AjouterVehiculesDuParc();
    EXPECT_EQ(lignesVO(), FCocher);
    // An empty selection cancels the dialog, so this call only records what is still listed.
    FCocher.clear();
    Ext(f)->AjouterVehiculesDuParc();
    EXPECT_EQ(FProposes, QStringList{QStringLiteral("BB-222-BB")});

    // The reference cell proposes the stock first: designation, status, price.
    const QVector<TxCodeLibelle> p = Ext(f)->Proposer(QStringLiteral("AA-1"));
    // AA-111-AA is already on the document and is still proposed: the cell does not leave out used
    // vehicles as the dialog does.
    ASSERT_FALSE(p.isEmpty());
    EXPECT_EQ(p[0].Code, QStringLiteral("AA-111-AA"));
    EXPECT_LT(p[0].Donnee, 0);
    EXPECT_TRUE(p[0].Libelle.contains(QStringLiteral(" · En vente · "))) << p[0].Libelle.toStdString();
    // CC-333-CC has price zero, so its label ends at the status, while the priced one goes on
    // after it.
    EXPECT_TRUE(Ext(f)->Proposer(QStringLiteral("CC-3")).value(0).Libelle.endsWith(QStringLiteral("En vente")));
    // A reference matching two vehicles gives no line.
    EnVente("AA-111-AB", "1000");
    TxLigneVente l;
    // "AA-111" now begins both AA-111-AA and AA-111-AB. The full "aa111ab" fits one only, found
    // despite the case and the missing dashes, and the line gets the registration as stored.
    EXPECT_FALSE(Ext(f)->LigneDeReference(QStringLiteral("AA-111"), l));
    EXPECT_TRUE(Ext(f)->LigneDeReference(QStringLiteral("aa111ab"), l));
    EXPECT_EQ(l.Reference, QStringLiteral("AA-111-AB"));
}

// The same deposit is saved twice, with a vehicle sale and then with a workshop order as its
// origin. Only the first may raise the numbering question.
TEST_F(EditeurVO, AcompteDUneVenteSurLaMarge)
{
    // Installed before the order is saved, so that the sale and the deposit both go through the
    // vehicle hooks.
    InstallerCrochetsVO();
    const int32_t parc = EnVente("DD-444-DD", "12000");
    TxPieceVente commande = TxVentesVO::CommandeDeVente(parc, FClient, {}, M("11000"), {}, {}, {});
    ASSERT_EQ(commande.ModeModule, QStringLiteral("VOVN"));
    const qint64 idCommande = TxPiecesVente::EnregistrerValide(commande);
    ASSERT_GT(idCommande, 0);

    TxPieceVente a = PourClient("ACOCLI");
    // The test sets no mode on the deposit; it is tied to the vehicle sale through its origin
    // document.
    a.IdPieceOrigine = idCommande;
    TxLigneVente l = Ligne("", 1, "1000");
    l.Libelle = QStringLiteral("Acompte sur le véhicule");
    l.CodeTva = QStringLiteral("MARGE");
    l.TauxTva = 0;
    a.Lignes = {l};
    bool paiementDemande = false;
    // Records that the payment was asked for and returns false without filling anything in.
    SurSaisirPaiementAcompte = [&](const TxPieceVente&, TxPaiementAcompte&) {
        paiementDemande = true;
        return false;
    };
    TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.FACTURES.FICHE"), DeposerPieceEnAttente(a));
    ASSERT_TRUE(f->Piece().EstAcompte());
    // « Non » to the numbering: nothing written, nothing asked of the payment.
    FQuestion = QStringLiteral("Numéroter cette facture d'acompte ?");
    FReponseQuestion = QStringLiteral("Non");
    f->Enregistrer();
    ASSERT_EQ(FVuesQuestion, 1) << FMessages.join(u'\n').toStdString();
    // The texts are checked one by one, so a failure names the missing sentence. They hold
    // accents, hence fromUtf8.
    for (const char* t : {"Cette facture d'acompte part sans TVA (véhicule à la TVA sur la marge).",
                          "Une fois validée ou déposée, elle ne se corrige plus que par un avoir d'acompte.",
                          "Un chèque gardé jusqu'à la vente n'a pas besoin de facture d'acompte : il se saisit sur la facture.",
                          "Numéroter cette facture d'acompte ?"})
        EXPECT_TRUE(Vu(QString::fromUtf8(t))) << t;
    EXPECT_FALSE(paiementDemande);
    EXPECT_FALSE(f->Piece().Existant);
    // The last argument, -1, differs from the expected 0, so a fallback value could not pass for a
    // true count of zero.
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE TYPE_PIECE = 'ACOCLI'"), {}, -1), 0);

    // A deposit drawn from a workshop order asks nothing more.
    TxPieceVente atelier = PourClient("CDECLI");
    atelier.Lignes = {Ligne("ART1", 1, "500", 1)};
    const qint64 idAtelier = TxPiecesVente::EnregistrerValide(atelier);
    a.IdPieceOrigine = idAtelier;
    // FQuestion is still set, so the box would be counted if it came back.
    FVuesQuestion = 0;
    f = Ouvrir(QStringLiteral("VENTES.FACTURES.FICHE"), DeposerPieceEnAttente(a));
    f->Enregistrer();
    EXPECT_EQ(FVuesQuestion, 0);
    // This was still false after the refused save, so it can only come from the second one.
    EXPECT_TRUE(paiementDemande);
}

TEST_F(EditeurVO, AvoirRemetLeVehiculeAuParc)
{
    // The credit note carries the sold vehicle: the vehicles' save is needed.
    InstallerFiltreParcVO();
    InstallerCrochetsVO();
    const int32_t parc = EnVente("EE-555-EE", "9000");
    TxPieceVente facture = TxVentesVO::FactureDeVente(parc, FClient, {}, M("8800"), {});
    const qint64 idFacture = TxPiecesVente::EnregistrerValide(facture);
    // Checks the starting point: saving the invoice has sold the vehicle to the customer. Without
    // it, the return to stock would prove nothing.
    ASSERT_EQ(TxParcVO::Lire(parc).Statut, QStringLiteral("VENDU"));
    ASSERT_EQ(TxParcVO::Lire(parc).IdAcheteur, FClient);

    TxVueFicheDevis* f =
        Ouvrir(QStringLiteral("VENTES.AVOIRS.FICHE"), DeposerPieceEnAttente(TxPiecesVente::Transformer(idFacture, QStringLiteral("AVOCLI"))));
    ASSERT_TRUE(f->Piece().EstAvoir());
    FQuestion = QStringLiteral("Remettre ce véhicule dans le parc VO/VN ?");
    FReponseQuestion = QStringLiteral("Oui");
    const bool enregistre = f->Enregistrer();
    // Collected only for the failure message, to show which field refused the save.
    QStringList refus;
    for (TZov_ChampBase* c : f->findChildren<TZov_ChampBase*>())
        if (c->EnErreur())
            refus << c->objectName() + QStringLiteral(": ") + c->Message();
    ASSERT_TRUE(enregistre) << FMessages.join(u'\n').toStdString() << refus.join(u'\n').toStdString()
                            << f->FeLignes->MessageCourant().toStdString();
    ASSERT_TRUE(f->Piece().Existant);
    EXPECT_EQ(FVuesQuestion, 1) << FMessages.join(u'\n').toStdString();
    EXPECT_TRUE(Vu(QStringLiteral("Cet avoir annule la vente de EE-555-EE"))) << FMessages.join(u'\n').toStdString();
    // Back in stock, for sale, without buyer.
    const TxVehiculeParc s = TxParcVO::Lire(parc);
    EXPECT_EQ(s.Statut, QStringLiteral("VENTE"));
    EXPECT_EQ(s.IdAcheteur, 0);
    EXPECT_TRUE(s.NumeroVente.isEmpty());
    // The price is again the asking price of 9000, not the 8800 given to the invoice.
    EXPECT_EQ(s.PrixVenteTTC, M("9000"));
    // Saved again: no question.
    f->Enregistrer();
    // The counter was not reset, so staying at 1 means the second save did not ask again.
    EXPECT_EQ(FVuesQuestion, 1);
}

} // namespace
