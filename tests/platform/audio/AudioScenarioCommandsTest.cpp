/*
 * Runs short scenario scripts against a small audio scene and judges them by return code and
 * printed text. The fixture builds the scene and starts its sounds, then run() gives each script a
 * new ScenarioRunner with the audio commands registered. One test expects a long script to pass,
 * and the other expects single lines to fail with a telling message.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/AudioScenarioCommands.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"
#include "platform/scenario/ScenarioRunner.h"

using namespace tl;

namespace {

AudioClip makeClip(const std::string& id) {
    auto d = std::make_shared<ClipData>();
    d->id = id;
    // The script's wait of 1.5 has to outlast this length, so that clips without loop have ended
    // while the looping one plays on.
    d->samples.assign(kSampleRate, 0);  // one second
    return AudioClip(d);
}

// A music source playing at 0.5, a muted effect playing, an idle source without a clip.
struct AudioCommands : ::testing::Test {
    Engine engine;
    // Both pointers refer to components that live in the engine's scene, so they must not be used
    // beyond it.
    AudioSource* music = nullptr;
    AudioSource* effect = nullptr;
    AudioCommands() {
        SceneObject& root = engine.createObject("Audio");
        music =
            &engine.createObject("Music", &root.transform()).addComponent<AudioSource>([](AudioSource& s) {
                s.clip = makeClip("tune");
                s.loop = true;
                s.volume = 0.5f;
            });
        effect =
            &engine.createObject("Effect", &root.transform()).addComponent<AudioSource>([](AudioSource& s) {
                s.clip = makeClip("pop");
                s.mute = true;
            });
        // Idle has a source but no clip and Plain has no source, which separates "not playing"
        // from "has no AudioSource" in the failure cases.
        engine.createObject("Idle", &root.transform()).addComponent<AudioSource>();
        engine.createObject("Plain");
        music->play();
        effect->play();
        // The one-shot is recorded under its own id beside the source's clip, so Effect counts as
        // having played both pop and ding, although it is muted.
        effect->playOneShot(makeClip("ding"));
    }
    int run(const std::string& script, std::string& out) {
        ScenarioRunner r(engine);
        // Must come before runText, as the script's audio expectations are registered here.
        registerAudioScenarioCommands(r);
        // GoogleTest permits one stdout capture at a time, so each one is closed before run()
        // returns.
        testing::internal::CaptureStdout();
        int rc = r.runText(script);
        out = testing::internal::GetCapturedStdout();
        return rc;
    }
};

// The order of the script matters. Counts are checked before "forget played" resets them, and the
// final line shows that forgetting leaves the music running.
TEST_F(AudioCommands, ExpectationsThatHold) {
    std::string out;
    EXPECT_EQ(run("expect playing Audio/Music true\n"
                  "expect audible Audio/Music true\n"
                  "expect playing Audio/Effect true\n"
                  "expect audible Audio/Effect false\n"
                  "expect muted Audio/Effect true\n"
                  "expect playing Audio/Idle false\n"
                  "expect volume Audio/Music 0.5\n"
                  "expect clip Audio/Music tune\n"
                  "expect clip Audio/Idle none\n"
                  "expect played Audio/Effect pop\n"
                  "expect played Audio/Effect ding times 1\n"
                  "expect played Audio/Music pop times 0\n"
                  "wait 1.5\n"
                  "expect playing Audio/Effect false\n"
                  "expect playing Audio/Music true\n"
                  "forget played\n"
                  "expect played Audio/Effect ding times 0\n"
                  "expect playing Audio/Music true\n",
                  out),
              0)
        << out;
}

// An unmet expectation, an unknown object and wrong usage all return 1, so only the printed text
// tells them apart. Without "times", a played check fails at a count of 0.
TEST_F(AudioCommands, FailuresSayWhatWasFound) {
    struct Case {
        const char* line;
        const char* found;
    };
    const Case cases[] = {
        {"expect playing Audio/Idle true", "found false"},
        {"expect audible Audio/Effect true", "found false"},
        {"expect muted Audio/Music true", "found false"},
        {"expect volume Audio/Music 1", "found 0.5"},
        {"expect clip Audio/Music pop", "found tune"},
        {"expect played Audio/Music pop", "found 0 times"},
        {"expect played Audio/Effect ding times 2", "found 1 times"},
        {"expect playing Nowhere true", "no object Nowhere"},
        {"expect playing Plain true", "Plain has no AudioSource"},
        {"expect playing Audio/Music yes", "usage: expect playing PATH true|false"},
        {"expect volume Audio/Music loud", "usage: expect volume PATH VALUE"},
        {"expect played Audio/Music tune twice 2", "usage: expect played PATH ID [times N]"},
    };
    // The cases share one scene, which works because none of these lines waits or changes a
    // source.
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(run(c.line, out), 1) << c.line;
        EXPECT_NE(out.find(c.found), std::string::npos) << c.line << "\n" << out;
    }
}

}  // namespace
