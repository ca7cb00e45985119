#include <algorithm>

#include "support/UiFixture.h"

using namespace tl;
using uitest::Probe;
using uitest::UiFixture;

namespace {

struct Routing : UiFixture {
    int count(const std::string& entry) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
    }
};

TEST_F(Routing, HitTestTakesTheTopMostTargetInDrawingOrder) {
    SceneObject& back = box("back", {0, 0}, {400, 400});
    SceneObject& front = box("front", {50, 0}, {200, 200});         // later sibling: drawn above back
    SceneObject& child = box("child", {-150, 0}, {50, 50}, &back);  // child of back, outside front
    EventSystem& es = events();
    EXPECT_EQ(es.raycast(px(60, 0)), &front);
    EXPECT_EQ(es.raycast(px(-150, 0)), &child);
    EXPECT_EQ(es.raycast(px(-100, 150)), &back);
    EXPECT_EQ(es.raycast(px(600, 0)), nullptr);
    // The rectangle's edges count as inside.
    EXPECT_EQ(es.raycast(px(150, 0)), &front);

    // Not a pointer target, disabled, or inactive: the pointer goes through.
    front.getComponent<Image>()->pointerTarget = false;
    EXPECT_EQ(es.raycast(px(60, 0)), &back);
    front.getComponent<Image>()->pointerTarget = true;
    front.getComponent<Image>()->setEnabled(false);
    EXPECT_EQ(es.raycast(px(60, 0)), &back);
    front.getComponent<Image>()->setEnabled(true);
    front.setActive(false);
    EXPECT_EQ(es.raycast(px(60, 0)), &back);
    front.setActive(true);

    // Alpha does not hide a target from the pointer; only blocks-pointer does.
    front.addComponent<UiGroup>().setAlpha(0.0f);
    EXPECT_EQ(es.raycast(px(60, 0)), &front);

    // A canvas with a higher sorting order lies above.
    SceneObject& overlay = engine.createObject("Overlay");
    overlay.addComponent<Canvas>().sortingOrder = 5;
    SceneObject& cover = box("cover", {0, 0}, {1920, 1080}, &overlay);
    EXPECT_EQ(es.raycast(px(60, 0)), &cover);
    overlay.getComponent<Canvas>()->sortingOrder = -5;
    EXPECT_EQ(es.raycast(px(60, 0)), &front);
}

TEST_F(Routing, HitTestFollowsRotationScaleAndPivot) {
    SceneObject& bar = box("bar", {0, 0}, {400, 20});
    EventSystem& es = events();
    EXPECT_EQ(es.raycast(px(150, 0)), &bar);
    EXPECT_EQ(es.raycast(px(0, 150)), nullptr);
    bar.transform().setLocalEulerAngles({0, 0, 90});
    EXPECT_EQ(es.raycast(px(150, 0)), nullptr);
    EXPECT_EQ(es.raycast(px(0, 150)), &bar);
    bar.transform().setLocalEulerAngles({0, 0, 0});
    bar.transform().setLocalScale({0.5f, 1, 1});
    EXPECT_EQ(es.raycast(px(150, 0)), nullptr);
    EXPECT_EQ(es.raycast(px(90, 0)), &bar);
    bar.getComponent<RectTransform>()->setPivot({0.0f, 0.5f});  // grows to the right of its origin
    EXPECT_EQ(es.raycast(px(-50, 0)), nullptr);
    EXPECT_EQ(es.raycast(px(190, 0)), &bar);

    // Children of a turned, scaled parent follow it (siblings share the parent's map).
    SceneObject& panel = box("panel", {-500, 0}, {10, 10});
    panel.transform().setLocalEulerAngles({0, 0, 90});
    panel.transform().setLocalScale({2, 2, 1});
    SceneObject& a = box("a", {100, 0}, {20, 20}, &panel);
    SceneObject& b = box("b", {0, 100}, {20, 20}, &panel);
    EXPECT_EQ(es.raycast(px(-500, 200)), &a);
    EXPECT_EQ(es.raycast(px(-700, 0)), &b);
    EXPECT_EQ(es.raycast(px(-300, 0)), nullptr);
    EXPECT_EQ(es.raycast(px(-500, 225)), nullptr);  // a is 40 x 40 after the scale
    EXPECT_EQ(es.raycast(px(-500, 219)), &a);
}

