// Device log implementation: one mutex guards the sinks. The file sink is
// in LogFile.cpp, so a build without files (the browser) leaves it out.
#include "platform/Log.h"

#include <cstdio>
#include <mutex>

#include "platform/LogFile.h"

namespace {
std::mutex g_mutex;
Log::Sink g_sink;
bool g_quiet = false;
}  // namespace

void Log::Info(std::string_view line) {
    Write(LogLevel::Info, line);
}
void Log::Error(std::string_view line) {
    Write(LogLevel::Error, line);
}

void Log::Write(LogLevel level, std::string_view line) {
    std::lock_guard lock(g_mutex);
    if (g_sink) {
        g_sink(level, line);
    } else if (!g_quiet) {
        std::fprintf(stderr, "%s %.*s\n", level == LogLevel::Error ? "E" : "I", static_cast<int>(line.size()),
                     line.data());
    }
    LogFile::Write(level, line);
}

void Log::SetSink(Sink sink) {
    std::lock_guard lock(g_mutex);
    g_sink = std::move(sink);
}

void Log::SetFile(const std::string& path) {
    std::lock_guard lock(g_mutex);
    LogFile::Open(path);
}

void Log::SetQuiet(bool quiet) {
    std::lock_guard lock(g_mutex);
    g_quiet = quiet;
}
