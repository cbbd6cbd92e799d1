// Temporary folders and whole-file reads for the tests that run real
// programs or real stores.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// A new folder "vornfruit-<tag>-XXXXXX" in the system's temporary folder;
// empty when none can be made.
inline std::filesystem::path TempDir(const char* tag) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string("vornfruit-") + tag + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

// The file's bytes; empty when it cannot be read.
inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
