#pragma once
// The settings panel of a scene and the one short operation per sound effect that activities call.
//   SettingsManager  one per scene (on the object "SettingPanel"), reached as SettingsManager::Instance:
//                    the gear that opens and closes the buttons panel, music and sound on/off, two
//                    volume sliders and two stored toggles, home / menu / restart, and the sound
//                    operations, which go to the persistent AudioManager found 0.3 s after scene start
//                    and do nothing while there is none
//   SettingPanel     the simpler pair's two sliders over AudioControl, with keys of their own
// Stored keys: "BGMVolume", "SoundVolume", "Vibrate", "MiniTutor", "MUSICVOL", "SFXVOL" (GameState.h).
#include <string>
#include <vector>

#include "platform/assets/Sprite.h"
#include "platform/core/Core.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/ui/Controls.h"
#include "shell/Audio.h"

class SettingsManager : public tl::Component {
    TL_COMPONENT(SettingsManager);

  public:
    /// The current scene's settings manager (empty when the scene has none).
    static inline tl::Ref<SettingsManager> Instance;

    /// Not used by the logic.
    tl::Ref<tl::SceneObject> popup;
    /// Music volume slider (optional).
    tl::Ref<tl::Slider> BGMSlider;
    /// Effects volume slider (optional).
    tl::Ref<tl::Slider> soundSlider;
    /// Stored "Vibrate" setting (optional).
    tl::Ref<tl::Toggle> VibrateToggle;
    /// Stored "MiniTutor" setting (optional).
    tl::Ref<tl::Toggle> TutorialToggle;
    /// The gear button: opens and closes the buttons panel, spins while the panel animates.
    tl::Ref<tl::SceneObject> settingsBtn;
    /// Mask shown while the panel is open.
    tl::Ref<tl::SceneObject> btnsMask;
    /// The buttons panel, with an Animator holding "SettingsAnimIn" and "SettingsAnimOut".
    tl::Ref<tl::SceneObject> btns;
    /// Music on/off button (its Image shows the state).
    tl::Ref<tl::SceneObject> bgmBtn;
    /// Sound on/off button (its Image shows the state).
    tl::Ref<tl::SceneObject> soundBtn;
    /// 0 music on, 1 music off, 2 sound on, 3 sound off.
    std::vector<tl::Sprite> btnSprs;
    /// Last read value of "Vibrate".
    bool isVibrate = false;
    /// Last read value of "MiniTutor".
    bool isTutorial = false;
    /// The audio manager; may be set in the scene, and is (re)found 0.3 s after scene start.
    tl::Ref<AudioManager> audioMngr;
    /// Not used by the logic.
    tl::Ref<tl::ParticleSystem> starParticle;
    tl::Ref<tl::ParticleSystem> burstParticle;

    /// Instance = this.
    void awake() override;
    /// Instance = this; VolumeControl(); GetAudioManager after 0.3 s.
    void start() override;
    /// Turns the gear by rotSpeed degrees a frame while the panel animates.
    void update() override;

    // Sound operations; each does nothing while audioMngr is not set.
    /// particleSrc1 plays particleClips[n] (restarting).
    void PlayParticleSnd(int n);
    /// specialSrc1 plays clips[n] as a one-shot.
    void PlayAtOnce(int n);
    /// specialSrc2 plays clips[n] as a one-shot.
    void PlayAtOnce1(int n);
    /// Stops btnClickSrc, particleSrc1, particleSrc2, specialSrc1, specialSrc2.
    void StopSounds();
    void BtnClickSnd();
    void RevealSnd();
    void DropSnd();
    void StarSnd();
    void BurstSnd();
    void JumpSnd();
    void SlideSnd();
    /// Plays fireSrc.
    void FireSnd();
    /// Stops fireSrc.
    void StopFire();
    /// Plays the swing source.
    void SwingSnd();
    void LevelFinishSnd();
    /// Plays a spoken dialogue line once on specialSrc2, so the sound button and the effects
    /// volume reach it like any effect.
    void PlayVoice(const tl::AudioClip& line);
    void PlayBGM();
    void PauseBGM();
    /// Changes the music track when n differs from the current one.
    void ChangeBGM(int n);
    /// Do nothing.
    void StopPartSounds();
    void PlayLoopSnd(int n);
    void StopLoopSnd();

    // Settings operations.
    /// Opens or closes the buttons panel; the gear is disabled and spins for 0.8 s.
    void SettingsControl();
    /// n = 1 toggles the music on/off, n = 0 only shows the state on bgmBtn.
    void BGMControl(int n);
    /// n = 1 toggles the effects on/off, n = 0 only shows the state on soundBtn.
    void SoundControl(int n);
    /// Stores the music slider's value as "BGMVolume" and applies it.
    void BGMVolumeControl();
    /// Stores the effects slider's value as "SoundVolume" and applies it.
    void SoundVolumeControl();
    /// Stores "Vibrate" = 1 when VibrateToggle is on, else 0.
    void vibrateToggleControl();
    /// Stores "MiniTutor" = 1 when TutorialToggle is on, else 0.
    void TutorialToggleControl();
    /// Reloads sliders, toggles and the audio manager's volumes from the store.
    void VolumeControl();
    /// Does nothing.
    void ClosePopup();
    /// Loads "Home", then plays the button click; n is ignored.
    void GotoHome(int n);
    /// Loads "Menu", then plays the button click; n is ignored.
    void GotoMenu(int n);
    /// Reloads the active scene by its name, then plays the button click.
    void GotoRestart();

    // Delayed calls by name.
    /// Finds the object tagged "Audio"; with one, takes its AudioManager and shows both states.
    /// Then VolumeControl().
    void GetAudioManager();
    /// Enables the gear's button again and stops its spin.
    void EnableSettingsBtn();
    /// Hides btnsMask.
    void HideMask();

    /// True while the buttons panel is open (or opening).
    bool settingsOpen() const { return isSettingsOpen; }
    /// True while the gear spins.
    bool rotating() const { return isRotating; }

  private:
    // The audio manager when set; silently null otherwise.
    AudioManager* audio() const { return audioMngr.get(); }
    void showState(const tl::Ref<tl::SceneObject>& btn, const char* field, int spriteIndex);
    void setGearEnabled(bool on);

    float rotSpeed = 0.0f;
    bool isSettingsOpen = false;
    bool isRotating = false;
};

class SettingPanel : public tl::Component {
    TL_COMPONENT(SettingPanel);

  public:
    tl::Ref<tl::Slider> MusicSlider;
    tl::Ref<tl::Slider> SfxSlider;

    /// CheckSliderStatus.
    void start() override;
    /// Reads "MUSICVOL" and "SFXVOL" (default 1), sets the sliders and AudioControl's volumes.
    void CheckSliderStatus();
    /// Stores the slider's value as "MUSICVOL" and sets AudioControl's music volume.
    void AdjustMusicVolume(tl::Slider* s);
    /// Stores the slider's value as "SFXVOL" and sets AudioControl's effects volumes.
    void AdjustSfxVolume(tl::Slider* s);

  private:
    AudioControl* control() const;
    float MusicVolume = 1.0f;
    float SfxVolume = 1.0f;
};
