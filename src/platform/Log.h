// Device log: information and error lines to stderr ("I line", "E line")
// and the log file ("2026-12-24T06:30:00.123Z I line"; at about 1 MB it moves
// to <name>.1.<ext>, replacing the one before). Thread-safe; ad SDK threads
// write here too. Tests install a capturing sink.
#pragma once

#include <functional>
#include <string>
#include <string_view>

enum class LogLevel { Info, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view line);
    static void Error(std::string_view line);
    static void Write(LogLevel level, std::string_view line);

    // Replaces the default stderr sink. An empty sink restores stderr.
    static void SetSink(Sink sink);
    static constexpr size_t kFileBytes = 1 << 20;

    // Also appends every line to this file (empty path: no file).
    static void SetFile(const std::string& path);
    // Silences stderr (the file and any sink still receive lines).
    static void SetQuiet(bool quiet);
};
