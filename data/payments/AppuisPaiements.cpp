/*
 * Connects payment terms, instalments and the credit check to the hooks of TxPiecesVente, through
 * which the documents call them. InstallerAppuisPaiements passes functions as they are where the
 * signatures agree and wraps them in a lambda where the two sides use different types.
 * RetirerAppuisPaiements sets the same four hooks back to empty values, so the two functions must
 * stay in step.
 */
#include "data/payments/AppuisPaiements.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/EcheancesPiece.h"
#include "data/documents/EncoursPiece.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/payments/EcheancesSaisies.h"
#include "data/payments/Financier.h"
#include "data/payments/FinancierFournisseurs.h"

namespace zov {

namespace {

// Copies four fields in the order TxEcheancePiece declares them, since the initialiser is
// positional.
QVector<TxEcheancePiece> VersPiece(const QVector<TxEcheance>& l)
{
    QVector<TxEcheancePiece> r;
    r.reserve(l.size());
    for (const auto& e : l)
        r << TxEcheancePiece{e.Numero, e.DateEcheance, e.Montant, e.Regle};
    return r;
}

} // namespace

void InstallerAppuisPaiements()
{
    TxAppuisEcheances a;
    a.LignesDuMode = &TxEcheancier::LignesDuMode;
    a.DateDeLigne = &TxEcheancier::DateDeLigne;
    a.RepartirMontant = &TxEcheancier::RepartirMontant;
    a.AjusterEcheancesSaisies = &AjusterEcheancesSaisies;
    // The flag picks the source: true reads the supplier instalments, false the customer ones,
    // both by document id.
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
        // An empty action becomes "RIEN", so the documents' side has no empty case to handle.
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
    // A hook added to InstallerAppuisPaiements needs its line here too.
    TxPiecesVente::DefinirAppuisEcheances({});
    TxPiecesVente::DefinirControleEncours({});
    TxPiecesVente::DefinirAppuisEnregistrementEcheances({});
    TxPiecesVente::DefinirLectureEcheancesSaisies({});
}

} // namespace zov
