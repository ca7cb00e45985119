/*
 * Plays the shell's music and sound effects through audio sources wired in as fields. AudioManager
 * outlives scene loads, holds the mute flags and volumes, and pushes them to groups of sources
 * listed by muteReached and volumeReached; its play methods go through a few helpers that check
 * the source and the clip index first. AudioControl is a smaller player with one source each for
 * music, single sounds, loops and button clicks. In both, an unset source or a missing clip makes
 * the call do nothing to the audio.
 */
#include "shell/Audio.h"

#include "shell/SceneData.h"

using tl::hasEntry;
using tl::isSet;

// ---------------------------------------------------------------- AudioManager

void AudioManager::describe(tl::ClassInfo<AudioManager>& c) {
    c.field("bgmSrc", &AudioManager::bgmSrc)
        .field("btnClickSrc", &AudioManager::btnClickSrc)
        .field("settingClickSrc", &AudioManager::settingClickSrc)
        .field("revealSrc", &AudioManager::revealSrc)
        .field("dropSrc", &AudioManager::dropSrc)
        .field("fireSrc", &AudioManager::fireSrc)
        .field("levelFinishSrc", &AudioManager::levelFinishSrc)
        .field("particleSrc1", &AudioManager::particleSrc1)
        .field("particleSrc2", &AudioManager::particleSrc2)
        .field("specialSrc1", &AudioManager::specialSrc1)
        .field("specialSrc2", &AudioManager::specialSrc2)
        .field("Swing", &AudioManager::Swing)
        .field("starSrc", &AudioManager::starSrc)
        .field("burstSrc", &AudioManager::burstSrc)
        .field("jumpSrc", &AudioManager::jumpSrc)
        .field("slideSrc", &AudioManager::slideSrc)
        .field("BGMClips", &AudioManager::BGMClips)
        .field("clips", &AudioManager::clips)
        .field("particleClips", &AudioManager::particleClips)
        .field("curBGMId", &AudioManager::curBGMId)
        .field("BGMvolume", &AudioManager::BGMvolume)
        .field("soundVolume", &AudioManager::soundVolume);
    c.method("PlayBGM", &AudioManager::PlayBGM)
        .method("PauseBGM", &AudioManager::PauseBGM)
        .method("ChangeBGM", &AudioManager::ChangeBGM)
        .method("BGMVolumeControl", &AudioManager::BGMVolumeControl)
        .method("SoundVolumeControl", &AudioManager::SoundVolumeControl)
        .method("VolumeControl", &AudioManager::VolumeControl)
        .method("BGMControl", &AudioManager::BGMControl)
        .method("SoundControl", &AudioManager::SoundControl)
        .method("swingBGM", &AudioManager::swingBGM)
        .method("PlayBtnClickSnd", &AudioManager::PlayBtnClickSnd)
        .method("PlayParticle1Snd", &AudioManager::PlayParticle1Snd)
        .method("PlayParticle2Snd", &AudioManager::PlayParticle2Snd);
}

void AudioManager::awake() {
    tl::Engine& e = engine();
    e.dontDestroyOnLoad(object());
    // With the tag "Audio" on this object, the first copy counts 1 and stays. A copy brought by a
    // later scene counts 2 and destroys itself, so the older one, with its music and settings,
    // carries on.
    if (e.findWithTag("Audio").size() >= 2) e.destroy(object());
}

// Both flags begin as on, whatever was toggled before start ran. The sources' own mute state is
// not touched here; it follows at the next BGMControl or SoundControl.
void AudioManager::start() {
    isBGMPlaying = true;
    isSoundPlaying = true;
}

// The sources SoundControl mutes, each paired with its field name for the isSet check. The
// pointers lead to this component's own fields, so use the list at once and don't keep it. bgmSrc
// is absent because BGMControl mutes it, and Swing is in neither list.
std::vector<std::pair<const char*, tl::Ref<tl::AudioSource>*>> AudioManager::muteReached() {
    return {{"btnClickSrc", &btnClickSrc},   {"settingClickSrc", &settingClickSrc},
            {"dropSrc", &dropSrc},           {"revealSrc", &revealSrc},
            {"fireSrc", &fireSrc},           {"levelFinishSrc", &levelFinishSrc},
            {"particleSrc1", &particleSrc1}, {"particleSrc2", &particleSrc2},
            {"specialSrc1", &specialSrc1},   {"specialSrc2", &specialSrc2},
            {"starSrc", &starSrc},           {"burstSrc", &burstSrc},
            {"jumpSrc", &jumpSrc},           {"slideSrc", &slideSrc}};
}

