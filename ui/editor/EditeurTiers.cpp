// The third party of a document: typed proposals, the pick dialog, taking,
// removing and restoring it, the payer search, taking its addresses or
// conditions again, and its carriage defaults for free carriage.
#include "ui/editor/Editeur.h"
#include "ui/editor/BandeVehicules.h"

#include "core/Connexion.h"
#include "core/Langue.h"
#include "data/documents/NouvellePiece.h"
#include "data/payments/Releves.h"
#include "data/reference/Clients.h"
#include "data/reference/Fournisseurs.h"
#include "data/reference/ListesChoix.h"
#include "data/reference/MotsTiers.h"
#include "ui/forms/Feuille.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Sections.h"

namespace zov {

namespace {

// The comparison ignores case, so "abc" becoming "ABC" counts as unchanged and sets off no VAT or
// price refresh, while "abc" becoming "abd" does.
bool Changee(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) != 0; }

} // namespace

// Returns false both when the dialog is left without a choice and when the chosen row has no
// positive id. The output id is written only on success, so a caller must test the result before
// using it.
bool TxVueFicheDevis::ChoisirTiers(int32_t& id)
{
    const bool achat = FPiece.EstAchat();
    TxOptionsChoix o = OptionsChoixTiers(achat);
    TxLigneChoix ligne;
    // Typed text is handed to the dialog only while no entry is selected. With a selected entry
    // the text is left out, so the dialog does not start from the name already in place.
    const QString texte = LsClient->DonneeCourante() > 0 ? QString() : LsClient->TexteRecherche();
    if (!xChoisirAvecOptions(achat ? Traduire("Fournisseur") : Traduire("Client"), SqlChoixTiers(achat),
                             EntetesChoixTiers(), LargeursChoixTiers(), ligne, texte, o)
        || ligne.Id <= 0)
        return false;
    id = ligne.Id;
    return true;
}

void TxVueFicheDevis::RechercherClient()
{
    if (!FPiece.Modifiable() || Consultation())
        return;
    int32_t id = 0;
    if (ChoisirTiers(id))
        PrendreClient(id);
    // Runs after a cancelled dialog as well, so text typed in the field gives way to what the
    // document really holds.
    ExecuterEnChargement([this] { AfficherClient(); });
}

// Building the query and reading the rows are guarded separately, and either failure gives an
// empty list. Typing in the field therefore never raises an error from here; an empty query also
// ends without a read.
QVector<TxCodeLibelle> TxVueFicheDevis::ProposerTiers(const QString& texte)
{
    QString sql;
    try {
        sql = FPiece.EstAchat() ? TxMotsTiers::SqlFournisseurs(texte, QString()) : TxMotsTiers::SqlClients(texte, QString());
    } catch (const std::exception&) {
        return {};
    }
    if (Rogner(sql).isEmpty())
        return {};
    QVector<TxLigneChoix> lignes;
    try {
        lignes = xLignesChoix(sql, {}, texte);
    } catch (const std::exception&) {
        return {};
    }
    return PropositionsTiers(lignes, texte);
}

void TxVueFicheDevis::PropositionTiers(const TxCodeLibelle& e)
{
    if (!FPiece.Modifiable() || Consultation())
        return;
    // Picking the third party already in place counts as taken, although PrendreClient returns
    // false for an unchanged id. With 12 on the document, picking 12 gives true, and picking 15
    // then declining the confirmation gives false, so the vehicle band does not take over.
    const bool pris = (e.Donnee > 0 && e.Donnee == FPiece.IdTiers) || PrendreClient(e.Donnee);
    // A refused or declined choice shows the document's own third party again.
    ExecuterEnChargement([this] { AfficherClient(); });
    if (pris && !FPiece.EstAchat())
        BandePrendreLaMain();
}

void TxVueFicheDevis::SelectionClient()
{
    // Only a field left without a selected entry removes the third party. The loading test keeps a
    // display refresh from being mistaken for the user emptying the field.
    if (EnChargement() || LsClient->DonneeCourante() > 0)
        return;
    RetirerClient();
}

