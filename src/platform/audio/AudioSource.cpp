/*
 * Plays clips for game objects through whichever mixer is installed. A source asks AudioSystem for
 * the current mixer on each call and holds voice ids, which have meaning only in the mixer that
 * returned them. Sources enter the system's list in awake(); once per frame the system advances
 * the mixer, drops sources that are gone and pushes volume or mute fields that were changed
 * directly. With the headless mixer in place, voices end by counted time and the sources also log
 * their plays, one-shots and stops.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

namespace tl {

// ---------------------------------------------------------------- headless mixer

VoiceId HeadlessMixer::start(const AudioClip& clip, float volume, bool loop, const std::string&) {
    VoiceId id = next_++;
    voices_.push_back({id, clip.seconds(), volume, loop, false});
    return id;
}

void HeadlessMixer::stop(VoiceId id) {
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

void HeadlessMixer::setPaused(VoiceId id, bool paused) {
    for (auto& v : voices_)
        if (v.id == id) v.paused = paused;
}

void HeadlessMixer::setVolume(VoiceId id, float volume) {
    for (auto& v : voices_)
        if (v.id == id) v.volume = volume;
}

bool HeadlessMixer::active(VoiceId id) const {
    return std::any_of(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
}

float HeadlessMixer::volume(VoiceId id) const {
    for (auto& v : voices_)
        if (v.id == id) return v.volume;
    return 0.0f;
}

size_t HeadlessMixer::activeCount() const {
    return voices_.size();
}

// Paused and looping voices lose no time. A 0.5 s clip advanced by 0.25 s twice reaches 0 and is
// dropped on the second call, after which its id is no longer active.
void HeadlessMixer::advance(float seconds) {
    for (auto& v : voices_)
        if (!v.paused && !v.loop) v.left -= seconds;
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.left <= 0.0; });
}

// ---------------------------------------------------------------- system

AudioSystem::AudioSystem() : mixer_(std::make_unique<HeadlessMixer>()) {}

void AudioSystem::run(Engine& e) {
    mixer_->advance(e.time().unscaledDeltaTime);
    std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r; });
    for (auto& r : sources_) {
        AudioSource& s = *r;
        // Compares the raw fields with those last applied, so a direct write to volume reaches a
        // sounding voice on the next run without a mixer call for every source in every frame.
        if (s.appliedVolume_ != s.volume || s.appliedMute_ != s.mute) s.applyVolume();
    }
}

void AudioSystem::install(std::unique_ptr<AudioMixer> m) {
    // The old mixer is kept alive until the end of the function because it has to say which voices
    // were still active.
    std::unique_ptr<AudioMixer> old = std::move(mixer_);
    mixer_ = std::move(m);
    for (auto& r : sources_) {
        if (!r) continue;
        AudioSource& s = *r;
        s.oneShots_.clear();
        const bool sounding = s.voice_ && old && old->active(s.voice_);
        s.voice_ = 0;
        if (!sounding || !s.clip) continue;
        s.voice_ = mixer_->start(s.clip, s.level(), s.loop, s.object().path());
        if (s.paused_) mixer_->setPaused(s.voice_, true);
    }
}

void AudioSystem::track(AudioSource& s) {
    sources_.emplace_back(&s);
}

AudioSystem& AudioSystem::of(Engine& e) {
    return e.system<AudioSystem>(Phase::EndOfFrame);
}

// ---------------------------------------------------------------- source

void AudioSource::describe(ClassInfo<AudioSource>& c) {
    c.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("mute", &AudioSource::mute)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake);
    c.method("play", &AudioSource::play)
        .method("stop", &AudioSource::stop)
        .method("pause", &AudioSource::pause)
        .method("unPause", &AudioSource::unPause);
}

// A copy plays nothing of the original's.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o), clip(o.clip), volume(o.volume), mute(o.mute), loop(o.loop), playOnAwake(o.playOnAwake) {}

AudioSource::~AudioSource() = default;

AudioMixer* AudioSource::mixer() const {
    Engine* e = Engine::currentOrNull();
    return e ? &AudioSystem::of(*e).mixer() : nullptr;
}

void AudioSource::awake() {
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (Engine* e = Engine::currentOrNull()) AudioSystem::of(*e).track(*this);
    if (playOnAwake) play();
}

void AudioSource::play() {
    AudioMixer* m = mixer();
    if (!m || !clip) return;
    // voice_ is overwritten next; without this stop the earlier voice would go on with no id left
    // to reach it.
    if (voice_) m->stop(voice_);
    voice_ = m->start(clip, level(), loop, object().path());
    paused_ = false;
    appliedVolume_ = volume;
    appliedMute_ = mute;
    if (auto* h = dynamic_cast<HeadlessMixer*>(m))
        h->record({AudioRecord::What::Play, object().path(), clip.id(), level()});
}

void AudioSource::playOneShot(const AudioClip& c, float scale) {
    AudioMixer* m = mixer();
    if (!m || !c) return;
    // Ended one-shots are dropped here, which keeps the list from growing with every shot of a
    // source that is never stopped.
    std::erase_if(oneShots_, [m](const OneShot& s) { return !m->active(s.id); });
    oneShots_.push_back({m->start(c, level(scale), false, object().path()), scale});
    if (auto* h = dynamic_cast<HeadlessMixer*>(m))
        h->record({AudioRecord::What::OneShot, object().path(), c.id(), level(scale)});
}

void AudioSource::stop() {
    AudioMixer* m = mixer();
    if (!m) return;
    // Taken before the ids are cleared, so that onDisable() followed by onDestroy() records one
    // stop and not two.
    bool any = voice_ != 0 || !oneShots_.empty();
    if (voice_) m->stop(voice_);
    for (auto& s : oneShots_) m->stop(s.id);
    voice_ = 0;
    oneShots_.clear();
    paused_ = false;
    if (any)
        if (auto* h = dynamic_cast<HeadlessMixer*>(m))
            h->record({AudioRecord::What::Stop, object().path(), "", 0.0f});
}

void AudioSource::pause() {
    AudioMixer* m = mixer();
    if (!m || !voice_) return;
    m->setPaused(voice_, true);
    paused_ = true;
}

void AudioSource::unPause() {
    AudioMixer* m = mixer();
    if (!m || !voice_ || !paused_) return;
    m->setPaused(voice_, false);
    paused_ = false;
}

bool AudioSource::isPlaying() const {
    AudioMixer* m = mixer();
    if (!m) return false;
    // voice_ keeps its id after the clip runs out, so the mixer has to be asked; a paused voice
    // still counts as active there, hence the separate test of paused_.
    if (voice_ && !paused_ && m->active(voice_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [m](const OneShot& s) { return m->active(s.id); });
}

void AudioSource::applyVolume() {
    // Stores the unclamped field: a volume of 1.5 written directly plays at 1, and run() then sees
    // no difference and does not apply it again each frame.
    appliedVolume_ = volume;
    appliedMute_ = mute;
    AudioMixer* m = mixer();
    if (!m) return;
    if (voice_) m->setVolume(voice_, level());
    for (auto& s : oneShots_) m->setVolume(s.id, level(s.scale));
}

void AudioSource::setVolume(float v) {
    volume = std::clamp(v, 0.0f, 1.0f);
    applyVolume();
}

void AudioSource::setMute(bool mu) {
    mute = mu;
    applyVolume();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::onDestroy() {
    stop();
}

}  // namespace tl
