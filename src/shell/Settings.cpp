/*
 * Connects a scene's settings controls to the stored preferences and to the components that make
 * the sound. Values travel two ways: VolumeControl and CheckSliderStatus read the store and push
 * to controls and audio, while the slider and toggle handlers read a control, store its value and
 * pass volumes on. SettingsManager reaches sound through audioMngr, looked up again shortly after
 * start, and its sound operations are skipped while that is empty. SettingPanel does similar work
 * over AudioControl with keys of its own. The gear's opening and closing finish through delayed
 * calls made by name.
 */
#include "shell/Settings.h"

#include "platform/prefs/Prefs.h"
#include "platform/ui/Graphic.h"
#include "shell/GameState.h"
#include "shell/SceneData.h"

using tl::hasEntry;
using tl::isSet;

namespace {
/// Seconds the buttons panel animates (the gear is disabled and spins meanwhile).
constexpr float kPanelSeconds = 0.8f;
/// Degrees the gear turns each frame while the panel animates.
constexpr float kGearDegreesPerFrame = 5.0f;
}  // namespace

// The gear's private state (rotSpeed, isSettingsOpen, isRotating) is not bound, so it begins from
// its initialisers: panel closed, gear still.
void SettingsManager::describe(tl::ClassInfo<SettingsManager>& c) {
    c.field("popup", &SettingsManager::popup)
        .field("BGMSlider", &SettingsManager::BGMSlider)
        .field("soundSlider", &SettingsManager::soundSlider)
        .field("VibrateToggle", &SettingsManager::VibrateToggle)
        .field("TutorialToggle", &SettingsManager::TutorialToggle)
        .field("settingsBtn", &SettingsManager::settingsBtn)
        .field("btnsMask", &SettingsManager::btnsMask)
        .field("btns", &SettingsManager::btns)
        .field("bgmBtn", &SettingsManager::bgmBtn)
        .field("soundBtn", &SettingsManager::soundBtn)
        .field("btnSprs", &SettingsManager::btnSprs)
        .field("isVibrate", &SettingsManager::isVibrate)
        .field("isTutorial", &SettingsManager::isTutorial)
        .field("audioMngr", &SettingsManager::audioMngr)
        .field("starParticle", &SettingsManager::starParticle)
        .field("burstParticle", &SettingsManager::burstParticle);
    // start and SettingsControl pass "GetAudioManager", "HideMask" and "EnableSettingsBtn" to
    // invoke as text, so a rename has to change those strings too; the compiler does not notice a
    // mismatch.
    c.method("PlayParticleSnd", &SettingsManager::PlayParticleSnd)
        .method("PlayAtOnce", &SettingsManager::PlayAtOnce)
        .method("PlayAtOnce1", &SettingsManager::PlayAtOnce1)
        .method("StopSounds", &SettingsManager::StopSounds)
        .method("BtnClickSnd", &SettingsManager::BtnClickSnd)
        .method("RevealSnd", &SettingsManager::RevealSnd)
        .method("DropSnd", &SettingsManager::DropSnd)
        .method("StarSnd", &SettingsManager::StarSnd)
        .method("BurstSnd", &SettingsManager::BurstSnd)
        .method("JumpSnd", &SettingsManager::JumpSnd)
        .method("SlideSnd", &SettingsManager::SlideSnd)
        .method("FireSnd", &SettingsManager::FireSnd)
        .method("StopFire", &SettingsManager::StopFire)
        .method("SwingSnd", &SettingsManager::SwingSnd)
        .method("LevelFinishSnd", &SettingsManager::LevelFinishSnd)
        .method("PlayBGM", &SettingsManager::PlayBGM)
        .method("PauseBGM", &SettingsManager::PauseBGM)
        .method("ChangeBGM", &SettingsManager::ChangeBGM)
        .method("StopPartSounds", &SettingsManager::StopPartSounds)
        .method("PlayLoopSnd", &SettingsManager::PlayLoopSnd)
        .method("StopLoopSnd", &SettingsManager::StopLoopSnd)
        .method("SettingsControl", &SettingsManager::SettingsControl)
        .method("BGMControl", &SettingsManager::BGMControl)
        .method("SoundControl", &SettingsManager::SoundControl)
        .method("BGMVolumeControl", &SettingsManager::BGMVolumeControl)
        .method("SoundVolumeControl", &SettingsManager::SoundVolumeControl)
        .method("vibrateToggleControl", &SettingsManager::vibrateToggleControl)
        .method("TutorialToggleControl", &SettingsManager::TutorialToggleControl)
        .method("VolumeControl", &SettingsManager::VolumeControl)
        .method("ClosePopup", &SettingsManager::ClosePopup)
        .method("GotoHome", &SettingsManager::GotoHome)
        .method("GotoMenu", &SettingsManager::GotoMenu)
        .method("GotoRestart", &SettingsManager::GotoRestart)
        .method("GetAudioManager", &SettingsManager::GetAudioManager)
        .method("EnableSettingsBtn", &SettingsManager::EnableSettingsBtn)
        .method("HideMask", &SettingsManager::HideMask);
}

