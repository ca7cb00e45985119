/*
 * Runs a feeding activity in two phases, told apart by fridgeVar: foods are first dragged from the
 * fridge to the table, then from the table to the animals. movefun starts the walk-in, and the
 * teddy's arrival calls feedActivity, which readies fclick and the arrow for fopen. A drag runs
 * through BeginDrag, onDrag and endDrag, sharing curobj, pos and val, and a hit goes on to
 * ItemDrag. Once CheckItem finds three filled slots the phase flips, and count then numbers the
 * meals that AnimEndCheck times. The third meal also starts AnimEndCheck1, which raises
 * onComplete.
 */
#include "activities/feeding/Feeding.h"

#include <charconv>
#include <optional>

#include "platform/ui/Layout.h"
#include "shell/GameState.h"
#include "shell/Settings.h"
#include "toolkit/ExtensionMethods.h"
#include "toolkit/Names.h"

using EM = ExtensionMethods;

namespace {
/// Seconds of the girl's walk-in and of the teddy's.
constexpr float kGirlWalkSeconds = 3.0f;
// Longer than the girl's 3 s, although both walks start together: the teddy arrives last, and its
// arrival stops the walk sound and opens the activity.
constexpr float kTeddyWalkSeconds = 5.0f;
/// The girl's scale once she has arrived.
constexpr float kGirlArrivedScale = 0.5504648f;
/// Seconds of one slide of the hint hand.
constexpr float kHandSeconds = 1.0f;
/// Seconds between an animal's meal (or the fridge closing) and the next hand guide.
constexpr float kHandDelaySeconds = 1.0f;
/// A table-phase drop lands on the table closer than this (world units, x and y only).
constexpr float kTableDropDistance = 1.5f;
/// A feeding-phase drop reaches its animal closer than this.
constexpr float kAnimalDropDistance = 1.0f;
/// Scale a food in the fridge has, and goes back to after a missed drop.
constexpr glm::vec3 kFridgeFoodScale{0.4f, 0.4f, 0.5f};
/// Number of foods and animals; AnimArr, orderArr and AnimSec carry one more entry for the closing.
constexpr int kFoods = 3;
/// Particle sounds: the walk-in, an animal eating, the last animal eating.
constexpr int kWalkSound = 11;
constexpr int kEatSound = 9;
constexpr int kLastEatSound = 8;

// Gives the shortest text that reads back as the same float, such as "1.5". to_chars writes no
// terminator, so the string is cut at r.ptr.
std::string number(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
}  // namespace

void Feeding::describe(tl::ClassInfo<Feeding>& c) {
    c.field("girl", &Feeding::girl)
        .field("teddy", &Feeding::teddy)
        .field("Arrow", &Feeding::Arrow)
        .field("fridgeopen", &Feeding::fridgeopen)
        .field("fclick", &Feeding::fclick)
        .field("Table", &Feeding::Table)
        .field("Hand", &Feeding::Hand)
        .field("Apple", &Feeding::Apple)
        .field("Morebtn", &Feeding::Morebtn)
        .field("posArr", &Feeding::posArr)
        .field("teddypos", &Feeding::teddypos)
        .field("TableItem", &Feeding::TableItem)
        .field("rabitArr", &Feeding::rabitArr)
        .field("AnimArr", &Feeding::AnimArr)
        .field("orderArr", &Feeding::orderArr)
        .field("FridgeItem", &Feeding::FridgeItem)
        .field("popup", &Feeding::popup)
        .field("NextArr", &Feeding::NextArr)
        .field("curobj", &Feeding::curobj)
        .field("pos", &Feeding::pos)
        .field("val", &Feeding::val)
        .field("count", &Feeding::count)
        .field("fridgeVar", &Feeding::fridgeVar)
        .field("IsTemp", &Feeding::IsTemp)
        .field("IsHandvar", &Feeding::IsHandvar)
        .field("buttonclick", &Feeding::buttonclick)
        .field("objSpr", &Feeding::objSpr)
        .field("AnimSec", &Feeding::AnimSec)
        .field("onComplete", &Feeding::onComplete);
    // GirlCome1, feedActivity and HandShow are also called by name, through moveTo and invoke, so
    // these strings must stay equal to the ones passed there.
    c.method("movefun", &Feeding::movefun)
        .method("fopen", &Feeding::fopen)
        .method("BeginDrag", &Feeding::BeginDrag)
        .method("onDrag", &Feeding::onDrag)
        .method("endDrag", &Feeding::endDrag)
        .method("LevelScene", &Feeding::LevelScene)
        .method("GirlCome1", &Feeding::GirlCome1)
        .method("feedActivity", &Feeding::feedActivity)
        .method("HandShow", &Feeding::HandShow);
}

// ---------------------------------------------------------------- scene-data access

SettingsManager* Feeding::sound() {
    SettingsManager* s = SettingsManager::Instance.get();
    // The flag latches on the first miss, so a scene without the manager logs one line instead of
    // one per sound. Callers test the result for null.
    if (!s && !reportedNoSound_) {
        reportedNoSound_ = true;
        tl::log(tl::who(*this) + ": no SettingsManager in the scene; its sounds are skipped");
    }
    return s;
}

// Callers test the result for null and skip just the step that needed it, so a short list does not
// stop the rest of the activity.
tl::SceneObject* Feeding::entry(const ObjList& list, int n, const char* field) const {
    return tl::entry(list, n, *this, field);
}

tl::SceneObject* Feeding::need(const tl::Ref<tl::SceneObject>& r, const char* field) const {
    return tl::isSet(r, *this, field) ? r.get() : nullptr;
}

void Feeding::show(const tl::Ref<tl::SceneObject>& r, bool on, const char* field) {
    if (tl::SceneObject* o = need(r, field)) o->setActive(on);
}

// A slot's alpha doubles as its state, and the deltas rely on the clamp. The reset adds -1 and
// gives 0 from whatever was there; picking the food up adds 0.5; a miss takes 0.5 off again, back
// to 0; a hit adds 1, and 1.5 is clamped to 1, which CheckItem reads as filled.
void Feeding::addSlotAlpha(int n, float delta) {
    tl::SceneObject* slot = entry(TableItem, n, "TableItem");
    if (!slot) return;
    auto* group = slot->getComponent<tl::UiGroup>();
    if (!group) {
        tl::log(tl::who(*this) + ": TableItem[" + std::to_string(n) + "] has no UiGroup");
        return;
    }
    group->setAlpha(group->alpha() + delta);  // the group clamps to 0..1
}

// ---------------------------------------------------------------- scene start and walk-in

void Feeding::start() {
    show(girl, true, "girl");
    show(Apple, false, "Apple");
    show(teddy, true, "teddy");
    for (int i = 0; i < static_cast<int>(TableItem.size()); ++i) addSlotAlpha(i, -1.0f);
}

void Feeding::movefun() {
    if (SettingsManager* s = sound()) s->PlayParticleSnd(kWalkSound);
    show(girl, true, "girl");
    show(teddy, true, "teddy");
    show(Apple, false, "Apple");
    for (int i = 0; i < static_cast<int>(TableItem.size()); ++i) addSlotAlpha(i, -1.0f);

    // Entry 1 is where the walk starts and entry 0 where it ends. A missing start leaves `to`
    // null, which skips the walk together with its arrival call; for the teddy below, that means
    // feedActivity is not called from here.
    tl::SceneObject* from = entry(posArr, 1, "posArr");
    tl::SceneObject* to = from ? entry(posArr, 0, "posArr") : nullptr;
    if (need(girl, "girl") && to) {
        EM::moveTo(girl, from, to, kGirlWalkSeconds, &object(), "GirlCome1");
    }
    from = entry(teddypos, 1, "teddypos");
    to = from ? entry(teddypos, 0, "teddypos") : nullptr;
    if (need(teddy, "teddy") && to) {
        EM::moveTo(teddy, from, to, kTeddyWalkSeconds, &object(), "feedActivity");
    }
}

void Feeding::GirlCome1() {
    if (need(girl, "girl")) EM::SetScale(girl, kGirlArrivedScale, kGirlArrivedScale, 1.0f);
}

void Feeding::feedActivity() {
    if (SettingsManager* s = sound()) s->StopSounds();
    // This method runs twice, when the teddy arrives and again when the table is full; IsTemp
    // keeps the first popup to the first run, while the arrow and fclick are set up both times.
    if (!IsTemp) {
        IsTemp = true;
        if (tl::SceneObject* p = entry(popup, 0, "popup")) p->setActive(true);
    }
    show(Arrow, true, "Arrow");
    if (need(fclick, "fclick")) EM::EnableDrag(fclick, true);
}

// ---------------------------------------------------------------- the fridge

void Feeding::fopen() {
    show(Arrow, false, "Arrow");
    // Before the table is full a click opens the fridge; afterwards it closes it and schedules the
    // first feeding guide. Both branches switch fclick off, and CheckItem brings it back between
    // the two.
    if (!fridgeVar) {
        if (SettingsManager* s = sound()) s->BtnClickSnd();
        show(fridgeopen, true, "fridgeopen");
        if (need(fclick, "fclick")) {
            EM::EnableDrag(fclick, false);
            fclick->setActive(false);
        }
        if (fridgeopen) EM::EnableDrag(fridgeopen, true);
        if (!IsHandvar) {
            IsHandvar = true;
            tl::SceneObject* from = entry(FridgeItem, 0, "FridgeItem");
            tl::SceneObject* to = from ? entry(TableItem, 0, "TableItem") : nullptr;
            if (to && need(Hand, "Hand")) EM::arrowhandAnim(Hand, from, to, kHandSeconds);
        }
    } else {
        if (need(fclick, "fclick")) {
            EM::EnableDrag(fclick, false);
            fclick->setActive(false);
        }
        show(fridgeopen, false, "fridgeopen");
        invoke("HandShow", kHandDelaySeconds);
    }
}

// ---------------------------------------------------------------- dragging

void Feeding::BeginDrag(tl::SceneObject* obj) {
    if (!obj) {
        tl::log(tl::who(*this) + ": BeginDrag was bound without its food");
        curobj = nullptr;
        return;
    }
    int food = 0;
    if (!fridgeVar) {
        // The table phase reads the food number from the name; anything else is refused whole,
        // so the following drag movements and the drop do nothing either.
        const bool isNumber = parseDecimalInt(obj->name(), food);
        // The number indexes both lists later, so it has to fit both: with three entries in each,
        // "0" to "2" pass and "3" is refused.
        if (!isNumber || food < 0 || food >= static_cast<int>(TableItem.size()) ||
            food >= static_cast<int>(objSpr.size())) {
            tl::log(tl::who(*this) + ": food \"" + obj->name() + "\" is not a food number (TableItem has " +
                    std::to_string(TableItem.size()) + " entries, objSpr " + std::to_string(objSpr.size()) +
                    "); the drag is refused");
            curobj = nullptr;
            return;
        }
    }
    if (Hand) EM::HideHand(Hand);
    curobj = obj;
    // Taken before onDrag moves the object, since endDrag puts a missed food back here.
    pos = obj->transform().position();
    // In the feeding phase the name is not parsed, so val, the slot's alpha and the sprite must
    // stay untouched.
    if (fridgeVar) return;

    val = food;
    addSlotAlpha(val, 0.5f);
    EM::SetScale(obj, 1.0f, 1.0f, 1.0f);
    const tl::Sprite& picture = objSpr[static_cast<size_t>(val)];
    if (picture.empty()) {
        // The food keeps the look it has in the fridge.
        tl::log(tl::who(*this) + ": objSpr[" + std::to_string(val) + "] is not set");
        return;
    }
    EM::SetSprite(obj, picture, 100.0f, true);
}

void Feeding::onDrag() {
    if (curobj) EM::getMousePosition(curobj);
}

void Feeding::endDrag(int n) {
    tl::SceneObject* food = curobj.get();
    if (!food) return;  // no drag in progress, or a refused one
    if (fridgeVar) {
        // n picks the animal to measure against and is read in this phase only; a table drop works
        // with the val that BeginDrag stored.
        tl::SceneObject* animal = entry(rabitArr, n, "rabitArr");
        if (animal && EM::getDistance(food, animal) < kAnimalDropDistance) {
            if (SettingsManager* s = sound()) s->DropSnd();
            ItemDrag();
        } else {
            EM::SetPosition(food, pos);
        }
        return;
    }
    if (!need(Table, "Table")) {
        EM::SetPosition(food, pos);
        return;
    }
    const float d = EM::getDistance(food, Table);
    tl::log(number(d));
    // The comparison is strict: a food let go at 1.49 lands, one at exactly 1.5 goes back.
    if (d < kTableDropDistance) {
        if (SettingsManager* s = sound()) s->DropSnd();
        ItemDrag();
    } else {
        EM::SetScale(food, kFridgeFoodScale.x, kFridgeFoodScale.y, kFridgeFoodScale.z);
        EM::SetPosition(food, pos);
        addSlotAlpha(val, -0.5f);
    }
}

// ---------------------------------------------------------------- drops

void Feeding::ItemDrag() {
    if (!fridgeVar) {
        if (curobj) curobj->setActive(false);
        // Must come before CheckItem, which counts this food only once its slot has reached full
        // alpha.
        addSlotAlpha(val, 1.0f);
        // Food 2 is stood in for by Apple on the table, which cannot be dragged until two meals
        // have been started.
        if (val == 2 && need(Apple, "Apple")) {
            Apple->setActive(true);
            EM::EnableDrag(Apple, false);
        }
        CheckItem();
        return;
    }
    tl::log("count-->" + std::to_string(count));
    if (curobj) curobj->setActive(false);
    if (count <= 2) {
        if (tl::SceneObject* o = entry(orderArr, count, "orderArr")) o->setActive(false);
        if (SettingsManager* s = sound()) s->PlayParticleSnd(count == 2 ? kLastEatSound : kEatSound);
        if (tl::SceneObject* a = entry(AnimArr, count, "AnimArr")) a->setActive(true);
        // The routine gets the count from before the increment, so it ends the meal it was started
        // for even though count has moved on: the first meal runs with n 0 while count is already
        // 1.
        startRoutine(AnimEndCheck(count));
        ++count;
        if (count == 2 && need(Apple, "Apple")) EM::EnableDrag(Apple, true);
    }
    // Reached by the same drop that raises count from 2 to 3, so AnimEndCheck(2) and
    // AnimEndCheck1(3) run side by side, each with its own AnimSec entry.
    if (count >= 3) {
        tl::log("CLICK KITCHEN AND BEDROOM--->" + std::to_string(count));
        startRoutine(AnimEndCheck1(count));
    }
}

void Feeding::CheckItem() {
    int placed = 0;
    for (const auto& slot : TableItem) {
        const tl::UiGroup* group = slot ? slot->getComponent<tl::UiGroup>() : nullptr;
        // A slot whose food is still being dragged stands at 0.5 and does not count, nor does one
        // that is unset or has no UiGroup.
        if (group && group->alpha() >= 1.0f) ++placed;
    }
    if (placed > kFoods - 1) {
        show(fclick, true, "fclick");
        // Nothing here sets this back: from now on fopen closes the fridge, and drags and drops
        // follow their feeding branches.
        fridgeVar = true;
        feedActivity();
    }
}

// ---------------------------------------------------------------- the feeding phase

void Feeding::HandShow() {
    // The meal of the third animal schedules one more guide, which then runs with count 3, past
    // the three slots and animals (unless the closing sequence cancelled it): one line, no guide.
    const auto past = [this](const ObjList& list) {
        return count < 0 || static_cast<size_t>(count) >= list.size();
    };
    if (past(TableItem) || past(rabitArr)) {
        tl::log(tl::who(*this) + ": HandShow: no table slot and animal " + std::to_string(count) +
                " (TableItem has " + std::to_string(TableItem.size()) + " entries, rabitArr " +
                std::to_string(rabitArr.size()) + "); the hand guide is skipped");
        return;
    }
    tl::SceneObject* slot = entry(TableItem, count, "TableItem");
    tl::SceneObject* animal = entry(rabitArr, count, "rabitArr");
    if (!slot || !animal) return;
    // Done before the Hand check, so the food can be dragged even when no hand is set to point at
    // it.
    EM::EnableDrag(slot, true);
    if (need(Hand, "Hand")) EM::arrowhandAnim(Hand, slot, animal, kHandSeconds);
}

// Undoes what ItemDrag switched for meal n: the animation goes off and the order entry comes back.
// The closing routine calls it with 3, the extra entry.
void Feeding::endEating(int n) {
    if (SettingsManager* s = sound()) s->StopSounds();
    if (tl::SceneObject* a = entry(AnimArr, n, "AnimArr")) a->setActive(false);
    if (tl::SceneObject* o = entry(orderArr, n, "orderArr")) o->setActive(true);
}

// An empty result means no wait, not no meal: the routines carry on at once, so a short AnimSec
// still lets the activity reach its end.
std::optional<float> Feeding::animSeconds(int n) const {
    if (n >= 0 && static_cast<size_t>(n) < AnimSec.size()) return AnimSec[static_cast<size_t>(n)];
    tl::log(tl::who(*this) + ": AnimSec has no entry " + std::to_string(n) + " (" +
            std::to_string(AnimSec.size()) + " entries); the wait is skipped");
    return std::nullopt;
}

tl::Routine Feeding::AnimEndCheck(int n) {
    if (std::optional<float> seconds = animSeconds(n)) co_await tl::wait(*seconds);
    endEating(n);
    // HandShow reads count when it runs, not n, so after meal 0 it guides to animal 1.
    invoke("HandShow", kHandDelaySeconds);
}

tl::Routine Feeding::AnimEndCheck1(int n) {
    if (std::optional<float> seconds = animSeconds(n)) co_await tl::wait(*seconds);
    endEating(n);
    if (tl::SceneObject* p = entry(popup, 1, "popup")) p->setActive(true);
    onComplete.invoke();
    for (const auto& b : buttonclick) {
        if (b) b->Pulsate = true;
    }
    // Drops a HandShow still pending from the third meal. If AnimSec[2] is 4 and AnimSec[3] is
    // 4.5, that guide is due at 5 s and is cancelled at 4.5 s.
    cancelInvoke();
}

// ---------------------------------------------------------------- the end

void Feeding::LevelScene() {
    show(Morebtn, true, "Morebtn");
    // STORY shows the first next button and LEVEL the second; in another mode Morebtn appears
    // alone.
    if (CommonManager::IsGameMode == "STORY") {
        if (tl::SceneObject* b = entry(NextArr, 0, "NextArr")) b->setActive(true);
    } else if (CommonManager::IsGameMode == "LEVEL") {
        if (tl::SceneObject* b = entry(NextArr, 1, "NextArr")) b->setActive(true);
    }
}
