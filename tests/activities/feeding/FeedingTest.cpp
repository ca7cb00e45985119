// The feeding room: walk-in, the fridge, the table phase, the feeding phase, the closing sequence,
// the end buttons by mode, and short or wrong scene data.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "activities/feeding/Feeding.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"
#include "platform/render/Render.h"
#include "platform/ui/Ui.h"
#include "shell/Audio.h"
#include "shell/GameState.h"
#include "shell/Settings.h"
#include "toolkit/PointerComponents.h"

namespace {

// One frame of simulated time. The tests step the engine by this fixed amount, so timed checks
// leave a margin of a few frames around a deadline instead of testing it exactly.
constexpr float kStep = 1.0f / 60.0f;

// The id lets a test tell which picture an Image shows, and the width and height differ between
// foods so that a size taken from the wrong sprite is noticed.
tl::Sprite makeSprite(const std::string& id, int w, int h) {
    auto def = std::make_shared<tl::SpriteDef>();
    def->id = id;
    def->width = w;
    def->height = h;
    def->pixelsPerUnit = 100.0f;
    return tl::Sprite(def);
}

// The samples are all zero because the tests look only at the clip id in the audio records, not at
// the sound.
tl::AudioClip makeClip(const std::string& id) {
    auto data = std::make_shared<tl::ClipData>();
    data->id = id;
    data->samples.assign(4410, 0);
    return tl::AudioClip(data);
}

/// Window pixel of a world point on the plane z = 0 (camera at the origin, 100 pixels a unit).
glm::vec2 screenOf(glm::vec3 w) {
    // Pixel y grows downwards while world y grows upwards, hence the minus. With the 1920 x 1080
    // canvas centred on the origin, (0.3, 0.2) becomes pixel (990, 520).
    return {960.0f + w.x * 100.0f, 540.0f - w.y * 100.0f};
}

/// A whole feeding room built in code, in world units (canvas pixels / 100):
///   fridge foods "0" "1" "2" at (-7, 2), (-7, 0), (-7, -2), scale 0.4, inside the hidden fridge
///   Table at (0, 0); slots at (-2, 0.5), (0, 0.5), (2, 0.5); animals at (-4, -3.5), (0, -3.5), (4, -3.5)
///   girl walks (12, 0) -> (3, 0), teddy (14, -1) -> (5, -1)
/// The settings manager reaches an audio manager whose particle clips are named "p0" .. "p11".
struct FeedingRoom : ::testing::Test {
    // The engine creates the scene objects that the raw pointers below refer to, so those pointers
    // are valid only while it exists and while the object has not been destroyed.
    tl::Engine engine;
    tl::LogCapture logs;
    tl::SceneObject* canvas = nullptr;
    tl::SceneObject* game = nullptr;
    Feeding* feeding = nullptr;
    tl::SceneObject *girl, *teddy, *arrow, *fclick, *fridgeopen, *table, *hand, *apple, *more;
    // In girlPos and teddyPos index 0 is the end of the walk and index 1 its start. Feeding
    // receives them in this order.
    std::array<tl::SceneObject*, 2> girlPos{}, teddyPos{}, popups{}, next{};
    // The three arrays run in parallel: food i fills slot i, and slot i feeds animal i, except
    // that the apple stands in for slot 2 when the third animal is fed.
    std::array<tl::SceneObject*, 3> foods{}, slots{}, animals{};
    // Entries 0 to 2 belong to the animals and entry 3 to the closing sequence, which is why these
    // arrays are one longer than animals.
    std::array<tl::SceneObject*, 4> anims{}, idles{};
    std::array<CustomButton*, 2> buttons{};
    int completions = 0;

