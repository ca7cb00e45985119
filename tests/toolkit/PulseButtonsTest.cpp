// CustomButton, Pulsate and ButtonNew: the pulse on real time, when it freezes, and clicks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "shell/Audio.h"
#include "support/ToolkitFixture.h"
#include "toolkit/PointerComponents.h"

using tktest::bind;
using tktest::expectVec3Near;

namespace {

// The tests work out the pulse a second time from the engine's real time and compare it with the
// object's scale after a frame. pulseAt() reads the clock when called, so no frame may run between
// the scale being set and the comparison. Clicks go through the event system by way of tap(), and
// a Receiver records which bound methods were called. To show that a pulse is frozen, a test sets
// a scale the pulse cannot produce and checks that it stays.
struct PulseButtons : tktest::ToolkitFixture {
    /// The pulse value at the engine's current real time.
    glm::vec3 pulseAt(const glm::vec3& base, float speed) const {
        const double t = engine.time().realTime;
        // The same offset is added to all three axes, not multiplied in: at time 0 a base of (1,
        // 2, 1) gives (1.1, 2.1, 1.1). The cosine is taken in double and narrowed afterwards.
        return base + glm::vec3(static_cast<float>(std::cos(t * speed)) * 0.1f);
    }
    // Press and release at the object's centre with a frame after each, so both are handled
    // separately.
    void tap(tl::SceneObject& o) {
        const glm::vec2 p = pxOfWorld(o.transform().position());
        events().pointerDown(p);
        frame();
        events().pointerUp(p);
        frame();
    }
};

TEST_F(PulseButtons, TheScaleFollowsTheCosineOfRealTimeEvenWhileTheGameIsStopped) {
    tl::SceneObject& btn = image("btn");
    CustomButton& b = btn.addComponent<CustomButton>([](CustomButton& c) {
        // A y that differs from x tells an added offset from a scaled one: 2.1 against 2.2 at the
        // peak.
        c.startScale = {1.0f, 2.0f, 1.0f};
        c.speed = 4.0f;
    });
    engine.time().timeScale = 0.0f;
    float lo = 10.0f, hi = -10.0f;
    for (int i = 0; i < 120; ++i) {  // two seconds: more than one period of 2 pi / 4
        frame();
        expectVec3Near(btn.transform().localScale(), pulseAt(b.startScale, 4.0f), 1e-5f);
        lo = std::min(lo, btn.transform().localScale().x);
        hi = std::max(hi, btn.transform().localScale().x);
    }
    // The frames need not hit the exact peak. At speed 4 they are 4 / 60 = 0.067 rad apart, so the
    // nearest is at most 0.033 rad off and misses by about 0.00006, well inside the tolerance.
    EXPECT_NEAR(lo, 0.9f, 2e-3f);
    EXPECT_NEAR(hi, 1.1f, 2e-3f);
    EXPECT_EQ(engine.time().time, 0.0);
}

TEST_F(PulseButtons, SwitchedOffTheScaleStaysAndSwitchedOnItJumpsToTheCurrentPulse) {
    tl::SceneObject& btn = image("btn");
    CustomButton& b = btn.addComponent<CustomButton>([](CustomButton& c) { c.Pulsate = false; });
    // Half size lies outside the pulse's 0.9 to 1.1, so any write by the component would show.
    btn.transform().setLocalScale({0.5f, 0.5f, 0.5f});
    frames(20);
    EXPECT_EQ(btn.transform().localScale(), glm::vec3(0.5f));
    b.Pulsate = true;
    frame();
    // The pulse takes up the phase of the current real time; it neither resumes where it stopped
    // nor eases over from the held scale.
    expectVec3Near(btn.transform().localScale(), pulseAt(b.startScale, b.speed), 1e-5f);
}

struct GroupCase {
    const char* name;
    bool hasGroup;
    bool interactable;
    bool groupEnabled;
    bool pulses;
};

TEST_F(PulseButtons, AGroupThatIsNotInteractableFreezesThePulse) {
    const std::vector<GroupCase> cases = {
        {"no group", false, true, true, true},
        {"interactable group", true, true, true, true},
        {"group not interactable", true, false, true, false},
        {"disabled group not interactable", true, false, false, true},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.name);
        tl::SceneObject& btn = image(c.name);
        btn.addComponent<CustomButton>();
        tl::SceneObject& other = image(std::string(c.name) + " plain");
        other.addComponent<Pulsate>();
        // CustomButton and Pulsate go through the same cases, since both must obey the group.
        for (tl::SceneObject* o : {&btn, &other}) {
            if (c.hasGroup) {
                tl::UiGroup& g = o->addComponent<tl::UiGroup>();
                g.setInteractable(c.interactable);
                // A disabled group counts as no group: in the last case it is not interactable,
                // yet the pulse runs.
                g.setEnabled(c.groupEnabled);
            }
            // Outside 0.9 to 1.1 again, so a scale still at 0.75 after three frames was not
            // written.
            o->transform().setLocalScale(glm::vec3(0.75f));
        }
        frames(3);
        for (tl::SceneObject* o : {&btn, &other}) {
            if (c.pulses)
                expectVec3Near(o->transform().localScale(), pulseAt(glm::vec3(1.0f), 4.0f), 1e-5f);
            else
                EXPECT_EQ(o->transform().localScale(), glm::vec3(0.75f));
        }
    }
}

