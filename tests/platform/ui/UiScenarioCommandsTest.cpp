#include <algorithm>

#include "platform/scenario/ScenarioRunner.h"
#include "support/UiFixture.h"

using namespace tl;
using uitest::UiFixture;

namespace {

// Follows the pointer while dragged and counts the drag events (a drag-and-drop item).
class Follow : public Component, public PointerHandler {
    TL_COMPONENT(Follow);

  public:
    int drags = 0;
    int ends = 0;
    unsigned pointerEvents() const override { return kDragEvents; }
    void onDrag(PointerData& d) override {
        ++drags;
        transform().setPosition({d.world.x, d.world.y, transform().position().z});
    }
    void onEndDrag(PointerData&) override { ++ends; }
};
void Follow::describe(ClassInfo<Follow>&) {}

class Back : public Component, public KeyHandler {
    TL_COMPONENT(Back);

  public:
    int backs = 0;
    void onKeyDown(Key) override { ++backs; }
};
void Back::describe(ClassInfo<Back>&) {}

class DebugPanel : public Component {
    TL_COMPONENT(DebugPanel);

  public:
    int presses = 0;
    void onGui(Gui& g) override {
        if (g.button({10, 10, 200, 80}, "Request\nBanner")) ++presses;
        g.button({10, 100, 200, 80}, "Show");
    }
};
void DebugPanel::describe(ClassInfo<DebugPanel>&) {}

struct Commands : UiFixture {
    ScenarioRunner runner{engine};
    int clicks = 0;
    int coveredClicks = 0;
    Slider* slider = nullptr;
    SceneObject* slot = nullptr;

