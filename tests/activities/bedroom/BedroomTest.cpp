// The bedroom: the visit (walk-in, two feedings, the squirrel and the garden door), the fruit
// table, the end buttons by mode, the pillow repair (objects opened in turn, four cotton pieces,
// eight stitches), one completion whatever reports it, and short or wrong scene data.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "activities/bedroom/Bedroom.h"
#include "platform/tween/Tween.h"
#include "support/ShellFixture.h"

namespace {

using uitest::makeSprite;

/// The settings panel and an audio manager whose particle clips are "part0" .. "part9"; the
/// settings manager has found the audio manager when the constructor returns.
struct WithSound : shelltest::ShellFixture {
    // Declared ahead of the constructor's work, so lines logged while the sound objects are built
    // are captured as well.
    tl::LogCapture logs;
    AudioManager* audio = nullptr;

    WithSound() {
        audio = &makeAudio();
        // Appends part3 to part9 behind the clips that makeAudio brings, so index 9 is the clip
        // the feeding tests count.
        for (int i = 3; i < 10; ++i)
            audio->particleClips.push_back(shelltest::clip("part" + std::to_string(i)));
        makeSettings();
        advance(0.4f);
    }
    // The point is a world position even when a parent is given, because it is set through the
    // transform after the box is made.
    tl::SceneObject& at(const std::string& name, glm::vec2 world, bool active = true,
                        tl::SceneObject* parent = nullptr) {
        tl::SceneObject& o = box(name, {0, 0}, {100, 100}, parent);
        // Placed now, not when it first wakes (under an inactive parent that may be much later).
        o.getComponent<tl::RectTransform>()->applyScenePosition();
        o.transform().setPosition({world.x, world.y, 0.0f});
        o.setActive(active);
        return o;
    }
    // An object without a UI group gives false too, so a failed check does not tell a missing
    // group from a locked one.
    static bool draggable(tl::SceneObject* o) {
        auto* g = o->getComponent<tl::UiGroup>();
        return g && g->interactable() && g->blocksPointer();
    }
    static glm::vec3 where(tl::SceneObject* o) { return o->transform().position(); }
    // The object must have an Image; an Image without a sprite gives an empty string.
    static std::string sprite(tl::SceneObject* o) {
        const tl::Sprite& s = o->getComponent<tl::Image>()->sprite;
        return s.empty() ? "" : s.id();
    }
    bool logged(const std::string& t) const { return logs.contains(t); }
};

// ================================================================ the visit and the fruit table

/// A bedroom visit built in code (world units): the girl walks (-12, 0) -> (-6, 0), the rabbit
/// (-14, -3) -> (-3, -3); their mouths (food targets) 1 below them; the foods "0" and "1" at (4, 3)
/// and (6, 3) start without drag; the fruit table's fruits "2" and "3" with places at the mouths.
struct Visit : WithSound {
    tl::SceneObject *girl, *rabbit, *table, *runobj, *squirrel, *hand, *more, *opener;
    std::vector<tl::SceneObject*> pos, arrows, mouths, foods, idle, eating, popups, next, fruits;
    BedRoom* b = nullptr;
    int completions = 0;

