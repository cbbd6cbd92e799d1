// A page has no files: Log's lines reach the browser's console through
// stderr, so the log file behind Log opens nothing here.
#include "platform/LogFile.h"

void LogFile::Open(const std::string&) {}
void LogFile::Write(LogLevel, std::string_view) {}
