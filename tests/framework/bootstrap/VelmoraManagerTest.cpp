/*
 * Checks how the framework's services are built, in which order, and how they are connected to
 * each other. The first tests call the build function directly with their own engine and service
 * struct. The manager tests instead read static accessors: the first read runs the whole build,
 * and later reads return the same objects or raise the same error. Because that state lasts as
 * long as the process, each manager test runs in a fresh one and collects its findings in a
 * Problems object.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/ads/NullAds.h"
#include "framework/ads/SingleAdvertisementHandler.h"
#include "framework/analytics/Analytics.h"
#include "framework/bootstrap/VelmoraManager.h"
#include "framework/components/AnalyticsBehaviour.h"
#include "framework/loading/SceneLoading.h"
#include "framework/notifications/Notifications.h"
#include "platform/core/Log.h"
#include "support/Doubles.h"

using namespace Velmora;
using fwtest::Problems;

namespace {

// Walks all the engine's objects, so duplicates are noticed. A lookup by name alone would not show
// them.
int countNamed(tl::Engine& e, const std::string& name) {
    int n = 0;
    for (tl::SceneObject* o : e.allObjects())
        if (o->name() == name) ++n;
    return n;
}

TEST(FrameworkBootstrap, StepsRunInTheFixedOrderAndWireTheServices) {
    tl::Engine engine;
    tl::LogCapture log;
    FrameworkServices s;
    std::vector<std::string> seen;
    // The callback runs before the step whose number it gets, so the work of step n first shows in
    // the entry for n + 1.
    buildFrameworkServices(s, [&](int step) {
        // What exists when each step begins.
        std::string state = std::to_string(step) + ":";
        state += s.Advertisement ? "A" : "-";
        state += s.NotificationHandler ? "N" : "-";
        state += s.AnalyticsHandler ? "Y" : "-";
        state += s.LoadingScreenHandler ? "L" : "-";
        // The last two marks come from the engine and the log rather than from the service struct,
        // as they show side effects of the build.
        state += countNamed(engine, "AnalyticsBehaviourSession") ? "S" : "-";
        state += log.contains("SingleAdvertisementHandler - network") ? "h" : "-";
        seen.push_back(state);
    });
    // Read by differences between entries: step 2 builds the ad handler (h), step 3 the facade
    // (A), step 5 the notification handler (N), step 7 the analytics handler with its session
    // object (Y and S), and step 9 the loading screen handler (L). Steps 1, 4, 6 and 8 change none
    // of these marks.
    EXPECT_EQ(seen, (std::vector<std::string>{"1:------", "2:------", "3:-----h", "4:A----h", "5:A----h",
                                              "6:AN---h", "7:AN---h", "8:ANY-Sh", "9:ANY-Sh", "10:ANYLSh"}));

    // The ad facade sits on the single-network handler over the null network.
    auto handler = s.Advertisement->AdHandler();
    EXPECT_NE(handler.as<Ads::Impl::SingleAdvertisementHandler>(), nullptr);
    EXPECT_EQ(log.count("SingleAdvertisementHandler - network Velmora.Ads.Api.NullAdNetwork"), 1);

    // The analytics handler is over the "default" service.
    auto* analytics = s.AnalyticsHandler.as<Analytics::Api::AnalyticsHandler>();
    // The cast gives a null pointer when the type differs, so the test stops here before the
    // pointer is used.
    ASSERT_NE(analytics, nullptr);
    EXPECT_NE(analytics->AnalyticsService().as<Analytics::Impl::GoogleAnalyticsService>(), nullptr);
    EXPECT_EQ(countNamed(engine, "AnalyticsBehaviourSession"), 1);
    tl::SceneObject* session = engine.find("AnalyticsBehaviourSession");
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->getComponents<Analytics::Api::AnalyticsBehaviourSession>().size(), 1u);

    // The installed first screen is the null screen, given the loader, ad handler and analytics.
    auto* first = s.LoadingScreenHandler->LoadingScreen().as<LoadingScreen::Api::NullLoadingScreen>();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->SceneLoader().as<LoadingScreen::Api::SceneLoader>(), nullptr);
    // The screen must hold the same handler as the facade. A second handler would subscribe and
    // preload on its own.
    EXPECT_TRUE(first->AdHandler() == handler);
    EXPECT_TRUE(first->AnalyticsHandler() == s.AnalyticsHandler);
    EXPECT_TRUE(s.NotificationHandler.as<Notifications::Api::NotificationHandler>() != nullptr);
}

TEST(FrameworkBootstrap, BuildErrorsPassThrough) {
    // No engine: the notification handler cannot reach the preference store.
    FrameworkServices s;
    EXPECT_THROW(buildFrameworkServices(s), std::logic_error);
    // The ad steps come first and need no engine, so the facade is already stored when step 5
    // throws. The build does not roll back.
    EXPECT_TRUE(s.Advertisement);  // what was built before the error stays
    EXPECT_FALSE(s.NotificationHandler);
}

TEST(VelmoraManager, OneReadBuildsEverythingOncePerProcess) {
    fwtest::inFreshProcess([](Problems& p) {
        tl::Engine engine;
        tl::LogCapture log;
        // This first read triggers the build, so the engine and the log capture have to exist
        // before it.
        auto analytics = VelmoraManager::AnalyticsHandler();
        p.check(bool(analytics), "AnalyticsHandler set");
        p.check(bool(VelmoraManager::Advertisement()), "Advertisement set");
        p.check(bool(VelmoraManager::NotificationHandler()), "NotificationHandler set");
        p.check(bool(VelmoraManager::LoadingScreenHandler()), "LoadingScreenHandler set");
        auto* first = VelmoraManager::LoadingScreenHandler()
                          ->LoadingScreen()
                          .as<LoadingScreen::Api::NullLoadingScreen>();
        p.check(first != nullptr, "null loading screen installed");
        // A failed check is noted but does not end the test, so the pointer is tested again before
        // each use.
        p.check(first && first->AdHandler() == VelmoraManager::Advertisement()->AdHandler(),
                "same ad handler");
        p.check(first && first->AnalyticsHandler() == analytics, "same analytics handler");
        // Later reads build nothing more.
        for (int i = 0; i < 3; ++i)
            p.check(VelmoraManager::AnalyticsHandler() == analytics, "same handler again");
        p.check(countNamed(engine, "AnalyticsBehaviourSession") == 1, "one session object");
        p.check(log.count("SingleAdvertisementHandler - network") == 1, "one ad handler built");
        // The session starts in a later frame and then persists.
        engine.runFrames(1);
        // One frame has to run first, since the session is not persistent when it is created.
        tl::SceneObject* session = engine.find("AnalyticsBehaviourSession");
        p.check(session && session->isPersistent(), "session started and persistent");
        p.check(!log.contains("error:"), "no error lines");
    });
}

TEST(VelmoraManager, ABuildErrorIsKeptAndRaisedOnEveryRead) {
    fwtest::inFreshProcess([](Problems& p) {
        std::string first;
        // The message is kept so that the later reads can be compared with it.
        try {
            VelmoraManager::AnalyticsHandler();  // no engine runs: the build fails at step 5
            p.check(false, "first read throws");
        } catch (const std::logic_error& e) {
            first = e.what();
        }
        p.check(!first.empty(), "an error message");
        // Created only after the first read has failed. With an engine present a new build could
        // succeed, so the throws below prove that the stored error is used.
        tl::Engine engine;  // an engine now runs, but the build is not tried again
        for (int i = 0; i < 4; ++i) {
            try {
                // Each pass reads one accessor. If it does not throw, control reaches the failing
                // check below.
                if (i == 0) VelmoraManager::Advertisement();
                if (i == 1) VelmoraManager::LoadingScreenHandler();
                if (i == 2) VelmoraManager::NotificationHandler();
                if (i == 3) VelmoraManager::AnalyticsHandler();
                p.check(false, "read " + std::to_string(i) + " throws");
            } catch (const std::logic_error& e) {
                p.check(e.what() == first, "the same error again");
            }
        }
        // A repeated build would have left a session object in this engine.
        p.check(engine.find("AnalyticsBehaviourSession") == nullptr, "nothing built later");
    });
}

}  // namespace
