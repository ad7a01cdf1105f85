/*
 * Folds text for comparison: a table indexed from U+00C0 replaces accented letters in place, then
 * the locale lowers the case, so « Chèque » becomes "cheque".
 */
#include "platform/rtl/Plier.h"

#include <QLocale>

namespace zov {

namespace {

// Plain letters of U+00C0..U+00FF; 0 where the character stays.
constexpr char16_t CSansAccent[64] = {
    u'A', u'A', u'A', u'A', u'A', u'A', 0,    u'C', u'E', u'E', u'E', u'E', u'I', u'I', u'I', u'I', // C0..CF
    0,    u'N', u'O', u'O', u'O', u'O', u'O', 0,    0,    u'U', u'U', u'U', u'U', u'Y', 0,    0,    // D0..DF
    u'a', u'a', u'a', u'a', u'a', u'a', 0,    u'c', u'e', u'e', u'e', u'e', u'i', u'i', u'i', u'i', // E0..EF
    0,    u'n', u'o', u'o', u'o', u'o', u'o', 0,    0,    u'u', u'u', u'u', u'u', u'y', 0,    u'y', // F0..FF
};

} // namespace

QString OterAccents(const QString& texte)
{
    QString r = texte;
    char16_t* d = nullptr;
    for (qsizetype i = 0; i < r.size(); ++i) {
        const char16_t u = r.at(i).unicode();
        // A zero entry, such as the ones for Æ and ß, keeps the character, as a plain form of two
        // letters would shift later positions.
        if (u < 0xC0 || u > 0xFF || CSansAccent[u - 0xC0] == 0)
            continue;
        // data() detaches the copy, so it is called at the first change only; text without accents
        // stays shared.
        if (!d)
            d = reinterpret_cast<char16_t*>(r.data());
        d[i] = CSansAccent[u - 0xC0];
    }
    return r;
}

QString PlierTexte(const QString& texte) { return QLocale().toLower(OterAccents(texte)); }

} // namespace zov
