// Fuzzes the preference store loader with arbitrary file contents: opening
// must never crash, and whatever it opens must accept a save.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/Log.h"
#include "platform/SqlitePreferenceStore.h"

// Writes the input to a file of its own, opens it as a store, reads two keys, changes one, saves,
// and deletes what was left behind.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/vf_fuzz_prefs_" + std::to_string(::getpid()) + ".sqlite";
    static bool quiet = (Log::SetQuiet(true), true);
    (void)quiet;
    // A log left by the previous input would otherwise sit beside this one's database.
    std::remove(path.c_str());
    std::remove((path + "-wal").c_str());
    std::remove((path + "-shm").c_str());
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    {
        auto store = SqlitePreferenceStore::Open(path);
        (void)store->GetString("Vorn_Credit");
        (void)store->GetInt("Ads_cnt");
        store->SetString("Vorn_Credit", "10000");
        store->Save();
        // Removes the further file the store names, so that such files don't pile up between
        // inputs.
        if (!store->MovedAsidePath().empty()) std::remove(store->MovedAsidePath().c_str());
    }
    std::remove(path.c_str());
    std::remove((path + "-wal").c_str());
    std::remove((path + "-shm").c_str());
    return 0;
}
