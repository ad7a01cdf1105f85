/*
 * Hashes and compares UTF-16 texts four characters at a time, each block copied into a 64-bit
 * word; shorter texts are packed into one word by Debut.
 */
#include "report/language/TextesPartages.h"

#include <cstring>

namespace zov::report {

namespace {

uint64_t Quatre(const char16_t* t)
{
    uint64_t x;
    // memcpy reads the four characters without requiring t to be aligned for a 64-bit value.
    std::memcpy(&x, t, sizeof x);
    return x;
}

// Up to three characters.
uint64_t Debut(const char16_t* t, size_t n)
{
    uint64_t x = 0;
    for (size_t i = 0; i < n; ++i)
        x |= uint64_t(t[i]) << (16 * i);
    return x;
}

const char16_t* Caracteres(QStringView v) { return reinterpret_cast<const char16_t*>(v.data()); }

} // namespace

uint32_t HacherTexte(QStringView v)
{
    const char16_t* const t = Caracteres(v);
    const size_t n = size_t(v.size());
    uint64_t h = (n + 1) * 0x9E3779B97F4A7C15ull;
    const auto melanger = [&h](uint64_t x) {
        h = (h ^ x) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    };
    if (n < 4) {
        melanger(Debut(t, n));
    } else {
        for (size_t i = 0; i + 4 < n; i += 4)
            melanger(Quatre(t + i));
        // The last block may overlap the one before, so no tail is left: 5 characters are read as
        // 0-3 and 1-4.
        melanger(Quatre(t + n - 4));
    }
    return uint32_t(h ^ (h >> 32));
}

bool TextesEgaux(QStringView a, QStringView b)
{
    const size_t n = size_t(a.size());
    // Needed before Debut, whose zero padding would make a text equal to itself plus a null
    // character.
    if (size_t(b.size()) != n)
        return false;
    const char16_t* const x = Caracteres(a);
    const char16_t* const y = Caracteres(b);
    if (n < 4)
        return Debut(x, n) == Debut(y, n);
    for (size_t i = 0; i + 4 < n; i += 4)
        if (Quatre(x + i) != Quatre(y + i))
            return false;
    return Quatre(x + n - 4) == Quatre(y + n - 4);
}

} // namespace zov::report
