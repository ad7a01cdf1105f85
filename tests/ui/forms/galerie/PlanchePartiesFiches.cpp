// Sheets of the shared form parts: the pick and currency dialogs, the
// contact, directory and e-mail dialogs, the company page, and the
// supplier's Identité page with the town proposals open. Each runs on a
// scratch copy of the model; the directory answers from a local peer.
// Live (galerie --vivant formulaires): one button per dialog, each opened
// for real.
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/lists/LectureFond.h"
#include "data/reference/ListesChoix.h"
#include "data/reference/Villes.h"
#include "tests/platform/net/PairHttp.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"
#include "ui/forms/AnnuaireDialogue.h"
#include "ui/forms/BandeauConnexion.h"
#include "ui/forms/Choix.h"
#include "ui/forms/Completion.h"
#include "ui/forms/Contact.h"
#include "ui/forms/Courriel.h"
#include "ui/forms/EnvoiCourriels.h"
#include "screens/18-third-parties/Fournisseurs.h"
#include "tests/ui/foundation/support/PlancheEcran.h"
#include "ui/forms/LiaisonVille.h"
#include "ui/forms/PageEntreprise.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planche_parties_fiches {

// Fills gallery sheets with the real dialogs and pages of the shared forms, on data written here.
// A sheet function receives the view to fill; those that need a base first call Ouvrir, which
// connects to a scratch copy and returns a state object parented to the view. Drivers are kept in
// that state so that they outlive the function, and Poser turns their windows into children of the
// view. The returned function is empty, or a second step to run later, as on the Identité page.
// Connection, session, towns path and reference lists are shared by the whole process, so the
// state's destructor closes or empties them.
const QByteArray Annuaire = R"json({"results": [{
  "siren": "412345678", "nom_complet": "GARAGE DU PONT", "nom_raison_sociale": "GARAGE DU PONT", "nature_juridique": "5499",
  "etat_administratif": "A",
  "siege": {"siret": "41234567800015", "est_siege": true, "numero_voie": "3", "type_voie": "RUE", "libelle_voie": "DU PONT",
            "code_postal": "54000", "libelle_commune": "NANCY"},
  "matching_etablissements": [
    {"siret": "41234567800015", "code_postal": "54000"},
    {"siret": "41234567800023", "adresse": "8 AVENUE DE LA GARE 54500 VANDOEUVRE", "code_postal": "54500",
     "libelle_commune": "VANDOEUVRE LES NANCY", "nom_commercial": "PONT PNEUS"},
    {"siret": "41234567800031", "adresse": "1 RUE HAUTE 57000 METZ", "code_postal": "57000", "libelle_commune": "METZ",
     "etat_administratif": "F"}]},
 {"siren": "523456789", "nom_complet": "PONT AUTOMOBILES", "nature_juridique": "5710", "etat_administratif": "A",
  "siege": {"siret": "52345678900011", "est_siege": true, "code_postal": "54100", "libelle_commune": "NANCY"}}]})json";

// The scratch dossier, its towns file and the drivers the sheet shows.
class TxEtatParties : public QObject {
public:
    using QObject::QObject;
    // The body runs before the members are destroyed, so the base is closed before Dossier deletes
    // the folder that holds its file.
    ~TxEtatParties() override
    {
        // Windows placed by Poser have two owners: their driver, and the view as Qt parent. Qt
        // deletes children in list order and the state joins the view before those windows do, so
        // the drivers free them here first and the view no longer finds them.
        Pilotes.clear();
        Session().Fermer();
        // Without a Dossier this state never opened the connection: the model could not be copied,
        // or the sheet, like PlancheCourriel, works without a base.
        if (Dossier)
            Connexion().Fermer();
        // The path set by Ouvrir lies in the folder about to be deleted, and the reference lists
        // were read from the base just closed; neither may survive into the next sheet.
        TxVilles::DefinirCheminFichier(QString());
        TxReferences::Vider();
    }
    // Null means that no scratch base is open; sheets test it before they build anything. The
    // folder is removed from disk along with this pointer.
    std::unique_ptr<QTemporaryDir> Dossier;
    // A shared_ptr<void> remembers how to delete the object it was made from, so one list can hold
    // dialog drivers, a bare dialog, the HTTP peer or a temporary folder.
    std::vector<std::shared_ptr<void>> Pilotes;
};

