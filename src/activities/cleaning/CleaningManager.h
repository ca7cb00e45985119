#pragma once
// A room cleaned in two phases. In the tidy-up the player drags scattered items, grouped, onto one
// drop target per group: a placed item vanishes, its tidy counterpart shows and the counter counts
// it. In the cleaning phase the tools come out one at a time in the order of `cleaningOrder`
// (sequence mode), or the player taps each tool's icon in a panel where only the next one is
// enabled (icon mode); a tool is dragged over its patches, whose UI-group alpha changes under it,
// and when its progress bar is full it is put away and the next one comes.
//   CleaningManager   beginDragItems(item) / onDragItems / EndDragItems (the items' drag events),
//                     startCleaningProcess, EnableObj(tool), BeginClean(tool) / onDrag / EndClean
//                     (the tools' drag events), panelunvisible (the kitchen's flag), GetDate (clock)
//
// Tools by number (tool n is CleanObjects[n]; CleanHit[n], when set, is its cleaning point):
//   0  dust1: rubs dust away (reach 1.5, alpha -0.01 a drag event), only while showerMode is 0
//   1  sprayWater: sprays water on (1.5, +0.2)
//   2  sprayWater with the dirtyMud patch of the same index: wipes both away (1.5, -0.01)
//   3  floorWater: mops the floor (3, -0.005)
//   6, 8, 9  dummy: makes patches appear (3.5, +0.005), no particle and no sound
// A tool is done when its progress reaches 0.99. A tool that has nothing it could clean (numbers 4,
// 5, 7 or no number at all, no patches of its kind, tool 0 once showerMode is not 0, or every patch
// already as the tool leaves it) is reported once and completes as soon as it is offered, so the
// activity always comes to its end. Items are named "DragObjects-<group>-<index>", drop targets and
// tools by their numbers. The component only reports the ends of its phases (onCompleteDragItem,
// onCompleteCleaning); what follows is the scene's. The activity's fixed texts for missing scene
// data are written as they are ("Drag Objects Not Set", ...); other short or wrong scene data is one
// line naming the field, and never a read past a list.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/ui/Ui.h"

class CleaningManager : public tl::Component {
    TL_COMPONENT(CleaningManager);

  public:
    using ObjList = std::vector<tl::Ref<tl::SceneObject>>;

    /// The cleaning tools (UI objects); tool n is entry n and is named n when cleaning starts.
    ObjList CleanObjects;
    /// Per tool, the point of the tool that cleans; a missing entry means the tool itself.
    ObjList CleanHit;
    /// The items of the tidy-up, grouped in order (the first group's items first).
    ObjList DragObjects;
    /// One drop target per group; entry k is named k at scene start.
    ObjList DragHit;
    /// Per item, the tidy counterpart shown when the item is placed.
    ObjList DragEndObjs;
    /// Per tool, a popup shown when the tool comes out (with isPopupAvailable).
    ObjList CleanPopup;
    /// Per tool, its icon button in the tool panel (icon mode).
    ObjList cleanIconBtn;
    /// Dust patches (UI objects with a UI group), cleaned by tool 0.
    ObjList dust1;
    /// Mud patches, parallel to sprayWater, wiped by tool 2.
    ObjList dirtyMud;
    /// Water patches: tool 1 sprays them on, tool 2 wipes them away.
    ObjList sprayWater;
    /// Floor water patches, mopped by tool 3.
    ObjList floorWater;
    /// Patches that tools 6, 8 and 9 make appear.
    ObjList dummy;
    /// The progress bar's frame, shown while a tool is in use (optional).
    tl::Ref<tl::SceneObject> loader;
    /// The progress bar: its local x scale is the progress, 0 to 1 (optional).
    tl::Ref<tl::SceneObject> bar;
    /// The hint hand of the tidy-up.
    tl::Ref<tl::SceneObject> handArrow;
    /// Popup shown at the start of the tidy-up (with isPopupAvailable).
    tl::Ref<tl::SceneObject> dragItemPopup;
    /// The tool panel holding the icon buttons.
    tl::Ref<tl::SceneObject> cleanObjPanel;
    /// The item or tool being dragged (empty when none, or the drag was refused).
    tl::Ref<tl::SceneObject> curObj;
    /// The cleaning point of the tool in use.
    tl::Ref<tl::SceneObject> curCleanHit;
    /// The hands of a wall clock (GetDate).
    tl::Ref<tl::SceneObject> secondStick;
    tl::Ref<tl::SceneObject> HourStick;
    tl::Ref<tl::SceneObject> MinuteStick;
    /// Instruction popup that springs in at the start and out when the tidy-up ends (optional).
    tl::Ref<tl::SceneObject> popup;
    /// Per group k, the number of its items as a decimal text; one entry per drop target.
    std::vector<std::string> dragItemsSeperator;
    /// Completions of tool 0; tool 0 cleans only while it is 0.
    int showerMode = 0;
    /// Played where an item is placed.
    tl::Ref<tl::ParticleSystem> StarParticle;
    /// Per tool, the effect shown while the tool is held, emitting while it cleans.
    std::vector<tl::Ref<tl::ParticleSystem>> CleanParticle;
    /// Shows "<placed>/<items>".
    tl::Ref<tl::Text> dragCountText;
    /// Per tool number, whether the tool is out and cleans (covers every number in cleaningOrder).
    std::vector<tl::Flag> rub;
    /// Runs the tidy-up first.
    bool isDragObjAtStart = true;
    /// Shows dragItemPopup and the CleanPopup entries.
    bool isPopupAvailable = false;
    /// Starts at scene start (else the scene calls startCleaningProcess, skipping the tidy-up).
    bool isSelfStart = true;
    /// Starts the cleaning phase when the tidy-up ends.
    bool proceedToClean = true;
    /// Icon mode: the player picks each tool from the tool panel.
    bool isIconClean = false;
    /// Raised when the tidy-up ends (only when the scene binds it).
    tl::SceneEvent onCompleteDragItem;
    /// Raised when the cleaning phase ends (only when the scene binds it).
    tl::SceneEvent onCompleteCleaning;
    /// The tools in the order of use, one decimal digit per tool number (for example "0123").
    std::string cleaningOrder;
    /// The room; "Kitchen" marks the kitchen.
    std::string LevelName;

