/*
 * Cuts the vegetables one after another: VegId counts the vegetables and curId the cuts within the
 * current one. showTool marks a vegetable, panelShow opens the cutting panel and selects that
 * vegetable's pictures, line positions and animations, and a knife drag that ends near the line
 * schedules AnimTime, which shows the result and advances curId. When the pictures run out the
 * done button appears, and DoneClik advances VegId, then either schedules showTool again or swaps
 * curStep for nextStep. panelShow has to run before the first drag on a vegetable, because the
 * drag and AnimTime read the sets it selects.
 */
#include <string>

#include "activities/common/ActivityData.h"
#include "activities/kitchen/Salad.h"
#include "activities/kitchen/detail/KitchenData.h"
#include "platform/core/SceneData.h"
#include "shell/Settings.h"
#include "toolkit/ExtensionMethods.h"

using EM = ExtensionMethods;
namespace kd = kitchendetail;

namespace {
/// The vegetables by VegId: 0 onion, 1 tomato, 2 cucumber, 3 beetroot.
constexpr int kVegetables = 4;
/// The knife while it is carried: turned across the vegetable and a little larger.
constexpr float kCarryRotation = -90.0f;
constexpr float kCarryScale = 1.2f;
/// A knife dropped closer than this to the cut line cuts (world units, x and y only).
constexpr float kCutDistance = 3.0f;
/// Seconds from a cut to the next picture, and from a done vegetable to the next one's arrow.
constexpr float kCutSeconds = 0.5f;
constexpr float kNextVegetableSeconds = 0.5f;
/// The knife's pop-up: from scale 0 to 1 in 1 s.
constexpr float kKnifePopSeconds = 1.0f;
/// Particle sound of a cut.
constexpr int kCutSound = 6;
}  // namespace

// Ties the members to the names used outside the C++ code. "showTool" and "AnimTime" are also the
// strings passed to invoke below, so a rename here has to be made in those calls too.
void KitchenManger::describe(tl::ClassInfo<KitchenManger>& c) {
    c.field("Panel", &KitchenManger::Panel)
        .field("CurObj", &KitchenManger::CurObj)
        .field("Arrow", &KitchenManger::Arrow)
        .field("cuttingobj", &KitchenManger::cuttingobj)
        .field("Knife", &KitchenManger::Knife)
        .field("line", &KitchenManger::line)
        .field("Donebtn", &KitchenManger::Donebtn)
        .field("nextStep", &KitchenManger::nextStep)
        .field("curStep", &KitchenManger::curStep)
        .field("Hand", &KitchenManger::Hand)
        .field("Onions", &KitchenManger::Onions)
        .field("linepos", &KitchenManger::linepos)
        .field("OnionAnim", &KitchenManger::OnionAnim)
        .field("CutAnim", &KitchenManger::CutAnim)
        .field("TomatoAnim", &KitchenManger::TomatoAnim)
        .field("TomatoLine", &KitchenManger::TomatoLine)
        .field("CucumAnim", &KitchenManger::CucumAnim)
        .field("CucumLine", &KitchenManger::CucumLine)
        .field("BeetRootAnim", &KitchenManger::BeetRootAnim)
        .field("BeetRootLine", &KitchenManger::BeetRootLine)
        .field("isDefaultStart", &KitchenManger::isDefaultStart)
        .field("VegId", &KitchenManger::VegId)
        .field("curId", &KitchenManger::curId)
        .field("OnionSprs", &KitchenManger::OnionSprs)
        .field("VegSprs", &KitchenManger::VegSprs)
        .field("bowlcutSprs", &KitchenManger::bowlcutSprs)
        .field("TomatoSprs", &KitchenManger::TomatoSprs)
        .field("CucumSprs", &KitchenManger::CucumSprs)
        .field("BeetRootSprs", &KitchenManger::BeetRootSprs)
        .field("pos", &KitchenManger::pos);
    c.method("panelShow", &KitchenManger::panelShow)
        .method("BeginDrag", &KitchenManger::BeginDrag)
        .method("onDrag", &KitchenManger::onDrag)
        .method("EndDrag", &KitchenManger::EndDrag)
        .method("DoneClik", &KitchenManger::DoneClik)
        .method("showTool", &KitchenManger::showTool)
        .method("AnimTime", &KitchenManger::AnimTime);
}

