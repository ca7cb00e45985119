#pragma once
// Scenario scripts: a text script, one command a line, '#' starts a comment. The runner knows
// load, wait, frames, seed, expect log|nolog|active|scene|quit|position|scale, report, watch
// nolog, forget log and the prefix try; other modules add theirs (tap, drag, slider, key, gui, ad,
// expect alpha, ...) with addCommand, without changing it.
//   ScenarioRunner r(engine); registerXCommands(r); r.runFile(path) -> exit code (0 all held)
//   try COMMAND ...         runs the command; its failure does not fail the script (random play)
//   watch nolog "TEXT"      from this line on, a line fails as soon as a log line containing TEXT
//                           has appeared during it (the failure names that log line)
//   report                  logs "report: frame F, time T s, objects N, resident K kB"
//   forget log              forgets the lines captured so far (long runs; expect log then sees
//                           only later lines)
//   setFrameLimit(n)        a script that would run more than n frames fails at that line
// Expectations on the log see the lines since the runner's capture began: the program hands over
// one started before its first scene, so a script's checks cover the whole run.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace tl {

class Engine;

class ScenarioRunner {
  public:
    /// A command gets its words after the command name (quotes removed) and returns false with
    /// a message when it failed (an expectation that did not hold, or bad arguments).
    using Command =
        std::function<bool(ScenarioRunner&, const std::vector<std::string>& args, std::string& error)>;

    /// A runner over the engine. `capture`, when given, is a log capture the caller started
    /// earlier (before the first scene loaded), whose lines the expectations then include;
    /// without one the runner captures from its own creation.
    explicit ScenarioRunner(Engine& engine, std::unique_ptr<LogCapture> capture = nullptr);
    ~ScenarioRunner();

    /// Adds a command. `name` is one word ("tap") or two ("expect alpha"); two-word names are
    /// matched first.
    void addCommand(const std::string& name, Command cmd);
    /// Runs a script file; returns 0 when every line held, 1 when one failed, 2 when the file
    /// cannot be read. Stops at the first failing line and prints it with what was found.
    int runFile(const std::string& path);
    /// Whether a run that held prints its summary ("N commands", "N passed"); on by default.
    /// A failing line is always printed.
    void setSummary(bool on) { summary_ = on; }
    /// Runs script text (name is used in messages).
    int runText(const std::string& text, const std::string& name = "script");

    /// Splits a line into words; double quotes group words, \" and \\ escape inside them.
    /// Returns false (with a message) for an unterminated quote.
    static bool split(const std::string& line, std::vector<std::string>& words, std::string& error);

    Engine& engine() { return engine_; }
    /// Advances n frames of the engine's fixed step.
    void frames(int n);
    /// Advances frames until `seconds` of game time have passed (at least one frame).
    void advance(float seconds);
    /// Lines logged since the capture began.
    const LogCapture& logs() const { return *capture_; }
    /// Number of expectations checked so far.
    int checked() const { return checked_; }
    /// Counts one checked expectation (commands that are expectations call it).
    void countCheck() { ++checked_; }
    /// Caps the frames a run may advance (0: no cap). Once reached, frames() and advance() stop
    /// and the line that asked for more fails.
    void setFrameLimit(long long frames) { frameLimit_ = frames; }
    /// Frames advanced by this runner so far.
    long long framesRun() const { return framesRun_; }

  private:
    struct Watch {
        std::string text;
        int seen;  // matching lines when the watch began
    };
    bool runLine(const std::vector<std::string>& words, std::string& error);
    bool checkWatches(std::string& error);

    Engine& engine_;
    std::unique_ptr<LogCapture> capture_;
    std::map<std::string, Command> commands_;
    std::vector<Watch> watches_;
    int checked_ = 0;
    long long frameLimit_ = 0;
    long long framesRun_ = 0;
    bool overran_ = false;
    bool summary_ = true;
};

/// Parses "x,y" into two floats; false when malformed.
bool parsePoint(const std::string& s, float& x, float& y);

}  // namespace tl
