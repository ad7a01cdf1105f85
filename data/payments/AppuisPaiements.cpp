#include "data/payments/AppuisPaiements.h"
#include "data/documents/AcomptesPiece.h"
#include "data/documents/EffetsPiece.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/EcheancesPiece.h"
#include "data/documents/EncoursPiece.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/payments/EcheancesSaisies.h"
#include "data/payments/Financier.h"
#include "data/payments/FinancierFournisseurs.h"
#include "data/payments/Reglements.h"
#include "data/payments/ReglementsFournisseurs.h"

namespace zov {

namespace {

QVector<TxEcheancePiece> VersPiece(const QVector<TxEcheance>& l)
{
    QVector<TxEcheancePiece> r;
    r.reserve(l.size());
    for (const auto& e : l)
        r << TxEcheancePiece{e.Numero, e.DateEcheance, e.Montant, e.Regle};
    return r;
}


TxReglementPiece VersPieceReglement(const TxReglement& r)
{
    TxReglementPiece p;
    p.Id = r.Id;
    p.Numero = r.Numero;
    p.Nature = r.Nature;
    p.IdTiers = r.IdTiers;
    p.DateReglement = r.DateReglement;
    p.Montant = r.Montant;
    p.ModeReglement = r.ModeReglement;
    p.Moyen = r.Moyen;
    p.Reference = r.Reference;
    p.IdBanque = r.IdBanque;
    p.SupprimeLe = r.SupprimeLe;
    p.Existant = r.Existant;
    p.Annule = r.Annule;
    p.Valide = r.EstValide();
    p.NonAffecte = r.NonAffecte();
    return p;
}

QVector<TxPose> VersPoses(const QVector<TxPoseAcompte>& l)
{
    QVector<TxPose> r;
    for (const auto& p : l)
        r << TxPose::De(p.IdEcheance, p.Montant);
    return r;
}

QVector<TxAffectationPiece> VersAffectations(const QVector<TxAffectation>& l)
{
    QVector<TxAffectationPiece> r;
    for (const auto& a : l)
        r << TxAffectationPiece{a.IdReglement, a.IdEcheance};
    return r;
}

// Deposit invoices post their payment, and deletions take it back, through
// the customer services or their supplier twins.
TxAppuisReglementsPiece AppuisReglementsDocuments()
{
    TxAppuisReglementsPiece a;
    a.EcheancesDuDocument = [](bool achat, qint64 id) {
        QVector<TxEcheanceAPayer> r;
        for (const TxEcheance& e : achat ? TxEcheancierFournisseurs::DuDocument(id) : TxEcheancier::DuDocument(id))
            r << TxEcheanceAPayer{e.Id, e.IdTiers, e.Reste(), e.Soldee()};
        return r;
    };
    a.Nouveau = [](bool achat, int32_t idTiers) {
        return VersPieceReglement(achat ? TxReglementsFournisseurs::Nouveau(idTiers) : TxReglements::Nouveau(idTiers));
    };
    a.Enregistrer = [](bool achat, const TxReglementPiece& p, const QVector<TxPoseAcompte>& poses) {
        TxReglement r = achat ? TxReglementsFournisseurs::Nouveau(p.IdTiers) : TxReglements::Nouveau(p.IdTiers);
        r.DateReglement = p.DateReglement;
        r.Montant = p.Montant;
        r.ModeReglement = p.ModeReglement;
        r.Moyen = p.Moyen;
        r.Reference = p.Reference;
        r.IdBanque = p.IdBanque;
        return achat ? TxReglementsFournisseurs::Enregistrer(r, VersPoses(poses)) : TxReglements::Enregistrer(r, VersPoses(poses));
    };
    a.Affecter = [](bool achat, qint64 id, const QVector<TxPoseAcompte>& poses) {
        if (achat)
            TxReglementsFournisseurs::Affecter(id, VersPoses(poses));
        else
            TxReglements::Affecter(id, VersPoses(poses));
    };
    a.Lire = [](bool achat, qint64 id) {
        return VersPieceReglement(achat ? TxReglementsFournisseurs::Lire(id) : TxReglements::Lire(id));
    };
    a.DuTiers = [](bool achat, int32_t idTiers) {
        QVector<TxReglementPiece> r;
        for (const TxReglement& x : achat ? TxReglementsFournisseurs::DuTiers(idTiers) : TxReglements::DuTiers(idTiers))
            r << VersPieceReglement(x);
        return r;
    };
    a.AffectationsDuReglement = [](bool achat, qint64 id) {
        return VersAffectations(achat ? TxReglementsFournisseurs::AffectationsDuReglement(id)
                                      : TxReglements::AffectationsDuReglement(id));
    };
    a.AffectationsDeLEcheance = [](bool achat, qint64 id) {
        return VersAffectations(achat ? TxReglementsFournisseurs::AffectationsDeLEcheance(id)
                                      : TxReglements::AffectationsDeLEcheance(id));
    };
    a.Supprimer = [](bool achat, qint64 id, const QString& motif) {
        if (achat)
            TxReglementsFournisseurs::Supprimer(id);
        else
            TxReglements::Supprimer(id, motif);
    };
    a.Desaffecter = [](bool achat, qint64 idReglement, qint64 idEcheance) {
        if (achat)
            TxReglementsFournisseurs::Desaffecter(idReglement, idEcheance);
        else
            TxReglements::Desaffecter(idReglement, idEcheance);
    };
    return a;
}

} // namespace

void InstallerAppuisPaiements()
{
    TxPiecesVente::DefinirAppuisReglements(AppuisReglementsDocuments());
    TxPiecesVente::DefinirAppuisEffets(
        {[](bool achat, qint64 id) { achat ? TxEcheancierFournisseurs::Generer(id) : TxEcheancier::Generer(id); },
         [](bool achat, qint64 id) {
             achat ? TxEcheancierFournisseurs::SupprimerDuDocument(id) : TxEcheancier::SupprimerDuDocument(id);
         }});
    TxAppuisEcheances a;
    a.LignesDuMode = &TxEcheancier::LignesDuMode;
    a.DateDeLigne = &TxEcheancier::DateDeLigne;
    a.RepartirMontant = &TxEcheancier::RepartirMontant;
    a.AjusterEcheancesSaisies = &AjusterEcheancesSaisies;
    a.EcheancesStockees = [](bool achat, qint64 id) {
        return VersPiece(achat ? TxEcheancierFournisseurs::DuDocument(id) : TxEcheancier::DuDocument(id));
    };
    TxPiecesVente::DefinirAppuisEcheances(a);
    TxPiecesVente::DefinirControleEncours([](int32_t idClient, qint64 idPiece, Monnaie part) {
        const TxControleEncours c = TxEcheancier::ControlerEncours(idClient, idPiece, part);
        TxReponseEncours r;
        r.Autorise = c.Autorise;
        r.Encours = c.Encours;
        r.Apres = c.Apres;
        r.Action = c.Action.isEmpty() ? QStringLiteral("RIEN") : c.Action;
        r.Message = c.Message;
        return r;
    });
    TxAppuisEnregistrementEcheances e;
    e.AjusterEcheancesSaisies = &AjusterEcheancesSaisies;
    e.EcrireEcheancesSaisies = &EnregistrerEcheancesSaisies;
    TxPiecesVente::DefinirAppuisEnregistrementEcheances(e);
    TxPiecesVente::DefinirLectureEcheancesSaisies(&LireEcheancesSaisies);
}

void RetirerAppuisPaiements()
{
    TxPiecesVente::DefinirAppuisReglements({});
    TxPiecesVente::DefinirAppuisEffets({});
    TxPiecesVente::DefinirAppuisEcheances({});
    TxPiecesVente::DefinirControleEncours({});
    TxPiecesVente::DefinirAppuisEnregistrementEcheances({});
    TxPiecesVente::DefinirLectureEcheancesSaisies({});
}

} // namespace zov
