/*
 * Provokes database failures and compares the French sentence shown to the user with the exact
 * text expected. Most failures come from a real Firebird engine: a lambda runs the statement, a
 * helper catches what it throws, and TxConnexion::TraduireErreur or TraduireErreurRequete turns it
 * into a sentence. The rest are fb::EBase objects built by hand, so that a rule on status codes or
 * message lines can be tried without a database. The fixture tests work through the shared
 * Connexion(), and AutrePoste() adds a second connection where two stations must collide. The
 * sentences are compared whole, so a change of wording in the translations has to be repeated
 * here.
 */
#include "core/Connexion.h"
#include "core/Echecs.h"
#include "core/ErreursBase.h"
#include "core/ErreursRequete.h"
#include "platform/rtl/JournalErreurs.h"
#include "tests/core/DisquePleinDeTest.h"
#include "tests/support/BaseDeTest.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QProcess>
#include <ibase.h>

#include <cerrno>

using namespace zov;

namespace {

QString Traduction(const std::function<void()>& f)
{
    // An exception that does not derive from std::exception is not caught here and goes up to the
    // test framework.
    try {
        f();
    } catch (const std::exception& e) {
        return TxConnexion::TraduireErreur(e);
    }
    // ADD_FAILURE and not FAIL, because FAIL returns without a value and cannot be used in a
    // function that returns a QString. The null string returned next also differs from the
    // sentences the callers expect.
    ADD_FAILURE() << "aucune erreur";
    return {};
}

class TraductionErreurs : public zov::test::TestBaseEmbarquee {};

TEST_F(TraductionErreurs, DoublonMemeAvecUnNomE)
{
    // The key value itself names a custom exception: the kind still decides.
    Connexion().Executer(QStringLiteral("INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('E_CONFLIT_MAJ', 'x')"));
    // Same CLE with another VALEUR, so the primary key refuses the row. The key value is the name
    // of the exception that means "modified by another station"; a search for that name before
    // looking at the kind of error would give the wrong sentence.
    EXPECT_EQ(Traduction([] {
                  Connexion().Executer(QStringLiteral("INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('E_CONFLIT_MAJ', 'y')"));
              }),
              QStringLiteral("Cette valeur existe déjà. Le code doit être unique."));
}

TEST_F(TraductionErreurs, SuppressionReferencee)
{
    // RETURNING hands back the key the database gave the group, so the test does not depend on
    // which numbers are already taken.
    const int groupe = Connexion().ScalaireEntier(
        QStringLiteral("INSERT INTO GROUPES (CODE) VALUES ('MECA') RETURNING ID_GROUPE"), {}, 0);
    // This row is what makes the deletion fail: it refers to the group through a foreign key, and
    // the sentence has to speak of user accounts, not of tables or constraints.
    Connexion().Executer(QStringLiteral("INSERT INTO UTILISATEURS (CODE, ID_GROUPE) VALUES ('JP', ?)"), {groupe});
    EXPECT_EQ(Traduction([&] { Connexion().Executer(QStringLiteral("DELETE FROM GROUPES WHERE ID_GROUPE = ?"), {groupe}); }),
              QStringLiteral("Ce groupe a encore des comptes utilisateurs : retirez-les ou rattachez-les ailleurs, puis "
                             "recommencez la suppression."));
}

// The refusal names what still refers to the record, whichever kind of
// third party the referring table tells.
TEST_F(TraductionErreurs, SuppressionReferenceeNommeCeQuiRefere)
{
    // The record is a TIERS row, yet the sentence expected below says "Ce client" and "des
    // véhicules": both words must be worked out from the reference that blocks the deletion,
    // VEHICULES.ID_CLIENT.
    const int client = Connexion().ScalaireEntier(
        QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('C1', 'CLIENT') RETURNING ID_TIERS"), {}, 0);
    Connexion().Executer(QStringLiteral("INSERT INTO VEHICULES (IMMATRICULATION, ID_CLIENT) VALUES ('AA-123-BB', ?)"), {client});
    const QString t = Traduction([&] { Connexion().Executer(QStringLiteral("DELETE FROM TIERS WHERE ID_TIERS = ?"), {client}); });
    EXPECT_EQ(t.toStdString(), "Ce client a encore des véhicules : retirez-les ou rattachez-les ailleurs, puis recommencez la "
                               "suppression.");
    // A line pointing at a record that is not there.
    const QString cible = Traduction(
        [] { Connexion().Executer(QStringLiteral("INSERT INTO VEHICULES (IMMATRICULATION, ID_CLIENT) VALUES ('ZZ-999-ZZ', 987654)")); });
    // The same link between VEHICULES and TIERS, broken from the other side: 987654 matches no
    // record. The sentence must speak of a choice that has vanished, not of vehicles still
    // attached.
    EXPECT_EQ(cible.toStdString(), "La fiche choisie n'existe plus : elle a pu être supprimée sur un autre poste. Choisissez-en "
                                   "une autre, puis réessayez.");
}

// A failure the translations do not know is said in French all the same,
// and the engine's own text is kept in the error log.
TEST_F(TraductionErreurs, ErreurInconnueEnFrancaisTexteBrutAuJournal)
{
    // Starts from no log at all. Otherwise an entry left by an earlier run could satisfy the
    // checks at the end of the test.
    QFile::remove(CheminJournalErreurs());
    QString montre;
    try {
        Connexion().Executer(QStringLiteral("EXECUTE BLOCK AS BEGIN EXCEPTION E_INCONNUE_DU_SCHEMA; END"));
        ADD_FAILURE();
    } catch (const std::exception& e) {
        // TraduireErreur answers with an empty string when it has no sentence;
        // TraduireErreurOuMessage puts a general one in its place, and that fallback is what is
        // tested here.
        montre = TxConnexion::TraduireErreurOuMessage(e);
    }
    EXPECT_EQ(montre.toStdString(), "La base de données a refusé l'opération. Le détail technique est noté dans le journal des "
                                    "erreurs de ce poste.");
    QFile f(CheminJournalErreurs());
    // ASSERT stops the test if the log was not created, since the checks on its content would then
    // say nothing. The path is printed to help find the reason.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << CheminJournalErreurs().toStdString();
    const QString journal = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(journal.contains(QLatin1String("E_INCONNUE_DU_SCHEMA"))) << journal.toStdString();
    // The log must also hold the type of the exception, besides the engine's text.
    EXPECT_TRUE(journal.contains(QLatin1String("EBase"))) << journal.toStdString();
}

// What a person wrote as a SELECT and the engine refused, each case from the
// real engine: French, with its place, never the engine's English.
TEST_F(TraductionErreurs, RequeteEcriteParUnePersonne)
{
    // Preparing and opening both happen inside the try, so a refusal at either step is translated.
    // The query is declared after its transaction and is therefore destroyed before it. The marker
    // returned at the end equals none of the expected sentences, so a statement that passes shows
    // up as a mismatch.
    const auto refus = [](const char* sql) -> QString {
        try {
            auto t = Connexion().TransactionLecture();
            TxRequete q(Connexion(), *t, QString::fromUtf8(sql));
            q.Ouvrir();
        } catch (const std::exception& e) {
            return TraduireErreurRequete(e);
        }
        return QStringLiteral("<aucune erreur>");
    };
    // The positions count from 1 in the text as typed. In the first case FORM is accepted as an
    // alias of ID_TIERS, so the word that surprises the engine is TIERS: 7 characters for "SELECT
    // ", 9 for "ID_TIERS " and 5 for "FORM " put it at column 22. The ambiguous column is expected
    // without any position.
    const struct {
        const char* Sql;
        const char* Attendu;
    } cas[] = {
        {"SELECT ID_TIERS FORM TIERS", "La requête ne se lit pas : « TIERS » est inattendu à cet endroit. (ligne 1, colonne 22)"},
        {"SELECT NOM_INCONNU FROM TIERS", "La colonne NOM_INCONNU n'existe pas dans les tables de la requête. (ligne 1, colonne 8)"},
        {"SELECT * FROM TABLE_INCONNUE", "La table ou la vue TABLE_INCONNUE n'existe pas dans ce dossier. (ligne 1, colonne 15)"},
        {"SELECT ID_TIERS FROM TIERS A, TIERS B",
         "Une colonne est ambiguë : deux tables de la requête portent ce nom. Préfixez-la par sa table ou son alias."},
    };
    for (const auto& c : cas) {
        const QString t = refus(c.Sql);
        EXPECT_EQ(t.toStdString(), std::string(c.Attendu)) << c.Sql;
        // Kept apart from the exact comparison because it states a rule of its own: the header of
        // the engine's message must not show, whatever wording the table above comes to hold.
        EXPECT_FALSE(t.contains(QLatin1String("Dynamic SQL"))) << c.Sql;
    }
}

// A query that reads fine but fails while it runs: what the engine met,
// said in French, never taken for a value the user typed in a form.
TEST_F(TraductionErreurs, RequeteQuiEchoueEnCoursDeLecture)
{
    // Unlike the helper of the previous test, this one reads the rows to the end. An expression
    // may be evaluated when a row is fetched and not when the query is opened, so stopping after
    // Ouvrir could miss the error.
    const auto refus = [](const char* sql) -> QString {
        try {
            auto t = Connexion().TransactionLecture();
            TxRequete q(Connexion(), *t, QString::fromUtf8(sql));
            for (q.Ouvrir(); !q.Eof(); q.Suivant()) {
            }
        } catch (const std::exception& e) {
            return TraduireErreurRequete(e);
        }
        return QStringLiteral("<aucune erreur>");
    };
    // RDB$DATABASE holds a single row, so each expression is computed once. Integer and floating
    // division by zero are both tried and must give the same sentence. 100000 is past the 32767 of
    // a SMALLINT, 30 February is not a date, and 2026 + 9000 gives the year 11026, past 9999. In
    // the text case the number quoted is the 3 the type allows, not the 6 characters received.
    // RDB$RELATIONS lists the system tables too, so the subquery finds several rows.
    const struct {
        const char* Sql;
        const char* Attendu;
    } cas[] = {
        {"SELECT 1 / 0 FROM RDB$DATABASE",
         "La requête s'est arrêtée sur une division par zéro. Écartez le zéro du diviseur (NULLIF(diviseur, 0), par "
         "exemple), puis réessayez."},
        {"SELECT 1e0 / 0 FROM RDB$DATABASE",
         "La requête s'est arrêtée sur une division par zéro. Écartez le zéro du diviseur (NULLIF(diviseur, 0), par "
         "exemple), puis réessayez."},
        {"SELECT CAST('abc' AS INTEGER) FROM RDB$DATABASE",
         "La requête s'est arrêtée sur le texte « abc », qui ne se lit pas comme le nombre ou la date demandé (un CAST, "
         "ou une comparaison entre un texte et un nombre ou une date)."},
        {"SELECT CAST('2026-02-30' AS DATE) FROM RDB$DATABASE",
         "La requête s'est arrêtée sur le texte « 2026-02-30 », qui ne se lit pas comme le nombre ou la date demandé (un "
         "CAST, ou une comparaison entre un texte et un nombre ou une date)."},
        {"SELECT CAST(100000 AS SMALLINT) FROM RDB$DATABASE",
         "La requête s'est arrêtée sur un nombre trop grand (ou trop petit) pour son type. Convertissez-le vers un type "
         "plus large (BIGINT, DOUBLE PRECISION), puis réessayez."},
        {"SELECT CAST(9223372036854775807 AS BIGINT) * 2 FROM RDB$DATABASE",
         "La requête s'est arrêtée sur un nombre trop grand (ou trop petit) pour son type. Convertissez-le vers un type "
         "plus large (BIGINT, DOUBLE PRECISION), puis réessayez."},
        {"SELECT CAST('abcdef' AS VARCHAR(3)) FROM RDB$DATABASE",
         "La requête s'est arrêtée sur un texte plus long que son type ne le permet (3 caractères au plus). Allongez le "
         "type (un CAST vers un VARCHAR plus long), puis réessayez."},
        {"SELECT DATEADD(9000 YEAR TO DATE '2026-01-01') FROM RDB$DATABASE",
         "La requête s'est arrêtée sur une date hors des années que la base connaît (de l'an 1 à l'an 9999)."},
        {"SELECT LN(0) FROM RDB$DATABASE",
         "La requête s'est arrêtée sur la fonction LN, qui n'accepte pas la valeur reçue (un logarithme de zéro, une "
         "racine carrée d'un nombre négatif, par exemple)."},
        {"SELECT SQRT(-1) FROM RDB$DATABASE",
         "La requête s'est arrêtée sur la fonction SQRT, qui n'accepte pas la valeur reçue (un logarithme de zéro, une "
         "racine carrée d'un nombre négatif, par exemple)."},
        {"SELECT (SELECT RDB$RELATION_ID FROM RDB$RELATIONS) FROM RDB$DATABASE",
         "La requête s'est arrêtée sur une sous-requête qui rend plusieurs lignes là où une seule valeur est attendue. "
         "Restreignez-la (WHERE, FIRST 1), ou comparez avec IN, puis réessayez."},
    };
    for (const auto& c : cas) {
        const QString t = refus(c.Sql);
        EXPECT_EQ(t.toStdString(), std::string(c.Attendu)) << c.Sql;
    }
}

TEST_F(TraductionErreurs, ColonneInconnueDossierEnRetard)
{
    // Catching fb::EBase is itself a check: an exception of another type would leave the test and
    // make it fail.
    try {
        Connexion().Executer(QStringLiteral("UPDATE PARAMETRES SET COLONNE_NOUVELLE = 1"));
        FAIL();
    } catch (const fb::EBase& e) {
        QString objet;
        // objet is filled by the call with the name of what is missing. The test asks that it
        // contain the column, without fixing what may surround it, then builds the expected
        // sentence from that same value.
        EXPECT_TRUE(TxConnexion::EstDossierEnRetard(e, objet));
        EXPECT_TRUE(objet.contains(QLatin1String("COLONNE_NOUVELLE"))) << objet.toStdString();
        EXPECT_EQ(TxConnexion::TraduireErreur(e),
                  QStringLiteral("Ce dossier n'est pas au niveau de cette version de Zov Rorade : sa base n'a pas encore %1. "
                                 "Mettez-le à jour (outil mettre-a-jour-dossier), puis réessayez.")
                      .arg(objet));
        // Having a sentence of its own does not make an error a foreseen one. This one is
        // translated and still counts as unforeseen, unlike the schema's own exceptions further
        // down.
        EXPECT_FALSE(TxConnexion::ErreurBasePrevue(e));
    }
}

TEST_F(TraductionErreurs, TableInconnueObjetAbsent)
{
    try {
        Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TABLE_FUTURE"), {}, 0);
        FAIL();
    } catch (const fb::EBase& e) {
        // Two answers hold for one error: EstDossierEnRetard recognises the missing table and
        // names it, yet TraduireErreur gives the sentence for ekObjNotExists and not the one about
        // a dossier behind the program. Code that wants the latter for a table has to ask
        // EstDossierEnRetard itself.
        QString objet;
        EXPECT_TRUE(TxConnexion::EstDossierEnRetard(e, objet));
        EXPECT_EQ(objet, QStringLiteral("TABLE_FUTURE"));
        EXPECT_EQ(e.Genre(), fb::ekObjNotExists);
        EXPECT_EQ(TxConnexion::TraduireErreur(e),
                  QStringLiteral("Objet absent de la base. Le script de mise à jour du schéma n'a peut-être pas été appliqué."));
    }
}

TEST_F(TraductionErreurs, ConflitDeVerrouEntreDeuxPostes)
{
    // The row is committed first, or the second connection would not see it and its update would
    // touch nothing instead of colliding.
    Connexion().DansTransaction(
        [] { Connexion().Executer(QStringLiteral("INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('T.V', '0')")); });
    // Done outside DansTransaction and left uncommitted: this pending change is what the other
    // station runs into.
    Connexion().Executer(QStringLiteral("UPDATE PARAMETRES SET VALEUR = '1' WHERE CLE = 'T.V'"));
    auto autre = AutrePoste();
    const QString t = Traduction([&] { autre->Executer(QStringLiteral("UPDATE PARAMETRES SET VALEUR = '2' WHERE CLE = 'T.V'")); });
    EXPECT_EQ(t, QStringLiteral("Fiche en cours de modification sur un autre poste. Réessayez dans un instant."));
}

TEST_F(TraductionErreurs, ExceptionDuSchemaDonneSonTexte)
{
    // The expected text is read from the schema itself, so rewording the exception there does not
    // break this test.
    const QString attendu = Connexion().ScalaireChaine(
        QStringLiteral("SELECT RDB$MESSAGE FROM RDB$EXCEPTIONS WHERE RDB$EXCEPTION_NAME = 'E_COMPTEUR_RECUL'"), {}, {});
    // Without this stop, a missing exception would give an empty text, and an empty translation
    // would then pass as equal to it.
    ASSERT_FALSE(attendu.isEmpty());
    try {
        Connexion().Executer(QStringLiteral("EXECUTE BLOCK AS BEGIN EXCEPTION E_COMPTEUR_RECUL; END"));
        FAIL();
    } catch (const fb::EBase& e) {
        EXPECT_EQ(TxConnexion::TraduireErreur(e), attendu.trimmed());
        EXPECT_TRUE(TxConnexion::ErreurBasePrevue(e));
    }
    // This exception and the next are compared with sentences written out here and not with the
    // text stored in the schema, unlike E_COMPTEUR_RECUL above.
    EXPECT_EQ(Traduction([] { Connexion().Executer(QStringLiteral("EXECUTE BLOCK AS BEGIN EXCEPTION E_CONFLIT_MAJ; END")); }),
              QStringLiteral("Fiche modifiée par un autre poste. Rechargez-la avant d'enregistrer."));
    EXPECT_EQ(Traduction([] { Connexion().Executer(QStringLiteral("EXECUTE BLOCK AS BEGIN EXCEPTION E_COMPTEUR_INCONNU; END")); }),
              QStringLiteral("Aucun compteur n'est paramétré pour ce type de document. Voir Administration ▸ Compteurs et numérotation."));
}

// What the engine raises for a user's input, a read-only read and a full
// disk, each from the real engine and each in French.
QString TraductionOuBrut(const std::function<void()>& f)
{
    // Keeps three outcomes apart: the translation, the raw message behind a "<brut>" mark when the
    // translation is empty, and a marker when nothing was raised. It records no failure itself;
    // the comparison in the caller's loop does, with the name of the case.
    try {
        f();
    } catch (const std::exception& e) {
        const QString t = TxConnexion::TraduireErreur(e);
        return t.isEmpty() ? QStringLiteral("<brut> ") + MessageDe(e) : t;
    }
    return QStringLiteral("<aucune erreur>");
}

// The %1 stays open here and each case fills it with the length of the column concerned, 255 for
// X_ESSAI.T.
const QString TexteTropLong = QStringLiteral(
    "Un texte est trop long pour la base : %1 caractères au plus ici. Raccourcissez la saisie, puis réessayez.");
const QString NombreHorsLimites = QStringLiteral(
    "Un nombre est trop grand (ou trop petit) pour la base. Corrigez la valeur saisie, puis réessayez.");
const QString DateHorsLimites = QStringLiteral(
    "Une date sort des années que la base connaît (de l'an 1 à l'an 9999). Corrigez la date saisie, puis réessayez.");
// Also the answer for a date given as text with a year past 9999: the text cannot be converted at
// all, whereas DateHorsLimites is for a calculation on a real date that leaves the range.
const QString Illisible = QStringLiteral(
    "Une valeur saisie ne se lit pas comme le nombre ou la date attendu. Corrigez-la, puis réessayez.");
const QString LectureSeule = QStringLiteral(
    "Cette lecture ne peut rien modifier dans la base : la condition ou la requête demande une écriture (une "
    "procédure qui enregistre, par exemple). Retirez-la, puis réessayez.");

TEST_F(TraductionErreurs, SaisiesHorsLimitesEtLectureSeule)
{
    // Committed on its own, because the engine makes a new table usable by other statements once
    // its creation is committed.
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("CREATE TABLE X_ESSAI (T VARCHAR(255), N NUMERIC(18, 4), I INTEGER, D DATE)"));
    });
    // A procedure that can be read with SELECT and that inserts a row before giving back N = 1. It
    // lets a plain-looking condition hide a write, for the last case of the table.
    Connexion().Attachement().ExecuterImmediat(QStringLiteral(
        "CREATE PROCEDURE SP_X_ECRIT RETURNS (N INTEGER) AS BEGIN "
        "INSERT INTO X_ESSAI (I) VALUES (2); N = 1; SUSPEND; END"));
    // Returns an action to be run later, not a result. The value is captured by copy, since the
    // argument is gone by the time the action runs; the condition is kept as a bare pointer, which
    // holds because the callers pass string literals.
    const auto compter = [](const char* condition, const QVariant& v) {
        return [condition, v] {
            Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM X_ESSAI WHERE ") + QLatin1String(condition),
                                       {v}, 0);
        };
    };
    // Same delayed form, but inside a read transaction, so that a statement that writes is refused
    // by the transaction and not by a limit on its values.
    const auto lire = [](const char* sql) {
        return [sql] {
            auto t = Connexion().TransactionLecture();
            TxRequete q(Connexion(), *t, QString::fromUtf8(sql));
            q.Ouvrir();
        };
    };
    // Each value goes just or far beyond what its column takes. 256 letters "é" are one more than
    // the 255 allowed, and the sentence counts characters, not bytes. 99999999999 is past the
    // 2147483647 of an INTEGER, and 1e30 is far past a NUMERIC(18, 4), which stops near 9.2e14.
    // With I = 1000, the product reaches about 4.6e21 at its second multiplication, beyond the
    // 9.2e18 of a 64-bit integer. With D in 2026, adding 9000 years gives 11026.
    const struct {
        const char* Cas;
        std::function<void()> Action;
        QString Attendu;
    } cas[] = {
        {"filtre de 300 caractères", compter("T = ?", QString(300, u'x')), TexteTropLong.arg(255)},
        {"filtre sur une partie", compter("T LIKE ?", QString(300, u'x') + u'%'), TexteTropLong.arg(255)},
        {"texte écrit trop long",
         [] { Connexion().Executer(QStringLiteral("INSERT INTO X_ESSAI (T) VALUES (?)"), {QString(256, u'é')}); },
         TexteTropLong.arg(255)},
        {"entier hors limites", compter("I = ?", QVariant::fromValue<qlonglong>(99999999999LL)), NombreHorsLimites},
        {"montant hors limites", compter("N > ?", 1e30), NombreHorsLimites},
        {"calcul qui déborde", compter("I * 2147483647 * 2147483647 * 4 > ?", 0), NombreHorsLimites},
        {"année 10000 en texte", compter("D > CAST(? AS DATE)", QStringLiteral("10000-01-01")), Illisible},
        {"date qui sort des années", compter("DATEADD(9000 YEAR TO D) > ?", QDate(2000, 1, 1)), DateHorsLimites},
        {"écriture dans une lecture", lire("INSERT INTO X_ESSAI (I) VALUES (1) RETURNING I"), LectureSeule},
        {"condition libre qui écrit", lire("SELECT COUNT(*) FROM X_ESSAI WHERE (SELECT N FROM SP_X_ECRIT) = 1"),
         LectureSeule},
    };
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("INSERT INTO X_ESSAI (T, N, I, D) VALUES ('a', 1, 1000, DATE '2026-01-01')"));
    });
    for (const auto& c : cas)
        EXPECT_EQ(TraductionOuBrut(c.Action).toStdString(), c.Attendu.toStdString()) << c.Cas;
}

