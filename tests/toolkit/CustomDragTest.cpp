// CustomDrag: ids and groups read from names, the lift above all UI and the way home, the events
// it raises and the trigger events it leaves alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/ToolkitFixture.h"
#include "toolkit/PointerComponents.h"

using tktest::bind;
using tktest::expectVec3Near;

namespace {

/// Scene-side handlers: records what the handler holds when called, or moves the dragged object.
class DropHandler : public tl::Component {
    TL_COMPONENT(DropHandler);

  public:
    // Must be set before Begin or Dropped runs, as both go through it; the other handlers don't
    // use it.
    tl::Ref<CustomDragHandler> record;
    std::vector<std::string> seen;
    void Begin() {
        seen.push_back("begin " + std::to_string(record->curDragID) + "/" + std::to_string(record->GroupID));
    }
    void Moved() { seen.push_back("drag"); }
    void Dropped() {
        // A successful drop: the handler parks the object on its target.
        seen.push_back("end");
        // Relies on the pick-up having stored the dragged object in curObj.
        record->curObj->transform().setPosition({-6.0f, -3.0f, 0.0f});
    }
    void Down() { seen.push_back("down"); }
    void Clicked() { seen.push_back("click"); }
};
// bind() refers to handlers by class and method name, so the strings here must match the ones the
// tests pass.
void DropHandler::describe(tl::ClassInfo<DropHandler>& c) {
    c.method("Begin", &DropHandler::Begin)
        .method("Moved", &DropHandler::Moved)
        .method("Dropped", &DropHandler::Dropped)
        .method("Down", &DropHandler::Down)
        .method("Clicked", &DropHandler::Clicked);
}

struct CustomDrags : tktest::ToolkitFixture {
    // Declared before record, which is added to it. The object's name matters: CustomDrag looks
    // the handler up by it, as the message in the last test shows.
    tl::SceneObject& holder = object("CustomDragHandler");
    CustomDragHandler& record = holder.addComponent<CustomDragHandler>();
    tl::SceneObject& shelf = image("Shelf", {-400, 0}, {600, 300});

    /// A drag object under the shelf.
    CustomDrag& item(const std::string& name, glm::vec2 pos = {0, 0}) {
        return image(name, pos, {100, 100}, &shelf).addComponent<CustomDrag>();
    }
    /// Presses on the object, drags it to a world point in steps and (unless told) lets go.
    void dragTo(tl::SceneObject& o, glm::vec3 world, bool release = true) {
        // Both ends are worked out before the press, because the object moves once the drag
        // begins.
        const glm::vec2 a = pxOfWorld(o.transform().position());
        const glm::vec2 b = pxOfWorld(world);
        events().pointerDown(a);
        frame();
        // The pointer goes a quarter of the way per frame, and the fourth move lands exactly on b,
        // so the release there adds no further travel.
        for (int i = 1; i <= 4; ++i) {
            events().pointerMove(a + (b - a) * (static_cast<float>(i) / 4.0f));
            frame();
        }
        if (release) {
            events().pointerUp(b);
            frame();
        }
    }
};

struct NameCase {
    const char* name;
    int id;
    int group;
};

// The text before the first dash is the id and the text after it the group; a part that can't be
// read leaves the record's value alone. So "-5" has an empty id and keeps 100 but sets group 5,
// "5-6-7" ignores its third part, and 99999999999 doesn't fit a 32-bit int, so that id stays 100
// too. Blanks around a number and a leading plus are accepted.
TEST_F(CustomDrags, TheNameGivesTheIdAndTheGroup) {
    const int kId = 100, kGroup = 200;  // what the record held before
    const std::vector<NameCase> cases = {
        {"12-3", 12, 3}, {"7", 7, kGroup},  {"Soap", kId, kGroup},     {"4-x", 4, kGroup},
        {"5-6-7", 5, 6}, {"-5", kId, 5},    {" 8 - 2 ", 8, 2},         {"+9", 9, kGroup},
        {"x-1", kId, 1}, {"3-", 3, kGroup}, {"99999999999-1", kId, 1},
    };
    frame();
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        CustomDrag& d = item(c.name);
        frame();  // start finds the handler
        // Reset for each case, as the record is shared and still holds the previous result. 100
        // and 200 match no number in the names, so a kept value can't be mistaken for a parsed
        // one.
        record.curDragID = kId;
        record.GroupID = kGroup;
        record.curObj = nullptr;
        dragTo(d.object(), {2, 2, 0});
        EXPECT_EQ(record.curObj.get(), &d.object());
        EXPECT_EQ(record.curDragID, c.id);
        EXPECT_EQ(record.GroupID, c.group);
        // 0.4 s is 24 frames, enough for the 0.3 s return to finish. The item is then destroyed
        // because the next case puts its own at the same place and presses there.
        seconds(0.4f);
        engine.destroy(d.object());
    }
}