    Visit() {
        girl = &at("Girl", {-12, 0});
        rabbit = &at("Rabbit", {-14, -3});
        pos = {&at("GirlPos", {-6, 0}), &at("RabbitPos", {-3, -3})};
        // Index 0 is the girl and index 1 the rabbit in idle, eating and arrows alike. The parts
        // are children, so they move along when the character walks.
        for (tl::SceneObject* who : {girl, rabbit}) {
            idle.push_back(&at("Idle", {0, 0}, true, who));
            eating.push_back(&at("Eating", {0, 0}, false, who));
            arrows.push_back(&at("Arrow", {0, 2}, true, who));
        }
        // Entry 2, after the two characters' arrows: the one that tableClick() is expected to
        // hide.
        arrows.push_back(&at("TableArrow", {8, 4}));
        for (int i = 0; i < 2; ++i) {
            // The names matter: the component reads a food's or fruit's number from its object
            // name.
            foods.push_back(&at(std::to_string(i), {4.0f + 2.0f * i, 3.0f}));
            foods.back()->addComponent<tl::UiGroup>([](tl::UiGroup& g) {
                // Locked at first, so that a later draggable() proves that the guide released the
                // food.
                g.setInteractable(false);
                g.setBlocksPointer(false);
            });
        }
        opener = &at("Basket", {8, 3});
        table = &at("Table", {0, 2}, false);
        // The fruits stand at x -1 and 1. Their parent starts inactive, the case for which at()
        // places objects straight away.
        for (int k = 2; k < 4; ++k)
            fruits.push_back(&at(std::to_string(k), {-1.0f + 2.0f * (k - 2), 2.0f}, true, table));
        runobj = &at("FruitDrag", {0, 0}, false);
        squirrel = &at("Squirrel", {5, -4}, false);
        hand = &at("Hand", {0, 0}, false);
        more = &at("More", {0, -4}, false);
        popups = {&at("Popup0", {-6, 3}, false), &at("Popup1", {-6, 3}, false)};
        next = {&at("NextStory", {2, -4}, false), &at("NextLevel", {2, -4}, false)};
    }

