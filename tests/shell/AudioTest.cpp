/*
 * Checks the two sound components against real audio sources built by the fixture. The
 * AudioManager tests take a manager from makeAudio, run a frame so that it starts, then call its
 * controls and read mute, volume and clip back from the sources or count the starts of a clip. Bad
 * indices and unset sources are checked through captured log lines, with the state expected to
 * stay as it was. AudioControl is set up by hand in its own test, because it skips bad entries
 * silently where the manager logs them.
 */
#include <gtest/gtest.h>

#include "shell/Audio.h"
#include "support/ShellFixture.h"

namespace {

using shelltest::ShellFixture;

struct AudioManagerTest : ShellFixture {};

// Which sources the sound button mutes and which the effects volume reaches, one row per source.
TEST_F(AudioManagerTest, SoundButtonAndEffectsVolumeReachExactlyTheirSources) {
    // The field name finds the source and also labels a failure, so a broken row names itself.
    struct Row {
        const char* field;
        bool muted;   // by SoundControl
        bool volume;  // by SoundVolumeControl
    };
    const Row rows[] = {
        {"bgmSrc", false, false},       {"btnClickSrc", true, true},  {"settingClickSrc", true, true},
        {"revealSrc", true, true},      {"dropSrc", true, true},      {"fireSrc", true, true},
        {"levelFinishSrc", true, true}, {"particleSrc1", true, true}, {"particleSrc2", true, true},
        {"specialSrc1", true, true},    {"specialSrc2", true, true},  {"Swing", false, false},
        {"starSrc", true, false},       {"burstSrc", true, false},    {"jumpSrc", true, false},
        {"slideSrc", true, false},
    };
    AudioManager& a = makeAudio();
    frame();
    EXPECT_TRUE(a.soundOn());
    // The control returns the new state, so false means that the sound is now off.
    EXPECT_FALSE(a.SoundControl(1));
    a.soundVolume = 0.3f;
    a.SoundVolumeControl();
    // The totals repeat what the rows say: 14 of the 16 sources are muted, and 10 of them also
    // follow the effects volume. A new source needs a row and new totals.
    int muted = 0, levelled = 0;
    for (const Row& r : rows) {
        tl::AudioSource& s = source(a, r.field);
        EXPECT_EQ(s.mute, r.muted) << r.field;
        EXPECT_FLOAT_EQ(s.volume, r.volume ? 0.3f : 1.0f) << r.field;
        muted += s.mute;
        levelled += s.volume != 1.0f;
    }
    EXPECT_EQ(muted, 14);
    EXPECT_EQ(levelled, 10);

    // Muted effects still play (silently); the swing stays audible.
    a.swingBGM();
    a.Swing->play();
    a.dropSrc->play();
    EXPECT_TRUE(a.Swing->isPlaying());
    EXPECT_FALSE(a.Swing->mute);
    EXPECT_TRUE(a.dropSrc->isPlaying());
    EXPECT_TRUE(a.SoundControl(1));
    EXPECT_FALSE(a.dropSrc->mute);
}

TEST_F(AudioManagerTest, ControlWithZeroOnlyRefreshesAndTheMusicMutesAlone) {
    AudioManager& a = makeAudio();
    frame();  // start: both on
    // An argument of 0 reports the state without changing it. Repeating the calls shows that no
    // flip is hidden in them, since a flip would turn one of the results false.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(a.BGMControl(0));
        EXPECT_TRUE(a.SoundControl(0));
    }
    EXPECT_FALSE(a.bgmSrc->mute);
    EXPECT_FALSE(a.BGMControl(1));
    EXPECT_TRUE(a.bgmSrc->mute);
    EXPECT_FALSE(a.btnClickSrc->mute);
    EXPECT_FALSE(a.BGMControl(0));  // stays off
    EXPECT_TRUE(a.bgmSrc->mute);
    EXPECT_TRUE(a.BGMControl(7));  // any n other than 0 flips
    EXPECT_FALSE(a.bgmSrc->mute);
}

TEST_F(AudioManagerTest, ChangeBGMRestartsOnlyForAnotherTrack) {
    AudioManager& a = makeAudio();
    frame();
    a.PlayBGM();
    ASSERT_EQ(starts("bgmSrc"), 1);
    // The source still holds its first clip, counted as "bgmSrc". If the call swapped in entry 0
    // of the list, "bgm0" would have a start.
    a.ChangeBGM(0);  // the current track: nothing
    EXPECT_EQ(starts("bgmSrc"), 1);
    EXPECT_EQ(starts("bgm0"), 0);
    a.ChangeBGM(2);
    EXPECT_EQ(a.curBGMId, 2);
    EXPECT_EQ(a.bgmSrc->clip.id(), "bgm2");
    EXPECT_EQ(starts("bgm2"), 1);
    // Track 2 is now current, so asking for it again must leave its start count at 1.
    a.ChangeBGM(2);
    EXPECT_EQ(starts("bgm2"), 1);

    // A track the list does not have: one line, the music and the index stay.
    tl::LogCapture cap;
    a.ChangeBGM(5);
    EXPECT_EQ(cap.count("AudioManager AudioManager: BGMClips has no entry 5 (3 entries)"), 1);
    EXPECT_EQ(a.curBGMId, 2);
    EXPECT_EQ(a.bgmSrc->clip.id(), "bgm2");
}

