#pragma once
// The accounts of a workstation, played by setpriv (the tests run as root):
// numbers no account or group of the machine has, each with its own group as
// Debian makes its users, and the garage's group when it is a member.
#include <QDir>
#include <QFile>
#include <QStringList>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

namespace zov::test {

struct TxCompteDeTest {
    uid_t Uid = 0;
    gid_t Groupe = 0;
    std::optional<gid_t> Garage;
    QString Maison; // its home, its own (0700)

    // What runs a program under the account: setpriv, then a clean
    // environment (the error log under its home), `environnement` added.
    QStringList Lanceur(const QStringList& environnement = {}) const
    {
        QStringList l{QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(Uid), QStringLiteral("--regid=%1").arg(Groupe),
                      Garage ? QStringLiteral("--groups=%1").arg(*Garage) : QStringLiteral("--clear-groups"),
                      QStringLiteral("--"), QStringLiteral("env"), QStringLiteral("-i"), QStringLiteral("PATH=/usr/bin:/bin"),
                      QStringLiteral("HOME=") + Maison, QStringLiteral("XDG_STATE_HOME=") + Maison + QStringLiteral("/etat"),
                      QStringLiteral("LANG=C.UTF-8")};
        return l + environnement;
    }
    // Its error log as the program writes it.
    QString Journal() const
    {
        QFile f(Maison + QStringLiteral("/etat/Zov Ravovuvovori/Zov Rorade/erreurs.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

// The first of `nombre` numbers from `debut` on that no account or group has.
inline uid_t NumerosLibres(uid_t debut, uid_t nombre)
{
    const auto pris = [](uid_t n) { return ::getpwuid(n) || ::getgrgid(gid_t(n)); };
    for (uid_t n = debut;; n += nombre) {
        bool libre = true;
        for (uid_t k = 0; k < nombre && libre; ++k)
            libre = !pris(n + k);
        if (libre)
            return n;
    }
}

// marie and paul of the garage's group, luc outside it; their homes under `dossier`.
struct TxPosteDeTest {
    gid_t Garage = 0;
    TxCompteDeTest Marie, Paul, Luc;

    explicit TxPosteDeTest(const QString& dossier)
    {
        const uid_t n = NumerosLibres(47960, 4);
        Garage = gid_t(n);
        Marie = {n + 1, gid_t(n + 1), Garage, {}};
        Paul = {n + 2, gid_t(n + 2), Garage, {}};
        Luc = {n + 3, gid_t(n + 3), std::nullopt, {}};
        for (TxCompteDeTest* c : {&Marie, &Paul, &Luc}) {
            c->Maison = dossier + QStringLiteral("/maison-%1").arg(c->Uid);
            QDir().mkpath(c->Maison);
            (void)::chown(QFile::encodeName(c->Maison).constData(), c->Uid, c->Groupe);
            (void)::chmod(QFile::encodeName(c->Maison).constData(), 0700);
        }
    }
};

} // namespace zov::test
