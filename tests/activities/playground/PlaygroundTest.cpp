// The playground: the hub's eating turns, rides and play objects, the ball game and its end; the
// see-saw's seating; the slider of a ride; the idle head-shake; re-entering the hub at each
// stage; short scene data.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "activities/playground/Playground.h"
#include "platform/anim/Animator.h"
#include "platform/fx/ParticleSystem.h"
#include "support/ShellFixture.h"
#include "toolkit/ExtensionMethods.h"

namespace {

using Init = std::function<void(playground&)>;

/// Clip ids of the eating sounds and of the ride's whoosh, as the fixture's audio manager names
/// its lists ("part<n>", "clip<n>").
const char* kEat = "part9";
// Foods 2 and 4 are expected to play this clip, while foods 0 and 1 play kEat and food 3 plays
// kCheer.
const char* kCrunch = "part8";
const char* kCheer = "part10";
const char* kWhoosh = "clip2";

/// AnimSec of the fixture: eating 0 to 4, the final play, the ball game.
const std::vector<float> kAnimSec = {1.0f, 1.0f, 1.0f, 3.6f, 1.0f, 2.0f, 1.5f};

/// A playground scene built in code, in world units. Hub layout:
///   girl (-6, 0), her mouth (-6, -0.5); teddy (-3, -1), its mouth (-3, -1.2)
///   foods i at (2 i, -4); play places (0, 3) and (-2, 3); the ball's spot (1, -2)
///   ride buttons and their locks at (3, 0) and (6, 0); toys at (8, -2) and (8, 0)
/// The settings manager plays through an audio manager with particle clips part0..part14 and
/// clips clip0..clip7.
struct Playground : shelltest::ShellFixture {
    // Constructed before the constructor body runs, so lines logged while the audio and settings
    // managers are being built are captured too.
    tl::LogCapture logs;
    AudioManager* audio = nullptr;
    // Null until addGame runs. Tests that rebuild the hub check this pointer to skip destroying a
    // game that does not exist yet, and both it and pg must be renewed together because pg is a
    // component of that object.
    tl::SceneObject* game = nullptr;
    playground* pg = nullptr;

    // Raw pointers to objects created in the engine, filled by hub() apart from dragLayer and
    // hand, which the constructor makes. They stay null in the ride scenes, so ride tests must not
    // touch them.
    tl::SceneObject *girl{}, *eye{}, *teddy{}, *teddyHead{}, *jump{}, *doorArrow{}, *hello{}, *hand{},
        *dragLayer{}, *ballSpot{};
    tl::ParticleSystem* bubbles = nullptr;
    // Pairs indexed by ride (arrows, games), by play object (places, inPlace), or by mode for the
    // closing buttons in next, where 0 belongs to STORY and 1 to LEVEL.
    std::array<tl::SceneObject*, 2> arrows{}, games{}, places{}, inPlace{}, next{};
    std::array<tl::SceneObject*, 3> comments{};
    std::array<tl::SceneObject*, 5> foods{}, wishes{};
    std::array<tl::SceneObject*, 7> objs{}, anims{};
    // Indexed by the number handed to endDrag: 0 to 4 are the mouths for the foods, 5 and 6 the
    // places of the two play objects, 7 the ball's spot for the girl.
    std::array<tl::SceneObject*, 8> targets{};
    int scenesCompleted = 0;
    int ridesCompleted = 0;

    Playground() {
        audio = &makeAudio();
        // Both lists are emptied before filling so that a clip's index equals the number in its
        // name. With an entry left at the front, "part9" would sit at index 10 and the sound
        // checks would look for the wrong clip.
        audio->particleClips.clear();
        audio->clips.clear();
        for (int i = 0; i < 15; ++i)
            audio->particleClips.push_back(shelltest::clip("part" + std::to_string(i)));
        for (int i = 0; i < 8; ++i) audio->clips.push_back(shelltest::clip("clip" + std::to_string(i)));
        makeSettings().audioMngr = audio;
        // The drag layer and the hand are made here, ahead of the scene, because addGame hands
        // both pointers to the component for the hub and for the rides alike.
        dragLayer = &at("DragLayer", {0, 0});
        hand = &at("Hand", {0, 0}, false);
    }

    // ---- building ----

    /// An image object at a world position.
    tl::SceneObject& at(const std::string& name, glm::vec2 world, bool active = true,
                        tl::SceneObject* parent = nullptr) {
        // The parent is attached at creation and the world position set afterwards, so the given
        // coordinates hold whatever the parent's own position is. The eyes, a child of the girl at
        // (-6, 0), therefore end at (-6, 0.2) and not at twice her offset.
        tl::SceneObject& o = box(name, {0, 0}, {100, 100}, parent);
        o.transform().setPosition({world.x, world.y, 0.0f});
        o.setActive(active);
        return o;
    }
    tl::SceneObject& lockedAt(const std::string& name, glm::vec2 world) {
        tl::SceneObject& o = at(name, world);
        // Both flags start off, so draggable() is false until the component unlocks the object.
        // That is what lets a test tell an offered item from one that is merely visible.
        tl::UiGroup& g = o.addComponent<tl::UiGroup>();
        g.setInteractable(false);
        g.setBlocksPointer(false);
        return o;
    }
    template <size_t N>
    static std::vector<tl::Ref<tl::SceneObject>> refs(const std::array<tl::SceneObject*, N>& objects) {
        // The list gets the array's length, and an entry not yet assigned becomes a null
        // reference. The arrays must therefore be filled before addGame is called.
        return {objects.begin(), objects.end()};
    }
    void addGame(const std::string& level, const Init& fill) {
        game = &engine.createObject("Game");
        // The initialiser sets the shared fields first and calls `fill` last, so a scene can
        // override them. Everything has to be set in here, since the component reads its lists
        // when it wakes and starts.
        pg = &game->addComponent<playground>([&](playground& p) {
            p.levelName = level;
            p.outerparent = dragLayer;
            p.Hand = hand;
            fill(p);
        });
        // Listeners are added before the first frame, so a completion raised as early as start is
        // counted. The counters are never set back, which means a second addGame in the same test
        // goes on from the old totals.
        pg->OnComplete.addListener([this] { ++ridesCompleted; });
        pg->OnCompleteScene.addListener([this] { ++scenesCompleted; });
        frame();  // start
    }

