/*
 * Joins a box's heading and explanation with a blank line between them, or gives whichever is
 * present alone; the detail stays out of the joined text.
 */
#include "core/MessageBoite.h"

namespace zov {

TxMessageBoite::TxMessageBoite(TxPhrase tete, TxPhrase explication, QString detail)
    : FTete(std::move(tete)), FExplication(std::move(explication)), FDetail(std::move(detail))
{
}

QString TxMessageBoite::Texte() const
{
    if (FExplication.Texte().isEmpty())
        return FTete.Texte();
    if (FTete.Texte().isEmpty())
        return FExplication.Texte();
    return FTete.Texte() + QStringLiteral("\n\n") + FExplication.Texte();
}

} // namespace zov
