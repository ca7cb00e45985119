// EyeBlinkControl and LipControl: the pictures of a face stepped in short timed sequences.
#include "activities/characters/Characters.h"
#include "platform/ui/Layout.h"
#include "shell/SceneData.h"
#include "toolkit/ExtensionMethods.h"

using tl::hasEntry;
using tl::isSet;

namespace {

/// Seconds between two blinks: drawn anew, uniformly, before each one.
constexpr float kBlinkDelayMin = 2.0f;
constexpr float kBlinkDelayMax = 3.0f;

/// The picture set of character n (0 to 4), or null for any other id.
template <class C>
const std::vector<tl::Sprite>* pictureSet(const C& c, int n) {
    switch (n) {
        case 0:
            return &c.sprs0;
        case 1:
            return &c.sprs1;
        case 2:
            return &c.sprs2;
        case 3:
            return &c.sprs3;
        case 4:
            return &c.sprs4;
        default:
            return nullptr;
    }
}

/// One step of a face's picture sequence: the picture shown, then the seconds it stays.
struct FaceStep {
    int picture;
    float seconds;
};
/// A blink and a lip cycle step through the same pictures (open or closed, half, fully, half,
/// back) in 0.55 s.
constexpr FaceStep kFaceSteps[] = {{0, 0.1f}, {1, 0.1f}, {2, 0.2f}, {1, 0.1f}, {0, 0.05f}};

/// Puts `self` at myPos[n] (world position, local scale); false when myPos is empty or short.
bool takePlace(tl::Component& self, const std::vector<tl::Ref<tl::SceneObject>>& myPos, int n) {
    if (!hasEntry(myPos, n, self, "myPos")) return false;
    const tl::Ref<tl::SceneObject>& place = myPos[static_cast<size_t>(n)];
    if (!isSet(place, self, "myPos[" + std::to_string(n) + "]")) return false;
    self.transform().setPosition(place->transform().position());
    self.transform().setLocalScale(place->transform().localScale());
    return true;
}

/// SetSprite of both faces: myId = n; for n in 0..4 the current pictures become that character's.
template <class Face>
void chooseCharacterPictures(Face& face, int n) {
    face.myId = n;
    if (const auto* set = pictureSet(face, n)) face.curSprs = *set;
}

/// SetPosition of both faces: nothing when myPos is empty; otherwise myId = n and the face takes
/// myPos[n]'s place.
template <class Face>
void takeCharacterPlace(Face& face, int n) {
    if (face.myPos.empty()) return;
    face.myId = n;
    takePlace(face, face.myPos, n);
}

/// Shows `spr` on the image of `obj`: sized to the sprite (ratio 100) and shown. An image without
/// a UI rectangle is drawn at the sprite's own size anyway, so it only takes the sprite.
void showOnImage(tl::Image& image, const tl::Sprite& spr) {
    tl::SceneObject& obj = image.object();
    if (obj.getComponent<tl::RectTransform>()) {
        ExtensionMethods::SetSprite(obj, spr, 100.0f, true);
    } else {
        image.sprite = spr;
        obj.setActive(true);
    }
}

/// Picture n of `pictures`, or null (with one log line per component, kept in `reported`) when the
/// scene gave fewer.
const tl::Sprite* picture(const tl::Component& self, const std::vector<tl::Sprite>& pictures, int n,
                          bool& reported) {
    if (n >= 0 && static_cast<size_t>(n) < pictures.size()) return &pictures[static_cast<size_t>(n)];
    if (!reported) {
        reported = true;
        hasEntry(pictures, n, self, "curSprs");
    }
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- EyeBlinkControl

void EyeBlinkControl::describe(tl::ClassInfo<EyeBlinkControl>& c) {
    c.field("isScriptControl", &EyeBlinkControl::isScriptControl)
        .field("isBodyChange", &EyeBlinkControl::isBodyChange)
        .field("myId", &EyeBlinkControl::myId)
        .field("body", &EyeBlinkControl::body)
        .field("myPos", &EyeBlinkControl::myPos)
        .field("sprs0", &EyeBlinkControl::sprs0)
        .field("sprs1", &EyeBlinkControl::sprs1)
        .field("sprs2", &EyeBlinkControl::sprs2)
        .field("sprs3", &EyeBlinkControl::sprs3)
        .field("sprs4", &EyeBlinkControl::sprs4)
        .field("bodySprs", &EyeBlinkControl::bodySprs)
        .field("myImg", &EyeBlinkControl::myImg)
        .field("mySpr", &EyeBlinkControl::mySpr)
        .field("curSprs", &EyeBlinkControl::curSprs);
    c.method("InitEyeSetup", &EyeBlinkControl::InitEyeSetup)
        .method("SetSprite", &EyeBlinkControl::SetSprite)
        .method("SetPosition", &EyeBlinkControl::SetPosition)
        .method("SetBodySprite", &EyeBlinkControl::SetBodySprite);
}

void EyeBlinkControl::start() {
    myImg = getComponent<tl::Image>();
    mySpr = getComponent<tl::SpriteRenderer>();
    InitEyeSetup(myId);
    switchDrawing(false);
}

void EyeBlinkControl::onEnable() {
    if (isScriptControl) startRoutine(StartEyeBlink(nextDelay()));
}

void EyeBlinkControl::onDisable() {
    if (!isScriptControl) return;
    switchDrawing(false);
    // A disabled component keeps its routines otherwise; the blink ends with the component.
    stopAllRoutines();
}

void EyeBlinkControl::InitEyeSetup(int Id) {
    myId = Id;
    if (const auto* set = pictureSet(*this, Id)) curSprs = *set;
    SetPosition(Id);
    if (isBodyChange) SetBodySprite(Id);
}

void EyeBlinkControl::SetSprite(int n) {
    chooseCharacterPictures(*this, n);
}

void EyeBlinkControl::SetPosition(int n) {
    takeCharacterPlace(*this, n);
}

void EyeBlinkControl::SetBodySprite(int n) {
    if (bodySprs.empty()) return;
    if (!isSet(body, *this, "body") || !hasEntry(bodySprs, n, *this, "bodySprs")) return;
    ExtensionMethods::SetSprite(body, bodySprs[static_cast<size_t>(n)], 100.0f, true);
}

tl::Routine EyeBlinkControl::StartEyeBlink(float delay) {
    // One blink takes 0.55 s; the next one follows after a new random pause.
    for (;;) {
        co_await tl::wait(delay);
        switchDrawing(true);
        for (const FaceStep& step : kFaceSteps) {
            showPicture(step.picture);
            co_await tl::wait(step.seconds);
        }
        switchDrawing(false);
        delay = nextDelay();
    }
}

void EyeBlinkControl::showPicture(int n) {
    const tl::Sprite* spr = picture(*this, curSprs, n, reportedShort_);
    if (!spr) return;
    if (tl::Image* image = myImg.get()) showOnImage(*image, *spr);
    if (tl::SpriteRenderer* sprite = mySpr.get()) sprite->sprite = *spr;
}

void EyeBlinkControl::switchDrawing(bool on) {
    if (tl::Image* image = myImg.get()) image->setEnabled(on);
    if (tl::SpriteRenderer* sprite = mySpr.get()) sprite->setEnabled(on);
}

float EyeBlinkControl::nextDelay() {
    return engine().random().range(kBlinkDelayMin, kBlinkDelayMax);
}

// ---------------------------------------------------------------- LipControl

void LipControl::describe(tl::ClassInfo<LipControl>& c) {
    c.field("isScriptControl", &LipControl::isScriptControl)
        .field("myId", &LipControl::myId)
        .field("myPos", &LipControl::myPos)
        .field("sprs0", &LipControl::sprs0)
        .field("sprs1", &LipControl::sprs1)
        .field("sprs2", &LipControl::sprs2)
        .field("sprs3", &LipControl::sprs3)
        .field("sprs4", &LipControl::sprs4)
        .field("myImg", &LipControl::myImg)
        .field("curSprs", &LipControl::curSprs);
    c.method("InitLipSetup", &LipControl::InitLipSetup)
        .method("SetSprite", &LipControl::SetSprite)
        .method("SetPosition", &LipControl::SetPosition)
        .method("StartAnim", &LipControl::StartAnim)
        .method("StopAnimation", &LipControl::StopAnimation);
}

void LipControl::start() {
    myImg = getComponent<tl::Image>();
    InitLipSetup();
    tl::log("LipStart");
}

void LipControl::InitLipSetup() {
    myId = 0;
    curSprs = sprs0;
    SetPosition(0);
}

void LipControl::SetSprite(int n) {
    chooseCharacterPictures(*this, n);
}

void LipControl::SetPosition(int n) {
    takeCharacterPlace(*this, n);
}

void LipControl::StartAnim() {
    if (!isScriptControl) return;
    stopAllRoutines();
    startRoutine(StartLipAnim());
}

void LipControl::StopAnimation() {
    if (!isScriptControl) return;
    showPicture(0);
    stopAllRoutines();
}

tl::Routine LipControl::StartLipAnim() {
    // 0.55 s a cycle, from the next frame on, until StopAnimation.
    for (;;) {
        co_await tl::nextFrame();
        if (tl::Image* image = myImg.get()) image->setEnabled(true);
        for (const FaceStep& step : kFaceSteps) {
            showPicture(step.picture);
            co_await tl::wait(step.seconds);
        }
    }
}

void LipControl::showPicture(int n) {
    // The image is found at scene start; until then (or on an object without one) nothing is drawn.
    tl::Image* image = myImg.get();
    if (!image) return;
    if (const tl::Sprite* spr = picture(*this, curSprs, n, reportedShort_)) showOnImage(*image, *spr);
}
