/*
 * Connects print requests to the report engine by filling hooks that other code calls. A list's
 * print arrives through SurImprimer, goes to ImprimerListe, may stop at an offer to design a
 * missing parametrage, and otherwise becomes a report context handed to the preview. Failures
 * travel as exceptions up to the SurImprimer hook, where they turn into a message.
 * RetirerImpression empties the hooks that InstallerImpression fills, so a hook added to one
 * belongs in the other too.
 */
#include "ui/impression/PasserelleImpression.h"
#include "ui/foundation/MessagesErreur.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "data/documents/Ventes.h"
#include "einvoice/FluxFacture.h"
#include "platform/rtl/Exception.h"
#include "report/preview/Editions.h"
#include "ui/impression/TraitementLibre.h"
#include "report/templates/Destinations.h"
#include "ui/foundation/Dialogues.h"
#include "ui/impression/Apercu.h"
#include "ui/impression/FenetresEdition.h"
#include "ui/impression/Imprimantes.h"

namespace zov {

namespace {

// A type without any parametrage: a user who may write one is offered the
// designer on a new one; false when the print should stop there.
bool ProposerConception(const TxDemandeImpression& demande)
{
    const QString type = Rogner(demande.TypeEdition);
    report::TxParametrages existants;
    // True means "go on printing". The existing parametrages are looked up last, once a type is
    // named, no template is imposed, a designer is hooked in and the user may write one.
    if (type.isEmpty() || !Rogner(demande.Modele).isEmpty() || !SurConcevoir || !PeutParametrer()
        || report::ParametragesDuType(type, existants))
        return true;
    const QString libelle =
        Rogner(demande.LibelleType).isEmpty() ? report::LibelleTypeEdition(type) : Rogner(demande.LibelleType);
    // Declining does not cancel: the print continues without a parametrage. After a yes, the
    // designer's own result decides.
    if (!DemanderConfirmation(
            Format(Traduire(QStringLiteral("Aucun paramétrage du type « %s » : en créer un dans le concepteur ?")),
                   {libelle.isEmpty() ? type : libelle}),
            {}, false, sqQuestion))
        return true;
    report::TxContexteEdition c = report::ContexteSansModele(DemandeEdition(demande));
    c.AutoriserParametrage = true;
    // Called through a local copy, so that replacing SurConcevoir while the designer runs leaves
    // this call alone.
    const TxConcevoir concevoir = SurConcevoir;
    return concevoir(c, {}, type, c.LibelleTypeEdition, 0);
}

} // namespace

void ImprimerListe(const TxDemandeImpression& demande)
{
    // the preview window takes the request's title and owner
    const TxAppelApercuEnCours appel({demande.Titre, demande.Proprietaire});
    if (!ProposerConception(demande))
        return;
    report::ApercuParRappel(report::ContexteDemande(DemandeEdition(demande)));
}

void InstallerImpression()
{
    // Standard exceptions end here as a message; code that calls ImprimerListe directly has to
    // catch them itself.
    SurImprimer = [](const TxDemandeImpression& demande) {
        try {
            ImprimerListe(demande);
        } catch (const std::exception& e) {
            MontrerException(e);
        }
    };
    report::xRappelImpression = [](report::TxDocumentRendu& document, const report::TxDestination& destination,
                                   const QString& dossierImages) {
        ImprimerDocumentRendu(document, destination, dossierImages);
    };
    report::xAvertissementModeles = [](const QString& message) { Alerter(TxPhrase::DuProgramme(message)); };
    FabriqueFacturX() = [](qint64 id, const QByteArray& xml, const QString& profil) {
        // The sales document's kind, read by its id, gives the edition type, which both titles the
        // PDF and tells PdfFacturX what to render.
        const QString genre = Connexion().ScalaireChaine(
            QStringLiteral("SELECT TYPE_PIECE FROM PIECES_VENTE WHERE ID_PIECE = ?"), {id}, {});
        const QString type = TxPiecesVente::TypeEdition(genre);
        report::TxIdentiteFacturX identite;
        identite.Titre = report::LibelleTypeEdition(type);
        identite.Createur = QStringLiteral("ZovRivura");
        return report::PdfFacturX(type, id, xml, profil, identite, 0);
    };
    SurFichierTraitementLibre = [](int numero) { return report::FichierTraitementLibre(numero); };
}

void RetirerImpression()
{
    SurImprimer = nullptr;
    report::xRappelImpression = nullptr;
    report::xAvertissementModeles = nullptr;
    FabriqueFacturX() = nullptr;
    SurFichierTraitementLibre = nullptr;
}

} // namespace zov