TEST_F(Routing, DestroyedAndCopiedTargets) {
    SceneObject& back = box("back", {0, 0}, {400, 400});
    SceneObject& front = box("front", {0, 0}, {100, 100});
    EventSystem& es = events();
    // Destroyed objects are out at once, before they are freed at the end of the frame.
    engine.destroy(front);
    EXPECT_EQ(es.raycast(px(0, 0)), &back);
    frame();
    EXPECT_EQ(es.raycast(px(0, 0)), &back);
    // A copy is a target of its own; disabling the original's image leaves the copy.
    SceneObject& copy = engine.instantiate(back, &canvas->transform());
    copy.transform().setLocalPosition({500, 0, 0});
    EXPECT_EQ(es.raycast(px(500, 0)), &copy);
    back.getComponent<Image>()->setEnabled(false);
    EXPECT_EQ(es.raycast(px(0, 0)), nullptr);
    EXPECT_EQ(es.raycast(px(500, 0)), &copy);
    // Outside every canvas nothing is a UI target.
    SceneObject& loose = engine.createObject("loose");
    rect(loose, {0, 0}, {10000, 10000});
    loose.addComponent<Image>();
    EXPECT_EQ(es.raycast(px(-900, 500)), nullptr);
    canvas->getComponent<Canvas>()->setEnabled(false);
    EXPECT_EQ(es.raycast(px(500, 0)), nullptr);
}

TEST_F(Routing, TapPressesReleasesAndClicksTheNearestPressHandler) {
    SceneObject& button = box("button", {0, 0}, {200, 100});
    SceneObject& label = box("label", {0, 0}, {100, 40}, &button);  // hit first, has no handler
    probe(button, "button", kPressEvents);
    tap(px(0, 0));
    EXPECT_EQ(journal, (std::vector<std::string>{"button.down", "button.up", "button.click"}));
    Probe& p = *button.getComponent<Probe>();
    EXPECT_EQ(p.last.hit.get(), &label);
    EXPECT_EQ(p.last.pressed.get(), &button);
    EXPECT_NEAR(p.last.world.x, 0.0f, 1e-4f);
    EXPECT_NEAR(p.last.world.z, 0.0f, 1e-4f);

    // Released outside: up but no click.
    journal.clear();
    down(px(0, 0));
    up(px(500, 300));
    EXPECT_EQ(journal, (std::vector<std::string>{"button.down", "button.up"}));
}

TEST_F(Routing, NestedGroupsThatBlockNoPointerAreSkippedAndNonInteractableButtonsStaySilent) {
    SceneObject& below = box("below", {0, 0}, {600, 600});
    probe(below, "below", kPressEvents);
    SceneObject& panel = box("panel", {0, 0}, {400, 400});
    SceneObject& inner = box("inner", {0, 0}, {300, 300}, &panel);
    SceneObject& btnObj = box("btn", {0, 0}, {100, 100}, &inner);
    Button& button = btnObj.addComponent<Button>();
    int clicks = 0;
    button.onClick.addListener([&] { ++clicks; });
    UiGroup& outer = panel.addComponent<UiGroup>();
    UiGroup& middle = inner.addComponent<UiGroup>();

    tap(px(0, 0));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(journal.empty());

    // A group that blocks no pointer, two levels up, lets the tap through to what lies below.
    outer.setBlocksPointer(false);
    tap(px(0, 0));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"below.down", "below.up", "below.click"}));
    outer.setBlocksPointer(true);
    journal.clear();

    // A non-interactable group above the button: the button takes the tap but does not fire.
    middle.setInteractable(false);
    tap(px(0, 0));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(button.isInteractable());
    // The disabled look is applied.
    frame();
    EXPECT_EQ(btnObj.getComponent<Image>()->tint, button.disabledColor);
    middle.setInteractable(true);

    // The button's own flag does the same.
    button.setInteractable(false);
    tap(px(0, 0));
    EXPECT_EQ(clicks, 1);
    button.setInteractable(true);
    tap(px(0, 0));
    EXPECT_EQ(clicks, 2);
}

// A button derived class still gets the click while not interactable (it may add a sound).
class ClickSound : public Button {
    TL_COMPONENT(ClickSound);

  public:
    int sounds = 0;
    void onPointerClick(PointerData& d) override {
        Button::onPointerClick(d);
        ++sounds;
    }
};
void ClickSound::describe(ClassInfo<ClickSound>& c) {
    c.base<Button>();
}

