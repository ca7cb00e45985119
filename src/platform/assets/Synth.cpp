#include "platform/assets/Synth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <random>

namespace tl {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr float kMinEdge = 0.001f;  // shortest attack and release: no clicks at the ends

/// One period of a sine in a table, read with linear interpolation (a sine per sample costs
/// more than the rest of the oscillator together).
constexpr int kSineSize = 2048;
const std::array<float, kSineSize + 1>& sineTable() {
    static const std::array<float, kSineSize + 1> table = [] {
        std::array<float, kSineSize + 1> t{};
        for (int i = 0; i <= kSineSize; ++i) t[i] = static_cast<float>(std::sin(kTwoPi * i / kSineSize));
        return t;
    }();
    return table;
}

/// sin(2π·phase) for phase in [0, 1).
inline float sineAt(const std::array<float, kSineSize + 1>& table, double phase) {
    const double x = phase * kSineSize;
    const int i = static_cast<int>(x);
    const float f = static_cast<float>(x - i);
    return table[i] + (table[i + 1] - table[i]) * f;
}

/// Band-limited step correction: softens the jumps of square and saw waves (less aliasing,
/// a rounder sound).
inline float polyBlep(double t, double dt) {
    if (dt <= 0) return 0;
    if (t < dt) {
        t /= dt;
        return static_cast<float>(t + t - t * t - 1.0);
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return static_cast<float>(t * t + t + t + 1.0);
    }
    return 0;
}

/// An oscillator with its running phase and noise state.
class Oscillator {
  public:
    Oscillator(Wave wave, float duty, std::uint32_t seed)
        : wave_(wave),
          duty_(std::clamp(duty, 0.05f, 0.95f)),
          rng_(seed == 0 ? 1u : seed),
          table_(sineTable()) {
        held_ = randomValue();
    }

    /// Restarts the period (a new note); the noise sequence goes on.
    void restart() { phase_ = 0; }

    /// The next sample, then advances by `inc` periods (frequency / sample rate).
    float next(double inc) {
        float v = 0;
        switch (wave_) {
            case Wave::Sine:
                v = sineAt(table_, phase_);
                break;
            case Wave::Square: {
                v = phase_ < duty_ ? 1.0f : -1.0f;
                double fall = phase_ - duty_;
                if (fall < 0) fall += 1.0;
                v += polyBlep(phase_, inc) - polyBlep(fall, inc);
                break;
            }
            case Wave::Saw:
                v = static_cast<float>(2.0 * phase_ - 1.0) - polyBlep(phase_, inc);
                break;
            case Wave::Triangle: {
                // Starts at 0 and rises, like the sine.
                double p = phase_ + 0.25;
                if (p >= 1.0) p -= 1.0;
                v = static_cast<float>(1.0 - 4.0 * std::fabs(p - 0.5));
                break;
            }
            case Wave::Noise:
                v = held_;
                break;
        }
        phase_ += inc;
        if (phase_ >= 1.0) {
            phase_ -= std::floor(phase_);
            if (wave_ == Wave::Noise) held_ = randomValue();
        }
        return v;
    }

  private:
    float randomValue() {
        // minstd_rand's output sequence is fixed by the standard, so noise is the same everywhere.
        const auto r = rng_() - std::minstd_rand::min();
        return static_cast<float>(r) / static_cast<float>(std::minstd_rand::max() - std::minstd_rand::min()) *
                   2.0f -
               1.0f;
    }

    Wave wave_;
    float duty_;
    double phase_ = 0;
    float held_ = 0;
    std::minstd_rand rng_;
    const std::array<float, kSineSize + 1>& table_;
};

/// One-pole low-pass filter.
class LowPass {
  public:
    void setCutoff(float hz, int sampleRate) {
        on_ = hz > 0;
        if (on_) a_ = 1.0f - static_cast<float>(std::exp(-kTwoPi * hz / sampleRate));
    }
    float process(float x) {
        if (!on_) return x;
        y_ += a_ * (x - y_);
        return y_;
    }

  private:
    bool on_ = false;
    float a_ = 1;
    float y_ = 0;
};

/// An envelope fitted to one sound's length, ready to be read once per frame.
class EnvelopeShape {
  public:
    EnvelopeShape(const Envelope& e, float length) : length_(length) {
        a_ = std::max(e.attack, kMinEdge);
        d_ = std::max(e.decay, 0.0f);
        r_ = std::max(e.release, kMinEdge);
        const float total = a_ + d_ + r_;
        if (total > length) {
            const float k = length / total;
            a_ *= k;
            d_ *= k;
            r_ *= k;
        }
        s_ = std::clamp(e.sustainLevel, 0.0f, 1.0f);
        invA_ = 1.0f / a_;
        invD_ = d_ > 0 ? 1.0f / d_ : 0.0f;
        releaseStart_ = length - r_;
        releaseLevel_ = held(releaseStart_);
        releaseSlope_ = releaseLevel_ / r_;
    }
    /// Gain at time t: 0 outside (0, length).
    float at(float t) const {
        if (t <= 0 || t >= length_) return 0;
        if (t < releaseStart_) return held(t);
        return releaseSlope_ * (length_ - t);
    }

