#pragma once
// Small helpers of the reference-data tests: pick lists read afresh, rows
// written behind the holders' back, single values read back, and the
// message a call or the database refuses with.
#include "core/Connexion.h"
#include "data/reference/ListesChoix.h"
#include "tests/support/Outils.h"
#include "tests/support/Sql.h"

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
