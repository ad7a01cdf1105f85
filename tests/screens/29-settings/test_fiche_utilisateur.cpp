// The user account form: its refusals, the password minimum that follows the
// administrator box, the rights given at creation, one's own and a locked
// account, the password button, and the data layer's refusals.
#include "screens/29-settings/Compteurs.h"
#include "screens/29-settings/FicheUtilisateur.h"
#include "core/Connexion.h"
#include "core/Groupes.h"
#include "core/Preferences.h"
#include "core/Session.h"
#include "core/DroitsEnVigueur.h"
#include "core/Utilisateurs.h"
#include "tests/screens/29-settings/Boites.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "tests/ui/shell/FenetrePrincipaleEssai.h"
#include "ui/shell/Fenetre.h"
#include "ui/shell/Navigation.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"

#include <QCoreApplication>

#include <memory>

using namespace zov;
using namespace zov::test;

namespace {

// Checks the functions that build the form's sentences. They take plain values, so this test needs
// neither database nor window.
TEST(TextesUtilisateur, DroitsEtAdresses)
{
    const struct {
        // Admin is the box as it stands on screen, StockeAdmin the value in the database. False
        // with true means the box was just unticked, which is why that case warns that the
        // Administration will be lost.
        bool Admin, Nouveau, StockeAdmin;
        // Groupe is a group number, 0 for none, and Propres the number of rights given to the
        // account itself. With group 4 and 2 own rights the sentence speaks of the own rights,
        // which take precedence; with group 4 and none it speaks of the group.
        int Groupe, Propres;
        const char* Debut;
    } cas[] = {
        {true, true, false, 0, 0, "Un administrateur a accès à tout, l'Administration comprise."},
        {false, true, false, 4, 0, "À sa création, il suivra les droits de son groupe."},
        {false, true, false, 0, 0, "À sa création, un utilisateur reçoit l'accès à toutes les rubriques, sauf l'Administration."},
        {false, false, true, 0, 0, "Il perdra l'Administration ;"},
        {false, false, false, 4, 0, "Il suit les droits de son groupe."},
        {false, false, false, 0, 0, "Aucune rubrique ne lui est ouverte : il ne verra que l'accueil."},
        {false, false, false, 0, 1, "1 rubrique lui est ouverte, l'Administration exceptée."},
        {false, false, false, 0, 3, "3 rubriques lui sont ouvertes, l'Administration exceptée."},
        {false, false, false, 4, 2, "2 lignes de droits propres, qui priment sur son groupe."},
    };
    // Only the beginning is compared, because a sentence about the dossier follows. Its two forms,
    // with and without a dossier code, are checked just below.
    for (const auto& c : cas)
        EXPECT_TRUE(TexteDroitsUtilisateur(c.Admin, c.Nouveau, c.StockeAdmin, c.Groupe, c.Propres, QStringLiteral("GAR"))
                        .startsWith(QString::fromUtf8(c.Debut)))
            << c.Debut;
    EXPECT_TRUE(TexteDroitsUtilisateur(true, false, true, 0, 0, QString())
                    .endsWith(QStringLiteral("Ce compte n'existe que dans ce dossier : chaque dossier a ses propres "
                                             "utilisateurs.")));
    EXPECT_TRUE(TexteDroitsUtilisateur(true, false, true, 0, 0, QStringLiteral("GAR")).contains(QStringLiteral("dossier GAR")));
    // One address has no @ and the other has nothing before it.
    for (const char* e : {"a.b", "@a.b"})
        EXPECT_TRUE(AdresseIncomplete(QString::fromLatin1(e))) << e;
    // An empty or blank address passes, since the field is optional. The check stays loose: "a@b"
    // is accepted without a dot in the domain.
    for (const char* e : {"", "  ", "a@b"})
        EXPECT_FALSE(AdresseIncomplete(QString::fromLatin1(e))) << e;
    // A single state is shown even when several apply. Disabled comes before locked, and locked
    // before a password to change, as the same two final flags give a different text in each of
    // the first two calls.
    EXPECT_EQ(SousTitreUtilisateur(false, true, true, true), QStringLiteral("Utilisateur  -  verrouillé"));
    EXPECT_EQ(SousTitreUtilisateur(true, false, true, true), QStringLiteral("Administrateur  -  désactivé"));
    EXPECT_EQ(SousTitreUtilisateur(false, true, false, true), QStringLiteral("Utilisateur  -  mot de passe à changer"));

    TxFicheUtilisateur f;
    // A record whose Id is still 0 has not been saved and has no dates to tell.
    EXPECT_TRUE(TexteDatesUtilisateur(f).isEmpty());
    f.Id = 3;
    f.CreeLe = DateHeure::Depuis(QDateTime(QDate(2026, 1, 5), QTime(9, 30)));
    f.EchecsConnexion = 2;
    // Only the creation date is set. The missing login and password dates must turn into words,
    // not into blank or zero dates.
    EXPECT_EQ(TexteDatesUtilisateur(f), QStringLiteral("Créé le 05/01/2026 09:30. Jamais connecté.\nMot de passe : date du "
                                                       "dernier changement inconnue.\n2 mots de passe faux depuis sa "
                                                       "dernière connexion."));
    f.Verrouille = true;
    f.VerrouJusqua = DateHeure::Depuis(QDateTime(QDate(2026, 1, 5), QTime(10, 45)));
    EXPECT_TRUE(TexteDatesUtilisateur(f).contains(QStringLiteral("\nVerrouillé jusqu'à 10:45 après")));
}

// Fixture for the form itself: the test database, an administrator signed in under FAdmin, and
// global hooks in place of the functions the program would install. Ouvrir shows the form for a
// new or an existing account, and Remplir types the identity and password.
class FicheUtilisateurEcran : public TestBaseEmbarquee {
protected:
    std::unique_ptr<TxFenetreEssai> FFenetre;
    int32_t FAdmin = 0;
    // A fixed list of default rights, so that an account created without a group must end up with
    // exactly three.
    const QStringList FCles = {QStringLiteral("TIERS"), QStringLiteral("VENTES"), QStringLiteral("STOCKS")};

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        FAdmin = TxUtilisateurs::Creer(QStringLiteral("patron"), QStringLiteral("Camille Martin"), {},
                                       QStringLiteral("Patron-mdp-2026"), true, false);
        TxUtilisateur u;
        u.Id = FAdmin;
        u.Code = QStringLiteral("patron");
        u.EstAdmin = true;
        Session().Ouvrir(u);
        // The lambda captures the fixture, which is why TearDown has to clear the hook before this
        // object goes away.
        SurClesDroitsParDefaut = [this] { return FCles; };
        InstallerEcransParametres();
    }
    void TearDown() override
    {
        FFenetre.reset();
        // These hooks are global and may hold references to the fixture or to a test's local
        // variables. Left in place, they would be called by a later test after those are gone.
        SurClesDroitsParDefaut = nullptr;
        SurReinitialiserMotDePasse = nullptr;
        SurChangerMonMotDePasse = nullptr;
        Session().Fermer();
        TestBaseEmbarquee::TearDown();
    }
    // An empty key opens the form on a new account, the account number written as text on an
    // existing one.
    TxVueFicheUtilisateur* Ouvrir(const QString& cle)
    {
        FFenetre = std::make_unique<TxFenetreEssai>(760, 760);
        auto* f = new TxVueFicheUtilisateur;
        // This is the key under which the view is registered; the key of the record is passed to
        // Ouvrir two lines below.
        f->SetCle(QStringLiteral("ADMIN.UTILISATEURS.FICHE"));
        FFenetre->Montrer(f);
        f->Ouvrir(cle);
        QCoreApplication::processEvents();
        return f;
    }
    // Without a confirmation the password is typed twice alike. Mail, administrator box and group
    // are not touched, so a test sets them separately.
    static void Remplir(TxVueFicheUtilisateur* f, const char* code, const char* mdp, const char* confirmation = nullptr)
    {
        f->ChCode()->SetTexte(QString::fromLatin1(code));
        f->ChNom()->SetTexte(QStringLiteral("Zoé Petit"));
        f->ChMdp()->SetTexte(QString::fromLatin1(mdp));
        f->ChConfirmation()->SetTexte(QString::fromLatin1(confirmation ? confirmation : mdp));
    }
    static int NbComptes(const char* code)
    {
        return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM UTILISATEURS WHERE CODE = ?"),
                                          {QString::fromLatin1(code)}, 0);
    }
};

