// Sheets of the settings screens in the gallery: the counters list on a
// copy of the model, the year roll-over assistant (to prepare, and due), and
// a record's history.
#include "core/Connexion.h"
#include "screens/29-settings/Compteurs.h"
#include "screens/29-settings/Classeurs.h"
#include "screens/29-settings/Devises.h"
#include "screens/29-settings/Etats.h"
#include "screens/29-settings/FicheCompteur.h"
#include "screens/29-settings/FicheUtilisateur.h"
#include "screens/29-settings/Historique.h"
#include "screens/29-settings/PaysCategories.h"
#include "screens/29-settings/TablesSimples.h"
#include "core/Session.h"
#include "data/lists/LectureFond.h"
#include "data/reference/ListesChoix.h"
#include "ui/foundation/Registre.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "ui/foundation/Dialogues.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QLabel>
#include <QVBoxLayout>
#include "core/Journal.h"
#include "core/Utilisateurs.h"
#include "tests/ui/foundation/support/PlancheEcran.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/Sections.h"

#include <memory>

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planche_parametres {

// Each sheet is a function that fills a view given by the gallery and returns either a follow-up
// action, here the view's activation, or an empty function when nothing remains to be done. Sheets
// that need data open a scratch copy of the model database, held by a TxEtatDossier that is a
// child of the view, so destroying the view closes the connection and removes the copy. They then
// write their sample rows, build the screen, give it its key and open a record. Dialogs are
// answered or photographed through the global SurMontrerModal hook. The constants at namespace
// scope register the sheets during static initialisation.
class TxEtatDossier : public QObject {
public:
    using QObject::QObject;
    // The body runs before the members are destroyed, so the database is closed before the
    // temporary folder that holds it is deleted. An object that opened nothing leaves the shared
    // connection alone.
    ~TxEtatDossier() override
    {
        if (Dossier)
            Connexion().Fermer();
    }
    // Set only once the copy is open; being non-null is what tells the destructor that the
    // connection is its to close.
    std::unique_ptr<QTemporaryDir> Dossier;
};

// A scratch copy of the model, when there is one.
bool OuvrirCopie(TxEtatDossier* etat)
{
    // The environment variable takes precedence; otherwise the model is looked for beside the
    // executable.
    QString modele = qEnvironmentVariable("ZOV_MODELE");
    if (modele.isEmpty())
        modele = QCoreApplication::applicationDirPath() + QStringLiteral("/Modele.FDB");
    // The folder stays in a local pointer until the opening has succeeded, so an early return
    // deletes it.
    auto dossier = std::make_unique<QTemporaryDir>();
    const QString chemin = dossier->path() + QStringLiteral("/COMPTEURS.FDB");
    // There is one shared connection, so an already open one is left as it is and the sheet gets
    // no copy. The tests run from left to right, and the file is copied only when the first two
    // have passed.
    if (Connexion().EstOuverte() || !QFileInfo::exists(modele) || !QFile::copy(modele, chemin))
        return false;
    // QFile::copy carries the source's permissions over, so a read-only model would give a copy
    // that cannot be written.
    QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner);
    TxParamsConnexion p;
    p.Chemin = chemin;
    Connexion().Ouvrir(p);
    // The folder is handed over last: should Ouvrir throw, etat would still be empty and would not
    // close a connection it does not own.
    etat->Dossier = std::move(dossier);
    return true;
}

// The layout makes w a child of vue and stretches it to the edges, so the sheet's size is the
// screen's size.
void Remplir(TxVue* vue, QWidget* w)
{
    auto* d = new QVBoxLayout(vue);
    d->setContentsMargins(0, 0, 0, 0);
    d->addWidget(w);
}

// The view is activated by the returned function rather than here, which leaves the moment to the
// caller. The result of OuvrirCopie is not needed, as the view is built in both cases.
std::function<void()> PlancheCompteurs(TxVue* vue, bool)
{
    auto* etat = new TxEtatDossier(vue);
    OuvrirCopie(etat);
    auto* v = new TxVueCompteurs(vue);
    Remplir(vue, v);
    return [v] { v->Activer(); };
}

