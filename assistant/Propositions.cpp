/*
 * Turns a proposal into data: a customer written to the database, or a sales or supplier document
 * built in memory. The two functions are separate steps, and xPiecePropose refuses an IdClient
 * below 1, so a proposal that describes a new customer needs that customer created first and the
 * returned id put in IdClient by the caller. Each starts from the blank record of the data layer
 * and lays the proposal's values over it, so what the proposal leaves empty mostly keeps the
 * software's default.
 */
#include "assistant/Propositions.h"

#include "core/Langue.h"
#include "core/Types.h"
#include "data/documents/LignesArticles.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/TarifPiece.h"
#include "data/documents/TvaPiece.h"
#include "data/reference/Clients.h"
#include "data/reference/TiersEntreprise.h"
#include "data/vehicles/Vehicules.h"
#include "data/vehicles/VehiculesDocuments.h"

namespace zov {

// The fields of the customer come from the proposal alone; the directory list only supplies the
// register data. A SIRET absent from the list therefore still creates the customer.
int xCreerClientPropose(const TxPropositionPiece& p, const QVector<TxEtablissementAnnuaire>& etablissements)
{
    const TxNouveauClientProposition& n = p.NouveauClient;
    const QString raison = n.RaisonSociale.trimmed();
    if (raison.isEmpty())
        throw EZov(Traduire(QStringLiteral("La proposition ne décrit pas le nouveau client.")));
    const TxEtablissementAnnuaire* retenu = nullptr;
    // An empty SIRET skips the search, or it would match an establishment that has none. The first
    // match wins, so the same establishment listed twice does no harm.
    if (!n.Siret.isEmpty())
        for (const TxEtablissementAnnuaire& e : etablissements)
            if (e.Siret.compare(n.Siret, Qt::CaseInsensitive) == 0) {
                // Points into the caller's list, which must stay unchanged until DepuisAnnuaire
                // has read it.
                retenu = &e;
                break;
            }
    TxFicheClient c = TxClients::Nouveau();
    c.Nature = QStringLiteral("CLIENT");
    c.Actif = true;
    c.Statut = TxAnnuaire::StatutDeNature(n.NatureJuridique);
    if (!n.Siret.isEmpty()) {
        c.TypeIdentifiant = 1;
        c.Identifiant = n.Siret;
    }
    c.CodeApe = n.Ape.left(10);
    if (!n.Tva.isEmpty()) {
        c.AssujettiTva = true;
        c.NumeroTva = n.Tva;
    }
    // The code below writes into the first address, so there must be one. An address added here is
    // the main one for both invoicing and delivery.
    if (c.Adresses.isEmpty()) {
        TxAdresseTiers a;
        a.Vider();
        a.FacturationPrincipale = true;
        a.LivraisonPrincipale = true;
        a.Nouvelle = true;
        c.Adresses << a;
    }
    // A reference into the list: adding an address after this line could leave it dangling, and
    // the contact below still reads the name through it.
    TxAdresseTiers& a = c.Adresses[0];
    const QString civilite = TxAnnuaire::CiviliteDeNature(n.NatureJuridique);
    if (!civilite.isEmpty())
        a.Civilite = civilite;
    a.Nom = raison.left(80);
    a.Adresse = n.Adresse;
    a.CodePostal = n.CodePostal;
    a.Ville = n.Ville;
    // A country written out as a name keeps the dossier's.
    if (n.Pays.size() == 2)
        a.Pays = n.Pays;
    // A name, an email or a telephone is enough for a contact; a role alone is not. With an email
    // only, the contact takes the customer's name, already cut to 80 characters.
    if (!n.Dirigeant.isEmpty() || !n.Email.isEmpty() || !n.Telephone.isEmpty()) {
        TxContactTiers k;
        k.Vider();
        k.Actif = true;
        k.Nouvelle = true;
        k.Nom = n.Dirigeant.isEmpty() ? a.Nom : n.Dirigeant;
        k.Fonction = n.Qualite;
        k.Email = n.Email;
        k.Telephone = n.Telephone;
        c.Contacts = {k};
    }
    // Saved before the register data, which needs the new id as its IdTiers.
    const int id = TxClients::Enregistrer(c);
    if (retenu && id > 0) {
        try {
            TxEntrepriseTiers e;
            e.Vider();
            e.DepuisAnnuaire(*retenu);
            e.IdTiers = id;
            TxTiersEntreprise::Enregistrer(e);
        } catch (const std::exception&) {
            // The customer stays, without its register data.
        }
    }
    return id;
}

TxPieceVente xPiecePropose(const TxPropositionPiece& p)
{
    if (!p.Recue)
        throw EZov(Traduire(QStringLiteral("Le modèle n'a pas livré de proposition.")));
    if (p.IdClient < 1)
        throw EZov(Traduire(QStringLiteral("La proposition ne désigne pas de client, ni de fournisseur.")));
    const QString genre = p.Genre.toUpper();
    const bool fournisseur = genre == u"COMMANDE_FOURNISSEUR";
    // Any genre not tested here, DEVIS included, gives DEVCLI.
    const QString type = fournisseur                    ? QStringLiteral("CDEFOU")
                         : genre == u"COMMANDE"         ? QStringLiteral("CDECLI")
                         : genre == u"ORDRE_REPARATION" ? QStringLiteral("ORCLI")
                                                        : QStringLiteral("DEVCLI");
    TxPieceVente d = fournisseur ? TxPiecesVente::NouvellePourFournisseur(p.IdClient, type)
                                 : TxPiecesVente::NouvellePourClient(p.IdClient, type);
    d.Objet = p.Objet.left(80);
    // Read once for all the lines. A supplier order applies no tariff, so it needs no family.
    const QString famille = fournisseur ? QString() : TxPiecesVente::FamilleClient(p.IdClient);
    for (int i = 0; i < p.Lignes.size(); ++i) {
        const TxLignePropositionPiece& lp = p.Lignes[i];
        TxLigneVente l;
        // A text line keeps only its designation: the quantity, price and discount proposed with
        // it are ignored.
        if (lp.IdArticle < 1) {
            l.Vider();
            l.TypeLigne = QStringLiteral("TEXTE");
            l.Libelle = lp.Designation.trimmed();
            l.Quantite = 0;
        } else {
            if (fournisseur)
                TxPiecesVente::RemplirLigneAchat(l, lp.IdArticle, p.IdClient);
            else
                TxPiecesVente::RemplirLigneArticle(l, lp.IdArticle);
            if (!lp.Designation.trimmed().isEmpty())
                l.Libelle = lp.Designation.trimmed();
            // Read before PoserTvaLigne can change the code, because ActualiserCompte takes the
            // earlier code as its argument.
            const QString avant = l.CodeTva;
            TxPiecesVente::PoserTvaLigne(d, l);
            l.ActualiserCompte(avant, fournisseur);
            // Set before AppliquerTarif, which thus receives the line with its proposed quantity.
            // Zero or less keeps the quantity the line was filled with.
            if (lp.Quantite > 0)
                l.PoserQuantite(lp.Quantite);
            if (!fournisseur)
                d.AppliquerTarif(l, famille);
            // The proposed price comes after the tariff so that it has the last word, and the
            // trace of the tariff is cleared with it. A discount alone keeps the price: with a
            // price of 0 and a discount of 10, the line keeps the software's price, takes 10 per
            // cent and is marked MANUEL.
            if (lp.PrixUnitaireHt > 0) {
                l.PrixUnitaireHt = Monnaie::DepuisDouble(lp.PrixUnitaireHt);
                l.OriginePrix = QStringLiteral("MANUEL");
                l.IdTarifApplique = 0;
                l.DetailTarif.clear();
            }
            if (lp.Remise > 0) {
                l.Remise = lp.Remise;
                l.OriginePrix = QStringLiteral("MANUEL");
            }
        }
        l.Ordre = i + 1;
        d.Lignes << l;
    }
    if (!p.Note.trimmed().isEmpty())
        d.Note = p.Note.trimmed();
    // A plate that finds no vehicle raises no error: the document is built without it.
    if (!fournisseur && !p.Immatriculation.trimmed().isEmpty()) {
        const int32_t vehicule = TxVehicules::ImmatriculationPrise(p.Immatriculation.trimmed(), 0);
        if (vehicule > 0)
            d.Vehicules = {VehiculeDePiece(vehicule)};
    }
    // Comes last, once every line has its final quantity, price and VAT code.
    d.CalculerTotaux();
    return d;
}

} // namespace zov