    FeedingRoom() {
        // The mode is static and outlives a fixture, so each test sets it to a known value before
        // the room is built.
        CommonManager::IsGameMode = "STORY";
        tl::installUi(engine);
        tl::SceneObject& cam = engine.createObject("Main Camera");
        cam.transform().setPosition({0.0f, 0.0f, -10.0f});
        cam.addComponent<tl::Camera>();
        canvas = &engine.createObject("Canvas");
        canvas->addComponent<tl::RectTransform>([](tl::RectTransform& r) { r.size = {1920.0f, 1080.0f}; });
        canvas->addComponent<tl::Canvas>();
        makeAudio();

        girl = &image("girl", {0, 0});
        teddy = &image("teddy", {0, 0});
        girlPos = {&image("GirlEnd", {3, 0}), &image("GirlStart", {12, 0})};
        teddyPos = {&image("TeddyEnd", {5, -1}), &image("TeddyStart", {14, -1})};
        table = &image("Table", {0, 0});
        for (int i = 0; i < 3; ++i) {
            slots[i] = &image("Slot" + std::to_string(i), {-2.0f + 2.0f * i, 0.5f});
            // The slots start out refusing the pointer. The tests can then see the moment when a
            // guide makes one of them draggable.
            slots[i]->addComponent<tl::UiGroup>([](tl::UiGroup& g) {
                g.setInteractable(false);
                g.setBlocksPointer(false);
            });
            animals[i] = &image("Animal" + std::to_string(i), {-4.0f + 4.0f * i, -3.5f});
        }
        for (int i = 0; i < 4; ++i) {
            idles[i] = &image("Idle" + std::to_string(i), {0, 0});
            anims[i] = &image("Eating" + std::to_string(i), {0, 0});
            anims[i]->setActive(i == 3);  // the closing sequence's animation runs from the start
        }
        arrow = &image("Arrow", {-7, 4}, false);
        fclick = &image("fclick", {-7, 0});
        fclick->addComponent<tl::UiGroup>([](tl::UiGroup& g) {
            g.setInteractable(false);
            g.setBlocksPointer(false);
        });
        // Hidden at first, and the parent of the foods, so the foods appear only when the fridge
        // is opened.
        fridgeopen = &image("fridgeopen", {-7, 0}, false);
        for (int i = 0; i < 3; ++i) {
            // The name is the food's number: BeginDrag reads it to choose the slot and the table
            // picture, and refuses a name that is no valid number.
            foods[i] = &image(std::to_string(i), {-7.0f, 2.0f - 2.0f * i}, true, fridgeopen);
            // The unusual z of 0.5 lets the return test prove that the whole scale vector is
            // restored, not only x and y.
            foods[i]->transform().setLocalScale({0.4f, 0.4f, 0.5f});
        }
        apple = &image("Apple", {2, 0.5f}, false);
        hand = &image("Hand", {0, 0}, false);
        // The hand glides over foods and slots, so it must not be a pointer target itself, or it
        // could take a press meant for what lies under it.
        hand->getComponent<tl::Image>()->pointerTarget = false;
        more = &image("More", {0, -4}, false);
        popups = {&image("Popup0", {0, 3}, false), &image("Popup1", {0, 0}, false)};
        next = {&image("NextStory", {2, -4}, false), &image("NextLevel", {2, -4}, false)};
        for (int i = 0; i < 2; ++i) {
            buttons[i] =
                &image("Button" + std::to_string(i), {0, -4}).addComponent<CustomButton>([](CustomButton& b) {
                    b.Pulsate = false;
                });
        }

        game = &engine.createObject("Game");
        feeding = &game->addComponent<Feeding>([&](Feeding& f) {
            f.girl = girl;
            f.teddy = teddy;
            f.Arrow = arrow;
            f.fridgeopen = fridgeopen;
            f.fclick = fclick;
            f.Table = table;
            f.Hand = hand;
            f.Apple = apple;
            f.Morebtn = more;
            f.posArr = {girlPos[0], girlPos[1]};
            f.teddypos = {teddyPos[0], teddyPos[1]};
            f.TableItem = {slots[0], slots[1], slots[2]};
            f.rabitArr = {animals[0], animals[1], animals[2]};
            f.AnimArr = {anims[0], anims[1], anims[2], anims[3]};
            f.orderArr = {idles[0], idles[1], idles[2], idles[3]};
            f.FridgeItem = {foods[0], foods[1], foods[2]};
            f.popup = {popups[0], popups[1]};
            f.NextArr = {next[0], next[1]};
            f.buttonclick = {buttons[0], buttons[1]};
            // The order matters: objSpr[i] is the table picture of food i, and the length of this
            // list also limits which food numbers are accepted.
            f.objSpr = {makeSprite("fish", 240, 240), makeSprite("bone", 200, 120),
                        makeSprite("apple", 180, 180)};
            // Seconds by index: entries 0 to 2 are the animals' meals, and entry 3 is the wait
            // from the third feeding to the closing. The closing at 3 s thus falls after animal
            // 2's meal of 2.5 s.
            f.AnimSec = {2.0f, 2.0f, 2.5f, 3.0f};
        });
        feeding->onComplete.addListener([this] { ++completions; });
        frame();  // start
    }

    // ---- building ----

    tl::SceneObject& image(const std::string& name, glm::vec2 world, bool active = true,
                           tl::SceneObject* parent = nullptr) {
        // Without a parent the object goes under the canvas, so canvas must exist before the first
        // call. The fridge foods and the settings buttons pass their own parent.
        tl::SceneObject& o = engine.createObject(name, &(parent ? parent : canvas)->transform());
        o.addComponent<tl::RectTransform>([](tl::RectTransform& r) { r.size = {100.0f, 100.0f}; });
        o.addComponent<tl::Image>();
        // This is a world position, set after the object has its parent, so tests can compare
        // places without regard to where an object sits in the tree.
        o.transform().setPosition({world.x, world.y, 0.0f});
        o.setActive(active);
        return o;
    }