TEST_F(Routing, DerivedButtonGetsClicksWhileNotInteractable) {
    SceneObject& o = box("b", {0, 0}, {100, 100});
    ClickSound& b = o.addComponent<ClickSound>();
    int clicks = 0;
    b.onClick.addListener([&] { ++clicks; });
    b.setInteractable(false);
    tap(px(0, 0));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(b.sounds, 1);
}

TEST_F(Routing, DragBeginsOnTheNearestAncestorThatHandlesDragsAfterTheThreshold) {
    SceneObject& card = box("card", {0, 0}, {300, 300});
    SceneObject& face = box("face", {0, 0}, {200, 200}, &card);
    SceneObject& eye = box("eye", {0, 0}, {50, 50}, &face);
    probe(card, "card", kDragEvents);
    probe(face, "face", kPressEvents);  // takes presses, not drags
    (void)eye;

    // A small move stays a press: the click still happens.
    down(px(0, 0));
    move(px(5, 0));
    up(px(5, 0));
    EXPECT_EQ(journal, (std::vector<std::string>{"face.down", "face.up", "face.click"}));
    journal.clear();

    // A longer move begins the drag on the card (the face's press is released, no click).
    down(px(0, 0));
    move(px(20, 0));
    move(px(40, 0));
    up(px(40, 0));
    EXPECT_EQ(journal, (std::vector<std::string>{"face.down", "face.up", "card.begin", "card.drag",
                                                 "card.drag", "card.end"}));
    Probe& cp = *card.getComponent<Probe>();
    EXPECT_EQ(cp.last.dragged.get(), &card);
    EXPECT_NEAR(cp.last.world.x, 0.4f, 1e-4f);
    EXPECT_TRUE(cp.last.dragging);
}

TEST_F(Routing, ClickIsCancelledByADragOfTheSameObject) {
    SceneObject& item = box("item", {0, 0}, {200, 200});
    probe(item, "item");
    down(px(0, 0));
    move(px(30, 0));
    move(px(60, 0));
    up(px(0, 0));  // released back on the object: still no click after a drag
    EXPECT_EQ(journal, (std::vector<std::string>{"item.down", "item.begin", "item.drag", "item.drag",
                                                 "item.up", "item.end"}));
    EXPECT_EQ(count("item.click"), 0);
    Probe& p = *item.getComponent<Probe>();
    EXPECT_NEAR(p.last.delta.x, -60.0f, 1e-4f);
    EXPECT_NEAR(p.last.worldDelta.x, -0.6f, 1e-4f);
}

TEST_F(Routing, ScrollViewSwipeScrollsWithoutPressingAButton) {
    SceneObject& view = box("view", {0, 0}, {400, 200});
    SceneObject& content = box("content", {0, 0}, {1200, 200}, &view);
    content.getComponent<RectTransform>()->setPivot({0.0f, 0.5f});
    content.transform().setLocalPosition({-200, 0, 0});  // left edges together
    SceneObject& btnObj = box("btn", {100, 0}, {100, 100}, &content);
    Button& button = btnObj.addComponent<Button>();
    int clicks = 0;
    button.onClick.addListener([&] { ++clicks; });
    ScrollView& sv = view.addComponent<ScrollView>();
    sv.content = content.getComponent<RectTransform>();
    sv.vertical = false;
    EXPECT_FLOAT_EQ(sv.horizontalNormalizedPosition(), 0.0f);

    // Swipe left across the button: the list scrolls, the button is released and never clicks.
    swipe(px(-100, 0), px(-300, 0), 4);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button.isPressed());
    EXPECT_NEAR(content.transform().localPosition().x, -400.0f, 1e-3f);
    EXPECT_NEAR(sv.horizontalNormalizedPosition(), 0.25f, 1e-4f);

    // Scrolling stops at the content's edges.
    swipe(px(150, 0), px(-190, 0), 4);
    swipe(px(150, 0), px(-190, 0), 4);
    EXPECT_NEAR(content.transform().localPosition().x, -1000.0f, 1e-3f);
    EXPECT_NEAR(sv.horizontalNormalizedPosition(), 1.0f, 1e-4f);
    sv.setHorizontalNormalizedPosition(0.5f);
    EXPECT_NEAR(content.transform().localPosition().x, -600.0f, 1e-3f);

    // A plain tap on the button still clicks.
    glm::vec3 c = btnObj.getComponent<RectTransform>()->worldCenter();
    tap(px(c.x * 100.0f, c.y * 100.0f));
    EXPECT_EQ(clicks, 1);
}

