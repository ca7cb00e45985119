#include "activities/garden/Garden.h"

#include <string>

#include "activities/common/ActivityData.h"
#include "platform/core/SceneData.h"
#include "shell/GameState.h"
#include "shell/Settings.h"
#include "toolkit/ExtensionMethods.h"

using EM = ExtensionMethods;
namespace ad = activitydetail;

namespace {
/// Particle sound of the scene start (birdsong).
constexpr int kStartSound = 12;
/// Seconds from the scene start to the first stage.
constexpr float kPopupSeconds = 3.0f;
/// Seconds from a piece's tap to its removal.
constexpr float kRemoveSeconds = 2.0f;
/// Pieces (stage 1) and objects (stage 2) of a stage: the stage ends when the count exceeds
/// one less than this. Stage 3 has two wooden parts.
constexpr int kStageItems = 7;
constexpr int kWoodenParts = 2;
/// Seconds of the panel's slides, of the girl's walk and of one slide of the hint hand.
constexpr float kPanelSeconds = 1.0f;
constexpr float kWalkSeconds = 3.0f;
constexpr float kHandSeconds = 1.0f;
/// The pop-up of PanelButton: from scale 0 to 1 in 1 s.
constexpr float kPopSeconds = 1.0f;
/// Drops closer than these reach their targets (world units, x and y only).
constexpr float kObjectDropDistance = 5.0f;
constexpr float kWoodDropDistance = 3.0f;
}  // namespace

void Garden::describe(tl::ClassInfo<Garden>& c) {
    c.field("MoreBtn", &Garden::MoreBtn)
        .field("PieceArr", &Garden::PieceArr)
        .field("panelArr", &Garden::panelArr)
        .field("HouseArr", &Garden::HouseArr)
        .field("Arrow", &Garden::Arrow)
        .field("NextArr", &Garden::NextArr)
        .field("Pieces", &Garden::Pieces)
        .field("Panelvar", &Garden::Panelvar)
        .field("panelpos", &Garden::panelpos)
        .field("objhitpos", &Garden::objhitpos)
        .field("panelendpos", &Garden::panelendpos)
        .field("Girl", &Garden::Girl)
        .field("girlpos", &Garden::girlpos)
        .field("woodpos", &Garden::woodpos)
        .field("DoorArrow", &Garden::DoorArrow)
        .field("EyeBlink", &Garden::EyeBlink)
        .field("Hand", &Garden::Hand)
        .field("PanelButton", &Garden::PanelButton)
        .field("count", &Garden::count)
        .field("tempobj", &Garden::tempobj)
        .field("IsWoodenWays", &Garden::IsWoodenWays)
        .field("onCompleteGarden", &Garden::onCompleteGarden)
        .field("Compopup", &Garden::Compopup)
        .field("pos", &Garden::pos);
    c.method("PieceDown", &Garden::PieceDown)
        .method("panelview", &Garden::panelview)
        .method("BeginDrag", &Garden::BeginDrag)
        .method("ondrag", &Garden::ondrag)
        .method("endDrag", &Garden::endDrag)
        .method("nextScene", &Garden::nextScene)
        .method("popupMessage", &Garden::popupMessage)
        .method("GardenRoomEnter", &Garden::GardenRoomEnter)
        .method("StopAnimationWalk", &Garden::StopAnimationWalk);
}

SettingsManager* Garden::sound() {
    return ad::sceneSound(*this, reportedNoSound_);
}

// ---------------------------------------------------------------- scene start, stage 1

void Garden::start() {
    if (tl::SceneObject* p = tl::entry(Compopup, 0, *this, "Compopup")) p->setActive(true);
    if (SettingsManager* s = sound()) {
        // The settings manager looks for the persistent audio manager only 0.3 s after the scene
        // starts and drops every sound until then; the greeting is due now, so it looks at once.
        if (!s->audioMngr) s->GetAudioManager();
        s->PlayParticleSnd(kStartSound);
    }
    if (tl::isSet(DoorArrow, *this, "DoorArrow")) DoorArrow->setActive(false);
    invoke("popupMessage", kPopupSeconds);
    tapped_.assign(PieceArr.size(), false);
    for (int i = 0; i < static_cast<int>(PieceArr.size()); ++i)
        if (tl::SceneObject* piece = tl::entry(PieceArr, i, *this, "PieceArr")) EM::EnableDrag(piece, false);
    for (int i = 0; i < static_cast<int>(panelArr.size()); ++i)
        if (tl::SceneObject* o = tl::entry(panelArr, i, *this, "panelArr")) o->setActive(false);
}

void Garden::popupMessage() {
    if (SettingsManager* s = sound()) s->StopSounds();
    EM::Active(Arrow, true);
    for (const auto& piece : PieceArr)
        if (piece) EM::EnableDrag(piece, true);
}

void Garden::PieceDown(int n) {
    tl::SceneObject* piece = tl::entry(PieceArr, n, *this, "PieceArr");
    if (!piece) return;
    if (tapped_.size() < PieceArr.size()) tapped_.resize(PieceArr.size(), false);
    if (tapped_[static_cast<size_t>(n)]) return;
    tapped_[static_cast<size_t>(n)] = true;
    EM::EnableDrag(piece, false);  // it takes no more taps while it falls
    if (SettingsManager* s = sound()) s->StopSounds();
    if (tl::Body2D* body = tl::entry(Pieces, n, *this, "Pieces")) body->setSimulated(true);
    startRoutine(RemoveObj(n));
}

