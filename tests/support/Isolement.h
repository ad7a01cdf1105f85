#pragma once
// Every test process works in a folder of its own: the settings, data, cache
// and runtime folders of the user (and the common folder of the program, and
// the machine's settings that only root writes) point into it before anything
// reads them, so that a program that has run on this machine, or the user's
// own API key, never changes what a test sees.
#include "core/ReglagesSysteme.h"

#include <QByteArray>
#include <QDir>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace zov::test {

// The temporary root of this process (empty before IsolerDossiers).
inline QString& RacineIsolee()
{
    static QString racine;
    return racine;
}

// Called first thing in main, before Qt is started.
inline void IsolerDossiers()
{
    const char* tmp = std::getenv("TMPDIR");
    QByteArray modele = QByteArray(tmp && *tmp ? tmp : "/tmp") + "/zov-essai-XXXXXX";
    if (!mkdtemp(modele.data()))
        std::abort();
    RacineIsolee() = QString::fromLocal8Bit(modele);
    const auto poser = [&](const char* variable, const char* sous) {
        const QByteArray chemin = modele + '/' + sous;
        mkdir(chemin.constData(), 0700);
        setenv(variable, chemin.constData(), 1);
    };
    poser("HOME", "maison");
    poser("APPDATA", "maison/.config");
    poser("XDG_CONFIG_HOME", "maison/.config");
    poser("XDG_DATA_HOME", "maison/.local");
    poser("XDG_CACHE_HOME", "maison/.cache");
    poser("XDG_STATE_HOME", "maison/.state");
    poser("XDG_RUNTIME_DIR", "execution");
    poser("PUBLIC", "commun");
    // The common settings file of this process, empty: what a test writes
    // there never lands in the program folder's file, which every test
    // process of the build would read.
    const QByteArray commune = modele + "/commun/Zov";
    mkdir(commune.constData(), 0700);
    mkdir((commune + "/ZovRivura").constData(), 0700);
    if (FILE* f = std::fopen((commune + "/ZovRivura/ZovRivura.ini").constData(), "w"))
        std::fclose(f);
    unsetenv("ANTHROPIC_API_KEY");
    // Empty, as on a machine where the administrator set nothing.
    const QByteArray systeme = modele + "/systeme";
    mkdir(systeme.constData(), 0755);
    TxReglagesSysteme::DefinirDossierAdministrateur(QString::fromLocal8Bit(systeme));
}

// Removes the root at the end of the run.
inline void LibererDossiers()
{
    if (!RacineIsolee().isEmpty())
        QDir(RacineIsolee()).removeRecursively();
}

} // namespace zov::test
