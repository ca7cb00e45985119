#pragma once
// Audio clips: sound rendered into memory, shared by the sound table, audio sources and the mixer.
//   kSampleRate              the rate of every clip: 44100 frames per second
//   ClipData                 PCM of one clip: signed 16-bit mono samples, with id and loop flag
//   AudioClip                small value handle to a clip; an empty AudioClip is "none"; a
//                            deferred clip knows its id, length and loop flag at once and makes
//                            its samples on first use (on whichever thread asks first)
//   FieldTraits<AudioClip>   scene data names a clip by id, resolved through the SoundTable
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tl {

/// Frames per second of every clip the game makes.
inline constexpr int kSampleRate = 44100;

/// The samples of one clip: mono, signed 16 bit, native byte order.
struct ClipData {
    std::string id;                     // the sound's id in sounds.json
    int sampleRate = kSampleRate;       // frames per second
    bool loop = false;                  // true for music meant to repeat
    std::vector<std::int16_t> samples;  // one sample per frame
};

namespace detail {
class DeferredClip;
}

/// Handle to PCM, rendered already or on first use; cheap to copy; the samples are shared, never
/// copied. Every accessor but samples() and data() answers without rendering.
class AudioClip {
  public:
    /// No clip.
    AudioClip() = default;
    /// A handle to rendered data (null gives an empty handle).
    explicit AudioClip(std::shared_ptr<const ClipData> data) : data_(std::move(data)) {}
    /// A clip whose samples `render` makes on first use: exactly `frames` samples at `sampleRate`
    /// with this id and loop flag. Copies share the one rendering; it is safe to ask from several
    /// threads at once (one renders, the others wait for it).
    static AudioClip deferred(std::string id, bool loop, std::size_t frames, std::function<ClipData()> render,
                              int sampleRate = kSampleRate);

    /// True when this is no clip.
    bool empty() const { return !data_ && !deferred_; }
    /// True when this is a clip.
    explicit operator bool() const { return !empty(); }
    /// The id; empty for none.
    const std::string& id() const;
    /// Frames per second (kSampleRate; 0 for none).
    int sampleRate() const;
    /// Number of frames (= samples, mono); 0 for none.
    std::size_t frames() const;
    /// Length in seconds; 0 for none.
    double seconds() const;
    /// True when the clip is meant to loop (music).
    bool loops() const;
    /// True when the samples are there without rendering (none and rendered clips).
    bool ready() const;
    /// The samples (empty for none); a deferred clip renders them here the first time.
    const std::vector<std::int16_t>& samples() const;
    /// The shared data, or null for none; a deferred clip renders it here the first time.
    std::shared_ptr<const ClipData> data() const;

    /// The same clip: the same data, or the same deferred rendering (two empty handles are equal).
    friend bool operator==(const AudioClip& a, const AudioClip& b) {
        return a.data_ == b.data_ && a.deferred_ == b.deferred_;
    }

  private:
    std::shared_ptr<const ClipData> data_;            // rendered when made
    std::shared_ptr<detail::DeferredClip> deferred_;  // or rendered on first use
};

// Field support without pulling the reflection header into every user of AudioClip.
struct TypeDesc;
template <class F, class>
struct FieldTraits;

/// AudioClip fields in scene data: an id from sounds.json (Kind::Asset); an empty id sets none.
template <>
struct FieldTraits<AudioClip, void> {
    static TypeDesc make();
};

}  // namespace tl
