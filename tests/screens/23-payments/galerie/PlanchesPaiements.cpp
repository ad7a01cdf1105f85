// Sheets of the payment dialogs: a new customer payment with two ticked
// instalments, a frozen payment with credit left, a supplier payment and the
// deposit invoice's box with credits. Each dialog is drawn as it shows when
// opened, on a scratch copy of the model.
#include "data/payments/AppuisPaiements.h"
#include "data/payments/Reglements.h"
#include "screens/23-payments/Paiements.h"
#include "tests/ui/editor/galerie/DossierGalerie.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Registre.h"

#include <QLabel>
#include <QPixmap>

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planches_paiements {

using namespace galerie_editeur;

// The editor's dossier with payment means and the payments' hooks.
TxEtatEditeur* DossierPaiements(TxVue* vue)
{
    // The state is returned even when the database is missing, so each caller tests Dossier before
    // using the rest.
    TxEtatEditeur* etat = Dossier(vue);
    if (!etat->Dossier)
        return etat;
    // UPDATE OR INSERT with MATCHING changes the row if the code is already in the model, where a
    // plain INSERT would add a second one or fail.
    Sql(QStringLiteral("UPDATE OR INSERT INTO MOYENS_PAIEMENT (CODE, LIBELLE, ORDRE) VALUES ('CHQ', 'Chèque', 1) "
                       "MATCHING (CODE)"));
    Sql(QStringLiteral("UPDATE OR INSERT INTO MOYENS_PAIEMENT (CODE, LIBELLE, ORDRE) VALUES ('VIR', 'Virement', 2) "
                       "MATCHING (CODE)"));
    InstallerAppuisPaiementsDeLaPlanche(vue);
    // Comes after the means are written, so whatever TxReferences reads from here on includes
    // them.
    TxReferences::Vider();
    return etat;
}

// The dialog the routine opens, drawn into the sheet, then closed.
void Dessiner(TxVue* vue, const std::function<void()>& ouvrir)
{
    auto* image = new QLabel(vue);
    image->move(vue->Echelle(12), vue->Echelle(12));
    auto avant = SurMontrerModal;
    SurMontrerModal = [image](QDialog* d) {
        // Only the first box is drawn. A further one opened by the same routine is just cancelled,
        // and the picture stays.
        if (image->pixmap().isNull()) {
            // Applies the style and fonts, which Qt otherwise leaves until a widget is first
            // shown; this dialog is grabbed without being shown.
            d->ensurePolished();
            image->setPixmap(d->grab());
            image->adjustSize();
        }
        return mrCancel;
    };
    ouvrir();
    // The lambda captures this sheet's label, so the earlier hook is put back once the routine has
    // returned.
    SurMontrerModal = avant;
    image->show();
}

// Saves a validated one-line invoice and returns its id. The same text serves as subject and as
// line label, with a quantity of 1.
qint64 Facture(int32_t client, const char* objet, double pu)
{
    TxPieceVente p = TxPiecesVente::NouvellePourClient(client, QStringLiteral("FACCLI"));
    p.Facturation.Nom = QStringLiteral("Garage Lenoir");
    p.Objet = QString::fromUtf8(objet);
    p.Lignes = {Ligne("MO", objet, 1, pu)};
    return TxPiecesVente::EnregistrerValide(p);
}

QVector<qint64> Echeances(qint64 piece)
{
    QVector<qint64> ids;
    for (const TxEcheance& e : TxEcheancier::DuDocument(piece))
        ids << e.Id;
    return ids;
}

std::function<void()> PlancheNouveau(TxVue* vue, bool)
{
    TxEtatEditeur* etat = DossierPaiements(vue);
    if (!etat->Dossier)
        return {};
    const qint64 a = Facture(etat->Client, "Révision 60 000 km", 145.83);
    const qint64 b = Facture(etat->Client, "Pneus avant", 250);
    // Its id is dropped on purpose of the picture: this invoice is open but not among the
    // instalments passed to the dialog, so it can appear unticked.
    Facture(etat->Client, "Vidange", 80);
    Dessiner(vue, [&] { ReglerEcheances(Echeances(a) + Echeances(b)); });
    return {};
}

std::function<void()> PlancheFige(TxVue* vue, bool)
{
    TxEtatEditeur* etat = DossierPaiements(vue);
    if (!etat->Dossier)
        return {};
    const qint64 a = Facture(etat->Client, "Révision 60 000 km", 100);
    Facture(etat->Client, "Pneus avant", 250);
    TxReglement r = TxReglements::Nouveau(etat->Client);
    r.Montant = Monnaie(160);
    r.Moyen = QStringLiteral("CHQ");
    r.Reference = QStringLiteral("0048812");
    QVector<TxPose> poses;
    // Each instalment of the first invoice receives exactly what remains due on it, and the rest
    // of the 160 is the credit left. The second invoice stays unpaid.
    for (qint64 id : Echeances(a))
        poses << TxPose::De(id, TxEcheancier::Lire(id).Reste());
    const qint64 id = TxReglements::Enregistrer(r, poses);
    // The payment must be saved to have an id, then validated, before the dialog is opened on that
    // id.
    TxReglements::Valider({id}, QStringLiteral("REMISE"));
    Dessiner(vue, [&] { SaisirReglement(0, id, {}); });
    return {};
}

std::function<void()> PlancheFournisseur(TxVue* vue, bool)
{
    TxEtatEditeur* etat = DossierPaiements(vue);
    if (!etat->Dossier)
        return {};
    // TxPieceVente also carries purchase documents; the type FACFOU and the supplier make the
    // difference. The line is 10 × 21.40 = 214 before tax.
    TxPieceVente p = TxPiecesVente::NouvellePourFournisseur(etat->Fournisseur, QStringLiteral("FACFOU"));
    p.Facturation.Nom = QStringLiteral("Pièces Auto Distribution");
    p.ReferenceFournisseur = QStringLiteral("FA-88120");
    p.Lignes = {Ligne("PL-114", "Plaquettes avant", 10, 21.4)};
    TxPiecesVente::EnregistrerValide(p);
    Dessiner(vue, [&] { SaisirReglementFournisseur(etat->Fournisseur, 0, {}); });
    return {};
}

std::function<void()> PlancheAcompte(TxVue* vue, bool)
{
    TxEtatEditeur* etat = DossierPaiements(vue);
    if (!etat->Dossier)
        return {};
    // Saved with an empty list of settlements, so the 80 and the 45 stay whole as two credits, 125
    // together.
    for (int montant : {80, 45}) {
        TxReglement r = TxReglements::Nouveau(etat->Client);
        r.Montant = Monnaie(montant);
        TxReglements::Enregistrer(r, {});
    }
    TxPieceVente a = TxPiecesVente::NouvellePourClient(etat->Client, QStringLiteral("ACOCLI"));
    a.Lignes = {Ligne("ACOMPTE", "Acompte sur la réparation", 1, 83.33)};
    // This invoice is not saved, so its totals are computed here before the dialog is given it.
    a.CalculerTotaux();
    Dessiner(vue, [&] {
        // Receives what the dialog would fill in; the box is cancelled and the value is discarded.
        TxPaiementAcompte p;
        SaisirPaiementAcompte(a, p);
    });
    return {};
}

// Four sheets chained with &&, registered as the program loads; the deposit box gets a smaller
// sheet than the three payment dialogs.
const bool Inscrites = InscrirePlanche(QStringLiteral("paiements-nouveau"), QSize(970, 700), PlancheNouveau)
    && InscrirePlanche(QStringLiteral("paiements-fige"), QSize(970, 700), PlancheFige)
    && InscrirePlanche(QStringLiteral("paiements-fournisseur"), QSize(970, 700), PlancheFournisseur)
    && InscrirePlanche(QStringLiteral("paiements-acompte"), QSize(810, 350), PlancheAcompte);

} // namespace galerie_planches_paiements

} // namespace zov::test
