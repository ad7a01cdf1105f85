#pragma once
// Small helpers of the reference-data tests: pick lists read afresh, rows
// written behind the holders' back, single values read back, and the
// message a call or the database refuses with.
#include "core/Connexion.h"
#include "data/reference/ListesChoix.h"
#include "tests/support/Outils.h"

#include <functional>

namespace zov::test {

// A fixture whose pick lists are read afresh: the cache is emptied when
// each test starts and when it ends.
template <class Base>
class ListesFraiches : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        TxReferences::Vider();
    }
    void TearDown() override
    {
        TxReferences::Vider();
        Base::TearDown();
    }
};

// Committed at once, as a screen of this workstation would.
inline void Ecrire(const QString& sql, const QVariantList& params = {})
{
    Connexion().DansTransaction([&] { Connexion().Executer(sql, params); });
}

inline int Compte(const QString& sql, const QVariantList& params = {}) { return Connexion().ScalaireEntier(sql, params, -1); }

inline QString Valeur(const QString& sql, const QVariantList& params = {})
{
    return Connexion().ScalaireChaine(sql, params, QStringLiteral("<aucune ligne>"));
}

// The translated message of a database refusal; "<rien>" when none.
inline QString RefusBase(const std::function<void()>& f)
{
    try {
        f();
    } catch (const fb::EBase& e) {
        return TxConnexion::TraduireErreurOuMessage(e);
    }
    return QStringLiteral("<rien>");
}

} // namespace zov::test
