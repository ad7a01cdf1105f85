#pragma once
// Test databases: a fresh copy of the model database per test, opened with
// the embedded engine, or placed where the test server can open it.
#include "core/Connexion.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace zov::test {

enum class ModeBase { Embarque, Serveur };

inline const char* NomMode(ModeBase m) { return m == ModeBase::Serveur ? "Serveur" : "Embarque"; }
inline void PrintTo(ModeBase m, std::ostream* os) { *os << NomMode(m); }

// True when the test command started a server and exported its settings.
bool ServeurDisponible();

class BaseDeTest {
public:
    explicit BaseDeTest(ModeBase mode = ModeBase::Embarque);
    ~BaseDeTest();

    const QString& Chemin() const { return FChemin; }
    // Connection settings that reach this copy.
    TxParamsConnexion Params() const;
    ModeBase Mode() const { return FMode; }
    const QString& Dossier() const { return FDossier; }

    static QString Modele(); // the model built for this test run

private:
    ModeBase FMode;
    QString FDossier;
    QString FChemin;
    std::unique_ptr<QTemporaryDir> FTemp;
};

// Opens the process-wide connection on a fresh copy and closes it again.
class BaseOuverte {
protected:
    void OuvrirBase(ModeBase mode);
    void FermerBase();
    // Another workstation: a second connection on the same database.
    std::unique_ptr<TxConnexion> AutrePoste();
    std::unique_ptr<BaseDeTest> FBase;
};

// Parameterised by the mode: suites instantiate it as "Embarque" and
// "Serveur" (ZOV_INSTANCIER_MODES); the latter is skipped when no server runs.
class TestBase : public ::testing::TestWithParam<ModeBase>, protected BaseOuverte {
protected:
    void SetUp() override;
    void TearDown() override { FermerBase(); }
    ModeBase Mode() const { return GetParam(); }
};

// The same for suites that only run embedded.
class TestBaseEmbarquee : public ::testing::Test, protected BaseOuverte {
protected:
    void SetUp() override { OuvrirBase(ModeBase::Embarque); }
    void TearDown() override { FermerBase(); }
};

inline std::string NomDuMode(const ::testing::TestParamInfo<ModeBase>& i) { return NomMode(i.param); }

#define ZOV_INSTANCIER_MODES(Suite)                                                                      \
    INSTANTIATE_TEST_SUITE_P(Embarque, Suite, ::testing::Values(::zov::test::ModeBase::Embarque),      \
                             ::zov::test::NomDuMode);                                                 \
    INSTANTIATE_TEST_SUITE_P(Serveur, Suite, ::testing::Values(::zov::test::ModeBase::Serveur),        \
                             ::zov::test::NomDuMode)

} // namespace zov::test
