/*
 * Exercises rights groups and user accounts against a test database, with an administrator's
 * session open at the start of each test. Rights and fine options are written to a group or to an
 * account, then read back composed through TxUtilisateurs, the account's own settings winning over
 * those of its group. The tests also compare the audit journal: accepted changes leave a detail
 * text, and the refusals counted here leave no row. The session and the default locale are
 * process-wide, so the fixture restores them.
 */
#include "core/Connexion.h"
#include "core/Groupes.h"
#include "core/Journal.h"
#include "core/Utilisateurs.h"
#include "tests/core/ComptesDeTest.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Outils.h"

#include <QLocale>

using namespace zov;
using namespace zov::test;

namespace {

class Groupes : public TestBaseEmbarquee {
protected:
    // The base comes first because the account is created in its database. The administrator's
    // session must be open before a test calls TxGroupes or TxUtilisateurs to write, as these
    // refuse an ordinary account.
    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        FChef = CompteDeTest(QStringLiteral("CHEF"), QStringLiteral("Chef-de-garage-1"), true);
        OuvrirSessionDe(FChef);
        PoserContexteSession(FChef, QStringLiteral("POSTE-CHEF"));
    }
    // Runs even when an ASSERT leaves the test early, which is why the locale changed by
    // OptionsFines is reset here and not in that test.
    void TearDown() override
    {
        Session().Fermer();
        QLocale::setDefault(QLocale::c());
        TestBaseEmbarquee::TearDown();
    }
    QString MessageDe_(const std::function<void()>& f) { return zov::test::Refus(f); }
    int NbJournal() { return Entier(QStringLiteral("SELECT COUNT(*) FROM JOURNAL_AUDIT")); }
    // Newest modification of the table by journal number. Rows of other actions or without a
    // detail are passed over, so a creation does not hide the text being looked for.
    QString DernierDetail(const QString& table)
    {
        return Texte(QStringLiteral("SELECT FIRST 1 DETAIL FROM JOURNAL_AUDIT WHERE ACTION = 'MODIF' AND TABLE_CIBLE = ? "
                                    "AND DETAIL IS NOT NULL ORDER BY ID_JOURNAL DESC"),
                     {table});
    }
    int32_t FChef = 0;
};

TEST_F(Groupes, DroitsComposesLaLignePropreRemplaceCelleDuGroupe)
{
    const int32_t g = TxGroupes::Creer(QStringLiteral("ATELIER"), QString());
    const int32_t paul = CompteDeTest(QStringLiteral("PAUL"), QStringLiteral("x"), false);
    // Keys are trimmed and compared in capitals: "ventes" and " STOCK " are read back as VENTES
    // and STOCK.
    TxGroupes::EnregistrerDroits(g, {{QStringLiteral("ventes"), {dVoir, dCreer}}, {QStringLiteral(" STOCK "), {dVoir}}});
    TxUtilisateurs::PoserGroupe(paul, g);
    // Paul's own VENTES line replaces the group's line for that key and is not merged with it, so
    // dCreer is lost. STOCK, which he does not set, still comes from the group.
    TxUtilisateurs::EnregistrerDroits(paul, {{QStringLiteral("VENTES"), {dVoir}}});
    const TxDictionnaireDroits d = TxUtilisateurs::LireDroits(paul);
    ASSERT_EQ(d.size(), 2);
    EXPECT_EQ(d.value(QStringLiteral("VENTES")), TxDroits{dVoir});
    EXPECT_EQ(d.value(QStringLiteral("STOCK")), TxDroits{dVoir});
    // Counts the account's own lines, 1 here, not the 2 composed ones.
    EXPECT_EQ(DernierDetail(QStringLiteral("UTILISATEURS")), QStringLiteral("Droits : 1 fonction"));

    // What the session then decides with them.
    Session().Fermer();
    OuvrirSessionDe(paul);
    // The session gets the composed rights explicitly. A dotted key follows its parent:
    // stock.depots is answered by STOCK, and VENTES.DEVIS by VENTES, which lacks dCreer.
    Session().DefinirDroits(d);
    EXPECT_TRUE(Session().A(QStringLiteral("stock.depots"), dVoir));
    EXPECT_FALSE(Session().A(QStringLiteral("VENTES.DEVIS"), dCreer));
}

