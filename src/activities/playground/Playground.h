#pragma once
// The playground: a hub and two rides sharing one component, with the progress kept in the
// TempVars statics so that it survives the scene changes between them.
//   playground   the whole activity; `levelName` picks the scene it plays:
//                "PlayGround"  the hub: five foods fed to the girl and the teddy in random order,
//                              the ride arrows, then (both rides done) two play objects brought to
//                              their places, a final animation, and the ball game that ends it
//                "Sea-Saw"     two players dragged onto the see-saw, then the ride's slider
//                other names   a ride played with its slider alone (the swing)
//                A ride is played by pushing its slider from end to end: ten arrivals at an end
//                fill the progress bar, mark the ride done and raise OnComplete.
//                Bound in the scene: levelLoad (ride buttons, rides counted from 1), swingcntrl
//                (the slider), begindrag / ondrag / endDrag (drag events), HandShowStep, BallHit,
//                LevelScene. Steps run by name: HeadShake, StopHeadAnim, HandShow, BubblesStart,
//                SetSounds, ResumeBallGame, NextScene. Timed sequence: AnimEndCheck(n).
//   ShownEvent   raises its event a moment after its object is shown, when it is still shown,
//                so scene data can chain a step to an object appearing (the see-saw's second
//                hand guide follows the first seating this way)
//
// Hub stages (TempVars::playgroundCount): 0 eating, 1 eating done (the rides, then the play
// objects), 2 play objects placed (final animation, ball game), 3 the ball game played. A hub
// entered at stage 1 resumes the play object it was at, at stage 2 the ball game, at stage 3 it
// shows its end again. Lists the scene left short are never read past their end: one log line
// naming the field and the entry, and that step is skipped.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/fx/ParticleSystem.h"

namespace tl {
class Slider;
}
class SettingsManager;

/// The playground's hub and rides.
class playground : public tl::Component {
    TL_COMPONENT(playground);

  public:
    using ObjList = std::vector<tl::Ref<tl::SceneObject>>;

    /// The ride's animation: an Animator with the state "Anim", on an object with an image.
    tl::Ref<tl::SceneObject> anim;
    /// The progress bar's frame, shown at the first slider move (optional).
    tl::Ref<tl::SceneObject> prograssBar;
    /// The progress bar's fill, stretched along x from 0 to 1.
    tl::Ref<tl::SceneObject> Bar;
    /// The see-saw with both players; the drop target of the see-saw scene.
    tl::Ref<tl::SceneObject> Tool;
    /// The empty see-saw, hidden at the first seating.
    tl::Ref<tl::SceneObject> seaSaw;
    /// Parent of a dragged object while it is dragged (drawn above the scene).
    tl::Ref<tl::SceneObject> outerparent;
    /// The see-saw's slider, shown with Tool.
    tl::Ref<tl::SceneObject> SlideTool;
    /// The guiding hand (optional).
    tl::Ref<tl::SceneObject> Hand;
    /// The girl.
    tl::Ref<tl::SceneObject> Girl;
    /// Arrow at the door, hidden at the hub's start and at its end.
    tl::Ref<tl::SceneObject> DoorArrow;
    /// The teddy.
    tl::Ref<tl::SceneObject> Teddy;
    /// Hidden at the hub's start.
    tl::Ref<tl::SceneObject> popUp;
    /// The ride's slider object, hidden when the ride is done.
    tl::Ref<tl::SceneObject> Slider;
    /// Shown when the ride is done (optional).
    tl::Ref<tl::SceneObject> FinalImg;
    /// The girl's eyes, hidden for the final animation.
    tl::Ref<tl::SceneObject> Eye;
    /// House-advert object shown at the hub's end (optional).
    tl::Ref<tl::SceneObject> HAd;
    /// The teddy jumping at the bubbles.
    tl::Ref<tl::SceneObject> JumAnim;
    /// The teddy shaking its head (optional; without it the teddy does not shake its head).
    tl::Ref<tl::SceneObject> TeddyHeadAnim;
    /// The arrow at ride i (0 and 1).
    ObjList Arrows;
    /// See-saw scene: entry m shows player m seated, entry 4 is the end of HandShowStep's guide.
    /// Hub: entries 0 and 1 are the empty places of the two play objects.
    ObjList seasaw;
    /// Hub: entries 0 and 1 mark the rides, 5 and 6 are the play objects; the entries below the
    /// last two are hidden once the eating is done.
    ObjList obj;
    /// The two ride buttons.
    ObjList GAME;
    /// The two play objects in their places.
    ObjList playArr;
    /// The five foods.
    ObjList EatingArr;
    /// Drop targets: 0 to 4 the foods, 5 and 6 the play objects, 7 the ball game.
    ObjList Handpos;
    /// Animations: 0 to 4 eating food n, 5 the final play, 6 the ball game.
    ObjList AnimArr;
    /// The wish bubble of each food.
    ObjList popupitem;
    /// See-saw players; the first hand guide starts at entry 0.
    ObjList Players;
    /// Comment popups: 0 eating done, 1 both rides done, 2 play objects placed.
    ObjList commantspopup;
    /// Hidden whenever the slider moves.
    ObjList eyes;
    /// Entry 0 is the next button of "STORY" mode, entry 1 that of "LEVEL" mode.
    ObjList NextArr;
    /// Seconds animation n lasts.
    std::vector<float> AnimSec;
    /// The order of the foods, a random permutation of 0 .. EatingArr size - 1.
    std::vector<int> FoodArr;
    /// Progress bar fill, 0 to 1: 0.1 per arrival at an end of the slider.
    float count = 0.0f;
    /// Index of the ride being played (0 the see-saw, 1 the swing).
    int val = 0;
    /// World position of the dragged object when its drag began.
    glm::vec3 pos{0.0f};
    /// The object being dragged.
    tl::Ref<tl::SceneObject> curobj;
    /// "PlayGround", "Sea-Saw" or another name (a ride played with its slider alone).
    std::string levelName;
    /// The ball game's animation is playing.
    bool IsPlayvars = false;
    /// Comment popup 2 has been shown.
    bool IspopUp = false;
    /// Parent of the dragged object before its drag.
    tl::Ref<tl::SceneObject> tempParent;
    /// Sibling position of the dragged object before its drag.
    int tempIndex = 0;
    /// Hub: foods eaten; see-saw scene: players seated.
    int temp = 0;
    /// Play-object hand guides shown in this visit.
    int DummyCount = 0;
    /// Play objects placed in this visit.
    int dummy = 0;
    /// The bubbles of food 3 (optional).
    tl::Ref<tl::ParticleSystem> Bubbles;
    /// Raised when the ride is done.
    tl::SceneEvent OnComplete;
    /// Raised at the end of the hub.
    tl::SceneEvent OnCompleteScene;
    /// The teddy is busy (eating, jumping, shaking its head).
    bool IsSittingRabbit = false;
    /// The first bubble burst has happened.
    bool isBubble = false;
    /// A wish or a comment is showing: the teddy does not shake its head.
    bool Ispopupvisible = false;

