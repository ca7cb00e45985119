/*
 * Checks the sound handle in its three forms: empty, wrapping finished samples, and deferred,
 * where the length is known up front and the samples are made on first use. It then checks the
 * typed field hook, which turns an id into a clip through the current engine's sound table.
 * Handles compare by the ClipData they share and not by content, and the copy, deferral and lookup
 * checks rely on that.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/assets/AudioClip.h"
#include "platform/assets/SoundTable.h"
#include "platform/core/ClassInfo.h"

using namespace tl;

namespace {

TEST(AudioClipHandle, EmptyMeansNone) {
    AudioClip none;
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(none);
    EXPECT_EQ(none.id(), "");
    EXPECT_EQ(none.frames(), 0u);
    EXPECT_EQ(none.seconds(), 0.0);
    EXPECT_EQ(none.sampleRate(), 0);
    EXPECT_TRUE(none.samples().empty());
    EXPECT_FALSE(none.loops());
    EXPECT_EQ(none, AudioClip());
}

TEST(AudioClipHandle, CopiesShareTheSamples) {
    auto data = std::make_shared<ClipData>();
    data->id = "tone";
    // 22050 samples at 44100 per second give the 0.5 s checked below.
    data->samples.assign(22050, 100);
    data->loop = true;
    AudioClip a(data);
    AudioClip b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(&a.samples(), &b.samples());
    EXPECT_DOUBLE_EQ(b.seconds(), 0.5);
    EXPECT_TRUE(b.loops());
    EXPECT_NE(a, AudioClip(std::make_shared<ClipData>(*data)));  // equal samples, other clip
}

TEST(AudioClipHandle, ADeferredClipRendersOnceOnFirstUseFromAnyThread) {
    std::atomic<int> renders{0};
    // The callback sets neither id nor loop, so finding both in the rendered data later shows that
    // they come from the arguments of deferred().
    const AudioClip clip = AudioClip::deferred("tune", true, 4410, [&renders] {
        ++renders;
        ClipData d;
        d.samples.assign(4410, 7);
        return d;
    });
    // Known without rendering.
    EXPECT_EQ(clip.id(), "tune");
    EXPECT_EQ(clip.frames(), 4410u);
    EXPECT_DOUBLE_EQ(clip.seconds(), 0.1);
    EXPECT_TRUE(clip.loops());
    EXPECT_FALSE(clip.ready());
    EXPECT_EQ(renders.load(), 0);
    // Copies asking at once on several threads share one rendering.
    std::vector<std::thread> threads;
    // The vector has its full size before any thread starts and each thread writes only its own
    // slot, so no lock is needed; join() makes the writes visible here.
    std::vector<const ClipData*> seen(4, nullptr);
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([copy = clip, &seen, i] { seen[i] = copy.data().get(); });
    for (auto& t : threads) t.join();
    EXPECT_EQ(renders.load(), 1);
    EXPECT_TRUE(clip.ready());
    for (const ClipData* d : seen) EXPECT_EQ(d, clip.data().get());
    EXPECT_EQ(clip.data()->id, "tune");  // the rendering's header is the announced one
    EXPECT_TRUE(clip.data()->loop);
    EXPECT_EQ(clip.samples().size(), 4410u);
    // Another deferred clip of the same content is another clip.
    EXPECT_NE(clip, AudioClip::deferred("tune", true, 4410, [] { return ClipData(); }));
    EXPECT_NE(clip, AudioClip(clip.data()));
}

struct ClipField : ::testing::Test {
    // assetSet() takes no engine argument, so one has to be alive while a field is set.
    Engine engine;
    const TypeDesc& desc = typeDesc<AudioClip>();
    ClipField() {
        engine.system<SoundTable>().loadText(
            R"({"beep": {"kind": "effect", "wave": "sine", "frequency": 880, "duration": 0.1}})",
            "sounds.json");
    }
};

TEST_F(ClipField, ResolvesIdsThroughTheEngineTable) {
    EXPECT_EQ(desc.kind, Kind::Asset);
    EXPECT_EQ(desc.name, "AudioClip");
    AudioClip field;
    std::string error;
    ASSERT_TRUE(desc.assetSet(&field, "beep", error)) << error;
    EXPECT_EQ(field.id(), "beep");
    EXPECT_EQ(field.frames(), 4410u);
    EXPECT_EQ(field, engine.system<SoundTable>().find("beep"));

    EXPECT_FALSE(desc.assetSet(&field, "boop", error));
    EXPECT_EQ(error, "unknown sound \"boop\"");
    EXPECT_EQ(field.id(), "beep");  // unchanged

    // An empty id is a valid value that clears the field, not an unknown sound.
    EXPECT_TRUE(desc.assetSet(&field, "", error));
    EXPECT_TRUE(field.empty());
}

TEST(ClipFieldWithoutEngine, FailsWithAMessage) {
    // An engine left over from elsewhere would answer the lookup, so the test stops here if one is
    // current.
    ASSERT_EQ(Engine::currentOrNull(), nullptr);
    AudioClip field;
    std::string error;
    EXPECT_FALSE(typeDesc<AudioClip>().assetSet(&field, "beep", error));
    EXPECT_EQ(error, "no engine to look up sound \"beep\"");
}

}  // namespace
