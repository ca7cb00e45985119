// The immediate operations of ExtensionMethods: positions, the pointer, distances, UI groups and
// alpha, sprites, animators, children, random orders, ranges, flags and the reward particle.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/prefs/Prefs.h"
#include "support/ToolkitFixture.h"
#include "toolkit/ExtensionMethods.h"

using EM = ExtensionMethods;
using tktest::expectVec3Near;

namespace {

// The tests build small scenes through the fixture's object() and image(), call one or more static
// operations, and mostly read the result back from the components themselves, so a setter and its
// getter cannot hide the same mistake. Time passes in the scene when a test calls frame() or
// frames(). Failures are checked in two forms: a thrown exception whose text is compared, and a
// LogCapture that must hold exactly one line. Random orders come from engine.random(), which the
// tests seed to make their draws repeatable. GoogleTest builds a new fixture object for each test,
// so the members of one test do not carry over into the next.
struct ToolkitObjects : tktest::ToolkitFixture {};

// ---- positions ----

TEST_F(ToolkitObjects, WorldAndLocalPositionsThroughAMovedParent) {
    // The parent stands at x 10 so that world and local values differ and a mix-up of the two
    // shows.
    tl::SceneObject& parent = object("parent", {10, 0, 0});
    tl::SceneObject& a = object("a", {0, 0, 0}, &parent);
    tl::SceneObject& b = object("b", {3, 4, 5});
    EM::SetPosition(a, b);
    expectVec3Near(EM::GetPosition(a), {3, 4, 5});
    // World x 3 under a parent at x 10 is local 3 - 10 = -7; y and z match because the parent has
    // 0 there.
    expectVec3Near(EM::GetLocalPosition(a), {-7, 4, 5});
    EM::SetPosition(a, 1, 2, 3);
    expectVec3Near(a.transform().position(), {1, 2, 3});
    // The same three numbers as the world call above, now written as local values: world x becomes
    // 10 + 1 = 11.
    EM::SetLocalPosition(a, 1, 2, 3);
    expectVec3Near(a.transform().position(), {11, 2, 3});
    EM::SetLocalPosition(b, a);  // copies the local value, not the world one
    expectVec3Near(b.transform().position(), {1, 2, 3});
    // The offset is added to the current place: 11 - 1 = 10 and 2 + 0.5 = 2.5, while z keeps its
    // 3.
    EM::ObjectOffset(a, -1, 0.5f);
    expectVec3Near(a.transform().position(), {10, 2.5f, 3});
}

TEST_F(ToolkitObjects, ScalesRotationsAndTheSumOfAnArraysScales) {
    tl::SceneObject& a = object("a");
    tl::SceneObject& b = object("b");
    EM::SetScale(a, 2.0f);
    EM::SetScale(b, 1, 2, 3);
    EXPECT_EQ(EM::GetScale(a), glm::vec3(2, 2, 2));
    // For an array, GetScale adds the scales axis by axis: (2, 2, 2) + (1, 2, 3) = (3, 4, 5). It
    // is neither an average nor the first element's scale.
    std::vector<EM::ObjRef> both = {&a, &b};
    EXPECT_EQ(EM::GetScale(both), glm::vec3(3, 4, 5));
    // This copy has to come after the sum, because it overwrites the scale of a that the sum
    // counted.
    EM::SetScale(a, b);
    EXPECT_EQ(a.transform().localScale(), glm::vec3(1, 2, 3));

    EM::SetRotation(a, 0, 0, 30);
    expectVec3Near(a.transform().eulerAngles(), {0, 0, 30}, 1e-3f);
    EM::SetRotation(b, a);
    expectVec3Near(b.transform().eulerAngles(), {0, 0, 30}, 1e-3f);
}

TEST_F(ToolkitObjects, PivotsAndAnchoredPositionsOfUiRectangles) {
    tl::SceneObject& a = image("a", {50, 50});
    tl::SceneObject& b = image("b");
    b.getComponent<tl::RectTransform>()->setPivot({0.0f, 1.0f});
    EM::SetPivot(a, b);
    EXPECT_EQ(a.getComponent<tl::RectTransform>()->pivot, glm::vec2(0.0f, 1.0f));

    EM::HAdHideAndSetPos(a, {12, -34});
    EXPECT_EQ(a.getComponent<tl::RectTransform>()->anchoredPosition(), glm::vec2(12, -34));
    EXPECT_FALSE(a.activeSelf());
    // Shown again on purpose: the object is still hidden from the previous call, so without this
    // the last check would pass even if the second call hid nothing.
    a.setActive(true);
    EM::HAdHideAndSetDefaultPos(a);
    // The call takes no position, so this parking place is fixed inside the operation.
    EXPECT_EQ(a.getComponent<tl::RectTransform>()->anchoredPosition(), glm::vec2(-370, -180));
    EXPECT_FALSE(a.activeSelf());
}

TEST_F(ToolkitObjects, SetPositionAndVisiblePutsTheArrowOnTheNextObjectAndMakesThatDraggable) {
    tl::SceneObject& arrow = image("arrow");
    tl::SceneObject& item = image("item", {300, 200});
    // Dragging is switched off first, so the two true results at the end can only come from
    // SetPositionAndVisible.
    EM::EnableDrag(item, false);
    EM::SetPositionAndVisible(arrow, item, false);
    // The item was placed at pixel (300, 200) and the arrow lands at world (3, 2, 0), so 100
    // pixels make one world unit in this fixture.
    expectVec3Near(arrow.transform().position(), {3, 2, 0});
    // The false flag applies to the arrow only; the item becomes draggable even though the arrow
    // stays hidden.
    EXPECT_FALSE(arrow.activeSelf());
    EXPECT_TRUE(item.getComponent<tl::UiGroup>()->interactable());
    EXPECT_TRUE(item.getComponent<tl::UiGroup>()->blocksPointer());
}

// ---- pointer and distance ----

TEST_F(ToolkitObjects, GetMousePositionPutsTheObjectAtThePointerAtDepthOneHundred) {
    tl::SceneObject& dragged = image("dragged");
    // At 100 pixels per world unit, the pointer at (200, -100) stands for world x 2 and y -1.
    events().pointerMove(px(200, -100));
    frame();
    EM::getMousePosition(dragged);
    // The camera stands at z -10 and looks along +z: depth 100 is z 90.
    expectVec3Near(dragged.transform().position(), {2, -1, 90}, 1e-3f);
}

TEST_F(ToolkitObjects, GetMousePositionWithoutAMainCameraNamesWhatIsMissing) {
    engine.destroy(*camera);
    frame();
    try {
        EM::getMousePosition(object("x"));
        // FAIL records the failure and returns from the test body, so the catch block handles only
        // what the call itself threw.
        FAIL() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(),
                     "ExtensionMethods.getMousePosition: no scene object \"Main Camera\" with a Camera");
    }
}

