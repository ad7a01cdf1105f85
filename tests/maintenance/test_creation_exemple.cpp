// Sample dossiers built whole: a new dossier from the model, flagged, with
// two accounts whose passwords are drawn once, filled from the set "rivura".
#include "core/Session.h"
#include "core/Utilisateurs.h"
#include "data/documents/TvaPiece.h"
#include "data/payments/AppuisPaiements.h"
#include "data/vehicles/VO.h"
#include "data/vehicles/VOPieces.h"
#include "maintenance/CreationExemple.h"
#include "maintenance/JeuExemple.h"
#include "tests/maintenance/RacineDeTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace zov;
using namespace zov::test;

namespace {

// These tests build whole sample dossiers through TxExemple::CreerDossier in a root of their own,
// then inspect the result by SQL, by the folders on disk and by the lines the build logs. The
// hooks and the builder are installed globally before each test and must be in place before any
// creation. The full build reads the real set of examples, while the others point the set folder
// at the test root and write tiny sets there. A build leaves the shared connection closed, so a
// test opens it itself before querying.
class CreationExemple : public ::testing::Test {
protected:
    void SetUp() override
    {
        TxPiecesVente::InstallerAppuisTotaux();
        InstallerFiltreParcVO();
        InstallerAppuisPaiements();
        InstallerCrochetsVO();
        TxCreationExemple::Installer();
        // Creation starts from a copy of the packaged model, so the model has to be at the
        // configured path first.
        QFile::copy(BaseDeTest::Modele(), FRacine.Config().ModelePaquet());
        TxJeuExemple::DefinirDossierJeux(QString::fromLocal8Bit(qgetenv("ZOV_RACINE")) + QStringLiteral("/exemples"));
    }
    // Whatever was installed globally is withdrawn here, and the connection is closed before
    // FRacine, a member, is destroyed after this method.
    void TearDown() override
    {
        TxJeuExemple::DefinirDossierJeux(QString());
        TxExemple::InstallerConstructeur({});
        RetirerCrochetsVO();
        RetirerAppuisPaiements();
        Connexion().Fermer();
        Session().Fermer();
    }

    // The company name is left empty, and the callback appends each log line to the caller's list,
    // which stays usable even when the build throws.
    TxDossierExemple Creer(const QString& code, const QString& jeu, QStringList& journal)
    {
        return TxExemple::CreerDossier(code, QString(), jeu, [&](const QString& l) { journal << l; });
    }

    // The fallback of -1 is a value no COUNT can give, so a missing result is not mistaken for a
    // true zero.
    static int Compter(const QString& sql) { return Connexion().ScalaireEntier(sql, {}, -1); }

    RacineDeTest FRacine;
};

} // namespace

