/*
 * Plays a text script against the engine, one command per line, and turns the outcome into an exit
 * code and printed lines. runText splits a line into words, runLine finds the command in a map of
 * callbacks and calls it, and checkWatches then looks for newly logged lines that a watch forbids.
 * Time moves through frames(), also for waits and scene loads, so the frame cap applies to all of
 * them. Commands share the log capture, the watch list and the count of checked expectations. The
 * first line that fails ends the run.
 */
#include "platform/scenario/ScenarioRunner.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/scenario/detail/TransformCommands.h"

namespace tl {
namespace {

// Accepts the text only if strtof consumes it to the end and the value is finite, so "1.5x", "inf"
// and "nan" fail. `out` may be overwritten even when the result is false.
bool parseFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

// Accepts 0 to 10,000,000. The range is tested on the long, before the cast, so narrowing cannot
// change the value. On failure `out` keeps its old value, unlike in parseFloat.
bool parseInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (!end || *end != '\0' || v < 0 || v > 10'000'000) return false;
    out = static_cast<int>(v);
    return true;
}

bool parseBool(const std::string& s, bool& out) {
    if (s == "true")
        out = true;
    else if (s == "false")
        out = false;
    else
        return false;
    return true;
}

// Resident memory of this process in kB (0 where it cannot be read).
long long residentKilobytes() {
    long long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%lld %lld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    // statm counts pages, so the result is scaled by the page size: with 4096-byte pages, 500
    // resident pages give 500 * 4 = 2000 kB.
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

// Splits at the first comma, so "1,2,3" fails because "2,3" is not a number. When only the second
// half is malformed, x has already been overwritten.
bool parsePoint(const std::string& s, float& x, float& y) {
    auto comma = s.find(',');
    if (comma == std::string::npos) return false;
    return parseFloat(s.substr(0, comma), x) && parseFloat(s.substr(comma + 1), y);
}

// Takes over the caller's capture or starts one, so capture_ is never null and logs() can
// dereference it. In the commands below, `return err = ..., false` uses the comma operator: it
// stores the message and then returns false.
ScenarioRunner::ScenarioRunner(Engine& engine, std::unique_ptr<LogCapture> capture)
    : engine_(engine), capture_(capture ? std::move(capture) : std::make_unique<LogCapture>()) {
    detail::addTransformCommands(*this);
    addCommand("load", [](ScenarioRunner& r, const std::vector<std::string>& a, std::string& err) {
        if (a.size() != 1) return err = "usage: load SCENE", false;
        if (!r.engine().scenes().loadScene(a[0])) return err = "no scene named " + a[0], false;
        // The name is compared only after a frame has been run, so a scene that was accepted but
        // is not active by then fails the line.
        r.frames(1);
        if (r.engine().scenes().activeSceneName() != a[0])
            return err = "scene " + a[0] + " did not load", false;
        return true;
    });
    addCommand("wait", [](ScenarioRunner& r, const std::vector<std::string>& a, std::string& err) {
        float s;
        // Zero seconds is accepted and still runs one frame, because advance() steps before it
        // tests the time.
        if (a.size() != 1 || !parseFloat(a[0], s) || s < 0) return err = "usage: wait SECONDS", false;
        r.advance(s);
        return true;
    });
    addCommand("frames", [](ScenarioRunner& r, const std::vector<std::string>& a, std::string& err) {
        int n;
        if (a.size() != 1 || !parseInt(a[0], n)) return err = "usage: frames N", false;
        r.frames(n);
        return true;
    });
    // seed N: restarts the engine's random sequence, so that what a script plays next does not
    // depend on the draws of the scenes it passed through before.
    addCommand("seed", [](ScenarioRunner& r, const std::vector<std::string>& a, std::string& err) {
        int n;
        if (a.size() != 1 || !parseInt(a[0], n)) return err = "usage: seed N", false;
        r.engine().random().seed(static_cast<std::uint64_t>(n));
        return true;
    });
    // expect log "TEXT" [times N]: some line logged so far contains TEXT (exactly N lines).
    addCommand("expect log", [](ScenarioRunner& r, const std::vector<std::string>& a, std::string& err) {
        // Counted before the arguments are looked at, so a malformed expectation counts as checked
        // too; runText takes the failing one off again.
        r.countCheck();
        if (a.empty() || (a.size() != 1 && a.size() != 3))
            return err = "usage: expect log \"TEXT\" [times N]", false;
        int n = r.logs().count(a[0]);
        // With "times 0" the line holds only if nothing matched, whereas the plain form needs at
        // least one match.
        if (a.size() == 3) {
            int want;
            if (a[1] != "times" || !parseInt(a[2], want))
                return err = "usage: expect log \"TEXT\" times N", false;
            if (n != want) return err = "found " + std::to_string(n) + " matching lines", false;
            return true;
        }
        if (n == 0) return err = "no such line was logged", false;
        return true;
    });
    // expect nolog "TEXT": no line logged so far contains TEXT; a failure quotes the first that does.
    addCommand("expect nolog", [](ScenarioRunner& r, const std::vector<std::string>& a, std::string& err) {
        r.countCheck();
        if (a.size() != 1) return err = "usage: expect nolog \"TEXT\"", false;
        const auto& lines = r.logs().lines();
        const auto first = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(a[0]) != std::string::npos;
        });
        if (first == lines.end()) return true;
        err = "found " + std::to_string(r.logs().count(a[0])) + " matching lines, the first: " + *first;
        return false;
    });
    addCommand("expect active", [](ScenarioRunner& r, const std::vector<std::string>& a, std::string& err) {
        r.countCheck();
        bool want;
        if (a.size() != 2 || !parseBool(a[1], want))
            return err = "usage: expect active PATH true|false", false;
        SceneObject* o = r.engine().findIncludingInactive(a[0]);
        if (!o) return err = "no object " + a[0], false;
        bool is = o->activeInHierarchy();
        if (is != want) return err = std::string("found ") + (is ? "true" : "false"), false;
        return true;
    });
    addCommand("watch nolog", [](ScenarioRunner& r, const std::vector<std::string>& a, std::string& err) {
        // Empty text is refused because it would be found in every line.
        if (a.size() != 1 || a[0].empty()) return err = "usage: watch nolog \"TEXT\"", false;
        // The matches logged so far become the baseline, so old lines do not trip the watch: with
        // 3 matches already captured, the 4th fails the script.
        r.watches_.push_back({a[0], r.logs().count(a[0])});
        return true;
    });
    addCommand("forget log", [](ScenarioRunner& r, const std::vector<std::string>& a, std::string& err) {
        if (!a.empty()) return err = "usage: forget log", false;
        r.capture_->clear();
        // The baselines must drop together with the captured lines. If one stayed at 3, the next
        // three matching lines would go unnoticed.
        for (Watch& w : r.watches_) w.seen = 0;
        return true;
    });
    addCommand("report", [](ScenarioRunner& r, const std::vector<std::string>& a, std::string& err) {
        if (!a.empty()) return err = "usage: report", false;
        Engine& e = r.engine();
        char line[160];
        std::snprintf(line, sizeof line, "report: frame %lld, time %.1f s, objects %zu, resident %lld kB",
                      static_cast<long long>(e.time().frameCount), e.time().realTime, e.objectCount(),
                      residentKilobytes());
        log(line);
        return true;
    });
    addCommand("expect scene", [](ScenarioRunner& r, const std::vector<std::string>& a, std::string& err) {
        r.countCheck();
        if (a.size() != 1) return err = "usage: expect scene NAME", false;
        std::string now = r.engine().scenes().activeSceneName();
        // An empty name is spelled out so that the message does not end in a blank.
        if (now != a[0]) return err = "found " + (now.empty() ? std::string("no scene") : now), false;
        return true;
    });
    addCommand("expect quit", [](ScenarioRunner& r, const std::vector<std::string>& a, std::string& err) {
        r.countCheck();
        bool want;
        if (a.size() != 1 || !parseBool(a[0], want)) return err = "usage: expect quit true|false", false;
        const bool is = r.engine().quitRequested();
        if (is != want) return err = std::string("found ") + (is ? "true" : "false"), false;
        return true;
    });
}