TEST(TraductionDisquePlein, UnEnregistrementSurUnDisquePleinEstDitEnFrancais)
{
    // The dossier's database alone on a disk that it fills: the engine
    // cannot grow its file while a save writes.
    QTemporaryDir dossier;
    // Size of the disk in KiB: the model database rounded up, plus 512 of spare room for opening
    // it and creating the table. A model of 2000000 bytes gives 1954 + 512 = 2466.
    const qint64 ko = (QFileInfo(zov::test::BaseDeTest::Modele()).size() + 1023) / 1024 + 512;
    // Mounted inside the temporary directory, so the order of declaration matters: the connection
    // goes first, then the disk, then the directory that holds it.
    zov::test::DisquePlein disque(dossier.path() + QStringLiteral("/plein"), ko);
    // Where such a disk cannot be set up, the test is skipped with the reason given, because that
    // says nothing about the translations.
    if (!disque.Monte())
        GTEST_SKIP() << disque.Raison().toStdString();
    const QString chemin = disque.Point() + QStringLiteral("/PLEIN.FDB");
    ASSERT_TRUE(QFile::copy(zov::test::BaseDeTest::Modele(), chemin));
    TxParamsConnexion p;
    p.Chemin = chemin;
    TxConnexion c;
    c.Ouvrir(p);
    c.DansTransaction([&] { c.Executer(QStringLiteral("CREATE TABLE X_PLEIN (T VARCHAR(8000))")); });
    // Filled after the database is open and the table committed. Done earlier, the shortage could
    // strike during those steps and not during a save.
    disque.Remplir();
    QString t;
    try {
        // The whole save sits inside the try, so a refusal at an insert or at the commit is caught
        // alike. The first one leaves the loop, and 5000 is just the upper bound.
        c.DansTransaction([&] {
            for (int i = 0; i < 5000; ++i)
                c.Executer(QStringLiteral("INSERT INTO X_PLEIN (T) VALUES (?)"), {QString(8000, QChar(u'a' + i % 26))});
        });
    } catch (const std::exception& e) {
        t = TxConnexion::TraduireErreur(e);
        EXPECT_TRUE(EstDisquePlein(e)) << MessageDe(e).toStdString();
    }
    // If nothing was raised, t is still empty and this comparison fails, so no separate failure is
    // needed in the try.
    EXPECT_EQ(t.toStdString(),
              "Le disque qui porte la base de ce dossier est plein : rien n'a été enregistré. Libérez de la place sur ce "
              "disque (ou faites-le faire sur le serveur), puis réessayez.");
    // Closing may fail as well on a full disk. That is not what is tested, so the exception is
    // dropped here.
    try {
        c.Fermer();
    } catch (const std::exception&) {
    }
}

