// Sheet "courriel-document": an invoice's preview once it has left by
// e-mail (its « Envoyer par e-mail… » button and the status line), and the
// send dialog as the button opened it, prefilled with the customer's
// address, the subject naming the invoice and the company, the PDF attached.
#include "data/reference/Messagerie.h"
#include "data/reference/Societe.h"
#include "report/sources/SourceMemoire.h"
#include "tests/report/templates/EssaiImpression.h"
#include "tests/ui/foundation/galerie/Editions.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "tests/ui/foundation/support/PlancheEcran.h"
#include "ui/editor/CourrielPieces.h"
#include "ui/forms/Courriel.h"
#include "ui/foundation/Dialogues.h"
#include "ui/impression/Apercu.h"

#include <QLabel>

#include <memory>

namespace zov::test {

namespace {

class TxDonneesCourriel : public QObject {
public:
    using QObject::QObject;
    report::TxSourceMemoire Source;
};

std::function<void()> PlancheCourrielDocument(TxVue* vue, bool)
{
    auto* dossier = new TxDossierPlanche(vue, QStringLiteral("COURRIEL.FDB"), "le courriel d'un document");
    if (!dossier->Ouvert())
        return {};
    TxRenseignements s = TxSocieteDal::Lire();
    s.Code = s.Code.isEmpty() ? QStringLiteral("GARAGE") : s.Code;
    s.RaisonSociale = QStringLiteral("Garage du Pont");
    TxSocieteDal::Enregistrer(s);
    TxReglagesMessagerie r;
    r.Serveur = QStringLiteral("smtp.garage.example.test");
    r.Port = 587;
    r.Securite = QStringLiteral("AUCUNE");
    r.Expediteur = QStringLiteral("atelier@garage.example.test");
    r.NomExpediteur = QStringLiteral("Garage du Pont");
    TxMessagerie::EnregistrerDossier(r);

    auto* donnees = new TxDonneesCourriel(vue);
    RemplirFacture(donnees->Source, 40);
    report::TxContexteEdition c = report::ContexteEdition(
        donnees->Source.Source(), nullptr,
        test::RacineSourcesGalerie() + QStringLiteral("/tests/report/fixtures/facture-complete.modele"), {},
        QStringLiteral("FACTURE"));
    c.LibelleTypeEdition = QStringLiteral("Facture");
    report::TxDemandeEdition demande;
    demande.TypeEdition = QStringLiteral("FACTURE");
    demande.LibelleType = QStringLiteral("Facture");
    demande.Courriel = QStringLiteral("compta@lenoir.example.test");
    // The dialog the button opens, put beside the preview; "sent".
    auto* image = new QLabel(vue);
    c.RappelCourriel = [vue, image, demande](const QString& fichier, const QString& titre) {
        TxPiloteCourriel pilote(TxMessagerie::Reglages(1), CourrielDocument(demande, fichier, titre));
        image->setPixmap(pilote.Fenetre()->grab());
        image->adjustSize();
        return true;
    };
    TFApercu* f = TFApercu::Montrer(c, {QStringLiteral("Facture F2024-0042"), vue});
    if (!f)
        return {};
    f->hide();
    f->setParent(vue, Qt::Widget);
    f->setGeometry(0, 0, vue->Echelle(1000), vue->Echelle(860));
    f->show();
    f->EnvoyerCourriel();
    image->move(f->geometry().right() + vue->Echelle(12), vue->Echelle(12));
    image->show();
    image->raise();
    return {};
}

} // namespace

[[maybe_unused]] const bool InscriteCourriel =
    InscrirePlanche(QStringLiteral("courriel-document"), QSize(2080, 860), PlancheCourrielDocument);

} // namespace zov::test
