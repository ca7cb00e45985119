#pragma once
// Audio clips: sound rendered into memory, shared by the sound table, audio sources and the mixer.
//   kSampleRate              the rate of every clip: 44100 frames per second
//   ClipData                 PCM of one clip: signed 16-bit mono samples, with id and loop flag
//   AudioClip                small value handle to a clip; an empty AudioClip is "none"
//   FieldTraits<AudioClip>   scene data names a clip by id, resolved through the SoundTable
#include <cstddef>
#include <cstdint>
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

/// Handle to rendered PCM; cheap to copy; the samples are shared, never copied.
class AudioClip {
  public:
    /// No clip.
    AudioClip() = default;
    /// A handle to rendered data (null gives an empty handle).
    explicit AudioClip(std::shared_ptr<const ClipData> data) : data_(std::move(data)) {}

    /// True when this is no clip.
    bool empty() const { return !data_; }
    /// True when this is a clip.
    explicit operator bool() const { return data_ != nullptr; }
    /// The id; empty for none.
    const std::string& id() const;
    /// Frames per second (kSampleRate; 0 for none).
    int sampleRate() const { return data_ ? data_->sampleRate : 0; }
    /// Number of frames (= samples, mono); 0 for none.
    std::size_t frames() const { return data_ ? data_->samples.size() : 0; }
    /// Length in seconds; 0 for none.
    double seconds() const { return data_ ? double(data_->samples.size()) / data_->sampleRate : 0.0; }
    /// True when the clip is meant to loop (music).
    bool loops() const { return data_ && data_->loop; }
    /// The samples (empty for none).
    const std::vector<std::int16_t>& samples() const;
    /// The shared data, or null for none.
    const std::shared_ptr<const ClipData>& data() const { return data_; }

    /// Same data (two empty handles are equal).
    friend bool operator==(const AudioClip& a, const AudioClip& b) { return a.data_ == b.data_; }

  private:
    std::shared_ptr<const ClipData> data_;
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