// Engine errors built by hand for the message rules alone.
fb::EBase ErreurErreurs(const QString& message, qint64 code = isc_except)
{
    // The status holds a single entry, the code. By default it is isc_except, the code of an
    // exception raised by the schema, so what varies between most of the calls is the text and its
    // line breaks.
    fb::ArgumentStatut a;
    a.Type = isc_arg_gds;
    a.Nombre = code;
    return fb::EBase(message, {a}, QStringLiteral("HY000"));
}

TEST(TraductionMessages, RegleDesLignes)
{
    // The custom exception's text, without its dash.
    EXPECT_EQ(TxConnexion::TraduireErreur(ErreurErreurs(QStringLiteral("exception 7\r\n-E_STOCK\r\n-Stock insuffisant.\r\nAt procedure"))),
              QStringLiteral("Stock insuffisant."));
    // An "E_" name on the last line has no text: empty, raw message, still expected.
    const auto dernier = ErreurErreurs(QStringLiteral("exception 7\r\nE_STOCK"));
    // The text is looked for on the line after the name, and here there is none. The name itself
    // must not be shown in its place, hence the empty string.
    EXPECT_EQ(TxConnexion::TraduireErreur(dernier), QString());
    EXPECT_EQ(TxConnexion::TraduireErreurOuMessage(dernier).Texte(),
              QStringLiteral("La base de données a refusé l'opération. Le détail technique est noté dans le journal des "
                             "erreurs de ce poste."));
    EXPECT_TRUE(TxConnexion::ErreurBasePrevue(dernier));
    // E_CONFLIT_MAJ anywhere wins over later names.
    EXPECT_EQ(TxConnexion::TraduireErreur(ErreurErreurs(QStringLiteral("exception 1\r\nE_AUTRE\r\ntexte E_CONFLIT_MAJ"))),
              QStringLiteral("Fiche modifiée par un autre poste. Rechargez-la avant d'enregistrer."));
    // "Table unknown" with the name on the next line.
    QString objet;
    // The object is the line that follows "Table unknown". The code passed is still isc_except, so
    // the recognition rests on the message lines.
    EXPECT_TRUE(TxConnexion::EstDossierEnRetard(ErreurErreurs(QStringLiteral("Dynamic SQL Error\r\nTable unknown\r\nVERROUS")), objet));
    EXPECT_EQ(objet, QStringLiteral("VERROUS"));
    // A kind decides before the lines.
    EXPECT_TRUE(TxConnexion::ErreurBasePrevue(ErreurErreurs(QStringLiteral("lock conflict"), isc_lock_conflict)));
    // Not an engine error.
    const std::runtime_error simple("boom");
    EXPECT_EQ(TxConnexion::TraduireErreur(simple), QString());
    // A library's English never reaches a person.
    EXPECT_TRUE(TxConnexion::TraduireErreurOuMessage(simple).Texte().startsWith(QStringLiteral("Une erreur inattendue")));
    // Explique() is false when no rule explains the failure, even though the user still gets a
    // general sentence.
    EXPECT_FALSE(ClasserEchec(simple).Explique());
    EXPECT_FALSE(TxConnexion::ErreurBasePrevue(simple));
    EXPECT_FALSE(TxConnexion::EstDossierEnRetard(simple, objet));
    // Compares the 12 letters of the first word and leaves the rest of the sentence free to
    // change.
    EXPECT_EQ(TxConnexion::TraduireErreur(fb::EPilote(QStringLiteral("vendor library not loaded"))).left(12),
              QStringLiteral("Bibliothèque"));
}

