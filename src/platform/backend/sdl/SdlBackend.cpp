#include "platform/backend/sdl/SdlBackend.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <future>
#include <thread>
#include <vector>

#include "platform/assets/SoundTable.h"
#include "platform/backend/sdl/AdvertOverlay.h"
#include "platform/backend/sdl/Fonts.h"
#include "platform/backend/sdl/GuiLayer.h"
#include "platform/backend/sdl/Painter.h"
#include "platform/backend/sdl/PngFile.h"
#include "platform/backend/sdl/SdlMixer.h"
#include "platform/backend/sdl/SpriteCache.h"
#include "platform/backend/sdl/Web.h"
#include "platform/core/Core.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Registration.h"

namespace tl {
namespace sdl {
namespace {

// Overlays draw through the renderer and the text textures of the sprite cache.
class SdlOverlayPainter : public OverlayPainter {
  public:
    SdlOverlayPainter(Engine& engine, SDL_Renderer* renderer, SpriteCache& cache)
        : engine_(engine), renderer_(renderer), cache_(cache) {}
    float width() const override { return Screen::of(engine_).width(); }
    float height() const override { return Screen::of(engine_).height(); }
    void fill(const GuiRect& r, const glm::vec4& c) override {
        const glm::u8vec4 b =
            glm::u8vec4(glm::round(glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f)) * 255.0f));
        SDL_SetRenderDrawBlendMode(renderer_, b.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, b.r, b.g, b.b, b.a);
        const SDL_FRect rect{r.x, r.y, r.w, r.h};
        SDL_RenderFillRectF(renderer_, &rect);
    }
    void text(const GuiRect& r, std::string_view text, int px, const glm::vec4& c, TextAlign align) override {
        const Texture* t = cache_.text(text, px, static_cast<int>(r.w), align);
        if (!t) return;
        const int column = static_cast<int>(align) % 3, row = static_cast<int>(align) / 3;
        const float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
        const float x = column == 0 ? r.x : column == 1 ? r.x + (r.w - w) * 0.5f : r.x + r.w - w;
        const float y = row == 0 ? r.y : row == 1 ? r.y + (r.h - h) * 0.5f : r.y + r.h - h;
        const glm::u8vec4 b =
            glm::u8vec4(glm::round(glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f)) * 255.0f));
        SDL_SetTextureBlendMode(t->texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(t->texture, b.r, b.g, b.b);
        SDL_SetTextureAlphaMod(t->texture, b.a);
        const SDL_FRect dst{x, y, w, h};
        SDL_RenderCopyF(renderer_, t->texture, nullptr, &dst);
    }

  private:
    Engine& engine_;
    SDL_Renderer* renderer_;
    SpriteCache& cache_;
};

// Everything one renderer needs to show an engine: fonts, textures, the painter, the Gui and
// the overlays. While it lives, its GuiLayer is the engine's Gui.
class Frontend {
  public:
    /// `fonts` may have been opened ahead (null: opened here).
    Frontend(Engine& engine, SDL_Window* window, SDL_Renderer* renderer,
             std::unique_ptr<Fonts> fonts = nullptr)
        : engine_(engine),
          fonts_(fonts ? std::move(fonts) : std::make_unique<Fonts>()),
          cache_(renderer, *fonts_),
          painter_(renderer, cache_),
          overlayPainter_(engine, renderer, cache_) {
        for (const std::string& note : fonts_->takeNotes()) log(note);
        installUi(engine);
        auto gui = std::make_unique<GuiLayer>(engine, window, renderer, fonts_->textFile());
        gui_ = gui.get();
        GuiSystem::of(engine).setGui(std::move(gui));
        // The advertising SDK's test adverts (banner, interstitial, video) over everything.
        addOverlay(std::make_unique<AdvertOverlay>(engine));
    }
    ~Frontend() {
        // The layer uses the renderer: it goes before the textures and the renderer do.
        overlays_.clear();
        GuiSystem::of(engine_).setGui(std::make_unique<HeadlessGui>(engine_));
    }
    Frontend(const Frontend&) = delete;
    Frontend& operator=(const Frontend&) = delete;