TEST_F(ToolkitObjects, DistancesIgnoreDepth) {
    // The two objects share x and y but lie 90 apart in z, so a distance that counted depth would
    // give 90 here instead of 0.
    tl::SceneObject& a = object("a", {1, 1, -50});
    tl::SceneObject& b = object("b", {1, 1, 40});
    EXPECT_FLOAT_EQ(EM::getDistance(a, b), 0.0f);
    // The gaps are now 3 in x and 4 in y, which gives 5; the 57 between the depths must not count.
    b.transform().setPosition({4, 5, 7});
    EXPECT_FLOAT_EQ(EM::getDistance(a, b), 5.0f);
    // CheckHit compares each axis strictly.
    EXPECT_TRUE(EM::CheckHit(a, b, 3.1f, 4.1f));
    // The x gap is exactly 3, so a limit of 3.0 is a miss. In this case and the next, one axis
    // sits on its limit while the other is inside, which shows that both axes must pass.
    EXPECT_FALSE(EM::CheckHit(a, b, 3.0f, 4.1f));
    EXPECT_FALSE(EM::CheckHit(a, b, 3.1f, 4.0f));
}

// ---- UI groups and alpha ----

TEST_F(ToolkitObjects, EnableDragAddsAGroupThatKeepsTheObjectVisible) {
    tl::SceneObject& item = image("item");
    // Makes sure that a bare image starts without a group, so the one found below was added by
    // EnableDrag.
    ASSERT_EQ(item.getComponent<tl::UiGroup>(), nullptr);
    EM::EnableDrag(item, false);
    tl::UiGroup* g = item.getComponent<tl::UiGroup>();
    ASSERT_NE(g, nullptr);
    EXPECT_FLOAT_EQ(g->alpha(), 1.0f);
    EXPECT_FALSE(g->interactable());
    EXPECT_FALSE(g->blocksPointer());
    EXPECT_FLOAT_EQ(tl::effectiveAlpha(item), 1.0f);
    // The pointer no longer finds it.
    EXPECT_EQ(events().raycast(px(0, 0)), nullptr);
    EM::EnableDrag(item, true);
    EXPECT_EQ(item.getComponents<tl::UiGroup>().size(), 1u);  // no second group
    // The same ray missed the item while dragging was off, so this hit proves that the pointer
    // block was lifted again.
    EXPECT_EQ(events().raycast(px(0, 0)), &item);
}