    // edit runs last in the setup, so a test can replace any field before the first frame.
    BedRoom& make(const std::function<void(BedRoom&)>& edit = {}) {
        b = &engine.createObject("Game").addComponent<BedRoom>([&](BedRoom& r) {
            r.LevelName = "BedRoom";
            r.girl = girl;
            r.rabbit = rabbit;
            r.table = table;
            r.runobj = runobj;
            r.SqurrielJump = squirrel;
            r.Hand = hand;
            r.MoreBtn = more;
            r.posArr = {pos[0], pos[1]};
            r.Arrows = {arrows[0], arrows[1], arrows[2]};
            // Food targets 1 below each character; the fruits' places are the same mouths.
            for (int k = 0; k < 4; ++k) {
                // Even entries belong to the girl and odd ones to the rabbit, so 0 and 1 serve the
                // foods, 2 and 3 the fruits.
                tl::SceneObject* who = k % 2 == 0 ? girl : rabbit;
                const glm::vec2 below = glm::vec2(where(who)) - glm::vec2(0.0f, 1.0f);
                // A child of the character: the girl's mouth starts at (-12, -1) and is at (-6,
                // -1) after the walk-in.
                r.tempArr.emplace_back(&at("Mouth" + std::to_string(k), below, true, who));
            }
            r.clickableArr = {foods[0], foods[1], opener};
            r.Characters = {idle[0], idle[1]};
            r.CharactersAnim = {eating[0], eating[1]};
            r.Compopup = {popups[0], popups[1]};
            r.NextArr = {next[0], next[1]};
            r.fruitSpr = {makeSprite("strawberry", 128, 128), makeSprite("apple", 140, 120)};
            r.AnimTime = {2.0f, 2.5f};
            if (edit) edit(r);
        });
        b->onComplete.addListener([this] { ++completions; });
        frame();
        return *b;
    }
    // Read at the time of the call, since the mouths move with their characters.
    glm::vec3 mouth(int k) { return where(b->tempArr[static_cast<size_t>(k)].get()); }
    /// Drags obj with the component's operations and lets it go at world (x, y).
    void drop(tl::SceneObject* obj, glm::vec2 to, bool picture = false) {
        // A food is moved itself, a fruit through the picture runobj. The drop is made at z 90
        // while the mouths are at z 0, so the near drops count only if depth is left out of the
        // distance.
        b->beginDrag(obj);
        (picture ? runobj : obj)->transform().setPosition({to.x, to.y, 90.0f});
        b->endDrag(0);
    }
};

/// A visit of its own, for table cases that each need a fresh scene start.
struct OwnVisit : Visit {
    // A gtest fixture is abstract until it has a TestBody; the empty one lets the loops below
    // create a visit as a local object.
    void TestBody() override {}
};

// Plays the whole visit on one clock: the girl arrives by 2 s, the rabbit by 3 s, and each meal
// unlocks what follows it. Most waits stop just before and just after a due time to pin it down.
TEST_F(Visit, WalkInThenTwoFeedingsThenTheSquirrelAndOneCompletionAtTheGardenDoor) {
    make();
    EXPECT_TRUE(popups[0]->activeSelf());
    advance(2.0f);
    EXPECT_NEAR(where(girl).x, -6.0f, 1e-4f);
    EXPECT_FALSE(draggable(foods[0])) << "the first guide waits for the rabbit";
    advance(1.0f);
    EXPECT_NEAR(where(rabbit).x, -3.0f, 1e-4f);
    EXPECT_TRUE(draggable(foods[0]));
    EXPECT_FALSE(draggable(foods[1]));
    EXPECT_TRUE(hand->activeSelf());

    // 1.0 from the girl's mouth goes back; 0.99 feeds her (particle sound 9).
    drop(foods[0], glm::vec2(mouth(0)) + glm::vec2(1.0f, 0.0f));
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_FALSE(arrows[0]->activeSelf());
    EXPECT_EQ(where(foods[0]), glm::vec3(4, 3, 0));
    EXPECT_FALSE(eating[0]->activeSelf());
    drop(foods[0], glm::vec2(mouth(0)) + glm::vec2(0.0f, 0.99f));
    EXPECT_FALSE(foods[0]->activeSelf());
    EXPECT_FALSE(idle[0]->activeSelf());
    EXPECT_TRUE(eating[0]->activeSelf());
    EXPECT_EQ(starts("part9"), 1);
    // The meal is counted when the eating ends, not at the drop.
    EXPECT_EQ(b->val, 0);

    // 1.95 s and then 0.1 s more bracket the 2 s of AnimTime[0].
    advance(1.95f);
    EXPECT_TRUE(eating[0]->activeSelf()) << "she eats for AnimTime[0]";
    advance(0.1f);
    EXPECT_TRUE(idle[0]->activeSelf());
    EXPECT_FALSE(eating[0]->activeSelf());
    EXPECT_EQ(b->val, 1);
    EXPECT_TRUE(draggable(foods[1]));
    EXPECT_TRUE(hand->activeSelf());

    drop(foods[1], glm::vec2(mouth(1)));
    EXPECT_TRUE(eating[1]->activeSelf());
    EXPECT_EQ(starts("part9"), 2);
    // Just past the 2.5 s of AnimTime[1].
    advance(2.55f);
    EXPECT_EQ(b->val, 2);
    EXPECT_TRUE(popups[1]->activeSelf());
    EXPECT_TRUE(squirrel->activeSelf());
    EXPECT_FALSE(draggable(opener)) << "no third guide";
    // The meal ended about 0.05 s ago, so this reaches 1.7 s of the 1.8 s delay; the next 0.2 s
    // passes it.
    advance(1.65f);
    EXPECT_EQ(completions, 0);
    advance(0.2f);
    EXPECT_EQ(completions, 1) << "GardenDoorOpen, 1.8 s after the second meal";
    EXPECT_TRUE(b->completed());
    // A second report by another route must not raise the count.
    b->btnClk();
    EXPECT_EQ(completions, 1) << "the end is reported once";
}

TEST_F(Visit, NoWalkInForAnotherLevelOrWithIsMoveVarOff) {
    struct Case {
        const char* level;
        bool move;
    };
    // "Bedroom" differs from the expected name in one letter's case only, so the comparison has to
    // be exact. The second case has the right name with the move switched off.
    for (const Case& c : {Case{"Bedroom", true}, Case{"BedRoom", false}, Case{"", true}}) {
        SCOPED_TRACE(std::string(c.level) + (c.move ? " moving" : " still"));
        // A fresh visit per case, because the component acts on its settings at the start.
        OwnVisit v;
        v.make([&](BedRoom& r) {
            r.LevelName = c.level;
            r.IsMoveVar = c.move;
        });
        // Longer than the 3 s after which the first guide appears in a normal visit.
        v.advance(3.5f);
        EXPECT_EQ(v.where(v.girl), glm::vec3(-12, 0, 0));
        EXPECT_FALSE(v.popups[0]->activeSelf());
        EXPECT_FALSE(v.hand->activeSelf());
        EXPECT_FALSE(draggable(v.foods[0]));
    }
}

// Fruits work differently from foods: the fruit stays in place and its picture travels. The second
// fruit put in place closes the table and completes the level in the same call, so the test never
// advances the clock.
TEST_F(Visit, TheFruitTableTakesTwoFruitsToTheirPlacesAndCompletesOnce) {
    make([](BedRoom& r) {
        r.LevelName = "FruitTable";
        // The value that val has after both meals of a normal visit.
        r.val = 2;
    });
    b->tableClick();
    EXPECT_FALSE(arrows[2]->activeSelf());
    EXPECT_FALSE(draggable(opener));
    EXPECT_TRUE(table->activeSelf());
    EXPECT_TRUE(draggable(table));

    // The picture that follows the pointer is the fruit's own, at scale 1, from the fruit.
    runobj->transform().setLocalScale({3.0f, 3.0f, 1.0f});
    b->beginDrag(fruits[0]);
    EXPECT_TRUE(runobj->activeSelf());
    EXPECT_EQ(sprite(runobj), "strawberry");
    EXPECT_EQ(runobj->transform().localScale(), glm::vec3(1, 1, 1));
    EXPECT_NEAR(where(runobj).x, where(fruits[0]).x, 1e-5f);
    // 3.0 from its place: the picture goes, the fruit stays ready.
    runobj->transform().setPosition(mouth(2) + glm::vec3(3.0f, 0.0f, 0.0f));
    // The limit for a fruit is 3, against 1 for a food, and a drop at exactly the limit misses.
    b->endDrag(0);
    EXPECT_FALSE(runobj->activeSelf());
    EXPECT_EQ(b->count, 0);
    // No group was added, so the miss has not locked the fruit.
    EXPECT_EQ(fruits[0]->getComponent<tl::UiGroup>(), nullptr);
    // A fruit is not its neighbour's: the apple at the girl's place misses.
    drop(fruits[1], glm::vec2(mouth(2)), true);
    // Nobody walks in at this level, so the two places are (-12, -1) and (-14, -4), about 3.61
    // apart and outside each other's limit of 3.
    EXPECT_EQ(b->count, 0);
    drop(fruits[0], glm::vec2(mouth(2)) + glm::vec2(0.0f, 2.99f), true);
    EXPECT_EQ(b->count, 1);
    EXPECT_FALSE(draggable(fruits[0]));
    EXPECT_FALSE(runobj->activeSelf());
    EXPECT_TRUE(table->activeSelf());
    EXPECT_EQ(completions, 0);
    // The table is at (0, 2) and this fruit was put at (-1, 2).
    EXPECT_EQ(where(fruits[0]), where(table) + glm::vec3(-1, 0, 0)) << "the fruit itself never moved";

    drop(fruits[1], glm::vec2(mouth(3)), true);
    EXPECT_EQ(sprite(runobj), "apple");
    EXPECT_EQ(b->count, 2);
    EXPECT_FALSE(table->activeSelf());
    EXPECT_EQ(completions, 1);
    // The end button after the completed table adds no second report.
    b->btnClk();
    EXPECT_EQ(completions, 1);
}

TEST_F(Visit, LevelSceneShowsMoreAndTheModesNextButton) {
    struct Case {
        const char* mode;
        bool story, level;
    };
    // The lower-case "story" matches neither mode: More still appears, but no next button does.
    for (const Case& c :
         {Case{"STORY", true, false}, Case{"LEVEL", false, true}, Case{"story", false, false}}) {
        SCOPED_TRACE(c.mode);
        OwnVisit v;
        v.make();
        // Set after the scene has started, so LevelScene() must use the mode in force when it is
        // called.
        CommonManager::IsGameMode = c.mode;
        v.b->LevelScene();
        EXPECT_TRUE(v.more->activeSelf());
        EXPECT_EQ(v.next[0]->activeSelf(), c.story);
        EXPECT_EQ(v.next[1]->activeSelf(), c.level);
    }
    // The mode is static and outlives this fixture, so it is put back for later tests. A failed
    // EXPECT does not leave the test early, so this line is still reached.
    CommonManager::IsGameMode = "STORY";
}

// Each list is cut so that its first use past the end comes at a different point. The component
// has to log the gap, skip that one action and carry on to the completion.
TEST_F(Visit, ShortOrWrongSceneDataIsOneLineAndTheVisitGoesOn) {
    make([](BedRoom& r) {
        r.AnimTime = {2.0f};
        r.Characters.resize(1);
        r.fruitSpr.resize(1);
        r.NextArr.clear();
    });
    // Just past the walk-in, so the girl's guide is already out.
    advance(3.05f);
    drop(foods[0], glm::vec2(mouth(0)));
    advance(2.05f);
    EXPECT_EQ(b->val, 1);
    EXPECT_TRUE(logged("BedRoom Game: Characters has no entry 1 (1 entries)")) << "no second guide";
    // Works without the second guide because drop() calls the component directly and does not need
    // the food to be unlocked.
    drop(foods[1], glm::vec2(mouth(1)));
    EXPECT_TRUE(eating[1]->activeSelf());
    EXPECT_TRUE(logged("BedRoom Game: AnimTime has no entry 1 (1 entries)"));
    // Without an eating time one frame is enough, where entry 1 would normally take 2.5 s.
    frame();
    EXPECT_EQ(b->val, 2) << "no eating time: the meal ends at once";
    // The 1.8 s to the garden door still run in full after the shortened meal.
    advance(1.85f);
    EXPECT_EQ(completions, 1);

    // A fruit without a picture, and a name that is no number: refused, one line each.
    b->beginDrag(fruits[1]);
    // The fruit named "3" uses picture 1, as "2" uses picture 0: the pictures start at fruit
    // number 2.
    EXPECT_TRUE(logged("BedRoom Game: fruitSpr has no entry 1 (1 entries)"));
    EXPECT_FALSE(runobj->activeSelf());
    tl::SceneObject& odd = at("Pear", {0, 0});
    b->beginDrag(&odd);
    EXPECT_TRUE(logged("BedRoom Game: \"Pear\" is not a food or fruit number; the drag is refused"));
    // Ending a drag that was refused must do nothing.
    b->endDrag(0);
    b->LevelScene();
    EXPECT_TRUE(logged("BedRoom Game: NextArr has no entry 0 (0 entries)"));
}

// ================================================================ the pillow

/// A pillow repair built in code: the bed pillow and the kit are objects 0 and 1, the opening at
/// (0, 0), the cotton "Cotton" at (5, 0) with its picture "CottonPiece", the needle at (5, -3).
struct Pillow : WithSound {
    // The objects are held as pointers so that tests can compare them with what the component
    // reports as dragged.
    tl::SceneObject *arrow, *panel, *piece, *hole, *pillow, *hand, *cotton, *needle, *bedPillow;
    std::vector<tl::SceneObject*> marks, objs, shown, popups;
    BedRoomManger* m = nullptr;
    std::vector<int> steps;

