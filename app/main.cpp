// vornfruit: command line, data folders, and the choice of front end.
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "backend/AppOptions.h"
#include "backend/headless/HeadlessRunner.h"
#include "backend/headless/Soak.h"
#include "content/Boot.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/SaveFolder.h"
#include "platform/adsdk/AdSdkHost.h"
#include "slot_core/Vorn_Data.h"
#if defined(VF_HAVE_SDL) && __has_include("backend/sdl/SdlApp.h")
#define VF_SDL_FRONT_END 1
#include "backend/sdl/SdlApp.h"
#endif

namespace {

constexpr const char* kUsage = "usage: vornfruit [--headless] [--frames N] [--data-dir DIR] [--lang TAG] [--fullscreen]\n"
                               "                 [--screenshot FILE] [--screenshot-frame N] [--script FILE]\n"
                               "                 [--ads-a=LIST] [--ads-b=LIST] [--soak N] [--seed N] [--assets DIR]\n"
                               "                 [--help] [--version]\n";

constexpr const char* kHelp =
    "Vorn Fruit: a fruit slot machine played for virtual coins.\n"
    "\n"
    "Options:\n"
    "  --headless            run without a window (no drawing, no sound)\n"
    "  --frames N            stop after N frames\n"
    "  --data-dir DIR        save data and log here (default $XDG_DATA_HOME/vornfruit\n"
    "                        or ~/.local/share/vornfruit)\n"
    "  --lang TAG            play in this language instead of the system's (zh_TW, en_US, ...)\n"
    "  --fullscreen          start full screen\n"
    "  --screenshot FILE     render with the software renderer, save a PNG after\n"
    "                        --screenshot-frame frames (default 90) and exit\n"
    "  --screenshot-frame N  frame at which --screenshot is taken\n"
    "  --script FILE         run a scenario script (press buttons, set ad behaviour,\n"
    "                        take screenshots); see docs/scenarios.md\n"
    "  --ads-a=LIST          behaviour of the simulated ad network A\n"
    "  --ads-b=LIST          behaviour of the simulated ad network B\n"
    "                        (see src/platform/adsdk/README.md)\n"
    "  --soak N              headless soak test: play N spins and check the ledger\n"
    "  --seed N              seed the game's random source\n"
    "  --assets DIR          folder with the SVG sprites\n"
    "  --help                show this help and exit\n"
    "  --version             show the version and exit\n";

int UsageError(const std::string& message) {
    std::fprintf(stderr, "vornfruit: %s\n%s", message.c_str(), kUsage);
    return 2;
}

bool ParseInt(std::string_view text, int64_t& out) {
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

std::string AssetDir() {
    struct stat st{};
    if (::stat(VF_ASSET_DIR_BUILD, &st) == 0) return VF_ASSET_DIR_BUILD;
    return VF_ASSET_DIR_INSTALL;
}

}  // namespace

int main(int argc, char** argv) {
    AppOptions opt;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        auto intValue = [&](int64_t& out) {
            std::string text;
            return value(text) && ParseInt(text, out);
        };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            std::fputs("\n", stdout);
            std::fputs(kHelp, stdout);
            return 0;
        } else if (arg == "--version") {
            std::printf("vornfruit %s\n", VF_VERSION);
            return 0;
        } else if (arg == "--headless") {
            opt.headless = true;
        } else if (arg == "--fullscreen") {
            opt.fullscreen = true;
        } else if (arg == "--frames") {
            if (!intValue(opt.frames) || opt.frames < 0) return UsageError("--frames needs a whole number");
        } else if (arg == "--screenshot-frame") {
            if (!intValue(opt.screenshotFrame) || opt.screenshotFrame < 1)
                return UsageError("--screenshot-frame needs a positive whole number");
        } else if (arg == "--soak") {
            if (!intValue(opt.soak) || opt.soak < 1) return UsageError("--soak needs a positive whole number");
            opt.headless = true;
        } else if (arg == "--seed") {
            int64_t seed = 0;
            if (!intValue(seed)) return UsageError("--seed needs a whole number");
            opt.seed = static_cast<uint64_t>(seed);
        } else if (arg == "--data-dir") {
            if (!value(opt.dataDir) || opt.dataDir.empty()) return UsageError("--data-dir needs a folder");
        } else if (arg == "--assets") {
            if (!value(opt.assetDir) || opt.assetDir.empty()) return UsageError("--assets needs a folder");
        } else if (arg == "--lang") {
            if (!value(opt.lang) || opt.lang.empty()) return UsageError("--lang needs a language tag");
        } else if (arg == "--screenshot") {
            if (!value(opt.screenshot) || opt.screenshot.empty()) return UsageError("--screenshot needs a file");
        } else if (arg == "--script") {
            if (!value(opt.script) || opt.script.empty()) return UsageError("--script needs a file");
        } else if (AdSdkHost::IsFlag(arg)) {
            std::string error;
            if (!AdSdkHost::ApplyFlag(arg, &error)) return UsageError(error);
            (arg.rfind("--ads-a", 0) == 0 ? opt.adsA : opt.adsB) = std::string(arg);
        } else {
            return UsageError("unknown option '" + std::string(arg) + "'");
        }
    }

    if (opt.assetDir.empty()) opt.assetDir = AssetDir();
    ::umask(077);

    // Found, made and locked for this process; a second copy stops here.
    std::shared_ptr<PreferenceStore> store;
    if (const int rc = SaveFolder::Open(opt.dataDir, opt.configDir, store); rc != 0) return rc;
    PlayerPrefs::Use(store);

    if (!opt.lang.empty()) Device::SetLanguageOverride(opt.lang);
    if (opt.seed != 0) {
        Random::Seed(opt.seed);
        // Vorn_Data's static initialiser drew this before the seed was known;
        // draw it again so a seeded run repeats exactly.
        Vorn_Data::Next_9Type_Cnt = Random::Range(Vorn_Data::First_9Type_Min, Vorn_Data::First_9Type_End);
    }

    if (opt.soak > 0) return RunSoak(opt);
    const auto boot = [] { Boot::StartGame(); };
    int rc = 2;
    if (opt.headless) {
        rc = RunHeadless(opt, boot);
    } else {
#ifdef VF_SDL_FRONT_END
        rc = RunSdl(opt, boot);
#else
        std::fprintf(stderr, "vornfruit: built without the SDL front end; use --headless\n");
#endif
    }
    Boot::Shutdown();
    return rc;
}
