#pragma once
// Music and sound effects.
//   AudioManager   the persistent owner of sixteen audio sources and three clip lists (tag "Audio"):
//                  music on/off and volume, effects on/off and volume, indexed effects; the copies
//                  that later scenes bring destroy themselves, so music plays on across loads
//   AudioControl   a simpler set of four sources and two clip lists, reached through `instance`
// Volumes are 0..1. A source or clip entry that the scene left out is one log line naming the field,
// and that sound is skipped.
#include <string>
#include <vector>

#include "platform/assets/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"

class AudioManager : public tl::Component {
    TL_COMPONENT(AudioManager);

  public:
    /// Music.
    tl::Ref<tl::AudioSource> bgmSrc;
    /// Button click; also plays one-shots of `clips`.
    tl::Ref<tl::AudioSource> btnClickSrc;
    /// Click of the settings (gear) button.
    tl::Ref<tl::AudioSource> settingClickSrc;
    /// Reveal effect.
    tl::Ref<tl::AudioSource> revealSrc;
    /// Drop effect (an item dropped on its target).
    tl::Ref<tl::AudioSource> dropSrc;
    /// Fire effect.
    tl::Ref<tl::AudioSource> fireSrc;
    /// Activity finished.
    tl::Ref<tl::AudioSource> levelFinishSrc;
    /// Plays an entry of `particleClips` chosen by index.
    tl::Ref<tl::AudioSource> particleSrc1;
    /// Second source for `particleClips`.
    tl::Ref<tl::AudioSource> particleSrc2;
    /// One-shots of `clips`.
    tl::Ref<tl::AudioSource> specialSrc1;
    /// Second source for one-shots of `clips`.
    tl::Ref<tl::AudioSource> specialSrc2;
    /// Swing effect (neither muted by the sound button nor reached by the effects volume).
    tl::Ref<tl::AudioSource> Swing;
    /// Star effect.
    tl::Ref<tl::AudioSource> starSrc;
    /// Burst effect.
    tl::Ref<tl::AudioSource> burstSrc;
    /// Jump effect.
    tl::Ref<tl::AudioSource> jumpSrc;
    /// Slide effect.
    tl::Ref<tl::AudioSource> slideSrc;
    /// Music tracks, by index.
    std::vector<tl::AudioClip> BGMClips;
    /// One-shot effects, by index.
    std::vector<tl::AudioClip> clips;
    /// Particle and activity effects, by index.
    std::vector<tl::AudioClip> particleClips;
    /// Index of the current music track.
    int curBGMId = 0;
    /// Music volume, 0..1.
    float BGMvolume = 1.0f;
    /// Effects volume, 0..1.
    float soundVolume = 1.0f;

    /// Survives scene loads; destroys its own object when another object tagged "Audio" exists.
    void awake() override;
    /// Music and effects start on (mute states are not stored).
    void start() override;

    /// Plays the music from its start.
    void PlayBGM();
    /// Pauses the music.
    void PauseBGM();
    /// When n differs from curBGMId: the music takes BGMClips[n] and plays; curBGMId = n.
    void ChangeBGM(int n);
    /// Sets the music volume to BGMvolume.
    void BGMVolumeControl();
    /// Sets the ten volume-reached effect sources to soundVolume.
    void SoundVolumeControl();
    /// Both of the above.
    void VolumeControl();
    /// n != 0 flips music on/off; the music is muted exactly while off. Returns the new on state.
    bool BGMControl(int n);
    /// n != 0 flips effects on/off over the fourteen mute-reached sources. Returns the new on state.
    bool SoundControl(int n);
    /// Plays the swing source.
    void swingBGM();
    /// btnClickSrc plays clips[n] as a one-shot.
    void PlayBtnClickSnd(int n);
    /// particleSrc1 takes particleClips[n] and plays it.
    void PlayParticle1Snd(int n);
    /// particleSrc2 takes particleClips[n] and plays it.
    void PlayParticle2Snd(int n);

    /// True while the music is on (not muted).
    bool bgmOn() const { return isBGMPlaying; }
    /// True while the effects are on (not muted).
    bool soundOn() const { return isSoundPlaying; }

    /// Plays a source from its start; an unset source is one log line naming `field`.
    void playSource(const tl::Ref<tl::AudioSource>& src, const char* field);
    /// Stops a source; an unset source is one log line naming `field`.
    void stopSource(const tl::Ref<tl::AudioSource>& src, const char* field);
    /// `src` plays `list`[n] once on top of what it plays (checked like playSource and hasEntry).
    void oneShot(const tl::Ref<tl::AudioSource>& src, const char* field,
                 const std::vector<tl::AudioClip>& list, const char* listField, int n);
    /// `src` takes `list`[n] as its clip and plays it from the start.
    void playFromList(const tl::Ref<tl::AudioSource>& src, const char* field,
                      const std::vector<tl::AudioClip>& list, const char* listField, int n);

    /// The fourteen sources the sound button mutes, by field name.
    std::vector<std::pair<const char*, tl::Ref<tl::AudioSource>*>> muteReached();
    /// The ten sources the effects volume reaches, by field name.
    std::vector<std::pair<const char*, tl::Ref<tl::AudioSource>*>> volumeReached();

  private:
    bool isBGMPlaying = false;
    bool isSoundPlaying = false;
};

/// The simpler audio pair's sources, for scenes built with it.
class AudioControl : public tl::Component {
    TL_COMPONENT(AudioControl);

  public:
    /// The current scene's audio control (empty when none).
    static inline tl::Ref<AudioControl> instance;

    /// Music.
    tl::Ref<tl::AudioSource> BGM;
    /// One-shots of SingleClips.
    tl::Ref<tl::AudioSource> PlaySound;
    /// Loops of LoopClips.
    tl::Ref<tl::AudioSource> PlayLoop;
    /// Button click.
    tl::Ref<tl::AudioSource> BtnClick;
    /// One-shot effects, by index.
    std::vector<tl::AudioClip> SingleClips;
    /// Looping effects, by index.
    std::vector<tl::AudioClip> LoopClips;

    /// instance = this.
    void awake() override;
    /// When PlaySound and SingleClips[n] are set, PlaySound plays SingleClips[n] as a one-shot.
    void Play(int n);
    /// When PlayLoop and LoopClips[n] are set, PlayLoop takes LoopClips[n] and plays.
    void PlayLoops(int n);
    /// Plays BtnClick when set.
    void PlayBtnClick();
    /// Stops PlayLoop when set.
    void StopLoop();
    /// Does nothing.
    void StopAllSounds();
    /// Sets the BGM volume to v (0..1).
    void BGVolumeControl(float v);
    /// Sets the PlaySound, PlayLoop and BtnClick volumes to v (0..1).
    void SfxVolumeControl(float v);
};
