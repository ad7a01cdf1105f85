/*
 * Checks how list layouts are stored, found and shared. A layout is either the automatic state of
 * one user, a named layout of that user, or a named one common to all, and all of them live in
 * LISTES_DISPOSITIONS under the key of their list. The current user comes from the session, so the
 * tests change user by opening another one. Layouts are told apart by the name of their only
 * column, written by Marquee and read back by Marque.
 */
#include "data/lists/Dispositions.h"

#include "core/Connexion.h"
#include "core/Session.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Outils.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

const QString Liste = QStringLiteral("TIERS.CLIENTS");

class Dispositions : public TestBaseEmbarquee {
protected:
    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        Utilisateur(7);
    }
    void TearDown() override
    {
        // The session is global, so it is closed here to keep the next test from starting as this
        // test's user.
        Session().Fermer();
        TestBaseEmbarquee::TearDown();
    }
    // Makes the given user current. Tests call it again midway to see the same rows through
    // another user's eyes.
    static void Utilisateur(int id)
    {
        TxUtilisateur u;
        u.Id = id;
        u.Code = QStringLiteral("U%1").arg(id);
        Session().Ouvrir(u);
    }
    // A layout whose one column is named after the text, to tell them apart.
    static std::unique_ptr<TxDispositionListe> Marquee(const QString& marque)
    {
        TxSourceListe s(QStringLiteral("SELECT 1 FROM RDB$DATABASE"), QStringLiteral("ID"));
        s.AjouterColonne(marque, marque, tcTexte, 10);
        auto d = std::make_unique<TxDispositionListe>();
        d->Capturer(s, true);
        return d;
    }
    // Reads the first column name out of the layout's JSON, or returns an empty text if there is
    // none. The 7 is the length of the searched text, so in "nom":"UN" the reading starts at U and
    // stops at the next quote. It relies on JSON written without a space after the colon.
    static QString Marque(const TxDispositionListe& d)
    {
        const QString j = d.VersJson();
        const int i = j.indexOf(QStringLiteral("\"nom\":\""));
        return i < 0 ? QString() : j.mid(i + 7, j.indexOf(u'"', i + 7) - i - 7);
    }
    // Counts rows for all users and lists together. The default of -1 cannot be mistaken for an
    // empty table.
    static int Lignes()
    {
        return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM LISTES_DISPOSITIONS"), {}, -1);
    }
};

TEST_F(Dispositions, EtatParUtilisateur)
{
    TxDispositionListe d;
    EXPECT_FALSE(TxDispositions::ChargerEtat(Liste, d));
    TxDispositions::EnregistrerEtat(Liste, *Marquee(QStringLiteral("UN")));
    TxDispositions::EnregistrerEtat(Liste, *Marquee(QStringLiteral("DEUX")));
    // The second save replaced the first one's row instead of adding to it.
    EXPECT_EQ(Lignes(), 1);
    // Filled with a foreign name and scope to prove that loading overwrites both.
    d.Nom = QStringLiteral("x");
    d.Portee = pdMaison;
    ASSERT_TRUE(TxDispositions::ChargerEtat(Liste, d));
    EXPECT_EQ(Marque(d), QStringLiteral("DEUX"));
    EXPECT_EQ(d.Portee, pdEtat);
    EXPECT_TRUE(d.Nom.isEmpty());

    Utilisateur(8);
    EXPECT_FALSE(TxDispositions::ChargerEtat(Liste, d));
    TxDispositions::EnregistrerEtat(Liste, *Marquee(QStringLiteral("HUIT")));
    EXPECT_EQ(Lignes(), 2);
    // Removes the state of the current user only; user 7 finds theirs again just below.
    TxDispositions::OublierEtat(Liste);
    EXPECT_FALSE(TxDispositions::ChargerEtat(Liste, d));
    Utilisateur(7);
    EXPECT_TRUE(TxDispositions::ChargerEtat(Liste, d));

    // A blank content counts as none; a newer program's layout loads as false.
    Connexion().DansTransaction([] { Connexion().Executer(QStringLiteral("UPDATE LISTES_DISPOSITIONS SET CONTENU = '  '")); });
    EXPECT_FALSE(TxDispositions::ChargerEtat(Liste, d));
    TxDispositions::EnregistrerTexte(Liste, QStringLiteral(R"({"version":2})"));
    EXPECT_FALSE(TxDispositions::ChargerEtat(Liste, d));
    // Valid JSON but not an object, so it cannot be a layout. The text functions neither check nor
    // change the content, so it still comes back exactly as stored.
    TxDispositions::EnregistrerTexte(Liste, QStringLiteral("[1, 2]"));
    EXPECT_FALSE(TxDispositions::ChargerEtat(Liste, d));
    QString texte;
    EXPECT_TRUE(TxDispositions::ChargerTexte(Liste, texte));
    EXPECT_EQ(texte, QStringLiteral("[1, 2]"));
    EXPECT_EQ(Lignes(), 1); // user 8 forgot theirs
}

