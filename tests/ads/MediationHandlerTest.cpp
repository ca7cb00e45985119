/*
 * Runs the advert handler in an engine whose AdSdk the tests steer: a mode decides whether loads
 * fill or fail, and the tests click, reward and close adverts themselves. The usual path is to
 * build the handler, run its start frame, let the loads settle, call an operation, and compare the
 * lines logged since the last look with the SDK's own state. An advert's events are read after a
 * further frame, so the order of action, frame and check matters. The handler's Instance and
 * overlay text are static and outlive a single engine. The overlay tests press buttons through a
 * headless gui and read back what it drew.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/MediationHandler.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/ui/Gui.h"

using namespace tl;

namespace {

class MediationTest : public ::testing::Test {
  protected:
    // Has to stay first: the SDK and the preferences below are references obtained from it, and
    // members are initialised in the order they are declared.
    Engine engine;
    AdSdk& sdk = AdSdk::of(engine);
    Prefs& prefs = Prefs::of(engine);
    LogCapture log;

    // With `runStart` false the handler exists but its start has not run, so creation can be
    // examined apart from the SDK's initialisation and the first loads.
    MediationHandler& makeHandler(bool runStart = true) {
        SceneObject& obj = engine.createObject("Mediation");
        // The ids are set in the initialiser, before the handler's first frame, because start
        // already uses them to request adverts.
        MediationHandler& h = obj.addComponent<MediationHandler>([](MediationHandler& m) {
            m.Android_App_id = "app-test";
            m.Android_Banner_id = "unit-banner";
            m.Android_Interstitial_id = "unit-interstitial";
            m.Android_RewardVideo_id = "unit-video";
        });
        if (runStart) engine.frame(1.0f / 60.0f);
        return h;
    }
    void advance(double seconds) {
        // Adding a half before the cut rounds to the nearest frame, so a product that falls just
        // under a whole number in floating point does not lose one.
        int n = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < n; ++i) engine.frame(1.0f / 60.0f);
    }
    // The extra 0.1 s, six frames, leaves room for a load's answer to be delivered after its time
    // is up.
    void settle() { advance(AdSdk::kLoadSeconds + 0.1); }
    // The lines logged since the last call, for checking "this and nothing else".
    std::vector<std::string> take() {
        std::vector<std::string> out = log.lines();
        log.clear();
        return out;
    }
};

}  // namespace

TEST_F(MediationTest, FirstLaunchWritesSetVolumeAndBothVolumesLaterLaunchesKeepThem) {
    struct Case {
        const char* name;
        bool stored;
        float music, sound;
    } cases[] = {{"first launch", false, 1.0f, 1.0f}, {"later launch", true, 0.25f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine per case keeps the preferences written by the first launch from being
        // found by the second.
        Engine e;
        Prefs& p = Prefs::of(e);
        if (c.stored) {
            p.setInt("SetVolume", 1);
            p.setFloat("BGMVolume", 0.25f);
            p.setFloat("SoundVolume", 0.5f);
        }
        // No frame is run, so the preferences must be written on creation. The default of -1 in
        // the reads below tells a missing entry from a stored one.
        e.createObject("Mediation").addComponent<MediationHandler>();
        EXPECT_EQ(p.getInt("SetVolume", -1), 1);
        EXPECT_EQ(p.getFloat("BGMVolume", -1.0f), c.music);
        EXPECT_EQ(p.getFloat("SoundVolume", -1.0f), c.sound);
    }
}

TEST_F(MediationTest, CreationSetsInstanceAndSurvivesSceneLoads) {
    EXPECT_FALSE(MediationHandler::Instance);
    MediationHandler& h = makeHandler(false);
    EXPECT_EQ(MediationHandler::Instance.get(), &h);
    // The handler has moved its object to the persistent scene, which is how it outlasts a change
    // of scene.
    EXPECT_EQ(h.object().scene(), &engine.persistentScene());
    EXPECT_FALSE(sdk.initialized()) << "the SDK starts in start, not on creation";
}

TEST_F(MediationTest, StartInitialisesTheSdkAndLoadsAVideoAndAnInterstitial) {
    MediationHandler& h = makeHandler();
    EXPECT_TRUE(sdk.initialized());
    EXPECT_EQ(sdk.appId(), "app-test");
    // The video is the SDK's single shared object, unlike the interstitial, which the handler
    // replaces with a new one at every request.
    ASSERT_EQ(h.rewardBasedVideo, &sdk.rewardBasedVideo());
    EXPECT_EQ(sdk.rewardBasedVideo().adUnitId(), "unit-video");
    ASSERT_TRUE(h.interstitial);
    EXPECT_EQ(h.interstitial->adUnitId(), "unit-interstitial");
    EXPECT_EQ(sdk.loadCount(), 2);
    // Throws away what start logged, so the comparison below holds the two load events alone. They
    // come in the order of the requests, video first.
    take();
    settle();
    EXPECT_EQ(take(), (std::vector<std::string>{"HandleRewardBasedVideoLoaded event received",
                                                "HandleInterstitialLoaded event received"}));
}

TEST_F(MediationTest, AnEmptyIdInTheSceneDataIsLoggedOncePerField) {
    SceneObject& obj = engine.createObject("Ads");
    obj.addComponent<MediationHandler>([](MediationHandler& m) { m.Android_App_id = "app"; });
    engine.frame(1.0f / 60.0f);
    for (const char* f : {"Android_Banner_id", "Android_Interstitial_id", "Android_RewardVideo_id"})
        EXPECT_EQ(log.count(std::string("MediationHandler Ads: ") + f + " is empty"), 1) << f;
    EXPECT_EQ(log.count("Android_App_id is empty"), 0);
}

TEST_F(MediationTest, OnlyBottomInCapitalsSelectsTheBottom) {
    MediationHandler& h = makeHandler();
    struct Case {
        // The comparison is exact: other capitals, a trailing space or an empty text all fall back
        // to the top.
        const char* text;
        AdPosition at;
    } cases[] = {{"BOTTOM", AdPosition::Bottom}, {"bottom", AdPosition::Top}, {"Bottom", AdPosition::Top},
                 {"BOTTOM ", AdPosition::Top},   {"TOP", AdPosition::Top},    {"", AdPosition::Top}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        h.RequestBanner(c.text);
        ASSERT_TRUE(h.bannerView);
        EXPECT_EQ(h.bannerView->position(), c.at);
        EXPECT_EQ(h.bannerView->adUnitId(), "unit-banner");
        settle();
        ScreenBanner b = sdk.banner();
        ASSERT_TRUE(b.shown);
        EXPECT_EQ(b.position, c.at);
    }
    // Six cases, six loads: each request creates and loads a new banner, even where the position
    // has not changed.
    EXPECT_EQ(log.count("HandleAdLoaded event received"), 6);
}

TEST_F(MediationTest, RequestingABannerReplacesTheOldOne) {
    MediationHandler& h = makeHandler();
    h.RequestBanner("TOP");
    settle();
    // Keeps the first banner alive after the handler has let go of it, so it can still be asked
    // whether it was destroyed.
    std::shared_ptr<BannerView> first = h.bannerView;
    h.RequestBanner("BOTTOM");
    EXPECT_TRUE(first->destroyed());
    EXPECT_FALSE(sdk.banner().shown) << "the old one is gone before the new one has loaded";
    h.DestroyBanner();
    EXPECT_FALSE(h.bannerView);
    h.DestroyBanner();  // no banner: nothing happens
    // The second banner was destroyed while still loading. Waiting out its load time checks that
    // the late answer does not bring it onto the screen.
    settle();
    EXPECT_FALSE(sdk.banner().shown);
}

TEST_F(MediationTest, AThirdInterstitialLoadFailureIsLoggedAndNotRetried) {
    // Set before the handler is built, so the loads made by start already fail.
    sdk.setMode(AdsMode::NoFill);
    MediationHandler& h = makeHandler();
    advance(10.0);
    const std::string line = "HandleInterstitialFailedToLoad event received with message: No fill";
    EXPECT_EQ(log.count(line), 3);
    EXPECT_EQ(h.interstitialFailures(), 3);
    // The first two failures each start another load and the third does not, which gives three
    // interstitial loads besides the video's one.
    EXPECT_EQ(sdk.loadCount(), 1 + 3) << "one video, the interstitial and its two retries";
    EXPECT_EQ(log.count("HandleRewardBasedVideoFailedToLoad event received with message: No fill"), 1)
        << "the video is not retried";

    // The count is never reset: a later failure is not retried either.
    sdk.setMode(AdsMode::Fill);
    h.RequestInterstitial();
    settle();
    EXPECT_TRUE(h.interstitial->isLoaded());
    sdk.setMode(AdsMode::Off);
    h.RequestInterstitial();
    advance(5.0);
    EXPECT_EQ(h.interstitialFailures(), 4);
    // The four loads from before, one that filled and one that failed make six. A retry after the
    // fourth failure would have made it seven.
    EXPECT_EQ(sdk.loadCount(), 6);
}

TEST_F(MediationTest, FlakyFailuresAreRetriedAtOnce) {
    // The first load fills, the second fails and the third fills. The video takes the first
    // because start requests it before the interstitial.
    sdk.setMode(AdsMode::Flaky);
    MediationHandler& h = makeHandler();  // the video's load succeeds, the interstitial's fails
    settle();
    EXPECT_EQ(h.interstitialFailures(), 1);
    // The retry begins only when the failure arrives, so it needs a full load time of its own.
    settle();
    EXPECT_TRUE(h.interstitial->isLoaded()) << "the retry was the third load";
}

TEST_F(MediationTest, ShowingAnInterstitialRemovesTheBannerUntilAComponentAsksAgain) {
    MediationHandler& h = makeHandler();
    h.RequestBanner("BOTTOM");
    settle();
    ASSERT_TRUE(sdk.banner().shown);
    // Held so that the test can see, after closing, that the shown advert was destroyed and
    // another object took its place.
    std::shared_ptr<InterstitialAd> shown = h.interstitial;
    take();
    h.ShowInterstitial();
    EXPECT_FALSE(sdk.banner().shown);
    EXPECT_FALSE(h.bannerView);
    EXPECT_EQ(sdk.currentAdvert().kind, AdKind::Interstitial);
    engine.frame(1.0f / 60.0f);
    // An exact list, not a search: removing the banner must not log a line of its own.
    EXPECT_EQ(take(), std::vector<std::string>{"HandleInterstitialOpened event received"});

    ASSERT_TRUE(sdk.close());
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(take(), std::vector<std::string>{"HandleInterstitialClosed event received"});
    EXPECT_NE(h.interstitial, shown) << "closing requests a new interstitial";
    EXPECT_TRUE(shown->destroyed());
    settle();
    EXPECT_EQ(take(), std::vector<std::string>{"HandleInterstitialLoaded event received"});
    advance(5.0);
    EXPECT_FALSE(sdk.banner().shown) << "the banner is not brought back";

    h.RequestBanner("TOP");
    settle();
    EXPECT_TRUE(sdk.banner().shown);
}

TEST_F(MediationTest, ShowingWhatIsNotLoadedLogsTheNotReadyLineAndNothingElse) {
    // The loads of start have to fail and use up their retries within the next second. Filling is
    // then switched on for the banner alone, which leaves the interstitial and the video unloaded.
    sdk.setMode(AdsMode::Off);
    MediationHandler& h = makeHandler();
    advance(1.0);
    sdk.setMode(AdsMode::Fill);
    h.RequestBanner("TOP");
    settle();
    ASSERT_TRUE(sdk.banner().shown);
    int loads = sdk.loadCount();
    take();

    h.ShowInterstitial();
    EXPECT_EQ(take(), std::vector<std::string>{"Interstitial is not ready yet"});
    h.ShowRewardBasedVideo();
    EXPECT_EQ(take(), std::vector<std::string>{"Reward based video ad is not ready yet"});
    advance(1.0);
    EXPECT_TRUE(take().empty());
    EXPECT_TRUE(sdk.banner().shown) << "the banner stays";
    EXPECT_EQ(sdk.currentAdvert().kind, AdKind::None);
    EXPECT_EQ(sdk.loadCount(), loads) << "nothing is requested";
}

TEST_F(MediationTest, ShowingBeforeStartIsNotReadyEither) {
    MediationHandler& h = makeHandler(false);
    // Start has requested nothing yet, so both calls must cope with having no loaded advert and
    // answer with their lines.
    h.ShowInterstitial();
    h.ShowRewardBasedVideo();
    EXPECT_EQ(take(), (std::vector<std::string>{"Interstitial is not ready yet",
                                                "Reward based video ad is not ready yet"}));
}

TEST_F(MediationTest, TheRewardedVideoLogsEachEventAndIsNotReloadedAfterItCloses) {
    MediationHandler& h = makeHandler();
    h.RequestBanner("TOP");
    settle();
    int loads = sdk.loadCount();
    take();
    h.ShowRewardBasedVideo();
    EXPECT_FALSE(sdk.banner().shown) << "a video show removes the banner too";
    engine.frame(1.0f / 60.0f);
    sdk.clickAdvert();
    // Granting the reward also ends the video, which is why the Closed line follows the Rewarded
    // one without a call to close.
    ASSERT_TRUE(sdk.reward());
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(take(), (std::vector<std::string>{"HandleRewardBasedVideoOpened event received",
                                                "HandleRewardBasedVideoStarted event received",
                                                "HandleRewardBasedVideoLeftApplication event received",
                                                "HandleRewardBasedVideoRewarded event received for 1 Reward",
                                                "HandleRewardBasedVideoClosed event received"}));
    advance(1.0);
    // An interstitial requests its successor on closing, the video does not: it stays unloaded
    // until someone asks for it.
    EXPECT_EQ(sdk.loadCount(), loads);
    EXPECT_FALSE(sdk.rewardBasedVideo().isLoaded());
}

TEST_F(MediationTest, BannerAndInterstitialEventsLogTheirLines) {
    MediationHandler& h = makeHandler();
    h.RequestBanner("TOP");
    settle();
    take();
    ASSERT_TRUE(sdk.clickBanner());
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(take(), (std::vector<std::string>{"HandleAdOpened event received",
                                                "HandleAdLeftApplication event received",
                                                "HandleAdClosed event received"}));
    h.ShowInterstitial();
    engine.frame(1.0f / 60.0f);
    sdk.clickAdvert();
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(take(), (std::vector<std::string>{"HandleInterstitialOpened event received",
                                                "HandleInterstitialLeftApplication event received"}));
    sdk.close();
    // Switched after the interstitial has been closed, so the request under test is the banner's.
    // The count below covers its own message, which differs from the interstitial's.
    sdk.setMode(AdsMode::NoFill);
    h.RequestBanner("BOTTOM");
    settle();
    EXPECT_EQ(log.count("HandleFailedToReceiveAd event received with message: No fill"), 1);
}

TEST_F(MediationTest, TheHandlerIsTheLoadingScreensInterstitialSource) {
    using Velmora::LoadingScreen::Impl::MediationSeam;
    // Nothing is registered before a handler exists, and the last line of the test expects the
    // same after the handler is gone.
    EXPECT_EQ(MediationSeam::currentSource(), nullptr);
    MediationHandler& h = makeHandler();
    ASSERT_EQ(MediationSeam::currentSource(), &h);
    settle();
    MediationSeam::currentSource()->ShowInterstitial();
    EXPECT_EQ(sdk.currentAdvert().kind, AdKind::Interstitial);
    sdk.close();
    settle();
    engine.destroy(h.object());
    // The destruction is checked after a frame, once it has taken effect and the handler has
    // cleared both static references.
    engine.frame(1.0f / 60.0f);
    EXPECT_FALSE(MediationHandler::Instance);
    EXPECT_EQ(MediationSeam::currentSource(), nullptr);
}

TEST_F(MediationTest, AGoneHandlerIsNotCalledByTheSharedVideo) {
    MediationHandler& h = makeHandler();
    // Destroyed right after start, while its two loads are still on their way.
    engine.destroy(h.object());
    engine.frame(1.0f / 60.0f);
    // The shared video outlives the handler, so a listener left on it would call into a destroyed
    // object when the load is answered.
    EXPECT_EQ(sdk.rewardBasedVideo().OnAdLoaded.count(), 0) << "its listeners were detached";
    take();
    settle();
    EXPECT_TRUE(take().empty()) << "its adverts' answers reach nobody";
}

TEST_F(MediationTest, TheFrameTimeIsSmoothedFromZero) {
    MediationHandler& h = makeHandler(false);
    EXPECT_EQ(h.smoothedFrameTime(), 0.0f);
    engine.frame(1.0f / 60.0f);
    // Each frame moves the smoothed time a tenth of the way to the real one: from 0 the first step
    // gives 0.1 / 60 s, which reads as 600 fps.
    EXPECT_FLOAT_EQ(h.smoothedFrameTime(), 0.1f / 60.0f);
    EXPECT_EQ(MediationHandler::fpsText(h.smoothedFrameTime()), "600 fps") << "about ten times the real rate";
    // After 120 more frames the remaining gap is 0.9 to the power of 121, about three millionths,
    // so the text has settled at the real rate.
    advance(2.0);
    EXPECT_EQ(MediationHandler::fpsText(h.smoothedFrameTime()), "60 fps");
}

TEST(MediationTexts, FrameRateAndAmountTexts) {
    struct Fps {
        float dt;
        const char* text;
    } fps[] = {{1.0f / 60.0f, "60 fps"},
               {2.0f, "1 fps"},
               {0.4f, "2 fps"},
               {1.0f / 59.6f, "60 fps"},
               {0.0f, "\u221e fps"}};
    // The rate is rounded: 2 s per frame is exactly 0.5 fps and gives 1. The float nearest 0.4 is
    // a little larger than 0.4, so its rate falls just under 2.5 and gives 2. A frame time of 0
    // shows the infinity sign.
    for (const Fps& c : fps) EXPECT_EQ(MediationHandler::fpsText(c.dt), c.text) << c.dt;
    struct Amount {
        double v;
        const char* text;
    } amounts[] = {{1.0, "1"}, {2.5, "2.5"}, {0.1, "0.1"}, {10.0, "10"}, {-3.0, "-3"}};
    // Whole amounts appear without a decimal point and fractions without padding, so a reward of
    // 1.0 reads "1 Reward" in the log.
    for (const Amount& c : amounts) EXPECT_EQ(MediationHandler::amountText(c.v), c.text) << c.v;
}

TEST_F(MediationTest, OutputMessageSetsTheOverlayText) {
    MediationHandler::OutputMessage("hello");
    EXPECT_EQ(MediationHandler::outputMessageText(), "hello");
    // The text is static, so it is emptied again to keep it out of the overlay of later tests.
    MediationHandler::OutputMessage("");
}

TEST_F(MediationTest, BannerActivateSwitchesTheBannerAtSceneStart) {
    makeHandler();
    struct Case {
        bool show;
        BannerPosition position;
        bool shown;
        AdPosition at;
    } cases[] = {{true, BannerPosition::Bottom, true, AdPosition::Bottom},
                 {true, BannerPosition::Top, true, AdPosition::Top},
                 {false, BannerPosition::Bottom, false, AdPosition::Bottom}};
    // The order of the cases matters: the last one has to remove the banner that the second left
    // on the screen.
    for (const Case& c : cases) {
        engine.createObject("banner").addComponent<BannerActivate>([&](BannerActivate& b) {
            b.AdShow = c.show;
            b.position = c.position;
        });
        engine.frame(1.0f / 60.0f);
        settle();
        ScreenBanner b = sdk.banner();
        EXPECT_EQ(b.shown, c.shown);
        // The position is compared only while a banner is shown.
        if (c.shown) {
            EXPECT_EQ(b.position, c.at);
        }
    }
}

TEST_F(MediationTest, BannerActivateWithoutAHandlerDoesNothing) {
    engine.createObject("banner").addComponent<BannerActivate>();
    engine.frame(1.0f / 60.0f);
    settle();
    EXPECT_FALSE(sdk.banner().shown);
    EXPECT_EQ(sdk.loadCount(), 0);
    // A missing handler is passed over in silence here, whereas ShowInAds reports it with an error
    // line.
    EXPECT_EQ(log.count("error:"), 0);
}

TEST_F(MediationTest, ShowInAdsAsksForTheInterstitial) {
    ShowInAds& alone = engine.createObject("button").addComponent<ShowInAds>();
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(ShowInAds::instance.get(), &alone);
    take();
    // Called through its name, the way scene data refers to it, so the test also covers the method
    // being registered.
    EXPECT_TRUE(callMethod(alone, "showAd"));
    EXPECT_EQ(take(),
              std::vector<std::string>{"error: ShowInAds.showAd: missing reference to MediationHandler"})
        << "a scene without a handler gets one clear line";

    makeHandler();
    take();
    alone.showAd();
    // Only the start frame has run, so the interstitial is still loading. The call reaches the
    // handler and gets its usual answer.
    EXPECT_EQ(take(), std::vector<std::string>{"Interstitial is not ready yet"});
    settle();
    alone.showAd();
    EXPECT_EQ(sdk.currentAdvert().kind, AdKind::Interstitial);
}

TEST(MediationReflection, SceneDataNamesTheFieldsAndMethods) {
    const ClassInfoBase& info = MediationHandler::staticClassInfo();
    for (const char* f : {"ShowTestSuite", "Android_App_id", "Android_Banner_id", "Android_Interstitial_id",
                          "Android_RewardVideo_id"})
        EXPECT_NE(info.field(f), nullptr) << f;
    EXPECT_NE(info.method("DestroyBanner"), nullptr);
    EXPECT_EQ(info.method("RequestBanner")->param, ParamKind::String);
    const FieldInfo* pos =
        static_cast<const ClassInfoBase&>(BannerActivate::staticClassInfo()).field("position");
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ((*pos->type->enumValues())[1], (std::pair<std::string, int>{"Bottom", 1}));
}

// ---- the debug overlay ----

namespace {

class MediationOverlayTest : public MediationTest {
  protected:
    HeadlessGui* gui = nullptr;
    void SetUp() override {
        // An odd window, so every size is truncated or scaled visibly.
        Screen::of(engine).setWindowSize(1280.0f, 721.0f);
        gui = GuiSystem::of(engine).headless();
        // Stops the set-up if the engine has no headless gui, as the tests below use the pointer
        // unchecked.
        ASSERT_NE(gui, nullptr);
    }
    void press(const std::string& text) {
        // The press is queued and takes effect in the next frame, when the overlay draws its
        // buttons, so whether it matched is known only after that frame. The names are given with
        // a space although the labels are drawn with a line break.
        gui->pressButton(text);
        engine.frame(1.0f / 60.0f);
        ASSERT_TRUE(gui->lastPressMatched()) << text;
    }
};

}  // namespace

TEST_F(MediationOverlayTest, DrawsTheFrameRateTheButtonsAndTheMessageAtTheirRectangles) {
    makeHandler();
    MediationHandler::OutputMessage("status text");
    engine.frame(1.0f / 60.0f);
    const float W = 1280.0f, H = 721.0f;
    // The expected drawing in order, as fractions of the window. The left column starts at 0.05 of
    // the height and steps down by 0.175. The right one begins at 0.4, level with the
    // interstitial's request.
    struct Want {
        bool isButton;
        GuiRect r;
        std::string text;
        int fontSize;
    } want[] = {
        {false, {0, 0, W, H}, "", 43},  // the frame rate: trunc(721 x 0.06) = 43
        {true, {0.1f * W, 0.05f * H, 0.35f * W, 0.15f * H}, "Request\nBanner", 44},  // trunc(1280 x 0.035)
        {true, {0.1f * W, 0.225f * H, 0.35f * W, 0.15f * H}, "Destroy\nBanner", 44},
        {true, {0.1f * W, 0.4f * H, 0.35f * W, 0.15f * H}, "Request\nInterstitial", 44},
        {true, {0.1f * W, 0.575f * H, 0.35f * W, 0.15f * H}, "Show\nInterstitial", 44},
        {true, {0.1f * W, 0.75f * H, 0.35f * W, 0.15f * H}, "Destroy\nInterstitial", 44},
        {true, {0.55f * W, 0.4f * H, 0.35f * W, 0.15f * H}, "Request\nRewarded Video", 44},
        {true, {0.55f * W, 0.575f * H, 0.35f * W, 0.15f * H}, "Show\nRewarded Video", 44},
        {false, {0.55f * W, 0.925f * H, 0.35f * W, 0.05f * H}, "status text", 0},
    };
    const auto& drawn = gui->lastPass();
    // Must stop the test on a mismatch, since the loop below indexes `want` by the number of items
    // drawn.
    ASSERT_EQ(drawn.size(), std::size(want));
    for (size_t i = 0; i < drawn.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(drawn[i].isButton, want[i].isButton);
        EXPECT_FLOAT_EQ(drawn[i].rect.x, want[i].r.x);
        EXPECT_FLOAT_EQ(drawn[i].rect.y, want[i].r.y);
        EXPECT_FLOAT_EQ(drawn[i].rect.w, want[i].r.w);
        EXPECT_FLOAT_EQ(drawn[i].rect.h, want[i].r.h);
        EXPECT_EQ(drawn[i].style.fontSize, want[i].fontSize);
        // The first item is the frame rate, whose text depends on the frames run so far, so it is
        // left out here and checked on its own below.
        if (i > 0) {
            EXPECT_EQ(drawn[i].text, want[i].text);
        }
    }
    EXPECT_EQ(drawn[0].style.align, TextAlign::LowerRight);
    EXPECT_EQ(drawn[0].style.color, glm::vec4(0.0f, 0.0f, 0.5f, 1.0f));
    // Two frames of 1/60 s smoothed from 0: 1 / (0.19 / 60) = 316 fps.
    EXPECT_EQ(drawn[0].text, "316 fps");
    MediationHandler::OutputMessage("");
}

TEST_F(MediationOverlayTest, EachButtonRunsItsOperation) {
    MediationHandler& h = makeHandler();
    settle();
    take();

    press("Request Banner");
    ASSERT_TRUE(h.bannerView);
    EXPECT_EQ(h.bannerView->position(), AdPosition::Bottom);
    settle();
    EXPECT_TRUE(sdk.banner().shown);
    press("Destroy Banner");
    EXPECT_FALSE(sdk.banner().shown);

    std::shared_ptr<InterstitialAd> before = h.interstitial;
    press("Request Interstitial");
    // A request replaces the loaded interstitial with a new object even though the old one was
    // never shown.
    EXPECT_NE(h.interstitial, before);
    press("Destroy Interstitial");
    EXPECT_FALSE(h.interstitial);
    take();
    press("Show Interstitial");
    EXPECT_EQ(take(), std::vector<std::string>{"Interstitial is not ready yet"});
    press("Request Interstitial");
    settle();
    press("Show Interstitial");
    EXPECT_EQ(sdk.currentAdvert().kind, AdKind::Interstitial);
    sdk.close();
    settle();

    sdk.setMode(AdsMode::Off);
    h.RequestRewardBasedVideo();  // the loaded video is lost to a failed reload
    // The frame runs while the mode is still Off, so the reload fails before filling is switched
    // back on.
    engine.frame(1.0f / 60.0f);
    sdk.setMode(AdsMode::Fill);
    take();
    press("Show Rewarded Video");
    EXPECT_EQ(take(), std::vector<std::string>{"Reward based video ad is not ready yet"});
    // Taken after the failed reload, so the button's own request is the one load added.
    const int loads = sdk.loadCount();
    press("Request Rewarded Video");
    EXPECT_EQ(sdk.loadCount(), loads + 1);
    settle();
    press("Show Rewarded Video");
    EXPECT_EQ(sdk.currentAdvert().kind, AdKind::RewardBasedVideo);
}

TEST_F(MediationOverlayTest, SwitchedOffItDrawsNothing) {
    MediationHandler& h = makeHandler();
    h.ShowTestSuite = false;
    engine.frame(1.0f / 60.0f);
    EXPECT_TRUE(gui->lastPass().empty());
    // The gui did make a pass, so the empty list comes from the switch and not from a frame that
    // never drew.
    EXPECT_GE(gui->passCount(), 1);
}
