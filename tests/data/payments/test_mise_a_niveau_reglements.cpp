// A dossier written before the guards of the payment chain and the head of
// the closures: brought back to its former schema in a copy of the model,
// filled through it, then upgraded by the scripts themselves. Its chain,
// closures and archives verify as they were written, the upgrade runs twice
// without harm, and the guards hold from then on.
#include "core/Connexion.h"
#include "core/ErreursBase.h"
#include "data/payments/ArchivesReglements.h"
#include "data/payments/Clotures.h"
#include "data/payments/EcartsArchives.h"
#include "data/payments/MoyensPaiement.h"
#include "data/payments/Reglements.h"
#include "platform/fb/Firebird.h"
#include "tests/data/payments/ReglementsDeTest.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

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

// The steps that make the means part of a payment and chain the closures
// to the payments.
const char* const EtapesDuMoyen[] = {"3510-reglements-moyen-empreinte.sql", "3511-clotures-empreinte-chaine.sql",
                                     "3512-transferts-archives.sql"};

void MettreANiveau()
{
    for (const char* nom : {"665-chaine-reglements-gardes.sql", "666-clotures-tete.sql"})
        Executer(fb::DecouperScript(Script(nom)));
    for (const char* nom : EtapesDuMoyen)
        Executer(fb::DecouperScript(Script(nom)));
}

// The trigger, procedure or function a command defines; empty for another.
QString Defini(const fb::CommandeScript& c)
{
    static const QRegularExpression forme(QStringLiteral("^CREATE OR ALTER (TRIGGER|PROCEDURE|FUNCTION) (\\w+)"));
    const QRegularExpressionMatch m = forme.match(c.Texte.trimmed());
    return m.hasMatch() ? m.captured(2) : QString();
}

// The dossier as the steps before the means left it: every trigger and
// procedure those steps redefine, as the last earlier step of the upgrade
// list wrote it (the columns they add stay, empty, as an upgrade finds them).
void AvantLeMoyen()
{
    QSet<QString> redefinis;
    for (const char* nom : EtapesDuMoyen)
        for (const fb::CommandeScript& c : fb::DecouperScript(Script(nom)))
            if (const QString n = Defini(c); !n.isEmpty())
                redefinis.insert(n);
    QFile liste(qEnvironmentVariable("ZOV_RACINE") + QStringLiteral("/db/mise-a-niveau.txt"));
    ASSERT_TRUE(liste.open(QIODevice::ReadOnly));
    QMap<QString, fb::CommandeScript> anciennes;
    QStringList ordre;
    for (const QString& ligne : QString::fromUtf8(liste.readAll()).split(u'\n')) {
        const QString script = ligne.section(u'|', 0, 0).trimmed();
        if (script.isEmpty() || script.startsWith(u'#'))
            continue;
        if (script == QStringLiteral("db/") + QLatin1String(EtapesDuMoyen[0]))
            break;
        for (const fb::CommandeScript& c : fb::DecouperScript(Script(script.mid(3).toUtf8().constData()))) {
            const QString n = Defini(c);
            if (n.isEmpty() || !redefinis.contains(n))
                continue;
            anciennes.insert(n, c);
            ordre.removeAll(n);
            ordre << n;
        }
    }
    // Functions new with those steps have no former form; every trigger and
    // procedure had one.
    QVector<fb::CommandeScript> r;
    for (const QString& n : ordre)
        r << anciennes.value(n);
    EXPECT_GE(r.size(), 8);
    Executer(r);
}

QString Empreintes()
{
    return TexteLu(QStringLiteral("SELECT LIST(EMPREINTE, ',') FROM (SELECT EMPREINTE FROM REGLEMENTS_CLIENTS "
                                  "UNION ALL SELECT EMPREINTE FROM CLOTURES_REGLEMENTS "
                                  "UNION ALL SELECT EMPREINTE FROM ARCHIVES_REGLEMENTS)"));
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
    // The year's twelve months and itself, and January 2025, over too.
    EXPECT_EQ(clotures.Nb, 25);
    EXPECT_TRUE(TxArchivesReglements::Verifier().Intactes());
}

