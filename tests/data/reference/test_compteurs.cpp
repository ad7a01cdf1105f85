/*
 * Checks how documents get their numbers, through TxCompteurs and through the SP_NUM procedures
 * called directly, against the database of the test fixture. Numbers are usually taken with a
 * helper that wraps NumeroSuivant in a transaction on the current connection, while a second
 * connection plays another workstation that numbers, changes the series or holds its row. The
 * tests then compare the numbers, the stored series values, the journal lines and the exact French
 * messages. Expected numbers count from 1, so a test relies on finding its series not yet
 * numbered.
 */
#include "core/Connexion.h"
#include "data/reference/Compteurs.h"
#include "platform/fb/Firebird.h"
#include "tests/support/BaseDeTest.h"

#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <optional>
#include <set>
#include <thread>

using namespace zov;
using namespace zov::test;

namespace {

const QString RefusCompteurs = QStringLiteral(
    "NumeroSuivant doit être appelé dans la transaction qui enregistre le document, afin que la séquence reste continue.");
// Other connections number through this statement, since TxCompteurs works on the current
// connection. It bypasses the wait of NumeroSuivant, so a held series makes it fail at once with a
// database error.
const QString SqlSuivant = QStringLiteral("EXECUTE PROCEDURE SP_NUM_SUIVANT(?)");

// NumeroSuivant's wait for a held series, shortened for one test.
struct AttenteNumerotation {
    // The wait is a static setting that outlives the test's fixture. Resetting it in a destructor
    // ends the short wait even when a failed ASSERT or an exception leaves the test early.
    explicit AttenteNumerotation(int ms) { TxCompteurs::DefinirAttenteNumerotation(ms); }
    ~AttenteNumerotation() { TxCompteurs::DefinirAttenteNumerotation(-1); }
};

class Compteurs : public TestBaseEmbarquee {
protected:
    static QString Texte(const QString& sql, const QVariantList& p = {})
    {
        // The default text tells a NULL column from an empty one, which a plain empty string could
        // not do.
        return Connexion().ScalaireChaine(sql, p, QStringLiteral("<null>"));
    }
    static qint64 Valeur(const QString& code, const QString& prefixe) { return TxCompteurs::ValeurSerie(code, prefixe); }
    static int NbJournal(const QString& code)
    {
        // The default of -1 keeps a missing result from passing for a journal with no line.
        return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM COMPTEURS_JOURNAL WHERE CODE = ?"), {code}, -1);
    }
    static QString Prendre(const QString& code)
    {
        QString n;
        // The number is returned only once the transaction has ended normally. If the save fails,
        // the exception goes through to the caller and no number comes back.
        Connexion().DansTransaction([&] { n = TxCompteurs::NumeroSuivant(code); });
        return n;
    }
    // Gives the message of the exception that f throws. An exception that is not an E is not
    // caught here and fails the test, so naming a narrower E also checks the type. When nothing is
    // thrown, the placeholder text makes the comparison fail readably.
    template <class E = EZov>
    static QString MessageDe_(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const E& e) {
            return e.Message();
        }
        return QStringLiteral("<rien>");
    }
    // Another workstation changes the series and commits.
    void ChangerAilleurs(const QString& code, const QString& prefixe)
    {
        auto autre = AutrePoste();
        // The change is committed before this returns, so the next transaction of the test meets
        // it. The procedure also adds one line to the journal, which later counts must include.
        autre->DansTransaction([&] {
            autre->ScalaireEntier(QStringLiteral("EXECUTE PROCEDURE SP_NUM_SERIE(?, ?, NULL, 'ailleurs')"), {code, prefixe}, 0);
        });
    }
};

TEST_F(Compteurs, NumeroRefuseHorsDeDansTransaction)
{
    // A read leaves an implicit transaction: that is no save to number in.
    TxCompteurs::Lire(QStringLiteral("FACCLI"));
    // This proves that a transaction is already open, so the refusal that follows cannot come from
    // its absence: NumeroSuivant asks for one opened by DansTransaction.
    ASSERT_TRUE(Connexion().EnTransaction());
    EXPECT_EQ(MessageDe_([] { TxCompteurs::NumeroSuivant(QStringLiteral("FACCLI")); }), RefusCompteurs);
    // The refusal comes before anything is written: no series row exists, and the next proper save
    // still gets number 1.
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM COMPTEURS_SERIES"), {}, -1), 0);
    EXPECT_EQ(Prendre(QStringLiteral("FACCLI")), QStringLiteral("FA-000001"));
}

TEST_F(Compteurs, UneSauvegardeAnnuleeRendSonNumero)
{
    EXPECT_EQ(Prendre(QStringLiteral("FACCLI")), QStringLiteral("FA-000001"));
    QString pris;
    EXPECT_ANY_THROW(Connexion().DansTransaction([&] {
        // Keeping the number outside the lambda shows that 2 really was taken before the rollback.
        // The next save must then get 2 again, not 3.
        pris = TxCompteurs::NumeroSuivant(QStringLiteral("FACCLI"));
        throw EZov(QStringLiteral("la sauvegarde échoue"));
    }));
    EXPECT_EQ(pris, QStringLiteral("FA-000002"));
    EXPECT_EQ(Prendre(QStringLiteral("FACCLI")), QStringLiteral("FA-000002"));
    // The first number of a series is given back the same way.
    EXPECT_ANY_THROW(Connexion().DansTransaction([&] {
        // Here no series row existed before the save, so the rollback has to remove the row itself
        // and not just lower its value.
        TxCompteurs::NumeroSuivant(QStringLiteral("AVOCLI"));
        throw EZov(QStringLiteral("échec"));
    }));
    EXPECT_EQ(Prendre(QStringLiteral("AVOCLI")), QStringLiteral("AV-000001"));
}