// ZOV_MODELE wins when it is set and not empty; otherwise the model is Modele.FDB beside the
// executable.
QString ModeleDesEssais()
{
    const QString env = qEnvironmentVariable("ZOV_MODELE");
    return !env.isEmpty() ? env : QCoreApplication::applicationDirPath() + QStringLiteral("/Modele.FDB");
}

// The result is never null: failure to find or copy the model shows only as a null Dossier, which
// the caller must test. The state belongs to the view, so nobody deletes it by hand.
TxEtatParties* Ouvrir(TxVue* vue)
{
    auto* etat = new TxEtatParties(vue);
    auto dossier = std::make_unique<QTemporaryDir>();
    const QString chemin = dossier->path() + QStringLiteral("/PARTIES.FDB");
    // When the copy fails, the local unique_ptr removes the temporary folder on return, and
    // neither the connection nor the shared lists have been touched.
    if (!QFileInfo::exists(ModeleDesEssais()) || !QFile::copy(ModeleDesEssais(), chemin)) {
        std::fprintf(stderr, "Base modèle introuvable (%s) : parties de fiches sans dossier\n",
                     ModeleDesEssais().toUtf8().constData());
        return etat;
    }
    // QFile::copy carries the source's permissions over, so a read-only model would give a copy
    // that the inserts below could not write to.
    QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner);
    QFile f(dossier->path() + QStringLiteral("/villes-fr.txt"));
    if (f.open(QIODevice::WriteOnly)) {
        // One town per line, as postal code, name and country. NANCY comes under two codes, and
        // five of the six codes begin with 54, the prefix typed on the Identité sheet.
        f.write("54000;NANCY;FR\n54100;NANCY;FR\n54500;VANDOEUVRE LES NANCY;FR\n54520;LAXOU;FR\n54600;VILLERS LES NANCY;FR\n"
                "57000;METZ;FR\n");
        f.close();
    }
    TxVilles::DefinirCheminFichier(f.fileName());
    TxParamsConnexion p;
    p.Chemin = chemin;
    Connexion().Ouvrir(p);
    // Ownership passes to the state only once the connection is open, which is what lets the
    // destructor read a non-null Dossier as "close the base".
    etat->Dossier = std::move(dossier);
    LectureFondActive = false;
    // Emptied after the change of base, so that values kept from an earlier dossier are not shown
    // for this one.
    TxReferences::Vider();
    TxVilles::OublierCacheDossier();
    // All rows go in under one transaction. UPDATE OR INSERT with MATCHING (CODE) overwrites a row
    // the model may already have, so labels such as 'Franc suisse' are the same whatever the model
    // holds. The last row, 54035 NANCY CEDEX, is a town the text file does not have.
    Connexion().DansTransaction([] {
        // The statements are UTF-8 literals holding '€' and 'Société', hence the fromUtf8 when
        // each is run.
        for (const char* sql :
             {"UPDATE OR INSERT INTO PAYS (CODE, NOM) VALUES ('FR', 'France') MATCHING (CODE)",
              "UPDATE OR INSERT INTO PAYS (CODE, NOM) VALUES ('BE', 'Belgique') MATCHING (CODE)",
              "INSERT INTO SOCIETES (CODE, RAISON_SOCIALE, PAYS) VALUES ('GM', 'Garage Martin', 'FR')",
              "UPDATE OR INSERT INTO DEVISES (CODE, LIBELLE, SYMBOLE) VALUES ('EUR', 'Euro', '€') MATCHING (CODE)",
              "UPDATE OR INSERT INTO DEVISES (CODE, LIBELLE, SYMBOLE) VALUES ('CHF', 'Franc suisse', 'CHF') MATCHING (CODE)",
              "UPDATE OR INSERT INTO CIVILITES (CODE, LIBELLE, ORDRE) VALUES ('M', 'Monsieur', 1) MATCHING (CODE)",
              "UPDATE OR INSERT INTO CIVILITES (CODE, LIBELLE, ORDRE) VALUES ('MME', 'Madame', 2) MATCHING (CODE)",
              "UPDATE OR INSERT INTO CIVILITES (CODE, LIBELLE, ORDRE) VALUES ('STE', 'Société', 3) MATCHING (CODE)",
              "INSERT INTO VILLES (PAYS, CODE_POSTAL, VILLE) VALUES ('FR', '54035', 'NANCY CEDEX')"})
            Connexion().Executer(QString::fromUtf8(sql));
    });
    // Needs the connection opened above; the destructor closes the session before the base.
    ConnecterPatron();
    return etat;
}