// The sources that take soundVolume. starSrc, burstSrc, jumpSrc and slideSrc are muted with the
// others but keep their own volume.
std::vector<std::pair<const char*, tl::Ref<tl::AudioSource>*>> AudioManager::volumeReached() {
    return {{"btnClickSrc", &btnClickSrc},   {"settingClickSrc", &settingClickSrc},
            {"dropSrc", &dropSrc},           {"revealSrc", &revealSrc},
            {"fireSrc", &fireSrc},           {"levelFinishSrc", &levelFinishSrc},
            {"particleSrc1", &particleSrc1}, {"particleSrc2", &particleSrc2},
            {"specialSrc1", &specialSrc1},   {"specialSrc2", &specialSrc2}};
}

void AudioManager::playSource(const tl::Ref<tl::AudioSource>& src, const char* field) {
    if (isSet(src, *this, field)) src->play();
}

void AudioManager::stopSource(const tl::Ref<tl::AudioSource>& src, const char* field) {
    if (isSet(src, *this, field)) src->stop();
}

// Plays entry n without assigning it to the source's clip, unlike playFromList. The source is
// checked before the index, and either check failing ends the call.
void AudioManager::oneShot(const tl::Ref<tl::AudioSource>& src, const char* field,
                           const std::vector<tl::AudioClip>& list, const char* listField, int n) {
    if (!isSet(src, *this, field) || !hasEntry(list, n, *this, listField)) return;
    src->playOneShot(list[static_cast<size_t>(n)]);
}

// Makes entry n the source's clip and plays it, so one source carries one clip at a time and a new
// call replaces the last.
void AudioManager::playFromList(const tl::Ref<tl::AudioSource>& src, const char* field,
                                const std::vector<tl::AudioClip>& list, const char* listField, int n) {
    if (!isSet(src, *this, field) || !hasEntry(list, n, *this, listField)) return;
    src->clip = list[static_cast<size_t>(n)];
    src->play();
}

void AudioManager::PlayBGM() {
    playSource(bgmSrc, "bgmSrc");
}

void AudioManager::PauseBGM() {
    if (isSet(bgmSrc, *this, "bgmSrc")) bgmSrc->pause();
}

void AudioManager::ChangeBGM(int n) {
    // Asking for the current track returns here, so the music does not restart. A starting
    // curBGMId should therefore name the clip bgmSrc already holds, or a request for that track
    // has no effect.
    if (n == curBGMId) return;
    if (!isSet(bgmSrc, *this, "bgmSrc") || !hasEntry(BGMClips, n, *this, "BGMClips")) return;
    bgmSrc->clip = BGMClips[static_cast<size_t>(n)];
    bgmSrc->play();
    // Stored only once the clip is playing. With curBGMId 0 and two clips, ChangeBGM(2) fails the
    // entry check and leaves 0, so a later ChangeBGM(1) still works.
    curBGMId = n;
}

// BGMvolume reaches the source only through this call; changing the field alone is not heard. The
// same holds for soundVolume and SoundVolumeControl.
void AudioManager::BGMVolumeControl() {
    if (isSet(bgmSrc, *this, "bgmSrc")) bgmSrc->setVolume(BGMvolume);
}

void AudioManager::SoundVolumeControl() {
    for (auto& [field, src] : volumeReached())
        if (isSet(*src, *this, field)) (*src)->setVolume(soundVolume);
}

void AudioManager::VolumeControl() {
    BGMVolumeControl();
    SoundVolumeControl();
}

