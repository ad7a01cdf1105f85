// The SHA-256 of the engine's UDR module and the chain of validated customer
// payments that the database keeps with it, at the SQL level: whatever
// statement validates a payment chains it, the guards refuse what would
// rewrite the chain, and the check finds what an SQL change, or a deletion
// made with the guards switched off, broke.
#include "core/Connexion.h"
#include "core/ErreursBase.h"
#include "tests/core/PosteDeTest.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Outils.h"

#include <QCryptographicHash>

#include <functional>

#include <openssl/evp.h>

using namespace zov;

namespace {

// An independent reference for the module's function, as lower-case hex. It hashes bytes, so the
// caller decides the encoding; n receives the digest's real length, 32 bytes or 64 hex digits,
// which is less than the buffer holds.
QString Sha256OpenSsl(const QByteArray& octets)
{
    unsigned char e[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(octets.constData(), size_t(octets.size()), e, &n, EVP_sha256(), nullptr);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(e), int(n)).toHex());
}

// One row of the check procedure. The defaults describe a failure, so a procedure that returned no
// row could not pass for an intact chain. Rompue is the verdict; IdRompu is 0 when nothing is
// broken, but a payment may itself have the id 0.
struct Verification {
    qint64 Nb = -1;
    qint64 IdRompu = -1;
    QString NumeroRompu;
    QString Motif;
    bool Rompue = true;
};

// The refusal a statement meets, by the name of the schema's exception; empty
// when it went through.
QString RefusSql(const std::function<void()>& f)
{
    // The refusal becomes a value, so a test can go on to its next step and compare a whole list
    // of outcomes afterwards. f has to run its own transaction, as Executer does, for the error to
    // surface in here.
    try {
        f();
    } catch (const std::exception& e) {
        for (const char* nom : {"E_REGLEMENT_VALIDE", "E_CHAINE_TETE", "E_CHAINE_OCCUPEE"})
            if (EstExceptionBase(e, QString::fromLatin1(nom)))
                return QString::fromLatin1(nom);
        // Any other error comes back as its message: that is how the test on id 0 finds the name
        // of a check constraint.
        return MessageDe(e);
    }
    return {};
}

// Tests start with one client, whose id is kept in FTiers for the payments. The helpers all go
// through the shared Connexion() and open a transaction per call, so every statement stands or
// falls by itself and a refused one does not undo the earlier steps.
class ChaineReglements : public zov::test::TestBase {
protected:
    void SetUp() override
    {
        TestBase::SetUp();
        // A skip in the base SetUp returns only from that function. Without this test the inserts
        // below would run with no database open.
        if (IsSkipped())
            return;
        Executer(QStringLiteral("INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES ('CLIENT', 'C1')"));
        FTiers = Connexion().ScalaireEntier(QStringLiteral("SELECT MAX(ID_TIERS) FROM TIERS"), {}, 0);
    }

    static void Executer(const QString& sql, const QVariantList& p = {})
    {
        Connexion().DansTransaction([&] { Connexion().Executer(sql, p); });
    }
    static qint64 Entier64(const QString& sql, const QVariantList& p = {})
    {
        // Stays at -1 when no row comes back, which no expected rank, count or id in these tests
        // equals.
        qint64 v = -1;
        Connexion().DansTransaction([&] {
            auto q = Connexion().Requete(sql);
            q->LierPositions(p);
            if (q->Ouvrir())
                v = q->Champ(0).Entier64(-1);
        });
        return v;
    }

