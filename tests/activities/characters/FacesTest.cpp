// EyeBlinkControl and LipControl: picture sets by character, places, the blink and talk timings.
#include <gtest/gtest.h>

#include "platform/render/SpriteRenderer.h"
#include "support/CharactersFixture.h"

using chartest::describeRuns;
using chartest::pictures;
using chartest::Span;

namespace {

struct FacesTest : chartest::CharactersFixture {
    /// An eye image under the canvas with a blinking EyeBlinkControl over `sprs0`.
    EyeBlinkControl& eyes(tl::SceneObject& obj, std::vector<tl::Sprite> sprs0 = pictures("eye")) {
        return obj.addComponent<EyeBlinkControl>([&](EyeBlinkControl& e) {
            e.isScriptControl = true;
            e.sprs0 = std::move(sprs0);
        });
    }
    LipControl& lips(tl::SceneObject& obj, bool scripted = true) {
        return obj.addComponent<LipControl>([&](LipControl& l) {
            l.isScriptControl = scripted;
            l.sprs0 = pictures("lip");
        });
    }
    /// Frames until `obj` shows something other than "off" (at most `limit`).
    int framesUntilShown(const tl::SceneObject& obj, int limit) {
        for (int i = 1; i <= limit; ++i) {
            frame();
            if (shown(obj) != "off") return i;
        }
        return -1;
    }
};

/// Checks that runs[from..] are one blink: open 0.1 s, half 0.1 s, closed 0.2 s, half 0.1 s, open
/// 0.05 s (each within a frame), then off.
void expectBlinkAt(const std::vector<Span>& runs, size_t from, const std::string& prefix) {
    const std::vector<std::pair<std::string, int>> blink = {{prefix + "0", 6},  {prefix + "1", 6},
                                                            {prefix + "2", 12}, {prefix + "1", 6},
                                                            {prefix + "0", 3},  {"off", 0}};
    ASSERT_GE(runs.size(), from + blink.size()) << describeRuns(runs);
    for (size_t i = 0; i < blink.size(); ++i) {
        const Span& r = runs[from + i];
        EXPECT_EQ(r.what, blink[i].first) << "run " << from + i << ": " << describeRuns(runs);
        if (blink[i].second > 0) {
            EXPECT_NEAR(r.frames, blink[i].second, 1) << describeRuns(runs);
        }
    }
}

TEST_F(FacesTest, EyesBlinkAfterARandomPauseOfTwoToThreeSecondsAndAgainAfterANewOne) {
    tl::SceneObject& obj = box("Eyes", {0, 0}, {10, 10});
    eyes(obj);
    const std::vector<Span> runs = record(obj, framesOf(8.0f));
    // Hidden between blinks: off, blink (5 runs), off, blink, ...
    ASSERT_GE(runs.size(), 13u) << describeRuns(runs);
    EXPECT_EQ(runs[0].what, "off");
    EXPECT_GE(runs[0].frames, framesOf(2.0f) - 2) << describeRuns(runs);
    EXPECT_LE(runs[0].frames, framesOf(3.0f) + 1) << describeRuns(runs);
    expectBlinkAt(runs, 1, "eye");
    EXPECT_GE(runs[6].frames, framesOf(2.0f) - 1) << describeRuns(runs);
    EXPECT_LE(runs[6].frames, framesOf(3.0f) + 1) << describeRuns(runs);
    expectBlinkAt(runs, 7, "eye");
    // Each picture goes on with SetSprite at ratio 100: the rectangle takes the picture's size.
    EXPECT_EQ(obj.getComponent<tl::RectTransform>()->size, glm::vec2(40.0f, 20.0f));
}

TEST_F(FacesTest, AWorldSpriteBlinksLikeAnImageAndAnEyeWithNeitherDrawsNothingAndFailsNothing) {
    tl::SceneObject& world = engine.createObject("WorldEyes");
    world.addComponent<tl::SpriteRenderer>();
    eyes(world, pictures("w"));
    tl::SceneObject& bare = engine.createObject("BareEyes");
    eyes(bare);
    tl::LogCapture log;
    const std::vector<Span> runs = record(world, framesOf(4.0f));
    expectBlinkAt(runs, 1, "w");
    EXPECT_EQ(shown(bare), "nothing");
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST_F(FacesTest, DisablingEndsTheBlinkHidingTheEyesAndEnablingStartsAfresh) {
    tl::SceneObject& obj = box("Eyes", {0, 0}, {10, 10});
    EyeBlinkControl& e = eyes(obj);
    ASSERT_GT(framesUntilShown(obj, framesOf(3.2f)), 0);
    frames(3);  // in the middle of the blink
    e.setEnabled(false);
    EXPECT_EQ(shown(obj), "off");
    std::vector<Span> runs = record(obj, framesOf(4.0f));
    ASSERT_EQ(runs.size(), 1u) << describeRuns(runs);
    e.setEnabled(true);
    const int wait = framesUntilShown(obj, framesOf(3.2f));
    EXPECT_GE(wait, framesOf(2.0f) - 1);
    EXPECT_LE(wait, framesOf(3.0f) + 1);
    EXPECT_EQ(shown(obj), "eye0");
}

TEST_F(FacesTest, AShortPictureSetShowsWhatItHasAndSaysSoOnce) {
    tl::SceneObject& obj = box("Eyes", {0, 0}, {10, 10});
    eyes(obj, {uitest::makeSprite("only", 10, 10)});
    tl::LogCapture log;
    const std::vector<Span> runs = record(obj, framesOf(7.0f));
    // Open picture for the first and last step of each blink; the missing ones leave it showing.
    ASSERT_GE(runs.size(), 4u) << describeRuns(runs);
    EXPECT_EQ(runs[1].what, "only");
    EXPECT_NEAR(runs[1].frames, 33, 2) << describeRuns(runs);
    EXPECT_EQ(runs[3].what, "only");
    EXPECT_EQ(log.count("EyeBlinkControl Canvas/Eyes: curSprs has no entry 1 (1 entries)"), 1);
}

TEST_F(FacesTest, TheChosenCharacterBringsItsPicturesItsPlaceAndItsBody) {
    tl::SceneObject& place0 = engine.createObject("Place0");
    tl::SceneObject& place1 = engine.createObject("Place1");
    place1.transform().setPosition({2.0f, 1.0f, 0.0f});
    place1.transform().setLocalScale({0.5f, 0.5f, 1.0f});
    tl::SceneObject& body = box("Body", {0, 0}, {10, 10});
    tl::SceneObject& obj = box("Eyes", {0, 0}, {10, 10});
    EyeBlinkControl& e = obj.addComponent<EyeBlinkControl>([&](EyeBlinkControl& c) {
        c.myId = 1;
        c.isBodyChange = true;
        c.body = &body;
        c.myPos = {&place0, &place1};
        c.sprs0 = pictures("a");
        c.sprs1 = pictures("b");
        c.bodySprs = {uitest::makeSprite("girl0", 300, 300), uitest::makeSprite("girl1", 200, 250)};
    });
    frame();
    EXPECT_EQ(e.curSprs[2].id(), "b2");
    EXPECT_EQ(obj.transform().position(), glm::vec3(2.0f, 1.0f, 0.0f));
    EXPECT_EQ(obj.transform().localScale(), glm::vec3(0.5f, 0.5f, 1.0f));
    EXPECT_EQ(shown(body), "girl1");
    EXPECT_EQ(body.getComponent<tl::RectTransform>()->size, glm::vec2(200.0f, 250.0f));
    EXPECT_EQ(shown(obj), "off");  // drawn only while blinking

    // A place or body picture the scene did not give is one line and changes nothing.
    tl::LogCapture log;
    e.InitEyeSetup(2);
    EXPECT_EQ(e.myId, 2);
    EXPECT_TRUE(e.curSprs.empty());  // sprs2, empty in this scene, is still character 2's set
    EXPECT_EQ(obj.transform().position(), glm::vec3(2.0f, 1.0f, 0.0f));
    EXPECT_TRUE(log.contains("EyeBlinkControl Canvas/Eyes: myPos has no entry 2 (2 entries)"));
    EXPECT_TRUE(log.contains("EyeBlinkControl Canvas/Eyes: bodySprs has no entry 2 (2 entries)"));
    EXPECT_EQ(shown(body), "girl1");
}

TEST_F(FacesTest, SetSpriteRecordsAnyIdButChangesPicturesOnlyForTheFiveCharacters) {
    tl::SceneObject& obj = box("Eyes", {0, 0}, {10, 10});
    EyeBlinkControl& e = obj.addComponent<EyeBlinkControl>([](EyeBlinkControl& c) {
        c.sprs0 = pictures("c0-");
        c.sprs1 = pictures("c1-");
        c.sprs2 = pictures("c2-");
        c.sprs3 = pictures("c3-");
        c.sprs4 = pictures("c4-");
    });
    tl::SceneObject& lipObj = box("Lips", {0, 0}, {10, 10});
    LipControl& l = lipObj.addComponent<LipControl>([](LipControl& c) {
        c.sprs0 = pictures("c0-");
        c.sprs3 = pictures("c3-");
    });
    frame();
    const struct {
        int id;
        std::string eyePicture;  // curSprs[0] afterwards, starting from character 2
    } cases[] = {{0, "c0-0"}, {1, "c1-0"}, {3, "c3-0"}, {4, "c4-0"}, {-1, "c2-0"}, {5, "c2-0"}, {42, "c2-0"}};
    for (const auto& c : cases) {
        e.SetSprite(2);
        e.SetSprite(c.id);
        EXPECT_EQ(e.myId, c.id);
        EXPECT_EQ(e.curSprs[0].id(), c.eyePicture) << "id " << c.id;
    }
    l.SetSprite(3);
    EXPECT_EQ(l.curSprs[0].id(), "c3-0");
    l.SetSprite(7);
    EXPECT_EQ(l.myId, 7);
    EXPECT_EQ(l.curSprs[0].id(), "c3-0");
    // Without places SetPosition leaves everything, the id included.
    e.SetPosition(3);
    EXPECT_EQ(e.myId, 42);
}

TEST_F(FacesTest, LipsTalkInALoopOfThreePicturesUntilStoppedOnTheClosedOne) {
    tl::SceneObject& obj = box("Lips", {0, 0}, {10, 10});
    tl::LogCapture log;
    LipControl& l = lips(obj);
    frame();
    EXPECT_TRUE(log.contains("LipStart"));
    EXPECT_EQ(shown(obj), "none");  // nothing moves before StartAnim
    l.StartAnim();
    std::vector<Span> runs = record(obj, framesOf(1.2f));
    // From the next frame: closed 0.1, half 0.1, open 0.2, half 0.1, closed 0.05 + a frame + 0.1, ...
    const std::vector<std::pair<std::string, int>> loop = {
        {"lip0", 6}, {"lip1", 6}, {"lip2", 12}, {"lip1", 6}, {"lip0", 10}, {"lip1", 6}, {"lip2", 12}};
    ASSERT_GE(runs.size(), loop.size()) << describeRuns(runs);
    for (size_t i = 0; i < loop.size(); ++i) {
        EXPECT_EQ(runs[i].what, loop[i].first) << describeRuns(runs);
        EXPECT_NEAR(runs[i].frames, loop[i].second, 1) << describeRuns(runs);
    }
    // Starting again restarts the loop instead of running a second one beside it.
    l.StartAnim();
    runs = record(obj, framesOf(0.3f));
    ASSERT_GE(runs.size(), 2u);
    EXPECT_EQ(runs[0].what, "lip0");
    EXPECT_NEAR(runs[0].frames, 6, 1) << describeRuns(runs);
    l.StopAnimation();
    EXPECT_EQ(shown(obj), "lip0");
    runs = record(obj, framesOf(1.0f));
    EXPECT_EQ(runs.size(), 1u) << describeRuns(runs);
}

TEST_F(FacesTest, LipsThatAreNotScriptControlledIgnoreStartAndStop) {
    tl::SceneObject& obj = box("Lips", {0, 0}, {10, 10});
    obj.getComponent<tl::Image>()->sprite = uitest::makeSprite("smile", 10, 10);
    LipControl& l = lips(obj, false);
    frame();
    l.StartAnim();
    std::vector<Span> runs = record(obj, framesOf(1.0f));
    l.StopAnimation();
    frame();
    ASSERT_EQ(runs.size(), 1u) << describeRuns(runs);
    EXPECT_EQ(runs[0].what, "smile");
    EXPECT_EQ(shown(obj), "smile");
}

}  // namespace
