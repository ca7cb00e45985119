/*
 * Passes each log line to stdout, then to an open file, then to the registered sinks, using one
 * process-wide state. Formatted errors take the same path. A capture registers a sink on
 * construction, collects lines while it lives and unregisters on destruction.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <fstream>
#include <map>

namespace tl {
namespace {
struct LogState {
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    bool toStdout = true;
    std::ofstream file;
};
LogState& state() {
    // Built on first use, so logging works even during static initialization.
    static LogState s;
    return s;
}
}  // namespace

void Log::write(std::string_view line) {
    auto& s = state();
    if (s.toStdout) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    if (s.file.is_open()) {
        s.file << line << '\n';
        s.file.flush();
    }
    if (s.sinks.empty()) return;
    // Copy so that a sink may add or remove sinks while being called.
    auto sinks = s.sinks;
    // Ids only grow, so sinks run in registration order; one removed during this loop still gets
    // the current line.
    for (auto& [id, sink] : sinks) sink(line);
}

int Log::addSink(Sink sink) {
    auto& s = state();
    int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::removeSink(int id) {
    state().sinks.erase(id);
}
void Log::toStdout(bool on) {
    state().toStdout = on;
}

bool Log::toFile(const std::string& path) {
    auto& s = state();
    // The old file is closed first, so a failed open leaves no file logging.
    s.file.close();
    s.file.open(path, std::ios::app);
    return s.file.is_open();
}

void Log::closeFile() {
    state().file.close();
}

void logError(std::string_view who, std::string_view method, std::string_view what) {
    std::string line = "error: ";
    line.append(who).append(".").append(method).append(": ").append(what);
    Log::write(line);
}

LogCapture::LogCapture() : lines_(std::make_shared<std::vector<std::string>>()) {
    // The sink shares ownership of the lines, so a copy still held by a running write stays valid
    // after the capture is gone.
    auto lines = lines_;
    id_ = Log::addSink([lines](std::string_view l) { lines->emplace_back(l); });
}

LogCapture::~LogCapture() {
    Log::removeSink(id_);
}

// Counts matching lines, not occurrences: "a a" adds 1 for "a".
int LogCapture::count(std::string_view text) const {
    int n = 0;
    for (auto& l : *lines_)
        if (l.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace tl
