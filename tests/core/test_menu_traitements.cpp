/*
 * Checks the Traitements menu: how an entry is cleaned, refused, numbered, moved and deleted, who
 * may change it, and how variables are put into its texts. Most tests save entries through
 * Enregistrer and read them back with Charger or Lister, so they check the stored row in
 * MENU_TRAITEMENTS and not the struct in memory. They run on a database fixture that opens an
 * administrator session. The text tests need no database, and the last test opens a copied
 * database file of its own. Session() and Connexion() are shared by the tests, so a test that
 * opens one outside the fixture closes it again.
 */
#include "core/Connexion.h"
#include <QDir>
#include <QFile>
#include "core/MenuTraitements.h"
#include "core/Session.h"
#include "tests/core/ConfigDeTest.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Outils.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Writing to the menu is refused without an administrator, so the fixture signs one in before each
// test. A test about rights then replaces or closes that session itself.
class MenuTraitements : public TestBaseEmbarquee {
protected:
    // The base fixture is set up before the session opens, and TearDown goes the other way: the
    // session closes while the base fixture still stands.
    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        Administrateur(true);
    }
    void TearDown() override
    {
        Session().Fermer();
        TestBaseEmbarquee::TearDown();
    }
    // May be called while a session is already open: the new user takes the place of the old one.
    // That is how a test drops the administrator right halfway through.
    static void Administrateur(bool admin)
    {
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("MARTIN");
        u.EstAdmin = admin;
        Session().Ouvrir(u);
    }
    // Starts from Nouvelle(), so the entry is active and not yet marked as existing; saving it
    // adds a row.
    static TxTraitementMenu Entree(const QString& sorte, const QString& libelle, const QString& cible)
    {
        TxTraitementMenu e = TxMenuTraitements::Nouvelle();
        e.Sorte = sorte;
        e.Libelle = libelle;
        e.Cible = cible;
        return e;
    }
    // Saves a local entry, so what Enregistrer writes back into it is lost and only the id reaches
    // the caller. A test that needs Existant or the other fields calls Entree and Enregistrer
    // itself.
    static int32_t Ajouter(const QString& sorte, const QString& libelle, const QString& cible)
    {
        TxTraitementMenu e = Entree(sorte, libelle, cible);
        return TxMenuTraitements::Enregistrer(e);
    }
    // Reads the whole list, inactive entries included, in the order Lister gives.
    static QVector<int> Ordres()
    {
        QVector<int> r;
        for (const TxTraitementMenu& e : TxMenuTraitements::Lister(false))
            r << e.Ordre;
        return r;
    }
    // Uses the same listing as Ordres(), so position n in both results is the same entry. A move
    // is checked with the two together.
    static QVector<int> Ids()
    {
        QVector<int> r;
        for (const TxTraitementMenu& e : TxMenuTraitements::Lister(false))
            r << e.Id;
        return r;
    }
};

TEST_F(MenuTraitements, UnSeparateurSEnregistreVide)
{
    // Every text is filled in on purpose: a separator must be accepted with them and stored
    // without them, its kind put in capitals.
    TxTraitementMenu e = Entree(QStringLiteral("separateur"), QStringLiteral("Titre"), QStringLiteral("/bin/ls"));
    e.MotsCles = QStringLiteral("mots");
    e.Arguments = QStringLiteral("-l");
    const int32_t id = TxMenuTraitements::Enregistrer(e);
    EXPECT_GT(id, 0);
    // Enregistrer takes the entry by reference and writes the new id and Existant into it, so
    // saving the same struct again changes the row instead of adding another.
    EXPECT_EQ(e.Id, id);
    EXPECT_TRUE(e.Existant);
    const TxTraitementMenu lu = TxMenuTraitements::Charger(id);
    EXPECT_EQ(lu.Sorte, QStringLiteral("SEPARATEUR"));
    EXPECT_TRUE(lu.Libelle.isEmpty());
    EXPECT_TRUE(lu.Cible.isEmpty());
    EXPECT_TRUE(lu.Arguments.isEmpty());
    EXPECT_TRUE(lu.MotsCles.isEmpty());
    // The first entry of an empty menu gets order 1, not 0.
    EXPECT_EQ(lu.Ordre, 1);
    // The navigation key is made from the id, so it stays the same when the entry moves. Id 7
    // gives TRAIT.T7.
    EXPECT_EQ(lu.CleNav(), QStringLiteral("TRAIT.T%1").arg(id));
}

