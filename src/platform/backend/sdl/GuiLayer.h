#pragma once
// The immediate-mode UI of the desktop front end over Dear ImGui (internal; see SdlBackend.h).
//   GuiLayer   tl::Gui: labels and buttons at window-pixel rectangles, with font size, colour and
//              alignment, drawn by ImGui's SDL_Renderer back end over the game
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Gui.h"

struct SDL_Window;
struct SDL_Renderer;
typedef union SDL_Event SDL_Event;
struct ImGuiContext;

namespace tl::sdl {

class GuiLayer : public Gui {
  public:
    /// Text size used when a style gives none, in pixels.
    static constexpr int kDefaultFontSize = 28;

    /// A Gui for the engine drawing into `renderer`. With a window, ImGui reads the mouse,
    /// touch and keyboard from its events; without one (off-screen) it gets no input.
    /// `fontFile` is the text font ("" keeps ImGui's own).
    GuiLayer(Engine& engine, SDL_Window* window, SDL_Renderer* renderer, const std::string& fontFile);
    ~GuiLayer() override;
    GuiLayer(const GuiLayer&) = delete;
    GuiLayer& operator=(const GuiLayer&) = delete;

    /// The engine Screen's window width in pixels.
    float screenWidth() const override;
    /// The engine Screen's window height in pixels.
    float screenHeight() const override;
    /// Draws a text in the rectangle, aligned as the style says (wrapped at its width).
    void label(const GuiRect& r, std::string_view text, const GuiStyle& style = {}) override;
    /// Draws a button; true on the pass in which it was clicked (pressed and released on it).
    bool button(const GuiRect& r, std::string_view text, const GuiStyle& style = {}) override;
    /// Starts an ImGui frame and the full-window layer the calls draw into.
    void beginPass() override;
    /// Ends the ImGui frame; its drawing is kept for render().
    void endPass() override;

    /// Draws what the last pass made (after the game, before present); nothing when no pass ran.
    void render();
    /// Gives an SDL event to ImGui.
    void processEvent(const SDL_Event& event);
    /// True when a window-pixel point lies on a button of the last pass: a press there belongs to
    /// the Gui, not to the game.
    bool coversPoint(float x, float y) const;

  private:
    Engine& engine_;
    SDL_Window* window_;
    ImGuiContext* context_ = nullptr;
    bool inPass_ = false;
    bool haveFrame_ = false;
    int buttonIndex_ = 0;
    std::vector<GuiRect> buttons_;      // buttons of the pass being drawn
    std::vector<GuiRect> lastButtons_;  // buttons of the last complete pass
};

}  // namespace tl::sdl