// Two workstations numbering one series with overlapping transactions: the
// second cannot number while the first holds the series (no-wait
// transactions: at once for a bare statement, after its short wait for
// NumeroSuivant); its save is rolled back and done again.
TEST_F(Compteurs, DeuxPostesEntrelacesSansDoublonNiTrou)
{
    // In odd rounds NumeroSuivant waits this long before it gives up, so 20 ms keeps the test
    // short.
    const AttenteNumerotation courte(20);
    auto autre = AutrePoste();
    std::vector<QString> numeros;
    QString messageConflit;
    auto prendreAilleurs = [&] {
        QString n;
        autre->DansTransaction([&] { n = autre->ScalaireChaine(SqlSuivant, {QStringLiteral("FACCLI")}, QString()); });
        return n;
    };
    // Each of the six rounds yields two numbers, twelve in all, and the workstation that holds the
    // series changes from one round to the next. In even rounds the current connection holds it
    // and the other one fails; in odd rounds the roles are swapped.
    for (int tour = 0; tour < 6; ++tour) {
        if (tour % 2 == 0) {
            Connexion().DansTransaction([&] {
                numeros.push_back(TxCompteurs::NumeroSuivant(QStringLiteral("FACCLI")));
                try {
                    // This runs while the outer transaction is still open. The error is caught
                    // inside the lambda, so the holder goes on to commit its own number, and the
                    // refused workstation succeeds once that is done.
                    prendreAilleurs();
                    ADD_FAILURE() << "le second poste a numéroté pendant que le premier tenait la série";
                } catch (const fb::EBase& e) {
                    messageConflit = TxCompteurs::TraduireErreur(e);
                }
            });
            numeros.push_back(prendreAilleurs());
        } else {
            autre->DansTransaction([&] {
                numeros.push_back(autre->ScalaireChaine(SqlSuivant, {QStringLiteral("FACCLI")}, QString()));
                // The refused save rolls back, so it uses up no number: the same call after the
                // holder's commit takes the very next one.
                EXPECT_EQ(MessageDe_([] { Prendre(QStringLiteral("FACCLI")); }), TxCompteurs::MessageSerieOccupee());
            });
            numeros.push_back(Prendre(QStringLiteral("FACCLI")));
        }
    }
    // Comparing by position rules out duplicates, gaps and disorder together: entry 0 must be
    // FA-000001 and entry 11 FA-000012.
    for (size_t i = 0; i < numeros.size(); ++i)
        EXPECT_EQ(numeros[i], TxCompteurs::FormaterNumero(QStringLiteral("FA"), 6, qint64(i) + 1));
    EXPECT_EQ(messageConflit, QStringLiteral("Un autre poste est en train de numéroter avec ce compteur : rien n'a été "
                                             "changé. Réessayez dans un instant."));
}

// A series held by another save is waited for, not refused at once: the
// number comes once that save commits, and a wait that runs out says so in
// French, the number given back.
TEST_F(Compteurs, UneSerieTenueAilleursSAttendPuisSeNumerote)
{
    EXPECT_EQ(Prendre(QStringLiteral("FACCLI")), QStringLiteral("FA-000001"));
    auto autre = AutrePoste();
    // The procedure is called outside DansTransaction, so the transaction it leaves open keeps the
    // series row held. The empty DansTransaction in the thread then commits it, which is why the
    // waiting save gets 3 and not 2. The connection belongs to the thread until the join, so
    // nothing else may use it in between.
    const auto tenirPuisValider = [&](int ms) {
        EXPECT_EQ(autre->ScalaireChaine(SqlSuivant, {QStringLiteral("FACCLI")}, QString()), QStringLiteral("FA-000002"));
        return std::thread([&autre, ms] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            autre->DansTransaction([] {});
        });
    };
    QElapsedTimer t;
    t.start();
    std::thread fin = tenirPuisValider(300);
    EXPECT_EQ(Prendre(QStringLiteral("FACCLI")), QStringLiteral("FA-000003"));
    fin.join();
    // The hold lasts 300 ms; the bound leaves 50 ms of margin and still proves that the save
    // waited instead of passing at once.
    EXPECT_GE(t.elapsed(), 250);

    // Held longer than the wait: refused, nothing taken.
    std::optional<AttenteNumerotation> courte(std::in_place, 150);
    // Number 4 stays uncommitted on the other connection, with no thread to release it, so the
    // next save must run out of time.
    EXPECT_EQ(autre->ScalaireChaine(SqlSuivant, {QStringLiteral("FACCLI")}, QString()), QStringLiteral("FA-000004"));
    t.restart();
    EXPECT_EQ(MessageDe_([] { Prendre(QStringLiteral("FACCLI")); }),
              QStringLiteral("Un autre poste numérote un document de cette série : réessayez."));
    EXPECT_GE(t.elapsed(), 150);
    courte.reset();
    // Committing makes number 4 final. The next one is 5, which shows that the save that timed out
    // took nothing.
    autre->DansTransaction([] {});
    EXPECT_EQ(Prendre(QStringLiteral("FACCLI")), QStringLiteral("FA-000005"));
}

