// The juice maker: the seven items and their layers, the mix button, the mixing timed in seconds
// about the machine's rest position and ended once, the pouring and the end, and where the juice
// leads: back to the kitchen it was opened from, or to the menu when played alone.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "activities/kitchen/JuiceMaker.h"
#include "platform/render/Render.h"
#include "shell/GameState.h"
#include "support/ActivityFixture.h"

namespace {

using activitytest::ActivityFixture;

// Plays the juice maker from the first dragged item to the scene its last button asks for.
// JuiceBar builds and wires the whole bench and moves time on frame by frame, while drop() calls
// the drag handlers directly in the order a pointer would. The steps depend on each other: six
// items one after another, each waiting for its layer, then the seventh, mixprocess(), DoneClk()
// and at last the glass through FinalEndDrag(). JuiceOrigin replaces the bench with almost empty
// scenes and goes straight to that last drop, since it only checks where GoBack() leads.
float drawnAlpha(const tl::SceneObject* o) {
    return o->getComponent<tl::Image>()->drawnAlpha();
}

/// The mixer at (0, 0) inside the machine; the seven items along y = -4 (item 3 is named "Milk");
/// the six layers (UI groups at alpha 0), the finished juice hidden; the mix button at (5, -2).
struct JuiceBar : ActivityFixture {
    tl::SceneObject *machine, *mix, *top, *button, *arrow, *hand, *loader, *bar, *mixed, *done, *juicer,
        *finalDone, *more, *glass, *spout;
    // Index 6 differs from the others: items[6] fills no layer, and layers[6] is the finished
    // juice shown by the final pouring.
    std::array<tl::SceneObject*, 7> items{}, pouring{}, layers{};
    JuiceMaker* jm = nullptr;
    tl::Sprite sugar = uitest::makeSprite("sugar", 90, 90);