    // A provisional payment numbered RC-<n>; its id.
    qint64 Provisoire(int n, const char* montant = "100.00")
    {
        qint64 id = 0;
        Connexion().DansTransaction([&] {
            // The number is padded to six digits, so 1 gives RC-000001; the two-workstation test
            // relies on this to compare numbers as text. The amount travels as text and is cast by
            // the server, never passing through a double. VALIDE_LE is left out, which is what
            // makes the payment provisional.
            auto q = Connexion().Requete(QStringLiteral(
                "INSERT INTO REGLEMENTS_CLIENTS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT) "
                "VALUES (?, 'ENCAISSEMENT', ?, DATE '2026-03-02', CAST(? AS NUMERIC(18,4))) RETURNING ID_REGLEMENT"));
            q->LierPositions({QStringLiteral("RC-%1").arg(n, 6, 10, QChar(u'0')), FTiers, QString::fromLatin1(montant)});
            if (q->Ouvrir())
                id = q->Champ(0).Entier64();
        });
        return id;
    }
    static void Valider(qint64 id)
    {
        // The VALIDE_LE IS NULL condition makes a repeated call touch no row. Rank and fingerprint
        // are not given here: the database sets them.
        Executer(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET VALIDE_LE = CURRENT_TIMESTAMP, "
                                "GESTE_VALIDATION = 'VALIDATION' WHERE ID_REGLEMENT = ? AND VALIDE_LE IS NULL"),
                 {id});
    }
    static Verification Verifier()
    {
        Verification v;
        Connexion().DansTransaction([&] {
            auto q = Connexion().Requete(
                QStringLiteral("SELECT R_NB, R_ID_ROMPU, R_NUMERO_ROMPU, R_MOTIF, R_ROMPUE FROM SP_VERIFIER_REGLEMENTS_CLIENTS"));
            if (q->Ouvrir()) {
                v.Nb = q->Champ("R_NB").Entier64();
                v.IdRompu = q->Champ("R_ID_ROMPU").Entier64();
                v.NumeroRompu = q->Champ("R_NUMERO_ROMPU").Texte().trimmed();
                v.Motif = q->Champ("R_MOTIF").Texte();
                // A missing verdict is read as broken too, in line with the defaults of
                // Verification.
                v.Rompue = q->Champ("R_ROMPUE").Booleen(true);
            }
        });
        return v;
    }
    // A guard of the schema switched off in this copy, as a tamperer would.
    static void SansGarde(const char* declencheur)
    {
        // The name goes into the text because a statement of this kind takes no parameter for it.
        // The trigger stays off for the statements that follow, until Rouvrir provides another
        // copy.
        Executer(QStringLiteral("ALTER TRIGGER %1 INACTIVE").arg(QString::fromLatin1(declencheur)));
    }
    // Gives the loops a fresh start in the same mode: an empty chain and the guards active again.
    // The client goes with the old copy, so it is inserted again and FTiers reread; ids taken
    // before the call are no longer valid.
    void Rouvrir()
    {
        FermerBase();
        OuvrirBase(Mode());
        Executer(QStringLiteral("INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES ('CLIENT', 'C1')"));
        FTiers = Connexion().ScalaireEntier(QStringLiteral("SELECT MAX(ID_TIERS) FROM TIERS"), {}, 0);
    }
    // Five validated payments in this order; their ids.
    QVector<qint64> CinqValides()
    {
        // Each payment is validated before the next is created, so index i holds number
        // RC-00000(i+1) at rank i+1. The tests below depend on that: ids[2] is the third link and
        // ids.back() the head.
        QVector<qint64> ids;
        for (int i = 1; i <= 5; ++i) {
            ids << Provisoire(i);
            Valider(ids.back());
        }
        return ids;
    }

    int FTiers = 0;
};

TEST_P(ChaineReglements, Sha256DuModuleEgalOpenSsl)
{
    Connexion().DansTransaction([] {
        // A well-known digest written out, so that the function is not judged by OpenSSL alone.
        EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT FN_SHA256('abc') FROM RDB$DATABASE"), {}, {}),
                  u"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
        // Accented letters and the euro sign show that the UTF-8 bytes are what is hashed. The
        // last text is 3000 letters of two bytes each, 6000 bytes, well past SHA-256's 64-byte
        // block.
        const QString textes[] = {QString(), QStringLiteral("Réglé à l'échéance : 1 234,50 €"),
                                  QStringLiteral("ÉÈÊËàâäçôöùûüÿœß"), QString(3000, u'é')};
        for (const QString& t : textes)
            EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT FN_SHA256(?) FROM RDB$DATABASE"), {t}, {}),
                      Sha256OpenSsl(t.toUtf8()))
                << t.left(30).toStdString();
        // NULL in must give NULL out, not the digest of an empty text; COALESCE makes the NULL
        // visible as a word.
        EXPECT_EQ(Connexion().ScalaireChaine(
                      QStringLiteral("SELECT COALESCE(FN_SHA256(NULL), 'nul') FROM RDB$DATABASE"), {}, {}),
                  u"nul");
    });
}