TEST_F(Dispositions, UneLigneParIdentite)
{
    // What another workstation's insert meets when it stores the same state:
    // the identity (a null user read as 0) admits one row only.
    TxDispositions::EnregistrerTexte(Liste, QStringLiteral("autre"));
    TxDispositions::EnregistrerNommee(Liste, QStringLiteral("V"), *Marquee(QStringLiteral("M1")), true);
    // Inserts straight into the table, past the class that would update an existing row, so that
    // the database's own constraint answers.
    auto inserer = [](const char* sql) {
        Connexion().DansTransaction([&] { Connexion().Executer(QString::fromLatin1(sql), {Liste}); });
    };
    EXPECT_THROW(inserer("INSERT INTO LISTES_DISPOSITIONS (CLE_LISTE, ID_UTILISATEUR, PORTEE, NOM) VALUES (?, 7, 'ETAT', '')"),
                 std::exception);
    EXPECT_THROW(inserer("INSERT INTO LISTES_DISPOSITIONS (CLE_LISTE, PORTEE, NOM) VALUES (?, 'MAISON', 'V')"), std::exception);
    // The shared layout was stored with a null user; writing 0 instead must clash with it all the
    // same.
    EXPECT_THROW(inserer("INSERT INTO LISTES_DISPOSITIONS (CLE_LISTE, ID_UTILISATEUR, PORTEE, NOM) VALUES (?, 0, 'MAISON', 'V')"),
                 std::exception);
    // Only the user differs from the existing state, which is enough for a distinct identity.
    inserer("INSERT INTO LISTES_DISPOSITIONS (CLE_LISTE, ID_UTILISATEUR, PORTEE, NOM) VALUES (?, 8, 'ETAT', '')");
    EXPECT_EQ(Lignes(), 3);
    QString texte;
    ASSERT_TRUE(TxDispositions::ChargerTexte(Liste, texte));
    EXPECT_EQ(texte, QStringLiteral("autre"));
    // IMPOSEE defaults to false.
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM LISTES_DISPOSITIONS WHERE IMPOSEE = FALSE"), {}, -1), 3);
}

TEST_F(Dispositions, PersonnelleMasqueLaCommune)
{
    TxDispositions::EnregistrerNommee(Liste, QStringLiteral("Vue"), *Marquee(QStringLiteral("MAISON1")), true);
    // The name is trimmed before it is stored, so this is the same "Vue" as the shared one. Both
    // rows exist side by side, as their scopes differ.
    TxDispositions::EnregistrerNommee(Liste, QStringLiteral("  Vue "), *Marquee(QStringLiteral("PERSO1")), false);
    TxDispositionListe d;
    ASSERT_TRUE(TxDispositions::ChargerNommee(Liste, QStringLiteral("Vue"), d));
    EXPECT_EQ(Marque(d), QStringLiteral("PERSO1"));
    EXPECT_EQ(d.Portee, pdNommee);
    EXPECT_EQ(d.Nom, QStringLiteral("Vue"));
    // The last argument selects the shared layout when true and the user's own when false. Only
    // the personal one goes, and the shared one it was hiding shows again.
    TxDispositions::Supprimer(Liste, QStringLiteral("Vue"), false);
    ASSERT_TRUE(TxDispositions::ChargerNommee(Liste, QStringLiteral("Vue"), d));
    EXPECT_EQ(Marque(d), QStringLiteral("MAISON1"));
    EXPECT_EQ(d.Portee, pdMaison);
    // Another user sees the shared one only.
    Utilisateur(8);
    EXPECT_EQ(TxDispositions::Lister(Liste).size(), 1);
    TxDispositions::Supprimer(Liste, QStringLiteral("Vue"), true);
    EXPECT_FALSE(TxDispositions::ChargerNommee(Liste, QStringLiteral("Vue"), d));
}

