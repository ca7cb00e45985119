#pragma once
// Playing a monkey script in the game: each session is a child process
// (`teddylane --headless --scenario`), several at once, each with a fresh data folder and a time
// limit; what it printed tells how it ended.
//   Kind, Outcome   how a session ended: fine, a crash, a sanitizer report, a hang, an error
//                   line, a failed script line or another exit code
//   Game            where the game and its assets are
//   Session         one script to play in one scene
//   runAll          plays sessions, `jobs` at a time, and returns their outcomes in order
#include <string>
#include <vector>

#include "Script.h"

namespace monkey {

enum class Kind { Fine, Crash, Sanitizer, Hang, ErrorLine, ScriptFailure, ExitCode };

/// The words a report uses for a kind ("sanitizer report").
const char* kindName(Kind k);

struct Outcome {
    Kind kind = Kind::Fine;
    std::string detail;  // the line that tells (an error line, the sanitizer's summary, ...)
    int failedLine = 0;  // the script line the runner stopped at (1-based), 0 when it did not say
    double seconds = 0;  // wall time of the session
    std::string output;  // everything the game printed
};

struct Game {
    std::string binary;
    std::string assets;
    std::uint64_t seed = 1;     // the game's own random seed (--seed)
    double timeoutSeconds = 0;  // 0: from the number of lines
};

struct Session {
    std::string scene;
    Script script;
};

/// Plays every session, at most `jobs` at once; outcomes in the order of `sessions`.
std::vector<Outcome> runAll(const Game& game, const std::vector<Session>& sessions, int jobs);

/// The command that replays a script file by hand.
std::string replayCommand(const Game& game, const std::string& scene, const std::string& scriptFile);

}  // namespace monkey