    Pillow() {
        arrow = &at("Arrow", {0, 0}, false);
        panel = &at("Panel", {0, 0}, false);
        hole = &at("Hole", {0, 0});
        pillow = &at("PillowBig", {0, 0});
        hand = &at("Hand", {0, 0}, false);
        // Five units from the opening, well outside the limit of 2, so a piece is not in place
        // merely by being picked up.
        cotton = &at("Cotton", {5, 0});
        needle = &at("Needle", {5, -3});
        piece = &at("CottonPiece", {0, 0}, false);
        bedPillow = &at("BedPillow", {-4, -4});
        // One mark per object, in the order in which the objects open.
        marks = {&at("Mark0", {-4, -3}), &at("Mark1", {5, 3})};
        objs = {bedPillow, &at("Kit", {5, 2})};
        shown = {&at("PillowView", {0, 0}, false), &at("Tools", {0, 0}, false)};
        popups = {&at("Bubble", {0, 4}, false)};
    }

    // edit runs after the defaults are filled in, so a test can shorten or clear a list before the
    // first frame.
    BedRoomManger& make(const std::function<void(BedRoomManger&)>& edit = {}) {
        m = &engine.createObject("PillowRepair").addComponent<BedRoomManger>([&](BedRoomManger& r) {
            r.Arrow = arrow;
            r.Panel = panel;
            r.Runobj = piece;
            r.pillowhole = hole;
            r.Pillow = pillow;
            r.Hand = hand;
            r.cotton = cotton;
            r.Needle = needle;
            r.BedPillow = bedPillow;
            r.ArrowShowpos = {marks[0], marks[1]};
            r.objs = {objs[0], objs[1]};
            r.popupObj = {shown[0], shown[1]};
            r.Compopup = {popups[0]};
            r.DragSprs = makeSprite("piece", 130, 100);
            r.BedpillowSprs = makeSprite("mended", 300, 180);
            // Twelve pictures of the opening: one for each of the four cotton pieces, then one for
            // each of the eight stitches.
            for (int i = 0; i < 12; ++i)
                r.HoleSprs.push_back(makeSprite("hole" + std::to_string(i), 200, 100));
            // The big pillow changes only with the cotton, so four pictures are enough.
            for (int i = 0; i < 4; ++i)
                r.pillowSprs.push_back(makeSprite("pillow" + std::to_string(i), 600, 200));
            // Event 0 marks the end of the stuffing and event 1 the end of the sewing.
            r.OnCompleteStep.resize(2);
            if (edit) edit(r);
        });
        // Uses the size left by edit, so a shortened list gets fewer listeners. Each adds its
        // index to steps, which records both the order and any repeat.
        for (int i = 0; i < static_cast<int>(m->OnCompleteStep.size()); ++i)
            m->OnCompleteStep[static_cast<size_t>(i)].addListener([this, i] { steps.push_back(i); });
        frame();
        return *m;
    }
    /// Drags obj (the cotton or the needle) and lets it go at world (x, y).
    void drop(tl::SceneObject* obj, glm::vec2 to) {
        m->BeginDrag(obj);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(m->dragged(), nullptr);
        m->dragged()->transform().setPosition({to.x, to.y, 90.0f});
        m->onDrag();  // the pointer (at the window's centre) takes it to (0, 0)...
        m->dragged()->transform().setPosition({to.x, to.y, 90.0f});  // ...and the test puts it back
        // Cotton and needle share the start and the movement of a drag but end through different
        // methods, with different limits.
        if (obj == cotton)
            m->EndDrag();
        else
            m->NeedleEndDrag();
    }
    // Two rounds of arrow and opening, one per object, which leaves ArrowId at 2 and the tools on
    // show.
    void openTools() {
        m->objClk();
        m->BedRoomClk();
        m->objClk();
        m->BedRoomClk();
    }
};

// objClk() points the arrow at the current object and unlocks it; BedRoomClk() opens it, locks it
// again and moves ArrowId on. The test runs both rounds and then one too many.
TEST_F(Pillow, TheObjectsOpenInTurnAndTheToolsBringTheHandGuide) {
    make();
    EXPECT_TRUE(popups[0]->activeSelf());
    m->objClk();
    EXPECT_TRUE(draggable(objs[0]));
    EXPECT_TRUE(arrow->activeSelf());
    EXPECT_EQ(where(arrow), where(marks[0]));
    m->BedRoomClk();
    EXPECT_FALSE(arrow->activeSelf());
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(draggable(objs[0]));
    EXPECT_TRUE(shown[0]->activeSelf());
    EXPECT_FALSE(hand->activeSelf()) << "the first object brings no guide";
    EXPECT_EQ(m->ArrowId, 1);
    m->objClk();
    EXPECT_EQ(where(arrow), where(marks[1]));
    m->BedRoomClk();
    EXPECT_TRUE(shown[1]->activeSelf());
    EXPECT_TRUE(hand->activeSelf()) << "the tools: from the cotton to the opening";
    EXPECT_EQ(m->ArrowId, 2);
    // A third round has no object left: the gap is logged and ArrowId stays at 2.
    m->objClk();
    m->BedRoomClk();
    EXPECT_TRUE(logged("BedRoomManger PillowRepair: objs has no entry 2 (2 entries)"));
    EXPECT_EQ(m->ArrowId, 2);
}

// One counter, cottonId, runs from 0 to 12 through both phases and picks the pictures. The test
// checks a drop just outside and just inside each limit, and that each phase reports its step
// once.
TEST_F(Pillow, FourCottonPiecesThenEightStitchesEachCountedOnThePictures) {
    make();
    openTools();
    // The cotton lends its drag to the cotton picture, which shows from the cotton.
    m->BeginDrag(cotton);
    EXPECT_EQ(m->dragged(), piece);
    EXPECT_TRUE(piece->activeSelf());
    EXPECT_EQ(sprite(piece), "piece");
    EXPECT_EQ(where(piece), where(cotton));
    EXPECT_FALSE(hand->activeSelf());
    piece->transform().setPosition({2.0f, 0.0f, 0.0f});  // 2.0 away: gone, not counted
    m->EndDrag();
    EXPECT_FALSE(piece->activeSelf());
    EXPECT_EQ(m->cottonId, 0);
    // The drop sound belongs to a piece that landed, not to a miss.
    EXPECT_EQ(starts("dropSrc"), 0);

    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("cotton " + std::to_string(i + 1));
        // Just inside the limit of 2; the drop at exactly 2 above did not count.
        drop(cotton, {1.99f, 0.0f});
        EXPECT_EQ(m->cottonId, i + 1);
        // The picture index is the count before this drop, so the first piece shows hole0.
        EXPECT_EQ(sprite(hole), "hole" + std::to_string(i));
        EXPECT_EQ(sprite(pillow), "pillow" + std::to_string(i));
        EXPECT_FALSE(piece->activeSelf());
        EXPECT_EQ(starts("dropSrc"), i + 1);
        // The fourth piece ends the stuffing, so the guide is expected after the first three only.
        if (i < 3) {
            EXPECT_TRUE(steps.empty());
            advance(1.05f);
            EXPECT_TRUE(hand->activeSelf()) << "the next guide a second later";
        }
    }
    // Still a single entry: the step is reported by the fourth piece, at once and without waiting
    // for the shrinking.
    EXPECT_EQ(steps, std::vector<int>{0});
    EXPECT_FALSE(draggable(cotton));
    advance(1.05f);
    EXPECT_EQ(cotton->transform().localScale(), glm::vec3(0, 0, 0)) << "shrunk away in 1 s";
    EXPECT_FALSE(hand->activeSelf()) << "no guide after the fourth";

