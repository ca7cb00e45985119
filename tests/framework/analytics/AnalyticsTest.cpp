/*
 * Checks that the analytics handler hands its calls to a service and ties a session component to
 * the running engine. Building the handler creates a scene object for the session, so an engine
 * must exist first. The session starts in a later frame, becomes persistent then, and ends when
 * its object is destroyed. Frames are run by hand so that the state before and after the start can
 * be compared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/analytics/Analytics.h"
#include "framework/bootstrap/VelmoraManager.h"
#include "framework/components/AnalyticsBehaviour.h"
#include "platform/core/Log.h"
#include "support/Doubles.h"

using namespace Velmora::Analytics::Api;

namespace {

// Counts components rather than objects, so two sessions attached to one object would give two.
int sessions(tl::Engine& e) {
    int n = 0;
    for (tl::SceneObject* o : e.allObjects())
        if (o->name() == "AnalyticsBehaviourSession")
            n += static_cast<int>(o->getComponents<AnalyticsBehaviourSession>().size());
    return n;
}

TEST(AnalyticsHandler, PassesEveryCallToItsServiceUnchanged) {
    // Must be declared before the handler, whose constructor puts an object into the scene.
    tl::Engine engine;
    auto service = std::make_shared<fwtest::RecordingAnalyticsService>();
    AnalyticsHandler handler(service);
    EXPECT_EQ(handler.AnalyticsService().get(), service.get());
    handler.LogEvent("cat", "act", std::nullopt, 0);
    handler.LogEvent("cat", "act", "label", -5);
    handler.LogException("oops", true);
    handler.LogScreen("Garden");
    handler.LogSocial("net", "like", "page");
    handler.StartSession();
    handler.StopSession();
    EXPECT_EQ(service->calls,
              (std::vector<std::string>{"LogEvent cat|act|<none>|0", "LogEvent cat|act|label|-5",
                                        "LogException oops fatal", "LogScreen Garden",
                                        "LogSocial net|like|page", "StartSession", "StopSession"}));
}

TEST(AnalyticsHandler, BuildingItCreatesExactlyOneSessionObject) {
    tl::Engine engine;
    AnalyticsHandler handler(std::make_shared<NullAnalyticsService>());
    EXPECT_EQ(sessions(engine), 1);
    tl::SceneObject* obj = engine.find("AnalyticsBehaviourSession");
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->components().size(), 1u);
    EXPECT_FALSE(obj->isPersistent());  // it persists once it has started
}

TEST(AnalyticsHandler, NeedsARunningEngine) {
    // No engine is alive in this test, so the session object cannot be created and the constructor
    // throws.
    EXPECT_THROW(AnalyticsHandler(std::make_shared<NullAnalyticsService>()), std::logic_error);
}

TEST(AnalyticsSession, StartsAfterAFramePersistsAndStopsOnDestroy) {
    fwtest::SceneEngine s({"Start", "Next"});
    tl::LogCapture log;
    AnalyticsHandler handler(std::make_shared<NullAnalyticsService>());
    // The reference turns false once its object is destroyed, so it can be tested safely after the
    // scene load and after the destroy.
    tl::Ref<tl::SceneObject> obj(s.engine.find("AnalyticsBehaviourSession"));
    ASSERT_TRUE(obj);
    EXPECT_FALSE(obj->isPersistent());
    // The session must start before the scene changes, because starting is what makes its object
    // persistent and lets it survive the load.
    s.engine.runFrames(1);
    EXPECT_TRUE(obj->isPersistent());
    s.engine.scenes().loadScene("Next");
    s.engine.runFrames(2);
    EXPECT_EQ(s.active(), "Next");
    EXPECT_TRUE(obj);  // survived the load
    s.engine.destroy(*obj);
    // The destroy is followed by a frame before the reference is checked.
    s.engine.runFrames(1);
    EXPECT_FALSE(obj);
    EXPECT_FALSE(log.contains("error:"));
}

TEST(AnalyticsSession, DestroyedBeforeItsStartStopsNothing) {
    fwtest::SceneEngine s({"Start"});
    tl::LogCapture log;
    AnalyticsHandler handler(std::make_shared<NullAnalyticsService>());
    // No frame has run yet, so the session has not started. Its removal must cope with having
    // nothing to stop, without logging an error.
    s.engine.destroy(*s.engine.find("AnalyticsBehaviourSession"));
    s.engine.runFrames(1);
    EXPECT_FALSE(log.contains("error:"));
}

TEST(AnalyticsServiceFactory, DefaultIsTheGoogleServiceRegisteredFirst) {
    AnalyticsServiceFactory f;
    EXPECT_EQ(f.Types().keys(), (std::vector<std::string>{"googleanalyticsservice", "nullanalyticsservice"}));
    // "default" is not among the registered keys, so this goes through the fallback choice, with
    // an empty argument list.
    auto service = f.GetService("default", Velmora::Common::Api::ArgList{});
    EXPECT_NE(service.as<Velmora::Analytics::Impl::GoogleAnalyticsService>(), nullptr);
    EXPECT_NO_THROW(service->LogEvent("c", "a", std::nullopt, 1));
    EXPECT_NE(f.GetService("nullanalyticsservice").as<NullAnalyticsService>(), nullptr);
}

}  // namespace
