// Saves that cannot be made: a full disk, and another connection holding the
// store's write lock. A save fails at once instead of holding up play, keeps
// what it staged, and the next save after the cause is gone stores all of it.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "platform/SqlitePreferenceStore.h"
#include "platform/TinyDiskFixture.h"
#include "support/Harness.h"

namespace fs = std::filesystem;

namespace {

TEST(SaveFaults, AFullDiskFailsTheSaveKeepsWhatWasSavedAndTheFirstSaveWithRoomStoresEverything) {
    Harness h;  // captures the log
    TinyDisk disk;
    if (!disk.Ready()) GTEST_SKIP() << disk.Why();
    const std::string path = disk.Dir() + "/prefs.sqlite";
    const std::string ballast = disk.Dir() + "/ballast";
    std::ofstream(ballast, std::ios::binary) << std::string(32 * 1024, 'b');

    auto store = SqlitePreferenceStore::Open(path);
    ASSERT_TRUE(store->IsPersistent()) << h.LogTail();
    int lastSaved = -1, last = -1;
    for (int i = 0; i < 64; ++i) {
        last = i;
        store->SetString("Vorn_Credit", std::to_string(1000 + i));
        store->SetString("filler" + std::to_string(i), std::string(1500, 'x'));
        if (!store->Save()) break;
        lastSaved = i;
    }
    ASSERT_LT(lastSaved, last) << "the disk never filled";
    ASSERT_GE(lastSaved, 0) << "not even the first save fitted\n" << h.LogTail();
    {
        auto onDisk = SqlitePreferenceStore::Open(path);
        EXPECT_EQ(onDisk->GetString("Vorn_Credit"), std::to_string(1000 + lastSaved));
        EXPECT_TRUE(onDisk->MovedAsidePath().empty());
    }
    // Still full: the next change fails too, and the log is not flooded.
    store->SetInt("Ads_cnt", 2);
    EXPECT_FALSE(store->Save());
    int failures = 0;
    for (const auto& line : h.ErrorLines()) failures += line.find("save failed") != std::string::npos;
    EXPECT_EQ(failures, 1) << h.LogTail();

    fs::remove(ballast);
    store->SetInt("Ads_cnt", 1);
    EXPECT_TRUE(store->Save()) << h.LogTail();
    store.reset();
    auto reopened = SqlitePreferenceStore::Open(path);
    EXPECT_EQ(reopened->GetString("Vorn_Credit"), std::to_string(1000 + last));
    EXPECT_EQ(reopened->GetString("filler" + std::to_string(last)), std::string(1500, 'x'));
    EXPECT_EQ(reopened->GetInt("Ads_cnt"), 1);
}

// Another program (a backup, a curious player with the sqlite3 shell) holds
// the write lock. It lets go after three seconds, or once the game's save has
// returned, whichever is first: a save that waits the lock out succeeds, and
// that is the freeze being tested for.
TEST(SaveFaults, ASaveWhileAnotherConnectionHoldsTheWriteLockFailsAtOnceAndTheNextChangeSavesAll) {
    Harness h;
    const fs::path dir = fs::temp_directory_path() / ("vf_locked_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "prefs.sqlite").string();
    SqlitePreferenceStore::Open(path)->Save();

    std::mutex m;
    std::condition_variable cv;
    bool locked = false, saved = false;
    std::thread holder([&] {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        std::unique_lock lock(m);
        locked = true;
        cv.notify_all();
        cv.wait_for(lock, std::chrono::seconds(3), [&] { return saved; });
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    });
    {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return locked; });
    }
    // Opened while the lock is held: the store can still be read and used.
    auto store = SqlitePreferenceStore::Open(path);
    EXPECT_TRUE(store->IsPersistent()) << h.LogTail();
    store->SetString("Vorn_Credit", "200");
    const bool whileLocked = store->Save();
    {
        std::lock_guard lock(m);
        saved = true;
    }
    cv.notify_all();
    holder.join();
    EXPECT_FALSE(whileLocked) << "the save waited for the lock";

    store->SetInt("Ads_cnt", 1);
    EXPECT_TRUE(store->Save()) << h.LogTail();
    store.reset();
    auto reopened = SqlitePreferenceStore::Open(path);
    EXPECT_EQ(reopened->GetString("Vorn_Credit"), "200");
    EXPECT_EQ(reopened->GetInt("Ads_cnt"), 1);
    fs::remove_all(dir);
}

}  // namespace
