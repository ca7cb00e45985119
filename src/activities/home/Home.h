#pragma once
// The home screen and the hall.
//   HomeManager  animates the home screen: the title pops up (0.3 s after the start, 1.5 s) and
//                bobs; after `startDelay` the objects of `moveObjs` drop one after the other onto
//                `endPoses` with an ease-out bounce (1.5 s each, `nextMoveObjDelayies[i]` between
//                starts); once the last has started, one random particle effect plays every 0.2 s
//   HallManger   shows the hall untidy (its first comment popup) or, once the kitchen is done
//                (CommonManager::IsHallCleanup), tidied: no dirt, the girl and the rabbit in their
//                places, the more button and the next button of the game mode
// Landed objects stay where they land: EnableFloating records each landed object's resting
// height and clears its floating flag, and nothing sets the flag, so the per-frame float of
// flagged objects never runs in the shipped game.
//
// Lists the scene left short (a landing place, a delay, a comment popup, a next button) are
// never read past their end: one log line naming the field and the entry, and that step is
// skipped.
#include <vector>

#include "platform/core/Core.h"
#include "platform/fx/ParticleSystem.h"

/// The home screen's animations.
class HomeManager : public tl::Component {
    TL_COMPONENT(HomeManager);

  public:
    /// The title (optional).
    tl::Ref<tl::SceneObject> Title;
    /// Parent whose children carry the screen's particle effects (optional).
    tl::Ref<tl::SceneObject> particleP;
    /// Pop up and bob the title.
    bool isTitleAnim = false;
    /// The objects that drop in, in order.
    std::vector<tl::Ref<tl::SceneObject>> moveObjs;
    /// Where object i lands.
    std::vector<tl::Ref<tl::SceneObject>> endPoses;
    /// Seconds before the objects start to drop in.
    float startDelay = 2.0f;
    /// Seconds to wait after starting object i before starting the next.
    std::vector<float> nextMoveObjDelayies;
    /// The effects found under particleP (or as the scene sets them when particleP is not set).
    std::vector<tl::Ref<tl::ParticleSystem>> particles;
    /// The title's resting height (world units).
    float posY = 0.0f;
    /// The resting height (world units) of each landed object.
    std::vector<float> floatYs;
    /// Object i floats about floatYs[i] (nothing sets this in the shipped game).
    std::vector<bool> isfloatAnim;

    /// Title at scale 0, pop-up after 0.3 s; the particle list; the drop-in after startDelay.
    void start() override;
    /// Bobs the title (0.3 × sin(2t) about posY) and floats flagged objects (0.5 × sin(2t)).
    void update() override;

    /// Pops the title up from 0 to 1 in 1.5 s (called by name 0.3 s after the start).
    void AnimateIntro();
    /// Starts the drop-in when there are objects (called by name after startDelay).
    void StartOnDelay();
    /// Plays one of `particles`, each equally likely (called by name every 0.2 s).
    void ParticleControl();
    /// Object n has landed: records its height in floatYs[n] and clears isfloatAnim[n].
    void EnableFloating(int n);

  private:
    tl::Routine StartMoveObjsMove();
};

/// The hall, untidy or tidied.
class HallManger : public tl::Component {
    TL_COMPONENT(HallManger);

  public:
    /// Dirt in the hall.
    std::vector<tl::Ref<tl::SceneObject>> Dusts;
    /// Entry 0 is shown while the hall is untidy.
    std::vector<tl::Ref<tl::SceneObject>> Commentspopup;
    /// Entry 0 the next button of "STORY" mode, entry 1 of "LEVEL" mode.
    std::vector<tl::Ref<tl::SceneObject>> NextArr;
    /// The girl.
    tl::Ref<tl::SceneObject> girl;
    /// The rabbit.
    tl::Ref<tl::SceneObject> rabbit;
    /// The girl's place in the clean hall.
    tl::Ref<tl::SceneObject> girlpos;
    /// The rabbit's place.
    tl::Ref<tl::SceneObject> rabbitpos;
    /// Shown while the hall is untidy (hidden when clean).
    tl::Ref<tl::SceneObject> Clean;
    /// Button shown in the clean hall.
    tl::Ref<tl::SceneObject> MoreBtn;

    /// Untidy: shows Commentspopup[0]. Tidied: hides the dirt, places the girl and the rabbit,
    /// shows MoreBtn and the next button of the mode.
    void start() override;
};