TEST_F(MenuTraitements, LaSorteEstNettoyeeOuRefusee)
{
    // Spaces go at both ends only: the one inside "-a %BASE%" stays. The variable is stored as
    // typed, since Enregistrer does not replace it.
    TxTraitementMenu e = Entree(QStringLiteral(" programme "), QStringLiteral(" Copie "), QStringLiteral(" /usr/bin/cp "));
    e.Arguments = QStringLiteral(" -a %BASE% ");
    TxMenuTraitements::Enregistrer(e);
    const TxTraitementMenu lu = TxMenuTraitements::Charger(e.Id);
    EXPECT_EQ(lu.Sorte, QStringLiteral("PROGRAMME"));
    EXPECT_EQ(lu.Libelle, QStringLiteral("Copie"));
    EXPECT_EQ(lu.Arguments, QStringLiteral("-a %BASE%"));
    // An address keeps no arguments: they are dropped without a refusal, unlike those of the
    // program above.
    TxTraitementMenu adresse = Entree(QStringLiteral("ADRESSE"), QStringLiteral("Site"), QStringLiteral("https://exemple.fr"));
    adresse.Arguments = QStringLiteral("--x");
    TxMenuTraitements::Enregistrer(adresse);
    EXPECT_TRUE(TxMenuTraitements::Charger(adresse.Id).Arguments.isEmpty());

    // Each row has a single fault, so the message shows which check spoke. The label made of two
    // spaces counts as empty because it is trimmed before the check.
    const struct {
        const char16_t* Sorte;
        const char16_t* Libelle;
        const char16_t* Cible;
        const char16_t* Message;
    } refus[] = {
        {u"SCRIPT", u"A", u"B", u"La sorte de l'entrée est inconnue."},
        {u"ECRAN", u"  ", u"VENTES.DEVIS", u"Le libellé de l'entrée est obligatoire."},
        {u"ECRAN", u"Devis", u"",
         u"Dites ce que l'entrée ouvre : un script d'impression, un programme, un écran, une adresse ou un document."},
    };
    // Counted before the refusals, so that the last line can show that none of them left a row
    // behind.
    const int avant = int(TxMenuTraitements::Lister(false).size());
    for (const auto& r : refus) {
        TxTraitementMenu x = Entree(QString::fromUtf16(r.Sorte), QString::fromUtf16(r.Libelle), QString::fromUtf16(r.Cible));
        EXPECT_EQ(Refus<EZov>([&] { TxMenuTraitements::Enregistrer(x); }), QString::fromUtf16(r.Message));
        // Existant turns true on success only; a refused entry must remain a new one, or the
        // corrected save would look for a row that was never written.
        EXPECT_FALSE(x.Existant);
    }
    EXPECT_EQ(TxMenuTraitements::Lister(false).size(), avant);
}

TEST_F(MenuTraitements, LesTextesTropLongsSontRefusesParChamp)
{
    // Each length is one more than the limit its message gives, such as 61 for 60, so the test
    // sits exactly on the edge.
    const struct {
        int Champ; // 0 title, 1 target, 2 arguments, 3 keywords
        int Longueur;
        const char16_t* Message;
    } cas[] = {
        {0, 61, u"Le libellé de l'entrée tient en 60 caractères au plus."},
        {1, 251, u"Ce que l'entrée ouvre tient en 250 caractères au plus."},
        {2, 251, u"Les arguments de l'entrée tiennent en 250 caractères au plus."},
        {3, 121, u"Les mots-clés de l'entrée tiennent en 120 caractères au plus."},
    };
    for (const auto& c : cas) {
        TxTraitementMenu e = Entree(QStringLiteral("PROGRAMME"), QStringLiteral("Outil"), QStringLiteral("/bin/true"));
        // An accented letter takes two bytes in UTF-8, so 60 of them make 120 bytes. Accepting
        // them shows that the limit counts characters, not bytes.
        const QString long_(c.Longueur, u'é');
        (c.Champ == 0 ? e.Libelle : c.Champ == 1 ? e.Cible : c.Champ == 2 ? e.Arguments : e.MotsCles) = long_;
        EXPECT_EQ(Refus<EZov>([&] { TxMenuTraitements::Enregistrer(e); }), QString::fromUtf16(c.Message));
        // One character less fits the column.
        (c.Champ == 0 ? e.Libelle : c.Champ == 1 ? e.Cible : c.Champ == 2 ? e.Arguments : e.MotsCles) = long_.mid(1);
        // The same entry is saved again after its refusal, with only the long field shortened, so
        // a refusal must not leave it unusable.
        EXPECT_GT(TxMenuTraitements::Enregistrer(e), 0);
    }
    // One row per case: the four refusals added nothing.
    EXPECT_TRUE(TxMenuTraitements::Lister(false).size() == 4);
}

