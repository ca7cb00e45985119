#include "activities/playground/Playground.h"

#include <cstddef>
#include <tuple>

#include "platform/anim/Animator.h"
#include "platform/ui/Controls.h"
#include "shell/GameState.h"
#include "shell/Settings.h"
#include "toolkit/ExtensionMethods.h"
#include "toolkit/Names.h"

using EM = ExtensionMethods;

namespace {
/// Level names of the hub and of the see-saw scene; any other name is a ride played by its slider.
constexpr const char* kHubLevel = "PlayGround";
constexpr const char* kSeeSawLevel = "Sea-Saw";

/// A drop counts closer than this to its target (world units, x and y only).
constexpr float kDropDistance = 3.0f;

/// Seconds of one slide of the hint hand: foods, and everything else.
constexpr float kFoodGuideSeconds = 1.5f;
constexpr float kGuideSeconds = 1.0f;
/// Seconds from the hub's start (or the rides' end) to the first hand guide.
constexpr float kFirstGuideDelay = 1.0f;
/// Seconds from an eating animation's end, or the first play object's drop, to the next guide.
constexpr float kNextGuideDelay = 0.5f;

/// The idle head-shake: a wait of 2, 3 or 4 whole seconds, then 1.4 s of shaking.
constexpr int kHeadShakeMinWait = 2;
constexpr int kHeadShakeMaxWait = 4;
constexpr float kHeadShakeSeconds = 1.4f;

/// The foods the teddy eats (the girl eats the others) and the one whose bubbles make it jump.
constexpr bool teddyEats(int food) {
    return food == 1 || food == 4;
}
constexpr int kBubbleFood = 3;
/// The bubbles: first burst after the drink, the second this much later, particles per burst.
constexpr float kBubblesDelay = 2.0f;
constexpr float kBubblesAgainDelay = 1.5f;
constexpr int kBubbleParticles = 25;
/// The last food index for which another food follows (five foods: 0 to 4).
constexpr int kLastFoodBeforeEnd = 3;
constexpr int kLastFood = 4;

/// Effect numbers of the eating sounds, by food (see the audio manager's particle clips).
constexpr int kEatSound = 9;
constexpr int kCrunchSound = 8;
constexpr int kCheerSound = 10;
/// The ride's whoosh (PlayAtOnce1).
constexpr int kRideSound = 2;

/// One arrival at an end of the slider, and the fill at which the ride is done (the tenth).
constexpr float kArrivalFill = 0.1f;
constexpr float kRideDoneFill = 0.98f;

/// Hub stages (TempVars::playgroundCount).
constexpr int kStageEating = 0;
constexpr int kStageRides = 1;
constexpr int kStagePlayObjectsPlaced = 2;
constexpr int kStageFinished = 3;

/// TempVars::playgroundTemp: after the eating, then the two play objects (also their indices in
/// obj and Handpos); the first play object's place and picture in place are entry 0 of seasaw
/// and playArr.
constexpr int kTempAfterEating = 4;
constexpr int kFirstPlayObject = 5;
constexpr int kSecondPlayObject = 6;
/// Entries of obj below the last two are hidden once the eating is done.
constexpr int kPlayObjectsInObj = 2;
/// AnimArr entries of the final play and of the ball game; Handpos entry of the ball game.
constexpr int kFinalAnim = 5;
constexpr int kBallAnim = 6;
constexpr int kBallTarget = 7;
/// Comment popups: eating done, both rides done, play objects placed.
constexpr int kPopupEaten = 0;
constexpr int kPopupRidesDone = 1;
constexpr int kPopupPlayObjects = 2;
/// Seconds from the second play object's drop to the click sound.
constexpr float kSetSoundsDelay = 1.0f;
/// See-saw: players to seat, and the seasaw entry that ends HandShowStep's guide.
constexpr int kPlayersToSeat = 2;
constexpr int kSecondSeatHint = 4;

constexpr std::size_t kRides = std::tuple_size_v<decltype(TempVars::playGroundValue)>;
}  // namespace