    /// The hub; `tweak` changes the fields before the component wakes.
    void hub(const Init& tweak = {}) {
        // The girl starts locked because she becomes draggable only for the ball game, once
        // BallHit has been called.
        girl = &lockedAt("Girl", {-6, 0});
        eye = &at("Eyes", {-6, 0.2f}, true, girl);
        teddy = &at("Teddy", {-3, -1});
        // The shaking and jumping pictures occupy the teddy's own position and start hidden, since
        // they take turns with the teddy itself: tests check that one of them replaces it and
        // never joins it.
        teddyHead = &at("TeddyShake", {-3, -1}, false);
        jump = &at("TeddyJump", {-3, -1}, false);
        // The door arrow and the greeting start visible on purpose, so that finding them hidden
        // after the first frame shows that start has hidden them.
        doorArrow = &at("DoorArrow", {8, -3});
        hello = &at("Hello", {-3, 4});
        ballSpot = &at("BallSpot", {1, -2});
        // With no rate, no looping and no play on awake, particles can come only from bursts the
        // component asks for. The 5 s lifetime keeps the burst at 2 s alive when the second is
        // counted at about 3.5 s, so the counts add up to 50.
        bubbles = &at("Bubbles", {-5.6f, -0.6f}).addComponent<tl::ParticleSystem>([](tl::ParticleSystem& s) {
            s.playOnAwake = false;
            s.looping = false;
            s.rateOverTime = 0.0f;
            s.lifetime = {5.0f, 5.0f};
            s.seed = 3;
        });
        for (int i = 0; i < 2; ++i) {
            const std::string n = std::to_string(i);
            arrows[i] = &at("Arrow" + n, {3.0f + 3 * i, 2}, false);
            games[i] = &lockedAt("Ride" + n, {3.0f + 3 * i, 0});
            places[i] = &at("Place" + n, {-2.0f * i, 3});
            inPlace[i] = &at("InPlace" + n, {-2.0f * i, 3}, false);
            next[i] = &at("Next" + n, {0, -4}, false);
        }
        // Indices matter here: 0 and 1 are the locks of the rides, 2 to 4 are scenery, and 5 and 6
        // are the play objects. The first five are hidden once the rides open, while the last two
        // wait, locked, for their turn.
        objs = {&at("LockSeeSaw", {3, 0}),   &at("LockSwing", {6, 0}), &at("Blanket", {4, -4}),
                &at("Basket", {-8, -3}),     &at("Plates", {-5, -3}),  &lockedAt("Kite", {8, -2}),
                &lockedAt("Balloon", {8, 0})};
        for (int i = 0; i < 5; ++i) {
            const std::string n = std::to_string(i);
            foods[i] = &lockedAt("Food" + n, {2.0f * i, -4});
            wishes[i] = &at("Wish" + n, {-4, 3}, false);
            // Foods 1 and 4 belong to the teddy, the other three to the girl. The tests repeat
            // this split wherever they expect one eater to be hidden or Ispopupvisible to be set.
            targets[i] = &at("Mouth" + n, (i == 1 || i == 4) ? glm::vec2(-3, -1.2f) : glm::vec2(-6, -0.5f));
        }
        // The play places and the ball's spot continue the numbering after the five mouths, so one
        // index serves both the guide's destination and the check at the end of a drag.
        targets[5] = places[0];
        targets[6] = places[1];
        targets[7] = ballSpot;
        // Entries 0 to 4 are the eating animations by food, 5 is the final play and 6 the ball
        // game, in step with kAnimSec, which gives the seconds for the same index.
        for (int i = 0; i < 7; ++i) anims[i] = &at("Anim" + std::to_string(i), {0, 0}, false);
        for (int i = 0; i < 3; ++i) comments[i] = &at("Comment" + std::to_string(i), {-3, 4}, false);
        addGame("PlayGround", [&](playground& p) {
            p.Girl = girl;
            p.Eye = eye;
            p.Teddy = teddy;
            p.TeddyHeadAnim = teddyHead;
            p.JumAnim = jump;
            p.DoorArrow = doorArrow;
            p.popUp = hello;
            p.Bubbles = bubbles;
            p.Arrows = refs(arrows);
            p.GAME = refs(games);
            p.seasaw = refs(places);
            p.playArr = refs(inPlace);
            p.obj = refs(objs);
            p.EatingArr = refs(foods);
            p.popupitem = refs(wishes);
            p.Handpos = refs(targets);
            p.AnimArr = refs(anims);
            p.commantspopup = refs(comments);
            p.NextArr = refs(next);
            p.AnimSec = kAnimSec;
            // Runs after the lists are filled, so a test can shorten or null any of them. Earlier,
            // the assignments above would undo the change.
            if (tweak) tweak(p);
        });
    }

    // See-saw objects.
    tl::SceneObject *tool{}, *emptySeeSaw{}, *slideTool{}, *plank{}, *sliderObj{}, *bar{}, *frameObj{},
        *finalImg{};
    // Index 0 is the teddy and 1 the girl, the same numbers that endDrag receives for them.
    std::array<tl::SceneObject*, 2> players{};
    // Entries 0 and 1 are the pictures of the seated players, 2 and 3 the empty seats. The guide
    // for the girl ends at entry 4, slightly above her seat, while the teddy's guide ends at entry
    // 0.
    std::array<tl::SceneObject*, 5> seats{};
    tl::Slider* slider = nullptr;

