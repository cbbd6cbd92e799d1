// Device log implementation: one mutex guards the sinks. The file goes
// through spdlog's rotating sink (a UTC time on every line, one previous file
// kept at about 1 MB), opened close-on-exec so no child inherits it.
#include "platform/Log.h"

#include <spdlog/details/log_msg.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/rotating_file_sink.h>

#include <cstdio>
#include <memory>
#include <mutex>

namespace {
std::mutex g_mutex;
Log::Sink g_sink;
std::shared_ptr<spdlog::sinks::rotating_file_sink_st> g_file;
bool g_quiet = false;

spdlog::level::level_enum LevelOf(LogLevel level) {
    return level == LogLevel::Error ? spdlog::level::err : spdlog::level::info;
}
}  // namespace

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, std::string_view line) {
    std::lock_guard lock(g_mutex);
    if (g_sink) {
        g_sink(level, line);
    } else if (!g_quiet) {
        std::fprintf(stderr, "%s %.*s\n", level == LogLevel::Error ? "E" : "I",
                     static_cast<int>(line.size()), line.data());
    }
    if (g_file) {
        try {
            g_file->log(spdlog::details::log_msg(spdlog::string_view_t{}, LevelOf(level),
                                                 spdlog::string_view_t(line.data(), line.size())));
            g_file->flush();
        } catch (const spdlog::spdlog_ex& e) {
            // A full disk or a failed rotation: the game goes on, and says so once.
            std::fprintf(stderr, "E log file: %s; no more lines are written to it\n", e.what());
            g_file.reset();
        }
    }
}

void Log::SetSink(Sink sink) {
    std::lock_guard lock(g_mutex);
    g_sink = std::move(sink);
}

void Log::SetFile(const std::string& path) {
    std::lock_guard lock(g_mutex);
    g_file.reset();
    if (path.empty()) return;
    try {
        g_file = std::make_shared<spdlog::sinks::rotating_file_sink_st>(path, kFileBytes, 1);
        g_file->set_formatter(
            std::make_unique<spdlog::pattern_formatter>("%Y-%m-%dT%H:%M:%S.%eZ %L %v", spdlog::pattern_time_type::utc));
    } catch (const spdlog::spdlog_ex& e) {
        std::fprintf(stderr, "E log file %s cannot be opened: %s\n", path.c_str(), e.what());
        g_file.reset();
    }
}

void Log::SetQuiet(bool quiet) {
    std::lock_guard lock(g_mutex);
    g_quiet = quiet;
}
