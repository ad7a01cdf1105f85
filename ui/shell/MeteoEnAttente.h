#pragma once
// Stand-in of the weather unit of the statistics screens until it comes:
// the same declarations, so that the header bar switches to it by changing
// its include. No forecast is ever read here: Disponible stays false until
// a reading is published (tests publish one), Demarrer and Rafraichir do
// nothing.
#include <QString>

#include <functional>

namespace zov {

enum TxTempsQuIlFait { tqInconnu, tqSoleil, tqPeuNuageux, tqNuageux, tqBrouillard, tqPluie, tqAverse, tqNeige, tqOrage };

// The kind of a WMO weather interpretation code; tqInconnu for any other.
TxTempsQuIlFait xTempsDeCode(int code);

class TxMeteo {
public:
    TxMeteo() = delete;

    static void Demarrer(const QString& cheminIni, const QString& ville, const QString& pays);
    static void Rafraichir();

    static bool Disponible();
    static double Temperature();
    static TxTempsQuIlFait Temps();

    // Called on the main thread after each published reading; one owner at
    // a time, and Retirer clears it only while it is still that owner's.
    static void DefinirSurMeteo(const void* proprietaire, std::function<void()> surMeteo);
    static void RetirerSurMeteo(const void* proprietaire);

    static void Reinitialiser();
};

class TxTacheMeteo {
public:
    TxTacheMeteo() = delete;
    // Stores a reading and queues the notification to the main thread.
    static void Publier(double temperature, int code, const QString& lieu);
};

} // namespace zov
