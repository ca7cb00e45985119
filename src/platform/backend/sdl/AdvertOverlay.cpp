/*
 * Paints the test adverts that the AdSdk reports and routes presses to it. paint() and press()
 * each fetch the SDK's state anew and build their rectangles with the same helpers, so what is
 * drawn and what reacts stay in step as long as the painter and Screen report the same size. A
 * full-screen advert takes precedence over the banner in both: it is painted on top and swallows
 * every press.
 */
#include "platform/backend/sdl/AdvertOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ads/Ads.h"
#include "platform/render/Camera.h"

namespace tl::sdl {
namespace {

const glm::vec4 kBannerFill{1.0f, 0.97f, 0.84f, 1.0f};
const glm::vec4 kBannerEdge{0.79f, 0.71f, 0.35f, 1.0f};
const glm::vec4 kBadge{0.96f, 0.71f, 0.0f, 1.0f};
const glm::vec4 kInk{0.2f, 0.2f, 0.2f, 1.0f};
const glm::vec4 kCover{0.08f, 0.09f, 0.12f, 0.96f};
const glm::vec4 kCard{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kClose{0.25f, 0.25f, 0.28f, 1.0f};
const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kProgress{0.49f, 0.85f, 0.34f, 1.0f};

bool inside(const GuiRect& r, glm::vec2 p) {
    return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h;
}

// The white card of a full-screen advert.
GuiRect card(float w, float h) {
    // Each side is limited by both window dimensions, so the card fits wide and tall windows: 1920
    // x 1080 gives a width of min(1344, 1296) = 1296 and a height of min(669.6, 907.2) = 669.6.
    const float cw = std::min(w * 0.7f, h * 1.2f), ch = std::min(h * 0.62f, cw * 0.7f);
    return {(w - cw) * 0.5f, (h - ch) * 0.5f, cw, ch};
}

// The yellow "Ad" badge every advert carries at its top-left corner.
void badge(OverlayPainter& p, float x, float y, float size) {
    p.fill({x, y, size * 1.6f, size}, kBadge);
    p.text({x, y, size * 1.6f, size}, "Ad", static_cast<int>(size * 0.7f), kInk, TextAlign::MiddleCenter);
}

}  // namespace

float AdvertOverlay::bannerHeight(float windowHeight) {
    return windowHeight <= 400.0f ? 32.0f : windowHeight <= 720.0f ? 50.0f : 90.0f;
}

GuiRect AdvertOverlay::bannerRect(float w, float h, bool top) {
    const float bh = bannerHeight(h);
    return {0.0f, top ? 0.0f : h - bh, w, bh};
}

GuiRect AdvertOverlay::closeButton(float w, float h) {
    // The size follows the shorter window side but does not drop below 56: 1920 x 1080 gives 86.4,
    // placed 25.92 from the right and top edges.
    const float s = std::max(56.0f, std::min(w, h) * 0.08f);
    return {w - s * 1.3f, s * 0.3f, s, s};
}

void AdvertOverlay::paint(OverlayPainter& p) {
    AdSdk* sdk = engine_.findSystem<AdSdk>();
    if (!sdk) return;
    const float w = p.width(), h = p.height();

    const ScreenBanner b = sdk->banner();
    if (b.shown) {
        const GuiRect r = bannerRect(w, h, b.position == AdPosition::Top);
        p.fill(r, kBannerFill);
        const float edge = std::max(2.0f, r.h * 0.04f);
        // The edge line lies on the side facing the game: the bottom of a top banner, the top of a
        // bottom one.
        p.fill({r.x, b.position == AdPosition::Top ? r.y + r.h - edge : r.y, r.w, edge}, kBannerEdge);
        badge(p, r.x + r.h * 0.2f, r.y + r.h * 0.2f, r.h * 0.6f);
        p.text(r, "Test advert", static_cast<int>(r.h * 0.5f), kInk, TextAlign::MiddleCenter);
    }

    const ScreenAdvert a = sdk->currentAdvert();
    if (a.kind == AdKind::None) return;
    p.fill({0.0f, 0.0f, w, h}, kCover);
    const GuiRect c = card(w, h);
    p.fill(c, kCard);
    badge(p, c.x + c.h * 0.05f, c.y + c.h * 0.05f, c.h * 0.1f);
    p.text({c.x, c.y + c.h * 0.12f, c.w, c.h * 0.3f}, "Test advert", static_cast<int>(c.h * 0.17f), kInk,
           TextAlign::MiddleCenter);
    if (a.kind == AdKind::RewardBasedVideo) {
        // Rounded up, so 0.2 s left still reads 1 and 0 appears only once the countdown is over.
        const int left = static_cast<int>(std::ceil(a.countdownLeft));
        p.text({c.x, c.y + c.h * 0.45f, c.w, c.h * 0.2f}, "Reward in " + std::to_string(left) + " s",
               static_cast<int>(c.h * 0.1f), kInk, TextAlign::MiddleCenter);
        const GuiRect bar{c.x + c.w * 0.1f, c.y + c.h * 0.75f, c.w * 0.8f, c.h * 0.06f};
        p.fill(bar, glm::vec4(0.88f, 0.88f, 0.9f, 1.0f));
        // The bar fills as the countdown falls: the full kVideoSeconds left gives 0, half of it
        // 0.5, none 1. The clamp keeps the fill inside its track.
        const double done = std::clamp(1.0 - a.countdownLeft / AdSdk::kVideoSeconds, 0.0, 1.0);
        p.fill({bar.x, bar.y, bar.w * static_cast<float>(done), bar.h}, kProgress);
    } else {
        p.text({c.x, c.y + c.h * 0.5f, c.w, c.h * 0.2f}, "This is a test advert of the game itself",
               static_cast<int>(c.h * 0.07f), kInk, TextAlign::MiddleCenter);
    }
    const GuiRect x = closeButton(w, h);
    if (a.closeButtonVisible) {
        p.fill(x, kClose);
        p.text(x, "X", static_cast<int>(x.h * 0.6f), kWhite, TextAlign::MiddleCenter);
    } else {
        const int wait = static_cast<int>(std::ceil(AdSdk::kCloseButtonSeconds - a.secondsShown));
        // At least 1 is shown, so the counter does not read 0 while the button is still hidden.
        p.text(x, std::to_string(std::max(1, wait)), static_cast<int>(x.h * 0.45f),
               glm::vec4(1.0f, 1.0f, 1.0f, 0.7f), TextAlign::MiddleCenter);
    }
}

bool AdvertOverlay::press(glm::vec2 point) {
    AdSdk* sdk = engine_.findSystem<AdSdk>();
    if (!sdk) return false;
    const float w = Screen::of(engine_).width(), h = Screen::of(engine_).height();
    const ScreenAdvert a = sdk->currentAdvert();
    if (a.kind != AdKind::None) {
        // Every press is the advert's: the close button closes it, the card is a tap on the
        // advert, the rest of the cover does nothing.
        if (a.closeButtonVisible && inside(closeButton(w, h), point))
            sdk->close();
        else if (inside(card(w, h), point))
            sdk->clickAdvert();
        return true;
    }
    const ScreenBanner b = sdk->banner();
    if (b.shown && inside(bannerRect(w, h, b.position == AdPosition::Top), point)) {
        sdk->clickBanner();
        return true;
    }
    return false;
}

bool AdvertOverlay::blocksGame() const {
    const AdSdk* sdk = engine_.findSystem<AdSdk>();
    return sdk && sdk->coversScreen();
}

}  // namespace tl::sdl
