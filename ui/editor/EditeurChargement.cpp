// Loading a document by its record key, showing it, the titles, and the
// editing state that follows each load and save.
#include "ui/editor/Editeur.h"

#include "core/Connexion.h"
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

namespace {

// A list showing one record it cannot pick yet: the item itself.
void MontrerUn(TZov_ListeDeroulante* l, int32_t id, const QString& code, const QString& libelle)
{
    if (id <= 0) {
        l->Definir({});
        l->ChoisirDonnee(0);
        return;
    }
    l->Definir({{code.isEmpty() ? QString::number(id) : code, libelle.isEmpty() ? code : libelle, id, {}}});
    l->ChoisirDonnee(id);
}

// Reference lists keyed by id: the item carrying it, else its code.
void ChoisirId(TZov_ListeDeroulante* l, int32_t id)
{
    if (id <= 0) {
        l->SetValeur(QString());
        return;
    }
    if (!l->ChoisirDonnee(id))
        l->SetValeur(QString::number(id));
}

} // namespace

QString TxVueFicheDevis::LibelleDuType() const { return TxPiecesVente::LibelleType(FPiece.TypePiece); }

QString TxVueFicheDevis::TypeDeLaVue() const { return zov::TypeDeLaVue(Cle()); }

QString TxVueFicheDevis::TitreOnglet() { return TitreOngletDocument(FPiece); }

QString TxVueFicheDevis::TitreFiche() { return TitreDocument(FPiece); }

QString TxVueFicheDevis::SousTitreFiche() { return SousTitreDocument(FPiece); }

