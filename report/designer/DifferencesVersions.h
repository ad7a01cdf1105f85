#pragma once
// What changed from one template text to another, as French sentences in
// reading order: header, blocks with their zones, then the script.
#include "report/designer/Concepteur.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <utility>

namespace zov::report {

enum TxSorteDifference : uint8_t {
    sdEntete, sdBlocAjoute, sdBlocRetire, sdBlocModifie, sdBlocDeplace,
    sdZoneAjoutee, sdZoneRetiree, sdZoneModifiee, sdLigneAjoutee, sdLigneRetiree
};

struct TxDifference {
    TxSorteDifference Sorte = sdEntete;
    QString Bloc;      // the newer block's name for block and zone kinds
    int32_t Zone = -1; // index in the newer block (the older one for a removed zone)
    int32_t Ligne = 0; // script line from 1 (in the older script for a removed line)
    QString Libelle;
    // Where the text after its heading (« Bloc « A » : », « Script, »)
    // begins, for a list that shows the heading apart; 0: no heading.
    int32_t Suite = 0;
};

} // namespace zov::report

Q_DECLARE_TYPEINFO(zov::report::TxDifference, Q_RELOCATABLE_TYPE);

namespace zov::report {

// Past this many cells the middle of two line lists is left unpaired.
inline constexpr qint64 PlafondAppariement = 25'000'000;

// Version to current text, the identity (type, number, label) left aside.
QVector<TxDifference> ReprendreIdentite(const QString& version, const QString& actuel);
// The reader's ExReport passes on; no partial list.
QVector<TxDifference> DifferencesTextes(const QString& ancien, const QString& nouveau);
// Longest common subsequence: for each line its partner's index or -1.
std::pair<QVector<int32_t>, QVector<int32_t>> Apparier(const QStringList& a, const QStringList& b);
// Lines without their trailing blanks, the empty lines at the end dropped.
QStringList LignesDe(const QString& texte);

} // namespace zov::report