// A garage's year closed before the means entered the fingerprints: its
// payments, closures and archive in the former renderings, typed through
// the program's services and closed by its catch-up. After the upgrade
// (twice) nothing written moves and everything verifies with its own
// rendering, the archive file included; the means of those payments are
// frozen from then on, new ones are chained in the new rendering, and the
// next year closes in it.
TEST_F(MiseANiveauReglements, UneAnneeCloseAvantQueLEmpreinteCouvreLeMoyenResteIntacte)
{
    AvantLeMoyen();
    const int32_t client = Tiers(QStringLiteral("C1"));
    const auto encaisser = [&](const char* montant, DateHeure date, const char* moyen, const char* reference) {
        TxReglement r = TxReglements::Nouveau(client);
        r.DateReglement = date;
        r.Moyen = QString::fromLatin1(moyen);
        r.Reference = QString::fromLatin1(reference);
        r.Montant = M(montant);
        TxReglements::Enregistrer(r, {});
        return r;
    };
    const TxReglement cheque = encaisser("120", J(2024, 3, 15), "CHQ", "1234567");
    const TxReglement especes = encaisser("480", J(2024, 9, 15), "ESP", "");
    const TxReglement carte = encaisser("60", J(2025, 1, 10), "CB", "");
    TxReglements::Valider({carte.Id}, QStringLiteral("VALIDATION"));
    // 2024 closes with its December; January 2025 is not over yet.
    ASSERT_EQ(TxClotures::Rattraper(J(2025, 1, 20)), 1);
    const qint64 annee = Entier64Lu(QStringLiteral("SELECT ID_CLOTURE FROM CLOTURES_REGLEMENTS WHERE NATURE = 'ANNEE'"));
    const TxArchiveReglements archive = TxArchivesReglements::DeCloture(annee);
    ASSERT_TRUE(archive.Existant);
    const QByteArray fichier = TxArchivesReglements::Texte(archive.Id).toUtf8();
    const QString cloture = TexteLu(QStringLiteral("SELECT EMPREINTE FROM CLOTURES_REGLEMENTS WHERE ID_CLOTURE = ?"), {Id64(annee)});
    EXPECT_EQ(Entier64Lu(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS WHERE RENDU_EMPREINTE IS NOT NULL")), 0);
    EXPECT_EQ(Entier64Lu(QStringLiteral("SELECT COUNT(*) FROM CLOTURES_REGLEMENTS WHERE RENDU_EMPREINTE IS NOT NULL")), 0);
    const QString avant = Empreintes();

    for (int passage = 0; passage < 2; ++passage)
        for (const char* nom : EtapesDuMoyen)
            Executer(fb::DecouperScript(Script(nom)));
    EXPECT_EQ(Empreintes(), avant);
    TxVerificationReglements chaine = TxReglements::VerifierChaine();
    EXPECT_TRUE(chaine.Intacte()) << chaine.Motif.toStdString();
    EXPECT_EQ(chaine.Nb, 3);
    TxVerificationClotures clotures = TxClotures::Verifier();
    EXPECT_TRUE(clotures.Intacte()) << clotures.Raison.toStdString();
    TxVerificationArchives archives = TxArchivesReglements::Verifier();
    EXPECT_TRUE(archives.Intactes()) << archives.Ecart.toStdString();
    const TxVerificationFichierArchive f = VerifierFichierArchive(fichier, cloture);
    EXPECT_TRUE(f.Intact) << f.Lignes.join(u'\n').toStdString();

    // From now on their means are frozen: closed, or validated in an open month.
    const auto refus = [](const QString& sql, const QVariantList& v) {
        try {
            Ecrire(sql, v);
        } catch (const std::exception& e) {
            for (const char* nom : {"E_REGLEMENT_MOIS_CLOS", "E_REGLEMENT_VALIDE"})
                if (EstExceptionBase(e, QString::fromLatin1(nom)))
                    return QString::fromLatin1(nom);
            return MessageDe(e);
        }
        return QString();
    };
    const QString moyen = QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET MOYEN = 'CB', MOYEN_NORME = '48' WHERE ID_REGLEMENT = ?");
    EXPECT_EQ(refus(moyen, {Id64(especes.Id)}), u"E_REGLEMENT_MOIS_CLOS");
    EXPECT_EQ(refus(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET REFERENCE = '7654321' WHERE ID_REGLEMENT = ?"), {Id64(cheque.Id)}),
              u"E_REGLEMENT_MOIS_CLOS");
    EXPECT_EQ(refus(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET MOYEN = 'ESP', MOYEN_NORME = '10' WHERE ID_REGLEMENT = ?"),
                    {Id64(carte.Id)}),
              u"E_REGLEMENT_VALIDE");

    // New validations take the new rendering, the next year closes in its own.
    const TxReglement suivant = encaisser("35", J(2025, 3, 1), "ESP", "");
    TxReglements::Valider({suivant.Id}, QStringLiteral("VALIDATION"));
    EXPECT_EQ(Entier64Lu(QStringLiteral("SELECT RENDU_EMPREINTE FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = ?"), {Id64(suivant.Id)}), 2);
    EXPECT_EQ(TxClotures::Rattraper(J(2026, 2, 1)), 1);
    EXPECT_EQ(Entier64Lu(QStringLiteral("SELECT RENDU_EMPREINTE FROM CLOTURES_REGLEMENTS WHERE NATURE = 'ANNEE' AND DU = '2025-01-01'")),
              2);
    chaine = TxReglements::VerifierChaine();
    EXPECT_TRUE(chaine.Intacte()) << chaine.Motif.toStdString();
    clotures = TxClotures::Verifier();
    EXPECT_TRUE(clotures.Intacte()) << clotures.Raison.toStdString();
    archives = TxArchivesReglements::Verifier();
    EXPECT_TRUE(archives.Intactes()) << archives.Ecart.toStdString();

    // The former rendering does not cover the means: changed with the guards
    // off, its archive still names it.
    Ecrire(QStringLiteral("ALTER TRIGGER TR_REG_CLI_MOIS_CLOS INACTIVE"));
    Ecrire(QStringLiteral("ALTER TRIGGER TR_REG_CLI_VALIDE_FIGE INACTIVE"));
    Ecrire(moyen, {Id64(especes.Id)});
    EXPECT_TRUE(TxReglements::VerifierChaine().Intacte());
    archives = TxArchivesReglements::Verifier();
    EXPECT_EQ(archives.AnneeRompue, 2024);
    EXPECT_EQ(archives.Ecart, especes.Numero + QStringLiteral(" : moyen « Espèces (10) » dans l'archive, « Carte bancaire (48) » dans le "
                                                              "dossier"));
}

} // namespace