TEST_F(CreationExemple, DossierRivuraComplet)
{
    QStringList journal;
    TxDossierExemple d;
    // Caught here so that the failure shows the log so far, which tells how far the build got.
    try {
        d = Creer(QStringLiteral("EXEMPLE"), QStringLiteral("rivura"), journal);
    } catch (const Exception& e) {
        FAIL() << e.Message().toStdString() << "\n" << journal.join(u'\n').toStdString();
    }
    // The queries below need a finished dossier, so the test stops here if the closing log line is
    // missing.
    ASSERT_TRUE(journal.contains(QStringLiteral("Dossier d'exemple prêt."))) << journal.join(u'\n').toStdString();
    EXPECT_EQ(d.MotDePasseAdministrateur.size(), 16);
    EXPECT_NE(d.MotDePasseAdministrateur, d.MotDePasseEmploye);
    // No line of the log holds a password.
    for (const QString& l : journal) {
        EXPECT_FALSE(l.contains(d.MotDePasseAdministrateur)) << l.toStdString();
        EXPECT_FALSE(l.contains(d.MotDePasseEmploye)) << l.toStdString();
    }
    EXPECT_TRUE(journal.contains(QStringLiteral("Compte Administrateur créé (mot de passe communiqué à la création)")));
    EXPECT_FALSE(Connexion().EstOuverte());
    // The logo sits in the same folder as the database file.
    EXPECT_TRUE(QFileInfo::exists(QFileInfo(d.Chemin).absolutePath() + QStringLiteral("/logo.png")));

    Connexion().Ouvrir(TxConnexion::ParamsDossier(d.Chemin));
    EXPECT_TRUE(TxExemple::EstExemple());
    EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM SOCIETES WHERE RAISON_SOCIALE = 'Rorade Exemple'")), 1);
    // The password handed back to the caller must really open the account, not merely have the
    // right length.
    EXPECT_GT(TxUtilisateurs::Authentifier(QStringLiteral("Administrateur"), d.MotDePasseAdministrateur).Id, 0);
    // Exactly one row for each code: both a missing code and a doubled one fail.
    for (const char* code : {"EXO", "N20", "I10", "R55"})
        EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TVA WHERE CODE = ?"), {QString::fromLatin1(code)}, 0), 1)
            << code;

    // Every capped kind stays within 30 rows.
    EXPECT_LE(Compter(QStringLiteral("SELECT COUNT(*) FROM ARTICLES")), 30);
    EXPECT_LE(Compter(QStringLiteral("SELECT COUNT(*) FROM VEHICULES")), 30);
    // The cap applies to each type, not to the table: two types of 30 rows make 60 rows in TIERS
    // and still pass.
    EXPECT_LE(Compter(QStringLiteral("SELECT MAX(N) FROM (SELECT COUNT(*) AS N FROM TIERS GROUP BY TYPE_TIERS)")), 30);
    EXPECT_LE(Compter(QStringLiteral("SELECT MAX(N) FROM (SELECT COUNT(*) AS N FROM PIECES_VENTE GROUP BY TYPE_PIECE)")), 30);
    // Lower bounds, because an empty dossier would satisfy the caps above.
    EXPECT_GE(Compter(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE TYPE_TIERS = 'CLIENT'")), 20);
    EXPECT_GE(Compter(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS")), 5);

    // The private persons are private: not companies subject to VAT with a
    // SIRET scheme, and every civility is one of the list's codes.
    EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM TIERS T JOIN TIERS_CLIENT C ON C.ID_TIERS = T.ID_TIERS "
                                     "WHERE C.FAMILLE = 'PART'")),
              14);
    EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM TIERS T JOIN TIERS_CLIENT C ON C.ID_TIERS = T.ID_TIERS "
                                     "WHERE C.FAMILLE = 'PART' AND T.STATUT = 'PARTICULIER' AND T.TYPE_IDENTIFIANT = 7 "
                                     "AND T.ASSUJETTI_TVA IS FALSE")),
              14);
    EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM TIERS_CLIENT C JOIN TIERS T ON T.ID_TIERS = C.ID_TIERS "
                                     "WHERE C.FAMILLE <> 'PART' AND T.STATUT = 'PARTICULIER'")),
              0);
    // A null civility is allowed; only a filled one must exist in the list.
    EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM TIERS_ADRESSES A WHERE A.CIVILITE IS NOT NULL "
                                     "AND NOT EXISTS (SELECT 1 FROM CIVILITES C WHERE C.CODE = A.CIVILITE)")),
              0);
    EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM TIERS_CONTACTS A WHERE A.CIVILITE IS NOT NULL "
                                     "AND NOT EXISTS (SELECT 1 FROM CIVILITES C WHERE C.CODE = A.CIVILITE)")),
              0);
    // Makes sure civilities are actually filled, since the two zero counts above would also hold
    // if every one were null.
    EXPECT_GE(Compter(QStringLiteral("SELECT COUNT(*) FROM TIERS_ADRESSES WHERE CIVILITE = 'MME'")), 1);

    // Each validated invoice's instalments add up to its net.
    EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE P WHERE P.TYPE_PIECE = 'FACCLI' AND P.NUMERO IS NOT NULL "
                                     "AND P.NET_A_PAYER <> (SELECT COALESCE(SUM(E.MONTANT), 0) FROM PIECES_VENTE_ECHEANCES E WHERE E.ID_PIECE = P.ID_PIECE)")),
              0);
    EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM SP_VERIFIER_REGLEMENTS_CLIENTS WHERE R_ROMPUE")), 0);
    EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM STOCK WHERE STOCK_PHYSIQUE < 0")), 0);
    // The engine plans with the statistics of the data the build wrote.
    EXPECT_GT(Connexion().ScalaireReel(QStringLiteral("SELECT RDB$STATISTICS FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'PK_TIERS'"), {}, 0),
              0.0);
    // The shared connection is released before the next build.
    Connexion().Fermer();
    d.Effacer();
    EXPECT_TRUE(d.MotDePasseAdministrateur.isEmpty());

    // A second build draws other passwords.
    QStringList autre;
    TxDossierExemple e = Creer(QStringLiteral("EXEMPLE2"), QStringLiteral("rivura"), autre);
    EXPECT_NE(e.MotDePasseAdministrateur, d.MotDePasseAdministrateur);
}

TEST_F(CreationExemple, NomsParDefautEtCodePris)
{
    QStringList journal;
    TxJeuExemple::DefinirDossierJeux(FRacine.Racine());
    ConfigDeTest::EcrireTexte(FRacine.Racine() + QStringLiteral("vide.json"), QStringLiteral("{}"));
    // A name made only of blanks is treated as no name, and the default "Société Exemple" is used.
    TxDossierExemple d = TxExemple::CreerDossier(QStringLiteral("AUTRE"), QStringLiteral("   "), QStringLiteral("vide"),
                                                 [&](const QString& l) { journal << l; });
    EXPECT_TRUE(journal.contains(QStringLiteral("Société AUTRE : Société Exemple"))) << journal.join(u'\n').toStdString();
    try {
        TxExemple::CreerDossier(QStringLiteral("AUTRE"), QString(), QStringLiteral("vide"));
        // Reached only if the second creation under the same code did not throw.
        ADD_FAILURE();
    } catch (const EZov& e) {
        EXPECT_FALSE(e.Message().isEmpty());
    }
}

