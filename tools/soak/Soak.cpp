// The soak runner. It plays the whole game as a restless player would, from
// launch, on the real SQLite store, and keeps its own coin ledger from what it
// sees the game do:
//   - bets: the total bet at each "PA_Play-->PA_Roll";
//   - wins: the spin's win as drawn, changed only by the compare game's turns
//     (each turn checked against its own rule) and by doublings, credited when
//     the count-up ends ("PA_AddCoin-->PA_Init");
//   - bonuses: 5000 at each "PA_Init-->PA_Ads_cnt02";
//   - rewards: every reward an ad SDK grants (its log line), paid once by the
//     screen on show according to the purpose of the request: 5000 on the
//     table, 3000 in the lobby, or a doubling of the win waiting to count in.
// After every frame and every press it checks the credit against the ledger,
// that the credit is never negative, that the committed store adds up to what
// the player owns on show (the coin invariant), that the stored credit is the
// credit whenever the table waits in "PA_Play" or the lobby is on show, and
// that no flow state is held too long. Relaunches (clean quits and kills)
// reopen the store file as a new process would; after a kill the store must
// hold exactly what the player owned, not a coin more or less.
#include "tools/soak/Soak.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ads/AdNetAController.h"
#include "ads/AdNetAInfo.h"
#include "ads/AdNetBInfo.h"
#include "ads/Ads.h"
#include "ads/AppOpenAdManager.h"
#include "backend/FrontEnd.h"
#include "compare/Cs_VornCompare.h"
#include "content/Boot.h"
#include "platform/Audio.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/SqlitePreferenceStore.h"
#include "platform/UI.h"
#include "platform/adsdk/AdSdkHost.h"
#include "screens/Loading.h"
#include "screens/MyLobby.h"
#include "slot_core/GameNames.h"
#include "slot_core/GsData.h"
#include "slot_core/PendingWin.h"
#include "slot_core/Vorn_Data.h"
#include "table/Cs_FreeCoins.h"
#include "table/Cs_PlayTamsel.h"
#include "tools/soak/CoinInvariant.h"
#include "tools/soak/JournalingPreferenceStore.h"
#include "util/Saturating.h"

namespace {

// The soak's own choices come from this generator, seeded from the command
// line, so a failing run can be replayed; the game keeps its own random source.
class Dice {
public:
    explicit Dice(uint64_t seed) : s_(seed) {}
    uint64_t Next() {
        uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Below(int n) { return n <= 1 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n)); }
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    bool Chance(double p) { return Unit() < p; }
    double Between(double a, double b) { return a + (b - a) * Unit(); }
    // Index drawn by weight.
    int Weighted(std::initializer_list<int> weights) {
        int total = 0;
        for (int w : weights) total += w;
        int r = Below(total);
        int i = 0;
        for (int w : weights) {
            if (r < w) return i;
            r -= w;
            ++i;
        }
        return 0;
    }

private:
    uint64_t s_;
};

// Headless frame times, one drawn per launch: mostly as large as the engine's
// catch-up cap of eight 0.02 s fixed steps allows, sometimes finer.
constexpr float kFrameTimes[] = {0.15f, 0.1f, 0.05f, 1.0f / 60.0f};
constexpr double kStuckSeconds = 120.0;  // longest a flow state may be held
constexpr size_t kRecentLines = 60;
constexpr size_t kRecentActions = 30;
constexpr int64_t kTableReward = 5000;
constexpr int64_t kLobbyReward = MyLobby::kFreeCoins;
constexpr int64_t kCounterBonus = 5000;

std::string Num(int64_t v) {
    return std::to_string(v);
}

bool ParseLong(const std::string& text, int64_t& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [end, ec] = std::from_chars(first, last, out);
    return !text.empty() && ec == std::errc() && end == last;
}

bool StartsWith(std::string_view s, std::string_view p) {
    return s.substr(0, p.size()) == p;
}

enum class Screen { None, StartUp, Lobby, Table };

const char* ScreenName(Screen s) {
    switch (s) {
        case Screen::StartUp:
            return "start-up";
        case Screen::Lobby:
            return "lobby";
        case Screen::Table:
            return "table";
        case Screen::None:
            break;
    }
    return "none";
}

struct Figures {
    int64_t spins = 0;
    int64_t frames = 0;
    int64_t relaunches = 0;
    int64_t kills = 0;
    int64_t framesChecked = 0;  // frames after which the coin invariant was checked
    int64_t winsRecovered = 0;  // owed wins a relaunch added back
    int64_t coinsRecovered = 0;
    int64_t compares = 0;
    int64_t compareTurns = 0;
    int64_t rewardsGranted = 0;  // by the SDKs
    int64_t rewardsPaid = 0;     // coins
    int64_t doublings = 0;
    int64_t rewardsUnpaid = 0;
    int64_t bonuses = 0;
    int64_t adsFailed = 0;
    int64_t adsShown = 0;
    int64_t reconfigurations = 0;
    int64_t refills = 0;  // start-up replaced a stored credit below 100
    int64_t lowCreditLaunches = 0;
    int64_t refusedSpins = 0;
};

// Coins since the last launch. The credit must equal Expected(), plus the part
// of the pending win that the count-up has already moved in.
struct Ledger {
    int64_t start = 0;
    int64_t bets = 0;
    int64_t wins = 0;
    int64_t bonuses = 0;
    int64_t rewards = 0;
    int64_t pendingWin = 0;  // the current spin's win, not counted in yet
    int64_t Expected() const { return start - bets + wins + bonuses + rewards; }
};

