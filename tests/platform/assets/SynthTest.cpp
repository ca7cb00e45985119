#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/assets/Synth.h"
#include "support/Pcm.h"

using namespace tl;

namespace {

using pcmtest::rms;

/// Sign changes, skipping exact zeros.
int zeroCrossings(const std::vector<std::int16_t>& s, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, s.size());
    int n = 0, last = 0;
    for (size_t i = from; i < to; ++i) {
        int sign = (s[i] > 0) - (s[i] < 0);
        if (sign == 0) continue;
        if (last != 0 && sign != last) ++n;
        last = sign;
    }
    return n;
}

EffectParams tone(Wave w, float hz, float seconds) {
    EffectParams p;
    p.wave = w;
    p.frequency = hz;
    p.duration = seconds;
    p.envelope = {0.01f, 0.0f, 1.0f, 0.01f};
    p.volume = 0.5f;
    return p;
}

TEST(Synth, EffectLengthIsDurationTimesRate) {
    for (float seconds : {0.005f, 0.05f, 0.25f, 1.0f, 2.5f}) {
        SCOPED_TRACE(seconds);
        auto pcm = renderEffect(tone(Wave::Sine, 440, seconds));
        EXPECT_EQ(pcm.size(), static_cast<size_t>(std::llround(seconds * 44100.0)));
        EXPECT_EQ(pcm.size(), frameCount(seconds));
    }
    EXPECT_EQ(renderEffect(tone(Wave::Sine, 440, 0.5f), 22050).size(), 11025u);
}

TEST(Synth, EveryWaveIsAudibleAndStaysInRange) {
    for (Wave w : {Wave::Sine, Wave::Square, Wave::Triangle, Wave::Saw, Wave::Noise}) {
        SCOPED_TRACE(waveName(w));
        EffectParams p = tone(w, w == Wave::Noise ? 44100.0f : 330.0f, 0.3f);
        auto pcm = renderEffect(p);
        // Volume 0.5 with a full-scale wave: sine ~0.35 RMS, square ~0.5, triangle and saw ~0.29.
        EXPECT_GT(rms(pcm), 0.15) << waveName(w);
        EXPECT_LT(rms(pcm), 0.55) << waveName(w);
        auto peak =
            *std::max_element(pcm.begin(), pcm.end(), [](int a, int b) { return std::abs(a) < std::abs(b); });
        EXPECT_LT(std::abs(peak), 0.62 * 32768) << waveName(w);
        EXPECT_EQ(waveFromName(waveName(w)), w);
    }
    EXPECT_FALSE(waveFromName("pink").has_value());
}

TEST(Synth, SineFrequencyShowsInZeroCrossings) {
    for (float hz : {110.0f, 440.0f, 1000.0f, 3000.0f}) {
        SCOPED_TRACE(hz);
        auto pcm = renderEffect(tone(Wave::Sine, hz, 1.0f));
        EXPECT_NEAR(zeroCrossings(pcm), 2 * hz, 2 + 0.005 * hz);
    }
    // A square wave crosses as often as a sine of its frequency.
    EXPECT_NEAR(zeroCrossings(renderEffect(tone(Wave::Square, 200, 1.0f))), 400, 4);
}

TEST(Synth, SlideMovesTheFrequency) {
    // 200 Hz rising by 400 Hz/s for 1 s: on average 400 Hz, so about 800 crossings.
    EffectParams p = tone(Wave::Sine, 200, 1.0f);
    p.slide = 400;
    auto pcm = renderEffect(p);
    EXPECT_NEAR(zeroCrossings(pcm), 800, 8);
    // Early tenth near 220 Hz on average, last tenth near 580 Hz.
    EXPECT_NEAR(zeroCrossings(pcm, 0, 4410), 44, 3);
    EXPECT_NEAR(zeroCrossings(pcm, 39690), 116, 3);
    // A slide that reaches 0 Hz falls silent from there instead of running backwards.
    p.slide = -2000;
    auto down = renderEffect(p);
    EXPECT_EQ(rms(down, 22050), 0.0);
}