TEST_F(PulseButtons, AClickRunsOnClickOnlyWhenTheSceneBoundAHandler) {
    tktest::Receiver& rx = receiver();
    tl::SceneObject& bound = image("bound", {-300, 0});
    CustomButton& b1 = bound.addComponent<CustomButton>();
    bind(b1.OnClick, rx.object(), "Receiver", "Done");
    tl::SceneObject& coded = image("coded", {300, 0});
    CustomButton& b2 = coded.addComponent<CustomButton>();
    int codeCalls = 0;
    // A listener added in code does not count as a scene binding. The tap leaves codeCalls at 0,
    // so the event is not raised at all for this button.
    b2.OnClick.addListener([&] { ++codeCalls; });

    tap(bound);
    tap(coded);
    EXPECT_EQ(rx.calls, (std::vector<std::string>{"Done"}));
    EXPECT_EQ(codeCalls, 0);
}

TEST_F(PulseButtons, ClicksArriveWhetherPulsingOrNotUnlessTheGroupBlocksNoPointer) {
    tktest::Receiver& rx = receiver();
    tl::SceneObject& btn = image("btn");
    CustomButton& b = btn.addComponent<CustomButton>([](CustomButton& c) { c.Pulsate = false; });
    bind(b.OnClick, rx.object(), "Receiver", "Done");
    tl::UiGroup& g = btn.addComponent<tl::UiGroup>();
    // Stops the pulse's condition but not the click: the first tap still arrives. Only the group
    // that no longer blocks the pointer keeps the second one out, and the count stays at 1.
    g.setInteractable(false);
    tap(btn);
    EXPECT_EQ(rx.calls.size(), 1u);
    g.setBlocksPointer(false);
    tap(btn);
    EXPECT_EQ(rx.calls.size(), 1u);
}

TEST_F(PulseButtons, AButtonInsideAScrollViewLeavesTheDragToIt) {
    tl::SceneObject& list = image("list", {0, 0}, {800, 200});
    // Twice as wide as the list, which gives the view something to scroll.
    tl::SceneObject& content = image("content", {0, 0}, {1600, 200}, &list);
    list.addComponent<tl::ScrollView>([&](tl::ScrollView& s) {
        s.content = content.getComponent<tl::RectTransform>();
        s.vertical = false;
    });
    tktest::Receiver& rx = receiver();
    tl::SceneObject& btn = image("btn", {0, 0}, {100, 100}, &content);
    bind(btn.addComponent<CustomButton>().OnClick, rx.object(), "Receiver", "Done");
    events().pointerDown(px(0, 0));
    frame();
    // Moves 100 pixels left in steps of 20. The scroll view above the button takes this as its
    // drag, so the release is no click.
    for (int i = 1; i <= 5; ++i) {
        events().pointerMove(px(-20.0f * i, 0));
        frame();
    }
    events().pointerUp(px(-100, 0));
    frame();
    EXPECT_TRUE(rx.calls.empty());
    EXPECT_LT(content.transform().localPosition().x, -50.0f);
}

TEST_F(PulseButtons, StopPulsateFromASceneBindingRestoresTheStartScale) {
    tl::SceneObject& star = image("star");
    Pulsate& p = star.addComponent<Pulsate>([](Pulsate& c) { c.startScale = {2.0f, 2.0f, 1.0f}; });
    frames(5);
    // Makes sure the pulse has changed the scale first; otherwise the restoring below would prove
    // nothing.
    ASSERT_NE(star.transform().localScale(), p.startScale);
    // Sent by name, as a scene binding would call it. The result 1 is the number of components
    // that answered.
    EXPECT_EQ(tl::sendMessage(star, "StopPulsate"), 1);
    EXPECT_FALSE(p.Pulsating);
    EXPECT_EQ(star.transform().localScale(), glm::vec3(2.0f, 2.0f, 1.0f));
    // If the pulse were still running, these frames would move the scale away again.
    frames(5);
    EXPECT_EQ(star.transform().localScale(), glm::vec3(2.0f, 2.0f, 1.0f));
}

TEST_F(PulseButtons, ButtonNewRunsItsClickEventOnlyWhenInteractable) {
    tktest::Receiver& rx = receiver();
    tl::SceneObject& btn = image("btn");
    ButtonNew& b = btn.addComponent<ButtonNew>();
    bind(b.onClick, rx.object(), "Receiver", "Done");
    tap(btn);
    EXPECT_EQ(rx.calls.size(), 1u);
    b.setInteractable(false);
    tap(btn);
    EXPECT_EQ(rx.calls.size(), 1u);
}

TEST_F(PulseButtons, ButtonNewPlaysTheClickSoundEvenWhenNotInteractable) {
    tl::SceneObject& btn = image("btn");
    ButtonNew& b = btn.addComponent<ButtonNew>();
    tap(btn);  // no AudioControl yet: the click is just a click

    tl::SceneObject& audio = object("AudioControl");
    tl::AudioSource& click =
        object("BtnClick", {}, &audio).addComponent<tl::AudioSource>([](tl::AudioSource& s) {
            auto data = std::make_shared<tl::ClipData>();
            data->id = "click";
            // Silence, but long enough that the clip is still playing after the two frames of a
            // tap.
            data->samples.assign(tl::kSampleRate, 0);
            s.clip = tl::AudioClip(data);
            // Keeps the source silent until the click, so isPlaying() can only turn true because
            // of it.
            s.playOnAwake = false;
        });
    audio.addComponent<AudioControl>([&](AudioControl& a) { a.BtnClick = &click; });
    ASSERT_FALSE(click.isPlaying());
    b.setInteractable(false);
    tap(btn);
    EXPECT_TRUE(click.isPlaying());
    // Counts each record for the clip that is not a stop. One start in all means the second tap
    // played the sound once and did not restart it.
    int starts = 0;
    for (const tl::AudioRecord& r : tl::AudioSystem::of(engine).headless()->records())
        if (r.what != tl::AudioRecord::What::Stop && r.clip == "click") ++starts;
    EXPECT_EQ(starts, 1);
}

}  // namespace