TEST_F(Groupes, AdministrationJamaisAssociee)
{
    const int32_t g = TxGroupes::Creer(QStringLiteral("ATELIER"), QString());
    const int32_t paul = CompteDeTest(QStringLiteral("PAUL"), QStringLiteral("x"), false);
    TxUtilisateurs::EnregistrerDroits(paul, {{QStringLiteral("VENTES"), {dVoir}}});
    // Taken after the accepted write, so that an equal count at the end proves the refusals added
    // nothing to the journal.
    const int avant = NbJournal();
    const QString refus = QStringLiteral("L'Administration reste aux administrateurs : elle ne s'associe pas.");
    // Capitals, outer spaces, a sub-key and a bare final dot must not get round the refusal.
    for (const QString& cle : {QStringLiteral("admin"), QStringLiteral(" Admin.Utilisateurs "), QStringLiteral("ADMIN.")}) {
        // A valid STOCK line goes along with the refused key: the whole call must fail, and the
        // later reading of the keys finds VENTES alone.
        EXPECT_EQ(MessageDe_([&] { TxUtilisateurs::EnregistrerDroits(paul, {{QStringLiteral("STOCK"), {dVoir}}, {cle, {dVoir}}}); }), refus);
        EXPECT_EQ(MessageDe_([&] { TxGroupes::EnregistrerDroits(g, {{cle, {dVoir}}}); }), refus);
        EXPECT_EQ(MessageDe_([&] { TxUtilisateurs::PoserDroitsParDefaut(paul, {cle}); }),
                  QStringLiteral("Les droits par défaut n'ouvrent pas l'Administration."));
    }
    EXPECT_EQ(NbJournal(), avant);
    EXPECT_EQ(TxUtilisateurs::LireDroits(paul).keys(), QList<QString>{QStringLiteral("VENTES")});
    // A word that only begins like it is an ordinary key.
    TxGroupes::EnregistrerDroits(g, {{QStringLiteral("ADMINISTRATIF"), {dVoir}}});
    EXPECT_TRUE(TxGroupes::LireDroits(g).contains(QStringLiteral("ADMINISTRATIF")));
    // Here the key is ordinary and the account is what causes the refusal.
    EXPECT_EQ(MessageDe_([&] { TxUtilisateurs::EnregistrerDroits(FChef, {{QStringLiteral("VENTES"), {dVoir}}}); }),
              QStringLiteral("Un administrateur a accès à tout : ses droits ne se règlent pas."));
}

TEST_F(Groupes, RemplacementDesLignes)
{
    const int32_t g = TxGroupes::Creer(QStringLiteral("ATELIER"), QString());
    const int32_t paul = CompteDeTest(QStringLiteral("PAUL"), QStringLiteral("x"), false);
    // Four lines give two: the blank key is dropped, and "ventes" falls on VENTES, where the later
    // line wins with dVoir and dImprimer. STOCK is the second.
    TxUtilisateurs::EnregistrerDroits(paul, {{QStringLiteral("VENTES"), {dVoir}},
                                             {QStringLiteral("   "), {dVoir}},
                                             {QStringLiteral("ventes"), {dVoir, dImprimer}},
                                             {QStringLiteral("STOCK"), {dTous}}});
    EXPECT_EQ(DernierDetail(QStringLiteral("UTILISATEURS")), QStringLiteral("Droits : 2 fonctions"));
    EXPECT_EQ(TxUtilisateurs::LireDroits(paul).value(QStringLiteral("VENTES")), (TxDroits{dVoir, dImprimer}));
    EXPECT_EQ(TxUtilisateurs::NbDroitsPropres(paul), 2);

    // Saving replaces the whole set, so an empty one erases the account's lines and leaves it to
    // its group. A group has nothing to fall back on, hence the different journal text below.
    TxUtilisateurs::EnregistrerDroits(paul, {});
    EXPECT_EQ(TxUtilisateurs::NbDroitsPropres(paul), 0);
    EXPECT_EQ(DernierDetail(QStringLiteral("UTILISATEURS")), QStringLiteral("Droits : aucune ligne propre, suit son groupe"));
    TxGroupes::EnregistrerDroits(g, {});
    EXPECT_EQ(DernierDetail(QStringLiteral("GROUPES")), QStringLiteral("Droits : 0 fonction"));

    // Default rights: merged on their keys, the others kept; none for an administrator.
    TxUtilisateurs::EnregistrerDroits(paul, {{QStringLiteral("VENTES"), {dVoir}}, {QStringLiteral("TIERS"), {dVoir}}});
    // Returns the number of keys set: VENTES and STOCK, the blank one being skipped. With TIERS,
    // which was not named, the account ends with 3 lines.
    EXPECT_EQ(TxUtilisateurs::PoserDroitsParDefaut(paul, {QStringLiteral("ventes"), QStringLiteral(" "), QStringLiteral("STOCK")}), 2);
    const TxDictionnaireDroits d = TxUtilisateurs::LireDroits(paul);
    EXPECT_EQ(d.size(), 3);
    // The default rights include deletion but not dTous.
    EXPECT_FALSE(d.value(QStringLiteral("VENTES")).Contient(dTous));
    EXPECT_TRUE(d.value(QStringLiteral("VENTES")).Contient(dSupprimer));
    EXPECT_EQ(d.value(QStringLiteral("TIERS")), TxDroits{dVoir});
    // For an administrator this returns 0 and writes no line, whereas EnregistrerDroits refuses
    // with a message.
    EXPECT_EQ(TxUtilisateurs::PoserDroitsParDefaut(FChef, {QStringLiteral("VENTES")}), 0);
    EXPECT_EQ(TxUtilisateurs::NbDroitsPropres(FChef), 0);
}

