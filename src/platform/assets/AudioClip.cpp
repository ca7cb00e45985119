/*
 * Implements the clip handle over two sources: finished data held directly, or a shared deferred
 * object that carries the header and a render function. The accessors look at the finished data
 * first, then at the deferred header, then fall back to the value for no clip, so asking for the
 * id, length, rate or loop flag starts no render. Reading samples goes through the deferred
 * object's get(), which renders once for all copies of the handle.
 */
#include "platform/assets/AudioClip.h"

#include <atomic>
#include <mutex>

#include "platform/assets/SoundTable.h"
#include "platform/core/Assert.h"

namespace tl {

namespace detail {

// The header of a clip known ahead (id, rate, loop flag, length) and its samples once made.
class DeferredClip {
  public:
    DeferredClip(std::string id, bool loop, std::size_t frames, int sampleRate,
                 std::function<ClipData()> render)
        : frames_(frames), render_(std::move(render)) {
        head_.id = std::move(id);
        head_.loop = loop;
        head_.sampleRate = sampleRate;
    }
    const ClipData& head() const { return head_; }
    std::size_t frames() const { return frames_; }
    bool ready() const { return ready_.load(std::memory_order_acquire); }
    // Renders on the first call; later calls, and calls racing with it, get the same data.
    const std::shared_ptr<const ClipData>& get() {
        // Callers that arrive during the render wait here. If render_ throws, the flag stays unset
        // and render_ is still in place, so the next call tries again.
        std::call_once(once_, [this] {
            ClipData made = render_();
            TL_ASSERT(made.samples.size() == frames_, "a deferred clip renders the length it announced");
            // The announced id and loop flag replace whatever the render put there, so the answers
            // do not change once the samples exist.
            made.id = head_.id;
            made.loop = head_.loop;
            data_ = std::make_shared<const ClipData>(std::move(made));
            // Drops what the function captured, such as the sound definition held by SoundTable's
            // lambda.
            render_ = nullptr;
            // Stored last, with release order: a thread that sees true in ready() also sees data_
            // filled in.
            ready_.store(true, std::memory_order_release);
        });
        return data_;
    }

  private:
    ClipData head_;  // no samples
    std::size_t frames_;
    std::function<ClipData()> render_;
    std::once_flag once_;
    std::atomic<bool> ready_{false};
    std::shared_ptr<const ClipData> data_;
};

}  // namespace detail

AudioClip AudioClip::deferred(std::string id, bool loop, std::size_t frames, std::function<ClipData()> render,
                              int sampleRate) {
    AudioClip clip;
    clip.deferred_ =
        std::make_shared<detail::DeferredClip>(std::move(id), loop, frames, sampleRate, std::move(render));
    return clip;
}

const std::string& AudioClip::id() const {
    static const std::string none;
    return data_ ? data_->id : deferred_ ? deferred_->head().id : none;
}

int AudioClip::sampleRate() const {
    return data_ ? data_->sampleRate : deferred_ ? deferred_->head().sampleRate : 0;
}

std::size_t AudioClip::frames() const {
    return data_ ? data_->samples.size() : deferred_ ? deferred_->frames() : 0;
}

double AudioClip::seconds() const {
    // The rate is 0 for an empty handle, hence the guard; 22050 frames at 44100 give 0.5.
    const int rate = sampleRate();
    return rate > 0 ? static_cast<double>(frames()) / rate : 0.0;
}

bool AudioClip::loops() const {
    return data_ ? data_->loop : deferred_ && deferred_->head().loop;
}

bool AudioClip::ready() const {
    return !deferred_ || deferred_->ready();
}

const std::vector<std::int16_t>& AudioClip::samples() const {
    static const std::vector<std::int16_t> none;
    if (data_) return data_->samples;
    return deferred_ ? deferred_->get()->samples : none;
}

std::shared_ptr<const ClipData> AudioClip::data() const {
    if (data_) return data_;
    return deferred_ ? deferred_->get() : nullptr;
}

TypeDesc FieldTraits<AudioClip, void>::make() {
    return assetFieldDesc<SoundTable>();
}

}  // namespace tl