TEST_F(MenuTraitements, UneNouvelleEntreeVaALaFin)
{
    const int32_t a = Ajouter(QStringLiteral("ECRAN"), QStringLiteral("A"), QStringLiteral("VENTES.DEVIS"));
    const int32_t b = Ajouter(QStringLiteral("ECRAN"), QStringLiteral("B"), QStringLiteral("VENTES.OR"));
    const int32_t c = Ajouter(QStringLiteral("ECRAN"), QStringLiteral("C"), QStringLiteral("VENTES.BL"));
    // Moves c from 3 to 5 to leave a gap. The next entry must take the highest order plus one, 6,
    // and not the number of rows plus one, 4.
    Connexion().Executer(QStringLiteral("UPDATE MENU_TRAITEMENTS SET ORDRE = 5 WHERE ID_TRAITEMENT = ?"), {c});
    const int32_t d = Ajouter(QStringLiteral("ECRAN"), QStringLiteral("D"), QStringLiteral("VENTES.AVOIRS"));
    EXPECT_EQ(TxMenuTraitements::Charger(d).Ordre, 6);
    EXPECT_EQ(Ids(), (QVector<int>{a, b, c, d}));
    // A change keeps the order and bumps the row version.
    TxTraitementMenu e = TxMenuTraitements::Charger(b);
    e.Libelle = QStringLiteral("B bis");
    e.Actif = false;
    TxMenuTraitements::Enregistrer(e);
    EXPECT_EQ(TxMenuTraitements::Charger(b).Ordre, 2);
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT VERSION_LIGNE FROM MENU_TRAITEMENTS WHERE ID_TRAITEMENT = ?"), {b}, -1), 1);
    QVector<int> actives;
    // Lister(true) leaves out b, made inactive above, while Lister(false) would still give it.
    for (const TxTraitementMenu& t : TxMenuTraitements::Lister(true))
        actives << t.Id;
    EXPECT_EQ(actives, (QVector<int>{a, c, d}));
}

TEST_F(MenuTraitements, DeplacerRenumeroteDepuisUn)
{
    const int32_t a = Ajouter(QStringLiteral("ECRAN"), QStringLiteral("A"), QStringLiteral("VENTES.DEVIS"));
    const int32_t b = Ajouter(QStringLiteral("ECRAN"), QStringLiteral("B"), QStringLiteral("VENTES.OR"));
    const int32_t c = Ajouter(QStringLiteral("ECRAN"), QStringLiteral("C"), QStringLiteral("VENTES.BL"));
    // Puts b and c level at 3, so the orders are 1, 3, 3. The list still gives b before c, which
    // the moves below rely on.
    Connexion().Executer(QStringLiteral("UPDATE MENU_TRAITEMENTS SET ORDRE = 3 WHERE ID_TRAITEMENT IN (?, ?)"), {b, c});
    // Moves that cannot be made return false and raise nothing: the first entry up, the last one
    // down, a step of 2 that would pass the end, and an unknown id. The orders checked next show
    // that they wrote nothing, not even to undo the tie.
    EXPECT_FALSE(TxMenuTraitements::Deplacer(a, -1));
    EXPECT_FALSE(TxMenuTraitements::Deplacer(c, 1));
    EXPECT_FALSE(TxMenuTraitements::Deplacer(b, 2));
    EXPECT_FALSE(TxMenuTraitements::Deplacer(9999, 1));
    EXPECT_EQ(Ordres(), (QVector<int>{1, 3, 3}));
    // A successful move renumbers the whole list from 1. Here b passes before a, and 1, 3, 3
    // becomes 1, 2, 3, which also removes the tie.
    EXPECT_TRUE(TxMenuTraitements::Deplacer(b, -1));
    EXPECT_EQ(Ordres(), (QVector<int>{1, 2, 3}));
    EXPECT_EQ(Ids(), (QVector<int>{b, a, c}));
}