// Labels are read as UTF-8 so that they may carry accents, while codes and prefixes are plain
// ASCII. PrevuPar is filled on each row, whether or not prevu is set.
TxAnneeSuivante Candidat(const char* code, const char* libelle, const char* avant, const char* apres, const char* prochain,
                         bool echue, bool aVerifier, bool prevu)
{
    TxAnneeSuivante a;
    a.Code = QString::fromLatin1(code);
    a.Libelle = QString::fromUtf8(libelle);
    a.PrefixeActuel = QString::fromLatin1(avant);
    a.PrefixePropose = QString::fromLatin1(apres);
    a.ProchainPropose = QString::fromLatin1(prochain);
    a.Echue = echue;
    a.AVerifier = aVerifier;
    a.Prevu = prevu;
    a.PrevuPar = QStringLiteral("Camille Martin");
    return a;
}

// The dialog drawn inside the sheet instead of on its own.
std::function<void()> Assistant(TxVue* vue, bool echue)
{
    // The two dates lie on either side of the new year: 5 January 2026 for a roll-over already
    // due, 15 December 2025 for one still to prepare. The rows keep the same texts in both cases,
    // and only their due flag follows echue.
    const DateHeure jour = echue ? DateHeure::Depuis(2026, 1, 5) : DateHeure::Depuis(2025, 12, 15);
    // One row to be checked, one already planned and one with neither mark, so that the three
    // presentations stand side by side.
    const QVector<TxAnneeSuivante> lignes = {
        Candidat("FACCLI", "Facture", "FA25", "FA26", "FA26-000001", echue, true, false),
        Candidat("AVOCLI", "Avoir", "2025", "2026", "2026-000001", echue, false, true),
        Candidat("DEVCLI", "Devis", "25", "26", "26-000001", echue, false, false),
    };
    TxFenetreDialogue* d = DialogueAnneeSuivante(lignes, {QStringLiteral("Commande (CC)"), QStringLiteral("Bon de livraison (BL)")},
                                                 TxCompteurs::ChoixRappel(jour), jour);
    // Qt::Widget replaces the dialog's window flags and turns it into an ordinary child of the
    // sheet. Changing the parent also hides a widget, hence the explicit show below.
    d->setParent(vue, Qt::Widget);
    d->move(0, 0);
    d->show();
    return {};
}

std::function<void()> PlancheHistorique(TxVue* vue, bool)
{
    auto* v = TxVueHistorique::CreerPour(vue, QStringLiteral("TIERS"), 12, QStringLiteral("Garage Martin"));
    Remplir(vue, v);
    // The events are made up in memory and handed to the view, so this sheet opens no database.
    // They run from the newest to the oldest.
    QVector<TxEvenementJournal> e(3);
    e[0].Id = 3;
    e[0].Quand = DateHeure::Depuis(2026, 1, 5, 10, 42);
    e[0].Utilisateur = QStringLiteral("Camille Martin");
    e[0].Poste = QStringLiteral("ACCUEIL-1");
    e[0].Fonction = QStringLiteral("TIERS.CLIENTS.FICHE");
    e[0].Action = QStringLiteral("MODIF");
    e[0].Table_ = QStringLiteral("TIERS_ADRESSES");
    e[0].IdCible = 31;
    // One change per line, with the field, the old value and the new one.
    e[0].Detail = QStringLiteral("VILLE : Quimper -> Brest\nCODE_POSTAL : 29000 -> 29200\n");
    // Each event starts as a copy of the one before, and only the differences are set. The second
    // keeps the address table and target 31; the third keeps the second's date, action and detail
    // but targets record 12 of TIERS itself.
    e[1] = e[0];
    e[1].Id = 2;
    e[1].Quand = DateHeure::Depuis(2025, 11, 3, 9, 5);
    e[1].Action = QStringLiteral("CREATION");
    e[1].Detail = QStringLiteral("NOM : Garage Martin");
    e[2] = e[1];
    e[2].Id = 1;
    e[2].Table_ = QStringLiteral("TIERS");
    e[2].IdCible = 12;
    // This event has no function, so the sheet also shows a line without one.
    e[2].Fonction.clear();
    v->Montrer(e);
    return {};
}

