// Popups the child can always leave, and the parent gate.
#include <gtest/gtest.h>

#include "platform/ui/EventSystem.h"
#include "shell/ParentGate.h"
#include "shell/PopupClose.h"
#include "support/ShellFixture.h"

namespace {

struct Popups : shelltest::ShellFixture {
    // The frame is part of the press: popups and the exit dialog act on the key while it runs.
    void back() {
        events().keyDown(tl::Key::Back);
        frame();
    }
    // The object is hidden before the component is added, so the order in which a test activates
    // its popups is their opening order.
    PopupClose& popup(const std::string& name) {
        tl::SceneObject& o = box(name, {0, 0}, {800, 560});
        o.setActive(false);
        return o.addComponent<PopupClose>();
    }
};

TEST_F(Popups, TheBackKeyClosesTheLastOpenedPopupOnlyAndIsUsedUp) {
    PopupClose& offer = popup("Offer");
    PopupClose& notReady = popup("NotReady");
    // Offer opens first and NotReady second, which puts NotReady on top.
    offer.object().setActive(true);
    notReady.object().setActive(true);
    frame();
    EXPECT_TRUE(notReady.isTopMost());
    // This panel has none of its objects set; the test reads nothing but its flag, which works
    // without them.
    ExitPanel& exit = engine.createObject("ExitPanel").addComponent<ExitPanel>();

    back();
    EXPECT_FALSE(notReady.object().activeSelf());
    EXPECT_TRUE(offer.object().activeSelf());
    EXPECT_FALSE(exit.panelIn()) << "the key that closed a popup does not open the exit dialog";
    back();
    EXPECT_FALSE(offer.object().activeSelf());
    EXPECT_FALSE(exit.panelIn());
    back();  // nothing open: the exit dialog's turn
    EXPECT_TRUE(exit.panelIn());
}

TEST_F(Popups, ABoundCloseRunsInsteadOfHidingOnceWhileItsAnimationRuns) {
    PopupClose& below = popup("Offer");
    PopupClose& panel = popup("Settings");
    int closes = 0;
    // The listener counts and hides nothing, like a closing animation that is still running. The
    // panel therefore stays active after its close.
    panel.onClose.addListener([&] { ++closes; });
    below.object().setActive(true);
    panel.object().setActive(true);
    frame();
    back();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(panel.object().activeSelf()) << "its own animation hides it";
    // While it closes, a second back key is for the popup below it.
    back();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(below.object().activeSelf());
    // Still shown well after its closing time (the scene opened it again): open, closable again.
    advance(static_cast<float>(PopupClose::kClosingSeconds) + 0.1f);
    back();
    EXPECT_EQ(closes, 2);
    // Hidden and shown again, it is the top-most at once.
    panel.object().setActive(false);
    // The close just before has had no time to run out, so it is the hiding and showing that makes
    // the panel closable again.
    panel.object().setActive(true);
    back();
    EXPECT_EQ(closes, 3);
}

struct Gate : shelltest::ShellFixture {
    ParentGate* gate = nullptr;
    tl::SceneObject* panel = nullptr;
    int passed = 0, cancelled = 0;
    // The gate sits on an object of its own, outside the panel it shows and hides, so hiding the
    // panel does not switch the gate off. The closing frame lets it start before a test asks.
    Gate() {
        panel = &box("GatePanel", {0, 0}, {1000, 800});
        tl::Text& prompt = box("Prompt", {0, 300}, {900, 100}, panel).addComponent<tl::Text>();
        gate = &engine.createObject("Gate").addComponent<ParentGate>([&](ParentGate& g) {
            g.panel = panel;
            g.prompt = &prompt;
        });
        gate->onPassed.addListener([this] { ++passed; });
        gate->onCancelled.addListener([this] { ++cancelled; });
        frame();
    }
};

TEST_F(Gate, TheDigitsSpeltOutPassAndAnythingElseLeavesTheChildWhereItWas) {
    EXPECT_EQ(ParentGate::spell({7, 2, 5}), "seven, two, five");
    // Nothing has been asked yet, so the panel must be hidden.
    EXPECT_FALSE(panel->activeSelf());
    // A fixed seed keeps the digits the same on each run.
    engine.random().seed(3);
    gate->Ask();
    ASSERT_EQ(gate->answer().size(), 3u);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(engine.find("Canvas/GatePanel/Prompt")->getComponent<tl::Text>()->text,
              ParentGate::spell(gate->answer()));
    // The digits go in one at a time and in order. The gate passes and closes on the last one,
    // without a separate confirmation.
    for (int d : gate->answer()) gate->Press(d);
    EXPECT_EQ(passed, 1);
    EXPECT_FALSE(gate->asking());
    EXPECT_FALSE(panel->activeSelf());

    // A wrong digit part way closes the gate without passing; so does Cancel.
    gate->Ask();
    gate->Press(gate->answer()[0]);
    // Adding one and wrapping at ten gives a valid digit that is always different from the right
    // one: 4 becomes 5 and 9 becomes 0.
    gate->Press((gate->answer()[1] + 1) % 10);
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(panel->activeSelf());
    gate->Press(gate->answer()[2]);  // after closing, presses do nothing
    EXPECT_EQ(passed, 1);
    gate->Ask();
    gate->Cancel();
    // The gate is already closed, so this second Cancel is not counted. The total of 2 is the
    // wrong digit and the first Cancel.
    gate->Cancel();
    EXPECT_EQ(cancelled, 2);
    EXPECT_EQ(passed, 1);
}

TEST_F(Gate, EachAskDrawsNewDigitsFromTheSeededGenerator) {
    engine.random().seed(11);
    gate->Ask();
    const auto first = gate->answer();
    gate->Cancel();
    // Seeding again with the same number must repeat the digits, which shows that they come from
    // the engine's generator and not from a source a test cannot control.
    engine.random().seed(11);
    gate->Ask();
    EXPECT_EQ(gate->answer(), first);
    // Both ends are allowed, as the spelling and the keypad work with single digits.
    for (int d : gate->answer()) {
        EXPECT_GE(d, 0);
        EXPECT_LE(d, 9);
    }
}

}  // namespace