// A dialog's window shown inside the sheet.
void Poser(TxVue* vue, QWidget* fenetre, int x, int y)
{
    // Qt::Widget clears the window flags, so the dialog is drawn inside the view instead of
    // opening on its own. setParent also hides the widget, hence the show() below. Coordinates are
    // given unscaled and pass through Echelle.
    fenetre->setParent(vue, Qt::Widget);
    fenetre->move(vue->Echelle(x), vue->Echelle(y));
    fenetre->show();
}

// RDB$DATABASE is Firebird's one-row system table, so these four suppliers exist without a row in
// TIERS. NOM is upper-cased before the comparison, so the pattern must be too: %PONT% keeps all
// four, "Carrosserie Dupont" included. The CAST gives the parameter a width of 250 characters of
// its own, not one taken from the literals. ID comes first and has no title in the choosers, which
// name three columns for the four selected.
const QString SqlFournisseurs = QStringLiteral(
    "SELECT ID, CODE, NOM, VILLE FROM (SELECT 1 AS ID, 'FOU0000001' AS CODE, 'Garage du Pont' AS NOM, 'NANCY' AS VILLE "
    "FROM RDB$DATABASE UNION ALL SELECT 2, 'FOU0000002', 'Pont Automobiles', 'VANDOEUVRE LES NANCY' FROM RDB$DATABASE "
    "UNION ALL SELECT 3, 'FOU0000003', 'Pneus du Pont-Neuf, distribution et montage de pneumatiques', 'METZ' FROM RDB$DATABASE "
    "UNION ALL SELECT 4, 'FOU0000004', 'Carrosserie Dupont', 'LAXOU' FROM RDB$DATABASE) "
    "WHERE (UPPER(NOM) LIKE CAST(:F AS VARCHAR(250))) ORDER BY NOM");

TxCourriel CourrielExemple()
{
    TxCourriel c;
    c.Destinataires = {QStringLiteral("compta@garage-du-pont.fr")};
    c.Copie = {QStringLiteral("atelier@garage-martin.fr")};
    c.Objet = QStringLiteral("Facture FA-2026-0142");
    c.Texte = QStringLiteral("Bonjour,\r\n\r\nVous trouverez ci-joint notre facture FA-2026-0142.\r\n\r\nCordialement,\r\nGarage Martin");
    // Nothing here creates these two files; the names are there for the dialog to list.
    c.PiecesJointes = {QStringLiteral("/tmp/Facture FA-2026-0142.pdf"), QStringLiteral("/tmp/Conditions générales.pdf")};
    return c;
}

// Used to fill the dialog with plausible settings; the courriel sheet only displays them and sends
// nothing.
TxReglagesMessagerie ReglagesExemple()
{
    TxReglagesMessagerie r;
    r.Serveur = QStringLiteral("smtp.garage-martin.fr");
    r.Port = 465;
    r.Securite = QStringLiteral("SSL");
    r.Expediteur = QStringLiteral("atelier@garage-martin.fr");
    r.NomExpediteur = QStringLiteral("Garage Martin");
    r.CopieExpediteur = true;
    return r;
}

// Agrees with the directory's JSON on the SIREN, the name and the legal form 5499, and on three
// establishments of which two are open. PlancheEntreprise sets this full record against a
// default-constructed one.
TxEntrepriseTiers EntrepriseExemple()
{
    TxEntrepriseTiers e;
    e.Existant = true;
    e.Siren = QStringLiteral("412345678");
    e.NomComplet = QStringLiteral("GARAGE DU PONT");
    e.NatureJuridique = QStringLiteral("5499");
    e.Categorie = QStringLiteral("PME");
    e.AnneeCategorie = 2022;
    e.TrancheEffectif = QStringLiteral("11");
    e.AnneeEffectif = 2023;
    e.DateCreation = DateHeure::Depuis(1998, 3, 2);
    e.Actif = true;
    e.CodeApe = QStringLiteral("45.20A");
    e.NbEtablissements = 3;
    e.NbEtablissementsOuverts = 2;
    e.AvecFinances = true;
    e.AnneeFinances = 2023;
    e.ChiffreAffaires = Monnaie::DepuisDouble(1234567.89);
    e.ResultatNet = Monnaie::DepuisDouble(84210.4);
    e.Dirigeants = QStringLiteral("Jean MARTIN, Gérant\r\nLéa DURAND, Directrice générale");
    e.LuLe = DateHeure::Depuis(2026, 12, 16, 9, 5);
    return e;
}