TEST_F(ToolkitObjects, VisibleObjHidesByAlphaAndPointerButKeepsTheObjectActive) {
    tl::SceneObject& item = image("item");
    // The item has no group yet. VisibleObj must add one, since getAlpha throws for an object
    // without a group, as GroupAlphaNeedsAGroup shows.
    EM::VisibleObj(item, false);
    EXPECT_TRUE(item.activeSelf());
    EXPECT_FLOAT_EQ(EM::getAlpha(item), 0.0f);
    EXPECT_FLOAT_EQ(tl::effectiveAlpha(item), 0.0f);
    EXPECT_EQ(events().raycast(px(0, 0)), nullptr);
    EM::VisibleObj(item, true);
    EXPECT_FLOAT_EQ(EM::getAlpha(item), 1.0f);
    EXPECT_TRUE(item.getComponent<tl::UiGroup>()->interactable());
    EXPECT_EQ(events().raycast(px(0, 0)), &item);
}

TEST_F(ToolkitObjects, ArrayAlphaIsTheSumOfTheGroupAlphas) {
    std::vector<EM::ObjRef> patches = {&image("p0"), &image("p1"), &image("p2")};
    // This also gives each patch its group, which the getAlpha and setAlpha calls below work on.
    // Three groups at alpha 1 add up to 3.
    EM::VisibleObj(patches, true);
    EXPECT_FLOAT_EQ(EM::getAlpha(patches), 3.0f);
    EM::setAlpha(patches, 0.0f);
    EXPECT_FLOAT_EQ(EM::getAlpha(patches), 0.0f);
    // Steps past the ends are clamped, which the cleaning activities rely on.
    EM::setAlpha(patches[0], -0.2f);
    EM::setAlpha(patches[1], 1.3f);
    EM::setAlpha(patches[2], 0.25f);
    // The stored alphas are 0, 1 and 0.25, which add up to 1.25. Unclamped they would give -0.2 +
    // 1.3 + 0.25 = 1.35.
    EXPECT_FLOAT_EQ(EM::getAlpha(patches), 1.25f);
    EM::EnableDrag(patches, false);
    for (auto& p : patches) EXPECT_FALSE(p->getComponent<tl::UiGroup>()->blocksPointer());
}

TEST_F(ToolkitObjects, GroupAlphaNeedsAGroup) {
    try {
        // The text compared below holds the path "Canvas/bare" and not just the name, because
        // image() places its objects under the canvas.
        EM::getAlpha(image("bare"));
        FAIL() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "ExtensionMethods.getAlpha: \"Canvas/bare\" has no UiGroup");
    }
}

TEST_F(ToolkitObjects, RenderAlphaIsTheImagesDrawnAlphaAlone) {
    tl::SceneObject& item = image("item");
    // The colour's own alpha is set to a known 1 so that the later check can tell the drawn alpha
    // apart from it.
    item.getComponent<tl::Image>()->color = {1, 1, 1, 1};
    EM::SetRenderAlpha(item, 0.4f);
    EXPECT_FLOAT_EQ(item.getComponent<tl::Image>()->drawnAlpha(), 0.4f);
    EXPECT_FLOAT_EQ(item.getComponent<tl::Image>()->color.a, 1.0f);
    // Unlike VisibleObj and EnableDrag, this operation works on the Image and must not add a group
    // as a side effect.
    EXPECT_EQ(item.getComponent<tl::UiGroup>(), nullptr);
}