// Many saves at once from two workstations, each retrying a refused save.
TEST_F(Compteurs, DeuxPostesEnParallele)
{
    constexpr int ParPoste = 150;
    // Each thread gets a connection of its own, and the current connection is read only after both
    // have ended.
    auto premier = AutrePoste();
    auto second = AutrePoste();
    // One vector per thread means that neither needs a lock; they are merged after the joins.
    std::vector<QString> pris[2];
    std::atomic<int> refus{0};
    auto travail = [&](TxConnexion* c, std::vector<QString>* sortie) {
        for (int k = 0; k < ParPoste; ++k) {
            // The limit on attempts keeps a series that stays blocked from hanging the test: the
            // thread would move on without a number and the size check below would fail.
            for (int essai = 0; essai < 100000; ++essai) {
                try {
                    QString n;
                    c->DansTransaction([&] { n = c->ScalaireChaine(SqlSuivant, {QStringLiteral("BLCLI")}, QString()); });
                    // The number is recorded after DansTransaction returns, so a number whose
                    // commit was refused is not counted and the save is tried again.
                    sortie->push_back(n);
                    break;
                } catch (const fb::EBase&) {
                    ++refus;
                    std::this_thread::yield();
                }
            }
        }
    };
    std::thread a(travail, premier.get(), &pris[0]);
    std::thread b(travail, second.get(), &pris[1]);
    a.join();
    b.join();
    std::set<QString> tous(pris[0].begin(), pris[0].end());
    tous.insert(pris[1].begin(), pris[1].end());
    // Three checks build on each other: 300 numbers were taken, the set still holds 300 so none
    // was given twice, and each value from BL-000001 to BL-000300 is present so none was skipped.
    ASSERT_EQ(pris[0].size() + pris[1].size(), size_t(2 * ParPoste));
    EXPECT_EQ(tous.size(), size_t(2 * ParPoste)) << "numéro donné deux fois";
    for (int v = 1; v <= 2 * ParPoste; ++v)
        EXPECT_EQ(tous.count(TxCompteurs::FormaterNumero(QStringLiteral("BL"), 6, v)), 1u) << v;
    EXPECT_EQ(Valeur(QStringLiteral("BLCLI"), QStringLiteral("BL")), 2 * ParPoste);
}

TEST_F(Compteurs, FormatDuNumeroEtSonJumeauSql)
{
    // Longueur is a minimum width: zeros fill up to it, but a longer value is kept whole, so 12345
    // at length 4 stays 12345. A blank prefix also drops the dash, giving 0007. The last case is
    // the highest value a counter accepts.
    const struct {
        const char* Prefixe;
        int Longueur;
        qint64 Valeur;
        const char* Attendu;
    } cas[] = {
        {"FA", 6, 42, "FA-000042"}, {"", 4, 7, "0007"},         {"", 4, 12345, "12345"},
        {"FA", 3, 1234, "FA-1234"}, {"   ", 4, 7, "0007"},      {"FA26", 10, 999999999999999999LL, "FA26-999999999999999999"},
    };
    for (const auto& c : cas) {
        const QString p = QString::fromLatin1(c.Prefixe);
        EXPECT_EQ(TxCompteurs::FormaterNumero(p, c.Longueur, c.Valeur), QString::fromLatin1(c.Attendu)) << c.Attendu;
        // The list's SQL gives the next number of the value before.
        auto q = Connexion().Requete(QStringLiteral("SELECT ")
                                     + TxCompteurs::ExpressionProchain(QStringLiteral("CAST(:P AS VARCHAR(20))"),
                                                                       QStringLiteral("CAST(:L AS INTEGER)"),
                                                                       QStringLiteral("CAST(:V AS BIGINT)"))
                                     + QStringLiteral(" FROM RDB$DATABASE"));
        // The casts in the query give these parameters a type, which Firebird cannot work out from
        // a bare parameter inside an expression.
        q->Lier(QStringLiteral("P"), p);
        q->Lier(QStringLiteral("L"), c.Longueur);
        // The expression formats the number that follows V, so the value before is bound: 41 must
        // give FA-000042.
        q->Lier(QStringLiteral("V"), QVariant::fromValue<qlonglong>(c.Valeur - 1));
        ASSERT_TRUE(q->Ouvrir());
        EXPECT_EQ(q->Champ(0).Texte(), QString::fromLatin1(c.Attendu));
    }
    // A series that never numbered gives its first number.
    EXPECT_EQ(Texte(QStringLiteral("SELECT ")
                    + TxCompteurs::ExpressionProchain(QStringLiteral("C.PREFIXE"), QStringLiteral("C.LONGUEUR"),
                                                      QStringLiteral("S.VALEUR"))
                    + QStringLiteral(" FROM COMPTEURS C LEFT JOIN COMPTEURS_SERIES S ON S.CODE = C.CODE "
                                     "WHERE C.CODE = 'FACCLI'")),
              QStringLiteral("FA-000001"));
    // The procedure formats as the program does, length 4 and no prefix included.
    TxCompteurs::ChangerSerie(QStringLiteral("BRCLI"), QString(), QStringLiteral("sans préfixe"));
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("UPDATE COMPTEURS SET LONGUEUR = 4 WHERE CODE = 'BRCLI'"));
    });
    // Setting the series to 9998 puts the next two numbers on either side of the four-digit width:
    // 9999 fills it exactly and 10000 goes past it without being cut.
    TxCompteurs::Caler(QStringLiteral("BRCLI"), QString(), 9998, QStringLiteral("reprise"));
    EXPECT_EQ(Prendre(QStringLiteral("BRCLI")), QStringLiteral("9999"));
    EXPECT_EQ(Prendre(QStringLiteral("BRCLI")), QStringLiteral("10000"));
}

