// Sheets of the document editor's merged addresses, conditions and note
// page: a quote for a customer with two addresses and a contact, and a
// supplier order. Each runs on a scratch copy of the model.
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/TvaPiece.h"
#include "data/lists/LectureFond.h"
#include "data/reference/Clients.h"
#include "data/reference/ListesChoix.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "ui/editor/Editeur.h"
#include "ui/editor/PiecesEnAttente.h"
#include "ui/foundation/Sections.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

namespace zov::test {

namespace {

constexpr int Largeur = 1200, Hauteur = 760;

class TxDossierReunion : public QObject {
public:
    using QObject::QObject;
    ~TxDossierReunion() override
    {
        Session().Fermer();
        TxPiecesVente::DefinirAppuisTotaux({});
        if (Dossier)
            Connexion().Fermer();
        TxReferences::Vider();
    }
    std::unique_ptr<QTemporaryDir> Dossier;
};

void Executer(const QString& sql, const QVariantList& p = {})
{
    Connexion().DansTransaction([&] { Connexion().Executer(sql, p); });
}

bool Ouvrir(TxVue* vue)
{
    auto* etat = new TxDossierReunion(vue);
    QString modele = qEnvironmentVariable("ZOV_MODELE");
    if (modele.isEmpty())
        modele = QCoreApplication::applicationDirPath() + QStringLiteral("/Modele.FDB");
    auto dossier = std::make_unique<QTemporaryDir>();
    const QString chemin = dossier->path() + QStringLiteral("/REUNION.FDB");
    if (!QFileInfo::exists(modele) || !QFile::copy(modele, chemin))
        return false;
    QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner);
    TxParamsConnexion params;
    params.Chemin = chemin;
    Connexion().Ouvrir(params);
    etat->Dossier = std::move(dossier);
    LectureFondActive = false;
    TxReferences::Vider();
    Executer(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE, PRINCIPAL) VALUES ('CENTRAL', 'Central', TRUE)"));
    TxPiecesVente::InstallerAppuisTotaux();
    TxUtilisateur u;
    u.Id = 1;
    u.Code = QStringLiteral("patron");
    u.Nom = QStringLiteral("Camille Martin");
    u.EstAdmin = true;
    Session().Ouvrir(u);
    return true;
}

void Montrer(TxVue* vue, const QString& cleVue, const TxPieceVente& piece)
{
    auto* f = new TxVueFicheDevis(vue);
    f->SetCle(cleVue);
    f->setGeometry(0, 0, vue->Echelle(Largeur), vue->Echelle(Hauteur));
    f->Ouvrir(DeposerPieceEnAttente(piece));
    f->show();
    f->Sections()->Activer(QStringLiteral("ADRESSES"));
}

std::function<void()> PlancheDevisReuni(TxVue* vue, bool)
{
    if (!Ouvrir(vue))
        return {};
    TxFicheClient c = TxClients::Nouveau();
    c.Code = QStringLiteral("GL");
    c.Actif = true;
    c.Adresses[0].Nom = QStringLiteral("Garage Lenoir");
    c.Adresses[0].Adresse = QStringLiteral("12 rue Oberkampf");
    c.Adresses[0].CodePostal = QStringLiteral("75011");
    c.Adresses[0].Ville = QStringLiteral("Paris");
    c.Adresses[0].FacturationPrincipale = true;
    c.Adresses[0].LivraisonPrincipale = false;
    TxAdresseTiers atelier = c.Adresses[0];
    atelier.Nom = QStringLiteral("Garage Lenoir - atelier");
    atelier.Adresse = QStringLiteral("Zone artisanale des Lilas\nBâtiment C");
    atelier.CodePostal = QStringLiteral("93260");
    atelier.Ville = QStringLiteral("Les Lilas");
    atelier.FacturationPrincipale = false;
    atelier.LivraisonPrincipale = true;
    atelier.Nouvelle = true;
    c.Adresses << atelier;
    TxContactTiers k;
    k.Vider();
    k.Nom = QStringLiteral("Julie Martin");
    k.Fonction = QStringLiteral("Comptable");
    k.Actif = true;
    k.Nouvelle = true;
    c.Contacts = {k};
    const int32_t id = TxClients::Enregistrer(c);
    TxPieceVente p = TxPiecesVente::NouvellePourClient(id, QStringLiteral("DEVCLI"));
    p.Objet = QStringLiteral("Embrayage complet");
    p.NbColis = 2;
    p.Note = QStringLiteral("Client prévenu par téléphone : véhicule disponible jeudi.");
    Montrer(vue, QStringLiteral("VENTES.DEVIS.FICHE"), p);
    return {};
}

std::function<void()> PlancheCommandeFournisseurReunie(TxVue* vue, bool)
{
    if (!Ouvrir(vue))
        return {};
    Executer(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('PIECAUTO', 'FOURNISSEUR')"));
    const int32_t id = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'PIECAUTO'"), {}, 0);
    Executer(QStringLiteral("INSERT INTO TIERS_FOURNISSEUR (ID_TIERS) VALUES (?)"), {id});
    Executer(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, CODE_POSTAL, VILLE, FACTURATION_PRINCIPALE) "
                            "VALUES (?, 'Pièces Auto Distribution', '69007', 'Lyon', TRUE)"),
             {id});
    TxPieceVente p = TxPiecesVente::NouvellePourFournisseur(id, QStringLiteral("CDEFOU"));
    p.ReferenceFournisseur = QStringLiteral("CF-4410");
    Montrer(vue, QStringLiteral("ACHATS.COMMANDES.FICHE"), p);
    return {};
}

const bool Inscrites =
    InscrirePlanche(QStringLiteral("editeur-page-reunie-devis"), QSize(Largeur, Hauteur), PlancheDevisReuni)
    && InscrirePlanche(QStringLiteral("editeur-page-reunie-commande-fournisseur"), QSize(Largeur, Hauteur),
                       PlancheCommandeFournisseurReunie);

} // namespace

} // namespace zov::test