TEST(Synth, VibratoWobblesAroundTheBaseFrequency) {
    EffectParams p = tone(Wave::Sine, 1000, 1.0f);
    p.vibratoDepth = 2;  // ±2 semitones
    p.vibratoRate = 5;
    auto pcm = renderEffect(p);
    EXPECT_NEAR(zeroCrossings(pcm), 2000, 40);  // the average pitch stays
    EXPECT_NE(pcm, renderEffect(tone(Wave::Sine, 1000, 1.0f)));
    // The first quarter period of the vibrato is sharp: more crossings than in the third quarter.
    EXPECT_GT(zeroCrossings(pcm, 0, 2205), zeroCrossings(pcm, 4410, 6615) + 8);  // ~108 against ~93
}

TEST(Synth, EnvelopeShapesTheLoudness) {
    const Envelope env{0.1f, 0.1f, 0.5f, 0.2f};
    const float len = 1.0f;
    EXPECT_EQ(env.gain(0, len), 0.0f);
    EXPECT_NEAR(env.gain(0.05f, len), 0.5f, 1e-5);
    EXPECT_NEAR(env.gain(0.1f, len), 1.0f, 1e-5);
    EXPECT_NEAR(env.gain(0.15f, len), 0.75f, 1e-5);
    EXPECT_NEAR(env.gain(0.5f, len), 0.5f, 1e-5);
    EXPECT_NEAR(env.gain(0.9f, len), 0.25f, 1e-5);
    EXPECT_EQ(env.gain(1.0f, len), 0.0f);
    // Phases that do not fit are shortened in proportion: 0.4 s of phases in 0.2 s.
    EXPECT_NEAR(env.gain(0.05f, 0.2f), 1.0f, 1e-5);
    EXPECT_NEAR(env.gain(0.1f, 0.2f), 0.5f, 1e-5);
    // A zero attack still fades in over 1 ms.
    const Envelope sharp{0, 0, 1, 0};
    EXPECT_NEAR(sharp.gain(0.0005f, 1.0f), 0.5f, 1e-3);
}

TEST(Synth, ClipsStartAndEndSilentAndPeakAfterTheAttack) {
    EffectParams p = tone(Wave::Sine, 441, 0.5f);  // 100 frames per period
    p.envelope = {0.05f, 0.05f, 0.5f, 0.1f};
    p.volume = 0.8f;
    auto pcm = renderEffect(p);
    ASSERT_EQ(pcm.size(), 22050u);
    EXPECT_EQ(pcm.front(), 0);
    EXPECT_EQ(pcm.back(), 0);
    // Ramps: quiet at the start and the end, loudest just after the attack, sustain in the middle.
    EXPECT_LT(rms(pcm, 0, 220), 0.05);
    EXPECT_LT(rms(pcm, pcm.size() - 220), 0.05);
    EXPECT_NEAR(rms(pcm, 2205, 2205 + 441), 0.8 * 0.95 / std::sqrt(2.0), 0.05);
    EXPECT_NEAR(rms(pcm, 8820, 8820 + 4410), 0.4 / std::sqrt(2.0), 0.02);
    // A zero release still ends at silence (no click).
    p.envelope.release = 0;
    EXPECT_EQ(renderEffect(p).back(), 0);
}

