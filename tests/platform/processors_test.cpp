/*
 * Checks that the usable processor count follows the calling thread's affinity mask, by reading
 * the mask, narrowing it to one processor and restoring it.
 */
#include "platform/processors.h"

#include <gtest/gtest.h>
#include <sched.h>

namespace {

TEST(Processors, FollowTheAffinityMask) {
  cpu_set_t saved;
  ASSERT_EQ(sched_getaffinity(0, sizeof(saved), &saved), 0);
  const int32_t all = platform::UsableProcessorCount();
  EXPECT_EQ(all, CPU_COUNT(&saved));

  // Pinned to the first processor it may use, it counts one.
  int first = 0;
  while (!CPU_ISSET(first, &saved)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
  EXPECT_EQ(platform::UsableProcessorCount(), 1);
  // Put back before the last check, so that later tests don't stay pinned.
  ASSERT_EQ(sched_setaffinity(0, sizeof(saved), &saved), 0);
  EXPECT_EQ(platform::UsableProcessorCount(), all);
}

}  // namespace