TEST_F(Routing, SliderDragSetsTheValue) {
    SceneObject& sObj = box("slider", {0, 0}, {400, 40});
    SceneObject& handle = box("handle", {0, 0}, {40, 40}, &sObj);
    SceneObject& fill = box("fill", {0, 0}, {10, 40}, &sObj);
    Slider& s = sObj.addComponent<Slider>([&](Slider& sl) {
        sl.handleRect = handle.getComponent<RectTransform>();
        sl.fillRect = fill.getComponent<RectTransform>();
        sl.value = 0.5f;
    });
    std::vector<float> changes;
    s.onValueChanged.addListener([&](const Arg& a) { changes.push_back(std::get<float>(a)); });
    EXPECT_NEAR(handle.transform().localPosition().x, 0.0f, 1e-3f);

    // Take the handle at its centre and drag it 100 px to the right: a quarter of the track.
    swipe(px(0, 0), px(100, 0), 5);
    EXPECT_NEAR(s.value, 0.75f, 1e-4f);
    EXPECT_NEAR(handle.transform().localPosition().x, 100.0f, 1e-3f);
    EXPECT_NEAR(fill.getComponent<RectTransform>()->size.x, 300.0f, 1e-3f);
    EXPECT_NEAR(fill.getComponent<RectTransform>()->worldCorners()[0].x, -2.0f, 1e-4f);
    ASSERT_FALSE(changes.empty());
    EXPECT_NEAR(changes.back(), 0.75f, 1e-4f);

    // Grabbing the handle off-centre keeps the offset: no jump on press.
    swipe(px(110, 0), px(10, 0), 5);
    EXPECT_NEAR(s.value, 0.5f, 1e-4f);

    // Pressing the track jumps there; past the end clamps.
    tap(px(-200, 0));
    EXPECT_NEAR(s.value, 0.0f, 1e-4f);
    swipe(px(-200, 0), px(900, 0), 5);
    EXPECT_NEAR(s.value, 1.0f, 1e-4f);

    // Whole numbers and a range.
    s.minValue = 0;
    s.maxValue = 10;
    s.wholeNumbers = true;
    s.setNormalizedValue(0.33f);
    EXPECT_FLOAT_EQ(s.value, 3.0f);
    EXPECT_NEAR(s.normalizedValue(), 0.3f, 1e-5f);

    // Not interactable: drags leave it alone.
    s.setInteractable(false);
    swipe(px(-200, 0), px(100, 0), 5);
    EXPECT_FLOAT_EQ(s.value, 3.0f);
}

TEST_F(Routing, ToggleFlipsOnClickAndShowsItsGraphic) {
    SceneObject& tObj = box("toggle", {0, 0}, {80, 80});
    SceneObject& check = box("check", {0, 0}, {60, 60}, &tObj);
    Toggle& t = tObj.addComponent<Toggle>([&](Toggle& tg) {
        tg.graphic = check.getComponent<Image>();
        tg.isOn = false;
    });
    std::vector<bool> values;
    t.onValueChanged.addListener([&](const Arg& a) { values.push_back(std::get<bool>(a)); });
    EXPECT_FLOAT_EQ(check.getComponent<Image>()->drawnAlpha(), 0.0f);
    tap(px(0, 0));
    EXPECT_TRUE(t.isOn);
    EXPECT_FLOAT_EQ(check.getComponent<Image>()->drawnAlpha(), 1.0f);
    tap(px(0, 0));
    EXPECT_EQ(values, (std::vector<bool>{true, false}));
    t.setIsOnWithoutNotify(true);
    EXPECT_EQ(values.size(), 2u);
}

// Adds a second handler and destroys another during a press.
class Meddler : public Component, public PointerHandler {
    TL_COMPONENT(Meddler);

  public:
    std::vector<std::string>* journal = nullptr;
    Ref<Component> victim;
    void onPointerDown(PointerData&) override {
        journal->push_back("meddler.down");
        object().addComponent<Probe>([&](Probe& p) {
            p.journal = journal;
            p.label = "late";
        });
        if (Component* v = victim.get()) engine().destroy(*v);
    }
};
void Meddler::describe(ClassInfo<Meddler>&) {}

