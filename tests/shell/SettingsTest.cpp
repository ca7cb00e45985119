/*
 * Checks the settings panel's SettingsManager, and the simpler SettingPanel with its AudioControl,
 * in scenes built by the shell fixture. Most tests store preferences if they need any, build the
 * audio manager and the panel, and let 0.4 s pass so that the panel holds the audio manager;
 * others leave it out, or act before the look-up, to pin what happens without it. Operations are
 * then called directly and their results read from component state, stored preferences, the
 * mixer's record of started clips and captured log lines. Stored values must be in place before
 * the panel is built, because the panel takes them up as it starts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "shell/Settings.h"
#include "support/ShellFixture.h"

namespace {

using shelltest::ShellFixture;

struct Settings : ShellFixture {
    /// Audio manager and settings panel, started and past the 0.3 s look-up.
    SettingsManager& ready() {
        // The audio manager must exist by the time the look-up runs; 0.4 s then leaves a margin of
        // 0.1 s over the 0.3 s delay.
        makeAudio();
        SettingsManager& m = makeSettings();
        advance(0.4f);
        return m;
    }
    // Angles come back wrapped into 0 to 360, so a turn of -5 degrees from rest reads as 355 and
    // callers must compare with that.
    float gearAngle() {
        return engine.findIncludingInactive("Canvas/SettingPanel/SettingsBtn")
            ->transform()
            .localEulerAngles()
            .z;
    }
    tl::Button& gearButton() {
        return *engine.findIncludingInactive("Canvas/SettingPanel/SettingsBtn")->getComponent<tl::Button>();
    }
};

TEST_F(Settings, FirstLaunchShowsFullSlidersTogglesOnAndBothSoundsOn) {
    SettingsManager& m = ready();
    EXPECT_EQ(SettingsManager::Instance.get(), &m);
    EXPECT_FLOAT_EQ(m.BGMSlider->value, 1.0f);
    EXPECT_FLOAT_EQ(m.soundSlider->value, 1.0f);
    EXPECT_TRUE(m.VibrateToggle->isOn);
    EXPECT_TRUE(m.TutorialToggle->isOn);
    EXPECT_TRUE(m.isVibrate);
    EXPECT_TRUE(m.isTutorial);
    // An ASSERT, because the checks after it dereference audioMngr and would crash the run if the
    // look-up had failed.
    ASSERT_TRUE(m.audioMngr);
    EXPECT_TRUE(m.audioMngr->bgmOn());
    EXPECT_TRUE(m.audioMngr->soundOn());
    EXPECT_EQ(spriteOf("Canvas/SettingPanel/Btns/MusicBtn"), sprOn);
    EXPECT_EQ(spriteOf("Canvas/SettingPanel/Btns/SoundBtn"), sndOn);
}

TEST_F(Settings, StoredValuesReachSlidersTogglesAndTheAudioManager) {
    prefs().setFloat(PrefKeys::BGMVolume, 0.25f);
    prefs().setFloat(PrefKeys::SoundVolume, 0.5f);
    prefs().setInt(PrefKeys::Vibrate, 0);
    prefs().setInt(PrefKeys::MiniTutor, 7);  // anything but 1 is off
    SettingsManager& m = ready();
    EXPECT_FLOAT_EQ(m.BGMSlider->value, 0.25f);
    EXPECT_FLOAT_EQ(m.soundSlider->value, 0.5f);
    EXPECT_FALSE(m.VibrateToggle->isOn);
    EXPECT_FALSE(m.TutorialToggle->isOn);
    EXPECT_FALSE(m.isVibrate);
    EXPECT_FALSE(m.isTutorial);
    EXPECT_FLOAT_EQ(m.audioMngr->bgmSrc->volume, 0.25f);
    EXPECT_FLOAT_EQ(m.audioMngr->btnClickSrc->volume, 0.5f);
    // The stored sound volume of 0.5 reaches btnClickSrc but not starSrc, which stays at full
    // volume.
    EXPECT_FLOAT_EQ(m.audioMngr->starSrc->volume, 1.0f);
}

TEST_F(Settings, SoundOperationsDoNothingUntilTheAudioManagerIsFound) {
    makeAudio();
    SettingsManager& m = makeSettings();
    frame();  // started; the look-up is 0.3 s away
    tl::LogCapture cap;
    // Taken as a baseline instead of expecting zero, so whatever the scene recorded while starting
    // does not count against the three calls below.
    const size_t before = mixer().records().size();
    m.DropSnd();
    m.PlayAtOnce(1);
    m.SwingSnd();
    EXPECT_EQ(mixer().records().size(), before);
    EXPECT_TRUE(cap.lines().empty());
    // Together with the frame already run this passes the 0.3 s delay, so the same DropSnd that
    // was dropped above now starts its clip.
    advance(0.3f);
    ASSERT_TRUE(m.audioMngr);
    m.DropSnd();
    EXPECT_EQ(starts("dropSrc"), 1);
}

// Every sound operation, in a launch without an audio manager: silently dropped.
TEST_F(Settings, WithoutAnAudioManagerEverySoundOperationIsSilent) {
    SettingsManager& m = makeSettings();
    advance(0.5f);
    EXPECT_FALSE(m.audioMngr);
    tl::LogCapture cap;
    // The operations are called by name, all with the argument 1, including those such as SwingSnd
    // that take no parameter; the call must still report success for each.
    for (const char* op :
         {"PlayParticleSnd", "PlayAtOnce",  "PlayAtOnce1",    "StopSounds", "BtnClickSnd", "RevealSnd",
          "DropSnd",         "StarSnd",     "BurstSnd",       "JumpSnd",    "SlideSnd",    "FireSnd",
          "StopFire",        "SwingSnd",    "LevelFinishSnd", "PlayBGM",    "PauseBGM",    "ChangeBGM",
          "StopPartSounds",  "PlayLoopSnd", "StopLoopSnd",    "BGMControl", "SoundControl"})
        EXPECT_TRUE(tl::callMethod(m, op, 1)) << op;
    EXPECT_TRUE(mixer().records().empty());
    // The message is evaluated only when the check fails, so front() is not reached on an empty
    // list.
    EXPECT_TRUE(cap.lines().empty()) << cap.lines().front();
}

TEST_F(Settings, SoundOperationsReachTheirSources) {
    SettingsManager& m = ready();
    // Holds only operations without a parameter; those that take a clip number have another
    // signature and are called one by one after the loop.
    struct Row {
        void (SettingsManager::*op)();
        const char* clip;
    };
    const Row rows[] = {
        {&SettingsManager::BtnClickSnd, "btnClickSrc"}, {&SettingsManager::RevealSnd, "revealSrc"},
        {&SettingsManager::DropSnd, "dropSrc"},         {&SettingsManager::StarSnd, "starSrc"},
        {&SettingsManager::BurstSnd, "burstSrc"},       {&SettingsManager::JumpSnd, "jumpSrc"},
        {&SettingsManager::SlideSnd, "slideSrc"},       {&SettingsManager::FireSnd, "fireSrc"},
        {&SettingsManager::SwingSnd, "Swing"},          {&SettingsManager::LevelFinishSnd, "levelFinishSrc"}};
    for (const Row& r : rows) {
        (m.*r.op)();
        // Starts are counted since launch, so exactly 1 also shows that no earlier row set off
        // this clip.
        EXPECT_EQ(starts(r.clip), 1) << r.clip;
    }
    m.StopFire();
    EXPECT_FALSE(m.audioMngr->fireSrc->isPlaying());

    // One-shots overlap on the special sources; the particle source restarts with its new clip.
    m.PlayAtOnce(0);
    m.PlayAtOnce(0);
    m.PlayAtOnce1(2);
    EXPECT_EQ(starts("clip0"), 2);
    EXPECT_EQ(starts("clip2"), 1);
    m.PlayParticleSnd(1);
    EXPECT_EQ(m.audioMngr->particleSrc1->clip.id(), "part1");
    m.StopSounds();
    // No frame has run since the loop above, so a source that is silent here was stopped by
    // StopSounds and did not simply reach the end of its clip.
    for (auto* s : {&m.audioMngr->btnClickSrc, &m.audioMngr->particleSrc1, &m.audioMngr->specialSrc1,
                    &m.audioMngr->specialSrc2})
        EXPECT_FALSE((*s)->isPlaying());
    EXPECT_TRUE(m.audioMngr->revealSrc->isPlaying());  // not one of the five
}

TEST_F(Settings, MusicAndSoundButtonsFlipWithOneAndOnlyShowWithZero) {
    SettingsManager& m = ready();
    // An argument of 0 refreshes the button's picture without changing the state, so the music is
    // still on afterwards.
    m.BGMControl(0);
    m.SoundControl(0);
    EXPECT_TRUE(m.audioMngr->bgmOn());
    m.BGMControl(1);
    EXPECT_EQ(spriteOf("Canvas/SettingPanel/Btns/MusicBtn"), sprOff);
    EXPECT_TRUE(m.audioMngr->bgmSrc->mute);
    m.SoundControl(1);
    EXPECT_EQ(spriteOf("Canvas/SettingPanel/Btns/SoundBtn"), sndOff);
    // Repeated after a flip: showing must keep the off picture, and the next call with 1 must
    // bring the on picture back.
    m.BGMControl(0);
    EXPECT_EQ(spriteOf("Canvas/SettingPanel/Btns/MusicBtn"), sprOff);
    m.BGMControl(1);
    m.SoundControl(1);
    EXPECT_EQ(spriteOf("Canvas/SettingPanel/Btns/MusicBtn"), sprOn);
    EXPECT_EQ(spriteOf("Canvas/SettingPanel/Btns/SoundBtn"), sndOn);

    // A sprite list the scene left short: one line, the state still flips.
    m.btnSprs.resize(2);
    tl::LogCapture cap;
    m.SoundControl(1);
    EXPECT_EQ(cap.count("SettingsManager Canvas/SettingPanel: btnSprs has no entry 3 (2 entries)"), 1);
    EXPECT_FALSE(m.audioMngr->soundOn());
}

TEST_F(Settings, MusicSliderWithoutAudioManagerStoresAndWritesOnlyTheFirstLine) {
    SettingsManager& m = makeSettings();
    advance(0.5f);
    tl::LogCapture cap;
    m.BGMSlider->setValue(0.4f);  // bound in the scene; called here as the binding would
    m.BGMVolumeControl();
    EXPECT_FLOAT_EQ(prefs().getFloat(PrefKeys::BGMVolume), 0.4f);
    EXPECT_EQ(cap.count("---------------volumecontrol  1111111  :"), 1);
    // Compares the whole line, because count() also matches longer lines: nothing may follow the
    // colon while there is no audio manager to name.
    EXPECT_EQ(cap.lines().back(), "---------------volumecontrol  1111111  :");
    EXPECT_EQ(cap.count("---------------volumecontrol  22222222222"), 0);

    makeAudio();
    // The panel's own look-up ran out 0.5 s into the test with nothing to find, so it has to be
    // repeated by hand for the audio manager made just now.
    m.GetAudioManager();
    cap.clear();
    m.BGMSlider->setValue(0.6f);
    m.BGMVolumeControl();
    EXPECT_EQ(cap.count("---------------volumecontrol  1111111  :AudioManager (AudioManager)"), 1);
    EXPECT_EQ(cap.count("---------------volumecontrol  22222222222"), 1);
    EXPECT_FLOAT_EQ(m.audioMngr->bgmSrc->volume, 0.6f);

    m.soundSlider->setValue(0.2f);
    m.SoundVolumeControl();
    EXPECT_FLOAT_EQ(prefs().getFloat(PrefKeys::SoundVolume), 0.2f);
    EXPECT_FLOAT_EQ(m.audioMngr->specialSrc2->volume, 0.2f);
    // As with stored values, the sound slider drives some sources and leaves others alone:
    // specialSrc2 follows it and jumpSrc stays at 1.
    EXPECT_FLOAT_EQ(m.audioMngr->jumpSrc->volume, 1.0f);
}

TEST_F(Settings, TogglesStoreOneOrZeroAndUnsetOnesAreNamed) {
    SettingsManager& m = ready();
    m.VibrateToggle->setIsOn(false);
    m.vibrateToggleControl();
    m.TutorialToggle->setIsOn(true);
    m.TutorialToggleControl();
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(prefs().getInt(PrefKeys::Vibrate, -1), 0);
    EXPECT_EQ(prefs().getInt(PrefKeys::MiniTutor, -1), 1);

    m.VibrateToggle = nullptr;
    m.BGMSlider = nullptr;
    tl::LogCapture cap;
    m.vibrateToggleControl();
    m.BGMVolumeControl();
    m.VolumeControl();  // optional: no line
    EXPECT_EQ(cap.count("SettingsManager Canvas/SettingPanel: VibrateToggle is not set"), 1);
    EXPECT_EQ(cap.count("SettingsManager Canvas/SettingPanel: BGMSlider is not set"), 1);
    // Exactly two lines in total, which shows that VolumeControl added none even though BGMSlider
    // is unset.
    EXPECT_EQ(cap.lines().size(), 2u);
    EXPECT_EQ(prefs().getInt(PrefKeys::Vibrate, -1), 0);
}

TEST_F(Settings, GearOpensAndClosesThePanelSpinningFiveDegreesAFrame) {
    SettingsManager& m = ready();
    // Counted before the tap so that only the click caused by SettingsControl is measured.
    const size_t clicks = starts("settingClickSrc");
    m.SettingsControl();
    // Everything up to the first frame below is checked without time passing: the tap itself opens
    // the panel, disables the gear and starts the animation.
    EXPECT_TRUE(m.settingsOpen());
    EXPECT_TRUE(m.rotating());
    EXPECT_FALSE(gearButton().enabled());
    EXPECT_TRUE(m.btnsMask->activeSelf());
    EXPECT_TRUE(m.btns->activeSelf());
    EXPECT_TRUE(m.btns->getComponent<tl::Animator>()->isInState("SettingsAnimIn"));
    EXPECT_EQ(static_cast<size_t>(starts("settingClickSrc")), clicks + 1);

    // Opening turns -5 degrees a frame, whatever the frame's length.
    engine.frame(1.0f / 60.0f);
    EXPECT_NEAR(gearAngle(), 355.0f, 1e-3f);
    engine.frame(1.0f / 240.0f);
    EXPECT_NEAR(gearAngle(), 350.0f, 1e-3f);

    // A tap while it spins reaches no button: the gear's button is disabled.
    gearButton().press();
    EXPECT_TRUE(m.settingsOpen());

    advance(0.8f);
    EXPECT_FALSE(m.rotating());
    EXPECT_TRUE(gearButton().enabled());
    // The final angle depends on how many frames the spin lasted, so only its standing still is
    // checked.
    const float still = gearAngle();
    frame();
    EXPECT_FLOAT_EQ(gearAngle(), still);

    m.SettingsControl();
    EXPECT_FALSE(m.settingsOpen());
    EXPECT_TRUE(m.btns->getComponent<tl::Animator>()->isInState("SettingsAnimOut"));
    const float closing = gearAngle();
    frame();
    // Adding 360 before fmod handles the wrap past zero: from 357 to 2 the difference is -355,
    // which gives 5, and from 300 to 305 it is 365, which gives 5 as well.
    EXPECT_NEAR(std::fmod(gearAngle() - closing + 360.0f, 360.0f), 5.0f, 1e-3f);
    // One frame plus 0.7 s stays short of the 0.8 s delay; a further 0.15 s goes past it.
    advance(0.7f);
    EXPECT_TRUE(m.btnsMask->activeSelf());  // hidden only after 0.8 s
    advance(0.15f);
    EXPECT_FALSE(m.btnsMask->activeSelf());
    EXPECT_FALSE(m.rotating());
}

TEST_F(Settings, RestartReloadsTheActiveSceneByName) {
    SettingsManager& m = ready();
    // Marks the present object. The reloaded scene has an object of the same name, so only the
    // lost tag tells the new one from the old.
    engine.find("inLevel")->setTag("old");
    m.GotoRestart();
    frame();
    EXPECT_EQ(engine.scenes().activeSceneName(), "Level");
    ASSERT_TRUE(engine.find("inLevel"));
    EXPECT_EQ(engine.find("inLevel")->tag(), "Untagged");  // built afresh
}

// The load is asked first and the click played after it; the click still sounds in the next
// scene because the audio manager persists.
TEST_F(Settings, HomeAndMenuLoadTheirScenesAndTheClickPlaysOn) {
    struct Case {
        void (SettingsManager::*op)(int);
        const char* scene;
    };
    for (const Case& c :
         {Case{&SettingsManager::GotoHome, "Home"}, Case{&SettingsManager::GotoMenu, "Menu"}}) {
        // Each round starts from Level. The fixture's canvas pointer is set to a new canvas,
        // because makeSettings needs one in the scene just loaded.
        engine.scenes().loadNow("Level");
        canvas = &engine.createObject("Canvas");
        canvas->addComponent<tl::Canvas>();
        // In the second round the audio manager kept from the first is still there, and making
        // another would leave two objects tagged "Audio".
        if (!engine.findWithTag("Audio").size()) makeAudio();
        SettingsManager& m = makeSettings();
        advance(0.4f);
        const int clicks = starts("btnClickSrc");
        (m.*c.op)(5);
        // Checked before any frame runs, so the click has started while the old scene is still
        // active; the load shows after the next frame.
        EXPECT_EQ(starts("btnClickSrc"), clicks + 1);
        frame();
        EXPECT_EQ(engine.scenes().activeSceneName(), c.scene);
        EXPECT_TRUE(engine.find("AudioManager/btnClickSrc")->getComponent<tl::AudioSource>()->isPlaying());
    }
}

// Gives these tests a suite of their own; each builds its scene itself and uses no
// SettingsManager.
struct SimplePanel : ShellFixture {};

TEST_F(SimplePanel, SlidersReadTheirOwnKeysAndDriveAudioControl) {
    // Only the music key is stored, so the effects slider must fall back to 1 while the music
    // slider shows 0.3.
    prefs().setFloat(PrefKeys::MUSICVOL, 0.3f);
    tl::SceneObject& o = engine.createObject("Audio");
    tl::AudioSource& bgm = engine.createObject("BGM", &o.transform()).addComponent<tl::AudioSource>();
    tl::AudioSource& sfx = engine.createObject("Sfx", &o.transform()).addComponent<tl::AudioSource>();
    o.addComponent<AudioControl>([&](AudioControl& c) {
        c.BGM = &bgm;
        c.PlaySound = &sfx;
    });
    tl::Slider& music = box("Music", {0, 0}, {400, 60}).addComponent<tl::Slider>();
    tl::Slider& effects = box("Effects", {0, -100}, {400, 60}).addComponent<tl::Slider>();
    SettingPanel& p = engine.createObject("Panel").addComponent<SettingPanel>([&](SettingPanel& s) {
        s.MusicSlider = &music;
        s.SfxSlider = &effects;
    });
    frame();
    EXPECT_FLOAT_EQ(music.value, 0.3f);
    EXPECT_FLOAT_EQ(effects.value, 1.0f);
    EXPECT_FLOAT_EQ(bgm.volume, 0.3f);
    EXPECT_FLOAT_EQ(sfx.volume, 1.0f);

    effects.setValue(0.6f);
    p.AdjustSfxVolume(&effects);
    EXPECT_FLOAT_EQ(prefs().getFloat(PrefKeys::SFXVOL), 0.6f);
    EXPECT_FLOAT_EQ(sfx.volume, 0.6f);
    EXPECT_FALSE(prefs().hasKey(PrefKeys::SoundVolume));  // the two pairs keep apart

    // Without an AudioControl the value is still stored, with one line.
    engine.destroy(o);
    // Lets the destruction finish before the panel looks for its AudioControl again.
    frame();
    tl::LogCapture cap;
    p.AdjustMusicVolume(&music);
    EXPECT_TRUE(prefs().hasKey(PrefKeys::MUSICVOL));
    EXPECT_EQ(cap.count("SettingPanel Panel: no AudioControl in the scene"), 1);
}

}  // namespace