TEST(TraductionMessages, ErreurDeFichierSelonLeSystemeDuServeur)
{
    // Builds the status of a failed write: two engine codes, then the system's error number, whose
    // entry type tells whether it is a Windows or a Unix number. The message is the same for all
    // calls, so the numbers and that type decide alone.
    const auto io = [](int type, qint64 systeme) {
        QVector<fb::ArgumentStatut> s(3);
        s[0].Type = isc_arg_gds;
        s[0].Nombre = isc_io_error;
        s[1].Type = isc_arg_gds;
        s[1].Nombre = isc_io_write_err;
        s[2].Type = type;
        s[2].Nombre = systeme;
        return fb::EBase(QStringLiteral("I/O error during \"write\" operation"), s, QStringLiteral("HY000"));
    };
    const QString plein = QStringLiteral("Le disque qui porte la base de ce dossier est plein : rien n'a été enregistré. "
                                         "Libérez de la place sur ce disque (ou faites-le faire sur le serveur), puis "
                                         "réessayez.");
    // The number has to be read with the system it comes from, which is the server's and may not
    // be this machine's: 3 is a missing path on Windows and something else on Unix.
    EXPECT_EQ(TxConnexion::TraduireErreur(io(isc_arg_win32, 112)), plein); // ERROR_DISK_FULL
    EXPECT_EQ(TxConnexion::TraduireErreur(io(isc_arg_unix, ENOSPC)), plein);
    // A file that is not there is told apart from a disk or rights failure.
    const QString absent = QStringLiteral("Le fichier de la base de ce dossier est introuvable : vérifiez le chemin du dossier "
                                          "(clé Chemin de la section [Base] de la configuration).");
    EXPECT_EQ(TxConnexion::TraduireErreur(io(isc_arg_unix, ENOENT)), absent);
    EXPECT_EQ(TxConnexion::TraduireErreur(io(isc_arg_win32, 2)), absent); // ERROR_FILE_NOT_FOUND
    EXPECT_EQ(TxConnexion::TraduireErreur(io(isc_arg_win32, 3)), absent); // ERROR_PATH_NOT_FOUND
    // A system error that is neither a full disk nor a missing file gets the wider sentence about
    // the disk and the rights.
    EXPECT_EQ(TxConnexion::TraduireErreur(io(isc_arg_unix, EACCES)),
              QStringLiteral("La base de ce dossier ne peut plus être lue ou écrite sur son disque : rien n'a été "
                             "enregistré. Vérifiez le disque et les droits sur le fichier de la base, puis réessayez."));
}

