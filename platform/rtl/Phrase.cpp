#include "platform/rtl/Phrase.h"

#include <algorithm>
#include <iterator>

namespace zov {

TxPhrase TxPhrase::Rognee() const
{
    const auto blanc = [](QChar c) { return c.unicode() <= 0x20; };
    const auto debut = std::find_if_not(FTexte.cbegin(), FTexte.cend(), blanc);
    const auto fin = std::find_if_not(FTexte.crbegin(), std::make_reverse_iterator(debut), blanc).base();
    return {QString(debut, fin - debut), FTeteValeur};
}

TxPhrase TxPhrase::SurUneLigne() const
{
    QString t = FTexte;
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ').replace(u'\r', u' ');
    return TxPhrase(std::move(t), FTeteValeur).Rognee();
}

} // namespace zov