QString TxVueFicheDevis::Designation() { return DesignationDocument(FPiece); }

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
    return zov::AlertePrixLigne(FPiece.Lignes[index], TxPreferences::AlertePrixRevient(), Session().VoitPrixAchat(),
                                FDecimalesPrix);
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
    FRegle = Monnaie();
    qint64 id = 0;
    switch (FormeDeCle(cle, id)) {
    case TxFormeCle::fcAttente:
        FPiece = PrendrePieceEnAttente(cle);
        if (FPiece.IdTiers < 1 && !FPiece.EstCession())
            FPiece = TxPiecesVente::Nouvelle(TypeDeLaVue());
        break;
    case TxFormeCle::fcCopie:
        FPiece = TxPiecesVente::Copier(id);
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
    FAvecPropositions = TxPreferences::Propositions();
    const bool releve = !FPiece.EstAchat() && (FPiece.EstFacture() || FPiece.EstAvoir());
    CbSurReleve->setVisible(releve);
    CbSurReleve->SetLibelle(Traduire("Sur relevé"));
    CbSurReleve->setEnabled(true);
    if (releve) {
        try {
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
    DisposerPages();
    AfficherClient();
    DtDate->SetValeur(FPiece.DatePiece);
    FDatePieceSuivie = FPiece.DatePiece;
    DtValidite->SetValeur(FPiece.DateValidite);
    ChReference->SetTexte(FPiece.EstAchat() ? FPiece.ReferenceFournisseur : FPiece.ReferenceClient);
    ChObjet->SetTexte(FPiece.Objet);
    DtDocument->SetValeur(FPiece.DateDocumentFournisseur);
    AfficherAdresses();
    AfficherConditions();
    MajInfoPeriode();
    AfficherAcompte();
    CbTvaForcee->SetCoche(FPiece.TvaForcee);
    AfficherSuivi();
    MeNote->SetTexte(FPiece.Note);
    DefinirColonnesLignes();
    RemplirFeuille();
    LireReglements();
    FigerSiFige();
    MajUtilisateurModifiable();
    if (FPiece.Existant && !TxPiecesVente::UtilisateurPeutAgir(FPiece.IdUtilisateur, FPiece.TypePiece)) {
        PasserEnConsultation();
        FeLignes->Dire(MessageProprietaire(FPiece), false);
    }
    if (!FPiece.Existant)
        Recalculer();
    else
        AfficherTotaux();
    MajEtatControles();
}

void TxVueFicheDevis::Ouvrir(const QString& cleEnreg)
{
    TxVueFiche::Ouvrir(cleEnreg);
    MajEtatControles();
}

void TxVueFicheDevis::Relire()
{
    FPiece = TxPiecesVente::Charger(FPiece.Id);
    RemplirFeuille();
    ExecuterEnChargement([this] { AfficherSuivi(); });
    LireReglements();
    FigerSiFige();
    AfficherTotaux();
    MajEtatControles();
    MajBandeau();
    if (OnTitreChange)
        OnTitreChange(this);
    if (SurDonneesChangees)
        SurDonneesChangees(Cle());
}

void TxVueFicheDevis::FigerSiFige()
{
    try {
        FDeposee = TxPiecesVente::Retouchable(FPiece) && TxPiecesVente::EmiseElectroniquement(FPiece.Id);
    } catch (const std::exception&) {
        FDeposee = false;
    }
    if (!FPiece.Modifiable() || !FRegle.EstNul())
        FigerTout();
}

void TxVueFicheDevis::AfficherClient()
{
    QString libelle = Rogner(FPiece.NomTiers);
    if (libelle.isEmpty() && FPiece.IdTiers > 0)
        libelle = TxReferences::LibelleTiers(FPiece.IdTiers);
    MontrerUn(LsClient, FPiece.IdTiers, Rogner(FPiece.CodeTiers), libelle);
}

void TxVueFicheDevis::AfficherAdresses()
{
    auto bloc = [](const TxAdressePiece& a, TZov_ListeDeroulante* civ, TZov_Champ* nom, TZov_Memo* adr, TZov_Champ* cp,
                   TZov_Champ* ville, TZov_ListeDeroulante* pays, TZov_ListeDeroulante* contact) {
        civ->SetValeur(a.Civilite);
        nom->SetTexte(a.Nom);
        adr->SetTexte(a.Adresse);
        cp->SetTexte(a.CodePostal);
        ville->SetTexte(a.Ville);
        pays->SetValeur(a.Pays);
        MontrerUn(contact, a.IdContact, QString::number(a.IdContact), a.Contact);
    };
    bloc(FPiece.Facturation, LsFCivilite, ChFNom, MeFAdresse, ChFCp, ChFVille, LsFPays, LsFContact);
    bloc(FPiece.Livraison, LsLCivilite, ChLNom, MeLAdresse, ChLCp, ChLVille, LsLPays, LsLContact);
}

void TxVueFicheDevis::AfficherConditions()
{
    LsCategorie->SetValeur(FPiece.EstAchat() ? FPiece.CategorieAchat : FPiece.CategorieVente);
    LsTarif->SetValeur(FPiece.TypeTarif);
    LsReglement->SetValeur(FPiece.ModeReglement);
    LsDevise->SetValeur(FPiece.Devise);
    ChoisirId(LsRepresentant, FPiece.IdRepresentant);
    LsModeLivraison->SetValeur(FPiece.ModeLivraison);
    ChoisirId(LsTransporteur, FPiece.IdTransporteur);
    NbColis->SetValeur(FPiece.NbColis);
    ChoisirId(LsClasseur, FPiece.IdClasseur);
    ChoisirId(LsDepot, FPiece.IdDepot);
    MontrerUn(LsUtilisateur, FPiece.IdUtilisateur, QString::number(FPiece.IdUtilisateur), FPiece.NomUtilisateur);
    MontrerUn(LsPayeur, FPiece.IdTiersPayeur, QString(),
              FPiece.IdTiersPayeur > 0 ? TxReferences::LibelleTiers(FPiece.IdTiersPayeur) : QString());
    LsPeriodicite->SetValeur(FPiece.Periodicite);
    DtProchaine->SetValeur(FPiece.PeriodeProchaine);
    LsCible->SetValeur(FPiece.PeriodeCible.isEmpty() ? QStringLiteral("FACCLI") : FPiece.PeriodeCible);
    DtFin->SetValeur(FPiece.PeriodeFin);
}

void TxVueFicheDevis::AfficherAcompte()
{
    NbAcompte->SetValeur((FPiece.EstFacture() ? FPiece.AcomptesFactures : FPiece.Acompte).VersDouble());
    NbAcompteTaux->SetValeur(FPiece.AcompteTaux);
}

void TxVueFicheDevis::AfficherSuivi()
{
    const QString suivi = Rogner(FPiece.Suivi);
    if (!suivi.isEmpty() && LsSuivi->IndexDuCode(suivi) < 0)
        LsSuivi->Ajouter(suivi, TxPiecesVente::LibelleSuivi(suivi));
    LsSuivi->SetValeur(suivi);
    MeSuiviNote->SetTexte(FPiece.SuiviNote);
    EtSuiviLe->SetTexte(FPiece.SuiviLe.EstVide()
                            ? QString()
                            : Format(Traduire("depuis le %s"),
                                     {FPiece.SuiviLe.VersDateHeure().toString(QStringLiteral("dd/MM/yyyy HH:mm"))}));
}

void TxVueFicheDevis::AfficherTotaux()
{
    NbBrut->SetValeur(FPiece.TotalBrutHt.VersDouble());
    NbHtNet->SetValeur(FPiece.TotalHtNet.VersDouble());
    NbTva->SetValeur(FPiece.TotalTva.VersDouble());
    NbTtc->SetValeur(FPiece.TotalTtc.VersDouble());
    NbNet->SetValeur(FPiece.NetAPayer.VersDouble());
    NbReste->SetValeur((FPiece.NetAPayer - FRegle).VersDouble());
    const int avant = std::max<int>(1, int(FTvaVentilation.size()));
    FTvaVentilation = TxPiecesVente::VentilationTva(FPiece);
    if (std::max<int>(1, int(FTvaVentilation.size())) != avant)
        DisposerPages();
    FTabTva->Rafraichir();
    FTabConditions->Rafraichir();
}

void TxVueFicheDevis::LireReglements()
{
    FRegle = Monnaie();
    if (!FPiece.Existant)
        return;
    try {
        for (const TxReglementPiece& r : TxPiecesVente::ReglementsAffectes(FPiece.Id))
            FRegle = FRegle + (r.Montant - r.NonAffecte);
    } catch (const std::exception&) {
        FRegle = Monnaie();
    }
}

void TxVueFicheDevis::MajEtatControles()
{
    MajBoutons();
    const bool modifiable = EditionOuverte(FPiece, Consultation());
    BtAdressesClient->setEnabled(modifiable && FPiece.IdTiers > 0);
    BtConditionsClient->setEnabled(modifiable && FPiece.IdTiers > 0);
    FeLignes->SetLectureSeule(!modifiable);
    CbTvaForcee->setEnabled(modifiable);
    const bool integrer = modifiable && FPiece.EstAchat() && FPiece.EstFacture();
    if (LnIntegrer->isHidden() == integrer) {
        LnIntegrer->setVisible(integrer);
        DisposerPages();
    }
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
    if (FPiece.Existant || !FPiece.Modifiable() || Consultation())
        return;
    if (LsClient->DonneeCourante() > 0)
        return; // the vehicle band, once it exists, takes the focus here
    LsClient->Focaliser();
}

} // namespace zov
