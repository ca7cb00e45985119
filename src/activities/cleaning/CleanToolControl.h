#pragma once
// One self-contained cleaning tool: a UI object the player drags over patches of dirt. A scene
// places one per tool and chains them: a tool's OnComplete calls the next one's StartCleanTool.
//   CleanToolControl   StartCleanTool (brings the tool out), ClosePopup (closes its popup and
//                      brings it out), BeginDrag / onDrag / EndDrag (the tool's drag events),
//                      EndDragZoom (picking up, on release), BeginDragShamp(bottle) / onDragShamp /
//                      EndDragShamp (the shampoo bottle), BeginDragfinger / onDragFinger (scrubbing)
// Modes, chosen by the fields:
//   rubbing       patches (dust) fade by fadeValue per drag event in reach; progress 1 - mean alpha
//   filling       isPlusMode: patches appear by fadeValue while their partners in dust1 fade
//   knocking off  isRigBodyMode: each patch in reach gathers fadeValue of hit time a drag event;
//                 past 1 its 2D body starts simulating, it falls and hides 1 s later
//   picking up    cleanId 5: letting the tool go over patches picks them up (EndDragZoom)
//   shampoo       shamppastParent set and no dust: the bottle dropped on the paste area grows the
//                 pastes one by one, then a finger scrubs them (and the dirt under them) away
// At a progress of 0.98 the tool is done: it is let go, the bar resets, the tool is made
// untouchable (hidden with isLastHide, always when knocking off) and OnComplete is raised.
// A tool with myPopup waits behind it: closing the popup (ClosePopup, or hiding it any other way
// while the tool's object is active) brings the tool out. Short or wrong scene data is one line
// and that step is skipped, never a read past a list.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/assets/Sprite.h"
#include "platform/core/Core.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/physics/Physics.h"

class CleanToolControl : public tl::Component {
    TL_COMPONENT(CleanToolControl);

  public:
    using ObjList = std::vector<tl::Ref<tl::SceneObject>>;

    /// Shampoo: the arrow shown on the first paste when scrubbing begins.
    tl::Ref<tl::SceneObject> arrow;
    /// The hint hand.
    tl::Ref<tl::SceneObject> hand;
    /// The progress bar's frame, shown while the tool works (optional).
    tl::Ref<tl::SceneObject> loader;
    /// The progress bar: its local x scale is the progress, 0 to 1 (optional).
    tl::Ref<tl::SceneObject> bar;
    /// The point of the tool that cleans; the tool itself when not set.
    tl::Ref<tl::SceneObject> toolHit;
    /// An object whose animation runs only while the tool is held.
    tl::Ref<tl::SceneObject> animator;
    /// Shampoo: the group whose children are the pastes; also the bottle's drop area.
    tl::Ref<tl::SceneObject> shamppastParent;
    /// Shampoo: the group whose children are the dirt patches under the pastes, parallel to them.
    tl::Ref<tl::SceneObject> bloodParent;
    /// Shampoo: the blob that travels from paste to paste while they grow.
    tl::Ref<tl::SceneObject> animShamp;
    /// Shampoo: the finger marker, hidden when scrubbing starts and then the scrubbing point.
    tl::Ref<tl::SceneObject> runObj;
    /// When set, StartCleanTool shows this popup; closing it brings the tool out.
    tl::Ref<tl::SceneObject> myPopup;
    /// A UI object whose UI-group alpha follows the progress (rubbing and filling).
    tl::Ref<tl::SceneObject> myPart;
    /// Particle sound played while the tool is held.
    int soundIndex = 0;
    /// 0: picked up upright; 1: the shampoo bottle (2 once scrubbing begins); 5: picks up on release.
    int cleanId = 0;
    /// Particles emitted per cleaning step.
    int particleEmitRate = 1;
    /// Reach: the largest plane distance (strictly below) from the cleaning point to a patch.
    float hitValue = 1.0f;
    /// Alpha change per step (rubbing, filling, scrubbing), or hit time per step (knocking off).
    float fadeValue = 0.05f;
    /// Starts the tool at scene start.
    bool defaultStart = false;
    /// The particle effect is only shown while the tool is held and emits nothing per step.
    bool isParticleOnType = false;
    /// Filling instead of rubbing.
    bool isPlusMode = false;
    /// Hides the tool when it is done.
    bool isLastHide = false;
    /// Knocking off instead of rubbing.
    bool isRigBodyMode = false;
    /// Played where an item is picked up.
    tl::Ref<tl::ParticleSystem> rewP;
    /// Shown while the tool is held; emits per cleaning step.
    tl::Ref<tl::ParticleSystem> cleanParticle;
    /// When set, the tool shows this sprite while it is held.
    tl::Sprite dragSpr;
    /// The patches (UI objects with a UI group; knocking off: each with a Body2D not simulated).
    ObjList dust;
    /// Filling: patches parallel to dust that fade out as their partners fill in.
    ObjList dust1;
    /// Raised when the tool is done.
    tl::SceneEvent OnComplete;