// Each refusal is expected on the field at fault, and without a dialog.
TEST_F(FicheUtilisateurEcran, RefusDuNouveauCompte)
{
    // Written before the form opens, because the hint under the password field already shows this
    // minimum at opening.
    TxPreferences::Ecrire(QStringLiteral("SECURITE.MDP_LONGUEUR_MIN"), QStringLiteral("6"));
    TxVueFicheUtilisateur* f = Ouvrir(QString());
    EXPECT_EQ(f->TitreOnglet(), QStringLiteral("Nouvel utilisateur"));
    EXPECT_FALSE(f->CbActif()->isEnabled());
    // isVisibleTo asks whether the label would show if the form did, so the answer does not depend
    // on the state of the window around it.
    EXPECT_FALSE(f->EtiDates()->isVisibleTo(f));
    EXPECT_EQ(f->ChMdp()->Message(), QStringLiteral("6 caractères au moins"));
    const struct {
        const char* Email;
        const char* Code;
        const char* Mdp;
        const char* Confirmation;
        // The box changes the verdict on the same password: the 6 letters of "secret" meet the
        // preference for an ordinary user but not the 10 required of an administrator. In the last
        // case the two entries differ only in the case of one letter.
        bool Admin;
        const char* Champ;
        const char* Refus;
    } cas[] = {
        {"a.b", "zoe", "secret", "secret", false, "Email", "Adresse incomplète"},
        {"@a.b", "zoe", "secret", "secret", false, "Email", "Adresse incomplète"},
        {"", "patron", "secret", "secret", false, "Code", "Cet identifiant est déjà pris dans ce dossier"},
        {"", "zoe", "secret", "secret", true, "Mdp", "10 caractères au moins"},
        {"", "zoe", "secret", "secreT", false, "Confirmation", "Les deux saisies ne correspondent pas"},
    };
    for (const auto& c : cas) {
        f->ChEmail()->SetTexte(QString::fromLatin1(c.Email));
        Remplir(f, c.Code, c.Mdp, c.Confirmation);
        f->CbAdmin()->SetCoche(c.Admin);
        // A new collector for each pass starts empty, so a box seen at the end of the pass can
        // only come from this save.
        TxBoites boites;
        EXPECT_FALSE(f->Enregistrer()) << c.Refus;
        auto* champ = f->findChild<TZov_ChampBase*>(QString::fromLatin1(c.Champ));
        ASSERT_TRUE(champ);
        EXPECT_EQ(champ->Message(), QString::fromUtf8(c.Refus));
        EXPECT_TRUE(boites.Vues.empty());
    }
    EXPECT_EQ(NbComptes("zoe"), 0);
    // Ticking the box raises the minimum at once.
    f->ChMdp()->SetTexte(QString());
    // Unticked first so that the next line is a real change, whatever state the loop left behind.
    f->CbAdmin()->SetCoche(false);
    f->CbAdmin()->SetCoche(true);
    EXPECT_EQ(f->ChMdp()->Message(), QStringLiteral("10 caractères au moins"));
    f->CbAdmin()->SetCoche(false);
    // The preference is kept between 4 and 10 for an ordinary account: 2 is raised to 4 and 15 is
    // lowered to 10.
    for (const auto& [pref, min] : {std::pair{"2", 4}, std::pair{"15", 10}}) {
        TxPreferences::Ecrire(QStringLiteral("SECURITE.MDP_LONGUEUR_MIN"), QString::fromLatin1(pref));
        EXPECT_EQ(TxUtilisateurs::LongueurMinMdp(false), min);
    }
}

