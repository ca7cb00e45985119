/*
 * Turns drag events into cleaning progress. Bringing the tool out sets isCleanStart, and the drag
 * handlers do nothing without it; scrubbing instead runs on scrubbing_, after that flag is
 * cleared. A drag begins by recording what is held and where it was, each movement changes the
 * patches in reach and passes a new value through setProgress, and reaching kDone leads to
 * complete and then DoInvoke. The shampoo passes through DoInvoke twice: first to switch from
 * bottle to scrubbing, then to raise OnComplete. Lists that belong together are matched by index.
 */
#include "activities/cleaning/CleanToolControl.h"

#include "activities/cleaning/detail/DragGroups.h"
#include "activities/cleaning/detail/Sounds.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Ui.h"
#include "shell/Settings.h"
#include "toolkit/ExtensionMethods.h"

using EM = ExtensionMethods;

namespace {
/// Seconds of one slide of the hint hand.
constexpr float kHandSeconds = 1.0f;
/// Seconds a knocked-off patch falls before it hides, and the tool waits before it reports.
constexpr float kFallSeconds = 1.0f;
/// Seconds a paste takes to grow, and the blob to travel to the next paste.
constexpr float kPasteSeconds = 0.7f;
/// The bar's x scale between uses: a sliver, so that an empty bar still shows.
constexpr float kEmptyBar = 0.01f;
/// The cleanId values that mean something.
constexpr int kUpright = 0;
constexpr int kBottle = 1;
constexpr int kScrubbing = 2;
constexpr int kPickUp = 5;

// Gives null both for an unset reference and for an object without a group, so callers need a
// single test before touching alpha.
tl::UiGroup* groupOf(const tl::Ref<tl::SceneObject>& o) {
    return o ? o->getComponent<tl::UiGroup>() : nullptr;
}

/// Mean UI-group alpha of the patches that have a group (0 when none has).
float meanAlpha(const CleanToolControl::ObjList& list) {
    float sum = 0.0f;
    int n = 0;
    for (const auto& p : list)
        if (tl::UiGroup* g = groupOf(p)) {
            sum += g->alpha();
            ++n;
        }
    // Entries without a group are left out of the divisor too: alphas 1 and 0.5 plus one groupless
    // patch give 0.75, not 0.5.
    return n > 0 ? sum / static_cast<float>(n) : 0.0f;
}

// Takes a snapshot of the direct children in their order; children added later are missing until
// it is called again.
CleanToolControl::ObjList childrenOf(const tl::SceneObject& parent) {
    CleanToolControl::ObjList out;
    for (tl::Transform* ch : parent.transform().children()) out.emplace_back(&ch->object());
    return out;
}
}  // namespace

