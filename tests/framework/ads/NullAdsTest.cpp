/*
 * Checks that the null ad network and null ad handler answer every load and show they can report
 * on with a failure, and that the two ad factories pick the expected classes. Listeners push
 * labelled strings into a vector, so one comparison covers which events fired, how often and in
 * what order. The factory tests ask for a service by name and cast the result to find its concrete
 * type, with constructor arguments passed as a list of std::any.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ads/AdFactories.h"
#include "framework/ads/NullAds.h"
#include "framework/ads/SingleAdvertisementHandler.h"

using namespace Velmora::Ads::Api;

namespace {

TEST(NullAdNetwork, AnswersLoadsAndShowsWithFailures) {
    NullAdNetwork net;
    EXPECT_NO_THROW(net.PreloadInterstitialAd());  // no subscriber: nothing happens
    std::vector<std::string> got;
    // The returned listener copies the label pointer but holds the vector by reference, so labels
    // must be string literals and the vector must outlive the raises.
    auto record = [&](const char* what) {
        return [&got, what](const std::string& m) { got.push_back(std::string(what) + ":" + m); };
    };
    net.OnInterstitialAdFetchFailed().subscribe(record("iff"));
    net.OnInterstitialAdShowFailed().subscribe(record("isf"));
    net.OnRewardedVideoAdFetchFailed().subscribe(record("rff"));
    net.OnRewardedVideoAdShowFailed().subscribe(record("rsf"));
    // These nine events share one label. A raise of any of them would add an extra entry and break
    // the exact comparison below.
    for (AdEvent* never :
         {&net.OnBannerAdError(), &net.OnBannerAdLoaded(), &net.OnInterstitialAdAvailable(),
          &net.OnInterstitialAdHide(), &net.OnInterstitialAdShow(), &net.OnRewardedVideoAdAvailable(),
          &net.OnRewardedVideoAdHide(), &net.OnRewardedVideoAdResultComplete(), &net.OnRewardedVideoAdShow()})
        never->subscribe(record("never"));

    net.PreloadInterstitialAd("tag");
    net.ShowInterstitialAd();
    net.ShowInterstitialAd("tag");
    net.PreloadRewardedVideoAd();
    net.ShowRewardedVideoAds("tag");
    net.ShowBannerAd();
    net.HideBannerAd();
    net.DestroyBannerAd();
    net.Init({});
    // Nine calls give five entries: one for each preload and each show of a full-screen advert.
    // The three banner calls and Init add nothing.
    EXPECT_EQ(got, (std::vector<std::string>{"iff:NullAdNetwork", "isf:NullAdNetwork", "isf:NullAdNetwork",
                                             "rff:NullAdNetwork", "rsf:NullAdNetwork"}));
    EXPECT_FALSE(net.IsBannerAdAvailable() || net.IsInterstitialAdAvailable() ||
                 net.IsInterstitialAdAvailable("t") || net.IsRewardedVideoAvailable() ||
                 net.IsRewardedVideoAvailable("t"));
    EXPECT_EQ(net.Identifier(), "Null");
}

TEST(NullAdNetwork, ListenerAttachedTwiceIsCalledTwicePerShow) {
    NullAdNetwork net;
    int calls = 0;
    auto l = net.OnInterstitialAdShowFailed().subscribe([&](const std::string&) { ++calls; });
    // The handle returned by subscribe can be registered again. Registrations are not merged, so
    // one show calls the same listener twice.
    net.OnInterstitialAdShowFailed().subscribe(l);
    net.ShowInterstitialAd();
    EXPECT_EQ(calls, 2);
}

TEST(NullAdHandler, ReportsClosedThenFailedForTaggedAndInterstitialRequests) {
    NullAdHandler h;
    std::vector<std::string> got;
    auto rec = [&](const char* s) { return [&got, s] { got.push_back(s); }; };
    h.ShowInterstitialAd(rec("closed"), rec("failed"));
    // A null closed callback is skipped and the failure is still reported.
    h.ShowInterstitialAd(Tag("x"), nullptr, rec("failed-no-closed"));
    h.ShowRewardedVideoAd(Tag("x"), rec("success"), rec("rclosed"), rec("rfailed"));
    // The untagged rewarded request calls none of its callbacks, unlike the tagged one before it.
    // That is why no "untagged" entry appears in the expected list.
    h.ShowRewardedVideoAd(rec("success"), rec("untagged-closed"), rec("untagged-failed"));
    h.PreloadInterstitialAd();
    h.PreloadRewardedVideoAd();
    h.ShowBannerAd();
    h.HideBannerAd();
    EXPECT_EQ(got, (std::vector<std::string>{"closed", "failed", "failed-no-closed", "rclosed", "rfailed"}));
    EXPECT_EQ(h.Identifier(), "Null");
}

TEST(AdHandlerFactory, NullByItsNameAndSingleByDefault) {
    AdHandlerFactory f;
    EXPECT_EQ(f.Types().keys(), (std::vector<std::string>{"nulladhandler", "singleadvertisementhandler"}));
    EXPECT_NE(f.GetService("nulladhandler").as<NullAdHandler>(), nullptr);
    std::shared_ptr<IAdNetworkFactory> networks = std::make_shared<AdNetworkFactory>();
    // std::any keeps the exact type it is given, so the factory is held as a pointer to its
    // interface before it is wrapped.
    auto def = f.GetService("default", ArgList{std::any(networks)});
    EXPECT_NE(def.as<Velmora::Ads::Impl::SingleAdvertisementHandler>(), nullptr);
    EXPECT_EQ(def.as<NullAdHandler>(), nullptr);
    // The single handler has no constructor without the network factory.
    EXPECT_THROW(f.GetService("default"), std::invalid_argument);
}

TEST(AdNetworkFactory, AlwaysTheNullNetworkAndParametersGoToInitNotTheConstructor) {
    AdNetworkFactory f;
    EXPECT_EQ(f.Types().keys(), (std::vector<std::string>{"nulladnetwork"}));
    IAdNetworkFactory& asInterface = f;
    // Neither "default" nor "whatever" is a registered key, yet both give the null network. The
    // two extra arguments do not stop it from being built.
    auto n = asInterface.GetService("default", ArgList{std::any(1), std::any(std::string("app"))});
    EXPECT_NE(n.as<NullAdNetwork>(), nullptr);
    EXPECT_NE(f.GetService("whatever").as<NullAdNetwork>(), nullptr);
}

}  // namespace
