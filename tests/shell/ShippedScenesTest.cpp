// The shell's shipped scenes and prefabs as the other scenes and the activities rely on them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ads/MediationHandler.h"
#include "ads/VideoAdHandler.h"
#include "app/Modules.h"
#include "framework/bootstrap/VelmoraManager.h"
#include "framework/components/LoadingScreen.h"
#include "framework/loading/SceneLoading.h"
#include "platform/anim/Animator.h"
#include "platform/assets/AssetPaths.h"
#include "platform/io/SceneReader.h"
#include "platform/ui/Registration.h"
#include "shell/Audio.h"
#include "shell/Navigation.h"
#include "shell/Settings.h"

namespace {

const std::string kShipped = std::string(TL_SOURCE_DIR) + "/assets";

// An engine reading the shipped assets, as the program sets it up.
void prepare(tl::Engine& engine) {
    // Types are registered first, because scene files can only be built from component types that
    // the registry knows.
    app::registerAllTypes(tl::Registry::global());
    engine.system<tl::AssetPaths>().setRoot(kShipped);
    tl::installUi(engine);
    tl::installSceneReader(engine, kShipped);
}

struct ShippedShellScenes : ::testing::Test {
    tl::Engine engine;
    ShippedShellScenes() { prepare(engine); }
    // The first scene's loading screen installs itself in the process-wide handler: put the null
    // screen back so that it does not outlive this engine there.
    ~ShippedShellScenes() override {
        // The handler belongs to the process and not to the engine, so without this the next test
        // would find a screen whose engine is gone.
        Velmora::VelmoraManager::LoadingScreenHandler()->SetLoadingScreenInstance(
            std::make_shared<Velmora::LoadingScreen::Api::NullLoadingScreen>());
    }
    // A failed ASSERT leaves only this helper, not the calling test, which goes on with whatever
    // scene is active. The single frame lets the loaded components start.
    void load(const std::string& name) {
        ASSERT_TRUE(engine.scenes().loadNow(name)) << name;
        engine.frame(1.0f / 60.0f);
    }
};

TEST_F(ShippedShellScenes, TheFirstSceneHoldsThePersistentObjectsAndLeadsHome) {
    EXPECT_EQ(engine.scenes().buildList().front(), "Boot");
    load("Boot");
    tl::SceneObject* audio = engine.findOneWithTag("Audio");
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->isPersistent());
    AudioManager* a = audio->getComponent<AudioManager>();
    ASSERT_NE(a, nullptr);
    // Goes through the sources that muting acts on, as pairs of field name and source; an unset
    // one is reported by its field name.
    for (auto& [field, src] : a->muteReached()) EXPECT_TRUE(*src) << field;
    EXPECT_TRUE(a->bgmSrc && a->Swing);
    EXPECT_TRUE(a->bgmSrc->isPlaying());
    // The effect numbers the activities ask for: particle effects 0 to 14, one-shots 0 to 4.
    EXPECT_GE(a->particleClips.size(), 15u);
    EXPECT_GE(a->clips.size(), 5u);
    EXPECT_GE(a->BGMClips.size(), 2u);
    for (const auto* list : {&a->particleClips, &a->clips, &a->BGMClips})
        for (const auto& c : *list) EXPECT_FALSE(c.empty());

    tl::SceneObject* exit = engine.findOneWithTag("GameController");
    ASSERT_NE(exit, nullptr);
    EXPECT_TRUE(exit->isPersistent());
    EXPECT_NE(exit->getComponent<ExitPanel>(), nullptr);
    EXPECT_EQ(engine.findWithTag("GameController").size(), 1u);

    // Waits at most 120 frames of 1/60 s, which is 2 s, and stops as soon as Home is active, so a
    // scene that never leads on fails the next check instead of hanging.
    for (int i = 0; i < 120 && engine.scenes().activeSceneName() != "Home"; ++i) engine.frame(1.0f / 60.0f);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Home");
    EXPECT_EQ(engine.findWithTag("Audio").size(), 1u);
    // Comparing the pointer shows that the same object was carried over, not that Home built
    // another one with the same tag.
    EXPECT_EQ(engine.findOneWithTag("Audio"), audio);
}

TEST_F(ShippedShellScenes, EverySceneStartedDirectlyHasWhatTheFirstSceneMakesOnce) {
    // The build list is read as it is now, so scenes added later are covered too.
    const std::vector<std::string> scenes = engine.scenes().buildList();
    ASSERT_FALSE(scenes.empty());
    for (const std::string& name : scenes) {
        SCOPED_TRACE(name);
        // A separate engine for each scene: in a shared one, persistent objects left by an earlier
        // scene would hide that a later one lacks them. The fixture's engine only supplies the
        // build list.
        tl::Engine run;
        prepare(run);
        ASSERT_TRUE(run.scenes().startIn(name));
        run.runFrames(3);
        // Three frames are enough for the components to start but must not move any scene on, the
        // first one included.
        EXPECT_EQ(run.scenes().activeSceneName(), name);
        // Exactly one of each: zero means that the scene cannot be started directly, and two that
        // a duplicate survived.
        EXPECT_EQ(run.findObjectsOfType<AudioManager>(true).size(), 1u);
        EXPECT_EQ(run.findObjectsOfType<ExitPanel>(true).size(), 1u);
        EXPECT_EQ(run.findObjectsOfType<Velmora::LoadingScreen::Impl::LoadingScreen>(true).size(), 1u);
        EXPECT_EQ(run.findObjectsOfType<MediationHandler>(true).size(), 1u);
        EXPECT_EQ(run.findObjectsOfType<VideoAdHandler>(true).size(), 1u);
        ASSERT_TRUE(MediationHandler::Instance && VideoAdHandler::Instance);
        EXPECT_TRUE(MediationHandler::Instance->object().isPersistent());
        // The advert debug scene brings its own handler for its overlay: the first one stays and
        // shows the overlay.
        EXPECT_EQ(MediationHandler::Instance->ShowTestSuite, name == "AdsDebug");
        // Needed at the end of every pass, because `run` is destroyed here while the process-wide
        // handler lives on into the next scene.
        Velmora::VelmoraManager::LoadingScreenHandler()->SetLoadingScreenInstance(
            std::make_shared<Velmora::LoadingScreen::Api::NullLoadingScreen>());
    }
}

