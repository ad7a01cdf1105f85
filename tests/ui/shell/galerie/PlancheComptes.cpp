// Sheets "utilisateurs", "groupes" and "droits" of the gallery: the users
// list with an administrator, a disabled, a locked account and one whose
// password must change; the groups dialog; the rights grid of an account
// that follows a group, Exporter ticked on the sales heading. All run on a
// scratch copy of the model with an administrator signed in.
#include "core/Connexion.h"
#include "core/Groupes.h"
#include "core/Postes.h"
#include "core/Session.h"
#include "core/Utilisateurs.h"
#include "data/lists/LectureFond.h"
#include "tests/support/Attente.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "ui/foundation/Dialogues.h"
#include "ui/forms/Tableau.h"
#include "ui/lists/Grille.h"
#include "ui/shell/Droits.h"
#include "ui/shell/Groupes.h"
#include "ui/shell/Navigation.h"
#include "ui/shell/Utilisateurs.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>
#include <vector>

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planche_comptes {

// What a sheet leaves behind in the program's global state, undone when the sheet goes. It is made
// as a child of the view, so Qt deletes it with the view and no sheet has to clean up by hand.
class TxEtatComptes : public QObject {
public:
    using QObject::QObject;
    // The session is closed first, then the extra workstations, then the main connection. The
    // temporary folder is a member, so it is removed after this body has run, once the base file
    // in it has been closed.
    ~TxEtatComptes() override
    {
        Session().Fermer();
        Session().DefinirDroits({});
        Postes.clear();
        // Set only after a successful opening, so null means that this sheet opened nothing and
        // has no connection to close.
        if (Dossier)
            Connexion().Fermer();
        SurTitreFonction = nullptr;
        TxNavigation::Liberer();
    }
    std::unique_ptr<QTemporaryDir> Dossier;
    std::vector<std::unique_ptr<TxConnexion>> Postes; // other workstations signed in

    // Stays 0 when the dossier could not be prepared; the rights sheet tests for that.
    int32_t Zoe = 0;
};

// The environment variable wins when it is set and not empty; otherwise the model is looked for
// beside the executable.
QString ModeleDesEssais()
{
    const QString env = qEnvironmentVariable("ZOV_MODELE");
    return !env.isEmpty() ? env : QCoreApplication::applicationDirPath() + QStringLiteral("/Modele.FDB");
}

// The accounts made once per process: each of their passwords costs a full
// key derivation, five per drawing of twelve themed renders otherwise.
struct TxComptesPrepares {
    QTemporaryDir Dossier;
    // Becomes true only once the filled base has been copied here. Until then each sheet starts
    // again from the bare model.
    bool Fait = false;
    int32_t Patron = 0;
    int32_t Zoe = 0;
    QString Fichier() const { return Dossier.path() + QStringLiteral("/COMPTES.FDB"); }
};

TxComptesPrepares& Prepares()
{
    // Built at the first call and not when the program loads, so a run that draws none of these
    // sheets creates no folder. It lasts until the process ends, and the prepared base with it.
    static TxComptesPrepares p;
    return p;
}

// Fills the open base and hands back two ids, patron's through the parameter and zoe's through the
// state. The connection must already be open on the scratch copy.
void CreerComptes(TxEtatComptes* etat, int32_t& patron)
{
    const QString mdp = QStringLiteral("Galerie-mdp-2026");
    // Of the two closing flags, the first makes an administrator, as here, and the second asks for
    // a new password, as for dan below.
    patron = TxUtilisateurs::Creer(QStringLiteral("patron"), QStringLiteral("Camille Martin"),
                                                 QStringLiteral("camille@garage-martin.fr"), mdp, true, false);
    etat->Zoe = TxUtilisateurs::Creer(QStringLiteral("zoe"), QStringLiteral("Zoé Petit"), QStringLiteral("zoe@garage-martin.fr"),
                                      mdp, false, false);
    const int32_t bob = TxUtilisateurs::Creer(QStringLiteral("bob"), QStringLiteral("Bob Durand"), {}, mdp, false, false);
    const int32_t carl = TxUtilisateurs::Creer(QStringLiteral("carl"), QStringLiteral("Carl Lefèvre"), {}, mdp, false, false);
    TxUtilisateurs::Creer(QStringLiteral("dan"), QStringLiteral("Dan Moreau"), {}, mdp, false, true);
    const int32_t atelier = TxGroupes::Creer(QStringLiteral("ATELIER"), QStringLiteral("Mécaniciens de l'atelier"));
    TxGroupes::Creer(QStringLiteral("COMPTOIR"), QStringLiteral("Vente au comptoir et magasin"));
    TxUtilisateurs::PoserGroupe(etat->Zoe, atelier);
    TxUtilisateurs::PoserGroupe(carl, atelier);
    // These states are written straight to the table: bob disabled, carl locked after five
    // failures. The lock ends one hour after the accounts are made, so it is still running when
    // the sheets are drawn.
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("UPDATE UTILISATEURS SET ACTIF = FALSE WHERE ID_UTILISATEUR = ?"), {bob});
        Connexion().Executer(QStringLiteral("UPDATE UTILISATEURS SET VERROU_JUSQUA = DATEADD(1 HOUR TO LOCALTIMESTAMP), "
                                            "ECHECS_CNX = 5 WHERE ID_UTILISATEUR = ?"),
                             {carl});
        // A fixed date, so the column reads the same at each run. The other three accounts keep
        // the value they were created with.
        Connexion().Executer(QStringLiteral("UPDATE UTILISATEURS SET DERNIERE_CNX = TIMESTAMP '2026-03-12 08:15:00' "
                                            "WHERE ID_UTILISATEUR IN (?, ?)"),
                             {patron, etat->Zoe});
    });
}

