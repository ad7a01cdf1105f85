#include "ui/impression/PasserelleImpression.h"

#include "core/Connexion.h"
#include "core/Langue.h"
#include "data/documents/Ventes.h"
#include "einvoice/FluxFacture.h"
#include "platform/rtl/Exception.h"
#include "report/preview/Editions.h"
#include "report/templates/Destinations.h"
#include "ui/foundation/Dialogues.h"
#include "ui/impression/Apercu.h"
#include "ui/impression/Imprimantes.h"

namespace zov {

report::TxDemandeEdition DemandeEdition(const TxDemandeImpression& d)
{
    report::TxDemandeEdition e;
    e.TypeEdition = d.TypeEdition;
    e.LibelleType = d.LibelleType;
    e.Titre = d.Titre;
    e.Table = d.Table;
    e.Sql = d.Sql;
    e.Criteres = d.Criteres;
    e.OrdreSql = d.OrdreSql;
    e.Valeurs = d.Valeurs;
    e.NomsEnClair = d.NomsEnClair;
    e.Courriel = d.Courriel;
    e.Modele = d.Modele;
    e.Document = d.Document;
    return e;
}

void ImprimerListe(const TxDemandeImpression& demande)
{
    // the preview window takes the request's title and owner
    const TxAppelApercuEnCours appel({demande.Titre, demande.Proprietaire});
    report::ApercuParRappel(report::ContexteDemande(DemandeEdition(demande)));
}

void InstallerImpression()
{
    SurImprimer = [](const TxDemandeImpression& demande) {
        try {
            ImprimerListe(demande);
        } catch (const std::exception& e) {
            AfficherErreur(MessageDe(e));
        }
    };
    report::xRappelImpression = [](report::TxDocumentRendu& document, const report::TxDestination& destination,
                                   const QString& dossierImages) {
        ImprimerDocumentRendu(document, destination, dossierImages);
    };
    report::xAvertissementModeles = [](const QString& message) { Alerter(message); };
    FabriqueFacturX() = [](qint64 id, const QByteArray& xml, const QString& profil) {
        const QString genre = Connexion().ScalaireChaine(
            QStringLiteral("SELECT TYPE_PIECE FROM PIECES_VENTE WHERE ID_PIECE = ?"), {id}, {});
        const QString type = TxPiecesVente::TypeEdition(genre);
        report::TxIdentiteFacturX identite;
        identite.Titre = report::LibelleTypeEdition(type);
        identite.Createur = QStringLiteral("ZovRivura");
        return report::PdfFacturX(type, id, xml, profil, identite, 0);
    };
}

void RetirerImpression()
{
    SurImprimer = nullptr;
    report::xRappelImpression = nullptr;
    report::xAvertissementModeles = nullptr;
    FabriqueFacturX() = nullptr;
}

} // namespace zov