    // startAlpha is the alpha of the six layers, so 1 means they are full before anything is
    // poured. framesPerSecond sets the length of each step: 60 gives 1/60 s, 30 gives 1/30 s.
    explicit JuiceBar(float startAlpha = 0.0f, int framesPerSecond = 60) : fps(framesPerSecond) {
        machine = &at("Machine", {0, 0});
        mix = &at("Mix", {0, 0}, true, machine);
        top = &at("Top", {0, 2}, false, machine);
        for (int i = 0; i < 7; ++i) {
            // The items stand 2 apart: item 0 at x = -6, item 3 at 0 and item 6 at 6.
            items[i] = &at(i == 3 ? "Milk" : "Item" + std::to_string(i), {-6.0f + 2.0f * i, -4.0f});
            pouring[i] = &at("Pour" + std::to_string(i), {0, 2}, false);
            // Layers 0 to 5 rise from y = -1 to 0.5 and are active but transparent; number 6, at
            // 0.8, is inactive and gets no group.
            layers[i] = &at("Layer" + std::to_string(i), {0, -1.0f + 0.3f * i}, i < 6, machine);
            if (i < 6)
                layers[i]->addComponent<tl::UiGroup>([&](tl::UiGroup& g) {
                    g.setAlpha(startAlpha);
                    g.setBlocksPointer(false);
                });
        }
        button = &at("Button", {5, -2});
        arrow = &at("Arrow", {5, 0}, false);
        hand = &at("Hand", {0, 0}, false);
        loader = &at("Loader", {0, 4}, false);
        bar = &at("Bar", {0, 4}, true, loader);
        mixed = &at("Mixed", {0, 0}, false, machine);
        done = &at("Done", {5, -4}, false);
        juicer = &at("Juicer", {0, -1}, false);
        finalDone = &at("FinalDone", {3, -4}, false);
        more = &at("More", {-3, -4}, false);
        glass = &at("Glass", {6, -2}, false);
        spout = &at("Spout", {0, -1.5f}, false);
        tl::SceneObject& game = engine.createObject("Game");
        jm = &game.addComponent<JuiceMaker>([&](JuiceMaker& j) {
            j.Hand = hand;
            j.Arrow = arrow;
            j.mix = mix;
            j.mixTop = top;
            j.btn = button;
            j.Machine = machine;
            j.Loader = loader;
            j.Bar = bar;
            j.juiceimg = mixed;
            j.Donebtn = done;
            j.Juicer = juicer;
            j.FinalDontBtn = finalDone;
            j.MoreBtn = more;
            for (int i = 0; i < 7; ++i) {
                j.JuiceItems.emplace_back(items[i]);
                j.MixAnim.emplace_back(pouring[i]);
                j.MixItem.emplace_back(layers[i]);
            }
            j.FinalItem = {glass, spout};
            j.IsDefaultStart = true;
            j.SugarSprs = sugar;
            // The fixture's own scene has another name, so in these tests the juice counts as
            // played alone.
            j.kitchenScene = "Kitchen";
        });
        // One frame lets the maker set itself up, so the first item is already draggable when a
        // test begins.
        step();
    }
    int fps;
    void step() { engine.frame(1.0f / static_cast<float>(fps)); }
    void run(float seconds) {
        // The small allowance keeps rounding in the summed frame times from adding a frame. Time
        // still moves in whole frames: 4.05 s is 243 frames at 60 a second, but 122 at 30.
        const double until = engine.time().time + seconds - 1e-6;
        while (engine.time().time < until) step();
    }
    void drop(tl::SceneObject* item, glm::vec2 w, bool final = false) {
        // BeginDrag has to come before the move, because a missed item returns to the place where
        // its drag began.
        jm->BeginDrag(item);
        place(item, w);
        if (final)
            jm->FinalEndDrag();
        else
            jm->EndDrag();
    }
    /// Items 0 to 5 poured, each layer faded in, then the seventh offered.
    void pourSix() {
        // A layer gets 0.05 at the drop and 0.05 more every 0.2 s, so it is full after 19 further
        // steps, or 3.8 s. Waiting 4.05 s leaves room for the move to the next item.
        for (int i = 0; i < 6; ++i) {
            drop(items[i], {0.5f, 0.5f});
            run(4.05f);
        }
        // After the sixth layer the top pops up first, and the seventh item stays locked until
        // that is over.
        run(1.5f);
    }
};

TEST_F(JuiceBar, EachItemPouredFadesItsLayerInThenTheNextIsOffered) {
    EXPECT_FALSE(draggable(button));
    EXPECT_TRUE(draggable(items[0]));
    for (int i = 1; i < 7; ++i) EXPECT_FALSE(draggable(items[i]));
    EXPECT_TRUE(hand->activeSelf());

    // Let go 2 from the mixer: back where the drag began, nothing poured.
    drop(items[0], {2.0f, 0.0f});
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_TRUE(items[0]->activeSelf());
    EXPECT_NEAR(where(items[0]).x, -6.0f, 1e-5f);
    EXPECT_FALSE(pouring[0]->activeSelf());

    // Together with the miss at 2.0 this pins down the reach of the mixer: 1.9 still counts, 2.0
    // no longer does.
    drop(items[0], {1.9f, 0.0f});
    EXPECT_FALSE(items[0]->activeSelf());
    EXPECT_TRUE(pouring[0]->activeSelf());
    // A single sound after two drops: the miss made none.
    EXPECT_EQ(played("dropSrc").size(), 1u);
    // The first 0.05 comes with the drop itself, before any frame has run.
    EXPECT_NEAR(groupAlpha(layers[0]), 0.05f, 1e-6f);
    run(2.0f);
    // Ten more steps in 2 s: 0.05 + 10 * 0.05 = 0.55.
    EXPECT_NEAR(groupAlpha(layers[0]), 0.55f, 1e-5f) << "0.05 every 0.2 s";
    // The next item stays locked while the layer is still fading in, so two pourings can't
    // overlap.
    EXPECT_FALSE(draggable(items[1]));
    run(2.05f);
    EXPECT_FLOAT_EQ(groupAlpha(layers[0]), 1.0f);
    EXPECT_FALSE(pouring[0]->activeSelf());
    EXPECT_EQ(jm->curId, 1);
    EXPECT_TRUE(draggable(items[1]));
    EXPECT_TRUE(hand->activeSelf());
}

TEST_F(JuiceBar, TheMilkShowsItsOtherPictureWhileDraggedAndKeepsItAfterAMiss) {
    // The milk is the fourth item, so three others have to be poured before its turn comes.
    for (int i = 0; i < 3; ++i) {
        drop(items[i], {0.0f, 0.0f});
        run(4.05f);
    }
    // The picture changes as soon as the drag starts, before the item has moved.
    jm->BeginDrag(items[3]);
    EXPECT_EQ(items[3]->getComponent<tl::Image>()->sprite.id(), "sugar");
    // About 7 from the mixer, far outside its reach.
    place(items[3], {5.0f, 5.0f});
    jm->EndDrag();
    EXPECT_EQ(items[3]->getComponent<tl::Image>()->sprite.id(), "sugar");
    EXPECT_TRUE(items[3]->activeSelf());
}

TEST_F(JuiceBar, AfterTheSixthLayerTheTopPopsUpAndTheSeventhItemCallsForTheMixButton) {
    for (int i = 0; i < 6; ++i) {
        drop(items[i], {0.5f, 0.5f});
        run(4.05f);
    }
    EXPECT_TRUE(top->activeSelf());
    // The top is already visible, but its pop-up still has to finish before the last item is
    // released.
    EXPECT_FALSE(draggable(items[6]));
    run(1.5f);
    EXPECT_TRUE(draggable(items[6]));
    drop(items[6], {0.5f, 0.5f});
    EXPECT_TRUE(pouring[6]->activeSelf());
    // Arrow and button react within the drop itself; no frame runs in between.
    EXPECT_TRUE(arrow->activeSelf());
    // The arrow was created at (5, 0), so the maker has moved it down to the button at (5, -2).
    EXPECT_EQ(where(arrow), where(button));
    EXPECT_TRUE(draggable(button));
    EXPECT_EQ(jm->curId, 6) << "no layer fades in for the seventh";
}

struct FullLayers : JuiceBar {
    FullLayers() : JuiceBar(1.0f) {}
};

TEST_F(FullLayers, ALayerAlreadyFullAdvancesAtOnce) {
    // No run() follows: with nothing left to fade, the maker advances inside EndDrag().
    drop(items[0], {0.5f, 0.5f});
    EXPECT_EQ(jm->curId, 1);
    EXPECT_FALSE(pouring[0]->activeSelf());
    EXPECT_TRUE(draggable(items[1]));
}

/// The mixing at the fixture's frame rate: it lasts the same seconds (the bar passes 0.98 after
/// 3.27 s), the machine shakes about its rest position and is back there at the end, and the end
/// runs once.
void mixAt(JuiceBar& t, double secondsWithin) {
    t.pourSix();
    t.drop(t.items[6], {0.5f, 0.5f});
    // Taken before mixprocess(), since the machine starts to shake after it.
    const float restX = t.where(t.machine).x;
    // Only the difference counts, so stops during the six pourings don't disturb the check.
    const int stopsBefore = t.stops("particleSrc1");
    const double t0 = t.engine.time().time;
    t.jm->mixprocess();
    EXPECT_FALSE(t.arrow->activeSelf());
    EXPECT_FALSE(t.draggable(t.button));
    EXPECT_EQ(t.played("particleSrc1").back(), "part14");
    EXPECT_TRUE(t.mixed->activeSelf());
    float widest = 0.0f;
    // The 10 s limit turns a mixing that never ends into a failed check instead of an endless
    // loop.
    while (t.jm->ismix && t.engine.time().time < t0 + 10.0) {
        t.step();
        widest = std::max(widest, std::abs(t.where(t.machine).x - restX));
        EXPECT_LE(std::abs(t.where(t.machine).x - restX), 0.2f + 1e-5f);
        // Asked again because the step just made may have ended the mixing and hidden the loader.
        if (t.jm->ismix) {
            EXPECT_TRUE(t.loader->activeSelf());
            EXPECT_NEAR(t.bar->transform().localScale().x, t.jm->scaleval, 1e-6f);
        }
    }
    // The end can only fall on a frame, so callers allow slightly more than one: 0.02 s at 60
    // frames a second, 0.04 s at 30.
    EXPECT_NEAR(t.engine.time().time - t0, 3.27, secondsWithin);
    EXPECT_FALSE(t.jm->ismix);
    EXPECT_GT(widest, 0.05f) << "it shakes";
    EXPECT_FLOAT_EQ(t.where(t.machine).x, restX) << "and rests where it stood";
    EXPECT_FALSE(t.loader->activeSelf());
    EXPECT_TRUE(t.done->activeSelf());
    // The mixing stops on the first frame past 0.98, so the bar never quite reaches 1.
    EXPECT_GT(t.jm->scaleval, 0.98f);
    EXPECT_LT(t.jm->scaleval, 1.0f);
    EXPECT_FALSE(t.layers[6]->activeSelf()) << "the finished juice waits for the pouring";
    // Two more seconds let the fades finish and would expose a second run of the end as a second
    // stop.
    t.run(2.0f);
    EXPECT_EQ(t.stops("particleSrc1") - stopsBefore, 1) << "the end runs once";
    EXPECT_NEAR(drawnAlpha(t.layers[0]), 0.0f, 1e-4f) << "the layers faded out";
    EXPECT_NEAR(drawnAlpha(t.mixed), 1.0f, 1e-4f) << "the mixed juice faded in";
    EXPECT_TRUE(t.done->activeSelf());
}

TEST_F(JuiceBar, TheMixingLastsAboutThreeSecondsEndsOnceAndShakesAboutTheRest) {
    mixAt(*this, 0.02);
}

// Half the frame rate with the same expected 3.27 s: a mixing counted in frames rather than
// seconds would take about twice as long and fail.
struct SlowFrames : JuiceBar {
    SlowFrames() : JuiceBar(0.0f, 30) {}
};

TEST_F(SlowFrames, AtThirtyFramesASecondTheMixingTakesTheSameTime) {
    mixAt(*this, 0.04);
}

TEST_F(JuiceBar, TheGlassDraggedToTheMixerPoursTheJuiceAndTheEndButtonsShow) {
    pourSix();
    drop(items[6], {0.5f, 0.5f});
    jm->mixprocess();
    // Longer than the 3.27 s of mixing, so the done button is showing before DoneClk() is called.
    run(3.5f);
    jm->DoneClk();
    EXPECT_TRUE(glass->activeSelf());
    EXPECT_TRUE(spout->activeSelf());
    EXPECT_TRUE(hand->activeSelf());
    // The glass grows into view and reaches full size within about a second.
    run(1.05f);
    EXPECT_NEAR(glass->transform().localScale().x, 1.0f, 1e-4f);

    // Let go 2 away: it stays where it was let go and can be dragged again.
    drop(glass, {2.0f, 0.0f}, true);
    EXPECT_TRUE(glass->activeSelf());
    // Unlike the items, which jump back after a miss, the glass keeps the place where it was let
    // go.
    EXPECT_NEAR(where(glass).x, 2.0f, 1e-5f);
    EXPECT_FALSE(juicer->activeSelf());

    // 1.5 from the mixer, within reach, so this drop starts the pouring.
    drop(glass, {0.0f, -1.5f}, true);
    EXPECT_FALSE(glass->activeSelf());
    EXPECT_TRUE(juicer->activeSelf());
    EXPECT_TRUE(layers[6]->activeSelf());
    run(1.5f);
    // The juice fades in over 3 s, so half of it shows after 1.5 s.
    EXPECT_NEAR(drawnAlpha(layers[6]), 0.5f, 0.03f);
    // The end buttons wait for the pouring to finish, just over 3 s after the drop.
    EXPECT_FALSE(finalDone->activeSelf());
    run(1.55f);
    EXPECT_FALSE(juicer->activeSelf());
    EXPECT_TRUE(finalDone->activeSelf());
    EXPECT_TRUE(more->activeSelf());
    // Opened from the fixture's first scene, not the kitchen: played alone.
    EXPECT_FALSE(CommonManager::isDishMake);
    EXPECT_EQ(
        logs.count("JuiceMaker Game: the juice was played alone (opened from \"Untitled\"); the kitchen's "
                   "isDishMake stays as it was"),
        1);
}

TEST_F(JuiceBar, ShortListsAreOneLineAndTheJuiceStillComesToItsButton) {
    // Entries 0 and 1 remain, so the first two items pour normally and the third finds no layer.
    jm->MixItem.resize(2);
    drop(items[0], {0.5f, 0.5f});
    run(4.05f);
    drop(items[1], {0.5f, 0.5f});
    run(4.05f);
    // Shortened only now, so that one drop meets both gaps: item 2 has no layer, and item 3, next
    // in line, does not exist.
    jm->JuiceItems.resize(3);
    drop(items[2], {0.5f, 0.5f});
    EXPECT_EQ(logs.count("JuiceMaker Game: MixItem has no entry 2 (2 entries)"), 1);
    EXPECT_EQ(jm->curId, 3) << "a missing layer advances at once";
    EXPECT_EQ(logs.count("JuiceMaker Game: JuiceItems has no entry 3 (3 entries)"), 1);
}

// ---------------------------------------------------------------- where the juice leads

/// Records the scene the final button asks the loading screen for.
class LoadRecorder : public tl::Component {
    TL_COMPONENT(LoadRecorder);

