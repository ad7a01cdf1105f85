#include "platform/rtl/Phrase.h"

namespace zov {

TxPhrase TxPhrase::Rognee() const
{
    qsizetype debut = 0;
    qsizetype fin = FTexte.size();
    while (debut < fin && FTexte[debut].unicode() <= 0x20)
        ++debut;
    while (fin > debut && FTexte[fin - 1].unicode() <= 0x20)
        --fin;
    return {FTexte.mid(debut, fin - debut), FTeteValeur};
}

TxPhrase TxPhrase::SurUneLigne() const
{
    QString t = FTexte;
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ').replace(u'\r', u' ');
    return TxPhrase(std::move(t), FTeteValeur).Rognee();
}

} // namespace zov
