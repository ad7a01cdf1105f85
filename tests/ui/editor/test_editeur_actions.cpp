// The editor's action button, deletion and cancellation, printing, and the
// records it awaits from other forms, on its real widgets and an embedded
// dossier.
#include "data/catalogue/Articles.h"
#include "tests/support/Controles.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/FigeagePiece.h"
#include "data/documents/RetouchesPiece.h"
#include "data/documents/TransformationPiece.h"
#include "report/output/Pdf.h"
#include "report/preview/Editions.h"
#include "report/templates/Destinations.h"
#include "report/templates/Impression.h"
#include "tests/report/preview/ReglagesEssai.h"
#include "tests/support/Texte.h"
#include "tests/ui/editor/EditeurDeTest.h"
#include "ui/editor/CrochetsActions.h"
#include "ui/editor/MenuImprimer.h"
#include "ui/editor/PiecesEnAttente.h"
#include "ui/editor/SuppressionPiece.h"
#include "ui/forms/Feuille.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/impression/PasserelleImpression.h"

#include <QMenu>
#include <QProcess>
#include <QStandardPaths>

using namespace zov;
using namespace zov::test;

namespace {

// Fixture for the editor tests: it wraps the modal-box hook and replaces the printing and
// form-opening hooks with recorders. A test drives the real form, then reads what left it in
// FDemandes, FOuvertes, FChoix and FCases, while database state is checked by reloading the
// document.
class Actions : public EditeurEmbarque {
protected:
    // The base set-up has to run first: the modal hook captured below is the one in place after
    // it, and the SQL needs its dossier.
    void SetUp() override
    {
        EditeurEmbarque::SetUp();
        // UPDATE OR INSERT with MATCHING (CODE) works whether or not the dossier already has this
        // status, so a duplicate code cannot fail the set-up.
        EcrireSql(QStringLiteral("UPDATE OR INSERT INTO ETATS_SUIVI (CODE, LIBELLE) VALUES ('ANNULE', 'Annulé') MATCHING (CODE)"));
        // The row above was written by plain SQL, so the references are emptied before a form
        // reads the statuses.
        TxReferences::Vider();
        // Every box as the fixture answers it, the deletion dialog's choices kept.
        auto reponse = SurMontrerModal;
        // The previous hook is captured by value. By reference, or read again from
        // SurMontrerModal, it would be this same lambda and call itself without end.
        SurMontrerModal = [this, reponse](QDialog* d) {
            // Only a dialog with the "Origines" list touches FChoix. After other boxes it still
            // holds the codes of the last deletion dialog that had one.
            if (auto* l = d->findChild<TZov_ListeDeroulante*>(QStringLiteral("Origines"))) {
                FChoix.clear();
                for (int i = 0; i < l->NbElements(); ++i)
                    FChoix << l->Element(i).Code;
                // The choice must be set before reponse(d) runs, since that call answers the box
                // and the deletion then takes the list's value.
                if (!FChoixVoulu.isEmpty())
                    l->ChoisirCode(FChoixVoulu);
            }
            // Cleared for each dialog, so FCases describes the last box shown, and is empty if it
            // had no check box.
            FCases.clear();
            for (TZov_Case* c : d->findChildren<TZov_Case*>())
                FCases << c->Libelle();
            return reponse(d);
        };
        // Recording replaces printing: a test compares the request itself and no output is
        // produced.
        SurImprimer = [this](const TxDemandeImpression& d) { FDemandes << d; };
        // The three arguments are joined as "view#record#list", for example
        // "VENTES.FACTURES.FICHE#12#VENTES.FACTURES". Tests match the ends or cut out the record
        // with section(u'#', 1, 1).
        SurOuvrirFiche = [this](const QString& v, const QString& e, const QString& d) {
            FOuvertes << (v + u'#' + e + u'#' + d);
        };
    }
    // These hooks are global and hold lambdas that capture the fixture or locals of a test by
    // reference. Left in place, they would be called on dead objects by the next test.
    void TearDown() override
    {
        SurImprimer = nullptr;
        SurTransfererVers = nullptr;
        SurFactureElectroniqueDePiece = nullptr;
        // The last saved record is shared state too: a leftover could end the wait of a form in a
        // later test.
        DernierEnregistrement() = {};
        EditeurEmbarque::TearDown();
    }
    // Saves a numbered sales document with one line of quantity 1 and returns its id. The price is
    // passed as text, so a test can give "123.40" as it stands.
    qint64 Numerote(const char* type, const char* pu = "100")
    {
        TxPieceVente p = PourClient(type);
        p.Lignes = {Ligne("A", 1, pu)};
        return TxPiecesVente::EnregistrerValide(p);
    }
    // Purchase counterpart of Numerote: the document is built for the supplier instead of the
    // customer, at a fixed price of 50.
    qint64 NumeroteAchat(const char* type)
    {
        TxPieceVente p = TxPiecesVente::NouvellePourFournisseur(FFournisseur, QLatin1String(type));
        p.Lignes = {Ligne("A", 1, "50")};
        return TxPiecesVente::EnregistrerValide(p);
    }
    // Reads the database again rather than the form, so it tells whether the row is really gone.
    static bool Existe(qint64 id) { return TxPiecesVente::Charger(id).Existant; }
    QString Messages() const { return FMessages.join(QStringLiteral(" / ")); }

