// Animators and particle systems reach what is drawn.
#include "platform/anim/Animator.h"
#include "platform/assets/AssetPaths.h"
#include "platform/assets/SpriteTable.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/render/DrawList.h"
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

// The last build in drawing order as "object kind" runs: consecutive items of one object and
// kind are one entry.
std::vector<std::string> drawn(const DrawList& list) {
    std::vector<std::string> out;
    for (const DrawItem& it : list.items()) {
        std::string name = it.object ? it.object->name() : "?";
        name += it.kind == DrawKind::Particle ? " particles"
                : it.kind == DrawKind::Sprite ? " sprite"
                                              : " image";
        if (out.empty() || out.back() != name) out.push_back(std::move(name));
    }
    return out;
}

ParticleSystem& quietEffect(SceneObject& o) {
    return o.addComponent<ParticleSystem>([](ParticleSystem& p) {
        p.playOnAwake = false;
        p.rateOverTime = 0.0f;
        p.lifetime = {10.0f, 10.0f};
    });
}

TEST_F(AnimatedDrawing, ParticlesInACanvasTakeTheirPlaceInItsDrawingOrder) {
    // The scene's canvas: a background, the sparkles (a glow of their own and a child), then a
    // panel that covers them; a second canvas of a higher sorting order (a settings panel and its
    // dimming cover) draws over all of it.
    box("Back", {0, 0}, {1920, 1080});
    SceneObject& sparkles = box("Sparkles", {0, 0}, {200, 200});
    ParticleSystem& ps = quietEffect(sparkles);
    box("Star", {0, 0}, {50, 50}, &sparkles);
    box("Panel", {0, 0}, {800, 600});
    SceneObject& settings = engine.createObject("Settings");
    settings.addComponent<Canvas>([](Canvas& c) { c.sortingOrder = 50; });
    rect(settings, {0, 0}, {1920, 1080});
    box("Cover", {0, 0}, {1920, 1080}, &settings);
    frame();
    ps.emit(3);
    frame();
    const DrawList& list = DrawList::of(engine);
    EXPECT_EQ(drawn(list), (std::vector<std::string>{"Back image", "Sparkles image", "Sparkles particles",
                                                     "Star image", "Panel image", "Cover image"}));
    EXPECT_EQ(list.count(DrawKind::Particle), 3u);
    for (const DrawItem& it : list.items())
        if (it.kind == DrawKind::Particle) {
            EXPECT_EQ(it.layer, DrawList::kUiLayer);
            EXPECT_FLOAT_EQ(it.color.a, 1.0f);
        }
    // A UI group above fades the particles with the rest; at alpha 0 they are left out, and so
    // they are while their object is hidden.
    UiGroup& group = sparkles.addComponent<UiGroup>();
    group.setAlpha(0.5f);
    frame();
    for (const DrawItem& it : DrawList::of(engine).items())
        if (it.kind == DrawKind::Particle) {
            EXPECT_FLOAT_EQ(it.color.a, 0.5f);
        }
    EXPECT_EQ(DrawList::of(engine).count(DrawKind::Particle), 3u);
    group.setAlpha(0.0f);
    frame();
    EXPECT_EQ(DrawList::of(engine).count(DrawKind::Particle), 0u);
    group.setAlpha(1.0f);
    sparkles.transform().setParent(&settings.transform(), true);  // now above the cover
    frame();
    EXPECT_EQ(drawn(DrawList::of(engine)),
              (std::vector<std::string>{"Back image", "Panel image", "Cover image", "Sparkles image",
                                        "Sparkles particles", "Star image"}));
    settings.setActive(false);
    frame();
    EXPECT_EQ(DrawList::of(engine).count(DrawKind::Particle), 0u) << "hidden with their canvas";
}

TEST_F(AnimatedDrawing, WorldParticlesStayWithTheWorldSpritesBelowTheCanvases) {
    SceneObject& front = engine.createObject("Front");
    front.addComponent<SpriteRenderer>([](SpriteRenderer& s) { s.sortingOrder = 1; });
    SceneObject& back = engine.createObject("Back");
    back.addComponent<SpriteRenderer>([](SpriteRenderer& s) { s.sortingOrder = -1; });
    SceneObject& sparkles = engine.createObject("Sparkles");
    ParticleSystem& ps = quietEffect(sparkles);
    SceneObject& later = engine.createObject("Later");  // sorting order 0, later in the hierarchy
    later.addComponent<SpriteRenderer>();
    box("Button", {0, 0}, {200, 200});
    frame();
    EXPECT_EQ(DrawList::of(engine).count(DrawKind::Particle), 0u);
    ps.emit(5);
    frame();
    const DrawList& list = DrawList::of(engine);
    EXPECT_EQ(list.count(DrawKind::Particle), 5u);
    EXPECT_EQ(drawn(list), (std::vector<std::string>{"Back sprite", "Sparkles particles", "Later sprite",
                                                     "Front sprite", "Button image"}));
    for (const DrawItem& it : list.items())
        if (it.kind == DrawKind::Particle) {
            EXPECT_EQ(it.layer, DrawList::kWorldLayer);
        }
    // After every sprite of sorting order 0 when none comes later.
    later.setActive(false);
    front.setActive(false);
    frame();
    EXPECT_EQ(drawn(DrawList::of(engine)),
              (std::vector<std::string>{"Back sprite", "Sparkles particles", "Button image"}));
    sparkles.setActive(false);
    frame();
    EXPECT_EQ(DrawList::of(engine).count(DrawKind::Particle), 0u);
}

}  // namespace
