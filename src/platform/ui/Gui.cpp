#include "platform/ui/Gui.h"

#include "platform/render/Camera.h"

namespace tl {

float HeadlessGui::screenWidth() const { return Screen::of(*engine_).width(); }
float HeadlessGui::screenHeight() const { return Screen::of(*engine_).height(); }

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

void GuiSystem::run(Engine& e) {
    engine_ = &e;
    Gui& g = gui();
    g.beginPass();
    // Snapshot of the components: objects made during the pass draw from the next one.
    std::vector<Ref<Component>> comps;
    for (SceneObject* o : e.allObjects()) {
        if (o->isDestroyed() || !o->activeInHierarchy()) continue;
        for (const auto& c : o->components())
            if (!c->isDestroyedComponent() && c->enabled()) comps.emplace_back(c.get());
    }
    for (auto& r : comps) {
        Component* c = r.get();
        if (!c || c->isDestroyedComponent() || !c->isActiveAndEnabled()) continue;
        guarded(c->typeName(), "onGui", [&] { c->onGui(g); });
    }
    g.endPass();
}

}  // namespace tl
