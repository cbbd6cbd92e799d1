// The log file behind Log: spdlog's rotating sink, a UTC time on every line,
// one previous file kept at about 1 MB, opened close-on-exec so no child
// inherits it. Called by Log under its lock only.
#pragma once

#include <string>
#include <string_view>

#include "platform/Log.h"

namespace LogFile {
// Closes the file in use and opens path (empty: no file).
void Open(const std::string& path);
// Appends one line when a file is open.
void Write(LogLevel level, std::string_view line);
}  // namespace LogFile