void playground::describe(tl::ClassInfo<playground>& c) {
    c.field("anim", &playground::anim)
        .field("prograssBar", &playground::prograssBar)
        .field("Bar", &playground::Bar)
        .field("Tool", &playground::Tool)
        .field("seaSaw", &playground::seaSaw)
        .field("outerparent", &playground::outerparent)
        .field("SlideTool", &playground::SlideTool)
        .field("Hand", &playground::Hand)
        .field("Girl", &playground::Girl)
        .field("DoorArrow", &playground::DoorArrow)
        .field("Teddy", &playground::Teddy)
        .field("popUp", &playground::popUp)
        .field("Slider", &playground::Slider)
        .field("FinalImg", &playground::FinalImg)
        .field("Eye", &playground::Eye)
        .field("HAd", &playground::HAd)
        .field("JumAnim", &playground::JumAnim)
        .field("TeddyHeadAnim", &playground::TeddyHeadAnim)
        .field("Arrows", &playground::Arrows)
        .field("seasaw", &playground::seasaw)
        .field("obj", &playground::obj)
        .field("GAME", &playground::GAME)
        .field("playArr", &playground::playArr)
        .field("EatingArr", &playground::EatingArr)
        .field("Handpos", &playground::Handpos)
        .field("AnimArr", &playground::AnimArr)
        .field("popupitem", &playground::popupitem)
        .field("Players", &playground::Players)
        .field("commantspopup", &playground::commantspopup)
        .field("eyes", &playground::eyes)
        .field("NextArr", &playground::NextArr)
        .field("AnimSec", &playground::AnimSec)
        .field("FoodArr", &playground::FoodArr)
        .field("count", &playground::count)
        .field("val", &playground::val)
        .field("pos", &playground::pos)
        .field("curobj", &playground::curobj)
        .field("levelName", &playground::levelName)
        .field("IsPlayvars", &playground::IsPlayvars)
        .field("IspopUp", &playground::IspopUp)
        .field("tempParent", &playground::tempParent)
        .field("tempIndex", &playground::tempIndex)
        .field("temp", &playground::temp)
        .field("DummyCount", &playground::DummyCount)
        .field("dummy", &playground::dummy)
        .field("Bubbles", &playground::Bubbles)
        .field("OnComplete", &playground::OnComplete)
        .field("OnCompleteScene", &playground::OnCompleteScene)
        .field("IsSittingRabbit", &playground::IsSittingRabbit)
        .field("isBubble", &playground::isBubble)
        .field("Ispopupvisible", &playground::Ispopupvisible);
    c.method("levelLoad", &playground::levelLoad)
        .method("swingcntrl", &playground::swingcntrl)
        .method("begindrag", &playground::begindrag)
        .method("ondrag", &playground::ondrag)
        .method("endDrag", &playground::endDrag)
        .method("HandShowStep", &playground::HandShowStep)
        .method("BallHit", &playground::BallHit)
        .method("LevelScene", &playground::LevelScene)
        .method("NextScene", &playground::NextScene)
        .method("HeadShake", &playground::HeadShake)
        .method("StopHeadAnim", &playground::StopHeadAnim)
        .method("HandShow", &playground::HandShow)
        .method("BubblesStart", &playground::BubblesStart)
        .method("SetSounds", &playground::SetSounds)
        .method("ResumeBallGame", &playground::ResumeBallGame);
}

// ---------------------------------------------------------------- scene-data access

SettingsManager* playground::sound() {
    SettingsManager* s = SettingsManager::Instance.get();
    if (!s && !reportedNoSound_) {
        reportedNoSound_ = true;
        tl::dataLog(*this, "no SettingsManager in the scene; its sounds are skipped");
    }
    return s;
}

tl::SceneObject* playground::entry(const ObjList& list, int n, const char* field) const {
    return tl::entry(list, n, *this, field);
}

tl::SceneObject* playground::need(const tl::Ref<tl::SceneObject>& r, const char* field) const {
    return tl::isSet(r, *this, field) ? r.get() : nullptr;
}

void playground::show(const tl::Ref<tl::SceneObject>& r, bool on, const char* field) {
    if (tl::SceneObject* o = need(r, field)) o->setActive(on);
}

void playground::showEntry(const ObjList& list, int n, bool on, const char* field) {
    if (tl::SceneObject* o = entry(list, n, field)) o->setActive(on);
}

void playground::showOptional(const tl::Ref<tl::SceneObject>& r, bool on) {
    if (r) r->setActive(on);
}

void playground::hideAll(const ObjList& list) {
    EM::Active(EM::ObjArray(list), false);
}

void playground::guide(tl::SceneObject* from, tl::SceneObject* to, float seconds) {
    if (from && to && Hand) EM::arrowhandAnim(Hand, from, to, seconds);
}