    tl::SceneObject* audioObj = nullptr;

    void makeAudio() {
        audioObj = &engine.createObject("Audio");
        audioObj->setTag("Audio");
        auto source = [&](const char* name) {
            // Sources are children of the Audio object, which gives them record names such as
            // "Audio/Drop". The played() helper builds the same path.
            return &engine.createObject(name, &audioObj->transform()).addComponent<tl::AudioSource>();
        };
        // Gets no clip here, unlike click and drop: the clip comes from particleClips, so the
        // recorded id tells which entry was played.
        tl::AudioSource* particle1 = source("Particle1");
        tl::AudioSource* click = source("BtnClick");
        tl::AudioSource* drop = source("Drop");
        click->clip = makeClip("click");
        drop->clip = makeClip("drop");
        AudioManager& am = audioObj->addComponent<AudioManager>([&](AudioManager& a) {
            a.particleSrc1 = particle1;
            a.btnClickSrc = click;
            a.dropSrc = drop;
            // The other sources are only there so that the audio manager has nothing to report.
            for (auto* field : {&a.bgmSrc, &a.settingClickSrc, &a.revealSrc, &a.fireSrc, &a.levelFinishSrc,
                                &a.particleSrc2, &a.specialSrc1, &a.specialSrc2, &a.Swing, &a.starSrc,
                                &a.burstSrc, &a.jumpSrc, &a.slideSrc}) {
                *field = source("Other");
            }
            // Each name carries its index, so a record of "p9" means that particleClips[9] was
            // chosen.
            for (int i = 0; i < 12; ++i) a.particleClips.push_back(makeClip("p" + std::to_string(i)));
        });
        tl::SceneObject& panel = engine.createObject("SettingPanel");
        tl::SceneObject& bgmBtn = image("BgmBtn", {0, 0}, true, &panel);
        tl::SceneObject& soundBtn = image("SoundBtn", {0, 0}, true, &panel);
        panel.addComponent<SettingsManager>([&](SettingsManager& s) {
            s.audioMngr = &am;
            s.bgmBtn = &bgmBtn;
            s.soundBtn = &soundBtn;
            s.btnSprs = {makeSprite("on", 8, 8), makeSprite("off", 8, 8), makeSprite("on", 8, 8),
                         makeSprite("off", 8, 8)};
        });
    }

    // ---- driving ----

    void frame() { engine.frame(kStep); }
    // Rounds to the nearest whole number of frames: 0.15 s runs 9 frames and 5.1 s runs 306. A
    // time shorter than half a frame runs none.
    void seconds(float s) {
        const int n = static_cast<int>(s / kStep + 0.5f);
        for (int i = 0; i < n; ++i) frame();
    }

    // Needs a UiGroup on the object, since the pointer is not checked. The slots get theirs in the
    // constructor.
    float alpha(tl::SceneObject* o) { return o->getComponent<tl::UiGroup>()->alpha(); }
    // An object without a group counts as not draggable. The apple is built without one, so this
    // becomes true only after the activity has given it a group that takes the pointer.
    bool draggable(tl::SceneObject* o) {
        auto* g = o->getComponent<tl::UiGroup>();
        return g && g->interactable() && g->blocksPointer();
    }
    glm::vec3 at(tl::SceneObject* o) { return o->transform().position(); }

    /// Clip ids that a source of the audio manager started with play(), in order.
    std::vector<std::string> played(const std::string& source) {
        // Collects from the start of the test, and logs.clear() does not empty it. A test that
        // wants only new sounds must compare sizes before and after.
        std::vector<std::string> out;
        for (const auto& r : tl::AudioSystem::of(engine).headless()->records())
            if (r.what == tl::AudioRecord::What::Play && r.source == "Audio/" + source) out.push_back(r.clip);
        return out;
    }

    /// A drag handled by the component, ending at world (x, y) (the pointer is not involved).
    void dropAt(tl::SceneObject* obj, glm::vec2 where, int n) {
        // BeginDrag has to come first, because endDrag drops the object that it picked up. The
        // argument n is the animal index in the feeding phase; the table phase passes 0 for every
        // food.
        feeding->BeginDrag(obj);
        // The z of 90 shows that a drop is measured in x and y only. If z counted, no drop would
        // come within reach of the table or an animal.
        obj->transform().setPosition({where.x, where.y, 90.0f});
        feeding->endDrag(n);
    }

