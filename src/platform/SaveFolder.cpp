// The run's data folder.
#include "platform/SaveFolder.h"

#include <unistd.h>

#include "platform/DataFolderLock.h"
#include "platform/Folders.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/SqlitePreferenceStore.h"

// Settles both folder paths, then creates, locks and opens the data folder in that order. The log
// file and database are touched only after the lock step, so a copy that finds the folder held
// elsewhere returns 1 without opening either. A folder that cannot be made, or is writable but
// cannot be locked, still gives 0, with a store that does not save.
int SaveFolder::Open(std::string& dataDir, std::string& configDir, std::shared_ptr<PreferenceStore>& store) {
    configDir = Folders::UserFolder("XDG_CONFIG_HOME", ".config");
    // Read before the default is filled in, since afterwards a given folder and the default look
    // the same.
    const bool given = !dataDir.empty();
    if (!given) dataDir = Folders::UserFolder("XDG_DATA_HOME", ".local/share");
    if (dataDir.empty()) {
        Log::Error("no home folder: HOME is not set and the account has none; give the save a folder with --data-dir");
        return 1;
    }
    // Must come before MakeUserOnly, which would make the folder exist either way.
    const bool existed = ::access(dataDir.c_str(), F_OK) == 0;
    if (!Folders::MakeUserOnly(dataDir)) {
        Log::Error("data folder \"" + dataDir + "\" cannot be created; progress will not be saved");
        store = std::make_shared<UnsavedPreferenceStore>();
        return 0;
    }
    if (given && existed) {
        if (const std::string warning = Folders::OpenToOthers(dataDir); !warning.empty()) Log::Error(warning);
    }
    // Held until the process ends.
    static DataFolderLock lock;
    std::string why;
    switch (lock.Acquire(dataDir, why)) {
        case DataFolderLock::Result::HeldElsewhere:
            Log::Error("another copy of the game is using the data folder \"" + dataDir +
                       "\"; close it first, or give this one another folder with --data-dir");
            return 1;
        case DataFolderLock::Result::Unavailable:
            // A folder nothing can be written to needs no lock: its store is
            // only read. Anywhere else, no lock means no saving.
            if (::access(dataDir.c_str(), W_OK) == 0) {
                Log::Error("data folder \"" + dataDir + "\" cannot be locked (" + why +
                           "); progress will not be saved");
                store = std::make_shared<UnsavedPreferenceStore>();
                return 0;
            }
            // Goes on to open the store, which falls back to a read-only load of the saved values.
            break;
        case DataFolderLock::Result::Locked:
            break;
    }
    Log::SetFile(dataDir + "/vornfruit.log");
    // Not null even on failure: Open then returns a store that works in memory only.
    store = SqlitePreferenceStore::Open(dataDir + "/prefs.sqlite");
    return 0;
}