    /// The ride parts every ride scene has: the animated ride, its slider named by the ride's
    /// index, the progress bar, the picture of the end.
    void rideParts(int ride) {
        plank = &at("Plank", {0, -1.3f});
        plank->addComponent<tl::Animator>([](tl::Animator& a) {
            // The clip is one second long and its state has the same name, "Anim", which is the
            // state the slider test expects to be scrubbed.
            tl::AnimClip c;
            c.name = "Anim";
            c.length = 1.0f;
            a.clips.push_back(c);
            tl::AnimState s;
            s.name = "Anim";
            a.states.push_back(s);
        });
        // The object's name is data: swingcntrl takes the ride's number from it, so "1" marks the
        // swing as done in TempVars::playGroundValue. Any other kind of name is reported and
        // leaves `val` as it was.
        sliderObj = &box(std::to_string(ride), {0, -440}, {800, 140});
        // The slider begins halfway, away from both ends, so its starting value cannot be taken
        // for an arrival.
        slider = &sliderObj->addComponent<tl::Slider>([](tl::Slider& s) { s.value = 0.5f; });
        frameObj = &at("Progress", {0, 4}, false);
        bar = &at("Fill", {-3.5f, 4}, true, frameObj);
        // The fill starts with no width and grows along x by 0.1 for each arrival at an end,
        // reaching full width at the tenth.
        bar->transform().setLocalScale({0, 1, 1});
        finalImg = &at("Final", {0, 0}, false);
    }
    void seeSaw() {
        rideParts(0);
        // The tool and the slider's picture start visible so that the test can see start hide
        // them. They return when both players are seated.
        tool = &at("Tool", {0, -0.4f});
        emptySeeSaw = &at("Empty", {0, -0.4f});
        slideTool = &at("SlideTool", {0, -4.4f});
        players = {&at("Teddy", {-7, -3}), &at("Girl", {7, -3})};
        seats = {&at("TeddySeated", {-2.5f, -0.7f}), &at("GirlSeated", {2.5f, -0.5f}),
                 &at("SeatL", {-2.5f, -0.7f}), &at("SeatR", {2.5f, -0.5f}), &at("HandEnd", {2.5f, -0.2f})};
        addGame("Sea-Saw", [&](playground& p) {
            p.anim = plank;
            p.prograssBar = frameObj;
            p.Bar = bar;
            p.Tool = tool;
            p.seaSaw = emptySeeSaw;
            p.SlideTool = slideTool;
            p.Girl = players[1];
            p.Slider = sliderObj;
            p.FinalImg = finalImg;
            p.seasaw = refs(seats);
            p.Players = refs(players);
        });
    }
    void swing() {
        rideParts(1);
        addGame("Swing", [&](playground& p) {
            p.anim = plank;
            p.prograssBar = frameObj;
            p.Bar = bar;
            p.Slider = sliderObj;
            p.FinalImg = finalImg;
        });
    }

    // ---- driving ----

    void seconds(float s) { advance(s); }
    glm::vec3 where(tl::SceneObject* o) { return o->transform().position(); }
    bool draggable(tl::SceneObject* o) {
        // An object without a UiGroup counts as not draggable, and one flag alone is not enough
        // either, since a drag needs the object both to react and to receive the pointer.
        auto* g = o->getComponent<tl::UiGroup>();
        return g && g->interactable() && g->blocksPointer();
    }
    /// A drag handled by the component that ends at world (x, y).
    void drop(tl::SceneObject* o, glm::vec2 to, int t) {
        // begindrag has to come first because a miss returns the object to where the drag began.
        // The object is let go at depth 90 while the targets lie at 0, so a landing is possible
        // only if depth is left out of the distance.
        pg->begindrag(o);
        pg->ondrag();
        o->transform().setPosition({to.x, to.y, 90.0f});
        pg->endDrag(t);
    }
    /// The food of the current turn dropped at its eater's mouth.
    int feedNext() {
        // `temp` is the current turn and FoodArr maps it to a food. at() throws once the turns are
        // over, so a call too many fails the test at once. The offset of (0.2, 0.2) puts the food
        // about 0.28 from the mouth, well within the limit of 3.
        const int food = pg->FoodArr.at(static_cast<size_t>(pg->temp));
        drop(foods[food], glm::vec2(where(targets[food])) + glm::vec2(0.2f, 0.2f), food);
        return food;
    }
    /// The five turns of a first visit, each after its guide, each waited out.
    void eatAll() {
        seconds(1.05f);
        for (int turn = 0; turn < 5; ++turn) {
            const int food = feedNext();
            seconds(kAnimSec[food] + 0.55f);
        }
    }
    /// The slider moved to a value by the player (the slider raises its change, bound to swingcntrl).
    void slide(float v) {
        // The value is set silently and the handler called by hand, so one call to slide gives
        // exactly one change. A notifying setter could reach the handler a second time and double
        // the arrivals and sounds.
        slider->setValueWithoutNotify(v);
        pg->swingcntrl(slider);
    }
    /// Both rides done, back at a new hub.
    void bothRidesDone() {
        // Must run before hub(), because the hub picks its stage from these values when it starts.
        // The count of 1 means the meals are done, 4 is the last eating turn, and the pair marks
        // both rides as finished.
        TempVars::playgroundCount = 1;
        TempVars::playgroundTemp = 4;
        TempVars::Checkvars = true;
        TempVars::popvar = true;
        TempVars::playGroundValue = {1, 1};
    }
    /// The hand has just begun a guide from `from` to `to` lasting `secs`: it starts there and
    /// is halfway at half the time (within a few frames of its motion).
    void expectGuide(tl::SceneObject* from, tl::SceneObject* to, float secs) {
        ASSERT_TRUE(hand->activeSelf());
        const glm::vec2 a(where(from)), b(where(to));
        // The slack is four frames of the hand's motion. From food 0 at (0, -4) to the girl's
        // mouth at (-6, -0.5) the way is about 6.95, so in 1.5 s the hand may be off by 6.95 x
        // 0.0667 / 1.5, or about 0.31.
        const float slack = glm::length(b - a) * (4.0f / 60.0f) / secs;
        EXPECT_LE(glm::length(glm::vec2(where(hand)) - a), slack) << "the guide starts at its object";
        // Time moves on by half the guide here, so a caller that goes on to check timing has to
        // count it.
        seconds(secs / 2);
        EXPECT_LE(glm::length(glm::vec2(where(hand)) - (a + b) / 2.0f), slack) << "halfway to its target";
    }
    /// Frames until the hand shows (at most 5 s).
    void untilHand() {
        for (int i = 0; i < 300 && !hand->activeSelf(); ++i) frame();
    }
    // Counts reports about missing or short scene data, recognised by the prefix with its space.
    // The space keeps ordinary progress lines such as "playgroundTemp---->4" out of the count.
    int dataLines() {
        int n = 0;
        for (const auto& l : logs.lines())
            if (l.rfind("playground ", 0) == 0) ++n;
        return n;
    }
};

// ---- scene start ----

TEST_F(Playground, TheHubStartsItsFirstVisitWithAWishAndAHandGuideAfterOneSecond) {
    hub();
    // A copy is sorted, since the component still needs its own order for the turns that follow.
    std::vector<int> order = pg->FoodArr;
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4})) << "a random order of the five foods";
    EXPECT_FALSE(doorArrow->activeSelf());
    EXPECT_FALSE(hello->activeSelf());
    EXPECT_FALSE(hand->activeSelf());

    untilHand();
    const int first = pg->FoodArr[0];
    EXPECT_TRUE(logs.contains("temp---------->0"));
    EXPECT_TRUE(wishes[first]->activeSelf());
    EXPECT_TRUE(draggable(foods[first]));
    for (int i = 0; i < 5; ++i)
        if (i != first) {
            EXPECT_FALSE(draggable(foods[i])) << "only the wished food can be taken";
        }
    expectGuide(foods[first], targets[first], 1.5f);
    // Ispopupvisible is true at the guide when the teddy is the eater, so the expected value
    // depends on the order drawn.
    EXPECT_EQ(pg->Ispopupvisible, first == 1 || first == 4);
    EXPECT_EQ(dataLines(), 0);
}

