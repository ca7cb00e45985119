/*
 * Checks scene loading at two levels. The loader tests run a real engine with named scenes and
 * step its frames by hand between asking for a load and looking at the level name and count. The
 * screen and handler tests use recording doubles instead, which turn calls into strings, so one
 * comparison covers which calls arrived, with what arguments and in what order. The factory tests
 * check which type a key selects, and that a screen made as a component lives only as long as its
 * scene object.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/components/LoadingScreen.h"
#include "framework/loading/SceneLoading.h"
#include "platform/core/Log.h"
#include "support/Doubles.h"

using namespace Velmora::LoadingScreen::Api;
using fwtest::RecordingAdHandler;
using fwtest::RecordingAnalyticsHandler;
using fwtest::SceneEngine;

namespace {

// Stands in for a loader and notes requests as text instead of loading. The mode is written as its
// enum number, so an expected "LoadScene Garden 0" pins the mode as well as the name. The
// asynchronous load by index records nothing, so a test cannot see it in the journal.
struct RecordingSceneLoader : ISceneLoader, fwtest::Journal {
    std::string LoadedLevelName() override { return "Rec"; }
    int LoadedLevelIndex() override { return 3; }
    int LevelCount() override { return 1; }
    void LoadScene(const std::string& n, LoadMode m) override {
        calls.push_back("LoadScene " + n + " " + std::to_string(static_cast<int>(m)));
    }
    void LoadScene(int i, LoadMode) override { calls.push_back("LoadScene #" + std::to_string(i)); }
    AsyncLoad LoadSceneAsync(const std::string& n, LoadMode) override {
        calls.push_back("LoadSceneAsync " + n);
        return std::make_shared<tl::AsyncOperation>();
    }
    AsyncLoad LoadSceneAsync(int, LoadMode) override { return std::make_shared<tl::AsyncOperation>(); }
};

// Follows the level count through the modes: Single swaps A for B and leaves it at 1, Additive
// puts C beside B and makes it 2, and the unknown mode 7 leaves it at 2.
TEST(SceneLoader, ReportsTheActiveSceneAndLoadsByMode) {
    SceneEngine s({"A", "B", "C"});
    SceneLoader loader;
    EXPECT_EQ(loader.LoadedLevelName(), "A");
    EXPECT_EQ(loader.LoadedLevelIndex(), 0);
    EXPECT_EQ(loader.LevelCount(), 1);

    loader.LoadScene("B", LoadMode::Single);
    s.engine.runFrames(1);
    EXPECT_EQ(loader.LoadedLevelName(), "B");
    EXPECT_EQ(loader.LevelCount(), 1);

    loader.LoadScene(2, LoadMode::Additive);
    s.engine.runFrames(1);
    EXPECT_EQ(loader.LevelCount(), 2);

    // A mode outside the enum loads nothing.
    loader.LoadScene("A", static_cast<LoadMode>(7));
    loader.LoadScene(0, static_cast<LoadMode>(7));
    // Running frames gives a wrongly queued load the time to show up in the count. The check on
    // loading() also rules out one that is still under way.
    s.engine.runFrames(2);
    EXPECT_EQ(loader.LevelCount(), 2);
    EXPECT_FALSE(s.engine.scenes().loading());
}

// The asynchronous path treats mode 7 differently from the plain one: it adds B beside A, so the
// count goes from 1 to 2. Loading C as Single then replaces both and brings the count back to 1.
TEST(SceneLoader, AsyncLoadIsAdditiveForEveryModeButSingle) {
    SceneEngine s({"A", "B", "C"});
    SceneLoader loader;
    auto op = loader.LoadSceneAsync("B", static_cast<LoadMode>(7));
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->isDone());
    // The operation is not done when the call returns, so the level count may only be checked once
    // frames have carried it to the end.
    s.framesUntil([&] { return op->isDone(); }, 10);
    EXPECT_EQ(loader.LevelCount(), 2);

    auto single = loader.LoadSceneAsync(2, LoadMode::Single);
    s.framesUntil([&] { return single->isDone(); }, 10);
    EXPECT_EQ(loader.LevelCount(), 1);
    EXPECT_EQ(loader.LoadedLevelName(), "C");
}

TEST(SceneLoader, UnknownSceneLogsOneErrorAndKeepsTheCurrentScene) {
    SceneEngine s({"A", "B"});
    SceneLoader loader;
    tl::LogCapture log;
    loader.LoadScene("Nowhere", LoadMode::Single);
    auto op = loader.LoadSceneAsync("Nowhere", LoadMode::Single);
    s.engine.runFrames(2);
    // The two attempts, one plain and one asynchronous, log one line each.
    EXPECT_EQ(log.count("no scene named \"Nowhere\""), 2);
    // A failed asynchronous load still hands back an operation, already marked done and failed, so
    // code that waits for isDone() does not wait for ever.
    EXPECT_TRUE(op->isDone() && op->failed());
    EXPECT_EQ(loader.LoadedLevelName(), "A");
}

TEST(NullSceneLoader, LoadsNothing) {
    SceneEngine s({"A", "B"});
    NullSceneLoader loader;
    EXPECT_EQ(loader.LoadedLevelName(), "NullSceneLoader");
    EXPECT_EQ(loader.LoadedLevelIndex(), 0);
    EXPECT_EQ(loader.LevelCount(), 0);
    loader.LoadScene("B", LoadMode::Single);
    loader.LoadScene(1, LoadMode::Single);
    auto op = loader.LoadSceneAsync("B", LoadMode::Single);
    s.engine.runFrames(3);
    EXPECT_EQ(s.active(), "A");
    ASSERT_TRUE(op);
    // The operation is real but tied to no scene and still not done after three frames. A caller
    // that waits for it to finish would keep waiting, so it must not be treated as a completed
    // load.
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(op->sceneName().empty());
    // Two calls give two different operations, so callers of the null loader do not share one.
    EXPECT_NE(loader.LoadSceneAsync(1, LoadMode::Single), op);
}

// The test framework builds a new fixture for each test, so the three journals start empty and an
// exact comparison of calls needs no clearing first.
struct NullScreenFixture : ::testing::Test {
    std::shared_ptr<RecordingSceneLoader> loader = std::make_shared<RecordingSceneLoader>();
    std::shared_ptr<RecordingAdHandler> ads = std::make_shared<RecordingAdHandler>();
    std::shared_ptr<RecordingAnalyticsHandler> analytics = std::make_shared<RecordingAnalyticsHandler>();
};

// The flag is false for Garden and true for Kitchen, and Hall goes through the call without a
// loading screen, yet all three leave the same trace: one advert request, one logged screen name
// and one load.
TEST_F(NullScreenFixture, RequestsAnInterstitialLogsAndLoadsAtOnceWhateverShowAdSays) {
    NullLoadingScreen screen;
    screen.Init(loader, ads, analytics);
    screen.LoadSceneAndShowLoadingScreen("Garden", false);
    screen.LoadSceneAndShowLoadingScreen("Kitchen", true);
    screen.LoadSceneWithoutLoadingScreen("Hall");
    EXPECT_EQ(ads->calls, (std::vector<std::string>(3, "ShowInterstitialAd")));
    EXPECT_EQ(analytics->calls,
              (std::vector<std::string>{"LogScreen Garden", "LogScreen Kitchen", "LogScreen Hall"}));
    EXPECT_EQ(loader->calls,
              (std::vector<std::string>{"LoadScene Garden 0", "LoadScene Kitchen 0", "LoadScene Hall 0"}));
    // These calls have nothing to do on a null screen. The loader's journal staying at 3 entries
    // shows that they start no load of their own.
    screen.ShowFakeLoadingScreen(2, true);
    screen.ShowLoadingScreen();
    screen.HideLoadingScreen();
    EXPECT_EQ(loader->calls.size(), 3u);
    EXPECT_EQ(screen.Progress(), 0.0f);
}

// Init is what gives the screen its loader, advert and analytics references. A request made before
// it ends in an exception the caller can catch.
TEST_F(NullScreenFixture, WithoutInitARequestFailsWithAMissingReference) {
    NullLoadingScreen screen;
    EXPECT_THROW(screen.LoadSceneWithoutLoadingScreen("Hall"), tl::MissingReference);
}

// Installing a screen also hands it the handler's own three services, which is why the test never
// calls Init itself. The second screen replaces the first as the target of later requests.
TEST_F(NullScreenFixture, HandlerForwardsToTheLastInstalledScreenAndInitsIt) {
    LoadingScreenHandler handler(loader, ads, analytics);
    auto first = std::make_shared<NullLoadingScreen>();
    auto second = std::make_shared<NullLoadingScreen>();
    handler.SetLoadingScreenInstance(first);
    handler.SetLoadingScreenInstance(second);
    EXPECT_EQ(handler.LoadingScreen().get(), second.get());
    EXPECT_TRUE(second->SceneLoader() == Velmora::Common::Api::ServiceRef<ISceneLoader>(loader));
    EXPECT_TRUE(second->AdHandler() == Velmora::Common::Api::ServiceRef<Velmora::Ads::Api::IAdHandler>(ads));
    EXPECT_TRUE(second->AnalyticsHandler() ==
                Velmora::Common::Api::ServiceRef<Velmora::Analytics::Api::IAnalyticsHandler>(analytics));
    handler.LoadSceneAndShowLoadingScreen("Garden", true);
    handler.LoadSceneWithoutLoadingScreen("Hall");
    // One entry for each request also shows that the replaced screen no longer takes part; if both
    // screens were served, each load would appear twice.
    EXPECT_EQ(loader->calls, (std::vector<std::string>{"LoadScene Garden 0", "LoadScene Hall 0"}));
    EXPECT_EQ(handler.Progress(), 0.0f);
}

TEST(LoadingScreenFactories, RegistriesAndSelection) {
    SceneLoaderFactory scenes;
    // The keys are compared as a whole list, so an added type or a changed order fails here too.
    // They are stored in lower case.
    EXPECT_EQ(scenes.Types().keys(), (std::vector<std::string>{"nullsceneloader", "sceneloader"}));
    EXPECT_NE(scenes.GetService("default").as<SceneLoader>(), nullptr);
    EXPECT_NE(scenes.Get("SceneLoader", {}).as<SceneLoader>(), nullptr);  // capitals are lower-cased

    LoadingScreenFactory screens;
    EXPECT_EQ(screens.Types().keys(), (std::vector<std::string>{"loadingscreen", "nullloadingscreen"}));
    EXPECT_NE(screens.GetService("nullloadingscreen").as<NullLoadingScreen>(), nullptr);
}

// Unlike the null screen, this one is a component owned by the engine through its scene object.
// The service reference therefore only watches it, and has to turn false when the object goes
// instead of pointing at a dead component.
TEST(LoadingScreenFactories, TheComponentScreenIsMadeOnANewObject) {
    SceneEngine s({"A"});
    LoadingScreenFactory screens;
    auto made = screens.GetService("default");
    auto* component = made.as<Velmora::LoadingScreen::Impl::LoadingScreen>();
    ASSERT_NE(component, nullptr);
    EXPECT_TRUE(made.isWatching());
    EXPECT_EQ(component->object().name(), "LoadingScreen");
    s.engine.destroy(component->object());
    // The reference is checked after a frame has run, which lets the engine carry out the
    // destruction asked for above.
    s.engine.runFrames(1);
    EXPECT_FALSE(made);  // the reference follows the component's life
    fwtest::restoreNullLoadingScreen();
}

}  // namespace
