/*
 * Checks the limits put on a sample dossier: the cap of 30 rows of a kind, the forbidden actions,
 * the sign-in hint and the choice of a free dossier code. Most tests fill the embedded test base,
 * call MarquerEtRouvrir to write the flag in SOCIETES and reopen the connection, then question
 * TxExemple. Refus turns the cap check into a string, empty when one more row would be accepted.
 * The flag is cached per opening, so a test that changes it by SQL must close and reopen before
 * asking.
 */
#include "core/Exemple.h"
#include "core/Langue.h"
#include "core/Utilisateurs.h"
#include "tests/core/ConfigDeTest.h"
#include "core/TacheFond.h"
#include "tests/support/Attente.h"
#include "tests/support/BaseDeTest.h"

#include <QDir>

using namespace zov;

namespace {

class Exemple : public zov::test::TestBaseEmbarquee {
protected:
    // Codes run T0, T1, ... from FSuivant, which is not reset between calls, so one test can add
    // several batches without repeating a code.
    void Clients(int n, const char* type = "CLIENT")
    {
        Connexion().DansTransaction([&] {
            for (int i = 0; i < n; ++i)
                Connexion().Executer(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES (?, ?)"),
                                     {QStringLiteral("T%1").arg(FSuivant++), QString::fromLatin1(type)});
        });
    }
    // The flag is read once per opening of the dossier.
    void MarquerEtRouvrir(const char* valeur)
    {
        // valeur is pasted into the statement as an SQL literal, so it must be a word such as
        // TRUE, FALSE or NULL. The transaction commits before the connection closes, so the
        // reopened one sees the row.
        Connexion().DansTransaction([&] {
            Connexion().Executer(QStringLiteral("INSERT INTO SOCIETES (CODE, EXEMPLE) VALUES ('EX', %1)").arg(QLatin1String(valeur)));
        });
        Connexion().Fermer();
        Connexion().Ouvrir(FBase->Params());
    }
    // Only EZov is turned into text; another exception goes through and fails the test.
    static QString Refus(const char* condition, const QVariantList& p = {})
    {
        try {
            TxExemple::ExigerPlafond(QStringLiteral("TIERS"), QString::fromLatin1(condition), Traduire(QStringLiteral("tiers de ce type")), p);
        } catch (const EZov& e) {
            return e.Message();
        }
        return QString();
    }
    int FSuivant = 0;
};

TEST_F(Exemple, TrenteTiersDUnTypeAuPlus)
{
    MarquerEtRouvrir("TRUE");
    ASSERT_TRUE(TxExemple::EstExemple());
    // 29 clients and 35 suppliers make 64 rows, yet the condition counts the 29 clients alone, so
    // a thirtieth is still accepted.
    Clients(29);
    Clients(35, "FOURNISSEUR");
    EXPECT_EQ(Refus("TYPE_TIERS = 'CLIENT'"), QString());
    // With 30 clients stored the check refuses the next one. It therefore belongs before the
    // insert, not after it.
    Clients(1);
    EXPECT_EQ(Refus("TYPE_TIERS = 'CLIENT'"),
              u"Dossier d'exemple : 30 tiers de ce type au plus. Créez votre propre dossier pour aller plus loin.");
    EXPECT_EQ(Refus("TYPE_TIERS = ?", {QStringLiteral("CLIENT")}), Refus("TYPE_TIERS = 'CLIENT'"));
    EXPECT_EQ(Refus("TYPE_TIERS = ?", {QStringLiteral("TRANSPORTEUR")}), QString());
    EXPECT_FALSE(Refus("1 = 1").isEmpty());
    // The table name is never more than a name.
    EXPECT_THROW(TxExemple::ExigerPlafond(QStringLiteral("TIERS; DELETE FROM TIERS"), QStringLiteral("1 = 1"), QStringLiteral("x")), EZov);
    // 29 + 35 + 1 = 65: the DELETE hidden in the table name did not run.
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TIERS"), {}, 0), 65);
}

// Two saves at once never pass the cap: while one holds the last place in
// its transaction, the other (its own connection, as another process has)
// is refused; once the first is committed, the cap itself refuses.
TEST_F(Exemple, DeuxEnregistrementsALaFoisNeDepassentPasLePlafond)
{
    MarquerEtRouvrir("TRUE");
    Clients(29);
    TxExemple::DefinirAttentePlafond(200);
    // The other save: the check and its row, in a transaction of its own.
    const auto autre = [](const char* code) {
        // The shared pointer keeps the string alive for the callback even if the wait below gives
        // up first. The starting text means "not finished", because an empty string already means
        // that the save succeeded.
        auto fin = std::make_shared<QString>(QStringLiteral("<en cours>"));
        const QString c = QString::fromLatin1(code);
        TxTacheFond::Lancer(
            [c] {
                // Check and insert share one transaction, so the place granted by the check is
                // still held when the row goes in.
                ConnexionCourante().DansTransaction([&] {
                    TxExemple::ExigerPlafond(QStringLiteral("TIERS"), QStringLiteral("TYPE_TIERS = 'CLIENT'"),
                                             Traduire(QStringLiteral("tiers de ce type")));
                    ConnexionCourante().Executer(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES (?, 'CLIENT')"), {c});
                });
            },
            [fin](const QString& erreur) { *fin = erreur; });
        EXPECT_TRUE(zov::test::Attendre([&] { return *fin != QStringLiteral("<en cours>"); }));
        return *fin;
    };
    Connexion().DansTransaction([&] {
        EXPECT_EQ(Refus("TYPE_TIERS = 'CLIENT'"), QString());
        Connexion().Executer(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('T-PREMIER', 'CLIENT')"));
        // Called while the outer transaction is still open: 29 rows are committed and the
        // thirtieth is pending. The refusal speaks of another workstation, not of the cap.
        EXPECT_EQ(autre("T-SECOND"), u"Un autre poste enregistre dans ce dossier d'exemple : réessayez.");
    });
    // T-PREMIER is committed by now, so the count is 30 and the message becomes that of the cap.
    EXPECT_EQ(autre("T-TROISIEME"),
              u"Dossier d'exemple : 30 tiers de ce type au plus. Créez votre propre dossier pour aller plus loin.");
    TxExemple::DefinirAttentePlafond(-1);
    // 29 rows plus T-PREMIER; neither T-SECOND nor T-TROISIEME left one behind.
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE TYPE_TIERS = 'CLIENT'"), {}, 0), 30);
}

TEST_F(Exemple, UnDossierOrdinaireNeCompteRien)
{
    // A NULL flag means an ordinary dossier; 31 clients, one above the cap, are then accepted.
    MarquerEtRouvrir("NULL");
    Clients(31);
    EXPECT_FALSE(TxExemple::EstExemple());
    EXPECT_EQ(Refus("TYPE_TIERS = 'CLIENT'"), QString());
    // In an ordinary dossier the check returns before it looks at the table name, so even a
    // malformed one does not throw.
    EXPECT_NO_THROW(TxExemple::ExigerPlafond(QStringLiteral("nul part; --"), QStringLiteral("x"), QStringLiteral("x")));
    EXPECT_NO_THROW(TxExemple::InterdireSiExemple(QStringLiteral("refus")));
    // With the connection closed the answer is "not a sample", without an exception.
    Connexion().Fermer();
    EXPECT_FALSE(TxExemple::EstExemple());
    EXPECT_NO_THROW(TxExemple::InterdireSiExemple(QStringLiteral("refus")));
}

TEST_F(Exemple, UnDossierDExempleRefuseCeQuOnLuiInterdit)
{
    MarquerEtRouvrir("TRUE");
    // The message goes out as the caller gave it, not translated again.
    const QString message = QStringLiteral("Dossier d'exemple : aucun courriel ne part.");
    try {
        TxExemple::InterdireSiExemple(message);
        // Without this line the test would pass when nothing is thrown.
        ADD_FAILURE() << "pas de refus";
    } catch (const EZov& e) {
        EXPECT_EQ(e.Message(), message);
    }
}

TEST_F(Exemple, MarquerSeLitAussitot)
{
    MarquerEtRouvrir("FALSE");
    EXPECT_FALSE(TxExemple::EstExemple());
    TxExemple::Marquer(true);
    // Same opening: the cached answer is read again.
    EXPECT_TRUE(TxExemple::EstExemple());
    TxExemple::Marquer(false);
    EXPECT_FALSE(TxExemple::EstExemple());
}

TEST_F(Exemple, SansConstructeurLeDossierDExempleEstRefuse)
{
    // An empty constructor is installed, and CreerDossier must throw instead of calling it.
    TxExemple::InstallerConstructeur({});
    EXPECT_THROW(TxExemple::CreerDossier(QStringLiteral("EXEMPLE"), QString(), QStringLiteral("rivura")), EZov);
    TxDossierExemple d{QStringLiteral("x"), QStringLiteral("secret"), QStringLiteral("autre")};
    d.Effacer();
    EXPECT_TRUE(d.MotDePasseAdministrateur.isEmpty());
    EXPECT_TRUE(d.MotDePasseEmploye.isEmpty());
}

// The hint and the must-change exemption hold for "Administrateur" of a
// sample dossier only, and only while its first password stands.
TEST_F(Exemple, LAdministrateurDExempleGardeSonPremierMotDePasse)
{
    const int32_t admin = TxUtilisateurs::Creer(QStringLiteral("Administrateur"), QStringLiteral("Administrateur"), {},
                                                QStringLiteral("premier-mot-1"), true, true);
    const int32_t autre = TxUtilisateurs::Creer(QStringLiteral("compta"), QStringLiteral("Compta"), {},
                                                QStringLiteral("premier-mot-2"), false, true);
    MarquerEtRouvrir("NULL");
    EXPECT_TRUE(TxExemple::DoitChangerMotDePasse(admin));
    EXPECT_EQ(TxExemple::IndiceConnexion(), QString());
    // MarquerEtRouvrir has already inserted the SOCIETES row with code EX, so the flag is changed
    // by an UPDATE, followed by the same close and reopen.
    Connexion().DansTransaction([] { Connexion().Executer(QStringLiteral("UPDATE SOCIETES SET EXEMPLE = TRUE")); });
    Connexion().Fermer();
    Connexion().Ouvrir(FBase->Params());
    EXPECT_FALSE(TxExemple::DoitChangerMotDePasse(admin));
    EXPECT_TRUE(TxExemple::DoitChangerMotDePasse(autre));
    EXPECT_EQ(TxExemple::IndiceConnexion(),
              u"Dossier d'exemple : entrez avec Administrateur et le mot de passe donné à sa création.");
    TxUtilisateurs::Authentifier(QStringLiteral("Administrateur"), QStringLiteral("premier-mot-1"));
    TxUtilisateurs::ChangerMotDePasse(admin, QStringLiteral("le-sien-a-lui"));
    // The hint goes away as soon as the first password is replaced, with no reopening in between.
    EXPECT_EQ(TxExemple::IndiceConnexion(), QString());
}

// A locked account of a sample dossier is told its own remedy, not pointed
// at the administrator's account: wait, or be unlocked by an administrator;
// the administrator locked himself, with nobody to unlock him, only waits.
TEST_F(Exemple, UnCompteVerrouilleApprendSonPropreRemede)
{
    TxUtilisateurs::Creer(QStringLiteral("Administrateur"), QStringLiteral("Administrateur"), {}, QStringLiteral("premier-mot-1"),
                          true, true);
    TxUtilisateurs::Creer(QStringLiteral("employe"), QStringLiteral("Employé"), {}, QStringLiteral("premier-mot-2"), false, false);
    MarquerEtRouvrir("TRUE");
    const QString indice = QStringLiteral("Dossier d'exemple : entrez avec Administrateur et le mot de passe donné à sa création.");
    EXPECT_EQ(TxExemple::IndiceConnexion(QStringLiteral("employe")), indice);
    // Exactly EchecsAvantVerrou wrong passwords lock the account; each attempt throws as well.
    for (int i = 0; i < TxUtilisateurs::EchecsAvantVerrou; ++i)
        EXPECT_THROW(TxUtilisateurs::Authentifier(QStringLiteral("employe"), QStringLiteral("faux")), EZov);
    // The expected time is read from the locked row, not worked out from the clock. Padding to two
    // digits turns 9 h 5 into 09:05.
    const QString fin = Connexion().ScalaireChaine(
        QStringLiteral("SELECT LPAD(EXTRACT(HOUR FROM VERROU_JUSQUA), 2, '0') || ':' || LPAD(EXTRACT(MINUTE FROM VERROU_JUSQUA), 2, "
                       "'0') FROM UTILISATEURS WHERE CODE = 'employe'"),
        {}, {});
    // The blanks around the code are ignored, and the message shows it trimmed.
    EXPECT_EQ(TxExemple::IndiceConnexion(QStringLiteral(" employe ")),
              QStringLiteral("Dossier d'exemple : le compte employe se rouvre seul à %1 ; un administrateur peut aussi le "
                             "déverrouiller tout de suite (Administration ▸ Utilisateurs et droits).")
                  .arg(fin));
    // Another account is not concerned; without a code, the hint as before.
    EXPECT_EQ(TxExemple::IndiceConnexion(QStringLiteral("Administrateur")), indice);
    EXPECT_EQ(TxExemple::IndiceConnexion(), indice);
    for (int i = 0; i < TxUtilisateurs::EchecsAvantVerrou; ++i)
        EXPECT_THROW(TxUtilisateurs::Authentifier(QStringLiteral("Administrateur"), QStringLiteral("faux")), EZov);
    EXPECT_TRUE(TxExemple::IndiceConnexion(QStringLiteral("Administrateur"))
                    .startsWith(QStringLiteral("Dossier d'exemple : le compte Administrateur se rouvre seul à ")));
    // The administrator is told only to wait; the employee's message also names an administrator
    // who can unlock at once.
    EXPECT_TRUE(TxExemple::IndiceConnexion(QStringLiteral("Administrateur")).endsWith(QStringLiteral(", avec son mot de passe.")));
}

TEST(ExempleCode, LePremierCodeLibreSousLaRacine)
{
    test::ConfigDeTest config;
    const QString racine = config.Libre() + QStringLiteral("/donnees");
    ASSERT_TRUE(QDir().mkpath(racine));
    // The configuration points the local data root at the temporary folder, where CodeLibre looks
    // for folders already there.
    test::ConfigDeTest::EcrireTexte(config.ConfigCommune(), QStringLiteral("[Donnees]\nLocal=%1\n").arg(racine));
    EXPECT_EQ(TxExemple::CodeLibre(QStringLiteral("EXEMPLE")), QStringLiteral("EXEMPLE"));
    ASSERT_TRUE(QDir(racine).mkdir(QStringLiteral("EXEMPLE")));
    ASSERT_TRUE(QDir(racine).mkdir(QStringLiteral("EXEMPLE2")));
    // EXEMPLE and EXEMPLE2 exist, so 3 is the first free number. Numbering starts at 2: EXEMPLE1
    // is free too but is not proposed.
    EXPECT_EQ(TxExemple::CodeLibre(QStringLiteral("EXEMPLE")), QStringLiteral("EXEMPLE3"));
}

} // namespace