TEST_F(Playground, EachFirstVisitDrawsTheFoodsInANewOrder) {
    std::vector<std::vector<int>> orders;
    for (int visit = 0; visit < 6; ++visit) {
        if (game) engine.destroy(*game);
        frame();
        // The count is static and would otherwise carry over from visit to visit. Zero makes the
        // hub draw its foods as on a first visit.
        TempVars::playgroundCount = 0;
        game = &engine.createObject("Game");
        // Built without addGame, because drawing the order needs nothing but the number of foods.
        // Five null references are enough, and the frame below runs start.
        pg = &game->addComponent<playground>([](playground& p) {
            p.levelName = "PlayGround";
            p.EatingArr.resize(5);
        });
        frame();
        orders.push_back(pg->FoodArr);
    }
    std::sort(orders.begin(), orders.end());
    // One repeat is allowed, only six identical orders fail. If the 120 orders are equally likely,
    // that happens by chance about once in 120 to the fifth power, or 25 billion runs.
    EXPECT_GT(std::unique(orders.begin(), orders.end()) - orders.begin(), 1);
}

TEST_F(Playground, TheSeeSawStartsWithItsPlayersBesideAndTheHandAtTheFirstSeat) {
    seeSaw();
    EXPECT_FALSE(tool->activeSelf());
    EXPECT_FALSE(slideTool->activeSelf());
    for (auto* s : seats) EXPECT_FALSE(s->activeSelf());
    // The guide is checked straight after the start frame: unlike the hub, the see-saw does not
    // wait a second before showing the hand.
    expectGuide(players[0], seats[0], 1.0f);
}

TEST_F(Playground, ARideSceneWaitsForItsSlider) {
    swing();
    seconds(5.0f);
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_FALSE(frameObj->activeSelf());
    // No timed call may be pending, so nothing can happen later either until the slider moves.
    EXPECT_FALSE(game->getComponent<playground>()->isInvoking());
    EXPECT_TRUE(logs.lines().empty());
}

// ---- eating ----

TEST_F(Playground, FiveMealsGoToTheirEatersWithTheirSoundsThenTheRidesOpen) {
    hub([](playground& p) { p.TeddyHeadAnim = nullptr; });  // no head-shakes: the teddy is seen as it eats
    seconds(1.05f);
    // Remembers the sounds of past turns, because starts() gives a running total. Foods 0 and 1
    // share kEat, so whichever comes second must bring its total to 2, not 1.
    std::vector<std::string> sounds;
    for (int turn = 0; turn < 5; ++turn) {
        SCOPED_TRACE(turn);
        const int food = feedNext();
        const bool byTeddy = food == 1 || food == 4;
        EXPECT_FALSE(foods[food]->activeSelf());
        EXPECT_FALSE(wishes[food]->activeSelf());
        EXPECT_TRUE(anims[food]->activeSelf());
        // The eater's own picture is hidden while its eating animation stands in for it, and the
        // other one stays visible.
        EXPECT_EQ(teddy->activeSelf(), !byTeddy);
        EXPECT_EQ(girl->activeSelf(), byTeddy);
        EXPECT_EQ(foods[food]->transform().parent(), &dragLayer->transform()) << "stays under outerparent";
        const char* want = food <= 1 ? kEat : food == 3 ? kCheer : kCrunch;
        EXPECT_EQ(starts(want), 1 + static_cast<int>(std::count(sounds.begin(), sounds.end(), want)));
        sounds.push_back(want);
        seconds(kAnimSec[food] + 0.55f);
        EXPECT_FALSE(anims[food]->activeSelf());
        EXPECT_TRUE(girl->activeSelf());
        EXPECT_TRUE(teddy->activeSelf());
    }
    // Five meals have four steps from one turn to the next, since the fifth meal leads on to the
    // rides instead.
    EXPECT_EQ(logs.count("1111"), 4);
    EXPECT_TRUE(logs.contains("playgroundTemp---->4"));
    EXPECT_EQ(TempVars::playgroundCount, 1);
    EXPECT_EQ(TempVars::playgroundTemp, 4);
    EXPECT_TRUE(TempVars::Checkvars);
    EXPECT_TRUE(TempVars::popvar);
    EXPECT_TRUE(comments[0]->activeSelf());
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(arrows[i]->activeSelf());
        EXPECT_TRUE(draggable(games[i]));
    }
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(objs[i]->activeSelf()) << "obj " << i;
    EXPECT_TRUE(objs[5]->activeSelf() && objs[6]->activeSelf()) << "the play objects wait";
    EXPECT_FALSE(comments[1]->activeSelf());
    EXPECT_EQ(dataLines(), 0);
}

TEST_F(Playground, AFoodLandsCloserThanThreeAndOtherwiseGoesBackWhereItsDragBegan) {
    hub();
    seconds(1.05f);
    const int food = pg->FoodArr[0];
    const glm::vec3 home = where(foods[food]);
    const glm::vec3 mouth = where(targets[food]);
    // The limit is strict: a food let go exactly 3.0 away is a miss, while 2.99 lands. Both misses
    // move along x alone, so the distance is the number in the list.
    for (float d : {3.2f, 3.0f}) {
        drop(foods[food], {mouth.x + d, mouth.y}, food);
        EXPECT_TRUE(foods[food]->activeSelf()) << d;
        EXPECT_EQ(where(foods[food]), home) << d;
        EXPECT_FALSE(anims[food]->activeSelf());
    }
    drop(foods[food], {mouth.x + 2.99f, mouth.y}, food);
    EXPECT_FALSE(foods[food]->activeSelf());
    EXPECT_TRUE(anims[food]->activeSelf());
}

