/*
 * Checks the components that switch scenes, both when called directly and after a timed wait.
 * Requests end at the loading screen held by the handler in VelmoraManager, so the outcome depends
 * on what is installed there. The fixture's null screen loads at once, while a real LoadingScreen
 * runs a sequence and ignores a second request. Recorded ad and analytics calls show which path
 * was taken, and timed waits are counted at 60 frames per second.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/bootstrap/VelmoraManager.h"
#include "framework/components/LoadingScreen.h"
#include "framework/components/SceneSwitch.h"
#include "platform/core/Log.h"
#include "support/Doubles.h"

using namespace Velmora::HouseAds::Api;
using namespace Velmora::LoadingScreen;
using Velmora::VelmoraManager;

namespace {

struct SceneSwitchTest : ::testing::Test {
    fwtest::SceneEngine s{{"Start", "Next", "Home"}};
    std::shared_ptr<fwtest::RecordingAdHandler> ads = std::make_shared<fwtest::RecordingAdHandler>();
    std::shared_ptr<fwtest::RecordingAnalyticsHandler> analytics =
        std::make_shared<fwtest::RecordingAnalyticsHandler>();

    // Installs a null screen in the shared handler and points it at recording services.
    void SetUp() override {
        // Comes before the handler is read, so that Init below reaches the new null screen and not
        // one left from elsewhere.
        fwtest::restoreNullLoadingScreen();
        auto screen = VelmoraManager::LoadingScreenHandler()->LoadingScreen();
        screen->Init(std::make_shared<Api::SceneLoader>(), ads, analytics);
    }
    // One test installs a real screen that belongs to this engine. It has to leave the shared
    // handler before the engine is destroyed.
    void TearDown() override { fwtest::restoreNullLoadingScreen(); }

    // Creates a new object in the current scene on each call. A test that uses the switch after a
    // load must make that object persistent.
    SwitchScene& switcher() { return s.engine.createObject("Switch").addComponent<SwitchScene>(); }
};

TEST_F(SceneSwitchTest, BeforeAnyLoadingScreenTheNullScreenLoadsAtOnce) {
    switcher().LoadLevelWithLoadingScreen("Next");
    // The null screen asks the framework's ad handler for an interstitial even though this call
    // does not mention an ad.
    EXPECT_EQ(ads->calls, (std::vector<std::string>{"ShowInterstitialAd"}));
    EXPECT_EQ(analytics->calls, (std::vector<std::string>{"LogScreen Next"}));
    s.engine.runFrames(1);
    EXPECT_EQ(s.active(), "Next");
}

TEST_F(SceneSwitchTest, EveryOperationGoesThroughTheHandler) {
    SwitchScene& sw = switcher();
    // The switch is used again after the first load, which would destroy it with its scene.
    s.engine.dontDestroyOnLoad(sw.object());
    sw.LoadLevel("Next");
    s.engine.runFrames(1);
    sw.LoadLevelWithLoadingScreenAndAd("Home");
    s.engine.runFrames(1);
    EXPECT_EQ(s.active(), "Home");
    EXPECT_EQ(analytics->calls, (std::vector<std::string>{"LogScreen Next", "LogScreen Home"}));
    // One request comes from each of the two calls, including plain LoadLevel.
    EXPECT_EQ(ads->count("ShowInterstitialAd"), 2);
}

TEST_F(SceneSwitchTest, UnknownSceneFailsInTheSceneManagerAndKeepsTheScene) {
    tl::LogCapture log;
    switcher().LoadLevel("Nowhere");
    s.engine.runFrames(2);
    // The failure arrives as a log line and not as an exception, so the caller carries on in the
    // old scene.
    EXPECT_EQ(log.count("error: SceneManager.loadScene: no scene named \"Nowhere\""), 1);
    EXPECT_EQ(s.active(), "Start");
}

TEST_F(SceneSwitchTest, SecondScreenRequestDuringASequenceIsIgnored) {
    tl::SceneObject& obj = s.engine.createObject("LoadingScreen");
    // No canvas, overlay or background is assigned; the sequence still has to run to its end
    // without them.
    auto& screen = obj.addComponent<Impl::LoadingScreen>();
    s.engine.runFrames(1);  // the screen installs itself
    // Init follows the frame in which the screen takes over from the null one, and gives it the
    // recording services.
    screen.Init(std::make_shared<Api::SceneLoader>(), ads, analytics);
    SwitchScene& sw = switcher();
    s.engine.dontDestroyOnLoad(sw.object());
    sw.LoadLevelWithLoadingScreen("Next");
    sw.LoadLevelWithLoadingScreenAndAd("Home");
    s.framesUntil([&] { return !screen.IsLoading(); });
    EXPECT_EQ(s.active(), "Next");
    EXPECT_EQ(analytics->calls, (std::vector<std::string>{"LogScreen Next"}));
}

TEST_F(SceneSwitchTest, AutomaticSwitchWithItsDefaultsLoadsHomeAfterOneSecond) {
    tl::SceneObject& obj = s.engine.createObject("Splash");
    // No switch is handed to the automatic component, so it has to find this one on its own
    // object.
    obj.addComponent<SwitchScene>();
    auto& automatic = obj.addComponent<AutomaticSceneSwitch>();
    EXPECT_EQ(automatic._waitTime, 1.0f);
    EXPECT_EQ(automatic._levelToLoad, "Home");
    const int frames = s.framesUntil([&] { return s.active() == "Home"; }, 200);
    // One second is 60 frames; the rest allows for the start of the wait and the load itself.
    EXPECT_GE(frames, 60);
    EXPECT_LE(frames, 63);
}

TEST_F(SceneSwitchTest, AutomaticSwitchUsesTheSwitchItWasGiven) {
    tl::SceneObject& other = s.engine.createObject("Other");
    auto& given = other.addComponent<SwitchScene>();
    // "Splash" has no SwitchScene of its own, so the scene can change through the given reference
    // alone.
    auto& automatic =
        s.engine.createObject("Splash").addComponent<AutomaticSceneSwitch>([&](AutomaticSceneSwitch& a) {
            a._waitTime = 0.25f;
            a._levelToLoad = "Next";
            a._switchScene = &given;
        });
    (void)automatic;
    // A wait of 0.25 s is about 15 frames. The limit of 40 stays below the 60 of the default wait,
    // so the test also shows that the assigned time is used.
    s.framesUntil([&] { return s.active() == "Next"; }, 40);
    EXPECT_EQ(s.active(), "Next");
}

TEST_F(SceneSwitchTest, AutomaticSwitchWithoutASwitchOrDestroyedDuringTheWaitLoadsNothing) {
    tl::LogCapture log;
    // Without a switch the component has nothing to call when its wait ends, and it must stay
    // silent about that.
    s.engine.createObject("Lonely").addComponent<AutomaticSceneSwitch>();
    tl::SceneObject& doomed = s.engine.createObject("Doomed");
    doomed.addComponent<SwitchScene>();
    doomed.addComponent<AutomaticSceneSwitch>();
    s.engine.runFrames(30);
    // Destroyed halfway through the one-second wait. The 60 frames that follow bring the total to
    // 90, well past the moment when the load would have happened.
    s.engine.destroy(doomed);
    s.engine.runFrames(60);
    EXPECT_EQ(s.active(), "Start");
    EXPECT_TRUE(analytics->calls.empty());
    EXPECT_FALSE(log.contains("error:"));
}

TEST_F(SceneSwitchTest, ResetFindsTheSwitchOnItsOwnObject) {
    tl::SceneObject& obj = s.engine.createObject("Splash");
    auto& sw = obj.addComponent<SwitchScene>();
    auto& automatic = obj.addComponent<AutomaticSceneSwitch>();
    // Adding the component does not fill in the reference by itself; Reset does, from the
    // component's own object.
    EXPECT_FALSE(automatic._switchScene);
    automatic.Reset();
    EXPECT_EQ(automatic._switchScene.get(), &sw);
}

}  // namespace
