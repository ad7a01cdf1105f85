// Sheets "principale" and "onglets-ouverts" of the gallery: the main window
// with five tabs, and the dialog of its open tabs. Live (galerie --vivant
// principale), the window runs its start on a scratch copy of the model
// with a test administrator.
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/payments/Clotures.h"
#include "screens/28-statistics/data/Meteo.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "ui/forms/BandeauConnexion.h"
#include "ui/foundation/Dialogues.h"
#include "ui/shell/EnTete.h"
#include "ui/shell/Navigation.h"
#include "ui/shell/Onglets.h"
#include "ui/shell/OngletsOuverts.h"
#include "ui/shell/Shell.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planche_fenetre_principale {

// What the sheet changed in the process, put back with its view.
class TxEtatPrincipale : public QObject {
public:
    using QObject::QObject;
    ~TxEtatPrincipale() override
    {
        delete Shell.data();
        Session().Fermer();
        if (Dossier)
            Connexion().Fermer();
        TxMeteo::Reinitialiser();
        TxNavigation::Liberer();
    }
    std::unique_ptr<QTemporaryDir> Dossier;
    QPointer<TfrmShell> Shell;
};

void Administrateur()
{
    TxUtilisateur u;
    u.Id = 1;
    u.Code = QStringLiteral("ADMIN");
    u.Nom = QStringLiteral("Camille Martin");
    u.EstAdmin = true;
    Session().Ouvrir(u);
    TxSociete s;
    s.Id = 1;
    s.Code = QStringLiteral("GARAGE");
    s.RaisonSociale = QStringLiteral("Garage Martin");
    s.Exemple = true;
    Session().DefinirSociete(s);
}

QString ModeleDesEssais()
{
    const QString env = qEnvironmentVariable("ZOV_MODELE");
    if (!env.isEmpty())
        return env;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Modele.FDB");
}

bool OuvrirDossier(TxEtatPrincipale* etat)
{
    const QString modele = ModeleDesEssais();
    auto dossier = std::make_unique<QTemporaryDir>();
    const QString chemin = dossier->path() + QStringLiteral("/PRINCIPALE.FDB");
    if (!QFileInfo::exists(modele) || !QFile::copy(modele, chemin)) {
        std::fprintf(stderr, "Base modèle introuvable (%s) : fenêtre sans dossier\n", modele.toUtf8().constData());
        return false;
    }
    QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner);
    TxParamsConnexion p;
    p.Chemin = chemin;
    Connexion().Ouvrir(p);
    etat->Dossier = std::move(dossier);
    return true;
}

// The main window as a child of the sheet, at the sheet's size.
TfrmShell* FenetreDans(TxVue* vue, TxEtatPrincipale* etat)
{
    auto* shell = new TfrmShell();
    shell->setParent(vue, Qt::Widget);
    shell->setWindowState(Qt::WindowNoState);
    // It follows the sheet's size.
    auto* disposition = new QVBoxLayout(vue);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(shell);
    etat->Shell = shell;
    return shell;
}

// The same without a dossier: its header as the session would set it.
TfrmShell* FenetreSansDossier(TxVue* vue, TxEtatPrincipale* etat)
{
    TfrmShell* shell = FenetreDans(vue, etat);
    shell->entete->SetNomUtilisateur(Session().Utilisateur().Nom);
    shell->entete->SetInitiales(Session().Utilisateur().Initiales());
    shell->entete->SetInfoSociete(QStringLiteral("GARAGE  ·  DOSSIER D'EXEMPLE"));
    return shell;
}

void CinqOnglets(TfrmShell* shell)
{
    shell->Ouvrir(QStringLiteral("ACCUEIL"));
    for (const char* cle : {"TIERS.CLIENTS", "VENTES.DEVIS", "VENTES.FACTURES"})
        shell->Ouvrir(QString::fromLatin1(cle), true);
    shell->Ouvrir(QStringLiteral("CATALOGUE.ARTICLES"));
}

std::function<void()> PlanchePrincipale(TxVue* vue, bool vivant)
{
    auto* etat = new TxEtatPrincipale(vue);
    TxNavigation::Liberer();
    Administrateur();
    TxTacheMeteo::Publier(17.6, 2, QStringLiteral("Lyon"));
    if (vivant && OuvrirDossier(etat)) {
        TfrmShell* shell = FenetreDans(vue, etat);
        shell->show();
        shell->Demarrer();
        CinqOnglets(shell);
        return {};
    }
    TfrmShell* shell = FenetreSansDossier(vue, etat);
    shell->entete->SetAnnonce(QStringLiteral("1.4 disponible"));
    shell->show();
    CinqOnglets(shell);
    return [shell] { shell->onglets->Activer(2); };
}

