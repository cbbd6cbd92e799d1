// Builds the first scene: the start-up screen and the long-lived ad and music objects.
#include "content/FirstScene.h"

#include <algorithm>

#include "ads/AdNetAController.h"
#include "ads/AdNetAOpenAdController.h"
#include "ads/Ads.h"
#include "content/Build.h"
#include "content/Music.h"
#include "screens/Loading.h"
#include "util/TextGradient.h"

namespace {

using Build::At;
using Build::kCream;
using Build::kGold;

// Builds the first scene as two separate roots, one carrying the ad components and one the
// start-up screen. Each is put together between BeginBuild and EndBuild, so fields assigned after
// AddComponent are set by the time the components wake. The ad settings travel from
// FirstSceneSettings into the network A controller, and BuildFirstScene runs both builders once
// the music is set up.
void BuildStartUp(GameObject& root) {
    Build::AsScreen(root);
    Build::MakeImage(&root, "Img_Bg", "bg_loading", {0, 0}, {kLogicalWidth, kLogicalHeight});
    Build::MakeImage(&root, "Img_Logo", "logo_mark", At(320, 400), {256, 256});

    Text* title = Build::MakeText(&root, "Txt_Title", "Vorn Fruit", At(320, 170), {560, 110}, 72);
    title->bold = true;
    title->outlineWidth = 3;
    title->outlineColor = Build::Rgb(90, 20, 40);
    Build::AddGradient(title, {255, 236, 140, 255}, {232, 120, 24, 255});

    Text* load =
        Build::MakeText(&root, "Txt_Load", "Loading...", At(320, 725), {300, 50}, 30, Build::Rgb(255, 244, 214));
    // Hidden until the first blink shows it.
    load->gameObject()->SetActive(false);

    auto* loading = root.AddComponent<Loading>();
    loading->Txt_Load = load;
}

// Copies the network A values only; the network B ids in the settings are not passed on. Must run
// inside a build batch, since the controller is added before its fields are filled.
void BuildAdsObject(GameObject& obj, const FirstSceneSettings& s) {
    auto* a = obj.AddComponent<AdNetAController>();
    a->IsTestMode = s.IsTestMode;
    a->Android_ID = s.Android_ID;
    a->Ios_ID = s.Ios_ID;
    a->androidBanner = s.androidBanner;
    a->iosBanner = s.iosBanner;
    a->androidInterstitial = s.androidInterstitial;
    a->iosInterstitial = s.iosInterstitial;
    a->androidRewardedVideo = s.androidRewardedVideo;
    a->iosRewardedVideo = s.iosRewardedVideo;
    a->Rew_androidInterstitial = s.Rew_androidInterstitial;
    a->Rew_iosInterstitial = s.Rew_iosInterstitial;
    a->android_OpenAds = s.android_OpenAds;
    a->ios_OpenAds = s.ios_OpenAds;
    obj.AddComponent<AdNetAOpenAdController>();
    obj.AddComponent<Ads>();
}

}  // namespace

GameObject* BuildAdObject(const FirstSceneSettings& settings) {
    Engine& engine = Engine::Instance();
    // Built as one batch so every Awake sees its fields already set.
    engine.BeginBuild();
    GameObject* ads = engine.CreateObject(FirstScene::kAdsObjectName);
    BuildAdsObject(*ads, settings);
    engine.EndBuild();
    return ads;
}

GameObject* BuildStartUpScreen() {
    Engine& engine = Engine::Instance();
    engine.BeginBuild();
    GameObject* screen = engine.CreateObject(FirstScene::kScreenName);
    BuildStartUp(*screen);
    engine.EndBuild();
    return screen;
}

// The ad object's pointer is dropped here. A caller that needs it can call the two builders
// directly, ads first to keep the same component order.
GameObject* BuildFirstScene(const FirstSceneSettings& settings) {
    Music::Build();
    BuildAdObject(settings);
    return BuildStartUpScreen();
}