  private:
    float held(float t) const {
        if (t < a_) return t * invA_;
        if (t < a_ + d_) return 1.0f - (1.0f - s_) * (t - a_) * invD_;
        return s_;
    }
    float length_, a_, d_, r_, s_ = 1, invA_ = 1, invD_ = 0;
    float releaseStart_ = 0, releaseLevel_ = 0, releaseSlope_ = 0;
};

/// What one tone needs beyond its oscillator.
struct Tone {
    double frequency;    // Hz at the start
    double slide;        // Hz per second
    float vibratoDepth;  // semitones
    float vibratoRate;   // Hz
    float volume;
    float lowpass;     // Hz at the start (0: none)
    float lowpassEnd;  // Hz at the end
    Envelope envelope;
};

/// Adds one tone of `frames` frames into out[0..frames).
void addTone(const Tone& t, Oscillator& osc, float* out, std::size_t frames, int sampleRate) {
    if (frames == 0) return;
    const auto& table = sineTable();
    const double sr = sampleRate;
    const double perFrame = 1.0 / sr;
    const float length = static_cast<float>(frames) / static_cast<float>(sampleRate);
    // The envelope is read so that the first frame is its start and the last frame its end,
    // which makes both ends exactly silent.
    const float envStep = frames > 1 ? length / static_cast<float>(frames - 1) : 0.0f;
    const bool vibrato = t.vibratoDepth > 0 && t.vibratoRate > 0;
    const double vibratoInc = t.vibratoRate / sr;
    const float vibratoOctaves = t.vibratoDepth / 12.0f;
    double vibratoPhase = 0;
    double vibratoFactor = 1;
    constexpr std::size_t kVibratoBlock = 8;  // the vibrato moves every 8 frames (5.5 kHz)
    const EnvelopeShape envelope(t.envelope, length);
    LowPass filter;
    const bool sweep = t.lowpass > 0 && t.lowpassEnd > 0 && t.lowpassEnd != t.lowpass;
    filter.setCutoff(t.lowpass, sampleRate);
    constexpr std::size_t kSweepBlock = 32;  // the cut-off moves every 32 frames

    for (std::size_t n = 0; n < frames; ++n) {
        const double time = static_cast<double>(n) * perFrame;
        double f = std::max(0.0, t.frequency + t.slide * time);
        if (vibrato) {
            if (n % kVibratoBlock == 0) {
                vibratoFactor = std::exp2(vibratoOctaves * sineAt(table, vibratoPhase));
                vibratoPhase += vibratoInc * kVibratoBlock;
                if (vibratoPhase >= 1.0) vibratoPhase -= std::floor(vibratoPhase);
            }
            f *= vibratoFactor;
        }
        if (sweep && n % kSweepBlock == 0) {
            const float k = static_cast<float>(n) / static_cast<float>(frames);
            filter.setCutoff(t.lowpass + (t.lowpassEnd - t.lowpass) * k, sampleRate);
        }
        // A slide that reaches 0 Hz falls silent (through the filter, if any) rather than holding
        // a constant offset.
        const float v = filter.process(f > 0 ? osc.next(f * perFrame) : 0.0f);
        out[n] += v * envelope.at(envStep * static_cast<float>(n)) * t.volume;
    }
}

/// Gentle limiter: unchanged up to 0.8, then bends smoothly towards 1, so loud mixes round off
/// instead of clipping harshly.
inline float softLimit(float x) {
    const float a = std::fabs(x);
    if (a <= 0.8f) return x;
    const float y = 0.8f + 0.2f * std::tanh((a - 0.8f) / 0.2f);
    return x < 0 ? -y : y;
}

std::vector<std::int16_t> toPcm(const std::vector<float>& in) {
    std::vector<std::int16_t> out(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        const float x = softLimit(in[i]) * 32767.0f;                       // |x| <= 32767
        out[i] = static_cast<std::int16_t>(x >= 0 ? x + 0.5f : x - 0.5f);  // round half away from zero
    }
    return out;
}

}  // namespace

const char* waveName(Wave w) {
    switch (w) {
        case Wave::Sine:
            return "sine";
        case Wave::Square:
            return "square";
        case Wave::Triangle:
            return "triangle";
        case Wave::Saw:
            return "saw";
        case Wave::Noise:
            return "noise";
    }
    return "sine";
}

std::optional<Wave> waveFromName(std::string_view name) {
    for (Wave w : {Wave::Sine, Wave::Square, Wave::Triangle, Wave::Saw, Wave::Noise})
        if (name == waveName(w)) return w;
    return std::nullopt;
}

