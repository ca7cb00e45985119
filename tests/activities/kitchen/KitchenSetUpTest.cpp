// The kitchen room: what each visit shows by the four flags, the arrow on the next cooking task
// (kept within its list, shown on every clean visit before the juice), the girl's meal of the two
// dishes and the end buttons by mode, and short or wrong scene data.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "activities/kitchen/KitchenSetUp.h"
#include "shell/GameState.h"
#include "support/ActivityFixture.h"

namespace {

using activitytest::ActivityFixture;

/// The room in world units: the task spots at (-2, -1) (salad) and (1, -1) (juice), the dishes "0"
/// and "1" at (-2, 0) and (1, 0), the girl walking from (9, -2) to (6, -2), her eating animations.
struct KitchenRoom : ActivityFixture {
    // The constructor fills these pointers and make() hands the same objects to the component, so
    // a test can check on them directly what the room has shown, hidden or moved.
    tl::SceneObject *arrow, *hand, *cleaning, *girl, *eyes, *task, *done;
    std::array<tl::SceneObject*, 2> spots{}, dishes{}, walk{}, eating{}, next{};
    std::array<tl::SceneObject*, 3> dust{};
    // Null until make() runs. Each make() points it at a new component, and it dangles once that
    // component's object is destroyed.
    KitchenSetUp* room = nullptr;
    int completions = 0;

    KitchenRoom() : ActivityFixture(true) {
        arrow = &at("Arrow", {0, 4}, false);
        hand = &at("Hand", {0, 0}, false);
        cleaning = &at("Cleaning", {0, 0});
        for (int i = 0; i < 3; ++i) dust[i] = &at("Dust" + std::to_string(i), {-6.0f + i, 3.0f});
        spots = {&at("SaladSpot", {-2, -1}), &at("JuiceSpot", {1, -1})};
        for (auto* s : spots)
            s->addComponent<tl::UiGroup>([](tl::UiGroup& g) {
                // Both spots start locked, so a spot found draggable later was unlocked by the
                // room.
                g.setInteractable(false);
                g.setBlocksPointer(false);
            });
        girl = &at("Girl", {9, -2});
        eyes = &at("Eyes", {9, -1}, true, girl);
        walk = {&at("GirlFrom", {9, -2}), &at("GirlTo", {6, -2})};
        // Both eating animations stand at (6, -2), where the walk ends, so switching her own
        // picture off and an animation on changes the picture in place.
        eating = {&at("EatSalad", {6, -2}, false), &at("EatJuice", {6, -2}, false)};
        dishes = {&at("0", {-2, 0}), &at("1", {1, 0})};
        for (auto* d : dishes)
            d->addComponent<tl::UiGroup>([](tl::UiGroup& g) { g.setBlocksPointer(false); });
        task = &at("Task", {0, 4}, false);
        done = &at("Done", {0, 0}, false);
        next = {&at("Next", {2, -4}, false), &at("NextLevel", {2, -4}, false)};
    }