TEST_F(Compteurs, Controles)
{
    const QString lettres = QStringLiteral(
        "Le préfixe ne prend que des lettres sans accent et des chiffres : ni tiret, ni espace, ni signe.");
    const QString six = QStringLiteral("Le préfixe tient en 6 caractères au plus.");
    // Outer spaces are trimmed and letters put in capitals, but inside the prefix a space, a tab,
    // a control character or an accented letter is refused, not removed. The length limit is met
    // by ABCDEF and passed by ABCDEFG.
    const struct {
        QString Saisi;
        QString Normalise;
        QString Erreur;
    } prefixes[] = {
        {QStringLiteral("fa25"), QStringLiteral("FA25"), QString()},
        {QStringLiteral("  fa  "), QStringLiteral("FA"), QString()},
        {QString(), QString(), QString()},
        {QStringLiteral("FA-25"), {}, lettres},
        {QStringLiteral("FA 25"), {}, lettres},
        {QStringLiteral("FÉ25"), {}, lettres},
        {QStringLiteral("fé"), {}, lettres},
        {QStringLiteral("faß"), {}, lettres}, // never turned into FASS
        {QStringLiteral("F\u0001A"), {}, lettres},
        {QStringLiteral("FA\t25"), {}, lettres},
        {QStringLiteral("+25"), {}, lettres},
        {QStringLiteral("ABCDEFG"), {}, six},
        {QStringLiteral("ABCDEF"), QStringLiteral("ABCDEF"), QString()},
    };
    for (const auto& p : prefixes) {
        QString n;
        EXPECT_EQ(TxCompteurs::ControlerPrefixe(p.Saisi, n), p.Erreur) << p.Saisi.toStdString();
        // The normalised prefix is compared for accepted input only; after a refusal its content
        // is not something callers may rely on.
        if (p.Erreur.isEmpty()) {
            EXPECT_EQ(n, p.Normalise);
        }
    }

    const QString quatre = QStringLiteral("Une suite continue exige 4 chiffres au moins : ce document ne se supprime ni "
                                          "ne se renumérote, il ne doit pas avoir à changer de format en cours d'année.");
    const QString bornes = QStringLiteral("La longueur va de 1 à 10 chiffres.");
    // The first argument says whether the sequence is continuous, which raises the minimum from 1
    // to 4 digits. The general bounds are checked first: a continuous counter with length 0 gets
    // the message about 1 to 10, not the one about 4.
    EXPECT_EQ(TxCompteurs::ControlerLongueur(true, 3), quatre);
    EXPECT_EQ(TxCompteurs::ControlerLongueur(true, 4), QString());
    EXPECT_EQ(TxCompteurs::ControlerLongueur(false, 1), QString());
    EXPECT_EQ(TxCompteurs::ControlerLongueur(false, 11), bornes);
    EXPECT_EQ(TxCompteurs::ControlerLongueur(true, 0), bornes);

    EXPECT_TRUE(TxCompteurs::ControlerMotif(QStringLiteral(" \t ")).startsWith(QStringLiteral("Le motif est obligatoire")));
    EXPECT_EQ(TxCompteurs::ControlerMotif(QString(121, u'm')), QStringLiteral("Le motif tient en 120 caractères au plus."));
    // Length is measured after trimming: 120 letters with four spaces around them pass, while 121
    // letters are refused.
    EXPECT_EQ(TxCompteurs::ControlerMotif(QStringLiteral("  ") + QString(120, u'm') + QStringLiteral("  ")), QString());

    const QString zero = QStringLiteral("La nouvelle valeur doit être plus haute que zéro.");
    const QString grand = QStringLiteral("Cette valeur est trop grande pour un compteur.");
    const QString recul = QStringLiteral("Une série ne redescend jamais : le dernier numéro attribué dans la série FA est "
                                         "le n° 5, la nouvelle valeur doit être plus haute.");
    // A new value must be strictly higher than the last one, so 5 after 5 is refused. A series at
    // 0 gets the message about zero, while one already at 5 gets the one about going down, even
    // for -1. The ceiling is 999999999999999999: one more is refused although a qint64 could hold
    // it.
    const struct {
        qint64 Derniere, Nouvelle;
        QString Erreur;
    } valeurs[] = {
        {5, 5, recul}, {5, 4, recul}, {5, -1, recul}, {0, 0, zero}, {0, -7, zero},
        {0, 1000000000000000000LL, grand}, {0, std::numeric_limits<qint64>::max(), grand},
        {0, 999999999999999999LL, QString()}, {5, 6, QString()},
    };
    for (const auto& v : valeurs)
        EXPECT_EQ(TxCompteurs::ControlerValeur(QStringLiteral("FA"), v.Derniere, v.Nouvelle), v.Erreur) << v.Nouvelle;
    EXPECT_EQ(TxCompteurs::ControlerValeur(QString(), 3, 2),
              QStringLiteral("Une série ne redescend jamais : le dernier numéro attribué dans la série sans préfixe est le "
                             "n° 3, la nouvelle valeur doit être plus haute."));
}