    QStringList FChoix, FCases, FOuvertes;
    // Code to select in the next "Origines" lists. Empty keeps the dialog's own default, and a
    // value stays in force until the test changes it.
    QString FChoixVoulu;
    QVector<TxDemandeImpression> FDemandes;
};

// ----- Action button

TEST_F(Actions, BoutonsSelonLEtat)
{
    // A new quote keeps as draft; once saved and unchanged, the button stays but waits.
    TxVueFicheDevis* f = Ouvrir(U("VENTES.DEVIS.FICHE"), DeposerPieceEnAttente(PourClient("DEVCLI")));
    EXPECT_FALSE(f->BtnAction()->isHidden());
    EXPECT_EQ(f->BtnAction()->Libelle(), U("Garder en brouillon"));
    EXPECT_TRUE(f->BtnAction()->isEnabled());
    // Keeping the draft leaves nothing to save, so the same button is expected to stay visible but
    // disabled.
    ASSERT_TRUE(f->GarderEnBrouillon());
    EXPECT_EQ(f->BtnAction()->Libelle(), U("Garder en brouillon"));
    EXPECT_FALSE(f->BtnAction()->isEnabled());

    // One row per document state, with the buttons expected there. The SQL puts a document
    // directly into a state, without going through the action that normally leads to it.
    const struct {
        const char* Vue;
        const char* Type;
        const char* Sql; // applied after the numbering, "%1" the id
        const char* Libelle; // empty: no action button
        bool Menu;
        bool Suppression;
    } cas[] = {
        {"VENTES.DEVIS.FICHE", "DEVCLI", nullptr, "Nouvelle version", false, false},
        {"VENTES.DEVIS.FICHE", "DEVCLI", "UPDATE PIECES_VENTE SET ETAT = 'TRANSFORME' WHERE ID_PIECE = %1",
         "Rendre modifiable", false, false},
        {"VENTES.DEVIS.FICHE", "DEVCLI", "UPDATE PIECES_VENTE SET SUIVI = 'REMPLACE' WHERE ID_PIECE = %1", "", false, false},
        {"VENTES.FACTURES.FICHE", "FACCLI", nullptr, "Valider", true, true},
        {"ACHATS.FACTURES.FICHE", "FACFOU", nullptr, "Valider", false, true},
        {"VENTES.FACTURES.FICHE", "FACCLI", "UPDATE PIECES_VENTE SET VALIDEE_LE = CURRENT_TIMESTAMP WHERE ID_PIECE = %1",
         "Facture électronique…", false, false},
        {"ACHATS.FACTURES.FICHE", "FACFOU", "UPDATE PIECES_ACHAT SET VALIDEE_LE = CURRENT_TIMESTAMP WHERE ID_PIECE = %1",
         "", false, false},
        {"VENTES.COMMANDES.FICHE", "CDECLI", nullptr, "", false, false},
        {"VENTES.BL.FICHE", "BLCLI", "UPDATE PIECES_VENTE SET ETAT = 'TRANSFORME' WHERE ID_PIECE = %1",
         "Annuler le document", false, false},
        {"VENTES.BL.FICHE", "BLCLI",
         "UPDATE PIECES_VENTE SET ETAT = 'TRANSFORME', SUIVI = 'ANNULE' WHERE ID_PIECE = %1", "", false, false},
    };
    // Every row creates its own document, so the SQL of one row cannot affect the next.
    for (const auto& c : cas) {
        const QString type = QLatin1String(c.Type);
        const qint64 id = TxPiecesVente::EstTypeAchat(type) ? NumeroteAchat(c.Type) : Numerote(c.Type);
        // Must come before Ouvrir: the form takes the state from the document it loads. "%1" is
        // replaced by the id, and a null Sql leaves the document as numbered.
        if (c.Sql)
            EcrireSql(QString::fromUtf8(c.Sql).arg(id));
        f = Ouvrir(QLatin1String(c.Vue), QString::number(id));
        const QString attendu = U(c.Libelle);
        EXPECT_EQ(f->BtnAction()->isHidden(), attendu.isEmpty()) << c.Type << " " << c.Libelle;
        // A hidden button has no label, menu or enabled state worth comparing, so these are
        // checked only when a label is expected.
        if (!attendu.isEmpty()) {
            EXPECT_EQ(f->BtnAction()->Libelle(), attendu) << c.Type;
            EXPECT_EQ(f->BtnAction()->AvecMenu(), c.Menu) << c.Type << " " << c.Libelle;
            EXPECT_TRUE(f->BtnAction()->isEnabled()) << c.Type << " " << c.Libelle;
        }
        // Checked for hidden action buttons too: a validated supplier invoice, for instance, must
        // offer neither action nor deletion.
        EXPECT_EQ(!f->BtnSupprimer()->isHidden(), c.Suppression) << c.Type << " " << c.Libelle;
    }
}

TEST_F(Actions, ValiderDemandeUnFormulaireEnregistre)
{
    const qint64 id = Numerote("FACCLI");
    TxVueFicheDevis* f = Ouvrir(U("VENTES.FACTURES.FICHE"), QString::number(id));
    // Changing one field is enough to make the form differ from the stored invoice, which is the
    // condition that blocks validation.
    f->ChObjet->SetTexte(U("Changé"));
    ASSERT_TRUE(f->Modifiee());
    EXPECT_FALSE(f->BtnAction()->isEnabled());
    // Called directly because the disabled button cannot be clicked: the method must refuse by
    // itself, not rely on the button's state.
    f->ValiderDocument();
    EXPECT_TRUE(Vu(U("Enregistrez d'abord : la validation fige ce qui est enregistré.")));
    EXPECT_FALSE(TxPiecesVente::Charger(id).EstValidee());
}

// Follows a sales invoice from the menu of its button through the confirmation to the e-invoice
// action that replaces "Valider".
TEST_F(Actions, ValiderUneFactureParSonMenu)
{
    const qint64 id = Numerote("FACCLI");
    TxVueFicheDevis* f = Ouvrir(U("VENTES.FACTURES.FICHE"), QString::number(id));
    const QString numero = f->Piece().NumeroAffiche();
    // For a sales invoice the click opens a menu instead of validating at once. The menu object
    // exists only once it has been prepared, hence the assertion that follows.
    f->BtnAction()->Cliquer();
    ASSERT_TRUE(f->MenuValider());
    const QList<QAction*> entrees = f->MenuValider()->actions();
    ASSERT_EQ(entrees.size(), 2);
    EXPECT_EQ(entrees[0]->text(), U("Valider"));
    EXPECT_EQ(entrees[1]->text(), U("Valider et émettre la facture électronique…"));
    // The popup is closed first so that it does not stay open over the confirmation. Its actions
    // can still be triggered while it is hidden.
    f->MenuValider()->hide();
    FReponses = {U("Oui")};
    entrees[0]->trigger();
    EXPECT_TRUE(Vu(U("Valider la facture ") + numero + U(" ?"))) << Messages().toStdString();
    EXPECT_TRUE(Vu(U("Validé, le document ne se modifie plus")));
    EXPECT_TRUE(f->Piece().EstValidee());
    EXPECT_EQ(f->BtnAction()->Libelle(), U("Facture électronique…"));
    // No e-invoice window yet.
    f->BtnAction()->Cliquer();
    EXPECT_TRUE(Vu(U("Action « Facture électronique » à brancher.")));
    bool ouverte = false;
    // Records a match only if both the id and the form's key are right, so one boolean covers the
    // two arguments. It returns false and leaves the invoice as it was.
    SurFactureElectroniqueDePiece = [&](qint64 i, const QString& cle) {
        ouverte = i == id && cle == U("VENTES.FACTURES.FICHE");
        return false;
    };
    f->BtnAction()->Cliquer();
    EXPECT_TRUE(ouverte);
}

TEST_F(Actions, EmettreDepuisLeMenuValideEtSuitLaPreference)
{
    // With this preference a form closes once its work is saved. The single entry expected in
    // FFermees at the end shows that emitting follows it as well.
    TxPreferences::Ecrire(QStringLiteral("VENTES.APRES_ENREGISTREMENT"), QStringLiteral("FERMER"));
    const qint64 id = Numerote("FACCLI");
    TxVueFicheDevis* f = Ouvrir(U("VENTES.FACTURES.FICHE"), QString::number(id));
    // Stands in for the e-invoice window: it validates the stored document behind the form's back
    // and reports success. The form must then reload to see itself validated.
    SurFactureElectroniqueDePiece = [](qint64 i, const QString&) {
        TxPiecesVente::Figer(i); // emitting validates
        return true;
    };
    // Builds the menu without showing it, so there is no popup to hide before triggering the
    // second entry, the one that emits.
    f->PreparerMenuValider();
    f->MenuValider()->actions()[1]->trigger();
    EXPECT_TRUE(f->Piece().EstValidee());
    EXPECT_EQ(FFermees.size(), 1);
}

TEST_F(Actions, ValiderUneFactureFournisseurDirectement)
{
    const qint64 id = NumeroteAchat("FACFOU");
    TxVueFicheDevis* f = Ouvrir(U("ACHATS.FACTURES.FICHE"), QString::number(id));
    FReponses = {U("Oui")};
    // A supplier invoice has no e-invoice to offer, so the click goes straight to the
    // confirmation. No menu is created, and once validated the button has nothing left to propose.
    f->BtnAction()->Cliquer();
    EXPECT_FALSE(f->MenuValider());
    EXPECT_TRUE(TxPiecesVente::Charger(id).EstValidee());
    EXPECT_TRUE(f->BtnAction()->isHidden());
}

TEST_F(Actions, NouvelleVersionEtDevisRendusModifiables)
{
    const qint64 id = Numerote("DEVCLI");
    TxVueFicheDevis* f = Ouvrir(U("VENTES.DEVIS.FICHE"), QString::number(id));
    const QString numero = f->Piece().Numero;
    FReponses = {U("Oui")};
    // One click has two results: the new version opens in another form, and this form refreshes
    // itself to show version 1 as replaced.
    f->BtnAction()->Cliquer();
    EXPECT_TRUE(Vu(U("Créer la version 2 du devis ") + numero
                   + U(" ? La version 1 passera « Remplacée » : elle se lira, ne se modifiera plus et ne se transférera plus.")))
        << Messages().toStdString();
    ASSERT_EQ(FOuvertes.size(), 1);
    EXPECT_TRUE(FOuvertes[0].startsWith(U("VENTES.DEVIS.FICHE#")));
    // section(u'#', 1, 1) takes the record between the two separators: "VENTES.DEVIS.FICHE#57#..."
    // gives "57". It must differ from the id of version 1, or the old quote would have been
    // reopened.
    EXPECT_NE(FOuvertes[0].section(u'#', 1, 1), QString::number(id));
    EXPECT_TRUE(f->Piece().EstRemplacee());
    EXPECT_TRUE(f->BtnAction()->isHidden());

    const qint64 t = Numerote("DEVCLI");
    // Only the state is changed here. No document is issued from this quote, which is enough for
    // the form to open it read-only.
    EcrireSql(U("UPDATE PIECES_VENTE SET ETAT = 'TRANSFORME' WHERE ID_PIECE = ?"), {t});
    f = Ouvrir(U("VENTES.DEVIS.FICHE"), QString::number(t));
    EXPECT_TRUE(f->FeLignes->LectureSeule());
    FReponses = {U("Oui")};
    f->BtnAction()->Cliquer();
    EXPECT_TRUE(Vu(U("est transféré. Le rendre modifiable rouvre sa saisie")));
    // The state goes from TRANSFORME back to VALIDE, and both the grid and the button must follow
    // without reopening the form.
    EXPECT_EQ(f->Piece().Etat, U("VALIDE"));
    EXPECT_FALSE(f->FeLignes->LectureSeule());
    EXPECT_EQ(f->BtnAction()->Libelle(), U("Nouvelle version"));
}

TEST_F(Actions, AnnulerUnBonTransfere)
{
    const qint64 id = Numerote("BLCLI");
    EcrireSql(U("UPDATE PIECES_VENTE SET ETAT = 'TRANSFORME' WHERE ID_PIECE = ?"), {id});
    TxVueFicheDevis* f = Ouvrir(U("VENTES.BL.FICHE"), QString::number(id));
    // A refusal must leave the stored note untouched and the button in place, since the same
    // button is clicked again with "Oui".
    FReponses = {U("Non")};
    f->BtnAction()->Cliquer();
    EXPECT_TRUE(Vu(U("Annuler le bon de livraison ")));
    EXPECT_NE(TxPiecesVente::Charger(id).Suivi, U("ANNULE"));
    FReponses = {U("Oui")};
    f->BtnAction()->Cliquer();
    EXPECT_EQ(TxPiecesVente::Charger(id).Suivi, U("ANNULE"));
    EXPECT_TRUE(f->BtnAction()->isHidden());
}

// ----- Cancellation

TEST_F(Actions, TexteEtAnnulationDUneCommande)
{
    const qint64 id = Numerote("CDECLI");
    const TxPieceVente c = TxPiecesVente::Charger(id);
    // Two movements tied to the order, to get the count "2" in the text. MIN(CODE) without
    // grouping returns one row per run, and the two MIN calls pick a warehouse and a reason that
    // exist whatever their values.
    for (int i = 0; i < 2; ++i)
        EcrireSql(U("INSERT INTO MOUVEMENTS_STOCK (ID_ARTICLE, ID_DEPOT, TYPE_MVT, SENS, MOTIF, DATE_MVT, QUANTITE, "
                    "TYPE_DOC_SOURCE, ID_DOC_SOURCE) SELECT ?, (SELECT MIN(ID_DEPOT) FROM DEPOTS), 'SORTIE', -1, MIN(CODE), "
                    "CURRENT_TIMESTAMP, 1, 'CDECLI', ? FROM MOTIFS_MOUVEMENT"),
                  {FArticle, id});
    const QString t = xTexteAnnulation(c);
    // The number and the first bullet are checked at the start, the consequences anywhere, the
    // closing sentence at the end: further bullets may stand between them.
    EXPECT_TRUE(t.startsWith(U("Annuler la commande ") + c.NumeroAffiche() + U(" ?\n• "))) << t.toStdString();
    EXPECT_TRUE(t.contains(U("\n• Ses 2 mouvements de stock passent Annulé : le stock revient.")));
    EXPECT_TRUE(t.contains(U("\n• Ses reliquats sont rendus : plus rien n'est attendu pour cette commande.")));
    EXPECT_TRUE(t.endsWith(U("\n\nLe document reste dans l'historique, annulé ; il ne revient pas, il se refait. "
                             "Refusé si un document en est issu : annulez-le d'abord.")));
    // Without consequence: the question, an empty line, the closing sentence.
    const TxPieceVente f = TxPiecesVente::Charger(Numerote("FACCLI"));
    // Compared whole, so that no bullet can slip in: without stock movements or remainders the
    // question is followed at once by the blank line.
    EXPECT_EQ(xTexteAnnulation(f), U("Annuler la facture ") + f.NumeroAffiche()
                                       + U(" ?\n\nLe document reste dans l'historique, annulé ; il ne revient pas, il se "
                                           "refait. Refusé si un document en est issu : annulez-le d'abord."));

    FReponses = {U("Oui")};
    ASSERT_TRUE(xAnnulerPiece(c, U("VENTES.COMMANDES")));
    EXPECT_EQ(TxPiecesVente::Charger(id).Suivi, U("ANNULE"));
    // Already cancelled, or a draft: nothing said.
    const int vus = FMessages.size();
    EXPECT_FALSE(xAnnulerPiece(TxPiecesVente::Charger(id), U("VENTES.COMMANDES")));
    TxPieceVente b = PourClient("CDECLI");
    EXPECT_FALSE(xAnnulerPiece(TxPiecesVente::Charger(Brouillon(b)), U("VENTES.COMMANDES")));
    EXPECT_EQ(FMessages.size(), vus);
}

TEST_F(Actions, AnnulationChoisieDansLeSuivi)
{
    const qint64 id = Numerote("CDECLI");
    TxVueFicheDevis* f = Ouvrir(U("VENTES.COMMANDES.FICHE"), QString::number(id));
    // Choosing this status by hand must lead to the same question as the cancel action, so that a
    // cancellation cannot pass as an ordinary save.
    f->LsSuivi->SetValeur(U("ANNULE"));
    f->MarquerModifiee();
    FReponses = {U("Non")};
    // Saying no to the question gives up the whole save, not just the change of status.
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_TRUE(Vu(U("Annuler la commande ") + f->Piece().NumeroAffiche() + U(" ?")));
    EXPECT_TRUE(Vu(U("Le document reste dans l'historique, annulé")));
}

// ----- Deletion

TEST_F(Actions, SupprimerUnBrouillon)
{
    TxPieceVente d = PourClient("DEVCLI");
    // A fixed date makes the confirmation text predictable, "15/03/2025" here. The amount is too:
    // one line at 100 plus 20 % tax gives 120,00 TTC.
    d.DatePiece = DateHeure::Depuis(2025, 3, 15);
    d.Lignes = {Ligne("A", 1, "100")};
    const qint64 id = Brouillon(d);
    TxVueFicheDevis* f = Ouvrir(U("VENTES.DEVIS.FICHE"), QString::number(id));
    EXPECT_FALSE(f->BtnSupprimer()->isHidden());
    FReponses = {U("Non")};
    f->Supprimer();
    EXPECT_TRUE(Vu(U("Supprimer ce brouillon (devis du 15/03/2025, 120,00 TTC) ?"))) << Messages().toStdString();
    EXPECT_TRUE(Existe(id));
    FReponses = {U("Oui")};
    f->Supprimer();
    EXPECT_FALSE(Existe(id));
    // One closing over the two attempts: the refused deletion left the form open, the accepted one
    // closed it.
    EXPECT_EQ(FFermees.size(), 1);
}

TEST_F(Actions, SupprimerLaDerniereFacture)
{
    const qint64 id = Numerote("FACCLI");
    // Read before the deletion, because the final message still quotes the number when the row no
    // longer exists.
    const QString numero = TxPiecesVente::Charger(id).NumeroAffiche();
    TxVueFicheDevis* f = Ouvrir(U("VENTES.FACTURES.FICHE"), QString::number(id));
    // A numbered invoice gets its own dialog, whose answers are "Annuler" and "Supprimer" rather
    // than the yes and no of a draft.
    FReponses = {U("Annuler")};
    f->Supprimer();
    EXPECT_TRUE(Vu(U("La facture ") + numero + U(" du "))) << Messages().toStdString();
    EXPECT_TRUE(Vu(U("TTC, est provisoire : elle peut être supprimée.")));
    EXPECT_TRUE(Vu(U("Dernière de sa série : elle disparaît, et le numéro ") + numero + U(" resservira.")));
    EXPECT_TRUE(Existe(id));
    FReponses = {U("Supprimer")};
    f->Supprimer();
    EXPECT_FALSE(Existe(id));
    EXPECT_TRUE(Vu(U("La facture ") + numero + U(" est supprimée. Le numéro resservira à la prochaine.")));
}

TEST_F(Actions, FactureQuiNEstPasLaDerniere)
{
    const qint64 premiere = Numerote("FACCLI");
    // A second invoice of the same series is all it takes for the first to stop being the last
    // one. Its id is not needed.
    Numerote("FACCLI");
    TxVueFicheDevis* f = Ouvrir(U("VENTES.FACTURES.FICHE"), QString::number(premiere));
    FReponses = {U("Modifier la facture")};
    f->Supprimer();
    EXPECT_TRUE(Vu(U("n'est pas la dernière de sa série : elle ne se supprime pas")));
    // The whole list is compared: "Modifier la facture" must open exactly one form, on this
    // invoice and with its list's key.
    EXPECT_EQ(FOuvertes, QStringList{U("VENTES.FACTURES.FICHE#") + QString::number(premiere) + U("#VENTES.FACTURES")});
    EXPECT_TRUE(Existe(premiere));
    QString cible;
    // The target type is kept only when the id is the right one, so the comparison with "AVOCLI"
    // checks both. A wrong id would leave an empty string.
    SurTransfererVers = [&](qint64 i, const QString& c, const QString&) {
        cible = i == premiere ? c : QString();
        return true;
    };
    FReponses = {U("Faire un avoir")};
    f->Supprimer();
    EXPECT_EQ(cible, U("AVOCLI"));
    EXPECT_TRUE(Existe(premiere));
}

TEST_F(Actions, OriginesProposees)
{
    // An invoice from a quote: never "ANNULER".
    const qint64 devis = Numerote("DEVCLI");
    // Transformer returns the invoice in memory, linked to the quote; it gets its id when saved on
    // the next line.
    TxPieceVente fac = TxPiecesVente::Transformer(devis, U("FACCLI"));
    const qint64 idFac = TxPiecesVente::EnregistrerValide(fac);
    TxVueFicheDevis* f = Ouvrir(U("VENTES.FACTURES.FICHE"), QString::number(idFac));
    FReponses = {U("Annuler")};
    f->Supprimer();
    EXPECT_EQ(FChoix, (QStringList{U("ROUVRIR"), U("LAISSER")})) << Messages().toStdString();
    EXPECT_TRUE(Vu(U("Cette facture vient du devis "))) << Messages().toStdString();
    EXPECT_TRUE(Existe(idFac));

    // A note of an order that has another delivery: "ROUVRIR", "LAISSER" only.
    TxPieceVente c = PourClient("CDECLI");
    c.Lignes = {Ligne("A", 2, "10")};
    const qint64 commande = TxPiecesVente::EnregistrerValide(c);
    TxPieceVente bl1 = TxPiecesVente::Transformer(commande, U("BLCLI"));
    ASSERT_EQ(bl1.Lignes.size(), 1);
    // The order is for 2 and this note takes 1, which leaves 1 for the second delivery.
    bl1.Lignes[0].Quantite = 1;
    const qint64 idBl1 = TxPiecesVente::EnregistrerValide(bl1);
    // Made once the first note is saved, so that the order really has two deliveries when the
    // deletion of the first is proposed.
    TxPieceVente bl2 = TxPiecesVente::Transformer(commande, U("BLCLI"));
    const qint64 idBl2 = TxPiecesVente::EnregistrerValide(bl2);
    f = Ouvrir(U("VENTES.BL.FICHE"), QString::number(idBl1));
    FReponses = {U("Annuler")};
    f->Supprimer();
    EXPECT_EQ(FChoix, (QStringList{U("ROUVRIR"), U("LAISSER")}));

    // The choice made in the dialog is the one the deletion takes.
    FChoixVoulu = U("LAISSER");
    FReponses = {U("Supprimer")};
    f->Supprimer();
    EXPECT_FALSE(Existe(idBl1)) << Messages().toStdString();
    EXPECT_TRUE(Existe(idBl2));
}

// These functions build their text from the document and the facts passed to them. No form is
// opened and nothing is saved, so documents and payments are filled in by hand.
TEST_F(Actions, TextesDeSuppression)
{
    TxPieceVente acompte = PourClient("ACOCLI");
    acompte.Numero = U("AC000004");
    acompte.DatePiece = DateHeure::Depuis(2025, 4, 2);
    acompte.TotalTtc = Monnaie(300);
    TxFaitsSuppression faits;
    faits.Derniere = true;
    TxReglementPiece r1, r2;
    r1.Numero = U("RG000010");
    r1.DateReglement = DateHeure::Depuis(2025, 4, 2);
    r1.Montant = Monnaie(100);
    // The copy keeps the date of r1; only the number and the amount are changed after it.
    r2 = r1;
    r2.Numero = U("RG000011");
    r2.Montant = Monnaie(200);
    faits.Reglements = {r1, r2};
    QString t = TexteSuppression(acompte, faits);
    // Amounts may be formatted with a no-break space (U+00A0) or a narrow one (U+202F). Both
    // become plain spaces, so the comparison does not depend on which one is used.
    t.replace(QChar(0x00A0), u' ').replace(QChar(0x202F), u' ');
    EXPECT_TRUE(t.contains(U("\nSes règlements RG000010 du 02/04/2025 (100,00"))) << t.toStdString();
    EXPECT_TRUE(t.contains(U("), RG000011 du 02/04/2025 (200,00")));
    EXPECT_TRUE(t.endsWith(U(") seront supprimés avec elle.")));
    // With a single payment the sentence turns to the singular, "Son règlement" instead of "Ses
    // règlements".
    faits.Reglements = {r1};
    EXPECT_TRUE(TexteSuppression(acompte, faits).contains(U("Son règlement RG000010 du ")));

    // A masculine note, not last, outside invoicing.
    TxPieceVente bl = PourClient("BLCLI");
    bl.Numero = U("BL000002");
    bl.DatePiece = DateHeure::Depuis(2025, 4, 2);
    // Back to default facts: not the last of its series and no payment. The facts of the deposit
    // invoice above must not leak into this text.
    faits = {};
    t = TexteSuppression(bl, faits);
    EXPECT_TRUE(t.contains(U("BL000002 n'est pas le dernier de sa série : il disparaît quand même, et son numéro ne "
                             "resservira pas. La suppression est tracée dans le journal.")))
        << t.toStdString();

    // Each row gives the origins, the codes expected in order, and the start of the first label.
    // The wording agrees with the origin: "La rouvrir" for an order, "Le rouvrir" for a delivery
    // note, "Les rouvrir" for several.
    const struct {
        QVector<TxOrigineDe> Origines;
        QStringList Codes;
        const char* Premier;
    } cas[] = {
        {{{1, U("CDECLI"), U("CC1"), U("VALIDE"), false, false}},
         {U("ROUVRIR"), U("LAISSER"), U("ANNULER")},
         "La rouvrir : elle redevient transférable ou facturable (son stock est déjà sorti)"},
        {{{1, U("BLCLI"), U("BL1"), U("VALIDE"), false, false}},
         {U("ROUVRIR"), U("LAISSER"), U("ANNULER")},
         "Le rouvrir : il redevient transférable ou facturable (son stock est déjà sorti)"},
        {{{1, U("BLCLI"), U("BL1"), U("VALIDE"), false, false}, {2, U("BLCLI"), U("BL2"), U("VALIDE"), true, false}},
         {U("ROUVRIR"), U("LAISSER")},
         "Les rouvrir : elles redeviennent transférables ou facturables (leur stock est déjà sorti)"},
        {{{1, U("DEVCLI"), U("DE1"), U("VALIDE"), false, false}}, {U("ROUVRIR"), U("LAISSER")}, "Le rouvrir"},
    };
    for (const auto& c : cas) {
        const QVector<TxCodeLibelle> choix = ChoixOrigines(c.Origines);
        QStringList codes;
        for (const TxCodeLibelle& x : choix)
            codes << x.Code;
        EXPECT_EQ(codes, c.Codes) << c.Premier;
        // Only the start is compared, so the table need not repeat a whole label. "ROUVRIR" comes
        // first in every row, which is why index 0 is enough.
        EXPECT_TRUE(choix[0].Libelle.startsWith(U(c.Premier))) << choix[0].Libelle.toStdString();
    }
    TxResultatSuppression res;
    res.Numero = U("AC000004");
    // Each fact of the result adds its own sentence: this flag gives "Son numéro ne resservira
    // pas", and the kept payment is named after it.
    res.Trou = true;
    res.ReglementsGardes = U("RG000010");
    EXPECT_EQ(TexteResultatSuppression(acompte, res),
              U("La facture d'acompte AC000004 est supprimée. Son numéro ne resservira pas. Règlement gardé, au crédit du "
                "tiers : RG000010."));
}

TEST_F(Actions, DialogueAvecPeriodeEtReglements)
{
    TxPieceVente fac = PourClient("FACCLI");
    fac.Numero = U("FA000009");
    fac.PeriodeDu = DateHeure::Depuis(2025, 1, 1);
    fac.PeriodeAu = DateHeure::Depuis(2025, 1, 31);
    TxFaitsSuppression faits;
    faits.Origines = {{1, U("DEVCLI"), U("DE000042"), U("VALIDE"), false, true}};
    faits.DevisPeriodique = U("DE000042");
    TxReglementPiece r;
    r.Numero = U("RG1");
    faits.Reglements = {r};
    // The dialog is built but never shown, so the values read below are its defaults, before any
    // answer. Its controls are found by object name, and those names are part of what the test
    // relies on.
    const auto d = CreerDialogueSuppression(fac, faits);
    EXPECT_EQ(d->windowTitle(), U("Supprimer la facture FA000009"));
    auto* periode = d->findChild<TZov_Case*>(U("Periode"));
    ASSERT_TRUE(periode);
    // The defaults matter because a user may confirm without reading: the period box starts
    // ticked, the payments box unticked, and the origin is to be reopened.
    EXPECT_TRUE(periode->Coche());
    EXPECT_EQ(periode->Libelle(), U("Rendre la période du 01/01/2025 au 31/01/2025 facturable à nouveau sur le devis DE000042"));
    auto* garder = d->findChild<TZov_Case*>(U("Reglements"));
    ASSERT_TRUE(garder);
    EXPECT_FALSE(garder->Coche());
    auto* liste = d->findChild<TZov_ListeDeroulante*>(U("Origines"));
    ASSERT_TRUE(liste);
    EXPECT_EQ(liste->Valeur(), U("ROUVRIR"));
}

// ----- Printing

TEST_F(Actions, DemandeDImpression)
{
    TxPieceVente p = PourClient("FACCLI");
    p.Lignes = {Ligne("A", 1, "10")};
    const qint64 id = Brouillon(p);
    TxVueFicheDevis* f = Ouvrir(U("VENTES.FACTURES.FICHE"), QString::number(id));
    EXPECT_FALSE(f->BtnImprimer()->isHidden());
    f->Imprimer();
    ASSERT_EQ(FDemandes.size(), 1);
    // A reference into the vector: it must not be used after the next Imprimer, since adding a
    // request can move the elements.
    const TxDemandeImpression& d = FDemandes[0];
    EXPECT_EQ(d.Titre, U("Facture en brouillon"));
    EXPECT_EQ(d.LibelleType, U("Facture"));
    EXPECT_EQ(d.TypeEdition, U("FACTURE"));
    EXPECT_EQ(d.Table, U("PIECES_VENTE"));
    // The query and the criteria carry the same single placeholder, which the one value of Valeurs
    // fills. All three have to stay in step.
    EXPECT_EQ(d.Sql, U("SELECT P.* FROM PIECES_VENTE P WHERE P.ID_PIECE = ?"));
    EXPECT_EQ(d.Criteres, U("P.ID_PIECE = ?"));
    EXPECT_EQ(d.Valeurs, QVariantList{QVariant::fromValue<qint64>(id)});
    EXPECT_EQ(d.Document, QString::number(id));
    // The draft's date follows and depends on the day of the run, so only the start is compared.
    EXPECT_TRUE(d.Selection.startsWith(U("Facture en brouillon du ")));

    // A purchase document reads its own table.
    const qint64 achat = NumeroteAchat("FACFOU");
    f = Ouvrir(U("ACHATS.FACTURES.FICHE"), QString::number(achat));
    f->Imprimer();
    ASSERT_EQ(FDemandes.size(), 2);
    EXPECT_EQ(FDemandes[1].Sql, U("SELECT P.* FROM PIECES_ACHAT P WHERE P.ID_PIECE = ?"));
    EXPECT_EQ(FDemandes[1].Titre, U("Facture fournisseur ") + f->Piece().NumeroAffiche());
}

TEST_F(Actions, ImprimerUnNouveauDevis)
{
    // Set to close after saving on purpose: printing saves the new quote, yet the form must stay
    // open, which the empty FFermees checks further down.
    TxPreferences::Ecrire(QStringLiteral("VENTES.APRES_ENREGISTREMENT"), QStringLiteral("FERMER"));
    TxVueFicheDevis* f = Ouvrir(U("VENTES.DEVIS.FICHE"), QString());
    EXPECT_TRUE(f->BtnImprimer()->isHidden()); // no customer yet
    // Called although the button is hidden: the method itself must do nothing when there is no
    // customer to save a document for.
    f->Imprimer();
    EXPECT_TRUE(FDemandes.isEmpty());

    TxPieceVente d = PourClient("DEVCLI");
    d.Lignes = {Ligne("A", 1, "10")};
    f = Ouvrir(U("VENTES.DEVIS.FICHE"), DeposerPieceEnAttente(d));
    EXPECT_FALSE(f->BtnImprimer()->isHidden());
    // The request names a stored document by its id, so a quote that was never saved is first kept
    // as a draft, without being numbered.
    f->Imprimer();
    ASSERT_TRUE(f->Piece().Existant);
    EXPECT_TRUE(f->Piece().EstBrouillon());
    EXPECT_TRUE(FFermees.isEmpty());
    ASSERT_EQ(FDemandes.size(), 1);
    EXPECT_EQ(FDemandes[0].Titre, U("Devis en brouillon"));

    // An internal transfer never prints.
    f = Ouvrir(U("VENTES.CESSIONS.FICHE"), QString());
    EXPECT_TRUE(f->BtnImprimer()->isHidden());
}

TEST_F(Actions, ImprimerAvecDesModifications)
{
    const qint64 id = Numerote("FACCLI");
    TxVueFicheDevis* f = Ouvrir(U("VENTES.FACTURES.FICHE"), QString::number(id));
    f->ChObjet->SetTexte(U("Changé"));
    // Refusing stops everything: nothing is saved, nothing is printed and the form is still
    // modified. That is what lets the second attempt ask again.
    FReponses = {U("Non")};
    f->Imprimer();
    EXPECT_TRUE(Vu(U("Le document a des modifications non enregistrées. Enregistrer, puis imprimer ?")));
    EXPECT_TRUE(FDemandes.isEmpty());
    EXPECT_TRUE(f->Modifiee());
    FReponses = {U("Oui")};
    f->Imprimer();
    EXPECT_FALSE(f->Modifiee());
    // Read back from the database: the request prints the stored row, so the new subject has to be
    // there before it is sent.
    EXPECT_EQ(TxPiecesVente::Charger(id).Objet, U("Changé"));
    ASSERT_EQ(FDemandes.size(), 1);
    EXPECT_EQ(FDemandes[0].Titre, U("Facture ") + f->Piece().NumeroAffiche());

    // Without the print right: a warning, the refusal being explained.
    SessionAvec(false, {{U("VENTES"), TxDroits{dVoir, dCreer, dModifier}}});
    f = Ouvrir(U("VENTES.FACTURES.FICHE"), QString::number(id));
    // Emptied so that Vu finds only the boxes shown after the change of session.
    FMessages.clear();
    QVector<TxGenreDialogue> genres;
    // Keeps the kind of every box that has an icon, as the text alone would not tell a warning
    // from an error. The hook captures a local by reference and is therefore removed right after
    // the call.
    FSurDialogue = [&genres](QDialog* d) {
        if (auto* p = d->findChild<TxPastilleDialogue*>())
            genres << p->Genre();
        return int(mrNone);
    };
    f->Imprimer();
    FSurDialogue = nullptr;
    EXPECT_TRUE(Vu(U("Vous n'avez pas le droit d'imprimer ici.")));
    EXPECT_EQ(genres, QVector<TxGenreDialogue>{TxGenreDialogue::gdAlerte});
    // Still the single request made before the rights changed.
    EXPECT_EQ(FDemandes.size(), 1);

    SessionAvec(true, {});
    // Without a printing hook the form must say so instead of failing on an empty function.
    SurImprimer = nullptr;
    f = Ouvrir(U("VENTES.FACTURES.FICHE"), QString::number(id));
    f->Imprimer();
    EXPECT_TRUE(Vu(U("Action « Imprimer » à brancher.")));
}

TEST_F(Actions, MenuImprimerDesListes)
{
    TxPieceVente p = PourClient("FACCLI");
    const qint64 brouillon = Brouillon(p);
    int listes = 0;
    // The callback prints the list and the id names the document, so each entry leads to a
    // different place: the counter for the first, FDemandes for the second.
    xOuvrirMenuImprimer(brouillon, nullptr, 10, 10, [&] { ++listes; });
    ASSERT_TRUE(MenuImprimerPartage());
    // This pointer is used again after the next opening: the menu is shared and its entries change
    // with each call, so actions must be fetched anew.
    QMenu* menu = MenuImprimerPartage()->Menu();
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), U("La liste"));
    EXPECT_EQ(menu->actions()[1]->text(), U("Le document facture (brouillon)"));
    menu->hide();
    menu->actions()[0]->trigger();
    EXPECT_EQ(listes, 1);
    menu->actions()[1]->trigger();
    ASSERT_EQ(FDemandes.size(), 1);
    EXPECT_EQ(FDemandes[0].Titre, U("Facture en brouillon"));

    // A quote of version 2 shows its version.
    const qint64 v1 = Numerote("DEVCLI");
    // The version shows in the displayed number, which ends in ".02" for the second. The menu
    // entry and the print title must both use that form.
    const qint64 v2 = TxPiecesVente::NouvelleVersion(v1);
    const TxPieceVente devis = TxPiecesVente::Charger(v2);
    ASSERT_TRUE(devis.NumeroAffiche().endsWith(U(".02"))) << devis.NumeroAffiche().toStdString();
    // Without a way to print the list, the menu does not offer it.
    xOuvrirMenuImprimer(v2, nullptr, 10, 10, {});
    menu->hide();
    ASSERT_FALSE(menu->actions().isEmpty());
    EXPECT_EQ(menu->actions()[0]->text(), U("Le document devis ") + devis.NumeroAffiche());
    for (QAction* a : menu->actions())
        EXPECT_NE(a->text(), U("La liste"));
    EXPECT_TRUE(xImprimerPiece(v2, nullptr));
    EXPECT_EQ(FDemandes.back().Titre, U("Devis ") + devis.NumeroAffiche());

    // Gone since the list was read.
    EcrireSql(U("DELETE FROM PIECES_VENTE WHERE ID_PIECE = ?"), {brouillon});
    // The document is loaded again at the moment of printing, so a row deleted in the meantime
    // gives a message and false, not an empty print.
    EXPECT_FALSE(xImprimerPiece(brouillon, nullptr));
    EXPECT_TRUE(Vu(U("Ce document n'existe plus.")));
}

