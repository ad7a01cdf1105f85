#pragma once
// The one database a migration writes into: a dossier of the main program
// just created and never used. Opened through the main program's settings
// file, refused unless new, empty, at the current schema and free of other
// users; the run is declared to its audit context, the model's sample
// records are removed inside the run's transaction and, after a real run,
// the identity columns and index statistics are brought up to date.
#include "migration/Commun.h"

#include <QVariantList>

namespace zov {

class TxCible {
public:
    explicit TxCible(TxRapport& rapport);
    ~TxCible();
    TxCible(const TxCible&) = delete;
    TxCible& operator=(const TxCible&) = delete;

    // The client library of these settings: ClientLib when set (it must
    // exist), else the system's libfbclient, whose path is returned; empty
    // when none can be had.
    static QString TrouverClient(const QString& clientLib);

    // Opens the process-wide connection on base with the settings of ini.
    void Ouvrir(const QString& ini, const QString& base);
    void Fermer();
    // Writes nothing; EMigration when the target is not fit.
    void Controler();
    void DeclarerSession();
    // Inside the run's transaction.
    void PurgerDemonstration();
    // After a real run's commit, each in a transaction of its own.
    void RecalerIdentites();
    void RecalculerStatistiques();

    const QString& Chemin() const { return FChemin; }
    // The full path of the client library in use.
    const QString& Client() const { return FClient; }

private:
    TxRapport& FRapport;
    QString FChemin;
    QString FClient;
    bool FOuverte = false;
};

// The first column of the first row; 0 (or empty, trimmed) for no row or NULL.
int64_t xScalaireEntier(const QString& sql, const QVariantList& params = {});
QString xScalaireTexte(const QString& sql, const QVariantList& params = {});

// A name read from the system tables, quoted for the SQL it goes into.
QString xNomSql(const QString& nom);

} // namespace zov