TEST_F(Compteurs, CalageBornes)
{
    const QString motif = QStringLiteral("reprise de l'ancien logiciel");
    EXPECT_EQ(MessageDe_([&] { TxCompteurs::Caler(QStringLiteral("FACCLI"), QStringLiteral("FA"), 1000000000000000000LL, motif); }),
              QStringLiteral("Cette valeur est trop grande pour un compteur."));
    EXPECT_EQ(MessageDe_([&] { TxCompteurs::Caler(QStringLiteral("FACCLI"), QStringLiteral("FA"), -4, motif); }),
              QStringLiteral("La nouvelle valeur doit être plus haute que zéro."));
    EXPECT_EQ(MessageDe_([&] { TxCompteurs::Caler(QStringLiteral("FACCLI"), QStringLiteral("FA"), 0, motif); }),
              QStringLiteral("La nouvelle valeur doit être plus haute que zéro."));
    // Only the first 24 characters are compared, exactly the length of the expected opening, so
    // the rest of the message is free to vary.
    EXPECT_EQ(MessageDe_([&] { TxCompteurs::Caler(QStringLiteral("FACCLI"), QStringLiteral("FA"), 10, QStringLiteral(" ")); })
                  .left(24),
              QStringLiteral("Le motif est obligatoire"));
    // The four refusals above must leave no trace, neither a journal line nor a series row.
    EXPECT_EQ(NbJournal(QStringLiteral("FACCLI")), 0);
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM COMPTEURS_SERIES"), {}, -1), 0);

    // The prefix is given in lower case and the value lands in series FA, so Caler normalises the
    // prefix before using it.
    TxCompteurs::Caler(QStringLiteral("FACCLI"), QStringLiteral("fa"), 999999999999999999LL, motif);
    EXPECT_EQ(Valeur(QStringLiteral("FACCLI"), QStringLiteral("FA")), 999999999999999999LL);
    EXPECT_EQ(MessageDe_([&] { TxCompteurs::Caler(QStringLiteral("FACCLI"), QStringLiteral("FA"), 999999999999999999LL, motif); }),
              QStringLiteral("Une série ne redescend jamais : le dernier numéro attribué dans la série FA est le n° "
                             "999999999999999999, la nouvelle valeur doit être plus haute."));
    // Journal finds the counter despite the spaces and the mixed case. Its one line is the
    // accepted calibration, which is not marked as a change of series.
    const auto journal = TxCompteurs::Journal(QStringLiteral(" facCLI "));
    ASSERT_EQ(journal.size(), 1);
    EXPECT_FALSE(journal[0].EstChangementDeSerie());
    EXPECT_EQ(journal[0].NouvelleValeur, 999999999999999999LL);
    EXPECT_EQ(journal[0].Motif, motif);

    // The schema refuses what the program would: a series never goes down.
    auto autre = AutrePoste();
    try {
        autre->DansTransaction([&] {
            // Calling the procedure directly passes by ControlerValeur, so the refusal of 3 comes
            // from the database and TraduireErreur has to recognise it.
            autre->Executer(QStringLiteral("EXECUTE PROCEDURE SP_NUM_CALER('FACCLI', 'FA', 3, NULL, 'recul')"));
        });
        ADD_FAILURE() << "recul accepté";
    } catch (const fb::EBase& e) {
        EXPECT_EQ(TxCompteurs::TraduireErreur(e),
                  QStringLiteral("Une série ne redescend jamais : la valeur demandée est sous le dernier numéro attribué, le "
                                 "numéro suivant serait un doublon."));
    }
    // The series was moved elsewhere since the box opened.
    ChangerAilleurs(QStringLiteral("FACCLI"), QStringLiteral("FB"));
    // The prefix passed in is the one the caller believes current. It is compared with the stored
    // one before the value is judged: 5 is also below the last number of FA, yet the message
    // speaks of the changed series.
    EXPECT_EQ(MessageDe_([&] { TxCompteurs::Caler(QStringLiteral("FACCLI"), QStringLiteral("FA"), 5, motif); }),
              QStringLiteral("La série a changé depuis l'ouverture de la boîte - c'est maintenant la série FB : rien n'est calé."));
}

TEST_F(Compteurs, CompteurInconnu)
{
    // The exception is caught by hand because the same database error goes through two
    // translators: the general one points to where counters are set up, the counters' own one just
    // says that the counter does not exist.
    try {
        Connexion().DansTransaction([] { TxCompteurs::NumeroSuivant(QStringLiteral("NIMPORTE")); });
        ADD_FAILURE() << "numéro d'un compteur inconnu";
    } catch (const fb::EBase& e) {
        EXPECT_EQ(TxConnexion::TraduireErreur(e), QStringLiteral("Aucun compteur n'est paramétré pour ce type de document. "
                                                                 "Voir Administration ▸ Compteurs et numérotation."));
        EXPECT_EQ(TxCompteurs::TraduireErreur(e), QStringLiteral("Ce compteur n'existe pas dans ce dossier."));
    }
    // The code goes as given: numbering is by exact code.
    EXPECT_THROW(Connexion().DansTransaction([] { TxCompteurs::NumeroSuivant(QStringLiteral("facCLI")); }), fb::EBase);
    // Lire trims the code but quotes it in the case it was typed in. Unlike NumeroSuivant, Lire
    // and Existe accept a known code in mixed case, and Existe also with spaces around it.
    EXPECT_EQ(MessageDe_([] { TxCompteurs::Lire(QStringLiteral(" zz9 ")); }),
              QStringLiteral("Le compteur zz9 n'existe pas dans ce dossier."));
    EXPECT_FALSE(TxCompteurs::Existe(QStringLiteral("ZZ9")));
    EXPECT_TRUE(TxCompteurs::Existe(QStringLiteral(" facCLI ")));
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM COMPTEURS_SERIES"), {}, -1), 0);
}

