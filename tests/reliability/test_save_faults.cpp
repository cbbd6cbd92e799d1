// The whole game on a store that cannot save: a full disk, and another
// program holding the store's write lock. Play goes on, the player is told
// once that progress is not being saved, and the first save that works again
// stores what is on show. And a credit stored as a number, not as text, is
// still the player's.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "content/Boot.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PlayerPrefs.h"
#include "platform/SqlitePreferenceStore.h"
#include "platform/TinyDiskFixture.h"
#include "platform/UI.h"
#include "platform/adsdk/AdSdkHost.h"
#include "screens/Cs_SaveNotice.h"
#include "slot_core/GameNames.h"
#include "slot_core/GsData.h"
#include "slot_core/Vorn_Data.h"
#include "support/Harness.h"
#include "table/Cs_PlayTamsel.h"

namespace {

namespace fs = std::filesystem;

// Runs the whole game on a SQLite file while a test spoils or restores that file's ability to
// save. The harness member is built before the constructor body, so the body can swap in the real
// store and then configure both ad networks to never fill before the game starts. The destructor
// body shuts the game down while the harness still exists. Tests call ToTable first, since Spin
// needs the table's button.
class GameOn {
public:
    explicit GameOn(const std::string& db) {
        PlayerPrefs::Use(std::shared_ptr<PreferenceStore>(SqlitePreferenceStore::Open(db)));
        AdSdkHost::Configure(AdNetwork::A, "fill=never");
        AdSdkHost::Configure(AdNetwork::B, "fill=never");
        Boot::StartGame();
    }
    ~GameOn() { Boot::Shutdown(); }

    Harness h;

    // The steps short-circuit, so the button is pressed only once the lobby exists. Waiting is
    // bounded in game time: 2000 steps of 0.05 s are 100 s for the lobby, 400 are 20 s for the
    // table.
    bool ToTable() {
        return h.RunUntil([] { return Engine::Instance().Find("MyLobby") != nullptr; }, 2000, 0.05f) &&
               h.Press("BTN_PlayVornFruit") &&
               h.RunUntil([] { return Cs_PlayTamsel::Play_Pa == TableFlow::Play; }, 400, 0.05f);
    }
    // Comparing the text matters because other messages appear in the same label and must not
    // count as the save notice.
    bool NoticeShown() const {
        GameObject* note = h.Find("Tx_Note");
        return note && note->activeInHierarchy() && note->GetComponent<Text>()->text == Cs_SaveNotice::NoticeText();
    }
    // One spin to its end, closing any message; counts the frames the notice showed.
    bool Spin(int& noticeFrames) {
        if (!h.Press("BTN_Spin")) return false;
        return h.RunUntil(
            [&] {
                // Counted before the press below, which may close the note in this same frame.
                noticeFrames += NoticeShown();
                if (h.Find("Tx_Note") && h.Find("Tx_Note")->activeInHierarchy()) h.Press("Btn_OK");
                // Taking the score answers the wait after a win without entering a compare game.
                if (Cs_PlayTamsel::Play_Pa == TableFlow::WaitCompare) h.Press("BTN_AddSCore");
                return Cs_PlayTamsel::Play_Pa == TableFlow::Play && !h.Find("Tx_Note")->activeInHierarchy();
            },
            3000, 0.05f);
    }
};

// Reads through a freshly opened store, so the result is what the file holds and not what the
// running game remembers. A missing key gives a text that can never equal a balance.
std::string StoredCredit(const std::string& db) {
    return SqlitePreferenceStore::Open(db)->GetString("Vorn_Credit", "<absent>");
}

TEST(SaveFaultsInPlay, OnAFullDiskPlayGoesOnThePlayerIsToldOnceAndTheCreditIsStoredOnceThereIsRoom) {
    TinyDisk disk;
    if (!disk.Ready()) GTEST_SKIP() << disk.Why();
    const std::string db = disk.Dir() + "/prefs.sqlite";
    const std::string ballast = disk.Dir() + "/ballast";
    GameOn game(db);
    // The table is reached while there is still room, so start-up is not what meets the full disk.
    ASSERT_TRUE(game.ToTable()) << game.h.LogTail();
    // Fill the disk to the last byte.
    {
        std::ofstream out(ballast, std::ios::binary);
        const std::string block(512, 'b');
        while (out.write(block.data(), block.size())) {
        }
    }
    int noticeFrames = 0, spins = 0;
    // The first save after filling need not be the one that fails, so spins repeat until one does,
    // 40 at most.
    for (; spins < 40 && !PlayerPrefs::SaveFailing(); ++spins) ASSERT_TRUE(game.Spin(noticeFrames));
    ASSERT_TRUE(PlayerPrefs::SaveFailing()) << "the disk never filled";
    // Play goes on; the player hears of it once.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(game.Spin(noticeFrames)) << game.h.LogTail();
    // This counts frames, not showings, so one notice may add many.
    EXPECT_GE(noticeFrames, 1) << "the player was not told";
    EXPECT_TRUE(PlayerPrefs::SaveFailureTold());
    EXPECT_NE(StoredCredit(db), std::to_string(Vorn_Data::MyCoins));

    // The stream was closed at the end of its block; a file deleted while still open would keep
    // its space occupied.
    fs::remove(ballast);
    // A fresh counter, so notices from the failing spins do not hide one shown after recovery.
    int later = 0;
    ASSERT_TRUE(game.Spin(later));
    EXPECT_FALSE(PlayerPrefs::SaveFailing()) << game.h.LogTail();
    EXPECT_EQ(later, 0);
    EXPECT_EQ(StoredCredit(db), std::to_string(Vorn_Data::MyCoins));
}

TEST(SaveFaultsInPlay, WhileAnotherProgramHoldsTheWriteLockPlayGoesOnAndThePlayerIsTold) {
    // The process id keeps test processes running side by side out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("vf_lockplay_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string db = (dir / "prefs.sqlite").string();
    {
        GameOn game(db);
        ASSERT_TRUE(game.ToTable()) << game.h.LogTail();
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
        // IMMEDIATE takes the write lock at once, whereas a plain BEGIN would wait for the first
        // write and block nothing.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        int noticeFrames = 0;
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(game.Spin(noticeFrames)) << game.h.LogTail();
        EXPECT_TRUE(PlayerPrefs::SaveFailing());
        EXPECT_GE(noticeFrames, 1) << "the player was not told";
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        ASSERT_TRUE(game.Spin(noticeFrames));
        EXPECT_FALSE(PlayerPrefs::SaveFailing());
        EXPECT_EQ(StoredCredit(db), std::to_string(Vorn_Data::MyCoins));
    }
    fs::remove_all(dir);
}

TEST(SaveFaultsInPlay, ACreditStoredAsANumberRowReachesTheLobbyWhole) {
    const fs::path dir = fs::temp_directory_path() / ("vf_intcredit_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string db = (dir / "prefs.sqlite").string();
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    // The amount sits in ivalue and svalue is NULL, so reading the credit only as text would lose
    // it.
    ASSERT_EQ(sqlite3_exec(h,
                           "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ivalue INTEGER,"
                           " svalue TEXT); INSERT INTO prefs VALUES('Vorn_Credit', 0, 5000000, NULL)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(h);
    {
        GameOn game(db);
        ASSERT_TRUE(game.ToTable()) << game.h.LogTail();
        // No spin has been made, so the balance must match exactly.
        EXPECT_EQ(GsData::MyCoins, 5000000);
    }
    fs::remove_all(dir);
}

}  // namespace
