#pragma once
// Audio output on SDL's audio device (internal; SdlBackend.h declares openSdlMixer).
//   SdlMixer   tl::AudioMixer: one channel of a ChannelMix per voice, summed in the device's
//              callback; clips converted once to the device format (SDL_AudioCVT) and kept as
//              chunks. A voice of a clip not rendered yet
//              waits for it, rendered on the mixer's ClipWorker thread, and starts at the first
//              advance after (the main thread never synthesises music); prepare renders clips
//              ahead there. In the web build (no threads) a clip is rendered where it is played.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/backend/sdl/ChannelMix.h"
#include "platform/backend/sdl/ClipWorker.h"

namespace tl::sdl {

class SdlMixer : public AudioMixer {
  public:
    /// Channels made at the start; more are added (up to kMaxChannels) when all are busy.
    static constexpr int kStartChannels = 32;
    /// Channels at most; a start beyond that plays nothing.
    static constexpr int kMaxChannels = 256;

    /// Opens the audio device (SDL audio subsystem and device); null with `why` set when there
    /// is none.
    static std::unique_ptr<SdlMixer> open(std::string& why);
    /// Opens the audio device only: the caller has started SDL's audio subsystem and stops it
    /// after the mixer is gone. Touches no other SDL state, so it may run on another thread while
    /// the main thread opens the display (opening a sound server can take a while).
    static std::unique_ptr<SdlMixer> openDevice(std::string& why);
    /// Closes the device (its callback has returned for good then) and frees the chunks.
    ~SdlMixer() override;
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    /// Starts a voice on a free channel at `volume` (0..1), looping forever when `loop`.
    VoiceId start(const AudioClip& clip, float volume, bool loop, const std::string& source) override;
    /// Halts the voice's channel.
    void stop(VoiceId id) override;
    /// Pauses or resumes the voice's channel.
    void setPaused(VoiceId id, bool paused) override;
    /// Sets the voice's channel volume (0..1; mute is volume 0).
    void setVolume(VoiceId id, float volume) override;
    /// True while the voice's channel plays it (paused counts as playing), or while it waits
    /// for its clip.
    bool active(VoiceId id) const override;
    /// Starts the voices whose clips have been rendered since they were asked for.
    void advance(float seconds) override;

    /// Renders a clip ahead, off the main thread (nothing in the web build).
    void prepare(const AudioClip& clip) { worker_.prepare(clip); }
    /// Number of voices still playing or waiting for their clip.
    size_t activeCount() const;
    /// Number of voices waiting for their clip.
    size_t waitingCount() const { return waiting_.size(); }
    /// Frames per second of the device.
    int deviceRate() const { return rate_; }
    /// Channels of the device (1 mono, 2 stereo, ...).
    int deviceChannels() const { return channels_; }

  private:
    SdlMixer() = default;
    struct Chunk {
        std::shared_ptr<const ClipData> data;  // keeps the clip's address unique
        std::vector<std::int16_t> samples;     // converted to the device's format; empty: unplayable
    };
    // A voice whose clip is being rendered.
    struct Waiting {
        VoiceId id;
        AudioClip clip;
        float volume;
        bool loop;
        bool paused;
        std::string source;
    };
    const Chunk& chunkFor(const AudioClip& clip);
    int channelOf(VoiceId id) const;
    Waiting* waitingVoice(VoiceId id);
    void begin(VoiceId id, const AudioClip& clip, float volume, bool loop, const std::string& source);

    int rate_ = 0;
    int channels_ = 0;
    bool audioInit_ = false;
    std::uint32_t device_ = 0;                      // SDL_AudioDeviceID; 0: not open
    ChannelMix mix_{kStartChannels, kMaxChannels};  // read by the callback: used under the lock
    std::unordered_map<const ClipData*, Chunk> chunks_;
    std::vector<VoiceId> channelVoice_;  // voice now on each channel (0: none)
    std::unordered_map<VoiceId, int> voiceChannel_;
    std::vector<Waiting> waiting_;
    VoiceId next_ = 1;
    ClipWorker worker_;  // last: its thread ends before the rest goes
};

}  // namespace tl::sdl
