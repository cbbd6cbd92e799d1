// Reads the write-ahead log beside an SQLite database and tells whether it is
// damaged in a way SQLite would pass over in silence: SQLite uses the frames
// up to the first one that fails its checksum and drops the rest, so a
// scribbled header or frame quietly loses every save after it.
#pragma once

#include <string>

namespace WalCheck {

// Why the log at walPath is damaged, or "" when it is absent, intact, or only
// cut short inside its last, unfinished transaction (what a kill leaves).
// Frames of an earlier round of the log (other salts) are not damage.
std::string Damage(const std::string& walPath);

}  // namespace WalCheck
