/*
 * Drives the real loading screen frame by frame and measures its sequences at 60 frames per
 * second. A scene sequence covers the view, waits about a second, logs and loads the scene, hides
 * the background, may request an ad through MediationSeam, then pauses and uncovers. One sequence
 * runs at a time and later screen requests are dropped, while loads without a screen still go
 * through. The fixture lets the screen install itself in the shared handler before giving it
 * recording services, and tests read progress from the three child objects, IsLoading and the
 * recorded calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/bootstrap/VelmoraManager.h"
#include "framework/components/LoadingScreen.h"
#include "framework/loading/MediationSeam.h"
#include "platform/core/Log.h"
#include "support/Doubles.h"

using namespace Velmora::LoadingScreen;
using Impl::LoadingScreen;
using Impl::MediationSeam;

namespace lstest {

/// Stands for the game's mediation handler: records interstitial requests.
class FakeMediation : public tl::Component, public Impl::IInterstitialSource {
    TL_COMPONENT(FakeMediation);

  public:
    int shown = 0;
    std::string sceneAtShow;
    // The object is made persistent because the ad is requested after the scene load, which would
    // otherwise destroy the handler that was offered.
    void awake() override {
        engine().dontDestroyOnLoad(object());
        engine().system<MediationSeam>().offer(*this);
    }
    void ShowInterstitial() override {
        ++shown;
        // The active scene at the time of the request shows whether the ad came before or after
        // the load.
        sceneAtShow = engine().scenes().activeSceneName();
    }
};
inline void FakeMediation::describe(tl::ClassInfo<FakeMediation>&) {}

}  // namespace lstest

using lstest::FakeMediation;

namespace {

struct LoadingScreenTest : ::testing::Test {
    fwtest::SceneEngine s{{"Start", "Next", "Home"}};
    tl::SceneObject* canvas = nullptr;
    tl::SceneObject* overlay = nullptr;
    tl::SceneObject* background = nullptr;
    LoadingScreen* screen = nullptr;
    std::shared_ptr<fwtest::RecordingAnalyticsHandler> analytics =
        std::make_shared<fwtest::RecordingAnalyticsHandler>();
    std::shared_ptr<fwtest::RecordingAdHandler> ads = std::make_shared<fwtest::RecordingAdHandler>();

    // Builds a screen with its three child objects. When an instance already exists, the returned
    // screen's object is already marked destroyed, so the reference should be read before the next
    // frame.
    LoadingScreen& makeScreen(const std::string& name) {
        tl::SceneObject& obj = s.engine.createObject(name);
        auto child = [&](const char* n) {
            tl::SceneObject& c = s.engine.createObject(n, &obj.transform());
            // The parts start hidden, so an active one later means that the screen switched it on.
            c.setActive(false);
            return &c;
        };
        tl::SceneObject* c = child("Canvas");
        tl::SceneObject* o = child("Overlay");
        tl::SceneObject* b = child("Background");
        // The references are set in the initializer, as part of adding the component, not after
        // the call returns.
        return obj.addComponent<LoadingScreen>([&](LoadingScreen& l) {
            l._canvas = c;
            l._blackOverlay = o;
            l._background = b;
        });
    }

    void SetUp() override {
        screen = &makeScreen("LoadingScreen");
        canvas = screen->_canvas.get();
        overlay = screen->_blackOverlay.get();
        background = screen->_background.get();
        s.engine.runFrames(1);  // start: the screen installs itself in the shared handler
        screen->Init(std::make_shared<Api::SceneLoader>(), ads, analytics);
    }
    // The shared handler outlives this fixture's engine. Putting a null screen back keeps the next
    // test from reaching a screen whose engine is gone; TearDown runs before the members are
    // destroyed.
    void TearDown() override { fwtest::restoreNullLoadingScreen(); }

    // The canvas is the last part to be hidden in a sequence, so it marks the whole covered
    // period.
    bool covered() const { return canvas->activeSelf(); }
};

TEST_F(LoadingScreenTest, InstallsItselfAndPersists) {
    EXPECT_EQ(LoadingScreen::Instance(), screen);
    EXPECT_EQ(Velmora::VelmoraManager::LoadingScreenHandler()->LoadingScreen().get(),
              static_cast<Api::ILoadingScreen*>(screen));
    EXPECT_TRUE(screen->object().isPersistent());
}

TEST_F(LoadingScreenTest, FakeScreenLastsAtLeastOneSecondThenHalfASecond) {
    screen->ShowFakeLoadingScreen(0.3f, false);
    EXPECT_TRUE(covered() && overlay->activeSelf() && background->activeSelf());
    EXPECT_TRUE(screen->IsLoading());
    s.engine.runFrames(30);
    // Frame 30 is 0.5 s, half of the raised duration. With the requested 0.3 s the wait would have
    // ended at about frame 18.
    EXPECT_NEAR(screen->Progress(), 50.0f, 2.0f);  // the duration was raised to 1 s
    // Adds the 30 frames already run, so the range below is for the whole wait: 60 frames for one
    // second, plus up to two for frame steps.
    const int fakeWait = 30 + s.framesUntil([&] { return !background->activeSelf(); });
    EXPECT_GE(fakeWait, 60);
    EXPECT_LE(fakeWait, 62);
    EXPECT_TRUE(covered());
    EXPECT_EQ(screen->Progress(), 100.0f);
    const int pause = s.framesUntil([&] { return !covered(); });
    // Half a second is 30 frames, with some room for the frames on which the steps begin and end.
    EXPECT_GE(pause, 29);
    EXPECT_LE(pause, 32);
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_FALSE(screen->IsLoading());
    EXPECT_EQ(screen->Progress(), 100.0f);
    EXPECT_TRUE(analytics->calls.empty());  // nothing is loaded or logged
    EXPECT_EQ(s.active(), "Start");
}

TEST_F(LoadingScreenTest, LoadWithAdAsksTheMediationHandlerOnceAfterTheLoad) {
    tl::SceneObject& m = s.engine.createObject("Mediation");
    FakeMediation& mediation = m.addComponent<FakeMediation>();
    screen->LoadSceneAndShowLoadingScreen("Next", true);
    EXPECT_TRUE(covered() && overlay->activeSelf() && background->activeSelf());

    // About one second passes before the load starts and the scene is logged.
    const int beforeLoad = s.framesUntil([&] { return !analytics->calls.empty(); });
    EXPECT_GE(beforeLoad, 59);
    EXPECT_LE(beforeLoad, 61);
    EXPECT_EQ(analytics->calls, (std::vector<std::string>{"LogScreen Next"}));

    s.framesUntil([&] { return mediation.shown > 0; });
    EXPECT_EQ(mediation.sceneAtShow, "Next");  // requested once the load was done
    EXPECT_FALSE(background->activeSelf());
    EXPECT_TRUE(covered());
    const int afterAd = s.framesUntil([&] { return !covered(); });
    // Two waits of 30 frames give 60; the upper bound leaves room for the steps between them.
    EXPECT_GE(afterAd, 59);  // 0.5 s of ad time-out, then the 0.5 s pause
    EXPECT_LE(afterAd, 63);
    EXPECT_EQ(mediation.shown, 1);
    EXPECT_FALSE(screen->IsLoading());
    EXPECT_EQ(s.active(), "Next");
    EXPECT_EQ(LoadingScreen::Instance(), screen);  // it survived the load
    EXPECT_TRUE(ads->calls.empty());               // the framework's ad handler is not used
}

TEST_F(LoadingScreenTest, LoadWithoutAdOnlyPausesAfterTheLoad) {
    tl::SceneObject& m = s.engine.createObject("Mediation");
    FakeMediation& mediation = m.addComponent<FakeMediation>();
    screen->LoadSceneAndShowLoadingScreen("Next", false);
    // The background goes away when the load is done, so counting from here measures the pause
    // alone.
    s.framesUntil([&] { return !background->activeSelf(); });
    EXPECT_EQ(s.active(), "Next");
    const int pause = s.framesUntil([&] { return !covered(); });
    EXPECT_GE(pause, 29);
    EXPECT_LE(pause, 32);
    // A handler was on offer, so zero requests come from the false flag and not from a missing
    // source.
    EXPECT_EQ(mediation.shown, 0);
}

TEST_F(LoadingScreenTest, RequestsDuringASequenceAreDroppedNotQueued) {
    screen->LoadSceneAndShowLoadingScreen("Next", false);
    // The sequence began inside the call above, so these two requests are turned away before any
    // frame has run.
    screen->LoadSceneAndShowLoadingScreen("Home", true);
    screen->ShowFakeLoadingScreen(5.0f, false);
    s.framesUntil([&] { return !screen->IsLoading(); });
    EXPECT_EQ(analytics->calls, (std::vector<std::string>{"LogScreen Next"}));
    EXPECT_EQ(s.active(), "Next");
    // Gives a queued request two seconds in which it could start.
    s.engine.runFrames(120);
    EXPECT_FALSE(covered());  // nothing ran afterwards

    screen->LoadSceneAndShowLoadingScreen("Home", false);  // the next request runs
    s.framesUntil([&] { return !screen->IsLoading(); });
    EXPECT_EQ(s.active(), "Home");
}

TEST_F(LoadingScreenTest, LoadWithoutScreenTouchesNothingAndIsNeverBlocked) {
    screen->LoadSceneWithoutLoadingScreen("Next");
    EXPECT_FALSE(covered() || overlay->activeSelf() || background->activeSelf());
    EXPECT_FALSE(screen->IsLoading());
    s.engine.runFrames(3);
    EXPECT_EQ(s.active(), "Next");
    EXPECT_EQ(screen->Progress(), 100.0f);

    // The fake sequence lasts two seconds, or 120 frames, so it is still running when the direct
    // load finishes three frames later.
    screen->ShowFakeLoadingScreen(2.0f, false);
    screen->LoadSceneWithoutLoadingScreen("Home");
    s.engine.runFrames(3);
    EXPECT_EQ(s.active(), "Home");
    EXPECT_TRUE(screen->IsLoading());
    EXPECT_EQ(analytics->calls, (std::vector<std::string>{"LogScreen Next", "LogScreen Home"}));
}

TEST_F(LoadingScreenTest, HideLoadingScreenHidesOnlyTheCanvas) {
    // Unlike a sequence, this call leaves the overlay off.
    screen->ShowLoadingScreen();
    EXPECT_TRUE(covered() && background->activeSelf());
    EXPECT_FALSE(overlay->activeSelf());
    screen->HideLoadingScreen();
    EXPECT_FALSE(covered());
    // Hiding clears the canvas flag alone, so the background keeps its own active flag; a finished
    // sequence clears all three.
    EXPECT_TRUE(background->activeSelf());
}

TEST_F(LoadingScreenTest, ALaterCopyDestroysItselfAndRequestsKeepGoingToTheFirst) {
    LoadingScreen& copy = makeScreen("LoadingScreen (2)");
    EXPECT_TRUE(copy.object().isDestroyed());
    // Gives the rejected copy time for a start step, which must not put it into the shared
    // handler.
    s.engine.runFrames(2);
    EXPECT_EQ(LoadingScreen::Instance(), screen);
    EXPECT_EQ(Velmora::VelmoraManager::LoadingScreenHandler()->LoadingScreen().get(),
              static_cast<Api::ILoadingScreen*>(screen));
}

TEST_F(LoadingScreenTest, UnknownSceneStillEndsTheSequenceAndKeepsTheScene) {
    tl::LogCapture log;
    screen->LoadSceneAndShowLoadingScreen("Nowhere", true);
    // The bound of 200 frames lies above the roughly 120 that the waits of an ad sequence add up
    // to, and keeps a stuck sequence from stalling the test.
    s.framesUntil([&] { return !screen->IsLoading(); }, 200);
    EXPECT_FALSE(screen->IsLoading());
    EXPECT_FALSE(covered() || overlay->activeSelf() || background->activeSelf());
    EXPECT_EQ(log.count("no scene named \"Nowhere\""), 1);
    EXPECT_EQ(s.active(), "Start");
}

TEST_F(LoadingScreenTest, AFailingStepStillUncoversTheScreen) {
    tl::LogCapture log;
    // The missing handler makes the logging step fail. That step comes after the wait and before
    // the load, which is why the scene stays "Start".
    screen->Init(std::make_shared<Api::SceneLoader>(), ads, nullptr);  // no analytics handler
    screen->LoadSceneAndShowLoadingScreen("Next", false);
    s.framesUntil([&] { return !screen->IsLoading(); }, 200);
    EXPECT_FALSE(screen->IsLoading());
    EXPECT_FALSE(covered() || overlay->activeSelf());
    EXPECT_EQ(log.count("missing reference"), 1);  // the error is not swallowed
    EXPECT_EQ(s.active(), "Start");

    // A new Init call on the same screen is enough to recover; the failed sequence must not leave
    // it marked as loading.
    screen->Init(std::make_shared<Api::SceneLoader>(), ads, analytics);
    screen->LoadSceneAndShowLoadingScreen("Next", false);  // and the screen works again
    s.framesUntil([&] { return !screen->IsLoading(); });
    EXPECT_EQ(s.active(), "Next");
}

TEST_F(LoadingScreenTest, DeactivatingTheScreenDuringASequenceClearsIt) {
    screen->ShowFakeLoadingScreen(1.0f, false);
    s.engine.runFrames(10);
    // Deactivation cuts the sequence off at about frame 10 of 60, before it reaches its own
    // clean-up. The loading state must be cleared all the same, or later requests would be dropped
    // as overlapping.
    screen->object().setActive(false);
    s.engine.runFrames(2);
    screen->object().setActive(true);
    EXPECT_FALSE(screen->IsLoading());
    EXPECT_FALSE(covered());
    screen->ShowFakeLoadingScreen(1.0f, false);
    EXPECT_TRUE(screen->IsLoading());
}

TEST_F(LoadingScreenTest, NoMediationHandlerMeansNoAdButTheSamePauses) {
    // Nothing was offered to MediationSeam in this test. The bounds match those of the ad case, so
    // the ad time-out is waited for even when no ad can be requested.
    screen->LoadSceneAndShowLoadingScreen("Next", true);
    s.framesUntil([&] { return !background->activeSelf(); });
    const int rest = s.framesUntil([&] { return !covered(); });
    EXPECT_GE(rest, 59);
    EXPECT_LE(rest, 63);
}

}  // namespace