    /// Knocking off: the bodies and hit times; with defaultStart, StartCleanTool.
    void start() override;
    /// Brings the tool out once its popup has been closed some other way.
    void update() override;

    /// Brings the tool out (shown, touchable, hint hand to the first patch or paste); with myPopup
    /// shows the popup instead and waits for it to close.
    void StartCleanTool();
    /// Hides myPopup and brings the tool out.
    void ClosePopup();
    /// Drag begin of the tool: the bar, the sound, the effect, the drag sprite, the animation.
    void BeginDrag();
    /// Drag movement: the tool follows the pointer and works on the patches in its reach.
    void onDrag();
    /// Drag end (and the first step of being done): back where it was picked up, upright.
    void EndDrag();
    /// Drag end of a picking-up tool (cleanId 5), before EndDrag: picks up the patches in reach.
    void EndDragZoom();
    /// Drag begin of the shampoo bottle (obj: the bottle).
    void BeginDragShamp(tl::SceneObject* obj);
    /// Drag movement of the bottle: it follows the pointer.
    void onDragShamp();
    /// Drag end of the bottle: on the paste area it starts the paste sequence; it goes back.
    void EndDragShamp();
    /// Drag begin on the pastes: the scrubbing sound and bar; the finger marker and arrow hide.
    void BeginDragfinger();
    /// Drag movement on the pastes: the pastes (and the dirt under them) under the finger fade.
    void onDragFinger();

    /// Progress of the tool, 0 to 1.
    float progress() const { return scaleVal; }
    /// True while the tool is out and working.
    bool working() const { return isCleanStart; }

    /// Progress at which the tool is done.
    static constexpr float kDone = 0.98f;
    /// Reach of the scrubbing finger (world units).
    static constexpr float kScrubReach = 0.5f;

  private:
    // Steps called by name.
    void LevelEnd();
    void DoInvoke();
    void HideFallen();
    // Bringing the tool out.
    void bringOut();
    // Being done (the completion step).
    void complete();
    // Knocks patch i loose: its body simulates, it hides 1 s later.
    void knockLoose(size_t i);
    // The paste sequence after the bottle went onto the paste area.
    tl::Routine pasteSequence();
    // Sets scaleVal, the bar and (rubbing, filling) myPart.
    void setProgress(float p, bool part);
    void showLoader(bool on);
    class SettingsManager* sound();

    float scaleVal = 0.0f;
    float rigBodyHitTime = 1.0f;
    float dustRigCount = 0.0f;
    bool isCleanStart = false;
    glm::vec3 Pos{0.0f};
    tl::Sprite mySpr;
    tl::Ref<tl::SceneObject> curObj;
    tl::Ref<tl::SceneObject> curHitObj;
    tl::Ref<tl::SceneObject> endObj;
    std::vector<float> dustHitTimes;
    std::vector<tl::Ref<tl::Body2D>> dustRigs;
    ObjList shampPastes;
    ObjList bloods;

    bool waitingForPopup_ = false;
    bool pasting_ = false;
    bool scrubbing_ = false;
    glm::vec2 myRectSize_{0.0f};
    std::vector<double> fallDue_;  // knocking off: game time at which each fallen patch hides
    bool reportedNoSound_ = false;
    bool reportedNoHand_ = false;
    bool reportedNoRunObj_ = false;
    bool reportedNoBar_ = false;
};