// A scratch dossier with a few rows in each small reference table.
bool OuvrirTables(TxVue* vue)
{
    // The view owns etat, so the copy stays open after this function returns, for as long as the
    // sheet exists.
    auto* etat = new TxEtatDossier(vue);
    if (!OuvrirCopie(etat))
        return false;
    // This switch is global and is set before any view is built; nothing in these sheets turns it
    // back on.
    LectureFondActive = false;
    ConnecterPatron();
    // The registration has to come before the sheets look up their view classes by key in
    // TxRegistreVues.
    InstallerEcransParametres();
    // The order counts: the family PRO precedes GARAGE, which names it as parent, and GARAGE
    // precedes the customers that carry it. MATCHING (CODE) updates a row the model already has
    // instead of failing on a duplicate. In the last block K runs from 1 to 3 and gives GAR001 to
    // GAR003; the condition :K <> 3 is false for the third alone, which makes it the inactive one.
    const char* const lignes[] = {
        "UPDATE OR INSERT INTO SECTEURS_GEO (CODE, LIBELLE) VALUES ('CORN', 'Cornouaille') MATCHING (CODE)",
        "UPDATE OR INSERT INTO SECTEURS_GEO (CODE, LIBELLE) VALUES ('LEON', 'Pays de Léon') MATCHING (CODE)",
        "UPDATE OR INSERT INTO SECTEURS_GEO (CODE, LIBELLE) VALUES ('TREG', 'Trégor') MATCHING (CODE)",
        "UPDATE OR INSERT INTO TYPES_TARIF (CODE, LIBELLE, ORDRE, ACTIF, TTC) VALUES ('GARAGE', 'Garages', 2, TRUE, FALSE) MATCHING (CODE)",
        "UPDATE OR INSERT INTO TYPES_TARIF (CODE, LIBELLE, ORDRE, ACTIF, TTC) VALUES ('FLOTTE', 'Flottes', 3, FALSE, FALSE) MATCHING (CODE)",
        "UPDATE OR INSERT INTO CIVILITES (CODE, LIBELLE, ORDRE) VALUES ('DR', 'Docteur', 4) MATCHING (CODE)",
        "UPDATE OR INSERT INTO PAYS (CODE, NOM, ZONE, PREFIXE_TVA, ACTIF, CIRCUIT_FE) VALUES ('FR', 'France', 'FR', 'FR', TRUE, 'FACTURE') MATCHING (CODE)",
        "UPDATE OR INSERT INTO PAYS (CODE, NOM, ZONE, PREFIXE_TVA, ACTIF, CIRCUIT_FE) VALUES ('DE', 'Allemagne', 'UE', 'DE', TRUE, 'EREPORTING') MATCHING (CODE)",
        "UPDATE OR INSERT INTO PAYS (CODE, NOM, ZONE, ACTIF, CIRCUIT_FE) VALUES ('CH', 'Suisse', 'HORS_UE', TRUE, 'EREPORTING') MATCHING (CODE)",
        "UPDATE OR INSERT INTO CATEGORIES_VENTE (CODE, LIBELLE, SOUMIS_TVA, ZONE) VALUES ('FR', 'France', TRUE, 'FR') MATCHING (CODE)",
        "UPDATE OR INSERT INTO CATEGORIES_VENTE (CODE, LIBELLE, SOUMIS_TVA, ZONE, SYSTEME) VALUES ('UE', 'Union européenne', FALSE, 'UE', TRUE) MATCHING (CODE)",
        "UPDATE OR INSERT INTO FAMILLES_CLIENT (CODE, LIBELLE) VALUES ('PRO', 'Professionnels') MATCHING (CODE)",
        "UPDATE OR INSERT INTO FAMILLES_CLIENT (CODE, LIBELLE, CODE_PARENT) VALUES ('GARAGE', 'Garages', 'PRO') MATCHING (CODE)",
        "UPDATE OR INSERT INTO FAMILLES_FOURNISSEUR (CODE, LIBELLE) VALUES ('PIECES', 'Pièces détachées') MATCHING (CODE)",
        // Three garages carry the GARAGE family, one of them closed.
        "EXECUTE BLOCK AS DECLARE I INTEGER; DECLARE K INTEGER = 1; BEGIN WHILE (K <= 3) DO BEGIN "
        "INSERT INTO TIERS (TYPE_TIERS, CODE, ACTIF) VALUES ('CLIENT', 'GAR00' || :K, :K <> 3) RETURNING ID_TIERS INTO :I; "
        "UPDATE OR INSERT INTO TIERS_CLIENT (ID_TIERS, FAMILLE) VALUES (:I, 'GARAGE') MATCHING (ID_TIERS); "
        "INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, ADRESSE, CODE_POSTAL, VILLE, PAYS, FACTURATION_PRINCIPALE) VALUES (:I, "
        "DECODE(:K, 1, 'Garage du Port', 2, 'Atelier Le Goff', 'Carrosserie Morvan'), DECODE(:K, 1, '4 quai Est', 2, "
        "'12 rue de Brest', 'ZA de Kerlann'), '29000', 'Quimper', 'FR', TRUE); K = K + 1; END END",
    };
    // The rows are written in a single transaction, and read as UTF-8 for the accents in their
    // labels.
    Connexion().DansTransaction([&] {
        for (const char* l : lignes)
            Connexion().Executer(QString::fromUtf8(l));
    });
    // The rows were written by direct SQL, so the reference lists kept from before are dropped and
    // will be read again.
    TxReferences::Vider();
    return true;
}

