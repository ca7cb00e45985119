/*
 * Registers the framework's types and looks them up by name, the way scene data refers to them.
 * Components must be creatable, while plain data types need only their fields. Fields and methods
 * are also found by name, so renaming one in the code without its registration string, or the
 * reverse, shows up here.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/Registration.h"
#include "platform/core/ClassInfo.h"

namespace {

TEST(FrameworkRegistration, EveryComponentTypeIsFoundByItsClassName) {
    tl::Registry& registry = tl::Registry::global();
    registerFrameworkTypes(registry);
    registerFrameworkTypes(registry);  // twice is harmless
    for (const char* name : {"AdHandlerDebugger", "PreloadInterstitialAd", "PreloadRewardedVideoAd",
                             "LoadingScreen", "SwitchScene", "AutomaticSceneSwitch", "NotificationBridgeBase",
                             "NotificationToAnalytics", "AnalyticsBehaviourSession"}) {
        const tl::ClassInfoBase* info = registry.find(name);
        // Stops the test at an unregistered name, before the null pointer is used below.
        ASSERT_NE(info, nullptr) << name;
        EXPECT_TRUE(info->isComponent()) << name;
        // Builds a real instance, since a type can be listed and still fail to be created.
        EXPECT_NE(info->create(), nullptr) << name;
    }
    const tl::ClassInfoBase* setup = registry.find("NotificationSetup");
    ASSERT_NE(setup, nullptr);
    EXPECT_FALSE(setup->isComponent());
    EXPECT_NE(setup->field("Interval"), nullptr);

    // Scene data can fill the loading screen and bind the switch operations.
    const tl::ClassInfoBase* screen = registry.find("LoadingScreen");
    for (const char* field : {"_canvas", "_blackOverlay", "_background"})
        EXPECT_NE(screen->field(field), nullptr);
    const tl::ClassInfoBase* sw = registry.find("SwitchScene");
    for (const char* method :
         {"LoadLevel", "LoadLevelWithLoadingScreen", "LoadLevelWithLoadingScreenAndAd"}) {
        ASSERT_NE(sw->method(method), nullptr) << method;
        // Finding the name is not enough: a bound call passes a string argument, so the registered
        // parameter kind has to match.
        EXPECT_EQ(sw->method(method)->param, tl::ParamKind::String);
    }
}

}  // namespace