    Commands() {
        registerUiScenarioCommands(runner);
        // A button, half covered by a popup that takes pointer input.
        SceneObject& b = box("button", {-400, 0}, {200, 100});
        b.addComponent<Button>().onClick.addListener([this] { ++clicks; });
        SceneObject& hidden = box("hidden", {400, 300}, {100, 100});
        hidden.addComponent<Button>().onClick.addListener([this] { ++coveredClicks; });
        box("popup", {400, 300}, {300, 300});
        // A drag item and a drop target.
        box("food0", {0, -300}, {100, 100}).addComponent<Follow>();
        box("table", {500, -300}, {200, 100}).getComponent<Image>()->pointerTarget = false;
        // A slider with a handle.
        SceneObject& s = box("slider", {0, 100}, {400, 40});
        SceneObject& handle = box("handle", {0, 0}, {40, 40}, &s);
        slider = &s.addComponent<Slider>(
            [&](Slider& sl) { sl.handleRect = handle.getComponent<RectTransform>(); });
        // A faded slot.
        slot = &box("slot0", {-400, -300}, {100, 100});
        slot->addComponent<UiGroup>().setAlpha(0.5f);
        engine.createObject("Game").addComponent<Back>();
        engine.createObject("Ads").addComponent<DebugPanel>();
    }
    int run(const std::string& text) { return runner.runText(text, "test"); }
};

TEST_F(Commands, TapHitsTheTopTargetAsAFingerWould) {
    EXPECT_EQ(run("tap Canvas/button\n"), 0);
    EXPECT_EQ(clicks, 1);
    // The hidden button lies under the popup: the popup takes the tap.
    EXPECT_EQ(run("tap Canvas/hidden\n"), 0);
    EXPECT_EQ(coveredClicks, 0);
    EXPECT_EQ(run("tap Canvas/nothing\n"), 1);
    EXPECT_EQ(run("tap\n"), 1);
    // A world point: on the button, then beside everything.
    const glm::vec3 b = engine.find("Canvas/button")->transform().position();
    EXPECT_EQ(run("tap " + std::to_string(b.x) + "," + std::to_string(b.y) + "\n"), 0);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(run("tap -9.5,5\n"), 0);
    EXPECT_EQ(clicks, 2);
}

TEST_F(Commands, DragMovesAlongStepsToAnObjectOrAWorldPoint) {
    SceneObject& food = *engine.find("Canvas/food0");
    Follow& f = *food.getComponent<Follow>();
    EXPECT_EQ(run("drag Canvas/food0 to Canvas/table steps 4\n"), 0);
    EXPECT_EQ(f.ends, 1);
    // The first step crosses the drag threshold, so every step is a drag event.
    EXPECT_EQ(f.drags, 4);
    EXPECT_NEAR(food.transform().position().x, 5.0f, 1e-3f);
    EXPECT_NEAR(food.transform().position().y, -3.0f, 1e-3f);

    EXPECT_EQ(run("drag Canvas/food0 to 3.2,-1.0\n"), 0);
    EXPECT_EQ(f.drags, 14);
    EXPECT_NEAR(food.transform().position().x, 3.2f, 1e-3f);
    EXPECT_NEAR(food.transform().position().y, -1.0f, 1e-3f);

    EXPECT_EQ(run("drag Canvas/food0 Canvas/table\n"), 1);
    EXPECT_EQ(run("drag Canvas/food0 to Canvas/table steps 0\n"), 1);
    EXPECT_EQ(run("drag Canvas/food0 to Canvas/nowhere\n"), 1);
}

TEST_F(Commands, DragThroughSeveralPointsRubsWithoutLifting) {
    SceneObject& food = *engine.find("Canvas/food0");
    Follow& f = *food.getComponent<Follow>();
    // Back and forth over the table and on to a point: one press, three legs of 3 moves, one end.
    EXPECT_EQ(run("drag Canvas/food0 to Canvas/table then 4,-3 then Canvas/table then 1,1 steps 3\n"), 0);
    EXPECT_EQ(f.ends, 1);
    EXPECT_EQ(f.drags, 12);
    EXPECT_NEAR(food.transform().position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(food.transform().position().y, 1.0f, 1e-3f);
    for (const char* bad :
         {"drag Canvas/food0 to Canvas/table then\n", "drag Canvas/food0 to 1,1 and 2,2\n",
          "drag Canvas/food0 to 1,1 then Canvas/nowhere\n", "drag Canvas/food0 to 1,1 then 2,2 steps\n"})
        EXPECT_EQ(run(bad), 1) << bad;
}

TEST_F(Commands, DragHoldKeepsTheFingerDownUntilRelease) {
    SceneObject& food = *engine.find("Canvas/food0");
    Follow& f = *food.getComponent<Follow>();
    EXPECT_EQ(run("drag Canvas/food0 to 2,-2 steps 3 hold\n"), 0);
    EXPECT_EQ(f.ends, 0) << "still held";
    EXPECT_TRUE(events().isPressed());
    EXPECT_NEAR(food.transform().position().x, 2.0f, 1e-3f);
    // Nothing else presses while the finger is down.
    EXPECT_EQ(run("tap Canvas/button\n"), 1);
    EXPECT_EQ(run("drag Canvas/food0 to 1,1\n"), 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(run("release\n"), 0);
    EXPECT_EQ(f.ends, 1);
    EXPECT_FALSE(events().isPressed());
    EXPECT_EQ(run("release\n"), 1) << "no finger left down";
    EXPECT_EQ(run("drag Canvas/food0 to hold\n"), 1);
}

TEST_F(Commands, SliderDragsTheHandleToTheValue) {
    EXPECT_EQ(run("slider Canvas/slider 0.75\n"), 0);
    EXPECT_NEAR(slider->normalizedValue(), 0.75f, 0.01f);
    EXPECT_EQ(run("slider Canvas/slider 0.2\n"), 0);
    EXPECT_NEAR(slider->normalizedValue(), 0.2f, 0.01f);
    EXPECT_EQ(run("slider Canvas/slider 1.5\n"), 1);
    EXPECT_EQ(run("slider Canvas/button 0.5\n"), 1);
    // A slider that takes no pointer does not move, and the command says so.
    slider->object().addComponent<UiGroup>().setBlocksPointer(false);
    testing::internal::CaptureStdout();
    EXPECT_EQ(run("slider Canvas/slider 0.9\n"), 1);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("slider Canvas/slider is at 0.2"), std::string::npos) << out;
}

TEST_F(Commands, ASliderWhoseSceneIsLeftDuringTheDragIsAFailureNotARead) {
    // Moving the slider loads another scene: the load lands in the middle of the gesture and the
    // slider is freed before the command would read where it ended.
    engine.scenes().setBuildList({"Elsewhere"});
    engine.scenes().setBuilder([](Engine& e, Scene& s, const std::string&) {
        e.createObjectIn(s, "Elsewhere root");
        return true;
    });
    slider->onValueChanged.addListener([this] { engine.scenes().loadScene("Elsewhere"); });
    testing::internal::CaptureStdout();
    EXPECT_EQ(run("slider Canvas/slider 0.9\n"), 1);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("slider Canvas/slider was destroyed during the drag"), std::string::npos) << out;
    EXPECT_EQ(engine.scenes().activeSceneName(), "Elsewhere");
}

TEST_F(Commands, PointsAndPicksForRandomPlay) {
    // A world point: the button's centre is canvas (-400, 0), world (-4, 0).
    EXPECT_EQ(run("tap -4,0\ntap -4.9,0.4\ntap -5.1,0\n"), 0);
    EXPECT_EQ(clicks, 2) << "the third tap is just outside the button";
    // Picks count the objects that take pointer input (button, hidden, food0, slider), modulo.
    EXPECT_EQ(run("tap @0\ntap @4\ntap @8\n"), 0);
    EXPECT_EQ(clicks, 5);
    SceneObject& food = *engine.find("Canvas/food0");
    EXPECT_EQ(run("drag @2 to 9,-4 steps 3\n"), 0);
    EXPECT_NEAR(food.transform().position().x, 9.0f, 1e-3f);
    EXPECT_EQ(run("drag 9,-4 to -14,9\n"), 0) << "a drag off the screen";
    EXPECT_NEAR(food.transform().position().x, -14.0f, 1e-3f);
    EXPECT_EQ(run("slider @7 0.6\n"), 0) << "the only slider, whatever the number";
    EXPECT_NEAR(slider->normalizedValue(), 0.6f, 0.01f);
    EXPECT_EQ(run("tap @\n"), 1);
    EXPECT_EQ(run("tap @x1\n"), 1);

    // With nothing to pick, no input is given, the same frames run, and the line holds.
    for (SceneObject* o : engine.allObjects()) o->setActive(false);
    const auto before = engine.time().frameCount;
    EXPECT_EQ(run("tap @3\ndrag @1 to 0,0 steps 4\nslider @0 0.1\n"), 0);
    EXPECT_EQ(clicks, 5);
    EXPECT_EQ(engine.time().frameCount - before, 2u + 6u + 12u);
}

TEST_F(Commands, KeyBackAndGuiButtons) {
    Back& back = *engine.find("Game")->getComponent<Back>();
    DebugPanel& panel = *engine.find("Ads")->getComponent<DebugPanel>();
    EXPECT_EQ(run("key back\nkey back\n"), 0);
    EXPECT_EQ(back.backs, 2);
    EXPECT_EQ(run("key home\n"), 1);

    EXPECT_EQ(run("frames 1\ngui \"Request Banner\"\n"), 0);
    EXPECT_EQ(panel.presses, 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(run("gui \"Nope\"\n"), 1);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("no Gui button \"Nope\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"Show\""), std::string::npos) << out;
}

TEST_F(Commands, ExpectAlphaReadsTheGroupChainAndImageAlpha) {
    EXPECT_EQ(run("expect alpha Canvas/slot0 0.5\nexpect alpha Canvas/button 1\n"), 0);
    EXPECT_EQ(runner.checked(), 2);
    slot->getComponent<Image>()->setAlpha(0.5f);
    EXPECT_EQ(run("expect alpha Canvas/slot0 0.25\n"), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(run("expect alpha Canvas/slot0 1\n"), 1);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("found 0.25"), std::string::npos) << out;
    // An inactive object shows nothing.
    slot->setActive(false);
    EXPECT_EQ(run("expect alpha Canvas/slot0 0\n"), 0);
    EXPECT_EQ(run("expect alpha Canvas/missing 0\n"), 1);
}

}  // namespace
