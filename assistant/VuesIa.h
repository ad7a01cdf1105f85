#pragma once
// The thirteen IA_ views the language model reads, which of them the user
// may read, their description for the model, and the two guarded runs of a
// query: one for the model (a text result), one for the chat panel (values).
// Runs go through a second attachment under the read-only account "ZOV_IA",
// whose grants hold only these views, in a snapshot transaction that is
// always rolled back, and are cancelled by a watchdog past their time limit.
#include "assistant/GardeSql.h"
#include "core/LitteralSql.h"
#include "platform/fb/Firebird.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace zov {

struct TxVueIa {
    QString Nom;
    QStringList Cles; // any of them with dVoir opens the view; empty: administrators only
};

// The database account the runs read through.
inline constexpr char16_t CompteLectureIa[] = u"ZOV_IA";

const QVector<TxVueIa>& CatalogueVuesIa();
QStringList VuesPermises();
QString DecrireVues(const QStringList& vues);
QString GenreColonneIa(int type, int echelle, int sousType);

QString ExecuterSqlIa(const QString& sql, const QStringList& vues);
// The same run without the guard in front: what the read account, the
// read-only snapshot and the watchdog alone allow (tests and measures).
QString ExecuterSqlIaSansGarde(const QString& sql);
QVector<QVariantList> LireSql(const QString& sql, const QStringList& vues, int max, QStringList& colonnes,
                              QVector<TxTypeColonne>& types);
QString TexteValeurIa(const fb::Champ& champ);

// Time limits of the two runs (model, display), in milliseconds.
inline constexpr int DelaiSqlIaMs = 30000;
inline constexpr int DelaiLireSqlMs = 60000;
// Test seam: every run's limit becomes ms (0 restores the two above).
void DefinirDelaiSqlIa(int ms);
// Forgets the read attachment (the dossier closes or changes).
void FermerLectureIa();

} // namespace zov