    /// Paints the draw list, then the Gui over it, then the overlays.
    void paint() {
        painter_.paint(engine_);
        gui_->render();
        for (auto& o : overlays_) guarded("Overlay", "paint", [&] { o->paint(overlayPainter_); });
    }
    /// Adds an overlay over the earlier ones.
    void addOverlay(std::unique_ptr<Overlay> o) { overlays_.push_back(std::move(o)); }
    /// Offers a press to the overlays, top-most first; true when one took it.
    bool overlayPress(glm::vec2 p) {
        for (auto it = overlays_.rbegin(); it != overlays_.rend(); ++it) {
            bool taken = false;
            guarded("Overlay", "press", [&] { taken = (*it)->press(p); });
            if (taken) return true;
        }
        return false;
    }
    /// True while an overlay covers the game.
    bool overlayBlocksGame() const {
        return std::any_of(overlays_.begin(), overlays_.end(), [](const auto& o) { return o->blocksGame(); });
    }
    GuiLayer& gui() { return *gui_; }
    SpriteCache& cache() { return cache_; }

  private:
    Engine& engine_;
    std::unique_ptr<Fonts> fonts_;
    SpriteCache cache_;
    Painter painter_;
    SdlOverlayPainter overlayPainter_;
    std::vector<std::unique_ptr<Overlay>> overlays_;
    GuiLayer* gui_ = nullptr;  // owned by the engine's GuiSystem
};

#ifndef __EMSCRIPTEN__
// The sprites of the items of a draw list (the desktop draws the first frame's ahead).
std::vector<Sprite> spritesOf(const DrawList& list) {
    std::vector<Sprite> out;
    for (const DrawItem& it : list.items())
        if (it.hasSprite()) out.push_back(*it.sprite);
    return out;
}
#endif

double millisecondsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

