/*
 * Pins down how the simulated advert SDK loads, shows and ends interstitials, rewarded videos and
 * banners. Tests push the engine forward in fixed frames and write events down as words, so one
 * comparison covers which events came, how often and in what order. Calls such as show, close and
 * click change the state at once but only queue their events. A test therefore has to run a frame
 * before the journal shows them.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ads/Ads.h"
#include "platform/core/Core.h"

using namespace tl;

namespace {

// Records every event of an advert as a word ("loaded", "failed:<message>", ...).
struct Journal {
    std::vector<std::string> lines;
    // The listeners hold a pointer to this journal, so it must stay at the same address for as
    // long as the advert can still raise events.
    void watch(Advert& a) {
        a.OnAdLoaded.add([this] { lines.push_back("loaded"); });
        a.OnAdFailedToLoad.add([this](const std::string& m) { lines.push_back("failed:" + m); });
        a.OnAdOpening.add([this] { lines.push_back("opening"); });
        a.OnAdClosed.add([this] { lines.push_back("closed"); });
        a.OnAdLeavingApplication.add([this] { lines.push_back("left"); });
    }
    void watch(RewardBasedVideoAd& v) {
        // The cast selects the overload for the common events. Without it this function would call
        // itself without end.
        watch(static_cast<Advert&>(v));
        v.OnAdStarted.add([this] { lines.push_back("started"); });
        v.OnAdRewarded.add([this](const Reward& r) {
            // The amount is cut to a whole number, so a reward of type "x" and amount 2.0 is
            // written as "rewarded:x:2".
            lines.push_back("rewarded:" + r.type + ":" + std::to_string(static_cast<int>(r.amount)));
        });
    }
};

class AdSdkTest : public ::testing::Test {
  protected:
    Engine engine;
    AdSdk& sdk = AdSdk::of(engine);
    Journal journal;

    // Advances real time by about `seconds` in frames of 1/60 s.
    void advance(double seconds) {
        // Adding a half before the cut rounds to the nearest frame: 0.1 seconds gives 6.5 and so 6
        // frames. Without it, a product that lands just below a whole number would lose a frame.
        int n = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < n; ++i) engine.frame(1.0f / 60.0f);
    }
    // Hands the advert back through the parameter because ASSERT_TRUE may only be used in a
    // function returning void.
    void loadedInterstitial(std::shared_ptr<InterstitialAd>& ad) {
        ad = sdk.createInterstitial("unit-i");
        ad->loadAd(AdRequest{});
        // The extra 0.05 seconds is about three frames, enough to be past the load time whatever
        // the rounding does.
        advance(AdSdk::kLoadSeconds + 0.05);
        ASSERT_TRUE(ad->isLoaded());
    }
    RewardBasedVideoAd& loadedVideo() {
        RewardBasedVideoAd& v = sdk.rewardBasedVideo();
        v.loadAd(AdRequest{}, "unit-v");
        advance(AdSdk::kLoadSeconds + 0.05);
        EXPECT_TRUE(v.isLoaded());
        return v;
    }
};

}  // namespace

TEST(AdsMode, ParsesOnlyTheFourLowerCaseNames) {
    struct Case {
        const char* text;
        bool ok;
        AdsMode mode;
    } cases[] = {{"fill", true, AdsMode::Fill},     {"nofill", true, AdsMode::NoFill},
                 {"flaky", true, AdsMode::Flaky},   {"off", true, AdsMode::Off},
                 {"FILL", false, AdsMode::Fill},    {"", false, AdsMode::Fill},
                 {"no fill", false, AdsMode::Fill}, {"fill ", false, AdsMode::Fill}};
    for (const Case& c : cases) {
        // Starts from a value that the refused rows do not name, so that a failed parse which
        // still wrote its result would be noticed.
        AdsMode m = AdsMode::Flaky;
        EXPECT_EQ(parseAdsMode(c.text, m), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(m, c.mode) << c.text;
            EXPECT_STREQ(adsModeName(m), c.text);
        } else {
            EXPECT_EQ(m, AdsMode::Flaky) << "unchanged on failure: " << c.text;
        }
    }
}

// Each row says what a mode answers and whether the answer comes with the first frame. Off needs
// no load time, while Fill and NoFill answer only once it has passed. Whatever the mode, nothing
// is called back during the load call itself.
TEST_F(AdSdkTest, EachModeAnswersEveryKindOfLoadAsDocumented) {
    struct Case {
        AdsMode mode;
        bool answeredAtOnce;
        std::string answer;
    } cases[] = {
        {AdsMode::Fill, false, "loaded"},
        {AdsMode::NoFill, false, "failed:" + std::string(AdSdk::kNoFillMessage)},
        {AdsMode::Off, true, "failed:" + std::string(AdSdk::kOffMessage)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(adsModeName(c.mode));
        sdk.setMode(c.mode);
        Journal jb, ji, jv;
        auto banner = sdk.createBanner("unit-b", AdSize::FullWidth, AdPosition::Top);
        auto inter = sdk.createInterstitial("unit-i");
        RewardBasedVideoAd& video = sdk.rewardBasedVideo();
        jb.watch(*banner);
        ji.watch(*inter);
        // The video belongs to the SDK and outlives this round, unlike the journal. Its two
        // listeners are therefore added one by one and their ids kept, so they can be removed
        // below before the journal goes away.
        Journal* jvp = &jv;
        int vid = video.OnAdLoaded.add([jvp] { jvp->lines.push_back("loaded"); });
        int vfail =
            video.OnAdFailedToLoad.add([jvp](const std::string& m) { jvp->lines.push_back("failed:" + m); });
        banner->loadAd(AdRequest{});
        inter->loadAd(AdRequest{});
        video.loadAd(AdRequest{}, "unit-v");
        EXPECT_TRUE(jb.lines.empty()) << "never called back from inside the load";
        engine.frame(1.0f / 60.0f);
        if (c.answeredAtOnce) {
            EXPECT_EQ(jb.lines, std::vector<std::string>{c.answer});
        } else {
            EXPECT_TRUE(jb.lines.empty());
            EXPECT_TRUE(inter->isLoading());
            advance(AdSdk::kLoadSeconds);
        }
        // Comparing with a list of one word also shows that no load was answered twice.
        for (Journal* j : {&jb, &ji, &jv}) EXPECT_EQ(j->lines, std::vector<std::string>{c.answer});
        EXPECT_EQ(inter->isLoaded(), c.answer == "loaded");
        EXPECT_EQ(video.isLoaded(), c.answer == "loaded");
        EXPECT_EQ(sdk.banner().shown, c.answer == "loaded");
        EXPECT_FALSE(inter->isLoading());
        // Takes the banner away, so that a failing mode in the next round is not mistaken for one
        // that shows a banner.
        banner->destroy();
        video.OnAdLoaded.remove(vid);
        video.OnAdFailedToLoad.remove(vfail);
        video.loadAd(AdRequest{}, "unit-v");  // leave it in the mode's state for the next case
        advance(AdSdk::kLoadSeconds + 0.05);
    }
}

// The alternation is counted in the SDK and not in each advert: four separate interstitials, each
// loaded once, give loaded, failed, loaded, failed.
TEST_F(AdSdkTest, FlakyFailsEveryOtherLoadAcrossAllKinds) {
    sdk.setMode(AdsMode::Flaky);
    std::vector<std::shared_ptr<InterstitialAd>> ads;
    // Created at its full size, because the listeners keep the address of their journal and a
    // growing vector would move them.
    std::vector<Journal> journals(4);
    for (int i = 0; i < 4; ++i) {
        ads.push_back(sdk.createInterstitial("unit-" + std::to_string(i)));
        journals[i].watch(*ads.back());
        ads.back()->loadAd(AdRequest{});
    }
    advance(AdSdk::kLoadSeconds + 0.05);
    const std::string fail = "failed:" + std::string(AdSdk::kNoFillMessage);
    EXPECT_EQ(journals[0].lines, std::vector<std::string>{"loaded"});
    EXPECT_EQ(journals[1].lines, std::vector<std::string>{fail});
    EXPECT_EQ(journals[2].lines, std::vector<std::string>{"loaded"});
    EXPECT_EQ(journals[3].lines, std::vector<std::string>{fail});
}

// A missing id is reported through the failure event with its own message, like any other failed
// load, and not by an exception or from inside loadAd.
TEST_F(AdSdkTest, ALoadWithAnEmptyAdUnitIdFailsWithAMessage) {
    auto ad = sdk.createInterstitial("");
    journal.watch(*ad);
    ad->loadAd(AdRequest{});
    advance(AdSdk::kLoadSeconds + 0.05);
    EXPECT_EQ(journal.lines, std::vector<std::string>{"failed:" + std::string(AdSdk::kEmptyUnitMessage)});
    EXPECT_FALSE(ad->isLoaded());
}

TEST_F(AdSdkTest, ALoadWhileOneIsPendingIsIgnored) {
    auto ad = sdk.createInterstitial("unit-i");
    journal.watch(*ad);
    ad->loadAd(AdRequest{});
    advance(0.1);
    ad->loadAd(AdRequest{});
    // Counted from the second call, this is long enough for a repeated load to have answered as
    // well. One "loaded" and a load count of 1 show that the second call neither queued another
    // load nor counted as one.
    advance(AdSdk::kLoadSeconds + 0.2);
    EXPECT_EQ(journal.lines, std::vector<std::string>{"loaded"});
    EXPECT_EQ(sdk.loadCount(), 1);
}

TEST_F(AdSdkTest, LoadsRunOnRealTimeSoAPausedGameStillGetsAdverts) {
    // A time scale of zero stops game time, which is still 0.0 at the end, but the loads go by the
    // real length of the frames.
    engine.time().timeScale = 0.0f;
    auto ad = sdk.createInterstitial("unit-i");
    ad->loadAd(AdRequest{});
    advance(AdSdk::kLoadSeconds + 0.05);
    EXPECT_TRUE(ad->isLoaded());
    EXPECT_EQ(engine.time().time, 0.0);
}

namespace {
// Loads an interstitial in start (mode off answers at once) and notes in update whether the
// answer had already arrived: events are delivered between start and update.
class EarlyLoader : public Component {
    TL_COMPONENT(EarlyLoader);

  public:
    std::shared_ptr<InterstitialAd> ad;
    bool failed = false;
    bool failedBeforeFirstUpdate = false;
    int updates = 0;
    void start() override {
        ad = AdSdk::of(engine()).createInterstitial("unit");
        ad->OnAdFailedToLoad.add([this](const std::string&) { failed = true; });
        ad->loadAd(AdRequest{});
        // An answer given during loadAd would already have set the flag here. The test looks for
        // "error:" in the log to notice this fault.
        if (failed) throw std::logic_error("called back inside loadAd");
    }
    void update() override {
        // The counter is compared before it is raised, so only the first update takes the note and
        // later ones cannot overwrite it.
        if (updates++ == 0) failedBeforeFirstUpdate = failed;
    }
};
void EarlyLoader::describe(ClassInfo<EarlyLoader>&) {}
}  // namespace

TEST_F(AdSdkTest, EventsReachTheGameAfterStartAndBeforeUpdate) {
    // This mode is needed because its answer is ready without any load time, so start, delivery
    // and the first update can all fall within one frame.
    sdk.setMode(AdsMode::Off);
    LogCapture capture;
    auto& c = engine.createObject("loader").addComponent<EarlyLoader>();
    engine.frame(1.0f / 60.0f);
    EXPECT_FALSE(capture.contains("error:"));
    EXPECT_TRUE(c.failedBeforeFirstUpdate);
}

TEST_F(AdSdkTest, AnInterstitialShowsOnceWithItsCloseButtonAfterADelay) {
    std::shared_ptr<InterstitialAd> ad;
    loadedInterstitial(ad);
    // Watching begins after the load, which keeps "loaded" out of the journal.
    journal.watch(*ad);
    EXPECT_EQ(sdk.currentAdvert().kind, AdKind::None);
    EXPECT_FALSE(sdk.close()) << "nothing to close yet";

    ASSERT_TRUE(ad->show());
    EXPECT_TRUE(journal.lines.empty()) << "opening is queued, not called from show";
    EXPECT_FALSE(ad->isLoaded()) << "a shown interstitial must be loaded again";
    EXPECT_TRUE(sdk.coversScreen());
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(journal.lines, std::vector<std::string>{"opening"});

    ScreenAdvert s = sdk.currentAdvert();
    EXPECT_EQ(s.kind, AdKind::Interstitial);
    EXPECT_EQ(s.adUnitId, "unit-i");
    EXPECT_FALSE(s.closeButtonVisible);
    EXPECT_EQ(s.countdownLeft, 0.0);
    // Together with the single frame above, the advert has now been on screen for the button delay
    // plus 1/60 second, which is the value checked below.
    advance(AdSdk::kCloseButtonSeconds);
    s = sdk.currentAdvert();
    EXPECT_TRUE(s.closeButtonVisible);
    EXPECT_LE(AdSdk::kCloseButtonSeconds, 5.0);
    EXPECT_NEAR(s.secondsShown, AdSdk::kCloseButtonSeconds + 1.0 / 60.0, 0.02);
    advance(30.0);
    EXPECT_EQ(sdk.currentAdvert().kind, AdKind::Interstitial) << "an interstitial waits for its close button";

    EXPECT_FALSE(sdk.reward()) << "an interstitial gives no reward";
    EXPECT_TRUE(sdk.clickAdvert());
    // The screen is free as soon as close returns, but the "closed" event waits for the next
    // frame.
    EXPECT_TRUE(sdk.close());
    EXPECT_FALSE(sdk.coversScreen());
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"opening", "left", "closed"}));
    EXPECT_FALSE(ad->show()) << "not loaded any more";
}

TEST_F(AdSdkTest, ShowingWhatIsNotLoadedDoesNothing) {
    auto ad = sdk.createInterstitial("unit-i");
    journal.watch(*ad);
    EXPECT_FALSE(ad->show());
    ad->loadAd(AdRequest{});
    EXPECT_FALSE(ad->show()) << "still loading";
    RewardBasedVideoAd& v = sdk.rewardBasedVideo();
    EXPECT_FALSE(v.show());
    // An event queued by one of the refused calls would be delivered in this frame, so the empty
    // journal means that none was queued.
    engine.frame(1.0f / 60.0f);
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_EQ(sdk.currentAdvert().kind, AdKind::None);
}

// Interstitials and videos share one place on the screen. A refusal does not use up the load, so
// the video can still be shown once the interstitial is closed.
TEST_F(AdSdkTest, OnlyOneFullScreenAdvertAtATime) {
    std::shared_ptr<InterstitialAd> ad;
    loadedInterstitial(ad);
    RewardBasedVideoAd& v = loadedVideo();
    ASSERT_TRUE(ad->show());
    EXPECT_FALSE(v.show());
    EXPECT_TRUE(v.isLoaded()) << "the refused video stays loaded";
    EXPECT_EQ(sdk.currentAdvert().kind, AdKind::Interstitial);
}

TEST_F(AdSdkTest, AVideoCountsDownThenRewardsAndCloses) {
    RewardBasedVideoAd& v = loadedVideo();
    journal.watch(v);
    ASSERT_TRUE(v.show());
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"opening", "started"}));
    ScreenAdvert s = sdk.currentAdvert();
    EXPECT_EQ(s.kind, AdKind::RewardBasedVideo);
    EXPECT_EQ(s.adUnitId, "unit-v");
    // One frame has passed, so the countdown is 1/60 second short of the full length. The
    // tolerance of 0.02 is a little more than one frame.
    EXPECT_NEAR(s.countdownLeft, AdSdk::kVideoSeconds - 1.0 / 60.0, 0.02);
    advance(1.0);
    EXPECT_NEAR(sdk.currentAdvert().countdownLeft, AdSdk::kVideoSeconds - 1.0 - 1.0 / 60.0, 0.02);
    // A second has already gone by, so this runs well past the end. The video gives its reward and
    // closes without any call from the test, in that order.
    advance(AdSdk::kVideoSeconds);
    EXPECT_EQ(sdk.currentAdvert().kind, AdKind::None);
    const Reward r = AdSdk::testReward();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{
                                 "opening", "started",
                                 "rewarded:" + r.type + ":" + std::to_string(int(r.amount)), "closed"}));
    EXPECT_FALSE(r.type.empty());
    EXPECT_GT(r.amount, 0.0);
}

// Ending a video through reward gives the reward and closes it, while closing it early brings only
// the closed event. Both must also stop the countdown from paying out later.
TEST_F(AdSdkTest, FinishingTheVideoOnScreen) {
    struct Case {
        const char* name;
        bool useReward;
        std::vector<std::string> after;
    } cases[] = {
        {"reward", true, {"rewarded", "closed"}},
        {"close before the end", false, {"closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RewardBasedVideoAd& v = loadedVideo();
        std::vector<std::string> seen;
        int a = v.OnAdRewarded.add([&](const Reward&) { seen.push_back("rewarded"); });
        int b = v.OnAdClosed.add([&] { seen.push_back("closed"); });
        ASSERT_TRUE(v.show());
        advance(1.0);
        EXPECT_TRUE(c.useReward ? sdk.reward() : sdk.close());
        EXPECT_TRUE(seen.empty());
        // Goes past the time when the countdown would have run out, so a late reward or a second
        // closing would show up in the list.
        advance(AdSdk::kVideoSeconds + 1.0);
        EXPECT_EQ(seen, c.after) << "and nothing more once the countdown would have ended";
        // The video object is shared between the rounds, while these listeners refer to a list
        // that ends with this one. Left attached, they would write to it after it is gone.
        v.OnAdRewarded.remove(a);
        v.OnAdClosed.remove(b);
    }
}

TEST_F(AdSdkTest, TheRewardedVideoIsOneSharedObject) {
    EXPECT_EQ(&sdk.rewardBasedVideo(), &sdk.rewardBasedVideo());
    RewardBasedVideoAd& v = loadedVideo();
    ASSERT_TRUE(v.show());
    v.loadAd(AdRequest{}, "unit-next");  // the next video loads while this one plays
    advance(AdSdk::kLoadSeconds + 0.05);
    EXPECT_TRUE(v.isLoaded());
    EXPECT_EQ(sdk.currentAdvert().kind, AdKind::RewardBasedVideo);
    // The object already carries the id of the video loaded for next time, although the earlier
    // one is still playing. The id of the advert on screen has to be read from currentAdvert
    // instead.
    EXPECT_EQ(v.adUnitId(), "unit-next");
}

// Destroying is final in every state tried here: it cancels a load in progress, blocks later
// loads, clears the screen and drops events that were queued but not yet delivered.
TEST_F(AdSdkTest, ADestroyedAdvertGetsNoFurtherEvents) {
    auto pending = sdk.createInterstitial("unit-a");
    journal.watch(*pending);
    pending->loadAd(AdRequest{});
    pending->destroy();
    advance(AdSdk::kLoadSeconds + 0.05);
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_FALSE(pending->isLoaded());
    pending->loadAd(AdRequest{});
    advance(AdSdk::kLoadSeconds + 0.05);
    EXPECT_TRUE(journal.lines.empty()) << "a destroyed advert cannot be loaded again";

    std::shared_ptr<InterstitialAd> shown;
    loadedInterstitial(shown);
    Journal j2;
    j2.watch(*shown);
    ASSERT_TRUE(shown->show());
    shown->destroy();
    EXPECT_FALSE(sdk.coversScreen()) << "destroying the advert on screen takes it away";
    engine.frame(1.0f / 60.0f);
    EXPECT_TRUE(j2.lines.empty()) << "its queued opening is dropped";
}

TEST_F(AdSdkTest, AnAdvertDroppedByTheGameIsForgotten) {
    Journal j;
    {
        // This pointer is the only owner in the test. The SDK must not keep the advert alive for
        // the sake of its pending load, so leaving the block ends it and no event follows.
        auto ad = sdk.createInterstitial("unit");
        j.watch(*ad);
        ad->loadAd(AdRequest{});
    }
    advance(AdSdk::kLoadSeconds + 0.05);
    EXPECT_TRUE(j.lines.empty());
}

// Several banners can be loaded at once, but only the newest visible one counts as being on
// screen. Hiding it uncovers the one before, and showing it again puts it back in front.
TEST_F(AdSdkTest, BannersShowWhenLoadedAndTheNewestVisibleOneIsOnScreen) {
    EXPECT_FALSE(sdk.banner().shown);
    auto top = sdk.createBanner("unit-top", AdSize::FullWidth, AdPosition::Top);
    top->loadAd(AdRequest{});
    EXPECT_FALSE(sdk.banner().shown) << "not before its load answered";
    advance(AdSdk::kLoadSeconds + 0.05);
    ScreenBanner b = sdk.banner();
    ASSERT_TRUE(b.shown);
    EXPECT_EQ(b.position, AdPosition::Top);
    EXPECT_EQ(b.adUnitId, "unit-top");
    EXPECT_EQ(b.size, AdSize::FullWidth);

    auto bottom = sdk.createBanner("unit-bottom", AdSize::FullWidth, AdPosition::Bottom);
    bottom->loadAd(AdRequest{});
    advance(AdSdk::kLoadSeconds + 0.05);
    // The top banner is still loaded and visible at this point; it is only covered by the newer
    // one.
    EXPECT_EQ(sdk.banner().position, AdPosition::Bottom);
    bottom->hide();
    EXPECT_EQ(sdk.banner().position, AdPosition::Top);
    bottom->show();
    EXPECT_EQ(sdk.banner().position, AdPosition::Bottom) << "shown again, it is the newest";
    bottom->destroy();
    top->destroy();
    EXPECT_FALSE(sdk.banner().shown);

    // With both earlier banners destroyed, a banner that fails to load must leave the screen
    // empty.
    sdk.setMode(AdsMode::NoFill);
    auto failed = sdk.createBanner("unit-x", AdSize::FullWidth, AdPosition::Top);
    failed->loadAd(AdRequest{});
    advance(AdSdk::kLoadSeconds + 0.05);
    EXPECT_FALSE(sdk.banner().shown);
}

TEST_F(AdSdkTest, TappingTheBannerOpensLeavesAndCloses) {
    EXPECT_FALSE(sdk.clickBanner());
    auto b = sdk.createBanner("unit-b", AdSize::FullWidth, AdPosition::Bottom);
    b->loadAd(AdRequest{});
    advance(AdSdk::kLoadSeconds + 0.05);
    journal.watch(*b);
    EXPECT_TRUE(sdk.clickBanner());
    engine.frame(1.0f / 60.0f);
    // A single tap gives all three events within one frame, as if the player had gone to the
    // advertiser and come back.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"opening", "left", "closed"}));
}

TEST_F(AdSdkTest, ListenersAreGuardedAndDetachable) {
    auto ad = sdk.createInterstitial("unit");
    std::vector<std::string> seen;
    // Declared ahead of the listeners because the first one captures it by reference. It gets its
    // real value only when the second listener is added, which is before the event can be raised.
    int second = 0;
    ad->OnAdLoaded.add([&] {
        seen.push_back("first");
        ad->OnAdLoaded.remove(second);  // removed during the raise: not called by it
    });
    second = ad->OnAdLoaded.add([&] { seen.push_back("second"); });
    // A throwing listener must not stop the ones after it. Its message goes to the log with the
    // name of the event.
    ad->OnAdLoaded.add([&] { throw std::runtime_error("listener fault"); });
    ad->OnAdLoaded.add([&] { seen.push_back("fourth"); });
    LogCapture capture;
    ad->loadAd(AdRequest{});
    advance(AdSdk::kLoadSeconds + 0.05);
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "fourth"}));
    EXPECT_EQ(capture.count("error: AdSdk.OnAdLoaded: listener fault"), 1);
    // Four listeners were added and one removed itself from the list's future through the first,
    // leaving 3. The one that threw stays attached.
    EXPECT_EQ(ad->OnAdLoaded.count(), 3);
}

// Events queued while others are being delivered wait for the next frame, so a listener that shows
// an advert does not get the opening event inside its own call.
TEST_F(AdSdkTest, AListenerThatShowsAnAdvertGetsItsEventsNextFrame) {
    std::shared_ptr<InterstitialAd> ad = sdk.createInterstitial("unit");
    int opened = 0;
    ad->OnAdLoaded.add([&] { ad->show(); });
    ad->OnAdOpening.add([&] { ++opened; });
    ad->loadAd(AdRequest{});
    advance(AdSdk::kLoadSeconds);
    while (!sdk.coversScreen()) engine.frame(1.0f / 60.0f);
    // The loop stopped in the frame whose "loaded" event called show. The advert covers the screen
    // already, while its opening event is still the one waiting in the queue.
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(sdk.pendingEvents(), 1u);
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(opened, 1);
}

// The game may hold an advert longer than the engine that made it. Once the engine is gone,
// loading and showing do nothing and destroying still marks the advert, without reaching for the
// dead SDK.
TEST(AdSdkLifetime, AdvertsOutlivingTheirEngineAreHarmless) {
    std::shared_ptr<InterstitialAd> ad;
    {
        Engine engine;
        AdSdk& sdk = AdSdk::of(engine);
        ad = sdk.createInterstitial("unit");
        ad->loadAd(AdRequest{});
    }
    ad->loadAd(AdRequest{});
    EXPECT_FALSE(ad->show());
    ad->destroy();
    EXPECT_TRUE(ad->destroyed());
}

TEST_F(AdSdkTest, InitialiseKeepsTheAppIdAndSaysWhichAdvertsItServes) {
    LogCapture capture;
    EXPECT_FALSE(sdk.initialized());
    // Set before initialising, because the line logged there names the mode in force at that
    // moment.
    sdk.setMode(AdsMode::Flaky);
    sdk.initialize("app-123");
    EXPECT_TRUE(sdk.initialized());
    EXPECT_EQ(sdk.appId(), "app-123");
    // Comparing the whole log shows that initialising writes exactly one line and that changing
    // the mode writes none.
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"ads: test adverts ready (mode flaky)"});
}
