/*
 * Stands in for an ad network by turning commands into text lines and by exposing its event lists
 * to the test. Code under test gets the network through the factory, subscribes through the On...
 * accessors and issues commands, which land in one shared log in call order. No command raises an
 * event, so a test has to raise the matching list itself to simulate a load, a show or a failure.
 */
#pragma once
// Test double: a network that records every call and lets the test raise its events.
#include <memory>
#include <string>
#include <vector>

#include "framework/ads/AdInterfaces.h"

namespace ads_test {

using namespace Velmora::Ads::Api;

struct FakeAdNetwork : IAdNetwork {
    // Tagged overloads append a space and the tag, so "ShowInterstitialAd" and "ShowInterstitialAd
    // lobby" are distinct entries, though a prefix search for the first matches both.
    std::vector<std::string> calls;
    // The accessors below return references to these lists, so a subscription made through the
    // interface is visible here.
    AdEventList bannerError, bannerLoaded, iAvailable, iFetchFailed, iHide, iShow, iShowFailed, rAvailable,
        rFetchFailed, rHide, rResult, rShow, rShowFailed;

    AdEvent& OnBannerAdError() override { return bannerError; }
    AdEvent& OnBannerAdLoaded() override { return bannerLoaded; }
    AdEvent& OnInterstitialAdAvailable() override { return iAvailable; }
    AdEvent& OnInterstitialAdFetchFailed() override { return iFetchFailed; }
    AdEvent& OnInterstitialAdHide() override { return iHide; }
    AdEvent& OnInterstitialAdShow() override { return iShow; }
    AdEvent& OnInterstitialAdShowFailed() override { return iShowFailed; }
    AdEvent& OnRewardedVideoAdAvailable() override { return rAvailable; }
    AdEvent& OnRewardedVideoAdFetchFailed() override { return rFetchFailed; }
    AdEvent& OnRewardedVideoAdHide() override { return rHide; }
    AdEvent& OnRewardedVideoAdResultComplete() override { return rResult; }
    AdEvent& OnRewardedVideoAdShow() override { return rShow; }
    AdEvent& OnRewardedVideoAdShowFailed() override { return rShowFailed; }

    std::string Identifier() const override { return "Fake"; }
    // Keeps just the argument count: a list of three logs "Init 3".
    void Init(const ArgList& p) override { calls.push_back("Init " + std::to_string(p.size())); }
    void ShowBannerAd() override { calls.push_back("ShowBannerAd"); }
    void HideBannerAd() override { calls.push_back("HideBannerAd"); }
    void DestroyBannerAd() override { calls.push_back("DestroyBannerAd"); }
    // Availability queries answer true even before Init or a preload, and leave no entry in the
    // log.
    bool IsBannerAdAvailable() override { return true; }
    void PreloadInterstitialAd() override { calls.push_back("PreloadInterstitialAd"); }
    void PreloadInterstitialAd(const std::string& t) override {
        calls.push_back("PreloadInterstitialAd " + t);
    }
    void ShowInterstitialAd() override { calls.push_back("ShowInterstitialAd"); }
    void ShowInterstitialAd(const std::string& t) override { calls.push_back("ShowInterstitialAd " + t); }
    bool IsInterstitialAdAvailable() override { return true; }
    bool IsInterstitialAdAvailable(const std::string&) override { return true; }
    void PreloadRewardedVideoAd() override { calls.push_back("PreloadRewardedVideoAd"); }
    void PreloadRewardedVideoAd(const std::string& t) override {
        calls.push_back("PreloadRewardedVideoAd " + t);
    }
    void ShowRewardedVideoAds() override { calls.push_back("ShowRewardedVideoAds"); }
    void ShowRewardedVideoAds(const std::string& t) override { calls.push_back("ShowRewardedVideoAds " + t); }
    bool IsRewardedVideoAvailable() override { return true; }
    bool IsRewardedVideoAvailable(const std::string&) override { return true; }

    // Sums subscriptions over the lists: two on iShow and one on rHide give 3. An event list added
    // to this type must also be added to the loop, or its subscribers go uncounted.
    std::size_t totalSubscribers() const {
        std::size_t n = 0;
        for (const AdEventList* e :
             {&bannerError, &bannerLoaded, &iAvailable, &iFetchFailed, &iHide, &iShow, &iShowFailed,
              &rAvailable, &rFetchFailed, &rHide, &rResult, &rShow, &rShowFailed})
            n += e->subscriberCount();
        return n;
    }
};

/// Hands out one given network.
struct FakeNetworkFactory : IAdNetworkFactory {
    // Exists as soon as the factory does, so a test can inspect it before and after the service is
    // requested.
    std::shared_ptr<FakeAdNetwork> network = std::make_shared<FakeAdNetwork>();
    // Ignores both arguments; repeated requests share one log and one set of subscribers unless
    // the test replaces the network.
    ServiceRef<IAdNetwork> GetService(const std::string&, const std::optional<ArgList>&) override {
        return network;
    }
};

}  // namespace ads_test
