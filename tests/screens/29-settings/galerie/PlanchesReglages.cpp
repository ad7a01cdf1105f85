// Sheets of the company record (each section), a computed mention, the mail
// settings (both pages) and the preferences (the grid, its list open, its
// number field open), on a scratch copy of the model.
#include "core/Connexion.h"
#include "core/Preferences.h"
#include "core/Session.h"
#include "core/Utilisateurs.h"
#include "data/lists/LectureFond.h"
#include "data/reference/ListesChoix.h"
#include "screens/19-vehicles/ExtensionVO.h"
#include "screens/29-settings/Compteurs.h"
#include "screens/29-settings/FicheMessagerie.h"
#include "screens/29-settings/GrilleProprietes.h"
#include "screens/29-settings/Mentions.h"
#include "screens/29-settings/Preferences.h"
#include "screens/29-settings/Societe.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "ui/foundation/Arbre.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/Popups.h"
#include "ui/foundation/Sections.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <memory>

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planches_reglages {

// Builds the settings screens on a throwaway database and registers each one as a named sheet of a
// fixed size. Ouvrir has to succeed first: it copies the model, connects, signs in an
// administrator and inserts one company. The Planche functions then place a view in the host
// widget and return a closure for the work left to do once it is laid out, or an empty function.
// The state object is a child of that widget, so the session and the connection close with the
// sheet, and they close before the directory holding the database is removed.
class TxDossierReglages : public QObject {
public:
    using QObject::QObject;
    ~TxDossierReglages() override
    {
        if (Dossier) {
            Session().Fermer();
            Connexion().Fermer();
        }
    }
    std::unique_ptr<QTemporaryDir> Dossier;
};

// A scratch copy of the model with a company and a signed-in administrator.
bool Ouvrir(TxVue* vue)
{
    // ZOV_MODELE takes precedence; when it is unset or empty, the model is looked for beside the
    // executable.
    QString modele = qEnvironmentVariable("ZOV_MODELE");
    if (modele.isEmpty())
        modele = QCoreApplication::applicationDirPath() + QStringLiteral("/Modele.FDB");
    // The state object is parented to vue before the checks below. If one of them fails, its
    // Dossier stays null and its destructor leaves the connection alone, which matters when that
    // connection was already open for someone else.
    auto* etat = new TxDossierReglages(vue);
    auto dossier = std::make_unique<QTemporaryDir>();
    const QString chemin = dossier->path() + QStringLiteral("/REGLAGES.FDB");
    if (Connexion().EstOuverte() || !QFileInfo::exists(modele) || !QFile::copy(modele, chemin))
        return false;
    // QFile::copy carries the permissions of the source over, so a read-only model would give a
    // copy that the inserts below could not write to.
    QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner);
    TxParamsConnexion p;
    p.Chemin = chemin;
    Connexion().Ouvrir(p);
    // From here on the destructor has something to close. The directory has to move into the state
    // object, because the local pointer would delete it, database included, on return.
    etat->Dossier = std::move(dossier);
    LectureFondActive = false;
    TxReferences::Vider();
    // A sheet before may have left its own account signed in: creating one demands an admin of this dossier.
    Session().Fermer();
    // The account must exist before Session().Ouvrir below, which signs in with the id returned
    // here.
    const int32_t id = TxUtilisateurs::Creer(QStringLiteral("camille"), QStringLiteral("Camille Martin"),
                                             QStringLiteral("camille@garage.example.test"), QStringLiteral("Camille-mdp-2026"),
                                             true, false);
    TxUtilisateur u;
    u.Id = id;
    u.Code = QStringLiteral("camille");
    u.Nom = QStringLiteral("Camille Martin");
    u.Email = QStringLiteral("camille@garage.example.test");
    u.EstAdmin = true;
    Session().Ouvrir(u);
    // This row is what TxSocieteDal::Lire finds when PlancheMention brings the computed mentions
    // up to date.
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral(
            "INSERT INTO SOCIETES (CODE, RAISON_SOCIALE, SIRET, TVA_INTRACOM, ADRESSE1, ADRESSE2, CODE_POSTAL, VILLE, PAYS, "
            "TELEPHONE, EMAIL, DEVISE, FORME_JURIDIQUE, CAPITAL, REGISTRE, REGISTRE_VILLE, CODE_APE, IBAN, BIC, ADRESSE_FE) "
            "VALUES ('GAR', 'Garage du Pont', '12345678900012', 'FR32123456789', '12 rue de la Gare', 'Bâtiment B', '29000', "
            "'QUIMPER', 'FR', '02 98 00 00 00', 'contact@garage.example.test', 'EUR', 'SAS', 10000, 'RCS', 'Quimper', "
            "'4520A', 'FR7630006000011234567890189', 'AGRIFRPP', '123456789')"));
    });
    InstallerEcransParametres();
    return true;
}