// The directory's answer from a local peer, through a program folder of its own.
template <class F>
void AvecAnnuaire(const F& f)
{
    // The peer and the folder live only as long as this call, so f must finish its search before
    // it returns; work left for later would find neither.
    TxPairHttp pair;
    pair.Demarrer();
    // The answer holds two companies. The first lists three establishments, one per postal code
    // 54000, 54500 and 57000, the last with its own state "F"; the second has only its seat.
    pair.Repondre(200, Annuaire);
    QTemporaryDir dossier;
    // The program folder is a process-wide setting: it is saved here and put back after f, so that
    // later code reads its usual settings again.
    const QString avant = TxConnexion::DossierProgramme();
    TxConnexion::DefinirDossierProgramme(dossier.path());
    QFile ini(dossier.path() + QStringLiteral("/ZovRivura.ini"));
    if (ini.open(QIODevice::WriteOnly)) {
        // The address is read from the running peer and written before f is called, so the search
        // finds it in the settings file of the temporary folder.
        ini.write(QByteArray("[Annuaire]\nAdresse=") + pair.Adresse().toUtf8() + "\n");
        ini.close();
    }
    f();
    TxConnexion::DefinirDossierProgramme(avant);
    pair.Arreter();
}

std::function<void()> PlancheChoix(TxVue* vue, bool)
{
    TxEtatParties* etat = Ouvrir(vue);
    // An empty function means there is no second step; without a base the sheet stays blank.
    if (!etat->Dossier)
        return {};
    TxOptionsChoix o;
    o.Indication = QStringLiteral("Les fournisseurs actifs dont le nom contient le texte tapé.");
    o.LibelleCase = QStringLiteral("Voir aussi les fournisseurs inactifs");
    o.LibelleLibre = QStringLiteral("Prendre « pont » comme texte libre");
    auto pilote = std::make_shared<TxPiloteChoix>(QStringLiteral("Fournisseur"), SqlFournisseurs,
                                                  QStringList{QStringLiteral("Code"), QStringLiteral("Nom"), QStringLiteral("Ville")},
                                                  QVector<int>{140, 320, 200}, QStringLiteral("pont"), o);
    // Rows count from 0 and the query sorts by name: "Carrosserie Dupont" is row 0, so row 1 is
    // "Garage du Pont".
    pilote->Liste()->setCurrentRow(1);
    etat->Pilotes.push_back(pilote);
    Poser(vue, pilote->Fenetre(), 12, 12);
    TZov_ListeDeroulante* liste = nullptr;
    // The raw dialog is handed to a shared_ptr at once, then kept in Pilotes; the list it reports
    // through the last argument is not needed for a still picture.
    std::shared_ptr<TxFenetreDialogue> devise(xCreerDialogueDevise(TxReferences::Devises(), QStringLiteral("EUR"), liste));
    etat->Pilotes.push_back(devise);
    Poser(vue, devise.get(), 760, 12);
    return {};
}

// A chooser with no row, nothing typed: the list says where the first is made.
std::function<void()> PlancheChoixVide(TxVue* vue, bool)
{
    TxEtatParties* etat = Ouvrir(vue);
    if (!etat->Dossier)
        return {};
    TxOptionsChoix o;
    o.TexteVide = TxReferences::TexteListeVide(QStringLiteral("fournisseurs"));
    // WHERE 1 = 0 returns no row whatever the base holds, yet still describes four columns, the
    // identifier and one per title. CODE can stand for all three since no value is ever shown.
    auto pilote = std::make_shared<TxPiloteChoix>(
        QStringLiteral("Fournisseur"), QStringLiteral("SELECT ID_TIERS, CODE, CODE, CODE FROM TIERS WHERE 1 = 0"),
        QStringList{QStringLiteral("Code"), QStringLiteral("Nom"), QStringLiteral("Ville")}, QVector<int>{140, 320, 200},
        QString(), o);
    etat->Pilotes.push_back(pilote);
    Poser(vue, pilote->Fenetre(), 12, 12);
    return {};
}

