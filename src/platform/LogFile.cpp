// Log file through spdlog's rotating sink; see LogFile.h.
#include "platform/LogFile.h"

#include <spdlog/details/log_msg.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/rotating_file_sink.h>

#include <cstdio>
#include <memory>

namespace {
// Null means no file is open. The _st sink does no locking of its own, so it relies on the lock
// Log holds.
std::shared_ptr<spdlog::sinks::rotating_file_sink_st> g_file;

spdlog::level::level_enum LevelOf(LogLevel level) {
    return level == LogLevel::Error ? spdlog::level::err : spdlog::level::info;
}
}  // namespace

void LogFile::Open(const std::string& path) {
    // The old file is closed first, so reopening the same path never has two handles on it.
    g_file.reset();
    if (path.empty()) return;
    try {
        g_file = std::make_shared<spdlog::sinks::rotating_file_sink_st>(path, Log::kFileBytes, 1);
        g_file->set_formatter(
            std::make_unique<spdlog::pattern_formatter>("%Y-%m-%dT%H:%M:%S.%eZ %L %v", spdlog::pattern_time_type::utc));
    } catch (const spdlog::spdlog_ex& e) {
        // Straight to stderr, since Log::Error would wait on the mutex this thread already holds.
        std::fprintf(stderr, "E log file %s cannot be opened: %s\n", path.c_str(), e.what());
        g_file.reset();
    }
}

void LogFile::Write(LogLevel level, std::string_view line) {
    if (!g_file) return;
    try {
        g_file->log(spdlog::details::log_msg(spdlog::string_view_t{}, LevelOf(level),
                                             spdlog::string_view_t(line.data(), line.size())));
        // Flushed on every line, so lines already logged are not lost in a buffer if the game
        // crashes.
        g_file->flush();
    } catch (const spdlog::spdlog_ex& e) {
        // A full disk or a failed rotation: the game goes on, and says so once.
        std::fprintf(stderr, "E log file: %s; no more lines are written to it\n", e.what());
        // Later writes now return at the null check, until Open succeeds again.
        g_file.reset();
    }
}
