#include "core/Connexion.h"
#include "tests/support/BaseDeTest.h"

#include <QProcess>
#include <ibase.h>

using namespace zov;

namespace {

QString Traduction(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return TxConnexion::TraduireErreur(e);
    }
    ADD_FAILURE() << "aucune erreur";
    return {};
}

class TraductionErreurs : public zov::test::TestBaseEmbarquee {};

TEST_F(TraductionErreurs, DoublonMemeAvecUnNomE)
{
    // The key value itself names a custom exception: the kind still decides.
    Connexion().Executer(QStringLiteral("INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('E_CONFLIT_MAJ', 'x')"));
    EXPECT_EQ(Traduction([] {
                  Connexion().Executer(QStringLiteral("INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('E_CONFLIT_MAJ', 'y')"));
              }),
              QStringLiteral("Cette valeur existe deja. Le code doit etre unique."));
}

TEST_F(TraductionErreurs, SuppressionReferencee)
{
    const int groupe = Connexion().ScalaireEntier(
        QStringLiteral("INSERT INTO GROUPES (CODE) VALUES ('MECA') RETURNING ID_GROUPE"), {}, 0);
    Connexion().Executer(QStringLiteral("INSERT INTO UTILISATEURS (CODE, ID_GROUPE) VALUES ('JP', ?)"), {groupe});
    EXPECT_EQ(Traduction([&] { Connexion().Executer(QStringLiteral("DELETE FROM GROUPES WHERE ID_GROUPE = ?"), {groupe}); }),
              QStringLiteral("Enregistrement referme par d autres donnees : supprimez d abord les elements qui s y rattachent."));
}

TEST_F(TraductionErreurs, ColonneInconnueDossierEnRetard)
{
    try {
        Connexion().Executer(QStringLiteral("UPDATE PARAMETRES SET COLONNE_NOUVELLE = 1"));
        FAIL();
    } catch (const fb::EBase& e) {
        QString objet;
        EXPECT_TRUE(TxConnexion::EstDossierEnRetard(e, objet));
        EXPECT_TRUE(objet.contains(QLatin1String("COLONNE_NOUVELLE"))) << objet.toStdString();
        EXPECT_EQ(TxConnexion::TraduireErreur(e),
                  QStringLiteral("Ce dossier n'est pas au niveau de cette version de Zov Rorade : sa base n'a pas encore %1. "
                                 "Mettez-le à jour (outil mettre-a-jour-dossier), puis réessayez.")
                      .arg(objet));
        EXPECT_FALSE(TxConnexion::ErreurBasePrevue(e));
    }
}

TEST_F(TraductionErreurs, TableInconnueObjetAbsent)
{
    try {
        Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TABLE_FUTURE"), {}, 0);
        FAIL();
    } catch (const fb::EBase& e) {
        QString objet;
        EXPECT_TRUE(TxConnexion::EstDossierEnRetard(e, objet));
        EXPECT_EQ(objet, QStringLiteral("TABLE_FUTURE"));
        EXPECT_EQ(e.Genre(), fb::ekObjNotExists);
        EXPECT_EQ(TxConnexion::TraduireErreur(e),
                  QStringLiteral("Objet absent de la base. Le script de mise a jour du schema n a peut-etre pas ete applique."));
    }
}

TEST_F(TraductionErreurs, ConflitDeVerrouEntreDeuxPostes)
{
    Connexion().DansTransaction(
        [] { Connexion().Executer(QStringLiteral("INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('T.V', '0')")); });
    Connexion().Executer(QStringLiteral("UPDATE PARAMETRES SET VALEUR = '1' WHERE CLE = 'T.V'"));
    auto autre = AutrePoste();
    const QString t = Traduction([&] { autre->Executer(QStringLiteral("UPDATE PARAMETRES SET VALEUR = '2' WHERE CLE = 'T.V'")); });
    EXPECT_EQ(t, QStringLiteral("Fiche en cours de modification sur un autre poste. Reessayez dans un instant."));
}

