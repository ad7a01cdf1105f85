#pragma once
// The outside checkers of the format tests (xmllint, the XSLT processor,
// qpdf, poppler-utils, zbarimg, Python modules). A missing one never lets a
// test pass: under CI=true the test fails with the checker's name; elsewhere
// it is skipped with the reason.
#include <QByteArray>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>

namespace zov::test {

inline bool SousIntegrationContinue() { return qgetenv("CI") == "true"; }

// True when the checker is there; otherwise fails or skips the running test
// (the caller returns).
inline bool ControleDisponible(bool present, const std::string& nom, const std::string& raison = {})
{
    if (present)
        return true;
    const std::string texte = "outil de contrôle absent : " + nom + (raison.empty() ? std::string() : " (" + raison + ")");
    if (SousIntegrationContinue())
        ADD_FAILURE() << texte;
    else
        [&] { GTEST_SKIP() << texte; }();
    return false;
}

inline bool ProgrammePresent(const QString& programme) { return !QStandardPaths::findExecutable(programme).isEmpty(); }

// This runner started again on the cases of the filter, under CI=true with
// the variables given ("NOM=valeur"): its exit code (-1 when it crashed)
// and what it wrote. How a test shows that a missing checker fails it.
inline int RelancerSousIntegration(const QString& filtre, const QStringList& variables, QString& sortie)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CI"), QStringLiteral("true"));
    for (const QString& v : variables) {
        const qsizetype egal = v.indexOf(u'=');
        env.insert(v.left(egal), v.mid(egal + 1));
    }
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(), {QStringLiteral("--gtest_filter=") + filtre});
    const bool fini = p.waitForFinished(300000);
    sortie = QString::fromUtf8(p.readAll());
    if (!fini)
        p.kill();
    return fini && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace zov::test

// Returns from the test when the checker is missing, failed or skipped.
#define EXIGER_CONTROLE(present, nom)                                                                                  \
    do {                                                                                                               \
        if (!zov::test::ControleDisponible((present), (nom)))                                                          \
            return;                                                                                                    \
    } while (0)
#define EXIGER_PROGRAMME(programme) EXIGER_CONTROLE(zov::test::ProgrammePresent(QStringLiteral(programme)), programme)
