// The world-sprite pass keeps each sprite's placement and item between frames and redraws only
// what changed: every change to a renderer, a transform or the order must still show in the next
// frame. Each frame's items are checked against the renderers and transforms as they stand.
#include <cmath>
#include <functional>
#include <map>

#include "platform/fx/ParticleSystem.h"
#include "platform/render/DrawList.h"
#include "support/UiFixture.h"

using namespace tl;
using uitest::makeSprite;
using uitest::UiFixture;

namespace {

// Objects are found again by name through the map, so an edit can be a one-line lambda. The
// pointers are borrowed from the engine and stay in the map after a destroy, so a name must not be
// looked up once its object is gone.
struct KeptItems : UiFixture {
    std::map<std::string, SceneObject*> objects;

    SceneObject& sprite(const std::string& name, Transform* parent, int order = 0) {
        SceneObject& o = engine.createObject(name, parent);
        o.addComponent<SpriteRenderer>([&](SpriteRenderer& s) {
            s.sprite = makeSprite(name, 100, 60);
            s.sortingOrder = order;
        });
        objects[name] = &o;
        return o;
    }
    // at() throws on an unknown name, where [] would insert a null pointer to be dereferenced
    // here.
    SceneObject& obj(const std::string& name) { return *objects.at(name); }
    SpriteRenderer& renderer(const std::string& name) { return *obj(name).getComponent<SpriteRenderer>(); }
    Transform& tf(const std::string& name) { return obj(name).transform(); }

    /// Two trees, one turned, one mirrored and scaled, and a sprite of a lower sorting order.
    void buildScene() {
        SceneObject& a = sprite("a", nullptr);
        a.transform().setLocalPosition(glm::vec3(1, 2, 0));
        a.transform().setLocalEulerAngles(glm::vec3(0, 0, 30));
        sprite("b0", &a.transform());
        // Order 1 puts b1 after every sprite of order 0, although it stands early in the tree.
        sprite("b1", &a.transform(), 1).transform().setLocalPosition(glm::vec3(0.5f, 0, 1));
        sprite("c0", &tf("b0")).transform().setLocalPosition(glm::vec3(0, 1, 0));
        SceneObject& t = sprite("t", nullptr);
        t.transform().setLocalPosition(glm::vec3(-2, 0, 3));
        // The negative x scale mirrors what hangs below t. d0 sets flipX as well, so a mirror from
        // the parent and one from the renderer meet in one item.
        t.transform().setLocalScale(glm::vec3(-1, 2, 1));
        sprite("d0", &t.transform()).transform().setLocalPosition(glm::vec3(1, 1, 0));
        renderer("d0").color = glm::vec4(1.0f, 0.5f, 0.5f, 1.0f);
        renderer("d0").flipX = true;
        // e0 hangs below this object, so a move here can show only through a descendant's item.
        SceneObject& plain = engine.createObject("plain", &t.transform());  // no renderer
        plain.transform().setLocalPosition(glm::vec3(0, -1, 0));
        objects["plain"] = &plain;
        sprite("e0", &plain.transform()).transform().setLocalPosition(glm::vec3(2, 0, 0));
        // Created last but of the lowest order, so it is drawn first.
        sprite("far", nullptr, -1);
    }