// A base this account may not write, told by the engine's code and its
// object kind: its own sentence, never the engine's nor the generic one; a
// privilege of SQL refused on a table keeps the generic one.
TEST(TraductionMessages, EcritureDeLaBaseInterdite)
{
    // Builds a refusal of rights as the engine lays it out: the code first, then the access, the
    // kind of object and its name, in that order. The message repeats the same three words.
    const auto refus = [](const char* acces, const char* objet, const char* nom) {
        QVector<fb::ArgumentStatut> s(4);
        s[0].Type = isc_arg_gds;
        s[0].Nombre = isc_no_priv;
        const char* textes[] = {acces, objet, nom};
        // Shifted by one because entry 0 holds the code: the access goes to s[1], the kind to s[2]
        // and the name to s[3].
        for (int i = 0; i < 3; ++i) {
            s[i + 1].Type = isc_arg_string;
            s[i + 1].Texte = QString::fromLatin1(textes[i]);
        }
        return fb::EBase(QStringLiteral("no permission for %1 access to %2 %3")
                             .arg(QLatin1String(acces), QLatin1String(objet), QLatin1String(nom)),
                         s, QStringLiteral("28000"));
    };
    const fb::EBase base = refus("read-write", "database", "/var/lib/zovrivura/GARAGE/GARAGE.FDB");
    QString chemin;
    // The path is handed back through the second argument, which may be left out, as the later
    // calls do.
    EXPECT_TRUE(EstEcritureBaseInterdite(base, &chemin));
    EXPECT_EQ(chemin, u"/var/lib/zovrivura/GARAGE/GARAGE.FDB");
    // The sentence names both the dossier and the full path. Here the folder and the file are both
    // called GARAGE, so this case does not tell which of the two the name is taken from.
    const QString phrase = QStringLiteral(
        "Le dossier GARAGE ne s'ouvre pas : ce compte n'a pas le droit d'écrire la base "
        "/var/lib/zovrivura/GARAGE/GARAGE.FDB, demandez à l'administrateur du poste de donner cette base et son dossier au "
        "groupe « zovrivura » en lecture et en écriture (« dpkg-reconfigure zovrivura » le fait pour les dossiers de "
        "/var/lib/zovrivura), puis réessayez.");
    EXPECT_EQ(TxConnexion::TraduireErreur(base), phrase);
    EXPECT_EQ(ClasserEchec(base).Phrase.Texte(), phrase);
    EXPECT_TRUE(ClasserEchec(base).Explique());

    // A privilege of SQL the server keeps from this account is no file's
    // right: it says under which account it is done.
    const fb::EBase table = refus("SELECT", "TABLE", "ARTICLES");
    // Same code as the refusal on the database; the kind of object, TABLE against database, is
    // what separates them. The two predicates must not both answer yes, or the sentence would
    // depend on which is asked first.
    EXPECT_FALSE(EstEcritureBaseInterdite(table));
    EXPECT_TRUE(EstPrivilegeRefuse(table));
    EXPECT_FALSE(EstPrivilegeRefuse(base));
    const QString privilege = QStringLiteral(
        "Le compte de la base de ce poste n'a pas ce droit sur ce dossier : sur un serveur, la mise à niveau, les "
        "sauvegardes, les restaurations et les zones supplémentaires se font sous le compte propriétaire du dossier "
        "(README, « Travailler à plusieurs postes »).");
    EXPECT_EQ(TxConnexion::TraduireErreur(table), privilege);
    EXPECT_EQ(ClasserEchec(table).Phrase.Texte(), privilege);
    // The words are those of a refusal on the database, but the status holds isc_except and no
    // strings. The message text alone must not be enough.
    EXPECT_FALSE(EstEcritureBaseInterdite(ErreurErreurs(QStringLiteral("no permission for read-write access to database x"))));
}

