#pragma once
// The weather of the workshop's town for the header bar. A background thread
// finds the town's coordinates once through a public geocoding service,
// keeps them in section "Poste" of the configuration file, and reads the
// current weather from a public forecast service; a new reading is due when
// the last one is 30 minutes old, and a new attempt 30 minutes after one that
// failed. Nothing here ever shows a message: without network, settings or a
// known town there is simply no weather, and the error log has one line for
// each run of failed attempts.
//
// Settings of the configuration file given to Demarrer: [Poste] "Meteo" (0
// switches it off), "MeteoLieu", "MeteoLat", "MeteoLon" (written by the
// thread); [Meteo] "AdresseGeocodage" and "AdressePrevisions", the two
// services (https; http only to this machine).
#include <QDateTime>
#include <QString>

#include <functional>

namespace zov {

enum TxTempsQuIlFait { tqInconnu, tqSoleil, tqPeuNuageux, tqNuageux, tqBrouillard, tqPluie, tqAverse, tqNeige, tqOrage };

// The kind of a WMO weather interpretation code; tqInconnu for any other.
TxTempsQuIlFait xTempsDeCode(int code);
// Its French source label, empty for tqInconnu (not translated).
QString LibelleTemps(TxTempsQuIlFait temps);

class TxMeteo {
public:
    TxMeteo() = delete;

    // Main thread, after login: the configuration file, the company's town
    // (its country when the town is empty) and a country that is never sent.
    static void Demarrer(const QString& cheminIni, const QString& ville, const QString& pays);
    // Main thread, from the header's timer: a new reading when one is due
    // (neither a reading nor a failed attempt less than 30 minutes old).
    static void Rafraichir();

    // The last published reading, each read under the lock.
    static bool Disponible();
    static double Temperature();
    static TxTempsQuIlFait Temps();
    static QString Lieu();
    // The translated label of the current kind, empty for tqInconnu.
    static QString Libelle();

    // Called on the main thread after each published reading. The owner (the
    // header bar) sets it when it is created and clears it when destroyed:
    // Retirer clears it only while it is still that owner's.
    static void DefinirSurMeteo(const void* proprietaire, std::function<void()> surMeteo);
    static void RetirerSurMeteo(const void* proprietaire);

    // Test seams: the clock ("now") of the readings, the two time-outs of a
    // request, the state back to that of a new process, and the weather
    // threads still running.
    static void DefinirHorloge(std::function<QDateTime()> horloge);
    static void DefinirDelais(int connexionMs, int reponseMs);
    static void Reinitialiser();
    static int FilsEnCours();
};

// One reading: finds the coordinates when needed, then reads the weather and
// publishes it. Runs on its own thread and frees itself.
class TxTacheMeteo {
public:
    // Starts the thread at once.
    static void Creer(const QString& cheminIni, const QString& ville, const QString& pays);
    // Stores a reading under the lock (the place only when not empty) and
    // queues SurMeteo to the main thread.
    static void Publier(double temperature, int code, const QString& lieu);

    // 100 characters at most, no control character: a place name as it is kept.
    static QString NettoyerLieu(const QString& lieu);

private:
    TxTacheMeteo() = default;
    void Execute();

    QString FIni;
    QString FVille;
    QString FPays; // kept, never sent
};

} // namespace zov
