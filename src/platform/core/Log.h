#pragma once
// Log: one line per event, written to every sink (standard output, a file, test captures).
//   log(text)                      write one line
//   logError(who, method, what)    write "error: <who>.<method>: <what>"
//   Log::toStdout / Log::toFile    choose the standard sinks
//   LogCapture                     collects lines while alive (tests)
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tl {

/// The process-wide log. All engine and game lines go through here.
class Log {
  public:
    using Sink = std::function<void(std::string_view line)>;
    /// Writes one line (no trailing newline needed) to every sink.
    static void write(std::string_view line);
    /// Adds a sink; returns its id for removeSink.
    static int addSink(Sink sink);
    /// Removes a sink added with addSink.
    static void removeSink(int id);
    /// Turns the standard-output sink on or off (on by default).
    static void toStdout(bool on);
    /// Also writes every line to a file (appending); false when the file cannot be opened.
    static bool toFile(const std::string& path);
    /// Stops writing to the file, if any.
    static void closeFile();
};

/// Writes one log line.
inline void log(std::string_view line) {
    Log::write(line);
}
/// Writes the engine's error line for an escaped fault: "error: <who>.<method>: <what>".
void logError(std::string_view who, std::string_view method, std::string_view what);

/// Collects every log line written while it lives; lines still go to the other sinks.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    /// Every captured line, in order.
    const std::vector<std::string>& lines() const { return *lines_; }
    /// Number of lines that contain the text.
    int count(std::string_view text) const;
    /// True when some line contains the text.
    bool contains(std::string_view text) const { return count(text) > 0; }
    /// Forgets the lines captured so far.
    void clear() { lines_->clear(); }

  private:
    std::shared_ptr<std::vector<std::string>> lines_;
    int id_;
};

}  // namespace tl