TEST_F(Playground, TheBubbleDrinkMakesTheTeddyJumpTwiceThenSitAgain) {
    // Food 3 first: a hub whose order starts with it.
    hub();
    // Replaced after the hub has drawn its random order but before the first guide reads it a
    // second later.
    pg->FoodArr = {3, 0, 1, 2, 4};
    seconds(1.05f);
    EXPECT_TRUE(pg->IsSittingRabbit) << "the girl's drink keeps the teddy from shaking its head";
    EXPECT_FALSE(pg->Ispopupvisible);
    feedNext();
    EXPECT_TRUE(pg->Ispopupvisible);
    EXPECT_FALSE(girl->activeSelf());
    EXPECT_TRUE(teddy->activeSelf());
    // Times count from the drop: the first jump is seen at 2.02 s with 25 bubbles, the second
    // burst has come by 3.52 s, and at 3.72 s the 3.6 s of the drink are over.
    seconds(2.02f);
    EXPECT_FALSE(teddy->activeSelf());
    EXPECT_TRUE(jump->activeSelf());
    EXPECT_EQ(bubbles->particleCount(), 25);
    EXPECT_TRUE(pg->isBubble);
    seconds(1.5f);
    EXPECT_EQ(bubbles->particleCount(), 50);
    EXPECT_TRUE(teddy->activeSelf());
    EXPECT_FALSE(jump->activeSelf());
    seconds(0.2f);
    EXPECT_FALSE(anims[3]->activeSelf()) << "the drink's 3.6 s are over";
    EXPECT_FALSE(pg->IsSittingRabbit);
}

// ---- the idle head-shake ----

TEST_F(Playground, AnIdleTeddyShakesItsHeadWithOneShakePendingAtATime) {
    hub();
    pg->cancelInvoke("HandShow");  // no wishes: the teddy stays idle throughout
    std::vector<double> starts, ends;
    bool shaking = false;
    // Thirty seconds guarantee five shakes even with the longest waits: 4 s idle and 1.4 s of
    // shaking put the starts at 4, 9.4, 14.8, 20.2 and 25.6 s.
    const double until = engine.time().time + 30.0;
    while (engine.time().time < until) {
        frame();
        // Records a time only when the picture changes, so starts and ends alternate and ends[i]
        // closes the shake that began at starts[i].
        if (teddyHead->activeSelf() != shaking) {
            shaking = !shaking;
            (shaking ? starts : ends).push_back(engine.time().time);
            EXPECT_NE(teddy->activeSelf(), shaking) << "one teddy on screen";
        }
    }
    ASSERT_GE(starts.size(), 5u);
    // The last shake may still be running when the time is up, so there may be one end fewer than
    // starts. The loop below stops one short for the same reason.
    ASSERT_GE(ends.size(), starts.size() - 1);
    for (size_t i = 0; i + 1 < starts.size(); ++i) {
        EXPECT_NEAR(ends[i] - starts[i], 1.4, 0.02);
        const double idle = starts[i + 1] - ends[i];
        EXPECT_GT(idle, 1.95) << "shake " << i << ": a fresh wait of 2 to 4 s follows each shake";
        EXPECT_LT(idle, 4.05);
    }
}

TEST_F(Playground, ATeddyTakenOverDuringItsShakeIsNotShownTwice) {
    // The teddy's meal is stretched from 1 s to 3 s so that it is still eating when the 1.4 s
    // shake would have ended.
    hub([](playground& p) { p.AnimSec[1] = 3.0f; });
    pg->FoodArr = {1, 0, 2, 3, 4};
    pg->cancelInvoke("HandShow");
    while (!teddyHead->activeSelf()) frame();
    // The teddy's wish comes while it shakes, and it eats at once.
    pg->call("HandShow");
    // Asking for the teddy's wish breaks off the shake at once: the sitting picture comes back, so
    // the meal starts from a single visible teddy.
    EXPECT_TRUE(teddy->activeSelf());
    EXPECT_FALSE(teddyHead->activeSelf());
    feedNext();
    EXPECT_FALSE(teddy->activeSelf());
    seconds(1.45f);  // the shake's end is due meanwhile
    EXPECT_FALSE(teddy->activeSelf()) << "the eating teddy stays the only teddy";
    EXPECT_TRUE(anims[1]->activeSelf());
    EXPECT_TRUE(pg->IsSittingRabbit);
}

TEST_F(Playground, WithoutAHeadShakePictureTheTeddyNeverVanishes) {
    hub([](playground& p) { p.TeddyHeadAnim = nullptr; });
    pg->cancelInvoke("HandShow");
    // Ten seconds cover at least two shakes that would have been due, even with the longest wait
    // of 4 s before each.
    for (int i = 0; i < 600; ++i) {
        frame();
        ASSERT_TRUE(teddy->activeSelf()) << "frame " << i;
    }
}

// ---- rides ----