// The sample is built in a hidden folder and moved under its code at the
// end: while it is built, after a failure, or after a run that was killed,
// no dossier of that code exists, nor any folder listed as a dossier.
TEST_F(CreationExemple, ConstruitACotePuisMisEnPlace)
{
    TxJeuExemple::DefinirDossierJeux(FRacine.Racine());
    ConfigDeTest::EcrireTexte(FRacine.Racine() + QStringLiteral("vide.json"), QStringLiteral("{}"));
    // Invalid JSON makes the build fail while reading the set, a step that comes after the
    // accounts are created.
    ConfigDeTest::EcrireTexte(FRacine.Racine() + QStringLiteral("casse.json"), QStringLiteral("{ pas du json"));
    const QString place = FRacine.Racine() + QStringLiteral("DEMO3");
    // Reads the list afresh at each call, so it can be compared before, during and after a build.
    const auto codes = [] {
        QStringList r;
        for (const TxDossier& d : TxConnexion::Dossiers())
            r << d.Code;
        return r;
    };
    const QStringList avant = codes();

    // The set fails after the accounts were made: nothing stays.
    QStringList journal;
    // Starts true and is combined with &&, so one bad sighting at any log line turns it false for
    // good.
    bool vuPendant = true;
    EXPECT_THROW(TxExemple::CreerDossier(QStringLiteral("DEMO3"), QString(), QStringLiteral("casse"),
                                         [&](const QString& l) {
                                             journal << l;
                                             vuPendant = vuPendant && !QFileInfo::exists(place) && !codes().contains("DEMO3");
                                         }),
                 std::exception);
    EXPECT_TRUE(vuPendant);
    // Proves that the callback ran and that the failure came late enough for there to be something
    // to clean up.
    EXPECT_TRUE(journal.contains(QStringLiteral("Compte Administrateur créé (mot de passe communiqué à la création)")))
        << journal.join(u'\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(place));
    EXPECT_EQ(codes(), avant);
    // Names starting with a dot are hidden on this platform; without the Hidden flag the list
    // would be empty whatever was left.
    const QStringList caches = QDir(FRacine.Racine()).entryList({QStringLiteral(".*en-creation")}, QDir::Dirs | QDir::Hidden);
    EXPECT_TRUE(caches.isEmpty()) << caches.join(u' ').toStdString();

    // What a killed run left is not a dossier, and goes at the next run.
    const QString reste = FRacine.Racine() + QStringLiteral(".DEMO3.en-creation");
    ASSERT_TRUE(QDir().mkpath(reste));
    // The remains hold a real database named after the code, so only the folder's name can keep it
    // out of the list.
    QFile::copy(BaseDeTest::Modele(), reste + QStringLiteral("/DEMO3.FDB"));
    EXPECT_EQ(codes(), avant);
    vuPendant = true;
    TxDossierExemple d = TxExemple::CreerDossier(QStringLiteral("DEMO3"), QString(), QStringLiteral("vide"),
                                                 [&](const QString& l) {
                                                     // Said once the dossier is in place.
                                                     if (l != QStringLiteral("Dossier d'exemple prêt."))
                                                         vuPendant = vuPendant && !QFileInfo::exists(place);
                                                 });
    EXPECT_TRUE(vuPendant);
    EXPECT_FALSE(QFileInfo::exists(reste));
    EXPECT_EQ(d.Chemin, place + QStringLiteral("/DEMO3.FDB"));
    EXPECT_TRUE(codes().contains("DEMO3"));
    bool exemple = false;
    QString nom, base;
    // The marker gives the database as a bare file name, without its folder. The flag starts
    // false, so true can only come from the file.
    ASSERT_TRUE(TxConnexion::LireMarqueurExemple(place, nom, base, exemple));
    EXPECT_TRUE(exemple);
    EXPECT_EQ(base, "DEMO3.FDB");
    Connexion().Ouvrir(TxConnexion::ParamsDossier(d.Chemin));
    EXPECT_GT(TxUtilisateurs::Authentifier(QStringLiteral("Administrateur"), d.MotDePasseAdministrateur).Id, 0);
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT CODE FROM SOCIETES"), {}, QString()), "DEMO3");
}

// What a killed run of any code left goes at the start of any sample; the
// folder of a build still running (its lock held) stays, and a second build
// of its code is refused. A running build holds its own folder's lock.
TEST_F(CreationExemple, LesRestesDesConstructionsMortesPartentAuDemarrage)
{
    TxJeuExemple::DefinirDossierJeux(FRacine.Racine());
    ConfigDeTest::EcrireTexte(FRacine.Racine() + QStringLiteral("vide.json"), QStringLiteral("{}"));
    const QString mort = FRacine.Racine() + QStringLiteral(".ANCIEN.en-creation");
    const QString vivant = FRacine.Racine() + QStringLiteral(".VIVANT.en-creation");
    ASSERT_TRUE(QDir().mkpath(mort));
    ConfigDeTest::EcrireTexte(mort + QStringLiteral("/ANCIEN.FDB"), QStringLiteral("reste"));
    ASSERT_TRUE(QDir().mkpath(vivant));
    // Another program building VIVANT holds its folder.
    const int tenu = ::open(QFile::encodeName(vivant).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(tenu, 0);
    // LOCK_NB makes the call fail at once instead of blocking the test.
    ASSERT_EQ(::flock(tenu, LOCK_EX | LOCK_NB), 0);

    bool tenuPendant = false;
    // At each log line the callback tries to lock the building folder through a descriptor of its
    // own; being refused shows that the build holds it. Once the folder has been moved to its
    // final name the open fails and the last observation stands.
    TxDossierExemple d = TxExemple::CreerDossier(QStringLiteral("NEUF"), QString(), QStringLiteral("vide"), [&](const QString&) {
        const int fd = ::open(QFile::encodeName(FRacine.Racine() + QStringLiteral(".NEUF.en-creation")).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            tenuPendant = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
            ::close(fd);
        }
    });
    d.Effacer();
    EXPECT_TRUE(tenuPendant);
    // ANCIEN is not the code being built, so the cleaning covers the remains of other codes; the
    // lock is what separates them from VIVANT.
    EXPECT_FALSE(QFileInfo::exists(mort));
    EXPECT_TRUE(QFileInfo(vivant).isDir());
    EXPECT_TRUE(QFileInfo(FRacine.Racine() + QStringLiteral("NEUF")).isDir());

    QString refus;
    try {
        TxExemple::CreerDossier(QStringLiteral("VIVANT"), QString(), QStringLiteral("vide"));
    } catch (const EZov& e) {
        refus = e.Message();
    }
    EXPECT_EQ(refus, QStringLiteral("Le dossier VIVANT est déjà en création par un autre programme."));
    // The refused build must not take away the folder it collided with.
    EXPECT_TRUE(QFileInfo(vivant).isDir());
    ::close(tenu);
    // Once its builder is gone, the next start of any sample takes it away.
    d = TxExemple::CreerDossier(QStringLiteral("NEUF2"), QString(), QStringLiteral("vide"));
    d.Effacer();
    EXPECT_FALSE(QFileInfo::exists(vivant));
}

// A model without some of the software's rows: the sample is refused before
// any account or sample row, the missing rows named.
TEST_F(CreationExemple, ModeleSansLignesDuLogicielRefuse)
{
    // The connection parameters of a test base are reused with the path changed, so the deletions
    // touch the copy in this root and not the shared model.
    TxParamsConnexion modele = BaseDeTest().Params();
    modele.Chemin = FRacine.Config().ModelePaquet();
    Connexion().Ouvrir(modele);
    Connexion().DansTransaction([] {
        for (const char* sql : {"DELETE FROM CATEGORIES_VENTE WHERE CODE = 'UE'", "DELETE FROM TVA WHERE CODE IN ('LIC', 'P21')",
                                "DELETE FROM ETATS_SUIVI WHERE CODE = 'ANNULE'"})
            Connexion().Executer(QString::fromLatin1(sql));
    });
    // Closed before the build, which copies this file and uses the same connection.
    Connexion().Fermer();

    QStringList journal;
    // Stays empty if nothing is thrown, and the comparison below then fails.
    QString refus;
    try {
        Creer(QStringLiteral("SANSREF"), QStringLiteral("rivura"), journal);
    } catch (const EZov& e) {
        refus = e.Message();
    }
    // The missing codes are named by kind, and within a kind in the check's own order: P21 comes
    // before LIC although the deletion lists LIC first.
    EXPECT_EQ(refus, u"Le dossier n'a pas les lignes de référence du logiciel (codes de TVA P21, LIC ; catégories de vente UE ; "
                     u"état de suivi ANNULE) : mettez-le à niveau avant d'y poser un jeu d'exemple.");
    // Account creation logs a line starting with "Compte", so its absence shows that the refusal
    // came earlier.
    EXPECT_FALSE(journal.join(u'|').contains(QStringLiteral("Compte"))) << journal.join(u'\n').toStdString();
}