TEST(Synth, LowPassSoftensNoise) {
    // How much a signal changes from frame to frame against its level: about 1.4 for white noise,
    // far less once the high frequencies are filtered out.
    auto roughness = [](const std::vector<std::int16_t>& s) {
        double diff = 0, level = 0;
        for (size_t i = 1; i < s.size(); ++i) {
            diff += double(s[i] - s[i - 1]) * double(s[i] - s[i - 1]);
            level += double(s[i]) * double(s[i]);
        }
        return std::sqrt(diff / level);
    };
    EffectParams noise = tone(Wave::Noise, 44100, 0.5f);
    auto bright = renderEffect(noise);
    noise.lowpass = 500;
    auto soft = renderEffect(noise);
    EXPECT_NEAR(roughness(bright), std::sqrt(2.0), 0.1);
    EXPECT_LT(roughness(soft), 0.5);
    EXPECT_GT(rms(soft), 0.02);
    // A sweep from 500 Hz up to 8000 Hz ends brighter than it starts.
    noise.lowpassEnd = 8000;
    auto sweep = renderEffect(noise);
    std::vector<std::int16_t> head(sweep.begin() + 200, sweep.begin() + 2200);
    std::vector<std::int16_t> tail(sweep.end() - 2200, sweep.end() - 200);
    EXPECT_GT(roughness(tail), 2 * roughness(head));
}

TEST(Synth, RenderingIsDeterministicAndNoiseFollowsTheSeed) {
    EffectParams p = tone(Wave::Noise, 8000, 0.2f);
    p.seed = 7;
    const auto a = renderEffect(p), b = renderEffect(p);
    EXPECT_EQ(a, b);
    p.seed = 8;
    EXPECT_NE(a, renderEffect(p));

    MusicParams m;
    m.tempo = 240;
    Voice v;
    v.instrument.wave = Wave::Noise;
    v.notes = {{72, 1}, {-1, 1}, {76, 1}};
    m.voices = {v};
    EXPECT_EQ(renderMusic(m), renderMusic(m));
}