TEST_F(Playground, RideButtonsAreCountedFromOneAndMeetTheRideIndices) {
    hub();
    arrows[0]->setActive(true);
    arrows[1]->setActive(true);
    struct Case {
        int button;
        int ride;  // -1: no ride
    };
    // Button 1 maps to ride 0 and button 2 to ride 1. Button 0 would give index -1 and button 3
    // index 2, both outside the two rides, so each is reported in one line and changes nothing.
    const Case cases[] = {{1, 0}, {2, 1}, {0, -1}, {3, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        arrows[0]->setActive(true);
        arrows[1]->setActive(true);
        // A value no ride uses, so that an untouched `val` can be told from one set to 0 or 1.
        pg->val = 9;
        logs.clear();
        pg->levelLoad(c.button);
        if (c.ride < 0) {
            EXPECT_EQ(pg->val, 9);
            EXPECT_TRUE(arrows[0]->activeSelf() && arrows[1]->activeSelf());
            EXPECT_EQ(dataLines(), 1);
        } else {
            EXPECT_EQ(pg->val, c.ride);
            EXPECT_FALSE(arrows[c.ride]->activeSelf());
            EXPECT_TRUE(arrows[1 - c.ride]->activeSelf());
            EXPECT_EQ(dataLines(), 0);
        }
    }
}

TEST_F(Playground, BackFromOneRideOnlyTheOtherIsOffered) {
    TempVars::playgroundCount = 1;
    TempVars::playgroundTemp = 4;
    TempVars::Checkvars = true;
    // Ride 0 is done and ride 1 is not, so the lock and arrow of ride 0 stay hidden and its button
    // stays locked, while ride 1 is offered.
    TempVars::playGroundValue = {1, 0};
    hub();
    EXPECT_FALSE(objs[0]->activeSelf());
    EXPECT_FALSE(arrows[0]->activeSelf());
    EXPECT_FALSE(draggable(games[0]));
    EXPECT_TRUE(arrows[1]->activeSelf());
    EXPECT_TRUE(draggable(games[1]));
    seconds(2.0f);
    EXPECT_FALSE(comments[1]->activeSelf());
    EXPECT_FALSE(hand->activeSelf());
    // The counter moves on to the play objects only when both rides are done, so it stays at the
    // last eating turn here.
    EXPECT_EQ(TempVars::playgroundTemp, 4);
}

TEST_F(Playground, TheSliderScrubsTheRideAndTenArrivalsAtItsEndsFinishIt) {
    swing();
    tl::Animator* animator = plank->getComponent<tl::Animator>();
    slide(0.3f);
    EXPECT_TRUE(frameObj->activeSelf());
    // The animator's own speed is 0, so the pose stays exactly where the slider put it: 0.3 on the
    // slider is 0.3 of the clip.
    EXPECT_FLOAT_EQ(animator->speed, 0.0f);
    EXPECT_TRUE(animator->isInState("Anim"));
    EXPECT_NEAR(animator->normalizedTime(), 0.3f, 1e-4f);
    EXPECT_EQ(starts(kWhoosh), 1);
    EXPECT_FLOAT_EQ(pg->count, 0.0f) << "a move short of an end fills nothing";
    // Just short of the end does not count. An arrival needs the end value itself, so 0.999 leaves
    // the progress at 0.
    slide(0.999f);
    EXPECT_FLOAT_EQ(pg->count, 0.0f);
    for (int arrival = 1; arrival <= 9; ++arrival) {
        // Odd arrivals go to the right end and even ones to the left, with a move back to the
        // middle after each, which must add nothing to the progress.
        slide(arrival % 2 ? 1.0f : 0.0f);
        slide(0.5f);
        EXPECT_NEAR(pg->count, 0.1f * arrival, 1e-5f);
        EXPECT_NEAR(bar->transform().localScale().x, 0.1f * arrival, 1e-5f);
    }
    EXPECT_EQ(ridesCompleted, 0);
    EXPECT_TRUE(sliderObj->activeSelf());
    slide(1.0f);
    EXPECT_EQ(ridesCompleted, 1);
    EXPECT_EQ(TempVars::playGroundValue[1], 1);
    EXPECT_EQ(TempVars::playGroundValue[0], 0);
    // The progress goes back to 0 once the tenth arrival has brought it to 1.
    EXPECT_FLOAT_EQ(pg->count, 0.0f);
    EXPECT_FALSE(frameObj->activeSelf());
    EXPECT_FALSE(sliderObj->activeSelf());
    EXPECT_FALSE(plank->activeSelf());
    EXPECT_TRUE(finalImg->activeSelf());
    // Every move plays the whoosh, not just arrivals: two moves at first, nine arrivals with nine
    // returns, and the last one make 2 + 18 + 1 = 21.
    EXPECT_EQ(starts(kWhoosh), 21);
}

TEST_F(Playground, ASliderNotNamedByItsRideIsReportedOnceAndMarksNoRide) {
    swing();
    sliderObj->setName("swing");
    // With no number in the slider's name, `val` remains the ride to mark. Five lies outside the
    // two rides, so the end has nothing to mark and reports that once.
    pg->val = 5;
    // Ten direct jumps between the ends, starting on the right, are ten arrivals and finish the
    // ride without any stop in the middle.
    for (int i = 0; i < 10; ++i) slide(i % 2 ? 0.0f : 1.0f);
    EXPECT_EQ(logs.count("is not named by its ride's number"), 1);
    EXPECT_EQ(logs.count("no ride 5 to mark done"), 1);
    EXPECT_EQ(TempVars::playGroundValue, (std::array<int, 2>{0, 0}));
    EXPECT_EQ(ridesCompleted, 1) << "the ride itself still ends";
}

// ---- the see-saw's seats ----

TEST_F(Playground, PlayersDroppedOnTheSeeSawSitAndBothSeatedShowTheSlider) {
    seeSaw();
    tl::SceneObject* box = &at("Box", {-7, -4});
    players[0]->transform().setParent(&box->transform(), true);
    // A second child makes the sibling order visible: a player simply appended on its return would
    // come back at index 1 instead of 0.
    engine.createObject("Other", &box->transform());
    players[0]->transform().setSiblingIndex(0);

    // A miss: back under its old parent, at its old place among its siblings.
    drop(players[0], {3.0f, -0.4f}, 0);
    EXPECT_EQ(players[0]->transform().parent(), &box->transform());
    EXPECT_EQ(players[0]->transform().siblingIndex(), 0);
    EXPECT_EQ(where(players[0]), glm::vec3(-7, -3, 0));
    EXPECT_TRUE(emptySeeSaw->activeSelf());

    drop(players[0], {-2.5f, -0.7f}, 0);
    EXPECT_FALSE(players[0]->activeSelf());
    EXPECT_FALSE(emptySeeSaw->activeSelf());
    EXPECT_TRUE(seats[0]->activeSelf());
    EXPECT_EQ(pg->temp, 1);
    // `val` holds the index of the player just seated, while `temp` counts the seated players.
    EXPECT_EQ(pg->val, 0);
    // One sound after two drops: the miss before it was silent.
    EXPECT_EQ(starts("dropSrc"), 1);

    pg->HandShowStep();
    expectGuide(players[1], seats[4], 1.0f);

    drop(players[1], {2.5f, -0.5f}, 1);
    EXPECT_FALSE(hand->activeSelf()) << "a drag hides the hand";
    EXPECT_EQ(pg->temp, 2);
    EXPECT_TRUE(tool->activeSelf());
    EXPECT_TRUE(slideTool->activeSelf());
    // With both players on, the complete see-saw replaces the separate pictures of seats and
    // seated players.
    for (auto* s : seats) EXPECT_FALSE(s->activeSelf());
}

// ---- play objects ----

TEST_F(Playground, BothRidesDoneOfferTheTwoPlayObjectsThenTheFinalPlayAndTheBallInvitation) {
    bothRidesDone();
    hub();
    EXPECT_TRUE(comments[1]->activeSelf());
    // The counter has moved from the last eating turn, 4, to the first play object, 5, which is
    // also that object's index in obj and in Handpos.
    EXPECT_EQ(TempVars::playgroundTemp, 5);
    EXPECT_TRUE(logs.contains("TempVars------->5"));
    EXPECT_FALSE(arrows[0]->activeSelf() || arrows[1]->activeSelf());
    seconds(1.05f);
    EXPECT_TRUE(logs.contains("else----->5"));
    EXPECT_TRUE(draggable(objs[5]));
    // The play objects are unlocked one after the other, so the second must wait until the first
    // is in place.
    EXPECT_FALSE(draggable(objs[6]));
    EXPECT_TRUE(hand->activeSelf());

    // Let go about 0.36 from the place at (0, 3), which is close enough. The empty place is then
    // swapped for the picture of the object lying in it.
    drop(objs[5], {0.3f, 3.2f}, 5);
    EXPECT_FALSE(objs[5]->activeSelf());
    EXPECT_FALSE(places[0]->activeSelf());
    EXPECT_TRUE(inPlace[0]->activeSelf());
    EXPECT_EQ(TempVars::playgroundTemp, 6);
    seconds(0.55f);
    EXPECT_TRUE(logs.contains("else----->6"));
    EXPECT_TRUE(logs.contains("DummyCount2"));
    EXPECT_TRUE(draggable(objs[6]));

    drop(objs[6], {-2.2f, 3.0f}, 6);
    // Placing the second object ends this stage. The count of 2 is what a later visit reads to
    // offer the ball game.
    EXPECT_EQ(TempVars::playgroundCount, 2);
    EXPECT_FALSE(inPlace[0]->activeSelf() || inPlace[1]->activeSelf());
    EXPECT_FALSE(places[1]->activeSelf());
    EXPECT_FALSE(teddy->activeSelf());
    EXPECT_FALSE(eye->activeSelf());
    EXPECT_TRUE(anims[5]->activeSelf());
    EXPECT_EQ(starts("dropSrc"), 3);
    // The final play lasts kAnimSec[5], 2 s. SetSounds is checked halfway, at 1.02 s, and the end
    // of the animation at 2.02 s.
    seconds(1.02f);
    EXPECT_EQ(starts("btnClickSrc"), 1) << "SetSounds";
    seconds(1.0f);
    EXPECT_FALSE(anims[5]->activeSelf());
    EXPECT_TRUE(teddy->activeSelf());
    EXPECT_TRUE(comments[2]->activeSelf());
    EXPECT_TRUE(logs.contains("popUp"));
    EXPECT_EQ(dataLines(), 0);
}

TEST_F(Playground, ReEnteringAfterTheFirstPlayObjectResumesAtTheSecond) {
    bothRidesDone();
    TempVars::playgroundTemp = 6;  // the first play object was placed, then the child left
    hub();
    EXPECT_EQ(TempVars::playgroundTemp, 6) << "the counter stays within the play objects";
    EXPECT_FALSE(objs[5]->activeSelf());
    EXPECT_FALSE(places[0]->activeSelf());
    // The placed object is rebuilt from the counter alone: its picture is shown although no drop
    // happened in this hub.
    EXPECT_TRUE(inPlace[0]->activeSelf());
    untilHand();
    EXPECT_TRUE(draggable(objs[6]));
    expectGuide(objs[6], targets[6], 1.0f);  // to its place, not to the ball's spot
    drop(objs[6], {-2.2f, 3.0f}, 6);
    EXPECT_EQ(TempVars::playgroundCount, 2);
    EXPECT_TRUE(anims[5]->activeSelf());
    EXPECT_EQ(dataLines(), 0);
}

TEST_F(Playground, ReEnteringBeforeTheFirstPlayObjectOffersItAgain) {
    bothRidesDone();
    TempVars::playgroundTemp = 5;
    hub();
    // The counter steps up only when it arrives as 4. Left at 5 it stays at 5, so the first object
    // is offered again and not skipped.
    EXPECT_EQ(TempVars::playgroundTemp, 5);
    seconds(1.05f);
    EXPECT_TRUE(draggable(objs[5]));
    drop(objs[5], {0.3f, 3.2f}, 5);
    EXPECT_EQ(TempVars::playgroundTemp, 6);
}

// ---- the ball game and the end ----

TEST_F(Playground, TheBallGameEndsTheHubWithTheButtonOfTheMode) {
    struct Case {
        const char* mode;
        bool story, level;
    };
    // The mode is compared letter by letter, capitals included, so "story" selects neither button.
    const Case cases[] = {{"STORY", true, false}, {"LEVEL", false, true}, {"story", false, false}};
    hub();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The hub is shared by the three cases, so a button shown by an earlier one has to be
        // hidden first.
        for (auto* n : next) n->setActive(false);
        CommonManager::IsGameMode = c.mode;
        pg->LevelScene();
        EXPECT_EQ(next[0]->activeSelf(), c.story);
        EXPECT_EQ(next[1]->activeSelf(), c.level);
    }
}