// The main window while the server does not answer: the strip of the
// forms under its header.
std::function<void()> PlanchePrincipaleSansServeur(TxVue* vue, bool)
{
    auto* etat = new TxEtatPrincipale(vue);
    TxNavigation::Liberer();
    Administrateur();
    TfrmShell* shell = FenetreSansDossier(vue, etat);
    shell->bandeauConnexion->MontrerPerte();
    shell->show();
    CinqOnglets(shell);
    return [shell] { shell->onglets->Activer(2); };
}

std::function<void()> PlancheOngletsOuverts(TxVue* vue, bool)
{
    auto* etat = new TxEtatPrincipale(vue);
    TxNavigation::Liberer();
    Administrateur();
    auto* shell = new TfrmShell();
    etat->Shell = shell;
    CinqOnglets(shell);
    auto* image = new QLabel(vue);
    image->setAutoFillBackground(true);
    QPalette pal = image->palette();
    pal.setColor(QPalette::Window, VersQColor(Couleurs().FondEspace));
    image->setPalette(pal);
    image->setAlignment(Qt::AlignCenter);
    auto* disposition = new QVBoxLayout(vue);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(image);
    // The dialog as it shows, the filter typed: its picture on the sheet.
    const auto avant = SurMontrerModal;
    SurMontrerModal = [image](QDialog* d) {
        d->show();
        QCoreApplication::processEvents();
        image->setPixmap(d->grab());
        return int(mrCancel);
    };
    SurListeOnglets = [](TxFenetreDialogue*, TxPiloteOnglets* p) {
        p->Filtre()->SetTexte(QStringLiteral("ve"));
        p->Remplir();
    };
    shell->ListerOnglets();
    SurMontrerModal = avant;
    SurListeOnglets = nullptr;
    return {};
}

// The main window of a session whose account changed since its login (a
// save was refused): the strip under its header, with « Se reconnecter ».
std::function<void()> PlanchePrincipaleCompteModifie(TxVue* vue, bool)
{
    auto* etat = new TxEtatPrincipale(vue);
    TxNavigation::Liberer();
    Administrateur();
    TfrmShell* shell = FenetreSansDossier(vue, etat);
    shell->bandeauConnexion->MontrerCompteModifie();
    shell->show();
    CinqOnglets(shell);
    return [shell] { shell->onglets->Activer(3); };
}

// The main window just opened, the opening's catch-up of the payment
// closures said in the strip: the months it closed, or its failure, its
// whole text behind « Détail ».
std::function<void()> PlanchePrincipaleClotures(TxVue* vue, bool echec)
{
    auto* etat = new TxEtatPrincipale(vue);
    TxNavigation::Liberer();
    Administrateur();
    TfrmShell* shell = FenetreSansDossier(vue, etat);
    TxBilanRattrapage b;
    if (echec) {
        b.EchecDu = DateHeure::Depuis(2026, 11, 1);
        b.Echec = QStringLiteral("La clôture des règlements de novembre 2026 n'a pas abouti : la tête des clôtures des règlements "
                                 "(CLOTURES_REGLEMENTS_TETE) manque : aucune période ne se clôture.");
    } else {
        b.Natures = {QStringLiteral("MOIS"), QStringLiteral("MOIS"), QStringLiteral("ANNEE")};
        b.Debuts = {DateHeure::Depuis(2026, 11, 1), DateHeure::Depuis(2026, 12, 1), DateHeure::Depuis(2026, 1, 1)};
        b.Archives = {2026};
    }
    const QString texte = b.Texte();
    shell->bandeauConnexion->MontrerIssue(b.Resume(), echec, Traduire("Détail"), [texte] { Informer(TxPhrase::DuProgramme(texte)); });
    shell->show();
    CinqOnglets(shell);
    return [shell] { shell->onglets->Activer(0); };
}

[[maybe_unused]] const bool Inscrite =
    InscrirePlanche(QStringLiteral("principale"), QSize(1360, 860), PlanchePrincipale)
    && InscrirePlanche(QStringLiteral("principale-serveur-absent"), QSize(1360, 768), PlanchePrincipaleSansServeur)
    && InscrirePlanche(QStringLiteral("principale-compte-modifie"), QSize(1360, 768), PlanchePrincipaleCompteModifie)
    && InscrirePlanche(QStringLiteral("principale-mois-clos"), QSize(1360, 768),
                       [](TxVue* vue, bool) { return PlanchePrincipaleClotures(vue, false); })
    && InscrirePlanche(QStringLiteral("principale-cloture-echouee"), QSize(1360, 768),
                       [](TxVue* vue, bool) { return PlanchePrincipaleClotures(vue, true); })
    && InscrirePlanche(QStringLiteral("onglets-ouverts"), QSize(640, 480), PlancheOngletsOuverts);

} // namespace galerie_planche_fenetre_principale

} // namespace zov::test