    /// Walk-in over, fridge opened.
    void openFridge() {
        // The girl has arrived by 3.05 s and the teddy by 5.05 s, so 5.1 s is just enough for the
        // fridge to be on offer when fopen is called.
        feeding->movefun();
        seconds(5.1f);
        feeding->fopen();
    }
    /// Table phase done (foods in order 0, 1, 2), fridge closed, first hand guide shown.
    void toFeedingPhase() {
        openFridge();
        // The drop point is about 0.36 from the table's centre, well inside the limit of 1.5, so
        // all three foods land and the table phase ends.
        for (int i = 0; i < 3; ++i) dropAt(foods[i], {0.2f, -0.3f}, 0);
        // The same call that opened the fridge now closes it, because the table phase is over. The
        // first guide follows one second later, hence the 1.05 s below.
        feeding->fopen();
        seconds(1.05f);
    }
    /// Feeds animal i with its food (the table slot, or the apple for the third).
    void feed(int i) {
        // The offset of (0.3, 0.3) puts the drop about 0.42 from the animal, inside the limit of
        // 1.0, without relying on an exact hit.
        dropAt(i == 2 ? apple : slots[i], glm::vec2(at(animals[i])) + glm::vec2(0.3f, 0.3f), i);
    }
};

// ---- walk-in and fridge ----

TEST_F(FeedingRoom, WalkInScalesTheGirlThenOffersTheFridgeOnce) {
    for (auto* s : slots) EXPECT_FLOAT_EQ(alpha(s), 0.0f);
    seconds(0.4f);  // the settings manager has found the audio manager
    feeding->movefun();
    EXPECT_EQ(played("Particle1"), std::vector<std::string>{"p11"});
    EXPECT_TRUE(girl->activeSelf());
    EXPECT_FALSE(apple->activeSelf());

    seconds(3.05f);
    EXPECT_NEAR(at(girl).x, 3.0f, 1e-4f);
    EXPECT_FLOAT_EQ(girl->transform().localScale().x, 0.5504648f);
    EXPECT_FLOAT_EQ(girl->transform().localScale().z, 1.0f);
    EXPECT_FALSE(arrow->activeSelf()) << "the fridge is offered when the teddy arrives";

    seconds(2.0f);
    EXPECT_NEAR(at(teddy).x, 5.0f, 1e-4f);
    EXPECT_TRUE(feeding->IsTemp);
    EXPECT_TRUE(popups[0]->activeSelf());
    EXPECT_TRUE(arrow->activeSelf());
    EXPECT_TRUE(draggable(fclick));

    // Offered again (as after the table phase): popup 0 is not shown a second time.
    popups[0]->setActive(false);
    // Called by name, as a scene binding would do it. The popup was hidden just before, so a
    // second showing could not go unnoticed.
    game->getComponent<Feeding>()->call("feedActivity");
    EXPECT_FALSE(popups[0]->activeSelf());
}

TEST_F(FeedingRoom, OpeningTheFridgeGuidesTheHandOnceFromTheFirstFoodToTheFirstSlot) {
    openFridge();
    EXPECT_FALSE(arrow->activeSelf());
    EXPECT_TRUE(fridgeopen->activeSelf());
    EXPECT_FALSE(fclick->activeSelf());
    EXPECT_FALSE(draggable(fclick));
    EXPECT_TRUE(draggable(fridgeopen));
    EXPECT_EQ(played("BtnClick").size(), 1u);
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_NEAR(at(hand).x, -7.0f, 1e-4f);
    // The hand goes from x = -7 to slot 0 at x = -2, so the middle is -4.5. One frame moves it
    // about 0.08, which the tolerance of 0.1 covers.
    seconds(0.5f);
    EXPECT_NEAR(at(hand).x, -4.5f, 0.1f) << "halfway from the fridge food to slot 0";
    EXPECT_TRUE(feeding->IsHandvar);

    // Food 1 is not the one the hand points at: a drag of another food hides the guide as well.
    feeding->BeginDrag(foods[1]);
    EXPECT_FALSE(hand->activeSelf()) << "a drag hides the hand";
}

// ---- table phase ----

TEST_F(FeedingRoom, TableDropsAtTheThresholdLandOrReturnShrunk) {
    openFridge();
    struct Case {
        float distance;
        bool lands;
    };
    // Distances from Table (0, 0) along x; foods 0 and 1 are used in turn, so a landing never
    // ends the table phase.
    const Case cases[] = {{1.6f, false}, {1.5f, false}, {1.49f, true}};
    // Moves on only after a landing, because a landed food is inactive. A food that missed is back
    // home at its old scale and can be dragged again.
    int food = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        tl::SceneObject* f = foods[food];
        const glm::vec3 home = at(f);
        feeding->BeginDrag(f);
        EXPECT_FLOAT_EQ(alpha(slots[food]), 0.5f) << "preview while dragged";
        // The food is enlarged from its fridge scale of 0.4 to full size for the drag; a miss has
        // to undo this.
        EXPECT_EQ(f->transform().localScale(), glm::vec3(1.0f));
        EXPECT_EQ(f->getComponent<tl::Image>()->sprite.id(), food == 0 ? "fish" : "bone");
        const glm::vec2 size = f->getComponent<tl::RectTransform>()->size;
        EXPECT_NEAR(size.x, food == 0 ? 240.0f : 200.0f, 1e-3f);
        EXPECT_NEAR(size.y, food == 0 ? 240.0f : 120.0f, 1e-3f);
        // Cleared after BeginDrag so that only the output of endDrag is counted below.
        logs.clear();
        f->transform().setPosition({c.distance, 0.0f, 90.0f});
        feeding->endDrag(0);
        // An assertion that stops the test, because the next line reads lines()[0] and there must
        // be one.
        ASSERT_EQ(logs.lines().size(), 1u) << "the distance, on a line of its own";
        // The limit is strict: a drop at exactly 1.5 goes back, and one at 1.49 lands.
        EXPECT_NEAR(std::stof(logs.lines()[0]), c.distance, 1e-5f);
        if (c.lands) {
            EXPECT_FALSE(f->activeSelf());
            EXPECT_FLOAT_EQ(alpha(slots[food]), 1.0f);
            ++food;
        } else {
            EXPECT_TRUE(f->activeSelf());
            EXPECT_EQ(at(f), home);
            EXPECT_EQ(f->transform().localScale(), glm::vec3(0.4f, 0.4f, 0.5f));
            EXPECT_FLOAT_EQ(alpha(slots[food]), 0.0f);
        }
    }
    EXPECT_FALSE(feeding->fridgeVar);
    EXPECT_EQ(played("Drop").size(), 1u);
}

