#pragma once
// Gui: the immediate-mode debug UI that components draw in onGui(Gui&).
//   GuiRect, GuiStyle   rectangle in window pixels (x, y from the top left, width, height) and
//                       the look (font size in pixels, text colour, alignment)
//   Gui                 the facade: label, button, screen size; back ends implement it
//   HeadlessGui         records what each pass drew; pressButton(text) makes the button of that
//                       text return true on the next pass
//   GuiSystem           the immediate-mode pass (Phase::Gui): onGui of every active component
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Core.h"
#include "platform/ui/Graphic.h"

namespace tl {

/// A rectangle in window pixels: x, y of the top-left corner (y down), width, height.
struct GuiRect {
    /// Left, top, width, height in window pixels.
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
};

/// How a label or button text looks.
struct GuiStyle {
    /// Font size in pixels; 0 uses the back end's default.
    int fontSize = 0;
    /// Text colour, RGBA 0..1.
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    /// Where the text sits in the rectangle.
    TextAlign align = TextAlign::UpperLeft;
};

/// The immediate-mode UI of a back end. Calls are valid during a pass (inside onGui).
class Gui {
  public:
    virtual ~Gui() = default;
    /// Window width in pixels.
    virtual float screenWidth() const = 0;
    /// Window height in pixels.
    virtual float screenHeight() const = 0;
    /// Draws a text in a rectangle.
    virtual void label(const GuiRect& r, std::string_view text, const GuiStyle& style = {}) = 0;
    /// Draws a button; true on the pass in which it was clicked.
    virtual bool button(const GuiRect& r, std::string_view text, const GuiStyle& style = {}) = 0;
    /// Called before the components draw (the back end starts its frame).
    virtual void beginPass() {}
    /// Called after the components drew.
    virtual void endPass() {}
};

/// A Gui without a window: records each pass and presses buttons by their text.
class HeadlessGui : public Gui {
  public:
    /// One label or button drawn during a pass.
    struct Entry {
        bool isButton;
        GuiRect rect;
        std::string text;
        GuiStyle style;
    };

    /// A Gui for the engine (its screen size is the engine Screen's window).
    explicit HeadlessGui(Engine& e) : engine_(&e) {}
    /// The Screen's window width.
    float screenWidth() const override;
    /// The Screen's window height.
    float screenHeight() const override;
    /// Records the label.
    void label(const GuiRect& r, std::string_view text, const GuiStyle& style = {}) override;
    /// Records the button; true when it is the one pressed for this pass.
    bool button(const GuiRect& r, std::string_view text, const GuiStyle& style = {}) override;
    /// Starts recording a pass and arms the pending press.
    void beginPass() override;
    /// Keeps the pass as lastPass().
    void endPass() override;

    /// Makes the first button whose text matches return true on the next pass. A text matches
    /// when equal, or equal once line breaks are read as spaces ("Request Banner" presses
    /// "Request\nBanner").
    void pressButton(std::string text);
    /// True when the last pass consumed the press asked for before it.
    bool lastPressMatched() const { return lastPressMatched_; }
    /// What the last complete pass drew, in order.
    const std::vector<Entry>& lastPass() const { return last_; }
    /// Number of passes run.
    int passCount() const { return passes_; }
    /// True when a text matches a pressed text (see pressButton).
    static bool textMatches(std::string_view drawn, std::string_view wanted);

  private:
    Engine* engine_;
    std::vector<Entry> current_;
    std::vector<Entry> last_;
    std::string pending_;
    bool hasPending_ = false;
    bool pressArmed_ = false;  // the press applies to the pass now running
    bool lastPressMatched_ = false;
    int passes_ = 0;
};

/// Runs the immediate-mode pass: onGui(Gui&) of every active, enabled component, scenes in
/// load order (persistent objects last), each in hierarchy and component order, through the
/// installed Gui (a HeadlessGui until a back end
/// installs its own).
class GuiSystem : public System {
  public:
    /// Runs in the Gui phase (the immediate-mode pass).
    static constexpr Phase kPhase = Phase::Gui;
    /// The engine's Gui system, created in the Gui phase on first use.
    static GuiSystem& of(Engine& e);
    /// Installs the back end's Gui.
    void setGui(std::unique_ptr<Gui> gui) { gui_ = std::move(gui); }
    /// The installed Gui (a HeadlessGui by default).
    Gui& gui();
    /// The HeadlessGui, or null when a back end installed another one.
    HeadlessGui* headless() { return dynamic_cast<HeadlessGui*>(&gui()); }
    /// The pass (Phase::Gui).
    void run(Engine& e) override;
    /// Notes objects freed while a pass runs (an immediate scene load from a button), so the
    /// pass skips their components.
    void objectFreed(SceneObject& obj) override;

  private:
    Engine* engine_ = nullptr;
    std::unique_ptr<Gui> gui_;
    bool inPass_ = false;
    std::vector<const SceneObject*> freedInPass_;
};

}  // namespace tl