TEST_F(Actions, FactureImprimeeEnPdf)
{
    EXIGER_PROGRAMME("pdftotext");
    TxReglagesEssai reglages;
    report::InstallerModelesUsine(reglages.Modeles(), qEnvironmentVariable("ZOV_RACINE") + U("/editions"));
    // Connects the real printing, so that Imprimer goes as far as the preview callback set below
    // instead of stopping at a recorded request.
    InstallerImpression();
    QByteArray pdf;
    // Takes the place of the preview window: the document is rendered for the preview and turned
    // into PDF bytes in memory. It captures a local by reference, so it is removed once the
    // printing is done.
    report::xRappelApercu = [&](const report::TxContexteEdition& c) {
        const auto document = report::RendreDocument(c, report::TxDestination(report::rdApercu));
        pdf = report::PdfEnOctets(document.get(), report::DossierImagesContexte(c));
    };
    const qint64 id = Numerote("FACCLI", "123.40");
    TxVueFicheDevis* f = Ouvrir(U("VENTES.FACTURES.FICHE"), QString::number(id));
    const QString numero = f->Piece().NumeroAffiche();
    f->Imprimer();
    report::xRappelApercu = nullptr;
    RetirerImpression();
    // Fails here, with the messages shown, if the callback never ran: the buffer would be empty
    // and the text extraction pointless.
    ASSERT_TRUE(pdf.startsWith("%PDF")) << Messages().toStdString();
    QProcess p;
    // The first dash reads the PDF from standard input, the second writes the text to standard
    // output, so no temporary file is needed.
    p.start(U("pdftotext"), {U("-"), U("-")});
    p.write(pdf);
    // Closing the channel marks the end of the input. Without it pdftotext would go on waiting for
    // data and the call below would time out.
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString texte = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(texte.contains(numero)) << texte.toStdString();
}