// Creates an account of each kind and counts the rights written for it, then makes a creation fail
// at the last moment.
TEST_F(FicheUtilisateurEcran, DroitsDonnesALaCreation)
{
    TxPreferences::Ecrire(QStringLiteral("SECURITE.MDP_LONGUEUR_MIN"), QStringLiteral("6"));
    const int32_t groupe = TxGroupes::Creer(QStringLiteral("ATELIER"), QStringLiteral("Atelier"));
    const struct {
        const char* Code;
        bool Admin, Groupe;
        // Number of rights expected on the account itself: the 3 default keys when it has neither
        // group nor administrator box, 0 when the group or the box already decides.
        int Droits;
    } cas[] = {{"zoe", false, false, 3}, {"leo", false, true, 0}, {"ana", true, false, 0}};
    for (const auto& c : cas) {
        TxVueFicheUtilisateur* f = Ouvrir(QString());
        // The administrator needs the longer password, since six characters would be refused
        // before anything is created.
        Remplir(f, c.Code, c.Admin ? "Mot-de-passe-10" : "secret");
        f->CbAdmin()->SetCoche(c.Admin);
        if (c.Groupe)
            f->LsGroupe()->ChoisirDonnee(groupe);
        EXPECT_TRUE(f->Enregistrer()) << c.Code;
        const int32_t id = f->Fiche().Id;
        ASSERT_GT(id, 0);
        EXPECT_EQ(TxUtilisateurs::NbDroitsPropres(id), c.Droits) << c.Code;
        // After the save the same form shows an existing account: the password fields are hidden
        // and emptied, the dates appear and the code can no longer be changed.
        EXPECT_FALSE(f->ChMdp()->isVisibleTo(f));
        EXPECT_TRUE(f->ChMdp()->Texte().isEmpty());
        EXPECT_TRUE(f->EtiDates()->isVisibleTo(f));
        EXPECT_TRUE(f->ChCode()->LectureSeule());
        if (!c.Admin && !c.Groupe)
            EXPECT_TRUE(f->EtiDroits()->Texte().startsWith(QStringLiteral("3 rubriques lui sont ouvertes, l'Administration "
                                                                          "exceptée.")));
    }
    // A group deleted meanwhile: the data layer's refusal, and no account at all.
    const int32_t parti = TxGroupes::Creer(QStringLiteral("PARTI"), QStringLiteral("Parti"));
    TxVueFicheUtilisateur* f = Ouvrir(QString());
    Remplir(f, "max", "secret");
    f->LsGroupe()->ChoisirDonnee(parti);
    // The order matters: the group has to exist when the form fills its list and when it is
    // chosen. Deleting it afterwards leaves the form with a number that no longer leads anywhere.
    TxGroupes::Supprimer(parti);
    TxBoites boites;
    EXPECT_FALSE(f->Enregistrer());
    ASSERT_EQ(boites.Vues.size(), 1u);
    // The form supplies the first half of the sentence and the data layer the reason after the
    // colon.
    EXPECT_EQ(boites.Vues[0].Texte,
              QStringLiteral("L'enregistrement de la fiche de l'utilisateur n'a pas abouti : ce groupe n'existe plus."));
    EXPECT_EQ(NbComptes("max"), 0);
    EXPECT_TRUE(f->Modifiee());
}