    // The needle is dragged itself; 3.0 away it goes back unsewn.
    m->BeginDrag(needle);
    EXPECT_EQ(m->dragged(), needle);
    EXPECT_EQ(m->Runobj.get(), piece) << "the cotton picture stays the cotton picture";
    // The needle's limit is 3, wider than the cotton's 2, and exactly 3 is again a miss.
    needle->transform().setPosition({3.0f, 0.0f, 0.0f});
    m->NeedleEndDrag();
    EXPECT_EQ(where(needle), glm::vec3(5, -3, 0));
    EXPECT_EQ(m->cottonId, 4);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE("stitch " + std::to_string(i + 1));
        drop(needle, {0.0f, 2.99f});
        // The stitches carry on the cotton's count, so the first makes 5 and the eighth 12.
        EXPECT_EQ(m->cottonId, 5 + i);
        // The opening's pictures go on from index 4 and end with hole11.
        EXPECT_EQ(sprite(hole), "hole" + std::to_string(4 + i));
        EXPECT_EQ(where(needle), glm::vec3(5, -3, 0));
        // The needle stays free through the seventh stitch and is locked by the eighth.
        EXPECT_EQ(draggable(needle), i < 7);
    }
    EXPECT_EQ(steps, (std::vector<int>{0, 1}));
    // Four pieces and eight stitches; the two misses added no sound.
    EXPECT_EQ(starts("dropSrc"), 12);
    m->BackBedRoomProcess();
    EXPECT_EQ(sprite(bedPillow), "mended");
    EXPECT_TRUE(bedPillow->activeSelf());
}

