#include "activities/bedroom/Bedroom.h"
#include "activities/bedroom/detail/Sound.h"
#include "shell/Settings.h"
#include "toolkit/ExtensionMethods.h"

using EM = ExtensionMethods;

namespace {
/// Name of the cotton source: its drag moves a cotton picture instead of itself.
constexpr const char* kCottonName = "Cotton";
/// Seconds of one slide of the hint hand, and from a cotton drop to the next guide.
constexpr float kHandSeconds = 1.0f;
constexpr float kHandDelaySeconds = 1.0f;
/// A cotton piece stuffs the pillow closer than this to the opening (world units, x and y only).
constexpr float kCottonDropDistance = 2.0f;
/// The needle sews a stitch closer than this to the opening.
constexpr float kNeedleDropDistance = 3.0f;
/// Drops of cotton, then of cotton and stitches together.
constexpr int kCottonDrops = 4;
constexpr int kAllDrops = 12;
/// The object whose opening starts the hand guide to the pillow.
constexpr int kToolsObject = 1;
/// Seconds the used-up cotton takes to shrink away.
constexpr float kShrinkSeconds = 1.0f;
}  // namespace

void BedRoomManger::describe(tl::ClassInfo<BedRoomManger>& c) {
    c.field("Arrow", &BedRoomManger::Arrow)
        .field("Panel", &BedRoomManger::Panel)
        .field("Curobj", &BedRoomManger::Curobj)
        .field("Runobj", &BedRoomManger::Runobj)
        .field("pillowhole", &BedRoomManger::pillowhole)
        .field("Pillow", &BedRoomManger::Pillow)
        .field("Hand", &BedRoomManger::Hand)
        .field("cotton", &BedRoomManger::cotton)
        .field("Needle", &BedRoomManger::Needle)
        .field("BedPillow", &BedRoomManger::BedPillow)
        .field("ArrowShowpos", &BedRoomManger::ArrowShowpos)
        .field("objs", &BedRoomManger::objs)
        .field("popupObj", &BedRoomManger::popupObj)
        .field("Compopup", &BedRoomManger::Compopup)
        .field("ArrowId", &BedRoomManger::ArrowId)
        .field("DragSprs", &BedRoomManger::DragSprs)
        .field("BedpillowSprs", &BedRoomManger::BedpillowSprs)
        .field("HoleSprs", &BedRoomManger::HoleSprs)
        .field("pillowSprs", &BedRoomManger::pillowSprs)
        .field("pos", &BedRoomManger::pos)
        .field("OnCompleteStep", &BedRoomManger::OnCompleteStep)
        .field("cottonId", &BedRoomManger::cottonId);
    c.method("objClk", &BedRoomManger::objClk)
        .method("BedRoomClk", &BedRoomManger::BedRoomClk)
        .method("BeginDrag", &BedRoomManger::BeginDrag)
        .method("onDrag", &BedRoomManger::onDrag)
        .method("EndDrag", &BedRoomManger::EndDrag)
        .method("NeedleEndDrag", &BedRoomManger::NeedleEndDrag)
        .method("HandShow", &BedRoomManger::HandShow)
        .method("BackBedRoomProcess", &BedRoomManger::BackBedRoomProcess);
}

// ---------------------------------------------------------------- helpers

SettingsManager* BedRoomManger::sound() {
    return bedroomdetail::sceneSound(*this, reportedNoSound_);
}

void BedRoomManger::picture(const tl::Ref<tl::SceneObject>& obj, const char* objField,
                            const std::vector<tl::Sprite>& list, int n, const char* field) {
    if (!tl::isSet(obj, *this, objField) || !tl::hasEntry(list, n, *this, field)) return;
    EM::SetSprite(obj, list[static_cast<size_t>(n)], 100.0f, true);
}

void BedRoomManger::completeStep(int n) {
    if (tl::hasEntry(OnCompleteStep, n, *this, "OnCompleteStep"))
        OnCompleteStep[static_cast<size_t>(n)].invoke();
}

// ---------------------------------------------------------------- opening the objects

void BedRoomManger::start() {
    if (tl::SceneObject* p = tl::entry(Compopup, 0, *this, "Compopup")) p->setActive(true);
}