TEST(Synth, NoteNamesAndFrequencies) {
    struct Case {
        const char* name;
        int key;
    };
    for (const Case& c : {Case{"C4", 60}, Case{"A4", 69}, Case{"F#3", 54}, Case{"Bb5", 82}, Case{"Cb4", 59},
                          Case{"C0", 12}, Case{"G9", 127}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(noteKey(c.name), c.key);
    }
    for (const char* bad : {"H4", "C", "c4", "C#", "C10", "G#9", "4C", "C4x", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(noteKey(bad).has_value());
    }
    EXPECT_FLOAT_EQ(noteFrequency(69), 440.0f);
    EXPECT_NEAR(noteFrequency(60), 261.63f, 0.01f);
    EXPECT_FLOAT_EQ(noteFrequency(81), 880.0f);
}

TEST(Synth, ParsesNoteSequences) {
    std::vector<Note> notes;
    std::string error;
    ASSERT_TRUE(parseNotes("  C4 E4:2 | -:0.5   G#4 - ", 1.0f, notes, error)) << error;
    ASSERT_EQ(notes.size(), 5u);
    EXPECT_EQ(notes[0].key, 60);
    EXPECT_EQ(notes[0].beats, 1.0f);
    EXPECT_EQ(notes[1].key, 64);
    EXPECT_EQ(notes[1].beats, 2.0f);
    EXPECT_EQ(notes[2].key, -1);
    EXPECT_EQ(notes[2].beats, 0.5f);
    EXPECT_EQ(notes[3].key, 68);
    EXPECT_EQ(notes[4].key, -1);
    EXPECT_EQ(notes[4].beats, 1.0f);

    struct Bad {
        const char* text;
        const char* error;
    };
    for (const Bad& b : {Bad{"C4 H4", "unknown note \"H4\" (like C4, F#3, Bb5 or - for a rest)"},
                         Bad{"C4:0", "bad length in \"C4:0\" (beats from above 0 to 64)"},
                         Bad{"C4:x", "bad length in \"C4:x\" (beats from above 0 to 64)"},
                         Bad{"C4:1.5.2", "bad length in \"C4:1.5.2\" (beats from above 0 to 64)"},
                         Bad{"C4:100", "bad length in \"C4:100\" (beats from above 0 to 64)"},
                         Bad{"-:", "bad length in \"-:\" (beats from above 0 to 64)"}}) {
        SCOPED_TRACE(b.text);
        std::vector<Note> out;
        EXPECT_FALSE(parseNotes(b.text, 1.0f, out, error));
        EXPECT_EQ(error, b.error);
    }
}

TEST(Synth, MusicLengthFollowsTempoAndNotes) {
    MusicParams m;
    m.tempo = 120;  // half a second per beat
    Voice a, b;
    std::string error;
    ASSERT_TRUE(parseNotes("C4 E4 G4 -", 1.0f, a.notes, error));              // 4 beats
    ASSERT_TRUE(parseNotes("C3:2 G3:2 C3:1.5 -:0.5", 1.0f, b.notes, error));  // 6 beats
    m.voices = {a};
    EXPECT_DOUBLE_EQ(soundSeconds(m), 2.0);
    EXPECT_EQ(renderMusic(m).size(), 88200u);
    m.voices = {a, b};
    EXPECT_DOUBLE_EQ(soundSeconds(m), 3.0);
    EXPECT_EQ(renderMusic(m).size(), 132300u);
    m.tempo = 90;
    EXPECT_EQ(renderMusic(m).size(), frameCount(6 * 60.0 / 90));
}

TEST(Synth, MusicPlaysItsNotesAndRests) {
    MusicParams m;
    m.tempo = 60;  // one second per beat
    Voice v;
    v.instrument.envelope = {0.01f, 0.0f, 1.0f, 0.01f};
    std::string error;
    ASSERT_TRUE(parseNotes("A4 - A5", 1.0f, v.notes, error));
    m.voices = {v};
    auto pcm = renderMusic(m);
    ASSERT_EQ(pcm.size(), 3u * 44100);
    EXPECT_NEAR(zeroCrossings(pcm, 0, 44100), 880, 6);
    EXPECT_EQ(rms(pcm, 44100, 88200), 0.0);  // the rest is silent
    EXPECT_NEAR(zeroCrossings(pcm, 88200), 1760, 8);
    EXPECT_GT(rms(pcm, 0, 44100), 0.3);
    // Each note starts and ends silent, so the piece loops without a click.
    EXPECT_EQ(pcm.front(), 0);
    EXPECT_EQ(pcm[44099], 0);
    EXPECT_EQ(pcm.back(), 0);
}

TEST(Synth, LoudMixesAreLimitedNotWrappedAround) {
    // Four voices in unison at full volume sum to four times full scale.
    MusicParams m;
    m.tempo = 60;
    Voice v;
    v.instrument.volume = 1;
    v.instrument.envelope = {0.01f, 0.0f, 1.0f, 0.01f};
    v.notes = {{69, 1}};
    m.voices = {v, v, v, v};
    auto pcm = renderMusic(m);
    Voice quiet = v;
    quiet.instrument.volume = 0.1f;
    m.voices = {quiet};
    auto reference = renderMusic(m);
    int maxAbs = 0;
    for (size_t i = 0; i < pcm.size(); ++i) {
        // Same sign as the clean tone wherever it is clearly away from zero: no 16-bit wrap-around.
        if (std::abs(reference[i]) > 300) {
            ASSERT_EQ(pcm[i] > 0, reference[i] > 0) << "frame " << i;
        }
        maxAbs = std::max(maxAbs, std::abs(int(pcm[i])));
    }
    EXPECT_GT(maxAbs, 32000);
}

TEST(Synth, RenderSoundKeepsIdAndLoopFlag) {
    SoundDef music{"tune", MusicParams{}};
    auto& m = std::get<MusicParams>(music.params);
    m.loop = true;
    m.voices = {Voice{Instrument{}, {{60, 2}}}};
    ClipData clip = renderSound(music);
    EXPECT_EQ(clip.id, "tune");
    EXPECT_TRUE(clip.loop);
    EXPECT_EQ(clip.sampleRate, 44100);
    EXPECT_EQ(clip.samples.size(), 44100u);
    EXPECT_DOUBLE_EQ(soundSeconds(music), 1.0);

    ClipData fx = renderSound(SoundDef{"beep", tone(Wave::Sine, 880, 0.1f)});
    EXPECT_FALSE(fx.loop);
    EXPECT_EQ(fx.samples.size(), 4410u);
}

}  // namespace
