#pragma once
// Depots (one of them principal), storage locations inside a depot, and the
// reasons movements carry. The rules that decide whether a depot may be
// deactivated or deleted are answered here and applied by the screens.
#include "core/Types.h"

#include <QString>
#include <QVariantList>
#include <QVector>

#include <cstdint>

namespace zov {

struct TxDepot {
    int32_t Id = 0;
    QString Code;
    QString Libelle;
    QString Adresse; // may hold several lines
    QString CodePostal;
    QString Ville;
    QString Pays;
    QString Telephone;
    QString Fax;
    QString Responsable;
    bool Principal = false; // read only: a save never writes it
    bool Actif = true;
    bool Existant = false;

    void Vider() { *this = TxDepot(); }
};

struct TxEmplacement {
    int32_t Id = 0;
    int32_t IdDepot = 0;
    QString CodeDepot; // read only
    QString Code;      // unique within its depot
    QString Libelle;
    bool Actif = true;
    bool Existant = false;

    void Vider() { *this = TxEmplacement(); }
};

struct TxMotifMouvement {
    QString Code;
    QString Libelle;
    int32_t SensAutorise = 0; // 1 entries, -1 exits, 0 both
    bool Systeme = false;     // placed by the program: code and direction never change
    bool Actif = true;
    bool Existant = false;

    void Vider() { *this = TxMotifMouvement(); }
};

// Rows of a SELECT as pick-list entries: code, label and, when there is a
// third column, its integer.
QVector<TxCodeLibelle> ListerCodesLibelles(const QString& sql, const QVariantList& params = {});

class TxDepots {
public:
    TxDepots() = delete;

    static TxDepot Nouveau();
    static TxDepot Lire(int32_t id);
    static int32_t Enregistrer(TxDepot& depot);
    static void Supprimer(int32_t id);
    // The one way to change the principal depot.
    static void DefinirPrincipal(int32_t id);
    static bool CodeExiste(const QString& code, int32_t id);
    // 0 when there is none.
    static int32_t Principal();
    // Movements or stock-taking lines name it.
    static bool AHistorique(int32_t id);
    // Some stock row of it holds a quantity.
    static bool PorteStock(int32_t id);
    static QVector<TxCodeLibelle> Actifs();
};

class TxEmplacements {
public:
    TxEmplacements() = delete;

    static TxEmplacement Nouveau(int32_t idDepot);
    static TxEmplacement Lire(int32_t id);
    static int32_t Enregistrer(TxEmplacement& emplacement);
    static void Supprimer(int32_t id);
    static bool CodeExiste(int32_t idDepot, const QString& code, int32_t id);
    // Articles, batches and serial numbers placed in it.
    static int32_t NbUtilisations(int32_t id);
    static QVector<TxCodeLibelle> DuDepot(int32_t idDepot);
};

class TxMotifsMouvement {
public:
    TxMotifsMouvement() = delete;

    static TxMotifMouvement Nouveau();
    static TxMotifMouvement Lire(const QString& code);
    static QString Enregistrer(TxMotifMouvement& motif);
    // A system reason or one carried by movements is refused.
    static void Supprimer(const QString& code);
    static bool CodeExiste(const QString& code);
    static int32_t NbMouvements(const QString& code);
    static QVector<TxCodeLibelle> PourSens(int32_t sensAutorise);
};

} // namespace zov
