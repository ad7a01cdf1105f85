/*
 * Runs backup, restore, sweep and validation through the service calls against a test database,
 * once per base mode. The fixture creates the database and fills the service's connection
 * settings; the tests then act through the service and check the outcome over ordinary
 * connections. Two further checks cover the reading of a validation report, on fixed lines with no
 * database, and the counters telling whether a connection wrote to user tables.
 */
#include "platform/fb/Compteurs.h"
#include "platform/fb/Services.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Sql.h"

#include <QFile>
#include <QFileInfo>

using namespace zov;
using namespace zov::fb;
using zov::test::BaseDeTest;
using zov::test::ModeBase;

namespace {

class Services : public ::testing::TestWithParam<ModeBase> {
protected:
    void SetUp() override
    {
        // A skip in SetUp returns at once and the test's body is not run, so FBase, still null
        // here, is never dereferenced.
        if (GetParam() == ModeBase::Serveur && !zov::test::ServeurDisponible())
            GTEST_SKIP() << "aucun serveur Firebird de test (ZOV_FB_SERVEUR)";
        FBase = std::make_unique<BaseDeTest>(GetParam());
        const TxParamsConnexion c = FBase->Params();
        // In the other modes FService keeps its default values.
        if (GetParam() == ModeBase::Serveur) {
            FService.Hote = c.Serveur;
            FService.Port = c.Port;
            FService.Utilisateur = c.Utilisateur;
            FService.MotDePasse = c.MotDePasse;
        }
    }

    // Connects with the test database's settings, only the path changed in a local copy, so that a
    // restored copy can be opened as well.
    std::unique_ptr<Attachement> Attacher(const QString& chemin) const
    {
        TxParamsConnexion c = FBase->Params();
        c.Chemin = chemin;
        return zov::test::AttacherCommeOutil(VersParametresAttachement(c));
    }

    // Gives the first column of the first row, or -1 when there is no row, which can't be mistaken
    // for a count of 0.
    qint64 Compter(const QString& chemin, const QString& sql) const
    {
        auto att = Attacher(chemin);
        Transaction t(*att);
        Instruction i(t, sql);
        i.Executer();
        const qint64 n = i.Suivante() ? i[0].Entier64() : -1;
        i.Fermer();
        t.Valider();
        return n;
    }

    std::unique_ptr<BaseDeTest> FBase;
    ParametresService FService;
};

TEST_P(Services, SauvegardeRestaurationDansUneNouvelleBase)
{
    {
        // This row is the marker looked for in the restored copy; the block drops the connection
        // before the backup starts.
        auto att = Attacher(FBase->Chemin());
        att->ExecuterImmediat(QStringLiteral("INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('TEST.SERVICE', 'x')"));
    }
    const QString fbk = FBase->Dossier() + QStringLiteral("/TEST.fbk");
    QStringList lignes;
    SauvegarderBase(FService, FBase->Chemin(), fbk, [&](const QString& l) { lignes << l; });
    EXPECT_TRUE(QFileInfo(fbk).size() > 0);
    EXPECT_TRUE(lignes.filter(QStringLiteral("gbak")).size() > 10) << lignes.join(u'\n').toStdString();

    const QString copie = FBase->Dossier() + QStringLiteral("/COPIE.FDB");
    RestaurerBase(FService, fbk, copie);
    EXPECT_EQ(Compter(copie, QStringLiteral("SELECT COUNT(*) FROM PARAMETRES WHERE CLE = 'TEST.SERVICE'")), 1);
    // A restore never replaces a database.
    try {
        RestaurerBase(FService, fbk, copie);
        FAIL() << "une base existante a été remplacée";
    } catch (const EBase& e) {
        EXPECT_FALSE(e.Message().isEmpty());
    }
    // The refused restore must also leave the copy as it was, marker included.
    EXPECT_EQ(Compter(copie, QStringLiteral("SELECT COUNT(*) FROM PARAMETRES WHERE CLE = 'TEST.SERVICE'")), 1);
}

TEST_P(Services, ErreurDuServiceLevee)
{
    const QString faux = FBase->Dossier() + QStringLiteral("/faux.fbk");
    {
        // The block closes the file, so its bytes are on disk before the restore reads them.
        QFile f(faux);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'z'));
    }
    const QString cible = FBase->Dossier() + QStringLiteral("/RATEE.FDB");
    EXPECT_THROW(RestaurerBase(FService, faux, cible), EBase);
    // The folder exists, so only the source database is missing.
    EXPECT_THROW(SauvegarderBase(FService, FBase->Dossier() + QStringLiteral("/ABSENTE.FDB"),
                                 FBase->Dossier() + QStringLiteral("/x.fbk")),
                 EBase);
}

