// The sum the audio device plays: volumes, clipping, sounds that end or loop across buffers,
// pausing, and channels that grow up to their limit.
#ifdef TL_HAVE_SDL
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/backend/sdl/ChannelMix.h"

using tl::sdl::ChannelMix;

namespace {

// Each call moves the playing channels on by n samples, so the sizes passed by the tests decide
// where one buffer ends and the next begins.
std::vector<std::int16_t> mixed(ChannelMix& m, size_t n) {
    std::vector<std::int16_t> out(n, 12345);  // garbage the mix must overwrite
    m.mix(out.data(), out.size());
    return out;
}

using Samples = std::vector<std::int16_t>;

}  // namespace

TEST(ChannelMix, SumsChannelsAtTheirVolumesAndClipsTo16Bits) {
    // Starts with 4 channels and may grow to 8.
    ChannelMix m(4, 8);
    const Samples a(6, 1000), b(6, 2000), loud(6, 30000), low(6, -30000);
    m.play(a.data(), a.size(), 1.0f, true);
    const int half = m.play(b.data(), b.size(), 0.5f, true);
    // 1000 + 2000 * 0.5 = 2000. The sounds are 6 samples long and loop, so later calls read past
    // their ends without a gap.
    EXPECT_EQ(mixed(m, 4), Samples(4, 2000));
    m.setVolume(half, 2.0f);  // past 1 counts as 1
    EXPECT_EQ(mixed(m, 4), Samples(4, 3000));
    m.setVolume(half, 0.0f);  // silent, still playing
    EXPECT_EQ(mixed(m, 4), Samples(4, 1000));
    EXPECT_TRUE(m.playing(half));
    m.play(loud.data(), loud.size(), 1.0f, true);
    m.play(loud.data(), loud.size(), 1.0f, true);
    // 1000 + 0 + 30000 + 30000 = 61000, which is held at the largest 16-bit value instead of
    // wrapping round to a negative one.
    EXPECT_EQ(mixed(m, 2), Samples(2, 32767));

    ChannelMix n(2, 2);
    n.play(low.data(), low.size(), 1.0f, false);
    n.play(low.data(), low.size(), 1.0f, false);
    EXPECT_EQ(mixed(n, 2), Samples(2, -32768));
    ChannelMix quiet(1, 1);
    EXPECT_EQ(mixed(quiet, 3), Samples(3, 0)) << "silence where nothing plays";
}

TEST(ChannelMix, ASoundEndsOnceOrLoopsAcrossBuffers) {
    // Every sample differs, so the output shows exactly which position was read.
    const Samples s = {1, 2, 3};
    ChannelMix m(2, 2);
    const int once = m.play(s.data(), s.size(), 1.0f, false);
    EXPECT_EQ(mixed(m, 2), (Samples{1, 2}));
    EXPECT_TRUE(m.playing(once));
    // Only the third sample was left; the rest of the buffer is filled with silence.
    EXPECT_EQ(mixed(m, 4), (Samples{3, 0, 0, 0}));
    EXPECT_FALSE(m.playing(once)) << "an ended sound frees its channel";

    const int loop = m.play(s.data(), s.size(), 1.0f, true);
    // Two whole passes and two samples of a third, so the next buffer has to begin with 3.
    EXPECT_EQ(mixed(m, 8), (Samples{1, 2, 3, 1, 2, 3, 1, 2}));
    EXPECT_EQ(mixed(m, 4), (Samples{3, 1, 2, 3})) << "the next buffer goes on where this one stopped";
    EXPECT_TRUE(m.playing(loop));
    m.halt(loop);
    EXPECT_FALSE(m.playing(loop));
    EXPECT_EQ(mixed(m, 2), (Samples{0, 0}));
}

TEST(ChannelMix, APausedChannelHoldsItsPlace) {
    const Samples s = {1, 2, 3, 4, 5};
    ChannelMix m(1, 1);
    const int c = m.play(s.data(), s.size(), 1.0f, false);
    EXPECT_EQ(mixed(m, 2), (Samples{1, 2}));
    m.pause(c, true);
    // A paused channel adds silence but still counts as playing, and its position stays at the
    // third sample.
    EXPECT_EQ(mixed(m, 3), (Samples{0, 0, 0}));
    EXPECT_TRUE(m.playing(c));
    m.pause(c, false);
    EXPECT_EQ(mixed(m, 4), (Samples{3, 4, 5, 0}));
}

TEST(ChannelMix, ChannelsGrowUpToTheirLimitAndFreedOnesAreReused) {
    const Samples s(100, 1);
    // Channels double from 2 to 4, and the next doubling is cut from 8 to 5.
    ChannelMix m(2, 5);
    std::vector<int> got;
    for (int i = 0; i < 5; ++i) got.push_back(m.play(s.data(), s.size(), 1.0f, true));
    EXPECT_EQ(got, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(m.channels(), 5) << "doubling stops at the limit";
    EXPECT_EQ(m.play(s.data(), s.size(), 1.0f, true), -1) << "every channel busy";
    m.halt(3);
    // The halted channel is the only free one, so its number comes back.
    EXPECT_EQ(m.play(s.data(), s.size(), 1.0f, true), 3);
    // Five looping sounds of value 1 add up to 5, which shows that the reused channel is summed
    // once.
    EXPECT_EQ(mixed(m, 1), Samples(1, 5));
    // Nothing to play takes no channel; unknown channels are ignored.
    EXPECT_EQ(m.play(nullptr, 10, 1.0f, false), -1);
    EXPECT_EQ(m.play(s.data(), 0, 1.0f, false), -1);
    m.halt(-1);
    m.halt(99);
    m.pause(99, true);
    m.setVolume(-5, 1.0f);
    EXPECT_FALSE(m.playing(99));
}
#endif
