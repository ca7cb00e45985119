/*
 * Runs the ad debugging and preload components against the ad facade shared through
 * VelmoraManager, where shows fail with NullAdNetwork. Results are read from captured log lines
 * and from failure callbacks. Each case runs in a fresh process because the facade is
 * process-wide: a handler built by one case would carry its subscribers and pending requests into
 * the next. Expectations are therefore reported through Problems.
 */
#include <gtest/gtest.h>

#include "framework/bootstrap/VelmoraManager.h"
#include "framework/components/AdComponents.h"
#include "platform/core/Log.h"
#include "support/Doubles.h"

using fwtest::Problems;
using Velmora::VelmoraManager;
using Velmora::Ads::Api::PreloadInterstitialAd;
using Velmora::Ads::Api::PreloadRewardedVideoAd;
using Velmora::Ads::Debugging::AdHandlerDebugger;

namespace {

TEST(AdHandlerDebugger, LogsTheFirstForwardedShowFailureOnly) {
    fwtest::inFreshProcess([](Problems& p) {
        tl::Engine engine;
        tl::LogCapture log;
        engine.createObject("Debugger").addComponent<AdHandlerDebugger>();
        // Lets the debugger start before the first show, so it is listening when the failure is
        // raised.
        engine.runFrames(1);
        auto ad = VelmoraManager::Advertisement();
        ad->ShowInterstitialAd(nullptr, nullptr);
        ad->ShowInterstitialAd(nullptr, nullptr);
        ad->ShowRewardedVideoAd(nullptr, nullptr, nullptr);
        // Adds a preload after the shows, so the check for "FetchFailed" also covers a fetch
        // requested at this point.
        ad->PreloadInterstitialAd();
        p.check(log.count("OnInterstitialAdShowFailed NullAdNetwork") == 1,
                "one interstitial show failure logged");
        p.check(log.count("OnRewardedVideoAdShowFailed NullAdNetwork") == 1,
                "one rewarded show failure logged");
        p.check(!log.contains("FetchFailed"), "fetch failures were consumed while the handler was built");
    });
}

TEST(AdHandlerDebugger, TwoDebuggersLogEveryEventTwice) {
    fwtest::inFreshProcess([](Problems& p) {
        tl::Engine engine;
        tl::LogCapture log;
        engine.createObject("Debugger 1").addComponent<AdHandlerDebugger>();
        engine.createObject("Debugger 2").addComponent<AdHandlerDebugger>();
        engine.runFrames(1);
        VelmoraManager::Advertisement()->ShowInterstitialAd(nullptr, nullptr);
        // One show gives two lines, because each debugger listens on its own and neither replaces
        // the other.
        p.check(log.count("OnInterstitialAdShowFailed NullAdNetwork") == 2, "logged once per debugger");
    });
}

TEST(PreloadComponents, PreloadThroughTheFacadeAtStart) {
    fwtest::inFreshProcess([](Problems& p) {
        tl::Engine engine;
        auto ad = VelmoraManager::Advertisement();
        // Each counter should end at 7: 1 from the show itself, 1 from the failed load and 5 from
        // the retries.
        int interstitialFailures = 0, rewardedFailures = 0;
        ad->ShowInterstitialAd(nullptr, [&] { ++interstitialFailures; });
        ad->ShowRewardedVideoAd(nullptr, nullptr, [&] { ++rewardedFailures; });
        p.check(interstitialFailures == 1 && rewardedFailures == 1, "shows failed at once");
        engine.createObject("Preload I").addComponent<PreloadInterstitialAd>();
        engine.runFrames(1);
        // The pending request hears the failed load and its five retries.
        p.check(interstitialFailures == 7, "interstitial preload reached the handler");
        // Still 1, which shows that the interstitial component leaves rewarded ads alone.
        p.check(rewardedFailures == 1, "no rewarded preload yet");
        engine.createObject("Preload R").addComponent<PreloadRewardedVideoAd>();
        engine.runFrames(1);
        p.check(rewardedFailures == 7, "rewarded preload reached the handler");
    });
}

}  // namespace
