#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"

using namespace tl;

namespace {

AudioClip makeClip(const std::string& id, double seconds) {
    auto d = std::make_shared<ClipData>();
    d->id = id;
    d->samples.assign(static_cast<size_t>(seconds * kSampleRate), 1000);
    return AudioClip(d);
}

struct Audio : ::testing::Test {
    Engine engine;
    HeadlessMixer& mixer = *AudioSystem::of(engine).headless();
    AudioSource& src = engine.createObject("src").addComponent<AudioSource>(
        [](AudioSource& s) { s.clip = makeClip("tune", 0.5); });
};

TEST_F(Audio, PlayRestartsAndEndsAfterTheClip) {
    src.play();
    EXPECT_TRUE(src.isPlaying());
    engine.frame(0.3f);
    src.play();  // restarts: a fresh 0.5 s
    engine.frame(0.3f);
    EXPECT_TRUE(src.isPlaying());
    engine.frame(0.3f);
    EXPECT_FALSE(src.isPlaying());
    ASSERT_EQ(mixer.records().size(), 2u);
    EXPECT_EQ(mixer.records()[0].what, AudioRecord::What::Play);
    EXPECT_EQ(mixer.records()[0].source, "src");
    EXPECT_EQ(mixer.records()[0].clip, "tune");
}

TEST_F(Audio, OneShotsOverlapAndStopEndsAll) {
    AudioClip pop = makeClip("pop", 1.0);
    src.playOneShot(pop);
    src.playOneShot(pop);
    EXPECT_EQ(mixer.activeCount(), 2u);
    EXPECT_TRUE(src.isPlaying());
    src.stop();
    EXPECT_EQ(mixer.activeCount(), 0u);
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(mixer.records().back().what, AudioRecord::What::Stop);
}

// Music that began before the device's mixer came (the first scene wakes before the audio
// device is open) goes on in the new mixer; what had ended or was a one-shot does not.
TEST_F(Audio, ANewMixerTakesOverWhatSourcesPlay) {
    AudioSource& music = engine.createObject("music").addComponent<AudioSource>([](AudioSource& s) {
        s.clip = makeClip("menu", 5.0);
        s.loop = true;
        s.volume = 0.6f;
    });
    AudioSource& paused = engine.createObject("paused").addComponent<AudioSource>(
        [](AudioSource& s) { s.clip = makeClip("song", 5.0); });
    music.play();
    paused.play();
    paused.pause();
    src.play();  // 0.5 s: over before the new mixer comes
    src.playOneShot(makeClip("pop", 3.0));
    engine.frame(0.6f);
    ASSERT_EQ(mixer.activeCount(), 3u);  // the music, the paused song and the one-shot

    auto next = std::make_unique<HeadlessMixer>();
    HeadlessMixer& now = *next;
    AudioSystem::of(engine).install(std::move(next));
    EXPECT_TRUE(music.isPlaying());
    EXPECT_FLOAT_EQ(now.volume(1), 0.6f);
    EXPECT_FALSE(paused.isPlaying());  // still paused, and resumable
    paused.unPause();
    EXPECT_TRUE(paused.isPlaying());
    EXPECT_FALSE(src.isPlaying());  // its clip had ended and the one-shot is not carried over
    EXPECT_EQ(now.activeCount(), 2u);
    music.stop();
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(now.activeCount(), 1u);
}

TEST_F(Audio, MuteAndVolumeReachWhatPlaysIncludingDirectFieldWrites) {
    src.loop = true;
    src.play();
    src.setVolume(0.4f);
    EXPECT_FLOAT_EQ(mixer.volume(1), 0.4f);
    src.setMute(true);
    EXPECT_FLOAT_EQ(mixer.volume(1), 0.0f);
    EXPECT_TRUE(src.isPlaying());  // muted is still playing
    src.mute = false;              // written directly, as game code may
    src.volume = 0.7f;
    engine.frame(0.1f);
    EXPECT_FLOAT_EQ(mixer.volume(1), 0.7f);
    engine.frame(5.0f);
    EXPECT_TRUE(src.isPlaying());  // looping never ends
    src.setVolume(3.0f);
    EXPECT_FLOAT_EQ(src.volume, 1.0f);
}

TEST_F(Audio, PauseHoldsTheClipAndNoClipPlaysNothing) {
    src.play();
    src.pause();
    EXPECT_FALSE(src.isPlaying());
    engine.frame(1.0f);
    src.unPause();
    EXPECT_TRUE(src.isPlaying());
    AudioSource& empty = engine.createObject("e").addComponent<AudioSource>();
    empty.play();
    empty.playOneShot(AudioClip());
    EXPECT_FALSE(empty.isPlaying());
}

TEST_F(Audio, DestroyedOrDisabledSourceStops) {
    src.loop = true;
    src.play();
    src.object().setActive(false);
    EXPECT_EQ(mixer.activeCount(), 0u);
    src.object().setActive(true);
    src.play();
    engine.destroy(src.object());
    engine.frame(0.1f);
    EXPECT_EQ(mixer.activeCount(), 0u);
    engine.frame(0.1f);  // the system drops the dead source without touching it
}

}  // namespace
