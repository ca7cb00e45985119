/*
 * Runs a private Dear ImGui context that draws labels and buttons over the game. beginPass() opens
 * a frame with one bare window over the whole display, label() and button() add to that window's
 * draw list, and endPass() turns it into draw data for render(). Calls to label() or button()
 * outside a pass do nothing. Button rectangles are gathered during a pass and published at its
 * end, so coversPoint() answers from the last finished one.
 */
#include "platform/backend/sdl/GuiLayer.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <cfloat>
#include <filesystem>

#include "platform/render/Camera.h"

namespace tl::sdl {
namespace {

// The atlas is made once at this size; other sizes scale it.
constexpr float kAtlasSize = 48.0f;

// Sets the layer's context for the scope and puts the previous one back after.
class ContextScope {
  public:
    // ImGui's current context is a global, so another user's context has to be put back when the
    // scope ends.
    explicit ContextScope(ImGuiContext* c) : previous_(ImGui::GetCurrentContext()) {
        ImGui::SetCurrentContext(c);
    }
    ~ContextScope() { ImGui::SetCurrentContext(previous_); }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

  private:
    ImGuiContext* previous_;
};

// Draws text lines in a rectangle: each line placed by the alignment's column, the block by
// its row.
void alignedText(ImDrawList* dl, const GuiRect& r, std::string_view text, float size, ImU32 col,
                 TextAlign align) {
    // Splitting keeps empty lines: "a\n" gives two lines, which counts towards the block's height.
    ImFont* font = ImGui::GetFont();
    std::vector<std::string_view> lines;
    size_t from = 0;
    while (true) {
        size_t nl = text.find('\n', from);
        lines.push_back(text.substr(from, nl == std::string_view::npos ? std::string_view::npos : nl - from));
        if (nl == std::string_view::npos) break;
        from = nl + 1;
    }
    const float lineHeight = size;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // Relies on TextAlign counting left to right, then top to bottom: value 5 gives column 2 and
    // row 1, right-aligned and vertically centred. Two lines of 28 in a centred box at y 10,
    // height 100, start at 10 + (100 - 56) / 2 = 32.
    const int column = static_cast<int>(align) % 3, row = static_cast<int>(align) / 3;
    float y = row == 0 ? r.y : row == 1 ? r.y + (r.h - blockHeight) * 0.5f : r.y + r.h - blockHeight;
    for (std::string_view line : lines) {
        const char* b = line.data();
        const char* e = line.data() + line.size();
        float w = font->CalcTextSizeA(size, FLT_MAX, 0.0f, b, e).x;
        float x = column == 0 ? r.x : column == 1 ? r.x + (r.w - w) * 0.5f : r.x + r.w - w;
        // The lines are views into a longer text with no terminator of their own, so both ends are
        // passed.
        dl->AddText(font, size, ImVec2(x, y), col, b, e);
        y += lineHeight;
    }
}

// GetColorU32 also multiplies in the current style's alpha, so the layer's context must be current
// here.
ImU32 color(const glm::vec4& c) {
    return ImGui::GetColorU32(ImVec4(c.r, c.g, c.b, c.a));
}

}  // namespace

GuiLayer::GuiLayer(Engine& engine, SDL_Window* window, SDL_Renderer* renderer, const std::string& fontFile)
    : engine_(engine), window_(window) {
    IMGUI_CHECKVERSION();
    // Read before the new context is made, because creating one can change which is current.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the game
    io.LogFilename = nullptr;
    // Keeps ImGui's SDL back end from changing the system mouse cursor.
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    std::error_code ec;
    // The file is checked first because ImGui asserts when it is asked to load a font file it
    // cannot open.
    const bool haveFont = !fontFile.empty() && std::filesystem::is_regular_file(fontFile, ec) &&
                          io.Fonts->AddFontFromFileTTF(fontFile.c_str(), kAtlasSize) != nullptr;
    if (!haveFont) io.Fonts->AddFontDefault();
    ImGui::StyleColorsDark();
    if (window_) ImGui_ImplSDL2_InitForSDLRenderer(window_);
    ImGui_ImplSDLRenderer_Init(renderer);
    ImGui::SetCurrentContext(previous);
}

GuiLayer::~GuiLayer() {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    // Closes a pass that was begun but not ended, before its context goes away.
    if (inPass_) ImGui::EndFrame();
    // Both back ends keep their state in the context, so they shut down before it is destroyed.
    ImGui_ImplSDLRenderer_Shutdown();
    if (window_) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context_);
    // beginPass() may have left this layer's context current; restoring it here would leave a
    // dangling pointer.
    ImGui::SetCurrentContext(previous == context_ ? nullptr : previous);
}

float GuiLayer::screenWidth() const {
    return Screen::of(engine_).width();
}
float GuiLayer::screenHeight() const {
    return Screen::of(engine_).height();
}

