#include "core/platform/recovery.hpp"

#include <gtest/gtest.h>

namespace zanfora {
namespace {

using std::chrono::seconds;

TEST(ReloadBudget, AllowsAFewReloadsInAWindowThenRefusesUntilTheOldestLeavesIt) {
    ReloadBudget budget(3, seconds(60));
    const auto t0 = ReloadBudget::Clock::time_point{} + seconds(1000);
    // [seconds after t0, reload allowed]
    const std::pair<int, bool> cases[] = {
        {0, true}, {10, true}, {20, true},  // three ends within a minute are reloaded
        {30, false}, {59, false},           // a fourth is not: the page keeps failing
        {60, true},                         // the first end has left the window
        {61, false},                        // 10, 20 and 60 are still within it
        {200, true}, {201, true}, {202, true}, {203, false},
    };
    for (const auto& [after, allowed] : cases) EXPECT_EQ(budget.take(t0 + seconds(after)), allowed) << after;
}

TEST(ReloadBudget, NoBudgetNeverReloads) {
    ReloadBudget budget(0, seconds(60));
    EXPECT_FALSE(budget.take(ReloadBudget::Clock::time_point{}));
}

}  // namespace
}  // namespace zanfora
