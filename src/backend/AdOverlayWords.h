// The words on the simulated ads' screens, in the device's language: a real
// ad SDK localises its own screens by the device, not by the game's choice.
#pragma once

#include <string>

#include "platform/adsdk/AdSimConfig.h"

namespace AdOverlayWords {

// Traditional Chinese when the device reads Chinese or Traditional Chinese
// (the game's own rule), English otherwise.
bool Chinese();

// A network's name ("Network A") as the card and the banner show it.
std::string Network(const std::string& networkName);
// A full-screen ad's kind as the card names it; network B's kind is its
// placement id, which only the id line shows.
std::string Kind(AdNetwork network, const std::string& kind);
std::string AdBadge();
std::string TestBanner(const std::string& networkName);
std::string AdvertiserPage();
std::string SecondsLeft();
std::string RewardEarned();
std::string AdFinished();
std::string SkipAd();
std::string TapToClose();

}  // namespace AdOverlayWords
