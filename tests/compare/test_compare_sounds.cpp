// The compare game's result sounds: a won, a drawn and a lost turn each play
// their own clip once as the turn is settled, and each of the four cells
// knocks as it comes to rest.
#include <algorithm>

#include "CompareFixture.h"
#include "platform/Audio.h"

namespace compare_test {
namespace {

class CompareSounds : public CompareFixture {};

TEST_F(CompareSounds, WinDrawAndLossEachPlayTheirOwnClip) {
    struct Case {
        const char* what;
        std::initializer_list<int> draws;  // house, cells 1..3, then the rest
        const char* clip;
    };
    const Case cases[] = {
        {"won", {2, 5, 0, 1, 50}, "play compare_win"},
        {"drawn", {2, 2, 0, 1, 50}, "play compare_draw"},
        {"lost", {5, 2, 0, 1, 50}, "play compare_lose"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Instance().Reset();
        Open(1000);
        AudioSystem::ClearPlayLog();
        ASSERT_TRUE(Pick(0, c.draws));
        ASSERT_TRUE(h.RunUntil([&] { return game->PlayFlow_B != CompareFlow::Rolling; }, 1000));
        h.Frame();  // the last cell's knock follows the settling frame
        const auto& log = AudioSystem::PlayLog();
        int results = 0;
        for (const char* clip : {"play compare_win", "play compare_draw", "play compare_lose"}) {
            const auto n = std::count(log.begin(), log.end(), std::string(clip));
            EXPECT_EQ(n, clip == std::string(c.clip) ? 1 : 0) << clip;
            results += static_cast<int>(n);
        }
        EXPECT_EQ(results, 1);
        EXPECT_EQ(std::count(log.begin(), log.end(), std::string("play cell_stop")), 4);
        EXPECT_EQ(std::count(log.begin(), log.end(), std::string("play reel_stop")), 0);
    }
}

}  // namespace
}  // namespace compare_test
