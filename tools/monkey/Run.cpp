/*
 * Plays sessions in child processes, up to a given number at once, and sorts the way each one
 * ended into an outcome. A single-threaded loop in runAll() drives it: start() forks a game with
 * its own script, data folder and output pipe, the loop gathers output until the pipe closes or
 * the deadline passes, and finish() reaps the process and classifies it. Results are stored by
 * session index, so their order matches the sessions whichever game ends first. The classification
 * depends on the order of its tests, because one failure can show several signs.
 */
#include "Run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace monkey {
namespace {

using Clock = std::chrono::steady_clock;

// A game in play. If it could not be started, pid or fd keeps its -1, and runAll() reads that as
// the sign of a failed start.
struct Child {
    size_t index = 0;
    pid_t pid = -1;
    int fd = -1;
    fs::path folder;  // the script and the data folder
    Clock::time_point started, deadline;
    // Set before the kill, so that finish() can tell our own SIGKILL from a crash.
    bool timedOut = false;
    std::string output;
};

// A line end at the very end adds no empty line: "a\nb\n" gives "a" and "b". Empty lines in the
// middle are kept.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size()) {
        size_t nl = text.find('\n', at);
        out.push_back(text.substr(at, nl == std::string::npos ? std::string::npos : nl - at));
        if (nl == std::string::npos) break;
        at = nl + 1;
    }
    return out;
}

// An empty path means the folder could not be made.
fs::path freshFolder() {
    std::string tmpl = (fs::temp_directory_path() / "tl-monkey-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) return {};
    return tmpl;
}

Child start(const Game& game, const Session& s, size_t index) {
    Child c;
    c.index = index;
    c.folder = freshFolder();
    const fs::path script = c.folder / "script.scn", data = c.folder / "data";
    std::ofstream(script) << s.script.text();
    fs::create_directory(data);
    int fds[2];
    // The close-on-exec flag keeps the original pipe ends out of the game. dup2 clears it on the
    // copies, so only standard output and standard error reach the pipe.
    if (c.folder.empty() || ::pipe2(fds, O_CLOEXEC) != 0) return c;
    // The default limit grows with the script: 1500 events give 60 + 150 = 210 seconds.
    const double timeout = game.timeoutSeconds > 0 ? game.timeoutSeconds
                                                   : 60.0 + 0.1 * static_cast<double>(s.script.events.size());
    c.started = Clock::now();
    c.deadline = c.started + std::chrono::milliseconds(static_cast<long long>(timeout * 1000));
    c.pid = ::fork();
    if (c.pid == 0) {
        ::dup2(fds[1], 1);
        ::dup2(fds[1], 2);
        const std::string seed = std::to_string(game.seed);
        const char* argv[] = {
            game.binary.c_str(), "--headless",   "--seed",     seed.c_str(), "--assets",
            game.assets.c_str(), "--data-dir",   data.c_str(), "--scene",    s.scene.c_str(),
            "--scenario",        script.c_str(), nullptr};
        ::execv(argv[0], const_cast<char* const*>(argv));
        // Reached only if execv failed. The message goes into the pipe, and _exit skips the flush
        // of stdio buffers copied from the parent, which would print their text twice.
        std::fprintf(stderr, "monkey: cannot run %s: %s\n", argv[0], std::strerror(errno));
        ::_exit(127);
    }
    ::close(fds[1]);
    // The parent's write end is closed by now; while it stayed open, read could not report the end
    // of the output.
    c.fd = fds[0];
    return c;
}

// Called once the pipe has closed or the game was killed, since waitpid blocks until the process
// is gone.
Outcome finish(Child& c, const std::string& scriptFile) {
    int status = 0;
    ::waitpid(c.pid, &status, 0);
    Outcome o;
    o.seconds = std::chrono::duration<double>(Clock::now() - c.started).count();
    o.output = std::move(c.output);
    const auto lines = linesOf(o.output);
    // The runner names the line it stopped at: "<script>:<line>: failed: <line text>", then the reason.
    std::string failure;
    // The number is read right after the script's path: "<script>:12: failed: ..." gives 12, as
    // atoi stops at the colon. There is no break, so the last such line wins.
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string prefix = scriptFile + ":";
        if (lines[i].rfind(prefix, 0) != 0 || lines[i].find(": failed: ") == std::string::npos) continue;
        o.failedLine = std::atoi(lines[i].c_str() + prefix.size());
        failure = i + 1 < lines.size() ? lines[i + 1] : lines[i];
        while (!failure.empty() && failure.front() == ' ') failure.erase(0, 1);
    }
    // Tested first, because a sanitizer may end the process by a signal or an exit code of its
    // own, and the report says more than either.
    for (const auto& l : lines) {
        if (l.find("ERROR: AddressSanitizer") != std::string::npos ||
            l.find("ERROR: LeakSanitizer") != std::string::npos ||
            l.find("runtime error:") != std::string::npos) {
            o.kind = Kind::Sanitizer;
            o.detail = l;
            return o;
        }
    }
    // Must come before the signal test, or the SIGKILL sent at the deadline would count as a
    // crash.
    if (c.timedOut) {
        o.kind = Kind::Hang;
        o.detail = "no end after " + std::to_string(static_cast<int>(o.seconds)) + " s";
        return o;
    }
    if (WIFSIGNALED(status)) {
        o.kind = Kind::Crash;
        o.detail = std::string("ended by signal ") + std::to_string(WTERMSIG(status)) + " (" +
                   strsignal(WTERMSIG(status)) + ")";
        return o;
    }
    // An error line is a failure even when the game exits with 0, so this precedes the exit code.
    for (const auto& l : lines) {
        if (l.rfind("error: ", 0) == 0) {
            o.kind = Kind::ErrorLine;
            o.detail = l;
            return o;
        }
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 0) return o;
    if (!failure.empty()) {
        o.kind = Kind::ScriptFailure;
        o.detail = failure;
        return o;
    }
    o.kind = Kind::ExitCode;
    o.detail = "exit code " + std::to_string(code);
    return o;
}

}  // namespace

