// Upkeep of the open dossier: its description, sweep, validation and index
// statistics, on a copy of the model.
#include "maintenance/Entretien.h"
#include "maintenance/MiseANiveau.h"
#include "data/reference/Villes.h"
#include "tests/maintenance/Lancement.h"
#include "tests/maintenance/RacineDeTest.h"
#include "tests/support/Outils.h"

#include <QProcess>

using namespace zov;
using namespace zov::test;

namespace {

// Runs the upkeep calls of TxEntretien on a dossier made for each test, once per database mode,
// and compares the French text or the count they give back. SetUp creates the dossier and opens it
// on the process-wide Connexion(), which the tests and most of the upkeep calls share, so the
// order of opening and closing matters. The last test stands outside the fixture and checks the
// refusals: no named account for another server, and no open connection.
class Entretien : public ::testing::TestWithParam<ModeBase> {
protected:
    void SetUp() override
    {
        // GTEST_SKIP leaves SetUp here, before FRacine exists. TearDown still runs after a skip,
        // hence its test of FRacine before closing the connection.
        if (GetParam() == ModeBase::Serveur && !ServeurDisponible())
            GTEST_SKIP() << "aucun serveur Firebird de test (ZOV_FB_SERVEUR)";
        FRacine = std::make_unique<RacineDeTest>(GetParam());
        FDossier = FRacine->Creer(QStringLiteral("RIVURA"), QStringLiteral("Garage Rivura"));
        Connexion().Ouvrir(FRacine->Params(FDossier.Chemin));
    }
    void TearDown() override
    {
        // The path is static state that the test of the towns changes; it is cleared here so that
        // it does not carry over into the next test.
        TxVilles::DefinirCheminFichier(QString());
        if (FRacine)
            Connexion().Fermer();
    }
    // Asks for the whole description again at each call, so the answer follows what the database
    // and the files hold at that moment. Code carries the label and Libelle its value; the marker
    // makes a missing label readable in a failure.
    QString Ligne(const QString& libelle)
    {
        for (const TxCodeLibelle& l : TxEntretien::Informations(FDossier))
            if (l.Code == libelle)
                return l.Libelle;
        return QStringLiteral("<absente>");
    }