// A nonzero n flips the flag; 0 applies the current one again and so serves as a query. From
// playing, BGMControl(1) mutes the source and returns false, and BGMControl(0) then returns false
// again. The flag flips even when bgmSrc is unset.
bool AudioManager::BGMControl(int n) {
    if (n != 0) isBGMPlaying = !isBGMPlaying;
    if (isSet(bgmSrc, *this, "bgmSrc")) bgmSrc->setMute(!isBGMPlaying);
    return isBGMPlaying;
}

// Works as BGMControl does, for every source in muteReached; an unset one is skipped and the rest
// still follow.
bool AudioManager::SoundControl(int n) {
    if (n != 0) isSoundPlaying = !isSoundPlaying;
    for (auto& [field, src] : muteReached())
        if (isSet(*src, *this, field)) (*src)->setMute(!isSoundPlaying);
    return isSoundPlaying;
}

void AudioManager::swingBGM() {
    playSource(Swing, "Swing");
}

void AudioManager::PlayBtnClickSnd(int n) {
    oneShot(btnClickSrc, "btnClickSrc", clips, "clips", n);
}

void AudioManager::PlayParticle1Snd(int n) {
    playFromList(particleSrc1, "particleSrc1", particleClips, "particleClips", n);
}

// Shares particleClips with PlayParticle1Snd but has its own source, so neither call replaces the
// other's clip.
void AudioManager::PlayParticle2Snd(int n) {
    playFromList(particleSrc2, "particleSrc2", particleClips, "particleClips", n);
}

// ---------------------------------------------------------------- AudioControl

void AudioControl::describe(tl::ClassInfo<AudioControl>& c) {
    c.field("BGM", &AudioControl::BGM)
        .field("PlaySound", &AudioControl::PlaySound)
        .field("PlayLoop", &AudioControl::PlayLoop)
        .field("BtnClick", &AudioControl::BtnClick)
        .field("SingleClips", &AudioControl::SingleClips)
        .field("LoopClips", &AudioControl::LoopClips);
    c.method("Play", &AudioControl::Play)
        .method("PlayLoops", &AudioControl::PlayLoops)
        .method("PlayBtnClick", &AudioControl::PlayBtnClick)
        .method("StopLoop", &AudioControl::StopLoop)
        .method("StopAllSounds", &AudioControl::StopAllSounds)
        .method("BGVolumeControl", &AudioControl::BGVolumeControl)
        .method("SfxVolumeControl", &AudioControl::SfxVolumeControl);
}

void AudioControl::awake() {
    // Each awake overwrites instance, so the latest one is kept; there is no check for a second
    // copy as in AudioManager.
    instance = this;
}

namespace {
// Entry n of a clip list when it exists and holds a clip.
const tl::AudioClip* entry(const std::vector<tl::AudioClip>& list, int n) {
    // Null for a negative index, one past the end (n = 3 in a list of 3) or an entry without a
    // clip. The pointer returned leads into the list itself, so it must be used before the list
    // changes.
    if (n < 0 || static_cast<size_t>(n) >= list.size() || list[static_cast<size_t>(n)].empty())
        return nullptr;
    return &list[static_cast<size_t>(n)];
}
}  // namespace

void AudioControl::Play(int n) {
    const tl::AudioClip* c = entry(SingleClips, n);
    if (PlaySound && c) PlaySound->playOneShot(*c);
}

void AudioControl::PlayLoops(int n) {
    const tl::AudioClip* c = entry(LoopClips, n);
    // Leaving before the clip is assigned keeps a running loop going when n has no clip. No loop
    // flag is set here, so repeating depends on how the source is set up.
    if (!PlayLoop || !c) return;
    PlayLoop->clip = *c;
    PlayLoop->play();
}

void AudioControl::PlayBtnClick() {
    if (BtnClick) BtnClick->play();
}

void AudioControl::StopLoop() {
    if (PlayLoop) PlayLoop->stop();
}

void AudioControl::StopAllSounds() {}

void AudioControl::BGVolumeControl(float v) {
    if (isSet(BGM, *this, "BGM")) BGM->setVolume(v);
}

// Sets one volume on the three effect sources and skips unset ones. BGM is left to
// BGVolumeControl.
void AudioControl::SfxVolumeControl(float v) {
    for (auto* src : {&PlaySound, &PlayLoop, &BtnClick})
        if (*src) (*src)->setVolume(v);
}