// Without a model to copy, the sheet stays blank and an empty function is returned.
std::function<void()> PlancheListeTable(TxVue* vue, const char* cle)
{
    if (!OuvrirTables(vue))
        return {};
    // The registry gives a factory for the key, called at once with the sheet as parent. The view
    // is then told its key, since it is set up before it is activated.
    TxVue* v = TxRegistreVues::Classe(QString::fromLatin1(cle))(vue);
    v->SetCle(QString::fromLatin1(cle));
    Remplir(vue, v);
    return [v] { v->Activer(); };
}

std::function<void()> PlancheFicheTable(TxVue* vue, const char* cle, const char* enreg)
{
    if (!OuvrirTables(vue))
        return {};
    // The factory returns a plain TxVue, and Ouvrir belongs to the record view, hence the cast.
    // The key must therefore be one registered for a TxVueFiche.
    auto* f = dynamic_cast<TxVueFiche*>(TxRegistreVues::Classe(QString::fromLatin1(cle))(vue));
    f->SetCle(QString::fromLatin1(cle));
    Remplir(vue, f);
    // The record is opened once the view has its key and its place in the layout. The argument is
    // the record's code, such as CORN or FLOTTE.
    f->Ouvrir(QString::fromLatin1(enreg));
    return {};
}

// Initialising this constant is what registers the sheets; its value is not read here. The &&
// chain stops at the first InscrirePlanche that returns false, and the sheets after it would then
// not be registered. The lambdas adapt the two helpers to the gallery's (TxVue*, bool) form and
// ignore the flag. List keys and record keys differ by the .FICHE suffix, and the names passed as
// records are rows written by OuvrirTables.
const bool InscritesTables = InscrirePlanche(QStringLiteral("secteurs"), QSize(900, 360),
                                             [](TxVue* v, bool) { return PlancheListeTable(v, "PARAM.SECTEURS_GEO"); })
    && InscrirePlanche(QStringLiteral("secteur-fiche"), QSize(620, 360),
                       [](TxVue* v, bool) { return PlancheFicheTable(v, "PARAM.SECTEURS_GEO.FICHE", "CORN"); })
    && InscrirePlanche(QStringLiteral("types-tarifs"), QSize(900, 360),
                       [](TxVue* v, bool) { return PlancheListeTable(v, "PARAM.TYPES_TARIFS"); })
    && InscrirePlanche(QStringLiteral("type-tarif-fiche"), QSize(620, 360),
                       [](TxVue* v, bool) { return PlancheFicheTable(v, "PARAM.TYPES_TARIFS.FICHE", "FLOTTE"); })
    && InscrirePlanche(QStringLiteral("civilites"), QSize(900, 360),
                       [](TxVue* v, bool) { return PlancheListeTable(v, "PARAM.CIVILITES"); })
    && InscrirePlanche(QStringLiteral("civilite-fiche"), QSize(620, 360),
                       [](TxVue* v, bool) { return PlancheFicheTable(v, "PARAM.CIVILITES.FICHE", ""); })
    && InscrirePlanche(QStringLiteral("pays"), QSize(900, 420), [](TxVue* v, bool) { return PlancheListeTable(v, "PARAM.PAYS"); })
    && InscrirePlanche(QStringLiteral("pays-fiche"), QSize(680, 420),
                       [](TxVue* v, bool) { return PlancheFicheTable(v, "PARAM.PAYS.FICHE", "DE"); })
    && InscrirePlanche(QStringLiteral("categories"), QSize(900, 360),
                       [](TxVue* v, bool) { return PlancheListeTable(v, "PARAM.CATEGORIES"); })
    && InscrirePlanche(QStringLiteral("categorie-systeme"), QSize(680, 380),
                       [](TxVue* v, bool) { return PlancheFicheTable(v, "PARAM.CATEGORIES.FICHE", "UE"); })
    && InscrirePlanche(QStringLiteral("categorie-nouvelle"), QSize(680, 380),
                       [](TxVue* v, bool) { return PlancheFicheTable(v, "PARAM.CATEGORIES.FICHE", ""); })
    && InscrirePlanche(QStringLiteral("familles-client"), QSize(900, 360),
                       [](TxVue* v, bool) { return PlancheListeTable(v, "TIERS.FAMILLES"); })
    && InscrirePlanche(QStringLiteral("famille-client-fiche"), QSize(780, 740),
                       [](TxVue* v, bool) { return PlancheFicheTable(v, "TIERS.FAMILLES.FICHE", "GARAGE"); })
    && InscrirePlanche(QStringLiteral("familles-fournisseur"), QSize(900, 360),
                       [](TxVue* v, bool) { return PlancheListeTable(v, "TIERS.FAMILLES_FOURNISSEUR"); })
    && InscrirePlanche(QStringLiteral("famille-fournisseur-fiche"), QSize(660, 440),
                       [](TxVue* v, bool) { return PlancheFicheTable(v, "TIERS.FAMILLES_FOURNISSEUR.FICHE", "PIECES"); });