void CleanToolControl::describe(tl::ClassInfo<CleanToolControl>& c) {
    c.field("arrow", &CleanToolControl::arrow)
        .field("hand", &CleanToolControl::hand)
        .field("loader", &CleanToolControl::loader)
        .field("bar", &CleanToolControl::bar)
        .field("toolHit", &CleanToolControl::toolHit)
        .field("animator", &CleanToolControl::animator)
        .field("shamppastParent", &CleanToolControl::shamppastParent)
        .field("bloodParent", &CleanToolControl::bloodParent)
        .field("animShamp", &CleanToolControl::animShamp)
        .field("runObj", &CleanToolControl::runObj)
        .field("myPopup", &CleanToolControl::myPopup)
        .field("myPart", &CleanToolControl::myPart)
        .field("soundIndex", &CleanToolControl::soundIndex)
        .field("cleanId", &CleanToolControl::cleanId)
        .field("particleEmitRate", &CleanToolControl::particleEmitRate)
        .field("hitValue", &CleanToolControl::hitValue)
        .field("fadeValue", &CleanToolControl::fadeValue)
        .field("defaultStart", &CleanToolControl::defaultStart)
        .field("isParticleOnType", &CleanToolControl::isParticleOnType)
        .field("isPlusMode", &CleanToolControl::isPlusMode)
        .field("isLastHide", &CleanToolControl::isLastHide)
        .field("isRigBodyMode", &CleanToolControl::isRigBodyMode)
        .field("rewP", &CleanToolControl::rewP)
        .field("cleanParticle", &CleanToolControl::cleanParticle)
        .field("dragSpr", &CleanToolControl::dragSpr)
        .field("dust", &CleanToolControl::dust)
        .field("dust1", &CleanToolControl::dust1)
        .field("OnComplete", &CleanToolControl::OnComplete);
    // The delayed calls find HideFallen and LevelEnd by these strings, so renaming one means
    // changing its invoke call as well.
    c.method("StartCleanTool", &CleanToolControl::StartCleanTool)
        .method("ClosePopup", &CleanToolControl::ClosePopup)
        .method("BeginDrag", &CleanToolControl::BeginDrag)
        .method("onDrag", &CleanToolControl::onDrag)
        .method("EndDrag", &CleanToolControl::EndDrag)
        .method("EndDragZoom", &CleanToolControl::EndDragZoom)
        .method("BeginDragShamp", &CleanToolControl::BeginDragShamp)
        .method("onDragShamp", &CleanToolControl::onDragShamp)
        .method("EndDragShamp", &CleanToolControl::EndDragShamp)
        .method("BeginDragfinger", &CleanToolControl::BeginDragfinger)
        .method("onDragFinger", &CleanToolControl::onDragFinger)
        .method("LevelEnd", &CleanToolControl::LevelEnd)
        .method("DoInvoke", &CleanToolControl::DoInvoke)
        .method("HideFallen", &CleanToolControl::HideFallen);
}

// The result may be null, so callers test it before playing or stopping a sound.
SettingsManager* CleanToolControl::sound() {
    return cleaning::detail::settings(*this, reportedNoSound_);
}

// ---------------------------------------------------------------- start and bringing out

void CleanToolControl::start() {
    // These lists run parallel to dust. A due time of -1 marks a patch that has not been knocked
    // loose; zero or more means it is falling.
    if (isRigBodyMode) {
        dustHitTimes.assign(dust.size(), 0.0f);
        fallDue_.assign(dust.size(), -1.0);
        dustRigs.clear();
        for (size_t i = 0; i < dust.size(); ++i) {
            tl::Body2D* body = dust[i] ? dust[i]->getComponent<tl::Body2D>() : nullptr;
            if (dust[i] && !body)
                tl::dataLog(*this,
                            "dust[" + std::to_string(i) + "] has no Body2D; knocked loose, it only hides");
            // A null body is stored as well, since leaving it out would shift the later bodies to
            // the wrong patches.
            dustRigs.emplace_back(body);
        }
    }
    if (defaultStart) StartCleanTool();
}

// bringOut clears waitingForPopup_, so one closing of the popup brings the tool out once, even
// after ClosePopup has already done it.
void CleanToolControl::update() {
    // A popup closed by other means than ClosePopup (or gone) still lets the tool out.
    if (waitingForPopup_ && !(myPopup && myPopup->activeInHierarchy())) bringOut();
}

// With a popup this only starts the wait. isCleanStart is not set yet, so a tool that has not been
// out ignores drags until bringOut runs.
void CleanToolControl::StartCleanTool() {
    if (myPopup) {
        myPopup->setActive(true);
        waitingForPopup_ = true;
        return;
    }
    bringOut();
}

void CleanToolControl::ClosePopup() {
    if (myPopup) myPopup->setActive(false);
    bringOut();
}