TEST_F(MenuTraitements, UneEntreeSupprimeeEntreTemps)
{
    const int32_t a = Ajouter(QStringLiteral("ECRAN"), QStringLiteral("A"), QStringLiteral("VENTES.DEVIS"));
    // This copy was loaded before the delete, so it still says Existant. Saving it is a change
    // that finds no row and must be refused rather than bring the entry back.
    TxTraitementMenu e = TxMenuTraitements::Charger(a);
    TxMenuTraitements::Supprimer(a);
    // Deleting an entry that is already gone is not an error, so two workstations can delete the
    // same one.
    TxMenuTraitements::Supprimer(a);
    e.Libelle = QStringLiteral("A bis");
    EXPECT_EQ(Refus<EZov>([&] { TxMenuTraitements::Enregistrer(e); }),
              QStringLiteral("L'entrée du menu Traitements n'a pas pu être enregistrée."));
    // What the user typed is still in the entry after the failed save.
    EXPECT_EQ(e.Libelle, QStringLiteral("A bis"));
    EXPECT_EQ(Refus<EZov>([&] { TxMenuTraitements::Charger(a); }),
              QStringLiteral("Cette entrée du menu Traitements n'existe plus."));
    EXPECT_TRUE(TxMenuTraitements::Lister(false).isEmpty());
}

TEST_F(MenuTraitements, SeulUnAdministrateurChangeLeMenu)
{
    const int32_t a = Ajouter(QStringLiteral("ECRAN"), QStringLiteral("A"), QStringLiteral("VENTES.DEVIS"));
    Ajouter(QStringLiteral("ECRAN"), QStringLiteral("B"), QStringLiteral("VENTES.OR"));
    // Same user, without the right. The entry tried below is valid in itself, so only the right
    // can be the cause of the refusal.
    Administrateur(false);
    TxTraitementMenu e = Entree(QStringLiteral("PROGRAMME"), QStringLiteral("Outil"), QStringLiteral("/bin/sh"));
    EXPECT_THROW(TxMenuTraitements::Enregistrer(e), EZovDroitRefuse);
    EXPECT_THROW(TxMenuTraitements::Supprimer(a), EZovDroitRefuse);
    EXPECT_THROW(TxMenuTraitements::Deplacer(a, 1), EZovDroitRefuse);
    // With no session open, the refusal is the same as for a user without the right.
    Session().Fermer();
    EXPECT_THROW(TxMenuTraitements::Enregistrer(e), EZovDroitRefuse);
    // Reading stays open to every workstation.
    EXPECT_EQ(TxMenuTraitements::Lister(true).size(), 2);
}

TEST_F(MenuTraitements, SansLaTable)
{
    // Asked before and after the table is dropped, so the first answer must not be remembered for
    // the second.
    EXPECT_TRUE(TxMenuTraitements::TableExiste());
    Connexion().Executer(QStringLiteral("DROP TABLE MENU_TRAITEMENTS"));
    EXPECT_FALSE(TxMenuTraitements::TableExiste());
    // Lister does not turn a missing table into an empty list; a caller that may meet a dossier
    // without it asks TableExiste first. The exception's type is left open.
    EXPECT_ANY_THROW(TxMenuTraitements::Lister(true));
}

TEST(MenuTraitementsTextes, SortesEtLibelles)
{
    // A known kind is found whatever its case and outer spaces. An unknown one comes back exactly
    // as given, spaces included.
    EXPECT_EQ(TxMenuTraitements::LibelleSorte(QStringLiteral("  ecran ")), QStringLiteral("Écran du logiciel"));
    EXPECT_EQ(TxMenuTraitements::LibelleSorte(QStringLiteral(" autre ")), QStringLiteral(" autre "));
    EXPECT_TRUE(TxMenuTraitements::SorteValide(QStringLiteral(" Document ")));
    EXPECT_FALSE(TxMenuTraitements::SorteValide(QStringLiteral("SCRIPT")));
    QStringList codes;
    for (const TxCodeLibelle& s : TxMenuTraitements::Sortes()) {
        codes << s.Code;
        EXPECT_EQ(s.Donnee, 0);
        EXPECT_TRUE(s.Affichage.isEmpty());
    }
    // The lists are compared item by item, so the order of the kinds is checked as well as their
    // codes.
    EXPECT_EQ(codes, (QStringList{"EDITION", "SEPARATEUR", "PROGRAMME", "ECRAN", "ADRESSE", "DOCUMENT"}));
    const TxTraitementMenu n = TxMenuTraitements::Nouvelle();
    EXPECT_EQ(n.Sorte, QStringLiteral("EDITION"));
    EXPECT_TRUE(n.Actif);
    EXPECT_FALSE(n.Existant);
}