std::function<void()> PlancheContact(TxVue* vue, bool)
{
    TxEtatParties* etat = Ouvrir(vue);
    if (!etat->Dossier)
        return {};
    TxContactTiers c;
    // Vider comes before the fields are set, as it would wipe them afterwards.
    c.Vider();
    c.Civilite = QStringLiteral("MME");
    c.Nom = QStringLiteral("Léa Durand");
    c.Fonction = QStringLiteral("Responsable des achats");
    c.Destination = QStringLiteral("FACTURATION");
    c.Telephone = QStringLiteral("03 83 12 34 56");
    c.Portable = QStringLiteral("06 12 34 56 78");
    c.Email = QStringLiteral("lea.durand@garage-du-pont.fr");
    c.SiteInternet = QStringLiteral("garage-du-pont.fr");
    c.Note = QStringLiteral("Joignable le matin.\r\nPréfère les commandes par courriel.");
    auto pilote = std::make_shared<TxPiloteContact>(c, QStringLiteral("Contact : Léa Durand"));
    etat->Pilotes.push_back(pilote);
    Poser(vue, pilote->Fenetre(), 12, 12);
    TxContactTiers vide;
    vide.Vider();
    auto nouveau = std::make_shared<TxPiloteContact>(vide, QStringLiteral("Nouveau contact"));
    // The refusal is set straight on the field, so the sheet shows the message without anyone
    // having tried to save.
    nouveau->ChNom()->Refuser(QStringLiteral("Le nom est obligatoire"));
    etat->Pilotes.push_back(nouveau);
    Poser(vue, nouveau->Fenetre(), 652, 12);
    return {};
}

std::function<void()> PlancheAnnuaire(TxVue* vue, bool)
{
    TxEtatParties* etat = Ouvrir(vue);
    if (!etat->Dossier)
        return {};
    auto pilote = std::make_shared<TxPiloteAnnuaire>(QStringLiteral("garage du pont"), QStringLiteral("54"));
    // The search runs inside AvecAnnuaire, the only time the local peer answers; the driver keeps
    // the result, so the window can be placed after the peer has stopped.
    AvecAnnuaire([&] { pilote->Chercher(); });
    pilote->Tableau()->AllerA(1, 0, false);
    etat->Pilotes.push_back(pilote);
    Poser(vue, pilote->Fenetre(), 12, 12);
    return {};
}

std::function<void()> PlancheCourriel(TxVue* vue, bool)
{
    auto pilote = std::make_shared<TxPiloteCourriel>(ReglagesExemple(), CourrielExemple());
    // The failure is written by hand into the status label; no message leaves and no server is
    // contacted.
    pilote->EtiStatut()->SetCouleur(Couleurs().Danger);
    pilote->EtiStatut()->SetTexte(QStringLiteral("L'envoi a échoué : 535 authentification refusée"));
    TxReglagesMessagerie sans;
    TxCourriel c;
    auto second = std::make_shared<TxPiloteCourriel>(sans, c);
    second->ChA()->Refuser(QStringLiteral("Au moins un destinataire"));
    // Made directly, not by Ouvrir, since nothing here reads a base. Its Dossier stays null, and
    // it must still be created before the Poser calls so that the drivers are released ahead of
    // the view's other children.
    auto* etat = new TxEtatParties(vue);
    etat->Pilotes = {pilote, second};
    Poser(vue, pilote->Fenetre(), 12, 12);
    Poser(vue, second->Fenetre(), 672, 12);
    return {};
}

