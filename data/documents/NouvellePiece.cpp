/*
 * Builds a document in memory from its type, then gives it a customer's or a supplier's addresses,
 * contacts and commercial terms. The type rules run first in Nouvelle; PoserClient and
 * PoserFournisseur then work on a copy, recompute the totals and replace the caller's document as
 * the last step. They can also be applied to a document that already has lines, since carriage is
 * judged on its current line total. Contact helpers serve both paths, and one replaceable clock
 * supplies the dates.
 */
#include "data/documents/NouvellePiece.h"

#include "core/Connexion.h"
#include "core/Langue.h"
#include "core/Preferences.h"
#include "core/Types.h"
#include "data/catalogue/Depots.h"
#include "data/reference/Clients.h"
#include "data/reference/Fournisseurs.h"

#include <QDateTime>

namespace zov::TxPiecesVente {

namespace {

const QString DestFacturation = QStringLiteral("FACTURATION");
const QString DestLivraison = QStringLiteral("LIVRAISON");

// The one shared clock override: DefinirMaintenant writes it and MaintenantPieces reads it. An
// empty value means the real time.
DateHeure& MaintenantImpose()
{
    static DateHeure d;
    return d;
}

QString Rogne(const TxChamp& c) { return Rogner(c.Texte()); }

// The principal billing address, else the first one; -1 without addresses.
int IndexFacturation(const TxFicheTiers& tiers)
{
    const int i = tiers.IndexFacturationPrincipale();
    return (i < 0 && !tiers.Adresses.isEmpty()) ? 0 : i;
}

int32_t DepotOuPrincipal(int32_t idDepot) { return idDepot > 0 ? idDepot : TxDepots::Principal(); }

// Free carriage from the threshold on, judged on the lines as they stand.
Monnaie Port(const TxPieceVente& p, Monnaie montant, Monnaie seuil)
{
    // A threshold of 0 or less means carriage is always charged. With a threshold of 500.00, lines
    // totalling 499.99 pay the amount and lines totalling 500.00 pay nothing.
    return (seuil <= Monnaie() || p.TotalHtLignes < seuil) ? montant : Monnaie();
}

} // namespace

// Fixes the time for all later documents until it is called again; passing an empty date returns
// to the real clock.
void DefinirMaintenant(DateHeure maintenant) { MaintenantImpose() = maintenant; }

DateHeure MaintenantPieces()
{
    const DateHeure d = MaintenantImpose();
    return d.EstVide() ? DateHeure::Maintenant() : d;
}

TxPieceVente Nouvelle(const QString& typePiece)
{
    TxPieceVente p;
    p.Vider();
    p.TypePiece = typePiece;
    // The clock is read once, so the document date and the repair entry time cannot fall on
    // different days around midnight.
    const DateHeure maintenant = MaintenantPieces();
    p.DatePiece = maintenant.SansHeure();
    // Tests on this equivalent also reach the purchase types that map to it, while tests on
    // typePiece further down concern that exact type.
    const QString vente = TypeEquivalentVente(typePiece);
    // The validity runs 30 days from the document date: a document of 1 March is valid until 31
    // March.
    if (vente == QLatin1String("DEVCLI"))
        p.DateValidite = p.DatePiece + 30;
    if (vente == QLatin1String("AVOCLI"))
        p.NatureAvoir = QStringLiteral("MARCHANDISE");
    if (EstTypeAchat(typePiece))
        p.ModeLivraison = QStringLiteral("SOCIETE");
    if (vente == QLatin1String("BLCLI") || vente == QLatin1String("BRCLI"))
        p.DateLivraison = p.DatePiece;
    // The entry keeps its time of day, unlike the document date: 14:37:52 is stored as 14:37:00.
    if (typePiece == QLatin1String("ORCLI")) {
        // Entry to the minute: seconds and milliseconds dropped.
        QDateTime dt = maintenant.VersDateHeure();
        const QTime h = dt.time();
        dt.setTime(QTime(h.hour(), h.minute(), 0, 0));
        p.Reparation.EntreeLe = DateHeure::Depuis(dt);
    }
    if (typePiece == QLatin1String("DEVCLI"))
        p.AcompteTaux = TxPreferences::AcompteDefaut();
    return p;
}

TxPieceVente NouvellePourClient(int idClient, const QString& typePiece)
{
    TxPieceVente p = Nouvelle(typePiece);
    PoserClient(p, idClient);
    return p;
}

TxPieceVente NouvellePourFournisseur(int idFournisseur, const QString& typePiece)
{
    TxPieceVente p = Nouvelle(typePiece);
    PoserFournisseur(p, idFournisseur);
    return p;
}

// Replaces the addresses and terms of any previous third party; the lines themselves are not
// edited here. Throws EZov for an id of 0 or less or a customer that cannot be found.
void PoserClient(TxPieceVente& piece, int idClient)
{
    if (idClient <= 0)
        throw EZov(Traduire(QStringLiteral("Choisissez le client.")));
    const TxFicheClient c = TxClients::Lire(idClient);
    if (c.Id <= 0)
        throw EZov(Traduire(QStringLiteral("Ce client n'existe plus.")));

    // Built on a copy: a read or a total that fails leaves the caller's
    // document as it was.
    TxPieceVente p = piece;
    p.IdTiers = c.Id;
    p.CodeTiers = c.Code;
    p.NomTiers = c.NomAffichable();
    p.Facturation.Vider();
    p.Livraison.Vider();
    const int iFact = IndexFacturation(c);
    if (iFact >= 0)
        p.Facturation.DepuisTiers(c.Adresses[iFact]);
    // Runs after the address is copied because it starts from the contact id held there. It also
    // runs when the customer has no address, so a sole billing contact is still found.
    CompleterContact(p.Facturation, c.Id, DestFacturation);
    const int iLivr = c.IndexLivraisonPrincipale();
    if (iLivr < 0)
        p.Livraison = p.Facturation;
    else
        p.Livraison.DepuisTiers(c.Adresses[iLivr]);
    // When the delivery address was copied from billing, the billing contact comes with it and
    // stays if its name can be read. Otherwise a delivery contact is searched for.
    CompleterContact(p.Livraison, c.Id, DestLivraison);

    p.CategorieVente = c.CategorieVente;
    p.TypeTarif = c.TypeTarif;
    p.ModeReglement = c.ModeReglement;
    p.Devise = c.Devise;
    p.IdRepresentant = c.IdRepresentant;
    p.IdTransporteur = c.IdTransporteur;
    p.IdClasseur = c.IdClasseurDefaut;
    p.IdTiersPayeur = c.IdTiersPayeur;
    p.RemisePied = c.RemisePied;
    p.EscomptePied = c.EscomptePied;
    p.FraisHt = c.FraisFacturation;
    p.IdDepot = DepotOuPrincipal(c.IdDepotDefaut);
    // A fixed footer discount left from before is cleared, so it does not add to the terms just
    // set.
    p.RemisePiedMontant = Monnaie();
    // Must precede CalculerTotaux so that the totals are computed with the new carriage. The line
    // total it compares is the one the document already held.
    p.PortHt = Port(p, c.MontantPort, c.SeuilFrancoPort);
    p.CalculerTotaux();
    piece = std::move(p);
}

// Works like PoserClient but leaves the delivery address empty and clears the sales category,
// tariff type, representative, carrier and binder. A new order dated 3 June from a supplier with a
// 10-day delay gets 13 June as its delivery date; without a delay the date is left alone.
void PoserFournisseur(TxPieceVente& piece, int idFournisseur)
{
    if (idFournisseur <= 0)
        throw EZov(Traduire(QStringLiteral("Choisissez le fournisseur.")));
    TxFicheTiers t;
    TxExtFournisseur e;
    TxFournisseurs::Lire(idFournisseur, t, e);
    if (t.Id <= 0)
        throw EZov(Traduire(QStringLiteral("Ce fournisseur n'existe plus.")));

    TxPieceVente p = piece;
    p.IdTiers = t.Id;
    p.CodeTiers = t.Code;
    p.Facturation.Vider();
    p.Livraison.Vider();
    const int iFact = IndexFacturation(t);
    if (iFact >= 0)
        p.Facturation.DepuisTiers(t.Adresses[iFact]);
    p.NomTiers = t.NomAffichable();
    CompleterContact(p.Facturation, t.Id, DestFacturation);

    p.CategorieVente.clear();
    p.TypeTarif.clear();
    p.CategorieAchat = e.CategorieAchat;
    p.ModeReglement = e.ModeReglement;
    p.Devise = t.Devise;
    p.IdRepresentant = 0;
    p.IdTransporteur = 0;
    p.IdClasseur = 0;
    p.IdDepot = DepotOuPrincipal(e.IdDepotDefaut);
    p.IdTiersPayeur = e.IdTiersPayeur;
    p.RemisePied = e.RemiseNegociee;
    p.EscomptePied = e.EscompteNegocie;
    p.RemisePiedMontant = Monnaie();
    p.FraisHt = e.FraisFacturation;
    p.PortHt = Port(p, e.MontantPort, e.SeuilFrancoPort);
    p.ModeLivraison = QStringLiteral("SOCIETE");
    // A stored order keeps the delivery date it was given.
    if (!p.Existant && e.DelaiLivraison > 0 && !p.DatePiece.EstVide()
        && TypeEquivalentVente(p.TypePiece) == QLatin1String("CDECLI"))
        p.DateLivraison = p.DatePiece.SansHeure() + e.DelaiLivraison;
    p.CalculerTotaux();
    piece = std::move(p);
}

// A contact id already on the address wins if its name can still be read, even for an inactive
// contact, because NomContact does not filter on ACTIF. Failing that, a contact is chosen when
// exactly one active candidate exists; with none or several, id and name stay empty.
void CompleterContact(TxAdressePiece& adresse, int idTiers, const QString& destination)
{
    adresse.Contact.clear();
    if (adresse.IdContact > 0) {
        const QString nom = NomContact(adresse.IdContact);
        if (!nom.isEmpty()) {
            adresse.Contact = nom;
            return;
        }
        adresse.IdContact = 0; // deleted since
    }
    if (idTiers <= 0)
        return;
    const QVector<TxContactTiers> contacts = ContactsDuTiers(idTiers, destination);
    if (contacts.size() == 1) {
        adresse.IdContact = contacts.first().Id;
        adresse.Contact = contacts.first().Nom;
    }
}

QVector<TxAdresseTiers> AdressesDuTiers(int idTiers)
{
    return idTiers > 0 ? TxTiers::Adresses(idTiers) : QVector<TxAdresseTiers>();
}

QVector<TxContactTiers> ContactsDuTiers(int idTiers, const QString& destination)
{
    QVector<TxContactTiers> r;
    if (idTiers <= 0)
        return r;
    const QString dest = Rogner(destination);
    QString sql = QStringLiteral(
        "SELECT ID_CONTACT, CIVILITE, NOM, FONCTION, DESTINATION, TELEPHONE, PORTABLE, EMAIL FROM TIERS_CONTACTS "
        "WHERE ID_TIERS = ? AND COALESCE(ACTIF, TRUE) = TRUE");
    // Contacts without a destination suit any use, so they are listed beside those of the
    // requested one. This adds a second placeholder, which is why the binding below repeats the
    // same test.
    if (!dest.isEmpty())
        sql += QStringLiteral(" AND (DESTINATION IS NULL OR TRIM(DESTINATION) = '' OR TRIM(DESTINATION) = ?)");
    // The id settles the order between contacts of the same name.
    sql += QStringLiteral(" ORDER BY NOM, ID_CONTACT");
    auto q = Connexion().Requete(sql);
    q->Lier(0, idTiers);
    if (!dest.isEmpty())
        q->Lier(1, dest);
    for (q->Ouvrir(); !q->Eof(); q->Suivant()) {
        TxContactTiers c;
        c.Vider();
        c.Id = q->Champ("ID_CONTACT").Entier();
        c.Civilite = Rogne(q->Champ("CIVILITE"));
        c.Nom = Rogne(q->Champ("NOM"));
        c.Fonction = Rogne(q->Champ("FONCTION"));
        c.Destination = Rogne(q->Champ("DESTINATION"));
        c.Telephone = Rogne(q->Champ("TELEPHONE"));
        c.Portable = Rogne(q->Champ("PORTABLE"));
        c.Email = Rogne(q->Champ("EMAIL"));
        // The query has already kept active contacts alone, counting a null flag as active.
        c.Actif = true;
        r << c;
    }
    return r;
}

// Empty for an id of 0 or less, a missing contact or a blank name; CompleterContact treats these
// alike and drops the id.
QString NomContact(int idContact)
{
    if (idContact <= 0)
        return {};
    return Rogner(Connexion().ScalaireChaine(QStringLiteral("SELECT NOM FROM TIERS_CONTACTS WHERE ID_CONTACT = ?"),
                                             {idContact}, QString()));
}

// The separator appears only when there is a function, so a contact without one shows the bare
// name.
QString LibelleContact(const TxContactTiers& contact)
{
    const QString nom = Rogner(contact.Nom);
    const QString fonction = Rogner(contact.Fonction);
    return fonction.isEmpty() ? nom : nom + QStringLiteral(", ") + fonction;
}

} // namespace zov::TxPiecesVente
