// The test adverts on screen: banner strip, interstitial cover and its close button, the video
// countdown; taps and the back key turned into the SDK's actions.
#ifdef TL_HAVE_SDL
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ads/Ads.h"
#include "platform/backend/sdl/AdvertOverlay.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/render/Render.h"
#include "platform/ui/Ui.h"
#include "support/SdlPixels.h"

using namespace tl;
using namespace tl::sdl;

namespace {

using sdltest::kBg;

using sdltest::near;

glm::vec2 centre(const GuiRect& r) {
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

class Adverts : public ::testing::Test {
  protected:
    Adverts() {
        installUi(engine);
        SceneObject& cam = engine.createObject("Main Camera");
        cam.transform().setPosition({0, 0, -10});
        cam.addComponent<Camera>();
        view = std::make_unique<OffscreenView>(engine, 1920, 1080);
    }
    void TearDown() override { view.reset(); }
    // Runs frames (1/60 s of real time each, not painted) until `done` or 3 s passed.
    template <class F>
    void until(F done) {
        for (int i = 0; i < 180 && !done(); ++i) engine.frame(engine.fixedStep());
        ASSERT_TRUE(done());
    }
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60.0) + 1; ++i) engine.frame(engine.fixedStep());
    }
    // The back key as the window delivers it: to the engine, which gives it to the cover.
    void back() {
        EventSystem::of(engine).keyDown(Key::Back);
        engine.frame(engine.fixedStep());
    }
    int inked(const GuiRect& r) {
        int n = 0;
        for (int y = int(r.y); y < int(r.y + r.h); y += 2)
            for (int x = int(r.x); x < int(r.x + r.w); x += 2) n += view->pixel(x, y).r < 110;
        return n;
    }

    Engine engine;
    AdSdk& sdk = AdSdk::of(engine);
    std::unique_ptr<OffscreenView> view;
    AdvertOverlay taps{engine};  // a second overlay on the same SDK, for its taps
};

}  // namespace

TEST(AdvertLayout, BannerSizesFollowTheWindowHeight) {
    EXPECT_EQ(AdvertOverlay::bannerHeight(360), 32);
    EXPECT_EQ(AdvertOverlay::bannerHeight(720), 50);
    EXPECT_EQ(AdvertOverlay::bannerHeight(1080), 90);
    GuiRect bottom = AdvertOverlay::bannerRect(1920, 1080, false);
    EXPECT_FLOAT_EQ(bottom.y, 990);
    EXPECT_FLOAT_EQ(bottom.w, 1920);
    EXPECT_FLOAT_EQ(AdvertOverlay::bannerRect(1920, 1080, true).y, 0);
    GuiRect x = AdvertOverlay::closeButton(1920, 1080);
    EXPECT_GE(x.w, 56);  // big enough for a finger
    EXPECT_LE(x.x + x.w, 1920);
}

TEST_F(Adverts, TheBannerIsAMarkedStripAndATapOnItIsAClick) {
    auto banner = sdk.createBanner("unit-banner", AdSize::FullWidth, AdPosition::Bottom);
    int opened = 0;
    banner->OnAdOpening.add([&] { ++opened; });
    banner->loadAd({});
    until([&] { return sdk.banner().shown; });
    view->frame();
    EXPECT_TRUE(near(view->pixel(1750, 1035), {255, 247, 214, 255}, 2)) << "the strip";
    EXPECT_TRUE(near(view->pixel(1750, 980), kBg, 0)) << "above the strip";
    EXPECT_GT(inked({660, 995, 600, 80}), 40) << "\"Test advert\"";
    EXPECT_TRUE(near(view->pixel(35, 1010), {245, 181, 0, 255}, 2)) << "the Ad badge";
    EXPECT_FALSE(taps.blocksGame());
    EXPECT_FALSE(taps.press({900, 500}));  // the game's
    EXPECT_TRUE(taps.press({900, 1030}));
    view->frame();
    EXPECT_EQ(opened, 1);
}

TEST_F(Adverts, AnInterstitialCoversTheScreenAndClosesOnlyByItsButton) {
    auto ad = sdk.createInterstitial("unit-interstitial");
    int closed = 0, left = 0;
    ad->OnAdClosed.add([&] { ++closed; });
    ad->OnAdLeavingApplication.add([&] { ++left; });
    ad->loadAd({});
    until([&] { return ad->isLoaded(); });
    ASSERT_TRUE(ad->show());
    view->frame();
    const GuiRect x = AdvertOverlay::closeButton(1920, 1080);
    EXPECT_TRUE(taps.blocksGame());
    EXPECT_LT(view->pixel(40, 540).r, 40) << "the dark cover";
    EXPECT_TRUE(near(view->pixel(600, 700), {255, 255, 255, 255}, 0)) << "the card";
    EXPECT_GT(inked({600, 300, 720, 200}), 200) << "\"Test advert\"";
    // No close button yet: a tap there and the back key are taken but close nothing.
    EXPECT_FALSE(near(view->pixel(int(centre(x).x), int(x.y + 4)), {64, 64, 71, 255}, 3));
    EXPECT_TRUE(taps.press(centre(x)));
    back();
    EXPECT_TRUE(sdk.coversScreen());
    // A tap on the card is a tap on the advert; elsewhere nothing.
    EXPECT_TRUE(taps.press({960, 540}));
    EXPECT_TRUE(taps.press({40, 1000}));
    view->frame();
    EXPECT_EQ(left, 1);

    seconds(AdSdk::kCloseButtonSeconds);
    view->frame();
    EXPECT_TRUE(near(view->pixel(int(x.x + 4), int(x.y + 4)), {64, 64, 71, 255}, 3)) << "the close button";
    EXPECT_TRUE(taps.press(centre(x)));
    EXPECT_FALSE(sdk.coversScreen());
    EXPECT_FALSE(taps.blocksGame());
    view->frame();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(near(view->pixel(40, 540), kBg, 0)) << "the game again";
}

TEST_F(Adverts, TheVideoCountsDownAndTheBackKeySkipsItWithoutReward) {
    RewardBasedVideoAd& video = sdk.rewardBasedVideo();
    int rewarded = 0;
    video.OnAdRewarded.add([&](const Reward&) { ++rewarded; });
    video.loadAd({}, "unit-video");
    until([&] { return video.isLoaded(); });
    ASSERT_TRUE(video.show());
    seconds(2.5);
    view->frame();
    // Half way: the bar is green on its left, grey on its right.
    const GuiRect bar{960 - 0.8f * 1296 / 2, 540 - 669.6f / 2 + 669.6f * 0.75f, 0.8f * 1296, 669.6f * 0.06f};
    EXPECT_TRUE(near(view->pixel(int(bar.x + bar.w * 0.2f), int(bar.y + bar.h / 2)), {125, 217, 87, 255}, 3));
    EXPECT_TRUE(
        near(view->pixel(int(bar.x + bar.w * 0.9f), int(bar.y + bar.h / 2)), {224, 224, 230, 255}, 3));
    back();
    EXPECT_FALSE(sdk.coversScreen());
    seconds(0.1);
    EXPECT_EQ(rewarded, 0);
}
#endif