// The sends' panel after a session's runs: lines sent and not sent, a run
// whose message the checks refused (no server), its follow-up offered.
std::function<void()> PlancheEnvois(TxVue* vue, bool)
{
    // The list of sends is shared by the process; lines noted by an earlier sheet would otherwise
    // appear in this one.
    OublierEnvois();
    NoterEnvoi(QStringLiteral("Facture FA-000012 à Transports Lebrun : envoyé"));
    NoterEnvoi(QStringLiteral("Facture FA-000013 à Garage Martin : non envoyé — L'envoi a échoué : le serveur n'a rien répondu "
                              "en 30 s (attendu : la réponse à RCPT TO). Vérifiez le serveur, le port et la sécurité."));
    NoterEnvoi(QStringLiteral("Envoi des documents par e-mail, terminé : 1 envoyé, 1 en échec."));
    TxCourriel c;
    c.Destinataires = {QStringLiteral("compta@lebrun.fr")};
    c.Objet = QStringLiteral("Relance de paiement");
    TxOptionsEnvoi o;
    // Fin is given the outcomes of the run and returns the follow-up to offer, here a label with
    // an action that does nothing.
    o.Fin = [](const QVector<TxIssueCourriel>&) { return TxSuiteEnvoi{QStringLiteral("Reprendre le message"), [] {}}; };
    // The settings are default-constructed and so name no server: this run is turned down by the
    // checks, next to the three lines noted by hand above.
    xEnvoyerCourriels(QStringLiteral("Envoi du courriel"), {{TxReglagesMessagerie(), c, c.Objet}}, o);
    QWidget* panneau = PanneauEnvois();
    if (!panneau)
        return {};
    Poser(vue, panneau, 12, 12);
    return {};
}

// The sends' panel before anything was sent: its title and its sentence.
std::function<void()> PlancheEnvoisVide(TxVue* vue, bool)
{
    OublierEnvois();
    // Nothing has been noted, so the panel is asked for explicitly before PanneauEnvois is read.
    xMontrerEnvois();
    QWidget* panneau = PanneauEnvois();
    if (!panneau)
        return {};
    Poser(vue, panneau, 12, 12);
    return {};
}

// The lost server's strips: the loss with « Réessayer », the try said
// while it runs, and the return over what only shows; below, the box that
// asks the deleted dossier's code, its long prompt whole.
std::function<void()> PlancheConnexion(TxVue* vue, bool)
{
    const int ppp = PixelsParPouce(vue);
    // Each strip is a child of the view and starts 36 units below the previous one, at 12, 48 and
    // 84. The height comes from HauteurStandard for this pixel density, so it does not go through
    // Echelle a second time.
    const auto bande = [vue, ppp](int y) {
        auto* b = new TxBandeauConnexion(vue);
        b->setGeometry(vue->Echelle(12), vue->Echelle(y), vue->Echelle(900), TxBandeauConnexion::HauteurStandard(ppp));
        return b;
    };
    bande(12)->MontrerPerte();
    TxBandeauConnexion* essai = bande(48);
    essai->MontrerPerte();
    // The try follows the loss on the same strip, so this one shows the attempt under way while
    // the strip above still shows the plain loss.
    essai->Reessayer();
    bande(84)->MontrerRetour(false);
    auto* image = new QLabel(vue);
    image->move(vue->Echelle(12), vue->Echelle(124));
    // BoitesEnImage diverts modal boxes into the label and returns the hook that was in place.
    // Without it SaisirTexte would wait for someone to answer.
    const auto avant = BoitesEnImage(image);
    QString code;
    SaisirTexte(QStringLiteral("Supprimer le dossier ATELIER"),
                QStringLiteral("Retapez le code pour confirmer - le dossier sera déplacé dans _Supprimes, pas détruit"), code, 20);
    // Puts the former hook back; otherwise later boxes would still be drawn into this sheet's
    // label.
    SurMontrerModal = avant;
    return {};
}

std::function<void()> PlancheEntreprise(TxVue* vue, bool)
{
    auto* vide = new QWidget(vue);
    vide->setGeometry(vue->Echelle(0), vue->Echelle(0), vue->Echelle(900), vue->Echelle(100));
    auto* p1 = new TxPageEntreprise(vide, vide);
    // A default-constructed company, so this half shows the page with nothing known.
    p1->Montrer(TxEntrepriseTiers());
    vide->show();
    auto* plein = new QWidget(vue);
    // Starts 10 units below the empty page, which is 100 high, and ends at 580, inside the 590
    // registered for the sheet.
    plein->setGeometry(0, vue->Echelle(110), vue->Echelle(900), vue->Echelle(470));
    auto* p2 = new TxPageEntreprise(plein, plein);
    p2->Montrer(EntrepriseExemple());
    plein->show();
    return {};
}

