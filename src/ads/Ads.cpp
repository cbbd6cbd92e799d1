// Ads component: adds the network B agent beside itself at start.
#include "ads/Ads.h"

#include "ads/AdNetBAgent.h"
#include "platform/GameObject.h"

void Ads::Start() {
    MyAdNetB = gameObject()->AddComponent<AdNetBAgent>();
}

void Ads::OnDestroy() {
    // The agent goes with this object; leave no dangling reference behind.
    if (MyAdNetB && MyAdNetB->gameObject() == gameObject()) MyAdNetB = nullptr;
}

void Ads::Reset() {
    MyAdNetB = nullptr;
    Ads_mode.Reset();
}
