#pragma once
// A form's control reached the way a user's script would: by its type and
// object name, under the form. Missing, the running test fails there.
#include <QObject>
#include <QString>

#include <gtest/gtest.h>

namespace zov::test {

template <class C>
C* Nomme(const QObject* parent, const QString& nom)
{
    C* c = parent->findChild<C*>(nom);
    if (!c)
        ADD_FAILURE() << "aucun contrôle « " << nom.toStdString() << " »";
    return c;
}

template <class C>
C* Nomme(const QObject* parent, const char* nom)
{
    return Nomme<C>(parent, QString::fromLatin1(nom));
}

} // namespace zov::test