TEST_P(ChaineReglements, LesValidationsSEnchainentEtLaVerificationLesCompte)
{
    const QVector<qint64> ids = CinqValides();
    Provisoire(6); // provisional: outside the chain
    for (int i = 0; i < ids.size(); ++i)
        EXPECT_EQ(Entier64(QStringLiteral("SELECT ORDRE_CHAINE FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = ?"), {ids[i]}),
                  i + 1);
    const Verification v = Verifier();
    EXPECT_EQ(v.IdRompu, 0) << v.Motif.toStdString();
    // Six payments exist, but the count covers the validated ones alone.
    EXPECT_EQ(v.Nb, 5);
    EXPECT_TRUE(v.NumeroRompu.isEmpty());
    // The head follows the last one.
    EXPECT_EQ(Entier64(QStringLiteral("SELECT TETE_ORDRE FROM REGLEMENTS_CLIENTS_CHAINE")), 5);
    EXPECT_EQ(Entier64(QStringLiteral("SELECT TETE_ID FROM REGLEMENTS_CLIENTS_CHAINE")), ids.back());
}

TEST_P(ChaineReglements, UneInsertionDejaValideeSEnchaineAussi)
{
    // The statement brings its own rank, 99, and a made-up fingerprint. Both must be replaced: the
    // payment gets rank 1 as the first of the chain, and the check would not pass had 'faux' been
    // kept.
    Executer(QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT, "
                            "VALIDE_LE, GESTE_VALIDATION, EMPREINTE, ORDRE_CHAINE) VALUES ('RC-X', 'REPRISE', ?, "
                            "DATE '2026-01-05', 12.5, CURRENT_TIMESTAMP, 'REPRISE', 'faux', 99)"),
             {FTiers});
    EXPECT_EQ(Entier64(QStringLiteral("SELECT ORDRE_CHAINE FROM REGLEMENTS_CLIENTS WHERE NUMERO = 'RC-X'")), 1);
    const Verification v = Verifier();
    EXPECT_EQ(v.IdRompu, 0) << v.Motif.toStdString();
    EXPECT_EQ(v.Nb, 1);
}

TEST_P(ChaineReglements, CeQuiChangeApresLaValidationLaisseLaChaineEntiere)
{
    const QVector<qint64> ids = CinqValides();
    Executer(QStringLiteral("INSERT INTO BANQUES (CODE, LIBELLE) VALUES ('B1', 'Banque')"));
    Executer(QStringLiteral("INSERT INTO REMISES_BANQUE (NUMERO) VALUES ('RQ-000001')"));
    // Bank and remittance are filled in later in a payment's life. The guard must let them through
    // on a validated row, and the check must still find the chain whole afterwards.
    Executer(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET ID_BANQUE = (SELECT MAX(ID_BANQUE) FROM BANQUES), "
                            "ID_REMISE = (SELECT MAX(ID_REMISE) FROM REMISES_BANQUE) WHERE ID_REGLEMENT = ?"),
             {ids[2]});
    // A second validation changes nothing, and rank and fingerprint are the database's alone.
    const qint64 ordre = Entier64(QStringLiteral("SELECT ORDRE_CHAINE FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = ?"), {ids[1]});
    // This is not refused, since Executer would throw; it simply has no effect. The payment keeps
    // its rank 2, and the check below would show it if the fingerprint had become 'x'.
    Executer(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET ORDRE_CHAINE = 77, EMPREINTE = 'x' WHERE ID_REGLEMENT = ?"),
             {ids[1]});
    EXPECT_EQ(Entier64(QStringLiteral("SELECT ORDRE_CHAINE FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = ?"), {ids[1]}),
              ordre);
    const Verification v = Verifier();
    EXPECT_EQ(v.IdRompu, 0) << v.Motif.toStdString();
    EXPECT_EQ(v.Nb, 5);
}