// The store as the next process would find it: the committed values of the
// two keys the coin invariant reads, kept as each save succeeds, so checking
// after every frame costs no reading of the database.
class CommitTracker : public PreferenceStore {
public:
    explicit CommitTracker(std::shared_ptr<JournalingPreferenceStore> inner) : inner_(std::move(inner)) {
        for (Tracked& t : tracked_) {
            if (inner_->HasKey(t.key)) t.committed = inner_->GetString(t.key);
        }
    }
    bool HasKey(const std::string& key) const override { return inner_->HasKey(key); }
    int GetInt(const std::string& key, int defaultValue) const override { return inner_->GetInt(key, defaultValue); }
    void SetInt(const std::string& key, int value) override { inner_->SetInt(key, value); }
    std::string GetString(const std::string& key, const std::string& defaultValue) const override {
        return inner_->GetString(key, defaultValue);
    }
    void SetString(const std::string& key, const std::string& value) override {
        for (Tracked& t : tracked_) {
            if (key == t.key) t.staged = value;
        }
        inner_->SetString(key, value);
    }
    bool Save() override {
        if (!inner_->Save()) return false;
        for (Tracked& t : tracked_) {
            if (t.staged) t.committed = std::move(t.staged);
            t.staged.reset();
        }
        return true;
    }
    CoinInvariant::Stored Committed() const { return {tracked_[0].committed, tracked_[1].committed}; }
    JournalingPreferenceStore& Journal() { return *inner_; }

private:
    struct Tracked {
        const char* key;
        std::optional<std::string> staged;
        std::optional<std::string> committed;
    };
    std::shared_ptr<JournalingPreferenceStore> inner_;
    std::array<Tracked, 2> tracked_{{{"Vorn_Credit", {}, {}}, {PendingWin::kKey, {}, {}}}};
};

// The buttons the soak presses, found once each time the screens change.
enum class Btn {
    Spin,
    Stop,
    BetAdd,
    BetSub,
    BetMax,
    AutoPlay,
    Compare,
    AddSCore,
    FreeCoins,
    PayTable,
    GameQuit,
    SoundOff,
    GetCoins,
    Close,
    OK,
    GO,
    NO,
    Slt,
    Slt01,
    Slt02,
    Exit,
    PlayVornFruit,
    QUIT,
    Policy,
    MoreGame,
    DownMurrow,
    DownPollik,
    Count
};
constexpr std::array<const char*, static_cast<size_t>(Btn::Count)> kButtonNames = {
    "BTN_Spin",      "BTN_Stop",          "BTN_BetAdd",     "BTN_BetSub",
    "BTN_BetMax",    "BTN_AutoPlay",      "BTN_Compare",    "BTN_AddSCore",
    "BTN_FreeCoins", "BTN_PayTable",      "BTN_GameQuit",   "MyBTN_SoundOff",
    "Btn_GetCoins",  "Btn_Close",         "Btn_OK",         "Btn_GO",
    "Btn_NO",        "BTN_Slt",           "BTN_Slt01",      "BTN_Slt02",
    "BTN_Exit",      "BTN_PlayVornFruit", "BTN_QUIT",       "BTN_Policy",
    "BTN_MoreGame",  "BTN_Down_Murrow",   "BTN_Down_Pollik"};

struct CompareWatch {
    bool open = false;
    bool disturbed = false;  // a doubling changed the stake mid-game
    int64_t turnStake = 0;
    std::optional<int64_t> expectAfter;
};

class SoakRun {
public:
    SoakRun(const AppOptions& options, uint64_t seed) : opt_(options), seed_(seed), dice_(seed) {}

    int Run();

private:
    // --- launching ---------------------------------------------------------
    bool Launch();
    void EndProcess(bool clean);
    void ConfigureAds(bool atLaunch);
    std::string AdSettings(AdNetwork network, bool atLaunch);

    // --- observing ---------------------------------------------------------
    void OnLog(LogLevel level, std::string_view line);
    void OnTableFlow(std::string_view from, std::string_view to);
    void OnCompareFlow(std::string_view from, std::string_view to);
    void AfterFrame(Screen atStart, bool aShowAsked);
    void AfterPress();
    void SettleRewardFlag(bool isA, bool nowSet, int granted, bool wipedByRequest, Screen atStart, Screen atEnd);
    void PayReward(Screen consumer);
    // What is on show. The screens announce themselves; the lobby and the
    // buttons are looked up only when the screens change.
    struct View {
        Screen screen = Screen::None;
        Cs_PlayTamsel* table = nullptr;
        Cs_VornCompare* compare = nullptr;
        const Loading* loading = nullptr;
        MyLobby* lobby = nullptr;
    };
    void Refresh();
    void FindButtons();
    void Check(const char* when);
    int64_t Credit() const { return view_.table ? Vorn_Data::MyCoins : GsData::MyCoins; }

    // --- playing -----------------------------------------------------------
    void Act();
    void ActOnOverlay();
    void ActInLobby(MyLobby* lobby);
    void ActAtTable(Cs_PlayTamsel* table);
    bool Press(Btn button);

    void Fail(const std::string& what);
    void Report();

    AppOptions opt_;
    uint64_t seed_;
    Dice dice_;
    std::thread::id mainThread_ = std::this_thread::get_id();

    std::shared_ptr<JournalingPreferenceStore> store_;
    std::shared_ptr<CommitTracker> committed_;
    View view_;
    bool viewKnown_ = false;
    std::array<std::vector<Button*>, static_cast<size_t>(Btn::Count)> buttons_;
    std::optional<std::string> lastSaved_;  // the credit on disk when the last process ended
    int64_t lastOwed_ = 0;                  // the win it still owed, on disk
    bool haveLastSaved_ = false;

    Ledger ledger_;
    CompareWatch compare_;
    Figures fig_;
    bool launched_ = false;

    // Reward log lines, counted on whichever thread writes them.
    std::atomic<int64_t> grantedA_{0}, grantedB_{0}, failedAds_{0}, shownAds_{0};
    int64_t seenA_ = 0, seenB_ = 0;
    bool pendingA_ = false, pendingB_ = false;
    std::string grantedWhenA_, grantedWhenB_;

    std::mutex logMutex_;
    std::deque<std::string> recent_;
    std::deque<std::string> actions_;
    std::string failure_;

    // The screen and flow states held since stuckSeconds_ ago.
    Screen stuckScreen_ = Screen::None;
    std::string stuckFlow_, stuckCompareFlow_;
    double stuckSeconds_ = 0;
    float dt_ = kFrameTimes[0];
    // The shared front-end loop; the soak's own frame times, some longer
    // than a window's longest frame, are its choice.
    FrontEnd::Loop loop_{std::numeric_limits<double>::infinity()};
    int64_t nextReconfigureAt_ = 0;
    int64_t nextForegroundAt_ = -1;
};

