// The assets folder as a whole: build list, installed reader, resources, checkAll.
#include <gtest/gtest.h>

#include "app/Modules.h"
#include "platform/core/Core.h"
#include "platform/io/SceneReader.h"
#include "support/IoTestTypes.h"

using namespace tl;
using iotest::Mover;
using iotest::Receiver;

namespace {

const std::string kShipped = std::string(TL_SOURCE_DIR) + "/assets";
using iotest::kFixtures;

// ---------------------------------------------------------------- build list

TEST(BuildList, ReadsNamesInOrder) {
    iotest::AssetsDir dir;
    // Names may contain a folder step, and the order in the file is the order of the list.
    dir.put("build.json", R"({"scenes": ["Boot", "Home", "sub/Level"]})");
    std::vector<std::string> errors;
    auto list = readBuildList(dir.root(), errors);
    ASSERT_TRUE(list);
    EXPECT_EQ(*list, (std::vector<std::string>{"Boot", "Home", "sub/Level"}));
    EXPECT_TRUE(errors.empty());
}

TEST(BuildList, BadFilesGetOneErrorEach) {
    const std::string F = "assets/build.json: ";
    // Two kinds of bad file are told apart: one whose list cannot be read at all gives no list,
    // and one with bad entries gives a list without them.
    struct Case {
        const char* text;  // null: no file
        bool readable;     // a list comes back (possibly short)
        std::vector<std::string> list;
        std::vector<std::string> errors;
    };
    // The errors are compared whole and in order. In the last case a bad entry is dropped but
    // still counts in the index, so the second Home is reported as scenes[3]; the unknown key is
    // reported ahead of the entries and does not spoil the list.
    const Case cases[] = {
        {nullptr, false, {}, {F + "no such file"}},
        {"{\"scenes\": [",
         false,
         {},
         {F + "line 1, column 13: syntax error while parsing value - unexpected end of input; expected '[', "
              "'{', or a literal"}},
        {"[\"Home\"]", false, {}, {F + "expected an object {\"scenes\": [...]}, found an array"}},
        {"{}", false, {}, {F + "scenes: missing"}},
        {R"({"scenes": "Home"})", false, {}, {F + "scenes: expected an array, found a string"}},
        {R"({"scenes": ["Home", 3, "", "Home", "../x", "/abs"], "first": "Home"})",
         true,
         {"Home"},
         {F + "first: unknown key", F + "scenes[1]: expected a scene name, found a number",
          F + "scenes[2]: expected a scene name, found \"\"", F + "scenes[3]: \"Home\" is listed twice",
          F + "scenes[4]: path \"../x\" has a \"..\" step",
          F + "scenes[5]: path \"/abs\" is absolute; paths are relative to the assets folder"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(no file)");
        iotest::AssetsDir dir(".case");
        if (c.text) dir.put("build.json", c.text);
        std::vector<std::string> errors;
        auto list = readBuildList(dir.root(), errors);
        EXPECT_EQ(list.has_value(), c.readable);
        if (list) {
            EXPECT_EQ(*list, c.list);
        }
        EXPECT_EQ(errors, c.errors);
    }
}

// ---------------------------------------------------------------- loads through the scene manager

struct Installed : ::testing::Test {
    // Members are destroyed in reverse order, so the engine goes before the folder its reader was
    // given.
    iotest::AssetsDir dir;
    Engine engine;
    LogCapture logs;

    // Writes the files but does not install the reader, so that a test can add or replace files
    // first and then call install. Gone is in the build list but gets no scene file, for the
    // missing file case.
    Installed() {
        dir.put("build.json", R"({"scenes": ["Home", "Broken", "Gone"]})");
        dir.put("prefabs/Bin.json", R"({"name": "Bin", "components": [{"type": "Mover", "target": "Bin/Lid"}],
                                        "children": [{"name": "Lid"}]})");
        dir.put("scenes/Home.json",
                R"({"objects": [{"name": "Game", "components": [{"type": "Mover", "target": "Game"}]}]})");
        // Good for most of its length; one bad reference at the very end.
        dir.put("scenes/Broken.json", R"({"objects": [
            {"name": "Hall", "components": [{"type": "Mover", "target": "Hall/Door"}],
             "children": [{"name": "Door"}, {"prefab": "Bin"}, {"prefab": "Bin"}]},
            {"name": "Late", "components": [{"type": "Mover", "target": "Hall/Window"}]}]})");
    }
    // Returns false when the build list had errors, even if good names were taken from it.
    bool install() { return installSceneReader(engine, dir.root(), iotest::registry()); }
};