// Guards against the lowering adding up. The slots must read exactly 0 after a second walk-in, and
// a placed food must still bring its slot to exactly 1.
TEST_F(FeedingRoom, WalkingInAgainLeavesSlotsAtZeroSoAPlacedFoodStillReachesOne) {
    feeding->movefun();  // lowers the slots again after the scene start did
    for (auto* s : slots) EXPECT_FLOAT_EQ(alpha(s), 0.0f);
    seconds(5.1f);
    feeding->fopen();
    dropAt(foods[2], {0, 0}, 0);
    EXPECT_FLOAT_EQ(alpha(slots[2]), 1.0f);
}

TEST_F(FeedingRoom, TheThirdPlacedSlotInAnyOrderEndsTheTablePhase) {
    openFridge();
    // Food 2 comes first so that its apple is checked while the phase is still open, and the phase
    // ends with food 1, which shows that the number of filled slots decides and not a particular
    // food.
    const int order[] = {2, 0, 1};
    for (int k = 0; k < 3; ++k) {
        dropAt(foods[order[k]], {0.5f, 0.5f}, 0);
        EXPECT_EQ(feeding->fridgeVar, k == 2) << "after " << k + 1 << " foods";
        if (k == 0) {
            EXPECT_TRUE(apple->activeSelf()) << "food 2 reveals the apple";
            EXPECT_FALSE(draggable(apple));
        }
    }
    EXPECT_TRUE(fclick->activeSelf());
    EXPECT_TRUE(draggable(fclick));
    EXPECT_TRUE(arrow->activeSelf());
    EXPECT_TRUE(fridgeopen->activeSelf()) << "the open fridge stays until it is tapped";
}

// ---- feeding phase ----

TEST_F(FeedingRoom, ClosingTheFridgeGuidesToTheFirstAnimalAfterASecondWithoutASound) {
    openFridge();
    for (int i = 0; i < 3; ++i) dropAt(foods[i], {0, 0}, 0);
    // Opening the fridge has already played one click, so the count is taken here and compared
    // after the closing tap.
    const size_t clicks = played("BtnClick").size();
    feeding->fopen();
    EXPECT_FALSE(fridgeopen->activeSelf());
    EXPECT_FALSE(fclick->activeSelf());
    EXPECT_FALSE(draggable(fclick));
    EXPECT_EQ(played("BtnClick").size(), clicks);
    EXPECT_FALSE(draggable(slots[0]));
    // Stops at 54 frames, before the one-second delay is over. The 9 frames that follow carry the
    // time to 1.05 s, so the guide has to start between the two checks.
    seconds(0.9f);
    EXPECT_FALSE(draggable(slots[0]));
    seconds(0.15f);
    EXPECT_TRUE(draggable(slots[0]));
    EXPECT_FALSE(draggable(slots[1]));
    EXPECT_TRUE(hand->activeSelf());
    // The hand may already have moved for a few frames towards animal 0 at x = -4, hence the wide
    // tolerance.
    EXPECT_NEAR(at(hand).x, -2.0f, 0.2f) << "starting from slot 0";
}