    /// The sprite items of the last build match the renderers' drawing order and each one's
    /// item made now from its renderer and transform.
    void expectItemsCurrent() {
        // Borrowed pointers into the list, used up before another build can replace the items.
        std::vector<const DrawItem*> drawnSprites;
        for (const DrawItem& it : DrawList::of(engine).items())
            if (it.kind == DrawKind::Sprite && it.layer == DrawList::kWorldLayer) drawnSprites.push_back(&it);
        std::vector<const SpriteRenderer*> expected;
        // The expected sequence comes from the renderers, not from the list under test. A renderer
        // with alpha 0 must have no item, so it is dropped here too.
        for (const SpriteRenderer::Drawn& d : SpriteRenderer::drawOrder(engine))
            if (d.renderer->color.a > 0.0f) expected.push_back(d.renderer);
        // The loop below indexes both vectors with i, so a differing count has to end the helper
        // first. Only the helper returns; the calling test goes on with its next step.
        ASSERT_EQ(drawnSprites.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            const SpriteRenderer& s = *expected[i];
            const DrawItem& it = *drawnSprites[i];
            SCOPED_TRACE(s.object().name());
            // flipX goes in before placeBox and is compared after it, so whatever placeBox does to
            // the flag for a mirrored transform is part of the expectation. flipY is compared with
            // the renderer's own value instead.
            DrawItem ref;
            ref.flipX = s.flipX;
            const glm::vec2 half = s.size() * 0.5f;
            // The box is centred on the sprite's origin: a size of 2 by 1 gives the corners (-1,
            // -0.5) and (1, 0.5).
            placeBox(worldAffine(s.transform()), -half, half, ref);
            EXPECT_EQ(it.object, &s.object());
            EXPECT_EQ(it.sprite, &s.sprite);
            EXPECT_NEAR(it.center.x, ref.center.x, 1e-4f);
            EXPECT_NEAR(it.center.y, ref.center.y, 1e-4f);
            // The box is flat, so the depth is taken from the transform's world position rather
            // than from ref.
            EXPECT_NEAR(it.center.z, s.transform().position().z, 1e-4f);
            EXPECT_NEAR(it.size.x, ref.size.x, 1e-4f);
            EXPECT_NEAR(it.size.y, ref.size.y, 1e-4f);
            EXPECT_NEAR(it.rotation, ref.rotation, 1e-3f);
            EXPECT_EQ(it.flipX, ref.flipX);
            EXPECT_EQ(it.flipY, s.flipY);
            // Items hold the colour clamped to 0..1 per channel while the renderer keeps what was
            // written: (2, -1, 0.5, 1) is expected as (1, 0, 0.5, 1).
            EXPECT_EQ(it.color, glm::clamp(s.color, glm::vec4(0.0f), glm::vec4(1.0f)));
        }
    }
    // Lists the world layer in drawing order, one entry per item. A particle item carries its
    // system's object, so two particles of Sparkles give "Sparkles*" twice.
    std::vector<std::string> spriteNames() {
        std::vector<std::string> out;
        for (const DrawItem& it : DrawList::of(engine).items())
            if (it.layer == DrawList::kWorldLayer)
                out.push_back(it.object->name() + (it.kind == DrawKind::Particle ? "*" : ""));
        return out;
    }
};

// Two frames run before the first check, so the second can already reuse what the first one kept.
TEST_F(KeptItems, EveryChangeOfARendererATransformOrTheOrderShowsInTheNextFrame) {
    buildScene();
    frame();
    frame();
    expectItemsCurrent();
    // The edits add up: each step starts from the scene the earlier ones left, so their order
    // matters. For instance d0 and e0 are re-parented away from t before t is destroyed, and no
    // step may look up b1's renderer or t after its destroy.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"nothing changed", [] {}},
        {"colour written directly", [&] { renderer("c0").color = glm::vec4(0.2f, 0.4f, 0.6f, 0.8f); }},
        {"colour out of range", [&] { renderer("c0").color = glm::vec4(2.0f, -1.0f, 0.5f, 1.0f); }},
        {"alpha 0 leaves it out", [&] { renderer("b1").color.a = 0.0f; }},
        {"alpha back", [&] { renderer("b1").color.a = 1.0f; }},
        {"flips",
         [&] {
             renderer("a").flipX = true;
             renderer("d0").flipY = true;
         }},
        {"a larger sprite", [&] { renderer("b0").sprite = makeSprite("big", 300, 200); }},
        {"another sprite of the same size", [&] { renderer("c0").sprite = makeSprite("other", 100, 60); }},
        {"no sprite", [&] { renderer("e0").sprite = Sprite(); }},
        {"sprite again", [&] { renderer("e0").sprite = makeSprite("e0", 50, 50, 50.0f); }},
        {"sortingOrder written directly", [&] { renderer("c0").sortingOrder = 5; }},
        {"sortingOrder and a colour in one frame",
         [&] {
             // far goes from first place to the one before c0, which already has order 5. That
             // moves a's item from index 1 to 0 in the same frame as its colour changes, so the
             // new colour must land at the new index.
             renderer("far").sortingOrder = 2;
             renderer("a").color.g = 0.3f;
         }},
        {"root moved", [&] { tf("a").setLocalPosition(glm::vec3(-1, 0.5f, 2)); }},
        {"middle turned", [&] { tf("b0").setLocalEulerAngles(glm::vec3(0, 0, 75)); }},
        {"mirror undone", [&] { tf("t").setLocalScale(glm::vec3(1, 1, 1)); }},
        {"object without renderer moved",
         [&] { tf("plain").setLocalRotation(Transform::fromEuler(glm::vec3(0, 0, 45))); }},
        {"world position of a grandchild", [&] { tf("c0").setPosition(glm::vec3(4, 4, 4)); }},
        {"world turn and scale of a child",
         [&] {
             // Only the y scale is negative here, a mirror across the other axis than the one t
             // had.
             tf("b1").setEulerAngles(glm::vec3(0, 0, 200));
             tf("b1").setLocalScale(glm::vec3(2, -3, 1));
         }},
        {"re-parented, local values kept", [&] { tf("e0").setParent(&tf("a"), false); }},
        {"re-parented, world values kept", [&] { tf("d0").setParent(&tf("b0"), true); }},
        {"sibling moved first", [&] { tf("b1").setAsFirstSibling(); }},
        {"a new sprite in front shifts every item",
         [&] {
             // Order -5 is below all the others, so the new item takes index 0 and items that did
             // not change themselves still have to move.
             SceneObject& n = sprite("new", nullptr, -5);
             n.transform().setLocalPosition(glm::vec3(3, 3, 0));
         }},
        {"renderer disabled", [&] { renderer("b0").setEnabled(false); }},
        {"renderer enabled", [&] { renderer("b0").setEnabled(true); }},
        {"object deactivated", [&] { obj("t").setActive(false); }},
        {"object activated", [&] { obj("t").setActive(true); }},
        {"renderer added",
         [&] { obj("plain").addComponent<SpriteRenderer>().sprite = makeSprite("p", 80, 80); }},
        {"renderer destroyed", [&] { engine.destroy(renderer("b1")); }},
        {"object destroyed", [&] { engine.destroy(obj("t")); }},
        {"copy of a tree", [&] { engine.instantiate(obj("a")); }},
    };
    // The trace names the step in each failure reported from inside the helper.
    for (const auto& [what, edit] : steps) {
        SCOPED_TRACE(what);
        edit();
        // Exactly one frame lies between edit and check: a change that showed up a frame late
        // would fail.
        frame();
        expectItemsCurrent();
    }
}

