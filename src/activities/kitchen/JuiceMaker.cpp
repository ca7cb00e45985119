/*
 * Runs the juice activity in three phases. While items are dragged, EndDrag accepts the one
 * numbered curId, VisibleObj fades its layer in and showTool offers the next. In the mixing,
 * mixprocess sets ismix, which lets update() shake the machine and fill the bar until getCount
 * ends it. In the pouring, DoneClk shows the final items, FinalEndDrag accepts one and
 * FinaljuiceEnd shows the closing buttons. Both kinds of drag share Curobj, set by BeginDrag, and
 * GoBack leaves for the scene chosen by what start() found out about the previous one.
 */
#include "activities/kitchen/JuiceMaker.h"

#include <cmath>
#include <string>

#include "activities/common/ActivityData.h"
#include "activities/kitchen/detail/KitchenData.h"
#include "platform/core/SceneData.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Ui.h"
#include "shell/GameState.h"
#include "shell/Settings.h"
#include "toolkit/ExtensionMethods.h"

using EM = ExtensionMethods;
namespace kd = kitchendetail;

namespace {
/// An item dropped closer than this to the mixer is poured (world units, x and y only).
constexpr float kMixDistance = 2.0f;
/// Items 0 to 5 fade their layers in; item 6, the last, calls for the mix button.
constexpr int kLayers = 6;
/// The finished juice, the entry of MixItem that only the pouring shows.
constexpr int kFinishedJuice = 6;
/// A layer's fade-in: this much group alpha every kLayerStepSeconds.
constexpr float kLayerStep = 0.05f;
constexpr float kLayerStepSeconds = 0.2f;
/// The mixer's top pops up in 1 s; the last item is offered 1.5 s after the sixth layer.
constexpr float kTopPopSeconds = 1.0f;
constexpr float kLastItemSeconds = 1.5f;
/// Particle sound of the mixing.
constexpr int kMixSound = 14;
/// The shake: 0.2 world units either side of the rest position, sin(150 t).
constexpr float kShakeAmplitude = 0.2f;
// About 24 swings a second (150 / 2π), so at 60 frames a second one swing spans roughly two and a
// half frames.
constexpr float kShakeRate = 150.0f;
/// The bar fills by 0.005 a frame at 60 frames a second, and the mixing ends past 0.98 (3.27 s).
constexpr float kBarFillPerSecond = 0.3f;
constexpr float kBarFull = 0.98f;
/// The fades of the mixing (5 s) and of the final juice (3 s).
constexpr float kMixFadeSeconds = 5.0f;
constexpr float kJuiceFadeSeconds = 3.0f;
/// The final items pop up in 1 s.
constexpr float kFinalPopSeconds = 1.0f;
/// Where a juice played alone ends.
constexpr const char* kMenuScene = "Menu";
}  // namespace

