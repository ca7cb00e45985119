/*
 * Builds one lock button per item at scene start, keeps the unlock state in the preferences as a
 * text with one character per slot, and applies that text to buttons and items. A tap picks the
 * slot, the offer's confirm button plays the video, and the reward callback unlocks the picked
 * slot in memory, on screen and, unless repeatButton is set, in the preferences. start() has to
 * run first, because it sizes the lists the other steps index by slot. A separate small component
 * writes fixed status texts into a label.
 */
#include "ads/RewardManager.h"

#include <charconv>

#include "ads/MediationHandler.h"
#include "ads/VideoAdHandler.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Graphic.h"
#include "shell/GameState.h"
#include "toolkit/ExtensionMethods.h"

// ---------------------------------------------------------------- RewardManager

void RewardManager::describe(tl::ClassInfo<RewardManager>& c) {
    c.field("rewardBtns", &RewardManager::rewardBtns)
        .field("rewardObjs", &RewardManager::rewardObjs)
        .field("AdPopups", &RewardManager::AdPopups)
        .field("curRewardBtn", &RewardManager::curRewardBtn)
        .field("RewardBtnD", &RewardManager::RewardBtnD)
        .field("rewardPart", &RewardManager::rewardPart)
        .field("rewardName", &RewardManager::rewardName)
        .field("rewardDefault", &RewardManager::rewardDefault)
        .field("isTesting", &RewardManager::isTesting)
        .field("resetAll", &RewardManager::resetAll)
        .field("rewardOnStart", &RewardManager::rewardOnStart)
        .field("alignWithObj", &RewardManager::alignWithObj)
        .field("ObjIsButton", &RewardManager::ObjIsButton)
        .field("DontHideButton", &RewardManager::DontHideButton)
        .field("repeatButton", &RewardManager::repeatButton)
        .field("BtnOffset", &RewardManager::BtnOffset)
        .field("OnComplete", &RewardManager::OnComplete)
        .field("OnRewarded", &RewardManager::OnRewarded);
    c.method("rewardAdClick", &RewardManager::rewardAdClick)
        .method("PlayVideoAds", &RewardManager::PlayVideoAds)
        .method("VideoAdComplete", &RewardManager::VideoAdComplete)
        .method("videoEndedSuccessfully", &RewardManager::videoEndedSuccessfully)
        .method("onVideoComplete", &RewardManager::onVideoComplete)
        .method("checkReward", &RewardManager::checkReward);
}

void RewardManager::start() {
    const std::string who = tl::who(*this) + ": ";
    rewardLength = static_cast<int>(rewardObjs.size());
    // Replaces whatever the scene data held, so that index i means the same slot in both lists.
    rewardBtns.assign(rewardObjs.size(), nullptr);

    if (ObjIsButton) {
        for (size_t i = 0; i < rewardObjs.size(); ++i) rewardBtns[i] = rewardObjs[i];
    } else if (tl::SceneObject* templ = RewardBtnD.get()) {
        // A template without an Image is still copied, with a default sprite passed along.
        auto* img = templ->getComponent<tl::Image>();
        if (!img) tl::log(who + "RewardBtnD has no Image");
        const tl::Sprite spr = img ? img->sprite : tl::Sprite{};
        const glm::vec3 at = templ->transform().position();
        for (size_t i = 0; i < rewardObjs.size(); ++i)
            rewardBtns[i] = CommonManager::CreateSceneObject(templ, spr, at, &object(), 100.0f);
    } else if (rewardLength > 0) {
        tl::log(who + "RewardBtnD is not set");
    }

    rewardDefault.clear();
    for (size_t i = 0; i < rewardBtns.size(); ++i) {
        // Added before the check for a missing button, so the text keeps one character per slot:
        // three slots give "000" even when one of them is not set.
        rewardDefault += "0";
        tl::SceneObject* btn = rewardBtns[i].get();
        if (!btn) {
            tl::log(who + "rewardObjs[" + std::to_string(i) + "] is not set");
            continue;
        }
        // The name carries the slot number, and rewardAdClick reads it back from there, so the two
        // must agree on the format. With ObjIsButton this renames the item itself.
        btn->setName("RewardBtn-" + std::to_string(i));
        if (alignWithObj) {
            if (tl::SceneObject* item = rewardObjs[i].get()) {
                // The parent changes first, so the position set next is the final one. With
                // ObjIsButton the button is the item, which therefore moves by BtnOffset from its
                // own place.
                btn->transform().setParent(item->transform().parent(), true);
                btn->transform().setPosition(item->transform().position() +
                                             glm::vec3(BtnOffset.x, BtnOffset.y, 0.0f));
            }
        }
    }

    // An empty string means "not read yet", which is different from "0": onVideoComplete fills
    // such slots from the stored text.
    levelsComplete.assign(rewardBtns.size(), std::string());
    tl::Prefs& prefs = tl::Prefs::of(engine());
    // The delete comes before the empty check, so a reset list gets its default text written back
    // at once. A text that already exists is kept, whatever its length.
    if (resetAll) prefs.deleteKey(rewardName);
    if (prefs.getString(rewardName, "").empty()) prefs.setString(rewardName, rewardDefault);
    if (rewardOnStart) checkReward();
    if (tl::SceneObject* templ = RewardBtnD.get()) templ->setActive(false);
}

