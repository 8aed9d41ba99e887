/*
 * Checks that a forced answer replaces the system's own in both directions, and that clearing it
 * restores the earlier one.
 */
#include "engine/net/Reachability.h"

#include <gtest/gtest.h>

TEST(Reachability, OverrideWinsUntilCleared)
{
    const bool fromSystem = Reachability::IsReachable();
    for (const bool forced : {false, true}) {
        SCOPED_TRACE(forced);
        Reachability::SetOverride(forced);
        EXPECT_EQ(Reachability::IsReachable(), forced);
    }
    Reachability::SetOverride(std::nullopt);
    EXPECT_EQ(Reachability::IsReachable(), fromSystem);
}
