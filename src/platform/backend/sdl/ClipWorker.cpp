#include "platform/backend/sdl/ClipWorker.h"

namespace tl::sdl {

ClipWorker::~ClipWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void ClipWorker::prepare(const AudioClip& clip) {
    add(clip, false);
}

void ClipWorker::urgent(const AudioClip& clip) {
    add(clip, true);
}

size_t ClipWorker::waiting() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void ClipWorker::add(const AudioClip& clip, bool first) {
    if (!kThreaded || !clip || clip.ready()) return;
    {
        std::lock_guard lock(mutex_);
        if (first)
            queue_.push_front(clip);
        else
            queue_.push_back(clip);
        if (!thread_.joinable()) thread_ = std::thread([this] { loop(); });
    }
    wake_.notify_one();
}

// A clip asked for twice, or already rendered by the main thread, costs nothing the second time:
// the rendering happens once, whoever asks.
void ClipWorker::loop() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        AudioClip clip = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        clip.samples();
        lock.lock();
    }
}

}  // namespace tl::sdl