TEST_F(Playground, DraggingTheGirlToTheBallPlaysTheGameAndRaisesTheEnd) {
    bothRidesDone();
    // Overrides the 1 set by bothRidesDone: a count of 2 means the play objects are placed and the
    // ball game is next.
    TempVars::playgroundCount = 2;
    hub();
    seconds(1.05f);
    EXPECT_TRUE(comments[2]->activeSelf()) << "the ball game is offered";
    EXPECT_FALSE(draggable(girl));
    pg->BallHit();
    EXPECT_TRUE(TempVars::BallHit);
    EXPECT_TRUE(draggable(girl));
    EXPECT_TRUE(hand->activeSelf());
    drop(girl, {4.5f, -2.0f}, 7);  // 3.5 from the ball: a miss
    EXPECT_TRUE(girl->activeSelf());
    EXPECT_EQ(where(girl), glm::vec3(-6, 0, 0));
    // About 1.12 from the ball's spot at (1, -2), so this drop lands where the one before, at 3.5,
    // did not.
    drop(girl, {2.0f, -2.5f}, 7);
    EXPECT_TRUE(logs.contains("else drag"));
    EXPECT_FALSE(girl->activeSelf());
    EXPECT_TRUE(anims[6]->activeSelf());
    EXPECT_TRUE(pg->IsPlayvars);
    EXPECT_EQ(scenesCompleted, 0);
    // The ball game runs for kAnimSec[6], 1.5 s. The end is raised after that and not at the drop,
    // as the zero above shows.
    seconds(1.55f);
    EXPECT_EQ(scenesCompleted, 1);
    EXPECT_FALSE(doorArrow->activeSelf());
    EXPECT_EQ(TempVars::playgroundCount, 3);
}

