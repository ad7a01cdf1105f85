// The main window's start after each login, the update announcement and
// the server description of incident reports.
#include "core/SuiviEnregistrements.h"
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Preferences.h"
#include "core/Session.h"
#include "core/StatistiquesIndex.h"
#include "core/TacheFond.h"
#include "core/Types.h"
#include "data/lists/LectureFond.h"
#include "data/payments/ArchivesReglements.h"
#include "data/payments/Clotures.h"
#include "data/reference/Societe.h"
#include "einvoice/Accord.h"
#include "screens/28-statistics/Accueil.h"
#include "screens/28-statistics/data/Meteo.h"
#include "screens/26-einvoicing/FactureElectronique.h"
#include "screens/29-settings/Compteurs.h"
#include "core/MenuTraitements.h"
#include "ui/forms/BandeauConnexion.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Registre.h"
#include "ui/impression/Imprimantes.h"
#include "ui/shell/EnTete.h"
#include "ui/shell/Login.h"
#include "ui/shell/MiseANiveauSuivi.h"
#include "ui/shell/Navigation.h"
#include "ui/shell/Rail.h"
#include "ui/shell/Relais.h"
#include "ui/shell/Shell.h"
#include "ui/shell/Traitements.h"

#include <QDesktopServices>
#include <QPointer>
#include <QUrl>

#include <utility>

