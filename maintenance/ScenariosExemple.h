#pragma once
// The scenarios of a sample set: each customer's story told as steps that
// go through the document, follow-up and payment operations of the screens.
#include "maintenance/LectureJeu.h"
#include "platform/rtl/DateHeure.h"

#include <QJsonObject>

namespace zov {

class TxScenariosExemple {
public:
    TxScenariosExemple() = delete;

    static void JouerScenarios(const QJsonObject& jeu);
    // The kind code of a kind word ("devis" gives "DEVCLI"); EZov for
    // another word.
    static QString TypeDePiece(const QString& mot);
    // "il_y_a" days before today (kept in the current month, not after
    // today), else the day "jour" of the month (default today).
    static DateHeure DateDuScenario(const QJsonObject& etape);
};

} // namespace zov