TEST_F(Dispositions, ListerImposerEtNomVide)
{
    for (const char* n : {"Y", "X"})
        TxDispositions::EnregistrerNommee(Liste, QString::fromLatin1(n), *Marquee(QString::fromLatin1(n)), true);
    TxDispositions::EnregistrerNommee(Liste, QStringLiteral("A"), *Marquee(QStringLiteral("A")), false);
    TxDispositions::EnregistrerNommee(QStringLiteral("AUTRE"), QStringLiteral("B"), *Marquee(QStringLiteral("B")), true);
    TxDispositions::EnregistrerEtat(Liste, *Marquee(QStringLiteral("ETAT")));
    auto noms = [] {
        QStringList l;
        for (const TxEntreeDisposition& e : TxDispositions::Lister(Liste))
            l << e.Nom + (e.Portee == pdMaison ? QStringLiteral("*") : QString()) + (e.Imposee ? QStringLiteral("!") : QString());
        return l.join(u',');
    };
    // Shared layouts come first, then personal ones, sorted by name although Y was saved before X.
    // The automatic state and the other list's layout stay out.
    EXPECT_EQ(noms(), QStringLiteral("X*,Y*,A"));

    TxDispositionListe d;
    QString nom;
    EXPECT_FALSE(TxDispositions::ChargerImposee(Liste, d, nom));
    TxDispositions::Imposer(Liste, QStringLiteral("X"), true);
    // A list has at most one imposed layout, so imposing Y releases X. The name is trimmed here
    // too.
    TxDispositions::Imposer(Liste, QStringLiteral(" Y "), true);
    EXPECT_EQ(noms(), QStringLiteral("X*,Y*!,A"));
    ASSERT_TRUE(TxDispositions::ChargerImposee(Liste, d, nom));
    EXPECT_EQ(nom, QStringLiteral("Y"));
    EXPECT_EQ(d.Portee, pdMaison);
    EXPECT_EQ(Marque(d), QStringLiteral("Y"));
    // Saving it again keeps it imposed.
    TxDispositions::EnregistrerNommee(Liste, QStringLiteral("Y"), *Marquee(QStringLiteral("Y2")), true);
    EXPECT_EQ(noms(), QStringLiteral("X*,Y*!,A"));
    // X is not the imposed one, yet passing false leaves the list with none: it ends the
    // imposition whichever name is given.
    TxDispositions::Imposer(Liste, QStringLiteral("X"), false);
    EXPECT_EQ(noms(), QStringLiteral("X*,Y*,A"));

    const auto communes = TxDispositions::ListerCommunes();
    // The three are B, X and Y, ordered by list key and then by name. The personal A and the
    // automatic state are not shared, so they are missing.
    ASSERT_EQ(communes.size(), 3);
    EXPECT_EQ(communes[0].CleListe, QStringLiteral("AUTRE"));
    EXPECT_EQ(communes[1].Nom, QStringLiteral("X"));
    EXPECT_EQ(communes[2].Portee, pdMaison);

    // A name of spaces is refused like an empty one, since trimming leaves nothing to find it by.
    for (const char* n : {"", "   "})
        EXPECT_EQ(Refus<Exception>([&] {
                      TxDispositions::EnregistrerNommee(Liste, QString::fromLatin1(n), *Marquee(QStringLiteral("Z")), false);
                  }),
                  QStringLiteral("Une disposition enregistrée doit porter un nom."));
}

TEST_F(Dispositions, DroitCommunes)
{
    // The session opened by SetUp has no rights, and the absence of an entry counts as a refusal.
    EXPECT_FALSE(TxDispositions::DroitCommunes(dCreer));
    Session().DefinirDroits({{QStringLiteral("PARAM.DISPOSITIONS"), TxDroits{dCreer}}});
    EXPECT_TRUE(TxDispositions::DroitCommunes(dCreer));
    // Each action is granted separately: the right to create does not bring the right to modify.
    EXPECT_FALSE(TxDispositions::DroitCommunes(dModifier));
}

} // namespace
