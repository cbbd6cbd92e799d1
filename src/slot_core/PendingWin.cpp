// A win owed to the player, kept in the store until it is counted in.
#include "slot_core/PendingWin.h"

#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "slot_core/MyTools.h"

namespace {
// What the store holds, as far as this run knows: -1 means unknown.
int64_t g_staged = -1;
bool g_keptElsewhere = false;
}  // namespace

bool PendingWin::Stage(int64_t owed) {
    if (owed < 0) owed = 0;
    if (owed == g_staged) return false;
    MyTools::SetLong(kKey, owed);
    g_staged = owed;
    return true;
}

int64_t PendingWin::Take() {
    g_staged = -1;
    if (!PlayerPrefs::HasKey(kKey)) return 0;
    const int64_t owed = MyTools::GetLong(kKey);
    Stage(0);
    if (owed <= 0) return 0;
    Log::Info("Vorn_PendingWin: " + std::to_string(owed) + " coins won in the last run were not counted in yet");
    return owed;
}

int64_t PendingWin::Staged() {
    return g_staged;
}

void PendingWin::KeepStakeElsewhere(bool kept) {
    g_keptElsewhere = kept;
}

bool PendingWin::StakeKeptElsewhere() {
    return g_keptElsewhere;
}

void PendingWin::Reset() {
    g_staged = -1;
    g_keptElsewhere = false;
}