// Returns true only when the document has changed. A zero, negative or unchanged id returns false
// before anything is touched, the confirmation included.
bool TxVueFicheDevis::PrendreClient(int32_t idTiers)
{
    if (idTiers <= 0 || idTiers == FPiece.IdTiers)
        return false;
    FTiersAttendu = false;
    // Shortcut for taking back the third party just removed. RetirerClient clears only the id,
    // code and name, so those three are enough to restore it, and addresses, conditions and prices
    // stay as they were. After removing 12, choosing 12 comes through here, while choosing 15
    // takes the full path below.
    if (FPiece.IdTiers <= 0 && idTiers == FTiersRetire) {
        FPiece.IdTiers = idTiers;
        FPiece.CodeTiers = FCodeRetire;
        FPiece.NomTiers = FNomRetire;
        FTiersRetire = 0;
        ExecuterEnChargement([this] { AfficherClient(); });
        MajEtatControles();
        MarquerModifiee();
        return true;
    }
    // Asked only when one third party replaces another; filling an empty document goes ahead
    // without a question.
    if (FPiece.IdTiers > 0
        && !Confirmer(TraduirePhrase("Changer de client reprend ses adresses et ses conditions sur le devis, à la place de "
                               "celles-ci. Continuer ?"), {}, TxGenreBouton::gbPrimaire))
        return false;
    // Kept before the document is replaced, because the VAT test further down compares the old
    // category with the new one.
    const QString categorie = FPiece.CategorieVente;
    // Must precede the copy, since the copy later overwrites FPiece and would discard anything
    // read from the sheet after it was made.
    LireFeuille();
    // The new third party is applied to a copy, so an exception halfway leaves FPiece as it was.
    TxPieceVente piece = FPiece;
    try {
        if (piece.EstAchat())
            TxPiecesVente::PoserFournisseur(piece, idTiers);
        else
            TxPiecesVente::PoserClient(piece, idTiers);
    } catch (const std::exception& e) {
        const TxObjet tiers = TxObjet::Sans(piece.EstAchat() ? Traduire("fournisseur") : Traduire("client"));
        MontrerException(e, {}, EchecDe(Traduire("Le changement"), tiers));
        return false;
    }
    FPiece = piece;
    ExecuterEnChargement([this] {
        MajClient();
        BandeClientChange();
        if (!CbSurReleve->isHidden() && CbSurReleve->isEnabled()) {
            try {
                CbSurReleve->SetCoche(TxReleves::SurReleve(FPiece.IdTiers));
            } catch (const std::exception&) {
                // An unreadable statement setting leaves the box as it is.
            }
        }
        // Reads the new third party's carriage amount and threshold, and clears the manual
        // carriage flag because a change of third party starts again from its defaults.
        LireConditionsPort(true);
        AfficherAdresses();
        AfficherConditions();
        AfficherAcompte();
        if (FPiece.EstAchat() && !FPiece.DateLivraison.EstVide())
            DtLivraison->SetValeur(FPiece.DateLivraison);
    });
    BandeClientChoisi();
    AlignerRepresentantLignes();
    if (!FPiece.EstAchat() && Changee(categorie, FPiece.CategorieVente))
        ReprendreTvaCategorie();
    // Prices are taken again whenever the third party changes, even if the tariff is the same;
    // ClicConditionsClient does so only when the tariff or IdClasseur differs. Totals are
    // recalculated afterwards because they depend on these prices.
    ReprendrePrixAuTarif(Traduire("Le client change"));
    RecalculerEcheances(true);
    Recalculer();
    MajPhraseEtat();
    MajEtatControles();
    MarquerModifiee();
    FTiersRetire = 0;
    return true;
}

void TxVueFicheDevis::RetirerClient()
{
    if (FPiece.IdTiers <= 0 || !FPiece.Modifiable() || Consultation())
        return;
    // The identity is set aside before it is cleared, which is what lets PrendreClient restore it
    // without reading the third party again.
    FTiersRetire = FPiece.IdTiers;
    FCodeRetire = FPiece.CodeTiers;
    FNomRetire = FPiece.NomTiers;
    FPiece.IdTiers = 0;
    FPiece.CodeTiers.clear();
    FPiece.NomTiers.clear();
    ExecuterEnChargement([this] { AfficherClient(); });
    MajEtatControles();
    MarquerModifiee();
}

