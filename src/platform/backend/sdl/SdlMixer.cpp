#include "platform/backend/sdl/SdlMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Log.h"

namespace tl::sdl {

std::unique_ptr<SdlMixer> SdlMixer::open(std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return nullptr;
    }
    auto m = openDevice(why);
    if (!m) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    m->audioInit_ = true;
    return m;
}

std::unique_ptr<SdlMixer> SdlMixer::openDevice(std::string& why) {
    std::unique_ptr<SdlMixer> m(new SdlMixer());  // private constructor
    if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        why = Mix_GetError();
        return nullptr;
    }
    m->opened_ = true;
    Mix_QuerySpec(&m->rate_, &m->format_, &m->channels_);
    m->allocated_ = Mix_AllocateChannels(kStartChannels);
    m->channelVoice_.assign(static_cast<size_t>(m->allocated_), 0);
    return m;
}

SdlMixer::~SdlMixer() {
    if (opened_) {
        Mix_HaltChannel(-1);
        for (auto& [data, c] : chunks_)
            if (c.chunk) Mix_FreeChunk(c.chunk);
        Mix_CloseAudio();
    }
    if (audioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixer::chunkFor(const AudioClip& clip) {
    auto it = chunks_.find(clip.data().get());
    if (it != chunks_.end()) return it->second.chunk;
    Chunk c;
    c.data = clip.data();
    const auto& samples = clip.samples();
    const size_t inBytes = samples.size() * sizeof(std::int16_t);
    SDL_AudioCVT cvt;
    const int need = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip.sampleRate(), format_,
                                       static_cast<Uint8>(channels_), rate_);
    if (need < 0 || inBytes == 0 || inBytes > 0x7fffffffu / 16) {
        chunks_.emplace(c.data.get(), std::move(c));
        return nullptr;
    }
    cvt.len = static_cast<int>(inBytes);
    c.bytes.resize(inBytes * static_cast<size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(c.bytes.data(), samples.data(), inBytes);
    if (need > 0) {
        cvt.buf = c.bytes.data();
        if (SDL_ConvertAudio(&cvt) != 0) {
            chunks_.emplace(c.data.get(), std::move(c));
            return nullptr;
        }
        c.bytes.resize(static_cast<size_t>(cvt.len_cvt));
    } else {
        c.bytes.resize(inBytes);
    }
    c.chunk = Mix_QuickLoad_RAW(c.bytes.data(), static_cast<Uint32>(c.bytes.size()));
    Mix_Chunk* chunk = c.chunk;
    chunks_.emplace(c.data.get(), std::move(c));
    return chunk;
}

VoiceId SdlMixer::start(const AudioClip& clip, float volume, bool loop, const std::string& source) {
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
    Mix_Chunk* chunk = clip ? chunkFor(clip) : nullptr;
    if (!chunk) return;  // nothing to play: the voice has already ended
    int ch = Mix_GroupAvailable(-1);
    if (ch < 0 && allocated_ < kMaxChannels) {
        allocated_ = Mix_AllocateChannels(std::min(kMaxChannels, allocated_ * 2));
        channelVoice_.resize(static_cast<size_t>(allocated_), 0);
        ch = Mix_GroupAvailable(-1);
    }
    if (ch < 0) {
        log("audio: every mixer channel is busy; \"" + clip.id() + "\" of " + source + " is not played");
        return;
    }
    Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) return;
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
    Mix_HaltChannel(ch);
    channelVoice_[static_cast<size_t>(ch)] = 0;
    voiceChannel_.erase(id);
}

void SdlMixer::setPaused(VoiceId id, bool paused) {
    if (Waiting* w = waitingVoice(id)) w->paused = paused;
    int ch = channelOf(id);
    if (ch < 0) return;
    if (paused)
        Mix_Pause(ch);
    else
        Mix_Resume(ch);
}

void SdlMixer::setVolume(VoiceId id, float volume) {
    if (Waiting* w = waitingVoice(id)) w->volume = volume;
    int ch = channelOf(id);
    if (ch >= 0)
        Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

bool SdlMixer::active(VoiceId id) const {
    if (std::any_of(waiting_.begin(), waiting_.end(), [id](const Waiting& w) { return w.id == id; }))
        return true;
    int ch = channelOf(id);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

size_t SdlMixer::activeCount() const {
    size_t n = waiting_.size();
    for (auto& [id, ch] : voiceChannel_)
        if (Mix_Playing(ch)) ++n;
    return n;
}

}  // namespace tl::sdl
