/*
 * Plays clips by giving each voice a number at once and a mixer channel as soon as its clip is
 * ready. A voice whose clip is still being rendered waits in a list that advance empties; begin
 * then converts the clip, takes a channel and records voice and channel in two maps that mirror
 * each other. The device's callback runs on SDL's audio thread and reads mix_ and the converted
 * samples, so mix_ is used under DeviceLock once the device runs, while the maps and the waiting
 * list are not locked.
 */
#include "platform/backend/sdl/SdlMixer.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"

namespace tl::sdl {
namespace {

// The device's callback: the next buffer is the sum of the playing channels.
void SDLCALL fill(void* mix, Uint8* stream, int len) {
    // SDL gives the length in bytes while the mix counts samples over all channels: 4096 bytes are
    // 2048 samples, or 1024 stereo frames.
    static_cast<ChannelMix*>(mix)->mix(reinterpret_cast<std::int16_t*>(stream),
                                       static_cast<size_t>(len) / sizeof(std::int16_t));
}

// Holds the device's lock for a scope: the callback does not run meanwhile.
class DeviceLock {
  public:
    explicit DeviceLock(SDL_AudioDeviceID d) : d_(d) {
        if (d_) SDL_LockAudioDevice(d_);
    }
    ~DeviceLock() {
        if (d_) SDL_UnlockAudioDevice(d_);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

  private:
    SDL_AudioDeviceID d_;
};

}  // namespace

std::unique_ptr<SdlMixer> SdlMixer::open(std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return nullptr;
    }
    auto m = openDevice(why);
    if (!m) {
        // SDL counts subsystem starts, so the one made above must be undone here; after success
        // audioInit_ leaves that to the destructor.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    m->audioInit_ = true;
    return m;
}

std::unique_ptr<SdlMixer> SdlMixer::openDevice(std::string& why) {
    std::unique_ptr<SdlMixer> m(new SdlMixer());  // private constructor
    // Signed 16-bit samples always (SDL converts for the hardware); the rate and the number of
    // channels may be the device's own, and every clip is converted to them once.
    SDL_AudioSpec want{}, have{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = fill;
    // The callback keeps this address, so the mixer must stay where it was allocated for as long
    // as the device is open.
    want.userdata = &m->mix_;
    m->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                     SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (m->device_ == 0) {
        why = SDL_GetError();
        return nullptr;
    }
    m->rate_ = have.freq;
    m->channels_ = have.channels;
    m->channelVoice_.assign(static_cast<size_t>(m->mix_.channels()), 0);
    // SDL opens a device paused. Starting it last means the rate, channel count and voice table
    // are set before the callback first runs.
    SDL_PauseAudioDevice(m->device_, 0);
    return m;
}

SdlMixer::~SdlMixer() {
    // Closing comes first because the callback reads mix_ and the chunks, which are freed after
    // this body.
    if (device_) SDL_CloseAudioDevice(device_);
    if (audioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

const SdlMixer::Chunk& SdlMixer::chunkFor(const AudioClip& clip) {
    // Chunks are keyed by the address of the clip's data and stay until the mixer goes, so a
    // playing channel's sample pointer remains valid; adding entries to the map does not move
    // them.
    auto it = chunks_.find(clip.data().get());
    if (it != chunks_.end()) return it->second;
    Chunk c;
    c.data = clip.data();
    const auto& samples = clip.samples();
    const size_t inBytes = samples.size() * sizeof(std::int16_t);
    SDL_AudioCVT cvt;
    const int need = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip.sampleRate(), AUDIO_S16SYS,
                                       static_cast<Uint8>(channels_), rate_);
    // An unplayable clip is stored with no samples, so later starts find it and do not try again.
    // The size limit keeps the length within an int.
    if (need < 0 || inBytes == 0 || inBytes > 0x7fffffffu / 16)
        return chunks_.emplace(c.data.get(), std::move(c)).first->second;
    cvt.len = static_cast<int>(inBytes);
    // SDL converts in place, so the buffer must hold the largest intermediate result: 2000 bytes
    // with len_mult 4 need 8000 bytes, or 4000 samples.
    const size_t room = inBytes * static_cast<size_t>(std::max(1, cvt.len_mult));
    c.samples.resize((room + 1) / sizeof(std::int16_t));
    std::memcpy(c.samples.data(), samples.data(), inBytes);
    if (need > 0) {
        cvt.buf = reinterpret_cast<Uint8*>(c.samples.data());
        if (SDL_ConvertAudio(&cvt) != 0) {
            c.samples.clear();
            return chunks_.emplace(c.data.get(), std::move(c)).first->second;
        }
        c.samples.resize(static_cast<size_t>(cvt.len_cvt) / sizeof(std::int16_t));
    } else {
        c.samples.resize(samples.size());
    }
    // Whole frames only, so every channel of the device stays in its place.
    c.samples.resize(c.samples.size() - c.samples.size() % static_cast<size_t>(std::max(1, channels_)));
    return chunks_.emplace(c.data.get(), std::move(c)).first->second;
}

VoiceId SdlMixer::start(const AudioClip& clip, float volume, bool loop, const std::string& source) {
    // The number is used up even if nothing can play; such a voice simply reports as not active.
    const VoiceId id = next_++;
    if (clip && !clip.ready() && ClipWorker::kThreaded) {
        waiting_.push_back({id, clip, volume, loop, false, source});
        worker_.urgent(clip);
        return id;
    }
    begin(id, clip, volume, loop, source);
    return id;
}

void SdlMixer::advance(float) {
    for (size_t i = 0; i < waiting_.size();) {
        if (!waiting_[i].clip.ready()) {
            ++i;
            continue;
        }
        Waiting w = std::move(waiting_[i]);
        // Erasing moves the next voice to index i, so i stays put, and voices that are ready begin
        // in the order they were asked for.
        waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(i));
        begin(w.id, w.clip, w.volume, w.loop, w.source);
        if (w.paused) setPaused(w.id, true);
    }
}

SdlMixer::Waiting* SdlMixer::waitingVoice(VoiceId id) {
    for (auto& w : waiting_)
        if (w.id == id) return &w;
    return nullptr;
}

void SdlMixer::begin(VoiceId id, const AudioClip& clip, float volume, bool loop, const std::string& source) {
    if (!clip) return;  // nothing to play: the voice has already ended
    // Conversion may be slow, so it is done before the lock is taken and does not hold up the
    // callback.
    const Chunk& chunk = chunkFor(clip);
    if (chunk.samples.empty()) return;
    int ch = -1;
    {
        DeviceLock lock(device_);
        ch = mix_.play(chunk.samples.data(), chunk.samples.size(), volume, loop);
    }
    if (ch < 0) {
        log("audio: every mixer channel is busy; \"" + clip.id() + "\" of " + source + " is not played");
        return;
    }
    if (static_cast<size_t>(ch) >= channelVoice_.size()) channelVoice_.resize(static_cast<size_t>(ch) + 1, 0);
    // A voice that ended by itself keeps its entry until its channel is reused. If voice 5 ended
    // on channel 3 and voice 9 gets it, dropping 5 here keeps stop(5) from halting voice 9.
    if (VoiceId old = channelVoice_[static_cast<size_t>(ch)]) voiceChannel_.erase(old);
    channelVoice_[static_cast<size_t>(ch)] = id;
    voiceChannel_[id] = ch;
}

int SdlMixer::channelOf(VoiceId id) const {
    auto it = voiceChannel_.find(id);
    return it == voiceChannel_.end() ? -1 : it->second;
}

void SdlMixer::stop(VoiceId id) {
    std::erase_if(waiting_, [id](const Waiting& w) { return w.id == id; });
    int ch = channelOf(id);
    if (ch < 0) return;
    {
        DeviceLock lock(device_);
        mix_.halt(ch);
    }
    channelVoice_[static_cast<size_t>(ch)] = 0;
    voiceChannel_.erase(id);
}

void SdlMixer::setPaused(VoiceId id, bool paused) {
    // A waiting voice has no channel yet; the flag is kept and applied by advance once the voice
    // begins.
    if (Waiting* w = waitingVoice(id)) w->paused = paused;
    int ch = channelOf(id);
    if (ch < 0) return;
    DeviceLock lock(device_);
    mix_.pause(ch, paused);
}

void SdlMixer::setVolume(VoiceId id, float volume) {
    if (Waiting* w = waitingVoice(id)) w->volume = volume;
    int ch = channelOf(id);
    if (ch < 0) return;
    DeviceLock lock(device_);
    mix_.setVolume(ch, volume);
}

bool SdlMixer::active(VoiceId id) const {
    if (std::any_of(waiting_.begin(), waiting_.end(), [id](const Waiting& w) { return w.id == id; }))
        return true;
    int ch = channelOf(id);
    if (ch < 0) return false;
    DeviceLock lock(device_);
    return mix_.playing(ch);
}

size_t SdlMixer::activeCount() const {
    size_t n = waiting_.size();
    DeviceLock lock(device_);
    // The map still lists voices that have ended, so each channel is asked; one lock covers the
    // whole count.
    for (auto& [id, ch] : voiceChannel_)
        if (mix_.playing(ch)) ++n;
    return n;
}

}  // namespace tl::sdl