TEST_F(KeptItems, ASpriteHiddenWhileItsParentMovedIsPlacedAgainWhenShown) {
    buildScene();
    frame();
    // b0 and its child c0 share the parent a. While c0 is hidden, a moves and b0 is redrawn.
    for (const auto& hide : std::vector<std::function<void(bool)>>{
             [&](bool on) { renderer("c0").setEnabled(on); },
             [&](bool on) { obj("c0").setActive(on); },
             [&](bool on) { renderer("c0").color.a = on ? 1.0f : 0.0f; },
         }) {
        // The argument says whether c0 is shown, so false hides it and true brings it back. The
        // three ways differ: the component, the whole object, or just the colour.
        hide(false);
        frame();
        tf("a").setLocalPosition(tf("a").localPosition() + glm::vec3(1, 0, 0));
        // This frame takes in a's move while c0 has no item. When c0 returns, the move is a frame
        // old, so looking only at the latest changes would leave c0 one unit short in x.
        frame();
        expectItemsCurrent();
        hide(true);
        frame();
        expectItemsCurrent();
    }
    // The same while its renderer's sorting order changes the order in between.
    renderer("c0").setEnabled(false);
    frame();
    // c0 sits one unit above b0 in local space, so the scale alone moves it to three units away
    // while it is hidden.
    tf("b0").setLocalScale(glm::vec3(3, 3, 1));
    // b0 now draws last, while c0 keeps order 0 and comes back between a and t, no longer right
    // behind its parent.
    renderer("b0").sortingOrder = 4;
    frame();
    renderer("c0").setEnabled(true);
    frame();
    expectItemsCurrent();
}

TEST_F(KeptItems, WorldParticlesComingAndGoingShiftTheSpritesAfterThem) {
    buildScene();
    // Added as the last child of a, so its particles are drawn after c0 and before t. b1 stays
    // last because of its order.
    SceneObject& sparkles = engine.createObject("Sparkles", &tf("a"));
    // With no emission over time and a fixed lifetime of 10, particles come only from emit() and
    // outlive the few frames run here, which keeps the item lists below exact.
    ParticleSystem& ps = sparkles.addComponent<ParticleSystem>([](ParticleSystem& p) {
        p.playOnAwake = false;
        p.rateOverTime = 0.0f;
        p.lifetime = {10.0f, 10.0f};
    });
    frame();
    // Lowest order first, then the order 0 sprites parent before child in tree order, then b1.
    // plain has no renderer and so no entry.
    EXPECT_EQ(spriteNames(), (std::vector<std::string>{"far", "a", "b0", "c0", "t", "d0", "e0", "b1"}));
    ps.emit(2);
    frame();
    EXPECT_EQ(spriteNames(), (std::vector<std::string>{"far", "a", "b0", "c0", "Sparkles*", "Sparkles*", "t",
                                                       "d0", "e0", "b1"}));
    expectItemsCurrent();
    // c0 stands before the particles and the other sprites after them, so one frame has to handle
    // a changed item and a shift of those behind it.
    renderer("c0").color.r = 0.1f;
    ps.emit(3);
    frame();
    expectItemsCurrent();
    // With the particles gone, t and the sprites after it must return to their earlier indices.
    ps.clear();
    frame();
    EXPECT_EQ(spriteNames(), (std::vector<std::string>{"far", "a", "b0", "c0", "t", "d0", "e0", "b1"}));
    expectItemsCurrent();
}