std::function<void()> PlancheIdentite(TxVue* vue, bool)
{
    TxEtatParties* etat = Ouvrir(vue);
    if (!etat->Dossier)
        return {};
    auto* f = new TxVueFicheFournisseur(vue);
    f->SetCle(QStringLiteral("TIERS.FOURNISSEURS.FICHE"));
    f->setGeometry(0, 0, vue->Echelle(940), vue->Echelle(780));
    f->Ouvrir(QString());
    f->show();
    TxContactTiers k;
    k.Vider();
    k.Nom = QStringLiteral("Léa Durand");
    k.Fonction = QStringLiteral("Achats");
    k.Destination = QStringLiteral("FACTURATION");
    k.Telephone = QStringLiteral("03 83 12 34 56");
    k.Email = QStringLiteral("lea.durand@garage-du-pont.fr");
    // The list receives a copy, so k can be reused for the second contact. What is not set again
    // carries over: Paul Petit keeps the telephone and e-mail given above, and only his name,
    // function, destination and active flag differ.
    f->Tiers().Contacts << k;
    k.Nom = QStringLiteral("Paul Petit");
    k.Fonction = QStringLiteral("Ancien gérant");
    k.Destination.clear();
    k.Actif = false;
    f->Tiers().Contacts << k;
    f->ChNom()->SetTexte(QStringLiteral("Garage du Pont"));
    // The contacts were added straight to the record behind the form, so the form has to be told
    // to show them.
    f->AfficherContacts();
    f->MarquerModifiee();
    // "54" typed: the proposals under the postal code, in a list of the sheet's own.
    return [vue, f, etat] {
        // In Qt, setText does not emit textEdited as real typing does, so the proposals are
        // requested by hand on the next line.
        f->ChCp()->Edit()->setText(QStringLiteral("54"));
        const QVector<TxVilleProposee> p = f->Liaison()->Proposer(false);
        auto liste = std::make_shared<TxListeCompletion>();
        liste->SetSansPreselection(true);
        liste->SetLargeur(380);
        QVector<TxChoix> choix;
        for (const TxVilleProposee& v : p)
            choix.push_back({v.Texte(), v.Mention});
        // The position is of no account here: the window is moved under the field once it has
        // become a child of the view.
        liste->Ouvrir(choix, QPoint(0, 0), QString());
        int bas = Qt::Key_Down;
        // Down is sent through the list's own key handling, with preselection switched off above,
        // so the picture shows a row reached from the keyboard.
        liste->Touche(bas, Qt::NoModifier);
        etat->Pilotes.push_back(liste);
        QLineEdit* e = f->ChCp()->Edit();
        // The spot is 4 scaled units under the postal code's editor, converted to the view's
        // coordinates because the list becomes the view's child.
        const QPoint sous = e->mapTo(vue, QPoint(0, e->height() + vue->Echelle(4)));
        liste->Fenetre()->setParent(vue, Qt::Widget);
        liste->Fenetre()->move(sous);
        liste->Fenetre()->show();
        // The form is a sibling inside the same view; raising the list keeps it drawn over the
        // form.
        liste->Fenetre()->raise();
    };
}

