// Attaches an empty handler to network A's rewarded ad's reward event for as
// long as it lives. It pays nothing: rewards go through AdNetAInfo::IsVideoShowed.
#pragma once

#include <memory>

#include "platform/Component.h"
#include "platform/adsdk/AdSdkA.h"

class RewardedVideoCallBack : public Component {
protected:
    void Start() override;
    void OnDestroy() override;

private:
    static void HandleUserEarnedReward(const AdSdkA::Reward& reward);

    std::weak_ptr<AdSdkA::RewardedAd> ad_;
    AdSdk::EventToken token_ = 0;
};
