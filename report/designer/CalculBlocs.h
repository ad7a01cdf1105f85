#pragma once
// The blocks a script can print, without running it, in the order the
// designer lays them out: page tops, body, page bottoms.
#include "report/language/Arbre.h"

#include <QStringList>

namespace zov::report {

class TxCalculBlocs {
public:
    // Names trimmed, each once (case and accents ignored), written as first met.
    QStringList Calculer(const TxScript* script);

private:
    void AjouterHaut(const QString& nom);
    void AjouterBas(const QString& nom);
    void AjouterCorps(const QString& nom);
    void Parcourir(const TxListeInstr& instructions, QStringList& fins);
    void ParcourirBoucle(const TxListeInstr& instructions);

    QStringList FHauts;
    QStringList FCorps;
    QStringList FBas;
};

QStringList CalculerBlocs(const TxScript* script);

} // namespace zov::report