TEST_F(ToolkitObjects, ActiveSkipsMissingObjects) {
    tl::SceneObject& a = object("a");
    tl::SceneObject& gone = object("gone");
    // The reference is taken while the object still exists, so after the destruction it points at
    // something that is gone. That is a different case from the never-assigned ObjRef and the
    // nullptr entry tested below.
    EM::ObjRef goneRef = &gone;
    engine.destroy(gone);
    frame();
    EM::Active(goneRef, true);  // no throw
    EM::Active(EM::ObjRef(), true);
    std::vector<EM::ObjRef> some = {&a, goneRef, nullptr};
    // The array mixes a live object with two missing ones; the missing entries must neither throw
    // nor keep the live one from being hidden.
    EM::Active(some, false);
    EXPECT_FALSE(a.activeSelf());
    EM::Active(a, true);
    EXPECT_TRUE(a.activeSelf());
}

// ---- sprites and images ----

struct SpriteSize {
    int w, h;
    // The expected rectangle is the pixel size times ratio / ppu. For 256 x 128 with ppu 200 and
    // ratio 100 that is a factor of 0.5, so 128 x 64.
    float ppu, ratio;
    glm::vec2 rect;
};

TEST_F(ToolkitObjects, SetSpriteSizesTheRectangleToTheSpriteTimesTheRatio) {
    const std::vector<SpriteSize> cases = {
        {256, 128, 100.0f, 100.0f, {256, 128}},  // every caller: a sprite's pixel size
        {256, 128, 200.0f, 100.0f, {128, 64}},   // denser sprite, smaller on screen
        {100, 50, 100.0f, 50.0f, {50, 25}},
    };
    for (const SpriteSize& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " @" + std::to_string(c.ppu));
        // Each case gets a new object, so a size left by the previous case cannot make this one
        // pass.
        tl::SceneObject& o = image("o");
        // Hidden beforehand so that the true flag passed to SetSprite has something to change.
        o.setActive(false);
        const tl::Sprite spr = tktest::makeSprite("s", c.w, c.h, c.ppu);
        // Comparing addresses shows that the call returns the very object it was given, which lets
        // callers chain on it.
        EXPECT_EQ(&EM::SetSprite(o, spr, c.ratio, true), &o);
        EXPECT_EQ(EM::GetSprite(o), spr);
        EXPECT_NEAR(o.getComponent<tl::RectTransform>()->size.x, c.rect.x, 1e-3f);
        EXPECT_NEAR(o.getComponent<tl::RectTransform>()->size.y, c.rect.y, 1e-3f);
        EXPECT_TRUE(o.activeSelf());
    }
}

TEST_F(ToolkitObjects, ChangSpriteKeepsVisibilityAndTheArrayFormSetsEach) {
    tl::SceneObject& hidden = image("hidden");
    hidden.setActive(false);
    // There is no visibility argument here, so a hidden object must be resized and still stay
    // hidden.
    EM::ChangSprite(hidden, tktest::makeSprite("s", 64, 32));
    EXPECT_FALSE(hidden.activeSelf());
    EXPECT_NEAR(hidden.getComponent<tl::RectTransform>()->size.x, 64.0f, 1e-3f);

    std::vector<EM::ObjRef> both = {&image("a"), &image("b")};
    EM::SetSprite(both, tktest::makeSprite("t", 10, 20), 100.0f, false);
    for (auto& o : both) {
        EXPECT_FALSE(o->activeSelf());
        EXPECT_EQ(EM::GetSprite(o).id(), "t");
    }
}

TEST_F(ToolkitObjects, ColourAndFill) {
    tl::SceneObject& o = image("o");
    EM::SetColor(o, {0.5f, 0.25f, 1.0f, 0.75f});
    EXPECT_EQ(o.getComponent<tl::Image>()->color, glm::vec4(0.5f, 0.25f, 1.0f, 0.75f));
    // FillValue and SetFill write the same fill that GetFill reads.
    EM::FillValue(o, 0.3f);
    EXPECT_FLOAT_EQ(EM::GetFill(o), 0.3f);
    // A fill past the end is held at 1, whereas SetRange, tested below, lets values run past its
    // ends.
    EM::SetFill(o, 1.5f);
    EXPECT_FLOAT_EQ(EM::GetFill(o), 1.0f);
}

