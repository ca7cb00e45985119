#pragma once
// The sum the desktop's audio device plays (internal; used by SdlMixer).
//   ChannelMix   channels of 16-bit interleaved samples in the device's format, each at its own
//                volume, once or looping, paused or not, summed into the device's buffer
// It knows nothing of SDL: the mixer calls mix() from the device's callback and everything else
// with the device locked, so the two never run at once.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tl::sdl {

class ChannelMix {
  public:
    /// Starts with `first` channels and grows (doubling) up to `most` when all are busy.
    ChannelMix(int first, int most);

    /// Plays `count` samples at `data` (frames times the device's channels; they must stay put
    /// while the channel plays them) on a free channel at `volume` (0..1), from the start and
    /// again forever when `loop`. The channel, or -1 when every channel is busy.
    int play(const std::int16_t* data, size_t count, float volume, bool loop);
    /// Stops the channel at once.
    void halt(int channel);
    /// Holds the channel where it is, or lets it go on.
    void pause(int channel, bool paused);
    /// The channel's volume (0..1; 0 keeps it playing, silent).
    void setVolume(int channel, float volume);
    /// True while the channel has a sound to play (a paused one counts).
    bool playing(int channel) const;
    /// Channels made so far.
    int channels() const { return static_cast<int>(channels_.size()); }

    /// Writes the next `count` samples of the sum of every playing channel to `out`, clipped to
    /// 16 bits (silence where nothing plays). A sound that ends frees its channel.
    void mix(std::int16_t* out, size_t count);

  private:
    struct Channel {
        const std::int16_t* data = nullptr;  // null: free
        size_t count = 0;
        size_t at = 0;
        int gain = 0;  // volume in 1/256ths
        bool loop = false;
        bool paused = false;
    };
    Channel* channel(int c);
    int most_;
    std::vector<Channel> channels_;
    std::vector<std::int32_t> sum_;  // one callback's samples, kept between calls
};

}  // namespace tl::sdl
