// The e-invoice list on its real grid: its columns, the receipts only on
// "À déposer", the "Déposer…" button by tab and right, the document behind a
// receipt row, and what "Relever les statuts" says.
#include "core/Connexion.h"
#include "einvoice/DepotFe.h"
#include "einvoice/FluxFacture.h"
#include "data/lists/LectureFond.h"
#include "screens/26-einvoicing/FactureElectronique.h"
#include "screens/26-einvoicing/ListeFe.h"
#include "tests/screens/26-einvoicing/EssaiFe.h"
#include "tests/support/Texte.h"
#include "ui/foundation/Sections.h"
#include "ui/lists/Grille.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Opens the list view on its own, without the shell, and checks its rows, buttons and messages
// against documents written to the database beforehand. AvecEncaissement prepares a deposited
// invoice and its receipt, Ouvrir builds and activates the view, and LigneDe finds a row by key.
// An invoice row has the document's id as its key, a receipt row the negated id of its allocation,
// so both kinds can share one list. Data must exist before Ouvrir for the rows to be there.
class ListeFe : public EssaiFe {
protected:
    void SetUp() override
    {
        EssaiFe::SetUp();
        // With background reading off, the rows are loaded by the time Activer returns, and the
        // tests can read them at once without waiting.
        LectureFondActive = false;
    }
    std::unique_ptr<TxVueFactureElectronique> Ouvrir()
    {
        auto v = std::make_unique<TxVueFactureElectronique>();
        v->SetCle(U("VENTES.FACTURE_ELECTRONIQUE"));
        v->resize(1400, 800);
        v->Activer();
        return v;
    }
    // A deposited invoice with a payment on its due date: one receipt row.
    qint64 AvecEncaissement(qint64& affectation)
    {
        Plateforme("MANUEL");
        // Services: their VAT is due on receipt, so the receipt is declared.
        TxPieceVente p = Nouvelle("FACCLI", FClientFr);
        p.Lignes = {Ligne(FMainOeuvre, 2, "50.00", "T20", "H")};
        const qint64 piece = Valider(p);
        EmettrePourPortail(piece, TxFormatFacture::ffCII);
        MarquerDeposee(piece, DateHeure::Depuis(2026, 3, 21));
        // The payment is attached to an instalment of the invoice, not to the invoice itself, so
        // the id of its first instalment is needed; 0 comes back if there is none.
        const qint64 echeance = Connexion().ScalaireInt64(
            QStringLiteral("SELECT FIRST 1 ID_ECHEANCE FROM PIECES_VENTE_ECHEANCES WHERE ID_PIECE = ?"),
            {QVariant::fromValue<qlonglong>(piece)}, 0);
        // The receipt is partial: 40 against services of 2 x 50 = 100 before tax.
        const qint64 reglement = Inserer(QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, "
                                                        "MONTANT) VALUES ('RC-9', 'ENCAISSEMENT', ?, DATE '2026-03-25', 40) "
                                                        "RETURNING ID_REGLEMENT"),
                                         {FClientFr});
        // The allocation's id goes back to the caller through the reference, because the list
        // identifies the receipt by it: allocation 7 is the row with key "-7".
        affectation = Inserer(QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS_AFFECTATIONS (ID_REGLEMENT, ID_ECHEANCE, MONTANT) VALUES "
                                             "(?, ?, 40) RETURNING ID_AFFECTATION"),
                              {QVariant::fromValue<qlonglong>(reglement), QVariant::fromValue<qlonglong>(echeance)});
        return piece;
    }
    // Returns -1 when the key is absent, so the tests read ">= 0" as shown on this tab and "< 0"
    // as not shown.
    static int LigneDe(TxVueFactureElectronique* v, qint64 cle)
    {
        for (int l = 0; l < v->Source()->NbLignes(); ++l)
            if (v->Source()->Cle(l) == QString::number(cle))
                return l;
        return -1;
    }
};