void TxVueFicheDevis::GererClient()
{
    const bool ouvert = FPiece.Modifiable() && !Consultation();
    const bool choisi = LsClient->DonneeCourante() > 0;
    if (!choisi && ouvert)
        RetirerClient();
    // Evaluated after the possible removal above, so an emptied field already counts as no third
    // party. It is true only for an editable document with none, and PrendreClient resets it once
    // a different id is offered.
    FTiersAttendu = FPiece.IdTiers <= 0 && !choisi && ouvert;
    if (FPiece.EstAchat())
        OuvrirFiche(QStringLiteral("TIERS.FOURNISSEURS.FICHE"), QStringLiteral("TIERS.FOURNISSEURS"),
                    QString::number(FPiece.IdTiers));
    else
        OuvrirFiche(QStringLiteral("TIERS.CLIENTS.FICHE"), QStringLiteral("TIERS.CLIENTS"),
                    QString::number(FPiece.IdTiers));
}

// Only fills an empty sales document. Since a third party already in place stops it here,
// PrendreClient never reaches its replacement question on this path.
void TxVueFicheDevis::ClientDuVehicule(int32_t idClient)
{
    if (FPiece.EstAchat() || !FPiece.Modifiable() || Consultation() || FPiece.IdTiers > 0)
        return;
    PrendreClient(idClient);
}

void TxVueFicheDevis::ChercherPayeur()
{
    if (!FPiece.Modifiable() || Consultation())
        return;
    const bool achat = FPiece.EstAchat();
    TxOptionsChoix o = OptionsChoixTiers(achat);
    TxLigneChoix ligne;
    if (!xChoisirAvecOptions(Traduire("Tiers payeur"), SqlChoixTiers(achat), EntetesChoixTiers(), LargeursChoixTiers(),
                             ligne, LsPayeur->TexteRecherche(), o)
        || ligne.Id <= 0)
        return;
    // Only the payer's id changes; the addresses, conditions and prices of the document's own
    // third party stay.
    FPiece.IdTiersPayeur = ligne.Id;
    ExecuterEnChargement([this] { AfficherPayeur(); });
    MajPhraseEtat();
    MarquerModifiee();
}

void TxVueFicheDevis::ClicPayeur()
{
    // The section is activated before the visibility test, because a Qt widget inside a hidden
    // parent reports itself as not visible and would not get the focus.
    Sections()->Activer(FReunir ? QStringLiteral("ADRESSES") : QStringLiteral("CONDITIONS"));
    if (LsPayeur->isVisible() && LsPayeur->isEnabled())
        LsPayeur->Focaliser();
}

// Applies the current third party afresh to a copy and leaves FPiece alone, so callers pick just
// the fields they want. Read failures are not caught here and pass to the caller.
TxPieceVente TxVueFicheDevis::PieceAvecTiers() const
{
    TxPieceVente copie = FPiece;
    if (copie.EstAchat())
        TxPiecesVente::PoserFournisseur(copie, FPiece.IdTiers);
    else
        TxPiecesVente::PoserClient(copie, FPiece.IdTiers);
    return copie;
}

void TxVueFicheDevis::ClicAdressesClient()
{
    // Wider than the other actions here: addresses may also be taken again on a document that is
    // no longer modifiable, while it is being retouched and FDeposee is false.
    const bool permis = FPiece.Modifiable() || (EnRetouche(FPiece, Consultation()) && !FDeposee);
    if (!permis || FPiece.IdTiers <= 0)
        return;
    // A third party that cannot be read reaches the application's handler.
    const TxPieceVente copie = PieceAvecTiers();
    FPiece.Facturation = copie.Facturation;
    FPiece.Livraison = copie.Livraison;
    ExecuterEnChargement([this] { AfficherAdresses(); });
    MarquerModifiee();
}

