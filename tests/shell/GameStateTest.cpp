/*
 * Checks the static game state, the helpers that dress and copy scene objects, and the table of
 * preference keys. The sprite and copy tests build small objects under a canvas, call
 * CommonManager and compare the resulting size, position and log lines. The preference tests use
 * an in-memory store, so that a missing key falls back to the table's default and a stored value
 * replaces it. The statics are shared by the whole process, so their launch values are checked in
 * a child process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "shell/GameState.h"
#include "support/UiFixture.h"

namespace {

using uitest::makeSprite;

struct GameState : uitest::UiFixture {};

TEST_F(GameState, SetSpriteSizesTheRectangleBySpriteWorldSizeTimesRatio) {
    struct Case {
        int w, h;
        float ppu, ratio;
        glm::vec2 size;
    };
    const Case cases[] = {
        {200, 150, 100.0f, 100.0f, {200.0f, 150.0f}},  // 2 x 1.5 world units, ratio 100
        {200, 150, 50.0f, 100.0f, {400.0f, 300.0f}},   // fewer pixels per unit: larger in the world
        {200, 150, 100.0f, 1.0f, {2.0f, 1.5f}},
        {64, 64, 100.0f, 0.0f, {0.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        // Each box starts at 10 by 10, a size that no case expects, so a rectangle left untouched
        // fails.
        tl::SceneObject& o = box("item", {0, 0}, {10, 10});
        // The size is pixels divided by pixels per unit, times the ratio. For 200 pixels at 50 per
        // unit and ratio 100 that is 4 units, so 400.
        tl::Sprite spr = makeSprite("s", c.w, c.h, c.ppu);
        EXPECT_EQ(CommonManager::SetSprite(&o, spr, c.ratio), &o);
        EXPECT_EQ(o.getComponent<tl::Image>()->sprite, spr);
        EXPECT_FLOAT_EQ(o.getComponent<tl::RectTransform>()->size.x, c.size.x) << c.w << "/" << c.ppu;
        EXPECT_FLOAT_EQ(o.getComponent<tl::RectTransform>()->size.y, c.size.y) << c.h << "/" << c.ppu;
    }
}

TEST_F(GameState, SetSpriteOnIncompleteObjectsLogsAndGoesOn) {
    tl::LogCapture cap;
    tl::SceneObject& bare = engine.createObject("bare", &canvas->transform());
    // One call logs both missing parts and still returns the object, so the missing Image does not
    // end it early.
    EXPECT_EQ(CommonManager::SetSprite(&bare, makeSprite("s", 10, 10), 100.0f), &bare);
    EXPECT_EQ(cap.count("CommonManager.SetSprite: Canvas/bare has no Image"), 1);
    EXPECT_EQ(cap.count("CommonManager.SetSprite: Canvas/bare has no RectTransform"), 1);

    // An image without a rectangle still gets its sprite.
    tl::SceneObject& img = engine.createObject("img", &canvas->transform());
    img.addComponent<tl::Image>();
    tl::Sprite spr = makeSprite("s", 10, 10);
    CommonManager::SetSprite(&img, spr, 100.0f);
    EXPECT_EQ(img.getComponent<tl::Image>()->sprite, spr);

    // A null object gives null back with one line; there is nothing to size or to set.
    EXPECT_EQ(CommonManager::SetSprite(nullptr, spr, 100.0f), nullptr);
    EXPECT_EQ(cap.count("CommonManager.SetSprite: no object"), 1);
}

TEST_F(GameState, CreateSceneObjectPlacesAShownUnturnedCopyUnderTheParent) {
    // A hidden template, turned and scaled, under a canvas; the parent is a panel that is moved.
    // It never woke, so its scene position is still pending (as with a template from loadResource).
    tl::SceneObject& tmpl = engine.createObject("Lock", &canvas->transform());
    tmpl.setActive(false);
    // The template's place and size differ from what is asked of the copy, so values carried over
    // from it would show in the checks.
    rect(tmpl, {300, 200}, {50, 50});
    tmpl.addComponent<tl::Image>();
    // The turn must be dropped and the scale kept: the copy ends unrotated at 0.8.
    tmpl.transform().setLocalEulerAngles({0, 0, 30});
    tmpl.transform().setLocalScale({0.8f, 0.8f, 1.0f});
    tl::SceneObject& panel = box("Panel", {100, -50}, {400, 400});
    frame();

    tl::Sprite spr = makeSprite("lock", 200, 150);
    // The position is in world space. The panel sits at (100, -50), yet the copy must be found at
    // (1, 2), not at an offset from its parent.
    tl::SceneObject* copy = CommonManager::CreateSceneObject(&tmpl, spr, {1.0f, 2.0f, 0.0f}, &panel, 100.0f);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, &tmpl);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(copy->transform().parent(), &panel.transform());
    // The second pass matters because a position still pending from the template would be applied
    // during the copy's first frame and move it away.
    for (int i = 0; i < 2; ++i) {  // at once, and after the copy's first frame
        glm::vec3 p = copy->transform().position();
        EXPECT_NEAR(p.x, 1.0f, 1e-4f);
        EXPECT_NEAR(p.y, 2.0f, 1e-4f);
        frame();
    }
    glm::quat r = copy->transform().rotation();
    // A quaternion and its negative are the same rotation, so w may be 1 or -1 for an unturned
    // object.
    EXPECT_NEAR(std::abs(r.w), 1.0f, 1e-5f);
    EXPECT_EQ(copy->transform().localScale(), glm::vec3(0.8f, 0.8f, 1.0f));
    EXPECT_EQ(copy->getComponent<tl::Image>()->sprite, spr);
    EXPECT_EQ(copy->getComponent<tl::RectTransform>()->size, glm::vec2(200.0f, 150.0f));
    EXPECT_FALSE(tmpl.activeSelf());  // the template itself stays hidden
}

TEST_F(GameState, CreateSceneObjectWithoutParentIsARootAndWithoutTemplateNothing) {
    tl::SceneObject& tmpl = box("Tmpl", {0, 0}, {10, 10});
    tl::SceneObject* copy =
        CommonManager::CreateSceneObject(&tmpl, makeSprite("s", 10, 10), {3, 1, 0}, nullptr, 100.0f);
    ASSERT_NE(copy, nullptr);
    // A null parent is a valid request and gives a root object, unlike a null template, which
    // gives no copy at all.
    EXPECT_EQ(copy->transform().parent(), nullptr);
    EXPECT_NEAR(copy->transform().position().x, 3.0f, 1e-5f);

    tl::LogCapture cap;
    // The sprite and the canvas are valid here, so the missing template alone accounts for the
    // null result.
    EXPECT_EQ(CommonManager::CreateSceneObject(nullptr, makeSprite("s", 10, 10), {}, canvas, 100.0f),
              nullptr);
    EXPECT_EQ(cap.count("CommonManager.CreateSceneObject: no template object"), 1);
}

TEST(PrefKeyTable, FirstLaunchReadsTheDefaultsAndStoredValuesWin) {
    tl::Prefs prefs;  // in memory, empty: a first launch
    EXPECT_FLOAT_EQ(readPrefFloat(prefs, PrefKeys::BGMVolume), 1.0f);
    EXPECT_FLOAT_EQ(readPrefFloat(prefs, PrefKeys::SoundVolume), 1.0f);
    EXPECT_FLOAT_EQ(readPrefFloat(prefs, PrefKeys::MUSICVOL), 1.0f);
    EXPECT_FLOAT_EQ(readPrefFloat(prefs, PrefKeys::SFXVOL), 1.0f);
    EXPECT_EQ(readPrefInt(prefs, PrefKeys::Vibrate), 1);
    EXPECT_EQ(readPrefInt(prefs, PrefKeys::MiniTutor), 1);
    EXPECT_EQ(readPrefInt(prefs, PrefKeys::SetVolume), 0);
    EXPECT_EQ(readPrefInt(prefs, PrefKeys::ShopCount), 0);
    EXPECT_EQ(readPrefInt(prefs, PrefKeys::FirstLaunched), 0);
    EXPECT_EQ(readPrefInt(prefs, PrefKeys::NotificationEnabled), 1);
    EXPECT_EQ(readPrefString(prefs, PrefKeys::Menu), "");

    // The stored values differ from the defaults read above, so a read that ignored the store
    // would fail.
    prefs.setFloat(PrefKeys::BGMVolume, 0.25f);
    prefs.setInt(PrefKeys::Vibrate, 0);
    prefs.setString(PrefKeys::Menu, "1");
    EXPECT_FLOAT_EQ(readPrefFloat(prefs, PrefKeys::BGMVolume), 0.25f);
    EXPECT_EQ(readPrefInt(prefs, PrefKeys::Vibrate), 0);
    EXPECT_EQ(readPrefString(prefs, PrefKeys::Menu), "1");
}

TEST(PrefKeyTable, KeysAreUniqueTypedAndPatternsAreNotLookedUp) {
    std::set<std::string_view> seen;
    for (const PrefKey& k : kPrefKeys) {
        // The insert reports false in its second part when the key is already there, which is how
        // a duplicate is caught.
        EXPECT_TRUE(seen.insert(k.key).second) << k.key;
        // A flag keeps its default in the same number field as the other types, so the range has
        // to be checked here: 0 or 1.
        if (k.type == PrefType::Flag) {
            EXPECT_TRUE(k.number == 0.0f || k.number == 1.0f) << k.key;
        }
    }
    // The size of the table. Adding or removing a key means changing this count as well.
    EXPECT_EQ(seen.size(), 13u);
    EXPECT_EQ(prefKey("FIRST_LAUNCHED_KEY")->type, PrefType::Flag);
    // The pattern describes a family of keys and is not a key itself, so the lookup returns null
    // for it. Real keys of that family come from DressPart, which joins the name, the number and
    // the suffix: "Dress" and 3 give "Dress3DRESSUP".
    EXPECT_EQ(prefKey(PrefKeys::DressPartPattern), nullptr);
    EXPECT_EQ(PrefKeys::DressPart("Dress", 3), "Dress3DRESSUP");
    EXPECT_EQ(PrefKeys::DressPart("Salon", 12), "Salon12DRESSUP");

    // A key missing from the table (a typo) is said once per read and reads as the type's zero.
    tl::Prefs prefs;
    tl::LogCapture cap;
    // The correct key, Vibrate, defaults to 1, so a 0 here shows that the misspelt one was not
    // matched to it.
    EXPECT_EQ(readPrefInt(prefs, "Vibrat"), 0);
    EXPECT_EQ(cap.count("readPrefInt: \"Vibrat\" is not in the preference key table"), 1);
}

// Statics take their initial values once per process: checked in a fresh copy of the test program,
// since other tests in this one change them.
TEST(SharedStateDeathTest, EveryLaunchStartsInStoryModeWithTheStoryCleared) {
    // This style starts the test program again for the child process. The "fast" style may merely
    // fork, and the child would then inherit statics that earlier tests have changed.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            bool fresh = CommonManager::IsGameMode == "STORY" && !CommonManager::isCleanCompleted &&
                         !CommonManager::isDishMake && CommonManager::kitchenId == 0 &&
                         !CommonManager::IsHallCleanup && TempVars::playGroundValue[0] == 0 &&
                         TempVars::playGroundValue[1] == 0 && TempVars::playgroundCount == 0 &&
                         TempVars::playgroundTemp == 0 && !TempVars::Checkvars && !TempVars::BallHit &&
                         !TempVars::popvar;
            std::exit(fresh ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
