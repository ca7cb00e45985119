#include <cmath>
#include <limits>

#include "support/UiFixture.h"

using namespace tl;
using uitest::UiFixture;

namespace {

struct Layout : UiFixture {};

TEST_F(Layout, UiGroupAlphaIsClampedWhetherSetInCodeOrByScene) {
    struct Case {
        float in;
        float out;
    };
    const Case cases[] = {{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.3f, 0.3f},
                          {1.0f, 1.0f},  {1.5f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    SceneObject& o = box("o", {0, 0}, {10, 10});
    UiGroup& g = o.addComponent<UiGroup>();
    for (const Case& c : cases) {
        g.setAlpha(c.in);
        EXPECT_FLOAT_EQ(g.alpha(), c.out) << "setAlpha(" << c.in << ")";
    }
    // Raising by steps stops at 1, lowering stops at 0 (the activities count on it).
    g.setAlpha(0.9f);
    g.setAlpha(g.alpha() + 0.25f);
    EXPECT_FLOAT_EQ(g.alpha(), 1.0f);
    g.setAlpha(0.1f);
    g.setAlpha(g.alpha() - 0.25f);
    EXPECT_FLOAT_EQ(g.alpha(), 0.0f);

    // A value written as a field (the scene reader) is clamped at awake.
    SceneObject& s = engine.createObject("s", &canvas->transform());
    const FieldInfo* f = static_cast<const ClassInfoBase&>(UiGroup::staticClassInfo()).field("alpha");
    ASSERT_NE(f, nullptr);
    engine.beginBuild();
    UiGroup& sg = s.addComponent<UiGroup>();
    *static_cast<float*>(f->addr(&sg)) = 2.5f;
    engine.endBuild();
    engine.awakePending();
    EXPECT_FLOAT_EQ(sg.alpha(), 1.0f);
}

TEST_F(Layout, AlphaMultipliesDownTheHierarchy) {
    SceneObject& panel = box("panel", {0, 0}, {500, 500});
    SceneObject& row = box("row", {0, 0}, {400, 100}, &panel);
    SceneObject& item = box("item", {0, 0}, {50, 50}, &row);
    panel.addComponent<UiGroup>().setAlpha(0.5f);
    row.addComponent<UiGroup>().setAlpha(0.4f);
    item.getComponent<Image>()->setAlpha(0.5f);
    item.getComponent<Image>()->color.a = 0.5f;

    EXPECT_FLOAT_EQ(uiGroupAlpha(item), 0.2f);
    EXPECT_FLOAT_EQ(effectiveAlpha(item), 0.05f);
    EXPECT_FLOAT_EQ(effectiveAlpha(row), 0.2f);

    // A disabled group counts for nothing; an inactive object shows nothing.
    row.getComponent<UiGroup>()->setEnabled(false);
    EXPECT_FLOAT_EQ(uiGroupAlpha(item), 0.5f);
    panel.setActive(false);
    EXPECT_FLOAT_EQ(effectiveAlpha(item), 0.0f);
}

TEST_F(Layout, GroupFlagsCombineDownTheHierarchy) {
    SceneObject& panel = box("panel", {0, 0}, {500, 500});
    SceneObject& item = box("item", {0, 0}, {50, 50}, &panel);
    EXPECT_TRUE(uiGroupInteractable(item));
    EXPECT_TRUE(uiGroupBlocksPointer(item));
    UiGroup& g = panel.addComponent<UiGroup>();
    g.setInteractable(false);
    EXPECT_FALSE(uiGroupInteractable(item));
    EXPECT_TRUE(uiGroupBlocksPointer(item));
    g.setBlocksPointer(false);
    EXPECT_FALSE(uiGroupBlocksPointer(item));
    EXPECT_FLOAT_EQ(uiGroupAlpha(item), 1.0f);  // flags leave the alpha alone
}

TEST_F(Layout, CanvasScalesToWorldUnitsAndNestedCanvasKeepsItsScale) {
    EXPECT_FLOAT_EQ(canvas->transform().localScale().x, 0.01f);
    SceneObject& inner = box("inner", {200, 100}, {100, 100});
    inner.addComponent<Canvas>();
    EXPECT_FLOAT_EQ(inner.transform().localScale().x, 1.0f);
    // Canvas pixels below the canvas are world units / 100.
    glm::vec3 w = inner.transform().position();
    EXPECT_NEAR(w.x, 2.0f, 1e-5f);
    EXPECT_NEAR(w.y, 1.0f, 1e-5f);
    EXPECT_EQ(Canvas::inDrawOrder(engine).size(), 1u);
}

TEST_F(Layout, AnchoredPositionComesFromSceneDataThenFollowsTheTransform) {
    // Fields set, then awake (the scene reader's order): pos goes onto the local x, y; z stays.
    SceneObject& o = engine.createObject("o", &canvas->transform());
    o.transform().setLocalPosition({5, 6, 7});
    engine.beginBuild();
    RectTransform& rt = o.addComponent<RectTransform>();
    rt.pos = {-370, -180};
    EXPECT_EQ(rt.anchoredPosition(), glm::vec2(-370, -180));  // before awake, the pending value
    engine.endBuild();
    engine.awakePending();
    EXPECT_EQ(o.transform().localPosition(), glm::vec3(-370, -180, 7));

    // Moving the transform moves the anchored position.
    o.transform().setPosition({1.0f, 2.0f, 0.0f});
    EXPECT_NEAR(rt.anchoredPosition().x, 100.0f, 1e-3f);
    EXPECT_NEAR(rt.anchoredPosition().y, 200.0f, 1e-3f);
    rt.setAnchoredPosition({10, 20});
    EXPECT_NEAR(o.transform().position().x, 0.1f, 1e-5f);

    // A RectTransform added in code without a position does not move its object.
    SceneObject& p = engine.createObject("p", &canvas->transform());
    p.transform().setLocalPosition({30, 40, 0});
    p.addComponent<RectTransform>();
    EXPECT_EQ(p.transform().localPosition(), glm::vec3(30, 40, 0));

    // A copy keeps where the original was moved to, not the scene-data position.
    SceneObject& copy = engine.instantiate(o, &canvas->transform());
    EXPECT_NEAR(copy.getComponent<RectTransform>()->anchoredPosition().x, 10.0f, 1e-4f);
    EXPECT_NEAR(copy.getComponent<RectTransform>()->anchoredPosition().y, 20.0f, 1e-4f);
}

TEST_F(Layout, RectGeometryFollowsPivotAndScale) {
    SceneObject& o = box("o", {100, 50}, {200, 100});
    RectTransform& rt = *o.getComponent<RectTransform>();
    rt.setPivot({0.0f, 0.0f});
    EXPECT_EQ(rt.localMin(), glm::vec2(0, 0));
    EXPECT_EQ(rt.localMax(), glm::vec2(200, 100));
    glm::vec3 c = rt.worldCenter();
    EXPECT_NEAR(c.x, 2.0f, 1e-5f);
    EXPECT_NEAR(c.y, 1.0f, 1e-5f);
    auto corners = rt.worldCorners();
    ASSERT_EQ(corners.size(), 4u);
    EXPECT_NEAR(corners[2].x, 3.0f, 1e-5f);
    EXPECT_NEAR(corners[2].y, 1.5f, 1e-5f);
}

TEST_F(Layout, ImageNaturalSizeIsSpritePixelsAtHundredPerUnit) {
    SceneObject& o = box("o", {0, 0}, {10, 10});
    Image& img = *o.getComponent<Image>();
    img.sprite = uitest::makeSprite("wide", 256, 128);
    img.setNativeSize();
    EXPECT_EQ(o.getComponent<RectTransform>()->size, glm::vec2(256, 128));
    img.sprite = uitest::makeSprite("dense", 256, 128, 200.0f);
    EXPECT_EQ(img.naturalSize(), glm::vec2(128, 64));
    img.setFillAmount(1.7f);
    EXPECT_FLOAT_EQ(img.fillAmount, 1.0f);
    img.setFillAmount(-1.0f);
    EXPECT_FLOAT_EQ(img.fillAmount, 0.0f);
}

TEST_F(Layout, LayoutGroupLinesUpTheActiveChildrenCentredAndSkipsHiddenOnes) {
    SceneObject& row = box("row", {100, -50}, {800, 200});
    LayoutGroup& lg = row.addComponent<LayoutGroup>([](LayoutGroup& l) { l.spacing = 20.0f; });
    SceneObject& a = box("a", {500, 500}, {100, 100}, &row);
    SceneObject& hidden = box("hidden", {0, 0}, {300, 100}, &row);
    SceneObject& b = box("b", {0, 0}, {200, 50}, &row);
    b.getComponent<RectTransform>()->setPivot({0.0f, 0.0f});
    SceneObject& c = box("c", {0, 0}, {100, 100}, &row);
    c.transform().setLocalScale({2.0f, 2.0f, 1.0f});
    hidden.setActive(false);
    frame();
    // Extents 100, 200 and 2 x 100, 20 apart: 540 in all, from -270 to 270 around the row's centre.
    auto centre = [](SceneObject& o) {
        return glm::vec2(o.getComponent<RectTransform>()->worldCenter()) * 100.0f;
    };
    EXPECT_NEAR(centre(a).x, 100.0f - 220.0f, 1e-3f);
    EXPECT_NEAR(centre(b).x, 100.0f - 50.0f, 1e-3f) << "a pivot at the lower left is centred all the same";
    EXPECT_NEAR(centre(c).x, 100.0f + 170.0f, 1e-3f);
    for (SceneObject* o : {&a, &b, &c}) EXPECT_NEAR(centre(*o).y, -50.0f, 1e-3f) << o->name();

    // Showing a child makes room for it at once in the next frame; a column runs downwards.
    hidden.setActive(true);
    a.setActive(false);
    lg.vertical = true;
    frame();
    // Extents 100, 50 and 200, 20 apart: 390 in all, from 195 above the centre to 195 below.
    EXPECT_NEAR(centre(hidden).y, -50.0f + 145.0f, 1e-3f);
    EXPECT_NEAR(centre(b).y, -50.0f + 50.0f, 1e-3f);
    EXPECT_NEAR(centre(c).y, -50.0f - 95.0f, 1e-3f);
    EXPECT_NEAR(centre(hidden).x, 100.0f, 1e-3f);
}

}  // namespace