    /// Adds the component (its start runs in the next frame) with every field set.
    KitchenSetUp& make() {
        tl::SceneObject& game = engine.createObject("Game");
        // make() returns before the component has started, which leaves a test room to cut the
        // lists short before the first frame reads them.
        room = &game.addComponent<KitchenSetUp>([&](KitchenSetUp& k) {
            k.Arrow = arrow;
            k.Hand = hand;
            k.CleaningManger = cleaning;
            k.Girl = girl;
            k.EyeBlink = eyes;
            k.pos = {spots[0], spots[1]};
            k.CleanupDust = {dust[0], dust[1], dust[2]};
            k.Dishs = {dishes[0], dishes[1]};
            k.Movepos = {walk[0], walk[1]};
            k.FoodAnim = {eating[0], eating[1]};
            k.popup = {task, done};
            k.NextArr = {next[0], next[1]};
            // Indexed by dish, like Dishs and FoodAnim: the salad is eaten for 2.5 s and the juice
            // for 2 s.
            k.AnimTime = {2.5f, 2.0f};
        });
        room->onComplete.addListener([this] { ++completions; });
        return *room;
    }
    // The flags are static and outlive a room, so all three are set on each visit, and before the
    // frame in which the room starts and reads them.
    void visit(bool clean, int id, bool juice) {
        CommonManager::isCleanCompleted = clean;
        CommonManager::kitchenId = id;
        CommonManager::isDishMake = juice;
        make();
        frame();
    }
    /// The drag of dish n let go at world (x, y).
    void feed(int n, glm::vec2 w) {
        // The dish is placed by hand between the two calls and onDrag is left out, so the
        // pointer's position has no part in the result.
        room->BeginDrag(dishes[n]);
        place(dishes[n], w);
        room->EndDrag();
    }
    // Asks for the Image's enabled flag and not for the object's active state, because the picture
    // is switched off separately while she eats.
    bool girlPictureOn() const { return girl->getComponent<tl::Image>()->enabled(); }
};

TEST_F(KitchenRoom, EachVisitShowsWhatTheFlagsAskFor) {
    struct Case {
        const char* what;
        bool clean;
        int id;
        bool juice;
        int arrowAt;  // the spot the arrow marks, -1 none
        bool dirt, girlComes;
        // Part of a log line that must appear exactly once during the visit.
        const char* line;
    };
    // The count is held within the two spots: 2 marks spot 1 and -3 marks spot 0, each with a line
    // logged. In the last row the count alone would mark spot 1, but the finished juice overrides
    // it.
    const Case cases[] = {
        {"first visit: the room is dirty", false, 0, false, -1, true, false, "1111"},
        {"clean, before the salad (a return to the room)", true, 0, false, 0, false, false, "222222"},
        {"clean, the salad made", true, 1, false, 1, false, false, "222222"},
        {"clean, the count past the two tasks", true, 2, false, 1, false, false, "outside pos"},
        {"a negative count", true, -3, false, 0, false, false, "outside pos"},
        {"the juice made: no arrow, the girl comes", true, 1, true, -1, false, true, "222222"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The scene objects and the log are shared by all the cases, so what an earlier visit left
        // behind is cleared first.
        logs.clear();
        arrow->setActive(false);
        for (auto* s : spots) s->getComponent<tl::UiGroup>()->setInteractable(false);
        for (auto* d : dust) d->setActive(!c.dirt);  // the opposite of what the visit should show
        cleaning->setActive(true);
        task->setActive(false);
        visit(c.clean, c.id, c.juice);
        EXPECT_EQ(arrow->activeSelf(), c.arrowAt >= 0);
        // With arrowAt at -1 no index matches, so this also proves that both spots stay locked.
        for (int i = 0; i < 2; ++i) EXPECT_EQ(draggable(spots[i]), i == c.arrowAt) << "spot " << i;
        if (c.arrowAt >= 0) {
            EXPECT_EQ(where(arrow), where(spots[c.arrowAt]));
        }
        for (auto* d : dust) EXPECT_EQ(d->activeSelf(), c.dirt);
        EXPECT_EQ(cleaning->activeSelf(), !c.clean);
        EXPECT_EQ(task->activeSelf(), c.dirt) << "popup 0 asks for the cleaning";
        // The girl and the dishes are not reset between cases. The first visit must hide them, and
        // the last must bring them back.
        EXPECT_EQ(girl->activeSelf(), c.girlComes);
        for (auto* d : dishes) EXPECT_EQ(d->activeSelf(), c.girlComes);
        EXPECT_EQ(logs.count(c.line), 1);
        // The old room goes before the next visit makes its own, and the frame lets the removal
        // take effect.
        engine.destroy(room->object());
        frame();
    }
}

TEST_F(KitchenRoom, TheEndOfTheCleaningMarksTheSaladAndTheFinishedJuiceMarksNothing) {
    visit(false, 0, false);
    EXPECT_FALSE(arrow->activeSelf());
    CommonManager::isCleanCompleted = true;  // as the cleaning's end sets it, just before
    room->ArrowShow();
    EXPECT_TRUE(arrow->activeSelf());
    EXPECT_EQ(where(arrow), where(spots[0]));
    EXPECT_TRUE(draggable(spots[0]));
    EXPECT_FALSE(draggable(spots[1]));

    // Hidden by hand, so that an arrow shown by the next call would be noticed.
    arrow->setActive(false);
    CommonManager::isDishMake = true;
    room->ArrowShow();
    EXPECT_FALSE(arrow->activeSelf());
}

TEST_F(KitchenRoom, TheGirlWalksInMirroredThenEatsTheSaladWithACrunchAndTheJuiceWithTheEatingSound) {
    visit(true, 1, true);
    // The negative x scale alone mirrors her; the size is the same on all three axes.
    EXPECT_EQ(girl->transform().localScale(), glm::vec3(-0.7852786f, 0.7852786f, 0.7852786f));
    EXPECT_FALSE(draggable(dishes[0])) << "not while she walks";
    advance(1.0f);
    // She walks 3 units in about 2 s, so after 1 s she is near 9 - 1.5 = 7.5. The tolerance covers
    // the frame already run by visit().
    EXPECT_NEAR(where(girl).x, 7.5f, 0.05f);
    advance(1.05f);
    EXPECT_NEAR(where(girl).x, 6.0f, 1e-4f);
    EXPECT_TRUE(draggable(dishes[0]));
    EXPECT_FALSE(draggable(dishes[1]));
    EXPECT_TRUE(hand->activeSelf());

    // A dish let go 2 away from her goes back; nothing else changes.
    feed(0, {4.0f, -2.0f});
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_TRUE(dishes[0]->activeSelf());
    EXPECT_NEAR(where(dishes[0]).x, -2.0f, 1e-5f);
    EXPECT_TRUE(girlPictureOn());
    EXPECT_TRUE(played("particleSrc1").empty());

    // She stands at x = 6, so this drop is 1.9 away and counts, while the one at exactly 2 did
    // not: the limit itself is a miss.
    feed(0, {4.1f, -2.0f});
    EXPECT_FALSE(dishes[0]->activeSelf());
    EXPECT_NEAR(where(dishes[0]).x, -2.0f, 1e-5f) << "the eaten dish is put back where it came from";
    EXPECT_FALSE(girlPictureOn());
    EXPECT_FALSE(eyes->activeSelf());
    EXPECT_TRUE(eating[0]->activeSelf());
    EXPECT_EQ(played("particleSrc1"), std::vector<std::string>{"part8"});
    // 2.45 s and then 2.55 s lie on either side of the salad's 2.5 s.
    advance(2.45f);
    EXPECT_TRUE(eating[0]->activeSelf());
    advance(0.1f);
    EXPECT_FALSE(eating[0]->activeSelf());
    EXPECT_TRUE(girlPictureOn());
    EXPECT_TRUE(eyes->activeSelf());
    EXPECT_GE(stops("particleSrc1"), 1);
    EXPECT_TRUE(draggable(dishes[1]));
    EXPECT_TRUE(hand->activeSelf());
    // The salad alone does not finish the meal; the flag is set once the juice has been eaten too.
    EXPECT_FALSE(CommonManager::IsHallCleanup);

    feed(1, {6.0f, -1.0f});
    EXPECT_EQ(played("particleSrc1"), (std::vector<std::string>{"part8", "part9"}));
    EXPECT_TRUE(eating[1]->activeSelf());
    advance(2.05f);
    EXPECT_TRUE(CommonManager::IsHallCleanup);
    EXPECT_TRUE(done->activeSelf());
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(next[0]->activeSelf()) << "the buttons are the scene's LevelScene binding";
}

TEST_F(KitchenRoom, TheEndButtonFollowsTheMode) {
    visit(true, 1, false);
    // The mode is compared with its case: "story" in small letters shows neither button.
    for (const auto& [mode, story, level] :
         {std::tuple{"STORY", true, false}, std::tuple{"LEVEL", false, true},
          std::tuple{"story", false, false}}) {
        SCOPED_TRACE(mode);
        // Both buttons are hidden again, or the one shown for the previous mode would still be
        // there.
        next[0]->setActive(false);
        next[1]->setActive(false);
        CommonManager::IsGameMode = mode;
        room->LevelScene();
        EXPECT_EQ(next[0]->activeSelf(), story);
        EXPECT_EQ(next[1]->activeSelf(), level);
    }
}

TEST_F(KitchenRoom, ShortOrWrongSceneDataIsOneLineAndTheMealStillEnds) {
    // visit() is not used here, because it would run the starting frame before the lists could be
    // shortened.
    CommonManager::isCleanCompleted = CommonManager::isDishMake = true;
    make();
    room->Movepos.resize(1);
    room->AnimTime.resize(1);
    room->pos.clear();
    frame();
    arrow->setActive(false);
    EXPECT_EQ(logs.count("KitchenSetUp Game: Movepos has no entry 1 (1 entries)"), 1);
    EXPECT_TRUE(draggable(dishes[0])) << "without her walk she is fed where she stands";
    EXPECT_NEAR(where(girl).x, 9.0f, 1e-5f);

    // A dish not named by its number is refused whole.
    dishes[0]->setName("salad");
    room->BeginDrag(dishes[0]);
    EXPECT_EQ(logs.count("KitchenSetUp Game: dish \"salad\" is not named by its number; the drag is refused"),
              1);
    // Dropped right on the girl, where an accepted drag would be eaten, so the dish staying
    // visible proves that the refusal lasts through onDrag and EndDrag.
    place(dishes[0], {9, -2});
    room->onDrag();
    room->EndDrag();
    EXPECT_TRUE(dishes[0]->activeSelf());
    dishes[0]->setName("0");

    feed(0, {9, -2});
    // Entry 0 of AnimTime survived the cut, so the salad still takes its 2.5 s.
    advance(2.55f);
    feed(1, {9, -2});
    EXPECT_EQ(logs.count("KitchenSetUp Game: AnimTime has no entry 1 (1 entries)"), 1);
    // One frame is enough, since the juice has no eating time to wait for.
    frame();
    EXPECT_TRUE(CommonManager::IsHallCleanup) << "a missing eating time ends the eating at once";
    EXPECT_EQ(completions, 1);

    // A room with no task spots marks nothing.
    CommonManager::isDishMake = false;
    room->ArrowShow();
    EXPECT_EQ(logs.count("KitchenSetUp Game: pos has no entries; no cooking task is marked"), 1);
    EXPECT_FALSE(arrow->activeSelf());
}

}  // namespace
