#pragma once
// The runner's exit code: 77 when every case it ran was skipped (no test
// server), which CTest reports as skipped rather than passed.
#include <gtest/gtest.h>

namespace zov::test {

inline int CodeDeSortie(int resultat)
{
    const ::testing::UnitTest& u = *::testing::UnitTest::GetInstance();
    if (resultat == 0 && u.successful_test_count() == 0 && u.skipped_test_count() > 0 && u.failed_test_count() == 0)
        return 77;
    return resultat;
}

} // namespace zov::test