// ---------------------------------------------------------------------------
// Launching

void ResetHolders() {
    Boot::ResetForNewProcess();
}

std::string SoakRun::AdSettings(AdNetwork network, bool atLaunch) {
    const bool a = network == AdNetwork::A;
    std::string settings;
    auto add = [&settings](const std::string& item) { settings += (settings.empty() ? "" : ",") + item; };
    auto fill = [&]() -> std::string {
        switch (dice_.Weighted({45, 25, 15, a ? 5 : 0})) {
            case 0:
                return "always";
            case 1:
                return std::to_string(dice_.Between(0.3, 0.95)).substr(0, 4);
            case 2:
                return "never";
            default:
                return "empty";
        }
    };
    auto end = [&]() -> std::string {
        static const char* const kEnds[] = {"completed", "player", "skipped", "closed", "unknown", "failed", "never"};
        return kEnds[dice_.Weighted({45, 15, 8, 8, 6, 8, 4})];
    };
    add("fill=" + fill());
    add("latency=" + std::to_string(dice_.Between(0.1, 2.5)).substr(0, 4));
    add("show=" + std::to_string(dice_.Between(0.3, 3.5)).substr(0, 4));
    add(dice_.Chance(0.2) ? std::string("skip=never") : "skip=" + std::to_string(dice_.Between(0.2, 3.0)).substr(0, 4));
    add("end=" + end());
    if (atLaunch) {
        static const char* const kInit[] = {"ok", "fail", "never"};
        add(std::string("init=") + kInit[dice_.Weighted({88, 8, 4})]);
    }
    add("seed=" + std::to_string(dice_.Next() % 1000000007ull));
    // A kind or two behaves differently from the rest.
    static const char* const kKindsA[] = {"interstitial", "rewarded", "appopen", "banner"};
    static const char* const kKindsB[] = {"video", "rewardedVideo"};
    for (int k = dice_.Below(3); k > 0; --k) {
        const std::string kind = a ? kKindsA[dice_.Below(4)] : kKindsB[dice_.Below(2)];
        add(kind + ".fill=" + fill());
        add(kind + ".end=" + end());
    }
    return settings;
}

void SoakRun::ConfigureAds(bool atLaunch) {
    for (AdNetwork n : {AdNetwork::A, AdNetwork::B}) {
        AdNetworkSim keepInit;
        if (!atLaunch) keepInit.init = AdSdkHost::Config(n).init;
        AdSdkHost::SetConfig(n, keepInit);
        const std::string settings = AdSettings(n, atLaunch);
        std::string error;
        if (!AdSdkHost::Configure(n, settings, &error)) {
            Fail("the soak made an ad setting the SDK refused: " + settings + " (" + error + ")");
            return;
        }
        std::lock_guard lock(logMutex_);
        actions_.push_back(std::string("ads ") + (n == AdNetwork::A ? "A: " : "B: ") + settings);
        while (actions_.size() > kRecentActions) actions_.pop_front();
    }
    ++fig_.reconfigurations;
    nextReconfigureAt_ = fig_.spins + 30 + dice_.Below(270);
}

bool SoakRun::Launch() {
    // Seeded first: resetting the holders draws the generator's first pattern count.
    Random::Seed(dice_.Next() | 1);
    ResetHolders();
    Device::SetOpenURLHandler([](const std::string&) {});
    Device::SetLanguageOverride(dice_.Chance(0.5) ? "en_US" : "zh_TW");

    const std::string path = opt_.dataDir + "/prefs.sqlite";
    std::unique_ptr<SqlitePreferenceStore> sqlite = SqlitePreferenceStore::Open(path);
    if (!sqlite->IsPersistent()) {
        Fail("the store \"" + path + "\" cannot be written, so nothing the soak checks would be stored");
        return false;
    }
    store_ = std::make_shared<JournalingPreferenceStore>(std::move(sqlite), opt_.dataDir + "/credit.journal");
    if (haveLastSaved_ && store_->SavedValue() != lastSaved_) {
        Fail("after a relaunch the store holds credit \"" + store_->SavedValue().value_or("<absent>") +
             "\" but the last save before it committed \"" + lastSaved_.value_or("<absent>") + "\"");
        return false;
    }
    committed_ = std::make_shared<CommitTracker>(store_);
    PlayerPrefs::Use(committed_);
    viewKnown_ = false;
    // Now and then the player comes back nearly broke, so that refused spins,
    // the refill at start-up and the free coins get their share of play.
    if (fig_.relaunches > 0 && dice_.Chance(0.15)) {
        const int64_t low = 20 + dice_.Below(3000);
        committed_->SetString("Vorn_Credit", Num(low));
        committed_->Save();
        ++fig_.lowCreditLaunches;
    }

    // What the start-up screen must come to: the stored credit, or 10000 when
    // there is none or it is below 100 (or not a number, which reads as 0).
    int64_t credit = GsData::MyCoins;
    if (store_->HasKey("Vorn_Credit")) {
        int64_t stored = 0;
        if (!ParseLong(store_->GetString("Vorn_Credit"), stored)) stored = 0;
        // A win a killed run still owed is added back first.
        int64_t owed = 0;
        if (store_->HasKey(PendingWin::kKey) && ParseLong(store_->GetString(PendingWin::kKey), owed) && owed > 0) {
            stored = SaturatingAdd(std::max<int64_t>(stored, 0), owed);
            ++fig_.winsRecovered;
            fig_.coinsRecovered += owed;
        }
        credit = stored;
        if (stored < Loading::kLowestCredit) {
            credit = Loading::kFreshCredit;
            ++fig_.refills;
        }
    }
    ledger_ = Ledger{};
    ledger_.start = credit;
    compare_ = CompareWatch{};
    pendingA_ = pendingB_ = false;
    seenA_ = grantedA_.load();
    seenB_ = grantedB_.load();
    stuckScreen_ = Screen::None;
    stuckFlow_.clear();
    stuckCompareFlow_.clear();
    stuckSeconds_ = 0;
    dt_ = kFrameTimes[dice_.Weighted({80, 12, 6, 2})];

    ConfigureAds(true);
    Boot::StartGame();
    launched_ = true;
    return failure_.empty();
}

