/*
 * Drives the garden's steps by showing and hiding scene objects and by switching which of them
 * takes the pointer. The steps up to the squirrel do not check that an earlier one ran, so their
 * order rests with whoever calls them. From pathflow on the sequence carries itself: the end of
 * the run calls DoInvoke, a successful drop of the apple calls Applethrow, and delayed calls lead
 * through SquiAnim and SquiReturn to FinalBtn. curobj holds the apple during a drag and is emptied
 * by the throw, while buttonCount and IsWaterVar decide which panel list a pot click uses.
 */
#include "activities/garden/FlowerGarden.h"

#include <string>

#include "activities/common/ActivityData.h"
#include "platform/core/SceneData.h"
#include "platform/prefs/Prefs.h"
#include "platform/tween/Tween.h"
#include "shell/GameState.h"
#include "shell/Settings.h"
#include "toolkit/ExtensionMethods.h"

using EM = ExtensionMethods;
namespace ad = activitydetail;

namespace {
/// From this many offers on, pot clicks open the pane3Arr panels.
constexpr int kWaterOffers = 4;
/// The squirrel's running speed (world units per second).
constexpr float kSquirrelSpeed = 7.0f;
/// Seconds of one slide of the hint hand.
constexpr float kHandSeconds = 1.0f;
/// The apple let go closer than this to the girl is thrown (world units).
constexpr float kAppleDropDistance = 3.0f;
/// Seconds of the throw, of the catch, and from the squirrel's return to the final buttons.
constexpr float kThrowSeconds = 1.0f;
constexpr float kCatchSeconds = 1.0f;
constexpr float kFinalSeconds = 2.0f;
/// Particle sound of the squirrel running back (steps) and the finale's cheer in `clips`.
constexpr int kReturnSound = 11;
constexpr int kCheerSound = 3;

/// Runs obj along the curve through points at the squirrel's speed, with an optional completion.
void runAlong(tl::SceneObject& obj, const std::vector<glm::vec3>& points, tl::TweenOptions options) {
    // The run's duration follows from the path's length: 21 units at 7 units per second take 3 s.
    tl::moveAlongPath(obj, points, options, tl::PathOptions(kSquirrelSpeed));
}
}  // namespace

void FlowerGarden::describe(tl::ClassInfo<FlowerGarden>& c) {
    c.field("Bird", &FlowerGarden::Bird)
        .field("BirdArrow", &FlowerGarden::BirdArrow)
        .field("FishArrow", &FlowerGarden::FishArrow)
        .field("Fishtank", &FlowerGarden::Fishtank)
        .field("Squirrel", &FlowerGarden::Squirrel)
        .field("Girl", &FlowerGarden::Girl)
        .field("AnimGirl", &FlowerGarden::AnimGirl)
        .field("AnimSquirrel", &FlowerGarden::AnimSquirrel)
        .field("ReturnSquirrel", &FlowerGarden::ReturnSquirrel)
        .field("FinalGirl", &FlowerGarden::FinalGirl)
        .field("Replaybtn", &FlowerGarden::Replaybtn)
        .field("moreGame", &FlowerGarden::moreGame)
        .field("Hand", &FlowerGarden::Hand)
        .field("Apple1", &FlowerGarden::Apple1)
        .field("HAd", &FlowerGarden::HAd)
        .field("DoneBtn", &FlowerGarden::DoneBtn)
        .field("Flowerpart", &FlowerGarden::Flowerpart)
        .field("IsStart", &FlowerGarden::IsStart)
        .field("Arrows", &FlowerGarden::Arrows)
        .field("botArr", &FlowerGarden::botArr)
        .field("PanelView", &FlowerGarden::PanelView)
        .field("BackFlowerArr", &FlowerGarden::BackFlowerArr)
        .field("pane3Arr", &FlowerGarden::pane3Arr)
        .field("ComPopup", &FlowerGarden::ComPopup)
        .field("pathpoints", &FlowerGarden::pathpoints)
        .field("returnpathpoints", &FlowerGarden::returnpathpoints)
        .field("buttonCount", &FlowerGarden::buttonCount)
        .field("IsWaterVar", &FlowerGarden::IsWaterVar)
        .field("curobj", &FlowerGarden::curobj);
    // DoInvoke, SquiAnim, SquiReturn and FinalBtn are private but listed because they are called
    // by name; the strings must match those given to withCompletion and invoke. Applethrow is
    // called directly and needs no entry.
    c.method("startclick", &FlowerGarden::startclick)
        .method("flowerbotclick", &FlowerGarden::flowerbotclick)
        .method("flowervisible", &FlowerGarden::flowervisible)
        .method("ArrowVisi", &FlowerGarden::ArrowVisi)
        .method("fishFood", &FlowerGarden::fishFood)
        .method("pathflow", &FlowerGarden::pathflow)
        .method("BeginDrag", &FlowerGarden::BeginDrag)
        .method("ondrag", &FlowerGarden::ondrag)
        .method("endDrag", &FlowerGarden::endDrag)
        .method("DoInvoke", &FlowerGarden::DoInvoke)
        .method("SquiAnim", &FlowerGarden::SquiAnim)
        .method("SquiReturn", &FlowerGarden::SquiReturn)
        .method("FinalBtn", &FlowerGarden::FinalBtn);
}