void RewardManager::checkReward() {
    const std::string s = tl::Prefs::of(engine()).getString(rewardName, "");
    if (isTesting) tl::log("Start Check: " + s);
    // A stored text shorter than the list (a list that gained slots, or a key shared with a shorter
    // list) leaves the missing slots unset, which reads as locked; nothing is read past its end.
    if (s.size() < levelsComplete.size())
        tl::log(tl::who(*this) + ": the text stored under \"" + rewardName + "\" has " +
                std::to_string(s.size()) + " characters for " + std::to_string(levelsComplete.size()) +
                " slots; the missing slots stay locked");
    // With three slots, "01" gives "0", "1" and an empty string, while "0110" gives "0", "1", "1"
    // and its last character is ignored.
    for (size_t i = 0; i < levelsComplete.size(); ++i) levelsComplete[i] = i < s.size() ? s.substr(i, 1) : "";

    for (size_t i = 0; i < levelsComplete.size(); ++i) {
        tl::SceneObject* btn = i < rewardBtns.size() ? rewardBtns[i].get() : nullptr;
        tl::SceneObject* item = rewardObjs[i].get();
        // Exactly "1" unlocks; an empty string or any other character counts as locked.
        const bool unlocked = levelsComplete[i] == "1";
        if (!DontHideButton && btn) btn->setActive(!unlocked);
        if (!ObjIsButton && item) ExtensionMethods::EnableDrag(item, unlocked);
        // A single bound handler is not enough: the event needs two or more in the scene.
        if (unlocked && OnRewarded.boundCount() >= 2) OnRewarded.invoke();
    }
}

// Gives null, after a log line, both for an index past the list and for an entry that is not set;
// callers then skip the popup and carry on.
tl::SceneObject* RewardManager::popup(size_t index) {
    tl::SceneObject* p = index < AdPopups.size() ? AdPopups[index].get() : nullptr;
    if (!p) tl::log(tl::who(*this) + ": AdPopups[" + std::to_string(index) + "] is not set");
    return p;
}

void RewardManager::rewardAdClick(tl::SceneObject* rew) {
    if (!rew) return;
    // "RewardBtn-<slot>": the part after the first '-', up to the next one.
    const std::string& n = rew->name();
    // For "RewardBtn-12" the dash is at 9 and there is no second one, so the part is "12"; for
    // "RewardBtn-3-x" the second dash is at 11 and the part is "3".
    const size_t dash = n.find('-');
    const size_t end = dash == std::string::npos ? std::string::npos : n.find('-', dash + 1);
    const std::string part = dash == std::string::npos ? std::string() : n.substr(dash + 1, end - dash - 1);
    int slot = -1;
    // from_chars stops at the first character that is no digit, so the end pointer is compared
    // too: "3a" parses as 3 but is refused. Before start() rewardLength is 0 and every slot is
    // refused.
    auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), slot);
    if (part.empty() || ec != std::errc() || ptr != part.data() + part.size() || slot < 0 ||
        slot >= rewardLength) {
        tl::log(tl::who(*this) + ": the button \"" + n + "\" names no slot of this list");
        return;
    }
    // Set only after the checks, so a refused tap leaves the earlier choice in place.
    // onVideoComplete later unlocks this slot.
    curRewardId = slot;
    curRewardBtn = rew;
    if (VideoAdHandler::Instance->IsRewardedVideoAvailable()) {
        if (tl::SceneObject* p = popup(0)) p->setActive(true);
    } else {
        MediationHandler::Instance->RequestRewardBasedVideo();
        if (tl::SceneObject* p = popup(1)) p->setActive(true);
    }
}