    /// Names the items, targets and tools, hides the tools and the tidy forms, checks the tools'
    /// scene data (one line per tool that cannot clean) and, with isSelfStart, starts.
    void start() override;

    /// Drag begin of an item (obj: the item itself): stops the hint hand. A name that is not
    /// "DragObjects-g-i" refuses the drag (one line).
    void beginDragItems(tl::SceneObject* obj);
    /// Drag movement of an item: it follows the pointer.
    void onDragItems();
    /// Drag end of an item: a drop closer than 2 to its own group's target places it; in every
    /// case the item goes back to where it was picked up at once (hidden when placed).
    void EndDragItems();
    /// Starts the cleaning phase: the first tool comes out (sequence mode) or the panel shows with
    /// the first icon enabled (icon mode). A second call is one line and does nothing.
    void startCleaningProcess();
    /// Brings out tool n: shown, draggable, popping in over 0.7 s; a tool that cannot clean
    /// completes at once instead.
    void EnableObj(int n);
    /// Drag begin of a tool (obj: the tool itself): the bar shows, the pick-up sound plays.
    void BeginClean(tl::SceneObject* obj);
    /// Drag movement of a tool: it follows the pointer and cleans the patches in its reach.
    void onDrag();
    /// Drag end of a tool before it is done: back where it was picked up; the progress stays.
    void EndClean();
    /// Sets CommonManager::isCleanCompleted when LevelName is exactly "Kitchen"; hides the panel.
    void panelunvisible();
    /// Turns the clock hands to the device's local time.
    void GetDate();
    /// Turns the clock hands to hours (0 to 23), minutes and seconds.
    void showTime(int hours, int minutes, int seconds);

    /// Progress of the tool in use, 0 to 1.
    float progress() const { return scaleVal; }
    /// Items placed so far.
    int placedItems() const { return dragCount; }

    /// A drop reaches its target closer than this (world units).
    static constexpr float kDropReach = 2.0f;
    /// Progress at which a tool is done.
    static constexpr float kToolDone = 0.99f;

  private:
    // Writes one of the activity's fixed texts as a log line.
    void ErrorThrow(const std::string& text) const;
    // Starting the game: the popup, then the tidy-up or straight to cleaning.
    void startGame();
    // The items that can be placed (the set entries of DragObjects).
    int itemCount() const;
    // The end of the tidy-up, checked after every drop.
    void checkDragEnd();
    // The patches tool n works on, or null for a tool that cleans nothing.
    const ObjList* patchesOf(int n) const;
    // Tool n has something to clean now (patches of its kind, one meeting its condition, tool 0
    // only while showerMode is 0).
    bool canClean(int n) const;
    // Tool n's scene data as the order is read: the reason it can never clean, or "".
    std::string cannotCleanReason(int n, bool zeroSeenBefore) const;
    // A tool is done: put away, the bar reset, the next tool offered or the phase ended.
    void completeTool(int n);
    // Offers the tool at position curBtn, or ends the cleaning phase.
    void offerNext();
    // Icon mode: only the icon of the tool at position curBtn can be tapped; curBtn moves on.
    void enableNextIcon();
    // Recomputes the progress of tool n from all its patches into scaleVal and the bar.
    void updateProgress(int n);
    // Sets the bar's local scale to (x, 1, 1) (one line once when there is no bar).
    void setBar(float x);
    // Shows or hides the loader (optional).
    void showLoader(bool on);
    // The scene's settings manager (silent with one line once when there is none).
    class SettingsManager* sound();

    glm::vec3 Pos{0.0f};
    float scaleVal = 0.0f;
    int curID = 0;
    int dragCount = 0;
    int curDragID = 0;
    int curBtn = 0;
    int curEndID = 0;
    std::vector<int> tempArr;
    std::vector<int> tempArr2;
    int curStep = 0;
    int prevStep = 0;

    bool tidyDone_ = false;
    bool cleaningStarted_ = false;
    bool cleaningDone_ = false;
    std::vector<bool> reportedTool_;  // per position of cleaningOrder: its trouble is logged
    bool reportedNoSound_ = false;
    bool reportedNoBar_ = false;
    bool reportedNoSecondWater_ = false;
    bool reportedClock_ = false;
};
