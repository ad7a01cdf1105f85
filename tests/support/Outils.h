#pragma once
// Small helpers of every test folder: the message a call refuses with, and
// amounts written as text.
#include "core/Types.h"
#include "platform/rtl/Monnaie.h"

#include <gtest/gtest.h>

#include <functional>

namespace zov::test {

// The message of the E the call raises; sansRefus when it raises none.
template <class E = EZov>
QString Refus(const std::function<void()>& f, const QString& sansRefus = QStringLiteral("<rien>"))
{
    try {
        f();
    } catch (const E& e) {
        return e.Message();
    }
    return sansRefus;
}

// The amount written in the text; a text that does not read fails the test.
inline Monnaie M(const char* texte)
{
    Monnaie m;
    EXPECT_TRUE(Monnaie::Lire(QString::fromLatin1(texte), m)) << texte;
    return m;
}

} // namespace zov::test
