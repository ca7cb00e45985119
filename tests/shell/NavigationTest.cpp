/*
 * Checks how the shell moves between scenes and how the exit dialog answers the back key. Tests
 * set the static game mode or press a key, run a frame so that components start and react, then
 * read the active scene, the panels' visibility or the captured log. Several operations are called
 * by method name with a text argument, as well as directly. CommonManager and TempVars are static
 * and outlive a scene load, which is why ReplayManager has to clear the story state itself.
 */
#include <gtest/gtest.h>

#include "platform/ui/EventSystem.h"
#include "shell/Navigation.h"
#include "support/ShellFixture.h"

namespace {

using shelltest::ShellFixture;

struct Navigation : ShellFixture {
    /// A TreeMenu whose levelplay panel starts active or not.
    TreeMenu& treeMenu(bool panelActive) {
        tl::SceneObject& panel = box("LevelPlay", {0, 0}, {10, 10});
        panel.setActive(panelActive);
        // The panel is assigned in the setup callback, and its visibility is judged after the
        // caller has run a frame.
        return engine.createObject("Game").addComponent<TreeMenu>([&](TreeMenu& t) { t.levelplay = &panel; });
    }
    /// An exit panel tagged "GameController" with a dialog (states movein/moveout) and a blocker.
    ExitPanel& exitPanel(const std::string& name = "ExitPanel") {
        tl::SceneObject& root = engine.createObject(name);
        root.setTag("GameController");
        tl::SceneObject& block = engine.createObject("Blocker", &root.transform());
        block.setActive(false);
        tl::SceneObject& dialog = engine.createObject("Dialog", &root.transform());
        dialog.setActive(false);
        // The panel starts its animations by state name, so both names must exist here for
        // isInState to tell opening from closing.
        dialog.addComponent<tl::Animator>([](tl::Animator& an) {
            for (const char* n : {"movein", "moveout"}) {
                tl::AnimClip c;
                c.name = n;
                c.length = 0.3f;
                an.clips.push_back(c);
                tl::AnimState s;
                s.name = n;
                an.states.push_back(s);
            }
        });
        return root.addComponent<ExitPanel>([&](ExitPanel& p) {
            p.Panel = &dialog;
            p.BlockPanel = &block;
        });
    }
    // The key goes down before the frame because the exit panel acts on it during the frame. A
    // press without a frame would change nothing yet.
    void backKey() {
        tl::EventSystem::of(engine).keyDown(tl::Key::Back);
        frame();
    }
};

TEST_F(Navigation, TreeMenuShowsLevelPlayOnlyInLevelMode) {
    struct Case {
        const char* mode;
        bool activeBefore, activeAfter;
    };
    // The third case shows that STORY leaves the panel as it was: one that starts visible stays
    // visible. LEVEL is the mode that changes it.
    const Case cases[] = {
        {"LEVEL", false, true},  {"STORY", false, false}, {"STORY", true, true},
        {"level", false, false}, {"", false, false},  // exact text only
    };
    for (const Case& c : cases) {
        // The mode is set before the menu is created and the frame is run, since the menu applies
        // it once it starts.
        CommonManager::IsGameMode = c.mode;
        TreeMenu& t = treeMenu(c.activeBefore);
        frame();
        EXPECT_EQ(t.levelplay->activeSelf(), c.activeAfter) << c.mode;
    }
    CommonManager::IsGameMode = "LEVEL";
    tl::LogCapture cap;
    engine.createObject("Bare").addComponent<TreeMenu>();
    frame();
    EXPECT_EQ(cap.count("TreeMenu Bare: levelplay is not set"), 1);
}

TEST_F(Navigation, SetGameModeStoresTheTextAsGiven) {
    TreeMenu& t = treeMenu(false);
    for (const char* m : {"LEVEL", "STORY", "Story", "PUZZLE"}) {
        // The return value tells that the method was found by name. The text is not checked
        // against known modes, so "PUZZLE" is stored too.
        EXPECT_TRUE(tl::callMethod(t, "setGameMode", std::string(m)));
        EXPECT_EQ(CommonManager::IsGameMode, m);
    }
}

TEST_F(Navigation, MenuLoadsNamedEntriesIgnoresEmptyOnesAndGuardsTheEnd) {
    tl::SceneObject& view = box("Scroll", {0, 0}, {1000, 400});
    tl::SceneObject& content = box("Content", {0, 0}, {3000, 400}, &view);
    auto& scroll = view.addComponent<tl::ScrollView>([&](tl::ScrollView& s) {
        s.content = content.getComponent<tl::RectTransform>();
        // Horizontal scrolling alone, as the start position checked below is a horizontal one.
        // Content 3000 wide in a view 1000 wide leaves 2000 to scroll, so 0.05 is 100 units in.
        s.vertical = false;
    });
    MenuManager& m = engine.createObject("Menu").addComponent<MenuManager>([&](MenuManager& mm) {
        // Entry 1 is empty on purpose, while 3 and -1 lie outside the list. The first is ignored
        // silently and the others are logged.
        mm.LevelNames = {"Menu", "", "Home"};
        mm.scroll = &scroll;
    });
    frame();
    EXPECT_NEAR(scroll.horizontalNormalizedPosition(), 0.05f, 1e-4f);

    tl::LogCapture cap;
    m.LoadLevel(1);
    m.LoadLevel(3);
    m.LoadLevel(-1);
    frame();
    EXPECT_EQ(engine.scenes().activeSceneName(), "Level");
    EXPECT_EQ(cap.count("MenuManager Menu: LevelNames has no entry 3 (3 entries)"), 1);
    EXPECT_EQ(cap.count("MenuManager Menu: LevelNames has no entry -1 (3 entries)"), 1);
    // Exactly two lines, one for each bad index, so the empty entry added none.
    EXPECT_EQ(cap.lines().size(), 2u);
    m.LoadLevel(2);
    frame();
    EXPECT_EQ(engine.scenes().activeSceneName(), "Home");
}

TEST_F(Navigation, EverySwitchOfSwitchSceneOldLoadsDirectly) {
    for (const char* op : {"LoadLevel", "LoadLevelWithLoadingScreen", "LoadLevelWithLoadingScreenAndAd"}) {
        // Goes back to another scene before each operation; otherwise the Menu loaded by the
        // previous one would make the check pass. The switch is created afterwards, so that it
        // belongs to the new scene.
        engine.scenes().loadNow("Level");
        SwitchSceneOld& s = engine.createObject("Switch").addComponent<SwitchSceneOld>();
        EXPECT_TRUE(tl::callMethod(s, op, std::string("Menu")));
        frame();
        EXPECT_EQ(engine.scenes().activeSceneName(), "Menu") << op;
    }
}

TEST_F(Navigation, ReplayClearsTheStoryAtSceneStartAndKeepsTheMode) {
    CommonManager::IsGameMode = "LEVEL";
    // Every value that the replay clears is first moved off its initial state, so a forgotten one
    // shows up. A new story value belongs here and in the checks below.
    CommonManager::isCleanCompleted = CommonManager::isDishMake = CommonManager::IsHallCleanup = true;
    CommonManager::kitchenId = 2;
    TempVars::playGroundValue = {3, 4};
    TempVars::playgroundCount = 5;
    TempVars::playgroundTemp = 6;
    TempVars::Checkvars = TempVars::BallHit = TempVars::popvar = true;

    // A scene load alone changes nothing.
    engine.scenes().loadNow("Menu");
    frame();
    EXPECT_EQ(CommonManager::kitchenId, 2);
    EXPECT_TRUE(TempVars::popvar);

    engine.createObject("Replay").addComponent<ReplayManager>();
    EXPECT_EQ(CommonManager::kitchenId, 2);  // not at creation: at scene start
    frame();
    // The mode was set to LEVEL, not its launch value of STORY, so a reset to launch values would
    // be noticed.
    EXPECT_EQ(CommonManager::IsGameMode, "LEVEL");
    EXPECT_FALSE(CommonManager::isCleanCompleted || CommonManager::isDishMake ||
                 CommonManager::IsHallCleanup);
    EXPECT_EQ(CommonManager::kitchenId, 0);
    EXPECT_EQ(TempVars::playGroundValue, (std::array<int, 2>{0, 0}));
    EXPECT_EQ(TempVars::playgroundCount, 0);
    EXPECT_EQ(TempVars::playgroundTemp, 0);
    EXPECT_FALSE(TempVars::Checkvars || TempVars::BallHit || TempVars::popvar);
}

TEST_F(Navigation, BackKeyOpensClosesAndReopensTheExitDialog) {
    ExitPanel& p = exitPanel();
    frame();
    tl::SceneObject& dialog = *p.Panel;
    tl::Animator& anim = *dialog.getComponent<tl::Animator>();
    // The back key works as a toggle on the panelIn flag: open, close, open. The blocker follows
    // the flag at once, while the dialog moves to its closing animation.
    backKey();
    EXPECT_TRUE(p.panelIn());
    EXPECT_TRUE(p.BlockPanel->activeSelf());
    EXPECT_TRUE(dialog.activeSelf());
    EXPECT_TRUE(anim.isInState("movein"));
    backKey();
    EXPECT_FALSE(p.panelIn());
    EXPECT_FALSE(p.BlockPanel->activeSelf());
    EXPECT_TRUE(anim.isInState("moveout"));
    backKey();
    EXPECT_TRUE(p.panelIn());
    EXPECT_TRUE(anim.isInState("movein"));
    frame();  // no key this frame: nothing changes
    EXPECT_TRUE(p.panelIn());

    // The dialog's own NO closes it, so the next back key opens it again.
    p.ClosePanel();
    EXPECT_FALSE(p.panelIn());
    backKey();
    EXPECT_TRUE(p.panelIn());
    // PanelIn bound in a scene shows the dialog without taking the back key's flag.
    p.ClosePanel();
    p.PanelIn();
    EXPECT_FALSE(p.panelIn());
    EXPECT_TRUE(p.BlockPanel->activeSelf());
    // The flag is still false after PanelIn, so this key counts as opening, although the dialog is
    // already visible.
    backKey();
    EXPECT_TRUE(p.panelIn());
}

TEST_F(Navigation, TheFirstExitPanelStaysAndLaterOnesGo) {
    ExitPanel& first = exitPanel();
    EXPECT_TRUE(first.object().isPersistent());
    engine.scenes().loadNow("Home");
    ExitPanel& copy = exitPanel("ExitPanel(Home)");
    // The later panel is gone as soon as it is created, before a frame could let both answer the
    // same key.
    EXPECT_TRUE(copy.object().isDestroyed());
    frame();
    ASSERT_EQ(engine.findWithTag("GameController").size(), 1u);
    // The surviving panel must still receive keys after the scene change, not merely exist.
    backKey();
    EXPECT_TRUE(first.panelIn());
}

TEST_F(Navigation, ExitPanelWithoutItsObjectsLogsAndQuitAsks) {
    tl::SceneObject& o = engine.createObject("Exit");
    ExitPanel& p = o.addComponent<ExitPanel>();
    tl::LogCapture cap;
    // The flag turns true although neither object is set; the missing ones cost a log line each.
    backKey();
    EXPECT_TRUE(p.panelIn());
    EXPECT_EQ(cap.count("ExitPanel Exit: BlockPanel is not set"), 1);
    EXPECT_EQ(cap.count("ExitPanel Exit: Panel is not set"), 1);

    // A dialog without an Animator is still shown, with one line.
    tl::SceneObject& bare = engine.createObject("Bare", &o.transform());
    bare.setActive(false);
    // The Animator is what is missing now, and that must not keep the dialog hidden.
    p.Panel = &bare;
    cap.clear();
    p.PanelIn();
    EXPECT_TRUE(bare.activeSelf());
    EXPECT_EQ(cap.count("ExitPanel Exit: Panel has no Animator to play \"movein\""), 1);

    EXPECT_FALSE(engine.quitRequested());
    // Quitting is a request recorded by the engine, so the test can read it and carry on.
    p.ExitApplication();
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(Navigation, ObjManagerKeepsItsStartPosition) {
    tl::SceneObject& o = engine.createObject("Item", &canvas->transform());
    o.transform().setLocalPosition({12, -3, 0});
    ObjManager& m = o.addComponent<ObjManager>();
    // Adding the component does not record the position. It is taken at start, in the frame below,
    // so (40, 40, 0) is kept and not (12, -3, 0).
    o.transform().setLocalPosition({40, 40, 0});  // moved before its start
    frame();
    EXPECT_EQ(m.myStartPos, glm::vec3(40, 40, 0));
    // A move after the start must not be followed.
    o.transform().setLocalPosition({0, 0, 0});
    frame();
    EXPECT_EQ(m.myStartPos, glm::vec3(40, 40, 0));
}

}  // namespace