// ----- The counter form, its dialogs, the account form and the states

// A scratch dossier whose DEVCLI counter has two series and a journal.
bool OuvrirCompteurs(TxVue* vue)
{
    auto* etat = new TxEtatDossier(vue);
    if (!OuvrirCopie(etat))
        return false;
    LectureFondActive = false;
    ConnecterPatron();
    InstallerEcransParametres();
    // The three calls build a past in order: series DE set at 41, then a change to series DE25,
    // then DE25 set at 12. Swapping the last two would set a value on a series not yet opened. The
    // doubled quote in 'l''ancien' is SQL's way to write one.
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("EXECUTE PROCEDURE SP_NUM_CALER('DEVCLI', 'DE', 41, NULL, 'reprise de l''ancien logiciel')"));
        Connexion().Executer(QStringLiteral("EXECUTE PROCEDURE SP_NUM_SERIE('DEVCLI', 'DE25', NULL, 'année 2025')"));
        Connexion().Executer(QStringLiteral("EXECUTE PROCEDURE SP_NUM_CALER('DEVCLI', 'DE25', 12, NULL, 'reprise')"));
    });
    return true;
}

// The dialogs answer themselves: the series one with a new prefix, the
// calibration one with a value.
void PreparerGestes(TxVueFicheCompteur* f)
{
    // One hook serves both dialogs. It looks for the input fields by object name and skips those
    // the dialog lacks, so the series dialog receives DE26 and the calibration dialog 120. It has
    // to be in place before the first click below.
    SurMontrerModal = [](QDialog* d) {
        if (auto* neuf = d->findChild<TZov_Champ*>(QStringLiteral("Neuf")))
            neuf->SetTexte(QStringLiteral("DE26"));
        if (auto* n = d->findChild<TZov_Nombre*>(QStringLiteral("Valeur")))
            n->SetValeur(120);
        if (auto* m = d->findChild<TZov_Champ*>(QStringLiteral("Motif")))
            m->SetTexte(QStringLiteral("Année 2026"));
        return int(mrOk);
    };
    // The calibration is asked for twice on purpose: the series dialog's own warning, seen in
    // PlancheDialogueCompteur, says that choosing another series withdraws a prepared calibration.
    // The last click prepares one again for the new series, so the form shows both gestures
    // together.
    f->ClicCaler();
    f->ClicSerie();
    f->ClicCaler();
    // The hook is global, so it is cleared at once; otherwise it would go on answering the dialogs
    // of later sheets.
    SurMontrerModal = nullptr;
}

std::function<void()> PlancheFicheCompteur(TxVue* vue, const char* section)
{
    if (!OuvrirCompteurs(vue))
        return {};
    auto* f = new TxVueFicheCompteur(vue);
    f->SetCle(QStringLiteral("PARAM.COMPTEURS.FICHE"));
    Remplir(vue, f);
    f->Ouvrir(QStringLiteral("DEVCLI"));
    // The gestures need the record to be open, and the section is chosen after them so that the
    // sheet ends on the requested tab.
    PreparerGestes(f);
    f->Sections()->Activer(QString::fromLatin1(section));
    return {};
}