// The result can be null, so each use below tests it before playing or stopping a sound.
SettingsManager* KitchenManger::sound() {
    return activitydetail::sceneSound(*this, reportedNoSound_);
}

// ---------------------------------------------------------------- the vegetables

void KitchenManger::start() {
    // Without the flag nothing is locked or offered here; the cutting then begins with a call of
    // showTool.
    if (!isDefaultStart) return;
    if (Onions.size() != static_cast<size_t>(kVegetables))
        tl::dataLog(*this, "Onions has " + std::to_string(Onions.size()) + " entries for the " +
                               std::to_string(kVegetables) +
                               " vegetables; the cutting ends after the last one");
    // Every vegetable is locked first, so that showTool unlocks just the one at VegId. Empty
    // entries are passed over.
    for (const auto& veg : Onions)
        if (veg) EM::EnableDrag(veg, false);
    showTool();
}

void KitchenManger::showTool() {
    // VegId is a scene field and can start outside the list, so both ends are tested before it is
    // used as an index. An empty list also stops here.
    if (VegId < 0 || VegId >= static_cast<int>(Onions.size())) {
        tl::log("Nextuuu");
        return;
    }
    tl::SceneObject* veg = tl::entry(Onions, VegId, *this, "Onions");
    if (!veg) return;
    EM::EnableDrag(veg, true);
    kd::show(*this, Panel, false, "Panel");
    if (tl::isSet(Arrow, *this, "Arrow")) EM::SetPositionAndVisible(Arrow, veg, true);
}

// Opens the panel for vegetable VegId: the whole vegetable is set on cuttingobj, the knife pops up
// ready to drag, and the working sets are switched. It leaves curId alone and relies on AnimTime
// having put it back to 0 after the previous vegetable.
void KitchenManger::panelShow() {
    if (SettingsManager* s = sound()) s->DropSnd();
    kd::show(*this, Arrow, false, "Arrow");
    kd::show(*this, Panel, true, "Panel");
    if (tl::isSet(cuttingobj, *this, "cuttingobj")) {
        // Without a picture for this vegetable cuttingobj is still shown, with the picture it
        // already has.
        if (const tl::Sprite* whole = kd::spriteAt(*this, VegSprs, VegId, "VegSprs"))
            EM::SetSprite(cuttingobj, *whole, 100.0f, true);
        else
            cuttingobj->setActive(true);
    }
    if (tl::isSet(Knife, *this, "Knife")) {
        if (Panel) kd::guide(*this, Hand, Knife.get(), Panel.get());
        EM::EnableDrag(Knife, true);
        EM::popUp(Knife, 0.0f, 1.0f, kKnifePopSeconds);
    }
    // linepos and OnionSprs serve as the working sets of whichever vegetable is being cut, not of
    // the onion alone. Later vegetables copy their own sets over them, so the drag and AnimTime
    // need no case for each vegetable.
    switch (VegId) {
        case 0:
            // Only the animations are copied for the onion, since linepos and OnionSprs hold its
            // data from the scene. The tomato overwrites both, so the onion has to be cut before
            // the others.
            CutAnim = OnionAnim;
            break;
        case 1:
            CutAnim = TomatoAnim;
            linepos = TomatoLine;
            OnionSprs = TomatoSprs;
            break;
        case 2:
            CutAnim = CucumAnim;
            linepos = CucumLine;
            OnionSprs = CucumSprs;
            break;
        case 3:
            CutAnim = BeetRootAnim;
            linepos = BeetRootLine;
            OnionSprs = BeetRootSprs;
            break;
        default:
            break;  // no vegetable of that number: the previous sets stay
    }
}

// ---------------------------------------------------------------- the knife

void KitchenManger::BeginDrag(tl::SceneObject* obj) {
    if (!obj) {
        tl::dataLog(*this, "BeginDrag was bound without the knife");
        // With CurObj cleared, the onDrag and EndDrag that follow do nothing.
        CurObj = nullptr;
        return;
    }
    kd::hideHand(Hand);
    CurObj = obj;
    if (tl::isSet(line, *this, "line")) {
        // Without its position for this cut the line shows where it stands, so the cut can be made.
        if (tl::SceneObject* at = tl::entry(linepos, curId, *this, "linepos")) EM::SetPosition(line, at);
        line->setActive(true);
    }
    EM::SetRotation(obj, 0.0f, 0.0f, kCarryRotation);
    EM::SetScale(obj, kCarryScale, kCarryScale, 1.0f);
    // The resting place, read before the first onDrag moves the knife. EndDrag and AnimTime both
    // return the knife to it.
    pos = obj->transform().position();
}

