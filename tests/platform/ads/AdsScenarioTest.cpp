/*
 * Runs short scripts of advert commands and checks their exit code, 0 for success and 1 for
 * failure, and the message they print. The scripts and the C++ code act on the same engine, so an
 * advert loaded or shown by a test is the one a script line sees. The wait command moves that
 * engine on, which is what lets a load finish.
 */
#include <gtest/gtest.h>

#include "platform/ads/Ads.h"
#include "platform/ads/AdsScenario.h"
#include "platform/scenario/ScenarioRunner.h"

using namespace tl;

namespace {

struct AdsScenario : ::testing::Test {
    // Has to stay the first member: the SDK reference and the runner are both made from it, and
    // members are built in order of declaration.
    Engine engine;
    AdSdk& sdk = AdSdk::of(engine);
    ScenarioRunner runner{engine};
    AdsScenario() { registerAdSdkScenarioCommands(runner); }

    // Runs a script; returns its exit code and keeps what it printed.
    int run(const std::string& text, std::string* out = nullptr) {
        testing::internal::CaptureStdout();
        int code = runner.runText(text);
        // Only one capture can be active at a time, so the text is fetched even when the caller
        // does not want it.
        std::string printed = testing::internal::GetCapturedStdout();
        if (out) *out = printed;
        return code;
    }
};

}  // namespace

TEST_F(AdsScenario, RewardAndCloseFinishTheAdvertOnScreenAndDeliverItsEvents) {
    RewardBasedVideoAd& v = sdk.rewardBasedVideo();
    int rewarded = 0, closed = 0;
    v.OnAdRewarded.add([&](const Reward&) { ++rewarded; });
    v.OnAdClosed.add([&] { ++closed; });
    v.loadAd(AdRequest{}, "unit-v");
    // Half a second is enough for the load to answer. A loaded video is not on screen until it is
    // shown, hence the expected "none".
    ASSERT_EQ(run("wait 0.5\nexpect ad none\n"), 0);
    ASSERT_TRUE(v.show());
    EXPECT_EQ(run("expect ad video\nad reward\nexpect ad none\n"), 0);
    EXPECT_EQ(rewarded, 1) << "delivered before the next line";
    EXPECT_EQ(closed, 1);

    auto inter = sdk.createInterstitial("unit-i");
    inter->loadAd(AdRequest{});
    ASSERT_EQ(run("wait 0.5"), 0);
    ASSERT_TRUE(inter->show());
    std::string out;
    // Rewarding the wrong kind of advert fails and leaves it where it was; the next script still
    // finds the interstitial and closes it.
    EXPECT_EQ(run("ad reward", &out), 1);
    EXPECT_NE(out.find("no rewarded video on screen (on screen: interstitial)"), std::string::npos) << out;
    EXPECT_EQ(run("expect ad interstitial\nad click\nad close\nexpect ad none\n"), 0);
}

// No advert is loaded in any of these cases. The messages tell a badly written line, which prints
// the usage, from a well-formed one that did not find what it asked for; both exit with 1.
TEST_F(AdsScenario, FailuresNameWhatWasFound) {
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"ad close", "no advert on screen"},
        {"ad reward", "no rewarded video on screen (on screen: none)"},
        {"ad click", "no advert on screen"},
        {"ad click banner", "no banner on screen"},
        {"ad", "usage: ad close"},
        {"ad dance", "usage: ad close"},
        {"expect ad video", "found none"},
        {"expect ad banner top", "found banner none"},
        {"expect ad banner left", "usage: expect ad"},
        {"expect ad", "usage: expect ad"},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(run(c.line, &out), 1) << c.line;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.line << " printed: " << out;
    }
}

TEST_F(AdsScenario, ExpectAdBannerReadsThePosition) {
    auto b = sdk.createBanner("unit-b", AdSize::FullWidth, AdPosition::Bottom);
    b->loadAd(AdRequest{});
    // The first line runs before the load has answered, so it still finds no banner. After the
    // wait the same banner is found at the bottom.
    EXPECT_EQ(run("expect ad banner none\nwait 0.5\nexpect ad banner bottom\nad click banner\n"), 0);
    std::string out;
    EXPECT_EQ(run("expect ad banner top", &out), 1);
    EXPECT_NE(out.find("found banner bottom"), std::string::npos) << out;
}
