// Sheets of the login: "connexion" (an account to enter), "premier-demarrage"
// (the first administrator), "mise-a-niveau-en-cours" (the notice of an
// upgrade elsewhere), "mot-de-passe" (the choice forced at login) and
// "premier-mot-de-passe" (the first administrator of a new dossier),
// "nom-du-compte" (an account without a name) and "deblocage" (a lost
// administrator password), "connexion-dossier-abime" (the only dossier's
// file damaged, its remedy at hand) and "restaurer-depuis-la-connexion"
// (its backups offered). The dialogs are drawn as the user sees them;
// live, the login runs on the configured dossier.
#include "core/CodesDeblocage.h"
#include "games/Jeux.h"
#include "games/Promo.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Theme.h"
#include "ui/shell/EntreeMiseANiveau.h"
#include "ui/shell/Login.h"
#include "ui/shell/MotsDePasse.h"
#include "ui/shell/RestaurationConnexion.h"
#include "core/Connexion.h"
#include "core/DossierAbime.h"
#include "tests/support/Isolement.h"

#include <QDir>
#include <QFile>

#include <QLabel>
#include <QVBoxLayout>

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planche_connexion {

// The login as a child of the sheet.
TfrmLogin* LoginDans(TxVue* vue)
{
    auto* f = new TfrmLogin();
    f->setParent(vue, Qt::Widget);
    auto* disposition = new QVBoxLayout(vue);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(f);
    return f;
}

// The slides held on one step of a slide, the same at every run.
void FigerPresentation(TfrmLogin* f, int tick)
{
    if (!f->FJeu)
        return;
    f->FJeu->Arreter();
    if (auto* promo = dynamic_cast<TxJeuPromo*>(f->FJeu->Jeu()))
        promo->DefinirTick(tick);
    f->FJeu->update();
}

std::function<void()> PlancheConnexion(TxVue* vue, bool vivant)
{
    TfrmLogin* f = LoginDans(vue);
    if (vivant) {
        f->PreparerSaisie();
        return {};
    }
    f->SetMode(TxModeLogin::mlConnexion);
    f->edtIdentifiant->SetTexte(QStringLiteral("marc"));
    f->edtMotDePasse->SetTexte(QStringLiteral("secret-de-marc"));
    f->chkSouvenir->SetCoche(true);
    return [f] {
        f->Disposer();
        FigerPresentation(f, 125 + 175 + 80);
    };
}

std::function<void()> PlanchePremierDemarrage(TxVue* vue, bool)
{
    TfrmLogin* f = LoginDans(vue);
    f->SetMode(TxModeLogin::mlCreationAdmin);
    f->edtIdentifiant->SetTexte(QStringLiteral("patron"));
    f->edtNom->SetTexte(QStringLiteral("Camille Martin"));
    f->edtMotDePasse->SetTexte(QStringLiteral("court"));
    return [f] {
        f->edtMotDePasse->Refuser(QStringLiteral("10 caractères minimum"));
        f->Disposer();
        FigerPresentation(f, 70);
    };
}

// The dialog the step shows, drawn into the sheet instead of shown.
std::function<void()> DialogueDessine(TxVue* vue, const std::function<void()>& montrer)
{
    auto* image = new QLabel(vue);
    auto* disposition = new QVBoxLayout(vue);
    disposition->setContentsMargins(24, 24, 24, 24);
    disposition->addWidget(image, 0, Qt::AlignLeft | Qt::AlignTop);
    return [image, montrer] {
        const auto avant = SurMontrerModal;
        SurMontrerModal = [image](QDialog* d) {
            d->ensurePolished();
            image->setPixmap(d->grab());
            image->adjustSize();
            return int(mrCancel);
        };
        montrer();
        SurMontrerModal = avant;
    };
}

std::function<void()> PlancheMiseANiveauEnCours(TxVue* vue, bool)
{
    return DialogueDessine(vue, [] {
        TxFenetreOuverte f;
        f.Hote = QStringLiteral("comptoir");
        f.Poste = QStringLiteral("COMPTOIR");
        f.Pid = 4242;
        f.MiseANiveau = true;
        const auto lire = SurLireFenetresOuvertes;
        SurLireFenetresOuvertes = [f] { return QVector<TxFenetreOuverte>{f}; };
        bool quitter = false;
        ControlerEntree(quitter);
        SurLireFenetresOuvertes = lire;
    });
}

std::function<void()> PlancheMotDePasse(TxVue* vue, bool)
{
    return DialogueDessine(vue, [] {
        DialogueMotDePasse(QStringLiteral("Choisissez votre mot de passe"),
                           QStringLiteral("Bonjour Camille Martin. Le mot de passe de ce compte a été donné par un administrateur : "
                                          "choisissez le vôtre pour entrer. Lui ne le connaîtra pas."),
                           false, QString(), false, QString(), 10,
                           [](const QString&, const QString&, bool, bool&, bool&) { return QString(); });
    });
}

std::function<void()> PlanchePremierMotDePasse(TxVue* vue, bool)
{
    return DialogueDessine(vue, [] { xChoisirPremierMotDePasse(0, QString()); });
}

std::function<void()> PlancheNomDuCompte(TxVue* vue, bool)
{
    return DialogueDessine(vue, [] {
        QString nom = QStringLiteral("Camille Martin");
        xDemanderNomCompte(nom);
    });
}

std::function<void()> PlancheDeblocage(TxVue* vue, bool)
{
    return DialogueDessine(vue, [] {
        TxDemandeDeblocage d;
        d.Code = QStringLiteral("K7QM2XPA9RTDWV4EHN3C");
        d.Compte = QStringLiteral("Administrateur");
        d.Nom = QStringLiteral("Camille Martin");
        d.Dossier = QStringLiteral("Garage Martin");
        TZov_Memo* code = nullptr;
        std::unique_ptr<TxFenetreDialogue> f(DialogueDeblocage(d, code));
        code->Refuser(QStringLiteral("Code refusé"));
        MontrerModal(f.get());
    });
}

// A data root of the sheet's own, its dossier GARAGE whose file is no
// database any more, and two backups of it (the newest without its digest).
TxDossier RacineAbimee()
{
    const QString racine = RacineIsolee() + QStringLiteral("/racine-abimee/");
    QDir().mkpath(racine + QStringLiteral("GARAGE"));
    QDir().mkpath(racine + QStringLiteral("_Sauvegardes"));
    const auto ecrire = [](const QString& chemin, const QByteArray& octets) {
        QFile f(chemin);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(octets);
    };
    ecrire(racine + QStringLiteral("GARAGE/GARAGE.FDB"), QByteArray(100, 'x'));
    TxConnexion::EcrireMarqueur(racine + QStringLiteral("GARAGE"), QStringLiteral("Garage Martin"), QStringLiteral("GARAGE.FDB"), -1);
    ecrire(racine + QStringLiteral("_Sauvegardes/GARAGE_20261229_183000.fbk"), QByteArray(13 << 20, 'b'));
    ecrire(racine + QStringLiteral("_Sauvegardes/GARAGE_20261229_183000.fbk.sha256"),
           QByteArray(64, 'a') + "  GARAGE_20261229_183000.fbk\n");
    ecrire(racine + QStringLiteral("_Sauvegardes/GARAGE_20261230_183000.fbk"), QByteArray(13 << 20, 'b'));
    // The configuration beside a program of the sheet's own: the one the program reads first.
    QDir().mkpath(racine + QStringLiteral("programme"));
    TxConnexion::DefinirDossierProgramme(racine + QStringLiteral("programme"));
    ecrire(racine + QStringLiteral("programme/ZovRivura.ini"),
           QStringLiteral("[Base]\nUtilisateur=\nChemin=%1GARAGE/GARAGE.FDB\n[Donnees]\nLocal=%1\n").arg(racine).toUtf8());
    for (const TxDossier& d : TxConnexion::Dossiers())
        if (d.Code == QLatin1String("GARAGE"))
            return d;
    return {};
}

// The sheet's configuration gone again: the other sheets see none.
void OublierRacineAbimee()
{
    TxConnexion::DefinirDossierProgramme(QString());
    QDir(RacineIsolee() + QStringLiteral("/racine-abimee")).removeRecursively();
    TxDossierAbime::Oublier();
}

std::function<void()> PlancheConnexionDossierAbime(TxVue* vue, bool vivant)
{
    if (vivant)
        return PlancheConnexion(vue, vivant);
    (void)RacineAbimee();
    TfrmLogin* f = LoginDans(vue);
    f->PreparerSaisie();
    OublierRacineAbimee();
    // The path as an installed workstation has it.
    f->lblBanniere->SetTexte(TexteDossierAbimeConnexion(QStringLiteral("/var/lib/zovrivura/GARAGE/GARAGE.FDB")));
    f->lblBanniere->SetCouleur(Couleurs().Alerte);
    return [f] {
        f->Disposer();
        FigerPresentation(f, 125 + 175 + 80);
    };
}

std::function<void()> PlancheRestaurerDepuisLaConnexion(TxVue* vue, bool)
{
    return DialogueDessine(vue, [] {
        const TxDossier d = RacineAbimee();
        QString message;
        xRestaurerDepuisConnexion(d, message);
        OublierRacineAbimee();
    });
}

const bool Inscrites =
    InscrirePlanche(QStringLiteral("connexion"), QSize(1000, 640), PlancheConnexion)
    && InscrirePlanche(QStringLiteral("premier-demarrage"), QSize(1000, 640), PlanchePremierDemarrage)
    && InscrirePlanche(QStringLiteral("mise-a-niveau-en-cours"), QSize(640, 260), PlancheMiseANiveauEnCours)
    && InscrirePlanche(QStringLiteral("mot-de-passe"), QSize(520, 460), PlancheMotDePasse)
    && InscrirePlanche(QStringLiteral("premier-mot-de-passe"), QSize(520, 460), PlanchePremierMotDePasse)
    && InscrirePlanche(QStringLiteral("nom-du-compte"), QSize(520, 260), PlancheNomDuCompte)
    && InscrirePlanche(QStringLiteral("deblocage"), QSize(660, 640), PlancheDeblocage)
    && InscrirePlanche(QStringLiteral("connexion-dossier-abime"), QSize(1000, 700), PlancheConnexionDossierAbime)
    && InscrirePlanche(QStringLiteral("restaurer-depuis-la-connexion"), QSize(680, 300), PlancheRestaurerDepuisLaConnexion);

} // namespace galerie_planche_connexion

} // namespace zov::test
