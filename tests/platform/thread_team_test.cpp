// TThreadTeam: every member runs every step, the caller as member 0, and a
// helper's exception reaches the caller once the step is done.
#include "platform/thread_team.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

TEST(ThreadTeam, EveryMemberRunsEveryStepOnce) {
  for (int32_t members : {1, 2, 5}) {
    platform::TThreadTeam team(members);
    ASSERT_EQ(team.Members(), members);
    std::vector<std::atomic<int>> runs(static_cast<size_t>(members));
    std::atomic<bool> callerIsZero = true;
    const std::thread::id caller = std::this_thread::get_id();
    // Many short steps, as the insertion rounds make them.
    for (int step = 0; step < 2000; ++step)
      team.Run([&](int32_t member) {
        ++runs[member];
        if ((member == 0) != (std::this_thread::get_id() == caller)) callerIsZero = false;
      });
    for (const std::atomic<int>& count : runs) EXPECT_EQ(count, 2000) << members;
    EXPECT_TRUE(callerIsZero);
  }
}

TEST(ThreadTeam, AHelpersExceptionEndsTheStepAndTheTeamGoesOn) {
  platform::TThreadTeam team(3);
  std::atomic<int> ran = 0;
  EXPECT_THROW(team.Run([&](int32_t member) {
    ++ran;
    if (member == 2) throw std::runtime_error("helper");
  }),
               std::runtime_error);
  EXPECT_EQ(ran, 3);  // the others finished the step
  ran = 0;
  team.Run([&](int32_t) { ++ran; });
  EXPECT_EQ(ran, 3);

  // The caller's and a helper's at once: the caller's goes on, and neither
  // is left for the next step.
  EXPECT_THROW(team.Run([&](int32_t member) {
    if (member == 0) throw std::logic_error("caller");
    if (member == 1) throw std::runtime_error("helper");
  }),
               std::logic_error);
  EXPECT_NO_THROW(team.Run([](int32_t) {}));
}

}  // namespace