// The guide is due 1 s after a drop. The next drag starts at 0.5 s, so at 1.2 s the old guide must
// have been cancelled; the new drop then starts its own second.
TEST_F(Pillow, AGuideDueFromAnEarlierDropNeverShowsOverTheNextDrag) {
    make();
    openTools();
    drop(cotton, {0.0f, 0.0f});
    advance(0.5f);
    m->BeginDrag(cotton);  // the next piece, before the guide is due
    advance(0.7f);
    EXPECT_FALSE(hand->activeSelf());
    piece->transform().setPosition({0.0f, 0.0f, 0.0f});
    m->EndDrag();
    advance(1.05f);
    EXPECT_TRUE(hand->activeSelf()) << "one second after this drop";
    // The third piece; its guide is still pending when the fourth lands and must be cancelled by
    // it.
    drop(cotton, {0.0f, 0.0f});
    drop(cotton, {0.0f, 0.0f});  // the fourth, in quick succession
    // Long enough for a guide from either of the last two drops to have appeared.
    advance(1.1f);
    EXPECT_FALSE(hand->activeSelf()) << "the stuffing is over";
}

// Missing pictures and events must not stop the count: the repair still reaches 12 and locks the
// needle, with a log line for each kind of gap.
TEST_F(Pillow, ShortPictureAndStepListsAreOneLineEachAndTheCountGoesOn) {
    make([](BedRoomManger& r) {
        r.HoleSprs.resize(2);
        r.pillowSprs.resize(1);
        r.OnCompleteStep.resize(1);
        r.Runobj = nullptr;
    });
    openTools();
    m->BeginDrag(cotton);
    EXPECT_EQ(m->dragged(), nullptr);
    EXPECT_TRUE(logged("BedRoomManger PillowRepair: Runobj is not set"));
    // With no drag under way, moving and ending must both leave the state alone.
    m->onDrag();
    m->EndDrag();  // nothing to drop
    EXPECT_EQ(m->cottonId, 0);

    // Set while running, so the next drag has to look the field up again.
    m->Runobj = piece;
    for (int i = 0; i < 4; ++i) drop(cotton, {0.0f, 0.0f});
    EXPECT_EQ(m->cottonId, 4);
    EXPECT_TRUE(logged("pillowSprs has no entry 1 (1 entries)"));
    // Two pictures cover the first two pieces, so the third is the first to ask for entry 2.
    EXPECT_TRUE(logged("HoleSprs has no entry 2 (2 entries)"));
    for (int i = 0; i < 8; ++i) drop(needle, {0.0f, 0.0f});
    EXPECT_EQ(m->cottonId, 12);
    // The sewing did finish, but its event has no entry, so it leaves a log line in place of a
    // second step.
    EXPECT_EQ(steps, std::vector<int>{0});
    EXPECT_TRUE(logged("OnCompleteStep has no entry 1 (1 entries)"));
    EXPECT_FALSE(draggable(needle));
}

}  // namespace