void JuiceMaker::describe(tl::ClassInfo<JuiceMaker>& c) {
    c.field("Hand", &JuiceMaker::Hand)
        .field("Arrow", &JuiceMaker::Arrow)
        .field("Curobj", &JuiceMaker::Curobj)
        .field("mix", &JuiceMaker::mix)
        .field("mixTop", &JuiceMaker::mixTop)
        .field("btn", &JuiceMaker::btn)
        .field("Machine", &JuiceMaker::Machine)
        .field("Loader", &JuiceMaker::Loader)
        .field("Bar", &JuiceMaker::Bar)
        .field("juiceimg", &JuiceMaker::juiceimg)
        .field("Donebtn", &JuiceMaker::Donebtn)
        .field("Juicer", &JuiceMaker::Juicer)
        .field("FinalDontBtn", &JuiceMaker::FinalDontBtn)
        .field("menuBtn", &JuiceMaker::menuBtn)
        .field("MoreBtn", &JuiceMaker::MoreBtn)
        .field("JuiceItems", &JuiceMaker::JuiceItems)
        .field("MixAnim", &JuiceMaker::MixAnim)
        .field("MixItem", &JuiceMaker::MixItem)
        .field("FinalItem", &JuiceMaker::FinalItem)
        .field("curId", &JuiceMaker::curId)
        .field("IsDefaultStart", &JuiceMaker::IsDefaultStart)
        .field("SugarSprs", &JuiceMaker::SugarSprs)
        .field("pos", &JuiceMaker::pos)
        .field("ismix", &JuiceMaker::ismix)
        .field("scaleval", &JuiceMaker::scaleval)
        .field("kitchenScene", &JuiceMaker::kitchenScene);
    // invoke() is given showTool, VisibleObj and FinaljuiceEnd as strings, so their names here and
    // in those calls must stay the same.
    c.method("showTool", &JuiceMaker::showTool)
        .method("BeginDrag", &JuiceMaker::BeginDrag)
        .method("onDrag", &JuiceMaker::onDrag)
        .method("EndDrag", &JuiceMaker::EndDrag)
        .method("FinalEndDrag", &JuiceMaker::FinalEndDrag)
        .method("mixprocess", &JuiceMaker::mixprocess)
        .method("DoneClk", &JuiceMaker::DoneClk)
        .method("GoBack", &JuiceMaker::GoBack)
        .method("VisibleObj", &JuiceMaker::VisibleObj)
        .method("getCount", &JuiceMaker::getCount)
        .method("FinaljuiceEnd", &JuiceMaker::FinaljuiceEnd);
}

SettingsManager* JuiceMaker::sound() {
    return activitydetail::sceneSound(*this, reportedNoSound_);
}

// ---------------------------------------------------------------- the items

void JuiceMaker::start() {
    // Without the empty test, an unset kitchenScene would match an empty previous scene name and
    // count as opened from the kitchen.
    fromKitchen_ = !kitchenScene.empty() && engine().scenes().previousSceneName() == kitchenScene;
    // The button stays locked until EndDrag has taken the last item.
    if (tl::isSet(btn, *this, "btn")) EM::EnableDrag(btn, false);
    if (!IsDefaultStart) return;
    // Everything is locked before showTool unlocks the current item. EndDrag works by curId and
    // not by which object was dropped, so only the item numbered curId may be draggable.
    for (const auto& item : JuiceItems)
        if (item) EM::EnableDrag(item, false);
    showTool();
}

void JuiceMaker::showTool() {
    // Once curId is past the list there is nothing to offer, and the sequence stops here.
    tl::SceneObject* item = tl::entry(JuiceItems, curId, *this, "JuiceItems");
    if (!item) return;
    EM::EnableDrag(item, true);
    if (tl::isSet(mix, *this, "mix")) kd::guide(*this, Hand, item, mix.get());
}

// A null obj also empties Curobj, so the drag and drop handlers that follow do nothing instead of
// moving the previous item.
void JuiceMaker::BeginDrag(tl::SceneObject* obj) {
    kd::hideHand(Hand);
    Curobj = obj;
    if (!obj) {
        tl::dataLog(*this, "BeginDrag was bound without its item");
        return;
    }
    // Must be read before onDrag moves the object, since EndDrag puts it back here.
    pos = obj->transform().position();
    // The picture change depends on the object's name in the scene; renaming the object there
    // turns it off.
    if (obj->name() == "Milk") {
        if (!SugarSprs.empty())
            EM::SetSprite(Curobj, SugarSprs, 100.0f, true);
        else
            tl::dataLog(*this, "SugarSprs is not set");
    }
}

void JuiceMaker::onDrag() {
    if (Curobj) EM::getMousePosition(Curobj);
}

