/*
 * Drives the single-network ad handler over two kinds of network and checks which callbacks,
 * preloads and retries follow. Over the null network failures arrive inside the call itself, so a
 * retry chain runs to its end before the call returns. Over the fake network the test raises each
 * event by hand and reads the recorded calls, which lets it look at one step at a time. The
 * handler subscribes to the network and preloads while it is being built, so tests clear the call
 * list before they check later requests. The last test sends the same operations through the
 * advertisement facade.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/ads/AdFactories.h"
#include "framework/ads/SingleAdvertisementHandler.h"
#include "framework/ads/VelmoraAdvertisement.h"
#include "platform/core/Log.h"
#include "support/FakeAdNetwork.h"

using namespace Velmora::Ads::Api;
using ads_test::FakeAdNetwork;
using ads_test::FakeNetworkFactory;
using Velmora::Ads::Impl::SingleAdvertisementHandler;

namespace {

// Tallies the outcomes of one request. The callbacks capture this, so the object must stay at the
// same address for as long as they can be called.
struct Counts {
    int closed = 0, failed = 0, success = 0;
    AdCallback onClosed() {
        return [this] { ++closed; };
    }
    AdCallback onFailed() {
        return [this] { ++failed; };
    }
    AdCallback onSuccess() {
        return [this] { ++success; };
    }
};

class OverNullNetwork : public ::testing::Test {
  protected:
    // Uses the real network factory, which supplies the null network, so loads and shows fail
    // synchronously.
    std::unique_ptr<SingleAdvertisementHandler> make() {
        return std::make_unique<SingleAdvertisementHandler>(std::make_shared<AdNetworkFactory>());
    }
};

TEST_F(OverNullNetwork, ConstructionLogsTheNetworkClass) {
    tl::LogCapture log;
    auto h = make();
    EXPECT_EQ(log.count("SingleAdvertisementHandler - network Velmora.Ads.Api.NullAdNetwork"), 1);
    EXPECT_EQ(h->Identifier(), "Single");
}

TEST_F(OverNullNetwork, InterstitialShowFailsAtOnceAndNeverCloses) {
    auto h = make();
    Counts c;
    // The null network raises the show failure during this call, so the count can be checked
    // straight after it.
    h->ShowInterstitialAd(c.onClosed(), c.onFailed());
    EXPECT_EQ(c.failed, 1);
    EXPECT_EQ(c.closed, 0);
}

TEST_F(OverNullNetwork, PendingRequestRetriesTheLoadFiveTimesThenStops) {
    auto h = make();
    Counts c;
    h->ShowInterstitialAd(c.onClosed(), c.onFailed());
    // Clears the failure from the show so that the next count covers only the preload. The
    // request's fetch-failed listener is still attached at this point.
    c.failed = 0;
    h->PreloadInterstitialAd();
    EXPECT_EQ(c.failed, 6);  // the failure and five retries
    EXPECT_EQ(h->InterstitialFetchRetryCounter(), SingleAdvertisementHandler::RetryTimes);
    // The retry chain has used up the request's fetch listener, so another failed preload reports
    // nothing to it.
    h->PreloadInterstitialAd();
    EXPECT_EQ(c.failed, 6);

    Counts r;
    h->ShowRewardedVideoAd(r.onSuccess(), r.onClosed(), r.onFailed());
    EXPECT_EQ(r.failed, 1);
    h->PreloadRewardedVideoAd();
    // Here the count was not reset: one show failure plus the failed load and its five retries
    // make seven.
    EXPECT_EQ(r.failed, 7);
    EXPECT_EQ(r.success + r.closed, 0);
}

TEST_F(OverNullNetwork, HandlerForwardsEachNetworkEventOnlyOnce) {
    auto h = make();
    std::vector<std::string> shown;
    int fetchFailed = 0;
    h->OnInterstitialAdShowFailed().subscribe([&](const std::string& m) { shown.push_back(m); });
    h->OnInterstitialAdFetchFailed().subscribe([&](const std::string&) { ++fetchFailed; });
    h->ShowInterstitialAd(nullptr, nullptr);
    h->ShowInterstitialAd(nullptr, nullptr);
    h->PreloadInterstitialAd();
    // Both shows fail on the network, but the handler's own event is raised just for the first,
    // because the forwarding is used up by it.
    EXPECT_EQ(shown, (std::vector<std::string>{"NullAdNetwork"}));
    EXPECT_EQ(fetchFailed, 0);  // consumed while the handler was built
}

TEST(SingleAdvertisementHandler, ConstructionForwardsAndPreloads) {
    auto factory = std::make_shared<FakeNetworkFactory>();
    SingleAdvertisementHandler h(factory);
    // Building the handler loads both kinds of advert ahead of any request, the interstitial
    // first.
    EXPECT_EQ(factory->network->calls,
              (std::vector<std::string>{"PreloadInterstitialAd", "PreloadRewardedVideoAd"}));
    // Thirteen subscriptions exist before any request is made. The destruction test uses the same
    // figure as its baseline.
    EXPECT_EQ(factory->network->totalSubscribers(), 13u);
    EXPECT_THROW(SingleAdvertisementHandler(nullptr), std::invalid_argument);
}

TEST(SingleAdvertisementHandler, BannerLoadedIsRaisedAtMostOnce) {
    auto factory = std::make_shared<FakeNetworkFactory>();
    SingleAdvertisementHandler h(factory);
    std::vector<std::string> loaded;
    h.OnBannerAdLoaded().subscribe([&](const std::string& m) { loaded.push_back(m); });
    // The first raise uses up the forwarding, so "second" never reaches the handler's listener.
    factory->network->bannerLoaded.raise("first");
    factory->network->bannerLoaded.raise("second");
    EXPECT_EQ(loaded, (std::vector<std::string>{"first"}));
}

TEST(SingleAdvertisementHandler, CloseReportsAndLoadsTheNextAdvertWithTheSameTag) {
    auto factory = std::make_shared<FakeNetworkFactory>();
    FakeAdNetwork& net = *factory->network;
    SingleAdvertisementHandler h(factory);
    // Drops the two preloads made during construction, leaving just the calls caused by the
    // request.
    net.calls.clear();
    Counts c;
    h.ShowInterstitialAd(Tag("menu"), c.onClosed(), c.onFailed());
    net.iHide.raise("closed");
    net.iHide.raise("closed again");  // the request's close listener is gone
    EXPECT_EQ(c.closed, 1);
    EXPECT_EQ(c.failed, 0);
    // Closing preloads the next advert with the tag of the request that was shown. The second
    // close adds neither a callback nor another preload.
    EXPECT_EQ(net.calls, (std::vector<std::string>{"ShowInterstitialAd menu", "PreloadInterstitialAd menu"}));

    Counts r;
    net.calls.clear();
    h.ShowRewardedVideoAd(Tag("shop"), r.onSuccess(), r.onClosed(), r.onFailed());
    // The result is raised twice but success is counted once, since the request's result listener
    // goes after its first call.
    net.rResult.raise("");
    net.rResult.raise("");
    net.rHide.raise("");
    EXPECT_EQ(r.success, 1);
    EXPECT_EQ(r.closed, 1);
    // Two results and one close lead to a single preload, again with the tag of the request.
    EXPECT_EQ(net.calls,
              (std::vector<std::string>{"ShowRewardedVideoAds shop", "PreloadRewardedVideoAd shop"}));
}

TEST(SingleAdvertisementHandler, UntaggedRequestsUseTheUntaggedCallsAndKeepTheCounter) {
    auto factory = std::make_shared<FakeNetworkFactory>();
    FakeAdNetwork& net = *factory->network;
    SingleAdvertisementHandler h(factory);
    Counts c;
    // An empty tag is handled like no tag at all, so this show leaves the retry counter as it was.
    h.ShowRewardedVideoAd(Tag(""), nullptr, nullptr, c.onFailed());
    net.rFetchFailed.raise("x");  // the pending request reports and retries once
    EXPECT_EQ(h.RewardedVideoFetchRetryCounter(), 1);
    h.ShowRewardedVideoAd(std::nullopt, nullptr, nullptr, c.onFailed());
    EXPECT_EQ(h.RewardedVideoFetchRetryCounter(), 1);
    net.calls.clear();
    // The first request's fetch listener went with the earlier failure, so one listener answers
    // here and one preload is recorded. The fake does not fail that preload by itself, so the
    // counter moves by one per raise, from 1 to 2.
    net.rFetchFailed.raise("x");
    EXPECT_EQ(h.RewardedVideoFetchRetryCounter(), 2);  // the second request's fetch listener retried
    EXPECT_EQ(net.calls, (std::vector<std::string>{"PreloadRewardedVideoAd"}));
    // A tagged show resets the count.
    h.ShowRewardedVideoAd(Tag("t"), nullptr, nullptr, nullptr);
    // The count was 2 before this show, so zero can only come from the reset.
    EXPECT_EQ(h.RewardedVideoFetchRetryCounter(), 0);

    // The recorded call has no tag after it, which shows that the empty tag took the untagged path
    // for interstitials as well.
    h.ShowInterstitialAd(Tag(""), nullptr, nullptr);
    EXPECT_EQ(net.calls.back(), "ShowInterstitialAd");
}

TEST(SingleAdvertisementHandler, ListenersOfARequestStayUntilTheirOwnOutcome) {
    auto factory = std::make_shared<FakeNetworkFactory>();
    FakeAdNetwork& net = *factory->network;
    SingleAdvertisementHandler h(factory);
    Counts c;
    h.ShowInterstitialAd(c.onClosed(), c.onFailed());
    // Each listener of a request detaches on its own event. A failed show therefore does not
    // cancel the other two.
    net.iShowFailed.raise("no fill");
    EXPECT_EQ(c.failed, 1);
    // The fetch-failed and close listeners of that request still answer later events.
    net.iFetchFailed.raise("later");
    EXPECT_EQ(c.failed, 2);
    net.iHide.raise("");
    EXPECT_EQ(c.closed, 1);
}

TEST(SingleAdvertisementHandler, DestructionDetachesFromTheNetwork) {
    auto factory = std::make_shared<FakeNetworkFactory>();
    // Keeps a reference to the network so that its subscribers can still be counted once the
    // handler is gone.
    std::shared_ptr<FakeAdNetwork> net = factory->network;
    {
        SingleAdvertisementHandler h(factory);
        h.ShowInterstitialAd(nullptr, nullptr);
        // The request adds its own listeners on top of the handler's thirteen, so the destructor
        // has both groups to remove.
        EXPECT_GT(net->totalSubscribers(), 13u);
    }
    EXPECT_EQ(net->totalSubscribers(), 0u);
    // A listener left behind would now call into a destroyed handler.
    EXPECT_NO_THROW(net->iFetchFailed.raise("after"));
}

TEST(VelmoraAdvertisement, PassesEveryOperationToItsHandler) {
    auto factory = std::make_shared<FakeNetworkFactory>();
    FakeAdNetwork& net = *factory->network;
    auto handler = std::make_shared<SingleAdvertisementHandler>(factory);
    VelmoraAdvertisement ad(handler);
    EXPECT_EQ(ad.AdHandler().get(), handler.get());
    // The handler already preloaded when it was built, so the list is cleared to leave just the
    // facade's calls.
    net.calls.clear();
    ad.ShowBannerAd();
    ad.HideBannerAd();
    ad.PreloadInterstitialAd();
    ad.PreloadRewardedVideoAd();
    ad.ShowInterstitialAd(Tag("a"), nullptr, nullptr);
    ad.ShowInterstitialAd(nullptr, nullptr);
    ad.ShowRewardedVideoAd(Tag("b"), nullptr, nullptr, nullptr);
    ad.ShowRewardedVideoAd(nullptr, nullptr, nullptr);
    // Eight facade calls give eight network calls in the same order. Tags reach the network,
    // untagged requests carry no suffix, and null callbacks are accepted for each show.
    EXPECT_EQ(net.calls, (std::vector<std::string>{"ShowBannerAd", "HideBannerAd", "PreloadInterstitialAd",
                                                   "PreloadRewardedVideoAd", "ShowInterstitialAd a",
                                                   "ShowInterstitialAd", "ShowRewardedVideoAds b",
                                                   "ShowRewardedVideoAds"}));
}

}  // namespace
