#pragma once
// The settings, common folder and program folder of a print test, all in a
// temporary folder, and a templates folder set by "[Editions] Modeles".
#include "core/Connexion.h"
#include "report/language/Fonctions.h"
#include "report/preview/Editions.h"
#include "report/templates/Catalogue.h"
#include "tests/support/JeuEditions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

namespace zov::test {

inline QString FixtureEdition(const char* nom)
{
    return qEnvironmentVariable("ZOV_RACINE") + QStringLiteral("/tests/report/fixtures/") + QString::fromUtf8(nom);
}

class TxReglagesEssai {
public:
    TxReglagesEssai()
    {
        FAnciens[0] = qgetenv("PUBLIC");
        FAnciens[1] = qgetenv("APPDATA");
        qputenv("PUBLIC", Chemin("public").toUtf8());
        qputenv("APPDATA", Chemin("appdata").toUtf8());
        QDir().mkpath(Chemin("programme"));
        TxConnexion::DefinirDossierProgramme(Chemin("programme"));
        report::OublierInstallations();
    }
    ~TxReglagesEssai()
    {
        report::OublierInstallations();
        TxConnexion::DefinirDossierProgramme({});
        qputenv("PUBLIC", FAnciens[0]);
        qputenv("APPDATA", FAnciens[1]);
    }
    TxReglagesEssai(const TxReglagesEssai&) = delete;
    TxReglagesEssai& operator=(const TxReglagesEssai&) = delete;

    QString Chemin(const QString& relatif) const { return FTemp.path() + u'/' + relatif; }
    QString Chemin(const char* relatif) const { return Chemin(QString::fromUtf8(relatif)); }

    // The templates folder of the run, given by the setting.
    QString Modeles()
    {
        const QString d = Chemin("modeles");
        QDir().mkpath(d);
        TxConnexion::EcrireReglage(QStringLiteral("Editions"), QStringLiteral("Modeles"), d);
        return d;
    }
    // A file of the templates folder, copied from a fixture as the program
    // writes one: the dossier open, its fingerprint is recorded.
    static void Copier(const QString& source, const QString& cible)
    {
        QDir().mkpath(QFileInfo(cible).path());
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << source.toStdString();
        report::RemplacerOctets(cible, f.readAll());
    }

private:
    QTemporaryDir FTemp;
    QByteArray FAnciens[2];
};

// A print test on the dossier of the editions' data: the clock of the run,
// its own settings and templates folder (D).
class EditionsReglees : public JeuEditions {
protected:
    void SetUp() override
    {
        JeuEditions::SetUp();
        report::DefinirHorloge([] { return Maintenant(); });
        FReglages = std::make_unique<TxReglagesEssai>();
        D = FReglages->Modeles();
    }
    void TearDown() override
    {
        FReglages.reset();
        report::DefinirHorloge(nullptr);
        JeuEditions::TearDown();
    }
    std::unique_ptr<TxReglagesEssai> FReglages;
    QString D;
};

} // namespace zov::test
