#pragma once
// Rendering deferred clips off the main thread (internal to the SDL front end).
//   ClipWorker   one thread that renders the clips it is handed: those a voice waits for first,
//                then the others in the order given. The thread starts with the first clip that
//                needs rendering. The web build has no threads: there it renders nothing ahead
//                (kThreaded is false) and a clip is rendered where it is first played.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/assets/AudioClip.h"

namespace tl::sdl {

class ClipWorker {
  public:
    /// False where there are no threads (the web build): nothing is rendered ahead.
#ifdef __EMSCRIPTEN__
    static constexpr bool kThreaded = false;
#else
    static constexpr bool kThreaded = true;
#endif

    ClipWorker() = default;
    /// Finishes the clip being rendered and drops the rest.
    ~ClipWorker();
    ClipWorker(const ClipWorker&) = delete;
    ClipWorker& operator=(const ClipWorker&) = delete;

    /// Renders `clip` after what was asked before (nothing for a clip that is ready).
    void prepare(const AudioClip& clip);
    /// Renders `clip` before everything only prepared (a voice waits for it).
    void urgent(const AudioClip& clip);
    /// Clips waiting to be rendered (the one under way not counted).
    size_t waiting() const;

  private:
    void add(const AudioClip& clip, bool first);
    void loop();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<AudioClip> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace tl::sdl