namespace zov {

QString& DescriptionServeur()
{
    static QString d;
    return d;
}

QString SuffixeServeur(const QString& serveur)
{
    const QString s = Rogner(serveur);
    const bool local = s.isEmpty() || s.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || s == QLatin1String("127.0.0.1");
    return local ? QStringLiteral(", local") : QStringLiteral(", reseau");
}

namespace {

// travail once the shell's home has read what it shows; at once when no
// home reads (none opened, a result kept from before).
void QuandAccueilPose(TfrmShell* shell, const std::function<void()>& travail)
{
    for (TxVueAccueil* accueil : shell->findChildren<TxVueAccueil*>()) {
        if (accueil->EnLecture()) {
            QObject::connect(accueil, &TxVueAccueil::Posee, shell, travail, Qt::SingleShotConnection);
            return;
        }
    }
    travail();
}

} // namespace

void TfrmShell::Demarrer()
{
    // 0. The platform's consent page opens in the user's browser (started
    //    detached: it must hold none of the embedded engine's files).
    DefinirOuvreurNavigateur(OuvrirDansLeNavigateur);
    // 1. Header, weather and server description.
    const TxUtilisateur& u = Session().Utilisateur();
    entete->SetNomUtilisateur(u.Nom);
    entete->SetInitiales(u.Initiales());
    const TxSociete& societe = Session().Societe();
    if (societe.EstValide()) {
        QString info = societe.Code;
        if (societe.Exemple)
            info += QStringLiteral("  ·  ") + Traduire("DOSSIER D'EXEMPLE");
        entete->SetInfoSociete(info);
    } else {
        entete->SetInfoSociete(Traduire("Aucune société"));
    }
    QString lieu;
    try {
        if (Connexion().EstOuverte() && societe.EstValide())
            lieu = Connexion().ScalaireChaine(QStringLiteral("SELECT FIRST 1 COALESCE(VILLE, PAYS) FROM SOCIETES"), {}, {});
    } catch (const std::exception&) {
        lieu.clear();
    }
    TxMeteo::Demarrer(TxConnexion::CheminConfig(), lieu, QString());
    DescriptionServeur().clear();
    if (Session().EstOuverte()) {
        try {
            const QString version = Connexion().ScalaireChaine(
                QStringLiteral("SELECT rdb$get_context('SYSTEM', 'ENGINE_VERSION') FROM RDB$DATABASE"), {}, {});
            DescriptionServeur() = QStringLiteral("Firebird ") + version + SuffixeServeur(Connexion().Params().Serveur);
        } catch (const std::exception&) {
            DescriptionServeur().clear();
        }
    }
    // 2. Payment closures: what the login's catch-up left is tried again,
    //    then what both closed, or what still fails, is said once. With
    //    background work on, the missing archives are written on a task
    //    of their own once the home has read what it shows (step 12), and
    //    what they add is said again once written.
    const bool archivesEnFond = LectureFondActive;
    const bool rattraper = Connexion().EstOuverte() && !TxConnexion::EstArchiveOuverte();
    try {
        if (rattraper)
            RattrapageDeLaConnexion().Ajouter(TxClotures::RattraperEtDire({}, {}, {}, {}, !archivesEnFond));
    } catch (const std::exception&) {
        // The server went away: its loss is said where it was met.
    }
    const TxBilanRattrapage rattrapage = std::exchange(RattrapageDeLaConnexion(), TxBilanRattrapage());
    MontrerRattrapage(rattrapage);
    // 3. Navigation.
    QPointer<TfrmShell> soi(this);
    Navigation().OnChangement = [soi] {
        if (soi)
            soi->railNav->Reconstruire();
    };
    Navigation().Masquer(QStringLiteral("STOCKS.DEPOTS"), !TxPreferences::MultiDepot());
    // 4. Schema upgrade.
    OffrirMiseANiveau();
    // 5. Processing menu.
    SurTraitementsChanges = [] { ChargerTraitements(); };
    SurEcransDuMenu = [] { return EcransPourTraitements(); };
    ChargerTraitements();
    // 6. Preferences.
    TxPreferences::AppliquerAffichage();
    AppliquerImprimanteEnregistree();
    // 7. Rail and home screen; the window shown takes the keyboard, also
    //    where no window manager gives it.
    if (isVisible())
        activateWindow();
    railNav->Reconstruire();
    Ouvrir(QStringLiteral("ACCUEIL"));
    // 8. Live refresh; 9. update check. The saves an earlier session left
    //    waiting on this dossier are looked up and said.
    EcouterEnDirect();
    TxSuiviEnregistrements::Reprendre();
    VerifierVersionEnLigne([soi](const TxInfoVersion& info, const QString&) {
        if (soi)
            soi->SurVersion(info);
    });
    // 10. Company record; 11. numbering year.
    if (SocieteARenseigner())
        Ouvrir(QStringLiteral("PARAM.SOCIETE"));
    if (Session().A(QStringLiteral("PARAM.COMPTEURS"), dModifier)) {
        try {
            VerifierAnneeSuivante();
        } catch (const std::exception&) {
        }
    }
    // 12. Once the home has read its figures and its to-do list, never
    //     beside those reads, which share the dossier's engine: the
    //     missing archives of closed years, then the index statistics
    //     when the dossier has grown by a large share since they were
    //     last recomputed, each on a connection of its own. Not in the
    //     tests' windows, which close their databases at once, nor in an
    //     archive, which is read-only.
    if (!LectureFondActive || !rattraper)
        return;
    const bool archiver = rattrapage.Echec.isEmpty();
    QuandAccueilPose(this, [soi, rattrapage, archiver] {
        if (!soi || !Connexion().EstOuverte())
            return;
        if (archiver) {
            try {
                TxArchivesReglements::EcrireManquantesEnFond([soi, rattrapage](const QVector<int32_t>& annees, const QString&) {
                    if (!soi || annees.isEmpty())
                        return;
                    TxBilanRattrapage b = rattrapage;
                    b.Archives += annees;
                    soi->MontrerRattrapage(b);
                });
            } catch (const std::exception&) {
                // No thread: the next catch-up writes them.
            }
        }
        try {
            RecalculerStatistiquesIndexEnFond(TxQuandStatistiques::SiAnciennes);
        } catch (const std::exception&) {
        }
    });
}

void TfrmShell::MontrerRattrapage(const TxBilanRattrapage& rattrapage)
{
    const QString resume = rattrapage.Resume();
    if (resume.isEmpty())
        return;
    const QString texte = rattrapage.Texte();
    const bool echec = !rattrapage.Echec.isEmpty();
    if (texte == resume)
        bandeauConnexion->MontrerIssue(resume, echec);
    else
        bandeauConnexion->MontrerIssue(resume, echec, Traduire("Détail"), [texte, echec] {
            if (echec)
                Alerter(TxPhrase::DuProgramme(texte));
            else
                Informer(TxPhrase::DuProgramme(texte));
        });
}

void TfrmShell::OffrirMiseANiveau()
{
    if (std::exchange(MiseANiveauProposee(), false))
        return;
    QString erreur;
    ProposerMiseANiveau(Session().Utilisateur().EstAdmin, QString(), erreur);
}

bool TfrmShell::SocieteARenseigner()
{
    const QString cle = QStringLiteral("PARAM.SOCIETE");
    if (!Session().A(cle, dVoir) || !Session().A(cle, dModifier))
        return false;
    try {
        return TxSocieteDal::Lire().ARenseigner();
    } catch (const std::exception&) {
        return false;
    }
}

void TfrmShell::SurVersion(const TxInfoVersion& info)
{
    if (FDetruite)
        return;
    if (info.PlusRecente()) {
        entete->SetAnnonce(Format(Traduire("%s disponible"), {info.VersionAffichee()}));
        if (!FClocheSonnee) {
            FClocheSonnee = true;
            Sonner();
        }
    } else {
        entete->SetAnnonce(QString());
    }
}

void TfrmShell::ClicAnnonce()
{
    if (entete->GenreAnnonce() == TxGenreAnnonce::gaConnexion) {
        entete->SetAnnonce(QString());
        return;
    }
    if (Session().Utilisateur().EstAdmin)
        Ouvrir(QStringLiteral("ADMIN.MISE_A_JOUR"));
    else
        Informer(Format(Traduire("Zov Rorade %s est disponible. Son installation revient à votre administrateur : d'abord chaque poste, ensuite le dossier."),
                        {TxMiseAJour::Derniere().VersionAffichee()}));
}

} // namespace zov