// ----- Records saved elsewhere

TEST_F(Actions, ArticleCreeDepuisUneLigne)
{
    // The separators of a form key and the control characters each become one space, then the ends
    // are trimmed. The pair "\r\n" therefore leaves two spaces between C and D, as they are not
    // merged.
    EXPECT_EQ(NettoyerValeurCle(U(" A|B=C\r\nD \t")), U("A B C  D"));
    TxPieceVente d = PourClient("DEVCLI");
    d.Lignes = {Ligne("ART1", 1, "12")};
    TxVueFicheDevis* f = Ouvrir(U("VENTES.DEVIS.FICHE"), DeposerPieceEnAttente(d));
    FReponses = {U("Oui")};
    // Row 1 is the second line, just after ART1. The code contains "|", which separates the values
    // in the key, so the form asks about "AB|1" but opens and awaits "AB 1".
    ASSERT_TRUE(f->SaisirCellule(1, clRef, U("AB|1")));
    EXPECT_TRUE(Vu(U("L'article « AB|1 » n'existe pas. Le créer ?"))) << Messages().toStdString();
    ASSERT_EQ(FOuvertes.size(), 1);
    EXPECT_TRUE(FOuvertes[0].startsWith(U("CATALOGUE.ARTICLES.FICHE#NOUVEAU:CODE=AB 1|LIB=")))
        << FOuvertes[0].toStdString();
    EXPECT_TRUE(FOuvertes[0].endsWith(U("#CATALOGUE.ARTICLES")));
    EXPECT_EQ(f->ArticleAttendu(), U("AB 1"));

    // Another code saved: still waiting.
    TxArticle autre = TxArticles::Nouveau(U("UNITE"));
    autre.Code = U("AUTRE");
    autre.Libelle = U("Autre");
    // The saved record is set by hand as another form would leave it: form key, id, and whether it
    // was created. The form reads it when told that data changed elsewhere.
    DernierEnregistrement() = {U("CATALOGUE.ARTICLES.FICHE"), QString::number(TxArticles::Enregistrer(autre)), true};
    f->DonneesChangeesAilleurs(U("CATALOGUE.ARTICLES.FICHE"));
    EXPECT_EQ(f->ArticleAttendu(), U("AB 1"));

    TxArticle a = TxArticles::Nouveau(U("UNITE"));
    a.Code = U("AB 1");
    a.Libelle = U("Balai d'essuie-glace");
    a.GestionStock = false;
    const int32_t id = TxArticles::Enregistrer(a);
    DernierEnregistrement() = {U("CATALOGUE.ARTICLES.FICHE"), QString::number(id), true};
    // The key comes in lower case here and in upper case in the record: the comparison must ignore
    // case, or the form would wait for ever.
    f->DonneesChangeesAilleurs(U("catalogue.articles.fiche"));
    EXPECT_TRUE(f->ArticleAttendu().isEmpty());
    // The message counts lines from 1 while the vector counts from 0: "ligne 2" is Lignes[1].
    EXPECT_EQ(f->FeLignes->MessageCourant(), U("L'article « AB 1 » est posé sur la ligne 2."));
    EXPECT_EQ(f->Piece().Lignes[1].IdArticle, id);
    EXPECT_TRUE(f->Modifiee());
}

