// Loading a document by its record key, showing it, the titles, and the
// editing state that follows each load and save.
#include "ui/editor/Editeur.h"
#include "ui/editor/BandeVehicules.h"

#include "core/Connexion.h"
#include "core/ErreursBase.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Preferences.h"
#include "core/Session.h"
#include "data/documents/AcomptesPiece.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/OriginesPiece.h"
#include "data/documents/RetouchesPiece.h"
#include "data/documents/SuiviPiece.h"
#include "data/payments/Releves.h"
#include "data/reference/ListesChoix.h"
#include "ui/editor/PiecesEnAttente.h"
#include "ui/forms/Feuille.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Theme.h"

#include <QDateTime>
#include <QMetaObject>
#include <QScrollArea>

namespace zov {

// Brings a document into FPiece from its key, spreads it over the screen and settles what may be
// edited. Charger does the full pass: the lists, the document, the adaptation to its kind, the
// fields, the lines, the settlements, then the locks. Relire repeats the part that follows a
// change to the stored record. Locks come in layers whose order matters: FigerSiFige closes the
// pages of a document that can no longer change, MajEtatControles sets the buttons and main
// fields, and OuvrirRetouche then reopens what a retouch allows.
QString TxVueFicheDevis::LibelleDuType() const { return TxPiecesVente::LibelleType(FPiece.TypePiece); }

QString TxVueFicheDevis::TypeDeLaVue() const { return zov::TypeDeLaVue(Cle()); }

QString TxVueFicheDevis::TitreOnglet() { return TitreOngletDocument(FPiece); }

QString TxVueFicheDevis::TitreFiche() { return TitreDocument(FPiece); }

QString TxVueFicheDevis::SousTitreFiche() { return SousTitreDocument(FPiece); }

TxObjet TxVueFicheDevis::Designation() { return DesignationDocument(FPiece); }

// « L'enregistrement de la facture n'a pas abouti » : the document itself.
TxObjet TxVueFicheDevis::ObjetEnregistrement() { return ObjetType(FPiece.TypePiece); }

// Both outputs are filled in either case; the result tells whether the document is stored, and so
// whether they point to a record.
bool TxVueFicheDevis::CibleHistorique(QString& table, int64_t& id)
{
    table = TxPiecesVente::TableDuType(FPiece.TypePiece);
    id = FPiece.Id;
    return FPiece.Existant;
}

bool TxVueFicheDevis::EnregistrableSansModification()
{
    return FPiece.Existant && FPiece.EstBrouillon() && FPiece.Modifiable() && !Consultation();
}

QString TxVueFicheDevis::AlertePrixLigne(int index) const
{
    if (index < 0 || index >= FPiece.Lignes.size())
        return {};
    bool alerte = false;
    try {
        alerte = TxPreferences::AlertePrixRevient();
    } catch (const std::exception& e) {
        // The server away: the typed price stands, without its warning.
        if (!EstServeurPerdu(e))
            throw;
        return {};
    }
    // The zov:: prefix is required: inside the class the bare name finds this method, which takes
    // a single index, and hides the free function.
    return zov::AlertePrixLigne(FPiece.Lignes[index], alerte, Session().VoitPrixAchat(), FDecimalesPrix);
}

QString TxVueFicheDevis::TexteIssus() const
{
    if (!FPiece.Existant)
        return {};
    QStringList libelles;
    try {
        for (const TxCodeLibelle& p : TxPiecesVente::PiecesIssues(FPiece.Id))
            libelles << p.Libelle;
    } catch (const std::exception&) {
        return {};
    }
    return TexteDesIssus(libelles);
}

QString TxVueFicheDevis::TexteRepris()
{
    if (!FPiece.Existant || !FPiece.EstValidee() || !(FPiece.EstLivraison() || FPiece.EstRetour()))
        return {};
    // The text is read once per document and validation date, so repeated calls do not query
    // again. The key is set before the read, so a failed read counts as well and gives an empty
    // text until the key changes.
    if (FPrisParId != FPiece.Id || FPrisParVersion != FPiece.ValideeLe) {
        FPrisParId = FPiece.Id;
        FPrisParVersion = FPiece.ValideeLe;
        try {
            FPrisPar = TxPiecesVente::DocumentsIssus(FPiece.Id);
        } catch (const std::exception&) {
            FPrisPar.clear();
        }
    }
    return FPrisPar;
}

QString TxVueFicheDevis::IntituleNet() const { return EtNet->Texte(); }

void TxVueFicheDevis::MajTheme()
{
    TxVueFiche::MajTheme();
    EtiPayeur->SetCouleur(Couleurs().Accent);
}

void TxVueFicheDevis::Charger(const QString& cle)
{
    FDecimalesPrix = TxPreferences::DecimalesPrix();
    RemplirListes();
    FPiece.Vider();
    // Cleared together with the document, because AdapterAuType leads to PlacerModeReglement,
    // which tests FRegle before the settlements are read. It would otherwise judge by the previous
    // document's amount.
    FRegle = Monnaie();
    qint64 id = 0;
    switch (FormeDeCle(cle, id)) {
    case TxFormeCle::fcAttente:
        FPiece = PrendrePieceEnAttente(cle);
        // A waiting document without a third party gives way to a blank one of this view's kind.
        // An internal transfer is exempt, as it may have none.
        if (FPiece.IdTiers < 1 && !FPiece.EstCession())
            FPiece = TxPiecesVente::Nouvelle(TypeDeLaVue());
        break;
    case TxFormeCle::fcCopie:
        FPiece = TxPiecesVente::Copier(id);
        DefinirSourceSupplement(id);
        break;
    case TxFormeCle::fcNouvelle:
        FPiece = TxPiecesVente::Nouvelle(TypeDeLaVue());
        break;
    case TxFormeCle::fcStockee:
        FPiece = TxPiecesVente::Charger(id);
        // A vanished document never opens as a blank that a save would
        // store as new.
        if (!FPiece.Existant)
            throw EZov(Traduire("Ce document n'existe plus."));
        break;
    }
    AdapterAuType();
    PreparerAtelier();
    FAvecPropositions = TxPreferences::Propositions();
    const bool releve = !FPiece.EstAchat() && (FPiece.EstFacture() || FPiece.EstAvoir());
    CbSurReleve->setVisible(releve);
    CbSurReleve->SetLibelle(Traduire("Sur relevé"));
    CbSurReleve->setEnabled(true);
    if (releve) {
        try {
            // A stored document answers for itself, while a new one starts from the setting of its
            // third party.
            CbSurReleve->SetCoche(FPiece.Existant ? TxReleves::PieceSurReleve(FPiece.Id) : TxReleves::SurReleve(FPiece.IdTiers));
            const QString numero = FPiece.Existant ? TxReleves::NumeroReleveDePiece(FPiece.Id) : QString();
            if (!Rogner(numero).isEmpty()) {
                CbSurReleve->SetLibelle(Format(Traduire("Sur le relevé %s"), {Rogner(numero)}));
                CbSurReleve->setEnabled(false);
            }
        } catch (const std::exception&) {
            // A statement that cannot be read leaves the box as it is.
        }
    }
    MontrerBandeVehicules();
    DisposerPages();
    MontrerExtension();
    MajClient();
    DtDate->SetValeur(FPiece.DatePiece);
    FDatePieceSuivie = FPiece.DatePiece;
    DtValidite->SetValeur(FPiece.DateValidite);
    ChReference->SetTexte(FPiece.EstAchat() ? FPiece.ReferenceFournisseur : FPiece.ReferenceClient);
    ChObjet->SetTexte(FPiece.Objet);
    DtDocument->SetValeur(FPiece.DateDocumentFournisseur);
    AfficherAdresses();
    AfficherConditions();
    LireConditionsPort(false);
    AfficherAcompte();
    CbTvaForcee->SetCoche(FPiece.TvaForcee);
    AfficherSuivi();
    MeNote->SetTexte(FPiece.Note);
    DefinirColonnesLignes();
    RemplirFeuille();
    LireReglements();
    ChargerEcheancier();
    // FigerSiFige tests FRegle, which was cleared at the top of this method, so it has to follow
    // the reading of the settlements.
    FigerSiFige();
    MajUtilisateurModifiable();
    if (FPiece.Existant && !TxPiecesVente::UtilisateurPeutAgir(FPiece.IdUtilisateur, FPiece.TypePiece)) {
        PasserEnConsultation();
        FeLignes->Dire(MessageProprietaire(FPiece), false);
    }
    // A new document needs its totals worked out; a stored one has them shown without a
    // recalculation on opening.
    if (!FPiece.Existant)
        Recalculer();
    else
        AfficherTotaux();
    MajEtatControles();
    MajPhraseEtat();
}

void TxVueFicheDevis::Ouvrir(const QString& cleEnreg)
{
    TxVueFiche::Ouvrir(cleEnreg);
    MajEtatControles();
}

// Takes up the record again after it changed in the database. The header fields are not refilled
// here. AfficherSuivi runs as part of a loading, so that the change handlers which test
// EnChargement do not take its values for typing.
void TxVueFicheDevis::Relire()
{
    FPiece = TxPiecesVente::Charger(FPiece.Id);
    RemplirFeuille();
    ExecuterEnChargement([this] { AfficherSuivi(); });
    LireReglements();
    ChargerEcheancier();
    FigerSiFige();
    AfficherTotaux();
    MajEtatControles();
    MajPhraseEtat();
    MajBandeau();
    if (OnTitreChange)
        OnTitreChange(this);
    if (SurDonneesChangees)
        SurDonneesChangees(Cle());
}

void TxVueFicheDevis::FigerSiFige()
{
    try {
        // The && spares the second query for a document that cannot be retouched. FDeposee later
        // decides in OuvrirRetouche whether the addresses stay closed; if the answer cannot be
        // read, it is false.
        FDeposee = TxPiecesVente::Retouchable(FPiece) && TxPiecesVente::EmiseElectroniquement(FPiece.Id);
    } catch (const std::exception&) {
        FDeposee = false;
    }
    if (!FPiece.Modifiable() || !FRegle.EstNul())
        FigerTout();
}

void TxVueFicheDevis::AfficherAcompte()
{
    NbAcompteTaux->SetValeur(FPiece.AcompteTaux);
    // One field serves two amounts: the deposits already invoiced on an invoice, the document's
    // own deposit on the other kinds.
    NbAcompte->SetValeur((FPiece.EstFacture() ? FPiece.AcomptesFactures : FPiece.Acompte).VersDouble());
    FTabConditions->Rafraichir();
}

void TxVueFicheDevis::AfficherSuivi()
{
    const QString suivi = Rogner(FPiece.Suivi);
    // A code the list does not know is added to it first, so that the document's follow-up can
    // still be chosen and shown.
    if (!suivi.isEmpty() && LsSuivi->IndexDuCode(suivi) < 0)
        LsSuivi->Ajouter(suivi, TxPiecesVente::LibelleSuivi(suivi));
    LsSuivi->SetValeur(suivi);
    MeSuiviNote->SetTexte(FPiece.SuiviNote);
    EtSuiviLe->SetTexte(FPiece.SuiviLe.EstVide()
                            ? QString()
                            : Format(Traduire("depuis le %s"),
                                     {FPiece.SuiviLe.VersDateHeure().toString(QStringLiteral("dd/MM/yyyy HH:mm"))}));
}

void TxVueFicheDevis::AfficherTotaux() { MajTotaux(); }

void TxVueFicheDevis::LireReglements() { MajReglement(); }

void TxVueFicheDevis::MajEtatControles()
{
    MajBoutons();
    const bool modifiable = EditionOuverte(FPiece, Consultation());
    BtAdressesClient->setEnabled(modifiable && FPiece.IdTiers > 0);
    BtConditionsClient->setEnabled(modifiable && FPiece.IdTiers > 0);
    FeLignes->SetLectureSeule(!modifiable);
    FTabConditions->SetLectureSeule(!modifiable || !FRegle.EstNul());
    CbTvaForcee->setEnabled(modifiable);
    MajTvaForcee();
    const bool integrer = modifiable && FPiece.EstAchat() && FPiece.EstFacture();
    // isHidden tells what was asked of the link itself, whereas isVisible would also be false
    // behind another page. Equality means the link is in the wrong state, hidden while wanted or
    // shown while not; the pages are laid out again just for that change.
    if (LnIntegrer->isHidden() == integrer) {
        LnIntegrer->setVisible(integrer);
        DisposerPages();
    }
    // Has to stay last: it reopens fields and a button that the steps before it may have closed.
    OuvrirRetouche();
}

void TxVueFicheDevis::OuvrirRetouche()
{
    if (!EnRetouche(FPiece, Consultation()))
        return;
    for (TZov_ChampBase* c : QVector<TZov_ChampBase*>{LsFAdresseClient, LsFCivilite, ChFNom, MeFAdresse, ChFCp, ChFVille,
                                                      LsFPays, LsFContact, LsLAdresseClient, LsLCivilite, ChLNom,
                                                      MeLAdresse, ChLCp, ChLVille, LsLPays, LsLContact})
        c->SetLectureSeule(FDeposee);
    BtAdressesClient->setEnabled(!FDeposee && FPiece.IdTiers > 0);
    for (TZov_ChampBase* c : QVector<TZov_ChampBase*>{MeNote, LsRepresentant, LsTransporteur, LsClasseur})
        c->SetLectureSeule(false);
}

void TxVueFicheDevis::FigerTout()
{
    for (QWidget* w : {FContenuGeneral, FContenuAdresses, FContenuConditions, FContenuNote})
        FigerControles(w);
    // The user list follows a rule of its own, so it is set again after the general closing.
    MajUtilisateurModifiable();
}

void TxVueFicheDevis::MajUtilisateurModifiable()
{
    LsUtilisateur->SetLectureSeule(!UtilisateurModifiable(Session().Utilisateur().EstAdmin, FPiece));
}

void TxVueFicheDevis::ApresChargement()
{
    TxVueFiche::ApresChargement();
    if (FPiece.Existant || !FPiece.Modifiable() || Consultation())
        return;
    // Queued with the editor as context: a form closed before its turn
    // drops the call.
    QMetaObject::invokeMethod(this, [this] { TravailApresOuverture(); }, Qt::QueuedConnection);
}

void TxVueFicheDevis::TravailApresOuverture()
{
    // Tested again because the call was queued: the document may have been saved or closed to
    // editing in the meantime.
    if (FPiece.Existant || !FPiece.Modifiable() || Consultation())
        return;
    // With the third party known, a sales document hands the keyboard to the vehicle band if it
    // shows; a purchase leaves the focus where it is. Otherwise the third party is the first thing
    // to enter.
    if (LsClient->DonneeCourante() > 0) {
        if (!FPiece.EstAchat() && FBandeVehicules->Visible())
            FBandeVehicules->PrendreLaMain();
        return;
    }
    LsClient->Focaliser();
}

} // namespace zov
