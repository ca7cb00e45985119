/*
 * Tracks the open popups of an engine so that the back key closes the one opened last. Enabling a
 * popup puts it at the end of a shared list and disabling takes it out; isTopMost and anyOpen read
 * that list. Close stamps a time, and for a short while after it the popup counts as closing and
 * is passed over by both.
 */
#include "shell/PopupClose.h"

#include <algorithm>
#include <vector>

#include "platform/ui/EventSystem.h"

namespace {

// The open popups of an engine, in the order they opened.
class OpenPopups : public tl::System {
  public:
    std::vector<tl::Ref<PopupClose>> order;

    void remove(const PopupClose* p) {
        // Entries whose popup no longer exists are dropped in the same pass.
        order.erase(std::remove_if(order.begin(), order.end(),
                                   [p](const tl::Ref<PopupClose>& r) { return !r || r.get() == p; }),
                    order.end());
    }
};

}  // namespace

void PopupClose::describe(tl::ClassInfo<PopupClose>& c) {
    c.field("onClose", &PopupClose::onClose);
    c.method("Close", &PopupClose::Close);
}

void PopupClose::onEnable() {
    closedAt_ = -1.0;
    OpenPopups& open = engine().system<OpenPopups>();
    // Removing first avoids a duplicate and moves a popup that is enabled again to the top.
    open.remove(this);
    open.order.emplace_back(this);
}

void PopupClose::onDisable() {
    engine().system<OpenPopups>().remove(this);
}

bool PopupClose::closing() const {
    // A negative closedAt_ means no close since enabling. Once kClosingSeconds have passed, a
    // popup that is still enabled counts as open again.
    return closedAt_ >= 0.0 && engine().time().realTime - closedAt_ < kClosingSeconds;
}

bool PopupClose::isTopMost() const {
    if (closing()) return false;
    const auto& order = engine().system<OpenPopups>().order;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const PopupClose* p = it->get();
        // Entries that are gone, closing or hidden are skipped, so the popup beneath them can be
        // topmost.
        if (!p || p->closing() || !p->enabled() || !p->object().activeInHierarchy()) continue;
        return p == this;
    }
    return false;
}

bool PopupClose::anyOpen(tl::Engine& e) {
    const OpenPopups* open = e.findSystem<OpenPopups>();
    if (!open) return false;
    for (const auto& r : open->order) {
        const PopupClose* p = r.get();
        if (p && !p->closing() && p->enabled() && p->object().activeInHierarchy()) return true;
    }
    return false;
}

void PopupClose::onKeyDown(tl::Key key) {
    if (key != tl::Key::Back) return;
    tl::EventSystem& events = tl::EventSystem::of(engine());
    if (!events.keyPressed(key) || !isTopMost()) return;
    // Marks the key as used, so that one press is not also taken by the popup underneath.
    events.useKey(key);
    Close();
}

void PopupClose::Close() {
    if (closing()) return;
    // Stamped before the event, so a handler that calls Close again returns at once.
    closedAt_ = engine().time().realTime;
    if (onClose.boundCount() > 0 || onClose.listenerCount() > 0)
        onClose.invoke();
    else
        object().setActive(false);
}