TEST_F(Compteurs, LectureEtOrdreDesCompteurs)
{
    const auto tous = TxCompteurs::Lister();
    ASSERT_FALSE(tous.isEmpty());
    int rang = 0;
    for (const TxCompteur& c : tous) {
        // Categories become ranks, sales 1, purchases 2 and the rest 3, and the rank may not fall
        // from one counter to the next. The order within a category is left open.
        const int r = c.Categorie == QLatin1String("VENTE") ? 1 : c.Categorie == QLatin1String("ACHAT") ? 2 : 3;
        EXPECT_GE(r, rang) << c.Code.toStdString();
        rang = r;
        // The counters a dossier starts with must pass the same checks as those typed in by a
        // user, including the four digits required of a continuous sequence.
        EXPECT_EQ(TxCompteurs::ControlerLongueur(c.SequenceContinue, c.Longueur), QString()) << c.Code.toStdString();
        EXPECT_EQ(TxCompteurs::ControlerPrefixe(c.Prefixe), QString()) << c.Code.toStdString();
    }
    // The counters other layers number with, from the dossier's creation.
    for (const char* code : {"DEVCLI", "FACCLI", "AVOCLI", "DEMPRX", "FACFOU", "ENTSTK", "SORSTK", "TRFDEP", "INVENT",
                             "ORDFAB", "BONFAB", "REGCLI", "REGFOU", "RELCLI", "REMCHQ", "PRLV", "VIRFOU", "LIVPOL"})
        EXPECT_TRUE(TxCompteurs::Existe(QString::fromLatin1(code))) << code;

    TxCompteur f = TxCompteurs::Lire(QStringLiteral("facCLI"));
    EXPECT_TRUE(f.Existant);
    EXPECT_TRUE(f.SequenceContinue);
    // Before the first number the value is 0 and the last number is empty, not a number zero,
    // while the next one can already be shown.
    EXPECT_EQ(f.Valeur, 0);
    EXPECT_EQ(f.DernierNumero(), QString());
    EXPECT_EQ(f.Prochain, QStringLiteral("FA-000001"));
    Prendre(QStringLiteral("FACCLI"));
    f = TxCompteurs::Lire(QStringLiteral("FACCLI"));
    EXPECT_EQ(f.DernierNumero(), QStringLiteral("n° 1"));
    EXPECT_EQ(f.Prochain, QStringLiteral("FA-000002"));
    EXPECT_EQ(f.NbSeries, 1);
    EXPECT_GT(f.DernierLe.Jours(), 0);
    EXPECT_TRUE(TxCompteurs::Lire(QStringLiteral("devcli")).EstDevis());
    EXPECT_FALSE(f.EstDevis());
}

TEST_F(Compteurs, ListeDesSeries)
{
    // Never numbered, empty journal: one line, the current prefix, not recorded.
    auto series = TxCompteurs::Series(QStringLiteral("CDECLI"));
    ASSERT_EQ(series.size(), 1);
    EXPECT_TRUE(series[0].Courante);
    EXPECT_FALSE(series[0].Enregistree);
    EXPECT_EQ(series[0].Prochain, QStringLiteral("CC-000001"));

    Prendre(QStringLiteral("CDECLI"));
    Prendre(QStringLiteral("CDECLI"));
    // ChangerSerie returns the last value of the series it moves to: 0 for CC26, which is new, and
    // 2 on the way back to CC, where two numbers had been taken.
    EXPECT_EQ(TxCompteurs::ChangerSerie(QStringLiteral("CDECLI"), QStringLiteral("cc26"), QStringLiteral("année")), 0);
    Prendre(QStringLiteral("CDECLI"));
    // Back to the first series: it resumes after its last value.
    EXPECT_EQ(TxCompteurs::ChangerSerie(QStringLiteral("CDECLI"), QStringLiteral("CC"), QStringLiteral("retour")), 2);
    EXPECT_EQ(Prendre(QStringLiteral("CDECLI")), QStringLiteral("CC-000003"));
    series = TxCompteurs::Series(QStringLiteral("CDECLI"));
    ASSERT_EQ(series.size(), 2);
    // The current series comes first, although CC26 was the last one opened. CC26 keeps its single
    // number, so its next one is 2.
    EXPECT_EQ(series[0].Prefixe, QStringLiteral("CC"));
    EXPECT_TRUE(series[0].Courante && series[0].Enregistree);
    EXPECT_EQ(series[0].Dernier, QStringLiteral("n° 3"));
    EXPECT_EQ(series[0].Prochain, QStringLiteral("CC-000004"));
    EXPECT_EQ(series[1].Prefixe, QStringLiteral("CC26"));
    EXPECT_FALSE(series[1].Courante);
    EXPECT_EQ(series[1].Prochain, QStringLiteral("CC26-000002"));

    // A prefix known only from the journal (a series row lost by an older tool).
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("INSERT INTO COMPTEURS_JOURNAL (CODE, ANCIEN_PREFIXE, NOUVEAU_PREFIXE, MOTIF) "
                                            "VALUES ('CDECLI', 'OC', 'CC', 'reprise')"));
    });
    series = TxCompteurs::Series(QStringLiteral("CDECLI"));
    ASSERT_EQ(series.size(), 3);
    EXPECT_EQ(series[2].Prefixe, QStringLiteral("OC"));
    // Having been used and having a stored row are separate facts. OC is known from a journal line
    // alone, so it has no stored value and its next number starts at 1.
    EXPECT_TRUE(series[2].DejaUtilisee);
    EXPECT_FALSE(series[2].Enregistree);
    EXPECT_EQ(series[2].Prochain, QStringLiteral("OC-000001"));

    const auto journal = TxCompteurs::Journal(QStringLiteral("CDECLI"));
    // Lines come newest first: the inserted one, then the return to CC, then the move to CC26. The
    // return records the last value of each side, 1 for CC26 and 2 for CC.
    ASSERT_EQ(journal.size(), 3);
    EXPECT_EQ(journal[1].AncienPrefixe, QStringLiteral("CC26"));
    EXPECT_EQ(journal[1].NouveauPrefixe, QStringLiteral("CC"));
    EXPECT_EQ(journal[1].AncienneValeur, 1);
    EXPECT_EQ(journal[1].NouvelleValeur, 2);
    EXPECT_TRUE(journal[1].EstChangementDeSerie());
    EXPECT_EQ(journal[2].Motif, QStringLiteral("année"));
}

