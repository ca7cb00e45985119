// The SDL2_mixer mixer on SDL's dummy audio driver: voices start, pause, change volume, stop
// and end; more voices than the first channels get channels of their own.
#ifdef TL_HAVE_SDL
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/backend/sdl/SdlMixer.h"
#include "platform/core/Core.h"

using namespace tl;
using namespace tl::sdl;

namespace {

AudioClip tone(const std::string& id, double seconds) {
    auto d = std::make_shared<ClipData>();
    d->id = id;
    d->samples.resize(static_cast<size_t>(seconds * kSampleRate));
    for (size_t i = 0; i < d->samples.size(); ++i)
        d->samples[i] = static_cast<std::int16_t>((i % 100) * 100 - 5000);
    return AudioClip(d);
}

class Mixer : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string why;
        mixer = SdlMixer::open(why);
        if (!mixer) GTEST_SKIP() << "SDL2_mixer does not open on the dummy audio driver: " << why;
    }
    void TearDown() override {
        mixer.reset();
        ::unsetenv("SDL_AUDIODRIVER");
    }
    std::unique_ptr<SdlMixer> mixer;
};

}  // namespace

TEST_F(Mixer, VoicesStartPauseAndStop) {
    const AudioClip music = tone("tune", 5.0);
    VoiceId loop = mixer->start(music, 0.8f, true, "Game");
    VoiceId once = mixer->start(music, 0.5f, false, "Game");
    ASSERT_NE(loop, 0u);
    ASSERT_NE(once, loop);
    EXPECT_TRUE(mixer->active(loop));
    EXPECT_TRUE(mixer->active(once));
    EXPECT_EQ(mixer->activeCount(), 2u);
    // A paused voice has not ended; muting is volume 0 and keeps it playing.
    mixer->setPaused(loop, true);
    mixer->setVolume(once, 0.0f);
    EXPECT_TRUE(mixer->active(loop));
    EXPECT_TRUE(mixer->active(once));
    mixer->setPaused(loop, false);
    mixer->stop(loop);
    EXPECT_FALSE(mixer->active(loop));
    EXPECT_TRUE(mixer->active(once));
    // Unknown and stopped ids are ignored.
    mixer->stop(loop);
    mixer->stop(12345);
    mixer->setVolume(12345, 1.0f);
    EXPECT_FALSE(mixer->active(12345));
    // No clip, nothing plays: the voice has ended at once.
    VoiceId none = mixer->start(AudioClip(), 1.0f, false, "Game");
    EXPECT_NE(none, 0u);
    EXPECT_FALSE(mixer->active(none));
}

TEST_F(Mixer, AShortOneShotEndsAndItsChannelIsReused) {
    // Half a second, so the voice is still playing when it is looked at on a loaded machine.
    VoiceId blip = mixer->start(tone("blip", 0.5), 1.0f, false, "Button");
    EXPECT_TRUE(mixer->active(blip));
    // The dummy driver plays in real time; half a second of sound ends well within the bound.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (mixer->active(blip) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(mixer->active(blip));
    // The next voice may take the freed channel; the old id stays ended.
    VoiceId next = mixer->start(tone("blip2", 2.0), 1.0f, false, "Button");
    EXPECT_TRUE(mixer->active(next));
    EXPECT_FALSE(mixer->active(blip));
}

// A clip not rendered yet is rendered on the mixer's thread; its voice counts as playing
// meanwhile, keeps what is done to it and starts at the first advance after.
TEST_F(Mixer, AVoiceOfADeferredClipWaitsForItsRenderingOffTheCallingThread) {
    std::atomic<bool> renderedHere{false};
    const std::thread::id caller = std::this_thread::get_id();
    auto deferred = [&](const std::string& id) {
        return AudioClip::deferred(id, true, kSampleRate * 3, [&, caller] {
            if (std::this_thread::get_id() == caller) renderedHere = true;
            ClipData d;
            d.samples.assign(kSampleRate * 3, 1000);
            return d;
        });
    };
    const AudioClip music = deferred("music"), dropped = deferred("dropped");
    const VoiceId id = mixer->start(music, 0.3f, true, "Music");
    const VoiceId gone = mixer->start(dropped, 1.0f, true, "Music");
    EXPECT_TRUE(mixer->active(id));
    mixer->setPaused(id, true);
    mixer->stop(gone);
    EXPECT_FALSE(mixer->active(gone));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (mixer->waitingCount() > 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        mixer->advance(0.0f);
    }
    EXPECT_EQ(mixer->waitingCount(), 0u);
    EXPECT_TRUE(music.ready());
    EXPECT_FALSE(renderedHere.load());
    EXPECT_TRUE(mixer->active(id));  // on a channel now, paused as it was asked
    EXPECT_EQ(mixer->activeCount(), 1u);
    mixer->setPaused(id, false);
    mixer->stop(id);
    EXPECT_FALSE(mixer->active(id));
    // A rendered clip starts at once; prepared clips are rendered ahead.
    const AudioClip ahead = deferred("ahead");
    mixer->prepare(ahead);
    while (!ahead.ready() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(ahead.ready());
    EXPECT_FALSE(renderedHere.load());
    mixer->start(ahead, 1.0f, false, "Music");
    EXPECT_EQ(mixer->waitingCount(), 0u);
}

TEST_F(Mixer, MoreVoicesThanTheFirstChannels) {
    const AudioClip music = tone("long", 5.0);
    std::vector<VoiceId> ids;
    for (int i = 0; i < SdlMixer::kStartChannels + 8; ++i)
        ids.push_back(mixer->start(music, 0.1f, true, "Many"));
    for (VoiceId id : ids) EXPECT_TRUE(mixer->active(id));
    EXPECT_EQ(mixer->activeCount(), ids.size());
}

TEST_F(Mixer, AudioSourcesPlayThroughIt) {
    Engine engine;
    SdlMixer* m = mixer.get();
    AudioSystem::of(engine).install(std::move(mixer));
    SceneObject& obj = engine.createObject("Music");
    AudioSource& src = obj.addComponent<AudioSource>([](AudioSource& a) {
        a.clip = tone("tune", 3.0);
        a.loop = true;
    });
    src.play();
    EXPECT_TRUE(src.isPlaying());
    src.playOneShot(tone("pop", 1.0), 0.5f);
    EXPECT_EQ(m->activeCount(), 2u);
    // Mute is volume 0: what plays goes on, silently, and comes back on unmute.
    src.setMute(true);
    engine.frame(1.0f / 60.0f);
    EXPECT_TRUE(src.isPlaying());
    src.setMute(false);
    src.stop();
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(m->activeCount(), 0u);
    AudioSystem::of(engine).install(std::make_unique<HeadlessMixer>());
}
#endif
