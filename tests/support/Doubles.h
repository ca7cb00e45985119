#pragma once
// Recording stand-ins for the framework's services, and a small engine set-up with named scenes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "framework/ads/AdInterfaces.h"
#include "framework/analytics/Analytics.h"
#include "framework/bootstrap/VelmoraManager.h"
#include "framework/loading/SceneLoading.h"
#include "platform/core/Core.h"

namespace fwtest {

using namespace Velmora::Ads::Api;
using Velmora::Analytics::Api::IAnalyticsHandler;
using Velmora::Analytics::Api::IAnalyticsService;

/// Records every call as one text line.
struct Journal {
    std::vector<std::string> calls;
    int count(const std::string& prefix) const {
        int n = 0;
        for (const auto& c : calls)
            if (c.rfind(prefix, 0) == 0) ++n;
        return n;
    }
};

template <class Base>
struct RecordingAnalytics : Base, Journal {
    void LogEvent(const std::string& c, const std::string& a, const std::optional<std::string>& l,
                  std::int64_t v) override {
        calls.push_back("LogEvent " + c + "|" + a + "|" + (l ? *l : std::string("<none>")) + "|" +
                        std::to_string(v));
    }
    void LogException(const std::string& d, bool f) override {
        calls.push_back("LogException " + d + (f ? " fatal" : ""));
    }
    void LogScreen(const std::string& t) override { calls.push_back("LogScreen " + t); }
    void LogSocial(const std::string& n, const std::string& a, const std::string& t) override {
        calls.push_back("LogSocial " + n + "|" + a + "|" + t);
    }
    void StartSession() override { calls.push_back("StartSession"); }
    void StopSession() override { calls.push_back("StopSession"); }
};
using RecordingAnalyticsService = RecordingAnalytics<IAnalyticsService>;
using RecordingAnalyticsHandler = RecordingAnalytics<IAnalyticsHandler>;

/// An ad handler that records requests and calls no callback.
struct RecordingAdHandler : IAdHandler, Journal {
    AdEventList e[13];
    AdEvent& OnBannerAdLoaded() override { return e[0]; }
    AdEvent& OnBannerAdError() override { return e[1]; }
    AdEvent& OnInterstitialAdAvailable() override { return e[2]; }
    AdEvent& OnInterstitialAdShow() override { return e[3]; }
    AdEvent& OnInterstitialAdHide() override { return e[4]; }
    AdEvent& OnInterstitialAdShowFailed() override { return e[5]; }
    AdEvent& OnInterstitialAdFetchFailed() override { return e[6]; }
    AdEvent& OnRewardedVideoAdAvailable() override { return e[7]; }
    AdEvent& OnRewardedVideoAdShow() override { return e[8]; }
    AdEvent& OnRewardedVideoAdHide() override { return e[9]; }
    AdEvent& OnRewardedVideoAdShowFailed() override { return e[10]; }
    AdEvent& OnRewardedVideoAdFetchFailed() override { return e[11]; }
    AdEvent& OnRewardedVideoAdResultComplete() override { return e[12]; }
    std::string Identifier() const override { return "Recording"; }
    void ShowInterstitialAd(AdCallback, AdCallback) override { calls.push_back("ShowInterstitialAd"); }
    void ShowInterstitialAd(const Tag&, AdCallback, AdCallback) override {
        calls.push_back("ShowInterstitialAd tag");
    }
    void ShowRewardedVideoAd(AdCallback, AdCallback, AdCallback) override {
        calls.push_back("ShowRewardedVideoAd");
    }
    void ShowRewardedVideoAd(const Tag&, AdCallback, AdCallback, AdCallback) override {
        calls.push_back("ShowRewardedVideoAd tag");
    }
    void ShowBannerAd() override {}
    void HideBannerAd() override {}
    void PreloadInterstitialAd() override { calls.push_back("PreloadInterstitialAd"); }
    void PreloadRewardedVideoAd() override { calls.push_back("PreloadRewardedVideoAd"); }
};

/// An engine whose build list holds `scenes`; each scene is built as one root object named after
/// it, and the first scene is loaded.
struct SceneEngine {
    tl::Engine engine;
    explicit SceneEngine(std::vector<std::string> scenes) {
        engine.scenes().setBuildList(scenes);
        engine.scenes().setBuilder([](tl::Engine& e, tl::Scene& s, const std::string& name) {
            e.createObjectIn(s, name + " root");
            return true;
        });
        engine.scenes().loadNow(scenes.front());
    }
    std::string active() { return engine.scenes().activeSceneName(); }
    /// Runs frames until `done` holds (at most `limit`); returns the number run.
    int framesUntil(const std::function<bool()>& done, int limit = 1000) {
        int n = 0;
        while (!done() && n < limit) {
            engine.runFrames(1);
            ++n;
        }
        return n;
    }
};

/// Puts a fresh null loading screen into the process-wide handler, so a loading-screen component
/// that a test started does not outlive its engine there.
inline void restoreNullLoadingScreen() {
    Velmora::VelmoraManager::LoadingScreenHandler()->SetLoadingScreenInstance(
        std::make_shared<Velmora::LoadingScreen::Api::NullLoadingScreen>());
}

/// Collects failed checks inside a child process, where test assertions do not reach the parent.
struct Problems {
    std::ostringstream text;
    void check(bool ok, const std::string& what) {
        if (!ok) text << "failed: " << what << "\n";
    }
    bool ok() const { return text.str().empty(); }
};

/// Runs `body` in a freshly started copy of the test program, so that state kept once per process
/// (the framework's service locator) starts unbuilt; the test fails when a check in it fails.
inline void inFreshProcess(const std::function<void(Problems&)>& body) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Problems p;
            body(p);
            std::cerr << p.text.str();
            std::exit(p.ok() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace fwtest
