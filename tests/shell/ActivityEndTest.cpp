// The shared end of the activities that only report completion.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "shell/ActivityEnd.h"
#include "support/ShellFixture.h"

// Stands in for the loading screen's switch, which the end reaches by method name.
class SwitchRecorder : public tl::Component {
    TL_COMPONENT(SwitchRecorder);

  public:
    // Scene names in call order, so a test can check the targets and their sequence together.
    std::vector<std::string> loads;
    void LoadLevelWithLoadingScreen(const std::string& scene) { loads.push_back(scene); }
};

// The name given here is the text the end calls. The recorder is a separate type from the real
// switch, so without this entry the end would not find the method on it.
void SwitchRecorder::describe(tl::ClassInfo<SwitchRecorder>& c) {
    c.method("LoadLevelWithLoadingScreen", &SwitchRecorder::LoadLevelWithLoadingScreen);
}

namespace {

struct ActivityEndTest : shelltest::ShellFixture {
    tl::SceneObject* story = nullptr;
    tl::SceneObject* level = nullptr;
    tl::SceneObject* popup = nullptr;
    int shown = 0;

    // Builds an end on an object named Game, with two buttons and a popup. The order of NextArr
    // matters: entry 0 is the story button and entry 1 the level button. The fixture pointers are
    // overwritten on each call, so a test that needs a second end destroys the first set of
    // objects beforehand.
    ActivityEnd& makeEnd(float delay = 0.0f) {
        story = &box("Next", {170, 0}, {300, 200});
        level = &box("NextLevel", {170, 0}, {300, 200});
        popup = &box("EndPopup", {0, 0}, {900, 600});
        // Hidden first, so that an active object after Finish proves that the end showed it.
        for (tl::SceneObject* o : {story, level, popup}) o->setActive(false);
        tl::SceneObject& game = engine.createObject("Game");
        ActivityEnd& end = game.addComponent<ActivityEnd>([&](ActivityEnd& e) {
            e.NextArr = {story, level};
            e.showOnEnd = {popup};
            e.delay = delay;
        });
        end.onShown.addListener([this] { ++shown; });
        return end;
    }
};

TEST_F(ActivityEndTest, TheModeChoosesTheButtonAndOtherModesShowNone) {
    struct Case {
        const char* mode;
        bool story, level;
    };
    // The lower-case "story" matches neither mode, so both buttons stay hidden while the popup and
    // onShown still come.
    for (const Case& c :
         {Case{"STORY", true, false}, Case{"LEVEL", false, true}, Case{"story", false, false}}) {
        SCOPED_TRACE(c.mode);
        CommonManager::IsGameMode = c.mode;
        ActivityEnd& end = makeEnd();
        end.Finish();
        EXPECT_TRUE(end.finished());
        EXPECT_EQ(story->activeSelf(), c.story);
        EXPECT_EQ(level->activeSelf(), c.level);
        EXPECT_TRUE(popup->activeSelf());
        EXPECT_EQ(shown, 1);
        engine.destroy(end.object());
        for (tl::SceneObject* o : {story, level, popup}) engine.destroy(*o);
        // The counter belongs to the fixture and makeEnd does not reset it; left alone, the second
        // case would read 2.
        shown = 0;
        frame();
    }
}

TEST_F(ActivityEndTest, ACompletionReportedTwiceShowsOneEndAfterTheDelay) {
    makeSettings();
    makeAudio();
    advance(0.4f);  // the settings manager finds the audio manager
    ActivityEnd& end = makeEnd(1.0f);
    end.Finish();
    // This second report falls inside the one second delay. At 0.9 s nothing may show yet; 0.2 s
    // later the delay is over.
    end.Finish();
    advance(0.9f);
    EXPECT_FALSE(story->activeSelf());
    EXPECT_EQ(shown, 0);
    advance(0.2f);
    // A report after the end has shown. The 1.2 s that follow are longer than the delay, so a
    // second end would have appeared by the checks.
    end.Finish();
    advance(1.2f);
    EXPECT_TRUE(story->activeSelf());
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(starts("levelFinishSrc"), 1);
}

TEST_F(ActivityEndTest, ShortOrUnsetSceneDataIsOneLineAndTheRestStillShows) {
    tl::LogCapture log;
    CommonManager::IsGameMode = "LEVEL";
    ActivityEnd& end = makeEnd();
    // LEVEL needs entry 1, which one remaining entry cannot supply. The unset reference put at the
    // front below moves the popup to index 1, so showing it proves that the loop goes on past a
    // gap.
    end.NextArr.resize(1);
    end.showOnEnd.insert(end.showOnEnd.begin(), tl::Ref<tl::SceneObject>());
    end.Finish();
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_EQ(log.count("ActivityEnd Game: NextArr has no entry 1 (1 entries)"), 1);
    EXPECT_EQ(log.count("ActivityEnd Game: showOnEnd[0] is not set"), 1);
    EXPECT_EQ(shown, 1);
}

TEST_F(ActivityEndTest, TheButtonsLoadTheNextSceneOrTheMenuThroughTheSwitchBesideIt) {
    tl::LogCapture log;
    ActivityEnd& end = makeEnd();
    end.GoNext();
    EXPECT_EQ(log.count("ActivityEnd Game: nextScene is not set"), 1);
    end.GoMenu();
    EXPECT_EQ(log.count("ActivityEnd Game: no SwitchScene beside it to load \"Menu\""), 1);

    // The recorder sits on the end's own object, which is where the switch is looked up.
    auto& sw = end.object().addComponent<SwitchRecorder>();
    end.nextScene = "Feeding";
    end.GoNext();
    end.GoMenu();
    EXPECT_EQ(sw.loads, (std::vector<std::string>{"Feeding", "Menu"}));
}

}  // namespace