// Mouse and first touch as the one pointer; Escape and the Android back key as Key::Back; F11
// full screen; closing the window quits.
class Input {
  public:
    Input(Engine& engine, SDL_Window* window, Frontend& front)
        : engine_(engine), window_(window), front_(front), gui_(front.gui()) {}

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
                    fingerDown_ = false;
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
                if (ev.motion.which != SDL_TOUCH_MOUSEID && !fingerDown_)
                    move(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT &&
                    !fingerDown_)
                    up(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
                break;
            case SDL_FINGERDOWN:
                if (!fingerDown_ && !pressed_ && !guiHeld_) {
                    fingerDown_ = true;
                    finger_ = ev.tfinger.fingerId;
                    glm::vec2 p = fingerPoint(ev);
                    down(p.x, p.y);
                }
                break;
            case SDL_FINGERMOTION:
                if (fingerDown_ && finger_ == ev.tfinger.fingerId) {
                    glm::vec2 p = fingerPoint(ev);
                    move(p.x, p.y);
                }
                break;
            case SDL_FINGERUP:
                if (fingerDown_ && finger_ == ev.tfinger.fingerId) {
                    glm::vec2 p = fingerPoint(ev);
                    up(p.x, p.y);
                    fingerDown_ = false;
                }
                break;
            default:
                break;
        }
    }

    /// Before each frame: a cover that came up takes the pointer from the game (a drag under way
    /// is cancelled, not dropped where the cover was tapped).
    void beforeFrame() {
        if (pressed_ && front_.overlayBlocksGame()) {
            EventSystem::of(engine_).pointerCancel();
            pressed_ = false;
            guiHeld_ = true;  // its release is nobody's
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
        // Overlays (adverts) come first; a press on a Gui button is the Gui's (ImGui has the
        // event). The game sees neither.
        if (front_.overlayPress({x, y}) || gui_.coversPoint(x, y)) {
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
    Frontend& front_;
    GuiLayer& gui_;
    bool pressed_ = false;
    bool guiHeld_ = false;
    bool fingerDown_ = false;  // the pointer is a finger, not the mouse
    SDL_FingerID finger_ = 0;
};

// The frames of one window: events, the engine's frame, painting and presenting. The desktop
// runs it in a loop of its own; the web build hands each frame to the browser.
class WindowLoop {
  public:
    /// The first engine frame has run already (before the window existed); the first step only
    /// paints it. `fonts` may have been opened ahead (null: opened here).
    WindowLoop(Engine& engine, const RunOptions& options, SDL_Window* window, SDL_Renderer* renderer,
               bool vsync, std::unique_ptr<Fonts> fonts)
        : engine_(engine),
          options_(options),
          renderer_(renderer),
          vsync_(vsync),
          front_(engine, window, renderer, std::move(fonts)),
          input_(engine, window, front_) {
        input_.resized();
    }

    Frontend& front() { return front_; }
    /// True while the loop should go on: the game has not quit and the frames asked for are
    /// not done.
    bool running() const {
        return !engine_.quitRequested() && !(options_.frames >= 0 && done_ >= options_.frames);
    }
    /// True once the first frame is on screen.
    bool presented() const { return done_ > 0; }
    /// At least this many milliseconds a frame where the loop waits itself: vertical sync does
    /// not wait under a virtual X server, and without it about 60 frames a second, never a spin.
    double leastMilliseconds() const { return vsync_ ? 8.0 : 16.0; }

    /// One frame: events, the engine's frame on the real clock (a frame's time at most 0.1 s),
    /// painting, presenting. The first step paints the frame that ran before the window.
    void step() {
        if (done_ > 0) {
            SDL_Event ev;
            while (SDL_PollEvent(&ev)) input_.handle(ev);
            input_.beforeFrame();
            const auto now = std::chrono::steady_clock::now();
            // A stall (dragging the window, a breakpoint, a hidden browser tab) is not game time.
            const float dt = std::clamp(std::chrono::duration<float>(now - last_).count(), 0.0f, 0.1f);
            last_ = now;
            engine_.frame(dt);
        }
        front_.paint();
        SDL_RenderPresent(renderer_);
        if (done_++ == 0) {
            last_ = std::chrono::steady_clock::now();
            if (options_.started != std::chrono::steady_clock::time_point{})
                log("sdl: first frame on screen " +
                    std::to_string(std::lround(millisecondsSince(options_.started))) + " ms after start");
        }
    }

  private:
    Engine& engine_;
    RunOptions options_;
    SDL_Renderer* renderer_;
    bool vsync_;
    Frontend front_;
    Input input_;
    std::chrono::steady_clock::time_point last_;
    int done_ = 0;  // frames presented
};

// The window and its renderer: resizable, letter-boxed by the painter; an accelerated renderer
// with vertical sync when there is one, else the software renderer. Null renderer with the
// message printed when none can be made (the window is then closed again).
struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool vsync = false;

    static Window open(int w, int h) {
        Window out;
        out.window = SDL_CreateWindow("Teddy Lane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
        if (out.window) {
            out.renderer =
                SDL_CreateRenderer(out.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            if (!out.renderer) out.renderer = SDL_CreateRenderer(out.window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!out.renderer) {
            std::fprintf(
                stderr,
                "teddylane: cannot open a window to draw in (%s); run with --headless to play without one\n",
                SDL_GetError());
            if (out.window) SDL_DestroyWindow(out.window);
            out.window = nullptr;
            return out;
        }
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(out.renderer, &info);
        out.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        log(std::string("sdl: window ") + std::to_string(w) + "x" + std::to_string(h) + ", renderer " +
            info.name + (out.vsync ? " (vsync)" : ""));
        return out;
    }
    void close() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        renderer = nullptr;
        window = nullptr;
    }
};

// Once the audio device is open (or failed), installs the mixer, which renders every clip of
// the sound table ahead on its own thread (what already plays first), or says once that the
// game runs silent.
void installMixer(Engine& engine, std::unique_ptr<SdlMixer> mixer, std::string& audioProblem) {
    if (mixer) {
        SdlMixer& m = *mixer;
        AudioSystem::of(engine).install(std::move(mixer));
        SoundTable& table = engine.system<SoundTable>();
        for (const std::string& id : table.ids()) m.prepare(table.find(id));
        return;
    }
    if (!audioProblem.empty()) {
        log("audio: no sound device (" + audioProblem + "); the game runs silent");
        audioProblem.clear();
    }
}

#ifndef __EMSCRIPTEN__
// Sources may still hold voices: they talk to a silent mixer from here on. Then SDL's audio
// goes, and SDL itself once nothing uses it (it keeps a D-Bus connection, among others). (The
// web build never ends its run: the page keeps it.)
void closeAudio(Engine& engine) {
    AudioSystem::of(engine).install(std::make_unique<HeadlessMixer>());
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}
#endif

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

#ifndef __EMSCRIPTEN__
    static int runWindow(Engine& engine, const RunOptions& o) {
#ifdef __GLIBC__
        // Sprite pictures are large and short-lived (drawn, uploaded, dropped). Without a fixed
        // threshold glibc raises it past them after the first is freed and then keeps their
        // memory in the heap for good; mapped, they go back to the system at once.
        mallopt(M_MMAP_THRESHOLD, 512 * 1024);
#endif
        setHints();

        // Start-up is mostly waiting for the display, the renderer and the sound server, and
        // drawing the first frame's sprites. So the first frame runs before the window is there,
        // its sprites are drawn into pictures on one thread and SDL's audio and its device are
        // opened on another while this one opens the window; the first presented frame then
        // only uploads.
        Screen::of(engine).setWindowSize(static_cast<float>(o.width), static_cast<float>(o.height));
        engine.frame(engine.fixedStep());
        std::unique_ptr<Fonts> fonts;
        std::vector<PreparedPicture> pictures;
        std::thread drawAhead([&fonts, &pictures, wanted = spritesOf(DrawList::of(engine))] {
            fonts = std::make_unique<Fonts>();
            pictures = preparePictures(wanted, *fonts);
        });
        std::string audioProblem;
        std::future<std::unique_ptr<SdlMixer>> mixer;

        const int code = openAndRun(engine, o, drawAhead, fonts, pictures, mixer, audioProblem);

        if (drawAhead.joinable()) drawAhead.join();
        if (mixer.valid()) mixer.get();  // a device opened after the window failed closes here
        closeAudio(engine);
        return code;
    }

    static int openAndRun(Engine& engine, const RunOptions& o, std::thread& drawAhead,
                          std::unique_ptr<Fonts>& fonts, std::vector<PreparedPicture>& pictures,
                          std::future<std::unique_ptr<SdlMixer>>& mixer, std::string& audioProblem) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            std::fprintf(stderr, "teddylane: no display (%s); run with --headless to play without a window\n",
                         SDL_GetError());
            return 1;
        }
        // SDL is set up now, so its audio may start on another thread while this one opens the
        // window: the mixer owns the audio subsystem and ends it when it goes.
        mixer = std::async(std::launch::async, [&audioProblem] { return SdlMixer::open(audioProblem); });
        // The reference size, made smaller to fit the screen when it does not.
        int w = o.width, h = o.height;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            double fit = std::min({1.0, 0.9 * usable.w / w, 0.9 * usable.h / h});
            w = std::max(320, static_cast<int>(w * fit));
            h = std::max(180, static_cast<int>(h * fit));
        }
        Window win = Window::open(w, h);
        if (!win.renderer) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            return 1;
        }

        drawAhead.join();
        {
            WindowLoop loop(engine, o, win.window, win.renderer, win.vsync, std::move(fonts));
            loop.front().cache().adopt(std::move(pictures));
            // The first frame ran without the window: its Gui pass and draw list again, now for it.
            engine.drawOnly();
            while (loop.running()) {
                const auto frameStart = std::chrono::steady_clock::now();
                loop.step();
                if (mixer.valid() && mixer.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
                    installMixer(engine, mixer.get(), audioProblem);
                else if (!mixer.valid())
                    installMixer(engine, nullptr, audioProblem);
                if (!loop.running()) break;
                const double spent = millisecondsSince(frameStart);
                if (spent < loop.leastMilliseconds())
                    SDL_Delay(static_cast<Uint32>(loop.leastMilliseconds() - spent));
            }
        }
        win.close();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return 0;
    }