    std::unique_ptr<RacineDeTest> FRacine;
    TxDossier FDossier;
};

TEST_P(Entretien, DescriptionDeLaBase)
{
    // A second connection held open while Informations reads, so that the count of connections has
    // a known value: two, which the text turns into one workstation.
    auto autre = std::make_unique<TxConnexion>();
    autre->Ouvrir(FRacine->Params(FDossier.Chemin));
    const QVector<TxCodeLibelle> l = TxEntretien::Informations(FDossier);
    QStringList libelles;
    for (const TxCodeLibelle& c : l)
        libelles << c.Code;
    // The order is checked as well as the labels, because the indexes below count in this list:
    // l[7] is the sweep, l[9] the connections.
    EXPECT_EQ(libelles, QStringList({"Dossier", "Base", "Moteur Firebird", "Taille", "Format (ODS)", "Créée le", "Transactions",
                                     "Balayage automatique", "Écritures forcées", "Connexions en cours", "Dernière sauvegarde",
                                     "Scripts de mise à niveau", "Codes postaux"}));
    EXPECT_EQ(l[0].Libelle, u"RIVURA  Garage Rivura");
    EXPECT_EQ(l[2].Libelle, u"3.0.11");
    EXPECT_EQ(l[4].Libelle, u"12.0");
    EXPECT_TRUE(l[3].Libelle.contains(QStringLiteral(" Mo (")) && l[3].Libelle.endsWith(QStringLiteral(" pages de 8192 octets)")))
        << l[3].Libelle.toStdString();
    EXPECT_EQ(l[7].Libelle, u"toutes les 20000 transactions");
    EXPECT_EQ(l[8].Libelle, u"non"); // the tests' model has no forced writes
    // Only the embedded mode pins the whole sentence; on a server just the count of two is
    // compared, not what follows it.
    if (GetParam() == ModeBase::Embarque)
        EXPECT_EQ(l[9].Libelle, u"2, soit 1 poste ; un poste en ouvre deux : la session et l'écoute du direct");
    else
        EXPECT_TRUE(l[9].Libelle.startsWith(QStringLiteral("2, soit "))) << l[9].Libelle.toStdString();
    EXPECT_EQ(l[10].Libelle, u"aucune dans le répertoire des sauvegardes");
    EXPECT_EQ(l[11].Libelle, u"absents à côté du logiciel");
    autre.reset();

    // The sweep interval set to 0 by gfix.
    if (GetParam() == ModeBase::Embarque) {
        // gfix opens the file from another process, so the shared connection is closed first, the
        // second one having gone above. It is reopened afterwards because Ligne reads through it.
        Connexion().Fermer();
        QProcess g;
        SansDescripteursHerites(g);
        g.start(QStringLiteral("gfix"), {QStringLiteral("-h"), QStringLiteral("0"), FDossier.Chemin, QStringLiteral("-user"),
                                          QStringLiteral("SYSDBA")});
        // Both checks are fatal: if gfix does not start or finish within a minute, neither its
        // exit code nor the line read afterwards would mean anything.
        ASSERT_TRUE(g.waitForFinished(60000));
        ASSERT_EQ(g.exitCode(), 0) << g.readAllStandardError().toStdString();
        Connexion().Ouvrir(FRacine->Params(FDossier.Chemin));
        EXPECT_EQ(Ligne(QStringLiteral("Balayage automatique")), u"désactivé");
    }
}

TEST_P(Entretien, LignesDesComptesEtDesVilles)
{
    Connexion().DansTransaction([] {
        Connexion().Executer(
            QStringLiteral("UPDATE OR INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('MAJ.COMPTES_ACHAT', 'corrigees=3; sans_compte_achat=2;autres_classe_7=x') MATCHING (CLE)"));
    });
    // Of the stored pairs only corrigees=3 reaches the line. The second, written with a blank
    // before its key, and the third, whose value is no number, both show as 0.
    EXPECT_EQ(Ligne(QStringLiteral("Comptes d'achat des lignes")),
              u"3 lignes corrigées ; 0 au compte de vente, sans compte d'achat proposé ; 0 autre en classe 7, laissée");
    TxVilles::DefinirCheminFichier(FRacine->Config().Libre() + QStringLiteral("/absent.txt"));
    EXPECT_EQ(Ligne(QStringLiteral("Codes postaux")),
              QStringLiteral("fichier absent (%1/absent.txt) : aucune ville ne se propose à la frappe").arg(FRacine->Config().Libre()));
    const QString villes = FRacine->Config().Libre() + QStringLiteral("/villes.txt");
    // The literal is split after \xBF because a hex escape would otherwise swallow the digits
    // 75001. The byte-order mark, the # row, the blank row and the row of two fields add nothing;
    // the two spellings of 42000 make one pair, so 75001, 42000 and 42100 give 3.
    ConfigDeTest::Ecrire(villes, QByteArray("\xEF\xBB\xBF" "75001;Paris;FR\n# 75002;Paris;FR\n") +
                                     QStringLiteral("42000;Saint-Étienne;FR\n42000;ST ETIENNE;FR;\n42100;Saint-Étienne;FR;La Terrasse\n\ntrop;court\n").toUtf8());
    TxVilles::DefinirCheminFichier(villes);
    // The model ships table VILLES: its rows are counted beside the file's pairs.
    EXPECT_EQ(Ligne(QStringLiteral("Codes postaux")), u"3 couples (code postal, ville) de La Poste ; 0 ville retenue par ce dossier");
    // Normalising trims, removes accents, puts in capitals, turns hyphens and apostrophes into
    // blanks and shortens SAINT to ST. That is what makes the two spellings in the file above
    // equal.
    EXPECT_EQ(TxVilles::Normaliser(QStringLiteral("  Saint-Étienne-du-Rouvray ")), u"ST ETIENNE DU ROUVRAY");
    EXPECT_EQ(TxVilles::Normaliser(QStringLiteral("l'Haÿ-les-Roses")), u"L HAY LES ROSES");
}

TEST_P(Entretien, BalayageVerificationStatistiques)
{
    EXPECT_NO_THROW(TxEntretien::Balayer(FDossier));
    EXPECT_EQ(TxEntretien::Verifier(FDossier).count(QStringLiteral("\r\n")) >= 1, true);
    EXPECT_TRUE(TxEntretien::Verifier(FDossier).contains(QStringLiteral("Validation finished")));
    const int n = Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"), {}, 0);
    // Keeps the next comparison from passing on 0 = 0, since 0 is also the fallback of the scalar
    // query.
    EXPECT_GT(n, 100);
    EXPECT_EQ(TxEntretien::Statistiques(), n);
}

ZOV_INSTANCIER_MODES(Entretien);

TEST(EntretienSansCompte, UnAutreServeurDemandeUnCompte)
{
    RacineDeTest racine;
    const TxDossier d = racine.Creer(QStringLiteral("RIVURA"), QStringLiteral("Garage"));
    Connexion().Ouvrir(racine.Params(d.Chemin));
    TxDossier ailleurs = d;
    // Only the server name differs from the open dossier, and that is enough for both calls to
    // demand an account.
    ailleurs.Serveur = QStringLiteral("serveur-ailleurs");
    const QString compte = QStringLiteral("L'entretien passe par le service Firebird, qui exige un compte nommé : renseignez Utilisateur "
                                          "et MotDePasse dans la section [Base] du fichier de configuration.");
    EXPECT_EQ(Refus([&] { TxEntretien::Balayer(ailleurs); }), compte);
    EXPECT_EQ(Refus([&] { TxEntretien::Verifier(ailleurs); }), compte);
    Connexion().Fermer();
    // Same call on the dossier without the foreign server: the refusal is now about the
    // connection, so Fermer has to come first.
    EXPECT_EQ(Refus([&] { TxEntretien::Verifier(d); }),
              u"La vérification en ligne passe par la connexion ouverte : ouvrez le dossier d'abord.");
}

} // namespace