// ---------------------------------------------------------------- start-up

void SettingsManager::awake() {
    // Set here and again in start, so the manager that ran either of them last is the one others
    // reach.
    Instance = this;
}

// The first VolumeControl shows the stored values at once, and reaches the audio manager if the
// scene already set one. The delayed call repeats the work after looking the manager up.
void SettingsManager::start() {
    Instance = this;
    VolumeControl();
    invoke("GetAudioManager", 0.3f);
}

// With no tagged object the earlier audioMngr stays. With one, the reference is replaced by
// whatever component the holder has. The argument 0 refreshes the button pictures without toggling
// anything, and VolumeControl runs in both cases so that a newly found manager gets the stored
// volumes.
void SettingsManager::GetAudioManager() {
    if (tl::SceneObject* holder = engine().findOneWithTag("Audio")) {
        audioMngr = holder->getComponent<AudioManager>();
        BGMControl(0);
        SoundControl(0);
    }
    VolumeControl();
}

// All four settings are read before a control is touched, so nothing a control does when set can
// change the values used here. A toggle counts as on for a stored 1 alone; a stored 2 would read
// as off. Absent sliders and toggles are skipped without a log because they are optional.
void SettingsManager::VolumeControl() {
    const tl::Prefs& prefs = tl::Prefs::of(engine());
    const float bgm = readPrefFloat(prefs, PrefKeys::BGMVolume);
    const float sound = readPrefFloat(prefs, PrefKeys::SoundVolume);
    const bool vibrate = readPrefInt(prefs, PrefKeys::Vibrate) == 1;
    const bool tutorial = readPrefInt(prefs, PrefKeys::MiniTutor) == 1;
    if (BGMSlider) BGMSlider->setValue(bgm);
    if (soundSlider) soundSlider->setValue(sound);
    isVibrate = vibrate;
    isTutorial = tutorial;
    if (VibrateToggle) VibrateToggle->setIsOn(vibrate);
    if (TutorialToggle) TutorialToggle->setIsOn(tutorial);
    if (AudioManager* a = audio()) {
        a->BGMvolume = bgm;
        a->soundVolume = sound;
        a->VolumeControl();
    }
}

// ---------------------------------------------------------------- sound operations

void SettingsManager::PlayParticleSnd(int n) {
    if (AudioManager* a = audio()) a->PlayParticle1Snd(n);
}

// Uses the same clips list as PlayAtOnce1 on a different source, so a given n picks the same clip
// in both.
void SettingsManager::PlayAtOnce(int n) {
    if (AudioManager* a = audio()) a->oneShot(a->specialSrc1, "specialSrc1", a->clips, "clips", n);
}

void SettingsManager::PlayAtOnce1(int n) {
    if (AudioManager* a = audio()) a->oneShot(a->specialSrc2, "specialSrc2", a->clips, "clips", n);
}

// Covers the click, particle and special sources; reveal, drop, star, fire and the other effect
// sources are left alone. PlayVoice also uses specialSrc2, so a spoken line is on one of the
// sources stopped here.
void SettingsManager::StopSounds() {
    AudioManager* a = audio();
    if (!a) return;
    a->stopSource(a->btnClickSrc, "btnClickSrc");
    a->stopSource(a->particleSrc1, "particleSrc1");
    a->stopSource(a->particleSrc2, "particleSrc2");
    a->stopSource(a->specialSrc1, "specialSrc1");
    a->stopSource(a->specialSrc2, "specialSrc2");
}