TEST_F(Compteurs, ChangerSerieRefus)
{
    // The prefix is normalised before it is compared, so fa between spaces counts as the current
    // FA and does not open a second series.
    EXPECT_EQ(MessageDe_([] { TxCompteurs::ChangerSerie(QStringLiteral("FACCLI"), QStringLiteral(" fa "), QStringLiteral("m")); }),
              QStringLiteral("C'est déjà la série FA : rien à changer."));
    EXPECT_EQ(MessageDe_([] { TxCompteurs::ChangerSerie(QStringLiteral("FACCLI"), QStringLiteral("FÉ26"), QStringLiteral("m")); }),
              QStringLiteral("Le préfixe ne prend que des lettres sans accent et des chiffres : ni tiret, ni espace, ni signe."));
    EXPECT_EQ(MessageDe_([] { TxCompteurs::ChangerSerie(QStringLiteral("FACCLI"), QStringLiteral("FA26"), QStringLiteral("")); })
                  .left(24),
              QStringLiteral("Le motif est obligatoire"));
    EXPECT_EQ(NbJournal(QStringLiteral("FACCLI")), 0);
    EXPECT_EQ(TxCompteurs::Lire(QStringLiteral("FACCLI")).Prefixe, QStringLiteral("FA"));

    // Behind the program's back the schema still refuses, with the message the
    // program maps the constraint to.
    auto autre = AutrePoste();
    try {
        autre->DansTransaction([&] {
            autre->ScalaireEntier(QStringLiteral("EXECUTE PROCEDURE SP_NUM_SERIE('FACCLI', 'FÉ', NULL, 'x')"), {}, 0);
        });
        ADD_FAILURE() << "préfixe accentué accepté par la base";
    } catch (const fb::EBase& e) {
        EXPECT_EQ(TxCompteurs::TraduireErreur(e), QStringLiteral("Le préfixe tient en 6 caractères au plus."));
    }
}

TEST_F(Compteurs, EnregistrerApresUnChangementAilleurs)
{
    const TxCompteur c = TxCompteurs::Lire(QStringLiteral("FACCLI"));
    TxEnregistrementCompteur e;
    e.Code = c.Code;
    e.PrefixeCharge = c.Prefixe;
    // Each field goes with the value it had when loaded. Setting both alike means that the user
    // did not touch it, so the calibration is the only thing asked for here.
    e.Longueur = e.LongueurChargee = c.Longueur;
    e.AvecIndice = e.IndiceCharge = c.AvecIndice;
    e.Calage = {true, {}, 50, QStringLiteral("reprise")};
    ChangerAilleurs(QStringLiteral("FACCLI"), QStringLiteral("FA26"));
    // The exception type is named because a conflict with another workstation has its own class; a
    // plain EZov with the same text would fail the test.
    EXPECT_EQ(MessageDe_<EZovConflitMaj>([&] { TxCompteurs::Enregistrer(e); }),
              QStringLiteral("Un autre poste a changé de série depuis l'ouverture de la fiche - c'est maintenant la série "
                             "FA26 : rien n'est écrit."));
    // The one journal line is that of the other workstation. The value 0 in FA26 shows that the 50
    // meant for FA was not put into the new series.
    EXPECT_EQ(NbJournal(QStringLiteral("FACCLI")), 1);
    EXPECT_EQ(Valeur(QStringLiteral("FACCLI"), QStringLiteral("FA26")), 0);
}

