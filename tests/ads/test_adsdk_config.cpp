// The simulated networks' settings text: what each key sets, how per-kind
// overrides combine with the defaults, and the messages for bad input.
#include <gtest/gtest.h>

#include "platform/adsdk/AdSdkHost.h"
#include "platform/adsdk/AdSimConfig.h"

namespace {

// Parses settings texts into an AdNetworkSim and reads them back through Kind(), which lays one
// kind's overrides over the defaults field by field. The first two tests call ParseAdNetworkSim on
// a local object, once for accepted texts and once for refused ones. The last goes through
// AdSdkHost, whose settings are shared by the whole process, so it resets them before and after. A
// text is applied as a whole or not at all, and that holds for command-line flags too.
struct ParseCase {
    AdNetwork network;
    const char* text;
    const char* kind;  // the kind or placement whose resolved settings are checked
    AdFill fill;
    // Compared only when fill is Probability; in the other rows the 1.0 is not checked.
    double fillProbability;
    double latency;
    double show;
    // Empty stands for skip=never, a show that cannot be skipped; otherwise the seconds before
    // skipping, 3 by default.
    std::optional<double> skip;
    AdShowEnd end;
    // Belongs to the network as a whole, so it is read from sim rather than from the resolved
    // kind, and a prefixed form such as interstitial.init is refused.
    AdInit init;
};

TEST(AdSimConfig, KeysAndPerKindOverridesResolveAsWritten) {
    // The row with the empty text pins the built-in defaults that the other rows rely on. The
    // rewardedinterstitial row shows that spaces around keys, values and commas are ignored and
    // that an empty item between two commas is skipped.
    const ParseCase cases[] = {
        {AdNetwork::A, "", "interstitial", AdFill::Always, 1.0, 1.0, 5.0, 3.0, AdShowEnd::Completed, AdInit::Ok},
        {AdNetwork::A, "fill=0.25,latency=2,show=7.5,skip=never,end=player,init=fail", "rewarded", AdFill::Probability,
         0.25, 2.0, 7.5, std::nullopt, AdShowEnd::Player, AdInit::Fail},
        // An override applies to its kind only; the others keep the defaults.
        {AdNetwork::A, "fill=never,interstitial.fill=always,interstitial.end=failed", "interstitial", AdFill::Always,
         1.0, 1.0, 5.0, 3.0, AdShowEnd::Failed, AdInit::Ok},
        {AdNetwork::A, "fill=never,interstitial.fill=always", "banner", AdFill::Never, 1.0, 1.0, 5.0, 3.0,
         AdShowEnd::Completed, AdInit::Ok},
        // A default given after an override still leaves the override in force.
        {AdNetwork::A, "appopen.latency=0,latency=4", "appopen", AdFill::Always, 1.0, 0.0, 5.0, 3.0,
         AdShowEnd::Completed, AdInit::Ok},
        {AdNetwork::A, " rewardedinterstitial.fill = empty , , init=never ", "rewardedinterstitial", AdFill::Empty, 1.0,
         1.0, 5.0, 3.0, AdShowEnd::Completed, AdInit::Never},
        // Network B's prefixes are placement ids.
        {AdNetwork::B, "rewardedVideo.end=skipped,video.fill=never", "rewardedVideo", AdFill::Always, 1.0, 1.0, 5.0,
         3.0, AdShowEnd::Skipped, AdInit::Ok},
        {AdNetwork::B, "rewardedVideo.end=skipped,video.fill=never", "video", AdFill::Never, 1.0, 1.0, 5.0, 3.0,
         AdShowEnd::Completed, AdInit::Ok},
        {AdNetwork::B, "end=unknown,show=0,skip=0.5", "anything", AdFill::Always, 1.0, 1.0, 0.0, 0.5,
         AdShowEnd::Unknown, AdInit::Ok},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        AdNetworkSim sim;
        std::string error;
        ASSERT_TRUE(ParseAdNetworkSim(c.network, c.text, sim, &error)) << error;
        // A name that no setting mentions, such as "anything", resolves to the defaults alone. For
        // "appopen.latency=0,latency=4", asking for appopen gives 0, while another kind would get
        // 4.
        const AdKindSim k = sim.Kind(c.kind);
        EXPECT_EQ(k.fill, c.fill);
        if (c.fill == AdFill::Probability) {
            EXPECT_DOUBLE_EQ(k.fillProbability, c.fillProbability);
        }
        EXPECT_DOUBLE_EQ(k.latency, c.latency);
        EXPECT_DOUBLE_EQ(k.show, c.show);
        EXPECT_EQ(k.skip, c.skip);
        EXPECT_EQ(k.end, c.end) << ToString(k.end);
        EXPECT_EQ(sim.init, c.init);
    }
}

TEST(AdSimConfig, BadTextIsRefusedWithAMessageAndChangesNothing) {
    struct Bad {
        AdNetwork network;
        const char* text;
        // Only a fragment of the message is matched, so the wording around it can change without
        // breaking the row.
        const char* messagePart;
    };
    const Bad cases[] = {
        {AdNetwork::A, "fill=1.5", "probability from 0 to 1"},
        {AdNetwork::A, "fill=often", "fill must be"},
        {AdNetwork::A, "latency=-1", "latency must be seconds"},
        {AdNetwork::A, "show=abc", "show must be seconds"},
        {AdNetwork::A, "latency=nan", "latency must be seconds"},
        {AdNetwork::A, "skip=soon", "skip must be seconds or never"},
        {AdNetwork::A, "end=exploded", "end must be completed"},
        {AdNetwork::A, "init=maybe", "init must be ok, fail or never"},
        {AdNetwork::A, "seed=-3", "seed must be"},
        {AdNetwork::A, "fill", "is not key=value"},
        {AdNetwork::A, "fill=", "has no value"},
        {AdNetwork::A, "colour=red", "unknown key 'colour'"},
        {AdNetwork::A, "video.fill=never", "unknown ad kind 'video'"},
        {AdNetwork::A, "interstitial.init=fail", "unknown key 'init'"},
        {AdNetwork::B, "bad id!.fill=never", "is not a placement id"},
        // A good key before a bad one is not applied either.
        {AdNetwork::B, "fill=never,show=x", "show must be seconds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        AdNetworkSim sim;
        // 9 differs from the built-in latency of 1, so a parser that reset the object before
        // failing would be caught as well as one that applied part of the text.
        sim.defaults.latency = 9;
        std::string error;
        EXPECT_FALSE(ParseAdNetworkSim(c.network, c.text, sim, &error));
        EXPECT_NE(error.find(c.messagePart), std::string::npos) << error;
        // rfind with position 0 can match only at the start, so this checks that the message
        // begins with the flag of the network being parsed.
        EXPECT_EQ(error.rfind(c.network == AdNetwork::A ? "--ads-a: " : "--ads-b: ", 0), 0u) << error;
        EXPECT_DOUBLE_EQ(sim.defaults.latency, 9.0);
        // Matters most for "fill=never,show=x": the first key is valid, yet fill must still be
        // Always once the second is refused.
        EXPECT_EQ(sim.defaults.fill, AdFill::Always);
    }
}

TEST(AdSimConfig, CommandLineFlagsReachTheRightNetwork) {
    // The host's settings outlive a single test, so values left by another one would otherwise mix
    // with the flags applied here.
    AdSdkHost::Reset();
    std::string error;
    EXPECT_TRUE(AdSdkHost::IsFlag("--ads-a=fill=never"));
    // The network letter is part of the flag's name, so the same text behind "--ads=" is not
    // recognised.
    EXPECT_FALSE(AdSdkHost::IsFlag("--ads=fill=never"));
    // Only the first '=' ends the flag's name; the rest, "fill=never", is the settings text and
    // holds an '=' of its own.
    ASSERT_TRUE(AdSdkHost::ApplyFlag("--ads-a=fill=never", &error)) << error;
    ASSERT_TRUE(AdSdkHost::ApplyFlag("--ads-b=init=fail,video.latency=3", &error)) << error;
    // Flags add up: a second flag changes only what it names.
    ASSERT_TRUE(AdSdkHost::ApplyFlag("--ads-a=latency=0.5", &error)) << error;
    EXPECT_EQ(AdSdkHost::Config(AdNetwork::A).defaults.fill, AdFill::Never);
    EXPECT_DOUBLE_EQ(AdSdkHost::Config(AdNetwork::A).defaults.latency, 0.5);
    EXPECT_EQ(AdSdkHost::Config(AdNetwork::A).init, AdInit::Ok);
    EXPECT_EQ(AdSdkHost::Config(AdNetwork::B).init, AdInit::Fail);
    EXPECT_DOUBLE_EQ(AdSdkHost::Config(AdNetwork::B).Kind("video").latency, 3.0);
    EXPECT_FALSE(AdSdkHost::ApplyFlag("--ads-b=end=later", &error));
    // The refused value leaves end at its default, and the failure is reported by the return
    // value, so earlier flags for the network stay in force.
    EXPECT_EQ(AdSdkHost::Config(AdNetwork::B).defaults.end, AdShowEnd::Completed);
    // A flag that belongs to neither network is refused rather than ignored, so a caller with
    // mixed arguments can ask IsFlag first.
    EXPECT_FALSE(AdSdkHost::ApplyFlag("--fullscreen", &error));
    AdSdkHost::Reset();
    // fill was Never until the Reset above, so this shows that it restores the defaults.
    EXPECT_EQ(AdSdkHost::Config(AdNetwork::A).defaults.fill, AdFill::Always);
}

}  // namespace