tl::Routine Garden::RemoveObj(int n) {
    co_await tl::wait(kRemoveSeconds);
    // The removal that ended stage 1 has stopped every removal still waiting.
    if (removalsStopped_) co_return;
    if (tl::SceneObject* piece = PieceArr[static_cast<size_t>(n)].get()) engine().destroy(*piece);
    ++count;
    if (count > kStageItems - 1) {
        count = 0;
        removalsStopped_ = true;
        if (tl::isSet(PanelButton, *this, "PanelButton")) {
            PanelButton->setActive(true);
            EM::popUp(PanelButton, 0.0f, 1.0f, kPopSeconds);
        }
    }
}

// ---------------------------------------------------------------- stage 2

void Garden::panelview() {
    tl::log("PanelCome");
    if (tl::isSet(Panelvar, *this, "Panelvar") && tl::isSet(panelpos, *this, "panelpos"))
        EM::moveToEffect(Panelvar, Panelvar, panelpos, tl::Ease::OutQuart, kPanelSeconds);
}

void Garden::BeginDrag(tl::SceneObject* obj) {
    if (tl::isSet(Hand, *this, "Hand")) EM::HideHand(Hand);
    if (!obj) {
        tl::dataLog(*this, "BeginDrag was bound without its object");
        tempobj = nullptr;
        return;
    }
    tempobj = obj;
    pos = obj->transform().position();
}

void Garden::ondrag() {
    if (tempobj) EM::getMousePosition(tempobj);
}

void Garden::endDrag(int n) {
    tl::SceneObject* obj = tempobj.get();
    if (!obj) return;  // no drag in progress
    if (!IsWoodenWays) {
        if (tl::isSet(objhitpos, *this, "objhitpos") &&
            EM::getDistance(obj, objhitpos) < kObjectDropDistance) {
            if (SettingsManager* s = sound()) s->DropSnd();
            objdrag(n);
        } else {
            EM::SetPosition(obj, pos);
        }
        return;
    }
    if (tl::isSet(woodpos, *this, "woodpos") && EM::getDistance(obj, woodpos) < kWoodDropDistance)
        woodenDrag(n);
}

void Garden::objdrag(int n) {
    if (tl::SceneObject* o = tl::entry(panelArr, n, *this, "panelArr")) o->setActive(true);
    tempobj->setActive(false);
    tempobj = nullptr;  // placed: a stray second end event counts nothing
    ++count;
    if (count <= kStageItems - 1) return;
    count = 0;
    if (tl::isSet(EyeBlink, *this, "EyeBlink")) EyeBlink->setActive(false);
    IsWoodenWays = true;
    if (tl::isSet(Panelvar, *this, "Panelvar") && tl::isSet(panelendpos, *this, "panelendpos")) {
        EM::moveToEffect(Panelvar, Panelvar, panelendpos, tl::Ease::OutQuart, kPanelSeconds, &object(),
                         "GardenRoomEnter");
    }
}

// ---------------------------------------------------------------- stage 3 and the end

void Garden::GardenRoomEnter() {
    if (tl::isSet(Girl, *this, "Girl")) {
        ad::switchAnimator(*this, *Girl, true, "Girl");
        if (tl::isSet(girlpos, *this, "girlpos"))
            EM::moveTo(Girl, Girl, girlpos, kWalkSeconds, &object(), "StopAnimationWalk");
    }
    for (int i = 0; i < static_cast<int>(HouseArr.size()); ++i)
        if (tl::SceneObject* o = tl::entry(HouseArr, i, *this, "HouseArr")) EM::EnableDrag(o, true);
}

void Garden::StopAnimationWalk() {
    tl::SceneObject* from = tl::entry(HouseArr, 0, *this, "HouseArr");
    tl::SceneObject* to = from ? tl::entry(HouseArr, 2, *this, "HouseArr") : nullptr;
    if (to && tl::isSet(Hand, *this, "Hand")) EM::arrowhandAnim(Hand, from, to, kHandSeconds);
    if (tl::isSet(EyeBlink, *this, "EyeBlink")) EyeBlink->setActive(true);
    if (Girl) ad::switchAnimator(*this, *Girl, false, "Girl");
}

void Garden::woodenDrag(int k) {
    tempobj->setActive(false);
    tempobj = nullptr;
    if (tl::SceneObject* placed = tl::entry(HouseArr, k + 2, *this, "HouseArr")) placed->setActive(true);
    ++count;
    if (count > kWoodenParts - 1) {
        tl::log("GARDEN");
        onCompleteGarden.invoke();
    }
}

void Garden::nextScene() {
    if (tl::isSet(MoreBtn, *this, "MoreBtn")) MoreBtn->setActive(true);
    if (CommonManager::IsGameMode == "STORY") {
        if (tl::SceneObject* b = tl::entry(NextArr, 0, *this, "NextArr")) b->setActive(true);
    } else if (CommonManager::IsGameMode == "LEVEL") {
        if (tl::SceneObject* b = tl::entry(NextArr, 1, *this, "NextArr")) b->setActive(true);
    }
}
