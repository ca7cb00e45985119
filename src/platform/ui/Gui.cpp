#include "platform/ui/Gui.h"

#include <algorithm>

#include "platform/render/Camera.h"

namespace tl {

float HeadlessGui::screenWidth() const {
    return Screen::of(*engine_).width();
}
float HeadlessGui::screenHeight() const {
    return Screen::of(*engine_).height();
}

void HeadlessGui::label(const GuiRect& r, std::string_view text, const GuiStyle& style) {
    current_.push_back({false, r, std::string(text), style});
}

bool HeadlessGui::button(const GuiRect& r, std::string_view text, const GuiStyle& style) {
    current_.push_back({true, r, std::string(text), style});
    if (pressArmed_ && textMatches(text, pending_)) {
        pressArmed_ = false;
        lastPressMatched_ = true;
        return true;
    }
    return false;
}

void HeadlessGui::beginPass() {
    current_.clear();
    pressArmed_ = hasPending_;
    hasPending_ = false;
    if (pressArmed_) lastPressMatched_ = false;
}

void HeadlessGui::endPass() {
    last_ = std::move(current_);
    current_.clear();
    pressArmed_ = false;
    ++passes_;
}

void HeadlessGui::pressButton(std::string text) {
    pending_ = std::move(text);
    hasPending_ = true;
    lastPressMatched_ = false;
}

bool HeadlessGui::textMatches(std::string_view drawn, std::string_view wanted) {
    if (drawn == wanted) return true;
    if (drawn.size() != wanted.size()) return false;
    for (size_t i = 0; i < drawn.size(); ++i) {
        char a = drawn[i] == '\n' ? ' ' : drawn[i];
        char b = wanted[i] == '\n' ? ' ' : wanted[i];
        if (a != b) return false;
    }
    return true;
}

GuiSystem& GuiSystem::of(Engine& e) {
    GuiSystem& g = e.system<GuiSystem>();
    g.engine_ = &e;
    return g;
}

Gui& GuiSystem::gui() {
    if (!gui_) gui_ = std::make_unique<HeadlessGui>(engine_ ? *engine_ : Engine::current());
    return *gui_;
}

namespace {

using GuiTarget = std::pair<const SceneObject*, Component*>;

// Active objects in hierarchy order (parents first), so activity needs no walk up the parents.
void collect(const SceneObject& o, std::vector<GuiTarget>& out) {
    if (!o.activeSelf() || o.isDestroyed()) return;
    for (const auto& c : o.components())
        if (c->enabled() && !c->isDestroyedComponent()) out.emplace_back(&o, c.get());
    for (const Transform* ch : o.transform().children()) collect(ch->object(), out);
}

}  // namespace

void GuiSystem::run(Engine& e) {
    engine_ = &e;
    Gui& g = gui();
    g.beginPass();
    // Snapshot of the components (scenes in load order, the persistent ones last; each in
    // hierarchy order): objects made during the pass draw from the next one. Raw pointers are
    // safe here: components are freed only at the end of a frame or with their object, and a
    // freed object is reported through objectFreed.
    std::vector<GuiTarget> comps;
    comps.reserve(e.objectCount() * 2);
    for (Scene* s : e.loadedScenes())
        for (const Transform* r : s->roots()) collect(r->object(), comps);
    for (const Transform* r : e.persistentScene().roots()) collect(r->object(), comps);
    inPass_ = true;
    freedInPass_.clear();
    for (auto& [obj, comp] : comps) {
        if (!freedInPass_.empty() &&
            std::find(freedInPass_.begin(), freedInPass_.end(), obj) != freedInPass_.end())
            continue;
        Component* c = comp;
        // Destroyed, or switched off itself or on its own object, by an earlier onGui of this
        // pass: skipped. An ancestor switched off takes effect from the next pass.
        if (c->isDestroyedComponent() || !c->enabled() || !obj->activeSelf() || obj->isDestroyed()) continue;
        // As guarded(), without looking up the type name unless something escapes.
        try {
            c->onGui(g);
        } catch (const std::exception& ex) {
            logError(c->typeName(), "onGui", ex.what());
        } catch (...) {
            logError(c->typeName(), "onGui", "unknown exception");
        }
    }
    inPass_ = false;
    freedInPass_.clear();
    g.endPass();
}

void GuiSystem::objectFreed(SceneObject& obj) {
    if (inPass_) freedInPass_.push_back(&obj);
}

}  // namespace tl
