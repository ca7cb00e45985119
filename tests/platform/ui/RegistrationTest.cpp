// The UI types as scene files name them: read through the scene reader, then played.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Core.h"
#include "platform/io/SceneReader.h"
#include "platform/render/Render.h"
#include "platform/scenario/ScenarioRunner.h"
#include "platform/ui/Ui.h"

using namespace tl;

namespace {

// Receives the calls wired up in the scene text, so the test can see which events arrived and with
// what value.
class Counter : public Component {
    TL_COMPONENT(Counter);

  public:
    int hits = 0;
    // Starts outside the slider's 0 to 1 range, so a setLevel that never ran cannot pass for a
    // real value.
    float level = -1.0f;
    void hit() { ++hits; }
    void setLevel(float v) { level = v; }
};
// The scene text refers to these methods by name, so the strings here must match its "method"
// entries exactly.
void Counter::describe(ClassInfo<Counter>& c) {
    c.method("hit", &Counter::hit).method("setLevel", &Counter::setLevel);
}

// Positions are relative to the parent, in canvas pixels. The label lies over the play button but
// has pointerTarget false, so a tap at the centre goes to the button. The slider's handler is
// marked dynamic and receives the new value, while the hit handlers take no argument.
const char* kScene = R"({ "objects": [
  { "name": "Main Camera", "position": [0, 0, -10], "components": [ { "type": "Camera" } ] },
  { "name": "Game", "components": [ { "type": "Counter" } ] },
  { "name": "Canvas", "rect": { "pos": [0, 0], "size": [1920, 1080] }, "components": [ { "type": "Canvas" } ],
    "children": [
      { "name": "panel", "rect": { "pos": [-400, 0], "size": [600, 400] },
        "components": [ { "type": "Image", "color": "#FFFFFF80" },
                        { "type": "UiGroup", "alpha": 1.5, "interactable": true, "blocksPointer": true } ],
        "children": [
          { "name": "play", "rect": { "pos": [0, 100], "size": [200, 80], "pivot": [0.5, 0.5] },
            "components": [ { "type": "Image" },
                            { "type": "Button", "onClick": [ { "target": "Game", "component": "Counter", "method": "hit" } ] } ],
            "children": [
              { "name": "label", "rect": { "pos": [0, 0], "size": [180, 60] },
                "components": [ { "type": "Text", "text": "Play", "fontSize": 40, "alignment": "MiddleCenter",
                                  "pointerTarget": false } ] } ] },
          { "name": "volume", "rect": { "pos": [0, -100], "size": [400, 40] },
            "components": [ { "type": "Image" },
                            { "type": "Slider", "value": 0.75, "handleRect": "Canvas/panel/volume/handle",
                              "onValueChanged": [ { "target": "Game", "component": "Counter", "method": "setLevel",
                                                    "dynamic": true } ] } ],
            "children": [ { "name": "handle", "rect": { "pos": [0, 0], "size": [40, 40] },
                            "components": [ { "type": "Image" } ] } ] } ] },
      { "name": "slot0", "rect": { "pos": [400, 0], "size": [100, 100] },
        "components": [ { "type": "Image", "fillMethod": "Radial", "fillOrigin": 2, "fillAmount": 0.5, "alpha": 0.5 },
                        { "type": "PointerEvents",
                          "pointerClick": [ { "target": "Game", "component": "Counter", "method": "hit" } ] } ] } ] }
] })";

struct SceneData : ::testing::Test {
    std::filesystem::path root;
    Registry registry;
    Engine engine;

