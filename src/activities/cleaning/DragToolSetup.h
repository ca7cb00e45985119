#pragma once
// A placement step: pieces dragged one by one onto their targets. A piece let go with its hit
// point closer than hitValue to its target vanishes, its target (the placed form) shows, the drop
// sound and a reward burst play; a miss goes back upright with its own picture. When every target
// is filled the set (or its panel) can slide out, and OnComplete is raised; the scene chains steps
// and shows its end buttons with LevelFinished1.
//   DragToolSetup   StartTool (brings the set out), ClosePopup (closes its popup and brings the set
//                   out), BeginDrag(piece) / onDrag / EndDrag (the pieces' drag events),
//                   LevelFinished1 (end buttons)
// Pieces are named by their index at scene start. The set can slide in (isFirstMove: movePoses
// 0 -> 1 in 1 s) and out (isLastMove: 1 -> 0), or pop up (ispopUp). OnComplete comes after the
// slide-out by a delayed call of the slide's length, so it comes even when the set is hidden at
// the end (isLastHide: hidden again once it has slid out). A set with myPopup waits behind it:
// closing the popup (ClosePopup, or hiding it any other way) brings the set out. Short or wrong
// scene data is one line and that step is skipped, never a read past a list.
#include <glm/glm.hpp>
#include <vector>

#include "platform/assets/Sprite.h"
#include "platform/core/Core.h"
#include "platform/fx/ParticleSystem.h"

class DragToolSetup : public tl::Component {
    TL_COMPONENT(DragToolSetup);

  public:
    using ObjList = std::vector<tl::Ref<tl::SceneObject>>;

    /// Reach: a drop counts when its hit point is closer than this to its target (world units).
    float hitValue = 1.0f;
    /// Rotation about z (degrees) a piece takes while it is dragged.
    float startRotateZ = 0.0f;
    /// Starts at scene start.
    bool defaultStart = false;
    /// Hides the set when every piece is placed.
    bool isLastHide = false;
    /// Slides in at the start.
    bool isFirstMove = false;
    /// Slides out at the end.
    bool isLastMove = false;
    /// Pops the set up when it comes out (only without isFirstMove).
    bool ispopUp = false;
    /// When set, StartTool shows this popup; closing it brings the set out.
    tl::Ref<tl::SceneObject> myPopup;
    /// A piece's parent from the moment it is picked up.
    tl::Ref<tl::SceneObject> outerparent;
    /// Played at the target of a placed piece.
    tl::Ref<tl::ParticleSystem> rewP;
    /// The hint hand.
    tl::Ref<tl::SceneObject> hand;
    /// End buttons shown by LevelFinished1.
    tl::Ref<tl::SceneObject> nextBtn;
    tl::Ref<tl::SceneObject> moreBtn;
    /// Shown with the end buttons when set.
    tl::Ref<tl::SceneObject> hAd;
    /// When set, what slides in and out instead of the set itself.
    tl::Ref<tl::SceneObject> panel;
    /// When set, a piece's parent while and after it is dragged.
    tl::Ref<tl::SceneObject> dragParent;
    /// Per piece, an optional picture shown while it is dragged.
    std::vector<tl::Sprite> dragSprs;
    /// The pieces; piece i is named i at scene start.
    ObjList dragObjs;
    /// Per piece, an optional hit point; the piece itself when missing.
    ObjList dragHitObjs;
    /// Per piece, its target, which is also the placed form; hidden at scene start. Their number
    /// is the number of pieces to place.
    ObjList endObjs;
    /// Slide positions: entry 0 outside, entry 1 in place.
    ObjList movePoses;
    /// Per piece, an optional object whose animation runs while the piece is dragged.
    ObjList animators;
    /// Per piece, an object hidden when the piece is placed.
    ObjList tempArr;
    /// Per piece, an object hidden when the piece is placed; may be empty.
    ObjList BrokenPiece;
    /// Raised when every piece is placed (after the slide-out, if any).
    tl::SceneEvent OnComplete;

    /// Names the pieces, hides the targets, makes the set untouchable; with defaultStart starts
    /// (sliding in first with isFirstMove).
    void start() override;
    /// Brings the set out once its popup has been closed some other way.
    void update() override;

    /// Brings the set out (with myPopup: shows the popup and waits for it to close).
    void StartTool();
    /// Hides myPopup and brings the set out.
    void ClosePopup();
    /// Drag begin of a piece (obj: the piece itself), while the set is out.
    void BeginDrag(tl::SceneObject* obj);
    /// Drag movement: the piece follows the pointer.
    void onDrag();
    /// Drag end: placed when its hit point is closer than hitValue to its target, else back.
    void EndDrag();
    /// Shows nextBtn, hAd (when set) and moreBtn.
    void LevelFinished1();

    /// Pieces placed so far.
    int placed() const { return count; }
    /// True while pieces may be dragged.
    bool out() const { return isDragStart; }

    /// Seconds of a slide in or out, of the pop-up and of the hint hand's slide.
    static constexpr float kSlideSeconds = 1.0f;

  private:
    // Called by name: the end of the slide-out.
    void DoInvoke();
    void bringOut();
    // Counts a placement; the last one ends the step.
    void countPlacement();
    // The object that slides: panel when set, else the set.
    tl::SceneObject& slider();
    // True when both slide positions are there (one line naming `why` when not).
    bool canSlide(const char* why) const;

    int childIndex = 0;
    int curId = 0;
    int count = 0;
    bool isDragStart = false;
    glm::vec3 Pos{0.0f};
    tl::Sprite mySpr;
    tl::Ref<tl::SceneObject> tempParent;
    tl::Ref<tl::SceneObject> curObj;
    tl::Ref<tl::SceneObject> curHitObj;

    bool waitingForPopup_ = false;
    bool hasDragSprite_ = false;
    int goal_ = 0;  // pieces that can be placed: those whose target and piece are both set
    bool reportedNoSound_ = false;
    glm::vec2 myRectSize_{0.0f};
};
