// Sheets of the document editor's footer: a numbered invoice with two VAT
// rates, carriage, a footer discount and a deduction, its state phrase and
// what remains to pay; a credit note. Each runs on a scratch copy of the
// model with an administrator signed in.
#include "core/Preferences.h"
#include "data/payments/AppuisPaiements.h"
#include "tests/ui/editor/galerie/DossierGalerie.h"

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planche_pied {

using namespace galerie_editeur;

// Two VAT rates, a depot and a customer; paint ingredients off.
TxEtatEditeur* OuvrirDossierPied(TxVue* vue)
{
    auto* d = new TxEtatEditeur(vue);
    if (!OuvrirCopie(d, QStringLiteral("PIED.FDB")))
        return d;
    ViderListesLivrees({"CATEGORIES_VENTE", "TVA", "DEPOTS"}); // the sheet's own, none of the model's
    for (const char* tva : {"('N20', 'Normal', 20, TRUE)", "('R55', 'Réduit', 5.5, TRUE)"})
        Sql(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ") + QString::fromUtf8(tva));
    Sql(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE, PRINCIPAL) VALUES ('CENTRAL', 'Central', TRUE)"));
    Sql(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('LENOIR', 'CLIENT')"));
    d->Client = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'LENOIR'"), {}, 0);
    TxPreferences::Ecrire(QStringLiteral("PEINTURE.INGREDIENTS"), QStringLiteral("NON"));
    InstallerAppuisPaiements();
    ConnecterAdministrateur();
    return d;
}

TxLigneVente LignePied(const char* ref, const char* libelle, double qte, double pu, bool reduit = false)
{
    TxLigneVente l;
    l.Reference = QString::fromUtf8(ref);
    l.Libelle = QString::fromUtf8(libelle);
    l.Quantite = qte;
    l.PrixUnitaireHt = Monnaie::DepuisDouble(pu);
    l.CodeTva = reduit ? QStringLiteral("R55") : QStringLiteral("N20");
    l.TauxTva = reduit ? 5.5 : 20;
    return l;
}

std::function<void()> PlancheFacturePied(TxVue* vue, bool)
{
    TxEtatEditeur* d = OuvrirDossierPied(vue);
    if (!d->Dossier)
        return {};
    TxPieceVente p = TxPiecesVente::NouvellePourClient(d->Client, QStringLiteral("FACCLI"));
    p.Facturation.Nom = QStringLiteral("Garage Lenoir");
    p.Objet = QStringLiteral("Carrosserie aile avant gauche");
    p.Lignes = {LignePied("AIL-AVG", "Aile avant gauche", 1, 186), LignePied("MO-CAR", "Main-d'œuvre carrosserie", 3.5, 62),
                LignePied("DOC-TEC", "Documentation technique", 1, 24, true)};
    p.RemisePied = 5;
    p.PortHt = Monnaie::DepuisDouble(15);
    p.PortCodeTva = QStringLiteral("N20");
    p.Libres[0].Libelle = QStringLiteral("Reprise de l'ancienne aile");
    p.Libres[0].Montant = Monnaie::DepuisDouble(-20);
    const qint64 id = TxPiecesVente::EnregistrerValide(p);
    Editeur(vue, QStringLiteral("VENTES.FACTURES.FICHE"), QString::number(id));
    return {};
}

std::function<void()> PlancheAvoir(TxVue* vue, bool)
{
    TxEtatEditeur* d = OuvrirDossierPied(vue);
    if (!d->Dossier)
        return {};
    TxPieceVente p = TxPiecesVente::NouvellePourClient(d->Client, QStringLiteral("AVOCLI"));
    p.Facturation.Nom = QStringLiteral("Garage Lenoir");
    p.Objet = QStringLiteral("Retour d'un phare non monté");
    p.Lignes = {LignePied("PH-AVD", "Phare avant droit", 1, 142.5)};
    Editeur(vue, QStringLiteral("VENTES.AVOIRS.FICHE"), DeposerPieceEnAttente(p));
    return {};
}

const bool InscritesPied =
    InscrirePlanche(QStringLiteral("editeur-facture-pied"), QSize(Largeur, Hauteur), PlancheFacturePied)
    && InscrirePlanche(QStringLiteral("editeur-avoir"), QSize(Largeur, Hauteur), PlancheAvoir);

} // namespace galerie_planche_pied

} // namespace zov::test
