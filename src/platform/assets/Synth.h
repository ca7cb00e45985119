#pragma once
// Synth: sound effects from parameter sets and music from note sequences, rendered into PCM
// (signed 16-bit mono at kSampleRate, see AudioClip.h). Rendering is deterministic: the same
// parameters (noise seed included) give the same samples.
//   Wave, waveName, waveFromName     oscillator shapes: sine, square, triangle, saw, noise
//   Envelope                         attack, decay, sustain level, release
//   EffectParams, renderEffect       one tone with a frequency slide, vibrato and an optional low-pass
//   Instrument, Note, Voice, MusicParams, renderMusic   note sequences in voices, mixed
//   noteKey, noteFrequency, parseNotes                  note names ("C4", "F#3", "Bb5") and sequences
//   SoundDef, renderSound, soundSeconds                 a named effect or piece of music
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/assets/AudioClip.h"

namespace tl {

/// Oscillator shapes. Noise holds a random value and takes a new one once per period of its
/// frequency (so a higher frequency sounds brighter; 44100 Hz or more is white noise).
enum class Wave { Sine, Square, Triangle, Saw, Noise };

/// "sine", "square", "triangle", "saw" or "noise".
const char* waveName(Wave w);
/// The wave with this name, or nothing.
std::optional<Wave> waveFromName(std::string_view name);

/// Loudness over a sound's length: rises from 0 to 1 over `attack`, falls to `sustainLevel`
/// over `decay`, holds, and falls to 0 over the last `release` seconds. Phases that do not fit
/// the length are shortened in proportion; attack and release last at least 1 ms, so a sound never
/// starts or stops with a click.
struct Envelope {
    float attack = 0.01f;       // seconds, 0..10
    float decay = 0.05f;        // seconds, 0..10
    float sustainLevel = 0.8f;  // 0..1
    float release = 0.05f;      // seconds, 0..10

    /// Gain 0..1 at time t (seconds) of a sound lasting `length` seconds; 0 at t <= 0 and t >= length.
    float gain(float t, float length) const;
};

/// One synthesised effect.
struct EffectParams {
    Wave wave = Wave::Sine;
    float frequency = 440;  // Hz at the start, 1..50000
    float slide = 0;        // Hz per second, added linearly (silent once it reaches 0 Hz)
    Envelope envelope;
    float vibratoDepth = 0;  // semitones, 0..12
    float vibratoRate = 0;   // Hz, 0..50
    float volume = 0.5f;     // peak amplitude, 0..1
    float duration = 0.2f;   // seconds, the whole clip (release included), 0.005..10
    float lowpass = 0;       // low-pass cut-off in Hz at the start (0: no filter)
    float lowpassEnd = 0;    // cut-off at the end, swept linearly (0: same as lowpass)
    float duty = 0.5f;       // square wave: fraction of the period spent high, 0.05..0.95
    std::uint32_t seed = 1;  // noise generator seed
};

/// A wave with its envelope, for the notes of a voice. Each note runs the whole envelope.
struct Instrument {
    Wave wave = Wave::Sine;
    Envelope envelope;
    float volume = 0.5f;     // 0..1
    float vibratoDepth = 0;  // semitones
    float vibratoRate = 0;   // Hz
    float lowpass = 0;       // Hz (0: no filter)
    float duty = 0.5f;       // square wave duty
};

/// One note or rest of a voice.
struct Note {
    int key = -1;     // MIDI key number (60 = C4, 69 = A4 = 440 Hz); -1 = rest
    float beats = 1;  // length in beats, > 0
};

/// One line of music played by one instrument.
struct Voice {
    Instrument instrument;
    std::vector<Note> notes;
};

/// A piece of music: voices played together, mixed.
struct MusicParams {
    float tempo = 120;          // beats per minute, 20..400
    bool loop = false;          // meant to repeat (the clip ends where it can start again)
    float volume = 1;           // master gain over the voices, 0..1
    std::vector<Voice> voices;  // the length is that of the longest voice
    std::uint32_t seed = 1;     // noise seed (voice i uses seed + i)
};

/// An effect or a piece of music by id, as sounds.json gives it.
struct SoundDef {
    std::string id;
    std::variant<EffectParams, MusicParams> params;
};

/// MIDI key of a note name: letter A..G, optional '#' or 'b', octave 0..9 ("C4" = 60); nothing
/// when the text is no note or the key is outside 0..127.
std::optional<int> noteKey(std::string_view name);
/// Frequency in Hz of a MIDI key (equal temperament, A4 = 440 Hz).
float noteFrequency(int key);
/// Parses a note sequence: notes ("C4", "F#3:2" for two beats), rests ("-", "-:0.5") and bar
/// lines ("|", ignored), separated by spaces; a note without ":" lasts `defaultBeats`. Appends to
/// `out`; false with `error` set at the first bad token.
bool parseNotes(std::string_view text, float defaultBeats, std::vector<Note>& out, std::string& error);

/// Length in seconds: the effect's duration.
double soundSeconds(const EffectParams& p);
/// Length in seconds: the longest voice's beats × 60 / tempo.
double soundSeconds(const MusicParams& p);
/// Length in seconds of either kind.
double soundSeconds(const SoundDef& d);
/// Frames for a length in seconds (rounded to the nearest frame).
std::size_t frameCount(double seconds, int sampleRate = kSampleRate);

/// Renders an effect: frameCount(duration) samples.
std::vector<std::int16_t> renderEffect(const EffectParams& p, int sampleRate = kSampleRate);
/// Renders a piece of music: frameCount(soundSeconds(p)) samples.
std::vector<std::int16_t> renderMusic(const MusicParams& p, int sampleRate = kSampleRate);
/// Renders either kind into clip data (id and loop flag set).
ClipData renderSound(const SoundDef& d, int sampleRate = kSampleRate);

}  // namespace tl
