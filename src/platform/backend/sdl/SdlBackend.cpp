#include "platform/backend/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/audio/SoundTable.h"
#include "platform/backend/sdl/Fonts.h"
#include "platform/backend/sdl/GuiLayer.h"
#include "platform/backend/sdl/Painter.h"
#include "platform/backend/sdl/SdlMixer.h"
#include "platform/backend/sdl/SpriteCache.h"
#include "platform/core/Core.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Registration.h"

namespace tl {
namespace sdl {
namespace {

// Everything one renderer needs to show an engine: fonts, textures, the painter, the Gui and
// the particle layer. While it lives, its GuiLayer is the engine's Gui.
class Frontend {
  public:
    Frontend(Engine& engine, SDL_Window* window, SDL_Renderer* renderer)
        : engine_(engine), cache_(renderer, fonts_), painter_(renderer, cache_), particles_(engine) {
        installUi(engine);
        auto gui = std::make_unique<GuiLayer>(engine, window, renderer, fonts_.textFile());
        gui_ = gui.get();
        GuiSystem::of(engine).setGui(std::move(gui));
    }
    ~Frontend() {
        // The layer uses the renderer: it goes before the textures and the renderer do.
        GuiSystem::of(engine_).setGui(std::make_unique<HeadlessGui>(engine_));
    }
    Frontend(const Frontend&) = delete;
    Frontend& operator=(const Frontend&) = delete;

    /// Paints the draw list, then the Gui over it.
    void paint() {
        painter_.paint(engine_);
        gui_->render();
    }
    GuiLayer& gui() { return *gui_; }
    SpriteCache& cache() { return cache_; }

  private:
    Engine& engine_;
    Fonts fonts_;
    SpriteCache cache_;
    Painter painter_;
    ParticleLayer particles_;
    GuiLayer* gui_ = nullptr;  // owned by the engine's GuiSystem
};

double millisecondsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

// Mouse and first touch as the one pointer; Escape and the Android back key as Key::Back; F11
// full screen; closing the window quits.
class Input {
  public:
    Input(Engine& engine, SDL_Window* window, GuiLayer& gui) : engine_(engine), window_(window), gui_(gui) {}

    void handle(const SDL_Event& ev) {
        gui_.processEvent(ev);
        EventSystem& es = EventSystem::of(engine_);
        switch (ev.type) {
            case SDL_QUIT:
                engine_.requestQuit();
                break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resized();
                if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST && pressed_) {
                    es.pointerCancel();
                    pressed_ = false;
                    finger_.reset();
                }
                break;
            case SDL_KEYDOWN:
                if (ev.key.repeat) break;
                if (ev.key.keysym.sym == SDLK_F11) toggleFullScreen();
                if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK)
                    es.keyDown(Key::Back);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
                    down(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (ev.motion.which != SDL_TOUCH_MOUSEID && !finger_)
                    move(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT && !finger_)
                    up(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
                break;
            case SDL_FINGERDOWN:
                if (!finger_ && !pressed_ && !guiHeld_) {
                    finger_ = ev.tfinger.fingerId;
                    glm::vec2 p = fingerPoint(ev);
                    down(p.x, p.y);
                }
                break;
            case SDL_FINGERMOTION:
                if (finger_ && *finger_ == ev.tfinger.fingerId) {
                    glm::vec2 p = fingerPoint(ev);
                    move(p.x, p.y);
                }
                break;
            case SDL_FINGERUP:
                if (finger_ && *finger_ == ev.tfinger.fingerId) {
                    glm::vec2 p = fingerPoint(ev);
                    up(p.x, p.y);
                    finger_.reset();
                }
                break;
            default:
                break;
        }
    }

    void resized() {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        Screen::of(engine_).setWindowSize(static_cast<float>(w), static_cast<float>(h));
    }