void SettingsManager::BtnClickSnd() {
    if (AudioManager* a = audio()) a->playSource(a->btnClickSrc, "btnClickSrc");
}

void SettingsManager::RevealSnd() {
    if (AudioManager* a = audio()) a->playSource(a->revealSrc, "revealSrc");
}

void SettingsManager::DropSnd() {
    if (AudioManager* a = audio()) a->playSource(a->dropSrc, "dropSrc");
}

void SettingsManager::StarSnd() {
    if (AudioManager* a = audio()) a->playSource(a->starSrc, "starSrc");
}

void SettingsManager::BurstSnd() {
    if (AudioManager* a = audio()) a->playSource(a->burstSrc, "burstSrc");
}

void SettingsManager::JumpSnd() {
    if (AudioManager* a = audio()) a->playSource(a->jumpSrc, "jumpSrc");
}

void SettingsManager::SlideSnd() {
    if (AudioManager* a = audio()) a->playSource(a->slideSrc, "slideSrc");
}

void SettingsManager::FireSnd() {
    if (AudioManager* a = audio()) a->playSource(a->fireSrc, "fireSrc");
}

// StopSounds does not include fireSrc, so this is the call in this class that ends the fire sound.
void SettingsManager::StopFire() {
    if (AudioManager* a = audio()) a->stopSource(a->fireSrc, "fireSrc");
}

void SettingsManager::SwingSnd() {
    if (AudioManager* a = audio()) a->playSource(a->Swing, "Swing");
}

void SettingsManager::LevelFinishSnd() {
    if (AudioManager* a = audio()) a->playSource(a->levelFinishSrc, "levelFinishSrc");
}

// The manager has to be tested first, because the arguments of isSet already dereference it. An
// empty line is dropped before the source is looked at.
void SettingsManager::PlayVoice(const tl::AudioClip& line) {
    AudioManager* a = audio();
    if (a && line && isSet(a->specialSrc2, *a, "specialSrc2")) a->specialSrc2->playOneShot(line);
}

void SettingsManager::PlayBGM() {
    if (AudioManager* a = audio()) a->PlayBGM();
}

void SettingsManager::PauseBGM() {
    if (AudioManager* a = audio()) a->PauseBGM();
}

void SettingsManager::ChangeBGM(int n) {
    if (AudioManager* a = audio()) a->ChangeBGM(n);
}

void SettingsManager::StopPartSounds() {}

void SettingsManager::PlayLoopSnd(int) {}

void SettingsManager::StopLoopSnd() {}

// ---------------------------------------------------------------- music and sound buttons

void SettingsManager::showState(const tl::Ref<tl::SceneObject>& btn, const char* field, int spriteIndex) {
    // Indexing the vector checks no range itself, so hasEntry has to pass before the sprite is
    // taken. If either check fails, the button keeps the picture it has.
    if (!isSet(btn, *this, field) || !hasEntry(btnSprs, spriteIndex, *this, "btnSprs")) return;
    if (auto* img = btn->getComponent<tl::Image>())
        img->sprite = btnSprs[static_cast<size_t>(spriteIndex)];
    else
        tl::log(tl::who(*this) + ": " + field + " has no Image");
}

// The manager does the switching and returns whether music is now on. With music on, n = 1 turns
// it off, the call returns false and sprite 1 is shown. The switch happens while the arguments are
// evaluated, so it takes effect even when bgmBtn is unset.
void SettingsManager::BGMControl(int n) {
    AudioManager* a = audio();
    if (!a) return;
    showState(bgmBtn, "bgmBtn", a->BGMControl(n) ? 0 : 1);
}

// Works like BGMControl, with its pair of pictures two places further on in btnSprs.
void SettingsManager::SoundControl(int n) {
    AudioManager* a = audio();
    if (!a) return;
    showState(soundBtn, "soundBtn", a->SoundControl(n) ? 2 : 3);
}

// ---------------------------------------------------------------- volumes and toggles

