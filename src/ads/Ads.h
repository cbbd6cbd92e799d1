// The Ads component of the first scene: holds the network B agent it adds
// before its first frame, and the purpose of the latest rewarded-ad request.
#pragma once

#include "ads/AdFlag.h"
#include "platform/Component.h"

class AdNetBAgent;

class Ads : public Component {
public:
    static inline AdNetBAgent* MyAdNetB = nullptr;
    static inline AdFlag Ads_mode{""};

    static void Reset();

protected:
    void Start() override;
    void OnDestroy() override;
};