TEST_F(Actions, ClientCreeDepuisUnDevis)
{
    TxVueFicheDevis* f = Ouvrir(U("VENTES.DEVIS.FICHE"), QString());
    // Starts the wait directly, without going through the creation form. Any newly created
    // customer can end it, since no code is awaited as there is for an article.
    f->AttendreTiers();
    EcrireSql(U("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('NOUVEAU', 'CLIENT')"));
    // The insert does not return the generated id, so it is looked up by code; 0 would mean that
    // the row was not found.
    const int32_t id = Connexion().ScalaireEntier(U("SELECT ID_TIERS FROM TIERS WHERE CODE = 'NOUVEAU'"), {}, 0);
    // A save of an existing customer does not end the wait.
    DernierEnregistrement() = {U("TIERS.CLIENTS.FICHE"), QString::number(FClient), false};
    f->DonneesChangeesAilleurs(U("TIERS.CLIENTS.FICHE"));
    EXPECT_TRUE(f->TiersAttendu());
    EXPECT_EQ(f->Piece().IdTiers, 0);
    DernierEnregistrement() = {U("TIERS.CLIENTS.FICHE"), QString::number(id), true};
    f->DonneesChangeesAilleurs(U("TIERS.CLIENTS.FICHE"));
    EXPECT_FALSE(f->TiersAttendu());
    EXPECT_EQ(f->Piece().IdTiers, id);
    EXPECT_EQ(f->LsClient->DonneeCourante(), id);
}

