#pragma once
// One whole migration for both callers, the command line and the window:
// everything that can fail is prepared before a row is written (folders,
// verified copies, target checks), then every step runs in ONE transaction
// on the target. A trial does the same work and rolls back, then proves
// that every filled table is as it was; a real run commits only when
// nothing blocked and no record was refused. Whatever happens, the journal
// and the summary are written to the work folder.
#include "migration/Commun.h"
#include "migration/Contexte.h"
#include "migration/Source.h"
#include "platform/rtl/DateHeure.h"

#include <QDateTime>
#include <QVector>

#include <functional>

namespace zov {

class TxCible;

struct TxOptions {
    QString Gestion;
    QString Financier; // empty: no financial database
    QString Travail;
    QString Ini;
    QString Base;
    bool Appliquer = false;
    bool Demonstration = false;
    QString SansStock; // codes separated by commas, semicolons or blanks
    DateHeure DateReprise;   // 0 or less: today
    DateHeure EpurerJusquau; // above 0: that date; below 0: none; 0: the default
};

// One step of a run, in the run's order; a step without routine is one
// this tool does not have yet.
struct TxEtape {
    QString Titre;
    std::function<void(TxContexte&)> Routine;
};

// The steps this program ships, in the order of a run.
QVector<TxEtape> EtapesLivrees();

// What a caller may set in place of the program's own: the steps, the
// clock, and how the copied databases are opened (tests).
struct TxDeroulement {
    QVector<TxEtape> Etapes = EtapesLivrees();
    std::function<QDateTime()> Maintenant;
    TxSource::TxFabriqueBase FabriqueBase;
    // The upkeep after a real run's commit; empty: the identity restart and
    // the index statistics of the target (tests make it fail).
    std::function<void(TxCible&)> Entretien;
};

// The refusal of a demonstration asked as a real run.
QString MessageDemonstrationAppliquer();

// The tables a run fills, journalled after a real run; the proof of a
// trial counts every table of the dossier, these included.
const QStringList& TablesControlees();

// True when the run ended without a blocking point (a successful trial, or
// a committed real run). fichier receives the journal's path, or empty when
// the journal or the summary could not be written; garde, when given, tells
// whether the run's transaction was committed (true even when the upkeep
// that follows failed).
bool xReprendre(const TxOptions& options, TxRapport& rapport, QString& fichier, const TxDeroulement& deroulement = {}, bool* garde = nullptr);

// What becomes of every old table: the summary lists those left behind.
void ClasserLesTables(TxContexte& contexte);

// Steps of the accounts.
void ComptesDesArticles(TxContexte& contexte);
void ComptesANeufCaracteres(TxContexte& contexte);

// The script that gives every article an account pair per active VAT code,
// UTF-8; the program's resource unless a test puts another in its place.
extern std::function<QByteArray()> xScriptComptesArticles;

} // namespace zov
