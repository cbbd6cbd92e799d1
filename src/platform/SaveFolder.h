// The folder a run keeps its save and log in: found (--data-dir, else the
// user's data folder), made, locked for the life of the process so that no
// second copy of the game writes the same store, with the log file and the
// preference store opened in it.
#pragma once

#include <memory>
#include <string>

class PreferenceStore;

namespace SaveFolder {

// dataDir "" means the default folder; it and configDir are filled in. On
// success store is the store to play on (one that cannot save, when the
// folder cannot be made or locked; the error line says why) and 0 is
// returned. Otherwise the exit code: another copy holds the folder, or there
// is no home to put the default folder in (the error line says which).
int Open(std::string& dataDir, std::string& configDir, std::shared_ptr<PreferenceStore>& store);

}  // namespace SaveFolder