ScenarioRunner::~ScenarioRunner() = default;

// Registering a name again replaces the earlier command, built-in ones included. A two-word name
// needs exactly one space between its words, because runLine joins them that way for the lookup.
void ScenarioRunner::addCommand(const std::string& name, Command cmd) {
    commands_[name] = std::move(cmd);
}

// The cap is tested before each step: with a limit of 100, exactly 100 frames run and the request
// for the 101st sets overran_. Neither overran_ nor framesRun_ is reset, so the cap spans all
// scripts played by one runner.
void ScenarioRunner::frames(int n) {
    for (int i = 0; i < n; ++i) {
        if (frameLimit_ > 0 && framesRun_ >= frameLimit_) {
            overran_ = true;
            return;
        }
        // Each frame is given the engine's fixed step rather than measured time, so the amount a
        // script advances does not depend on how fast the machine runs.
        engine_.frame(engine_.fixedStep());
        ++framesRun_;
    }
}

// The 1e-6 tolerance absorbs rounding: if five steps of 0.02 s add up to 0.0999999999, a wait of
// 0.1 s ends there instead of taking a sixth step. The guard ends the loop after ten million
// frames if the clock does not reach the target.
void ScenarioRunner::advance(float seconds) {
    const double end = engine_.time().realTime + seconds;
    int guard = 0;
    do {
        frames(1);
    } while (!overran_ && engine_.time().realTime + 1e-6 < end && ++guard < 10'000'000);
}