// If no video is loaded by the time of this tap, ShowRewardVideo requests one and drops the
// callback, so nothing unlocks.
void RewardManager::PlayVideoAds() {
    if (tl::SceneObject* p = popup(0)) p->setActive(false);
    // The list may be gone (scene left) when the reward arrives.
    VideoAdHandler::Instance->ShowRewardVideo([self = tl::Ref<RewardManager>(this)] {
        if (RewardManager* r = self.get()) r->VideoAdComplete();
    });
}

void RewardManager::VideoAdComplete() {
    onVideoComplete();
}

void RewardManager::videoEndedSuccessfully() {
    onVideoComplete();
}

void RewardManager::onVideoComplete() {
    // Stops here while the state list is empty, as it is before start() or with no items.
    if (curRewardId < 0 || curRewardId >= static_cast<int>(levelsComplete.size())) return;
    tl::SceneObject* btn = curRewardBtn.get();
    if (tl::ParticleSystem* fx = rewardPart.get()) {
        if (btn) fx->transform().setPosition(btn->transform().position());
        fx->play();
    }
    if (tl::SceneObject* item = rewardObjs[curRewardId].get()) ExtensionMethods::EnableDrag(item, true);
    // Marked before the text is built, so the loop below picks up the new value.
    levelsComplete[curRewardId] = "1";

    // Slots the list has not read yet (the state was not applied at scene start) keep their
    // stored value, so unlocking one slot never moves or drops the others.
    tl::Prefs& prefs = tl::Prefs::of(engine());
    const std::string stored = prefs.getString(rewardName, "");
    std::string t;
    for (size_t i = 0; i < levelsComplete.size(); ++i) {
        // Example: "010" is stored, nothing was applied at start, and slot 2 unlocks. The list
        // holds "", "", "1"; the first two are filled from the stored text and the result is
        // "011".
        if (levelsComplete[i].empty()) levelsComplete[i] = i < stored.size() ? stored.substr(i, 1) : "0";
        t += levelsComplete[i];
    }
    // With repeatButton the unlock lives only in memory, and the next checkReward overwrites it
    // from the stored text.
    if (!repeatButton) {
        prefs.setString(rewardName, t);
        if (btn) ExtensionMethods::VisibleObj(btn, false);
    }
    // Comes after the store, so a bound handler that reads the preferences finds the new state.
    if (OnComplete.boundCount() >= 1) OnComplete.invoke();
    if (isTesting) tl::log("End Check: " + t);
}

// ---------------------------------------------------------------- TestCode_RequestVideoReward

void TestCode_RequestVideoReward::describe(tl::ClassInfo<TestCode_RequestVideoReward>& c) {
    c.field("RewardVideoText", &TestCode_RequestVideoReward::RewardVideoText);
    c.method("GiveReward", &TestCode_RequestVideoReward::GiveReward)
        .method("GiveNoReward", &TestCode_RequestVideoReward::GiveNoReward);
}

void TestCode_RequestVideoReward::awake() {
    // Set without a check, so the component that woke last is the one found here.
    Instance = this;
}

void TestCode_RequestVideoReward::start() {
    show("Reward video status: ");
}

void TestCode_RequestVideoReward::GiveReward() {
    show("Reward video status: ONCOMPLETE Reward has been given!");
}

void TestCode_RequestVideoReward::GiveNoReward() {
    show("Reward video status: ONFAILED Reward has not been given!");
}

void TestCode_RequestVideoReward::show(const char* text) {
    if (tl::Text* label = RewardVideoText.get())
        label->text = text;
    else
        tl::dataLog(*this, "RewardVideoText is not set");
}