TEST_F(CustomDrags, WhileDraggedTheObjectIsOnTopOfAllUiAndFollowsThePointer) {
    item("a", {-200, 0});
    CustomDrag& d = item("12-3", {0, 0});
    item("b", {200, 0});
    // Covers the whole canvas and is created after the shelf, so it must not be a pointer target
    // or it would take the press meant for the item.
    image("Overlay", {0, 0}, {1920, 1080}).getComponent<tl::Image>()->pointerTarget = false;
    frame();
    dragTo(d.object(), {3, 2, 0}, false);
    tl::Transform& t = d.transform();
    ASSERT_EQ(t.parent(), &canvas->transform());
    EXPECT_EQ(t.siblingIndex(), canvas->transform().childCount() - 1);  // drawn after the overlay
    // x and y follow the pointer while z becomes 90, although the drag was aimed at a point with z
    // = 0. The return starts from this depth as well, which the next test counts on.
    expectVec3Near(t.position(), {3, 2, 90}, 1e-3f);
    EXPECT_EQ(events().raycast(pxOfWorld({3, 2, 0})), &d.object());
}

TEST_F(CustomDrags, LettingGoPutsItBackInItsPlaceAndMovesItHomeInAThirdOfASecond) {
    tl::SceneObject& a = item("a", {-200, 0}).object();
    // Created between a and b, so its place among the shelf's children is index 1; coming back
    // merely as the last child would fail the checks below.
    CustomDrag& d = item("12-3", {0, 100});
    tl::SceneObject& b = item("b", {200, 0}).object();
    const glm::vec3 home = d.transform().position();
    const glm::vec3 scale = d.transform().lossyScale();
    frame();
    dragTo(d.object(), {3, 2, 0});
    tl::Transform& t = d.transform();
    EXPECT_EQ(t.parent(), &shelf.transform());
    EXPECT_EQ(t.siblingIndex(), 1);
    EXPECT_EQ(shelf.transform().child(0), &a.transform());
    EXPECT_EQ(shelf.transform().child(2), &b.transform());
    // The item changes parent twice, on lift and on return, and its world size must survive both.
    expectVec3Near(t.lossyScale(), scale);
    // The release frame made the first step; 8 more make 0.15 s, half of the way.
    frames(8);
    // Nine frames of 1/60 s are half of the 0.3 s trip, and at constant speed that is the midpoint
    // between home and (3, 2, 90), depth included.
    expectVec3Near(t.position(), (home + glm::vec3(3, 2, 90)) * 0.5f, 1e-3f);
    seconds(0.2f);
    expectVec3Near(t.position(), home, 1e-4f);
}