// The engine's own answer for a database file that is not there names it.
TEST(TraductionFichierAbsent, LOuvertureNommeLeFichier)
{
    zov::test::BaseDeTest base;
    TxParamsConnexion p = base.Params();
    // Only the path is changed, so the other parameters stay those of a working database and the
    // missing file is the one cause of failure.
    p.Chemin = base.Dossier() + QStringLiteral("/absente.fdb");
    TxConnexion c;
    // The sentence quotes the path here because the engine's error carries it. The errors built by
    // hand above have no file name and get the form that says "de ce dossier".
    EXPECT_EQ(Traduction([&] { c.Ouvrir(p); }),
              QStringLiteral("Le fichier de la base %1 est introuvable : vérifiez le chemin du dossier (clé Chemin de la "
                             "section [Base] de la configuration).")
                  .arg(p.Chemin));
}

TEST(TraductionBaseEnLectureSeule, UneEcritureRefuseeEstDiteEnFrancais)
{
    // A dossier's database set read-only, as the engine's own tool does.
    zov::test::BaseDeTest base;
    QProcess gfix;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // gfix takes its user name from ISC_USER when none is given on the command line.
    env.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    gfix.setProcessEnvironment(env);
    gfix.start(QStringLiteral("gfix"), {QStringLiteral("-mode"), QStringLiteral("read_only"), base.Chemin()});
    // A gfix that is not installed, takes over a minute, crashes or returns an error leads to a
    // skip, since the database would then still accept writes. The exit code means something only
    // after a normal exit, hence both checks.
    if (!gfix.waitForFinished(60000) || gfix.exitStatus() != QProcess::NormalExit || gfix.exitCode() != 0)
        GTEST_SKIP() << "gfix ne met pas la base en lecture seule : " << gfix.readAllStandardError().toStdString();
    TxConnexion c;
    // Opening is inside the action too, so the sentence must be the same whether the engine
    // objects at the connection or at the insert.
    EXPECT_EQ(Traduction([&] {
                  c.Ouvrir(base.Params());
                  c.Executer(QStringLiteral("INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('LECTURE_SEULE', 'x')"));
              }),
              QStringLiteral("La base de ce dossier est en lecture seule : aucune modification ne peut y être enregistrée."));
    c.Fermer();
    // The same sentence from the code isc_read_only_database alone, with no engine behind it.
    EXPECT_EQ(TxConnexion::TraduireErreur(ErreurErreurs(QStringLiteral("attempted update on read-only database"), isc_read_only_database)),
              QStringLiteral("La base de ce dossier est en lecture seule : aucune modification ne peut y être enregistrée."));
}

} // namespace
