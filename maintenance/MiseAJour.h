#pragma once
// The update announcement: the maker's "version.json" read on a thread of
// its own once per session, the answer kept for the process and handed to
// whoever asks on the main thread. Nothing here raises: every failure is an
// error text. The version rules themselves are core/Versions.
#include "core/Versions.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace zov {

// One announced version; an empty Version means that none is known.
struct TxInfoVersion {
    QString Version;
    QString Page;
    QString Fichier;
    QString Taille;
    qint64 Octets = 0;
    QString Sha256;   // lower case
    QString Date;
    QString Adresse;  // where the installer is fetched
    QString Source;   // where the announcement was read

    void Vider() { *this = TxInfoVersion(); }
    bool Vide() const { return Version.isEmpty(); }
    QString VersionAffichee() const { return VersionAffichable(Version); }
    bool PlusRecente() const;
};

// Called on the main thread with the announcement and the error text
// (empty when the check succeeded).
using TxSurVersion = std::function<void(const TxInfoVersion&, const QString&)>;

// "1023 o", "1 Ko", "1,0 Mo".
QString TailleLisible(qint64 octets);
// Begins with "http://" or "https://", any case.
bool EstAdresseWeb(const QString& texte);

class TxMiseAJour {
public:
    TxMiseAJour() = delete;

    // Main thread, once at start-up: keeps the configured address and
    // starts the first check.
    static void Demarrer(const QString& adresseIni);
    static QString Adresse();
    // A check is started when none has completed, when forced, or joined
    // when one runs (the later callback replaces a pending one); otherwise
    // the callback gets the stored answer at once.
    static void VerifierEnLigne(const TxSurVersion& sur, bool forcer);
    static TxInfoVersion Derniere();
    static QString DerniereErreur();
    static bool Verifiee();
    static bool Disponible();
    static bool EnCours();

    // Any thread.
    static QString LireTexte(const QString& adresse, QString& erreur);
    static bool Analyser(const QString& json, const QString& source, TxInfoVersion& info, QString& erreur);
    static bool Lire(const QString& adresse, TxInfoVersion& info, QString& erreur);

    // Tests: back to the state before Demarrer (a running check's answer is dropped).
    static void Reinitialiser();
};

} // namespace zov
