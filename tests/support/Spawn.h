#pragma once
// Runs a program as a child process with its output (stdout and stderr together) captured, a
// time limit after which it is killed, and optionally a file-size limit or another user.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace spawntest {

struct SpawnOptions {
    /// Killed (and reported as timed out) after this long.
    std::chrono::milliseconds timeout{60'000};
    /// RLIMIT_FSIZE for the child, with SIGXFSZ ignored so writes past it fail with EFBIG.
    std::optional<rlim_t> fileSizeLimit;
    /// Run as this user and group (the caller must be allowed to switch).
    std::optional<uid_t> uid;
};

struct SpawnResult {
    int exitCode = -1;  // -1 unless it exited
    int signal = 0;     // the signal that ended it, 0 if none
    bool timedOut = false;
    std::string output;
};

inline SpawnResult spawn(const std::vector<std::string>& argv, const SpawnOptions& o = {}) {
    SpawnResult r;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return r;
    pid_t pid = ::fork();
    if (pid < 0) return r;
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::dup2(fds[1], 2);
        if (o.fileSizeLimit) {
            ::signal(SIGXFSZ, SIG_IGN);
            rlimit lim{*o.fileSizeLimit, *o.fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &lim);
        }
        if (o.uid && (::setgid(*o.uid) != 0 || ::setuid(*o.uid) != 0)) ::_exit(126);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    const auto end = std::chrono::steady_clock::now() + o.timeout;
    char buf[4096];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())
                .count();
        if (left <= 0) {
            r.timedOut = true;
            ::kill(pid, SIGKILL);
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
        ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        r.output.append(buf, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
    return r;
}

/// The lines of `text` that start with `prefix`.
inline std::vector<std::string> linesStartingWith(const std::string& text, const std::string& prefix) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size()) {
        size_t nl = text.find('\n', at);
        std::string line = text.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
        if (nl == std::string::npos) break;
        at = nl + 1;
    }
    return out;
}

}  // namespace spawntest