TEST_F(Actions, UnDocumentValideNePrendRien)
{
    const qint64 id = Numerote("FACCLI");
    // Validated before the form is opened, so the form knows from the start that its document is
    // frozen.
    EcrireSql(U("UPDATE PIECES_VENTE SET VALIDEE_LE = CURRENT_TIMESTAMP WHERE ID_PIECE = ?"), {id});
    TxVueFicheDevis* f = Ouvrir(U("VENTES.FACTURES.FICHE"), QString::number(id));
    f->AttendreTiers();
    EcrireSql(U("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('AUTRE', 'CLIENT')"));
    const int32_t tiers = Connexion().ScalaireEntier(U("SELECT ID_TIERS FROM TIERS WHERE CODE = 'AUTRE'"), {}, 0);
    DernierEnregistrement() = {U("TIERS.CLIENTS.FICHE"), QString::number(tiers), true};
    f->DonneesChangeesAilleurs(U("TIERS.CLIENTS.FICHE"));
    EXPECT_FALSE(f->TiersAttendu()); // the wait ends all the same
    // The new customer is not applied: a validated invoice keeps its own and must not even appear
    // modified, though the wait is over.
    EXPECT_EQ(f->Piece().IdTiers, FClient);
    EXPECT_FALSE(f->Modifiee());
}

