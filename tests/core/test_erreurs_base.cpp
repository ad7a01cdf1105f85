/*
 * Raises one engine error of each kind and checks that the predicate meant for it answers yes
 * while the others answer no. ErreurErreursBase runs the statement and keeps its exception as a
 * pointer; Verifie then throws it again for each question, so one failure can be put to many
 * predicates without running the statement twice. Two connections are needed for the lock and for
 * the object in use, and what the second one holds must stay open until the errors have been
 * raised.
 */
#include "core/Connexion.h"
#include "core/ErreursBase.h"
#include "tests/support/BaseDeTest.h"

#include <functional>

using namespace zov;

namespace {

class ErreursBase : public zov::test::TestBaseEmbarquee {};

// The error a statement raises; a test fails when it raises none.
std::exception_ptr ErreurErreursBase(const std::function<void()>& f)
{
    try {
        f();
    } catch (...) {
        return std::current_exception();
    }
    ADD_FAILURE() << "aucune erreur";
    return {};
}

// Gives false for a null pointer as well as for a predicate that says no. An EXPECT_FALSE on it
// therefore proves something only if the error was really raised, which ErreurErreursBase reports
// by itself.
template <typename Predicat> bool Verifie(const std::exception_ptr& p, Predicat predicat)
{
    try {
        if (p) {
            std::rethrow_exception(p);
        }
    } catch (const std::exception& e) {
        return predicat(e);
    }
    return false;
}

TEST_F(ErreursBase, ChaquePredicatReconnaitSonErreur)
{
    // Row 'A' serves twice: the other station locks it for the first case, and its key is the
    // duplicate of the second. It must be committed for that station to see it.
    Connexion().DansTransaction(
        [] { Connexion().Executer(QStringLiteral("INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('A', 'x')")); });
    auto autre = AutrePoste();
    autre->Executer(QStringLiteral("UPDATE PARAMETRES SET VALEUR = 'b' WHERE CLE = 'A'")); // left uncommitted

    // contrainte is the name the predicate must report through its second argument; it stays empty
    // for the lock, which involves no constraint.
    struct Cas {
        const char* nom;
        std::function<void()> provoquer;
        std::function<bool(const std::exception&, QString*)> predicat;
        QString contrainte;
    };
    const Cas cas[] = {
        {"verrou", [] { Connexion().Executer(QStringLiteral("UPDATE PARAMETRES SET VALEUR = 'c' WHERE CLE = 'A'")); },
         [](const std::exception& e, QString*) { return EstConflitVerrou(e); }, {}},
        {"unique", [] { Connexion().Executer(QStringLiteral("INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('A', 'y')")); },
         [](const std::exception& e, QString* c) { return EstCleUnique(e, c); }, QStringLiteral("PK_PARAMETRES")},
        {"etrangere",
         [] { Connexion().Executer(QStringLiteral("INSERT INTO UTILISATEURS (CODE, ID_GROUPE) VALUES ('JP', 999999)")); },
         [](const std::exception& e, QString* c) { return EstCleEtrangere(e, c); }, QStringLiteral("FK_UTILISATEURS_GROUPE")},
        {"check", [] { Connexion().Executer(QStringLiteral("UPDATE COMPTEURS SET LONGUEUR = -5")); },
         [](const std::exception& e, QString* c) { return EstContrainteCheck(e, c); }, QStringLiteral("CK_COMPTEURS_LG")},
        {"exception",
         [] { Connexion().Executer(QStringLiteral("EXECUTE BLOCK AS BEGIN EXCEPTION E_CONFLIT_MAJ 'texte libre'; END")); },
         [](const std::exception& e, QString* c) {
             // The exception is raised with a free text that does not contain its name, so the
             // name has to come from elsewhere in the error. It is reported in capitals, while
             // EstExceptionBase is asked in small letters and must still match.
             if (c)
                 *c = NomExceptionBase(e);
             return EstExceptionBase(e, QStringLiteral("e_conflit_maj"));
         },
         QStringLiteral("E_CONFLIT_MAJ")},
    };
    // Same order as cas, because the loop below skips the predicate whose index is that of the
    // case. A new kind of error has to be added at the same place in both tables.
    const std::function<bool(const std::exception&)> tous[] = {
        [](const std::exception& e) { return EstConflitVerrou(e); },
        [](const std::exception& e) { return EstCleUnique(e); },
        [](const std::exception& e) { return EstCleEtrangere(e); },
        [](const std::exception& e) { return EstContrainteCheck(e); },
        [](const std::exception& e) { return !NomExceptionBase(e).isEmpty(); },
    };
    for (size_t i = 0; i < std::size(cas); ++i) {
        SCOPED_TRACE(cas[i].nom);
        const auto p = ErreurErreursBase(cas[i].provoquer);
        QString contrainte;
        EXPECT_TRUE(Verifie(p, [&](const std::exception& e) { return cas[i].predicat(e, &contrainte); }));
        // EstInterblocage also answers yes to the lock conflict, case 0. That is why it is checked
        // here and left out of tous, where it would count as a second claimant.
        EXPECT_EQ(Verifie(p, [](const std::exception& e) { return EstInterblocage(e); }), i == 0);
        EXPECT_EQ(contrainte, cas[i].contrainte);
        EXPECT_TRUE(Verifie(p, [](const std::exception& e) { return EstErreurBase(e); }));
        // No other predicate takes it for its own.
        for (size_t j = 0; j < std::size(tous); ++j) {
            if (j != i) {
                EXPECT_FALSE(Verifie(p, tous[j])) << "predicat " << j;
            }
        }
        EXPECT_FALSE(Verifie(p, [](const std::exception& e) { return EstObjetUtilise(e); }));
    }
    // Ends the update left pending since the start of the test, which gives up its hold on row
    // 'A'.
    autre->Transaction().Annuler();
}

TEST_F(ErreursBase, ObjetUtiliseParUnAutrePoste)
{
    // Committed before the second connection opens its query, since that one could not read a
    // table still being created.
    Connexion().DansTransaction([] { Connexion().Executer(QStringLiteral("CREATE TABLE T_ESSAI (N INTEGER)")); });
    auto autre = AutrePoste();
    TxRequete lecture(*autre, QStringLiteral("SELECT N FROM T_ESSAI")); // an open cursor holds the table
    lecture.Ouvrir();
    // DDL takes effect at commit: that is where the engine refuses it.
    const auto p = ErreurErreursBase(
        [] { Connexion().DansTransaction([] { Connexion().Executer(QStringLiteral("DROP TABLE T_ESSAI")); }); });
    EXPECT_TRUE(Verifie(p, [](const std::exception& e) { return EstObjetUtilise(e); }));
    EXPECT_FALSE(Verifie(p, [](const std::exception& e) { return EstCleUnique(e); }));
}

TEST(ErreursHorsBase, UneErreurDuProgrammeNEstPasUneErreurDeLaBase)
{
    // The text holds both the engine's wording for a lock and the name of an exception of the
    // schema. The predicates must go by the type of the error, so none of them may be taken in by
    // the words.
    const std::runtime_error e("lock conflict on no wait transaction E_CONFLIT_MAJ");
    EXPECT_FALSE(EstErreurBase(e));
    EXPECT_FALSE(EstConflitVerrou(e));
    EXPECT_FALSE(EstExceptionBase(e, QStringLiteral("E_CONFLIT_MAJ")));
    EXPECT_TRUE(NomExceptionBase(e).isEmpty());
}

} // namespace
