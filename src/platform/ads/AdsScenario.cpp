/*
 * Drives the advert SDK from scenario scripts and checks what it shows. Each handler fetches the
 * engine's AdSdk, matches its arguments word by word, and reports failure by filling err and
 * returning false. The ad command acts on the SDK and lets a frame pass only on success; expect ad
 * turns the SDK's state into the script's own words and compares strings.
 */
#include "platform/ads/AdsScenario.h"

#include "platform/ads/Ads.h"
#include "platform/scenario/ScenarioRunner.h"

namespace tl {
namespace {

const char* kindWord(AdKind k) {
    switch (k) {
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::RewardBasedVideo:
            return "video";
        case AdKind::Banner:
            return "banner";
        case AdKind::None:
            break;
    }
    return "none";
}

// A banner that is not shown gives "none" whatever its position holds; a shown one that is not at
// the top reads as "bottom".
std::string bannerWord(const ScreenBanner& b) {
    if (!b.shown) return "none";
    return b.position == AdPosition::Top ? "top" : "bottom";
}

}  // namespace

void registerAdSdkScenarioCommands(ScenarioRunner& runner) {
    runner.addCommand("ad", [](ScenarioRunner& r, const std::vector<std::string>& a, std::string& err) {
        AdSdk& sdk = AdSdk::of(r.engine());
        // Read before the command acts, so the reward error names what was on screen when the line
        // ran.
        const std::string onScreen = kindWord(sdk.currentAdvert().kind);
        bool ok = false;
        if (a.size() == 1 && a[0] == "close") {
            ok = sdk.close();
            if (!ok) err = "no advert on screen";
        } else if (a.size() == 1 && a[0] == "reward") {
            ok = sdk.reward();
            if (!ok) err = "no rewarded video on screen (on screen: " + onScreen + ")";
        } else if (a.size() == 1 && a[0] == "click") {
            ok = sdk.clickAdvert();
            if (!ok) err = "no advert on screen";
        } else if (a.size() == 2 && a[0] == "click" && a[1] == "banner") {
            ok = sdk.clickBanner();
            if (!ok) err = "no banner on screen";
        } else {
            err = "usage: ad close | ad reward | ad click [banner]";
            return false;
        }
        if (ok) r.frames(1);
        return ok;
    });
    runner.addCommand(
        "expect ad", [](ScenarioRunner& r, const std::vector<std::string>& a, std::string& err) {
            // Counted before the arguments are looked at, so a check that ends in the usage error
            // counts too.
            r.countCheck();
            AdSdk& sdk = AdSdk::of(r.engine());
            if (a.size() == 1 && (a[0] == "none" || a[0] == "interstitial" || a[0] == "video")) {
                std::string found = kindWord(sdk.currentAdvert().kind);
                if (found == a[0]) return true;
                // The comma operator fills err first and then yields false as the result.
                return err = "found " + found, false;
            }
            if (a.size() == 2 && a[0] == "banner" && (a[1] == "top" || a[1] == "bottom" || a[1] == "none")) {
                std::string found = bannerWord(sdk.banner());
                if (found == a[1]) return true;
                return err = "found banner " + found, false;
            }
            return err = "usage: expect ad none|interstitial|video | expect ad banner top|bottom|none", false;
        });
}

}  // namespace tl
