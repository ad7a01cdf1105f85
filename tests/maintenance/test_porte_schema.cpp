// Every table the program writes passes the database's door: read from the
// schema, each ordinary table carries the generated check of who writes
// (SP_ECRITURE_ADMISE), but the workstations' upkeep; a table an upgrade adds
// tomorrow gets it at the same upgrade, with no line of code.
#include "core/Connexion.h"
#include "core/Journal.h"
#include "maintenance/MiseANiveau.h"
#include "tests/core/ComptesDeTest.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Sql.h"

#include <QDir>

using namespace zov;
using namespace zov::test;

namespace {

// Written by the workstations' upkeep for whoever is signed in, or by nobody.
const QStringList HorsPorte = {QStringLiteral("POSTES_SESSIONS"), QStringLiteral("VERROUS")};

class PorteSchema : public TestBaseEmbarquee {
protected:
    void TearDown() override
    {
        PoserContexteSession(0, QString());
        TestBaseEmbarquee::TearDown();
    }
    // Each ordinary table and whether its check is there as generated.
    QMap<QString, bool> Portes()
    {
        QMap<QString, bool> r;
        TxRequete q(Connexion(), QStringLiteral(
                                     "SELECT TRIM(R.RDB$RELATION_NAME), "
                                     "(SELECT COUNT(*) FROM RDB$TRIGGERS G WHERE G.RDB$RELATION_NAME = R.RDB$RELATION_NAME "
                                     "   AND G.RDB$TRIGGER_NAME STARTING WITH 'TR_DRT_' AND G.RDB$TRIGGER_TYPE = 113 "
                                     "   AND G.RDB$TRIGGER_SEQUENCE = 0 AND COALESCE(G.RDB$TRIGGER_INACTIVE, 0) = 0 "
                                     "   AND G.RDB$TRIGGER_SOURCE STARTING WITH 'AS' || ASCII_CHAR(10) || '/* ZOV-GENERE' "
                                     "   AND G.RDB$TRIGGER_SOURCE CONTAINING 'EXECUTE PROCEDURE SP_ECRITURE_ADMISE') "
                                     "FROM RDB$RELATIONS R WHERE R.RDB$VIEW_BLR IS NULL AND COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 "
                                     "AND COALESCE(R.RDB$RELATION_TYPE, 0) = 0"));
        for (q.Ouvrir(); !q.Eof(); q.Suivant())
            r.insert(q.Champ(0).Texte(), q.Champ(1).Entier() == 1);
        return r;
    }
};

TEST_F(PorteSchema, ChaqueTableQueLeLogicielEcritPasseLaPorte)
{
    const QMap<QString, bool> portes = Portes();
    ASSERT_GT(portes.size(), 100);
    QStringList sans;
    for (auto it = portes.cbegin(); it != portes.cend(); ++it) {
        const bool attendue = !HorsPorte.contains(it.key());
        if (it.value() != attendue)
            sans << it.key() + (attendue ? QStringLiteral(" (sans sa porte)") : QStringLiteral(" (porte de trop)"));
    }
    EXPECT_TRUE(sans.isEmpty()) << qPrintable(sans.join(QStringLiteral(", ")));
    for (const QString& t : HorsPorte)
        EXPECT_TRUE(portes.contains(t)) << qPrintable(t);
    // The journal's facts of the connection, whoever inserts the row.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'TR_CNX_JOURNAL_AUDIT' "
                                    "AND RDB$RELATION_NAME = 'JOURNAL_AUDIT' AND RDB$TRIGGER_TYPE = 1 "
                                    "AND COALESCE(RDB$TRIGGER_INACTIVE, 0) = 0 "
                                    "AND RDB$TRIGGER_SOURCE STARTING WITH 'AS' || ASCII_CHAR(10) || '/* ZOV-GENERE'")),
              1);
}

TEST_F(PorteSchema, UneTableDeDemainPasseLaPorteDesLaMiseANiveau)
{
    Connexion().ExecuterIsole(QStringLiteral("CREATE TABLE ESSAI_DEMAIN (ID INTEGER, V VARCHAR(10))"));
    EXPECT_FALSE(Portes().value(QStringLiteral("ESSAI_DEMAIN")));
    // The sources' steps, as an upgrade runs them.
    TxMiseANiveau::ExecuterScript(
        QDir(QString::fromLocal8Bit(qgetenv("ZOV_RACINE"))).filePath(QStringLiteral("db/199-declencheurs-generes.sql")));
    // A new attachment, as the next start of the program.
    const TxParamsConnexion p = Connexion().Params();
    Connexion().Ouvrir(p);
    EXPECT_TRUE(Portes().value(QStringLiteral("ESSAI_DEMAIN")));
    // A person's account switched off writes nothing there either.
    const int32_t id = CompteDeTest(QStringLiteral("comptoir"), QStringLiteral("Julie-comptoir-1"), false, false);
    PoserContexteSession(id, QStringLiteral("COMPTOIR-1"));
    EXPECT_ANY_THROW(Ecrire(QStringLiteral("INSERT INTO ESSAI_DEMAIN (ID, V) VALUES (1, 'a')")));
    PoserContexteSession(0, QString());
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM ESSAI_DEMAIN")), 0);
    Ecrire(QStringLiteral("INSERT INTO ESSAI_DEMAIN (ID, V) VALUES (1, 'a')"));
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM ESSAI_DEMAIN")), 1);
}

} // namespace