// ---- animators ----

tl::Animator& addAnimator(tl::SceneObject& o) {
    // Clips and states are filled in by the callback handed to addComponent. Each state has the
    // same name as a clip, and the tests pass that name to Play and isInState.
    return o.addComponent<tl::Animator>([](tl::Animator& a) {
        tl::AnimClip idle;
        idle.name = "Idle";
        idle.length = 1.0f;
        idle.loop = true;
        // Wave is a copy of Idle, so it also lasts one second and loops; its normalized time
        // therefore equals the seconds played.
        tl::AnimClip wave = idle;
        wave.name = "Wave";
        a.clips = {idle, wave};
        tl::AnimState s1;
        s1.name = "Idle";
        tl::AnimState s2;
        s2.name = "Wave";
        a.states = {s1, s2};
    });
}

TEST_F(ToolkitObjects, PlayShowsEnablesAndStartsTheStateFromItsBeginning) {
    tl::SceneObject& girl = object("girl");
    tl::Animator& anim = addAnimator(girl);
    EM::Play(girl, "Wave", true);
    // Thirty frames are half a second at 60 frames a second, so the one-second clip stands near
    // 0.5, safely above the 0.4 checked.
    frames(30);
    EXPECT_GT(anim.normalizedTime(), 0.4f);
    // Both the object and its animator are switched off, so the next Play has to turn both on
    // again. The state is already Wave, so a time of 0 also proves a restart instead of a
    // continuation.
    girl.setActive(false);
    anim.setEnabled(false);
    EM::Play(girl, "Wave", true);
    EXPECT_TRUE(girl.activeSelf());
    EXPECT_TRUE(anim.enabled());
    EXPECT_TRUE(anim.isInState("Wave"));
    EXPECT_NEAR(anim.normalizedTime(), 0.0f, 1e-6f);

    EM::EnableAnimation(girl, false);
    frames(10);
    EXPECT_NEAR(anim.normalizedTime(), 0.0f, 1e-6f);  // frozen
    std::vector<EM::ObjRef> arr = {&girl};
    EM::EnableAnimation(arr, true);
    // Ten frames are about 0.17 of the one-second clip, enough to pass 0.1 once the animator runs
    // again.
    frames(10);
    EXPECT_GT(anim.normalizedTime(), 0.1f);

    EM::Play(girl, "Idle", false);
    EXPECT_FALSE(girl.activeSelf());
}

// ---- children ----

TEST_F(ToolkitObjects, ChildrenOfAGroupFillAnArrayInOrder) {
    tl::SceneObject& group = object("group");
    tl::SceneObject& c0 = object("c0", {}, &group);
    tl::SceneObject& c1 = object("c1", {}, &group);
    tl::SceneObject& c2 = object("c2", {}, &group);
    EXPECT_EQ(EM::Length(group), 3);
    tl::SceneObject& spare = object("spare");

    // Every slot starts with the spare object, so an entry past the three children that gets
    // overwritten or cleared is noticed.
    std::vector<EM::ObjRef> slots(4, &spare);
    EM::getObjectsFromGroup(slots, group);
    EXPECT_EQ(slots, (std::vector<EM::ObjRef>{&c0, &c1, &c2, &spare}));

    std::vector<EM::ObjRef> other(3);
    // The arguments are swapped, but the direction is the same: the children still go from the
    // group into the array.
    EM::getObjectsFromGroup(group, other);
    EXPECT_EQ(other, (std::vector<EM::ObjRef>{&c0, &c1, &c2}));
}