TEST(MenuTraitementsTextes, Substituer)
{
    // The values stand in the order dossier, directory, database, server, user, as the expected
    // text below shows.
    const TxVariablesTraitement v{QStringLiteral("GARAGE"), QStringLiteral("/srv/zov/GARAGE"), QStringLiteral("/srv/zov/GARAGE/BASE.FDB"),
                                  QStringLiteral("serveur"), QStringLiteral("MARTIN")};
    // Variable names are matched whatever their case, and the text between them is left alone.
    EXPECT_EQ(TxMenuTraitements::Substituer(QStringLiteral("%dossier%-%Base%|%SERVEUR%|%utilisateur%|%REPERTOIRE%"), v),
              QStringLiteral("GARAGE-/srv/zov/GARAGE/BASE.FDB|serveur|MARTIN|/srv/zov/GARAGE"));
    // A percent sign that opens no variable stays in the text.
    EXPECT_EQ(TxMenuTraitements::Substituer(QStringLiteral("sans variable %"), v), QStringLiteral("sans variable %"));
    // The connection closed: every variable is empty.
    Session().Fermer();
    const TxVariablesTraitement vide = TxMenuTraitements::Variables();
    // The variables touch each other, so the sign that closes one is followed at once by the one
    // that opens the next. The pair in the middle must not be read as a variable or left behind.
    EXPECT_EQ(TxMenuTraitements::Substituer(QStringLiteral("[%BASE%%DOSSIER%%UTILISATEUR%]"), vide), QStringLiteral("[]"));
}

// Keeps clear of the embedded database fixture because the test must choose the path of its own
// database; FConfig is made anew for each test.
class MenuTraitementsDossier : public ::testing::Test {
protected:
    ConfigDeTest FConfig;
};

TEST_F(MenuTraitementsDossier, LesVariablesDuDossierOuvert)
{
    // A dossier of the data root, opened through its own path.
    const QString racine = FConfig.Libre() + QStringLiteral("/donnees/");
    ConfigDeTest::EcrireTexte(FConfig.ConfigProgramme(),
                              QStringLiteral("[Donnees]\nLocal=%1\n").arg(racine));
    QDir().mkpath(racine + QStringLiteral("ATELIER"));
    // The marker's title, "Atelier", differs in case from the folder's name, so the check on
    // v.Dossier below tells that the variable gives ATELIER and not this title.
    TxConnexion::EcrireMarqueur(racine + QStringLiteral("ATELIER"), QStringLiteral("Atelier"), QStringLiteral("ATELIER.FDB"), 0);
    const QString chemin = racine + QStringLiteral("ATELIER/ATELIER.FDB");
    ASSERT_TRUE(QFile::copy(BaseDeTest::Modele(), chemin));
    // QFile::copy carries the source's permissions over. A model that is read-only would give a
    // copy the database engine could not write to.
    QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner);
    TxParamsConnexion p;
    p.Chemin = chemin;
    Connexion().Ouvrir(p);
    TxUtilisateur u;
    u.Id = 3;
    u.Code = QStringLiteral("DUPONT");
    Session().Ouvrir(u);
    // Read while the dossier and the session are both open. They are closed before the checks,
    // which only need the values kept in v.
    const TxVariablesTraitement v = TxMenuTraitements::Variables();
    Session().Fermer();
    Connexion().Fermer();
    EXPECT_EQ(v.Base, chemin);
    EXPECT_EQ(v.Dossier, QStringLiteral("ATELIER"));
    // Both sides are cleaned so that a slash at the end or a doubled one makes no difference.
    EXPECT_EQ(QDir::cleanPath(v.Repertoire), QDir::cleanPath(racine + QStringLiteral("ATELIER")));
    EXPECT_EQ(v.Utilisateur, QStringLiteral("DUPONT"));
    // The database was opened by a plain path with no server given, so this variable is empty.
    EXPECT_TRUE(v.Serveur.isEmpty());
}

} // namespace