void CleanToolControl::bringOut() {
    waitingForPopup_ = false;
    object().setActive(true);
    EM::VisibleObj(object(), true);
    isCleanStart = true;
    endObj = nullptr;
    // Dust takes precedence: the pastes are looked up here only when there are no dust patches.
    // endObj is just the target of the hint hand.
    if (!dust.empty()) {
        endObj = dust.front();
    } else if (shamppastParent) {
        shampPastes = childrenOf(*shamppastParent);
        if (!shampPastes.empty()) endObj = shampPastes.front();
    }
    if (bloodParent) bloods = childrenOf(*bloodParent);
    // The tool is already working at this point; without a target only the hint is skipped.
    if (!endObj) return;
    if (hand)
        EM::arrowhandAnim(hand, object(), endObj, kHandSeconds);
    else if (!reportedNoHand_) {
        reportedNoHand_ = true;
        tl::dataLog(*this, "hand is not set; no hint is shown");
    }
}

// ---------------------------------------------------------------- the tool's drag

void CleanToolControl::BeginDrag() {
    if (!isCleanStart) return;
    if (hand) EM::HideHand(hand);
    // EndDrag and complete act on curObj, which is the tool here but the bottle in a shampoo drag.
    // Pos is shared the same way, so it has to be taken before the first movement.
    curObj = &object();
    Pos = transform().position();
    showLoader(true);
    if (SettingsManager* s = sound()) s->PlayParticleSnd(soundIndex);
    if (cleanId == kUpright) EM::SetRotation(object(), 0.0f, 0.0f, 0.0f);
    if (cleanParticle) cleanParticle->object().setActive(true);
    if (!dragSpr.empty()) {
        if (auto* image = getComponent<tl::Image>()) {
            // Sprite and rectangle size are both saved before the swap, because the drag sprite is
            // set with a sizing ratio; EndDrag puts both back.
            mySpr = image->sprite;
            if (auto* rect = getComponent<tl::RectTransform>()) myRectSize_ = rect->size;
            EM::SetSprite(object(), dragSpr, 100.0f, true);
        } else {
            tl::dataLog(*this, "dragSpr is set but the tool has no Image");
        }
    }
    if (animator) {
        if (animator->getComponent<tl::Animator>())
            EM::EnableAnimation(animator, true);
        else
            tl::dataLog(*this, "animator " + animator->path() + " has no Animator");
    }
    // Reach is measured from this object, so a tool with a separate tip cleans at the tip and not
    // at its own position.
    curHitObj = toolHit ? toolHit : tl::Ref<tl::SceneObject>(&object());
}

void CleanToolControl::onDrag() {
    if (!isCleanStart) return;
    EM::getMousePosition(object());
    if (cleanId == kPickUp) return;  // picks up when let go, not on the way
    tl::SceneObject* hit = curHitObj ? curHitObj.get() : &object();
    // complete clears isCleanStart, which ends the loop at once; otherwise the remaining patches
    // would be worked on after the tool is done.
    for (size_t i = 0; i < dust.size() && isCleanStart; ++i) {
        tl::SceneObject* patch = dust[i].get();
        tl::UiGroup* g = groupOf(dust[i]);
        if (!patch || !g) continue;
        if (isRigBodyMode) {
            // Two signs are needed: a simulated body shows a loose patch, and the due time covers
            // a patch without a body. Counting a patch twice would push the progress too far.
            const bool loose = i < dustRigs.size() && dustRigs[i] && dustRigs[i]->isSimulated();
            const bool fallen = i < fallDue_.size() && fallDue_[i] >= 0.0;
            if (!patch->activeSelf() || loose || fallen) continue;
        } else if (isPlusMode ? g->alpha() >= 1.0f : g->alpha() <= 0.0f) {
            continue;
        }
        const float d = EM::getDistance(hit, patch);
        if (isPlusMode) tl::log("dist--->" + cleaning::detail::number(d));
        if (d < hitValue) {
            if (isPlusMode) tl::log("water");
            if (!isParticleOnType && cleanParticle) cleanParticle->emit(particleEmitRate);
            if (isRigBodyMode) {
                // The hit time is tested before it is raised, so the knock comes one event after
                // the limit is reached. With fadeValue 0.25, four events in reach bring it to 1
                // and the fifth knocks the patch loose.
                if (i < dustHitTimes.size() && dustHitTimes[i] < rigBodyHitTime) {
                    dustHitTimes[i] += fadeValue;
                } else {
                    knockLoose(i);
                    if (scaleVal >= kDone) complete();
                }
                continue;
            }
            if (isPlusMode) {
                g->setAlpha(g->alpha() + fadeValue);
                if (tl::UiGroup* partner = i < dust1.size() ? groupOf(dust1[i]) : nullptr)
                    partner->setAlpha(partner->alpha() - fadeValue);
                setProgress(meanAlpha(dust), true);
            } else {
                g->setAlpha(g->alpha() - fadeValue);
                // Four patches at alpha 1, 1, 1 and 0 have a mean of 0.75, so the progress is
                // 0.25. Done at 0.98 means a mean of about 0.02 is left, which complete then
                // clears.
                setProgress(1.0f - meanAlpha(dust), true);
            }
        }
        if (scaleVal >= kDone) complete();
    }
}