TEST_F(ToolkitObjects, AnArrayShorterThanTheGroupTakesWhatFitsWithOneLine) {
    tl::SceneObject& group = object("group");
    tl::SceneObject& c0 = object("c0", {}, &group);
    // The second child's reference is not kept, because it must not reach the one-entry array.
    object("c1", {}, &group);
    // Capturing starts after the scene is built, so the count below covers the call under test.
    tl::LogCapture log;
    std::vector<EM::ObjRef> slots(1);
    EM::getObjectsFromGroup(slots, group);
    EXPECT_EQ(slots[0], &c0);
    // ASSERT stops the test here if the log is empty; reading the first line after that would be
    // out of range.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0],
              "ExtensionMethods.getObjectsFromGroup: \"group\" has 2 children but the array has 1 entries; "
              "the rest are left out");
}

// ---- random orders ----

bool isPermutationOfRange(const std::vector<int>& v, size_t n) {
    // Sorts a copy of the first n entries, which must then read 0, 1, 2 and so on. {2, 0, 1}
    // passes, while {1, 1, 2} fails at index 0, so duplicates and gaps are both caught. The vector
    // must hold at least n entries.
    std::vector<int> head(v.begin(), v.begin() + static_cast<long>(n));
    std::sort(head.begin(), head.end());
    for (size_t i = 0; i < n; ++i)
        if (head[i] != static_cast<int>(i)) return false;
    return true;
}

TEST_F(ToolkitObjects, GenerateRandArrayFillsAPermutationOfTheFirstMaxNNumbers) {
    for (int seed = 1; seed <= 20; ++seed) {
        engine.random().seed(static_cast<std::uint64_t>(seed));
        // The filler -1 can never be part of a valid order, so an entry that was not written makes
        // the check fail.
        std::vector<int> all(5, -1);
        // A maxN of 0 stands for the whole array, here the numbers 0 to 4.
        EM::GenerateRandArray(all, 0);
        EXPECT_TRUE(isPermutationOfRange(all, 5)) << ::testing::PrintToString(all);

        // The last two values lie past a maxN of 3 and must come through unchanged.
        std::vector<int> part = {-1, -1, -1, 40, 41};
        std::span<int> back = EM::GenerateRandArray(part, 3);
        // The returned span views the caller's own storage and holds no copy, so it is valid only
        // as long as that array is.
        EXPECT_EQ(back.data(), part.data());
        EXPECT_TRUE(isPermutationOfRange(part, 3)) << ::testing::PrintToString(part);
        EXPECT_EQ(part[3], 40);
        EXPECT_EQ(part[4], 41);
    }
    std::vector<int> untouched = {9, 9};
    // A negative maxN writes nothing, in contrast to 0, which fills everything.
    EM::GenerateRandArray(untouched, -2);
    EXPECT_EQ(untouched, (std::vector<int>{9, 9}));
    std::vector<int> empty;
    EM::GenerateRandArray(empty, 0);
    EXPECT_TRUE(empty.empty());
}

TEST_F(ToolkitObjects, GenerateRandArrayClampsAMaxNPastTheArrayWithOneLine) {
    tl::LogCapture log;
    std::vector<int> three(3, -1);
    EM::GenerateRandArray(three, 7);
    EXPECT_TRUE(isPermutationOfRange(three, 3));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0],
              "ExtensionMethods.GenerateRandArray: maxN 7 is more than the 3 entries of the array; using 3");
}

TEST_F(ToolkitObjects, EveryOrderIsEquallyLikely) {
    // The fixed seed makes this statistical check repeatable: the same draws, and so the same
    // counts, come out on each run.
    engine.random().seed(1234);
    std::map<std::vector<int>, int> generated, shuffled;
    const int rounds = 6000;
    for (int i = 0; i < rounds; ++i) {
        std::vector<int> g(3);
        EM::GenerateRandArray(g, 0);
        ++generated[g];
        // The array is rebuilt in each round. Shuffling one array over and over would blend the
        // orders together and could hide a bias in a single shuffle.
        std::vector<int> s = {10, 20, 30};
        EM::ShuffleArray(s);
        ++shuffled[s];
    }
    // Three values have 3! = 6 orders. The loops below visit only the orders that occurred, so one
    // that never came up has to be caught by this count.
    ASSERT_EQ(generated.size(), 6u);
    ASSERT_EQ(shuffled.size(), 6u);
    // 1000 expected each; 5 standard deviations is about 150.
    for (auto& [order, n] : generated) EXPECT_NEAR(n, rounds / 6, 150) << ::testing::PrintToString(order);
    for (auto& [order, n] : shuffled) EXPECT_NEAR(n, rounds / 6, 150) << ::testing::PrintToString(order);
}