const char* kindName(Kind k) {
    switch (k) {
        case Kind::Fine:
            return "fine";
        case Kind::Crash:
            return "crash";
        case Kind::Sanitizer:
            return "sanitizer report";
        case Kind::Hang:
            return "hang";
        case Kind::ErrorLine:
            return "error line";
        case Kind::ScriptFailure:
            return "failed script line";
        case Kind::ExitCode:
            return "exit code";
    }
    return "?";
}

std::vector<Outcome> runAll(const Game& game, const std::vector<Session>& sessions, int jobs) {
    std::vector<Outcome> out(sessions.size());
    std::vector<Child> running;
    size_t next = 0;
    char buf[65536];
    while (next < sessions.size() || !running.empty()) {
        // A job count of zero or less is taken as one; otherwise nothing would start and the outer
        // loop would not end.
        while (next < sessions.size() && static_cast<int>(running.size()) < std::max(1, jobs)) {
            running.push_back(start(game, sessions[next], next));
            ++next;
        }
        std::vector<pollfd> fds;
        // fds[i] belongs to running[i]. poll skips negative descriptors, and its 200 ms limit lets
        // deadlines be noticed while the games are silent.
        for (const Child& c : running) fds.push_back({c.fd, POLLIN, 0});
        ::poll(fds.data(), fds.size(), 200);
        // Going backwards, an erase shifts only entries already handled, so the indexes still to
        // come match fds.
        for (size_t i = running.size(); i-- > 0;) {
            Child& c = running[i];
            bool ended = c.fd < 0;
            if (!ended && (fds[i].revents & (POLLIN | POLLHUP | POLLERR))) {
                // After a hang-up the pipe may still hold text. Reads go on, one each round, until
                // one returns 0, so the last lines are not lost.
                ssize_t n = ::read(c.fd, buf, sizeof buf);
                if (n > 0)
                    c.output.append(buf, static_cast<size_t>(n));
                else
                    ended = true;
            }
            if (!ended && Clock::now() > c.deadline) {
                c.timedOut = true;
                ::kill(c.pid, SIGKILL);
                ended = true;
            }
            if (!ended) continue;
            if (c.fd >= 0) ::close(c.fd);
            if (c.pid > 0) {
                out[c.index] = finish(c, (c.folder / "script.scn").string());
            } else {
                out[c.index].kind = Kind::ExitCode;
                out[c.index].detail = "could not start the game";
            }
            std::error_code ec;
            // Done after finish(), which waits for the process, so the game no longer uses its
            // folder.
            fs::remove_all(c.folder, ec);
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return out;
}

// Uses the same options as start(). The mktemp part is left for the shell to expand, which gives
// every replay an empty data folder.
std::string replayCommand(const Game& game, const std::string& scene, const std::string& scriptFile) {
    return "'" + game.binary + "' --headless --seed " + std::to_string(game.seed) + " --assets '" +
           game.assets + "' --data-dir \"$(mktemp -d)\" --scene '" + scene + "' --scenario '" + scriptFile +
           "'";
}

}  // namespace monkey