void SettingsManager::BGMVolumeControl() {
    // The value is stored before the manager is looked at, so a slider moved before the manager is
    // found still counts: the delayed GetAudioManager reads it back through VolumeControl and
    // passes it on.
    if (!isSet(BGMSlider, *this, "BGMSlider")) return;
    const float v = BGMSlider->value;
    tl::Prefs::of(engine()).setFloat(PrefKeys::BGMVolume, v);
    AudioManager* a = audio();
    // The manager may be null at this point, so an empty text stands in for its name instead of
    // calling name() on it.
    tl::log("---------------volumecontrol  1111111  :" + (a ? a->name() + " (AudioManager)" : std::string()));
    if (!a) return;
    tl::log("---------------volumecontrol  22222222222");
    a->BGMvolume = v;
    a->BGMVolumeControl();
}

// The manager's SoundVolumeControl takes no value, so soundVolume must be set before the call for
// it to see the new level.
void SettingsManager::SoundVolumeControl() {
    if (!isSet(soundSlider, *this, "soundSlider")) return;
    const float v = soundSlider->value;
    tl::Prefs::of(engine()).setFloat(PrefKeys::SoundVolume, v);
    if (AudioManager* a = audio()) {
        a->soundVolume = v;
        a->SoundVolumeControl();
    }
}

// Writes 1 or 0 to match the == 1 test in VolumeControl. isVibrate is not updated here; it changes
// at the next VolumeControl.
void SettingsManager::vibrateToggleControl() {
    if (!isSet(VibrateToggle, *this, "VibrateToggle")) return;
    tl::Prefs::of(engine()).setInt(PrefKeys::Vibrate, VibrateToggle->isOn ? 1 : 0);
}

// As with vibration, isTutorial keeps its old value until VolumeControl reads the store again.
void SettingsManager::TutorialToggleControl() {
    if (!isSet(TutorialToggle, *this, "TutorialToggle")) return;
    tl::Prefs::of(engine()).setInt(PrefKeys::MiniTutor, TutorialToggle->isOn ? 1 : 0);
}

// ---------------------------------------------------------------- the gear and its panel

void SettingsManager::setGearEnabled(bool on) {
    // Switches the Button component and not the object, so the gear stays in view and can spin
    // while it takes no presses.
    if (!isSet(settingsBtn, *this, "settingsBtn")) return;
    if (auto* b = settingsBtn->getComponent<tl::Button>())
        b->setEnabled(on);
    else
        tl::log(tl::who(*this) + ": settingsBtn has no Button");
}

// One handler serves both directions; the branch tests the state before this press. First press:
// the mask appears, "SettingsAnimIn" plays and the gear turns by -5 degrees a frame. Second press:
// "SettingsAnimOut" plays, the gear turns by +5 and the mask goes 0.8 s later.
void SettingsManager::SettingsControl() {
    // Disabled before anything else, so a second press on the gear cannot start an opening while
    // the HideMask of a closing is still waiting.
    setGearEnabled(false);
    isRotating = true;
    if (isSettingsOpen) {
        if (isSet(btns, *this, "btns")) shelldetail::playState(*btns, "SettingsAnimOut", *this, "btns");
        // The mask stays up while the panel animates out; hiding it now would uncover what lies
        // behind too early.
        invoke("HideMask", kPanelSeconds);
        rotSpeed = kGearDegreesPerFrame;
    } else {
        if (isSet(btnsMask, *this, "btnsMask")) btnsMask->setActive(true);
        if (isSet(btns, *this, "btns")) shelldetail::playState(*btns, "SettingsAnimIn", *this, "btns");
        rotSpeed = -kGearDegreesPerFrame;
    }
    // Flipped as the animation starts, not when it ends, so settingsOpen() already reads false
    // while the panel is closing.
    isSettingsOpen = !isSettingsOpen;
    invoke("EnableSettingsBtn", kPanelSeconds);
    if (AudioManager* a = audio()) a->playSource(a->settingClickSrc, "settingClickSrc");
}

// The total turn follows the frame rate: at 60 frames a second, 0.8 s is about 48 frames, or 240
// degrees. An opening and a closing that take the same number of frames cancel out.
void SettingsManager::update() {
    if (!isRotating || !settingsBtn) return;
    tl::Transform& t = settingsBtn->transform();
    // Per frame, not scaled by frame time: the turn is part of the panel's look, not of game time.
    t.setLocalRotation(t.localRotation() * tl::Transform::fromEuler({0.0f, 0.0f, rotSpeed}));
}