TEST_P(ChaineReglements, LaVerificationTrouveCeQueLeSqlARompu)
{
    struct Cas {
        const char* Nom;
        const char* Sql;   // ? = the id of the third payment
        int Rompu;         // index of the payment reported, -1: none
        bool Refuse;       // refused by TR_REG_CLI_VALIDE_FIGE, made with it off
    };
    // Rompu counts from 0. A changed row is reported itself, index 2; a deleted one can no longer
    // be, so its successor is, index 3, whose number is RC-000004.
    const Cas cas[] = {
        {"montant changé", "UPDATE REGLEMENTS_CLIENTS SET MONTANT = 1000 WHERE ID_REGLEMENT = ?", 2, true},
        {"date changée", "UPDATE REGLEMENTS_CLIENTS SET DATE_REGLEMENT = DATE '2025-01-01' WHERE ID_REGLEMENT = ?", 2, true},
        {"validation effacée", "UPDATE REGLEMENTS_CLIENTS SET VALIDE_LE = NULL WHERE ID_REGLEMENT = ?", 2, true},
        // The one after the gap is reported.
        {"supprimé au milieu", "DELETE FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = ?", 3, true},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.Nom);
        Rouvrir();
        const QVector<qint64> ids = CinqValides();
        // The change is tried first with the guard on: it must be refused by name and leave the
        // chain whole. Only then is the guard switched off, so that the same statement goes
        // through and the check has something to find.
        if (k.Refuse) {
            EXPECT_EQ(RefusSql([&] { Executer(QString::fromLatin1(k.Sql), {ids[2]}); }), u"E_REGLEMENT_VALIDE");
            EXPECT_FALSE(Verifier().Rompue);
            SansGarde("TR_REG_CLI_VALIDE_FIGE");
        }
        Executer(QString::fromLatin1(k.Sql), {ids[2]});
        const Verification v = Verifier();
        EXPECT_TRUE(v.Rompue);
        EXPECT_EQ(v.IdRompu, ids[k.Rompu]) << v.Motif.toStdString();
        EXPECT_EQ(v.NumeroRompu, QStringLiteral("RC-%1").arg(k.Rompu + 1, 6, 10, QChar(u'0')));
        EXPECT_FALSE(v.Motif.isEmpty());
    }
}

TEST_P(ChaineReglements, LaSuppressionDuDernierNommeLeReglementDisparu)
{
    // The last payment has no successor to reveal the gap. The check must still give the id and
    // number of a row that is no longer in the table, and say in its reason that it was deleted.
    const QVector<qint64> ids = CinqValides();
    const QString supprimer = QStringLiteral("DELETE FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = ?");
    EXPECT_EQ(RefusSql([&] { Executer(supprimer, {ids.back()}); }), u"E_REGLEMENT_VALIDE");
    SansGarde("TR_REG_CLI_VALIDE_FIGE");
    Executer(supprimer, {ids.back()});
    const Verification v = Verifier();
    EXPECT_TRUE(v.Rompue);
    EXPECT_EQ(v.IdRompu, ids.back());
    EXPECT_EQ(v.NumeroRompu, u"RC-000005");
    EXPECT_TRUE(v.Motif.contains(u"supprimé")) << v.Motif.toStdString();
}