// ---------------------------------------------------------------- scene start

void playground::start() {
    if (levelName == kSeeSawLevel) {
        show(Tool, false, "Tool");
        show(SlideTool, false, "SlideTool");
        hideAll(seasaw);
        guide(entry(Players, 0, "Players"), entry(seasaw, 0, "seasaw"), kGuideSeconds);
        return;
    }
    if (levelName != kHubLevel) return;

    FoodArr.assign(EatingArr.size(), 0);
    EM::GenerateRandArray(FoodArr, static_cast<int>(FoodArr.size()));
    show(DoorArrow, false, "DoorArrow");
    show(popUp, false, "popUp");
    hideAll(AnimArr);
    switch (TempVars::playgroundCount) {
        case kStageEating:
            invoke("HandShow", kFirstGuideDelay);
            break;
        case kStageRides:
            checkActivity();
            break;
        case kStagePlayObjectsPlaced:
            // Left during the final animation or the ball game: the ball game is offered again.
            showPlayObjectsDone();
            invoke("ResumeBallGame", kFirstGuideDelay);
            break;
        case kStageFinished:
            // Played to its end before: the end shows again, so the child can go on.
            showPlayObjectsDone();
            invoke("NextScene", kFirstGuideDelay);
            break;
        default:
            tl::dataLog(*this, "TempVars.playgroundCount " + std::to_string(TempVars::playgroundCount) +
                                   " is no hub stage; the hub waits");
            break;
    }
}

void playground::showPlayObjectsDone() {
    // The rides are done, the picnic is packed away, the play objects were placed and the final
    // animation took them along.
    hideAll(Arrows);
    hideAll(obj);
    hideAll(seasaw);
    hideAll(playArr);
    Ispopupvisible = true;
}

// ---------------------------------------------------------------- the idle head-shake

void playground::update() {
    if (levelName != kHubLevel || IsSittingRabbit || Ispopupvisible) return;
    // One shake pending at a time: a new one is scheduled once the last has run.
    if (isInvoking("HeadShake")) return;
    invoke("HeadShake",
           static_cast<float>(engine().random().range(kHeadShakeMinWait, kHeadShakeMaxWait + 1)));
}

void playground::HeadShake() {
    if (IsSittingRabbit || Ispopupvisible) return;
    // Without its head-shake picture the teddy stays as it is rather than vanishing.
    if (!TeddyHeadAnim) return;
    IsSittingRabbit = true;
    show(Teddy, false, "Teddy");
    TeddyHeadAnim->setActive(true);
    invoke("StopHeadAnim", kHeadShakeSeconds);
}

void playground::StopHeadAnim() {
    // A wish, a meal or the bubbles that took the teddy over meanwhile keep it.
    if (!TeddyHeadAnim || !TeddyHeadAnim->activeSelf()) return;
    show(Teddy, true, "Teddy");
    TeddyHeadAnim->setActive(false);
    IsSittingRabbit = false;
}

// ---------------------------------------------------------------- dragging

void playground::begindrag(tl::SceneObject* o) {
    if (!o) {
        tl::dataLog(*this, "begindrag was bound without its object");
        curobj = nullptr;
        return;
    }
    if (Hand) EM::HideHand(Hand);
    curobj = o;
    pos = o->transform().position();
    tl::Transform* parent = o->transform().parent();
    tempParent = parent ? &parent->object() : nullptr;
    tempIndex = o->transform().siblingIndex();
    if (tl::SceneObject* layer = need(outerparent, "outerparent"))
        o->transform().setParent(&layer->transform(), true);
}

void playground::ondrag() {
    if (curobj) EM::getMousePosition(curobj);
}

void playground::endDrag(int t) {
    tl::SceneObject* dragged = curobj.get();
    if (!dragged) return;  // no drag in progress
    if (levelName == kSeeSawLevel) {
        val = t;
        tl::SceneObject* tool = need(Tool, "Tool");
        if (tool && EM::getDistance(dragged, tool) < kDropDistance) {
            setposObj(t);
        } else {
            // A player whose old parent is gone (or that had none) stays under the drag layer.
            if (tempParent) {
                dragged->transform().setParent(&tempParent->transform(), true);
                dragged->transform().setSiblingIndex(tempIndex);
            }
        }
    } else if (levelName == kHubLevel) {
        tl::SceneObject* target = entry(Handpos, t, "Handpos");
        if (target && EM::getDistance(dragged, target) < kDropDistance) {
            if (TempVars::BallHit) {
                tl::log("else drag");
                insidegirl();
            } else {
                initiatefood(t);
            }
        }
    }
    EM::SetPosition(dragged, pos);
}

