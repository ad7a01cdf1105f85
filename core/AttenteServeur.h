#pragma once
// How long a program without windows waits for a Firebird server, and what
// it says meanwhile: every call to a server (attaching, statement, backup
// through its services manager) without an answer after a few seconds is
// told on stderr (« en attente du serveur … »), and given up at the bound,
// which ends the program's work with a French refusal instead of a wait
// without end that holds its locks. The bound is the program's option
// --attente-serveur=SECONDES (0: none).
#include "core/Types.h"

#include <QString>
#include <QStringList>

#include <exception>

namespace zov {

class TxAttenteServeur {
public:
    TxAttenteServeur() = delete;

    static constexpr int SecondesParDefaut = 300;
    // After this much waiting the program says it waits.
    static constexpr int SecondesAvis = 5;

    // Takes "--attente-serveur=SECONDES" out of arguments (the last one
    // given holds); false with the reason when its value is no whole number
    // of seconds from 0 to 86400.
    static bool LireOption(QStringList& arguments, int& secondes, QString& erreur);
    // The option as the usage lines write it.
    static QString Usage();
    // A batch program's start: « --help » or « -h » writes usage on stdout
    // (0); the option read and taken out of arguments, a wrong value said
    // with the usage on stderr (2); else the bound posed for programme and
    // -1, to go on.
    static int Demarrer(QStringList& arguments, const QString& programme, const QString& usage);
    // Bounds the calls of this process to a server at secondes (0: none)
    // and says on stderr, prefixed with programme, each wait longer than
    // SecondesAvis.
    static void Poser(const QString& programme, int secondes);
    // Back to no bound and no word (a command run inside a longer process).
    static void Retirer();
    static int Secondes();

    // The sentence of a failure for a program without windows: a server
    // that did not answer within the bound (a call given up since the last
    // sentence), or one that refused or dropped the link, named; anything
    // else as TxConnexion::TraduireErreurOuMessage says it. serveur: the
    // "hôte/port" of the connection that failed, when known.
    static QString Texte(const std::exception& e, const QString& serveur = {});
    // "hôte/port" of a connection's settings; empty for a file opened in-process.
    static QString ServeurDe(const TxParamsConnexion& params);
};

} // namespace zov