TEST_F(ListeFe, LesColonnesLesOngletsEtLeBoutonDeposer)
{
    qint64 affectation = 0;
    const qint64 deposee = AvecEncaissement(affectation);
    const qint64 aDeposer = Facture();
    auto v = Ouvrir();
    QStringList visibles, cachees;
    // Both lists keep the order of the source, so the comparisons below check the position of the
    // columns as well as their visibility.
    for (const auto& c : v->Source()->Colonnes())
        (c->Visible ? visibles : cachees) << c->Nom;
    EXPECT_EQ(visibles, (QStringList{U("NUMERO"), U("TYPE_LIB"), U("DATE_PIECE"), U("CLIENT"), U("NOM"), U("TOTAL_TTC"), U("VALIDATION"),
                                     U("ETAT_FE"), U("PLATEFORME_FE"), U("STATUT_FE"), U("STATUT_LE")}));
    EXPECT_EQ(cachees, (QStringList{U("FORMAT_FE"), U("EMISE_LE"), U("DEPOSEE_LE")}));
    EXPECT_GE(LigneDe(v.get(), aDeposer), 0);
    EXPECT_GE(LigneDe(v.get(), -affectation), 0);
    // The deposited invoice has left this tab while its receipt is still to be declared here; on
    // "DEPOSEES" it is the other way round.
    EXPECT_LT(LigneDe(v.get(), deposee), 0);
    EXPECT_TRUE(v->Bouton(U("DEPOSER"))->isEnabled());
    EXPECT_FALSE(v->ABouton(U("SUPPRIMER")));

    v->Onglets()->Activer(U("DEPOSEES"));
    EXPECT_GE(LigneDe(v.get(), deposee), 0);
    EXPECT_LT(LigneDe(v.get(), -affectation), 0);
    EXPECT_FALSE(v->Bouton(U("DEPOSER"))->isEnabled());

    // Without the right to validate, no deposit from the list.
    Session(false, {{U("VENTES.FACTURE_ELECTRONIQUE"), TxDroits{dVoir}}});
    // A second view opens on the same starting tab, where the button was enabled for the first
    // one; only the rights of the session differ.
    auto w = Ouvrir();
    EXPECT_FALSE(w->Bouton(U("DEPOSER"))->isEnabled());
}

TEST_F(ListeFe, UneLigneDEncaissementOuvreLaFactureQuElleRegle)
{
    qint64 affectation = 0;
    const qint64 piece = AvecEncaissement(affectation);
    auto v = Ouvrir();
    const int ligne = LigneDe(v.get(), -affectation);
    ASSERT_GE(ligne, 0);
    v->Grille()->AllerA(ligne);
    // The row's key is a negated allocation id, so the view has to go from the allocation to the
    // invoice it pays.
    EXPECT_EQ(v->IdPieceCourante(), piece);
    QString titre;
    FSuite = {[&](QDialog* d) {
        titre = d->windowTitle();
        return int(mrCancel);
    }};
    v->ExecuterAction(U("FE_PIECE"));
    EXPECT_TRUE(titre.startsWith(U("Facture électronique : "))) << Vus().toStdString();

    // The allocation gone: the button says so, the row activation nothing.
    Connexion().DansTransaction([&] {
        // The view is not reloaded after this, so its row still carries the key of an allocation
        // that can no longer be found.
        Connexion().Executer(QStringLiteral("DELETE FROM REGLEMENTS_CLIENTS_AFFECTATIONS WHERE ID_AFFECTATION = ?"),
                             {QVariant::fromValue<qlonglong>(affectation)});
    });
    FVus.clear();
    v->ExecuterAction(U("FE_PIECE"));
    EXPECT_TRUE(Vu("Choisissez d'abord un document dans la liste.")) << Vus().toStdString();
    FVus.clear();
    v->OuvrirSansFiche(ligne);
    EXPECT_TRUE(FVus.isEmpty());
}

TEST_F(ListeFe, ReleverLesStatutsDitCeQuIlATrouve)
{
    auto v = Ouvrir();
    // The platform changes while the view stays open, so each run of the action must go by the
    // setting of that moment.
    Plateforme("MANUEL");
    v->ExecuterAction(U("RELEVER"));
    EXPECT_TRUE(Vu("Le dossier dépose ses factures à la main : les statuts se saisissent dans la facture électronique de chaque document."))
        << Vus().toStdString();
    Plateforme("SUPERPDP");
    FService.Pair().RepondreA("/v1.beta/invoice_events?", 200, R"({"data":[]})");
    FVus.clear();
    v->ExecuterAction(U("RELEVER"));
    EXPECT_TRUE(Vu("Rien de nouveau chez la plateforme.")) << Vus().toStdString();
    FService.Pair().RepondreA("/v1.beta/invoice_events?", 503, R"({"message":"maintenance"})");
    FVus.clear();
    v->ExecuterAction(U("RELEVER"));
    // Exactly one message: the failure must not be followed by "Rien de nouveau". An entry of FVus
    // is the title and the text, joined by "|".
    ASSERT_EQ(FVus.size(), 1);
    // The platform's refusal is explained: a warning naming what did not happen.
    EXPECT_EQ(FVus[0], U("Attention|Le relevé des statuts n'a pas abouti : SUPER PDP refuse la relève des événements (HTTP 503) : "
                         "maintenance"));
}

} // namespace
