/*
 * Makes cleaned copies of a sentence, passing its first-word flag on unchanged.
 */
#include "platform/rtl/Phrase.h"
#include "platform/rtl/Texte.h"

namespace zov {

TxPhrase TxPhrase::Rognee() const { return {Rogner(FTexte), FTeteValeur}; }

TxPhrase TxPhrase::SurUneLigne() const
{
    QString t = FTexte;
    // The pair goes first, so that it becomes one space and not two.
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ').replace(u'\r', u' ');
    return TxPhrase(std::move(t), FTeteValeur).Rognee();
}

} // namespace zov
