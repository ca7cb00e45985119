// The size check of pointer targets over a fixture folder whose scene has targets of every kind:
// too small, scaled down, grown by a transparent hit area, popped in from scale 0, outside every
// canvas, from a prefab.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Modules.h"
#include "platform/core/Core.h"
#include "platform/io/SceneReader.h"
#include "platform/ui/Ui.h"

namespace {

const std::string kFixture = std::string(TL_SOURCE_DIR) + "/tests/fixtures/ui/targets";

tl::Registry& allTypes() {
    static tl::Registry r = [] {
        tl::Registry reg;
        app::registerAllTypes(reg);
        return reg;
    }();
    return r;
}

TEST(TargetSizes, EveryTargetUnder120PixelsIsReportedOnceWithItsSize) {
    const std::string S = "assets/scenes/Targets.json: ";
    const std::string tail = " canvas pixels; a target needs at least 120 x 120";
    EXPECT_EQ(
        tl::checkAll(kFixture, allTypes()),
        (std::vector<std::string>{
            S + "Canvas/Small: rect.size: takes the pointer (Button) on 90 x 90" + tail,
            // 240 pixels at scale 0.4.
            S + "Canvas/Food: rect.size: takes the pointer (PointerEvents) on 96 x 96" + tail,
            // Under a parent at scale 0.5; its sibling's transparent 260-pixel hit area passes.
            S + "Canvas/Shelf/Food[0]: rect.size: takes the pointer (PointerEvents) on 100 x 100" + tail,
            S + "Canvas/Slider: rect.size: takes the pointer (Slider) on 620 x 100" + tail,
            // The button's own picture takes no pointer: the icon is its target.
            S + "Canvas/Picture: rect.size: takes the pointer (Button) on 100 x 100" + tail,
            // Once, with the prefab, not again where the scene places it.
            "assets/prefabs/Switch.json: Switch: rect.size: takes the pointer (Toggle) on 110 x 110" + tail,
        }));
}

TEST(TargetSizes, AFileWithoutHandlersOrWithoutCanvasHasNothingToReport) {
    tl::Engine engine;
    tl::SceneObject& world = engine.createObject("World");
    world.addComponent<tl::Image>();
    world.addComponent<tl::Button>();
    std::vector<std::string> problems;
    tl::checkTargetSizes({"assets/scenes/World.json", false, {&world.transform()}}, problems);
    EXPECT_TRUE(problems.empty()) << "a scene's graphic outside every canvas is never hit";
    tl::checkTargetSizes({"assets/prefabs/World.json", true, {&world.transform()}}, problems);
    ASSERT_EQ(problems.size(), 1u) << "a prefab is placed under a canvas by the scenes";
    EXPECT_EQ(problems[0].substr(0, 54), "assets/prefabs/World.json: World: rect.size: takes the");
}

}  // namespace