TEST_F(Routing, HandlersAddedOrRemovedDuringADispatchTakeEffectAfterIt) {
    SceneObject& o = box("o", {0, 0}, {100, 100});
    Meddler& m = o.addComponent<Meddler>([&](Meddler& md) { md.journal = &journal; });
    Probe& victim = probe(o, "victim");
    m.victim = &victim;
    down(px(0, 0));
    EXPECT_EQ(journal, (std::vector<std::string>{"meddler.down"}));
    up(px(0, 0));
    EXPECT_EQ(journal, (std::vector<std::string>{"meddler.down", "late.up", "late.click"}));
}

class Thrower : public Component, public PointerHandler {
    TL_COMPONENT(Thrower);

  public:
    void onPointerClick(PointerData&) override { throw std::runtime_error("boom"); }
};
void Thrower::describe(ClassInfo<Thrower>&) {}

TEST_F(Routing, AFaultInAHandlerIsLoggedAndOtherHandlersStillRun) {
    LogCapture cap;
    SceneObject& o = box("o", {0, 0}, {100, 100});
    o.addComponent<Thrower>();
    probe(o, "p");
    tap(px(0, 0));
    EXPECT_EQ(cap.count("error: Thrower.onPointerClick: boom"), 1);
    EXPECT_EQ(count("p.click"), 1);
}

TEST_F(Routing, PointerEventsRaisesItsSceneEventsWithTheObject) {
    SceneObject& o = box("o", {0, 0}, {100, 100});
    PointerEvents& pe = o.addComponent<PointerEvents>();
    std::vector<std::string> seen;
    auto note = [&](const char* what) {
        return [&, what](const Arg& a) {
            auto* r = std::get_if<Ref<Object>>(&a);
            seen.push_back(std::string(what) + (r && r->get() == &o ? ":o" : ":?"));
        };
    };
    pe.pointerDown.addListener(SceneEvent::Listener(note("down")));
    pe.pointerUp.addListener(SceneEvent::Listener(note("up")));
    pe.pointerClick.addListener(SceneEvent::Listener(note("click")));
    pe.beginDrag.addListener(SceneEvent::Listener(note("begin")));
    pe.drag.addListener(SceneEvent::Listener(note("drag")));
    pe.endDrag.addListener(SceneEvent::Listener(note("end")));
    tap(px(0, 0));
    swipe(px(0, 0), px(100, 0), 2);
    EXPECT_EQ(seen, (std::vector<std::string>{"down:o", "up:o", "click:o", "down:o", "begin:o", "drag:o",
                                              "drag:o", "up:o", "end:o"}));
}

TEST_F(Routing, AGestureOnAnObjectThatGoesInactiveStopsReachingIt) {
    SceneObject& item = box("item", {0, 0}, {200, 200});
    probe(item, "item");
    down(px(0, 0));
    move(px(30, 0));
    item.setActive(false);
    move(px(60, 0));
    up(px(60, 0));
    EXPECT_EQ(journal, (std::vector<std::string>{"item.down", "item.begin", "item.drag"}));
    EXPECT_FALSE(events().isPressed());
}

TEST_F(Routing, CancelEndsTheDragWithoutAClick) {
    SceneObject& item = box("item", {0, 0}, {200, 200});
    probe(item, "item");
    down(px(0, 0));
    events().pointerCancel();
    frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"item.down", "item.up"}));
    // A second press without a release first drops the old gesture.
    journal.clear();
    down(px(0, 0));
    down(px(0, 0));
    up(px(0, 0));
    EXPECT_EQ(journal,
              (std::vector<std::string>{"item.down", "item.up", "item.down", "item.up", "item.click"}));
}

class BackListener : public Component, public KeyHandler {
    TL_COMPONENT(BackListener);

  public:
    int backs = 0;
    bool sawInUpdate = false;
    void onKeyDown(Key k) override {
        if (k == Key::Back) ++backs;
    }
    void update() override { sawInUpdate = sawInUpdate || EventSystem::of(engine()).keyPressed(Key::Back); }
};
void BackListener::describe(ClassInfo<BackListener>&) {}