TEST_F(Installed, SetsTheBuildListAndLoadsScenes) {
    ASSERT_TRUE(install());
    EXPECT_EQ(engine.scenes().buildList(), (std::vector<std::string>{"Home", "Broken", "Gone"}));
    ASSERT_TRUE(engine.scenes().loadNow("Home"));
    EXPECT_EQ(engine.scenes().activeSceneName(), "Home");
    SceneObject* game = engine.find("Game");
    ASSERT_TRUE(game);
    EXPECT_EQ(game->getComponent<Mover>()->target.get(), game);
    EXPECT_EQ(game->getComponent<Mover>()->awakes, 1);
}

TEST_F(Installed, ABadSceneLeavesTheCurrentOneAndNothingBehind) {
    ASSERT_TRUE(install());
    ASSERT_TRUE(engine.scenes().loadNow("Home"));
    // Taken before the failed load so that the count afterwards shows whether the half-built scene
    // was removed.
    const size_t objects = engine.objectCount();
    Mover* home = engine.find("Game")->getComponent<Mover>();
    // The log is compared whole below, so lines from before the failed load must be cleared.
    logs.clear();

    EXPECT_FALSE(engine.scenes().loadNow("Broken"));
    EXPECT_EQ(
        logs.lines(),
        (std::vector<std::string>{
            "assets/scenes/Broken.json: Late: Mover.target: no object at \"Hall/Window\": \"Hall\" has no "
            "child "
            "\"Window\"",
            "error: SceneManager.loadScene: scene \"Broken\" was not loaded; the current scene stays"}));
    EXPECT_EQ(engine.scenes().activeSceneName(), "Home");
    EXPECT_EQ(engine.scenes().sceneCount(), 1);
    EXPECT_EQ(engine.objectCount(), objects);
    // The search includes inactive objects, so a hidden leftover would be found as well; the
    // pointer compared next shows that Home's own Mover was kept and not rebuilt.
    EXPECT_EQ(engine.findIncludingInactive("Hall"), nullptr);
    EXPECT_EQ(engine.findObjectsOfType<Mover>(true), std::vector<Mover*>{home});

    // The same through an asynchronous load, and for a scene whose file is missing.
    auto op = engine.scenes().loadSceneAsync("Broken");
    // The asynchronous load advances with the frames. A failed load is also done, so code that
    // waits for isDone gets an end and must ask failed for the result.
    engine.runFrames(3);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    logs.clear();
    EXPECT_FALSE(engine.scenes().loadNow("Gone"));
    EXPECT_EQ(logs.lines().front(), "assets/scenes/Gone.json: no such file");
    EXPECT_EQ(engine.scenes().activeSceneName(), "Home");
    EXPECT_EQ(engine.objectCount(), objects);
}

TEST_F(Installed, ABadBuildListIsLoggedAndTheGoodNamesKept) {
    // Replaces the constructor's list, so it must come before install.
    dir.put("build.json", R"({"scenes": ["Home", 7]})");
    EXPECT_FALSE(install());
    EXPECT_TRUE(logs.contains("assets/build.json: scenes[1]: expected a scene name, found a number"));
    EXPECT_EQ(engine.scenes().buildList(), std::vector<std::string>{"Home"});
}

// ---------------------------------------------------------------- resources

