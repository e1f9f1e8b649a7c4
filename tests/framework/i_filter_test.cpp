/*
 * Checks that a filter behaves as a set of ids that matches what was added, so an empty one
 * matches nothing.
 */
#include <gtest/gtest.h>

#include "framework/core/i_filter.h"

namespace {

TEST(IFilter, NewFilterMatchesNothing) {
    Core::IFilter filter;
    EXPECT_TRUE(filter.IsEmpty());
    for (int32_t id : {0, 3, 24, -999}) EXPECT_FALSE(filter.IsMatch(id)) << id;
}

TEST(IFilter, AddRemoveAndReset) {
    Core::IFilter filter;
    filter.AddInteractors({3, 9, 5, 7});
    filter.AddInteractors({9, 101});
    // 9 was added twice but counts once, giving 5; removing it leaves 4, and the unknown 42 is
    // ignored.
    EXPECT_EQ(filter.Count(), 5u);
    filter.RemoveInteractors({9, 42});
    EXPECT_EQ(filter.Count(), 4u);
    for (int32_t id : {3, 5, 7, 101}) EXPECT_TRUE(filter.IsMatch(id)) << id;
    EXPECT_FALSE(filter.IsMatch(9));
    filter.Reset();
    EXPECT_TRUE(filter.IsEmpty());
    EXPECT_FALSE(filter.IsMatch(3));
}

}  // namespace