    SceneData() {
        // The process id keeps test processes running at the same time from sharing, and deleting,
        // each other's folder.
        root = std::filesystem::path(::testing::TempDir()) / ("tl_ui_scene_" + std::to_string(::getpid()));
        // The folders must exist first: opening the stream does not create them, and a failed open
        // would pass silently here.
        std::filesystem::create_directories(root / "scenes");
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before a test reads it.
        std::ofstream(root / "scenes" / "Ui.json") << kScene;
        registerUiTypes(registry);
        registerRenderTypes(registry);
        // The test's own component has to be registered beside the platform types, since the
        // scene's Game object names it.
        registry.add<Counter>();
        installUi(engine);
    }
    ~SceneData() override {
        // The error code overload reports a failed removal without throwing, which would end the
        // program if it left a destructor.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

TEST_F(SceneData, UiObjectsReadFromASceneFileWorkAsBuilt) {
    SceneReader reader(root, registry);
    Scene& scene = engine.addScene("Ui", -1);
    ASSERT_TRUE(reader.buildScene(engine, scene, "Ui")) << ::testing::PrintToString(reader.errors());
    // Building only fills in the fields. Clamping the group alpha and placing the slider handle
    // happen at awake, so the checks below depend on this call.
    engine.awakePending();

    // rect.pos is the anchored position; the canvas scale makes it world units.
    SceneObject* play = engine.find("Canvas/panel/play");
    ASSERT_NE(play, nullptr);
    // Panel at -400 plus play at 0 gives -400 pixels, or -4 world units; in y, 0 plus 100 gives 1.
    EXPECT_NEAR(play->transform().position().x, -4.0f, 1e-4f);
    EXPECT_NEAR(play->transform().position().y, 1.0f, 1e-4f);
    // Scene alpha 1.5 is clamped; the slider placed its handle although the handle woke later.
    EXPECT_FLOAT_EQ(engine.find("Canvas/panel")->getComponent<UiGroup>()->alpha(), 1.0f);
    // The value 0.75 lies a quarter of the width right of the centre: (0.75 - 0.5) x 400 = 100
    // pixels.
    EXPECT_NEAR(engine.find("Canvas/panel/volume/handle")->transform().localPosition().x, 100.0f, 1e-3f);
    Image& slot = *engine.find("Canvas/slot0")->getComponent<Image>();
    EXPECT_EQ(slot.fillMethod, FillMethod::Radial);
    EXPECT_EQ(engine.find("Canvas/panel/play/label")->getComponent<Text>()->alignment,
              TextAlign::MiddleCenter);

    ScenarioRunner runner(engine);
    registerUiScenarioCommands(runner);
    testing::internal::CaptureStdout();
    // The commands run in order, and the result is 0 only if each one succeeds. Panel alpha comes
    // from its colour, hex 80 being 128 / 255 or about 0.502, times the clamped group alpha of 1;
    // the expectation of 0.5 therefore relies on the command allowing a small difference.
    int rc = runner.runText(
        "tap Canvas/panel/play\n"
        "slider Canvas/panel/volume 0.25\n"
        "tap Canvas/slot0\n"
        "expect alpha Canvas/panel 0.5\n"
        "expect alpha Canvas/slot0 0.5\n",
        "ui");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, 0) << out;
    Counter& counter = *engine.find("Game")->getComponent<Counter>();
    // One hit from the button's onClick and one from the slot's pointerClick; the slider drag must
    // add none.
    EXPECT_EQ(counter.hits, 2);
    // The drag ends at a pointer position, not at an exact value, hence the wide tolerance.
    EXPECT_NEAR(counter.level, 0.25f, 0.01f);

    // The draw list holds the five images and the label (the slot with its fill).
    engine.frame(1.0f / 60.0f);
    // Panel, play, volume, handle and slot0; the half-filled slot still counts as one entry.
    EXPECT_EQ(DrawList::of(engine).count(DrawKind::Image), 5u);
    EXPECT_EQ(DrawList::of(engine).count(DrawKind::Text), 1u);
}

TEST(UiRegistration, EveryConcreteTypeIsRegisteredAndMakesItself) {
    Registry r;
    registerUiTypes(r);
    registerRenderTypes(r);
    for (const char* name : {"Canvas", "RectTransform", "UiGroup", "Image", "Text", "Button", "Toggle",
                             "Slider", "ScrollView", "PointerEvents", "Camera", "SpriteRenderer"}) {
        const ClassInfoBase* info = r.find(name);
        // Stops the test on a missing name, since info is dereferenced next and the field checks
        // further down use find without testing it.
        ASSERT_NE(info, nullptr) << name;
        EXPECT_NE(info->create(), nullptr) << name;
    }
    // Bases are not types a scene can place.
    EXPECT_EQ(r.find("Graphic"), nullptr);
    // A scene naming either base would find no type to create, though Image and Button can be
    // created.
    EXPECT_EQ(r.find("Selectable"), nullptr);
    // Fields as scene files name them.
    EXPECT_NE(r.find("RectTransform")->field("pos"), nullptr);
    EXPECT_NE(r.find("Button")->field("interactable"), nullptr);
    EXPECT_NE(r.find("Image")->field("pointerTarget"), nullptr);
    // Registered as a method, so a scene's event entry can name it as it names Counter's.
    EXPECT_NE(r.find("Slider")->method("setValue"), nullptr);
}

}  // namespace