    /// Sets the scene up for its level name (see the class comment).
    void start() override;
    /// In the hub, keeps one head-shake scheduled while the teddy is idle.
    void update() override;

    /// Ride button n was pressed (rides counted from 1): its arrow goes, `val` is its index.
    void levelLoad(int n);
    /// The ride's slider moved: scrubs the ride, plays the swing sound, and counts an arrival at
    /// either end (value exactly 0 or 1) towards the progress bar. The slider object's name is
    /// the ride's index ("0" or "1").
    void swingcntrl(tl::Slider* slider);
    /// Drag begin of obj: lifts it under outerparent (keeping its place on screen).
    void begindrag(tl::SceneObject* obj);
    /// Drag movement: the dragged object follows the pointer.
    void ondrag();
    /// Drag end; t is the drop target's number (the food, play object or ball target in the hub,
    /// the seat in the see-saw scene). A drop closer than 3 world units to its target counts.
    void endDrag(int t);
    /// Guides the hand from Girl to seasaw[4] (the see-saw's second seat).
    void HandShowStep();
    /// Starts the ball game: the hand guides the girl to Handpos[7] and she can be dragged.
    void BallHit();
    /// Shows the next button of the game mode: NextArr[0] in "STORY", NextArr[1] in "LEVEL".
    void LevelScene();
    /// The hub's end: hides DoorArrow, raises OnCompleteScene, shows HAd when set.
    void NextScene();

  private:
    // Steps run by name.
    void HeadShake();
    void StopHeadAnim();
    void HandShow();
    void BubblesStart();
    void SetSounds();
    void ResumeBallGame();
    // Steps.
    void checkActivity();
    void prograssBarcheck();
    void setposObj(int m);
    void initiatefood(int t);
    void insidegirl();
    tl::Routine AnimEndCheck(int n);
    // The eating turn and the play-object turn of HandShow.
    void offerFood();
    void offerPlayObject();
    // A hub entered after the play objects: the scene as the final animation leaves it.
    void showPlayObjectsDone();

    // The settings manager of the scene, or null (logged once per component).
    SettingsManager* sound();
    // Entry n of a list, or null with one log line naming the field.
    tl::SceneObject* entry(const ObjList& list, int n, const char* field) const;
    // A set reference, or null with one log line naming the field.
    tl::SceneObject* need(const tl::Ref<tl::SceneObject>& r, const char* field) const;
    // Shows or hides a reference the scene must set (logged when it is not).
    void show(const tl::Ref<tl::SceneObject>& r, bool on, const char* field);
    // Shows or hides entry n of a list (logged when it is missing).
    void showEntry(const ObjList& list, int n, bool on, const char* field);
    // Shows or hides an optional reference; nothing when it is not set.
    static void showOptional(const tl::Ref<tl::SceneObject>& r, bool on);
    // Hides every entry of a list; unset entries are skipped.
    static void hideAll(const ObjList& list);
    // The hand guide from one object to another, when the hand is there.
    void guide(tl::SceneObject* from, tl::SceneObject* to, float seconds);

    bool reportedNoSound_ = false;
    bool reportedSliderName_ = false;
    bool reportedNoAnimator_ = false;
};

/// Raises onShown `delay` seconds after its object is shown, if the object is still shown then.
class ShownEvent : public tl::Component {
    TL_COMPONENT(ShownEvent);

  public:
    /// Seconds of game time between the object appearing and the event (0: the next due pass).
    float delay = 0.3f;
    /// Raised once per appearance.
    tl::SceneEvent onShown;

    /// Schedules the event.
    void onEnable() override;
    /// Drops a pending event: the object was hidden before it was due.
    void onDisable() override;

  private:
    void Raise();
};