// Leaves the layer's context current on return, unlike the drawing calls, which restore the
// previous one.
void GuiLayer::beginPass() {
    ImGui::SetCurrentContext(context_);
    // A pass that was not ended is closed without being rendered, since ImGui needs each frame
    // ended before the next starts.
    if (inPass_) ImGui::EndFrame();
    ImGuiIO& io = ImGui::GetIO();
    ImGui_ImplSDLRenderer_NewFrame();
    if (window_) {
        ImGui_ImplSDL2_NewFrame();
    } else {
        // With no window there is no SDL platform back end to supply these. ImGui wants a time
        // step above zero, so a clock standing still counts as 0.0001 seconds, and the mouse
        // position is ImGui's value for no mouse.
        io.DisplaySize = ImVec2(screenWidth(), screenHeight());
        io.DeltaTime = std::max(1e-4f, engine_.time().unscaledDeltaTime);
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    }
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::Begin("##tl-gui", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoScrollWithMouse);
    // Begin() has already read both values, so they are popped before anything else is drawn.
    ImGui::PopStyleVar(2);
    inPass_ = true;
    buttons_.clear();
    // Numbering restarts with each pass, so the n-th button keeps its ImGui ID from one pass to
    // the next.
    buttonIndex_ = 0;
}

void GuiLayer::endPass() {
    if (!inPass_) return;
    ImGui::SetCurrentContext(context_);
    ImGui::End();
    ImGui::Render();
    inPass_ = false;
    haveFrame_ = true;
    // Copied and not read live, so a query in the middle of the next pass does not see a
    // half-filled list.
    lastButtons_ = buttons_;
}

void GuiLayer::label(const GuiRect& r, std::string_view text, const GuiStyle& style) {
    if (!inPass_ || text.empty()) return;
    ContextScope scope(context_);
    const float size = static_cast<float>(style.fontSize > 0 ? style.fontSize : kDefaultFontSize);
    alignedText(ImGui::GetWindowDrawList(), r, text, size, color(style.color), style.align);
}

bool GuiLayer::button(const GuiRect& r, std::string_view text, const GuiStyle& style) {
    if (!inPass_) return false;
    ContextScope scope(context_);
    // InvisibleButton asserts on a zero size, so each side is at least one pixel.
    const ImVec2 pos(r.x, r.y), size(std::max(1.0f, r.w), std::max(1.0f, r.h));
    ImGui::SetCursorScreenPos(pos);
    // The ID comes from call order, not from the text, so equal captions do not clash. A button
    // added before this one during a press shifts the number, and the press is then matched to
    // another button.
    ImGui::PushID(buttonIndex_++);
    const bool clicked = ImGui::InvisibleButton("##button", size);
    // Both queries refer to the last item submitted, so they must come before any other item.
    const bool held = ImGui::IsItemActive(), hovered = ImGui::IsItemHovered();
    ImGui::PopID();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImVec2 end(pos.x + size.x, pos.y + size.y);
    const glm::vec4 fill = held      ? glm::vec4(0.30f, 0.32f, 0.42f, 0.92f)
                           : hovered ? glm::vec4(0.22f, 0.24f, 0.32f, 0.85f)
                                     : glm::vec4(0.12f, 0.13f, 0.18f, 0.75f);
    // A quarter of the shorter side, at most 12: a button 40 high gets 10, one 60 high gets 12.
    const float rounding = std::min(12.0f, std::min(size.x, size.y) * 0.25f);
    dl->AddRectFilled(pos, end, color(fill), rounding);
    dl->AddRect(pos, end, color(glm::vec4(1.0f, 1.0f, 1.0f, 0.55f)), rounding, 0, 2.0f);
    // Buttons centre their text unless the style asks for another alignment (the default style
    // is the labels' upper left).
    const TextAlign align = style.align == TextAlign::UpperLeft ? TextAlign::MiddleCenter : style.align;
    const float pad = 8.0f;
    // The text keeps 8 pixels clear at the sides and 4 above and below: 200 by 60 leaves 184 by
    // 52.
    const GuiRect inner{r.x + pad, r.y + pad * 0.5f, std::max(0.0f, r.w - 2 * pad),
                        std::max(0.0f, r.h - pad)};
    const float fontSize = static_cast<float>(style.fontSize > 0 ? style.fontSize : kDefaultFontSize);
    alignedText(dl, inner, text, fontSize, color(style.color), align);
    buttons_.push_back(r);
    return clicked;
}

void GuiLayer::render() {
    // Before the first endPass() there is no draw data to hand over.
    if (!haveFrame_) return;
    ContextScope scope(context_);
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

void GuiLayer::processEvent(const SDL_Event& event) {
    // The SDL platform back end is set up only with a window, so without one there is nothing to
    // take the event.
    if (!window_) return;
    ContextScope scope(context_);
    ImGui_ImplSDL2_ProcessEvent(&event);
}

bool GuiLayer::coversPoint(float x, float y) const {
    return std::any_of(lastButtons_.begin(), lastButtons_.end(), [&](const GuiRect& r) {
        // The left and top edges count, the right and bottom do not: x 10 with width 20 covers 10
        // up to but not including 30, so two buttons sharing an edge do not both claim it.
        return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
    });
}

}  // namespace tl::sdl
