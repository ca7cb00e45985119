/*
 * Answers advert requests synchronously: the network raises a failure event, and the handler,
 * where it reports at all, runs the caller's callbacks before returning. No state changes between
 * requests.
 */
#include "framework/ads/NullAds.h"

namespace Velmora::Ads::Api {

namespace {
constexpr const char* NullMessage = "NullAdNetwork";
void call(const AdCallback& f) {
    // Calling an empty std::function throws std::bad_function_call, hence the test.
    if (f) f();
}
}  // namespace

void NullAdNetwork::PreloadInterstitialAd() {
    _onInterstitialAdFetchFailed.raise(NullMessage);
}
void NullAdNetwork::PreloadInterstitialAd(const std::string&) {
    // Delegating to the untagged form means one call raises one event, whatever the tag.
    PreloadInterstitialAd();
}
void NullAdNetwork::ShowInterstitialAd() {
    _onInterstitialAdShowFailed.raise(NullMessage);
}
void NullAdNetwork::ShowInterstitialAd(const std::string&) {
    ShowInterstitialAd();
}
void NullAdNetwork::PreloadRewardedVideoAd() {
    _onRewardedVideoAdFetchFailed.raise(NullMessage);
}
void NullAdNetwork::PreloadRewardedVideoAd(const std::string&) {
    PreloadRewardedVideoAd();
}
void NullAdNetwork::ShowRewardedVideoAds() {
    _onRewardedVideoAdShowFailed.raise(NullMessage);
}
void NullAdNetwork::ShowRewardedVideoAds(const std::string&) {
    ShowRewardedVideoAds();
}

void NullAdHandler::ShowInterstitialAd(AdCallback onClosed, AdCallback onFailed) {
    // Both callbacks run on the caller's stack, so their effects are visible once the request
    // returns.
    call(onClosed);
    call(onFailed);
}
void NullAdHandler::ShowInterstitialAd(const Tag&, AdCallback onClosed, AdCallback onFailed) {
    call(onClosed);
    call(onFailed);
}
void NullAdHandler::ShowRewardedVideoAd(AdCallback, AdCallback, AdCallback) {}
void NullAdHandler::ShowRewardedVideoAd(const Tag&, AdCallback, AdCallback onClosed, AdCallback onFailed) {
    call(onClosed);
    call(onFailed);
}

}  // namespace Velmora::Ads::Api
