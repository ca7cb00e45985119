/*
 * Checks which items a frame puts into the engine's DrawList, in what order and with what values.
 * Each test sets up objects through the UI fixture, runs a frame by way of built() or names(), and
 * reads the items that result. Changes made to objects show up after the next frame, so a test
 * alternates between a change and a new build. Sizes and positions are expected in world units, at
 * 100 canvas pixels a unit.
 */
#include "support/UiFixture.h"

using namespace tl;
using uitest::makeSprite;
using uitest::UiFixture;

namespace {

struct Drawing : UiFixture {
    DrawList& list() { return DrawList::of(engine); }
    // Runs a frame before handing out the list, so what was changed since the last call is
    // included. Use list() to look at the same build again without another frame.
    const DrawList& built() {
        frame();
        return list();
    }
    // Object names in drawing order; an item that a source added without an object shows as
    // "<source>". Each call runs a frame through built().
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const DrawItem& it : built().items()) out.push_back(it.object ? it.object->name() : "<source>");
        return out;
    }
    // Makes a world sprite of 100x100 pixels, outside the fixture's canvas unless a parent puts it
    // there.
    SceneObject& sprite(const std::string& name, int order, Transform* parent = nullptr) {
        SceneObject& o = engine.createObject(name, parent);
        o.addComponent<SpriteRenderer>([&](SpriteRenderer& s) {
            s.sprite = makeSprite(name, 100, 100);
            s.sortingOrder = order;
        });
        return o;
    }
};

TEST_F(Drawing, OrderIsWorldSpritesThenCanvasesThenSourcesByTheirOrder) {
    SceneObject& ground = sprite("ground", 0);
    sprite("tree", 0, &ground.transform());  // child of ground: after it
    sprite("sky", -1);                       // lower sorting order: first
    sprite("bird", 2);
    SceneObject& panel = box("panel", {0, 0}, {100, 100});
    box("label", {0, 0}, {50, 50}, &panel);
    box("button", {0, 0}, {100, 100});
    SceneObject& overlay = engine.createObject("Overlay");
    overlay.addComponent<Canvas>().sortingOrder = 1;
    box("cover", {0, 0}, {100, 100}, &overlay);
    // The number given to addSource is the layer its items are sorted by: 1500 lies above the
    // canvases, -5 below the world sprites. The later registration is drawn first here, so the
    // order of the calls doesn't decide.
    list().addSource(1500, [](DrawList& d) { d.add(DrawItem{}); });
    list().addSource(-5, [](DrawList& d) { d.add(DrawItem{}); });

    EXPECT_EQ(names(), (std::vector<std::string>{"<source>", "sky", "ground", "tree", "bird", "panel",
                                                 "label", "button", "cover", "<source>"}));
    const auto& items = list().items();
    // The source added a default DrawItem, so the layer -5 was filled in from the source's order.
    EXPECT_EQ(items.front().layer, -5);
    EXPECT_EQ(items[1].layer, DrawList::kWorldLayer);
    EXPECT_EQ(items[5].layer, DrawList::kUiLayer);
    EXPECT_EQ(items.back().layer, 1500);
    EXPECT_EQ(list().count(DrawKind::Sprite), 6u);  // four world sprites, two default source items
    EXPECT_EQ(list().count(DrawKind::Image), 4u);
}

TEST_F(Drawing, WorldOrderFollowsEveryChangeOfSortingSiblingsParentsScenesAndRenderers) {
    SceneObject& a = sprite("a", 0);
    SceneObject& b = sprite("b", 0);
    SceneObject& c = sprite("c", 0);
    using Names = std::vector<std::string>;
    EXPECT_EQ(names(), (Names{"a", "b", "c"}));
    EXPECT_EQ(names(), (Names{"a", "b", "c"}));  // nothing changed: the same order again
    c.transform().setAsFirstSibling();
    EXPECT_EQ(names(), (Names{"c", "a", "b"}));
    a.getComponent<SpriteRenderer>()->sortingOrder = 3;  // a plain field write is seen
    EXPECT_EQ(names(), (Names{"c", "b", "a"}));
    // With a back at order 0 the hierarchy decides again. The expected names are the same as
    // before, but for another reason: had the new parent of b gone unnoticed, the result would be
    // c, a, b.
    a.getComponent<SpriteRenderer>()->sortingOrder = 0;
    b.transform().setParent(&c.transform());
    EXPECT_EQ(names(), (Names{"c", "b", "a"}));  // b now under c
    // Hiding c takes its child b out as well.
    c.setActive(false);
    EXPECT_EQ(names(), (Names{"a"}));
    c.setActive(true);
    engine.destroy(b);
    sprite("d", 0, &a.transform());
    EXPECT_EQ(names(), (Names{"c", "a", "d"}));
    engine.dontDestroyOnLoad(c);  // the persistent holder draws after the loaded scenes
    EXPECT_EQ(names(), (Names{"a", "d", "c"}));
    // The copy brings its own child d and comes after a's whole subtree, still ahead of the
    // persistent c. Its name is read from the object instead of being assumed.
    SceneObject& twin = engine.instantiate(a);  // a copy is listed on its own
    EXPECT_EQ(names(), (Names{"a", "d", twin.name(), "d", "c"}));
}