// A scratch dossier with its accounts and groups, an administrator signed in.
TxEtatComptes* Dossier(TxVue* vue)
{
    // Created before anything can fail, so callers get a valid state even without a base.
    auto* etat = new TxEtatComptes(vue);
    auto dossier = std::make_unique<QTemporaryDir>();
    const QString chemin = dossier->path() + QStringLiteral("/COMPTES.FDB");
    TxComptesPrepares& prepares = Prepares();
    // The first sheet of the run copies the model and fills it; later ones copy the filled base
    // and skip the account creation.
    const QString source = prepares.Fait ? prepares.Fichier() : ModeleDesEssais();
    // The sheet is still drawn in this case, but with no dossier and with Zoe at 0.
    if (!QFileInfo::exists(source) || !QFile::copy(source, chemin)) {
        std::fprintf(stderr, "Base modèle introuvable (%s) : comptes sans dossier\n", source.toUtf8().constData());
        return etat;
    }
    // QFile::copy keeps the permissions of its source, so a read-only model would give a base that
    // cannot be written.
    QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner);
    // A sheet drawn before in the same run may have left its own dossier open.
    Session().Fermer();
    if (Connexion().EstOuverte())
        Connexion().Fermer();
    TxParamsConnexion p;
    p.Chemin = chemin;
    Connexion().Ouvrir(p);
    // Handed over only now: the destructor takes a folder held here as the sign that the
    // connection is its own to close.
    etat->Dossier = std::move(dossier);
    LectureFondActive = false;
    int32_t patron = prepares.Patron;
    etat->Zoe = prepares.Zoe;
    if (!prepares.Fait) {
        CreerComptes(etat, patron);
        // Kept closed, as a dossier is copied.
        Connexion().Fermer();
        // If the copy fails, Fait stays false and the next sheet makes the accounts again. The ids
        // are kept beside it because a copied base holds the same rows.
        prepares.Fait = prepares.Dossier.isValid() && QFile::copy(chemin, prepares.Fichier());
        prepares.Patron = patron;
        prepares.Zoe = etat->Zoe;
        Connexion().Ouvrir(p);
    }
    // The session is opened from a user built by hand, without the login, so no password has to be
    // checked for each drawing.
    TxUtilisateur u;
    u.Id = patron;
    u.Code = QStringLiteral("patron");
    u.Nom = QStringLiteral("Camille Martin");
    u.EstAdmin = true;
    Session().Ouvrir(u);
    return etat;
}

// The dialog the step shows, drawn into the sheet instead of shown modally.
std::function<void()> DialogueDessine(TxVue* vue, const std::function<void()>& montrer,
                                      const std::function<void(QDialog*)>& preparer)
{
    // The label is laid out now and stays empty; its picture arrives when the returned step runs.
    auto* image = new QLabel(vue);
    auto* disposition = new QVBoxLayout(vue);
    disposition->setContentsMargins(24, 24, 24, 24);
    disposition->addWidget(image, 0, Qt::AlignLeft | Qt::AlignTop);
    // Captured by value, since the step runs after this function has returned and its parameters
    // are gone.
    return [image, montrer, preparer] {
        const auto avant = SurMontrerModal;
        // Only the first dialog is drawn. A later one, such as a message that follows, is
        // cancelled at once and cannot replace the picture.
        bool fait = false;
        // Captures locals by reference, which holds because the previous hook is put back before
        // the step ends.
        SurMontrerModal = [&](QDialog* d) {
            if (fait)
                return int(mrCancel);
            fait = true;
            // Qt lays the dialog out and paints it as if it were shown, but no window appears on
            // the screen.
            d->setAttribute(Qt::WA_DontShowOnScreen);
            d->show();
            QCoreApplication::processEvents();
            if (preparer)
                preparer(d);
            // A second pass, so that what the preparation changed is in the picture.
            QCoreApplication::processEvents();
            image->setPixmap(d->grab());
            image->adjustSize();
            d->hide();
            // The caller sees a cancelled dialog, as if the user had closed it.
            return int(mrCancel);
        };
        montrer();
        SurMontrerModal = avant;
    };
}

std::function<void()> PlancheUtilisateurs(TxVue* vue, bool)
{
    // Comes before the screen is built, which reads its list from this dossier.
    Dossier(vue);
    auto* ecran = new TxVueUtilisateurs(vue);
    ecran->SetCle(QStringLiteral("ADMIN.UTILISATEURS"));
    auto* disposition = new QVBoxLayout(vue);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(ecran);
    return [ecran] {
        ecran->Activer();
        // The rows arrive after Activer() returns. Moving to a row before both the read and the
        // timer are done could aim at one that is not there yet.
        Attendre([ecran] { return !ecran->Grille()->LectureEnCours() && !ecran->Grille()->MinuterieActive(); }, 20000, 5);
        // Rows count from 0, so this is the third account.
        ecran->Grille()->AllerA(2);
    };
}