void CleanToolControl::knockLoose(size_t i) {
    if (i < dustRigs.size() && dustRigs[i]) dustRigs[i]->setSimulated(true);
    dustRigCount += 1.0f;
    // The count is divided by the whole list: with four patches each knock adds 0.25, and the
    // fourth gives 1.
    setProgress(dustRigCount / static_cast<float>(dust.size()), false);
    tl::log("scaleVal-->" + cleaning::detail::number(scaleVal));
    // Hidden by a delayed call rather than a routine of this object, which stops when the tool is
    // put away (the last patch falls as the tool hides).
    if (i < fallDue_.size()) fallDue_[i] = engine().time().time + kFallSeconds;
    // One call is queued per knock, and fallDue_ tells HideFallen which patches have had their
    // full second.
    invoke("HideFallen", kFallSeconds);
}

void CleanToolControl::HideFallen() {
    // The small margin keeps a call that arrives right at the due time from missing its patch
    // through rounding.
    const double now = engine().time().time + 1e-6;
    for (size_t i = 0; i < fallDue_.size() && i < dust.size(); ++i)
        if (fallDue_[i] >= 0.0 && fallDue_[i] <= now) {
            if (dust[i]) dust[i]->setActive(false);
            fallDue_[i] = -2.0;  // fallen and hidden
        }
}

// Runs on the player's release and also from complete. After complete has cleared isCleanStart,
// the release that follows finds nothing left to do.
void CleanToolControl::EndDrag() {
    if (!isCleanStart) return;
    if (cleanParticle) cleanParticle->object().setActive(false);
    if (!dragSpr.empty() && !mySpr.empty())
        if (auto* image = getComponent<tl::Image>()) {
            image->sprite = mySpr;
            if (auto* rect = getComponent<tl::RectTransform>()) rect->setSize(myRectSize_);
        }
    if (animator && animator->getComponent<tl::Animator>()) EM::EnableAnimation(animator, false);
    if (SettingsManager* s = sound()) s->StopSounds();
    if (curObj) {
        EM::SetPosition(curObj, Pos);
        EM::SetRotation(curObj, 0.0f, 0.0f, 0.0f);
    }
}

// Must come before EndDrag, which moves the tool back to Pos; the distances would then be measured
// from there instead of from the drop point.
void CleanToolControl::EndDragZoom() {
    if (cleanId != kPickUp || !isCleanStart) return;
    // Picking up counts items instead of alpha: with five patches each adds 0.2. The limit of 0.98
    // leaves room for rounding in the sum.
    const float share = dust.empty() ? 1.0f : 1.0f / static_cast<float>(dust.size());
    for (const auto& patch : dust) {
        if (!patch || !patch->activeSelf() || EM::getDistance(object(), patch) >= hitValue) continue;
        patch->setActive(false);
        if (rewP) {
            EM::SetPosition(rewP->object(), patch);
            rewP->play();
        }
        setProgress(scaleVal + share, false);
        showLoader(true);
        if (scaleVal >= kDone) {
            complete();
            return;
        }
    }
}