TEST_F(Drawing, AlphaIsGroupChainTimesDrawnAlphaTimesColourAlphaAndZeroIsLeftOut) {
    SceneObject& panel = box("panel", {0, 0}, {400, 400});
    SceneObject& item = box("item", {0, 0}, {100, 100}, &panel);
    SceneObject& gone = box("gone", {0, 0}, {100, 100}, &panel);
    panel.addComponent<UiGroup>().setAlpha(0.5f);
    Image& img = *item.getComponent<Image>();
    img.setAlpha(0.5f);
    img.color = {1.0f, 0.5f, 0.25f, 0.5f};
    gone.getComponent<Image>()->setAlpha(0.0f);
    auto items = built().items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].object, &item);
    // Group 0.5 x drawn alpha 0.5 x colour alpha 0.5 = 0.125. The colour channels aren't
    // multiplied by alpha, so green stays 0.5.
    EXPECT_FLOAT_EQ(items[1].color.a, 0.125f);
    EXPECT_FLOAT_EQ(items[1].color.g, 0.5f);
    // The group also fades the image on its own object, not just the children.
    EXPECT_FLOAT_EQ(items[0].color.a, 0.5f);

    // A group of alpha 0 leaves out its whole subtree; so does an inactive object.
    panel.getComponent<UiGroup>()->setAlpha(0.0f);
    EXPECT_TRUE(built().items().empty());
    panel.getComponent<UiGroup>()->setAlpha(1.0f);
    panel.setActive(false);
    EXPECT_TRUE(built().items().empty());
    panel.setActive(true);

    // A fill of 0 draws nothing; a fill without a fill method is ignored.
    img.fillMethod = FillMethod::Radial;
    img.fillOrigin = 2;
    img.setFillAmount(0.0f);
    // Just the panel is left: item has a fill of 0 and gone still has alpha 0.
    EXPECT_EQ(built().items().size(), 1u);
    img.setFillAmount(0.4f);
    const DrawItem& filled = built().items()[1];
    EXPECT_EQ(filled.fillMethod, FillMethod::Radial);
    EXPECT_EQ(filled.fillOrigin, 2);
    EXPECT_FLOAT_EQ(filled.fillAmount, 0.4f);
    img.fillMethod = FillMethod::None;
    img.setFillAmount(0.0f);
    EXPECT_EQ(built().items().size(), 2u);
}