// A gesture dialog, drawn into the sheet as it shows.
std::function<void()> PlancheDialogueCompteur(TxVue* vue, bool serie)
{
    if (!OuvrirCompteurs(vue))
        return {};
    // The sheet itself holds only a picture: the real dialog exists just for the length of the
    // call below.
    auto* image = new QLabel(vue);
    Remplir(vue, image);
    const TxCompteur c = TxCompteurs::Lire(QStringLiteral("DEVCLI"));
    SurMontrerModal = [image, serie](QDialog* d) {
        if (serie) {
            // DE is the counter's former series, so the dialog shows a return to a series that
            // already has numbers, rather than a new one.
            if (auto* neuf = d->findChild<TZov_Champ*>(QStringLiteral("Neuf")))
                neuf->SetTexte(QStringLiteral("DE"));
        } else if (auto* n = d->findChild<TZov_Nombre*>(QStringLiteral("Valeur"))) {
            n->SetValeur(120);
        }
        if (auto* m = d->findChild<TZov_Champ*>(QStringLiteral("Motif")))
            m->SetTexte(QStringLiteral("Année 2026"));
        // The dialog is sized to its contents before being drawn, since the texts typed above may
        // have changed what it needs.
        d->adjustSize();
        image->setPixmap(d->grab());
        // The picture is already taken, so the dialog is cancelled and the counter keeps its
        // state.
        return int(mrCancel);
    };
    // The functions need somewhere to put their result, but the dialog is cancelled and geste is
    // not read afterwards.
    TxGesteCompteur geste;
    if (serie)
        DemanderChangementSerie(c, QStringLiteral("Un calage à 500 est préparé sur la série DE25 : choisir une autre série le "
                                                  "retirera."),
                                geste);
    else
        DemanderCalage(c, geste);
    // The lambda holds a pointer to a label owned by this sheet, so it must not stay installed
    // once the sheet can be destroyed.
    SurMontrerModal = nullptr;
    return {};
}

// genre selects the form: 0 for a new account, 1 for the signed-in user's own, 2 for another
// account that is locked.
std::function<void()> PlancheFicheUtilisateur(TxVue* vue, int genre)
{
    auto* etat = new TxEtatDossier(vue);
    if (!OuvrirCopie(etat))
        return {};
    LectureFondActive = false;
    // This sheet does not use ConnecterPatron. It closes the current session, creates its two
    // accounts and signs in itself, because it needs to know their identifiers.
    Session().Fermer();
    const int32_t patron = TxUtilisateurs::Creer(QStringLiteral("patron"), QStringLiteral("Camille Martin"), {},
                                                 QStringLiteral("Patron-mdp-2026"), true, false);
    const int32_t zoe = TxUtilisateurs::Creer(QStringLiteral("zoe"), QStringLiteral("Zoé Petit"), QStringLiteral("zoe@garage.fr"),
                                              QStringLiteral("Zoe-mdp-2026"), false, false);
    // The end of the lock is counted from the database's clock, one hour ahead, so the account is
    // still locked when the sheet is drawn.
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("UPDATE UTILISATEURS SET VERROU_JUSQUA = DATEADD(1 HOUR TO LOCALTIMESTAMP), "
                                            "ECHECS_CNX = 5 WHERE ID_UTILISATEUR = ?"),
                             {zoe});
    });
    TxUtilisateur u;
    // The session must carry the identifier just created: it is what makes the form opened for
    // genre 1 the user's own.
    u.Id = patron;
    u.Code = QStringLiteral("patron");
    u.Nom = QStringLiteral("Camille Martin");
    u.EstAdmin = true;
    Session().Ouvrir(u);
    InstallerEcransParametres();
    auto* f = new TxVueFicheUtilisateur(vue);
    f->SetCle(QStringLiteral("ADMIN.UTILISATEURS.FICHE"));
    Remplir(vue, f);
    f->Ouvrir(genre == 0 ? QString() : QString::number(genre == 1 ? patron : zoe));
    // The new account is typed into the open form and not saved, so the sheet shows a filled form
    // while the database still has two accounts from here.
    if (genre == 0) {
        f->ChCode()->SetTexte(QStringLiteral("leo"));
        f->ChNom()->SetTexte(QStringLiteral("Léo Bernard"));
        f->ChMdp()->SetTexte(QStringLiteral("atelier-2026"));
        f->ChConfirmation()->SetTexte(QStringLiteral("atelier-2026"));
    }
    return {};
}