TEST_F(Playground, AFinishedHubShowsItsEndAgain) {
    bothRidesDone();
    TempVars::playgroundCount = 3;
    TempVars::BallHit = true;
    hub();
    for (auto* o : objs) EXPECT_FALSE(o->activeSelf());
    EXPECT_FALSE(arrows[0]->activeSelf() || arrows[1]->activeSelf());
    seconds(1.05f);
    // A count of 3 marks the hub as finished, and the end is raised again about a second after
    // entering, with no play needed.
    EXPECT_EQ(scenesCompleted, 1);
    EXPECT_FALSE(wishes[0]->activeSelf());
    EXPECT_EQ(dataLines(), 0);
}

TEST_F(Playground, AHubLeftDuringTheBallGameOffersItAgain) {
    bothRidesDone();
    TempVars::playgroundCount = 2;
    // BallHit is set, but the count is still 2. The count decides, so the hub offers the game
    // again and does not treat it as finished.
    TempVars::BallHit = true;
    hub();
    seconds(1.05f);
    EXPECT_TRUE(comments[2]->activeSelf());
    EXPECT_EQ(scenesCompleted, 0);
    pg->BallHit();
    drop(girl, {1.0f, -2.0f}, 7);
    seconds(1.55f);
    EXPECT_EQ(scenesCompleted, 1);
}

// ---- short scene data ----

TEST_F(Playground, ShortListsAreOneLineEachAndTheStepIsSkipped) {
    // `shorten` runs before the component wakes, `act` takes the one step that reads past the
    // shortened list, and `line` is the report that step must give.
    struct Case {
        const char* name;
        Init shorten;
        std::function<void(Playground&)> act;
        const char* line;
    };
    const Case cases[] = {
        {"four foods", [](playground& p) { p.EatingArr.resize(4); },
         [](Playground& f) {
             f.pg->temp = 4;
             f.pg->call("HandShow");
         },
         "FoodArr has no entry 4 (4 entries)"},
        {"no wish of the food", [](playground& p) { p.popupitem.resize(2); },
         [](Playground& f) {
             // The random order is replaced so that the turn certainly asks for food 3, beyond the
             // two wishes that are left.
             f.pg->FoodArr = {3, 0, 1, 2, 4};
             f.pg->call("HandShow");
         },
         "popupitem has no entry 3 (2 entries)"},
        {"no drop target", [](playground& p) { p.Handpos.resize(2); },
         [](Playground& f) {
             f.drop(f.foods[3], {-6, -0.5f}, 3);
         },
         "Handpos has no entry 3 (2 entries)"},
        {"no eating time", [](playground& p) { p.AnimSec.resize(1); },
         [](Playground& f) {
             f.pg->FoodArr = {2, 0, 1, 3, 4};
             f.drop(f.foods[2], {-6, -0.5f}, 2);
         },
         "AnimSec has no entry 2 (1 entries)"},
        {"no ball target", [](playground& p) { p.Handpos.resize(7); }, [](Playground& f) { f.pg->BallHit(); },
         "Handpos has no entry 7 (7 entries)"},
        {"no play objects", [](playground& p) { p.obj.resize(5); },
         [](Playground& f) {
             // These two values lead HandShow to the play objects, where 5 is one past the end of
             // the shortened list.
             TempVars::Checkvars = true;
             TempVars::playgroundTemp = 5;
             f.pg->call("HandShow");
         },
         "obj has no entry 5 (5 entries)"},
        {"one arrow", [](playground& p) { p.Arrows.resize(1); }, [](Playground& f) { f.pg->levelLoad(2); },
         "Arrows has no entry 1 (1 entries)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (game) engine.destroy(*game);
        frame();
        ReplayManager::ClearStory();
        // Builds new pictures as well as a new game. Those of the case before stay in the engine,
        // and the fixture's pointers move on to the new ones.
        hub(c.shorten);
        // Cancels whatever start has scheduled, so a guide falling due cannot add a line of its
        // own to the one expected from `act`.
        pg->cancelInvoke();
        logs.clear();
        c.act(*this);
        frame();
        EXPECT_EQ(logs.count(c.line), 1);
        EXPECT_EQ(dataLines(), 1);
        EXPECT_EQ(logs.count("error:"), 0);
    }
}

TEST_F(Playground, ShownEventFollowsAnAppearanceThatLasts) {
    tl::SceneObject& seat = at("Seat", {0, 0}, false);
    int raised = 0;
    // The component is added to a hidden object, so the delay runs from the later setActive(true)
    // and not from its creation.
    ShownEvent& ev = seat.addComponent<ShownEvent>([](ShownEvent& e) { e.delay = 0.3f; });
    ev.onShown.addListener([&] { ++raised; });
    seat.setActive(true);
    seconds(0.2f);
    seat.setActive(false);  // shown and hidden again before the event was due
    // Long enough for the first appearance's event to have come due at 0.3 s if hiding the object
    // had not cancelled it.
    seconds(0.5f);
    EXPECT_EQ(raised, 0);
    seat.setActive(true);
    seconds(0.35f);
    EXPECT_EQ(raised, 1);
    seconds(1.0f);
    EXPECT_EQ(raised, 1) << "once per appearance";
}

}  // namespace
