// vornfruit-soak: plays the whole game headless for N spins on a real store
// and checks that every coin is accounted for (see tools/soak/Soak.cpp).
//   vornfruit-soak --spins N [--seed S] [--data-dir D]
// Without --data-dir it plays on a fresh folder under $TMPDIR (or /tmp).
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "backend/AppOptions.h"
#include "platform/Folders.h"
#include "tools/soak/Soak.h"

namespace {

// Turns the command line into an AppOptions and hands it to RunSoak, whose result becomes the exit
// code. Bad arguments exit with 2, as does failing to make the temporary folder; a given data
// folder that cannot be prepared exits with 1. The store folder is settled before the run starts.
constexpr const char* kUsage = "usage: vornfruit-soak --spins N [--seed S] [--data-dir DIR]\n";

int Usage(const std::string& message) {
    std::fprintf(stderr, "vornfruit-soak: %s\n%s", message.c_str(), kUsage);
    return 2;
}

// The whole text must be consumed: "12x" stops at the x and fails, though out already holds 12, so
// callers must not use out after false.
bool ParseCount(std::string_view text, int64_t& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// Being unsigned, this rejects "-1" as well as values beyond 64 bits.
bool ParseSeed(std::string_view text, uint64_t& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
    AppOptions opt;
    opt.headless = true;
    CLI::App app("Vorn Fruit soak", "vornfruit-soak");
    app.set_help_flag();  // the tool's own help text
    // Applies only to options added afterwards, so it must precede them; "--spins 5 --spins 10"
    // then plays 10.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    bool help = false;
    // Kept as optional text so an absent option differs from an empty one, and numbers go through
    // the strict parsers above.
    std::optional<std::string> spins, seed, dataDir;
    app.add_flag("-h,--help", help);
    app.add_option("--spins", spins);
    app.add_option("--seed", seed);
    app.add_option("--data-dir", dataDir);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return Usage(e.what());
    }
    if (help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (spins && (!ParseCount(*spins, opt.soak) || opt.soak < 1)) return Usage("--spins needs a positive whole number");
    if (seed && !ParseSeed(*seed, opt.seed)) return Usage("--seed needs a whole number");
    if (dataDir) {
        // An empty folder would otherwise select the temporary-folder branch below.
        if (dataDir->empty()) return Usage("--data-dir needs a folder");
        opt.dataDir = *dataDir;
    }
    // Catches a missing --spins, relying on the default of opt.soak being below 1.
    if (opt.soak < 1) return Usage("--spins is required");
    ::umask(077);
    if (opt.dataDir.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vornfruit-soak-XXXXXX";
        // mkdtemp replaces the X's in place, so pattern holds the real path afterwards.
        if (!::mkdtemp(pattern.data())) return Usage("cannot make a folder for the store under " + pattern);
        opt.dataDir = pattern;
        std::fprintf(stderr, "vornfruit-soak: store in %s\n", opt.dataDir.c_str());
    } else if (!Folders::MakeUserOnly(opt.dataDir)) {
        std::fprintf(stderr, "vornfruit-soak: data folder \"%s\" cannot be created\n", opt.dataDir.c_str());
        return 1;
    }
    return RunSoak(opt);
}