TEST_F(ToolkitObjects, ShuffleArrayKeepsTheValuesItWasGiven) {
    std::map<std::vector<int>, int> seen;
    for (int seed = 1; seed <= 60; ++seed) {
        engine.random().seed(static_cast<std::uint64_t>(seed));
        // With two equal values there are only 3! / 2! = 3 distinct orders, and 60 seeds are
        // plenty for all three to turn up.
        std::vector<int> v = {2, 2, 7};
        EM::ShuffleArray(v);
        ++seen[v];
    }
    EXPECT_EQ(seen.size(), 3u);
    for (auto& [order, n] : seen) {
        // Sorted as a copy, because the keys of a map are const.
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{2, 2, 7})) << ::testing::PrintToString(order);
    }
    std::vector<int> empty;
    EXPECT_TRUE(EM::ShuffleArray(empty).empty());
}

TEST_F(ToolkitObjects, ASeededRunDrawsTheSameOrder) {
    engine.random().seed(99);
    std::vector<int> a(8);
    EM::GenerateRandArray(a, 0);
    // The seed is set again because the first call has moved the generator on; without this the
    // second array would be drawn from later numbers.
    engine.random().seed(99);
    std::vector<int> b(8);
    EM::GenerateRandArray(b, 0);
    EXPECT_EQ(a, b);
}

// ---- ranges, flags, names ----

struct RangeCase {
    // A row expects c + (value - a) / (b - a) * (d - c). With 15 on 0 to 10 mapped to 0 to 1, that
    // gives 1.5.
    float value, a, b, c, d, want;
};

TEST(ExtensionMethodsRange, MapsWithoutClamping) {
    // Without a target range the result is the fraction of the way from the first bound to the
    // second: 5 on 0 to 10 is 0.5, and 3 on 2 to 4 is 0.5 as well.
    EXPECT_FLOAT_EQ(EM::SetRange(nullptr, 5, 0, 10), 0.5f);
    EXPECT_FLOAT_EQ(EM::SetRange(nullptr, -5, 0, 10), -0.5f);
    EXPECT_FLOAT_EQ(EM::SetRange(nullptr, 3, 2, 4), 0.5f);
    const std::vector<RangeCase> cases = {
        {15, 0, 10, 0, 1, 1.5f},
        {5, 0, 10, 100, 200, 150},
        {0, 0, 10, 1, 0, 1},  // a falling target range
        {7.5f, 5, 10, -1, 1, 0},
    };
    for (const RangeCase& c : cases)
        EXPECT_FLOAT_EQ(EM::SetRange(nullptr, c.value, c.a, c.b, c.c, c.d), c.want);
}

TEST_F(ToolkitObjects, BoolControlSetsEveryFlag) {
    // A std::vector<bool> hands out proxy objects and not bool references, so it is tested beside
    // std::array to show that the operation accepts both.
    std::vector<bool> flags = {true, false, true};
    EM::BoolControl(flags, false);
    EXPECT_EQ(flags, (std::vector<bool>{false, false, false}));
    std::array<bool, 2> fixed = {false, false};
    EM::BoolControl(fixed, true);
    EXPECT_TRUE(fixed[0] && fixed[1]);
}

TEST_F(ToolkitObjects, CheckLevelsReadsOneFlagPerStoredCharacter) {
    tl::Prefs::of(engine).setString("Menu", "1011");
    std::vector<bool> flags(6, true);
    // The flags past the text's four characters get different values, true and false, so that any
    // write to them would be seen.
    flags[4] = false;
    EXPECT_EQ(&EM::CheckLevels(flags, "Menu"), &flags);
    EXPECT_EQ(flags, (std::vector<bool>{true, false, true, true, false, true}));  // 4 and 5 keep theirs

    // Anything but '0' counts as set.
    tl::Prefs::of(engine).setString("Odd", "0x 9");
    // All flags start false here, so the three true results must have been written by the call.
    std::array<bool, 4> odd = {};
    EM::CheckLevels(odd, "Odd");
    EXPECT_EQ(odd, (std::array<bool, 4>{false, true, true, true}));

    // An absent key (or one holding a number) reads as empty: nothing changes.
    tl::Prefs::of(engine).setInt("Number", 1);
    std::vector<bool> same = {true, false};
    EM::CheckLevels(same, "Absent");
    EM::CheckLevels(same, "Number");
    EXPECT_EQ(same, (std::vector<bool>{true, false}));
}