// Ends the spin for both directions, leaving the gear at the angle it reached. rotSpeed may keep
// its old value because each branch of SettingsControl sets it anew.
void SettingsManager::EnableSettingsBtn() {
    setGearEnabled(true);
    isRotating = false;
}

// Scheduled by the closing branch alone; an opening leaves the mask showing.
void SettingsManager::HideMask() {
    if (isSet(btnsMask, *this, "btnsMask")) btnsMask->setActive(false);
}

void SettingsManager::ClosePopup() {}

// ---------------------------------------------------------------- home, menu, restart

// The load is asked first and the click started after it; the click is still heard because the
// audio manager survives the load.
void SettingsManager::GotoHome(int) {
    engine().scenes().loadScene("Home");
    BtnClickSnd();
}

void SettingsManager::GotoMenu(int) {
    engine().scenes().loadScene("Menu");
    BtnClickSnd();
}

// The name is read at the moment of the press, so the same button works in whichever scene holds
// it.
void SettingsManager::GotoRestart() {
    engine().scenes().loadScene(engine().scenes().activeSceneName());
    BtnClickSnd();
}

// ---------------------------------------------------------------- SettingPanel

void SettingPanel::describe(tl::ClassInfo<SettingPanel>& c) {
    // The two volumes are not bound, since CheckSliderStatus fills them from the store at start.
    c.field("MusicSlider", &SettingPanel::MusicSlider).field("SfxSlider", &SettingPanel::SfxSlider);
    c.method("CheckSliderStatus", &SettingPanel::CheckSliderStatus)
        .method("AdjustMusicVolume", &SettingPanel::AdjustMusicVolume)
        .method("AdjustSfxVolume", &SettingPanel::AdjustSfxVolume);
}

void SettingPanel::start() {
    CheckSliderStatus();
}

// Reads the shared instance at each use and keeps no pointer, so callers must test for null each
// time. Unlike SettingsManager::audio(), a missing component is logged.
AudioControl* SettingPanel::control() const {
    AudioControl* c = AudioControl::instance.get();
    if (!c) tl::log(tl::who(*this) + ": no AudioControl in the scene");
    return c;
}

// The volumes go to AudioControl directly and not by way of the sliders, so the stored levels
// apply even where a slider is unset.
void SettingPanel::CheckSliderStatus() {
    const tl::Prefs& prefs = tl::Prefs::of(engine());
    MusicVolume = readPrefFloat(prefs, PrefKeys::MUSICVOL);
    SfxVolume = readPrefFloat(prefs, PrefKeys::SFXVOL);
    if (isSet(MusicSlider, *this, "MusicSlider")) MusicSlider->setValue(MusicVolume);
    if (isSet(SfxSlider, *this, "SfxSlider")) SfxSlider->setValue(SfxVolume);
    if (AudioControl* c = control()) {
        c->BGVolumeControl(MusicVolume);
        c->SfxVolumeControl(SfxVolume);
    }
}

// The value comes from the slider passed in, not from MusicSlider. It is stored before
// AudioControl is looked up, so the choice is kept when there is none. Without a slider, neither
// the store nor the volume changes.
void SettingPanel::AdjustMusicVolume(tl::Slider* s) {
    if (!s) return tl::log(tl::who(*this) + ": AdjustMusicVolume has no slider");
    MusicVolume = s->value;
    tl::Prefs::of(engine()).setFloat(PrefKeys::MUSICVOL, MusicVolume);
    if (AudioControl* c = control()) c->BGVolumeControl(MusicVolume);
}

// Follows the same order as AdjustMusicVolume: member, store, then sound.
void SettingPanel::AdjustSfxVolume(tl::Slider* s) {
    if (!s) return tl::log(tl::who(*this) + ": AdjustSfxVolume has no slider");
    SfxVolume = s->value;
    tl::Prefs::of(engine()).setFloat(PrefKeys::SFXVOL, SfxVolume);
    if (AudioControl* c = control()) c->SfxVolumeControl(SfxVolume);
}