TEST_F(KeptItems, EnabledAndDestroyedFlagsChangedWithoutTheirHooksAreSeen) {
    buildScene();
    frame();
    auto names = [&] {
        std::vector<std::string> out;
        for (const DrawItem& it : DrawList::of(engine).items())
            if (it.layer == DrawList::kWorldLayer) out.push_back(it.object->name());
        return out;
    };
    const std::vector<std::string> all{"far", "a", "b0", "c0", "t", "d0", "e0", "b1"};
    EXPECT_EQ(names(), all);
    // Disabled while a scene is built: no onDisable, the flag alone says so.
    engine.beginBuild();
    renderer("c0").setEnabled(false);
    engine.endBuild();
    frame();
    EXPECT_EQ(names(), (std::vector<std::string>{"far", "a", "b0", "t", "d0", "e0", "b1"}));
    frame();  // and still, once nothing changes
    EXPECT_EQ(names(), (std::vector<std::string>{"far", "a", "b0", "t", "d0", "e0", "b1"}));
    // Enabled outside a build this time; c0 has to return to its old place between b0 and t.
    renderer("c0").setEnabled(true);
    frame();
    EXPECT_EQ(names(), all);
    expectItemsCurrent();
    // Destroyed, and the list built before the destroy queue runs: left out at once.
    engine.destroy(renderer("d0"));
    DrawList::of(engine).build(engine);
    EXPECT_EQ(names(), (std::vector<std::string>{"far", "a", "b0", "c0", "t", "e0", "b1"}));
    // The list must stay the same once a whole frame has passed since the destroy.
    frame();
    EXPECT_EQ(names(), (std::vector<std::string>{"far", "a", "b0", "c0", "t", "e0", "b1"}));
    expectItemsCurrent();
}

TEST_F(KeptItems, ASecondDrawListWritesItsOwnItems) {
    buildScene();
    frame();
    DrawList other;
    // This first build leaves the second list with b0 in its old colour, the state it has to get
    // out of below.
    other.build(engine);
    renderer("b0").color = glm::vec4(0.5f, 0.5f, 0.5f, 1.0f);
    frame();  // the engine's list: b0's item written again
    // The engine's list has already taken in the colour change. If that marked the change as dealt
    // with for everyone, this list would keep the old colour.
    other.build(engine);
    // Equal sizes are required before one index is used on both lists.
    ASSERT_EQ(other.size(), DrawList::of(engine).size());
    for (size_t i = 0; i < other.size(); ++i) {
        const DrawItem& a = other.items()[i];
        const DrawItem& b = DrawList::of(engine).items()[i];
        EXPECT_EQ(a.object, b.object);
        EXPECT_EQ(a.color, b.color);
        EXPECT_EQ(a.center, b.center);
    }
    expectItemsCurrent();
}

TEST(TransformMoved, EveryChangeOfPlacementOrParentSetsTheFlag) {
    Engine engine;
    SceneObject& parent = engine.createObject("parent");
    SceneObject& child = engine.createObject("child");
    Transform& t = child.transform();
    EXPECT_TRUE(t.moved());  // a new transform has not been drawn anywhere
    // Each value differs from the one before it, such as turns of 10, 20, 30 and 40 degrees, so no
    // call here merely repeats the current state.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"setLocalPosition", [&] { t.setLocalPosition(glm::vec3(1, 0, 0)); }},
        {"setLocalRotation", [&] { t.setLocalRotation(Transform::fromEuler(glm::vec3(0, 0, 10))); }},
        {"setLocalEulerAngles", [&] { t.setLocalEulerAngles(glm::vec3(0, 0, 20)); }},
        {"setLocalScale", [&] { t.setLocalScale(glm::vec3(2, 2, 1)); }},
        {"setPosition", [&] { t.setPosition(glm::vec3(3, 0, 0)); }},
        {"setRotation", [&] { t.setRotation(Transform::fromEuler(glm::vec3(0, 0, 30))); }},
        {"setEulerAngles", [&] { t.setEulerAngles(glm::vec3(0, 0, 40)); }},
        {"setParent", [&] { t.setParent(&parent.transform()); }},
        {"setParent(null)", [&] { t.setParent(nullptr, false); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        // Cleared before each change, or the flag left by the previous one would let any change
        // pass.
        t.clearMoved();
        change();
        EXPECT_TRUE(t.moved());
    }
    // The last change left the flag set, so it is cleared before the calls that must not set it.
    t.clearMoved();
    (void)t.position();
    t.setSiblingIndex(0);  // order is not placement
    parent.transform().setLocalPosition(glm::vec3(5, 0, 0));
    EXPECT_FALSE(t.moved());  // a parent's move is its own flag; readers walk up the chain
}

}  // namespace