// The two forgeries of the chain by plain SQL: the head set back one rank,
// then the later payment validated again with another amount; a payment
// deleted and hidden the same way. With every guard on, each step that would
// rewrite the chain is refused; with either guard switched off, what goes
// through is still reported.
TEST_P(ChaineReglements, LesFalsificationsDeLaChaineSontRefuseesOuSignalees)
{
    // Builds an update that makes the head a consistent copy of the payment at that rank: order,
    // id, number and fingerprint together. The one arg call fills every %1, so teteSur(4)
    // describes the chain as it stood before the fifth payment.
    const auto teteSur = [](int rang) {
        return QStringLiteral("UPDATE REGLEMENTS_CLIENTS_CHAINE C SET TETE_ORDRE = %1, "
                              "TETE_ID = (SELECT ID_REGLEMENT FROM REGLEMENTS_CLIENTS WHERE ORDRE_CHAINE = %1), "
                              "TETE_NUMERO = (SELECT NUMERO FROM REGLEMENTS_CLIENTS WHERE ORDRE_CHAINE = %1), "
                              "TETE_EMPREINTE = (SELECT EMPREINTE FROM REGLEMENTS_CLIENTS WHERE ORDRE_CHAINE = %1) WHERE UN = 1")
            .arg(rang);
    };
    const QString devalider = QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET VALIDE_LE = NULL, GESTE_VALIDATION = NULL "
                                             "WHERE ID_REGLEMENT = ?");
    // Unlike Valider, this has no condition on VALIDE_LE, so it also reaches a payment that is
    // still validated and meets the guard. With the condition it would match no row and the
    // expected fourth refusal would be missing.
    const QString revalider = QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET VALIDE_LE = CURRENT_TIMESTAMP, "
                                             "GESTE_VALIDATION = 'VALIDATION' WHERE ID_REGLEMENT = ?");
    // Three rounds: every guard on, then each of the two switched off alone. The empty string
    // stands for the first round, which is what the tests on *coupee look at.
    for (const char* coupee : {"", "TR_REG_CLI_VALIDE_FIGE", "TR_REG_CLI_CHAINE_GARDE"}) {
        SCOPED_TRACE(coupee);
        // 100.00 become 9.99 on the last payment.
        Rouvrir();
        QVector<qint64> ids = CinqValides();
        if (*coupee)
            SansGarde(coupee);
        QStringList refus;
        // The order is that of the rewriting itself: head back to 4, payment 5 released, amount
        // changed, payment 5 validated again. Every step is tried even when an earlier one was
        // refused, so a single guard is also tested against the steps that follow.
        refus << RefusSql([&] { Executer(teteSur(4)); });
        refus << RefusSql([&] { Executer(devalider, {ids[4]}); });
        refus << RefusSql([&] { Executer(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET MONTANT = 9.99 WHERE ID_REGLEMENT = ?"), {ids[4]}); });
        refus << RefusSql([&] { Executer(revalider, {ids[4]}); });
        if (!*coupee)
            EXPECT_EQ(refus, (QStringList{QStringLiteral("E_CHAINE_TETE"), QStringLiteral("E_REGLEMENT_VALIDE"),
                                          QStringLiteral("E_REGLEMENT_VALIDE"), QStringLiteral("E_REGLEMENT_VALIDE")}));
        Verification v = Verifier();
        // Only with the guard of validated payments off does the amount change.
        const bool change = QLatin1String(coupee) == QLatin1String("TR_REG_CLI_VALIDE_FIGE");
        const Monnaie montant = Connexion().ScalaireDevise(
            QStringLiteral("SELECT MONTANT FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = ?"), {ids[4]}, {});
        // Compared both ways: the amount must change in the round without the payment guard, or
        // that round would prove nothing, and must stay at 100 in the other two.
        EXPECT_EQ(montant != test::M("100"), change);
        if (change) {
            EXPECT_TRUE(v.Rompue) << "montant changé sans trace";
            EXPECT_EQ(v.IdRompu, ids[4]) << v.Motif.toStdString();
        } else if (*coupee) {
            // The head set back on the fourth payment is seen.
            EXPECT_TRUE(v.Rompue) << "tête reculée sans trace";
        } else {
            // All steps were refused, so the chain must be as whole as before the attempt.
            EXPECT_FALSE(v.Rompue) << v.Motif.toStdString();
        }

        // The third payment deleted, the head set back on the second, the
        // later ones validated again on top of it.
        Rouvrir();
        // New ids from the new copy; those of the first half are gone with it.
        ids = CinqValides();
        if (*coupee)
            SansGarde(coupee);
        refus.clear();
        refus << RefusSql([&] { Executer(QStringLiteral("DELETE FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = ?"), {ids[2]}); });
        refus << RefusSql([&] { Executer(teteSur(2)); });
        // Both later payments are released before either is validated again, in rank order, so
        // that they could be chained anew behind the second. These refusals are part of the
        // expected list.
        for (int i : {3, 4})
            refus << RefusSql([&] { Executer(devalider, {ids[i]}); });
        // The outcome is not recorded. The added condition limits the update to payments really
        // released above; with every guard on it matches no row and raises nothing.
        for (int i : {3, 4})
            RefusSql([&] { Executer(revalider + QStringLiteral(" AND VALIDE_LE IS NULL"), {ids[i]}); });
        if (!*coupee)
            EXPECT_EQ(refus, (QStringList{QStringLiteral("E_REGLEMENT_VALIDE"), QStringLiteral("E_CHAINE_TETE"),
                                          QStringLiteral("E_REGLEMENT_VALIDE"), QStringLiteral("E_REGLEMENT_VALIDE")}));
        v = Verifier();
        if (!*coupee)
            EXPECT_FALSE(v.Rompue) << v.Motif.toStdString();
        else
            EXPECT_TRUE(v.Rompue) << "suppression ou tête reculée sans trace";
        // Whichever guard was off, a count other than five means that a payment is gone, and the
        // check may not stay silent about it.
        if (Entier64(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS")) != 5)
            EXPECT_TRUE(v.Rompue) << "règlement supprimé sans trace";
    }
}

// A payment of id 0 is refused; one written before the check existed, once
// broken, is reported: the verdict is not its id.
TEST_P(ChaineReglements, UnReglementDIdentifiantZeroNeFaitPasDireLaChaineIntacte)
{
    const QString inserer = QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS (ID_REGLEMENT, NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, "
                                           "MONTANT, VALIDE_LE, GESTE_VALIDATION) VALUES (?, 'RC-0', 'ENCAISSEMENT', ?, "
                                           "DATE '2026-03-02', 100, CURRENT_TIMESTAMP, 'VALIDATION')");
    for (qint64 id : {0, -5}) {
        // The error is none of the three named exceptions, so RefusSql returns the full message,
        // where the constraint's name is looked for.
        const QString m = RefusSql([&] { Executer(inserer, {id, FTiers}); });
        EXPECT_TRUE(m.contains(u"CK_REG_CLI_ID")) << m.toStdString();
    }
    EXPECT_EQ(Entier64(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS")), 0);

    // With the constraint gone, a row of id 0 can be made. It is validated on insertion and so
    // takes the first rank; the five that follow build on it, and the six must form a whole chain
    // before anything is changed.
    Executer(QStringLiteral("ALTER TABLE REGLEMENTS_CLIENTS DROP CONSTRAINT CK_REG_CLI_ID"));
    Executer(inserer, {0, FTiers});
    CinqValides();
    EXPECT_FALSE(Verifier().Rompue);
    SansGarde("TR_REG_CLI_VALIDE_FIGE");
    Executer(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET MONTANT = 9.99 WHERE ID_REGLEMENT = 0"));
    const Verification v = Verifier();
    EXPECT_TRUE(v.Rompue);
    // The same 0 that an intact chain gives in the other tests. Only Rompue tells the two apart,
    // which is why code reading the result must not decide by the id.
    EXPECT_EQ(v.IdRompu, 0);
    EXPECT_EQ(v.NumeroRompu, u"RC-0");
}

TEST_P(ChaineReglements, SansLeModuleLaValidationEstRefuseeEnFrancais)
{
    // Created while the function still exists, so that the validation is the one step tried
    // without it.
    const qint64 id = Provisoire(1);
    Executer(QStringLiteral("DROP FUNCTION FN_SHA256"));
    // The same copy, opened afresh.
    Connexion().Fermer();
    // The validation below thus runs on a connection opened after the function was dropped.
    Connexion().Ouvrir(FBase->Params());
    try {
        Valider(id);
        ADD_FAILURE() << "validation acceptée sans le module";
    } catch (const std::exception& e) {
        // The exception is first recognised by its schema name, then its translated text is
        // checked, because that is what tells the user what to install and on which machine.
        EXPECT_TRUE(EstExceptionBase(e, QStringLiteral("E_CHAINE_MODULE")));
        const QString m = TxConnexion::TraduireErreurOuMessage(e);
        EXPECT_TRUE(m.startsWith(u"Le module zov_udr de Firebird (libzov_udr.so")) << m.toStdString();
        // Where the engine gets it: the package, on the server's machine for a shared dossier.
        EXPECT_TRUE(m.contains(u"installez-le sur ce poste et, pour un dossier sur un serveur Firebird, sur la machine du "
                               u"serveur (README, « Travailler à plusieurs postes », étape 1)"))
            << m.toStdString();
    }
    // The refusal is complete: the payment is still provisional and the head is still at 0, with
    // no rank used up.
    EXPECT_EQ(Entier64(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS WHERE VALIDE_LE IS NULL")), 1);
    EXPECT_EQ(Entier64(QStringLiteral("SELECT TETE_ORDRE FROM REGLEMENTS_CLIENTS_CHAINE")), 0);
}

ZOV_INSTANCIER_MODES(ChaineReglements);

// Two workstations, each in its own process, validating 50 payments in one
// transaction each at the same time: the head's lock keeps them apart.
class ChaineDeuxPostes : public ChaineReglements {};

TEST_P(ChaineDeuxPostes, DeuxPostesQuiValidentEnMemeTempsNePartagentAucunRang)
{
    for (int i = 1; i <= 100; ++i)
        Provisoire(i);
    // The operator is the only difference between the two batches: "<=" takes payments 1 to 50,
    // ">" takes 51 to 100. Comparing the numbers as text works because they are padded to the same
    // length.
    const QString lot = QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET VALIDE_LE = CURRENT_TIMESTAMP, "
                                       "GESTE_VALIDATION = 'VALIDATION' WHERE NUMERO %1 'RC-000050' AND VALIDE_LE IS NULL");
    test::PosteDeTest a(FBase->Chemin());
    test::PosteDeTest b(FBase->Chemin());
    ASSERT_TRUE(a.Demarre() && b.Demarre());
    const int na = a.Ouvrir();
    const int nb = b.Ouvrir();
    // A holds the head until it commits; B meets the lock at once.
    EXPECT_EQ(a.Garder(na, lot.arg(QStringLiteral("<="))), u"OK 50");
    // The two batches have no payment in common, so the rows themselves cannot collide. What B
    // runs into is the head, which A's open transaction has already changed.
    const QString refus = b.Sql(nb, lot.arg(QStringLiteral(">")));
    EXPECT_TRUE(refus.startsWith(u"ERREUR")) << refus.toStdString();
    EXPECT_TRUE(refus.contains(u"Un autre poste valide des règlements en ce moment")) << refus.toStdString();
    EXPECT_EQ(a.Valider(na), u"OK");
    // Exactly A's fifty: B's refused attempt left nothing behind.
    EXPECT_EQ(Entier64(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS WHERE VALIDE_LE IS NOT NULL")), 50);
    // The same statement passes once A has committed, so a refused workstation only has to try
    // again.
    EXPECT_EQ(b.Sql(nb, lot.arg(QStringLiteral(">"))), u"OK 50");

    // A hundred distinct ranks between 1 and 100 mean that each is used once, with no gap and no
    // duplicate where B's batch takes over from A's.
    EXPECT_EQ(Entier64(QStringLiteral("SELECT COUNT(DISTINCT ORDRE_CHAINE) FROM REGLEMENTS_CLIENTS")), 100);
    EXPECT_EQ(Entier64(QStringLiteral("SELECT MIN(ORDRE_CHAINE) FROM REGLEMENTS_CLIENTS")), 1);
    EXPECT_EQ(Entier64(QStringLiteral("SELECT MAX(ORDRE_CHAINE) FROM REGLEMENTS_CLIENTS")), 100);
    const Verification v = Verifier();
    EXPECT_EQ(v.IdRompu, 0) << v.Motif.toStdString();
    EXPECT_EQ(v.Nb, 100);
}

// This suite runs in server mode alone. The tests written for ChaineReglements are not repeated
// under the derived class, since GoogleTest registers them by suite name.
INSTANTIATE_TEST_SUITE_P(Serveur, ChaineDeuxPostes, ::testing::Values(zov::test::ModeBase::Serveur),
                         zov::test::NomDuMode);

} // namespace
