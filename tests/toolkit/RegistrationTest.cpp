// The toolkit's components as scene files name them: every field read through the scene reader,
// then the scene played with the scenario commands.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/assets/SpriteTable.h"
#include "platform/io/SceneReader.h"
#include "platform/render/Registration.h"
#include "platform/scenario/ScenarioRunner.h"
#include "support/ToolkitFixture.h"
#include "toolkit/Toolkit.h"

namespace {

// A scene held as text is written to a temporary folder, read back through the scene reader and
// then played by a scenario script. The objects in it name components, fields and bound methods as
// strings, so the types must be registered before the scene is built. The first test checks the
// loaded fields, then the calls the Receiver collected during the script. The second needs no
// scene and asks the registry directly which types, fields and methods it knows. A change to a
// value or path in this text has to be matched in the expectations below.
const char* kScene = R"({ "objects": [
  { "name": "Main Camera", "position": [0, 0, -10], "components": [ { "type": "Camera" } ] },
  { "name": "Game", "components": [ { "type": "Receiver" } ] },
  { "name": "CustomDragHandler", "components": [ { "type": "CustomDragHandler", "curDragID": -1, "GroupID": -2 } ] },
  { "name": "cloud", "position": [0, 2, 0],
    "components": [ { "type": "Floating", "floatSpeed": 1, "floatDistance": 0.25, "isFloating": true,
                      "Vertical": false, "Horizontal": true, "RandomSpeed": false, "FloatSpeedRange": [1, 2] } ] },
  { "name": "Canvas", "rect": { "pos": [0, 0], "size": [1920, 1080] }, "components": [ { "type": "Canvas" } ],
    "children": [
      { "name": "play", "rect": { "pos": [-600, 0], "size": [200, 200] },
        "components": [ { "type": "Image" },
                        { "type": "CustomButton", "Pulsate": false, "speed": 2, "startScale": [1.5, 1.5, 1],
                          "OnClick": [ { "target": "Game", "component": "Receiver", "method": "Done" } ] } ] },
      { "name": "star", "rect": { "pos": [-300, 300], "size": [100, 100] },
        "components": [ { "type": "Image" },
                        { "type": "Pulsate", "Pulsating": false, "speed": 3, "startScale": [2, 2, 1] } ] },
      { "name": "next", "rect": { "pos": [600, 0], "size": [200, 100] },
        "components": [ { "type": "Image" },
                        { "type": "ButtonNew", "interactable": true,
                          "onClick": [ { "target": "Game", "method": "DoneWith", "arg": 5 } ] } ] },
      { "name": "Items", "rect": { "pos": [0, -300], "size": [600, 200] }, "components": [ { "type": "Image" } ],
        "children": [
          { "name": "12-3", "rect": { "pos": [0, 0], "size": [100, 100] },
            "components": [ { "type": "Image" },
                            { "type": "CustomDrag",
                              "BeginDrag": [ { "target": "Game", "method": "DoneWith", "arg": 1 } ],
                              "EndDrag": [ { "target": "Game", "method": "DoneWith", "arg": 2 } ],
                              "pointerDown": [ { "target": "Game", "method": "DoneWith", "arg": 0 } ] } ] } ] },
      { "name": "arrow", "rect": { "pos": [0, 300], "size": [10, 10] }, "components": [ { "type": "Image" } ] },
      { "name": "ArrowHolder",
        "components": [ { "type": "ArrowAnimate", "moveToObj": "Canvas/next", "Arrow": "Canvas/arrow",
                          "isAnimate": false, "isColorChange": true, "AnimSpeed": 0.5,
                          "arrowSprs": ["arrow_white", "arrow_red"], "ArrowColor": "#FF000080" } ] } ] }
] })";

// Prepares what the scene needs before it is read: the file on disk, the registered types, the UI
// and two sprites. The destructor removes the folder again.
struct ToolkitScene : ::testing::Test {
    std::filesystem::path root;
    tl::Registry registry;
    tl::Engine engine;