// ---------------------------------------------------------------- the shampoo

void CleanToolControl::BeginDragShamp(tl::SceneObject* obj) {
    // pasting_ keeps the bottle from being taken again while the pastes grow, since isCleanStart
    // stays true until that sequence ends.
    if (!isCleanStart || pasting_) return;
    if (!obj) {
        tl::dataLog(*this, "BeginDragShamp was bound without the bottle");
        return;
    }
    if (hand) EM::HideHand(hand);
    curObj = obj;
    Pos = obj->transform().position();
}

void CleanToolControl::onDragShamp() {
    if (isCleanStart && !pasting_ && curObj) EM::getMousePosition(curObj);
}

void CleanToolControl::EndDragShamp() {
    if (!isCleanStart || pasting_ || !curObj) return;
    if (!shamppastParent) {
        tl::dataLog(*this, "shamppastParent is not set; the bottle has nowhere to go");
    } else if (EM::getDistance(curObj, shamppastParent) < hitValue) {
        EM::EnableDrag(curObj, false);
        EM::VisibleObj(curObj, false);
        pasting_ = true;
        startRoutine(pasteSequence());
    }
    // The bottle returns to its start whether or not the drop counted; an accepted drop has
    // already set pasting_ and started the sequence.
    EM::SetPosition(curObj, Pos);
}

tl::Routine CleanToolControl::pasteSequence() {
    // Read again here because bringOut fills the list only when dust is empty.
    if (shamppastParent) shampPastes = childrenOf(*shamppastParent);
    if (animShamp && !shampPastes.empty()) {
        animShamp->setActive(true);
        EM::SetPosition(animShamp, shampPastes.front());
    } else if (!animShamp) {
        tl::dataLog(*this, "animShamp is not set; the pastes grow without it");
    }
    for (size_t i = 0; i < shampPastes.size(); ++i) {
        if (!shampPastes[i] || !shampPastes[i]->activeSelf()) continue;
        EM::scaleTo(shampPastes[i], 1.0f, 1.0f, 1.0f, kPasteSeconds);
        // Waiting as long as the growth lasts makes the pastes appear one by one. Three active
        // pastes take about 3.5 s: three growths and two trips of the blob, 0.7 s each.
        co_await tl::wait(kPasteSeconds);
        if (i + 1 < shampPastes.size() && shampPastes[i + 1] && shampPastes[i + 1]->activeSelf() &&
            animShamp) {
            EM::moveTo(animShamp, animShamp, shampPastes[i + 1], kPasteSeconds);
            co_await tl::wait(kPasteSeconds);
        }
    }
    // Both flags change before DoInvoke: clearing isCleanStart shuts off the bottle's handlers,
    // and scrubbing then depends on scrubbing_ alone.
    isCleanStart = false;
    pasting_ = false;
    if (curObj) {
        EM::VisibleObj(curObj, true);
        EM::EnableDrag(curObj, false);
    }
    if (animShamp) animShamp->setActive(false);
    DoInvoke();
}

void CleanToolControl::BeginDragfinger() {
    // Tests scrubbing_ and not isCleanStart, which the paste sequence has cleared by now.
    if (!scrubbing_) return;
    if (SettingsManager* s = sound()) s->PlayParticleSnd(soundIndex);
    if (runObj) runObj->setActive(false);
    showLoader(true);
    if (arrow) arrow->setActive(false);
}

void CleanToolControl::onDragFinger() {
    if (!scrubbing_) return;
    if (!runObj) {
        if (!reportedNoRunObj_) {
            reportedNoRunObj_ = true;
            tl::dataLog(*this, "runObj is not set; there is no finger to scrub with");
        }
        return;
    }
    EM::getMousePosition(runObj);
    for (size_t i = 0; i < shampPastes.size() && scrubbing_; ++i) {
        tl::UiGroup* paste = groupOf(shampPastes[i]);
        if (!paste || paste->alpha() <= 0.0f) continue;
        if (EM::getDistance(runObj, shampPastes[i]) < kScrubReach) {
            paste->setAlpha(paste->alpha() - fadeValue);
            // Dirt is paired with its paste by child order, so both groups must list their
            // children alike. It fades along but does not count towards the progress.
            if (tl::UiGroup* dirt = i < bloods.size() ? groupOf(bloods[i]) : nullptr)
                dirt->setAlpha(dirt->alpha() - fadeValue);
            setProgress(1.0f - meanAlpha(shampPastes), false);
        }
        if (scaleVal >= kDone) complete();
    }
}