TEST_F(Routing, BackKeyIsAKeyEventForThisFrameOnly) {
    SceneObject& o = engine.createObject("listener");
    BackListener& l = o.addComponent<BackListener>();
    SceneObject& off = engine.createObject("off");
    BackListener& inactive = off.addComponent<BackListener>();
    off.setActive(false);
    frame();
    events().keyDown(Key::Back);
    EXPECT_FALSE(events().keyPressed(Key::Back));  // queued until the next Input phase
    frame();
    EXPECT_EQ(l.backs, 1);
    EXPECT_TRUE(l.sawInUpdate);
    EXPECT_TRUE(events().keyPressed(Key::Back));
    frame();
    EXPECT_FALSE(events().keyPressed(Key::Back));
    EXPECT_EQ(inactive.backs, 0);
}

// Stands in for a full-screen advert: covers the game while `up`, counts the back keys it gets.
struct FakeCover : System {
    bool up = false;
    int backs = 0;
    bool coversScreen() const override { return up; }
    void coverBack() override { ++backs; }
};

TEST_F(Routing, AFullScreenCoverTakesThePointerAndTheBackKeyFromTheGame) {
    SceneObject& item = box("item", {0, 0}, {200, 200});
    probe(item, "item");
    SceneObject& o = engine.createObject("listener");
    BackListener& l = o.addComponent<BackListener>();
    FakeCover& cover = engine.system<FakeCover>();

    // A drag under way when the cover comes up ends as a cancel: released, no click.
    down(px(0, 0));
    move(px(30, 0));
    cover.up = true;
    move(px(60, 0));
    EXPECT_EQ(journal,
              (std::vector<std::string>{"item.down", "item.begin", "item.drag", "item.up", "item.end"}));
    journal.clear();
    // While it is up, taps and the back key never reach the game; the key goes to the cover.
    tap(px(0, 0));
    events().keyDown(Key::Back);
    frame();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(l.backs, 0);
    EXPECT_FALSE(events().keyPressed(Key::Back));
    EXPECT_EQ(cover.backs, 1);
    // Gone, the game has its input again.
    cover.up = false;
    tap(px(0, 0));
    events().keyDown(Key::Back);
    frame();
    EXPECT_EQ(count("item.click"), 1);
    EXPECT_EQ(l.backs, 1);
    EXPECT_EQ(cover.backs, 1);
}

}  // namespace

namespace {

TEST(UiSystems, RunInTheirPhasesHoweverTheyAreFirstAskedFor) {
    Engine engine;
    // Asked for without a phase, each system still runs in its own.
    engine.system<EventSystem>().keyDown(Key::Back);
    engine.system<DrawList>();
    engine.system<GuiSystem>();
    engine.frame(1.0f / 60.0f);
    EXPECT_TRUE(engine.system<EventSystem>().keyPressed(Key::Back));
    EXPECT_EQ(engine.system<DrawList>().builds(), 1);
    ASSERT_NE(engine.system<GuiSystem>().headless(), nullptr);
    EXPECT_EQ(engine.system<GuiSystem>().headless()->passCount(), 1);
}

}  // namespace

TEST_F(Routing, TheHistoryCountsInputsPressesAndEndedDragsForPollers) {
    SceneObject& button = box("Button", {-300, 0}, {200, 200});
    probe(button, "button", kPressEvents);
    SceneObject& card = box("Card", {300, 0}, {200, 200});
    probe(card, "card", kAllPointerEvents);
    const EventSystem& es = events();
    EXPECT_EQ(es.lastPress().count, 0u);

    tap(px(-300, 0));
    EXPECT_EQ(es.pointerInputs(), 2u);
    EXPECT_EQ(es.lastPress().count, 1u);
    EXPECT_EQ(es.lastPress().pressed.get(), &button);
    EXPECT_FALSE(es.lastPress().dragTarget);
    EXPECT_NEAR(es.lastPress().world.x, -3.0f, 1e-4f);

    tap(px(0, 400));  // on nothing: no handler took it
    EXPECT_EQ(es.lastPress().count, 2u);
    EXPECT_FALSE(es.lastPress().pressed);
    EXPECT_FALSE(es.lastPress().dragTarget);
    EXPECT_EQ(es.dragsEnded(), 0u);

    swipe(px(300, 0), px(300, 300));
    EXPECT_EQ(es.lastPress().dragTarget.get(), &card);
    EXPECT_EQ(es.dragsEnded(), 1u);
    down(px(300, 0));
    move(px(300, 200));
    events().pointerCancel();
    frame();
    EXPECT_EQ(es.dragsEnded(), 2u) << "a cancelled drag ended too";
    EXPECT_EQ(es.pointerInputs(), 2u + 2u + 7u + 3u);
}