    ToolkitScene() {
        // The process id in the name keeps test processes running at the same time out of each
        // other's folders.
        root =
            std::filesystem::path(::testing::TempDir()) / ("tl_toolkit_scene_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "scenes");
        // The stream is a temporary, so the file is written and closed by the end of this
        // statement. The folder has to exist by then, as opening a stream creates none.
        std::ofstream(root / "scenes" / "Toolkit.json") << kScene;
        tl::registerUiTypes(registry);
        tl::registerRenderTypes(registry);
        registerToolkitTypes(registry);
        // The scene's bindings call this test component, so it is registered like the others.
        registry.add<tktest::Receiver>();
        tl::installUi(engine);
        tl::SpriteTable& sprites = engine.system<tl::SpriteTable>();
        sprites.loadText("{}", "sprites.json", engine.system<tl::AssetPaths>());
        // The two sprites differ in size, so the size of the arrow tells which one was applied.
        for (auto [id, w, h] : {std::tuple{"arrow_white", 64, 64}, std::tuple{"arrow_red", 90, 45}}) {
            tl::SpriteDef def;
            def.id = id;
            def.width = w;
            def.height = h;
            sprites.add(def);
        }
    }
    ~ToolkitScene() override {
        // The overload with an error code reports a failure without throwing, which matters in a
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

TEST_F(ToolkitScene, EveryFieldReadsFromASceneFileAndTheScenePlays) {
    tl::SceneReader reader(root, registry);
    tl::Scene& scene = engine.addScene("Toolkit", -1);
    ASSERT_TRUE(reader.buildScene(engine, scene, "Toolkit")) << ::testing::PrintToString(reader.errors());
    // Wakes the components the reader has just made. This has to come before the arrow checks,
    // which look at a change made on enabling and not only at loaded fields.
    engine.awakePending();

    // The scene's values differ from the defaults, such as speed 2 where the default is 4, so a
    // field that was not read would be noticed.
    const CustomButton& play = *engine.find("Canvas/play")->getComponent<CustomButton>();
    EXPECT_FALSE(play.Pulsate);
    EXPECT_FLOAT_EQ(play.speed, 2.0f);
    EXPECT_EQ(play.startScale, glm::vec3(1.5f, 1.5f, 1.0f));
    const Pulsate& star = *engine.find("Canvas/star")->getComponent<Pulsate>();
    EXPECT_FALSE(star.Pulsating);
    EXPECT_FLOAT_EQ(star.speed, 3.0f);
    EXPECT_EQ(star.startScale, glm::vec3(2.0f, 2.0f, 1.0f));
    const Floating& cloud = *engine.find("cloud")->getComponent<Floating>();
    EXPECT_FLOAT_EQ(cloud.floatSpeed, 1.0f);
    EXPECT_FLOAT_EQ(cloud.floatDistance, 0.25f);
    EXPECT_FALSE(cloud.Vertical);
    EXPECT_TRUE(cloud.Horizontal);
    EXPECT_EQ(cloud.FloatSpeedRange, glm::vec2(1.0f, 2.0f));
    const ArrowAnimate& arrow = *engine.find("Canvas/ArrowHolder")->getComponent<ArrowAnimate>();
    // The path written in the scene has become a reference to the object itself.
    EXPECT_EQ(arrow.moveToObj.get(), engine.find("Canvas/next"));
    EXPECT_FLOAT_EQ(arrow.AnimSpeed, 0.5f);
    ASSERT_EQ(arrow.arrowSprs.size(), 2u);
    // Enabled with isColorChange: recoloured with entry 1 at its pixel size.
    const tl::SceneObject& arrowObj = *engine.find("Canvas/arrow");
    // The last two hex digits are the alpha: 80 is 128, and 128 / 255 is about 0.5.
    EXPECT_EQ(arrowObj.getComponent<tl::Image>()->color, glm::vec4(1.0f, 0.0f, 0.0f, 128.0f / 255.0f));
    EXPECT_EQ(arrowObj.getComponent<tl::Image>()->sprite.id(), "arrow_red");
    // 90 is the width of arrow_red. The rectangle in the scene was 10 wide and arrow_white is 64.
    EXPECT_NEAR(arrowObj.getComponent<tl::RectTransform>()->size.x, 90.0f, 1e-3f);

    tl::ScenarioRunner runner(engine);
    tl::registerUiScenarioCommands(runner);
    // Holds back the runner's output so that it can be printed with a failure. The capture must be
    // ended by the matching call after the run.
    testing::internal::CaptureStdout();
    const int rc = runner.runText(
        "frames 2\n"
        "tap Canvas/play\n"
        "tap Canvas/next\n"
        "drag Canvas/Items/12-3 to Canvas/next\n"
        "wait 0.5\n",
        "toolkit");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, 0) << out;

    const tktest::Receiver& rx = *engine.find("Game")->getComponent<tktest::Receiver>();
    // The tap on play gives Done and the tap on next gives 5. The drag gives 0 for the press, 1
    // for its beginning and 2 for its end, in that order. Letting go over next adds no second 5,
    // so a drop there is not a click.
    EXPECT_EQ(rx.calls,
              (std::vector<std::string>{"Done", "DoneWith:5", "DoneWith:0", "DoneWith:1", "DoneWith:2"}));
    const CustomDragHandler& record = *engine.find("CustomDragHandler")->getComponent<CustomDragHandler>();
    // Read from the name 12-3: 12 before the dash and 3 after it. The scene started them at -1 and
    // -2, so both were set by the drag.
    EXPECT_EQ(record.curDragID, 12);
    EXPECT_EQ(record.GroupID, 3);
    EXPECT_EQ(record.curObj.get(), engine.find("Canvas/Items/12-3"));
    // The item is back where it began although it was dropped on next. Its parent sits at canvas y
    // -300, which is -3 in world units, and the wait in the script gives it time to return.
    tktest::expectVec3Near(engine.find("Canvas/Items/12-3")->transform().position(), {0, -3, 0}, 1e-4f);
}

TEST(ToolkitRegistration, EveryComponentTypeIsRegisteredAndMakesItself) {
    tl::Registry r;
    registerToolkitTypes(r);
    for (const char* name : {"CustomButton", "Pulsate", "ButtonNew", "CustomDrag", "CustomDragHandler",
                             "ArrowAnimate", "Floating"}) {
        const tl::ClassInfoBase* info = r.find(name);
        ASSERT_NE(info, nullptr) << name;
        EXPECT_NE(info->create(), nullptr) << name;
    }
    // Private state is not scene data.
    EXPECT_EQ(r.find("CustomButton")->field("pulseScale"), nullptr);
    // A name that was not declared as a field gives null, so a scene file cannot set it.
    EXPECT_EQ(r.find("CustomDrag")->field("tempIndx"), nullptr);
    EXPECT_EQ(r.find("Floating")->field("posX"), nullptr);
    // The bases' scene fields come along.
    EXPECT_NE(r.find("ButtonNew")->field("onClick"), nullptr);
    // Found through the derived type, although the field belongs to its base.
    EXPECT_NE(r.find("CustomDrag")->field("pointerUp"), nullptr);
    EXPECT_TRUE(r.find("ButtonNew")->isA("Button"));
    // Methods have to be registered by name too, or a scene binding could not reach them.
    EXPECT_NE(r.find("Pulsate")->method("StopPulsate"), nullptr);
}

}  // namespace
