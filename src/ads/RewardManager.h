#pragma once
// Rewarded unlocks: items of a scene locked behind a rewarded video, unlocked for good.
//   RewardManager                one list of locked items (slots) with its lock buttons; the
//                                state is a text of '0'/'1' per slot under the key `rewardName`
//   TestCode_RequestVideoReward  a status label for a test scene
// The video itself is played through VideoAdHandler and MediationHandler.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/ui/Graphic.h"

/// One list of lockable items of a scene.
class RewardManager : public tl::Component {
    TL_COMPONENT(RewardManager);

  public:
    /// The lock buttons, one per slot (built at scene start).
    std::vector<tl::Ref<tl::SceneObject>> rewardBtns;
    /// The lockable items, one per slot, in slot order.
    std::vector<tl::Ref<tl::SceneObject>> rewardObjs;
    /// 0: the offer shown when a video is ready; 1: the popup shown when none is.
    std::vector<tl::Ref<tl::SceneObject>> AdPopups;
    /// The lock button tapped last.
    tl::Ref<tl::SceneObject> curRewardBtn;
    /// The template lock button (with a UI image); hidden at scene start.
    tl::Ref<tl::SceneObject> RewardBtnD;
    /// Played at a slot's button when it unlocks.
    tl::Ref<tl::ParticleSystem> rewardPart;
    /// The preference key of this list.
    std::string rewardName;
    /// One '0' per slot (computed at scene start).
    std::string rewardDefault;
    /// Write the check log lines.
    bool isTesting = false;
    /// Delete this list's key at scene start.
    bool resetAll = false;
    /// Apply the stored state at scene start.
    bool rewardOnStart = false;
    /// Put each lock button at its item, shifted by BtnOffset.
    bool alignWithObj = false;
    /// The items are their own buttons (no lock buttons made, dragging never switched).
    bool ObjIsButton = false;
    /// Never show or hide the buttons when the state is applied.
    bool DontHideButton = false;
    /// An unlock by video is neither stored nor hides its button.
    bool repeatButton = false;
    /// Its x and y shift an aligned button (x, y, width, height; width and height unused).
    glm::vec4 BtnOffset{0.0f};
    /// Invoked after each rewarded video that unlocked a slot.
    tl::SceneEvent OnComplete;
    /// Invoked for each unlocked slot when the state is applied (only with two or more bound).
    tl::SceneEvent OnRewarded;

    /// Builds the buttons and the state.
    void start() override;
    /// Applies the stored state to the buttons and items.
    void checkReward();
    /// A lock button was tapped (it passes itself): offers a video, or requests one.
    void rewardAdClick(tl::SceneObject* rew);
    /// The offer's confirm button: hides the offer and plays the video.
    void PlayVideoAds();
    /// The video's completion callback.
    void VideoAdComplete();
    /// Same as VideoAdComplete, for scenes to bind.
    void videoEndedSuccessfully();
    /// Unlocks the current slot.
    void onVideoComplete();

    /// Number of slots.
    int slotCount() const { return rewardLength; }
    /// The slot of the button tapped last.
    int currentSlot() const { return curRewardId; }
    /// The state per slot ("0", "1" or "" for unset).
    const std::vector<std::string>& slotStates() const { return levelsComplete; }

  private:
    tl::SceneObject* popup(size_t index);
    int rewardLength = 0;
    int curRewardId = 0;
    std::vector<std::string> levelsComplete;
};

/// Shows the rewarded-video status in a label of a test scene.
class TestCode_RequestVideoReward : public tl::Component {
    TL_COMPONENT(TestCode_RequestVideoReward);

  public:
    /// The live component.
    static inline tl::Ref<TestCode_RequestVideoReward> Instance;
    /// The status label (scene data).
    tl::Ref<tl::Text> RewardVideoText;

    void awake() override;
    void start() override;
    /// "Reward video status: ONCOMPLETE Reward has been given!"
    void GiveReward();
    /// "Reward video status: ONFAILED Reward has not been given!"
    void GiveNoReward();

  private:
    void show(const char* text);
};