  private:
    void down(float x, float y) {
        if (pressed_ || guiHeld_) return;
        // A press on a Gui button is the Gui's (ImGui has the event); the game does not see it.
        if (gui_.coversPoint(x, y)) {
            guiHeld_ = true;
            return;
        }
        EventSystem::of(engine_).pointerDown({x, y});
        pressed_ = true;
    }
    void move(float x, float y) {
        if (pressed_) EventSystem::of(engine_).pointerMove({x, y});
    }
    void up(float x, float y) {
        if (guiHeld_) {
            guiHeld_ = false;
            return;
        }
        if (!pressed_) return;
        EventSystem::of(engine_).pointerUp({x, y});
        pressed_ = false;
    }
    glm::vec2 fingerPoint(const SDL_Event& ev) const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        return {ev.tfinger.x * static_cast<float>(w), ev.tfinger.y * static_cast<float>(h)};
    }
    void toggleFullScreen() {
        const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        resized();
    }

    Engine& engine_;
    SDL_Window* window_;
    GuiLayer& gui_;
    bool pressed_ = false;
    bool guiHeld_ = false;
    std::optional<SDL_FingerID> finger_;
};

class SdlBackend : public Backend {
  public:
    const char* name() const override { return "sdl"; }

    int run(Engine& engine, const RunOptions& options) override {
        return options.screenshot.empty() ? runWindow(engine, options) : runOffscreen(engine, options);
    }

  private:
    static int runOffscreen(Engine& engine, const RunOptions& o) {
        OffscreenView view(engine, o.width, o.height);
        if (!view.ok()) {
            std::fprintf(stderr, "teddylane: cannot draw off-screen: %s\n", view.error().c_str());
            return 1;
        }
        // Off-screen runs keep the fixed step, so a screenshot after N frames is the same every time.
        const int frames = o.frames < 0 ? 1 : o.frames;
        for (int i = 0; i < frames && !engine.quitRequested(); ++i) engine.frame(engine.fixedStep());
        if (frames == 0) engine.drawOnly();
        view.paint();
        if (!view.savePng(o.screenshot)) return 1;
        log("sdl: wrote " + o.screenshot + " (" + std::to_string(view.width()) + "x" +
            std::to_string(view.height()) + ") after " + std::to_string(frames) + " frames");
        return 0;
    }

    static int runWindow(Engine& engine, const RunOptions& o) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");        // a mouse is not a finger
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");  // the back key reaches the game
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            std::fprintf(stderr, "teddylane: no display (%s); run with --headless to play without a window\n",
                         SDL_GetError());
            return 1;
        }
        // The reference size, made smaller to fit the screen when it does not.
        int w = o.width, h = o.height;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            double fit = std::min({1.0, 0.9 * usable.w / w, 0.9 * usable.h / h});
            w = std::max(320, static_cast<int>(w * fit));
            h = std::max(180, static_cast<int>(h * fit));
        }
        SDL_Window* window = SDL_CreateWindow("Teddy Lane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                              h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
        if (!window) {
            std::fprintf(stderr,
                         "teddylane: cannot open a window (%s); run with --headless to play without one\n",
                         SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            return 1;
        }
        SDL_Renderer* renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer) {
            std::fprintf(stderr, "teddylane: cannot draw into the window (%s)\n", SDL_GetError());
            SDL_DestroyWindow(window);
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            return 1;
        }
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer, &info);
        const bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        log(std::string("sdl: window ") + std::to_string(w) + "x" + std::to_string(h) + ", renderer " +
            info.name + (vsync ? " (vsync)" : ""));

        std::string why;
        if (auto mixer = SdlMixer::open(why)) {
            AudioSystem::of(engine).install(std::move(mixer));
            engine.system<SoundTable>().renderAll();
        } else {
            log("audio: no sound device (" + why + "); the game runs silent");
        }

