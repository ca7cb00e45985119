#pragma once
// EventSystem: routes one pointer (mouse or first touch) and the back key to components.
//   input queue   pointerDown / pointerMove / pointerUp / pointerCancel / keyDown, fed by a back
//                 end or a scenario; handled in order at the next Input phase of the frame
//   hit test      raycast(screen): the top-most pointer target in drawing order
//   routing       press, release, click, begin drag, drag, end drag (see PointerHandler)
//   state         pointerScreen(), isPressed(), keyPressed(Key) for this frame
//   history       lastPress(), pointerInputs(), dragsEnded(): counters that components poll to
//                 see presses no handler took, idle time and ended drags
#include <cstdint>
#include <deque>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "platform/core/Core.h"
#include "platform/render/Camera.h"
#include "platform/ui/Pointer.h"

namespace tl {

class EventSystem : public System {
  public:
    /// Runs in the Input phase (before update).
    static constexpr Phase kPhase = Phase::Input;
    /// The engine's event system, created in the Input phase on first use.
    static EventSystem& of(Engine& e);

    // ---- input queue (window pixels, origin top left, y down) ----
    /// The pointer went down at a screen point.
    void pointerDown(const glm::vec2& screen) { queue_.push_back({InputKind::Down, screen, Key::Back}); }
    /// The pointer moved to a screen point.
    void pointerMove(const glm::vec2& screen) { queue_.push_back({InputKind::Move, screen, Key::Back}); }
    /// The pointer went up at a screen point.
    void pointerUp(const glm::vec2& screen) { queue_.push_back({InputKind::Up, screen, Key::Back}); }
    /// The gesture was lost (touch cancelled, focus lost): releases and ends a drag, no click.
    void pointerCancel() { queue_.push_back({InputKind::Cancel, lastScreen_, Key::Back}); }
    /// A key went down.
    void keyDown(Key k) { queue_.push_back({InputKind::KeyDown, lastScreen_, k}); }
    /// Number of inputs waiting for the next Input phase.
    size_t pending() const { return queue_.size(); }

    // ---- state ----
    /// Last known pointer position, window pixels.
    glm::vec2 pointerScreen() const { return lastScreen_; }
    /// True while the pointer is down.
    bool isPressed() const { return down_; }
    /// True while a drag is under way.
    bool isDragging() const { return dragging_; }
    /// True when the key went down during this frame (from its Input phase to the next one) and
    /// no handler has used it yet.
    bool keyPressed(Key k) const;
    /// Marks this frame's press of the key as used: from now on keyPressed(k) is false, so a
    /// popup that closed on the back key keeps the exit dialog from opening on the same press.
    void useKey(Key k);

    // ---- history, for components that poll it from update ----
    /// A press as the event system handled it.
    struct Press {
        /// Presses handled so far (0: none yet); it changes with every press.
        std::uint64_t count = 0;
        /// Where the press happened, world units on the plane z = 0.
        glm::vec3 world{0.0f};
        /// The object whose handler took the press (empty: no handler took it).
        Ref<SceneObject> pressed;
        /// The object a drag from there would move (empty: none).
        Ref<SceneObject> dragTarget;
    };
    /// The last press handled.
    const Press& lastPress() const { return lastPress_; }
    /// Pointer inputs (press, move, release, cancel) handled so far.
    std::uint64_t pointerInputs() const { return pointerInputs_; }
    /// Drags that have ended so far (released or cancelled after they began).
    std::uint64_t dragsEnded() const { return dragsEnded_; }

    /// Movement in window pixels from the press before a drag begins (default 10).
    float dragThreshold = 10.0f;

    // ---- hit test ----
    /// The top-most pointer target under a screen point (drawing order, last drawn first),
    /// skipping inactive objects and those under a UiGroup that blocks no pointer; null if none.
    SceneObject* raycast(const glm::vec2& screen) const;
    /// The same for a world point (x, y).
    SceneObject* raycastWorld(const glm::vec2& world) const;
    /// The nearest object, `from` itself or an ancestor, with an enabled PointerHandler taking
    /// any of the event bits; null when none.
    static SceneObject* handlerFor(SceneObject* from, unsigned events);

    /// Screen point -> world point on the plane z = 0, through the main camera.
    glm::vec3 screenToWorld(const glm::vec2& screen) const;

    /// Handles the queued input (the Input phase).
    void run(Engine& e) override;

  private:
    enum class InputKind { Down, Move, Up, Cancel, KeyDown };
    struct Input {
        InputKind kind;
        glm::vec2 screen;
        Key key;
    };
    using Hook = void (PointerHandler::*)(PointerData&);

    void handleDown(const glm::vec2& screen);
    void handleMove(const glm::vec2& screen);
    void handleUp(const glm::vec2& screen, bool cancelled);
    void handleKey(Key k);
    PointerData makeData(const glm::vec2& screen);
    void send(SceneObject* target, unsigned event, Hook hook, PointerData& d, const char* name);
    void reset();

    Engine* engine_ = nullptr;
    std::deque<Input> queue_;
    std::vector<Key> keysThisFrame_;
    glm::vec2 lastScreen_{0.0f};
    glm::vec2 pressScreen_{0.0f};
    glm::vec3 lastWorld_{0.0f};
    bool down_ = false;
    bool dragging_ = false;
    bool eligibleForClick_ = false;
    Ref<SceneObject> pressed_;
    Ref<SceneObject> dragTarget_;
    Press lastPress_;
    std::uint64_t pointerInputs_ = 0;
    std::uint64_t dragsEnded_ = 0;
};

}  // namespace tl
