#pragma once
// The garden, three stages driven by one component:
//   stage 1  the player taps seven loose pieces; each falls under 2D physics and is removed 2 s
//            after its tap; the seventh removal pops up PanelButton
//   stage 2  panelview() slides the panel in; seven objects are dragged from it to objhitpos
//            (closer than 5), each showing its garden form panelArr[n]; then the panel slides
//            out, the girl walks to girlpos (3 s) and the hand shows the first wooden part's way
//   stage 3  the two wooden parts (HouseArr 0 and 1) are dragged to woodpos (closer than 3),
//            showing their placed forms (HouseArr 2 and 3); the second raises onCompleteGarden
// nextScene() then shows MoreBtn and the next button of the mode (NextArr[0] "STORY", [1] "LEVEL").
//   Garden   the whole activity; the scene binds PieceDown(n) (taps), panelview() (PanelButton),
//            BeginDrag(self) / ondrag / endDrag(n) (drags of stage 2 and 3), nextScene()
// Steps called by name: "popupMessage" (delayed call), "GardenRoomEnter", "StopAnimationWalk"
// (tween completions). Timed sequence: RemoveObj(n), one per tapped piece.
//
// A piece takes one tap: a second tap on a piece already falling does nothing, so each piece is
// counted and removed once and the seventh removal is the last piece's. The scene-start sound
// plays at once: the scene's settings manager is asked for the audio manager first (it would
// otherwise find it only 0.3 s after the start and drop the sound). Short scene data never reads
// past a list: one log line naming the field and the entry, and that step alone is skipped.
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Core.h"
#include "platform/physics/Physics.h"

class SettingsManager;

/// The garden activity.
class Garden : public tl::Component {
    TL_COMPONENT(Garden);

  public:
    using ObjList = std::vector<tl::Ref<tl::SceneObject>>;

    /// Button shown at the end in both modes.
    tl::Ref<tl::SceneObject> MoreBtn;
    /// The loose pieces of stage 1 (seven are needed).
    ObjList PieceArr;
    /// What stage 2 shows in the garden for object n.
    ObjList panelArr;
    /// Stage 3: entries 0 and 1 are the wooden parts to drag, entries 2 and 3 their placed forms.
    ObjList HouseArr;
    /// Arrows shown when stage 1 opens.
    ObjList Arrow;
    /// Entry 0: the next button of "STORY" mode; entry 1: that of "LEVEL" mode.
    ObjList NextArr;
    /// The body of piece n; not simulated until the piece is tapped.
    std::vector<tl::Ref<tl::Body2D>> Pieces;
    /// The sliding panel of stage 2.
    tl::Ref<tl::SceneObject> Panelvar;
    /// Where the panel slides in to.
    tl::Ref<tl::SceneObject> panelpos;
    /// Drop target of stage 2.
    tl::Ref<tl::SceneObject> objhitpos;
    /// Where the panel slides out to.
    tl::Ref<tl::SceneObject> panelendpos;
    /// The girl, with a walk animation state machine.
    tl::Ref<tl::SceneObject> Girl;
    /// Where the girl walks to.
    tl::Ref<tl::SceneObject> girlpos;
    /// Drop target of stage 3.
    tl::Ref<tl::SceneObject> woodpos;
    /// Arrow at the garden door, hidden at scene start.
    tl::Ref<tl::SceneObject> DoorArrow;
    /// The girl's blinking eyes.
    tl::Ref<tl::SceneObject> EyeBlink;
    /// Guiding hand.
    tl::Ref<tl::SceneObject> Hand;
    /// Button that pops up after stage 1; bound to panelview.
    tl::Ref<tl::SceneObject> PanelButton;
    /// Counter of the current stage (reset to 0 between stages).
    int count = 0;
    /// The object being dragged.
    tl::Ref<tl::SceneObject> tempobj;
    /// Stage 3 is running.
    bool IsWoodenWays = false;
    /// Raised when both wooden parts are placed.
    tl::SceneEvent onCompleteGarden;
    /// Entry 0 is shown at scene start.
    ObjList Compopup;
    /// World position of tempobj when its drag began.
    glm::vec3 pos{0.0f};

    /// Shows Compopup[0], plays particle sound 12, hides DoorArrow and every panelArr entry, makes
    /// the pieces untappable and runs "popupMessage" after 3 s.
    void start() override;
    /// Tap on piece n: it falls under gravity and is removed 2 s later. A piece takes one tap.
    void PieceDown(int n);
    /// Slides the panel in to panelpos in 1 s (ease-out quartic); logs "PanelCome".
    void panelview();
    /// Drag begin (obj: the dragged object itself): hides the hand, remembers obj and where it was.
    void BeginDrag(tl::SceneObject* obj);
    /// Drag movement: the dragged object follows the pointer.
    void ondrag();
    /// Drag end of object or wooden part n (see the stages above); a stage 2 miss goes back to
    /// where its drag began, a stage 3 miss stays where it was let go.
    void endDrag(int n);
    /// Shows MoreBtn and the next button of the mode; neither for another mode.
    void nextScene();

  private:
    void popupMessage();
    void GardenRoomEnter();
    void StopAnimationWalk();
    void objdrag(int n);
    void woodenDrag(int k);
    tl::Routine RemoveObj(int n);
    SettingsManager* sound();

    // Pieces already tapped, by number: a second tap is ignored.
    std::vector<bool> tapped_;
    // Set by the removal that ends stage 1: removals still waiting then do nothing.
    bool removalsStopped_ = false;
    bool reportedNoSound_ = false;
};