TEST_F(FeedingRoom, EachFeedingEatsForItsTimeThenGuidesToTheNextAnimal) {
    toFeedingPhase();
    // A miss returns the slot at its current scale.
    slots[0]->transform().setLocalScale({0.8f, 0.8f, 1.0f});
    const glm::vec3 home = at(slots[0]);
    // As at the table, the limit is strict: exactly 1.0 from the animal is a miss and leaves count
    // at 0.
    dropAt(slots[0], {-4.0f + 1.0f, -3.5f}, 0);  // exactly 1.0 away
    EXPECT_EQ(at(slots[0]), home);
    EXPECT_EQ(slots[0]->transform().localScale(), glm::vec3(0.8f, 0.8f, 1.0f));
    EXPECT_EQ(feeding->count, 0);

    feed(0);
    EXPECT_EQ(feeding->count, 1);
    EXPECT_FALSE(slots[0]->activeSelf());
    EXPECT_FALSE(idles[0]->activeSelf());
    EXPECT_TRUE(anims[0]->activeSelf());
    EXPECT_TRUE(logs.contains("count-->0"));
    seconds(1.95f);
    EXPECT_TRUE(anims[0]->activeSelf());
    seconds(0.1f);  // AnimSec[0] = 2
    EXPECT_FALSE(anims[0]->activeSelf());
    EXPECT_TRUE(idles[0]->activeSelf());
    EXPECT_FALSE(draggable(slots[1]));
    // The next guide comes one second after the meal ends, so at 3 s for a meal of 2 s. The clock
    // now stands at 3.05 s.
    seconds(1.0f);
    EXPECT_TRUE(draggable(slots[1]));
    // Slot 1 and animal 1 both have x = 0, so the hand keeps this x wherever it is on its way.
    EXPECT_NEAR(at(hand).x, 0.0f, 0.1f);

    feed(1);
    EXPECT_EQ(feeding->count, 2);
    // Checked straight after the second feeding with no time passed: the count frees the apple,
    // not the guide that comes later.
    EXPECT_TRUE(draggable(apple)) << "the apple can be dragged once two animals are fed";
    seconds(3.05f);
    feed(2);
    EXPECT_EQ(feeding->count, 3);
    EXPECT_FALSE(apple->activeSelf());
    EXPECT_TRUE(logs.contains("CLICK KITCHEN AND BEDROOM--->3"));
    // One clip for the walk-in, the same one for the first two meals and another for the third.
    // The missed drop plays nothing, here or in the Drop source.
    EXPECT_EQ(played("Particle1"), (std::vector<std::string>{"p11", "p9", "p9", "p8"}));
    EXPECT_EQ(played("Drop").size(), 3u + 3u);
}

