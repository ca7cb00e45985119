/*
 * Mixes 16-bit sounds into one output buffer in software. play() puts a sound on a free channel
 * and returns its index, which the other calls take; mix() adds up the channels that are not
 * paused and frees those whose sound has ended, so an index can be given out again. Samples are
 * read through the caller's pointer and not copied, so the data has to outlive its playback.
 */
#include "platform/backend/sdl/ChannelMix.h"

#include <algorithm>
#include <cmath>

namespace tl::sdl {
namespace {
int gainOf(float volume) {
    // Volume becomes a whole number from 0 to 256, undone by the shift by 8 in mix(): 0.5 gives
    // 128, and a sample of 1000 comes out as 500.
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * 256.0f));
}
}  // namespace

ChannelMix::ChannelMix(int first, int most)
    : most_(std::max(1, most)), channels_(static_cast<size_t>(std::clamp(first, 1, most_))) {}

ChannelMix::Channel* ChannelMix::channel(int c) {
    return c >= 0 && c < channels() ? &channels_[static_cast<size_t>(c)] : nullptr;
}

int ChannelMix::play(const std::int16_t* data, size_t count, float volume, bool loop) {
    // An empty sound is refused because mix() could not advance through it: looping, it would
    // repeat forever.
    if (!data || count == 0) return -1;
    auto free = std::find_if(channels_.begin(), channels_.end(), [](const Channel& c) { return !c.data; });
    if (free == channels_.end()) {
        if (channels() >= most_) return -1;
        const size_t before = channels_.size();
        channels_.resize(std::min(before * 2, static_cast<size_t>(most_)));
        free = channels_.begin() + static_cast<std::ptrdiff_t>(before);
    }
    *free = Channel{data, count, 0, gainOf(volume), loop, false};
    return static_cast<int>(free - channels_.begin());
}

void ChannelMix::halt(int c) {
    if (Channel* ch = channel(c)) *ch = Channel{};
}

void ChannelMix::pause(int c, bool paused) {
    if (Channel* ch = channel(c)) ch->paused = paused;
}

void ChannelMix::setVolume(int c, float volume) {
    if (Channel* ch = channel(c)) ch->gain = gainOf(volume);
}

bool ChannelMix::playing(int c) const {
    return c >= 0 && c < channels() && channels_[static_cast<size_t>(c)].data != nullptr;
}

void ChannelMix::mix(std::int16_t* out, size_t count) {
    // Sums are kept apart from the output and clamped at the end, so 30000 + 10000 - 20000 gives
    // 20000 and is not cut at 32767 on the way.
    sum_.assign(count, 0);
    for (Channel& ch : channels_) {
        if (!ch.data || ch.paused) continue;
        for (size_t i = 0; i < count;) {
            // The stretch up to the end of the sound (or of the buffer), then the loop's restart.
            const size_t n = std::min(count - i, ch.count - ch.at);
            const std::int16_t* src = ch.data + ch.at;
            for (size_t k = 0; k < n; ++k) sum_[i + k] += (static_cast<std::int32_t>(src[k]) * ch.gain) >> 8;
            i += n;
            ch.at += n;
            if (ch.at < ch.count) continue;
            if (!ch.loop) {
                ch = Channel{};
                break;
            }
            ch.at = 0;
        }
    }
    for (size_t i = 0; i < count; ++i)
        out[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(sum_[i], INT16_MIN, INT16_MAX));
}

}  // namespace tl::sdl