void JuiceMaker::EndDrag() {
    tl::SceneObject* item = Curobj.get();
    if (!item) return;
    // The comparison is strict: a drop at exactly 2.0 is a miss.
    if (tl::isSet(mix, *this, "mix") && EM::getDistance(item, mix) < kMixDistance) {
        item->setActive(false);
        if (SettingsManager* s = sound()) s->DropSnd();
        // Hides the list's entry as well as the dragged object, as nothing here requires the two
        // to be the same.
        kd::showEntry(*this, JuiceItems, curId, false, "JuiceItems");
        kd::showEntry(*this, MixAnim, curId, true, "MixAnim");
        // Items 0 to 5 go on to VisibleObj, which advances curId. Item 6 has no layer to fade: it
        // unlocks the button, and curId stays at 6.
        if (curId >= kLayers) {
            if (tl::isSet(btn, *this, "btn")) {
                if (tl::isSet(Arrow, *this, "Arrow")) EM::SetPositionAndVisible(Arrow, btn, true);
                EM::EnableDrag(btn, true);
            }
        } else {
            VisibleObj();
        }
    }
    // Runs after a hit as well as a miss, so a poured item is back at its starting place while
    // hidden.
    EM::SetPosition(item, pos);
}

// Calls itself by name until the layer is opaque. From alpha 0, steps of 0.05 every 0.2 s take
// about 4 s, and the call that finds alpha at 1 moves on to the next item. Each call looks the
// layer up by curId, so curId must not change during the fade.
void JuiceMaker::VisibleObj() {
    if (tl::SceneObject* layer = tl::entry(MixItem, curId, *this, "MixItem")) {
        if (auto* group = layer->getComponent<tl::UiGroup>()) {
            if (group->alpha() < 1.0f) {
                group->setAlpha(group->alpha() + kLayerStep);  // the group clamps to 1
                invoke("VisibleObj", kLayerStepSeconds);
                return;
            }
        } else {
            tl::dataLog(*this,
                        "MixItem[" + std::to_string(curId) + "] has no UiGroup; its layer shows at once");
            layer->setActive(true);
        }
    }
    // Also reached when the layer is absent or has no group, so a gap in the scene's list does not
    // stall the sequence.
    kd::showEntry(*this, MixAnim, curId, false, "MixAnim");
    ++curId;
    // After item 5 curId becomes 6, so the top pops up and the last item is offered half a second
    // after that pop-up ends.
    if (curId < kLayers) {
        showTool();
    } else {
        if (tl::isSet(mixTop, *this, "mixTop")) EM::popUp(mixTop, 0.0f, 1.0f, kTopPopSeconds);
        invoke("showTool", kLastItemSeconds);
    }
}

// ---------------------------------------------------------------- the mixing

void JuiceMaker::mixprocess() {
    if (ismix) return;  // the machine is already running
    kd::show(*this, Arrow, false, "Arrow");
    if (btn) EM::EnableDrag(btn, false);
    if (SettingsManager* s = sound()) s->PlayParticleSnd(kMixSound);
    // Read before ismix lets update() shake the machine; a reading taken during the shake could be
    // off by up to 0.2, and getCount would leave the machine there.
    if (Machine) machineRestX_ = Machine->transform().position().x;
    ismix = true;
    Mixingobj();
}

// Fades the juice in while the layers fade out. The bar is full after about 3.3 s, so these 5 s
// fades can still be running when Donebtn appears.
void JuiceMaker::Mixingobj() {
    if (tl::isSet(juiceimg, *this, "juiceimg"))
        EM::FadeTo(juiceimg, 0.0f, 1.0f, kMixFadeSeconds);  // shows it
    for (int i = 0; i < static_cast<int>(MixItem.size()); ++i) {
        if (i == kFinishedJuice) continue;  // shown by the pouring, not by the mixing
        if (tl::SceneObject* layer = tl::entry(MixItem, i, *this, "MixItem"))
            EM::FadeTo(layer, 1.0f, 0.0f, kMixFadeSeconds);
    }
}

void JuiceMaker::update() {
    if (!ismix) return;
    if (Machine) {
        glm::vec3 p = Machine->transform().position();
        // Computed from the rest position each frame, so the shake leaves no lasting shift.
        p.x =
            machineRestX_ + kShakeAmplitude * std::sin(kShakeRate * static_cast<float>(engine().time().time));
        Machine->transform().setPosition(p);
    }
    if (Loader) Loader->setActive(true);
    // Scaled by frame time, so the length hardly depends on the frame rate. From 0, frames of 0.1
    // s add 0.03 each: 32 of them give 0.96, and the 33rd gives 0.99 and ends the mixing.
    scaleval += kBarFillPerSecond * engine().time().deltaTime;
    if (Bar) EM::SetScale(Bar, scaleval, 1.0f, 1.0f);
    if (scaleval > kBarFull) getCount();
}