// `words` must not be empty. For `try expect log "x"`, first is 1, the key "expect log" matches
// with used = 2, and the arguments start at index 3. If no two-word name matches, the single word
// is looked up.
bool ScenarioRunner::runLine(const std::vector<std::string>& words, std::string& error) {
    // "try": the command runs, and its failure is not the script's.
    const bool lenient = words[0] == "try" && words.size() > 1;
    const size_t first = lenient ? 1 : 0;
    auto it = commands_.end();
    size_t used = 0;
    if (words.size() >= first + 2) {
        it = commands_.find(words[first] + " " + words[first + 1]);
        used = 2;
    }
    if (it == commands_.end()) {
        it = commands_.find(words[first]);
        used = 1;
    }
    if (it == commands_.end()) {
        error = "unknown command " + words[first];
        return false;
    }
    std::vector<std::string> args(words.begin() + static_cast<std::ptrdiff_t>(first + used), words.end());
    const int checkedBefore = checked_;
    bool ok = it->second(*this, args, error);
    if (lenient && !ok) {
        checked_ = checkedBefore;  // a tried expectation does not count either way
        error.clear();
        ok = true;
    }
    return ok;
}

// Stops at the first watch that has more matches than its baseline. With seen = 2 and four matches
// now, the loop passes over two matching lines and quotes the third.
bool ScenarioRunner::checkWatches(std::string& error) {
    for (Watch& w : watches_) {
        if (capture_->count(w.text) <= w.seen) continue;
        // Name the first new line that matched.
        int seen = 0;
        for (const std::string& line : capture_->lines()) {
            if (line.find(w.text) == std::string::npos) continue;
            if (seen++ == w.seen) {
                error = "logged: " + line;
                break;
            }
        }
        // Raising the baseline keeps the same lines from failing again if another script is run on
        // this runner, since watches outlive a run.
        w.seen = capture_->count(w.text);
        return false;
    }
    return true;
}

// Turns `expect log "a b" times 2` into the five words expect, log, a b, times and 2.
bool ScenarioRunner::split(const std::string& line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // A '#' starts a comment only where a word would begin; inside quotes or in the middle of
        // a word, as in a#b, it is kept.
        if (c == '#') break;
        std::string w;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                // The character after a backslash is taken literally whatever it is, so \n gives
                // the letter n.
                if (d == '\\' && i < line.size()) {
                    w += line[i++];
                } else if (d == '"') {
                    closed = true;
                    break;
                } else {
                    w += d;
                }
            }
            if (!closed) {
                error = "unterminated quote";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') w += line[i++];
        }
        // Empty quotes still add an empty word, so commands see the argument and can count it.
        words.push_back(std::move(w));
    }
    return true;
}

int ScenarioRunner::runFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "scenario: cannot read %s\n", path.c_str());
        return 2;
    }
    // The whole file is read before the first command runs.
    std::stringstream ss;
    ss << in.rdbuf();
    return runText(ss.str(), path);
}

// Counts, watches and captured lines carry over between calls, so a second script on the same
// runner adds to the first one's passed total.
int ScenarioRunner::runText(const std::string& text, const std::string& name) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    int commandsRun = 0;
    int checkedBefore = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // Kept to tell whether a failing line had counted itself. With 5 checks before, a failing
        // expectation raises the count to 6 and a failing load leaves it at 5; both report 5
        // passed.
        checkedBefore = checked_;
        std::vector<std::string> words;
        std::string error;
        bool ok = split(line, words, error);
        // Blank and comment-only lines are not counted as commands.
        if (ok && words.empty()) continue;
        if (ok) {
            ok = runLine(words, error);
            ++commandsRun;
            // Tested here because a command can return true although frames() stopped early. This
            // also means that `try` does not excuse running past the cap.
            if (ok && overran_) {
                ok = false;
                error = "the script ran past its limit of " + std::to_string(frameLimit_) + " frames";
            }
            // Watches are checked only when the command held, so its own error message is not
            // replaced. They apply to `try` lines as well.
            if (ok) ok = checkWatches(error);
        }
        if (!ok) {
            std::fprintf(stdout, "%s:%d: failed: %s\n  %s\n", name.c_str(), lineNo, line.c_str(),
                         error.c_str());
            // The failing line counts as failed whether or not it was an expectation.
            int passed = checked_ > checkedBefore ? checked_ - 1 : checked_;
            std::fprintf(stdout, "%d passed, 1 failed\n", passed);
            std::fflush(stdout);
            return 1;
        }
    }
    if (summary_) {
        std::fprintf(stdout, "%s: %d commands\n%d passed, 0 failed\n", name.c_str(), commandsRun, checked_);
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace tl
