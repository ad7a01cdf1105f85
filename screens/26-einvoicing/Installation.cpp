/*
 * Hands the functions of the e-invoice windows to hooks and registries declared in the core and
 * the other screens, which can then call them without including these headers. The assignments
 * overwrite whatever a hook held, and nothing is opened here. Montrer in Lot.cpp tests
 * FabriqueFacturX before it offers Factur-X, so the batch window must be shown after this has run.
 */
#include "screens/26-einvoicing/Installation.h"
#include "screens/26-einvoicing/FactureElectronique.h"
#include "screens/26-einvoicing/Interne.h"
#include "screens/26-einvoicing/ListeFe.h"
#include "screens/26-einvoicing/Lot.h"
#include "screens/26-einvoicing/ReglagesPlateforme.h"

#include "core/Langue.h"
#include "einvoice/EvenementsFe.h"
#include "maintenance/PurgeCandidats.h"
#include "report/preview/Passerelle.h"
#include "ui/editor/CrochetsActions.h"
#include "ui/forms/CrochetPlateforme.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Registre.h"

namespace zov {

void InstallerEcransFactureElectronique()
{
    // An exception that leaves the window is shown here, never carried
    // through the editor's event loop.
    SurFactureElectroniqueDePiece = [](qint64 id, const QString& cle) {
        try {
            return xOuvrirFactureElectronique(id, cle);
        } catch (const std::exception& e) {
            // A failed opening answers true as well, the value on which the e-invoice list reloads
            // its rows.
            MontrerException(e, {}, EchecDe(Traduire("L'ouverture"), TxObjet::La(Traduire("facture électronique"))));
            return true;
        }
    };
    SurDeposerFacturesElectroniques = [](const QVector<qint64>& ids, qint64 idCourant, const QString& cle) {
        return xDeposerPieces(ids, idCourant, cle);
    };
    SurDeposerDesReglements = [](const QVector<qint64>& ids, qint64 idCourant) { return xDeclarerEncaissements(ids, idCourant); };
    TxRegistreVues::Enregistrer<TxVueFactureElectronique>(QStringLiteral("VENTES.FACTURE_ELECTRONIQUE"));
    SurReglerPlateforme = [](const QString& cle) { return xReglerPlateforme(cle); };
    FabriqueFacturX() = ImprimerFacturX;
    DefinirOuvreurNavigateur(OuvrirDansLeNavigateur);
    // A purge keeps the invoices the e-invoicing side still follows.
    DefinirRetenueFacture([](qint64 id) {
        // An empty string means the invoice is not held back.
        QString motif;
        return TxFluxFactures::MotifRetenue(id, motif) ? motif : QString();
    });
}

} // namespace zov
