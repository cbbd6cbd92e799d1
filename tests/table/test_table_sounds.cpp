// The table's sounds beyond the spin loop and its end: each cell knocks once,
// in the frame it comes to rest, nine knocks a spin in cell order; a big win
// rings its own fanfare from the banner; and the sound toggle pauses all of
// it, the music included.
#include <algorithm>

#include "TableFixture.h"
#include "content/Music.h"
#include "platform/Audio.h"

namespace table_test {
namespace {

// Compares whole log lines, so counting "play win" does not pick up "play big_win", and a looped
// start, logged with "loop" at its end, needs its own text.
int Count(const std::string& line) {
    const auto& log = AudioSystem::PlayLog();
    return static_cast<int>(std::count(log.begin(), log.end(), line));
}

class TableSounds : public TableTest {};

TEST_F(TableSounds, EachCellKnocksOnceInTheFrameItComesToRest) {
    Open();
    ASSERT_EQ(table->Cs_Roll.size(), 9u);
    std::vector<AudioSource*> knocks;
    for (Cs_RollVorn* cell : table->Cs_Roll) {
        ASSERT_NE(cell->StopAudio, nullptr);
        knocks.push_back(cell->StopAudio);
    }
    for (int spin = 0; spin < 3; ++spin) {
        SCOPED_TRACE(spin);
        ASSERT_TRUE(Spin(kLosing));
        // The checks below use the rise in each play count since this point, so knocks from the
        // spins before do not count.
        std::vector<uint64_t> before;
        for (AudioSource* k : knocks) before.push_back(k->playCount());
        std::vector<int> stoppedAt(9, -1);
        for (int frame = 0; frame < 600 && Cs_PlayTamsel::Play_Pa != TableFlow::Init; ++frame) {
            h.Frame();
            // Checked at every frame: a cell has knocked exactly when it has stopped.
            for (size_t i = 0; i < 9; ++i) {
                const bool stopped = table->Cs_Roll[i]->Roll_Ok;
                ASSERT_EQ(knocks[i]->playCount() - before[i], stopped ? 1u : 0u)
                    << "cell " << i << " at frame " << frame;
                // Keeps the first frame only; -1 means the cell has not stopped yet.
                if (stopped && stoppedAt[i] < 0) stoppedAt[i] = frame;
            }
        }
        h.Frame();
        // Strictly greater, so two neighbours stopping in one frame fail here, and so does any
        // cell after the first that never stopped and still holds -1.
        for (size_t i = 1; i < 9; ++i) EXPECT_GT(stoppedAt[i], stoppedAt[i - 1]) << "cell " << i;
        for (AudioSource* k : knocks) EXPECT_EQ(k->clip, AudioClip::Get("cell_stop"));
    }
    // Three spins of nine cells. The log is counted by clip name, so this total does not depend on
    // which AudioSource made the knock.
    EXPECT_EQ(Count("play cell_stop"), 27);
}

TEST_F(TableSounds, ABigWinRingsItsFanfareFromTheBannerAndAnOrdinaryWinDoesNot) {
    struct Case {
        std::array<int, 9> window;
        bool big;
    };
    for (const Case& c : {Case{kNineLychees, true}, Case{kTopLychees, false}}) {
        SCOPED_TRACE(c.big ? "big" : "ordinary");
        Relaunch();
        Open();
        // Cleared after Open, so sounds made while the table opens cannot enter the counts.
        AudioSystem::ClearPlayLog();
        ASSERT_TRUE(Spin(c.window, 50));
        // Stops at the first frame outside Roll, so the fanfare is examined just as the result
        // comes up, while it should still be ringing.
        ASSERT_TRUE(h.RunUntil([&] { return Cs_PlayTamsel::Play_Pa != TableFlow::Roll; }, 600));
        EXPECT_EQ(Count("play big_win"), c.big ? 1 : 0);
        // A big win plays the usual win sound as well as the fanfare, so this count is one in both
        // cases.
        EXPECT_EQ(Count("play win"), 1);
        if (c.big) {
            ASSERT_NE(table->bigwin, nullptr);
            auto* fanfare = table->bigwin->GetComponent<AudioSource>();
            ASSERT_NE(fanfare, nullptr);
            EXPECT_TRUE(fanfare->isPlaying());
            EXPECT_EQ(fanfare->group, AudioGroup::Effects);
        }
        Random::ClearScript();
    }
}

TEST_F(TableSounds, TheSoundTogglePausesEverySoundTheMusicIncludedAndResumesIt) {
    GameObject* music = Music::Build();
    auto* track = music->GetComponent<AudioSource>();
    ASSERT_NE(track, nullptr);
    EXPECT_TRUE(track->isPlaying());
    EXPECT_TRUE(track->loop);
    EXPECT_EQ(track->group, AudioGroup::Music);
    EXPECT_EQ(track->clip, AudioClip::Get("music"));
    Open();
    ASSERT_TRUE(h.Press("MyBTN_SoundOff"));
    EXPECT_TRUE(Vorn_Data::IsSoundOff);
    // The pause is read from the listener, because the track itself goes on reporting that it
    // plays while everything is paused.
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_TRUE(track->isPlaying()) << "paused where it is, not stopped";
    // The same button works both ways: the first press pauses, this one resumes.
    ASSERT_TRUE(h.Press("MyBTN_SoundOff"));
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_TRUE(track->isPlaying());
    EXPECT_EQ(track->playCount(), 1u) << "the music goes on; it does not start again";
}

}  // namespace
}  // namespace table_test
