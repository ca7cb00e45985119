/*
 * Logs the ad handler's events and requests advert preloads when a scene component starts. The
 * debugger walks a constant table that pairs an event name with an accessor, and subscribes the
 * listener at the same index to the event the accessor returns. Those listeners are built from the
 * same table on first use. The two preloaders use none of this and only make one call each on the
 * facade.
 */
#include "framework/components/AdComponents.h"

#include <array>
#include <string>
#include <utility>

#include "framework/bootstrap/VelmoraManager.h"

namespace Velmora::Ads::Debugging {

namespace {

using Api::AdEvent;
using Api::IAdHandler;

// One row of the table: the text to log and a way to reach the event. The lambdas below capture
// nothing, so they convert to this plain function pointer, and they return a reference so that a
// subscription lands on the handler's own event.
struct LoggedEvent {
    const char* name;
    AdEvent& (*event)(IAdHandler&);
};

// The handler's events, in the order the debugger subscribes to them.
const std::array<LoggedEvent, 13> loggedEvents{{
    {"OnBannerAdError", [](IAdHandler& h) -> AdEvent& { return h.OnBannerAdError(); }},
    {"OnBannerAdLoaded", [](IAdHandler& h) -> AdEvent& { return h.OnBannerAdLoaded(); }},
    {"OnInterstitialAdAvailable", [](IAdHandler& h) -> AdEvent& { return h.OnInterstitialAdAvailable(); }},
    {"OnInterstitialAdFetchFailed",
     [](IAdHandler& h) -> AdEvent& { return h.OnInterstitialAdFetchFailed(); }},
    {"OnInterstitialAdHide", [](IAdHandler& h) -> AdEvent& { return h.OnInterstitialAdHide(); }},
    {"OnInterstitialAdShow", [](IAdHandler& h) -> AdEvent& { return h.OnInterstitialAdShow(); }},
    {"OnInterstitialAdShowFailed", [](IAdHandler& h) -> AdEvent& { return h.OnInterstitialAdShowFailed(); }},
    {"OnRewardedVideoAdAvailable", [](IAdHandler& h) -> AdEvent& { return h.OnRewardedVideoAdAvailable(); }},
    {"OnRewardedVideoAdFetchFailed",
     [](IAdHandler& h) -> AdEvent& { return h.OnRewardedVideoAdFetchFailed(); }},
    {"OnRewardedVideoAdHide", [](IAdHandler& h) -> AdEvent& { return h.OnRewardedVideoAdHide(); }},
    {"OnRewardedVideoAdResultComplete",
     [](IAdHandler& h) -> AdEvent& { return h.OnRewardedVideoAdResultComplete(); }},
    {"OnRewardedVideoAdShow", [](IAdHandler& h) -> AdEvent& { return h.OnRewardedVideoAdShow(); }},
    {"OnRewardedVideoAdShowFailed",
     [](IAdHandler& h) -> AdEvent& { return h.OnRewardedVideoAdShowFailed(); }},
}};

// The logging listeners, made once and shared by every debugger.
const std::array<AdEvent::Listener, 13>& loggingListeners() {
    static const std::array<AdEvent::Listener, 13> listeners = [] {
        std::array<AdEvent::Listener, 13> out;
        // Slot i gets the listener for row i; AdHandlerDebugger::start() relies on this pairing.
        for (std::size_t i = 0; i < loggedEvents.size(); ++i) {
            std::string prefix = std::string(loggedEvents[i].name) + " ";
            // The prefix is captured by copy because the loop's string is gone when an event
            // fires. A message "timeout" on the first row logs "OnBannerAdError timeout".
            out[i] = std::make_shared<const AdEvent::Callback>(
                [prefix](const std::string& message) { tl::log(prefix + message); });
        }
        return out;
    }();
    return listeners;
}

}  // namespace

void AdHandlerDebugger::describe(tl::ClassInfo<AdHandlerDebugger>&) {}

void AdHandlerDebugger::start() {
    IAdHandler& handler = *VelmoraManager::Advertisement()->AdHandler();
    const auto& listeners = loggingListeners();
    for (std::size_t i = 0; i < loggedEvents.size(); ++i)
        loggedEvents[i].event(handler).subscribe(listeners[i]);
}

}  // namespace Velmora::Ads::Debugging

namespace Velmora::Ads::Api {

void PreloadInterstitialAd::describe(tl::ClassInfo<PreloadInterstitialAd>&) {}

void PreloadInterstitialAd::start() {
    // With no facade set this does nothing, and the component does not try again later.
    if (auto ad = VelmoraManager::Advertisement()) ad->PreloadInterstitialAd();
}

void PreloadRewardedVideoAd::describe(tl::ClassInfo<PreloadRewardedVideoAd>&) {}

void PreloadRewardedVideoAd::start() {
    if (auto ad = VelmoraManager::Advertisement()) ad->PreloadRewardedVideoAd();
}

}  // namespace Velmora::Ads::Api