void SoakRun::EndProcess(bool clean) {
    if (clean) {
        Boot::Shutdown();  // what the app does on its way out
    } else {
        // A killed process saves nothing more: drop the scene and the store
        // with whatever they had not saved yet.
        Engine::Instance().Reset();
        AdSdkHost::Reset();
    }
    lastSaved_ = store_ ? store_->SavedValue() : std::nullopt;
    lastOwed_ = 0;
    if (store_ && store_->HasKey(PendingWin::kKey)) {
        // What the store will hand the next launch (staged but unsaved values
        // die with the process, so read what the last save committed).
        std::unique_ptr<SqlitePreferenceStore> disk = SqlitePreferenceStore::Open(opt_.dataDir + "/prefs.sqlite");
        if (!ParseLong(disk->GetString(PendingWin::kKey, "0"), lastOwed_) || lastOwed_ < 0) lastOwed_ = 0;
    }
    haveLastSaved_ = store_ != nullptr;
    PlayerPrefs::Use(nullptr);
    committed_.reset();
    store_.reset();
    view_ = View{};
    viewKnown_ = false;
    for (auto& list : buttons_) list.clear();
    launched_ = false;
}

// ---------------------------------------------------------------------------
// Observing

void SoakRun::Refresh() {
    Cs_PlayTamsel* table = Cs_PlayTamsel::Live();
    Cs_VornCompare* compare = table ? Cs_VornCompare::Live() : nullptr;
    const Loading* loading = Loading::Live();
    if (viewKnown_ && table == view_.table && compare == view_.compare && loading == view_.loading) return;
    // The screens changed: find the lobby (when neither the table nor the
    // start-up screen is on show) and the buttons, once.
    view_ = View{Screen::None, table, compare, loading, nullptr};
    if (!table && !loading) {
        Engine& engine = Engine::Instance();
        for (const auto& root : engine.Roots()) {
            if (!engine.IsAlive(root.get())) continue;
            if (auto* lobby = root->GetComponent<MyLobby>()) view_.lobby = lobby;
        }
    }
    view_.screen = table ? Screen::Table : view_.lobby ? Screen::Lobby : loading ? Screen::StartUp : Screen::None;
    // Nothing on show yet: look again after the next frame.
    viewKnown_ = view_.screen != Screen::None;
    FindButtons();
}

void SoakRun::FindButtons() {
    for (auto& list : buttons_) list.clear();
    Engine& engine = Engine::Instance();
    std::vector<const GameObject*> stack;
    for (const auto& root : engine.Roots()) {
        if (engine.IsAlive(root.get())) stack.push_back(root.get());
    }
    // Depth first in tree order, so each list is in drawing order as the
    // engine's own search sees it.
    std::reverse(stack.begin(), stack.end());
    while (!stack.empty()) {
        const GameObject* obj = stack.back();
        stack.pop_back();
        if (auto* b = obj->GetComponent<Button>()) {
            for (size_t i = 0; i < kButtonNames.size(); ++i) {
                if (obj->name() == kButtonNames[i]) buttons_[i].push_back(b);
            }
        }
        const auto& children = obj->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (!(*it)->IsDestroyed()) stack.push_back(it->get());
        }
    }
}

void SoakRun::OnLog(LogLevel level, std::string_view line) {
    // Called under the log's own lock, from the main thread or the SDK thread;
    // it must not log.
    {
        std::lock_guard lock(logMutex_);
        recent_.push_back(std::string(level == LogLevel::Error ? "E " : "I ") + std::string(line));
        while (recent_.size() > kRecentLines) recent_.pop_front();
    }
    if (StartsWith(line, "Rewarded ad rewarded the user.")) ++grantedA_;
    if (line == "Network B rewarded ad completed.") ++grantedB_;
    if (line.find("failed") != std::string_view::npos || StartsWith(line, "Error showing") ||
        StartsWith(line, "Error loading") || line.find("no end of the interstitial") != std::string_view::npos) {
        ++failedAds_;
    }
    if (line == "Showing interstitial ad." || line == "Showing app open ad." ||
        line.find("full screen content opened") != std::string_view::npos ||
        line.find("Ad ShowStart") != std::string_view::npos) {
        ++shownAds_;
    }
    if (std::this_thread::get_id() != mainThread_ || !launched_) return;
    const size_t arrow = line.find("-->");
    if (arrow == std::string_view::npos) return;
    const std::string_view from = line.substr(0, arrow);
    const std::string_view to = line.substr(arrow + 3);
    if (StartsWith(to, "PB_") || StartsWith(from, "PB_")) {
        OnCompareFlow(from, to);
    } else {
        OnTableFlow(from, to);
    }
}

void SoakRun::OnTableFlow(std::string_view from, std::string_view to) {
    Ledger& l = ledger_;
    const int64_t win = Vorn_Data::WinScore;
    if (from == TableFlow::Play && to == TableFlow::Roll) {
        l.bets += Vorn_Data::TotalBet;
        l.pendingWin = win;
        ++fig_.spins;
        if (win < 0) Fail("a spin drew a negative win " + Num(win));
    } else if (from == TableFlow::Roll) {
        if (to == TableFlow::Init ? win >= 1 || l.pendingWin != 0 : win != l.pendingWin) {
            Fail("the reels stopped on a win of " + Num(win) + " where the spin drew " + Num(l.pendingWin) + " (" +
                 std::string(from) + "-->" + std::string(to) + ")");
        }
    } else if (to == TableFlow::Compare) {
        if (win != l.pendingWin)
            Fail("the compare game opened with a stake of " + Num(win) + ", the win was " + Num(l.pendingWin));
        compare_ = CompareWatch{};
        ++fig_.compares;
    } else if (from == TableFlow::Compare) {
        // The compare game's result (each turn was checked as it settled).
        if (to == TableFlow::Init && win >= 1)
            Fail("the compare game handed back " + Num(win) + " but the table counted nothing in");
        if (win < 0) Fail("the compare game handed back a negative stake " + Num(win));
        l.pendingWin = win;
        compare_.open = false;
    } else if (to == TableFlow::AddCoin) {
        if (win != l.pendingWin) Fail("the count-up started for " + Num(win) + ", the win was " + Num(l.pendingWin));
    }
    if (from == TableFlow::AddCoin && to == TableFlow::Init) {
        l.wins += l.pendingWin;
        l.pendingWin = 0;
    } else if (from == TableFlow::Init && to == TableFlow::Ads_cnt02) {
        l.bonuses += kCounterBonus;
        ++fig_.bonuses;
    }
}