TEST_F(ToolkitObjects, CheckLevelsWithATextLongerThanTheArraySetsWhatFitsWithOneLine) {
    tl::Prefs::of(engine).setString("Menu", "0110");
    tl::LogCapture log;
    // Only the first two characters, '0' and '1', fit. Both flags start true, so the first one has
    // to be changed.
    std::vector<bool> flags(2, true);
    EM::CheckLevels(flags, "Menu");
    EXPECT_EQ(flags, (std::vector<bool>{false, true}));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(
        log.lines()[0],
        "ExtensionMethods.CheckLevels: the text stored under \"Menu\" has 4 characters but the array has 2 "
        "flags; the rest are left out");
}

TEST_F(ToolkitObjects, NameCheckAcceptsSignedDecimalNames) {
    // One optional sign followed by digits is accepted, with spaces around it allowed. 99999999999
    // is made of digits alone but does not fit a 32-bit int, so it is refused.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"7", true},  {"-12", true},   {"+3", true},           {"007", true},   {" 4 ", true},
        {"", false},  {"Soap", false}, {"4-x", false},         {"1.5", false},  {"12-3", false},
        {"-", false}, {"+-1", false},  {"99999999999", false}, {"0x10", false},
    };
    for (auto& [name, want] : cases) EXPECT_EQ(EM::NameCheck(object(name)), want) << '"' << name << '"';
}

// ---- reward particle ----

TEST_F(ToolkitObjects, PlayRewardParticlePlaysTheEffectWhereTheObjectIs) {
    tl::SceneObject& fx = object("Reward Particle", {0, 0, 0});
    // Play on awake is off, so the effect can only be running later because PlayRewardParticle
    // started it.
    tl::ParticleSystem& ps =
        fx.addComponent<tl::ParticleSystem>([](tl::ParticleSystem& p) { p.playOnAwake = false; });
    ASSERT_FALSE(ps.isPlaying());
    // The effect waits at the origin and is found by its name; the star stands elsewhere, so the
    // call has to move the effect as well as start it.
    EM::PlayRewardParticle(object("star", {2, 3, 0}));
    EXPECT_TRUE(ps.isPlaying());
    expectVec3Near(fx.transform().position(), {2, 3, 0});
}

TEST_F(ToolkitObjects, PlayRewardParticleWithoutTheEffectNamesIt) {
    try {
        EM::PlayRewardParticle(object("star"));
        FAIL() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "ExtensionMethods.PlayRewardParticle: no scene object \"Reward Particle\"");
    }
}

// ---- faults reach the log as one line ----

class UsesMissingImage : public tl::Component {
    TL_COMPONENT(UsesMissingImage);

  public:
    tl::Ref<tl::SceneObject> target;
    // The target has no Image, so SetSprite throws, and the exception leaves update() uncaught.
    void update() override { EM::SetSprite(target, tl::Sprite(), 100.0f, true); }
};
void UsesMissingImage::describe(tl::ClassInfo<UsesMissingImage>&) {}

TEST_F(ToolkitObjects, AMissingComponentInAComponentsHookIsOneErrorLineAndTheFrameGoesOn) {
    tl::SceneObject& plain = object("plain");
    // The target is assigned inside the callback, while the component is being added.
    object("game").addComponent<UsesMissingImage>([&](UsesMissingImage& u) { u.target = &plain; });
    tl::LogCapture log;
    // One frame means one update and so one log line. The exception must not come out of frame(),
    // or the test would end here; the expected text shows the class and hook name put in front of
    // the exception's message.
    frame();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0],
              "error: UsesMissingImage.update: ExtensionMethods.SetSprite: \"plain\" has no Image");
}

}  // namespace
