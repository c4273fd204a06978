// Work in parts on a few kept threads: every part done once, on whatever
// threads there are (none at all, or after the helpers wound down), and the
// first failing part's failure thrown once all are done.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include "frontends/capture/workers.h"

namespace {

TEST(Workers, EveryPartIsDoneOnceThenTheFirstFailureIsThrown) {
    pc::Workers none(0), some(3), wound_down(2);
    wound_down.wind_down();
    for (pc::Workers* workers : {&none, &some, &wound_down}) {
        for (int round = 0; round < 20; ++round) {
            std::vector<std::atomic<int>> done(7);
            workers->run(done.size(), [&](std::size_t part) { ++done[part]; });
            for (const std::atomic<int>& times : done) EXPECT_EQ(times, 1);
        }
        std::atomic<int> finished{0};
        try {
            workers->run(6, [&](std::size_t part) {
                if (part == 4 || part == 2) throw std::runtime_error("part " + std::to_string(part));
                ++finished;
            });
            ADD_FAILURE() << "no failure thrown";
        } catch (const std::runtime_error& failure) {
            EXPECT_STREQ(failure.what(), "part 2");
        }
        EXPECT_EQ(finished, 4) << "the other parts still done";
        workers->run(0, [](std::size_t) { ADD_FAILURE() << "no part to do"; });
    }
}

}  // namespace
