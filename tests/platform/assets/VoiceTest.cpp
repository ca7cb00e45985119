// Spoken dialogue lines: WAV files read into clips, found by the hash of their text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/assets/VoiceBank.h"
#include "platform/assets/WavFile.h"
#include "platform/core/Log.h"
#include "support/Wav.h"

using namespace tl;

namespace {

// On success parseWav returns a clip carrying the given id; on refusal it returns null and puts
// the reason in why.
TEST(WavFile, SixteenBitPcmIsReadAndEverythingElseIsRefusedWithItsReason) {
    std::string why;
    auto mono = parseWav(wavtest::wav({0, 1000, -1000, 32767}), "v", why);
    ASSERT_NE(mono, nullptr) << why;
    EXPECT_EQ(mono->sampleRate, 22050);
    EXPECT_EQ(mono->samples, (std::vector<std::int16_t>{0, 1000, -1000, 32767}));
    EXPECT_EQ(mono->id, "v");
    // Stereo samples are interleaved and each left and right pair is averaged: (100 + 300) / 2 =
    // 200 and (-200 - 400) / 2 = -300, so four values become two frames.
    auto stereo = parseWav(wavtest::wav({100, 300, -200, -400}, 2, 44100), "s", why);
    ASSERT_NE(stereo, nullptr) << why;
    EXPECT_EQ(stereo->samples, (std::vector<std::int16_t>{200, -300})) << "mixed down";

    struct Case {
        std::vector<std::uint8_t> bytes;
        const char* why;
    };
    auto truncated = wavtest::wav({1, 2, 3, 4});
    // Four samples take 8 bytes. Cutting 3 leaves 5 while the chunk header still announces 8,
    // which is what the reader has to notice.
    truncated.resize(truncated.size() - 3);
    std::vector<std::uint8_t> noData = wavtest::wav({});
    noData.resize(36);  // the header and the format, no data chunk
    const Case cases[] = {
        {{'R', 'I', 'F', 'X'}, "not a RIFF/WAVE file"},
        {wavtest::wav({1, 2}, 1, 22050, 8), "8-bit samples (16 expected)"},
        {wavtest::wav({1, 2}, 1, 22050, 16, 3), "not plain PCM"},
        {wavtest::wav({1, 2, 3}, 3), "3 channels"},
        {wavtest::wav({1, 2}, 1, 4000), "sample rate 4000"},
        {truncated, "a chunk runs past the end of the file"},
        {noData, "no data chunk"},
    };
    for (const Case& c : cases) {
        // Cleared so that a reason left by the previous case cannot pass for this one.
        why.clear();
        EXPECT_EQ(parseWav(c.bytes, "x", why), nullptr) << c.why;
        EXPECT_EQ(why, c.why);
    }
}

TEST(VoiceBank, LinesAreFoundByTheHashOfTheirTextAsTheBuildNamesThem) {
    // The build's tool names files the same way (FNV-1a 64 of the UTF-8 text).
    EXPECT_EQ(VoiceBank::fileName("a"), "af63dc4c8601ec8c.wav");
    EXPECT_EQ(VoiceBank::fileName(""), "cbf29ce484222325.wav");
    EXPECT_EQ(VoiceBank::fileName("Hi! I'm Lily, and this is Teddy!"), "98db838cc52e6614.wav");

    // The process id keeps test runs at the same time out of each other's folder, which is deleted
    // at the end.
    const auto dir = std::filesystem::path(::testing::TempDir()) / ("tl_voice_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // 2205 samples at the helper's default rate of 22050 Hz last 0.1 seconds, the length checked
    // below.
    wavtest::write(dir / VoiceBank::fileName("Hello"), wavtest::wav(std::vector<std::int16_t>(2205, 7)));
    // The file exists and begins like a WAV but stops after four bytes, so the lookup gets past
    // reading and fails in parsing.
    wavtest::write(dir / VoiceBank::fileName("Broken"), {'R', 'I', 'F', 'F'});

    Engine engine;
    VoiceBank& bank = VoiceBank::of(engine);
    // Capturing has to begin before the first lookup, because the messages counted below are
    // logged during find.
    LogCapture log;
    // No folder yet: silent, said once.
    EXPECT_TRUE(bank.find("Hello").empty());
    // A second, different text adds no message: without a folder the notice is given once for the
    // bank, not once per line.
    EXPECT_TRUE(bank.find("Other").empty());
    EXPECT_EQ(log.count("voice: no spoken lines (built without espeak-ng?); the dialogue has no voice"), 1);

    // "Hello" was already missed above, so finding it now shows that a miss without a folder is
    // not remembered once one is set.
    bank.setFolder(dir);
    AudioClip hello = bank.find("Hello");
    ASSERT_FALSE(hello.empty());
    EXPECT_NEAR(hello.seconds(), 0.1, 1e-9);
    EXPECT_EQ(bank.find("Hello"), hello) << "read once and kept";
    EXPECT_TRUE(bank.find("Broken").empty());
    // The repeated lookup gives the count of 1 its meaning: a broken line is reported on the first
    // request only.
    EXPECT_TRUE(bank.find("Broken").empty());
    EXPECT_EQ(log.count("voice: \"Broken\" has no spoken line (" + VoiceBank::fileName("Broken") +
                        ": not a RIFF/WAVE file)"),
              1);
    EXPECT_TRUE(bank.find("Never said").empty());
    EXPECT_EQ(log.count("voice: \"Never said\" has no spoken line (" + VoiceBank::fileName("Never said") +
                        ": not a regular file)"),
              1);
    std::filesystem::remove_all(dir);
}

}  // namespace
