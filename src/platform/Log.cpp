// Device log implementation: one mutex guards the sinks.
#include "platform/Log.h"

#include <cstdio>
#include <mutex>

namespace {
std::mutex g_mutex;
Log::Sink g_sink;
std::FILE* g_file = nullptr;
bool g_quiet = false;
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
        std::fprintf(g_file, "%s %.*s\n", level == LogLevel::Error ? "E" : "I",
                     static_cast<int>(line.size()), line.data());
        std::fflush(g_file);
    }
}

void Log::SetSink(Sink sink) {
    std::lock_guard lock(g_mutex);
    g_sink = std::move(sink);
}

void Log::SetFile(const std::string& path) {
    std::lock_guard lock(g_mutex);
    if (g_file) std::fclose(g_file);
    g_file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void Log::SetQuiet(bool quiet) {
    std::lock_guard lock(g_mutex);
    g_quiet = quiet;
}
