#pragma once
// A machine of its own for configuration tests: $PUBLIC, $APPDATA and the
// program's folder point into temporary folders for the test's lifetime,
// then everything is put back as it was.
#include "core/Connexion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

namespace zov::test {

class ConfigDeTest {
public:
    ConfigDeTest()
        : FPublic(Sauver("PUBLIC")), FAppdata(Sauver("APPDATA")), FXdg(Sauver("XDG_CONFIG_HOME"))
    {
        qputenv("PUBLIC", QFile::encodeName(FTempPublic.path()));
        qputenv("APPDATA", QFile::encodeName(FTempPerso.path()));
        qunsetenv("XDG_CONFIG_HOME");
        TxConnexion::DefinirDossierProgramme(FTempProgramme.path());
    }
    ~ConfigDeTest()
    {
        TxConnexion::DefinirDossierProgramme(QString());
        Remettre("PUBLIC", FPublic);
        Remettre("APPDATA", FAppdata);
        Remettre("XDG_CONFIG_HOME", FXdg);
    }
    ConfigDeTest(const ConfigDeTest&) = delete;
    ConfigDeTest& operator=(const ConfigDeTest&) = delete;

    // Another machine: another common folder, hence another machine key.
    void ChangerPublic(const QString& dossier) { qputenv("PUBLIC", QFile::encodeName(dossier)); }

    QString Public() const { return FTempPublic.path(); }
    QString Perso() const { return FTempPerso.path(); }
    QString Programme() const { return FTempProgramme.path(); }
    QString Libre() const { return FTempLibre.path(); } // a spare folder
    QString ConfigCommune() const { return TxConnexion::DossierConfigCommune() + QStringLiteral("/ZovRivura.ini"); }
    QString ConfigProgramme() const { return Programme() + QStringLiteral("/ZovRivura.ini"); }
    // Where the package's model lies on this machine, the one new dossiers start from.
    QString ModelePaquet() const { return Programme() + QStringLiteral("/Modele.FDB"); }

    static void Ecrire(const QString& chemin, const QByteArray& octets)
    {
        QDir().mkpath(QFileInfo(chemin).absolutePath());
        QFile f(chemin);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(octets) != octets.size())
            throw Exception(QStringLiteral("Écriture impossible : %1").arg(chemin));
    }
    // UTF-8 text, lines ending with "\n".
    static void EcrireTexte(const QString& chemin, const QString& texte) { Ecrire(chemin, texte.toUtf8()); }
    static QByteArray Lire(const QString& chemin)
    {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The text without its byte-order mark.
    static QString LireTexte(const QString& chemin)
    {
        QByteArray o = Lire(chemin);
        if (o.startsWith("\xEF\xBB\xBF"))
            o.remove(0, 3);
        return QString::fromUtf8(o);
    }

private:
    static std::optional<QByteArray> Sauver(const char* nom)
    {
        if (!qEnvironmentVariableIsSet(nom))
            return std::nullopt;
        return qgetenv(nom);
    }
    static void Remettre(const char* nom, const std::optional<QByteArray>& v)
    {
        if (v)
            qputenv(nom, *v);
        else
            qunsetenv(nom);
    }

    std::optional<QByteArray> FPublic;
    std::optional<QByteArray> FAppdata;
    std::optional<QByteArray> FXdg;
    QTemporaryDir FTempPublic;
    QTemporaryDir FTempPerso;
    QTemporaryDir FTempProgramme;
    QTemporaryDir FTempLibre;
};

} // namespace zov::test