void JuiceMaker::getCount() {
    // The method is also bound by name, so it repeats the test itself: a call before the bar is
    // full, or after the mixing has ended, does nothing.
    if (!ismix || !(scaleval > kBarFull)) return;
    if (SettingsManager* s = sound()) s->StopSounds();
    kd::show(*this, Loader, false, "Loader");
    // From here update() returns at once, so the machine keeps the rest position restored below.
    ismix = false;
    if (Machine) {
        glm::vec3 p = Machine->transform().position();
        p.x = machineRestX_;
        Machine->transform().setPosition(p);
    }
    kd::show(*this, Donebtn, true, "Donebtn");
}

// ---------------------------------------------------------------- the pouring

void JuiceMaker::DoneClk() {
    for (const auto& item : FinalItem)
        if (item) EM::popUp(item, 0.0f, 1.0f, kFinalPopSeconds);
    // The second entry is looked up only when the first exists, so an empty list is reported once.
    tl::SceneObject* from = tl::entry(FinalItem, 0, *this, "FinalItem");
    tl::SceneObject* to = from ? tl::entry(FinalItem, 1, *this, "FinalItem") : nullptr;
    kd::guide(*this, Hand, from, to);
}

void JuiceMaker::FinalEndDrag() {
    tl::SceneObject* item = Curobj.get();
    // poured_ lets one pour through; a second drop during the 3 s fade cannot start another.
    if (!item || poured_) return;
    // A miss ends here and leaves the item where it was let go, as pos is not restored. Written as
    // "not closer", the test also rejects a distance that is not a number.
    if (!tl::isSet(mix, *this, "mix") || !(EM::getDistance(item, mix) < kMixDistance)) return;
    poured_ = true;
    if (SettingsManager* s = sound()) s->DropSnd();
    item->setActive(false);
    kd::show(*this, Juicer, true, "Juicer");
    Finaljuice();
}

void JuiceMaker::Finaljuice() {
    if (tl::SceneObject* juice = tl::entry(MixItem, kFinishedJuice, *this, "MixItem"))
        EM::FadeTo(juice, 0.0f, 1.0f, kJuiceFadeSeconds);  // shows it
    // Scheduled outside the test above, so the closing buttons still come when the juice entry is
    // absent.
    invoke("FinaljuiceEnd", kJuiceFadeSeconds);
}

void JuiceMaker::FinaljuiceEnd() {
    // fromKitchen_ decides the flag here, the button below and the scene in GoBack, so the three
    // agree. Played alone without a menuBtn, FinalDontBtn is shown instead.
    if (fromKitchen_)
        CommonManager::isDishMake = true;
    else
        tl::dataLog(*this, "the juice was played alone (opened from \"" +
                               engine().scenes().previousSceneName() +
                               "\"); the kitchen's isDishMake stays as it was");
    kd::show(*this, Juicer, false, "Juicer");
    // Played alone, the final button leads to the menu, and its picture says so.
    if (!fromKitchen_ && menuBtn)
        menuBtn->setActive(true);
    else
        kd::show(*this, FinalDontBtn, true, "FinalDontBtn");
    kd::show(*this, MoreBtn, true, "MoreBtn");
}

void JuiceMaker::GoBack() {
    const std::string scene = fromKitchen_ ? kitchenScene : std::string(kMenuScene);
    if (SettingsManager* s = sound()) s->BtnClickSnd();
    // Loading is left to a component on the same object, reached by message. A result of 0 is
    // logged, and this method does nothing further to change the scene.
    if (tl::sendMessage(object(), "LoadLevelWithLoadingScreen", tl::Arg(scene)) == 0)
        tl::dataLog(*this, "no SwitchScene beside it to load \"" + scene + "\"");
}