// An account made by the form, as its sentence says, gets every heading but
// the administration: its rows read back hold neither PARAM nor an ADMIN key,
// and signed in as it, the main window refuses each screen of the heading
// « Administration » with the one box, but the account's own preferences.
TEST_F(FicheUtilisateurEcran, UnNouveauCompteNOuvreRienDeLAdministration)
{
    TxPreferences::Ecrire(QStringLiteral("SECURITE.MDP_LONGUEUR_MIN"), QStringLiteral("6"));
    // Replaces the fixture's three keys with the program's own list for new accounts, which is
    // what this test is about.
    SurClesDroitsParDefaut = [] { return ClesDroitsNouveauCompte(); };
    TxVueFicheUtilisateur* f = Ouvrir(QString());
    Remplir(f, "atelier", "secret");
    ASSERT_TRUE(f->Enregistrer());
    const int32_t id = f->Fiche().Id;
    FFenetre.reset();
    QStringList cles;
    auto q = Connexion().Requete(QStringLiteral("SELECT TRIM(CLE_FONCTION) FROM DROITS WHERE ID_UTILISATEUR = ? ORDER BY 1"));
    q->Lier(0, id);
    // If the query fails to open, the loop does not run and the list stays empty. The checks that
    // certain keys are present then fail, so an error cannot pass for an account without
    // administration rights.
    for (bool ok = q->Ouvrir(); ok && !q->Eof(); q->Suivant())
        cles << q->Champ(0).Texte();
    q.reset();
    // The heading's own key must be missing although two keys beneath it, PARAM.CIVILITES and
    // PARAM.PAYS, are expected.
    EXPECT_FALSE(cles.contains(QStringLiteral("PARAM")));
    for (const QString& c : cles)
        EXPECT_FALSE(c.startsWith(QStringLiteral("ADMIN"))) << c.toStdString();
    for (const char* c : {"TIERS", "VENTES", "ACHATS", "FINANCIER", "STOCKS", "PARAM.CIVILITES", "PARAM.PAYS"})
        EXPECT_TRUE(cles.contains(QString::fromLatin1(c))) << c;

    // Signed in as that account, as the login does it.
    Session().Fermer();
    const TxUtilisateur u = TxUtilisateurs::Authentifier(QStringLiteral("atelier"), QStringLiteral("secret"));
    Session().Ouvrir(u);
    // Rights and options are read back from the database, so the refusals below depend on what the
    // form stored, not on a list built by the test.
    Session().DefinirDroits(TxUtilisateurs::LireDroits(u.Id));
    Session().DefinirOptions(TxUtilisateurs::LireOptionsFines(u.Id));
    TxEtatUi etat;
    TxEnvironnementShell env;
    ForcerZonesEcrans({QRect(0, 0, 1920, 1040)});
    ForcerZoneDeTravail(QRect(0, 0, 1920, 1040));
    SurTitreFonction = [](const QString& c) { return TitreFonction(c); };
    {
        // The inner block destroys the main window before the title hook and the forced screen
        // areas are reset.
        TfrmShell shell;
        // The heading labelled « Administration » carries the key PARAM in the navigation tree,
        // hence the search under that key.
        const TxNoeudNav* administration = Navigation().Trouver(QStringLiteral("PARAM"));
        ASSERT_TRUE(administration);
        EXPECT_EQ(administration->Libelle, QStringLiteral("Administration"));
        int refusees = 0;
        for (const auto& n : administration->Enfants()) {
            if (n->EstSeparateur)
                continue;
            SCOPED_TRACE(n->Cle.toStdString());
            if (n->Cle == QLatin1String("PARAM.PREFERENCES")) {
                // Every account sets its own preferences there.
                EXPECT_TRUE(Session().A(n->Cle, dVoir));
                continue;
            }
            // Emptied before each attempt, so that the count of one box belongs to this screen
            // alone.
            env.Boites.clear();
            shell.Ouvrir(n->Cle);
            ASSERT_EQ(env.Boites.size(), 1);
            EXPECT_TRUE(env.Boites[0].contains(TexteRefusDroit(n->Cle, dVoir))) << env.Boites[0].toStdString();
            EXPECT_TRUE(env.Boites[0].contains(QStringLiteral("« ") + n->Texte() + QStringLiteral(" »")));
            // The refusal has to come before the screen is created: a box followed by an open
            // window would fail here.
            EXPECT_FALSE(TxFenetreEcran::Trouver(n->Cle));
            EXPECT_FALSE(Session().A(n->Cle, dCreer));
            ++refusees;
        }
        // Without this floor the loop would also succeed on a heading that had lost its entries.
        EXPECT_GE(refusees, 13);
    }
    SurTitreFonction = nullptr;
    ForcerZonesEcrans({});
    ForcerZoneDeTravail({});
    // Objects released with deleteLater wait for an event loop that does not run here. Sending the
    // pending deletions now destroys them before TearDown closes the session and the database.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Compares the form on one's own account, where the two boxes are disabled, with the form on a
// locked account of someone else, then checks when the password button may act.
TEST_F(FicheUtilisateurEcran, SonPropreCompteUnCompteVerrouilleEtLeMotDePasse)
{
    TxVueFicheUtilisateur* soi = Ouvrir(QString::number(FAdmin));
    EXPECT_TRUE(soi->EtiSoi()->isVisibleTo(soi));
    EXPECT_FALSE(soi->CbAdmin()->isEnabled());
    EXPECT_FALSE(soi->CbActif()->isEnabled());
    // Kept as a number because the next call to Ouvrir destroys this form.
    const int ySoi = soi->EtiDates()->y();

    const int32_t zoe =
        TxUtilisateurs::Creer(QStringLiteral("zoe"), QStringLiteral("Zoé Petit"), {}, QStringLiteral("Zoe-mdp-2026"), false, false);
    Connexion().DansTransaction([&] {
        // The lock is set directly in the table, one hour ahead by the database's clock, so it is
        // still running when the form reads it.
        Connexion().Executer(QStringLiteral("UPDATE UTILISATEURS SET VERROU_JUSQUA = DATEADD(1 HOUR TO LOCALTIMESTAMP) "
                                            "WHERE ID_UTILISATEUR = ?"),
                             {zoe});
    });
    TxVueFicheUtilisateur* f = Ouvrir(QString::number(zoe));
    EXPECT_FALSE(f->EtiSoi()->isVisibleTo(f));
    // The note about one's own account is hidden here and its space is given back: the dates sit
    // 38 units higher, scaled to the density of the window.
    EXPECT_EQ(ySoi - f->EtiDates()->y(), Echelle(38, PixelsParPouce(f)));
    EXPECT_TRUE(f->EtiDates()->Texte().contains(QStringLiteral("Verrouillé jusqu'à ")));
    EXPECT_TRUE(f->Bandeau()->SousTitre().endsWith(QStringLiteral("verrouillé")));
    // The account is still locked in the database, but the banner must now say disabled, which
    // comes first. The change is not saved, and the next step relies on that.
    f->CbActif()->SetCoche(false);
    f->MajBandeau();
    EXPECT_TRUE(f->Bandeau()->SousTitre().endsWith(QStringLiteral("désactivé")));
    int appels = 0;
    // Stands in for the reset dialog: it counts the calls and returns false.
    SurReinitialiserMotDePasse = [&](const TxFicheUtilisateur&) {
        ++appels;
        return false;
    };
    {
        TxBoites boites;
        // With the box changed and not saved, the click must stop at a message and leave the hook
        // uncalled.
        f->ClicMotDePasse();
        ASSERT_EQ(boites.Vues.size(), 1u);
        EXPECT_EQ(boites.Vues[0].Texte,
                  QStringLiteral("Enregistrez d'abord la fiche : le mot de passe se change sur un compte à jour."));
    }
    EXPECT_EQ(appels, 0);
    {
        TxBoites boites;
        // Annuler may ask for confirmation, and mrYes accepts it. The form is then back to its
        // stored state, so the same click now reaches the hook.
        boites.Repondre([](QDialog*) { return int(mrYes); });
        f->Annuler();
    }
    f->ClicMotDePasse();
    EXPECT_EQ(appels, 1);
}

TEST_F(FicheUtilisateurEcran, LeDernierAdministrateurActifResteActif)
{
    // Without a session (the dossier's own tools), only the last-administrator rule stands in the way.
    Session().Fermer();
    TxVueFicheUtilisateur* f = Ouvrir(QString::number(FAdmin));
    // Signed in as this same account, the box would be disabled, and the rule in the data layer
    // could not be reached from the screen.
    ASSERT_TRUE(f->CbActif()->isEnabled());
    f->CbActif()->SetCoche(false);
    TxBoites boites;
    EXPECT_FALSE(f->Enregistrer());
    ASSERT_EQ(boites.Vues.size(), 1u);
    EXPECT_TRUE(boites.Vues[0].Texte.startsWith(QStringLiteral("L'enregistrement de la fiche de l'utilisateur n'a pas abouti : "
                                                               "c'est le dernier administrateur actif de ce dossier")))
        << boites.Vues[0].Texte.toStdString();
    // Read again from the database: the refusal left the account active, while the form keeps the
    // unticked box as an unsaved change.
    EXPECT_TRUE(TxUtilisateurs::Lire(FAdmin).Actif);
    EXPECT_TRUE(f->Modifiee());
}

TEST_F(FicheUtilisateurEcran, EnregistreeSousSaCle)
{
    ASSERT_TRUE(TxRegistreVues::EstInscrite(QStringLiteral("ADMIN.UTILISATEURS.FICHE")));
    // The registry returns a factory. It is called with a null parent, so the view belongs to the
    // unique_ptr alone.
    std::unique_ptr<TxVue> v(TxRegistreVues::Classe(QStringLiteral("ADMIN.UTILISATEURS.FICHE"))(nullptr));
    // qobject_cast gives null for another class as well as for a null pointer, so this one check
    // covers both a wrong and a missing view.
    EXPECT_TRUE(qobject_cast<TxVueFicheUtilisateur*>(v.get()));
}

} // namespace
