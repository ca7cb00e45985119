/*
 * Checks the immediate-mode Gui by stepping the engine and reading what the headless back end
 * recorded. Components draw and test their buttons in onGui, which runs once per frame here, so a
 * press made between frames has no effect until the next frame runs. The fixture installs the UI
 * on a fresh engine for each test, so counters and recorded passes start empty. The last test
 * needs no engine, as it calls the text comparison directly.
 */
#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/render/Camera.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Registration.h"

using namespace tl;

namespace {

// Draws an overlay like a debug panel: a label and two buttons, sized from the screen.
class Overlay : public Component {
    TL_COMPONENT(Overlay);

  public:
    int requests = 0;
    int shows = 0;
    bool fail = false;
    void onGui(Gui& g) override {
        if (fail) throw std::runtime_error("gui fault");
        float w = g.screenWidth(), h = g.screenHeight();
        // The cast drops any fraction: a screen 500 high gives font size 30.
        GuiStyle big{static_cast<int>(h * 0.06f), {0, 0, 0.5f, 1}, TextAlign::LowerRight};
        g.label({0, 0, w, h}, "60 fps", big);
        if (g.button({0.1f * w, 0.05f * h, 0.35f * w, 0.15f * h}, "Request\nBanner")) ++requests;
        if (g.button({0.55f * w, 0.4f * h, 0.35f * w, 0.15f * h}, "Show")) ++shows;
    }
};
void Overlay::describe(ClassInfo<Overlay>&) {}

struct GuiPass : ::testing::Test {
    Engine engine;
    GuiPass() { installUi(engine); }
    // Dereferences the result unchecked, so these tests need the UI to be installed with the
    // headless back end.
    HeadlessGui& gui() { return *GuiSystem::of(engine).headless(); }
    void frame() { engine.frame(1.0f / 60.0f); }
};

TEST_F(GuiPass, RecordsWhatEachPassDrew) {
    engine.createObject("ads").addComponent<Overlay>();
    Screen::of(engine).setWindowSize(1000, 500);
    frame();
    const auto& pass = gui().lastPass();
    // Asserted, not just expected, because the lines below index up to pass[1].
    ASSERT_EQ(pass.size(), 3u);
    EXPECT_FALSE(pass[0].isButton);
    EXPECT_EQ(pass[0].text, "60 fps");
    EXPECT_EQ(pass[0].style.fontSize, 30);
    EXPECT_EQ(pass[0].style.align, TextAlign::LowerRight);
    EXPECT_TRUE(pass[1].isButton);
    // 0.1 and 0.35 of the 1000-wide screen.
    EXPECT_FLOAT_EQ(pass[1].rect.x, 100.0f);
    EXPECT_FLOAT_EQ(pass[1].rect.w, 350.0f);
    EXPECT_EQ(gui().passCount(), 1);
}

TEST_F(GuiPass, APressedButtonReturnsTrueOnTheNextPassOnly) {
    Overlay& o = engine.createObject("ads").addComponent<Overlay>();
    frame();
    // The press is only stored here; the following frame's onGui is what returns true and adds to
    // shows.
    gui().pressButton("Show");
    EXPECT_EQ(o.shows, 0);
    frame();
    EXPECT_EQ(o.shows, 1);
    EXPECT_TRUE(gui().lastPressMatched());
    frame();
    EXPECT_EQ(o.shows, 1);
    EXPECT_EQ(o.requests, 0);

    // A space matches a line break; an unknown text presses nothing.
    gui().pressButton("Request Banner");
    frame();
    EXPECT_EQ(o.requests, 1);
    gui().pressButton("Nothing");
    frame();
    EXPECT_FALSE(gui().lastPressMatched());
    // One show and one request from before: the unmatched press added to neither.
    EXPECT_EQ(o.requests + o.shows, 2);
}

TEST_F(GuiPass, OnlyActiveEnabledComponentsDrawAndAFaultIsContained) {
    LogCapture cap;
    SceneObject& a = engine.createObject("a");
    Overlay& oa = a.addComponent<Overlay>();
    SceneObject& b = engine.createObject("b");
    b.addComponent<Overlay>();
    oa.fail = true;
    frame();
    EXPECT_EQ(cap.count("error: Overlay.onGui: gui fault"), 1);
    EXPECT_EQ(gui().lastPass().size(), 3u);  // b still drew
    b.setActive(false);
    // This overlay still has fail set, so drawing it would log a second fault; disabling the
    // component is enough to skip it, while b is skipped through its inactive object.
    oa.setEnabled(false);
    frame();
    EXPECT_TRUE(gui().lastPass().empty());
}

// Unloads another scene from its debug button (an immediate scene change inside the pass).
class Unloader : public Component {
    TL_COMPONENT(Unloader);

  public:
    Scene* victim = nullptr;
    void onGui(Gui&) override {
        if (victim) engine().unloadScene(*victim);
        // Cleared because the scene is gone after the unload; a later pass must not use the
        // pointer again.
        victim = nullptr;
    }
};
void Unloader::describe(ClassInfo<Unloader>&) {}

TEST_F(GuiPass, ComponentsFreedDuringThePassAreNotCalled) {
    Scene& first = engine.addScene("First", -1);
    Scene& second = engine.addScene("Second", -1);
    // The unloader has to be reached before the overlay, or the overlay's fault would be logged
    // first and the count below would not be 0.
    Unloader& u = engine.createObjectIn(first, "unloader").addComponent<Unloader>();
    Overlay& later = engine.createObjectIn(second, "ads").addComponent<Overlay>();
    later.fail = true;  // would log a fault if it were called
    u.victim = &second;
    LogCapture cap;
    frame();
    EXPECT_EQ(cap.count("gui fault"), 0);
    // Shows that the unload really took place, so the missing fault is not due to an idle
    // unloader.
    EXPECT_EQ(engine.find("ads"), nullptr);
    EXPECT_TRUE(gui().lastPass().empty());
}

TEST(GuiText, MatchingReadsLineBreaksAsSpaces) {
    struct Case {
        const char* drawn;
        const char* wanted;
        bool match;
    };
    const Case cases[] = {{"Show", "Show", true},
                          {"Request\nBanner", "Request Banner", true},
                          {"Request\nBanner", "Request\nBanner", true},
                          {"Request Banner", "Request\nBanner", true},
                          {"Show", "Sho", false},
                          {"Show", "show", false}};
    for (const Case& c : cases) EXPECT_EQ(HeadlessGui::textMatches(c.drawn, c.wanted), c.match) << c.wanted;
}

}  // namespace