TEST_F(ShippedShellScenes, EverySceneWithTheSettingsPanelHasItFullyWired) {
    int withPanel = 0;
    // A copy, so the list being walked does not depend on the engine while the loop loads scene
    // after scene.
    const std::vector<std::string> build = engine.scenes().buildList();
    for (const std::string& scene : build) {
        load(scene);
        tl::SceneObject* panel = engine.find("SettingPanel");
        if (!panel) continue;  // the splash and the debug scenes have none
        ++withPanel;
        SettingsManager* m = panel->getComponent<SettingsManager>();
        ASSERT_NE(m, nullptr) << scene;
        EXPECT_EQ(SettingsManager::Instance.get(), m);
        EXPECT_TRUE(m->BGMSlider && m->soundSlider && m->VibrateToggle && m->TutorialToggle) << scene;
        // The gear needs a Button because the manager disables it while the gear spins and enables
        // it again afterwards.
        EXPECT_TRUE(m->settingsBtn && m->settingsBtn->getComponent<tl::Button>()) << scene;
        EXPECT_TRUE(m->btnsMask && m->bgmBtn && m->soundBtn) << scene;
        ASSERT_TRUE(m->btns);
        auto* anim = m->btns->getComponent<tl::Animator>();
        ASSERT_NE(anim, nullptr);
        // Opening the panel plays the first state and closing it the second.
        EXPECT_TRUE(anim->hasState("SettingsAnimIn") && anim->hasState("SettingsAnimOut"));
        // One picture for each state of the two buttons; switching the sound off uses the last,
        // entry 3.
        ASSERT_EQ(m->btnSprs.size(), 4u);
        for (const auto& s : m->btnSprs) EXPECT_FALSE(s.empty());
    }
    // Scenes without a panel are skipped above, so without this minimum the test would pass even
    // if no panel were found at all.
    EXPECT_GE(withPanel, 15) << "the home screen, the menu and every activity scene";
}

TEST_F(ShippedShellScenes, MenuEntriesMatchTheirNamesAndNamedOnesAreInTheBuild) {
    load("Menu");
    MenuManager* menu = engine.find("Game")->getComponent<MenuManager>();
    ASSERT_NE(menu, nullptr);
    tl::SceneObject* content = engine.find("Canvas/Scroll/Content");
    ASSERT_NE(content, nullptr);
    // The entries, in order; the reward list's lock button lives among them too.
    std::vector<tl::SceneObject*> entries;
    for (int i = 0; i < content->transform().childCount(); ++i) {
        tl::SceneObject& child = content->transform().child(i)->object();
        // rfind with position 0 tests for a prefix: "Entry3" is taken, a name with "Entry" further
        // in is not.
        if (child.name().rfind("Entry", 0) == 0) entries.push_back(&child);
    }
    // Has to stop the test on a mismatch, since the loop below indexes LevelNames by entry
    // position.
    ASSERT_EQ(entries.size(), menu->LevelNames.size());
    const auto& build = engine.scenes().buildList();
    std::set<std::string> inBuild(build.begin(), build.end());
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        tl::SceneObject& entry = *entries[static_cast<size_t>(i)];
        auto* b = entry.getComponent<tl::Button>();
        ASSERT_NE(b, nullptr);
        ASSERT_FALSE(b->onClick.bindings.empty());
        // The first binding passes the entry's position, which must match its index in LevelNames.
        // If entries are reordered without their arguments, a tap opens another activity.
        EXPECT_EQ(std::get<int>(b->onClick.bindings[0].arg), i) << entry.name();
        const std::string& name = menu->LevelNames[static_cast<size_t>(i)];
        if (!name.empty()) {
            EXPECT_TRUE(inBuild.count(name)) << name;
        }
        // Entries that load nothing yet carry a lock.
        EXPECT_EQ(entry.transform().find("Lock") != nullptr, name.empty()) << entry.name();
    }
}

TEST_F(ShippedShellScenes, ReusablePrefabsBuildAsTheActivitiesExpect) {
    load("Home");
    for (const char* prefab : {"HintHand", "EndButtons"})
        EXPECT_NE(tl::loadResource(engine, prefab), nullptr) << prefab;
    tl::SceneObject* hand = tl::loadResource(engine, "HintHand");
    ASSERT_NE(hand, nullptr);
    // The hand is delivered switched off, so an activity that uses it has to activate it itself.
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_FALSE(hand->getComponent<tl::Image>()->pointerTarget);  // never blocks a drag
    tl::SceneObject* end = tl::loadResource(engine, "EndButtons");
    // All four buttons must exist under these exact names and start hidden, which leaves it to
    // each activity to show the ones it wants.
    for (const char* child : {"Next", "NextLevel", "More", "Replay"}) {
        tl::Transform* t = end->transform().find(child);
        ASSERT_NE(t, nullptr) << child;
        EXPECT_FALSE(t->object().activeSelf()) << child;
        EXPECT_NE(t->object().getComponent<tl::Button>(), nullptr) << child;
    }
}

}  // namespace