float Envelope::gain(float t, float length) const {
    return EnvelopeShape(*this, length).at(t);
}

std::optional<int> noteKey(std::string_view name) {
    static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
    int key = kSemitone[name[0] - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++key;
        ++i;
    } else if (name[i] == 'b') {
        --key;
        ++i;
    }
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return std::nullopt;
    key += 12 * (name[i] - '0' + 1);
    if (key < 0 || key > 127) return std::nullopt;
    return key;
}

float noteFrequency(int key) {
    return 440.0f * std::exp2((static_cast<float>(key) - 69.0f) / 12.0f);
}

bool parseNotes(std::string_view text, float defaultBeats, std::vector<Note>& out, std::string& error) {
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        size_t j = i;
        while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j]))) ++j;
        if (j == i) break;
        const std::string_view token = text.substr(i, j - i);
        i = j;
        if (token == "|") continue;
        Note note;
        note.beats = defaultBeats;
        std::string_view name = token;
        if (auto colon = token.find(':'); colon != std::string_view::npos) {
            name = token.substr(0, colon);
            const std::string_view len = token.substr(colon + 1);
            float beats = 0;
            auto [end, ec] = std::from_chars(len.data(), len.data() + len.size(), beats);
            if (ec != std::errc() || end != len.data() + len.size() || !(beats > 0) || beats > 64) {
                error = "bad length in \"" + std::string(token) + "\" (beats from above 0 to 64)";
                return false;
            }
            note.beats = beats;
        }
        if (name != "-") {
            auto key = noteKey(name);
            if (!key) {
                error = "unknown note \"" + std::string(token) + "\" (like C4, F#3, Bb5 or - for a rest)";
                return false;
            }
            note.key = *key;
        }
        out.push_back(note);
    }
    return true;
}

double soundSeconds(const EffectParams& p) {
    return p.duration;
}

double soundSeconds(const MusicParams& p) {
    double longest = 0;
    for (const auto& v : p.voices) {
        double beats = 0;
        for (const auto& n : v.notes) beats += n.beats;
        longest = std::max(longest, beats);
    }
    return p.tempo > 0 ? longest * 60.0 / p.tempo : 0.0;
}

double soundSeconds(const SoundDef& d) {
    return std::visit([](const auto& p) { return soundSeconds(p); }, d.params);
}

std::size_t frameCount(double seconds, int sampleRate) {
    if (!(seconds > 0) || sampleRate <= 0) return 0;
    return static_cast<std::size_t>(std::llround(seconds * sampleRate));
}

std::vector<std::int16_t> renderEffect(const EffectParams& p, int sampleRate) {
    std::vector<float> mix(frameCount(p.duration, sampleRate), 0.0f);
    Oscillator osc(p.wave, p.duty, p.seed);
    Tone tone{p.frequency,
              p.slide,
              p.vibratoDepth,
              p.vibratoRate,
              p.volume,
              p.lowpass,
              p.lowpassEnd > 0 ? p.lowpassEnd : p.lowpass,
              p.envelope};
    addTone(tone, osc, mix.data(), mix.size(), sampleRate);
    return toPcm(mix);
}

std::vector<std::int16_t> renderMusic(const MusicParams& p, int sampleRate) {
    std::vector<float> mix(frameCount(soundSeconds(p), sampleRate), 0.0f);
    if (mix.empty()) return {};
    const double secondsPerBeat = 60.0 / p.tempo;
    for (std::size_t v = 0; v < p.voices.size(); ++v) {
        const Voice& voice = p.voices[v];
        const Instrument& ins = voice.instrument;
        Oscillator osc(ins.wave, ins.duty, p.seed + static_cast<std::uint32_t>(v));
        double beat = 0;
        for (const Note& note : voice.notes) {
            // Frame positions come from the beat position, so rounding never accumulates.
            const std::size_t start = std::min(mix.size(), frameCount(beat * secondsPerBeat, sampleRate));
            beat += note.beats;
            const std::size_t end = std::min(mix.size(), frameCount(beat * secondsPerBeat, sampleRate));
            if (note.key < 0 || end <= start) continue;
            osc.restart();
            Tone tone{noteFrequency(note.key), 0.0,         ins.vibratoDepth, ins.vibratoRate,
                      ins.volume * p.volume,   ins.lowpass, ins.lowpass,      ins.envelope};
            addTone(tone, osc, mix.data() + start, end - start, sampleRate);
        }
    }
    return toPcm(mix);
}

ClipData renderSound(const SoundDef& d, int sampleRate) {
    ClipData clip;
    clip.id = d.id;
    clip.sampleRate = sampleRate;
    if (auto* e = std::get_if<EffectParams>(&d.params)) {
        clip.samples = renderEffect(*e, sampleRate);
    } else {
        const auto& m = std::get<MusicParams>(d.params);
        clip.loop = m.loop;
        clip.samples = renderMusic(m, sampleRate);
    }
    return clip;
}

}  // namespace tl