TEST_F(Installed, ResourcesAreBuiltOnceKeptHiddenAndCopiedByInstantiate) {
    // prefabs already exists, since the constructor wrote Bin.json there; the copy goes in before
    // the reader is installed.
    std::filesystem::copy(kFixtures + "/prefabs/Singleton", dir.root() / "prefabs" / "Singleton");
    ASSERT_TRUE(install());
    ASSERT_TRUE(engine.scenes().loadNow("Home"));

    SceneObject* keeper = loadResource(engine, "Singleton/Keeper");
    ASSERT_TRUE(keeper);
    // The same pointer comes back, so the resource is kept and not built again.
    EXPECT_EQ(loadResource(engine, "Singleton/Keeper"), keeper);
    EXPECT_TRUE(keeper->isPersistent());
    // Active in itself but not in the hierarchy, which is what hides the template from find, the
    // tag search and the type search. A copy leaves the hidden parent and so becomes active at
    // once.
    EXPECT_TRUE(keeper->activeSelf());
    EXPECT_FALSE(keeper->activeInHierarchy());
    EXPECT_EQ(engine.find("Keeper"), nullptr);
    EXPECT_TRUE(engine.findWithTag("Audio").empty());
    EXPECT_TRUE(engine.findObjectsOfType<Receiver>().empty());

    // It survives a scene load and never wakes.
    ASSERT_TRUE(engine.scenes().loadNow("Home"));
    engine.runFrames(2);
    ASSERT_EQ(loadResource(engine, "Singleton/Keeper"), keeper);
    EXPECT_EQ(keeper->getComponent<Mover>()->awakes, 0);

    // A copy is an active object of the active scene; its inner reference points into the copy.
    SceneObject& copy = engine.instantiate(*keeper);
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_EQ(copy.scene(), engine.activeScene());
    auto* m = copy.getComponent<Mover>();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->label, "template");
    EXPECT_EQ(m->awakes, 1);
    // Compared with the Voice child of the copy: a reference left pointing at the template would
    // fail here.
    EXPECT_EQ(m->target.get(), &copy.transform().find("Voice")->object());
    EXPECT_EQ(engine.findWithTag("Audio"), std::vector<SceneObject*>{&copy});
}

TEST_F(Installed, MissingBadAndEscapingResources) {
    dir.put("prefabs/Singleton/Bad.json", R"({"name": "Bad", "components": [{"type": "Nope"}]})");
    std::ofstream(dir.outside() / "outside.json") << R"({"name": "Outside"})";
    std::filesystem::create_symlink(dir.outside() / "outside.json", dir.root() / "prefabs" / "Link.json");
    ASSERT_TRUE(install());
    const size_t objects = engine.objectCount();
    logs.clear();

    // A missing file gives null and logs nothing, so a caller may probe for an optional resource.
    EXPECT_EQ(loadResource(engine, "Singleton/AudioManager"), nullptr);
    EXPECT_TRUE(logs.lines().empty());

    EXPECT_EQ(loadResource(engine, "Singleton/Bad"), nullptr);
    // The second request logs nothing new: the one line below covers both calls, so the failure is
    // remembered.
    EXPECT_EQ(loadResource(engine, "Singleton/Bad"), nullptr);
    EXPECT_EQ(logs.lines(),
              std::vector<std::string>{
                  "assets/prefabs/Singleton/Bad.json: Bad: components[0]: unknown component type \"Nope\""});
    logs.clear();
    // The path would lead to the existing scenes/Home.json, and is refused for its .. step all the
    // same.
    EXPECT_EQ(loadResource(engine, "../scenes/Home"), nullptr);
    // The link's target is a well-formed prefab; its place outside the folder is what refuses it.
    EXPECT_EQ(loadResource(engine, "Link"), nullptr);
    EXPECT_EQ(logs.lines(),
              (std::vector<std::string>{
                  "assets/prefabs/../scenes/Home.json: path \"../scenes/Home\" has a \"..\" step",
                  "assets/prefabs/Link.json: path \"prefabs/Link.json\" leads outside the assets folder"}));
    // Nothing was left behind but the holder of templates.
    EXPECT_LE(engine.objectCount(), objects + 1);
    EXPECT_EQ(engine.findIncludingInactive("Bad"), nullptr);
    // Templates were asked for without a loaded scene, and none was created for them.
    EXPECT_EQ(engine.loadedScenes().size(), 0u);
}

TEST(Resources, NeedAnInstalledReader) {
    Engine engine;
    LogCapture logs;
    EXPECT_EQ(loadResource(engine, "Singleton/Any"), nullptr);
    EXPECT_EQ(logs.lines(),
              std::vector<std::string>{
                  "error: Resources.load: no assets folder is set; call installSceneReader first"});
}

// ---------------------------------------------------------------- checkAll

TEST(CheckAll, TheShippedAndFixtureAssetsAreClean) {
    // Must come before checkAll(kShipped), which is given no registry of its own.
    app::registerAllTypes(Registry::global());  // the shipped scenes use the game's types
    EXPECT_EQ(checkAll(kShipped), std::vector<std::string>{});
    EXPECT_EQ(checkAll(kFixtures, iotest::registry()), std::vector<std::string>{});
}

