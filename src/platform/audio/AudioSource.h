#pragma once
// Audio output.
//   AudioSource   component: a clip that plays from the start, one-shots on top, stop, pause,
//                 mute, volume (0..1), loop, isPlaying
//   AudioMixer    what a back end implements: voices started, stopped, paused and re-levelled
//   HeadlessMixer the mixer of headless runs: voices end after their clip's length in real time,
//                 and every play, one-shot and stop is recorded for tests
//   AudioSystem   the engine's audio service: the installed mixer, advanced once per frame
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/AudioClip.h"
#include "platform/core/Core.h"

namespace tl {

class AudioSource;

/// Identifies one playing voice of a mixer; 0 is none.
using VoiceId = std::uint64_t;

class AudioMixer {
  public:
    virtual ~AudioMixer() = default;
    /// Starts a voice of `clip` at `volume` (0..1); `loop` repeats it. `source` names the
    /// playing object (for records and messages).
    virtual VoiceId start(const AudioClip& clip, float volume, bool loop, const std::string& source) = 0;
    /// Stops a voice (unknown ids are ignored).
    virtual void stop(VoiceId id) = 0;
    /// Pauses or resumes a voice.
    virtual void setPaused(VoiceId id, bool paused) = 0;
    /// Changes a voice's volume (0..1).
    virtual void setVolume(VoiceId id, float volume) = 0;
    /// True while a voice has not ended (paused voices count as not ended).
    virtual bool active(VoiceId id) const = 0;
    /// Advances voices by `seconds` of real time (headless); back ends with a device ignore it.
    virtual void advance(float seconds) { (void)seconds; }
};

/// One recorded mixer call of a headless run.
struct AudioRecord {
    enum class What { Play, OneShot, Stop } what;
    std::string source;  // path of the source's object
    std::string clip;    // clip id (empty for a stop)
    float volume;
};

class HeadlessMixer : public AudioMixer {
  public:
    VoiceId start(const AudioClip& clip, float volume, bool loop, const std::string& source) override;
    void stop(VoiceId id) override;
    void setPaused(VoiceId id, bool paused) override;
    void setVolume(VoiceId id, float volume) override;
    bool active(VoiceId id) const override;
    void advance(float seconds) override;

    /// Records a call (used by AudioSource, which knows whether a start is a one-shot).
    void record(AudioRecord r) { records_.push_back(std::move(r)); }
    /// Every recorded call, in order.
    const std::vector<AudioRecord>& records() const { return records_; }
    /// Forgets the recorded calls (long runs, so the record does not grow without end).
    void clearRecords() { records_.clear(); }
    /// Volume of a voice (0 when unknown).
    float volume(VoiceId id) const;
    /// Number of voices that have not ended.
    size_t activeCount() const;

  private:
    struct Voice {
        VoiceId id;
        double left;  // seconds left (ignored when looping)
        float volume;
        bool loop;
        bool paused;
    };
    std::vector<Voice> voices_;
    std::vector<AudioRecord> records_;
    VoiceId next_ = 1;
};

/// The engine's audio service; reach it with engine.system<AudioSystem>(Phase::EndOfFrame).
class AudioSystem : public System {
  public:
    AudioSystem();
    /// The mixer in use (a HeadlessMixer until a back end installs its own).
    AudioMixer& mixer() { return *mixer_; }
    /// The headless mixer, or null when a back end installed another.
    HeadlessMixer* headless() { return dynamic_cast<HeadlessMixer*>(mixer_.get()); }
    /// Installs a back end's mixer. What the sources play with their own clip (music that began
    /// before the device was open, say) goes on in the new one, from its start; one-shots end.
    void install(std::unique_ptr<AudioMixer> m);
    /// Advances the mixer and applies volume or mute fields that game code changed directly.
    void run(Engine& e) override;
    /// The system of an engine (created on first use).
    static AudioSystem& of(Engine& e);
    /// Sources register themselves so that direct field changes reach what plays.
    void track(AudioSource& s);

  private:
    std::unique_ptr<AudioMixer> mixer_;
    std::vector<Ref<AudioSource>> sources_;
};

class AudioSource : public Component {
    TL_COMPONENT(AudioSource);

  public:
    AudioClip clip;
    float volume = 1.0f;
    bool mute = false;
    bool loop = false;
    bool playOnAwake = false;

    AudioSource() = default;
    AudioSource(const AudioSource& o);
    ~AudioSource() override;

    /// Plays `clip` from its start (a playing clip restarts); nothing without a clip.
    void play();
    /// Plays `c` once on top of whatever the source plays, at volume × scale.
    void playOneShot(const AudioClip& c, float volumeScale = 1.0f);
    /// Stops the clip and the one-shots.
    void stop();
    /// Pauses the clip (one-shots go on); play() or unPause() resumes.
    void pause();
    void unPause();
    /// True while the clip or a one-shot is sounding (not paused).
    bool isPlaying() const;
    /// Sets the volume (clamped to 0..1) and applies it to what plays.
    void setVolume(float v);
    /// Mutes or unmutes what plays and what will play.
    void setMute(bool m);

    void awake() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    friend class AudioSystem;
    float level(float scale = 1.0f) const { return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f) * scale; }
    void applyVolume();
    AudioMixer* mixer() const;
    VoiceId voice_ = 0;
    bool paused_ = false;
    struct OneShot {
        VoiceId id;
        float scale;
    };
    std::vector<OneShot> oneShots_;
    float appliedVolume_ = -1.0f;
    bool appliedMute_ = false;
};

}  // namespace tl