// ---------------------------------------------------------------- being done

void CleanToolControl::complete() {
    // Has to run while isCleanStart is still set, as EndDrag returns at once without it.
    EndDrag();
    scaleVal = 0.0f;
    if (!isPlusMode) {
        // Every patch is cleared (the shampoo's are its pastes and the dirt under them); a patch
        // without a UI group (picked-up items are only hidden) has no alpha to clear.
        for (const auto& list : {&dust, &shampPastes, &bloods}) {
            // Pastes and dirt are cleared only at the end of scrubbing, so scrubbing_ may be reset
            // only after this loop.
            if (list != &dust && !scrubbing_) continue;
            for (const auto& p : *list)
                if (tl::UiGroup* g = groupOf(p)) g->setAlpha(0.0f);
        }
    }
    showLoader(false);
    setProgress(kEmptyBar, false);
    // setProgress has just stored the sliver 0.01 as progress. Back to zero, so that the shares
    // EndDragZoom adds start from nothing next time.
    scaleVal = 0.0f;
    if (curObj) EM::EnableDrag(curObj, false);
    if (scrubbing_ && shamppastParent) EM::EnableDrag(shamppastParent, false);
    scrubbing_ = false;
    isCleanStart = false;
    if (isRigBodyMode) {
        if (curObj) curObj->setActive(false);
        // The delay matches the fall, so OnComplete comes after the last patch has had its second
        // to drop.
        invoke("LevelEnd", kFallSeconds);
        return;
    }
    DoInvoke();
}

void CleanToolControl::LevelEnd() {
    DoInvoke();
}

void CleanToolControl::DoInvoke() {
    // The first pass of a bottle ends here without raising OnComplete. Changing cleanId makes the
    // second pass, after scrubbing, go on to the event.
    if (cleanId == kBottle) {
        // The pastes are on: scrubbing begins. The bottle stays (untouchable) even with
        // isLastHide, since the scrubbing's events reach this component through its object.
        cleanId = kScrubbing;
        scrubbing_ = true;
        if (!shampPastes.empty() && shampPastes.front()) {
            if (arrow)
                EM::SetPositionAndVisible(arrow, shampPastes.front(), true);
            else
                EM::EnableDrag(shampPastes.front(), true);
        }
        if (shamppastParent) EM::EnableDrag(shamppastParent, true);
        EM::EnableDrag(object(), false);
        return;
    }
    // Listeners run first; turning off the drag and hiding come after, and would undo a listener's
    // attempt to bring this same tool back out.
    OnComplete.invoke();
    EM::EnableDrag(object(), false);
    if (isLastHide) object().setActive(false);
}

// ---------------------------------------------------------------- the bar

void CleanToolControl::setProgress(float p, bool part) {
    // Stored before the bar is looked at, because the checks against kDone read scaleVal and must
    // work without a bar.
    scaleVal = p;
    if (bar) {
        EM::SetScale(bar, p, 1.0f, 1.0f);
    } else if (!reportedNoBar_) {
        reportedNoBar_ = true;
        tl::dataLog(*this, "bar is not set; the progress is not shown");
    }
    // Callers that pass false leave myPart alone; so does the bar reset in complete, which lets
    // myPart keep the alpha it reached.
    if (part && myPart && groupOf(myPart)) EM::setAlpha(myPart, p);
}

void CleanToolControl::showLoader(bool on) {
    if (loader) loader->setActive(on);
}