TEST_P(Services, BalayageEtValidation)
{
    auto att = Attacher(FBase->Chemin()); // both run while a connection is open
    EXPECT_NO_THROW(BalayerBase(FService, FBase->Chemin()));
    const QStringList l = ValiderBase(FService, FBase->Chemin(), 10);
    EXPECT_FALSE(l.filter(QStringLiteral("Validation finished")).isEmpty()) << l.join(u'\n').toStdString();
    // Checks the raw lines apart from LireBilanValidation, whose own verdict comes next.
    for (const QString& s : l)
        EXPECT_FALSE(s.contains(QStringLiteral("error"), Qt::CaseInsensitive)) << s.toStdString();
    EXPECT_FALSE(LireBilanValidation(l).Abimee()) << l.join(u'\n').toStdString();
}

// A report's findings: its errors counted, its warnings not, and a run the
// engine stopped inside a table, « Validation finished » all the same.
TEST(BilanValidation, ErreursEtArret)
{
    const QStringList sain = {QStringLiteral("19:32:56.61 Validation started"), QStringLiteral(" "),
                              QStringLiteral("19:32:56.61 Relation 128 (CATALOGUE_AUDIT)"),
                              QStringLiteral("19:32:56.61   process pointer page    0 of    1"),
                              QStringLiteral("19:32:56.61 Index 1 (PK_CATALOGUE_AUDIT)"),
                              QStringLiteral("19:32:56.61 Relation 128 (CATALOGUE_AUDIT) is ok"),
                              QStringLiteral("19:32:56.65 Validation finished")};
    EXPECT_FALSE(LireBilanValidation(sain).Abimee());
    QStringList index = sain;
    // Each insertion shifts the rest: « is ok » moves from 5 to 6, then to 7, where the line with
    // the error total replaces it. The table is thus closed, and its total must not be counted as
    // a second error.
    index.insert(5, QStringLiteral("19:32:56.82 Error: Index 2 is corrupt on page 396 level 30 at offset 0. File: validation.cpp"));
    index.insert(6, QStringLiteral("19:32:56.82 Warning: Page 12 is an orphan"));
    index[7] = QStringLiteral("19:32:56.82 Relation 128 (CATALOGUE_AUDIT) : 1 ERRORS found");
    const BilanValidation i = LireBilanValidation(index);
    EXPECT_EQ(i.Erreurs, 1);
    EXPECT_FALSE(i.Interrompue);
    // The finding is kept without its time, and the warning is left out.
    EXPECT_EQ(i.Constats, QStringList({QStringLiteral("Error: Index 2 is corrupt on page 396 level 30 at offset 0. File: validation.cpp")}));
    QStringList arret = sain;
    // Relation 178 is opened after 128 has ended and gets no closing line: no error is counted,
    // yet the base is reported as damaged.
    arret.insert(6, QStringLiteral("19:41:27.33 Relation 178 (FAMILLES_CLIENT)"));
    const BilanValidation a = LireBilanValidation(arret);
    EXPECT_EQ(a.Erreurs, 0);
    EXPECT_TRUE(a.Interrompue);
    EXPECT_TRUE(a.Abimee());
    EXPECT_EQ(a.Constats, QStringList({QStringLiteral("Relation 178 (FAMILLES_CLIENT)")}));
}

// The engine's counters of one attachment: schema changes write only the
// system tables; a row inserted, updated or deleted in a user table counts.
TEST_P(Services, EcrituresDesTablesUtilisateur)
{
    // Order matters, as the cases share one database: the UPDATE of SCHEMA.VERSION needs the row
    // that the DELETE after it removes. The last UPDATE matches no row, so it counts as no write.
    const struct {
        const char* Sql;
        bool Ecrit;
    } cas[] = {
        {"EXECUTE BLOCK AS DECLARE N INTEGER; BEGIN SELECT COUNT(*) FROM PARAMETRES INTO :N; END", false},
        {"CREATE TABLE ESSAI_COMPTEURS (N INTEGER)", false},
        {"INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('TEST.COMPTEUR', 'x')", true},
        {"UPDATE PARAMETRES SET VALEUR = 'y' WHERE CLE = 'SCHEMA.VERSION'", true},
        {"DELETE FROM PARAMETRES WHERE CLE = 'SCHEMA.VERSION'", true},
        {"UPDATE PARAMETRES SET VALEUR = 'z' WHERE CLE = 'AUCUNE.CLE'", false},
    };
    for (const auto& c : cas) {
        // A new connection for each case, so that an earlier case's writes don't show in its
        // counters.
        auto att = Attacher(FBase->Chemin());
        EXPECT_FALSE(EcritDesTablesUtilisateur(*att));
        att->ExecuterImmediat(QString::fromUtf8(c.Sql));
        EXPECT_EQ(EcritDesTablesUtilisateur(*att), c.Ecrit) << c.Sql;
    }
}

// Parameterised tests run only once instantiated; BilanValidation, a plain TEST, doesn't depend on
// this.
ZOV_INSTANCIER_MODES(Services);

} // namespace
