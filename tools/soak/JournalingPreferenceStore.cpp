// Journaling preference store.
#include "tools/soak/JournalingPreferenceStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Log.h"

// A null inner store is replaced by one in memory, so the other methods can use inner_ without a
// check.
JournalingPreferenceStore::JournalingPreferenceStore(std::shared_ptr<PreferenceStore> inner,
                                                     const std::string& journalPath, std::string key, bool syncJournal)
    : inner_(inner ? std::move(inner) : std::make_shared<MemoryPreferenceStore>()),
      key_(std::move(key)),
      sync_(syncJournal) {
    // Seeds SavedValue() with what is already stored. journaled_ stays unset, so the first Save
    // that carries the key writes a line even if the value is unchanged.
    if (inner_->HasKey(key_)) saved_ = inner_->GetString(key_);
    if (!journalPath.empty()) {
        // Appending keeps the lines of earlier runs that used the same path.
        fd_ = ::open(journalPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            journalOk_ = false;
            Log::Error("Journal: cannot open \"" + journalPath + "\": " + std::strerror(errno));
        }
    }
}

JournalingPreferenceStore::~JournalingPreferenceStore() {
    if (fd_ >= 0) ::close(fd_);
}

bool JournalingPreferenceStore::HasKey(const std::string& key) const {
    return inner_->HasKey(key);
}

int JournalingPreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    return inner_->GetInt(key, defaultValue);
}

void JournalingPreferenceStore::SetInt(const std::string& key, int value) {
    // An int under the journaled key replaces the text; it is no balance.
    if (key == key_) pending_ = std::string();
    inner_->SetInt(key, value);
}

std::string JournalingPreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return inner_->GetString(key, defaultValue);
}

void JournalingPreferenceStore::SetString(const std::string& key, const std::string& value) {
    // Only the latest value before a Save is kept, so setting 500 and then 700 journals 700 alone.
    if (key == key_) pending_ = value;
    inner_->SetString(key, value);
}

bool JournalingPreferenceStore::AppendJournal(const std::string& value) {
    // With no file open this is true if none was asked for and false if opening failed.
    if (fd_ < 0) return journalOk_;
    const std::string line = key_ + "=" + value + "\n";
    size_t done = 0;
    while (done < line.size()) {
        // A write may take only part of the line, so the loop carries on from the bytes already
        // done.
        const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Log::Error(std::string("Journal: write failed: ") + std::strerror(errno));
            return journalOk_ = false;
        }
        done += static_cast<size_t>(n);
    }
    // The flush must finish before true is returned, since Save commits the store right after.
    if (sync_ && ::fdatasync(fd_) != 0) {
        Log::Error(std::string("Journal: flush failed: ") + std::strerror(errno));
        return journalOk_ = false;
    }
    return true;
}

bool JournalingPreferenceStore::Save() {
    // The journal line goes first: whatever the store holds after a crash must
    // already be written down here.
    if (pending_ && pending_ != journaled_ && AppendJournal(*pending_)) journaled_ = pending_;
    // The commit goes ahead even when the journal line failed; JournalOk() reports that.
    const bool ok = inner_->Save();
    // After a failed commit pending_ stays set, so the next Save tries again, and a value already
    // in journaled_ gets no second line.
    if (ok) {
        ++saves_;
        if (pending_) saved_ = *pending_;
        pending_.reset();
    }
    return ok;
}