TEST_F(CustomDrags, ItReturnsEvenWhenTheEndDragHandlerRecordedADrop) {
    DropHandler& h = object("Game").addComponent<DropHandler>([&](DropHandler& x) { x.record = &record; });
    CustomDrag& d = item("4-1", {0, 0});
    // EndDrag has to run before the return reads its starting point; otherwise the item would set
    // off from the pointer's last position and the halfway check would fail.
    bind(d.EndDrag, h.object(), "DropHandler", "Dropped");
    const glm::vec3 home = d.transform().position();
    frame();
    dragTo(d.object(), {3, 2, 0});
    EXPECT_EQ(h.seen, (std::vector<std::string>{"end"}));
    // The handler parked it at (-6, -3); it goes home from there.
    frames(8);
    expectVec3Near(d.transform().position(), (home + glm::vec3(-6, -3, 0)) * 0.5f, 1e-3f);
    // Another 12 frames make 21 since the release, past the 18 the trip takes.
    seconds(0.2f);
    expectVec3Near(d.transform().position(), home, 1e-4f);
}

TEST_F(CustomDrags, BeginDragRunsAfterThePickUpAndDragOnEveryMove) {
    DropHandler& h = object("Game").addComponent<DropHandler>([&](DropHandler& x) { x.record = &record; });
    CustomDrag& d = item("12-3");
    bind(d.BeginDrag, h.object(), "DropHandler", "Begin");
    bind(d.Drag, h.object(), "DropHandler", "Moved");
    frame();
    dragTo(d.object(), {3, 2, 0});
    // The first move past the threshold begins the drag and is its first movement.
    ASSERT_FALSE(h.seen.empty());
    // The entry is built from the record at the moment of the call, so 12/3 shows that the ids are
    // stored before BeginDrag is raised.
    EXPECT_EQ(h.seen.front(), "begin 12/3");
    // One for each of the four moves in dragTo: the move that begins the drag counts as a drag
    // too.
    EXPECT_EQ(std::count(h.seen.begin(), h.seen.end(), "drag"), 4);
}

TEST_F(CustomDrags, PressAndReleaseBindingsRunButClickAndTheTriggersOwnDragBindingsDoNot) {
    DropHandler& h = object("Game").addComponent<DropHandler>([&](DropHandler& x) { x.record = &record; });
    CustomDrag& d = item("7");
    bind(d.pointerDown, h.object(), "DropHandler", "Down");
    bind(d.pointerClick, h.object(), "DropHandler", "Clicked");
    // beginDrag, drag and endDrag are separate members from BeginDrag, Drag and EndDrag, differing
    // only in case. They share the Clicked handler with pointerClick, so if one of them ran, a
    // "click" entry would appear in the list.
    bind(d.beginDrag, h.object(), "DropHandler", "Clicked");
    bind(d.drag, h.object(), "DropHandler", "Clicked");
    bind(d.endDrag, h.object(), "DropHandler", "Clicked");
    frame();
    const glm::vec2 p = pxOfWorld(d.transform().position());
    events().pointerDown(p);
    frame();
    events().pointerUp(p);
    frame();
    EXPECT_EQ(h.seen, (std::vector<std::string>{"down"}));
    EXPECT_EQ(d.transform().parent(), &shelf.transform());  // a click lifts nothing
    dragTo(d.object(), {1, 1, 0});
    // The full drag adds just its own press.
    EXPECT_EQ(h.seen, (std::vector<std::string>{"down", "down"}));
}

TEST_F(CustomDrags, WithoutTheHandlerObjectOneLineAndTheDragStillWorks) {
    // From here on holder and record refer to a destroyed object, so this test must not use
    // either.
    engine.destroy(holder);
    frame();
    // Opened before the item exists, because the message comes from the item's start, when it
    // looks for the handler.
    tl::LogCapture log;
    CustomDrag& d = item("12-3");
    const glm::vec3 home = d.transform().position();
    frame();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0],
              "CustomDrag Canvas/Shelf/12-3: no scene object \"CustomDragHandler\" with a CustomDragHandler; "
              "ids are not recorded");
    dragTo(d.object(), {3, 2, 0});
    seconds(0.4f);
    expectVec3Near(d.transform().position(), home, 1e-4f);
    EXPECT_EQ(d.transform().parent(), &shelf.transform());
    // Still the single line from start: neither the drag nor the return repeats it.
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
