// Interning of ad flag values.
#include "ads/AdFlag.h"

#include <mutex>
#include <set>

namespace {

// Every value the ad flags of this game take.
constexpr const char* kKnown[] = {
    "",
    "Yes",
    "Show",
    "Opened",
    "Closed",
    "Failed",
    "Show_Ok",
    "Load",
    "Hide",
    "Destory",
    "Close",
    "nothing",
    "Video_ShowAds",
    "ShowRewardAds",
    "Video_ShowAds_OK",
    "Video_ShowAds_Skipped",
    "ShowAds_OK",
    "Coins",
    "Double_Coins",
};

}  // namespace

const char* AdFlag::Intern(std::string_view value) {
    for (const char* k : kKnown) {
        if (value == k) return k;
    }
    // Leaked on purpose: flags may point into it until the very end of the run.
    static std::mutex* mutex = new std::mutex;
    static auto* pool = new std::set<std::string, std::less<>>;
    std::lock_guard lock(*mutex);
    auto it = pool->find(value);
    if (it == pool->end()) it = pool->emplace(value).first;
    return it->c_str();
}
