// vornfruit: command line, data folders, and the choice of front end.
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "backend/AppOptions.h"
#include "backend/AssetFolder.h"
#include "backend/headless/HeadlessRunner.h"
#include "content/Boot.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/SaveFolder.h"
#include "platform/adsdk/AdSdkHost.h"
#include "slot_core/Vorn_Data.h"
#include "tools/soak/Soak.h"
#if defined(VF_HAVE_SDL) && __has_include("backend/sdl/SdlApp.h")
// Set only when the build defines VF_HAVE_SDL and the SDL header can be found. main tests it again
// near its end to choose between RunSdl and an error message.
#define VF_SDL_FRONT_END 1
#include "backend/sdl/SdlApp.h"
#endif

namespace {

// Shown on stderr after every usage error and on stdout at the top of --help. An option added to
// ParseCommandLine has to be added here and in kHelp by hand, since neither text is generated from
// the parser.
constexpr const char* kUsage =
    "usage: vornfruit [--headless] [--frames N] [--data-dir DIR] [--lang TAG] [--fullscreen]\n"
    "                 [--screenshot FILE] [--screenshot-frame N] [--script FILE]\n"
    "                 [--ads-a=LIST] [--ads-b=LIST] [--soak N] [--seed N] [--assets DIR]\n"
    "                 [--renderer software|gpu] [--help] [--version]\n";

constexpr const char* kHelp =
    "Vorn Fruit: a fruit slot machine played for virtual coins.\n"
    "Every option takes its value as --option VALUE or --option=VALUE.\n"
    "\n"
    "Options:\n"
    "  --headless            run without a window (no drawing, no sound); needs\n"
    "                        --frames N or --soak N\n"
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
    "  --assets DIR          folder with the SVG sprites (default: the installed ones)\n"
    "  --renderer KIND       software or gpu (default: gpu, unless the only OpenGL\n"
    "                        is a software rasteriser)\n"
    "  --help                show this help and exit\n"
    "  --version             show the version and exit\n";

// Returns the exit status as well as printing, so ParseCommandLine can report and leave in one
// statement. The 2 becomes a filled optional there, which main takes as the end of the run.
int UsageError(const std::string& message) {
    std::fprintf(stderr, "vornfruit: %s\n%s", message.c_str(), kUsage);
    return 2;
}

// Takes the text only if from_chars uses all of it: "12" and "-3" pass, while "", "+5", " 5",
// "12x" and numbers beyond 64 bits fail. On "12x" the 12 is already in out when false is returned,
// so a caller must not use out after a failure.
bool ParseInt(std::string_view text, int64_t& out) {
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// The command line as given: values stay text until checked below, so each
// gets this game's own message and range.
struct RawOptions {
    // An empty optional means the option was not given, which the later checks need to tell apart
    // from an empty value such as --lang= and from a default in AppOptions.
    std::optional<std::string> frames, screenshotFrame, soak, seed, dataDir, assets, lang, screenshot, script, renderer,
        adsA, adsB;
    bool help = false, version = false;
};

// Parses argv into opt. Returns the exit status when the run ends here
// (help, version, bad usage).
std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& opt) {
    CLI::App app("Vorn Fruit", "vornfruit");
    // Called without a name, this removes the parser's built-in help option, which frees -h and
    // --help for the plain flag registered below.
    app.set_help_flag();  // the game's own help text, below
    // Options copy these defaults when they are added, so this has to stay ahead of the add_option
    // calls. With TakeLast a repeated option is no error: --frames 10 --frames 20 runs 20 frames.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    RawOptions raw;
    app.add_flag("-h,--help", raw.help);
    app.add_flag("--version", raw.version);
    app.add_flag("--headless", opt.headless);
    app.add_flag("--fullscreen", opt.fullscreen);
    app.add_option("--frames", raw.frames);
    app.add_option("--screenshot-frame", raw.screenshotFrame);
    app.add_option("--soak", raw.soak);
    app.add_option("--seed", raw.seed);
    app.add_option("--data-dir", raw.dataDir);
    app.add_option("--assets", raw.assets);
    app.add_option("--lang", raw.lang);
    app.add_option("--screenshot", raw.screenshot);
    app.add_option("--script", raw.script);
    app.add_option("--renderer", raw.renderer);
    app.add_option("--ads-a", raw.adsA);
    app.add_option("--ads-b", raw.adsB);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return UsageError(e.what());
    }
    // Looked at only after the whole line has parsed, so --help beside an unknown option still
    // ends in a usage error with status 2. Bad values are checked further down, so --help --frames
    // x prints the help.
    if (raw.help) {
        std::fputs(kUsage, stdout);
        std::fputs("\n", stdout);
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (raw.version) {
        std::printf("vornfruit %s\n", VF_VERSION);
        return 0;
    }

    // An absent option passes and leaves the default in out. The lower bound is inclusive:
    // --frames 0 is accepted, --screenshot-frame 0 is not. A number below the bound has already
    // been stored in out, so a false result must end the run.
    auto count = [](const std::optional<std::string>& text, int64_t min, int64_t& out) {
        return !text || (ParseInt(*text, out) && out >= min);
    };
    if (!count(raw.frames, 0, opt.frames)) return UsageError("--frames needs a whole number");
    if (!count(raw.screenshotFrame, 1, opt.screenshotFrame))
        return UsageError("--screenshot-frame needs a positive whole number");
    if (!count(raw.soak, 1, opt.soak)) return UsageError("--soak needs a positive whole number");
    int64_t seed = 0;
    if (!count(raw.seed, INT64_MIN, seed)) return UsageError("--seed needs a whole number");
    // The signed value is reinterpreted modulo 2^64, so --seed -1 becomes 18446744073709551615.
    opt.seed = static_cast<uint64_t>(seed);

    // Absent keeps the default and passes; given but empty, as in --data-dir=, is refused.
    auto text = [](const std::optional<std::string>& given, std::string& out) {
        if (given) out = *given;
        return !given || !given->empty();
    };
    if (!text(raw.dataDir, opt.dataDir)) return UsageError("--data-dir needs a folder");
    if (!text(raw.assets, opt.assetDir)) return UsageError("--assets needs a folder");
    if (!text(raw.lang, opt.lang)) return UsageError("--lang needs a language tag");
    if (!text(raw.screenshot, opt.screenshot)) return UsageError("--screenshot needs a file");
    if (!text(raw.script, opt.script)) return UsageError("--script needs a file");
    if (raw.renderer) {
        if (*raw.renderer == "software") {
            opt.renderer = RendererChoice::Software;
        } else if (*raw.renderer == "gpu") {
            opt.renderer = RendererChoice::Gpu;
        } else {
            return UsageError("--renderer is software or gpu");
        }
    }
    for (const auto& [given, flag, out] :
         {std::tuple{&raw.adsA, "--ads-a=", &opt.adsA}, std::tuple{&raw.adsB, "--ads-b=", &opt.adsB}}) {
        if (!*given) continue;
        // The parser has split flag and value, but ApplyFlag is handed them joined, so "--ads-a x"
        // and "--ads-a=x" both arrive as "--ads-a=x". The tuple holds pointers, hence the double
        // dereference to reach the string.
        const std::string arg = flag + **given;
        std::string error;
        if (!AdSdkHost::ApplyFlag(arg, &error)) return UsageError(error);
        *out = arg;
    }

    // What the chosen front end cannot honour is refused, not ignored.
    if (opt.soak > 0) opt.headless = true;
    // Soak runs have been turned into headless ones by now, so --soak 100 --fullscreen is refused
    // here too.
    if (opt.headless) {
        // Renderer, assets and screenshot frame are tested through raw, because opt alone cannot
        // show whether a value was typed or is the default.
        for (const auto& [given, flag] :
             {std::pair{!opt.script.empty(), "--script"}, std::pair{!opt.screenshot.empty(), "--screenshot"},
              std::pair{raw.screenshotFrame.has_value(), "--screenshot-frame"},
              std::pair{opt.fullscreen, "--fullscreen"}, std::pair{raw.renderer.has_value(), "--renderer"},
              std::pair{raw.assets.has_value(), "--assets"}}) {
            if (given) return UsageError(std::string(flag) + " needs a window or a picture; --headless draws nothing");
        }
        // A run without a window ends by itself; nobody could close it.
        if (opt.soak == 0 && opt.frames < 0) return UsageError("--headless needs --frames N (or --soak N)");
    } else if (raw.screenshotFrame && opt.screenshot.empty()) {
        return UsageError("--screenshot-frame needs --screenshot FILE");
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    AppOptions opt;
    // Tests whether a status is present, not whether it is nonzero: --help yields 0 and must still
    // stop here.
    if (const auto rc = ParseCommandLine(argc, argv, opt)) return *rc;

    // Only a run that draws needs the pictures; without them it would show
    // magenta boxes, so it stops before anything starts.
    if (!opt.headless) {
        std::string error;
        // Replaces the folder from the command line with the one found. An empty result means
        // failure, with the reason in error.
        opt.assetDir = AssetFolder::Find(opt.assetDir, &error);
        if (opt.assetDir.empty()) {
            std::fprintf(stderr, "vornfruit: %s\n", error.c_str());
            return 1;
        }
    }

    // Found, made and locked for this process; a second copy stops here.
    ::umask(077);
    // The mask above must be set before anything is created: it strips group and other
    // permissions, so a file requested as 0666 gets 0600 and a folder requested as 0777 gets 0700.
    std::shared_ptr<PreferenceStore> store;
    if (const int rc = SaveFolder::Open(opt.dataDir, opt.configDir, store); rc != 0) return rc;
    // Installed before the soak test or a front end starts, so preferences read from then on come
    // from the opened store.
    PlayerPrefs::Use(store);

    if (!opt.lang.empty()) Device::SetLanguageOverride(opt.lang);
    if (opt.seed != 0) {
        Random::Seed(opt.seed);
        // Vorn_Data's static initialiser drew this before the seed was known;
        // draw it again so a seeded run repeats exactly.
        Vorn_Data::Next_9Type_Cnt = Random::Range(Vorn_Data::First_9Type_Min, Vorn_Data::First_9Type_End);
    }

    // A soak run leaves here, so neither the boot callback nor the Shutdown call below applies to
    // it.
    if (opt.soak > 0) return RunSoak(opt);
    // Handed to the front end instead of being called here, so the game starts from inside the
    // front end's own run.
    const auto boot = [] { Boot::StartGame(); };
    // This status survives only in a build without the SDL front end when --headless is not given;
    // otherwise the runner's result replaces it.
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
    // Also reached when no front end ran and boot was never called, so Shutdown must cope with a
    // game that did not start.
    Boot::Shutdown();
    return rc;
}