// The layout makes w a child of vue, so vue owns the view and deletes it; the zero margins let it
// fill the whole sheet.
void Remplir(TxVue* vue, QWidget* w)
{
    auto* d = new QVBoxLayout(vue);
    d->setContentsMargins(0, 0, 0, 0);
    d->addWidget(w);
}

// The empty function returned on failure is also what PlancheMention returns on success, so a
// caller cannot tell the two apart by the result.
std::function<void()> PlancheSociete(TxVue* vue, const char* section)
{
    if (!Ouvrir(vue))
        return {};
    auto* f = new TxVueSociete(vue);
    f->SetCle(QStringLiteral("PARAM.SOCIETE"));
    Remplir(vue, f);
    // The section key is copied into a QString that the closure holds by value, so nothing depends
    // on how long the char pointer lives.
    const QString cle = QString::fromLatin1(section);
    // f is captured as a plain pointer owned by vue: the closure may be called only while vue
    // exists.
    return [f, cle] {
        f->Activer();
        // The section is chosen after Activer, so the choice applies to a view that is already
        // active; processEvents then lets pending layout and paint events run.
        f->Sections()->Activer(cle);
        QCoreApplication::processEvents();
    };
}

std::function<void()> PlancheMention(TxVue* vue)
{
    if (!Ouvrir(vue))
        return {};
    // The computed mentions are refreshed from the company before the form opens, so that it shows
    // text made from the row inserted by Ouvrir.
    TxMentions::SynchroniserCalculees(TxSocieteDal::Lire());
    auto* f = new TxVueFicheMention(vue);
    f->SetCle(QStringLiteral("PARAM.MENTIONS.FICHE"));
    Remplir(vue, f);
    // The id is looked up by code because it belongs to the database copy; without such a row, the
    // form would be asked to open record 0.
    f->Ouvrir(QString::number(
        Connexion().ScalaireEntier(QStringLiteral("SELECT ID_MENTION FROM MENTIONS WHERE CODE = 'FORME_CAPITAL'"), {}, 0)));
    return {};
}

std::function<void()> PlancheMessagerie(TxVue* vue, bool compte)
{
    if (!Ouvrir(vue))
        return {};
    TxReglagesMessagerie d;
    d.Serveur = QStringLiteral("smtp.fournisseur.example.test");
    // STARTTLS on 587: the widest choice of the security list, shown whole.
    d.Port = 587;
    d.Securite = QStringLiteral("AUCUNE");
    d.Identifiant = QStringLiteral("atelier@garage.example.test");
    d.MotDePasse = QStringLiteral("secret-d-essai");
    d.Expediteur = QStringLiteral("atelier@garage.example.test");
    d.NomExpediteur = QStringLiteral("Garage du Pont");
    // The settings are stored before the view is created, so the page has saved values to show
    // when Activer runs.
    TxMessagerie::EnregistrerDossier(d);
    auto* f = new TxVueMessagerie(vue);
    f->SetCle(QStringLiteral("PARAM.MESSAGERIE"));
    Remplir(vue, f);
    return [f, compte] {
        f->Activer();
        // With compte false, the page that Activer leaves in front is the one shown.
        if (compte)
            f->Sections()->Activer(QStringLiteral("COMPTE"));
        QCoreApplication::processEvents();
    };
}

