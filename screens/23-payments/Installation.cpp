#include "screens/23-payments/Paiements.h"

#include "ui/editor/ReglesPied.h"

namespace zov {

void InstallerEcransPaiements()
{
    SurReglerEcheances = [](const QVector<qint64>& echeances, const QString& droit) {
        return ReglerEcheances(echeances, droit);
    };
}

} // namespace zov