TEST_F(Groupes, CodesEtSuppression)
{
    // The code is trimmed, and a blank label falls back to the code.
    const int32_t a = TxGroupes::Creer(QStringLiteral(" Atelier "), QStringLiteral("  "));
    const int32_t b = TxGroupes::Creer(QStringLiteral("MAGASIN"), QStringLiteral("Magasiniers"));
    EXPECT_EQ(TxGroupes::Lire(a).Libelle, QStringLiteral("Atelier"));
    EXPECT_EQ(MessageDe_([&] { TxGroupes::Creer(QStringLiteral("atelier"), QString()); }), QStringLiteral("Ce code de groupe est déjà pris."));
    EXPECT_EQ(MessageDe_([&] { TxGroupes::Renommer(b, QStringLiteral("ATELIER"), QString()); }), QStringLiteral("Ce code de groupe est déjà pris."));
    EXPECT_EQ(MessageDe_([&] { TxGroupes::Creer(QStringLiteral(" "), QString()); }), QStringLiteral("Le code du groupe est obligatoire."));
    // A group may keep its own code while its label changes; the duplicate check concerns other
    // groups, without regard to capitals.
    TxGroupes::Renommer(a, QStringLiteral("ATELIER"), QStringLiteral("Mécaniciens"));
    EXPECT_EQ(DernierDetail(QStringLiteral("GROUPES")), QStringLiteral("Groupe renommé : ATELIER - Mécaniciens"));
    const auto l = TxGroupes::Lister();
    // ASSERT, since the next line reads the first element.
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].Code, QStringLiteral("ATELIER"));

    const int32_t paul = CompteDeTest(QStringLiteral("PAUL"), QStringLiteral("x"), false);
    const int32_t jean = CompteDeTest(QStringLiteral("JEAN"), QStringLiteral("x"), false);
    TxUtilisateurs::PoserGroupe(paul, a);
    TxUtilisateurs::PoserGroupe(jean, a);
    EXPECT_EQ(TxUtilisateurs::Lire(paul).GroupeLibelle, QStringLiteral("ATELIER - Mécaniciens"));
    EXPECT_EQ(TxGroupes::Lire(a).NbUtilisateurs, 2);
    TxGroupes::EnregistrerDroits(a, {{QStringLiteral("VENTES"), {dVoir}}});
    const int avant = NbJournal();
    // Deletion is refused while accounts follow the group, and the message gives their number.
    // Both must be detached, with group 0, before it succeeds.
    EXPECT_EQ(MessageDe_([&] { TxGroupes::Supprimer(a); }),
              QStringLiteral("2 comptes suivent ce groupe : il ne se supprime pas tant qu'ils le suivent."));
    EXPECT_EQ(NbJournal(), avant);
    TxUtilisateurs::PoserGroupe(paul, 0);
    TxUtilisateurs::PoserGroupe(jean, 0);
    EXPECT_EQ(DernierDetail(QStringLiteral("UTILISATEURS")), QStringLiteral("Groupe : aucun"));
    TxGroupes::Supprimer(a);
    // The journal row carries the code and label itself, so it stays readable once the group is
    // gone.
    EXPECT_EQ(Texte(QStringLiteral("SELECT LIBELLE_CIBLE FROM JOURNAL_AUDIT WHERE DETAIL = 'Groupe supprimé'")),
              QStringLiteral("ATELIER Mécaniciens"));
    EXPECT_EQ(Entier(QStringLiteral("SELECT COUNT(*) FROM GROUPES_DROITS WHERE ID_GROUPE = ?"), {a}), 0);
    EXPECT_EQ(MessageDe_([&] { TxGroupes::Supprimer(a); }), QStringLiteral("Ce groupe n'existe plus."));
    // Still 1: the second deletion was refused and left no trace.
    EXPECT_EQ(Entier(QStringLiteral("SELECT COUNT(*) FROM JOURNAL_AUDIT WHERE DETAIL = 'Groupe supprimé'")), 1);
    EXPECT_EQ(MessageDe_([&] { TxUtilisateurs::PoserGroupe(paul, a); }), QStringLiteral("Ce groupe n'existe plus."));
}

