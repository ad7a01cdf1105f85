#pragma once
// A measurer easy to count with: 1 mm per character at 10 points, twice as
// wide in bold; lines half their size in points, in millimetres.
#include "report/language/Interfaces.h"

namespace zov::test {

class TxMesureEssai : public report::IxMesure {
public:
    double LargeurTexte(const QString& texte, const report::TxStyle& style) override
    {
        return double(texte.size()) * style.Taille / 10 * (style.Gras ? 2 : 1);
    }
    double HauteurLigne(const report::TxStyle& style) override { return style.Taille / 2; }
};

} // namespace zov::test
