// The names the game's screens share: template resource paths and the flow
// states of the slot table and the compare game. Only the constants below
// exist, so a misspelt name is a compile error rather than a silent no-op.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace paths {
inline constexpr const char* kTable = "tamsel/Prefabs/Tasmel_UI";
inline constexpr const char* kTableEn = "tamsel/Prefabs/Tasmel_UI_En";
inline constexpr const char* kBigWin02 = "Tamsel/Prefabs/BigWin02";
inline constexpr const char* kBigWin03 = "Tamsel/Prefabs/BigWin03";
inline constexpr const char* kCoinFlyB10 = "Tamsel/Prefabs/Jp_CoinFly_B10";
inline constexpr const char* kCoinFlyB50 = "Tamsel/Prefabs/Jp_CoinFly_B50";
inline constexpr const char* kCoinFlyBAll = "Tamsel/Prefabs/Jp_CoinFly_BAll";
inline constexpr const char* kCompare = "Tamsel/Prefabs/CompareUI01";
inline constexpr const char* kLobby = "Prefabs/MyLobby";
}  // namespace paths

// A state name of one state machine (Machine); only Machine can make one.
template <class Machine>
class FlowName {
public:
    constexpr const char* c_str() const { return name_; }
    std::string Str() const { return name_; }

    friend constexpr bool operator==(FlowName a, FlowName b) { return std::string_view(a.name_) == b.name_; }
    // Against a name read back from a log line; a bare literal stays refused.
    friend bool operator==(FlowName a, std::string_view s) { return s == a.name_; }
    friend bool operator==(FlowName, const char*) = delete;
    friend std::string operator+(const std::string& s, FlowName f) { return s + f.name_; }
    friend std::string operator+(const char* s, FlowName f) { return std::string(s) + f.name_; }
    friend std::string operator+(FlowName f, const char* s) { return std::string(f.name_) + s; }
    friend std::ostream& operator<<(std::ostream& os, FlowName f) { return os << f.name_; }

private:
    friend Machine;
    constexpr explicit FlowName(const char* name) : name_(name) {}
    const char* name_;
};

// The slot table's play flow.
struct TableFlow {
    using Name = FlowName<TableFlow>;
    static constexpr Name None{""};  // before the first table starts
    static constexpr Name Init{"PA_Init"};
    static constexpr Name Play{"PA_Play"};
    static constexpr Name Roll{"PA_Roll"};
    static constexpr Name ShowWin{"PA_ShowWin"};
    static constexpr Name DelayShowAds{"Pa_DelayShowAds"};
    static constexpr Name WaitCompare{"PA_WaitCompare"};
    static constexpr Name Compare{"PA_Compare"};
    static constexpr Name AddCoin{"PA_AddCoin"};
    static constexpr Name Ads_cnt02{"PA_Ads_cnt02"};
    static constexpr Name WaitAD{"PA_WaitAD"};
    static constexpr Name Ads_cnt{"PA_Ads_cnt"};
    static constexpr Name Ads_cnt01{"Pa_Ads_cnt01"};
    static constexpr Name GoLobby{"PA_GoLobby"};
    static constexpr Name GoLobby01{"PA_GoLobby01"};
    static constexpr Name ExitGame{"ExitGame"};
};

// The compare game's flow.
struct CompareFlow {
    using Name = FlowName<CompareFlow>;
    static constexpr Name Nothing{"Nothing"};  // before the screen starts
    static constexpr Name Ini{"PB_Ini"};
    static constexpr Name Play{"PB_Play"};
    static constexpr Name Rolling{"PB_Rolling"};
    static constexpr Name AddScore{"PB_AddScore"};
    static constexpr Name SubScore{"PB_SubScore"};
    static constexpr Name CkLine{"PB_CkLine"};
    static constexpr Name Over{"PB_Over"};
    static constexpr Name AddScore2{"PB_AddScore2"};
};
