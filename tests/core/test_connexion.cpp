/*
 * Drives the process-wide Firebird connection through transactions, savepoints, reopening, scalar
 * reads, isolated statements and kept prepared statements, then checks how connection settings
 * become attachment parameters or error messages. The parameterised cases share a fixture whose
 * helpers write and count marked keys in PARAMETRES on that connection, while a second connection
 * from AutrePoste shows what was really committed. Reads and writes outside an explicit
 * transaction leave an implicit one open, so the order of state checks and queries matters
 * throughout. The cases after the instantiation do not use the fixture and open what they need
 * themselves.
 */
#include "core/Connexion.h"
#include "core/ConnexionPreparations.h"
#include "core/Echecs.h"
#include "tests/support/BaseDeTest.h"

using namespace zov;
using zov::test::BaseDeTest;
using zov::test::ModeBase;

namespace {

// Both helpers go through Connexion(), so a row written by Poser stays in whatever transaction is
// open there, and NbCles counts it even before a commit. Proving a commit therefore takes a second
// connection.
class Connexions : public zov::test::TestBase {
protected:
    int NbCles(const QString& motif)
    {
        // COUNT(*) yields 0 when nothing matches, so the -1 default cannot be mistaken for a real
        // count.
        return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PARAMETRES WHERE CLE LIKE ?"), {motif}, -1);
    }
    void Poser(const QString& cle)
    {
        Connexion().Executer(QStringLiteral("INSERT INTO PARAMETRES (CLE, VALEUR) VALUES (?, 'x')"), {cle});
    }
};

TEST_P(Connexions, ExceptionImbriqueeRattrapeeLaisseValiderLeReste)
{
    Connexion().DansTransaction([&] {
        Poser(QStringLiteral("T.A"));
        try {
            Connexion().DansTransaction([&] {
                // Nesting is counted, not opened as a second engine transaction: the outer call is
                // level 1 and this one level 2.
                EXPECT_EQ(Connexion().NiveauTransaction(), 2);
                Poser(QStringLiteral("T.B"));
                throw EZov(QStringLiteral("refus"));
            });
        } catch (const EZov&) {
        }
        // The exception has to bring the level back from 2 to 1 without ending the outer
        // transaction, or T.C below would land outside it.
        EXPECT_EQ(Connexion().NiveauTransaction(), 1);
        EXPECT_TRUE(Connexion().EnTransaction());
        Poser(QStringLiteral("T.C"));
    });
    EXPECT_EQ(Connexion().NiveauTransaction(), 0);
    EXPECT_FALSE(Connexion().EnTransaction());
    // What the nested call wrote before failing is committed with the rest.
    auto autre = AutrePoste();
    // T.A, T.B and T.C make 3. A nested DansTransaction undoes nothing by itself once its
    // exception is caught; DansPointDeReprise is the call that does.
    EXPECT_EQ(autre->ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PARAMETRES WHERE CLE LIKE 'T.%'"), {}, -1), 3);
}

TEST_P(Connexions, ExceptionNonRattrapeeAnnuleTout)
{
    EXPECT_THROW(Connexion().DansTransaction([&] {
        Poser(QStringLiteral("T.A"));
        Connexion().DansTransaction([&] {
            Poser(QStringLiteral("T.B"));
            throw EZov(QStringLiteral("refus"));
        });
    }),
                 EZov);
    EXPECT_EQ(Connexion().NiveauTransaction(), 0);
    // Checked before NbCles, because that read would open an implicit transaction and make
    // EnTransaction true.
    EXPECT_FALSE(Connexion().EnTransaction());
    EXPECT_EQ(NbCles(QStringLiteral("T.%")), 0);
}

TEST_P(Connexions, PointDeRepriseAnnuleSeulementSonUnite)
{
    Connexion().DansTransaction([&] {
        Poser(QStringLiteral("T.A"));
        try {
            Connexion().DansPointDeReprise([&] {
                Poser(QStringLiteral("T.B"));
                // A nested unit's savepoint must not replace its caller's.
                Connexion().DansPointDeReprise([&] { Poser(QStringLiteral("T.B2")); });
                // Thrown after the inner unit has ended normally, so undoing the outer savepoint
                // must also take back T.B2, which the inner one had accepted.
                throw EZov(QStringLiteral("refus"));
            });
        } catch (const EZov&) {
        }
        EXPECT_EQ(Connexion().NiveauTransaction(), 1);
        // The pattern matches both T.B and T.B2, so 0 proves that the two rows are gone while the
        // surrounding transaction is still at level 1.
        EXPECT_EQ(NbCles(QStringLiteral("T.B%")), 0);
        Connexion().DansPointDeReprise([&] { Poser(QStringLiteral("T.C")); });
    });
    auto autre = AutrePoste();
    // T.A, written before the failed unit, and T.C, written in a later one, make 2: a rollback to
    // a savepoint leaves the transaction usable.
    EXPECT_EQ(autre->ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PARAMETRES WHERE CLE LIKE 'T.%'"), {}, -1), 2);
    // Without a caller's transaction it is a transaction of its own.
    EXPECT_THROW(Connexion().DansPointDeReprise([&] {
        Poser(QStringLiteral("T.D"));
        throw EZov(QStringLiteral("refus"));
    }),
                 EZov);
    EXPECT_FALSE(Connexion().EnTransaction());
    EXPECT_EQ(NbCles(QStringLiteral("T.D")), 0);
}

TEST_P(Connexions, LectureImpliciteAdopteeEtValidee)
{
    // A read leaves an implicit transaction; the next save adopts it.
    EXPECT_EQ(NbCles(QStringLiteral("T.%")), 0);
    EXPECT_TRUE(Connexion().EnTransaction());
    // EnTransaction reports an open engine transaction, implicit or not, whereas
    // DansUneTransaction stays false until a caller has opened one explicitly.
    EXPECT_FALSE(Connexion().DansUneTransaction());
    // Were the implicit transaction not adopted, it would still be open after this call, and the
    // next check would fail.
    Connexion().DansTransaction([&] { Poser(QStringLiteral("T.A")); });
    EXPECT_FALSE(Connexion().EnTransaction());
    auto autre = AutrePoste();
    EXPECT_EQ(autre->ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PARAMETRES WHERE CLE = 'T.A'"), {}, -1), 1);
}

TEST_P(Connexions, SansActionRienNeDemarre)
{
    // An empty callable returns without starting anything. A lambda with an empty body is
    // different: it is a real action, and its transaction is committed.
    Connexion().DansTransaction({});
    EXPECT_FALSE(Connexion().EnTransaction());
    EXPECT_EQ(Connexion().NiveauTransaction(), 0);
}

TEST_P(Connexions, ValidationRefuseeNeLaissePasDeTransaction)
{
    // A commit trigger refusing on demand stands for any failed commit.
    Connexion().Executer(QStringLiteral(
        "CREATE TRIGGER TR_TEST_COMMIT ON TRANSACTION COMMIT AS BEGIN "
        "IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'TEST_ECHEC') = '1') THEN EXCEPTION E_CONFLIT_MAJ; END"));
    // The CREATE TRIGGER above left an implicit transaction open. This empty action adopts it and
    // commits, so that the trigger is in force for the transaction tested next.
    Connexion().DansTransaction([] {});
    try {
        Connexion().DansTransaction([&] {
            Poser(QStringLiteral("T.A"));
            // A USER_TRANSACTION variable lives as long as its transaction, so the refusal affects
            // this commit and not later ones.
            Connexion().Executer(QStringLiteral(
                "SELECT RDB$SET_CONTEXT('USER_TRANSACTION', 'TEST_ECHEC', '1') FROM RDB$DATABASE"));
        });
        FAIL() << "la validation aurait dû échouer";
    } catch (const fb::EBase& e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("E_CONFLIT_MAJ"))) << e.what();
    }
    // A refused commit must end in a rollback: the level returns to 0, no transaction stays open,
    // and T.A is not found by the count below.
    EXPECT_FALSE(Connexion().EnTransaction());
    EXPECT_EQ(Connexion().NiveauTransaction(), 0);
    EXPECT_EQ(NbCles(QStringLiteral("T.%")), 0);
}

TEST_P(Connexions, OuvrirSansCheminRefuseEtGardeLaConnexion)
{
    const int generation = Connexion().Generation();
    TxParamsConnexion vide;
    // Blanks count as no path at all.
    vide.Chemin = QStringLiteral("  ");
    try {
        Connexion().Ouvrir(vide);
        FAIL();
    } catch (const EZov& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("La configuration de la base de données est incomplète."));
    }
    EXPECT_TRUE(Connexion().EstOuverte());
    // An unchanged generation shows that the settings were refused before the current attachment
    // was touched; the query below confirms it still answers.
    EXPECT_EQ(Connexion().Generation(), generation);
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT 1 FROM RDB$DATABASE"), {}, 0), 1);
}

TEST_P(Connexions, RouvrirDonneLIdDuNouvelAttachement)
{
    const qint64 premier = Connexion().IdConnexion();
    EXPECT_GT(premier, 0);
    // Copies of one model number their attachments alike: two attachments
    // taken first on the other copy make its next id differ from ours.
    BaseDeTest autre(Mode());
    TxConnexion a1, a2;
    a1.Ouvrir(autre.Params());
    a2.Ouvrir(autre.Params());
    const int generation = Connexion().Generation();
    Connexion().Ouvrir(autre.Params());
    // One successful opening advances the generation by exactly one, which lets a holder of the
    // old number notice that the attachment changed.
    EXPECT_EQ(Connexion().Generation(), generation + 1);
    const qint64 second = Connexion().IdConnexion();
    EXPECT_NE(second, premier);
    // Compared with the engine's own CURRENT_CONNECTION, so an identifier remembered from the
    // previous attachment would be caught.
    EXPECT_EQ(second, Connexion().ScalaireEntier(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"), {}, 0));
    EXPECT_EQ(Connexion().Params().Chemin, autre.Chemin());
    Connexion().Fermer();
    EXPECT_EQ(Connexion().IdConnexion(), 0);
    // Puts the shared connection back on the fixture's database before the local one goes out of
    // scope.
    Connexion().Ouvrir(FBase->Params());
}

TEST_P(Connexions, LecturesScalairesEtExecution)
{
    EXPECT_EQ(Connexion().Executer(QStringLiteral("UPDATE PARAMETRES SET VALEUR = 'y' WHERE CLE = 'T.ABSENTE'")), 0);
    Poser(QStringLiteral("T.A"));
    // Two placeholders receive three values: the surplus one is ignored, and the single matching
    // row gives 1.
    EXPECT_EQ(Connexion().Executer(QStringLiteral("UPDATE PARAMETRES SET VALEUR = ? WHERE CLE LIKE ?"),
                                   {QStringLiteral("y"), QStringLiteral("T.%"), QStringLiteral("de trop")}),
              1);
    const QString sql = QStringLiteral("SELECT %1 FROM PARAMETRES WHERE CLE = ?");
    // The default covers two distinct cases, no row here and a NULL value in an existing row next.
    // -7 differs from the 42 a matching row would give.
    EXPECT_EQ(Connexion().ScalaireEntier(sql.arg("42"), {QStringLiteral("T.ABSENTE")}, -7), -7);
    EXPECT_EQ(Connexion().ScalaireEntier(sql.arg("CAST(NULL AS INTEGER)"), {QStringLiteral("T.A")}, -7), -7);
    EXPECT_EQ(Connexion().ScalaireChaine(sql.arg("VALEUR"), {QStringLiteral("T.ABSENTE")}, QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_EQ(Connexion().ScalaireChaine(sql.arg("CAST(NULL AS VARCHAR(5))"), {QStringLiteral("T.A")}, QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_EQ(Connexion().ScalaireChaine(sql.arg("VALEUR"), {QStringLiteral("T.A")}, QStringLiteral("d")), QStringLiteral("y"));
    // Monnaie counts in ten-thousandths: 12.345 becomes 123450 units, so the third decimal is not
    // rounded away.
    EXPECT_EQ(Connexion().ScalaireDevise(QStringLiteral("SELECT CAST(12.345 AS NUMERIC(9,3)) FROM RDB$DATABASE"), {}, Monnaie()),
              Monnaie::DepuisUnites(123450));
}

TEST_P(Connexions, RequeteParNomEtLignes)
{
    Poser(QStringLiteral("T.A"));
    Poser(QStringLiteral("T.B"));
    // The parameter is bound by name without its colon, and the column CLE is found as "cle", so
    // field lookup ignores case.
    auto q = Connexion().Requete(QStringLiteral("SELECT CLE, VALEUR FROM PARAMETRES WHERE CLE LIKE :M ORDER BY CLE"));
    q->Lier(QStringLiteral("M"), QStringLiteral("T.%"));
    QStringList cles;
    for (q->Ouvrir(); !q->Eof(); q->Suivant())
        cles << q->Champ(QStringLiteral("cle")).Texte();
    EXPECT_EQ(cles, (QStringList{"T.A", "T.B"}));
    auto r = Connexion().Requete(QStringLiteral("UPDATE PARAMETRES SET VALEUR = 'z' WHERE CLE = 'T.A' RETURNING CLE"));
    // Executer returns the number of rows changed and leaves the RETURNING row current, readable
    // without calling Ouvrir or Suivant.
    EXPECT_EQ(r->Executer(), 1);
    ASSERT_FALSE(r->Eof());
    EXPECT_EQ(r->Champ(0).Texte(), QStringLiteral("T.A"));
}

TEST_P(Connexions, UneInstructionIsoleeValideOuAnnuleSeule)
{
    Connexion().Executer(QStringLiteral("INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('T.OUVERTE', 'x')"));
    ASSERT_TRUE(Connexion().EnTransaction());
    // The quoted ':V' must reach the table unchanged: ExecuterIsole sends the text as written and
    // does not look for named parameters in it.
    EXPECT_EQ(Connexion().ExecuterIsole(QStringLiteral("INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('T.ISOLEE', ':V')")), 1);
    // Committed on its own: another workstation sees it, not the open work.
    auto autre = AutrePoste();
    EXPECT_EQ(autre->ScalaireChaine(QStringLiteral("SELECT VALEUR FROM PARAMETRES WHERE CLE = 'T.ISOLEE'"), {}, {}),
              QStringLiteral(":V"));
    EXPECT_EQ(autre->ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PARAMETRES WHERE CLE = 'T.OUVERTE'"), {}, -1), 0);
    // A failure leaves nothing of it.
    EXPECT_THROW(Connexion().ExecuterIsole(QStringLiteral("UPDATE PARAMETRES SET VALEUR = 'w' WHERE CLE = 'T.ISOLEE' "
                                                          "AND 1 / 0 = 1")),
                 fb::EBase);
    EXPECT_EQ(autre->ScalaireChaine(QStringLiteral("SELECT VALEUR FROM PARAMETRES WHERE CLE = 'T.ISOLEE'"), {}, {}),
              QStringLiteral(":V"));
    // Drops T.OUVERTE, which was still waiting in the shared connection's open transaction.
    Connexion().Transaction().Annuler();
}

// The engine's statements of this attachment whose text holds the mark (bound,
// so that the listing does not count itself), in a snapshot of their own.
int InstructionsDuMoteur(const QString& marque)
{
    // Firebird freezes the MON$ tables at their first read in a transaction, so a fresh one per
    // call is needed to see the current statements. It is declared before the query that uses it,
    // and so is destroyed after it.
    auto t = Connexion().TransactionLecture();
    TxRequete q(Connexion(), *t,
                QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION "
                               "AND MON$SQL_TEXT CONTAINING ?"),
                true);
    q.Lier(0, marque);
    // -1 means that no row came back, which no expected count equals.
    return q.Ouvrir() ? q.Champ(0).Entier() : -1;
}

// While a scope lives, one engine statement serves every run of a text,
// across transactions, on this connection only, within the attachment's
// bound; the outermost scope frees them on the engine.
TEST_P(Connexions, PreparationsGardeesLeTempsDUnePortee)
{
    fb::Attachement& att = Connexion().Attachement();
    // Starts from an empty store, since the exact counts below would be thrown off by statements
    // kept earlier.
    att.LibererInstructionsGardees();
    const QString marque = QStringLiteral("portee-essai");
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM PARAMETRES WHERE CLE = ? /* portee-essai */");
    EXPECT_EQ(Connexion().ScalaireEntier(sql, {QStringLiteral("T.A")}, -1), 0);
    EXPECT_EQ(att.InstructionsGardees(), 0);
    // The marker sits in an SQL comment, which the engine keeps in the statement text. 0 means
    // that, without a scope, the statement was freed right after its run.
    EXPECT_EQ(InstructionsDuMoteur(marque), 0);
    auto autre = AutrePoste();
    {
        const TxPreparationsGardees portee(Connexion());
        Poser(QStringLiteral("T.A"));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Connexion().ScalaireEntier(sql, {QStringLiteral("T.A")}, -1), 1);
        EXPECT_EQ(InstructionsDuMoteur(marque), 1);
        EXPECT_EQ(att.InstructionsGardees(), 2); // the SELECT and the INSERT
        // Sent as written, or on another connection: freed as before.
        Connexion().ExecuterIsole(QStringLiteral("UPDATE PARAMETRES SET VALEUR = 'w' WHERE CLE = 'T.ISOLEE' /* portee-essai */"));
        // 0 because T.A is not committed yet. The text is the same as on the shared connection,
        // yet the other attachment keeps nothing: a scope concerns the connection it was given.
        EXPECT_EQ(autre->ScalaireEntier(sql, {QStringLiteral("T.A")}, -1), 0);
        EXPECT_EQ(autre->Attachement().InstructionsGardees(), 0);
        { const TxPreparationsGardees interieure(Connexion()); }
        EXPECT_EQ(att.InstructionsGardees(), 2); // an inner scope frees nothing
        Connexion().Transaction().Annuler();
        // The kept statement outlives the rollback and still reads current data: T.A is gone, so
        // the count falls from 1 to 0.
        EXPECT_EQ(Connexion().ScalaireEntier(sql, {QStringLiteral("T.A")}, -1), 0);
        // Still 1, although the isolated UPDATE carried the same marker: had it been kept, this
        // would be 2.
        EXPECT_EQ(InstructionsDuMoteur(marque), 1);
        for (int i = 0; i < 60; ++i)
            Connexion().ScalaireEntier(QStringLiteral("SELECT %1 FROM RDB$DATABASE").arg(i), {}, -1);
        // The 60 texts differ by their number, so with the SELECT and the INSERT 62 were prepared;
        // the bound keeps 48 of them.
        EXPECT_EQ(att.InstructionsGardees(), 48);
    }
    EXPECT_EQ(att.InstructionsGardees(), 0);
    EXPECT_EQ(InstructionsDuMoteur(marque), 0);

    // A batch that runs more texts raises the bound for its own length,
    // back to 48 afterwards (the oldest freed).
    {
        const TxPreparationsGardees portee(Connexion(), 100);
        for (int i = 0; i < 90; ++i)
            Connexion().ScalaireEntier(QStringLiteral("SELECT %1 FROM RDB$DATABASE").arg(i), {}, -1);
        EXPECT_EQ(att.InstructionsGardees(), 90);
        {
            const TxPreparationsGardees interieure(Connexion());
            // The inner scope asks for no bound of its own, and neither its start nor its end
            // trims the 90 back to 48.
            EXPECT_EQ(att.InstructionsGardees(), 90);
        }
        EXPECT_EQ(att.InstructionsGardees(), 90);
    }
    EXPECT_EQ(att.InstructionsGardees(), 0);
    {
        const TxPreparationsGardees portee(Connexion());
        for (int i = 0; i < 60; ++i)
            Connexion().ScalaireEntier(QStringLiteral("SELECT %1 FROM RDB$DATABASE").arg(i), {}, -1);
        // 60 texts leave 48 again, so the bound of 100 ended with the scope that asked for it.
        EXPECT_EQ(att.InstructionsGardees(), 48);
    }
}

// GoogleTest runs TEST_P cases only through an instantiation, so the cases above depend on this
// line.
ZOV_INSTANCIER_MODES(Connexions);

TEST(ConnexionSansBase, ServeurNormalise)
{
    EXPECT_EQ(NormaliserServeur(QString()), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(NormaliserServeur(QStringLiteral(" LocalHost ")), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(NormaliserServeur(QStringLiteral(" srv ")), QStringLiteral("srv"));

    TxParamsConnexion p;
    p.Chemin = QStringLiteral("/d/X.FDB");
    p.Serveur = QStringLiteral("localhost");
    auto a = VersParametresAttachement(p);
    // Both the local server name and the missing user lead to the in-process engine, and the base
    // is then the bare path.
    EXPECT_TRUE(a.Embarque); // no account on this machine: in-process engine
    EXPECT_EQ(a.Base, p.Chemin);
    p.Utilisateur = QStringLiteral("SYSDBA");
    p.MotDePasse = QStringLiteral("secret");
    p.Port = 3051;
    // With a user, even the local machine is reached over the network, and the base takes the form
    // host/port:path.
    a = VersParametresAttachement(p);
    EXPECT_FALSE(a.Embarque);
    EXPECT_EQ(a.Base, QStringLiteral("127.0.0.1/3051:/d/X.FDB"));
    // The password stays set, so the refusal below rests on the missing user name for a remote
    // server.
    p.Utilisateur.clear();
    p.Serveur = QStringLiteral("garage-srv");
    try {
        VersParametresAttachement(p);
        FAIL();
    } catch (const EZov& e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("compte Firebird"))) << e.what();
    }
}

// Bad settings end in an exception with a French translation or the
// engine's own text, never a crash, never the password.
TEST(ConnexionSansBase, MauvaisParametresSignales)
{
    // The same object serves the three attempts, so a failed opening must leave it able to try
    // again.
    TxConnexion c;
    TxParamsConnexion p;
    p.Chemin = QStringLiteral("/nulle/part/ABSENTE.FDB");
    try {
        c.Ouvrir(p);
        FAIL();
    } catch (const fb::EBase& e) {
        EXPECT_FALSE(TxConnexion::TraduireErreurOuMessage(e).Texte().isEmpty());
    }
    EXPECT_FALSE(c.EstOuverte());

    p.ClientLib = QStringLiteral("/nulle/part/libfbclient.so");
    try {
        c.Ouvrir(p);
        FAIL();
    } catch (const fb::EPilote& e) {
        // A client library that cannot be loaded raises EPilote, before any server is contacted,
        // and has its own translation.
        EXPECT_EQ(TxConnexion::TraduireErreur(e),
                  QStringLiteral("Bibliothèque cliente Firebird introuvable ou de mauvaise architecture. "
                                 "Une application 64 bits exige une bibliothèque fbclient 64 bits."));
    }

    // Nothing listens on port 1.
    p.ClientLib.clear();
    p.Serveur = QStringLiteral("127.0.0.1");
    p.Port = 1;
    // A user is needed here: without one, a local address would select the in-process engine and
    // port 1 would never be tried.
    p.Utilisateur = QStringLiteral("SYSDBA");
    p.MotDePasse = QStringLiteral("MotDePasseSecret");
    try {
        c.Ouvrir(p);
        FAIL();
    } catch (const fb::EBase& e) {
        EXPECT_EQ(e.Genre(), fb::ekServerGone) << e.what();
        EXPECT_EQ(TxConnexion::TraduireErreur(e),
                  QStringLiteral("La connexion au serveur Firebird a été perdue. Aucune donnée n'a été enregistrée."));
        EXPECT_FALSE(e.Message().contains(p.MotDePasse));
    }
}

TEST(ConnexionServeur, MauvaisMotDePasseSignaleSansLeMontrer)
{
    if (!zov::test::ServeurDisponible())
        GTEST_SKIP() << "aucun serveur Firebird de test";
    BaseDeTest base(ModeBase::Serveur);
    TxParamsConnexion p = base.Params();
    // The other settings come from a working database, so the password is the one possible cause
    // of the refusal.
    p.MotDePasse = QStringLiteral("PasLeBonMotDePasse");
    TxConnexion c;
    try {
        c.Ouvrir(p);
        FAIL();
    } catch (const fb::EBase& e) {
        EXPECT_FALSE(e.Message().contains(p.MotDePasse));
        // Told by the engine's code, not by the generic refusal.
        const QString attendu = QStringLiteral("Le serveur refuse ce compte ou ce mot de passe : vérifiez l'utilisateur et "
                                               "le mot de passe de la section [Base] de la configuration.");
        EXPECT_EQ(TxConnexion::TraduireErreurOuMessage(e).Texte(), attendu);
        // Both routes to a user message, direct translation and failure classification, must give
        // the same sentence.
        EXPECT_EQ(ClasserEchec(e).Phrase.Texte(), attendu);
    }
    EXPECT_FALSE(c.EstOuverte());
}

TEST(ConnexionSansBase, LeMotDePasseClairNeResteQueLaOuIlEstRelu)
{
    BaseDeTest base;
    TxParamsConnexion p = base.Params();
    p.MotDePasse = QStringLiteral("Secret-") + QString::number(1234); // a buffer of its own
    // A connection of its own never attaches again from its parameters.
    TxConnexion c;
    c.Ouvrir(p);
    // The password is erased once attached, and the query below shows that the open attachment
    // does not need it.
    EXPECT_TRUE(c.Params().MotDePasse.isEmpty());
    EXPECT_EQ(c.ScalaireEntier(QStringLiteral("SELECT 1 FROM RDB$DATABASE"), {}, 0), 1);
    c.Fermer();
    // Background tasks attach from the process-wide connection's parameters.
    Connexion().Ouvrir(p);
    // The shared connection is the exception: it must keep the password, or tasks attaching later
    // from its parameters would be refused where an account is required.
    EXPECT_EQ(Connexion().Params().MotDePasse, QStringLiteral("Secret-1234"));
    Connexion().Fermer();
    // QString copies share their characters until one changes, so erasing the connection's copy
    // must not reach back into the caller's.
    EXPECT_EQ(p.MotDePasse, QStringLiteral("Secret-1234")); // the caller's copy is its own
}

} // namespace