// genre: 0 the grid, 1 its list open, 2 its number field open.
std::function<void()> PlanchePreferences(TxVue* vue, bool vivant, int genre)
{
    if (!Ouvrir(vue))
        return {};
    // The program's own preferences, whichever sheets ran before this one.
    InstallerExtensionVO();
    auto* f = new TxVuePreferences(vue);
    f->SetCle(QStringLiteral("PARAM.PREFERENCES"));
    Remplir(vue, f);
    return [vue, f, vivant, genre] {
        f->Activer();
        QCoreApplication::processEvents();
        // The branch must offer a row of the wanted kind: VENTES is used for the number field,
        // STOCK for the plain grid and for the list.
        f->Arbre()->Choisir(genre == 2 ? QStringLiteral("VENTES") : QStringLiteral("STOCK"));
        TxGrilleProprietes* g = f->Grille();
        if (genre == 0)
            g->SetIndex(1);
        // The plain grid ends here with row 1 selected. With vivant set, the two other sheets also
        // stop here, with nothing unrolled.
        if (genre == 0 || vivant)
            return;
        // Stops at the first row of the wanted kind. For genre 1 the left side is false, so the
        // first row whose Def.Nombre is false matches; for genre 2 it is the first whose
        // Def.Nombre is true.
        for (int i = 0; i < g->NbLignes(); ++i)
            if ((genre == 2) == g->Ligne(i).Def.Nombre) {
                g->SetIndex(i);
                break;
            }
        // Derouler takes no row: it works on the one selected by the loop, so selection and focus
        // come first.
        g->setFocus();
        g->Derouler();
        QCoreApplication::processEvents();
        // Only the open list goes through CopierFenetre, which receives its popup along with vue;
        // the number field sheet needs no such step.
        if (genre == 1)
            CopierFenetre(vue, g->Popup());
    };
}

// Registration happens while the program's static objects are initialised. The && chain stops at
// the first call that returns false, and the sheets after it would then not be registered.
const bool InscritesReglages =
    InscrirePlanche(QStringLiteral("societe-identite"), QSize(800, 700),
                    [](TxVue* v, bool) { return PlancheSociete(v, "IDENTITE"); })
    && InscrirePlanche(QStringLiteral("societe-exercice"), QSize(800, 600),
                       [](TxVue* v, bool) { return PlancheSociete(v, "EXERCICE"); })
    && InscrirePlanche(QStringLiteral("societe-fe"), QSize(800, 760), [](TxVue* v, bool) { return PlancheSociete(v, "FE"); })
    && InscrirePlanche(QStringLiteral("societe-mentions"), QSize(1000, 620),
                       [](TxVue* v, bool) { return PlancheSociete(v, "MENTIONS"); })
    && InscrirePlanche(QStringLiteral("mention-calculee"), QSize(800, 560), [](TxVue* v, bool) { return PlancheMention(v); })
    && InscrirePlanche(QStringLiteral("messagerie-dossier"), QSize(840, 620),
                       [](TxVue* v, bool) { return PlancheMessagerie(v, false); })
    && InscrirePlanche(QStringLiteral("messagerie-compte"), QSize(840, 620),
                       [](TxVue* v, bool) { return PlancheMessagerie(v, true); })
    && InscrirePlanche(QStringLiteral("preferences"), QSize(920, 600),
                       [](TxVue* v, bool vivant) { return PlanchePreferences(v, vivant, 0); })
    && InscrirePlanche(QStringLiteral("preferences-liste"), QSize(920, 600),
                       [](TxVue* v, bool vivant) { return PlanchePreferences(v, vivant, 1); })
    && InscrirePlanche(QStringLiteral("preferences-nombre"), QSize(920, 600),
                       [](TxVue* v, bool vivant) { return PlanchePreferences(v, vivant, 2); });

} // namespace galerie_planches_reglages

} // namespace zov::test
