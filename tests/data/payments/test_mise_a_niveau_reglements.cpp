// A dossier written before the guards of the payment chain and the head of
// the closures: brought back to its former schema in a copy of the model,
// filled through it, then upgraded by the scripts themselves. Its chain,
// closures and archives verify as they were written, the upgrade runs twice
// without harm, and the guards hold from then on.
#include "core/Connexion.h"
#include "core/ErreursBase.h"
#include "data/payments/ArchivesReglements.h"
#include "data/payments/Clotures.h"
#include "data/payments/Reglements.h"
#include "platform/fb/Firebird.h"
#include "tests/data/payments/ReglementsDeTest.h"

#include <QFile>

using namespace zov;
using namespace zov::test;

namespace {

QString Script(const char* nom)
{
    QFile f(qEnvironmentVariable("ZOV_RACINE") + QStringLiteral("/db/") + QLatin1String(nom));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nom;
    return QString::fromUtf8(f.readAll());
}

void Executer(const QVector<fb::CommandeScript>& commandes) { fb::ExecuterScript(Connexion().Attachement(), commandes); }

// The former triggers and procedures, as their scripts still write them.
void DefinitionsAnciennes(const char* nom)
{
    QVector<fb::CommandeScript> r;
    for (const fb::CommandeScript& c : fb::DecouperScript(Script(nom)))
        if (c.Texte.trimmed().startsWith(QLatin1String("CREATE OR ALTER TRIGGER"))
            || c.Texte.trimmed().startsWith(QLatin1String("CREATE OR ALTER PROCEDURE")))
            r << c;
    EXPECT_FALSE(r.isEmpty()) << nom;
    Executer(r);
}

void Ancien()
{
    DefinitionsAnciennes("625-chaine-reglements.sql");
    DefinitionsAnciennes("660-clotures-reglements.sql");
    QVector<fb::CommandeScript> r;
    for (const char* sql :
         {"DROP TRIGGER TR_REG_CLI_VALIDE_FIGE", "DROP TRIGGER TR_REG_CLI_CHAINE_AVANCE", "DROP TRIGGER TR_REG_CLI_CHAINE_GARDE",
          "DROP TRIGGER TR_CLOTURES_JETONS_FIGES", "DROP TRIGGER TR_CLOTURES_TETE_GARDE", "DROP TRIGGER TR_CLOTURES_REGLEMENTS_AI",
          "DROP TRIGGER TR_ARCHIVES_REGLEMENTS_BI", "DROP TRIGGER TR_ARCHIVES_REGLEMENTS_AI", "DROP FUNCTION FN_ARCHIVE_RENDU",
          "DROP TABLE CLOTURES_REGLEMENTS_TETE", "DROP TABLE CLOTURES_REGLEMENTS_JETONS",
          "ALTER TABLE REGLEMENTS_CLIENTS DROP CONSTRAINT CK_REG_CLI_ID",
          "ALTER TABLE CLOTURES_REGLEMENTS DROP CONSTRAINT CK_CLOTURES_ID"})
        r << fb::CommandeScript{QString::fromLatin1(sql), 1};
    Executer(r);
}

void MettreANiveau()
{
    for (const char* nom : {"665-chaine-reglements-gardes.sql", "666-clotures-tete.sql"})
        Executer(fb::DecouperScript(Script(nom)));
}

class MiseANiveauReglements : public TestBaseEmbarquee {};

TEST_F(MiseANiveauReglements, UnDossierDejaEcritSeVerifieApresLaMiseANiveau)
{
    Ancien();
    EXPECT_EQ(Entier64Lu(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'CLOTURES_REGLEMENTS_TETE'")), 0);

    // Written through the former schema: payments validated or open (one of
    // id 0, which it accepted), 2023 closed month by month, its archive.
    const int32_t client = Tiers(QStringLiteral("C1"));
    TxReglementEcrit r;
    r.IdTiers = client;
    const struct {
        const char* Montant;
        DateHeure Date;
        const char* Geste;
    } reglements[] = {{"120", J(2023, 3, 15), "VALIDATION"}, {"30.5", J(2023, 5, 10), ""},
                      {"-20", J(2023, 11, 2), "REMISE"},     {"80", J(2024, 6, 1), "VALIDATION"},
                      {"15", J(2024, 7, 1), ""}};
    for (const auto& k : reglements) {
        r.Montant = k.Montant;
        r.Date = k.Date;
        r.Geste = QString::fromLatin1(k.Geste);
        ReglementEcrit(r);
    }
    Ecrire(QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS (ID_REGLEMENT, NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT, "
                          "VALIDE_LE, GESTE_VALIDATION) VALUES (0, 'RC-0', 'ENCAISSEMENT', ?, DATE '2024-08-01', 12, "
                          "CURRENT_TIMESTAMP, 'VALIDATION')"),
           {client});
    Ecrire(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET VALIDE_LE = CURRENT_TIMESTAMP, GESTE_VALIDATION = 'CLOTURE' "
                          "WHERE VALIDE_LE IS NULL AND DATE_REGLEMENT <= '2023-12-31'"));
    for (int mois = 3; mois <= 12; ++mois)
        Ecrire(QStringLiteral("INSERT INTO CLOTURES_REGLEMENTS (NATURE, DU, AU, NB, TOTAL, CUMUL) VALUES ('MOIS', ?, ?, 0, 0, 0)"),
               {QDate(2023, mois, 1), QDate(2023, mois, 1).addMonths(1).addDays(-1)});
    Ecrire(QStringLiteral("INSERT INTO CLOTURES_REGLEMENTS (NATURE, DU, AU, NB, TOTAL, CUMUL) "
                          "VALUES ('ANNEE', '2023-01-01', '2023-12-31', 0, 0, 0)"));
    const qint64 annee = Entier64Lu(QStringLiteral("SELECT ID_CLOTURE FROM CLOTURES_REGLEMENTS WHERE NATURE = 'ANNEE'"));
    TxArchivesReglements::Ecrire(annee);
    const QString empreintes = TexteLu(QStringLiteral("SELECT LIST(EMPREINTE, ',') FROM (SELECT EMPREINTE FROM REGLEMENTS_CLIENTS "
                                                      "UNION ALL SELECT EMPREINTE FROM CLOTURES_REGLEMENTS "
                                                      "UNION ALL SELECT EMPREINTE FROM ARCHIVES_REGLEMENTS)"));

    MettreANiveau();
    MettreANiveau(); // a second run changes nothing
    // Nothing written before moves, and everything verifies.
    EXPECT_EQ(TexteLu(QStringLiteral("SELECT LIST(EMPREINTE, ',') FROM (SELECT EMPREINTE FROM REGLEMENTS_CLIENTS "
                                     "UNION ALL SELECT EMPREINTE FROM CLOTURES_REGLEMENTS "
                                     "UNION ALL SELECT EMPREINTE FROM ARCHIVES_REGLEMENTS)")),
              empreintes);
    TxVerificationReglements chaine = TxReglements::VerifierChaine();
    EXPECT_TRUE(chaine.Intacte()) << chaine.Motif.toStdString();
    EXPECT_EQ(chaine.Nb, 5);
    TxVerificationClotures clotures = TxClotures::Verifier();
    EXPECT_TRUE(clotures.Intacte()) << clotures.Raison.toStdString();
    EXPECT_EQ(clotures.Nb, 11);
    EXPECT_TRUE(TxArchivesReglements::Verifier().Intactes());
    EXPECT_EQ(Entier64Lu(QStringLiteral("SELECT NB FROM CLOTURES_REGLEMENTS_TETE")), 11);
    EXPECT_EQ(Entier64Lu(QStringLiteral("SELECT NB_ARCHIVES FROM CLOTURES_REGLEMENTS_TETE")), 1);
    EXPECT_EQ(Entier64Lu(QStringLiteral("SELECT COUNT(*) FROM CLOTURES_REGLEMENTS_JETONS")), 32);

    // The guards hold from now on, and the dossier goes on closing.
    try {
        Ecrire(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET VALIDE_LE = NULL WHERE ID_REGLEMENT = 0"));
        ADD_FAILURE() << "validation effacée";
    } catch (const std::exception& e) {
        EXPECT_TRUE(EstExceptionBase(e, QStringLiteral("E_REGLEMENT_VALIDE"))) << MessageDe(e).toStdString();
    }
    EXPECT_EQ(TxClotures::Rattraper(J(2025, 2, 1)), 1);
    chaine = TxReglements::VerifierChaine();
    EXPECT_TRUE(chaine.Intacte()) << chaine.Motif.toStdString();
    EXPECT_EQ(chaine.Nb, 6);
    clotures = TxClotures::Verifier();
    EXPECT_TRUE(clotures.Intacte()) << clotures.Raison.toStdString();
    EXPECT_EQ(clotures.Nb, 24);
    EXPECT_TRUE(TxArchivesReglements::Verifier().Intactes());
}

} // namespace