TEST(CheckAll, ListsEveryErrorOfEveryFileOnceAndKeepsNothing) {
    iotest::AssetsDir dir;
    dir.put("build.json", R"({"scenes": ["A", "Missing", "sub/B"]})");
    // P is used twice here and its error still appears once, under the prefab file's name and not
    // under the scene's.
    dir.put("scenes/A.json", R"({"objects": [{"prefab": "P"}, {"prefab": "P"}]})");
    dir.put("scenes/sub/B.json", R"({"objects": [{"name": "b", "active": 1}, {"name": "c", "colour": 2}]})");
    // Not a json file, so it is passed over without an error.
    dir.put("scenes/notes.txt", "not a scene");
    dir.put("prefabs/P.json", R"({"name": "P", "components": [{"type": "Mover", "count": "x"}]})");
    // Q contains itself, which would expand without end if the cycle were not found.
    dir.put("prefabs/Singleton/Q.json", R"({"name": "Q", "children": [{"prefab": "Singleton/Q"}]})");
    std::ofstream(dir.outside() / "far.json") << R"({"objects": []})";
    std::filesystem::create_symlink(dir.outside() / "far.json", dir.root() / "scenes" / "Far.json");

    Engine mine;
    mine.createObject("Mine");
    const auto errors = checkAll(dir.root(), iotest::registry());
    // The order counts too: P, used by scene A, comes ahead of the other scene lines, and Q, which
    // no scene here uses, comes last.
    EXPECT_EQ(errors,
              (std::vector<std::string>{
                  "assets/build.json: scenes[1]: no scene file assets/scenes/Missing.json",
                  "assets/prefabs/P.json: P: Mover.count: expected an integer, found a string",
                  "assets/scenes/Far.json: path \"scenes/Far.json\" leads outside the assets folder",
                  "assets/scenes/sub/B.json: b: active: expected a boolean, found a number",
                  "assets/scenes/sub/B.json: c: colour: unknown key",
                  "assets/prefabs/Singleton/Q.json: Q/Q: prefab: prefab cycle: Singleton/Q -> Singleton/Q",
              }));
    // The caller's engine is untouched and current again.
    EXPECT_EQ(&Engine::current(), &mine);
    EXPECT_EQ(mine.objectCount(), 1u);
}

TEST(CheckAll, ANumberBeyondADoubleInTheAssetTablesIsOneLineNamingTheEntry) {
    iotest::AssetsDir dir;
    dir.put("build.json", R"({"scenes": []})");
    // 1e309 is beyond the largest double, about 1.8e308, so parsing the number itself fails; the
    // message must still name the sprite and its field. The same goes for -1e400 below.
    dir.put("sprites.json", R"({"dot": {"kind": "circle", "size": [1e309, 8], "fill": "#ff0000"}})");
    dir.put("sounds.json",
            R"({"beep": {"kind": "effect", "wave": "sine", "frequency": 440, "duration": -1e400}})");
    const auto errors = checkAll(dir.root(), iotest::registry());
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "sprites.json: sprite \"dot\": size: number overflow parsing '1e309'",
                          "sounds.json: sound \"beep\": duration: number overflow parsing '-1e400'",
                      }));
}

TEST(CheckAll, AMissingAssetsFolderIsOneError) {
    // The check ends at the missing folder: no further line about a missing build list follows.
    EXPECT_EQ(checkAll("/nonexistent/assets"),
              std::vector<std::string>{"assets: no assets folder at /nonexistent/assets"});
}

TEST(Shipped, TheSampleSceneLoads) {
    Engine engine;
    ASSERT_TRUE(installSceneReader(engine, kShipped));
    ASSERT_FALSE(engine.scenes().buildList().empty());
    ASSERT_TRUE(engine.scenes().loadNow("Sample"));
    EXPECT_TRUE(engine.find("Canvas/Title"));
    // Canvas/Panel is inactive, as the null from find below shows, so its button needs the search
    // that includes inactive objects.
    EXPECT_EQ(engine.findIncludingInactive("Canvas/Panel/Button[1]")->transform().localPosition(),
              glm::vec3(2, 0, 0));
    EXPECT_EQ(engine.find("Canvas/Panel"), nullptr);
}

}  // namespace