void SoakRun::OnCompareFlow(std::string_view from, std::string_view to) {
    CompareWatch& c = compare_;
    const int64_t stake = Vorn_Data::WinScore;
    auto expect = [&](const char* what) {
        if (c.disturbed || !c.expectAfter) return;
        if (stake != *c.expectAfter) {
            Fail(std::string("compare game: ") + what + " left a stake of " + Num(stake) + ", the turn's rule gives " +
                 Num(*c.expectAfter) + " (from " + Num(c.turnStake) + ")");
        }
        c.expectAfter.reset();
    };
    if (to == CompareFlow::Ini && from == "Nothing") {
        c.open = true;
    } else if (from == CompareFlow::Play && to == CompareFlow::Rolling) {
        c.turnStake = stake;
        c.expectAfter.reset();
        ++fig_.compareTurns;
    } else if (from == CompareFlow::Rolling) {
        if (to == CompareFlow::AddScore) {
            c.expectAfter = c.turnStake * 2;
        } else if (to == CompareFlow::SubScore) {
            const int64_t room = std::numeric_limits<int32_t>::max() - static_cast<int64_t>(Vorn_Data::JP_Score);
            c.expectAfter = c.turnStake - std::min(c.turnStake / 2, room);
        } else if (to == CompareFlow::CkLine) {
            c.expectAfter = 0;  // lost the turn
        }
    } else if (to == CompareFlow::CkLine) {
        expect("a counted turn");
        c.expectAfter.reset();
    } else if (from == CompareFlow::CkLine) {
        if (to == CompareFlow::AddScore2) {
            // The line prize plus the jackpot, as announced on the banner.
            if (view_.compare) c.expectAfter = stake + view_.compare->win;
        } else {
            expect("a settled turn");
        }
    } else if (from == CompareFlow::AddScore2 && to == CompareFlow::Ini) {
        expect("a jackpot line");
    }
}

// A reward flag after a frame: the SDK may have set it (its log lines say how
// often), and the screen on show should have paid it and cleared it. A reward
// the player earned that no screen pays is a coin lost.
void SoakRun::SettleRewardFlag(bool isA, bool nowSet, int granted, bool wipedByRequest, Screen atStart, Screen atEnd) {
    bool& pending = isA ? pendingA_ : pendingB_;
    std::string& grantedWhen = isA ? grantedWhenA_ : grantedWhenB_;
    if (granted > 0) {
        grantedWhen = "while the purpose was \"" + Ads::Ads_mode.Str() + "\" on the " + ScreenName(atEnd) +
                      " (flow \"" + Cs_PlayTamsel::Play_Pa + "\")";
    }
    const int total = (pending ? 1 : 0) + granted;
    if (total == 0) {
        pending = false;
        return;
    }
    int paid = 0;
    const char* lostHow = nullptr;
    if (!nowSet) {
        // The table pays while it stays on show; in the frame it leaves, the
        // new lobby is the one that pays.
        const Screen consumer = atStart == Screen::Table && atEnd == Screen::Table ? Screen::Table
                                : atEnd == Screen::Lobby                           ? Screen::Lobby
                                                                                   : Screen::None;
        const std::string_view purpose = Ads::Ads_mode.View();
        const bool pays = (consumer == Screen::Table && (purpose == "Coins" || purpose == "Double_Coins")) ||
                          (consumer == Screen::Lobby && purpose == "Coins");
        if (wipedByRequest) {
            lostHow = "its flag was cleared when network A took the next show request";
        } else if (pays) {
            PayReward(consumer);
            paid = 1;
        } else {
            lostHow = "its flag was cleared without a payment";
        }
    }
    const int unpaid = std::max(0, total - paid - (nowSet ? 1 : 0));
    if (unpaid > 0) {
        fig_.rewardsUnpaid += unpaid;
        Fail(std::string("a reward network ") + (isA ? "A" : "B") + " granted " + grantedWhen + " was never paid: " +
             (lostHow ? lostHow : "a second reward arrived before the first was paid") + "; purpose now \"" +
             Ads::Ads_mode.Str() + "\", " + ScreenName(atEnd) + ", flow \"" + Cs_PlayTamsel::Play_Pa + "\"");
    }
    pending = nowSet;
}

void SoakRun::PayReward(Screen consumer) {
    const std::string_view purpose = Ads::Ads_mode.View();
    if (purpose == "Coins") {
        ledger_.rewards += consumer == Screen::Table ? kTableReward : kLobbyReward;
        ++fig_.rewardsPaid;
        return;
    }
    // A doubling: it applies to a win that is still to be counted in.
    const TableFlow::Name s = Cs_PlayTamsel::Play_Pa;
    const bool winWaiting = s == TableFlow::Roll || s == TableFlow::ShowWin || s == TableFlow::DelayShowAds ||
                            s == TableFlow::WaitCompare || s == TableFlow::Compare || s == TableFlow::AddCoin;
    if (winWaiting && ledger_.pendingWin > 0) {
        ledger_.pendingWin *= 2;
        if (s == TableFlow::Compare) compare_.disturbed = true;
        ++fig_.doublings;
    } else {
        ++fig_.rewardsUnpaid;
        Fail("a doubling reward arrived with no win to double (flow \"" + s +
             "\"): the player watched an ad for nothing");
    }
}