#else
    // The browser owns the loop: each animation frame is one step (emscripten_set_main_loop),
    // and this call never returns once the loop is set; everything the loop uses lives in
    // web_, which the back end (owned by main) keeps. There are no threads: the fonts, the
    // first frame's sprites and the audio device are opened on the main thread, the audio
    // after the first frame is on screen so the page shows the game as soon as it can.
    struct WebRun {
        WebRun(Engine& e, Window w, const RunOptions& o)
            : engine(e), window(w), loop(e, o, w.window, w.renderer, w.vsync, nullptr) {}
        Engine& engine;
        Window window;
        WindowLoop loop;
        bool audioSubsystem = false;
        bool audioTried = false;
        std::uint64_t prefsWrites = 0;  // saves already handed on; every save since start-up counts
    };

    int runWindow(Engine& engine, const RunOptions& o) {
        setHints();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            std::fprintf(stderr, "teddylane: no canvas to draw in (%s)\n", SDL_GetError());
            return 1;
        }
        // The page sizes the canvas; the window takes its size and follows it (resizable).
        const glm::ivec2 size = web::canvasSize();
        const int w = size.x > 0 ? size.x : o.width, h = size.y > 0 ? size.y : o.height;
        Window win = Window::open(w, h);
        if (!win.renderer) return 1;
        Screen::of(engine).setWindowSize(static_cast<float>(w), static_cast<float>(h));
        web_ = std::make_unique<WebRun>(engine, win, o);
        engine.frame(engine.fixedStep());
        emscripten_set_main_loop_arg(&SdlBackend::webFrame, web_.get(), 0, 1);
        return 0;  // not reached: the browser runs the frames from here on
    }

    static void webFrame(void* arg) {
        WebRun& run = *static_cast<WebRun*>(arg);
        const bool first = !run.loop.presented();
        run.loop.step();
        if (first) web::firstFramePresented();
        if (!run.audioTried) {
            run.audioTried = true;
            run.audioSubsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
            std::string audioProblem = run.audioSubsystem ? std::string() : std::string(SDL_GetError());
            std::unique_ptr<SdlMixer> mixer;
            if (run.audioSubsystem) mixer = SdlMixer::openDevice(audioProblem);
            installMixer(run.engine, std::move(mixer), audioProblem);
        }
        // Each save of the preference store goes on to the browser's storage.
        const std::uint64_t writes = Prefs::of(run.engine).writeCount();
        if (writes != run.prefsWrites) {
            run.prefsWrites = writes;
            web::persistData();
        }
        if (!run.loop.running()) {
            emscripten_cancel_main_loop();
            Prefs::of(run.engine).flush();
            web::persistData();
            log("sdl: the game has ended");
            web::gameEnded();
        }
    }

    std::unique_ptr<WebRun> web_;
#endif

    static void setHints() {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");        // a mouse is not a finger
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");  // the back key reaches the game
    }
};

}  // namespace
}  // namespace sdl

std::unique_ptr<Backend> makeSdlBackend() {
    return std::make_unique<sdl::SdlBackend>();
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

void OffscreenView::addOverlay(std::unique_ptr<Overlay> overlay) {
    if (ok()) impl_->front->addOverlay(std::move(overlay));
}

void OffscreenView::frame() {
    impl_->engine.frame(impl_->engine.fixedStep());
    paint();
}

bool OffscreenView::savePng(const std::string& file) const {
    if (!ok()) return false;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(impl_->surface, SDL_PIXELFORMAT_RGB24, 0);
    std::string why = rgb ? std::string() : std::string(SDL_GetError());
    const bool saved = rgb && sdl::writePng(file, rgb->w, rgb->h, 3,
                                            static_cast<const std::uint8_t*>(rgb->pixels), rgb->pitch, why);
    if (!saved) log("sdl: cannot write " + file + " (" + why + ")");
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
