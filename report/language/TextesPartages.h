#pragma once
// The texts a reader keeps, one per distinct text: the words and names a
// template or a script repeats are made once and shared by every copy.
#include <QString>
#include <QStringView>

#include <cstdint>
#include <cstring>
#include <vector>

namespace zov::report {

namespace detail {

inline uint64_t Quatre(const char16_t* t)
{
    uint64_t x;
    std::memcpy(&x, t, sizeof x);
    return x;
}

// Up to three characters.
inline uint64_t Debut(const char16_t* t, size_t n)
{
    uint64_t x = 0;
    for (size_t i = 0; i < n; ++i)
        x |= uint64_t(t[i]) << (16 * i);
    return x;
}

inline const char16_t* Caracteres(QStringView v) { return reinterpret_cast<const char16_t*>(v.data()); }

} // namespace detail

// A hash of the characters, cheap for the short texts of names and words:
// four characters at a time, the last four overlapping. Inline: a lookup
// costs little more than the call would.
inline uint32_t HacherTexte(QStringView v)
{
    const char16_t* const t = detail::Caracteres(v);
    const size_t n = size_t(v.size());
    uint64_t h = (n + 1) * 0x9E3779B97F4A7C15ull;
    const auto melanger = [&h](uint64_t x) {
        h = (h ^ x) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    };
    if (n < 4) {
        melanger(detail::Debut(t, n));
    } else {
        for (size_t i = 0; i + 4 < n; i += 4)
            melanger(detail::Quatre(t + i));
        melanger(detail::Quatre(t + n - 4));
    }
    // The last mix already folded the product's high half, which every
    // character reaches, into its low half; folding it again would cancel
    // that and leave out the last chunk's upper two characters.
    return uint32_t(h);
}

// The same characters, compared the same way.
inline bool TextesEgaux(QStringView a, QStringView b)
{
    const size_t n = size_t(a.size());
    if (size_t(b.size()) != n)
        return false;
    const char16_t* const x = detail::Caracteres(a);
    const char16_t* const y = detail::Caracteres(b);
    if (n < 4)
        return detail::Debut(x, n) == detail::Debut(y, n);
    for (size_t i = 0; i + 4 < n; i += 4)
        if (detail::Quatre(x + i) != detail::Quatre(y + i))
            return false;
    return detail::Quatre(x + n - 4) == detail::Quatre(y + n - 4);
}

// A text that lasts as long as the process, made once per distinct text:
// Qt counts no copy of raw data, so the trees and their runs copy it without
// an atomic count. For the short texts a parser keeps (names, keys), within
// a bound for the whole process; an empty or long text, or one past the
// bound, is an ordinary text. Any thread.
QString TexteDurable(QStringView v);

// An open-addressed table of texts, each with a value of its own (a lookup
// key, or nothing); an entry's reference lasts until the next Trouver. With
// Durables, the texts are made by TexteDurable.
template <class V, bool Durables = false>
class TxTextesPartages {
public:
    struct TxEntree {
        QString Texte;
        V Valeur{};
        uint32_t Hache = 0;
    };

    // The entry of that text, made on first use. The search is in line in
    // its callers, the making of an entry is not: a hit is the rule.
    Q_ALWAYS_INLINE TxEntree& Trouver(QStringView v)
    {
        const uint32_t h = HacherTexte(v);
        const size_t masque = FCases.size() - 1;
        if (!FCases.empty())
            for (size_t i = h & masque;; i = (i + 1) & masque) {
                const TxCase c = FCases[i];
                if (c.Rang == 0)
                    break;
                // The hash is in the place: the entry is read for a match only.
                if (c.Hache != h)
                    continue;
                TxEntree& e = FEntrees[c.Rang - 1];
                // Compared in place: the texts are short.
                if (TextesEgaux(v, e.Texte))
                    return e;
            }
        return Ajouter(v, h);
    }

    size_t size() const { return FEntrees.size(); }
    void clear()
    {
        FEntrees.clear();
        FCases.clear();
    }

private:
    Q_NEVER_INLINE TxEntree& Ajouter(QStringView v, uint32_t h)
    {
        if (FCases.empty())
            Agrandir(64);
        FEntrees.push_back(TxEntree{Durables ? TexteDurable(v) : v.toString(), V{}, h});
        if (FEntrees.size() * 2 > FCases.size())
            Agrandir(FCases.size() * 2);
        else
            Placer(uint32_t(FEntrees.size()));
        return FEntrees.back();
    }
    void Placer(uint32_t k)
    {
        const size_t masque = FCases.size() - 1;
        const uint32_t h = FEntrees[k - 1].Hache;
        size_t i = h & masque;
        while (FCases[i].Rang != 0)
            i = (i + 1) & masque;
        FCases[i] = TxCase{h, k};
    }
    void Agrandir(size_t taille)
    {
        FCases.assign(taille, TxCase{});
        for (size_t k = 1; k <= FEntrees.size(); ++k)
            Placer(uint32_t(k));
    }

    struct TxCase {
        uint32_t Hache = 0;
        uint32_t Rang = 0; // the entry's rank plus one; 0 when free
    };
    std::vector<TxEntree> FEntrees;
    std::vector<TxCase> FCases;
};

} // namespace zov::report