TEST_F(Compteurs, EnregistrerDefinitionSerieEtCalage)
{
    const auto version = [] {
        return Connexion().ScalaireEntier(QStringLiteral("SELECT VERSION_LIGNE FROM COMPTEURS WHERE CODE = 'FACCLI'"), {}, -1);
    };
    const int v0 = version();
    TxEnregistrementCompteur e;
    e.Code = QStringLiteral("facCLI");
    e.PrefixeCharge = QStringLiteral("FA");
    e.Longueur = e.LongueurChargee = 6;
    e.AvecIndice = e.IndiceCharge = false;
    // Nothing asked: nothing written.
    TxCompteurs::Enregistrer(e);
    // An unchanged record leaves both the row version and the modification date alone, so saving
    // without edits does not make the row look changed to others.
    EXPECT_EQ(version(), v0);
    EXPECT_EQ(Texte(QStringLiteral("SELECT MODIFIE_LE FROM COMPTEURS WHERE CODE = 'FACCLI'")), QStringLiteral("<null>"));

    TxEnregistrementCompteur courte = e;
    courte.Longueur = 3;
    EXPECT_TRUE(MessageDe_([&] { TxCompteurs::Enregistrer(courte); }).startsWith(QStringLiteral("Une suite continue exige 4")));
    TxEnregistrementCompteur indice = e;
    indice.AvecIndice = true;
    EXPECT_EQ(MessageDe_([&] { TxCompteurs::Enregistrer(indice); }),
              QStringLiteral("Les versions numérotées (.02, .03...) n'appartiennent qu'au devis."));
    EXPECT_EQ(version(), v0);

    // A field left as loaded keeps what another workstation stored meanwhile.
    auto autre = AutrePoste();
    autre->DansTransaction([&] { autre->Executer(QStringLiteral("UPDATE COMPTEURS SET LONGUEUR = 8 WHERE CODE = 'DEVCLI'")); });
    TxEnregistrementCompteur devis;
    devis.Code = QStringLiteral("DEVCLI");
    devis.PrefixeCharge = QStringLiteral("DE");
    // Both lengths are 6 while the other workstation has stored 8. As the pair is equal, the
    // length is not written and 8 survives; the index flag differs from its loaded value, so it
    // is.
    devis.Longueur = devis.LongueurChargee = 6;
    devis.IndiceCharge = true;
    devis.AvecIndice = false;
    TxCompteurs::Enregistrer(devis);
    TxCompteur d = TxCompteurs::Lire(QStringLiteral("DEVCLI"));
    EXPECT_EQ(d.Longueur, 8);
    EXPECT_FALSE(d.AvecIndice);
    EXPECT_GT(d.ModifieLe.Jours(), 0);

    // A series change and a calibration together: the calibration goes to the new series.
    TxEnregistrementCompteur deux = e;
    // The prefix given with the calibration is ignored in favour of the new series, FA26 once
    // trimmed and put in capitals. The calibration sets it to 100, so the next number is 101. The
    // reason is trimmed as well before it goes into the journal.
    deux.Serie = {true, QStringLiteral(" fa26 "), 0, QStringLiteral(" nouvelle année ")};
    deux.Calage = {true, QStringLiteral("ignoré"), 100, QStringLiteral("reprise")};
    EXPECT_EQ(deux.PrefixeVise(), QStringLiteral("FA26"));
    TxCompteurs::Enregistrer(deux);
    EXPECT_EQ(TxCompteurs::Lire(QStringLiteral("FACCLI")).Prefixe, QStringLiteral("FA26"));
    EXPECT_EQ(Prendre(QStringLiteral("FACCLI")), QStringLiteral("FA26-000101"));
    const auto journal = TxCompteurs::Journal(QStringLiteral("FACCLI"));
    ASSERT_EQ(journal.size(), 2);
    EXPECT_EQ(journal[0].NouvelleValeur, 100); // newest first: the calibration
    EXPECT_EQ(journal[1].Motif, QStringLiteral("nouvelle année"));
    EXPECT_TRUE(journal[1].EstChangementDeSerie());

    // A calibration refused under the lock undoes the series change made
    // just before it in the same transaction.
    const int avant = NbJournal(QStringLiteral("FACCLI"));
    Connexion().DansTransaction([] {
        // This calibrates FA27 to 5 while FA26 stays current, so that FA27 has a row which the
        // other workstation can hold.
        Connexion().Executer(QStringLiteral("EXECUTE PROCEDURE SP_NUM_CALER('FACCLI', 'FA27', 5, NULL, 'ouverture')"));
    });
    TxEnregistrementCompteur echec;
    echec.Code = QStringLiteral("FACCLI");
    echec.PrefixeCharge = QStringLiteral("FA26");
    echec.Longueur = echec.LongueurChargee = 6;
    echec.Serie = {true, QStringLiteral("FA27"), 0, QStringLiteral("essai")};
    echec.Calage = {true, {}, 50, QStringLiteral("essai")};
    auto numerote = AutrePoste();
    numerote->DansTransaction([&] {
        // Another workstation is numbering in FA27 (it holds that series row).
        numerote->Executer(QStringLiteral("UPDATE COMPTEURS_SERIES SET VALEUR = VALEUR + 1 WHERE CODE = 'FACCLI' AND PREFIXE = 'FA27'"));
        // This runs inside the other workstation's open transaction. The counter's own row is
        // free, so the change to FA27 can go through; the calibration then meets the held series
        // row and fails, and both must be undone.
        EXPECT_EQ(MessageDe_([&] { TxCompteurs::Enregistrer(echec); }),
                  QStringLiteral("Un autre poste est en train de numéroter avec ce compteur : rien n'a été changé. Réessayez "
                                 "dans un instant."));
    });
    EXPECT_EQ(TxCompteurs::Lire(QStringLiteral("FACCLI")).Prefixe, QStringLiteral("FA26"));
    EXPECT_EQ(NbJournal(QStringLiteral("FACCLI")), avant + 1);
    // The 6 is the stored 5 plus the other workstation's increment, committed when its lambda
    // ended. The refused 50 must not appear.
    EXPECT_EQ(Valeur(QStringLiteral("FACCLI"), QStringLiteral("FA27")), 6);
}

// A workstation numbering holds the series: a calibration meanwhile is
// refused with the counter's lock message and changes nothing.
TEST_F(Compteurs, CalageContreUnPosteQuiNumerote)
{
    // A first number is taken so that the series row already exists and is at 1 when the other
    // workstation takes 2 and holds it.
    Prendre(QStringLiteral("FACCLI"));
    auto autre = AutrePoste();
    autre->DansTransaction([&] {
        autre->ScalaireChaine(SqlSuivant, {QStringLiteral("FACCLI")}, QString());
        EXPECT_EQ(MessageDe_([] { TxCompteurs::Caler(QStringLiteral("FACCLI"), QStringLiteral("FA"), 500, QStringLiteral("m")); }),
                  QStringLiteral("Un autre poste est en train de numéroter avec ce compteur : rien n'a été changé. Réessayez "
                                 "dans un instant."));
    });
    // The value 2 is the other workstation's number, committed after the refusal; 500 was not
    // written. The empty journal also shows that taking numbers adds no line to it.
    EXPECT_EQ(Valeur(QStringLiteral("FACCLI"), QStringLiteral("FA")), 2);
    EXPECT_EQ(NbJournal(QStringLiteral("FACCLI")), 0);
}

} // namespace
