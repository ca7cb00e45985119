// CustomDrag and CustomDragHandler.
#include <string>
#include <string_view>

#include "toolkit/ExtensionMethods.h"
#include "toolkit/Names.h"
#include "toolkit/PointerComponents.h"
#include "toolkit/detail/Require.h"

// Lets a UI object be dragged with the pointer and glide back when released. Beginning a drag
// records the object's parent, sibling index and world position, then lifts it into the canvas;
// ending it uses those records to restore its place. The handler component is state shared by the
// draggable objects: it holds the object dragged last and the numbers read from its name.
void CustomDragHandler::describe(tl::ClassInfo<CustomDragHandler>& c) {
    c.field("curObj", &CustomDragHandler::curObj)
        .field("curDragID", &CustomDragHandler::curDragID)
        .field("GroupID", &CustomDragHandler::GroupID);
}

void CustomDrag::describe(tl::ClassInfo<CustomDrag>& c) {
    c.base<tl::PointerEvents>()
        .field("BeginDrag", &CustomDrag::BeginDrag)
        .field("Drag", &CustomDrag::Drag)
        .field("EndDrag", &CustomDrag::EndDrag);
}

void CustomDrag::start() {
    tl::SceneObject* holder = engine().find("CustomDragHandler");
    custom = holder ? holder->getComponent<CustomDragHandler>() : nullptr;
    if (!custom)
        tl::log(tl::who(*this) +
                ": no scene object \"CustomDragHandler\" with a CustomDragHandler; ids are not recorded");
}

void CustomDrag::onPointerClick(tl::PointerData&) {}

void CustomDrag::onBeginDrag(tl::PointerData&) {
    tl::Transform& t = transform();
    tl::Transform* parent = t.parent();
    // Parent, index and position must be read before the object is moved under the canvas, which
    // changes the first two.
    tempParent = parent ? &parent->object() : nullptr;
    // Tells an object that had no parent from one whose parent is destroyed during the drag; in
    // the second case onEndDrag leaves it where it is in the hierarchy.
    hadParent_ = parent != nullptr;
    tempIndx = t.siblingIndex();
    Pos = t.position();

    if (tl::SceneObject* canvas = engine().find("Canvas")) {
        t.setParent(&canvas->transform(), true);
        t.setAsLastSibling();
    } else {
        tl::log(tl::who(*this) + ": no scene object \"Canvas\" to lift the object into");
    }

    if (CustomDragHandler* handler = custom.get()) {
        handler->curObj = &object();
        readName();
    }
    if (BeginDrag.boundCount() > 0) BeginDrag.invoke();
}

// "id-group" sets both, "id" alone sets the id; a piece that is no integer leaves its value.
void CustomDrag::readName() {
    // Dereferenced unchecked, so call this after testing custom, as onBeginDrag does.
    CustomDragHandler& handler = *custom;
    const std::string_view name = object().name();
    const size_t dash = name.find('-');
    if (dash == std::string_view::npos) {
        parseDecimalInt(name, handler.curDragID);
        return;
    }
    parseDecimalInt(name.substr(0, dash), handler.curDragID);
    std::string_view rest = name.substr(dash + 1);
    // "12-3" gives id 12 and group 3; "5-2-9" gives group 2, since the text after a second dash is
    // cut off.
    parseDecimalInt(rest.substr(0, rest.find('-')), handler.GroupID);
}

void CustomDrag::onDrag(tl::PointerData&) {
    ExtensionMethods::getMousePosition(object());
    if (Drag.boundCount() > 0) Drag.invoke();
}

void CustomDrag::onEndDrag(tl::PointerData&) {
    if (EndDrag.boundCount() > 0) EndDrag.invoke();
    // An EndDrag listener may have destroyed the object, so this test must come before its
    // transform is touched.
    if (object().isDestroyed()) return;
    tl::Transform& t = transform();
    if (tl::SceneObject* parent = tempParent.get()) {
        t.setParent(&parent->transform(), true);
        t.setSiblingIndex(tempIndx);
    } else if (!hadParent_) {
        t.setParent(nullptr, true);
        t.setSiblingIndex(tempIndx);
    }
    // The object is its own start, so it glides from the drop point to the recorded world
    // position.
    ExtensionMethods::moveTo(object(), object(), Pos, 0.3f);
}
