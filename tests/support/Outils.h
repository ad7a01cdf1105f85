#pragma once
// Small helpers of every test folder: the message a call refuses with,
// amounts written as text, an environment variable set for a while.
#include "core/Types.h"
#include "platform/rtl/Monnaie.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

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

// An environment variable set (or removed) for the life of the object.
class VariablePosee {
public:
    VariablePosee(const char* nom, const std::optional<QString>& valeur) : FNom(nom)
    {
        if (qEnvironmentVariableIsSet(nom))
            FAvant = qgetenv(nom);
        if (valeur)
            qputenv(nom, QFile::encodeName(*valeur));
        else
            qunsetenv(nom);
    }
    ~VariablePosee()
    {
        if (FAvant)
            qputenv(FNom, *FAvant);
        else
            qunsetenv(FNom);
    }
    VariablePosee(const VariablePosee&) = delete;
    VariablePosee& operator=(const VariablePosee&) = delete;

private:
    const char* FNom;
    std::optional<QByteArray> FAvant;
};

} // namespace zov::test