std::function<void()> PlancheEtats(TxVue* vue)
{
    if (!OuvrirTables(vue))
        return {};
    // This adds a state of the ARTICLE domain whose RENDS_ACTIF is false, so the sheet has one to
    // show whatever the model contains.
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO ETATS (DOMAINE, CODE, LIBELLE, ORDRE, RENDS_ACTIF) "
                                            "VALUES ('ARTICLE', 'EPUISE', 'Épuisé chez le fournisseur', 1, FALSE) MATCHING (CODE)"));
    });
    auto* v = new TxVueEtatsTous(vue);
    Remplir(vue, v);
    return [v] { v->Activer(); };
}

// The same rows serve the list and the form. ANCIENS is inactive, which gives the list both kinds
// of line.
std::function<void()> PlancheClasseurs(TxVue* vue, bool fiche)
{
    if (!OuvrirTables(vue))
        return {};
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO CLASSEURS (CODE, LIBELLE) VALUES ('FLOTTES', "
                                            "'Flottes d''entreprise') MATCHING (CODE)"));
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO CLASSEURS (CODE, LIBELLE, ACTIF) VALUES ('ANCIENS', "
                                            "'Anciens dossiers', FALSE) MATCHING (CODE)"));
    });
    InstallerEcransParametres();
    if (fiche) {
        auto* f = new TxVueFicheClasseur(vue);
        f->SetCle(QStringLiteral("PARAM.CLASSEURS.FICHE"));
        Remplir(vue, f);
        // The form opens by numeric identifier, whereas the rows are written by code, so the
        // identifier is read back from the database first.
        f->Ouvrir(QString::number(Connexion().ScalaireEntier(
            QStringLiteral("SELECT ID_CLASSEUR FROM CLASSEURS WHERE CODE = 'FLOTTES'"), {}, 0)));
        return {};
    }
    auto* v = new TxVueClasseurs(vue);
    v->SetCle(QStringLiteral("PARAM.CLASSEURS"));
    Remplir(vue, v);
    return [v] { v->Activer(); };
}

// genre selects the list (0), the form of USD (1) or the rate dialog (any other value, 2 in the
// registrations below).
std::function<void()> PlancheDevises(TxVue* vue, int genre)
{
    if (!OuvrirTables(vue))
        return {};
    // The currencies come before the rates that refer to them. The old rates of USD and CHF are
    // deleted first, so the inserts cannot meet a rate of the same day, and CHF is left without
    // one. USD then has 1.05 from thirty days ago and 1.08 from today; as the dates follow
    // CURRENT_DATE, the latter remains the current rate whenever the sheet is drawn.
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO DEVISES (CODE, LIBELLE, SYMBOLE) VALUES ('EUR', 'Euro', "
                                            "'€') MATCHING (CODE)"));
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO DEVISES (CODE, LIBELLE, SYMBOLE, ACTIF) VALUES ('USD', "
                                            "'Dollar américain', '$', TRUE) MATCHING (CODE)"));
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO DEVISES (CODE, LIBELLE, SYMBOLE) VALUES ('CHF', "
                                            "'Franc suisse', 'CHF') MATCHING (CODE)"));
        Connexion().Executer(QStringLiteral("DELETE FROM DEVISES_COURS WHERE CODE IN ('USD', 'CHF')"));
        Connexion().Executer(QStringLiteral("INSERT INTO DEVISES_COURS (CODE, DATE_COURS, VALEUR_EURO) VALUES ('USD', "
                                            "CURRENT_DATE - 30, 1.05)"));
        Connexion().Executer(QStringLiteral("INSERT INTO DEVISES_COURS (CODE, DATE_COURS, VALEUR_EURO) VALUES ('USD', "
                                            "CURRENT_DATE, 1.08)"));
    });
    InstallerEcransParametres();
    if (genre == 0) {
        auto* v = new TxVueDevises(vue);
        v->SetCle(QStringLiteral("PARAM.DEVISES"));
        Remplir(vue, v);
        return [v] { v->Activer(); };
    }
    if (genre == 1) {
        auto* f = new TxVueFicheDevise(vue);
        f->SetCle(QStringLiteral("PARAM.DEVISES.FICHE"));
        Remplir(vue, f);
        f->Ouvrir(QStringLiteral("USD"));
        return {};
    }
    auto* image = new QLabel(vue);
    Remplir(vue, image);
    // As with the counter dialogs, the hook fills the field, copies the dialog's picture into the
    // label and cancels, so 1.0925 is shown but not recorded.
    SurMontrerModal = [image](QDialog* d) {
        if (auto* n = d->findChild<TZov_Nombre*>(QStringLiteral("Valeur")))
            n->SetValeur(1.0925);
        d->adjustSize();
        image->setPixmap(d->grab());
        return int(mrCancel);
    };
    TxCoursDevise c;
    // The dialog receives the rates just written for USD, read back through TxDevises; c only
    // receives a result that is not used.
    xSaisirCoursDevise(QStringLiteral("USD"), TxDevises::Lire(QStringLiteral("USD")).Cours, -1, c);
    SurMontrerModal = nullptr;
    return {};
}

