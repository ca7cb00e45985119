/*
 * Drives VideoAdHandler against the simulated SDK and checks which stored callbacks run, when the
 * handler listens to the SDK and when another video is requested. The fixture builds an engine
 * with a mediation handler and a video handler, and time passes only as the tests step frames. A
 * typical path is to settle until the video has loaded, show it, let it reward or close, and step
 * a frame before looking at the result. The callbacks are static members, so they are shared by
 * all tests in the process and have to be cleared between them.
 */
#include <gtest/gtest.h>

#include "ads/MediationHandler.h"
#include "ads/VideoAdHandler.h"

using namespace tl;

namespace {

class VideoAdHandlerTest : public ::testing::Test {
  protected:
    Engine engine;
    // Taken from the engine, so it must stay declared after it: members are initialised in
    // declaration order.
    AdSdk& sdk = AdSdk::of(engine);
    LogCapture log;
    MediationHandler* mediation = nullptr;
    VideoAdHandler* video = nullptr;

    // The stored lambdas capture locals of the test by reference. Left in the static members, they
    // would dangle and could be called by a later test.
    ~VideoAdHandlerTest() override {
        VideoAdHandler::callBack = nullptr;
        VideoAdHandler::failedCallback = nullptr;
        VideoAdHandler::startCallback = nullptr;
    }
    void SetUp() override {
        mediation = &engine.createObject("Mediation").addComponent<MediationHandler>([](MediationHandler& m) {
            m.Android_App_id = "app";
            m.Android_Banner_id = "unit-b";
            m.Android_Interstitial_id = "unit-i";
            m.Android_RewardVideo_id = "unit-v";
        });
        video = &engine.createObject("VideoAds").addComponent<VideoAdHandler>();
        // One frame is far shorter than a load, so a test starts with the first video still
        // loading and must settle before showing it.
        engine.frame(1.0f / 60.0f);
    }
    void advance(double seconds) {
        // Adding a half rounds to the nearest frame instead of truncating: 1.0 second gives 60.5,
        // cut to 60 frames.
        int n = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < n; ++i) engine.frame(1.0f / 60.0f);
    }
    // The extra 0.1 second is six frames, which carries the clock past the end of the load.
    void settle() { advance(AdSdk::kLoadSeconds + 0.1); }
};

}  // namespace

TEST_F(VideoAdHandlerTest, CreationSetsInstanceAndSurvivesSceneLoads) {
    EXPECT_EQ(VideoAdHandler::Instance.get(), video);
    EXPECT_EQ(video->object().scene(), &engine.persistentScene());
}

TEST_F(VideoAdHandlerTest, AvailableOnlyWhileTheHandlersVideoIsLoaded) {
    EXPECT_FALSE(video->IsRewardedVideoAvailable()) << "still loading";
    settle();
    EXPECT_TRUE(video->IsRewardedVideoAvailable());
    engine.destroy(mediation->object());
    engine.frame(1.0f / 60.0f);
    EXPECT_FALSE(video->IsRewardedVideoAvailable()) << "no mediation handler";
}

TEST_F(VideoAdHandlerTest, AWatchedVideoCallsBackOnceThenTheNextVideoLoads) {
    settle();
    int completed = 0;
    // Read after settling, so the first load is already counted and only the one that follows the
    // show makes the difference.
    int loads = sdk.loadCount();
    video->ShowRewardVideo([&] { ++completed; });
    EXPECT_EQ(sdk.currentAdvert().kind, AdKind::RewardBasedVideo);
    EXPECT_TRUE(video->listening());
    advance(AdSdk::kVideoSeconds + 0.1);  // the countdown rewards, then closes
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(VideoAdHandler::callBack) << "cleared after the call";
    EXPECT_FALSE(video->listening());
    EXPECT_EQ(log.count("VideAdhandler: -OnVideoCompleted"), 1);
    EXPECT_EQ(sdk.loadCount(), loads + 1) << "the closed video asks for the next";
    settle();
    EXPECT_TRUE(video->IsRewardedVideoAvailable());
}