TEST_F(AudioManagerTest, IndexedEffectsPlayTheirListEntriesAndGuardTheEnd) {
    AudioManager& a = makeAudio();
    frame();
    // The particle effects put the list entry into their source, while the button click plays its
    // entry as a one-shot. The checks below differ for that reason.
    a.PlayParticle1Snd(1);
    a.PlayParticle2Snd(2);
    a.PlayBtnClickSnd(0);
    EXPECT_EQ(a.particleSrc1->clip.id(), "part1");
    EXPECT_EQ(a.particleSrc2->clip.id(), "part2");
    EXPECT_EQ(starts("clip0"), 1);
    EXPECT_EQ(a.btnClickSrc->clip.id(), "btnClickSrc");  // a one-shot keeps the source's own clip

    tl::LogCapture cap;
    // With three entries, 3 is the first index past the end. The failed call must leave "part1" in
    // the source.
    a.PlayParticle1Snd(3);
    a.PlayBtnClickSnd(-1);
    EXPECT_EQ(cap.count("AudioManager AudioManager: particleClips has no entry 3 (3 entries)"), 1);
    EXPECT_EQ(cap.count("AudioManager AudioManager: clips has no entry -1 (3 entries)"), 1);
    EXPECT_EQ(a.particleSrc1->clip.id(), "part1");
}

TEST_F(AudioManagerTest, TheFirstManagerPersistsAndLaterCopiesDestroyThemselves) {
    AudioManager& first = makeAudio();
    frame();
    first.PlayBGM();
    EXPECT_TRUE(first.object().isPersistent());

    // The load would take an ordinary object with it; the first manager survives because it is
    // persistent.
    engine.scenes().loadNow("Menu");
    AudioManager& copy = makeAudio("AudioManager(Menu)");
    // The copy is already marked destroyed when makeAudio returns, before a frame has run. It is
    // not used again after the next frame.
    EXPECT_TRUE(copy.object().isDestroyed());
    frame();
    ASSERT_EQ(engine.findWithTag("Audio").size(), 1u);
    EXPECT_EQ(engine.findWithTag("Audio")[0], &first.object());
    EXPECT_TRUE(first.bgmSrc->isPlaying());  // music plays on across the load
    EXPECT_EQ(starts("bgmSrc"), 1);
}

TEST_F(AudioManagerTest, UnsetSourcesAreNamedOnceEachAndSkipped) {
    tl::SceneObject& o = engine.createObject("Bare");
    // No source field is set here, so each one the controls touch must produce its own line
    // instead of a crash.
    AudioManager& a = o.addComponent<AudioManager>();
    frame();
    tl::LogCapture cap;
    a.SoundControl(1);
    // The same 14 sources that the sound button mutes in the table above.
    EXPECT_EQ(cap.count(" is not set"), 14);
    EXPECT_EQ(cap.count("AudioManager Bare: slideSrc is not set"), 1);
    cap.clear();
    a.VolumeControl();
    EXPECT_EQ(cap.count(" is not set"), 11);  // the music and the ten levelled sources
    EXPECT_EQ(cap.count("AudioManager Bare: bgmSrc is not set"), 1);
}

struct AudioControlTest : ShellFixture {};

TEST_F(AudioControlTest, PlaysWhatIsSetAndSkipsTheRest) {
    tl::SceneObject& o = engine.createObject("AudioControl");
    // Makes a named child with a source of its own, so the three sources can be told apart.
    auto src = [&](const char* n) {
        return &engine.createObject(n, &o.transform()).addComponent<tl::AudioSource>();
    };
    tl::AudioSource* play = src("Play");
    tl::AudioSource* loop = src("Loop");
    tl::AudioSource* click = src("Click");
    // The click takes no index and plays the source's own clip, so the clip has to be set here.
    // The other two sources get theirs from the lists.
    click->clip = shelltest::clip("click");
    // BGM is left unset on purpose; the last check depends on it.
    AudioControl& c = o.addComponent<AudioControl>([&](AudioControl& ac) {
        ac.PlaySound = play;
        ac.PlayLoop = loop;
        ac.BtnClick = click;
        ac.SingleClips = {shelltest::clip("one"), tl::AudioClip()};
        ac.LoopClips = {shelltest::clip("loopA")};
    });
    EXPECT_EQ(AudioControl::instance.get(), &c);

    tl::LogCapture cap;
    c.Play(0);
    c.Play(1);  // an empty entry
    c.Play(9);  // past the end
    c.PlayLoops(0);
    c.PlayLoops(4);
    c.PlayBtnClick();
    EXPECT_EQ(starts("one"), 1);
    EXPECT_EQ(starts("loopA"), 1);
    EXPECT_EQ(loop->clip.id(), "loopA");
    EXPECT_EQ(starts("click"), 1);
    c.StopLoop();
    EXPECT_FALSE(loop->isPlaying());
    c.SfxVolumeControl(0.4f);
    EXPECT_FLOAT_EQ(play->volume, 0.4f);
    EXPECT_FLOAT_EQ(loop->volume, 0.4f);
    EXPECT_FLOAT_EQ(click->volume, 0.4f);
    // Covers the empty entry and both indices past the end: they are skipped without a log line.
    EXPECT_TRUE(cap.lines().empty());

    // No music source: the music volume is one line.
    c.BGVolumeControl(0.5f);
    EXPECT_EQ(cap.count("AudioControl AudioControl: BGM is not set"), 1);
}

}  // namespace
