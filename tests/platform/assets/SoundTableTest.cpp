/*
 * Checks the table that turns JSON text into sound definitions and hands out clips that render on
 * first use. The shipped sounds are loaded and rendered as a whole, while small inline texts pin
 * down parsed values, exact error messages and the rule that a bad entry is dropped without
 * harming its neighbours. A load replaces the entries of the load before, except for sounds added
 * in code. The last tests go through real files, first with an explicit load and then through an
 * engine, whose table loads itself when a sound is first looked up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/assets/SoundTable.h"
#include "platform/core/Log.h"
#include "support/Pcm.h"
#include "support/TempAssets.h"

using namespace tl;
namespace fs = std::filesystem;

namespace {

using pcmtest::rms;

TEST(ShippedSounds, EveryEntryLoadsAndRendersAudibly) {
    // The root comes from the source tree and not from the working directory, so the test reads
    // the real data wherever it is started.
    AssetPaths paths(fs::path(TL_SOURCE_DIR) / "assets");
    SoundTable table;
    const auto errors = table.load(paths);
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
    for (const char* id :
         {"click", "pop", "whoosh", "swing", "drop", "correct", "wrong", "eat", "crunch", "sparkle", "splash",
          "rub", "scrub", "typing", "cheer", "menu_music", "play_music"})
        EXPECT_TRUE(table.contains(id)) << id;
    // Handing the clips out renders nothing; what they announce is what they render.
    std::map<std::string, std::size_t> announced;
    // The lengths are noted before renderAll(), so the loop below can compare each promise with
    // the number of samples really made.
    for (const auto& id : table.ids()) announced[id] = table.find(id).frames();
    EXPECT_EQ(table.renderedCount(), 0u);
    table.renderAll();
    EXPECT_EQ(table.renderedCount(), table.size());
    for (const auto& id : table.ids()) {
        SCOPED_TRACE(id);
        AudioClip clip = table.find(id);
        ASSERT_TRUE(clip);
        EXPECT_TRUE(clip.ready());
        EXPECT_EQ(clip.id(), id);
        EXPECT_EQ(clip.sampleRate(), 44100);
        // The expected length is worked out again from the definition, so a wrong length cannot
        // pass just because the clip agrees with itself.
        EXPECT_EQ(clip.frames(), frameCount(soundSeconds(*table.definition(id))));
        EXPECT_EQ(clip.samples().size(), announced[id]);
        // A clip of the right length could still be silence; a minimum loudness rules that out.
        EXPECT_GT(rms(clip.samples()), 0.01);
        // A sound that starts or ends away from zero makes the output jump, which is heard as a
        // click.
        EXPECT_EQ(clip.samples().front(), 0);
        EXPECT_EQ(clip.samples().back(), 0);
    }
    EXPECT_TRUE(table.find("menu_music").loops());
    EXPECT_TRUE(table.find("play_music").loops());
    EXPECT_FALSE(table.find("click").loops());
    EXPECT_GT(table.find("menu_music").seconds(), 8.0);
}

struct SoundTableFixture : ::testing::Test {
    SoundTable table;
    // Loads the given JSON value as sound "x" next to a valid sound "good", and returns the load's
    // errors. The entry is pasted in unescaped, so it must be a complete JSON value. "good" lets a
    // test see that an error in "x" does not cost the rest of the table.
    std::vector<std::string> loadOne(const std::string& entry) {
        return table.loadText(
            "{\"x\": " + entry +
                R"(, "good": {"kind": "effect", "wave": "sine", "frequency": 440, "duration": 0.1}})",
            "t.json");
    }
};

TEST_F(SoundTableFixture, ReadsEffectsAndMusic) {
    const auto errors = table.loadText(R"({
        "beep": {"kind": "effect", "wave": "square", "frequency": 880, "endFrequency": 440, "duration": 0.5,
                 "attack": 0.01, "decay": 0.1, "sustainLevel": 0.4, "release": 0.2, "vibratoDepth": 0.5,
                 "vibratoRate": 6, "volume": 0.3, "lowpass": 3000, "lowpassEnd": 1000, "duty": 0.25, "seed": 9},
        "tune": {"kind": "music", "tempo": 90, "loop": true, "volume": 0.7, "voices": [
                 {"instrument": {"wave": "triangle", "attack": 0.02, "volume": 0.4}, "length": 0.5,
                  "notes": ["C4 E4 G4 E4", "| C5:2 -"]},
                 {"notes": "C3:4"}]}
    })",
                                       "t.json");
    ASSERT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
    const auto& fx = std::get<EffectParams>(table.definition("beep")->params);
    EXPECT_EQ(fx.wave, Wave::Square);
    EXPECT_FLOAT_EQ(fx.slide, -880.0f);  // (440 - 880) Hz over 0.5 s
    EXPECT_EQ(fx.envelope.sustainLevel, 0.4f);
    EXPECT_EQ(fx.lowpassEnd, 1000);
    EXPECT_EQ(fx.duty, 0.25f);
    EXPECT_EQ(fx.seed, 9u);

    const auto& m = std::get<MusicParams>(table.definition("tune")->params);
    EXPECT_TRUE(m.loop);
    ASSERT_EQ(m.voices.size(), 2u);
    EXPECT_EQ(m.voices[0].instrument.wave, Wave::Triangle);
    // Four notes from the first line plus C5 and the rest from the second make 6; the bar sign "|"
    // adds none.
    EXPECT_EQ(m.voices[0].notes.size(), 6u);  // the lines join
    // Note 4 is "C5:2", whose own length replaces the voice's length of 0.5. Note 5 is the rest
    // "-", which gives no length and so falls back to 0.5.
    EXPECT_EQ(m.voices[0].notes[4].beats, 2.0f);
    EXPECT_EQ(m.voices[0].notes[5].beats, 0.5f);
    EXPECT_EQ(m.voices[1].instrument.wave, Wave::Sine);  // default instrument
    // 4 × 0.5 + 2 + 0.5 = 4.5 beats against 4: 4.5 beats at 90 per minute = 3 s.
    AudioClip tune = table.find("tune");
    EXPECT_DOUBLE_EQ(tune.seconds(), 3.0);
    EXPECT_TRUE(tune.loops());
}

TEST_F(SoundTableFixture, EachBadEntryGetsItsExactErrorAndIsLeftOut) {
    // The fields of a valid effect without the braces, so that a case can append one more field
    // and be sure that only this field is at fault.
    const std::string fx = R"("kind": "effect", "wave": "sine", "frequency": 440, "duration": 0.2)";
    struct Case {
        std::string entry;
        std::string error;  // after `t.json: sound "x": `
    };
    // Each case breaks one rule and expects one message. An entry without a kind gets only that
    // message, because the kind decides which fields are allowed. The ranges are tested with
    // values just past or well outside them, such as duty 1 against a limit of 0.95. In the last
    // case 2 × 64 = 128 beats at 20 per minute take 128 × 3 = 384 s, which is over 120 s although
    // tempo and notes are each accepted on their own.
    const std::vector<Case> cases = {
        {R"([1])", "must be an object"},
        {R"({"wave": "sine"})", "kind: missing"},
        {R"({"kind": "song"})", "kind: unknown kind \"song\" (effect or music)"},
        {R"({"kind": "effect", "wave": "sine", "frequency": 440})", "duration: missing"},
        {R"({"kind": "effect", "frequency": 440, "duration": 0.2})", "wave: missing"},
        {R"({"kind": "effect", "wave": "pink", "frequency": 440, "duration": 0.2})",
         "wave: unknown wave \"pink\" (sine, square, triangle, saw or noise)"},
        {R"({"kind": "effect", "wave": "sine", "frequency": 0, "duration": 0.2})",
         "frequency: must be a number from 1 to 50000"},
        {R"({"kind": "effect", "wave": "sine", "frequency": "high", "duration": 0.2})",
         "frequency: must be a number from 1 to 50000"},
        {R"({"kind": "effect", "wave": "sine", "frequency": 440, "duration": 60})",
         "duration: must be a number from 0.005 to 10"},
        {"{" + fx + R"(, "pitch": 3})", "pitch: unknown field for kind \"effect\""},
        {"{" + fx + R"(, "slide": 10, "endFrequency": 880})",
         "endFrequency: give either slide or endFrequency, not both"},
        {"{" + fx + R"(, "sustainLevel": 2})", "sustainLevel: must be a number from 0 to 1"},
        {"{" + fx + R"(, "attack": -0.1})", "attack: must be a number from 0 to 10"},
        {"{" + fx + R"(, "volume": 1.5})", "volume: must be a number from 0 to 1"},
        {"{" + fx + R"(, "lowpassEnd": 500})", "lowpassEnd: needs a lowpass cut-off to start from"},
        {"{" + fx + R"(, "seed": -1})", "seed: must be a whole number from 0 to 4294967295"},
        {"{" + fx + R"(, "seed": 1.5})", "seed: must be a whole number from 0 to 4294967295"},
        {"{" + fx + R"(, "duty": 1})", "duty: must be a number from 0.05 to 0.95"},
        {R"({"kind": "music", "voices": [{"notes": "C4"}]})", "tempo: missing"},
        {R"({"kind": "music", "tempo": 120})", "voices: missing"},
        {R"({"kind": "music", "tempo": 120, "voices": []})", "voices: must be a list of 1 to 8 voices"},
        {R"({"kind": "music", "tempo": 120, "voices": "C4"})", "voices: must be a list of 1 to 8 voices"},
        {R"({"kind": "music", "tempo": 120, "loop": "yes", "voices": [{"notes": "C4"}]})",
         "loop: must be true or false"},
        {R"({"kind": "music", "tempo": 120, "voices": [{"notes": "C4"}], "wave": "sine"})",
         "wave: unknown field for kind \"music\""},
        {R"({"kind": "music", "tempo": 120, "voices": [3]})", "voices[0]: must be an object"},
        {R"({"kind": "music", "tempo": 120, "voices": [{"notes": "C4"}, {"notes": "C4 H4"}]})",
         "voices[1].notes: unknown note \"H4\" (like C4, F#3, Bb5 or - for a rest)"},
        {R"({"kind": "music", "tempo": 120, "voices": [{"notes": ["C4", 5]}]})",
         "voices[0].notes: must be a text of notes or a list of such texts"},
        {R"({"kind": "music", "tempo": 120, "voices": [{}]})", "voices[0].notes: missing"},
        {R"({"kind": "music", "tempo": 120, "voices": [{"notes": "C4", "tone": 1}]})",
         "voices[0].tone: unknown field for a voice"},
        {R"({"kind": "music", "tempo": 120, "voices": [{"notes": "C4", "instrument": "piano"}]})",
         "voices[0].instrument: must be an object"},
        {R"({"kind": "music", "tempo": 120, "voices": [{"notes": "C4", "instrument": {"wave": "buzz"}}]})",
         "voices[0].instrument.wave: unknown wave \"buzz\" (sine, square, triangle, saw or noise)"},
        {R"({"kind": "music", "tempo": 120, "voices": [{"notes": "C4", "instrument": {"volume": 3}}]})",
         "voices[0].instrument.volume: must be a number from 0 to 1"},
        {R"({"kind": "music", "tempo": 120, "voices": [{"notes": "C4", "instrument": {"tempo": 3}}]})",
         "voices[0].instrument.tempo: unknown field for an instrument"},
        {R"({"kind": "music", "tempo": 120, "voices": [{"notes": "- -:2"}]})",
         "voices: the music has no notes"},
        {R"({"kind": "music", "tempo": 20, "voices": [{"notes": "C4:64 C4:64"}]})",
         "voices: the music lasts 384 s, more than 120 s"},
    };
    // One table serves all cases, which works because every load starts from an empty set of text
    // entries.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        const auto errors = loadOne(c.entry);
        // The whole list is compared, so a second message caused by the same mistake would fail
        // the case too.
        EXPECT_EQ(errors, std::vector<std::string>{"t.json: sound \"x\": " + c.error});
        EXPECT_FALSE(table.contains("x"));
        EXPECT_TRUE(table.contains("good"));
    }
}

TEST_F(SoundTableFixture, ReportsEveryErrorAndDuplicates) {
    const auto errors = table.loadText(R"({
        "a": {"kind": "effect", "wave": "buzz", "frequency": -1, "duration": 0.1},
        "b": {"kind": "effect", "wave": "sine", "frequency": 440, "duration": 0.1, "volume": 0.2, "volume": 0.3},
        "c": {"kind": "effect", "wave": "sine", "frequency": 440, "duration": 0.1},
        "c": {"kind": "effect", "wave": "sine", "frequency": 660, "duration": 0.1},
        "d": {"kind": "effect", "wave": "sine", "frequency": 440, "duration": 0.1}
    })",
                                       "t.json");
    // The order is part of the check: repeated keys are reported before wrong values, although "a"
    // stands first in the text. "a" also shows that checking goes on after the first bad field, as
    // both its wave and its frequency are named.
    EXPECT_EQ(errors,
              (std::vector<std::string>{
                  "t.json: sound \"b\": volume: given twice",
                  "t.json: sound \"c\": defined twice",
                  "t.json: sound \"a\": wave: unknown wave \"buzz\" (sine, square, triangle, saw or noise)",
                  "t.json: sound \"a\": frequency: must be a number from 1 to 50000",
              }));
    // Neither copy of "c" is kept, so no definition wins by its position. "b" is lost as well,
    // since a field given twice leaves its value in doubt.
    EXPECT_EQ(table.ids(), std::vector<std::string>{"d"});

    auto broken = table.loadText("{\"a\": ", "t.json");
    ASSERT_EQ(broken.size(), 1u);
    // Only the start is compared, because the rest of the message is the JSON library's own
    // wording.
    EXPECT_EQ(broken[0].rfind("t.json: not valid JSON: ", 0), 0u);
    // Text that cannot be parsed also clears the table: "d" from the load before is gone.
    EXPECT_EQ(table.size(), 0u);

    // 1e309 is beyond the largest double, about 1.8e308, so parsing itself fails. The message
    // names the entry and its top field "voices" but not the place inside the list, and the
    // missing tempo is not reported because the fields are never checked.
    broken = table.loadText(R"({"m": {"kind": "music", "voices": [{"notes": [[1e309, 1]]}]}})", "t.json");
    EXPECT_EQ(broken,
              std::vector<std::string>{"t.json: sound \"m\": voices: number overflow parsing '1e309'"});
}

TEST_F(SoundTableFixture, RendersOnceAndSharesTheSamples) {
    ASSERT_TRUE(
        loadOne(R"({"kind": "effect", "wave": "noise", "frequency": 9000, "duration": 0.05})").empty());
    // Loading only reads definitions; the counter shows that no samples have been made.
    EXPECT_EQ(table.renderedCount(), 0u);
    AudioClip a = table.find("x");
    AudioClip b = table.find("x");
    EXPECT_EQ(a, b);
    // The length is known before the samples are made, on first use.
    EXPECT_EQ(a.frames(), 2205u);
    EXPECT_DOUBLE_EQ(a.seconds(), 0.05);
    EXPECT_FALSE(b.ready());
    EXPECT_EQ(table.renderedCount(), 0u);
    // Asking a for its samples makes b ready too, since both handles share one ClipData, and the
    // counter goes up by one and not two.
    EXPECT_EQ(a.samples().size(), 2205u);
    EXPECT_TRUE(b.ready());
    EXPECT_EQ(table.renderedCount(), 1u);
    EXPECT_EQ(a.data().get(), b.data().get());
    EXPECT_TRUE(table.find("missing").empty());
    table.renderAll();
    // "x" is already rendered, so renderAll() adds only "good".
    EXPECT_EQ(table.renderedCount(), 2u);
    // Rendering again from the same table text gives the same samples (the noise seed comes from the id).
    SoundTable other;
    other.loadText(R"({"x": {"kind": "effect", "wave": "noise", "frequency": 9000, "duration": 0.05}})",
                   "t.json");
    // This compares sample values and not handles: the two tables hold different clips, which
    // would never be equal as handles.
    EXPECT_EQ(other.find("x").samples(), a.samples());
}

TEST_F(SoundTableFixture, SoundsAddedInCodeSurviveReloads) {
    EffectParams p;
    // Only the duration is set and the other parameters keep their defaults; 0.1 s × 44100 = 4410
    // frames.
    p.duration = 0.1f;
    AudioClip made = table.add(SoundDef{"made", p});
    EXPECT_EQ(made.frames(), 4410u);
    EXPECT_TRUE(loadOne(R"({"kind": "effect", "wave": "sine", "frequency": 440, "duration": 0.1})").empty());
    // The loaded text does not mention "made". Clips are equal only when they share their data, so
    // the reload has to keep this very clip and may not build a new one from the definition.
    EXPECT_EQ(table.find("made"), made);
}

TEST(SoundTableFile, LoadsFromTheAssetsRootOrSaysWhy) {
    assettest::TempAssets tmp;
    AssetPaths paths(tmp.root());
    SoundTable table;
    // The file does not exist yet. The same table loads it successfully below, so a failed load
    // does not block a later one.
    EXPECT_EQ(table.load(paths), std::vector<std::string>{"sounds.json: cannot be read"});
    tmp.write("sounds.json",
              R"({"pip": {"kind": "effect", "wave": "sine", "frequency": 1000, "duration": 0.02}})");
    EXPECT_TRUE(table.load(paths).empty());
    // 0.02 s × 44100 = 882 frames.
    EXPECT_EQ(table.find("pip").frames(), 882u);
    // The path check answers before any reading, so the reason is the absolute path and not
    // "cannot be read", whether or not such a file exists.
    EXPECT_EQ(table.load(paths, "/etc/passwd"),
              std::vector<std::string>{"/etc/passwd: absolute paths are not allowed"});
}

TEST(SoundTableFile, TheEngineTableLoadsItselfOnFirstUse) {
    assettest::TempAssets tmp;
    tmp.write("sounds.json",
              R"({"pip": {"kind": "effect", "wave": "sine", "frequency": 1000, "duration": 0.02},
                                 "bad": {"kind": "effect"}})");
    Engine engine;
    // The root has to be set before the first find(), because that call is what loads the table.
    engine.system<AssetPaths>().setRoot(tmp.root());
    // The capture must exist before the find() below, since the load writes its messages during
    // that call.
    LogCapture logs;
    EXPECT_TRUE(engine.system<SoundTable>().find("pip"));
    // find() has no way to return the load's errors, so the log is where they show up. The bad
    // entry does not stop "pip" from being found.
    EXPECT_EQ(logs.count("sounds.json: sound \"bad\": wave: missing"), 1);
}

}  // namespace