// ---------------------------------------------------------------- the see-saw's seats

void playground::setposObj(int m) {
    if (curobj) curobj->setActive(false);
    show(seaSaw, false, "seaSaw");
    if (SettingsManager* s = sound()) s->DropSnd();
    tl::SceneObject* seated = entry(seasaw, m, "seasaw");
    for (const auto& state : seasaw) {
        if (state && state.get() != seated) state->setActive(false);
    }
    if (seated) seated->setActive(true);
    ++temp;
    if (temp == kPlayersToSeat) {
        show(Tool, true, "Tool");
        show(SlideTool, true, "SlideTool");
        hideAll(seasaw);
    }
}

void playground::HandShowStep() {
    guide(need(Girl, "Girl"), entry(seasaw, kSecondSeatHint, "seasaw"), kGuideSeconds);
}

// ---------------------------------------------------------------- the hub: eating

void playground::HandShow() {
    if (!TempVars::Checkvars) {
        offerFood();
    } else {
        offerPlayObject();
    }
}

void playground::offerFood() {
    tl::log("temp---------->" + std::to_string(temp));
    if (!tl::hasEntry(FoodArr, temp, *this, "FoodArr")) return;
    const int item = FoodArr[static_cast<size_t>(temp)];
    if (!popupitem.empty()) {
        showEntry(popupitem, item, true, "popupitem");
        if (teddyEats(item)) {
            IsSittingRabbit = true;
            Ispopupvisible = true;
            if (TeddyHeadAnim) {
                TeddyHeadAnim->setActive(false);
                show(Teddy, true, "Teddy");
            }
        } else {
            if (item == kBubbleFood) {
                IsSittingRabbit = true;
                showOptional(TeddyHeadAnim, false);
                show(Teddy, true, "Teddy");
            }
            Ispopupvisible = false;
        }
    }
    tl::SceneObject* food = entry(EatingArr, item, "EatingArr");
    if (!food) return;
    EM::EnableDrag(food, true);
    guide(food, entry(Handpos, item, "Handpos"), kFoodGuideSeconds);
}

void playground::initiatefood(int t) {
    if (temp <= kLastFood && !TempVars::Checkvars) {
        if (!tl::hasEntry(FoodArr, temp, *this, "FoodArr")) return;
        const int item = FoodArr[static_cast<size_t>(temp)];
        showEntry(popupitem, item, false, "popupitem");
        if (curobj) curobj->setActive(false);
        if (teddyEats(item)) {
            IsSittingRabbit = true;
            showOptional(TeddyHeadAnim, false);
            show(Teddy, false, "Teddy");
        } else {
            show(Girl, false, "Girl");
        }
        SettingsManager* s = sound();
        switch (t) {
            case 0:
            case 1:
                if (s) s->PlayParticleSnd(kEatSound);
                break;
            case 2:
            case 4:
                if (s) s->PlayParticleSnd(kCrunchSound);
                break;
            case kBubbleFood:
                if (TeddyHeadAnim) {
                    TeddyHeadAnim->setActive(false);
                    show(Teddy, true, "Teddy");
                }
                IsSittingRabbit = true;
                Ispopupvisible = true;
                invoke("BubblesStart", kBubblesDelay);
                if (s) s->PlayParticleSnd(kCheerSound);
                break;
            default:
                break;
        }
        showEntry(AnimArr, t, true, "AnimArr");
        startRoutine(AnimEndCheck(t));
    }
    if (TempVars::playgroundTemp > kTempAfterEating) {
        if (curobj) curobj->setActive(false);
        IsSittingRabbit = true;
        Ispopupvisible = true;
        if (TeddyHeadAnim) {
            TeddyHeadAnim->setActive(false);
            show(Teddy, true, "Teddy");
        }
        if (SettingsManager* s = sound()) s->DropSnd();
        const int place = TempVars::playgroundTemp - kFirstPlayObject;
        showEntry(seasaw, place, false, "seasaw");
        showEntry(playArr, place, true, "playArr");
        ++dummy;
        if (dummy == 1) {
            ++TempVars::playgroundTemp;
            invoke("HandShow", kNextGuideDelay);
        } else if (dummy == kPlayObjectsInObj) {
            hideAll(playArr);
            TempVars::playgroundCount = kStagePlayObjectsPlaced;
            show(Teddy, false, "Teddy");
            invoke("SetSounds", kSetSoundsDelay);
            if (SettingsManager* s = sound()) s->DropSnd();
            show(Eye, false, "Eye");
            showEntry(AnimArr, kFinalAnim, true, "AnimArr");
            startRoutine(AnimEndCheck(kFinalAnim));
        }
    }
}