// Covers rect-sized images with pivot, rotation and mirroring, then a world sprite sized by its
// pixels.
TEST_F(Drawing, QuadsAreInWorldUnits) {
    SceneObject& o = box("o", {100, 50}, {200, 100});
    o.getComponent<RectTransform>()->setPivot({0.0f, 0.0f});
    Image& img = *o.getComponent<Image>();
    img.sprite = makeSprite("girl", 220, 320);
    const DrawItem& it = built().items()[0];
    EXPECT_EQ(it.kind, DrawKind::Image);
    ASSERT_NE(it.sprite, nullptr);
    EXPECT_EQ(*it.sprite, img.sprite);
    // With the pivot in the lower left corner the rect spans x 100 to 300 and y 50 to 150, so its
    // centre is (200, 100) pixels, or (2, 1) units. The item carries the centre, not the pivot.
    EXPECT_NEAR(it.center.x, 2.0f, 1e-5f);
    EXPECT_NEAR(it.center.y, 1.0f, 1e-5f);
    // The size comes from the 200x100 rect; the sprite's 220x320 pixels play no part.
    EXPECT_NEAR(it.size.x, 2.0f, 1e-5f);
    EXPECT_NEAR(it.size.y, 1.0f, 1e-5f);
    EXPECT_NEAR(it.rotation, 0.0f, 1e-4f);

    o.transform().setLocalEulerAngles({0, 0, 90});
    o.transform().setLocalScale({-2, 1, 1});
    const DrawItem& turned = built().items()[0];
    // Width 2 x |-2| = 4: the size stays positive and the negative scale is carried by flipX.
    EXPECT_NEAR(turned.size.x, 4.0f, 1e-4f);
    EXPECT_NEAR(turned.size.y, 1.0f, 1e-4f);
    EXPECT_TRUE(turned.flipX);
    // Adding 360 before fmod lets an equivalent angle such as -270 pass as 90.
    EXPECT_NEAR(std::fmod(turned.rotation + 360.0f, 360.0f), 90.0f, 1e-3f);

    // A world sprite: pixel size / pixels per unit x world scale, at its world position.
    SceneObject& s = engine.createObject("ball");
    s.transform().setPosition({3, -1, 5});
    s.transform().setLocalScale({2, 2, 1});
    s.addComponent<SpriteRenderer>([](SpriteRenderer& r) {
        r.sprite = makeSprite("ball", 256, 128);
        r.flipY = true;
    });
    // The world sprite is item 0 although it was created last, because the world layer is drawn
    // before the canvas.
    const DrawItem& ball = built().items()[0];
    EXPECT_EQ(ball.object, &s);
    // 256 / 100 x 2 = 5.12 and 128 / 100 x 2 = 2.56.
    EXPECT_NEAR(ball.size.x, 5.12f, 1e-4f);
    EXPECT_NEAR(ball.size.y, 2.56f, 1e-4f);
    EXPECT_EQ(ball.center, glm::vec3(3, -1, 5));
    EXPECT_TRUE(ball.flipY);
}

TEST_F(Drawing, TextItemsCarryStringSizeAndAlignment) {
    SceneObject& o = engine.createObject("title", &canvas->transform());
    rect(o, {0, 0}, {300, 60});
    Text& t = o.addComponent<Text>([](Text& tx) {
        tx.text = "Hello";
        tx.fontSize = 40;
        tx.alignment = TextAlign::MiddleCenter;
    });
    const DrawItem& it = built().items()[0];
    EXPECT_EQ(it.kind, DrawKind::Text);
    ASSERT_NE(it.text, nullptr);
    EXPECT_EQ(*it.text, "Hello");
    // Font size is in world units like the rect: 40 / 100 = 0.4.
    EXPECT_NEAR(it.fontSize, 0.4f, 1e-5f);
    EXPECT_EQ(it.align, TextAlign::MiddleCenter);
    EXPECT_NEAR(it.size.x, 3.0f, 1e-5f);
    t.setText("");
    // An empty string gives no item at all, though the Text and its object stay active.
    EXPECT_TRUE(built().items().empty());
}

TEST_F(Drawing, ButtonTintColoursItsGraphic) {
    SceneObject& o = box("b", {0, 0}, {100, 100});
    Button& b = o.addComponent<Button>();
    b.setInteractable(false);
    const DrawItem& it = built().items()[0];
    // The disabled tint reaches the item's colour in a single frame, darkening it and halving its
    // alpha; enabling the button restores full alpha just as fast.
    EXPECT_NEAR(it.color.r, 0.78f, 1e-5f);
    EXPECT_NEAR(it.color.a, 0.5f, 1e-5f);
    b.setInteractable(true);
    EXPECT_NEAR(built().items()[0].color.a, 1.0f, 1e-5f);
}

TEST_F(Drawing, SourcesComeAndGoAndAFaultyOneIsContained) {
    LogCapture cap;
    // addSource returns the id that removeSource takes later; it is unrelated to the layer 2000.
    int a = list().addSource(2000, [](DrawList& d) {
        DrawItem it;
        it.size = {1, 1};
        d.add(it);
    });
    list().addSource(2001, [](DrawList&) { throw std::runtime_error("particles broke"); });
    // The exception neither escapes the frame nor drops the item of the other source. The log is
    // checked before the next build, so the count of one belongs to this frame.
    EXPECT_EQ(built().size(), 1u);
    EXPECT_EQ(cap.count("error: DrawList.source: particles broke"), 1);
    list().removeSource(a);
    // The throwing source is still registered, yet the build completes and holds nothing.
    EXPECT_EQ(built().size(), 0u);
    EXPECT_GE(list().builds(), 2);
}

}  // namespace
