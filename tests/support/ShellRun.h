#pragma once
// Runs a shell command line and captures what it prints:
//   ShellOutput      the exit code (-1 unless it exited) and the text
//   shellRun(cmd)    runs `cmd` with sh; the line decides what is captured (add 2>&1 for both streams)
#include <sys/wait.h>

#include <cstdio>
#include <memory>
#include <string>

namespace shelltest {

/// What a command line left.
struct ShellOutput {
    int code = -1;     // the exit code; -1 unless it exited
    std::string text;  // what it wrote on the captured stream
};

/// Runs `cmd` through the shell and reads its standard output to the end.
inline ShellOutput shellRun(const std::string& cmd) {
    ShellOutput out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    if (!pipe) return out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, pipe.get())) out.text.append(buf, n);
    const int status = pclose(pipe.release());
    out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

}  // namespace shelltest