void playground::BubblesStart() {
    if (!Bubbles) return;
    IsSittingRabbit = true;
    showOptional(TeddyHeadAnim, false);
    show(Teddy, false, "Teddy");
    show(JumAnim, true, "JumAnim");
    Bubbles->emit(kBubbleParticles);
    if (isBubble) {
        show(Teddy, true, "Teddy");
        show(JumAnim, false, "JumAnim");
    } else {
        IsSittingRabbit = false;
        isBubble = true;
        invoke("BubblesStart", kBubblesAgainDelay);
    }
}

tl::Routine playground::AnimEndCheck(int n) {
    if (tl::hasEntry(AnimSec, n, *this, "AnimSec")) co_await tl::wait(AnimSec[static_cast<size_t>(n)]);
    if (IsPlayvars) {
        NextScene();
        co_return;
    }
    tl::log("AnimEnd");
    showEntry(AnimArr, n, false, "AnimArr");
    if (SettingsManager* s = sound()) s->StopSounds();
    show(Girl, true, "Girl");
    IsSittingRabbit = false;
    show(Teddy, true, "Teddy");
    if (temp <= kLastFoodBeforeEnd && !TempVars::Checkvars) {
        tl::log("1111");
        ++temp;
        invoke("HandShow", kNextGuideDelay);
    } else if (TempVars::Checkvars) {
        if (!IspopUp) {
            if (SettingsManager* s = sound()) s->StopSounds();
            tl::log("popUp");
            showEntry(commantspopup, kPopupPlayObjects, true, "commantspopup");
            IspopUp = true;
        }
    } else {
        if (SettingsManager* s = sound()) s->StopSounds();
        TempVars::playgroundCount = kStageRides;
        TempVars::playgroundTemp = temp;
        tl::log("playgroundTemp---->" + std::to_string(TempVars::playgroundTemp));
        TempVars::Checkvars = true;
        if (!TempVars::popvar) {
            TempVars::popvar = true;
            showEntry(commantspopup, kPopupEaten, true, "commantspopup");
        }
        checkActivity();
    }
}

// ---------------------------------------------------------------- the hub: rides

void playground::checkActivity() {
    int done = 0;
    for (std::size_t i = 0; i < kRides; ++i) {
        const int ride = static_cast<int>(i);
        if (TempVars::playGroundValue[i] != 0) {
            showEntry(obj, ride, false, "obj");
            ++done;
        } else {
            showEntry(Arrows, ride, true, "Arrows");
            if (tl::SceneObject* button = entry(GAME, ride, "GAME")) EM::EnableDrag(button, true);
        }
    }
    for (int i = 0; i < static_cast<int>(obj.size()) - kPlayObjectsInObj; ++i)
        showOptional(obj[static_cast<size_t>(i)], false);
    if (done < static_cast<int>(kRides) || TempVars::playgroundTemp > kSecondPlayObject) return;
    invoke("HandShow", kFirstGuideDelay);
    showEntry(commantspopup, kPopupRidesDone, true, "commantspopup");
    if (TempVars::playgroundTemp < kFirstPlayObject) {
        // Back from the second ride: the first play object is offered.
        ++TempVars::playgroundTemp;
    } else {
        // Back after leaving among the play objects: the hub resumes the object it was at, with
        // the first already in its place when it was placed before.
        const int placed = TempVars::playgroundTemp - kFirstPlayObject;
        for (int i = 0; i < placed; ++i) {
            showEntry(obj, kFirstPlayObject + i, false, "obj");
            showEntry(seasaw, i, false, "seasaw");
            showEntry(playArr, i, true, "playArr");
        }
        dummy = placed;
        DummyCount = placed;
    }
    tl::log("TempVars------->" + std::to_string(TempVars::playgroundTemp));
}