  public:
    // Points to a list owned by the test, because the recorder itself belongs to a scene and goes
    // when another is loaded.
    std::vector<std::string>* asked = nullptr;
    // Only notes the name and loads nothing, so the juice scene stays and its buttons can still be
    // checked after GoBack().
    void LoadLevelWithLoadingScreen(const std::string& scene) { asked->push_back(scene); }
};
void LoadRecorder::describe(tl::ClassInfo<LoadRecorder>& c) {
    // The maker below is given no reference to the recorder on its object, so the method is
    // registered under its name.
    c.method("LoadLevelWithLoadingScreen", &LoadRecorder::LoadLevelWithLoadingScreen);
}

/// Scenes "Kitchen", "Menu" and "Juice"; the juice scene holds a juice maker whose last step is
/// one drop away: the glass on the mixer.
struct JuiceOrigin : ::testing::Test {
    tl::Engine engine;
    tl::LogCapture logs;
    std::vector<std::string> asked;

    JuiceOrigin() {
        tl::installUi(engine);
        // A static flag: left true by an earlier test, it would make the played-alone check fail.
        CommonManager::isDishMake = false;
        engine.scenes().setBuildList({"Kitchen", "Menu", "Juice"});
        // Runs at each load. "Kitchen" and "Menu" return at once and stay empty, as only their
        // names matter here.
        engine.scenes().setBuilder([this](tl::Engine& e, tl::Scene& s, const std::string& name) {
            if (name != "Juice") return true;
            tl::SceneObject& mix = e.createObjectIn(s, "Mix");
            tl::SceneObject& glass = e.createObjectIn(s, "Glass");
            tl::SceneObject& next = e.createObjectIn(s, "Next");
            tl::SceneObject& toMenu = e.createObjectIn(s, "ToMenu");
            // Both start hidden, so whichever shows at the end was chosen by the maker.
            next.setActive(false);
            toMenu.setActive(false);
            // Replaced each time the juice scene is built; after a restart the old pointers would
            // refer to destroyed objects.
            finalButtons = {&next, &toMenu};
            tl::SceneObject& game = e.createObjectIn(s, "Game");
            game.addComponent<LoadRecorder>([this](LoadRecorder& r) { r.asked = &asked; });
            game.addComponent<JuiceMaker>([&](JuiceMaker& j) {
                j.mix = &mix;
                j.FinalDontBtn = &next;
                j.menuBtn = &toMenu;
                j.kitchenScene = "Kitchen";
                // The finished juice is entry 6, so the list needs seven places even though the
                // first six stay empty.
                j.MixItem.resize(7);
                j.MixItem[6] = &glass;  // anything with an image will do for the juice
            });
            glass.addComponent<tl::Image>();
            return true;
        });
    }
    JuiceMaker& open(const char* from) {
        // Loaded first so that the juice scene has a scene it was opened from; this is what
        // decides between kitchen and menu.
        engine.scenes().loadNow(from);
        engine.scenes().loadNow("Juice");
        engine.frame(1.0f / 60.0f);
        return *engine.findObjectOfType<JuiceMaker>();
    }
    void finish(JuiceMaker& jm) {
        // No move is needed: glass and mixer were both created without a position, so they already
        // lie on top of each other.
        jm.BeginDrag(engine.find("Glass"));
        jm.FinalEndDrag();
        // 200 frames are about 3.3 s, enough for the 3 s of pouring to end before GoBack().
        for (int i = 0; i < 200; ++i) engine.frame(1.0f / 60.0f);
        jm.GoBack();
    }
    /// Which final button shows: "Next" (on to the kitchen) or "ToMenu".
    std::string finalButton() const {
        std::string shown;
        // Names are joined, so both buttons showing gives "NextToMenu" and none gives an empty
        // string; either fails the comparison.
        for (const tl::SceneObject* b : finalButtons)
            if (b->activeSelf()) shown += b->name();
        return shown;
    }
    std::vector<const tl::SceneObject*> finalButtons;  // of the juice scene last built
};

TEST_F(JuiceOrigin, OpenedFromTheKitchenItIsTheKitchensJuiceAndLeadsBackThere) {
    JuiceMaker& jm = open("Kitchen");
    EXPECT_TRUE(jm.fromKitchen());
    finish(jm);
    EXPECT_TRUE(CommonManager::isDishMake);
    EXPECT_EQ(finalButton(), "Next");
    EXPECT_EQ(asked, std::vector<std::string>{"Kitchen"});
}

TEST_F(JuiceOrigin, OpenedFromTheMenuItIsPlayedAloneAndLeadsToTheMenuEvenAfterARestart) {
    open("Menu");
    // The scene before this load is the juice itself, yet the maker must still remember "Menu" as
    // its origin.
    engine.scenes().loadNow("Juice");  // the settings panel's restart
    engine.frame(1.0f / 60.0f);
    // Looked up again, because the maker returned by open() went with the scene that was replaced.
    JuiceMaker& jm = *engine.findObjectOfType<JuiceMaker>();
    EXPECT_FALSE(jm.fromKitchen());
    finish(jm);
    EXPECT_FALSE(CommonManager::isDishMake);
    EXPECT_EQ(logs.count("the juice was played alone (opened from \"Menu\")"), 1);
    EXPECT_EQ(finalButton(), "ToMenu") << "the menu's picture, not the arrow on";
    EXPECT_EQ(asked, std::vector<std::string>{"Menu"});
}

}  // namespace