// Live: each dialog opened for real on the scratch dossier.
std::function<void()> PlancheFormulaires(TxVue* vue, bool)
{
    TxEtatParties* etat = Ouvrir(vue);
    if (!etat->Dossier)
        return {};
    auto pair = std::make_shared<TxPairHttp>();
    pair->Demarrer();
    pair->Repondre(200, Annuaire);
    auto dossier = std::make_shared<QTemporaryDir>();
    QFile ini(dossier->path() + QStringLiteral("/ZovRivura.ini"));
    if (ini.open(QIODevice::WriteOnly)) {
        ini.write(QByteArray("[Annuaire]\nAdresse=") + pair->Adresse().toUtf8() + "\n");
        ini.close();
    }
    // Unlike in AvecAnnuaire, the peer and its folder must last as long as the sheet, since a
    // button may be pressed at any time after this function has returned.
    etat->Pilotes = {pair, dossier};
    const QVector<QPair<QString, std::function<void()>>> boutons = {
        {QStringLiteral("Choisir un fournisseur"), [] {
             TxLigneChoix l;
             xChoisirParmiTiersColonnes(QStringLiteral("Fournisseur"), SqlFournisseurs,
                                        {QStringLiteral("Code"), QStringLiteral("Nom"), QStringLiteral("Ville")}, {140, 320, 200}, l,
                                        QString(), QString());
         }},
        {QStringLiteral("Devise de la fiche"), [] {
             QString d = QStringLiteral("EUR");
             xChoisirDeviseFiche(d);
         }},
        {QStringLiteral("Contact"), [] {
             TxContactTiers c;
             c.Vider();
             xSaisirContact(c, QStringLiteral("Nouveau contact"));
         }},
        {QStringLiteral("Annuaire"), [dossier] {
             // The program folder is switched only for the length of the search, so the other
             // buttons keep the usual settings.
             const QString avant = TxConnexion::DossierProgramme();
             TxConnexion::DefinirDossierProgramme(dossier->path());
             TxEtablissementAnnuaire e;
             xChercherEntreprise(QStringLiteral("garage du pont"), QString(), e);
             TxConnexion::DefinirDossierProgramme(avant);
         }},
        {QStringLiteral("Envoyer par e-mail"), [] {
             TxCourriel c = CourrielExemple();
             // The sample's attachments name files that may not exist, so the live dialog opens
             // without them.
             c.PiecesJointes.clear();
             xSaisirCourriel(ReglagesExemple(), c);
         }},
        {QStringLiteral("Fiche fournisseur"), [] { TxVueFiche::OuvrirFiche(QStringLiteral("TIERS.FOURNISSEURS.FICHE"), QString(), QStringLiteral("0")); }},
    };
    int y = 12;
    for (const auto& [libelle, action] : boutons) {
        TZov_Bouton* b = AjouterBouton(vue, libelle, 12, y, 260, TxGenreBouton::gbSecondaire);
        // A structured binding cannot be captured by a lambda in C++17, and the list of buttons
        // ends with this function; the copy gives each handler an action of its own.
        const std::function<void()> a = action;
        b->OnClick = [a](QObject*) {
            // An exception must not travel through Qt's event loop, so a failing dialog is
            // reported and the sheet stays usable.
            try {
                a();
            } catch (const std::exception& e) {
                TxApplication::SignalerException(e);
            }
        };
        // Six buttons at steps of 44, from 12 down to 232. They end at x = 272, left of the form
        // placed at 290.
        y += 44;
    }
    // The supplier's form in the sheet itself.
    auto* f = new TxVueFicheFournisseur(vue);
    f->SetCle(QStringLiteral("TIERS.FOURNISSEURS.FICHE"));
    f->setGeometry(vue->Echelle(290), 0, vue->Echelle(940), vue->Echelle(780));
    f->Ouvrir(QString());
    f->show();
    return {};
}

// Initialising this constant registers the sheets before main runs. The && chain stops at the
// first registration that returns false, leaving later ones undone. Each size must contain what
// its function places: "choix" is 1160 wide because the currency dialog starts at 760.
const bool Inscrites = InscrirePlanche(QStringLiteral("choix"), QSize(1160, 620), PlancheChoix)
    && InscrirePlanche(QStringLiteral("choix-vide"), QSize(760, 560), PlancheChoixVide)
    && InscrirePlanche(QStringLiteral("contact"), QSize(1290, 450), PlancheContact)
    && InscrirePlanche(QStringLiteral("annuaire"), QSize(1130, 545), PlancheAnnuaire)
    && InscrirePlanche(QStringLiteral("courriel"), QSize(1330, 680), PlancheCourriel)
    && InscrirePlanche(QStringLiteral("envois-courriels"), QSize(600, 440), PlancheEnvois)
    && InscrirePlanche(QStringLiteral("envois-courriels-vide"), QSize(600, 440), PlancheEnvoisVide)
    && InscrirePlanche(QStringLiteral("serveur-perdu-et-suppression"), QSize(924, 330), PlancheConnexion)
    && InscrirePlanche(QStringLiteral("entreprise"), QSize(900, 590), PlancheEntreprise)
    && InscrirePlanche(QStringLiteral("fournisseur-identite"), QSize(940, 780), PlancheIdentite)
    && InscrirePlanche(QStringLiteral("formulaires"), QSize(1240, 790), PlancheFormulaires);

} // namespace galerie_planche_parties_fiches

} // namespace zov::test