// The counter form is registered three times, once per section, and the other helpers once per
// value of their selector. Each sheet builds its own view and scratch copy, so none relies on
// another having been drawn before it.
const bool InscritesFiches =
    InscrirePlanche(QStringLiteral("compteur-fiche"), QSize(840, 640),
                    [](TxVue* v, bool) { return PlancheFicheCompteur(v, "GENERAL"); })
    && InscrirePlanche(QStringLiteral("compteur-series"), QSize(840, 480),
                       [](TxVue* v, bool) { return PlancheFicheCompteur(v, "SERIES"); })
    && InscrirePlanche(QStringLiteral("compteur-historique"), QSize(840, 480),
                       [](TxVue* v, bool) { return PlancheFicheCompteur(v, "HISTORIQUE"); })
    && InscrirePlanche(QStringLiteral("compteur-serie-dialogue"), QSize(620, 520),
                       [](TxVue* v, bool) { return PlancheDialogueCompteur(v, true); })
    && InscrirePlanche(QStringLiteral("compteur-calage-dialogue"), QSize(580, 520),
                       [](TxVue* v, bool) { return PlancheDialogueCompteur(v, false); })
    && InscrirePlanche(QStringLiteral("utilisateur-nouveau"), QSize(720, 760),
                       [](TxVue* v, bool) { return PlancheFicheUtilisateur(v, 0); })
    && InscrirePlanche(QStringLiteral("utilisateur-soi"), QSize(720, 700),
                       [](TxVue* v, bool) { return PlancheFicheUtilisateur(v, 1); })
    && InscrirePlanche(QStringLiteral("utilisateur-verrouille"), QSize(720, 700),
                       [](TxVue* v, bool) { return PlancheFicheUtilisateur(v, 2); })
    && InscrirePlanche(QStringLiteral("etats"), QSize(1000, 420), [](TxVue* v, bool) { return PlancheEtats(v); })
    && InscrirePlanche(QStringLiteral("classeurs"), QSize(900, 360), [](TxVue* v, bool) { return PlancheClasseurs(v, false); })
    && InscrirePlanche(QStringLiteral("classeur-fiche"), QSize(760, 320),
                       [](TxVue* v, bool) { return PlancheClasseurs(v, true); })
    && InscrirePlanche(QStringLiteral("devises"), QSize(1000, 360), [](TxVue* v, bool) { return PlancheDevises(v, 0); })
    && InscrirePlanche(QStringLiteral("devise-fiche"), QSize(760, 620), [](TxVue* v, bool) { return PlancheDevises(v, 1); })
    && InscrirePlanche(QStringLiteral("devise-cours-dialogue"), QSize(480, 240),
                       [](TxVue* v, bool) { return PlancheDevises(v, 2); });

// PlancheCompteurs and PlancheHistorique already have the gallery's signature and are passed
// directly, while Assistant goes through lambdas that fix its date case. The three registration
// chains are separate constants, so a refusal in one does not stop the others.
const bool Inscrites = InscrirePlanche(QStringLiteral("compteurs"), QSize(1100, 720), PlancheCompteurs)
    && InscrirePlanche(QStringLiteral("annee-a-preparer"), QSize(720, 520),
                       [](TxVue* v, bool) { return Assistant(v, false); })
    && InscrirePlanche(QStringLiteral("annee-echue"), QSize(720, 460), [](TxVue* v, bool) { return Assistant(v, true); })
    && InscrirePlanche(QStringLiteral("historique"), QSize(1040, 680), PlancheHistorique);

} // namespace galerie_planche_parametres

} // namespace zov::test
