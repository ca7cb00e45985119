#pragma once
// Audio output over SDL2_mixer (internal; SdlBackend.h declares openSdlMixer).
//   SdlMixer   tl::AudioMixer: one mixer channel per voice; clips converted once to the device
//              format (SDL_AudioCVT) and kept as chunks
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioSource.h"

struct Mix_Chunk;

namespace tl::sdl {

class SdlMixer : public AudioMixer {
  public:
    /// Channels made at the start; more are added (up to kMaxChannels) when all are busy.
    static constexpr int kStartChannels = 32;
    /// Channels at most; a start beyond that plays nothing.
    static constexpr int kMaxChannels = 256;

    /// Opens the audio device (SDL audio subsystem and SDL2_mixer); null with `why` set when
    /// there is none.
    static std::unique_ptr<SdlMixer> open(std::string& why);
    /// Opens the audio device only: the caller has started SDL's audio subsystem and stops it
    /// after the mixer is gone. Touches no other SDL state, so it may run on another thread while
    /// the main thread opens the display (opening a sound server can take a while).
    static std::unique_ptr<SdlMixer> openDevice(std::string& why);
    /// Halts every voice, frees the chunks and closes the device.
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
    /// True while the voice's channel plays it (paused counts as playing).
    bool active(VoiceId id) const override;

    /// Number of voices still playing.
    size_t activeCount() const;
    /// Frames per second of the device.
    int deviceRate() const { return rate_; }
    /// Channels of the device (1 mono, 2 stereo, ...).
    int deviceChannels() const { return channels_; }

  private:
    SdlMixer() = default;
    struct Chunk {
        std::shared_ptr<const ClipData> data;  // keeps the clip's address unique
        std::vector<unsigned char> bytes;      // converted samples, owned here
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* chunkFor(const AudioClip& clip);
    int channelOf(VoiceId id) const;

    int rate_ = 0;
    int channels_ = 0;
    unsigned short format_ = 0;
    int allocated_ = 0;
    bool audioInit_ = false;
    bool opened_ = false;
    std::unordered_map<const ClipData*, Chunk> chunks_;
    std::vector<VoiceId> channelVoice_;  // voice now on each channel (0: none)
    std::unordered_map<VoiceId, int> voiceChannel_;
    VoiceId next_ = 1;
};

}  // namespace tl::sdl
