// The address blocks and the conditions page: filled from the document,
// read back before a save, the customer's addresses and contacts offered in
// each block, and the header caption kept in step with the billing name.
#include "ui/editor/Editeur.h"

#include "core/Connexion.h"
#include "core/Langue.h"
#include "data/catalogue/Depots.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/RetouchesPiece.h"
#include "data/reference/ListesChoix.h"
#include "ui/forms/Choix.h"
#include "ui/forms/LiaisonVille.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"

#include <cmath>

namespace zov {

namespace {

// Only the end is trimmed, so line breaks and indents inside an address survive. « 12 rue Haute »
// followed by two empty lines loses just those lines.
QString SansBlancsADroite(QString t)
{
    while (!t.isEmpty() && t.back().isSpace())
        t.chop(1);
    return t;
}

// An id selected in a list, its item read from the database when the list
// lacks it; an id that no longer exists selects nothing.
void ChoisirDansListe(TZov_ListeDeroulante* l, int32_t id, const QString& sqlCode, const QString& sqlLibelle)
{
    // Entry 0 stands for no choice throughout these lists.
    if (id <= 0) {
        l->ChoisirDonnee(0);
        return;
    }
    // Looking in the list first avoids a query and a second item for the same id.
    for (int i = 0; i < l->NbElements(); ++i)
        if (l->Element(i).Donnee == id) {
            l->ChoisirDonnee(id);
            return;
        }
    QString code, libelle;
    try {
        code = Rogner(Connexion().ScalaireChaine(sqlCode, {id}, QString()));
        libelle = Rogner(Connexion().ScalaireChaine(sqlLibelle, {id}, QString()));
    } catch (const std::exception&) {
        // Clearing the code is enough, since the test below relies on the code alone: a failed
        // read ends like a missing record, with nothing selected.
        code.clear();
    }
    if (code.isEmpty()) {
        l->ChoisirDonnee(0);
        return;
    }
    // A record without a label shows its code instead, so the item is never blank.
    l->Ajouter(code, libelle.isEmpty() ? code : libelle, id);
    l->ChoisirDonnee(id);
}

// Gathers the controls of one address block so that the billing and delivery blocks share the same
// display and reading code. It is filled by position, so the order of the members must match both
// initialisers in AfficherAdresse and LireAdresse. The controls are only pointed to, not owned.
struct TxBlocAdresse {
    TZov_ListeDeroulante *Adresse, *Civilite, *Pays, *Contact;
    TZov_Champ *Nom, *Cp, *Ville;
    TZov_Memo* Memo;
};

} // namespace

// ----- Events

void TxVueFicheDevis::CreerLiensTiers()
{
    // Gathers the links between the controls and the editor's methods. The lambdas keep a bare
    // pointer to the editor, so they must not be called after it is gone.
    LsClient->SetOnRechercher([this](QObject*) { RechercherClient(); });
    LsClient->SetOnProposer([this](QObject*, const QString& t) { return ProposerTiers(t); });
    LsClient->OnProposition = [this](QObject*, const TxCodeLibelle& e) { PropositionTiers(e); };
    LsClient->OnSelection = [this](QObject*) { SelectionClient(); };
    LsClient->SetOnGerer([this](QObject*) { GererClient(); });
    LsPayeur->SetOnRechercher([this](QObject*) { ChercherPayeur(); });
    EtiPayeur->OnClick = [this](QObject*) { ClicPayeur(); };
    BtAdressesClient->OnClick = [this](QObject*) { ClicAdressesClient(); };
    BtConditionsClient->OnClick = [this](QObject*) { ClicConditionsClient(); };
    // Each block links its own postcode, town and country, so a change in one does not reach the
    // other.
    xLierVille(this, ChFCp, ChFVille, LsFPays);
    xLierVille(this, ChLCp, ChLVille, LsLPays);
    // Only the billing name has this handler, because the header caption is taken from it; the
    // delivery name does not affect the header.
    ChFNom->OnChange = [this](QObject*) { NomFacturationChange(); };
    // The boolean says which block receives the address: true for billing, false for delivery.
    LsFAdresseClient->OnSelection = [this](QObject*) { ChoisirAdresseClient(true); };
    LsLAdresseClient->OnSelection = [this](QObject*) { ChoisirAdresseClient(false); };
    CbSurReleve->OnClick = [this](QObject*) { MarquerModifiee(); };
    LsRepresentant->OnChange = [this](QObject*) { RepresentantChoisi(LsRepresentant->DonneeCourante()); };
}

// ----- The third party in the header

void TxVueFicheDevis::MajClient()
{
    BandeClientChange();
    ChargerAdressesClient();
    AfficherClient();
}

// The billing name of the document comes first, so a name altered for this document alone shows in
// the header; the third party's own name serves when it is blank.
QString TxVueFicheDevis::LibelleClient() const
{
    const QString nom = Rogner(FPiece.Facturation.Nom);
    return nom.isEmpty() ? Rogner(FPiece.NomTiers) : nom;
}

void TxVueFicheDevis::AfficherClient()
{
    // The header list is rebuilt to hold just the current third party, which keeps a former name
    // or customer from lingering in it.
    LsClient->Vider();
    if (FPiece.IdTiers <= 0) {
        LsClient->ChoisirDonnee(0);
    } else {
        QString libelle = LibelleClient();
        if (libelle.isEmpty())
            libelle = TxReferences::LibelleTiers(FPiece.IdTiers);
        // A missing code is replaced by the id, so third party 42 without a code shows as « 42 ».
        // A missing label falls back to the code.
        const QString code = Rogner(FPiece.CodeTiers);
        LsClient->Ajouter(code.isEmpty() ? QString::number(FPiece.IdTiers) : code, libelle.isEmpty() ? code : libelle,
                          FPiece.IdTiers);
        LsClient->ChoisirDonnee(FPiece.IdTiers);
    }
    // The list's width follows the name.
    DisposerSiTextesChanges();
}

void TxVueFicheDevis::ChargerAdressesClient()
{
    // Emptied before the test, so a document without a third party offers no address or contact of
    // the previous one.
    FAdressesClient.clear();
    FContactsFact.clear();
    FContactsLivr.clear();
    if (FPiece.IdTiers > 0) {
        FAdressesClient = TxPiecesVente::AdressesDuTiers(FPiece.IdTiers);
        FContactsFact = TxPiecesVente::ContactsDuTiers(FPiece.IdTiers, QStringLiteral("FACTURATION"));
        FContactsLivr = TxPiecesVente::ContactsDuTiers(FPiece.IdTiers, QStringLiteral("LIVRAISON"));
    }
    // Both blocks offer the same addresses, while contacts are listed by use: billing contacts in
    // one, delivery contacts in the other.
    QVector<TxCodeLibelle> adresses;
    for (const TxAdresseTiers& a : FAdressesClient)
        adresses.push_back({QString::number(a.Id), LibelleAdresseClient(a), a.Id, {}});
    LsFAdresseClient->Definir(adresses);
    LsLAdresseClient->Definir(adresses);
    // The contact's id is kept as the item's data, which AfficherAdresse and LireAdresse use to
    // find it again.
    auto contacts = [](const QVector<TxContactTiers>& liste) {
        QVector<TxCodeLibelle> r;
        for (const TxContactTiers& c : liste)
            r.push_back({QString::number(c.Id), TxPiecesVente::LibelleContact(c), c.Id, {}});
        return r;
    };
    LsFContact->Definir(contacts(FContactsFact));
    LsLContact->Definir(contacts(FContactsLivr));
    // The merged page's columns follow the longest address.
    DisposerSiTextesChanges();
}

// ----- Address blocks

void TxVueFicheDevis::AfficherAdresse(const TxAdressePiece& a, bool facturation)
{
    const TxBlocAdresse b = facturation
        ? TxBlocAdresse{LsFAdresseClient, LsFCivilite, LsFPays, LsFContact, ChFNom, ChFCp, ChFVille, MeFAdresse}
        : TxBlocAdresse{LsLAdresseClient, LsLCivilite, LsLPays, LsLContact, ChLNom, ChLCp, ChLVille, MeLAdresse};
    b.Civilite->SetValeur(a.Civilite);
    b.Nom->SetTexte(a.Nom);
    b.Memo->SetTexte(a.Adresse);
    b.Cp->SetTexte(a.CodePostal);
    b.Ville->SetTexte(a.Ville);
    b.Pays->SetValeur(a.Pays);
    // Deselected first, then selected only if the document's address matches one of the
    // customer's. An address altered by hand thus shows no choice, though its text is displayed in
    // full.
    b.Adresse->ChoisirDonnee(0);
    const int i = AdresseCorrespondante(FAdressesClient, a);
    if (i >= 0)
        b.Adresse->ChoisirDonnee(FAdressesClient[i].Id);
    // Gives the position of the item carrying this data, or -1 when there is none. The data -1
    // sought below is something else: it marks the free contact.
    auto index = [&](int32_t donnee) {
        for (int k = 0; k < b.Contact->NbElements(); ++k)
            if (b.Contact->Element(k).Donnee == donnee)
                return k;
        return -1;
    };
    // With no id there are two cases: no contact at all, which selects entry 0, or a name typed
    // freely, which is held by a special item with data -1.
    if (a.IdContact <= 0) {
        if (Rogner(a.Contact).isEmpty()) {
            b.Contact->ChoisirDonnee(0);
            return;
        }
        // The free item is reused when it exists, so showing several documents in turn does not
        // pile up one item for each.
        const int k = index(-1);
        if (k < 0)
            b.Contact->Ajouter(QStringLiteral("-1"), a.Contact, -1);
        else if (b.Contact->Element(k).Libelle != a.Contact) {
            // The free item shows this document's own text.
            QVector<TxCodeLibelle> elements;
            // The whole list is copied and set again with one label changed; the other contacts
            // keep their place.
            for (int j = 0; j < b.Contact->NbElements(); ++j)
                elements << b.Contact->Element(j);
            elements[k].Libelle = a.Contact;
            b.Contact->Definir(elements);
        }
        b.Contact->ChoisirDonnee(-1);
        return;
    }
    // The document may name a contact that is not among those loaded, for example one of another
    // use. Its name is then read from the database, or taken from the document's own text if that
    // fails.
    if (index(a.IdContact) < 0) {
        QString nom;
        try {
            nom = Rogner(TxPiecesVente::NomContact(a.IdContact));
        } catch (const std::exception&) {
            nom.clear();
        }
        if (nom.isEmpty())
            nom = Rogner(a.Contact);
        // With no name from either source the contact is not shown, rather than leaving an empty
        // line selected.
        if (nom.isEmpty()) {
            b.Contact->ChoisirDonnee(0);
            return;
        }
        b.Contact->Ajouter(QString::number(a.IdContact), nom, a.IdContact);
    }
    b.Contact->ChoisirDonnee(a.IdContact);
}

void TxVueFicheDevis::AfficherAdresses()
{
    AfficherAdresse(FPiece.Facturation, true);
    AfficherAdresse(FPiece.Livraison, false);
    // The header comes after the blocks and is drawn from FPiece, not from the controls just
    // filled.
    AfficherClient();
    MajBandeau();
}

// The reverse of AfficherAdresse. It writes into the address it is given rather than building a
// new one, because a free contact's text exists only there.
void TxVueFicheDevis::LireAdresse(bool facturation, TxAdressePiece& a)
{
    const TxBlocAdresse b = facturation
        ? TxBlocAdresse{LsFAdresseClient, LsFCivilite, LsFPays, LsFContact, ChFNom, ChFCp, ChFVille, MeFAdresse}
        : TxBlocAdresse{LsLAdresseClient, LsLCivilite, LsLPays, LsLContact, ChLNom, ChLCp, ChLVille, MeLAdresse};
    a.Civilite = b.Civilite->Valeur();
    a.Nom = Rogner(b.Nom->Texte());
    // The memo is trimmed on the right only, unlike the single-line fields, to preserve the layout
    // of the address.
    a.Adresse = SansBlancsADroite(b.Memo->Texte());
    a.CodePostal = Rogner(b.Cp->Texte());
    a.Ville = Rogner(b.Ville->Texte());
    a.Pays = b.Pays->Valeur();
    const int32_t donnee = b.Contact->DonneeCourante();
    // Tested before the general case below, which would also catch -1 and erase the free contact's
    // name.
    if (donnee == -1) {
        a.IdContact = 0;
        return; // a free contact keeps its text
    }
    if (donnee <= 0) {
        a.IdContact = 0;
        a.Contact.clear();
        return;
    }
    a.IdContact = donnee;
    a.Contact.clear();
    // The name comes from the contacts already loaded for this block; the database is asked only
    // when the id is not among them.
    for (const TxContactTiers& c : facturation ? FContactsFact : FContactsLivr)
        if (c.Id == donnee)
            a.Contact = c.Nom;
    if (a.Contact.isEmpty())
        a.Contact = TxPiecesVente::NomContact(donnee);
}

void TxVueFicheDevis::LireAdresses()
{
    LireAdresse(true, FPiece.Facturation);
    LireAdresse(false, FPiece.Livraison);
}

void TxVueFicheDevis::ChoisirAdresseClient(bool facturation)
{
    // Selections made by the code while it fills the controls also raise this event; only a choice
    // by the user may overwrite an address.
    if (EnChargement())
        return;
    // A document closed to editing can still take an address if its state allows retouching, the
    // form is not in consultation and FDeposee is not set.
    const bool retouche = TxPiecesVente::Retouchable(FPiece) && !Consultation() && !FDeposee;
    if (!FPiece.Modifiable() && !retouche)
        return;
    const int32_t id = (facturation ? LsFAdresseClient : LsLAdresseClient)->DonneeCourante();
    if (id <= 0)
        return;
    for (const TxAdresseTiers& t : FAdressesClient) {
        if (t.Id != id)
            continue;
        // Whatever the user typed in the other block is kept.
        LireAdresses();
        // Starts from a blank address, so nothing of the former one, contact included, is mixed
        // with the chosen one. CompleterContact then looks for the contact by the block's use.
        TxAdressePiece a;
        a.DepuisTiers(t);
        TxPiecesVente::CompleterContact(a, FPiece.IdTiers,
                                        facturation ? QStringLiteral("FACTURATION") : QStringLiteral("LIVRAISON"));
        (facturation ? FPiece.Facturation : FPiece.Livraison) = a;
        // Run as a loading, because redisplaying selects in this same list and would otherwise
        // call this method again. The document is marked as modified afterwards, outside the
        // loading.
        ExecuterEnChargement([this] { AfficherAdresses(); });
        MarquerModifiee();
        return;
    }
}

void TxVueFicheDevis::NomFacturationChange()
{
    MarquerModifiee();
    if (EnChargement())
        return;
    // Copied into FPiece at each keystroke, since LibelleClient reads it there. The other address
    // fields wait for LireAdresses.
    FPiece.Facturation.Nom = Rogner(ChFNom->Texte());
    ExecuterEnChargement([this] { AfficherClient(); });
    MajBandeau();
}

// ----- Conditions

void TxVueFicheDevis::AfficherConditions()
{
    // One list serves two separate fields, one for purchases and one for sales; LireConditions
    // makes the same choice on the way back.
    LsCategorie->SetValeur(FPiece.EstAchat() ? FPiece.CategorieAchat : FPiece.CategorieVente);
    LsTarif->SetValeur(FPiece.TypeTarif);
    LsReglement->SetValeur(FPiece.ModeReglement);
    LsDevise->SetValeur(FPiece.Devise);
    // An empty mode is shown as SOCIETE without changing the document.
    const QString mode = Rogner(FPiece.ModeLivraison);
    LsModeLivraison->SetValeur(mode.isEmpty() ? QStringLiteral("SOCIETE") : mode);
    const QString codeTiers = QStringLiteral("SELECT CODE FROM TIERS WHERE ID_TIERS = ?");
    // The left join keeps a third party that has no main billing address; its name is then its
    // code.
    const QString nomTiers = QStringLiteral("SELECT COALESCE(A.NOM, T.CODE) FROM TIERS T LEFT JOIN TIERS_ADRESSES A ON "
                                            "A.ID_TIERS = T.ID_TIERS AND A.FACTURATION_PRINCIPALE WHERE T.ID_TIERS = ?");
    ChoisirDansListe(LsRepresentant, FPiece.IdRepresentant, codeTiers, nomTiers);
    ChoisirDansListe(LsTransporteur, FPiece.IdTransporteur, codeTiers, nomTiers);
    NbColis->SetValeur(FPiece.NbColis);
    ChoisirDansListe(LsClasseur, FPiece.IdClasseur, QStringLiteral("SELECT CODE FROM CLASSEURS WHERE ID_CLASSEUR = ?"),
                     QStringLiteral("SELECT LIBELLE FROM CLASSEURS WHERE ID_CLASSEUR = ?"));
    // A document without a depot takes the main one, in FPiece itself and not just on screen. If
    // that read fails it stays at 0 and the list shows no choice.
    if (FPiece.IdDepot <= 0) {
        try {
            FPiece.IdDepot = TxDepots::Principal();
        } catch (const std::exception&) {
            FPiece.IdDepot = 0;
        }
    }
    ChoisirDansListe(LsDepot, FPiece.IdDepot, QStringLiteral("SELECT CODE FROM DEPOTS WHERE ID_DEPOT = ?"),
                     QStringLiteral("SELECT LIBELLE FROM DEPOTS WHERE ID_DEPOT = ?"));
    ChargerUtilisateurs();
    LsPeriodicite->SetValeur(FPiece.Periodicite);
    DtProchaine->SetValeur(FPiece.PeriodeProchaine);
    DtFin->SetValeur(FPiece.PeriodeFin);
    // FACCLI is only a default for display; LireConditions decides whether it is kept.
    LsCible->SetValeur(FPiece.PeriodeCible.isEmpty() ? QStringLiteral("FACCLI") : FPiece.PeriodeCible);
    MajInfoPeriode();
    AfficherPayeur();
    // A document without a currency shows amounts in euros, while its own field stays empty at
    // this point.
    PoserDevise(xLibelleDevise(Rogner(FPiece.Devise).isEmpty() ? QStringLiteral("EUR") : FPiece.Devise));
    // The header's lists follow their chosen texts.
    DisposerSiTextesChanges();
}

void TxVueFicheDevis::AfficherPayeur()
{
    // The list holds only the current payer; others are reached through the search linked in
    // CreerLiensTiers.
    LsPayeur->Vider();
    if (FPiece.IdTiersPayeur <= 0) {
        LsPayeur->ChoisirDonnee(0);
        return;
    }
    QString code;
    try {
        code = Rogner(Connexion().ScalaireChaine(QStringLiteral("SELECT CODE FROM TIERS WHERE ID_TIERS = ?"),
                                                 {FPiece.IdTiersPayeur}, QString()));
    } catch (const std::exception&) {
        // A failed read is treated as a missing code, so payer 57 would show as « 57 » and remains
        // selected.
        code.clear();
    }
    const QString libelle = TxReferences::LibelleTiers(FPiece.IdTiersPayeur);
    LsPayeur->Ajouter(code.isEmpty() ? QString::number(FPiece.IdTiersPayeur) : code, libelle.isEmpty() ? code : libelle,
                      FPiece.IdTiersPayeur);
    LsPayeur->ChoisirDonnee(FPiece.IdTiersPayeur);
}

// The reverse of AfficherConditions: copies the controls into FPiece and saves nothing itself.
void TxVueFicheDevis::LireConditions()
{
    if (FPiece.EstAchat()) {
        FPiece.CategorieAchat = LsCategorie->Valeur();
        // The delivery mode is read back for purchases only; on a sale the document keeps the
        // value it had, whatever the list shows.
        FPiece.ModeLivraison = LsModeLivraison->Valeur();
    } else {
        FPiece.CategorieVente = LsCategorie->Valeur();
    }
    FPiece.TypeTarif = LsTarif->Valeur();
    FPiece.ModeReglement = LsReglement->Valeur();
    FPiece.Devise = LsDevise->Valeur();
    // A negative value from a list becomes 0, the value that AfficherConditions shows as no
    // choice.
    FPiece.IdRepresentant = std::max(0, LsRepresentant->DonneeCourante());
    FPiece.IdTransporteur = std::max(0, LsTransporteur->DonneeCourante());
    FPiece.IdClasseur = std::max(0, LsClasseur->DonneeCourante());
    FPiece.IdDepot = std::max(0, LsDepot->DonneeCourante());
    FPiece.IdTiersPayeur = std::max(0, LsPayeur->DonneeCourante());
    // Rounded to the nearest whole number, halves away from zero: 2.5 becomes 3.
    FPiece.NbColis = int32_t(std::lround(NbColis->Valeur()));
    FPiece.Periodicite = LsPeriodicite->Valeur();
    FPiece.PeriodeProchaine = DtProchaine->Valeur();
    FPiece.PeriodeFin = DtFin->Valeur();
    // The target list shows FACCLI even on a document that does not recur. Without this test, that
    // default would be recorded on each such document.
    if (Rogner(FPiece.Periodicite).isEmpty())
        FPiece.PeriodeCible.clear();
    else
        FPiece.PeriodeCible = LsCible->Valeur();
}

} // namespace zov