void TxVueFicheDevis::ClicConditionsClient()
{
    if (!FPiece.Modifiable() || Consultation() || FPiece.IdTiers <= 0)
        return;
    LireFeuille();
    // Read in full before the first assignment, so a failure leaves every condition unchanged. The
    // fields are then copied one by one, which keeps the document's addresses out of it.
    const TxPieceVente c = PieceAvecTiers();
    const QString categorie = FPiece.CategorieVente, tarif = FPiece.TypeTarif;
    const int32_t classeur = FPiece.IdClasseur;
    FPiece.CategorieVente = c.CategorieVente;
    FPiece.TypeTarif = c.TypeTarif;
    FPiece.ModeReglement = c.ModeReglement;
    FPiece.Devise = c.Devise;
    FPiece.IdRepresentant = c.IdRepresentant;
    FPiece.IdTransporteur = c.IdTransporteur;
    FPiece.IdClasseur = c.IdClasseur;
    FPiece.IdDepot = c.IdDepot;
    FPiece.IdTiersPayeur = c.IdTiersPayeur;
    FPiece.RemisePied = c.RemisePied;
    FPiece.RemisePiedMontant = c.RemisePiedMontant;
    FPiece.Libres = c.Libres;
    FPiece.EscomptePied = c.EscomptePied;
    FPiece.FraisHt = c.FraisHt;
    FPiece.PortHt = c.PortHt;
    LireConditionsPort(true);
    ExecuterEnChargement([this] {
        AfficherConditions();
        AfficherAcompte();
    });
    AlignerRepresentantLignes();
    if (!FPiece.EstAchat() && Changee(categorie, FPiece.CategorieVente))
        ReprendreTvaCategorie();
    // Prices typed on the lines are left alone unless the tariff or IdClasseur really changes:
    // going from tariff "A" to "a" with the same IdClasseur skips this step.
    if (Changee(tarif, FPiece.TypeTarif) || classeur != FPiece.IdClasseur)
        ReprendrePrixAuTarif(Traduire("Les conditions du client changent"));
    RecalculerEcheances(true);
    Recalculer();
    MajPhraseEtat();
    MarquerModifiee();
}

// Both amounts start from their default, which is also what remains without a third party or after
// a failed read. Passing true means the carriage has just been taken from the third party, so it
// cannot count as typed by hand.
void TxVueFicheDevis::LireConditionsPort(bool reprise)
{
    FPortClient = Monnaie();
    FSeuilFranco = Monnaie();
    if (FPiece.IdTiers > 0) {
        try {
            if (FPiece.EstAchat()) {
                TxFicheTiers t;
                TxExtFournisseur e;
                TxFournisseurs::Lire(FPiece.IdTiers, t, e);
                FPortClient = e.MontantPort;
                FSeuilFranco = e.SeuilFrancoPort;
            } else {
                const TxFicheClient c = TxClients::Lire(FPiece.IdTiers);
                FPortClient = c.MontantPort;
                FSeuilFranco = c.SeuilFrancoPort;
            }
        } catch (const std::exception&) {
            FPortClient = Monnaie();
            FSeuilFranco = Monnaie();
        }
    }
    // Comes last because the test compares the document's carriage with the amount just loaded.
    FPortManuel = !reprise && PortTapeALaMain(FPiece.PortHt, FPortClient);
}

void TxVueFicheDevis::RepresentantChoisi(int32_t idRepresentant)
{
    if (EnChargement() || FPiece.IdRepresentant == idRepresentant)
        return;
    FPiece.IdRepresentant = idRepresentant;
    AlignerRepresentantLignes();
    MarquerModifiee();
}

// A line naming the same representative as the document has its own id cleared to 0. With 7 on the
// document, lines holding 7, 0 and 9 become 0, 0 and 9. Purchases are skipped, and callers must
// set the document's representative first.
void TxVueFicheDevis::AlignerRepresentantLignes()
{
    if (FPiece.EstAchat())
        return;
    CompleterLignes();
    for (int i = 0; i < FPiece.Lignes.size(); ++i) {
        TxLigneVente& l = FPiece.Lignes[i];
        if (l.IdRepresentant > 0 && l.IdRepresentant == FPiece.IdRepresentant) {
            l.IdRepresentant = 0;
            RafraichirJeton(i);
        }
        // Refreshed for every line, not only the cleared ones, since the document's representative
        // may have changed around them.
        RafraichirRepresentant(i);
    }
}

// ----- The vehicle band and the customer

// The vehicle band follows the customer.
void TxVueFicheDevis::BandeClientChange()
{
    FBandeVehicules->ClientChange(FPiece.IdTiers);
}

void TxVueFicheDevis::BandeClientChoisi()
{
    FBandeVehicules->ClientChoisi();
}

// The result tells whether the band took over; a hidden band is left alone and gives false.
bool TxVueFicheDevis::BandePrendreLaMain()
{
    if (!FBandeVehicules->Visible())
        return false;
    FBandeVehicules->PrendreLaMain();
    return true;
}

} // namespace zov