// The manager is fetched on each call instead of being kept, and the result can be null, so
// callers test it before playing anything.
SettingsManager* FlowerGarden::sound() {
    return ad::sceneSound(*this, reportedNoSound_);
}

// ---------------------------------------------------------------- the pots

void FlowerGarden::start() {
    if (tl::SceneObject* p = tl::entry(ComPopup, 0, *this, "ComPopup")) p->setActive(true);
    if (tl::isSet(FinalGirl, *this, "FinalGirl")) FinalGirl->setActive(false);
    // This counts as the first offer: a buttonCount of 0 is already 1 before the player clicks a
    // pot.
    startclick(0);
}

// Counts calls, not different pots: offering the same pot twice adds two. While IsStart is false
// nothing is counted or shown.
void FlowerGarden::startclick(int n) {
    if (!IsStart) return;
    ++buttonCount;
    if (tl::SceneObject* arrow = tl::entry(Arrows, n, *this, "Arrows")) arrow->setActive(true);
    if (tl::SceneObject* pot = tl::entry(botArr, n, *this, "botArr")) EM::EnableDrag(pot, true);
    tl::log(std::to_string(buttonCount));
    // The offer that brings the count to 4 leaves the flag alone; the one that brings it to 5
    // clears it. Nothing in this class sets it again.
    if (buttonCount > kWaterOffers) IsWaterVar = false;
}

void FlowerGarden::flowerbotclick(int n) {
    if (tl::SceneObject* arrow = tl::entry(Arrows, n, *this, "Arrows")) arrow->setActive(false);
    // The list is chosen at the click, not at the offer, so a pot offered while the flag was set
    // but clicked after it was cleared opens its pane3Arr panel. Only the chosen list is looked
    // up, so a gap in the other one is not logged.
    if (tl::SceneObject* panel = IsWaterVar ? tl::entry(PanelView, n, *this, "PanelView")
                                            : tl::entry(pane3Arr, n, *this, "pane3Arr")) {
        panel->setActive(true);
    }
    // The pot stays unclickable until startclick offers it again, so a second click cannot reopen
    // the panel.
    if (tl::SceneObject* pot = tl::entry(botArr, n, *this, "botArr")) EM::EnableDrag(pot, false);
}

void FlowerGarden::flowervisible(int n) {
    if (tl::SceneObject* flower = tl::entry(BackFlowerArr, n, *this, "BackFlowerArr"))
        flower->setActive(false);
}

// ---------------------------------------------------------------- the stations

void FlowerGarden::ArrowVisi() {
    // Flowerpick calls this through Callflower once the vase is decorated. Arrow and bird are
    // handled separately, so a missing arrow still leaves the bird clickable.
    if (tl::isSet(BirdArrow, *this, "BirdArrow")) BirdArrow->setActive(true);
    if (tl::isSet(Bird, *this, "Bird")) EM::EnableDrag(Bird, true);
}

void FlowerGarden::fishFood() {
    if (tl::isSet(FishArrow, *this, "FishArrow")) FishArrow->setActive(true);
    if (tl::isSet(Fishtank, *this, "Fishtank")) EM::EnableDrag(Fishtank, true);
}

// ---------------------------------------------------------------- the squirrel and the apple

void FlowerGarden::pathflow() {
    if (!tl::isSet(Squirrel, *this, "Squirrel")) return;
    // DoInvoke is reached only through the tween's completion, so without a path the hand guide
    // and ComPopup entry 1 do not appear either.
    if (pathpoints.empty()) {
        tl::dataLog(*this, "pathpoints is empty; the squirrel does not run");
        return;
    }
    runAlong(*Squirrel, pathpoints, tl::TweenOptions().withCompletion(&object(), "DoInvoke"));
}

void FlowerGarden::DoInvoke() {
    tl::log("Come Hand");
    if (tl::SceneObject* p = tl::entry(ComPopup, 1, *this, "ComPopup")) p->setActive(true);
    // FinalGirl was hidden in start and here is just the end of the hand's slide; the drop itself
    // is measured against Girl. All three objects must be set for the guide to run.
    if (tl::isSet(Hand, *this, "Hand") && tl::isSet(Apple1, *this, "Apple1") &&
        tl::isSet(FinalGirl, *this, "FinalGirl")) {
        EM::arrowhandAnim(Hand, Apple1, FinalGirl, kHandSeconds);
    }
}

void FlowerGarden::BeginDrag(tl::SceneObject* obj) {
    if (tl::isSet(Hand, *this, "Hand")) EM::HideHand(Hand);
    if (!obj) tl::dataLog(*this, "BeginDrag was bound without the apple");
    // A null obj is stored as well, which makes ondrag and endDrag ignore this drag instead of
    // moving an object from an earlier one.
    curobj = obj;
}