TEST_F(VideoAdHandlerTest, AVideoClosedBeforeItsRewardCallsNothing) {
    settle();
    int completed = 0;
    video->ShowRewardVideo([&] { ++completed; });
    advance(1.0);
    ASSERT_TRUE(sdk.close());
    // Waits a whole video's length after the close, so a countdown that went on running would show
    // up as a late reward.
    advance(AdSdk::kVideoSeconds);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(video->listening());
    // Logged here too although no reward came, so the line marks the end of a show, not an earned
    // reward.
    EXPECT_EQ(log.count("VideAdhandler: -OnVideoCompleted"), 1);

    // The next show carries its own callback; the stale one is never called.
    settle();
    int second = 0;
    video->ShowRewardVideo([&] { ++second; });
    ASSERT_TRUE(sdk.reward());
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(VideoAdHandlerTest, WithNoVideoReadyItRequestsOneAndKeepsNoCallback) {
    settle();
    // Runs both overloads, the single callback and the three callbacks, through the same steps.
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant);
        sdk.setMode(AdsMode::Off);  // the loaded video is lost to a failed reload
        mediation->RequestRewardBasedVideo();
        engine.frame(1.0f / 60.0f);
        ASSERT_FALSE(video->IsRewardedVideoAvailable());
        sdk.setMode(AdsMode::Fill);
        // Read after the failed reload, so the one extra load below can only come from
        // ShowRewardVideo itself.
        const int loads = sdk.loadCount();
        int completed = 0;
        if (variant == 0)
            video->ShowRewardVideo([&] { ++completed; });
        else
            video->ShowRewardVideo([&] { ++completed; }, [] {}, [] {});
        EXPECT_EQ(sdk.loadCount(), loads + 1);
        EXPECT_FALSE(VideoAdHandler::callBack);
        EXPECT_FALSE(video->listening());
        EXPECT_EQ(sdk.currentAdvert().kind, AdKind::None);
        EXPECT_EQ(log.count("Reward based video ad is not ready yet"), 0)
            << "the handler is not asked to show";
        settle();
        EXPECT_TRUE(video->IsRewardedVideoAvailable());
        // The requested video has loaded by now but is not played on its own, and the earlier
        // request earns nothing from it.
        EXPECT_EQ(completed, 0);
    }
}

TEST_F(VideoAdHandlerTest, TheLatestRequestsCallbacksAreKept) {
    settle();
    bool started = false;
    video->ShowRewardVideo([] {}, [] {}, [&] { started = true; });
    EXPECT_TRUE(VideoAdHandler::failedCallback);
    // An assertion, because the next line calls the callback and it must not be empty.
    ASSERT_TRUE(VideoAdHandler::startCallback);
    VideoAdHandler::startCallback();
    EXPECT_TRUE(started);
    sdk.reward();
    engine.frame(1.0f / 60.0f);
    EXPECT_FALSE(VideoAdHandler::failedCallback);
    EXPECT_FALSE(VideoAdHandler::startCallback);
}

TEST_F(VideoAdHandlerTest, AShowTheSdkRefusedDoesNotAttachTwice) {
    settle();
    mediation->ShowInterstitial();
    ASSERT_EQ(sdk.currentAdvert().kind, AdKind::Interstitial);
    int completed = 0;
    RewardBasedVideoAd& v = sdk.rewardBasedVideo();
    // Compared with a baseline because the event may already have other handlers. If the refused
    // show and the later one each attached, the count would reach before + 2.
    const int before = v.OnAdRewarded.count();
    video->ShowRewardVideo([&] { ++completed; });  // refused: the interstitial covers the screen
    EXPECT_EQ(sdk.currentAdvert().kind, AdKind::Interstitial);
    sdk.close();
    settle();
    video->ShowRewardVideo([&] { ++completed; });
    EXPECT_EQ(v.OnAdRewarded.count(), before + 1);
    sdk.reward();
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(completed, 1);
}
