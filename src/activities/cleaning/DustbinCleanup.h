#pragma once
// The dustbin: pieces of rubbish are dragged one by one into their bin. The component sits on the
// object that holds the bins and finds its scene objects by name below it: the bins are its direct
// children named "Dustbin" (bin k takes group k), the bin's slide positions its children
// "DustBinOutPos" and "DustBinInPos", and the first bin's lid that bin's child "Lid". The pieces
// are the children of DragObjectParent, their placed forms those of DragEndObjectParent.
//   DustbinCleanup   InitDragFunction (pieces draggable, hint hand, bin slides in),
//                    beginDragItems(piece) / onDragItems / EndDragItems (the pieces' drag events),
//                    Unfreeze (ends a freeze of freeze mode)
// Pieces are named "DragObjects-<group>-<index>" and bins by their group number at scene start, as
// the tidy-up's items are. A piece dropped closer than 3 to its own bin is placed: it vanishes with
// a star burst and the reveal sound, its placed form shows (recoloured opaque white in the fridge
// form: LevelName "Fridge" with CustomEndMode), the counter counts it. Carried near the first bin,
// a piece opens that bin's lid (CanLidAnimMode). When every piece is placed the first bin can slide
// out and onCompleteDrag is raised.
//
// Freeze mode: after every freezeCount placements input freezes (isFreeze) until the scene calls
// Unfreeze (for example when an animation it plays is over). The lines the activity writes for
// missing scene data are its own fixed texts ("Drag Object Not Set", ...); other short or wrong
// scene data is one line naming the field, and never a read past a list: that step is skipped.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/ui/Ui.h"

class DustbinCleanup : public tl::Component {
    TL_COMPONENT(DustbinCleanup);

  public:
    using ObjList = std::vector<tl::Ref<tl::SceneObject>>;

    /// Its direct children, in child order, are the pieces of rubbish.
    tl::Ref<tl::SceneObject> DragObjectParent;
    /// Its direct children, in child order, are the placed forms, one per piece.
    tl::Ref<tl::SceneObject> DragEndObjectParent;
    /// The pieces (found at scene start: the children of DragObjectParent).
    ObjList DragObjects;
    /// The bins (found at scene start: the direct children named "Dustbin"); bin k takes group k.
    ObjList DragHit;
    /// The placed forms (found at scene start: the children of DragEndObjectParent).
    ObjList DragEndObjects;
    /// The first bin's slide positions (found at scene start): 0 "DustBinOutPos", 1 "DustBinInPos".
    ObjList dustbinMovePoses;
    /// The piece being dragged (empty when no drag is under way or the drag was refused).
    tl::Ref<tl::SceneObject> curObj;
    /// The hint hand.
    tl::Ref<tl::SceneObject> HandArrow;
    /// Instruction popup shown at the start (tutorial mode), hidden at the first placement.
    tl::Ref<tl::SceneObject> dragPopup;
    /// When set, a piece's parent while it is dragged (so it is drawn above the room).
    tl::Ref<tl::SceneObject> OuterParent;
    /// When set, a piece's parent after it is let go.
    tl::Ref<tl::SceneObject> InnerParent;
    /// The first bin's lid (found at scene start: that bin's child "Lid", the last when several).
    tl::Ref<tl::SceneObject> DustbinLid;
    /// The placed form shown last (shared by every dustbin of the process).
    static inline tl::Ref<tl::SceneObject> curEndObj;
    /// Optional counter: "<placed> / <pieces>".
    tl::Ref<tl::Text> dragCountText;
    /// The room; "Fridge" selects the fridge form.
    std::string LevelName;
    /// Group sizes, one decimal text per bin; empty: one group holding every piece.
    std::vector<std::string> ItemSeparator;
    /// Played where a piece is placed.
    tl::Ref<tl::ParticleSystem> StarParticle;
    /// Makes the pieces draggable at scene start (else the scene calls InitDragFunction).
    bool DragOnStart = true;
    /// Shows a piece's placed form when the piece is placed.
    bool EndObjectVisible = true;
    /// Hides every placed form at scene start.
    bool hideEndObjects = true;
    /// Shows the hint hand and dragPopup.
    bool TutorialMode = true;
    /// With LevelName "Fridge": each placed form turns opaque white when shown.
    bool CustomEndMode = false;
    /// Slides the first bin in when dragging begins.
    bool isStartMove = false;
    /// Slides the first bin out when every piece is placed.
    bool isEndMove = false;
    /// Hides the component's object at the end.
    bool isLastHide = false;
    /// Swings the first bin's lid open while a piece is near it.
    bool CanLidAnimMode = false;
    /// The parsed group sizes.
    std::vector<int> tempArr;
    /// Pieces placed so far.
    int CompletedItems = 0;
    /// Group counter and number of pieces before it, used while naming the pieces.
    int curStep = 0;
    int prevStep = 0;
    /// Index of the piece, and of the bin, between which the hint hand moves.
    int handStartObj = 0;
    /// Raised when every piece is placed (only bound handlers make the end hide the object).
    tl::SceneEvent onCompleteDrag;
    /// While set, no drag is accepted (freeze mode sets it; Unfreeze clears it).
    bool isFreeze = false;
    /// Freezes input after every freezeCount placements.
    bool isFreezeMode = false;

    /// Finds the scene objects, names the pieces and the bins, and (DragOnStart) starts dragging.
    void start() override;

    /// Makes every piece draggable; in tutorial mode the hint hand and dragPopup; with
    /// isStartMove the first bin slides in (1 s); the counter shows "0 / <pieces>".
    void InitDragFunction();
    /// Drag begin of a piece (obj: the piece itself). A name that is not "DragObjects-g-i"
    /// refuses the drag (one line).
    void beginDragItems(tl::SceneObject* obj);
    /// Drag movement: the piece follows the pointer; with CanLidAnimMode the first bin's lid turns
    /// to -40 degrees while the piece is closer than 3 to that bin, else back to 0 (1 s).
    void onDragItems();
    /// Drag end: a drop closer than 3 to the piece's own bin places it; in every case the piece
    /// goes back to where it was picked up at once (a placed piece is hidden there).
    void EndDragItems();
    /// Ends a freeze: drags are taken again and the placement count starts afresh.
    void Unfreeze();

    /// Distance below which a drop reaches a bin, and a carried piece opens the lid (world units).
    static constexpr float kBinReach = 3.0f;
    /// The lid's angle about z while open, and the seconds of its turn.
    static constexpr float kLidOpenDegrees = -40.0f;
    static constexpr float kLidSeconds = 1.0f;

  private:
    // Steps of scene start.
    void findObjects();
    void setup();
    // A placed piece: lid, burst, hide, freeze count, popup, placed form, counter, sound.
    void place(tl::SceneObject& piece);
    // The end check after every drop.
    void checkEnd();
    // Slides the first bin from movePoses[from] to movePoses[to] in 1 s (one line when it cannot).
    void slideBin(int from, int to, const char* why);
    // The counter text, when set.
    void showCount();
    // Writes one of the activity's fixed texts as a log line.
    void ErrorThrow(const std::string& text) const;
    // The scene's settings manager's reveal sound (silent with one line once when there is none).
    void revealSound();

    /// Placements after which input freezes (freeze mode).
    int freezeCount = 1;
    /// Placements since the last freeze.
    int curFreezeCount = 0;
    /// Group and index of the dragged piece.
    int curDragID = 0;
    int CurEndID = 0;
    /// The piece's world position when it was picked up.
    glm::vec3 Pos{0.0f};

    bool reportedNoSound_ = false;
    bool reportedNoLid_ = false;
};