// ----- Two workstations

class DeuxPostes : public EditeurParMode {};

TEST_P(DeuxPostes, ValideeParUnAutrePoste)
{
    TxPieceVente p = PourClient("FACCLI");
    p.Lignes = {Ligne("A", 1, "10")};
    const qint64 id = TxPiecesVente::EnregistrerValide(p);
    TxVueFicheDevis* f = Ouvrir(U("VENTES.FACTURES.FICHE"), QString::number(id));
    ASSERT_EQ(f->BtnAction()->Libelle(), U("Valider"));
    auto autre = AutrePoste();
    // Runs on a second connection and in its own transaction, which must be finished before the
    // form tries to validate the same row.
    autre->DansTransaction([&] {
        // Raising VERSION_LIGNE imitates a real save from the other workstation: the form now
        // holds an older version of the row than the database.
        autre->Executer(U("UPDATE PIECES_VENTE SET VALIDEE_LE = CURRENT_TIMESTAMP, VERSION_LIGNE = VERSION_LIGNE + 1 "
                          "WHERE ID_PIECE = ?"),
                        {id});
    });
    FReponses = {U("Oui")};
    f->ValiderDocument();
    EXPECT_TRUE(Vu(U("ce document est déjà validé."))) << FMessages.join(U(" / ")).toStdString();
    EXPECT_FALSE(f->Piece().EstValidee()); // the form as it was, not reloaded
    EXPECT_EQ(f->BtnAction()->Libelle(), U("Valider"));
    // The database does hold the validation, made by the other workstation. Only the open form is
    // behind, until it is loaded again.
    EXPECT_TRUE(TxPiecesVente::Charger(id).EstValidee());
}

// One instantiation per mode: the server's carries the "serveur" label of
// the cases that need the shared test server.
INSTANTIATE_TEST_SUITE_P(Embarque, DeuxPostes, ::testing::Values(ModeBase::Embarque), NomDuMode);
INSTANTIATE_TEST_SUITE_P(Serveur, DeuxPostes, ::testing::Values(ModeBase::Serveur), NomDuMode);

} // namespace