void SoakRun::AfterFrame(Screen atStart, bool aShowAsked) {
    Refresh();
    const Screen atEnd = view_.screen;
    const int64_t nowA = grantedA_.load(), nowB = grantedB_.load();
    const int newA = static_cast<int>(nowA - seenA_), newB = static_cast<int>(nowB - seenB_);
    seenA_ = nowA;
    seenB_ = nowB;
    fig_.rewardsGranted += newA + newB;
    // Network A's controller runs before the screens and clears the reward
    // flag when it takes a new show request.
    SettleRewardFlag(true, AdNetAInfo::IsVideoShowed == "Show_Ok", newA, aShowAsked && pendingA_, atStart, atEnd);
    SettleRewardFlag(false, AdNetBInfo::Ads_Flow == "ShowAds_OK", newB, false, atStart, atEnd);
    Check("after a frame");
    if (atEnd != Screen::None) ++fig_.framesChecked;

    // Stuck states: the same screen and flow state for too long.
    static const std::string kNoFlow;
    const bool atTable = atEnd == Screen::Table;
    const std::string flow = atTable ? Cs_PlayTamsel::Play_Pa.Str() : kNoFlow;
    const std::string compareFlow = view_.compare ? view_.compare->PlayFlow_B.Str() : kNoFlow;
    if (atEnd == stuckScreen_ && flow == stuckFlow_ && compareFlow == stuckCompareFlow_) {
        stuckSeconds_ += dt_;
        if (stuckSeconds_ > kStuckSeconds) {
            std::string key = ScreenName(atEnd);
            if (atTable) key += ":" + stuckFlow_;
            if (view_.compare) key += ":" + stuckCompareFlow_;
            Fail("stuck: \"" + key + "\" held for more than " + Num(static_cast<int64_t>(kStuckSeconds)) + " s");
        }
    } else {
        stuckScreen_ = atEnd;
        stuckFlow_ = flow;
        stuckCompareFlow_ = compareFlow;
        stuckSeconds_ = 0;
    }
}

void SoakRun::AfterPress() {
    // A press between frames pays nothing; it may only wipe an unpaid flag.
    for (bool isA : {true, false}) {
        bool& pending = isA ? pendingA_ : pendingB_;
        const bool nowSet = isA ? AdNetAInfo::IsVideoShowed == "Show_Ok" : AdNetBInfo::Ads_Flow == "ShowAds_OK";
        if (pending && !nowSet) {
            ++fig_.rewardsUnpaid;
            Fail(std::string("a reward network ") + (isA ? "A" : "B") + " granted " +
                 (isA ? grantedWhenA_ : grantedWhenB_) + " was never paid: a press asked for a new ad over it");
        }
        pending = nowSet;
    }
    Refresh();
    Check("after a press");
}

void SoakRun::Check(const char* when) {
    if (!failure_.empty()) return;
    const Screen screen = view_.screen;
    if (screen == Screen::None) return;
    Cs_PlayTamsel* table = view_.table;
    const int64_t credit = Credit();
    const int64_t expected = ledger_.Expected();
    if (credit < 0) {
        Fail(std::string("negative credit ") + Num(credit) + " " + when);
        return;
    }
    if (table && Cs_PlayTamsel::Play_Pa == TableFlow::AddCoin) {
        const int64_t left = table->NeedAddScore;
        if (left < 0 || left > ledger_.pendingWin || credit + left != expected + ledger_.pendingWin) {
            Fail(std::string("during the count-up ") + when + ": credit " + Num(credit) + " + still to count " +
                 Num(left) + " should be " + Num(expected) + " + win " + Num(ledger_.pendingWin));
            return;
        }
    } else if (credit != expected) {
        Fail(std::string("credit ") + Num(credit) + " but the ledger says " + Num(expected) + " " + when);
        return;
    }
    // What a kill right now would leave: exactly what the player owns.
    if (const std::string broken = CoinInvariant::Check(committed_->Committed(), CoinInvariant::OwnedOnShow());
        !broken.empty()) {
        Fail(std::string("the store does not add up ") + when + ": " + broken);
        return;
    }
    const bool waitsForSpin = table && Cs_PlayTamsel::Play_Pa == TableFlow::Play;
    if (waitsForSpin || (screen == Screen::Lobby && !table)) {
        const std::string shown = Num(credit);
        if (store_->SavedValue() != shown) {
            Fail(std::string("stored credit \"") + store_->SavedValue().value_or("<absent>") + "\" but the " +
                 (waitsForSpin ? "table waits for a spin with " : "lobby shows ") + shown + " " + when);
        }
    }
}

// ---------------------------------------------------------------------------
// Playing

bool SoakRun::Press(Btn button) {
    // The topmost one the player can reach, as the engine's own search picks.
    const auto& found = buttons_[static_cast<size_t>(button)];
    Button* b = nullptr;
    for (auto it = found.rbegin(); it != found.rend() && !b; ++it) {
        if (UIInput::IsReachable(*it)) b = *it;
    }
    if (!b || !UIInput::Press(b)) return false;
    std::lock_guard lock(logMutex_);
    actions_.push_back(std::string("press ") + kButtonNames[static_cast<size_t>(button)] + " (" +
                       Cs_PlayTamsel::Play_Pa + ")");
    while (actions_.size() > kRecentActions) actions_.pop_front();
    return true;
}

void SoakRun::ActOnOverlay() {
    const AdOverlay o = AdSdkHost::Overlay();
    bool pressed = false;
    if (o.secondsLeft <= 0) {
        if (dice_.Chance(0.6)) pressed = AdSdkHost::PressClose();
    } else if (o.canSkip && dice_.Chance(0.03)) {
        pressed = AdSdkHost::PressSkip();
    } else if (dice_.Chance(0.004)) {
        pressed = AdSdkHost::PressClose();  // closed before the end
    }
    if (pressed) {
        std::lock_guard lock(logMutex_);
        actions_.push_back("overlay " + o.networkName + " " + o.kind +
                           (o.secondsLeft <= 0 ? " closed at the end" : " cut short"));
        while (actions_.size() > kRecentActions) actions_.pop_front();
    }
}