void FlowerGarden::ondrag() {
    if (curobj) EM::getMousePosition(curobj);
}

void FlowerGarden::endDrag() {
    if (!curobj || !tl::isSet(Girl, *this, "Girl")) return;
    // A distance of exactly 3 is still a miss; 2.9 throws. After a miss curobj stays set, and the
    // apple can be dragged again from where it lies.
    if (EM::getDistance(curobj, Girl) >= kAppleDropDistance) return;  // it stays where it was let go
    if (SettingsManager* s = sound()) s->DropSnd();
    Applethrow();
}

// Expects a non-empty curobj, which endDrag has checked before calling.
void FlowerGarden::Applethrow() {
    curobj->setActive(false);
    curobj = nullptr;  // thrown: a stray second end event throws nothing
    if (Girl) Girl->setActive(false);
    if (tl::isSet(AnimGirl, *this, "AnimGirl")) ad::playState(*this, *AnimGirl, "Applethrow", "AnimGirl");
    // From here the sequence runs on fixed delays, not on the end of an animation: SquiAnim after
    // 1 s, SquiReturn after 2 s, FinalBtn after 4 s. A longer throwing animation would be cut off
    // when SquiReturn hides AnimGirl.
    invoke("SquiAnim", kThrowSeconds);
}

void FlowerGarden::SquiAnim() {
    // Three separate objects play the squirrel in turn: Squirrel runs in, AnimSquirrel catches,
    // ReturnSquirrel runs back. Each step hides the previous one before showing the next.
    if (tl::isSet(Squirrel, *this, "Squirrel")) Squirrel->setActive(false);
    if (tl::isSet(AnimSquirrel, *this, "AnimSquirrel")) AnimSquirrel->setActive(true);
    invoke("SquiReturn", kCatchSeconds);
}

void FlowerGarden::SquiReturn() {
    if (SettingsManager* s = sound()) s->PlayParticleSnd(kReturnSound);
    if (tl::SceneObject* p = tl::entry(ComPopup, 2, *this, "ComPopup")) p->setActive(true);
    // Plain null tests are enough for these two: SquiAnim and Applethrow have already checked them
    // with isSet.
    if (AnimSquirrel) AnimSquirrel->setActive(false);
    if (AnimGirl) AnimGirl->setActive(false);
    if (tl::isSet(FinalGirl, *this, "FinalGirl")) FinalGirl->setActive(true);
    if (tl::isSet(ReturnSquirrel, *this, "ReturnSquirrel")) {
        ReturnSquirrel->setActive(true);
        if (returnpathpoints.empty())
            tl::dataLog(*this, "returnpathpoints is empty; the squirrel stays");
        else
            runAlong(*ReturnSquirrel, returnpathpoints, tl::TweenOptions());
    }
    // The delay counts from the start of the run back, so on a path longer than 14 units (2 s at 7
    // units per second) the squirrel is still running when the buttons appear.
    invoke("FinalBtn", kFinalSeconds);
}

// ---------------------------------------------------------------- the end

void FlowerGarden::FinalBtn() {
    if (SettingsManager* s = sound()) {
        // Stopping comes first so that it does not cut off the finish sound started next.
        s->StopSounds();
        s->LevelFinishSnd();
    }
    // A mode other than these two skips both branches and gets only the moreGame button and, when
    // set, HAd.
    if (CommonManager::IsGameMode == "STORY") {
        if (tl::isSet(Replaybtn, *this, "Replaybtn")) Replaybtn->setActive(true);
        if (tl::isSet(Flowerpart, *this, "Flowerpart")) Flowerpart->setActive(true);
        if (SettingsManager* s = sound()) s->PlayAtOnce1(kCheerSound);
        storeStoryEnd();
    } else if (CommonManager::IsGameMode == "LEVEL") {
        if (SettingsManager* s = sound()) s->PlayAtOnce1(kCheerSound);
        if (tl::isSet(Flowerpart, *this, "Flowerpart")) Flowerpart->setActive(true);
        if (tl::isSet(DoneBtn, *this, "DoneBtn")) DoneBtn->setActive(true);
    }
    if (tl::isSet(moreGame, *this, "moreGame")) moreGame->setActive(true);
    if (HAd) HAd->setActive(true);
}

// Examples: an empty text becomes "1", "0010" becomes "1010", and a text that already starts with
// '1' is stored unchanged, so finishing the story again does no harm.
void FlowerGarden::storeStoryEnd() {
    tl::Prefs& prefs = tl::Prefs::of(engine());
    // "Menu" is the state text of a reward list, one character per slot: the story's end unlocks
    // slot 0 and leaves the state of any further slot as it was.
    std::string state = prefs.getString(PrefKeys::Menu);
    // An empty string has no first character to overwrite, so it needs its own case.
    if (state.empty())
        state = "1";
    else
        state[0] = '1';
    prefs.setString(PrefKeys::Menu, state);
}