void BedRoomManger::objClk() {
    tl::SceneObject* obj = tl::entry(objs, ArrowId, *this, "objs");
    tl::SceneObject* at = obj ? tl::entry(ArrowShowpos, ArrowId, *this, "ArrowShowpos") : nullptr;
    if (!at) return;
    EM::EnableDrag(obj, true);
    if (tl::isSet(Arrow, *this, "Arrow")) EM::SetPositionAndVisible(Arrow, at, true);
}

void BedRoomManger::BedRoomClk() {
    tl::SceneObject* obj = tl::entry(objs, ArrowId, *this, "objs");
    if (!obj) return;
    if (Arrow) Arrow->setActive(false);
    if (tl::isSet(Panel, *this, "Panel")) Panel->setActive(true);
    EM::EnableDrag(obj, false);
    if (tl::SceneObject* shown = tl::entry(popupObj, ArrowId, *this, "popupObj")) shown->setActive(true);
    if (ArrowId == kToolsObject) HandShow();
    ++ArrowId;
}

void BedRoomManger::HandShow() {
    if (tl::isSet(Hand, *this, "Hand") && tl::isSet(cotton, *this, "cotton") &&
        tl::isSet(pillowhole, *this, "pillowhole")) {
        EM::arrowhandAnim(Hand, cotton, pillowhole, kHandSeconds);
    }
}

// ---------------------------------------------------------------- dragging

void BedRoomManger::BeginDrag(tl::SceneObject* obj) {
    drag_ = nullptr;
    if (!obj) {
        tl::dataLog(*this, "BeginDrag was bound without its object");
        return;
    }
    // A guide still due from an earlier drop would show over this drag.
    cancelInvoke("HandShow");
    if (Hand) EM::HideHand(Hand);
    Curobj = obj;
    if (obj->name() == kCottonName) {
        // The cotton source stays; a cotton piece is dragged from it.
        if (!tl::isSet(Runobj, *this, "Runobj")) return;
        EM::SetPosition(Runobj, obj);
        EM::SetSprite(Runobj, DragSprs, 100.0f, true);
        drag_ = Runobj;
    } else {
        drag_ = obj;
    }
    pos = drag_->transform().position();
}

void BedRoomManger::onDrag() {
    if (drag_) EM::getMousePosition(drag_);
}

void BedRoomManger::EndDrag() {
    tl::SceneObject* piece = drag_.get();
    if (!piece) return;  // no drag in progress
    drag_ = nullptr;
    if (tl::isSet(pillowhole, *this, "pillowhole") &&
        EM::getDistance(piece, pillowhole) < kCottonDropDistance) {
        piece->setActive(false);
        picture(pillowhole, "pillowhole", HoleSprs, cottonId, "HoleSprs");
        picture(Pillow, "Pillow", pillowSprs, cottonId, "pillowSprs");
        if (SettingsManager* s = sound()) s->DropSnd();
        ++cottonId;
        if (cottonId >= kCottonDrops) {
            cancelInvoke("HandShow");  // the stuffing is over: no guide to the cotton any more
            if (tl::isSet(cotton, *this, "cotton")) {
                EM::EnableDrag(cotton, false);
                EM::popUp(cotton, 1.0f, 0.0f, kShrinkSeconds);
            }
            completeStep(0);
        } else {
            invoke("HandShow", kHandDelaySeconds);
        }
    }
    piece->setActive(false);
}

void BedRoomManger::NeedleEndDrag() {
    tl::SceneObject* needle = drag_.get();
    if (!needle) return;  // no drag in progress
    drag_ = nullptr;
    if (tl::isSet(pillowhole, *this, "pillowhole") &&
        EM::getDistance(needle, pillowhole) < kNeedleDropDistance) {
        picture(pillowhole, "pillowhole", HoleSprs, cottonId, "HoleSprs");
        ++cottonId;
        if (SettingsManager* s = sound()) s->DropSnd();
        if (cottonId >= kAllDrops) {
            if (tl::isSet(Needle, *this, "Needle")) EM::EnableDrag(Needle, false);
            completeStep(1);
        } else if (tl::isSet(Needle, *this, "Needle")) {
            EM::EnableDrag(Needle, true);
        }
    }
    EM::SetPosition(needle, pos);
}

// ---------------------------------------------------------------- the bed

void BedRoomManger::BackBedRoomProcess() {
    if (tl::isSet(BedPillow, *this, "BedPillow")) EM::SetSprite(BedPillow, BedpillowSprs, 100.0f, true);
}