void SoakRun::ActInLobby(MyLobby* lobby) {
    if (lobby->MsgTip && lobby->MsgTip->activeInHierarchy()) {
        if (dice_.Chance(0.5)) Press(Btn::OK);
        return;
    }
    if (!dice_.Chance(0.5)) return;
    switch (dice_.Weighted({65, 15, 18, 2})) {
        case 0:
            Press(Btn::PlayVornFruit);
            break;
        case 1:
            Press(Btn::FreeCoins);
            break;
        case 2:
            Press(Btn::QUIT);
            break;
        default: {
            static const Btn kPages[] = {Btn::Policy, Btn::MoreGame, Btn::DownMurrow, Btn::DownPollik};
            Press(kPages[dice_.Below(4)]);
        }
    }
}

void SoakRun::ActAtTable(Cs_PlayTamsel* table) {
    if (!dice_.Chance(0.6)) return;
    // Now and then any button at all: presses outside their states must be ignored.
    if (dice_.Chance(0.01)) {
        static const Btn kAll[] = {Btn::Spin,     Btn::Stop,     Btn::BetAdd,   Btn::BetSub,    Btn::BetMax,
                                   Btn::AutoPlay, Btn::Compare,  Btn::AddSCore, Btn::FreeCoins, Btn::PayTable,
                                   Btn::GameQuit, Btn::SoundOff, Btn::GetCoins, Btn::Close};
        Press(kAll[dice_.Below(static_cast<int>(std::size(kAll)))]);
        return;
    }
    // A note can open under the compare game (a reward paid while it plays);
    // its buttons are then out of reach until the compare game closes.
    if (table->MsgTip && table->MsgTip->activeInHierarchy()) {
        if (Press(Btn::OK) || Press(dice_.Chance(0.75) ? Btn::GO : Btn::NO)) return;
    }
    if (table->cs_freecoins && table->cs_freecoins->gameObject()->activeInHierarchy()) {
        const int pick = dice_.Weighted({50, 30, 20});
        if (pick == 0 && Press(Btn::GetCoins)) return;
        if (pick == 1 && Press(Btn::Close)) return;
    }
    if (table->IsPayTableUI && dice_.Chance(0.5)) {
        Press(Btn::PayTable);
        return;
    }
    const TableFlow::Name s = Cs_PlayTamsel::Play_Pa;
    if (s == TableFlow::Play) {
        if (table->IsAutoPlay) {
            if (dice_.Chance(0.02)) Press(Btn::AutoPlay);
            return;
        }
        const bool broke = Vorn_Data::MyCoins < Vorn_Data::OneBet;
        const bool short_ = Vorn_Data::MyCoins < Vorn_Data::TotalBet;
        switch (broke    ? dice_.Weighted({20, 0, 0, 0, 0, 30, 40, 2, 2})
                : short_ ? dice_.Weighted({30, 0, 40, 0, 0, 10, 10, 2, 2})
                         : dice_.Weighted({55, 8, 8, 3, 6, 7, 4, 2, 2})) {
            case 0:
                // Refused (and asking for a video) when the credit is short.
                if (Press(Btn::Spin) && Cs_PlayTamsel::Play_Pa == TableFlow::Play) ++fig_.refusedSpins;
                break;
            case 1:
                Press(Btn::BetAdd);
                break;
            case 2:
                Press(Btn::BetSub);
                break;
            case 3:
                Press(Btn::BetMax);
                break;
            case 4:
                Press(Btn::AutoPlay);
                break;
            case 5:
                Press(Btn::FreeCoins);
                break;
            case 6:
                Press(Btn::GameQuit);
                break;
            case 7:
                Press(Btn::PayTable);
                break;
            default:
                Press(Btn::SoundOff);
                break;
        }
    } else if (s == TableFlow::Roll) {
        if (dice_.Chance(0.4)) Press(Btn::Stop);
    } else if (s == TableFlow::WaitCompare) {
        if (table->IsAutoPlay) return;
        Press(dice_.Weighted({55, 45}) == 0 ? Btn::AddSCore : Btn::Compare);
    } else if (s == TableFlow::Compare) {
        Cs_VornCompare* game = view_.compare;
        if (!game) return;
        if (game->PlayFlow_B == CompareFlow::Play) {
            static const Btn kPick[] = {Btn::Slt, Btn::Slt01, Btn::Slt02};
            if (dice_.Chance(0.3)) {
                Press(Btn::Exit);
            } else {
                Press(kPick[dice_.Below(3)]);
            }
        } else if (game->PlayFlow_B == CompareFlow::Over) {
            Press(Btn::Exit);
        } else if (dice_.Chance(0.02)) {
            Press(dice_.Chance(0.5) ? Btn::Exit : Btn::Slt01);  // refused mid-turn
        }
    }
}

void SoakRun::Act() {
    if (AdSdkHost::FullScreenShowing()) {
        ActOnOverlay();
        return;
    }
    // The app goes to the background and comes back (an app-open ad may follow).
    if (nextForegroundAt_ >= 0 && fig_.frames >= nextForegroundAt_) {
        AdSdkHost::SetAppForeground(true);
        nextForegroundAt_ = -1;
    } else if (nextForegroundAt_ < 0 && dice_.Chance(0.0004)) {
        AdSdkHost::SetAppForeground(false);
        nextForegroundAt_ = fig_.frames + 1 + dice_.Below(60);
        return;
    }
    if (dice_.Chance(0.0003)) {
        AdSdkHost::PressBanner();
        return;
    }
    if (view_.table) {
        ActAtTable(view_.table);
    } else if (view_.lobby) {
        ActInLobby(view_.lobby);
    }
}

// ---------------------------------------------------------------------------

void SoakRun::Fail(const std::string& what) {
    if (failure_.empty()) failure_ = what;
}