TEST_F(Groupes, OptionsFines)
{
    // French by default, to set the journal's text, "12,5 %", against the stored value, which
    // reads 12.50 with a point.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const int32_t g = TxGroupes::Creer(QStringLiteral("ATELIER"), QString());
    const int32_t paul = CompteDeTest(QStringLiteral("PAUL"), QStringLiteral("x"), false);
    const int32_t seul = CompteDeTest(QStringLiteral("SEUL"), QStringLiteral("x"), false);
    TxUtilisateurs::PoserGroupe(paul, g);
    TxGroupes::PoserOptionsFines(g, false, 12.5);
    EXPECT_EQ(Texte(QStringLiteral("SELECT CAST(REMISE_MAX AS VARCHAR(20)) FROM GROUPES WHERE ID_GROUPE = ?"), {g}), QStringLiteral("12.50"));
    EXPECT_EQ(DernierDetail(QStringLiteral("GROUPES")), QStringLiteral("Prix d'achat caches ; remise max 12,5 %"));
    TxOptionsFines o = TxUtilisateurs::LireOptionsFines(paul);
    EXPECT_FALSE(o.VoitPrixAchat);
    EXPECT_DOUBLE_EQ(o.RemiseMax, 12.5);

    // On an account, -1 means "as the group", separately for each option: the price becomes
    // visible through the account while the limit stays at the group's 12.5. The next call does
    // the reverse, with hidden prices from the group and a limit of 7.
    TxUtilisateurs::PoserOptionsFines(paul, 1, -1);
    EXPECT_EQ(DernierDetail(QStringLiteral("UTILISATEURS")), QStringLiteral("Prix d'achat visibles ; remise max : comme le groupe"));
    o = TxUtilisateurs::LireOptionsFines(paul);
    EXPECT_TRUE(o.VoitPrixAchat);
    EXPECT_DOUBLE_EQ(o.RemiseMax, 12.5);
    TxUtilisateurs::PoserOptionsFines(paul, -1, 7);
    EXPECT_EQ(DernierDetail(QStringLiteral("UTILISATEURS")), QStringLiteral("Prix d'achat comme le groupe ; remise max 7 %"));
    o = TxUtilisateurs::LireOptionsFines(paul);
    EXPECT_FALSE(o.VoitPrixAchat);
    EXPECT_DOUBLE_EQ(o.RemiseMax, 7);
    // Lire gives the account's raw settings, where -1 remains, while LireOptionsFines gives the
    // values resolved with the group.
    TxFicheUtilisateur f = TxUtilisateurs::Lire(paul);
    EXPECT_EQ(f.VoitPrixAchat, -1);
    EXPECT_DOUBLE_EQ(f.RemiseMax, 7);

    // Without a group or own settings, prices are visible and -1 means no limit. Reading an
    // unknown account gives the same values and no refusal, unlike the writes at the end.
    o = TxUtilisateurs::LireOptionsFines(seul);
    EXPECT_TRUE(o.VoitPrixAchat);
    EXPECT_EQ(o.RemiseMax, -1);
    o = TxUtilisateurs::LireOptionsFines(4711);
    EXPECT_TRUE(o.VoitPrixAchat);
    EXPECT_EQ(o.RemiseMax, -1);
    // On a group a negative limit means none, there being nothing above it to follow.
    TxGroupes::PoserOptionsFines(g, true, -3);
    EXPECT_EQ(DernierDetail(QStringLiteral("GROUPES")), QStringLiteral("Prix d'achat visibles ; remise max : sans limite"));
    EXPECT_EQ(MessageDe_([&] { TxGroupes::PoserOptionsFines(4711, true, 1); }), QStringLiteral("Ce groupe n'existe plus."));
    EXPECT_EQ(MessageDe_([&] { TxUtilisateurs::PoserOptionsFines(4711, 1, 1); }), QStringLiteral("Ce compte n'existe plus."));
}

TEST_F(Groupes, RefusSansAdministrateurActif)
{
    const int32_t paul = CompteDeTest(QStringLiteral("PAUL"), QStringLiteral("x"), false);
    // The fixture's administrator must leave first, or the calls below would run with his rights.
    Session().Fermer();
    OuvrirSessionDe(paul);
    // The exception's type is checked here, as MessageDe_ gives only its text. The final count
    // shows that the group was refused before being written.
    EXPECT_THROW(TxGroupes::Creer(QStringLiteral("X"), QString()), EZovDroitRefuse);
    EXPECT_THROW(TxUtilisateurs::EnregistrerDroits(paul, {{QStringLiteral("VENTES"), {dVoir}}}), EZovDroitRefuse);
    EXPECT_EQ(Entier(QStringLiteral("SELECT COUNT(*) FROM GROUPES")), 0);
}

} // namespace
