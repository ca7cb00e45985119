/*
 * Drives a reward-locked list of slots through a real scene, with the ad SDK's load, reward and
 * close steps triggered by hand, and checks the stored text, the lock buttons, the popups and the
 * bound events. A test first seeds the preferences if it needs an earlier visit, then calls
 * build(), because the stored state is read while the list starts. It then lets a video load with
 * settle(), unlocks a slot with watch(), and reads the results back from the preferences and the
 * scene. The stored text holds one character per slot, '1' for unlocked. The final test stands
 * apart and covers a small component that writes status texts to a label.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/MediationHandler.h"
#include "ads/RewardManager.h"
#include "ads/VideoAdHandler.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Ui.h"

using namespace tl;

namespace rewardtest {

/// Counts the calls bound to it in scene events.
class Counter : public Component {
    TL_COMPONENT(Counter);

  public:
    int hits = 0;
    void hit() { ++hits; }
};
// Event bindings refer to their target by the strings "Counter" and "hit", so the name registered
// here must match the one used in each EventBinding.
void Counter::describe(ClassInfo<Counter>& c) {
    c.method("hit", &Counter::hit);
}

}  // namespace rewardtest

using rewardtest::Counter;

namespace {

// Tests override single fields with designated initializers, which C++ requires in declaration
// order: repeatButton must stay above onCompleteBindings, for example, or those calls stop
// compiling.
struct Options {
    int slots = 3;
    std::string key = "Shelf";
    bool rewardOnStart = true;
    bool alignWithObj = false;
    bool ObjIsButton = false;
    bool DontHideButton = false;
    bool repeatButton = false;
    bool resetAll = false;
    bool isTesting = false;
    int onRewardedBindings = 0;
    int onCompleteBindings = 0;
    int popups = 2;
};

// A scene with the persistent advert objects, a canvas, a template lock button, a row of items,
// the two popups, a particle effect and one reward list.
class RewardManagerTest : public ::testing::Test {
  protected:
    // Declared ahead of sdk and prefs because both references are obtained from it during member
    // initialization, and members initialize in declaration order.
    Engine engine;
    AdSdk& sdk = AdSdk::of(engine);
    Prefs& prefs = Prefs::of(engine);
    LogCapture log;
    // These pointers refer to objects created by the engine. They stay null or empty until build()
    // has run; mediation is the exception and is set in SetUp().
    SceneObject* canvas = nullptr;
    SceneObject* templ = nullptr;
    SceneObject* shelf = nullptr;
    std::vector<SceneObject*> items;
    std::vector<SceneObject*> popups;
    ParticleSystem* particles = nullptr;
    Counter* counter = nullptr;
    RewardManager* list = nullptr;
    MediationHandler* mediation = nullptr;

    // callBack is static and would otherwise carry over into the next test. The destructor body
    // runs before the members are destroyed, so it is cleared while the engine still exists.
    ~RewardManagerTest() override { VideoAdHandler::callBack = nullptr; }

    // Runs ahead of each test body, so the advert objects exist before a test seeds the
    // preferences and calls build().
    void SetUp() override {
        mediation = &engine.createObject("Mediation").addComponent<MediationHandler>([](MediationHandler& m) {
            m.Android_App_id = "app";
            m.Android_Banner_id = "unit-b";
            m.Android_Interstitial_id = "unit-i";
            m.Android_RewardVideo_id = "unit-v";
            m.ShowTestSuite = false;
        });
        engine.createObject("VideoAds").addComponent<VideoAdHandler>();
    }

    // 200 x 150 pixels at 100 pixels per unit make a sprite of 2 x 1.5 units; the template test
    // relies on these numbers for the expected button size.
    static Sprite lockSprite() {
        auto def = std::make_shared<SpriteDef>();
        def->id = "lock";
        def->width = 200;
        def->height = 150;
        def->pixelsPerUnit = 100;
        return Sprite(def);
    }

    // Call once per test: it appends to items and popups, so a second call would mix two scenes.
    // Preferences and the SDK mode that should affect the start have to be set beforehand.
    void build(const Options& o) {
        canvas = &engine.createObject("Canvas");
        canvas->addComponent<Canvas>();
        templ = &engine.createObject("LockTemplate", &canvas->transform());
        templ->addComponent<RectTransform>();
        templ->addComponent<Image>([](Image& i) { i.sprite = lockSprite(); });
        // Position and scale differ from the defaults on purpose of the comparison: a lock button
        // that failed to copy them from the template would be noticed.
        templ->transform().setLocalPosition({300, 200, 0});
        templ->transform().setLocalScale({0.8f, 0.8f, 1.0f});
        shelf = &engine.createObject("Shelf", &canvas->transform());
        for (int i = 0; i < o.slots; ++i) {
            SceneObject& item = engine.createObject("item" + std::to_string(i), &shelf->transform());
            item.addComponent<RectTransform>();
            // With three slots the items sit at x = -400, -100 and 200, so every slot has a
            // position of its own.
            item.transform().setLocalPosition({-400.0f + 300.0f * i, 0, 0});
            items.push_back(&item);
        }
        for (int i = 0; i < o.popups; ++i) {
            // Index 0 is the offer to watch a video and index 1 the not-ready message. Both start
            // hidden, so an active popup in a test was opened by the list.
            SceneObject& p = engine.createObject("popup" + std::to_string(i), &canvas->transform());
            p.setActive(false);
            popups.push_back(&p);
        }
        SceneObject& fx = engine.createObject("Reward Particle");
        particles = &fx.addComponent<ParticleSystem>([](ParticleSystem& p) {
            // Without this, a playing effect would not prove that a reward started it.
            p.playOnAwake = false;
            p.looping = false;
        });
        SceneObject& game = engine.createObject("Game");
        counter = &game.addComponent<Counter>();
        SceneObject& owner = engine.createObject("Rewards", &canvas->transform());
        list = &owner.addComponent<RewardManager>([&](RewardManager& r) {
            for (auto* it : items) r.rewardObjs.push_back(it);
            for (auto* p : popups) r.AdPopups.push_back(p);
            r.RewardBtnD = templ;
            r.rewardPart = particles;
            r.rewardName = o.key;
            r.rewardOnStart = o.rewardOnStart;
            r.alignWithObj = o.alignWithObj;
            r.ObjIsButton = o.ObjIsButton;
            r.DontHideButton = o.DontHideButton;
            r.repeatButton = o.repeatButton;
            r.resetAll = o.resetAll;
            r.isTesting = o.isTesting;
            // Set for all builds, but the tests expect it to shift the buttons just when
            // alignWithObj is on; otherwise they sit exactly on the template.
            r.BtnOffset = {10.0f, -20.0f, 0.0f, 0.0f};
            // The same method is bound several times, so one invocation of the event adds as many
            // hits as there are bindings.
            for (int i = 0; i < o.onRewardedBindings; ++i)
                r.OnRewarded.bindings.push_back(EventBinding{&game, "Counter", "hit", {}, false});
            for (int i = 0; i < o.onCompleteBindings; ++i)
                r.OnComplete.bindings.push_back(EventBinding{&game, "Counter", "hit", {}, false});
        });
        // One frame lets the list do its start work, so tests can check buttons and stored text as
        // soon as build() returns.
        engine.frame(1.0f / 60.0f);
    }

    // Adding 0.5 before the cast rounds to the nearest frame count instead of truncating: 0.1
    // seconds give 6.5, hence 6 frames.
    void advance(double seconds) {
        int n = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < n; ++i) engine.frame(1.0f / 60.0f);
    }
    // Runs slightly past the SDK's load time so that a requested video is ready. It is needed
    // again after each watched video, since the replacement has to load first.
    void settle() { advance(AdSdk::kLoadSeconds + 0.1); }
    SceneObject& button(int slot) { return list->rewardBtns.at(slot).deref(); }
    // An object without a UiGroup of its own counts as not draggable, so a false result does not
    // tell a missing group from a disabled one.
    static bool draggable(const SceneObject& o) {
        const UiGroup* g = o.getComponent<UiGroup>();
        return g && g->interactable() && g->blocksPointer();
    }
    static bool touchableAndSeen(const SceneObject& o) {
        return uiGroupAlpha(o) == 1.0f && uiGroupInteractable(o) && uiGroupBlocksPointer(o);
    }
    // Tap the lock of a slot, confirm, and finish the video by reward or close.
    void watch(int slot, bool toTheReward) {
        // The tap selects the slot that the later reward will unlock, so it has to come before
        // PlayVideoAds(). The popup check also shows that a video was ready, because otherwise
        // popups[1] opens instead.
        list->rewardAdClick(&button(slot));
        ASSERT_TRUE(popups[0]->activeSelf()) << "the offer is shown";
        list->PlayVideoAds();
        // A failed ASSERT leaves this helper but not the calling test, which carries on with its
        // own checks.
        ASSERT_EQ(sdk.currentAdvert().kind, AdKind::RewardBasedVideo);
        ASSERT_TRUE(toTheReward ? sdk.reward() : sdk.close());
        // Gives the engine a step after the video ends, before the caller looks at the outcome.
        engine.frame(1.0f / 60.0f);
    }
};

}  // namespace

// Slot i is character i of the text, counted from the left, so unlocking slot 1 turns "000" into
// "010".
TEST_F(RewardManagerTest, AThreeSlotListStores000ThenUnlockingSlot1Stores010) {
    build({});
    EXPECT_EQ(prefs.getString("Shelf"), "000");
    EXPECT_EQ(list->rewardDefault, "000");
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(button(i).activeSelf()) << "locked slots show their lock";
        EXPECT_FALSE(draggable(*items[i]));
    }
    settle();
    watch(1, true);
    EXPECT_EQ(prefs.getString("Shelf"), "010");
    EXPECT_FALSE(popups[0]->activeSelf()) << "the offer was hidden by the confirm";
    EXPECT_TRUE(draggable(*items[1]));
    EXPECT_FALSE(draggable(*items[0]));
    // In the visit that unlocks it, the lock stays active and is merely faded out and made
    // untouchable. On a later visit the same lock is deactivated instead.
    EXPECT_EQ(uiGroupAlpha(button(1)), 0.0f) << "the used lock is invisible";
    EXPECT_FALSE(uiGroupBlocksPointer(button(1))) << "and deaf to the pointer";
    EXPECT_TRUE(button(1).activeSelf());
    EXPECT_TRUE(particles->isPlaying());
    // The effect is moved to the lock that was used, so the positions are compared in world space
    // rather than under their different parents.
    const glm::vec3 at = particles->transform().position(), want = button(1).transform().position();
    EXPECT_NEAR(at.x, want.x, 1e-4f);
    EXPECT_NEAR(at.y, want.y, 1e-4f);
}

TEST_F(RewardManagerTest, TheUnlockLastsIntoTheNextVisit) {
    // Seeding before build() stands for an earlier visit; the list has to adopt this text rather
    // than write its "000" default.
    prefs.setString("Shelf", "010");
    build({});
    EXPECT_EQ(list->slotStates(), (std::vector<std::string>{"0", "1", "0"}));
    EXPECT_FALSE(button(1).activeSelf()) << "an unlocked slot hides its lock";
    EXPECT_TRUE(button(0).activeSelf());
    EXPECT_TRUE(draggable(*items[1]));
    EXPECT_FALSE(draggable(*items[2]));
    EXPECT_EQ(prefs.getString("Shelf"), "010") << "a stored state is not overwritten by the default";
}

TEST_F(RewardManagerTest, AVideoClosedBeforeItsRewardUnlocksNothing) {
    build({.onCompleteBindings = 1});
    settle();
    // Taken after settle() so that the start-up request is already counted and the difference of
    // one belongs to the closed video.
    const int loads = sdk.loadCount();
    watch(2, false);
    EXPECT_EQ(prefs.getString("Shelf"), "000");
    EXPECT_EQ(list->slotStates()[2], "0");
    EXPECT_FALSE(draggable(*items[2]));
    EXPECT_TRUE(touchableAndSeen(button(2)));
    EXPECT_FALSE(particles->isPlaying());
    EXPECT_EQ(counter->hits, 0) << "OnComplete is not invoked";
    EXPECT_EQ(sdk.loadCount(), loads + 1) << "the next video is requested";
}

TEST_F(RewardManagerTest, OnCompleteRunsAfterEachUnlockingVideo) {
    build({.onCompleteBindings = 1});
    settle();
    watch(0, true);
    EXPECT_EQ(counter->hits, 1);
    // The first video is used up, so the next must finish loading, or the tap inside watch() would
    // not show the offer.
    settle();
    watch(2, true);
    EXPECT_EQ(counter->hits, 2);
    EXPECT_EQ(prefs.getString("Shelf"), "101");
}

TEST_F(RewardManagerTest, OnRewardedNeedsTwoBoundHandlers) {
    struct Case {
        int bindings;
        int hits;
    } cases[] = {{0, 0}, {1, 0}, {2, 2 * 2}, {3, 2 * 3}};  // two unlocked slots
    // "101" has two unlocked slots and the event is invoked once for each. Two bindings give 2 * 2
    // = 4 hits and three give 6, while a single binding gives 0 because the list wants at least
    // two.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bindings);
        // A fresh engine per case keeps the stored text and the hit count of one case out of the
        // next.
        Engine e;
        Prefs::of(e).setString("Shelf", "101");
        SceneObject& game = e.createObject("Game");
        Counter& k = game.addComponent<Counter>();
        std::vector<SceneObject*> its;
        for (int i = 0; i < 3; ++i) its.push_back(&e.createObject("item" + std::to_string(i)));
        e.createObject("Rewards").addComponent<RewardManager>([&](RewardManager& r) {
            for (auto* it : its) r.rewardObjs.push_back(it);
            // With the items acting as their own buttons, no template or canvas is needed for this
            // small scene.
            r.ObjIsButton = true;
            r.rewardName = "Shelf";
            r.rewardOnStart = true;
            for (int i = 0; i < c.bindings; ++i)
                r.OnRewarded.bindings.push_back(EventBinding{&game, "Counter", "hit", {}, false});
        });
        e.frame(1.0f / 60.0f);
        EXPECT_EQ(k.hits, c.hits);
    }
}

TEST_F(RewardManagerTest, LockButtonsAreSizedCopiesOfTheTemplateNamedBySlot) {
    build({});
    EXPECT_FALSE(templ->activeSelf()) << "the template is hidden";
    ASSERT_EQ(list->rewardBtns.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SceneObject& b = button(i);
        EXPECT_EQ(b.name(), "RewardBtn-" + std::to_string(i));
        // Unaligned buttons hang under the list itself, while aligned ones share the parent of
        // their item.
        EXPECT_EQ(b.transform().parent(), &list->transform());
        EXPECT_NE(&b, templ);
        EXPECT_EQ(b.getComponent<RectTransform>()->size, glm::vec2(200.0f, 150.0f))
            << "sprite of 2 x 1.5 units";
        EXPECT_EQ(b.transform().localScale(), glm::vec3(0.8f, 0.8f, 1.0f));
        const glm::vec3 at = b.transform().position(), want = templ->transform().position();
        EXPECT_NEAR(at.x, want.x, 1e-4f);
        EXPECT_NEAR(at.y, want.y, 1e-4f);
    }
}

TEST_F(RewardManagerTest, AlignedButtonsSitOnTheirItemsShiftedByTheOffset) {
    build({.alignWithObj = true});
    for (int i = 0; i < 3; ++i) {
        SceneObject& b = button(i);
        EXPECT_EQ(b.transform().parent(), &shelf->transform());
        const glm::vec3 at = b.transform().position(), item = items[i]->transform().position();
        EXPECT_NEAR(at.x, item.x + 10.0f, 1e-3f);
        EXPECT_NEAR(at.y, item.y - 20.0f, 1e-3f);
    }
}

TEST_F(RewardManagerTest, ItemsThatAreTheirOwnButtons) {
    prefs.setString("Shelf", "100");
    build({.ObjIsButton = true});
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list->rewardBtns[i].get(), items[i]);
        // The items are renamed because a tap finds its slot from the number in the button's name.
        EXPECT_EQ(items[i]->name(), "RewardBtn-" + std::to_string(i));
        EXPECT_EQ(items[i]->getComponent<UiGroup>(), nullptr) << "dragging is never switched at start";
    }
    EXPECT_FALSE(items[0]->activeSelf()) << "the unlocked one hides as its own button";
    // This path is where a copied lock button would sit, as a child of the list.
    EXPECT_EQ(engine.find("Canvas/Rewards/RewardBtn-1"), nullptr) << "no lock buttons are made";
    settle();
    watch(1, true);
    EXPECT_EQ(prefs.getString("Shelf"), "110");
}

// All slots are stored as unlocked, so without the flag every lock would be hidden at start. The
// items still become draggable: the flag affects the buttons, not the unlocking.
TEST_F(RewardManagerTest, DontHideButtonLeavesTheButtonsAlone) {
    prefs.setString("Shelf", "111");
    build({.DontHideButton = true});
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(button(i).activeSelf());
        EXPECT_TRUE(draggable(*items[i]));
    }
}

// The item unlocks and OnComplete fires, but the stored "000" means the next visit starts locked
// again. The second watch() works because the button keeps its visibility and pointer input.
TEST_F(RewardManagerTest, ARepeatButtonUnlocksForThisVisitOnly) {
    build({.repeatButton = true, .onCompleteBindings = 1});
    settle();
    watch(0, true);
    EXPECT_TRUE(draggable(*items[0]));
    EXPECT_EQ(counter->hits, 1);
    EXPECT_EQ(prefs.getString("Shelf"), "000") << "nothing is stored";
    EXPECT_TRUE(touchableAndSeen(button(0))) << "the button stays";
    settle();
    watch(0, true);
    EXPECT_EQ(counter->hits, 2) << "the reward can be earned again";
}

TEST_F(RewardManagerTest, ResetAllStartsTheListAfresh) {
    // The old text would hide all three locks; the visible lock at slot 2 shows that the reset
    // happens before the state is applied.
    prefs.setString("Shelf", "111");
    prefs.setString("Other", "1");
    build({.resetAll = true});
    EXPECT_EQ(prefs.getString("Shelf"), "000");
    EXPECT_EQ(prefs.getString("Other"), "1") << "only its own key";
    EXPECT_TRUE(button(2).activeSelf());
}

TEST_F(RewardManagerTest, TheStoryEndingsMenuKeyUnlocksTheOneSlotMenuList) {
    prefs.setString("Menu", "1");
    build({.slots = 1, .key = "Menu"});
    EXPECT_EQ(list->slotStates(), std::vector<std::string>{"1"});
    EXPECT_FALSE(button(0).activeSelf());
    EXPECT_TRUE(draggable(*items[0]));
}

TEST_F(RewardManagerTest, AStoredTextShorterThanTheListNeverReadsPastItsEnd) {
    prefs.setString("Shelf", "1");
    build({.slots = 3});
    // Slots beyond the stored text get an empty string, not "0", and are treated as locked.
    EXPECT_EQ(list->slotStates(), (std::vector<std::string>{"1", "", ""}));
    EXPECT_EQ(
        log.count("RewardManager Canvas/Rewards: the text stored under \"Shelf\" has 1 characters for 3 "
                  "slots; the missing slots stay locked"),
        1);
    EXPECT_FALSE(button(0).activeSelf());
    EXPECT_TRUE(button(1).activeSelf());
    EXPECT_TRUE(button(2).activeSelf());
    EXPECT_FALSE(draggable(*items[2]));
    settle();
    watch(2, true);
    // Slot 0 keeps its "1", the empty slot 1 is written as "0" and slot 2 becomes "1", which
    // restores the full length of three.
    EXPECT_EQ(prefs.getString("Shelf"), "101") << "the stored text is made whole again";
}

TEST_F(RewardManagerTest, WithoutTheStateAppliedAtStartAnUnlockKeepsTheOtherSlots) {
    // The state was never read into the list, so the other slots come from what is stored: slot 0
    // stays unlocked and slot 2's unlock lands on slot 2.
    prefs.setString("Shelf", "100");
    build({.rewardOnStart = false});
    // The list holds blanks here although "100" is stored. An unlock built from those blanks alone
    // would save "001" and lose slot 0.
    EXPECT_EQ(list->slotStates(), (std::vector<std::string>{"", "", ""}));
    settle();
    watch(2, true);
    EXPECT_EQ(prefs.getString("Shelf"), "101");
}

TEST_F(RewardManagerTest, NoVideoReadyAtTheTapRequestsOneAndShowsTheNotReadyPopup) {
    // Set before anything loads, so that no video becomes ready during settle().
    sdk.setMode(AdsMode::NoFill);
    build({});
    settle();
    const int loads = sdk.loadCount();
    list->rewardAdClick(&button(1));
    // The slot is remembered even though no video can be offered yet.
    EXPECT_EQ(list->currentSlot(), 1);
    EXPECT_FALSE(popups[0]->activeSelf());
    EXPECT_TRUE(popups[1]->activeSelf());
    EXPECT_EQ(sdk.loadCount(), loads + 1);
}

TEST_F(RewardManagerTest, NoVideoReadyAtTheConfirmOnlyRequestsOne) {
    build({});
    settle();
    list->rewardAdClick(&button(0));
    ASSERT_TRUE(popups[0]->activeSelf());
    sdk.setMode(AdsMode::Off);
    mediation->RequestRewardBasedVideo();  // the ready video is lost before the confirm
    engine.frame(1.0f / 60.0f);
    // Counted after the request that dropped the ready video, so the extra load comes from
    // PlayVideoAds() alone.
    const int loads = sdk.loadCount();
    list->PlayVideoAds();
    // Confirming closes the offer even when there is nothing to play, and the not-ready popup is
    // not opened at this point.
    EXPECT_FALSE(popups[0]->activeSelf());
    EXPECT_FALSE(popups[1]->activeSelf());
    EXPECT_EQ(sdk.loadCount(), loads + 1);
    EXPECT_EQ(sdk.currentAdvert().kind, AdKind::None);
}

TEST_F(RewardManagerTest, AButtonWhoseNameNamesNoSlotIsLoggedAndIgnored) {
    build({});
    settle();
    SceneObject& stray = engine.createObject("stray");
    // The cases cover a non-number, an index past the last slot (valid are 0 to 2), an empty part
    // between two dashes, no dash at all, nothing after the dash, and a digit followed by other
    // text.
    for (const char* n :
         {"RewardBtn-x", "RewardBtn-3", "RewardBtn--1", "RewardBtn", "RewardBtn-", "RewardBtn-1x"}) {
        stray.setName(n);
        // Cleared for each name, so that comparing all lines proves exactly one message per tap.
        log.clear();
        list->rewardAdClick(&stray);
        EXPECT_EQ(log.lines(),
                  std::vector<std::string>{std::string("RewardManager Canvas/Rewards: the button \"") + n +
                                           "\" names no slot of this list"});
        EXPECT_FALSE(popups[0]->activeSelf()) << n;
    }
    stray.setName("RewardBtn-2-extra");  // the part between the first two '-'
    list->rewardAdClick(&stray);
    EXPECT_EQ(list->currentSlot(), 2);
}

TEST_F(RewardManagerTest, MissingPopupsAreLoggedNotFatal) {
    build({.popups = 1});
    settle();
    // Losing the ready video steers the tap towards popups[1], the entry this scene lacks.
    sdk.setMode(AdsMode::Off);
    mediation->RequestRewardBasedVideo();
    engine.frame(1.0f / 60.0f);
    log.clear();
    list->rewardAdClick(&button(0));
    EXPECT_EQ(log.count("RewardManager Canvas/Rewards: AdPopups[1] is not set"), 1);
    EXPECT_EQ(log.count("error:"), 0);
}

TEST_F(RewardManagerTest, TestingWritesTheCheckLines) {
    build({.isTesting = true});
    // The start line reports the text after the default has been stored, and the end line the text
    // after the unlock.
    EXPECT_EQ(log.count("Start Check: 000"), 1);
    settle();
    watch(1, true);
    EXPECT_EQ(log.count("End Check: 010"), 1);
}

TEST_F(RewardManagerTest, AListLeftWhileItsVideoPlaysIsNotTouched) {
    build({});
    settle();
    list->rewardAdClick(&button(0));
    list->PlayVideoAds();
    // The list is destroyed between the start of the video and its reward. From here on the list
    // pointer must not be used, so the checks read the preferences and the log.
    engine.destroy(list->object());
    engine.frame(1.0f / 60.0f);
    sdk.reward();
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(prefs.getString("Shelf"), "000");
    EXPECT_EQ(log.count("error:"), 0);
}

TEST_F(RewardManagerTest, VideoEndedSuccessfullyUnlocksLikeTheCallback) {
    build({});
    // The tap is still needed to select slot 2, but no video is loaded or played:
    // videoEndedSuccessfully() unlocks the selected slot directly.
    list->rewardAdClick(&button(2));
    list->videoEndedSuccessfully();
    EXPECT_EQ(prefs.getString("Shelf"), "001");
}

TEST(TestCodeRequestVideoReward, ShowsTheStatusTexts) {
    Engine e;
    LogCapture log;
    SceneObject& label = e.createObject("Status");
    Text& text = label.addComponent<Text>();
    auto& t = e.createObject("Test").addComponent<TestCode_RequestVideoReward>(
        [&](TestCode_RequestVideoReward& c) { c.RewardVideoText = &text; });
    // Checked before the first frame: the instance is already registered when addComponent()
    // returns.
    EXPECT_EQ(TestCode_RequestVideoReward::Instance.get(), &t);
    e.frame(1.0f / 60.0f);
    EXPECT_EQ(text.text, "Reward video status: ");
    t.GiveReward();
    // Each status replaces the previous one after the fixed prefix; texts do not accumulate.
    EXPECT_EQ(text.text, "Reward video status: ONCOMPLETE Reward has been given!");
    t.GiveNoReward();
    EXPECT_EQ(text.text, "Reward video status: ONFAILED Reward has not been given!");

    // Without a label the call logs a message naming the object instead of using the null pointer.
    auto& bare = e.createObject("Bare").addComponent<TestCode_RequestVideoReward>();
    bare.GiveReward();
    EXPECT_EQ(log.count("TestCode_RequestVideoReward Bare: RewardVideoText is not set"), 1);
}