void KitchenManger::onDrag() {
    if (CurObj) EM::getMousePosition(CurObj);
}

void KitchenManger::EndDrag() {
    tl::SceneObject* knife = CurObj.get();
    if (!knife) return;
    // An unset line was already reported when the drag began, so it is only tested here. The limit
    // itself is excluded: a knife let go at 2.9 cuts, one at 3.0 does not, and after a miss the
    // line stays visible for another try.
    if (line && EM::getDistance(knife, line) < kCutDistance) {
        knife->setActive(false);
        line->setActive(false);
        if (SettingsManager* s = sound()) s->PlayParticleSnd(kCutSound);
        kd::showEntry(*this, CutAnim, curId, true, "CutAnim");
        // Knife and line stay hidden while the animation plays; AnimTime brings back the knife,
        // and the next BeginDrag the line.
        invoke("AnimTime", kCutSeconds);
    }
    // Runs after a cut and after a miss alike, so the knife is upright and back in its place for
    // the next drag.
    EM::SetRotation(knife, 0.0f, 0.0f, 0.0f);
    EM::SetPosition(knife, pos);
}

void KitchenManger::AnimTime() {
    if (SettingsManager* s = sound()) s->StopSounds();
    if (tl::isSet(Knife, *this, "Knife")) {
        EM::SetPosition(Knife, pos);
        Knife->setActive(true);
    }
    // The picture index is the number of the cut just made: cut 0 shows entry 0 of OnionSprs, cut
    // 1 entry 1.
    if (tl::isSet(cuttingobj, *this, "cuttingobj"))
        if (const tl::Sprite* cut = kd::spriteAt(*this, OnionSprs, curId, "OnionSprs"))
            EM::SetSprite(cuttingobj, *cut, 100.0f, true);
    // Has to come before curId is advanced, because EndDrag showed the animation under the same
    // index.
    kd::showEntry(*this, CutAnim, curId, false, "CutAnim");
    tl::log("OnionSprs---->" + std::to_string(linepos.size()) + "curId----->" + std::to_string(curId));
    ++curId;
    // The number of pictures decides the number of cuts. With five pictures curId goes from 0 to
    // 5; at 5 the knife is put away, the done button shows, and curId returns to 0 for the next
    // vegetable.
    if (curId >= static_cast<int>(OnionSprs.size())) {
        kd::show(*this, Knife, false, "Knife");
        kd::show(*this, Donebtn, true, "Donebtn");
        curId = 0;
    }
}

// ---------------------------------------------------------------- a vegetable done

void KitchenManger::DoneClik(tl::SceneObject* obj) {
    if (SettingsManager* s = sound()) s->DropSnd();
    if (obj)
        obj->setActive(false);
    else
        tl::dataLog(*this, "DoneClik was bound without its button");
    kd::show(*this, Panel, false, "Panel");
    // VegId still names the finished vegetable here. It is locked and takes its cut picture from
    // bowlcutSprs, so this has to precede the increment.
    if (tl::SceneObject* veg = tl::entry(Onions, VegId, *this, "Onions")) {
        EM::EnableDrag(veg, false);
        if (const tl::Sprite* bowl = kd::spriteAt(*this, bowlcutSprs, VegId, "bowlcutSprs"))
            EM::SetSprite(veg, *bowl, 100.0f, true);
        else
            veg->setActive(true);
    }
    ++VegId;
    // Both limits count, so a short list ends the cutting early: with three entries in Onions,
    // VegId becomes 3 after the last one and the step changes although 3 is below kVegetables.
    if (VegId < kVegetables && VegId < static_cast<int>(Onions.size())) {
        invoke("showTool", kNextVegetableSeconds);
    } else {
        kd::show(*this, curStep, false, "curStep");
        kd::show(*this, nextStep, true, "nextStep");
    }
}