TEST_F(FeedingRoom, TheClosingSequenceEndsTheActivityAndCancelsThePendingGuide) {
    toFeedingPhase();
    feed(0);
    seconds(3.05f);
    feed(1);
    seconds(3.05f);
    // Earlier guides are not part of this check, so the log starts afresh with the third meal.
    logs.clear();
    feed(2);
    // AnimSec[2] = 2.5: animal 2 ends eating at 2.5 s and asks for a guide at 3.5 s; AnimSec[3] = 3
    // closes at 3 s and cancels that guide.
    seconds(2.55f);
    EXPECT_FALSE(anims[2]->activeSelf());
    EXPECT_TRUE(idles[2]->activeSelf());
    // At 2.55 s the guide has been requested but is not due until 3.5 s, which proves there is
    // something for the closing to cancel.
    EXPECT_TRUE(game->getComponent<Feeding>()->isInvoking("HandShow"));
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(anims[3]->activeSelf());
    seconds(0.5f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(popups[1]->activeSelf());
    EXPECT_FALSE(anims[3]->activeSelf());
    EXPECT_TRUE(idles[3]->activeSelf());
    for (auto* b : buttons) EXPECT_TRUE(b->Pulsate);
    // Without a name this asks about any delayed call, so nothing at all may be pending once the
    // closing has run.
    EXPECT_FALSE(game->getComponent<Feeding>()->isInvoking());
    // Runs on to 5.05 s after the third feeding, well past the 3.5 s at which the guide would have
    // come.
    seconds(2.0f);
    EXPECT_FALSE(logs.contains("HandShow")) << "the cancelled guide never ran";
}

TEST_F(FeedingRoom, AGuideAfterTheLastMealIsSkippedWithOneLine) {
    // Moving the closing from 3 s to 5 s lets the guide at 3.5 s run with count 3, an index for
    // which there is no slot or animal.
    feeding->AnimSec[3] = 5.0f;  // the closing comes after the guide of the third meal
    toFeedingPhase();
    for (int i = 0; i < 3; ++i) {
        feed(i);
        seconds(3.55f);
    }
    EXPECT_EQ(logs.count("HandShow: no table slot and animal 3"), 1);
    EXPECT_EQ(completions, 0);
    // Brings the time since the third feeding from 3.55 s to 5.05 s, just past the delayed
    // closing.
    seconds(1.5f);
    EXPECT_EQ(completions, 1);
}

TEST_F(FeedingRoom, ADropAfterTheThirdMealRunsTheClosingAgain) {
    toFeedingPhase();
    for (int i = 0; i < 3; ++i) {
        feed(i);
        seconds(3.55f);
    }
    ASSERT_EQ(completions, 1);
    // The slot of food 2 is draggable since the last guide (its plate); dropping it on animal 2
    // counts as a further feeding.
    dropAt(slots[2], glm::vec2(at(animals[2])), 2);
    EXPECT_FALSE(slots[2]->activeSelf());
    // The further feeding does not push count beyond 3, yet the closing is started again and
    // onComplete fires a second time.
    EXPECT_EQ(feeding->count, 3);
    EXPECT_EQ(logs.count("CLICK KITCHEN AND BEDROOM--->3"), 2);
    seconds(3.05f);
    EXPECT_EQ(completions, 2);
}

// ---- end buttons ----

TEST_F(FeedingRoom, LevelSceneShowsTheMoreButtonAndTheNextButtonOfTheMode) {
    struct Case {
        const char* mode;
        bool story, level;
    };
    const Case cases[] = {
        {"STORY", true, false}, {"LEVEL", false, true}, {"story", false, false}, {"", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Buttons shown by one case would otherwise still be active in the next, so all three are
        // hidden first.
        for (auto* o : {more, next[0], next[1]}) o->setActive(false);
        // The comparison is exact and case-sensitive: "story" in small letters shows the More
        // button but neither Next button.
        CommonManager::IsGameMode = c.mode;
        feeding->LevelScene();
        EXPECT_TRUE(more->activeSelf());
        EXPECT_EQ(next[0]->activeSelf(), c.story);
        EXPECT_EQ(next[1]->activeSelf(), c.level);
    }
    CommonManager::IsGameMode = "STORY";
}

// ---- through the pointer ----

TEST_F(FeedingRoom, AFoodDraggedWithThePointerThroughItsEventsLandsOnTheTable) {
    tl::PointerEvents& ev = foods[0]->addComponent<tl::PointerEvents>();
    // Binds by component and method name, as scene data does, so this test also covers the lookup
    // of the method and the passing of its argument.
    auto bind = [&](tl::SceneEvent& e, const char* method, tl::Arg arg) {
        tl::EventBinding b;
        b.target = game;
        b.component = "Feeding";
        b.method = method;
        b.arg = std::move(arg);
        e.bindings.push_back(b);
    };
    // Each event has its own argument form: the food object for the start of the drag, none while
    // dragging, and 0 for the end because this is the table phase.
    bind(ev.beginDrag, "BeginDrag", tl::Ref<tl::Object>(foods[0]));
    bind(ev.drag, "onDrag", {});
    bind(ev.endDrag, "endDrag", 0);
    openFridge();

    // The foods are inside the closed fridge until openFridge has run, so the pointer can reach
    // them only from here on.
    auto& input = tl::EventSystem::of(engine);
    const glm::vec2 from = screenOf(at(foods[0]));
    const glm::vec2 to = screenOf({0.3f, 0.2f, 0.0f});
    input.pointerDown(from);
    frame();
    for (int i = 1; i <= 10; ++i) {
        // Ten equal steps with a frame after each, so the drag events arrive in turn. After the
        // fifth the food should be halfway, at x = -3.35.
        input.pointerMove(from + (to - from) * (i / 10.0f));
        frame();
        if (i == 5) {
            EXPECT_NEAR(at(foods[0]).x, (-7.0f + 0.3f) / 2.0f, 0.02f) << "follows the pointer";
        }
    }
    input.pointerUp(to);
    frame();
    EXPECT_FALSE(foods[0]->activeSelf());
    EXPECT_FLOAT_EQ(alpha(slots[0]), 1.0f);
}

// ---- bad scene data ----

TEST_F(FeedingRoom, AFoodWhoseNameIsNoFoodNumberIsRefusedWithOneLine) {
    openFridge();
    // "3" is one past the last of the three foods, "-1" lies below the first, and "1-2" begins
    // with a valid number but has more text after it.
    for (const char* name : {"Soap", "3", "-1", "1-2", ""}) {
        SCOPED_TRACE(name);
        foods[1]->setName(name);
        const glm::vec3 home = at(foods[1]);
        logs.clear();
        feeding->BeginDrag(foods[1]);
        EXPECT_EQ(logs.count("is not a food number"), 1);
        // With no current object, the onDrag and endDrag calls below have nothing to act on and
        // must not log a distance either.
        EXPECT_FALSE(feeding->curobj);
        for (auto* s : slots) EXPECT_FLOAT_EQ(alpha(s), 0.0f);
        feeding->onDrag();
        feeding->endDrag(0);  // nothing is dropped
        EXPECT_EQ(at(foods[1]), home);
        EXPECT_TRUE(foods[1]->activeSelf());
        EXPECT_EQ(logs.lines().size(), 1u);
    }
    // Two foods in objSpr only: food 2 has no table picture and is refused too.
    feeding->objSpr.pop_back();
    logs.clear();
    feeding->BeginDrag(foods[2]);
    EXPECT_EQ(logs.count("is not a food number"), 1);
    EXPECT_FLOAT_EQ(alpha(slots[2]), 0.0f);
}

TEST_F(FeedingRoom, AFoodWithoutATablePictureKeepsItsLookAndStillLands) {
    openFridge();
    // The entry exists but holds no sprite. Unlike a list that is too short, which makes BeginDrag
    // refuse the food, this costs only the change of picture.
    feeding->objSpr[1] = tl::Sprite();
    foods[1]->getComponent<tl::Image>()->sprite = makeSprite("in_fridge", 240, 240);
    logs.clear();
    feeding->BeginDrag(foods[1]);
    EXPECT_EQ(logs.count("objSpr[1] is not set"), 1);
    EXPECT_EQ(foods[1]->getComponent<tl::Image>()->sprite.id(), "in_fridge");
    EXPECT_EQ(foods[1]->transform().localScale(), glm::vec3(1.0f));
    foods[1]->transform().setPosition({0.0f, 0.0f, 90.0f});
    feeding->endDrag(0);
    EXPECT_FLOAT_EQ(alpha(slots[1]), 1.0f);
}

TEST_F(FeedingRoom, ShortClosingEntriesAreSkippedWithALineAndTheActivityStillEnds) {
    feeding->AnimArr.pop_back();
    feeding->orderArr.pop_back();
    feeding->AnimSec.pop_back();
    toFeedingPhase();
    for (int i = 0; i < 2; ++i) {
        feed(i);
        seconds(3.55f);
    }
    logs.clear();
    feed(2);
    // No AnimSec[3]: the closing does not wait; AnimArr[3] and orderArr[3] are skipped.
    EXPECT_EQ(logs.count("AnimSec has no entry 3 (3 entries)"), 1);
    EXPECT_EQ(logs.count("AnimArr has no entry 3 (3 entries)"), 1);
    EXPECT_EQ(logs.count("orderArr has no entry 3 (3 entries)"), 1);
    // No frame has run since the feeding: without a waiting time the whole closing happens inside
    // the call to endDrag.
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(popups[1]->activeSelf());
    EXPECT_TRUE(anims[3]->activeSelf()) << "not in the list, so not touched";
    // Animal 2 still finishes its meal; the closing cancelled nothing that came later, so its
    // guide runs with count 3 and is skipped.
    seconds(3.55f);
    EXPECT_TRUE(idles[2]->activeSelf());
    EXPECT_EQ(logs.count("HandShow: no table slot and animal 3"), 1);
    EXPECT_EQ(logs.count("error"), 0);
}

TEST_F(FeedingRoom, ShortEatingListsSkipTheirStepsButTheCountGoesOn) {
    // Only entry 0 is left in each list, so animal 0 eats as usual and animal 1 meets the gaps.
    feeding->AnimArr.resize(1);
    feeding->orderArr.resize(1);
    feeding->AnimSec.resize(1);
    toFeedingPhase();
    logs.clear();
    feed(0);
    seconds(3.05f);
    feed(1);
    EXPECT_EQ(feeding->count, 2);
    // Both lines are already there straight after the drop: without AnimSec[1] there is no wait,
    // so the meal starts and ends in the same call.
    EXPECT_EQ(logs.count("orderArr has no entry 1 (1 entries)"), 2) << "hidden and shown again: both skipped";
    EXPECT_EQ(logs.count("AnimArr has no entry 1 (1 entries)"), 2) << "shown and hidden: both skipped";
    EXPECT_EQ(logs.count("AnimSec has no entry 1 (1 entries)"), 1);
    EXPECT_EQ(logs.count("error"), 0);
}

TEST_F(FeedingRoom, ASceneWithoutSettingsManagerPlaysSilentlyWithOneLine) {
    engine.destroy(*engine.find("SettingPanel"));
    // Lets the destruction take effect. The assertion that follows stops the test if the manager
    // is still there, as the rest would then show nothing.
    frame();
    ASSERT_FALSE(SettingsManager::Instance);
    logs.clear();
    toFeedingPhase();
    feed(0);
    // The walk-in, the fridge, the table drops and the meal all play sounds in a complete room,
    // but the absence is reported once and not for each of them.
    EXPECT_EQ(logs.count("no SettingsManager in the scene"), 1);
    EXPECT_EQ(feeding->count, 1);
    EXPECT_EQ(logs.count("error"), 0);
}

}  // namespace