std::function<void()> PlancheGroupes(TxVue* vue, bool)
{
    Dossier(vue);
    return DialogueDessine(vue, [] { xGererGroupes(); },
                           [](QDialog*) {
                               // The hook passes a plain QDialog, so the groups dialog is reached
                               // through its own pointer to the current one.
                               if (TxDialogueGroupes* g = TxDialogueGroupes::Courant)
                                   g->Tableau()->AllerA(0, 0, false);
                           });
}

std::function<void()> PlancheDroits(TxVue* vue, bool)
{
    TxEtatComptes* etat = Dossier(vue);
    return DialogueDessine(
        vue,
        [etat] {
            // Without a dossier there is no account to show, so no dialog opens and the sheet
            // stays blank.
            if (etat->Zoe > 0)
                ReglerDroitsUtilisateur(TxUtilisateurs::Lire(etat->Zoe));
        },
        [](QDialog*) {
            TxDialogueDroits* d = TxDialogueDroits::Courant;
            if (!d)
                return;
            const QVector<TxLigneDroit>& lignes = d->Lignes();
            // The sales heading is found by its key, so adding a heading above it does not move
            // the ticks.
            for (int i = 0; i < lignes.size(); ++i)
                if (lignes[i].Cle == u"VENTES") {
                    d->Tableau()->AllerA(i, 7, false);
                    // The space bar goes through the grid's own key handling, as for a user at the
                    // keyboard.
                    QTest::keyClick(d->Tableau(), Qt::Key_Space);
                    // The second tick is two lines below the heading, so the picture has a heading
                    // and a single right set differently.
                    d->Tableau()->AllerA(i + 2, 3, false);
                    QTest::keyClick(d->Tableau(), Qt::Key_Space);
                }
        });
}

// The question that switches « zoe » off while she is signed in on two
// workstations of the counter.
std::function<void()> PlancheDesactivation(TxVue* vue, bool)
{
    TxEtatComptes* etat = Dossier(vue);
    auto* ecran = new TxVueUtilisateurs(vue);
    ecran->SetCle(QStringLiteral("ADMIN.UTILISATEURS"));
    // Only the question is drawn. The screen is there to load the list and to run the action.
    ecran->hide();
    if (Connexion().EstOuverte())
        for (const char* poste : {"COMPTOIR-1", "COMPTOIR-2"}) {
            // Each workstation gets a connection of its own, held by the state so that both are
            // still signed in when the question is asked.
            etat->Postes.push_back(std::make_unique<TxConnexion>());
            etat->Postes.back()->Ouvrir(Connexion().Params());
            EnregistrerSession(etat->Zoe, QStringLiteral("Zoé Petit"), QString::fromLatin1(poste), etat->Postes.back().get());
        }
    return DialogueDessine(vue,
                           [ecran] {
                               ecran->Activer();
                               Attendre([ecran] { return !ecran->Grille()->LectureEnCours() && !ecran->Grille()->MinuterieActive(); },
                                        20000, 5);
                               // Zoe is found by her code, as her place depends on how the list is
                               // sorted.
                               for (int i = 0; i < ecran->Source()->NbLignes(); ++i)
                                   if (ecran->Source()->Valeur(i, QStringLiteral("CODE")) == u"zoe")
                                       ecran->Grille()->AllerA(i);
                               // Opens the question, which the hook draws and then cancels.
                               ecran->ClicActif();
                           },
                           {});
}

// The one refusal of a right, as every way in shows it.
std::function<void()> PlancheRefusDroit(TxVue* vue, bool)
{
    // Opens no dossier; the object is here for its destructor, which clears the title hook set
    // below when the sheet goes.
    auto* etat = new TxEtatComptes(vue);
    (void)etat;
    TxNavigation::Liberer();
    SurTitreFonction = [](const QString& cle) { return TitreFonction(cle); };
    return DialogueDessine(vue, [] { MontrerRefusDroit(QStringLiteral("VENTES.FACTURES"), dCreer); }, {});
}

// Initialising this constant is what registers the sheets, before any of them is asked for. With
// &&, a registration that returns false leaves the ones after it undone.
const bool Inscrites = InscrirePlanche(QStringLiteral("utilisateurs"), QSize(1300, 460), PlancheUtilisateurs)
    && InscrirePlanche(QStringLiteral("desactivation"), QSize(760, 360), PlancheDesactivation)
    && InscrirePlanche(QStringLiteral("refus-droit"), QSize(760, 300), PlancheRefusDroit)
    && InscrirePlanche(QStringLiteral("groupes"), QSize(760, 560), PlancheGroupes)
    && InscrirePlanche(QStringLiteral("droits"), QSize(1020, 740), PlancheDroits);

} // namespace galerie_planche_comptes

} // namespace zov::test