void playground::levelLoad(int n) {
    const int ride = n - 1;  // ride buttons are counted from 1, rides and their arrows from 0
    if (ride < 0 || static_cast<std::size_t>(ride) >= kRides) {
        tl::dataLog(*this, "levelLoad: no ride " + std::to_string(n) + " (rides are 1 and 2)");
        return;
    }
    val = ride;
    showEntry(Arrows, ride, false, "Arrows");
}

void playground::swingcntrl(tl::Slider* slider) {
    if (!slider) {
        tl::dataLog(*this, "swingcntrl was bound without its slider");
        return;
    }
    hideAll(eyes);
    showOptional(prograssBar, true);
    int ride = 0;
    if (parseDecimalInt(slider->object().name(), ride)) {
        val = ride;
    } else if (!reportedSliderName_) {
        reportedSliderName_ = true;
        tl::dataLog(*this, "slider \"" + slider->object().name() + "\" is not named by its ride's number");
    }
    if (tl::SceneObject* a = need(anim, "anim")) {
        if (auto* animator = a->getComponent<tl::Animator>()) {
            animator->setSpeed(0.0f);
            animator->play("Anim", 0, slider->normalizedValue());
        } else if (!reportedNoAnimator_) {
            reportedNoAnimator_ = true;
            tl::dataLog(*this, "anim has no Animator");
        }
    }
    if (SettingsManager* s = sound()) s->PlayAtOnce1(kRideSound);
    if (slider->value == 0.0f || slider->value == 1.0f) count += kArrivalFill;
    if (tl::SceneObject* bar = need(Bar, "Bar")) EM::SetScale(bar, count, 1.0f, 1.0f);
    prograssBarcheck();
}

void playground::prograssBarcheck() {
    if (count < kRideDoneFill) return;
    count = 0.0f;
    showOptional(prograssBar, false);
    show(Slider, false, "Slider");
    showOptional(FinalImg, true);
    show(anim, false, "anim");
    if (val >= 0 && static_cast<std::size_t>(val) < kRides) {
        TempVars::playGroundValue[static_cast<size_t>(val)] = 1;
    } else {
        tl::dataLog(*this, "no ride " + std::to_string(val) + " to mark done (rides are 0 and 1)");
    }
    OnComplete.invoke();
}

// ---------------------------------------------------------------- the hub: play objects

void playground::offerPlayObject() {
    if (TempVars::playgroundCount > kStageRides) return;
    tl::log("else----->" + std::to_string(TempVars::playgroundTemp));
    tl::SceneObject* toy = entry(obj, TempVars::playgroundTemp, "obj");
    tl::SceneObject* place = entry(Handpos, TempVars::playgroundTemp, "Handpos");
    if (!toy || !place) return;
    ++DummyCount;
    EM::EnableDrag(toy, true);
    if (DummyCount == kPlayObjectsInObj) {
        tl::log("DummyCount" + std::to_string(DummyCount));
        Ispopupvisible = true;
        showOptional(TeddyHeadAnim, false);
        show(Teddy, true, "Teddy");
    }
    guide(toy, place, kGuideSeconds);
}

void playground::SetSounds() {
    if (SettingsManager* s = sound()) s->BtnClickSnd();
}

// ---------------------------------------------------------------- the ball game and the end

void playground::BallHit() {
    TempVars::BallHit = true;
    guide(need(Girl, "Girl"), entry(Handpos, kBallTarget, "Handpos"), kGuideSeconds);
    if (tl::SceneObject* girl = need(Girl, "Girl")) EM::EnableDrag(girl, true);
}

void playground::ResumeBallGame() {
    // The invitation starts the ball game again, whether or not it had begun before the child
    // left: the scene shows the ball's spot from that tap.
    showEntry(commantspopup, kPopupPlayObjects, true, "commantspopup");
    IspopUp = true;
}

void playground::insidegirl() {
    if (curobj) curobj->setActive(false);
    showEntry(AnimArr, kBallAnim, true, "AnimArr");
    IsPlayvars = true;
    startRoutine(AnimEndCheck(kBallAnim));
}

void playground::NextScene() {
    TempVars::playgroundCount = kStageFinished;
    show(DoorArrow, false, "DoorArrow");
    OnCompleteScene.invoke();
    showOptional(HAd, true);
}

void playground::LevelScene() {
    if (CommonManager::IsGameMode == "STORY") {
        showEntry(NextArr, 0, true, "NextArr");
    } else if (CommonManager::IsGameMode == "LEVEL") {
        showEntry(NextArr, 1, true, "NextArr");
    }
}
