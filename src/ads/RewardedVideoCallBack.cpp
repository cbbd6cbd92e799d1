// Rewarded video callback holder.
#include "ads/RewardedVideoCallBack.h"

#include "ads/AdNetAController.h"

// Hooks a do-nothing handler onto the rewarded ad the controller holds at Start, if any; OnDestroy
// unhooks it by token. Ads loaded later are not hooked.
void RewardedVideoCallBack::Start() {
    AdNetAController* controller = AdNetAController::instance;
    if (!controller) return;
    std::shared_ptr<AdSdkA::RewardedAd> ad = controller->rewardedAd.load();
    if (!ad) return;
    ad_ = ad;
    token_ = ad->OnUserEarnedReward.Add(&RewardedVideoCallBack::HandleUserEarnedReward);
}

void RewardedVideoCallBack::OnDestroy() {
    // An ad already freed fails to lock and needs no unhooking.
    if (auto ad = ad_.lock()) ad->OnUserEarnedReward.Remove(token_);
    ad_.reset();
}

void RewardedVideoCallBack::HandleUserEarnedReward(const AdSdkA::Reward&) {}