TEST_F(TraductionErreurs, ExceptionDuSchemaDonneSonTexte)
{
    const QString attendu = Connexion().ScalaireChaine(
        QStringLiteral("SELECT RDB$MESSAGE FROM RDB$EXCEPTIONS WHERE RDB$EXCEPTION_NAME = 'E_COMPTEUR_RECUL'"), {}, {});
    ASSERT_FALSE(attendu.isEmpty());
    try {
        Connexion().Executer(QStringLiteral("EXECUTE BLOCK AS BEGIN EXCEPTION E_COMPTEUR_RECUL; END"));
        FAIL();
    } catch (const fb::EBase& e) {
        EXPECT_EQ(TxConnexion::TraduireErreur(e), attendu.trimmed());
        EXPECT_TRUE(TxConnexion::ErreurBasePrevue(e));
    }
    EXPECT_EQ(Traduction([] { Connexion().Executer(QStringLiteral("EXECUTE BLOCK AS BEGIN EXCEPTION E_CONFLIT_MAJ; END")); }),
              QStringLiteral("Fiche modifiee par un autre poste. Rechargez-la avant d enregistrer."));
    EXPECT_EQ(Traduction([] { Connexion().Executer(QStringLiteral("EXECUTE BLOCK AS BEGIN EXCEPTION E_COMPTEUR_INCONNU; END")); }),
              QStringLiteral("Aucun compteur n est parametre pour ce type de document. Voir Paramètres, Compteurs et numérotation."));
}

// Engine errors built by hand for the message rules alone.
fb::EBase Erreur(const QString& message, qint64 code = isc_except)
{
    fb::ArgumentStatut a;
    a.Type = isc_arg_gds;
    a.Nombre = code;
    return fb::EBase(message, {a}, QStringLiteral("HY000"));
}

TEST(TraductionMessages, RegleDesLignes)
{
    // The custom exception's text, without its dash.
    EXPECT_EQ(TxConnexion::TraduireErreur(Erreur(QStringLiteral("exception 7\r\n-E_STOCK\r\n-Stock insuffisant.\r\nAt procedure"))),
              QStringLiteral("Stock insuffisant."));
    // An "E_" name on the last line has no text: empty, raw message, still expected.
    const auto dernier = Erreur(QStringLiteral("exception 7\r\nE_STOCK"));
    EXPECT_EQ(TxConnexion::TraduireErreur(dernier), QString());
    EXPECT_EQ(TxConnexion::TraduireErreurOuMessage(dernier), dernier.Message());
    EXPECT_TRUE(TxConnexion::ErreurBasePrevue(dernier));
    // E_CONFLIT_MAJ anywhere wins over later names.
    EXPECT_EQ(TxConnexion::TraduireErreur(Erreur(QStringLiteral("exception 1\r\nE_AUTRE\r\ntexte E_CONFLIT_MAJ"))),
              QStringLiteral("Fiche modifiee par un autre poste. Rechargez-la avant d enregistrer."));
    // "Table unknown" with the name on the next line.
    QString objet;
    EXPECT_TRUE(TxConnexion::EstDossierEnRetard(Erreur(QStringLiteral("Dynamic SQL Error\r\nTable unknown\r\nVERROUS")), objet));
    EXPECT_EQ(objet, QStringLiteral("VERROUS"));
    // A kind decides before the lines.
    EXPECT_TRUE(TxConnexion::ErreurBasePrevue(Erreur(QStringLiteral("lock conflict"), isc_lock_conflict)));
    // Not an engine error.
    const std::runtime_error simple("boom");
    EXPECT_EQ(TxConnexion::TraduireErreur(simple), QString());
    EXPECT_EQ(TxConnexion::TraduireErreurOuMessage(simple), QStringLiteral("boom"));
    EXPECT_FALSE(TxConnexion::ErreurBasePrevue(simple));
    EXPECT_FALSE(TxConnexion::EstDossierEnRetard(simple, objet));
    EXPECT_EQ(TxConnexion::TraduireErreur(fb::EPilote(QStringLiteral("vendor library not loaded"))).left(12),
              QStringLiteral("Bibliotheque"));
}

TEST(TraductionBaseEnLectureSeule, UneEcritureRefuseeEstDiteEnFrancais)
{
    // A dossier's database set read-only, as the engine's own tool does.
    zov::test::BaseDeTest base;
    QProcess gfix;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    gfix.setProcessEnvironment(env);
    gfix.start(QStringLiteral("gfix"), {QStringLiteral("-mode"), QStringLiteral("read_only"), base.Chemin()});
    if (!gfix.waitForFinished(60000) || gfix.exitStatus() != QProcess::NormalExit || gfix.exitCode() != 0)
        GTEST_SKIP() << "gfix ne met pas la base en lecture seule : " << gfix.readAllStandardError().toStdString();
    TxConnexion c;
    EXPECT_EQ(Traduction([&] {
                  c.Ouvrir(base.Params());
                  c.Executer(QStringLiteral("INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('LECTURE_SEULE', 'x')"));
              }),
              QStringLiteral("La base de ce dossier est en lecture seule : aucune modification ne peut y être enregistrée."));
    c.Fermer();
    EXPECT_EQ(TxConnexion::TraduireErreur(Erreur(QStringLiteral("attempted update on read-only database"), isc_read_only_database)),
              QStringLiteral("La base de ce dossier est en lecture seule : aucune modification ne peut y être enregistrée."));
}

} // namespace
