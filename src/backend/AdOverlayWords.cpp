// The simulated ads' screen texts in both languages.
#include "backend/AdOverlayWords.h"

#include "platform/Device.h"

namespace AdOverlayWords {
namespace {

// Chooses between the two wordings each time a text is asked for, by way of Chinese(), which reads
// the device language on every call. The fixed texts hand both wordings to Pick, while Network
// tests the language itself because it rewrites part of a name. Nothing is cached, so the calls
// may come in any order.
std::string Pick(const char* zh, const char* en) {
    return Chinese() ? zh : en;
}

}  // namespace

bool Chinese() {
    const SystemLanguage lang = Device::Language();
    return lang == SystemLanguage::Chinese || lang == SystemLanguage::ChineseTraditional;
}

std::string Network(const std::string& networkName) {
    const std::string prefix = "Network ";
    // Only a name that starts with the prefix is translated: "Network A" becomes "廣告網路 A", and
    // other names pass through unchanged.
    if (!Chinese() || networkName.rfind(prefix, 0) != 0) return networkName;
    return "廣告網路 " + networkName.substr(prefix.size());
}

std::string Kind(AdNetwork network, const std::string& kind) {
    if (network == AdNetwork::B) return Pick("影片廣告", "Video ad");
    if (kind == "Interstitial") return Pick("插頁廣告", "Interstitial");
    if (kind == "Rewarded") return Pick("獎勵廣告", "Rewarded");
    if (kind == "Rewarded interstitial") return Pick("獎勵插頁廣告", "Rewarded interstitial");
    if (kind == "App open") return Pick("開啟畫面廣告", "App open");
    if (kind == "Banner") return Pick("橫幅廣告", "Banner");
    // A kind not listed above still gets a general label rather than an empty line.
    return Pick("廣告", "Ad");
}

std::string AdBadge() {
    return Pick("廣告", "Ad");
}
std::string TestBanner(const std::string& networkName) {
    // The second part brings its own leading space, giving "Network A test banner".
    return Network(networkName) + Pick(" 測試橫幅", " test banner");
}
std::string AdvertiserPage() {
    return Pick("廣告主的網頁", "The advertiser's page");
}
std::string SecondsLeft() {
    return Pick("秒後結束", "seconds left");
}
std::string RewardEarned() {
    return Pick("已獲得獎勵", "Reward earned");
}
std::string AdFinished() {
    return Pick("廣告結束", "Ad finished");
}
std::string SkipAd() {
    return Pick("略過廣告", "Skip ad");
}
std::string TapToClose() {
    return Pick("按 X 關閉", "Tap X to close");
}

}  // namespace AdOverlayWords
