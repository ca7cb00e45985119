#pragma once
// Prefs: the persistent preference store (integers, floats and texts by key, kept across launches).
//   defaultDataDir()             the per-user data folder ($XDG_DATA_HOME/teddylane or
//                                ~/.local/share/teddylane)
//   Prefs::of(engine), prefs()   the engine's store (a System in Phase::EndOfFrame)
//   open(dir)                    back the store with <dir>/prefs.txt (folder made 0700 if missing)
//   getInt/getFloat/getString    read with a default; setInt/setFloat/setString write
//   hasKey, deleteKey, deleteAll presence and removal
//   run(engine), flush()         save at the end of a frame in which something changed / now
//   size, fileBytes, persistent, path, dirty, writeCount   state, for the app and tests
//
// Rules:
//   - A key holds one value of one type. Setting a key with another type replaces the old value.
//     Reading a key with a getter of another type returns the caller's default (the stored value
//     stays untouched); hasKey is true for any type.
//   - Keys and texts are arbitrary bytes (empty, spaces, quotes, newlines, NUL, UTF-8 all allowed).
//     Integers and floats read back exactly; a NaN reads back as a NaN of the same sign.
//   - Saves are atomic (temporary file in the same folder, fsync, rename), owner-only (0600),
//     and happen only when something changed. Setting a key to the value it already holds
//     (floats compared bit for bit) is no change.
//   - A damaged file is reported with one log line, renamed to "prefs.txt.damaged-<UTC time>"
//     (never overwritten or deleted) and the store starts empty. A file that cannot be read at all
//     is reported and left alone: the store then runs in memory and never writes to it. A folder
//     that cannot be made is reported and the store runs in memory. A file of another format
//     version counts as damaged (it is set aside, so a newer build's file is not lost). A failed
//     save is reported once and retried every kRetrySeconds. None of this stops the game.
//   - Nothing at the file's place ever blocks: a FIFO, a device, a socket or a folder there is
//     refused (cannot be read) without being opened for waiting. A symbolic link is read through
//     and said once; the first save puts a regular file in the link's place, never writing its
//     target.
//   - The file never grows past kMaxFileBytes, so a save never costs a visible pause: a change
//     that would take it past is refused (said once); changes that keep or shrink it go through.
//     A larger file found at open() is set aside like a damaged one, unread.
//   - Anything in the way of the temporary file ("prefs.txt.tmp") is cleared before a save: a
//     regular file there is left by a save that did not finish and is removed; a folder, a link or
//     anything else is moved aside as "prefs.txt.tmp.moved-<UTC time>" (said once).
//
// File format (text, one entry per line, sorted by key, every line ends with '\n'):
//   teddylane-prefs 1 entries=<count> crc32=<8 lower-case hex digits>
//   i "<key>" <decimal 32-bit integer>
//   f "<key>" <float, shortest text that reads back to the same bits; inf, -inf, nan, -nan>
//   s "<key>" "<text>"
// The count is the number of entry lines; the CRC-32 (IEEE, as in zip/png) covers every byte after
// the header line. Inside quotes, '\\' is written \\, '"' is \", newline \n, carriage return \r,
// tab \t, other bytes below 0x20 and 0x7f as \xHH (two hex digits); all other bytes stand as they
// are (UTF-8 stays readable).
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/Engine.h"

namespace tl {

/// The per-user data folder: $XDG_DATA_HOME/teddylane when that variable holds an absolute path,
/// else $HOME/.local/share/teddylane (home from the password database when HOME is unset);
/// empty when no home folder is known.
std::string defaultDataDir();

/// Key-value preference store; in memory until open() gives it a folder.
class Prefs : public System {
  public:
    /// Saves at the end of the frame.
    static constexpr Phase kPhase = Phase::EndOfFrame;
    /// File name of the store inside the data folder.
    static constexpr std::string_view kFileName = "prefs.txt";

    /// An empty in-memory store (nothing is read or written until open()).
    Prefs();
    /// Same as Prefs() followed by open(dir).
    explicit Prefs(const std::string& dir);
    /// Saves unsaved changes (if file-backed) before going.
    ~Prefs() override;
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    /// The engine's store, created on first use and run in Phase::EndOfFrame.
    static Prefs& of(Engine& engine) { return engine.system<Prefs>(Phase::EndOfFrame); }

    /// Backs the store with <dir>/prefs.txt: saves pending changes of a previously opened file,
    /// creates the folder (0700) if missing, and replaces the contents with the file's (empty when
    /// there is none). True when the store is now file-backed; false when it runs in memory (the
    /// reason is logged once).
    bool open(const std::string& dir);

    /// The integer under key, or def when the key is absent or holds another type.
    int getInt(std::string_view key, int def = 0) const;
    /// The float under key, or def when the key is absent or holds another type.
    float getFloat(std::string_view key, float def = 0.0f) const;
    /// The text under key, or def when the key is absent or holds another type.
    std::string getString(std::string_view key, std::string_view def = {}) const;

    /// Stores an integer under key (replacing a value of any type).
    void setInt(std::string_view key, int value);
    /// Stores a float under key (replacing a value of any type); NaN and infinities are kept.
    void setFloat(std::string_view key, float value);
    /// Stores a text under key (replacing a value of any type).
    void setString(std::string_view key, std::string_view value);

    /// True when key holds a value of any type.
    bool hasKey(std::string_view key) const;
    /// Removes key and its value (nothing happens when it is absent).
    void deleteKey(std::string_view key);
    /// Removes every key.
    void deleteAll();
    /// Number of keys held.
    size_t size() const { return values_.size(); }
    /// Bytes of the file for the current contents (what the next save writes).
    size_t fileBytes() const { return bytes_; }

    /// Largest file the store reads or writes (256 KiB: a child's settings take a few hundred bytes,
    /// and a full store still saves within a frame).
    static constexpr size_t kMaxFileBytes = size_t{256} << 10;

    /// Real seconds between attempts after a failed save (a full disk is not hammered every frame).
    static constexpr double kRetrySeconds = 2.0;

    /// End-of-frame hook: saves when something changed since the last save; after a failed save,
    /// tries again once kRetrySeconds of real time have passed.
    void run(Engine& engine) override;
    /// Saves now if anything is unsaved. True when the file holds the current contents; false when
    /// the store runs in memory or the save failed (logged).
    bool flush();

    /// True when the store is backed by a file that it may write.
    bool persistent() const { return mode_ == Mode::File; }
    /// Path of the backing file ("" before open()); also set when the store fell back to memory.
    const std::string& path() const { return path_; }
    /// True when there are changes not yet saved.
    bool dirty() const { return dirty_; }
    /// Number of saves that reached the disk since construction.
    std::uint64_t writeCount() const { return writeCount_; }

  private:
    using Value = std::variant<int, float, std::string>;
    enum class Mode {
        Memory,  // no file: never reads or writes
        File,    // backed by path_: saves when dirty
    };

    void store(std::string_view key, Value v);
    bool save();

    std::map<std::string, Value, std::less<>> values_;
    size_t bytes_ = 0;  // of the file for values_, kept up to date by every change
    Mode mode_ = Mode::Memory;
    std::string path_;
    bool dirty_ = false;
    bool failing_ = false;     // the last save failed (and was logged)
    bool fullLogged_ = false;  // a change was refused for size (and that was logged)
    double retryAt_ = 0.0;     // real time of the next attempt while failing_
    std::uint64_t writeCount_ = 0;
};

/// The current engine's store (Prefs::of(Engine::current())).
inline Prefs& prefs() {
    return Prefs::of(Engine::current());
}

}  // namespace tl