void SoakRun::Report() {
    std::lock_guard lock(logMutex_);
    std::fprintf(stderr, "soak: FAILED after %" PRId64 " spins (seed %" PRIu64 "): %s\n", fig_.spins, seed_,
                 failure_.c_str());
    std::fprintf(stderr,
                 "ledger since the last launch: start %" PRId64 " - bets %" PRId64 " + wins %" PRId64
                 " + bonuses %" PRId64 " + rewards %" PRId64 " = %" PRId64 "; win still to count %" PRId64 "\n",
                 ledger_.start, ledger_.bets, ledger_.wins, ledger_.bonuses, ledger_.rewards, ledger_.Expected(),
                 ledger_.pendingWin);
    std::fprintf(stderr,
                 "game: table credit %" PRId64 ", shared credit %" PRId64 ", win %" PRId64
                 ", bet %d, flow \"%s\", purpose \"%s\"\n",
                 Vorn_Data::MyCoins, GsData::MyCoins, Vorn_Data::WinScore, Vorn_Data::TotalBet,
                 Cs_PlayTamsel::Play_Pa.c_str(), Ads::Ads_mode.c_str());
    std::fprintf(stderr, "recent soak actions:\n");
    for (const auto& a : actions_) std::fprintf(stderr, "  %s\n", a.c_str());
    std::fprintf(stderr, "recent log:\n");
    for (const auto& l : recent_) std::fprintf(stderr, "  %s\n", l.c_str());
}

int SoakRun::Run() {
    if (opt_.soak < 1) {
        std::fprintf(stderr, "soak: the number of spins must be at least 1\n");
        return 2;
    }
    // The soak keeps the recent log itself and prints it on a failure; a log
    // file of millions of lines would only slow it down.
    Log::SetFile("");
    Log::SetSink([this](LogLevel level, std::string_view line) { OnLog(level, line); });
    Engine::Instance().Reset();

    bool ok = Launch();
    while (ok && failure_.empty() && fig_.spins < opt_.soak) {
        const Screen atStart = view_.screen;
        const bool aShowAsked = AdNetAInfo::IsVideoLoaded == "Show";
        loop_.Frame({}, dt_);
        ++fig_.frames;
        AfterFrame(atStart, aShowAsked);
        if (!failure_.empty()) break;

        if (Device::QuitRequested()) {
            EndProcess(true);
            ++fig_.relaunches;
            ok = Launch();
            continue;
        }
        // Now and then the process dies wherever it is.
        if (dice_.Chance(0.00002)) {
            // What the player owned on show (the credit, checked against the
            // ledger after every frame, and the win or stake not in it yet)
            // is what the store must hold for the next launch, to the coin.
            const int64_t owned = CoinInvariant::OwnedOnShow();
            const std::string flow = view_.table ? Cs_PlayTamsel::Play_Pa.Str() : ScreenName(view_.screen);
            EndProcess(false);
            ++fig_.kills;
            ++fig_.relaunches;
            int64_t stored = 0;
            if (!lastSaved_ || !ParseLong(*lastSaved_, stored)) {
                Fail("a kill in \"" + flow + "\" left no stored credit; the player owned " + Num(owned));
                break;
            }
            stored = SaturatingAdd(stored, lastOwed_);
            if (stored != owned) {
                Fail("a kill in \"" + flow + "\" left stored credit " + *lastSaved_ + " + owed " + Num(lastOwed_) +
                     ": " + Num(stored > owned ? stored - owned : owned - stored) +
                     (stored > owned ? " over" : " short of") + " the " + Num(owned) + " the player owned");
                break;
            }
            ok = Launch();
            continue;
        }
        if (fig_.spins >= nextReconfigureAt_) ConfigureAds(false);
        Act();
        AfterPress();
    }
    fig_.adsFailed = failedAds_.load();
    fig_.adsShown = shownAds_.load();
    if (launched_ && failure_.empty()) {
        EndProcess(true);
        // The last balance must be on disk.
        std::unique_ptr<SqlitePreferenceStore> reopened = SqlitePreferenceStore::Open(opt_.dataDir + "/prefs.sqlite");
        const std::optional<std::string> onDisk = reopened->HasKey("Vorn_Credit")
                                                      ? std::optional<std::string>(reopened->GetString("Vorn_Credit"))
                                                      : std::nullopt;
        if (onDisk != lastSaved_) {
            Fail("at the end the store holds \"" + onDisk.value_or("<absent>") + "\" but the last save committed \"" +
                 lastSaved_.value_or("<absent>") + "\"");
        }
    }
    Log::SetSink(nullptr);
    if (!failure_.empty()) {
        Report();
        if (launched_) EndProcess(false);
        return 1;
    }
    std::printf("soak: %" PRId64 " spins, %" PRId64 " relaunches (%" PRId64
                " of them kills, each leaving exactly what the player owned; %" PRId64 " owed wins added back: %" PRId64
                " coins), %" PRId64 " compare games (%" PRId64 " turns), %" PRId64 " rewards granted: %" PRId64
                " paid in coins, %" PRId64 " doublings, %" PRId64 " unpaid; %" PRId64 " counter bonuses, %" PRId64
                " ads shown, %" PRId64 " ad failures, %" PRId64 " ad settings; %" PRId64
                " launches nearly broke, %" PRId64 " refills, %" PRId64 " refused spins; %" PRId64 " frames, %" PRId64
                " of them checked against the store, seed %" PRIu64 ": every coin accounted for\n",
                fig_.spins, fig_.relaunches, fig_.kills, fig_.winsRecovered, fig_.coinsRecovered, fig_.compares,
                fig_.compareTurns, fig_.rewardsGranted, fig_.rewardsPaid, fig_.doublings, fig_.rewardsUnpaid,
                fig_.bonuses, fig_.adsShown, fig_.adsFailed, fig_.reconfigurations, fig_.lowCreditLaunches,
                fig_.refills, fig_.refusedSpins, fig_.frames, fig_.framesChecked, seed_);
    return 0;
}

}  // namespace

int RunSoak(const AppOptions& options) {
    uint64_t seed = options.seed;
    if (seed == 0) {
        std::random_device rd;
        seed = (static_cast<uint64_t>(rd()) << 32) ^ rd();
    }
    SoakRun run(options, seed);
    return run.Run();
}