        {
            Frontend front(engine, window, renderer);
            Input input(engine, window, front.gui());
            input.resized();
            auto last = std::chrono::steady_clock::now();
            bool first = true;
            for (int done = 0; !engine.quitRequested() && (o.frames < 0 || done < o.frames); ++done) {
                SDL_Event ev;
                while (SDL_PollEvent(&ev)) input.handle(ev);
                const auto now = std::chrono::steady_clock::now();
                // A stall (dragging the window, a breakpoint) is not game time.
                const float dt = std::clamp(std::chrono::duration<float>(now - last).count(), 0.0f, 0.1f);
                last = now;
                engine.frame(dt);
                front.paint();
                SDL_RenderPresent(renderer);
                if (first) {
                    first = false;
                    if (o.started != std::chrono::steady_clock::time_point{})
                        log("sdl: first frame on screen " +
                            std::to_string(std::lround(millisecondsSince(o.started))) + " ms after start");
                }
                if (!vsync) {
                    // No vertical sync: keep to about 60 frames a second rather than spin.
                    const double spent = millisecondsSince(now);
                    if (spent < 16.0) SDL_Delay(static_cast<Uint32>(16.0 - spent));
                }
            }
        }
        // Sources may still hold voices: they talk to a silent mixer from here on.
        AudioSystem::of(engine).install(std::make_unique<HeadlessMixer>());
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return 0;
    }
};

}  // namespace
}  // namespace sdl

std::unique_ptr<Backend> makeSdlBackend() {
    return std::make_unique<sdl::SdlBackend>();
}

std::string sdlDisplayProblem() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return {};
}

std::unique_ptr<AudioMixer> openSdlMixer(std::string& why) {
    return sdl::SdlMixer::open(why);
}

// ---------------------------------------------------------------- off-screen view

struct OffscreenView::Impl {
    Engine& engine;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<sdl::Frontend> front;
    std::string error;

    Impl(Engine& e, int w, int h) : engine(e) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
        if (!surface || !renderer) {
            error = SDL_GetError();
            return;
        }
        Screen::of(e).setWindowSize(static_cast<float>(w), static_cast<float>(h));
        front = std::make_unique<sdl::Frontend>(e, nullptr, renderer);
    }
    ~Impl() {
        front.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

OffscreenView::OffscreenView(Engine& engine, int width, int height)
    : impl_(std::make_unique<Impl>(engine, std::max(1, width), std::max(1, height))) {}
OffscreenView::~OffscreenView() = default;

bool OffscreenView::ok() const {
    return impl_->front != nullptr;
}
const std::string& OffscreenView::error() const {
    return impl_->error;
}
int OffscreenView::width() const {
    return impl_->surface ? impl_->surface->w : 0;
}
int OffscreenView::height() const {
    return impl_->surface ? impl_->surface->h : 0;
}
size_t OffscreenView::spriteTextures() const {
    return impl_->front ? impl_->front->cache().spriteCount() : 0;
}

void OffscreenView::paint() {
    if (!ok()) return;
    impl_->front->paint();
    SDL_RenderFlush(impl_->renderer);
}

void OffscreenView::frame() {
    impl_->engine.frame(impl_->engine.fixedStep());
    paint();
}

bool OffscreenView::savePng(const std::string& file) const {
    if (!ok()) return false;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(impl_->surface, SDL_PIXELFORMAT_RGB24, 0);
    const bool saved = rgb && IMG_SavePNG(rgb, file.c_str()) == 0;
    if (!saved) log("sdl: cannot write " + file + " (" + IMG_GetError() + ")");
    if (rgb) SDL_FreeSurface(rgb);
    return saved;
}

glm::u8vec4 OffscreenView::pixel(int x, int y) const {
    SDL_Surface* s = impl_->surface;
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return glm::u8vec4(0);
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
    Uint32 v;
    std::memcpy(&v, row + static_cast<size_t>(x) * 4, 4);
    Uint8 r, g, b, a;
    SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
    return {r, g, b, 255};
}

}  // namespace tl
