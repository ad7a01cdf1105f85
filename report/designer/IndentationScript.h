#pragma once
// The indentation Enter gives in the script editor: the line just finished
// may move back to its block's depth, and the new line starts where the
// next statement belongs. One level is 2 columns; a tab runs to the next
// multiple of 4. Stateless; never fails.
#include <QString>

#include <cstdint>

namespace zov::report {

enum TxBilanLigne : uint8_t { blAucun, blOuvre, blMilieu, blFerme };

struct TxIndentationsRetour {
    int32_t Ligne = -1;   // for the caret's line; -1: leave it
    int32_t Suivante = 0; // for the new line
};

int32_t xIndentation(const QString& ligne);
TxBilanLigne xBilanDeLaLigne(const QString& ligne);
int32_t xIndentationSuivante(const QString& ligne, int32_t indentation);
// The text from the start up to the caret, and the caret's line number.
TxIndentationsRetour xIndentationsAuRetour(const QString& texte, int32_t ligne);

} // namespace zov::report
