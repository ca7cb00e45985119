// Animators and particle systems reach what is drawn.
#include "platform/anim/Animator.h"
#include "platform/assets/AssetPaths.h"
#include "platform/assets/SpriteTable.h"
#include "platform/fx/ParticleSystem.h"
#include "support/UiFixture.h"

using namespace tl;
using uitest::UiFixture;

namespace {

struct AnimatedDrawing : UiFixture {};

TEST_F(AnimatedDrawing, AnimatorAlphaAndSpriteFramesReachImageAndSpriteRenderer) {
    auto& table = engine.system<SpriteTable>();
    ASSERT_TRUE(table
                    .loadText(R"({"a": {"kind": "ellipse", "size": [10, 10], "fill": "#ff0000"},
                                   "b": {"kind": "ellipse", "size": [20, 20], "fill": "#00ff00"}})",
                              "sprites.json", engine.system<AssetPaths>())
                    .empty());
    SceneObject& o = engine.createObject("blinker");
    Image& img = o.addComponent<Image>([&](Image& i) { i.sprite = table.find("a"); });
    SpriteRenderer& sr =
        o.addComponent<SpriteRenderer>([&](SpriteRenderer& s) { s.sprite = table.find("a"); });
    o.addComponent<Animator>([](Animator& a) {
        AnimClip clip;
        clip.name = "Blink";
        clip.length = 1.0f;
        clip.alpha = {{0.0f, 0.25f}};
        clip.sprite = {{0.0f, "b"}, {0.5f, "nope"}};
        a.clips.push_back(clip);
        AnimState st;
        st.name = "Blink";
        a.states.push_back(st);
    });
    LogCapture cap;
    frame();
    EXPECT_FLOAT_EQ(img.drawnAlpha(), 0.25f);
    EXPECT_FLOAT_EQ(sr.color.a, 0.25f);
    EXPECT_EQ(img.sprite.id(), "b");
    EXPECT_EQ(sr.sprite.id(), "b");
    for (int i = 0; i < 60; ++i) frame();
    // An unknown frame keeps the sprite and is reported once per id.
    EXPECT_EQ(img.sprite.id(), "b");
    EXPECT_EQ(cap.count("unknown sprite \"nope\""), 1);
}

TEST_F(AnimatedDrawing, LiveParticlesAreDrawnAboveTheUi) {
    SceneObject& o = engine.createObject("sparkles");
    ParticleSystem& ps = o.addComponent<ParticleSystem>([](ParticleSystem& p) {
        p.playOnAwake = false;
        p.rateOverTime = 0.0f;
    });
    frame();
    EXPECT_EQ(DrawList::of(engine).count(DrawKind::Sprite), 0u);
    ps.emit(5);
    frame();
    const DrawList& list = DrawList::of(engine);
    EXPECT_EQ(list.count(DrawKind::Sprite), 5u);
    for (const DrawItem& it : list.items()) {
        if (it.object == &o) {
            EXPECT_EQ(it.layer, ParticleSystemsSystem::kDrawOrder);
        }
    }
    o.setActive(false);
    frame();
    EXPECT_EQ(DrawList::of(engine).count(DrawKind::Sprite), 0u);
}

}  // namespace
