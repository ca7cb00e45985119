#include "platform/prefs/Prefs.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/core/Log.h"
#include "platform/prefs/detail/PrefsFormat.h"

namespace tl {
namespace {

using prefsformat::Parsed;

std::string errnoText(int e) {
    return std::strerror(e);
}

bool isDir(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir -p with mode 0700 for every folder it makes; folders that exist keep their mode.
bool makeFolder(const std::string& dir, std::string& why) {
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = dir.find('/', pos + 1);
        std::string prefix = dir.substr(0, pos);
        if (prefix.empty() || isDir(prefix)) continue;
        if (::mkdir(prefix.c_str(), 0700) == 0) continue;
        int e = errno;
        if (e == EEXIST && isDir(prefix)) continue;  // made by someone else meanwhile
        if (e == EEXIST)
            why = "not a folder: " + prefix;
        else
            why = errnoText(e) + (prefix != dir ? " (at " + prefix + ")" : std::string());
        return false;
    }
    return true;
}

// What a file that is not a regular one is, for messages.
const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a symbolic link";
    return "a special file";
}

enum class ReadResult { Ok, Missing, Failed, TooLarge };

struct FileRead {
    ReadResult result = ReadResult::Failed;
    std::string bytes;
    std::string why;         // when Failed
    std::uint64_t size = 0;  // when TooLarge
    bool link = false;       // the path is a symbolic link (read through)
};

// Reads the store file without ever blocking: anything but a regular file (or a link to one) is
// refused before it is opened, and the open itself does not wait (a FIFO put in place of the
// target of a link opens at once and is refused by its type). A file larger than `limit` is not
// read.
FileRead readFile(const std::string& path, std::uint64_t limit) {
    FileRead r;
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) {
            r.result = ReadResult::Missing;
        } else {
            r.why = errnoText(errno);
        }
        return r;
    }
    r.link = S_ISLNK(st.st_mode);
    if (!r.link && !S_ISREG(st.st_mode)) {
        r.why = std::string("not a regular file but ") + kindOf(st.st_mode);
        return r;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT && r.link) {
            r.result = ReadResult::Missing;  // a link to nothing
        } else {
            r.why = errnoText(errno);
        }
        return r;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        r.why = std::string("not a regular file but ") + kindOf(st.st_mode) + " (behind a symbolic link)";
        ::close(fd);
        return r;
    }
    if (static_cast<std::uint64_t>(st.st_size) > limit) {
        r.size = static_cast<std::uint64_t>(st.st_size);
        r.result = ReadResult::TooLarge;
        ::close(fd);
        return r;
    }
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            r.why = errnoText(errno);
            ::close(fd);
            return r;
        }
        if (n == 0) break;
        r.bytes.append(buf, static_cast<size_t>(n));
        if (r.bytes.size() > limit) {  // grew while being read
            r.size = r.bytes.size();
            r.result = ReadResult::TooLarge;
            ::close(fd);
            return r;
        }
    }
    ::close(fd);
    r.result = ReadResult::Ok;
    return r;
}

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool exists(const std::string& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0 || errno != ENOENT;
}

// Renames `from` to `to` unless `to` exists; never replaces a file.
bool renameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    if (exists(to)) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

// Moves `path` to "<path><tag>-<UTC yyyymmdd-hhmmss>[-n]", never over another file.
bool moveAside(const std::string& path, std::string_view tag, std::string& aside, std::string& why) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string base = path + std::string(tag) + "-" + stamp;
    for (int n = 1; n <= 1000; ++n) {
        aside = n == 1 ? base : base + "-" + std::to_string(n);
        if (renameNoReplace(path, aside)) return true;
        if (errno != EEXIST) {
            why = errnoText(errno);
            return false;
        }
    }
    why = "too many set-aside files named " + base;
    return false;
}

// Makes the temporary file fresh (O_EXCL, so nothing already there is written through). What
// stands in its way is cleared first: a regular file is what a save that did not finish leaves
// (removing the name loses nothing, even when it is a hard link to another file); a folder, a
// link or anything else is not ours to delete, so it is moved aside, with one line.
int openTemp(const std::string& tmp, std::string& why) {
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW;
    int fd = ::open(tmp.c_str(), flags, 0600);
    if (fd >= 0 || errno != EEXIST) {
        if (fd < 0) why = errnoText(errno) + " (" + tmp + ")";
        return fd;
    }
    struct stat st;
    if (::lstat(tmp.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) {
            why = errnoText(errno) + " (removing the old " + tmp + ")";
            return -1;
        }
    } else {
        std::string aside, whyNot;
        if (!moveAside(tmp, ".moved", aside, whyNot)) {
            why = tmp + " is " + kindOf(st.st_mode) + " and cannot be moved aside: " + whyNot;
            return -1;
        }
        log("prefs: " + tmp + " was " + kindOf(st.st_mode) + " in the way of saving; moved aside as " +
            aside);
    }
    fd = ::open(tmp.c_str(), flags, 0600);
    if (fd < 0) why = errnoText(errno) + " (" + tmp + ")";
    return fd;
}

// Writes bytes to path atomically: a temporary file next to it, fsync, rename, fsync the folder.
// Either the old file or the complete new one is there at every moment.
bool writeAtomically(const std::string& path, std::string_view bytes, std::string& why) {
    std::string tmp = path + ".tmp";
    int fd = openTemp(tmp, why);
    if (fd < 0) return false;
    auto failWith = [&](int e) {
        why = errnoText(e);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    };
    // Owner-only whatever the umask.
    if (::fchmod(fd, 0600) != 0) return failWith(errno);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failWith(errno);
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) return failWith(errno);
    if (::close(fd) != 0) {
        why = errnoText(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        why = errnoText(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable; a folder that cannot be synced does not undo the save.
    int dfd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

std::string linkTarget(const std::string& path) {
    char buf[4096];
    ssize_t n = ::readlink(path.c_str(), buf, sizeof buf);
    return n < 0 ? std::string("?") : std::string(buf, static_cast<size_t>(n));
}

}  // namespace

// ---------------------------------------------------------------- data folder

std::string defaultDataDir() {
    auto trimmed = [](std::string p) {
        while (p.size() > 1 && p.back() == '/') p.pop_back();
        return p == "/" ? std::string() : p;
    };
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return trimmed(xdg) + "/teddylane";
    std::string home;
    if (const char* h = std::getenv("HOME"); h && h[0]) {
        home = h;
    } else {
        struct passwd pw;
        struct passwd* found = nullptr;
        char buf[4096];
        if (::getpwuid_r(::getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir)
            home = found->pw_dir;
    }
    if (home.empty()) return {};
    return trimmed(home) + "/.local/share/teddylane";
}

// ---------------------------------------------------------------- Prefs

Prefs::Prefs() : bytes_(prefsformat::headerSize(0)) {}

Prefs::Prefs(const std::string& dir) : Prefs() {
    open(dir);
}

Prefs::~Prefs() {
    try {
        flush();
    } catch (...) {
        // Out of memory while saving at shutdown: the last committed file stays as it was.
    }
}

bool Prefs::open(const std::string& dir) {
    if (mode_ == Mode::File && dirty_) save();
    values_.clear();
    bytes_ = prefsformat::headerSize(0);
    mode_ = Mode::Memory;
    dirty_ = failing_ = fullLogged_ = false;
    path_.clear();
    if (dir.empty()) {
        log("prefs: no data folder known; preferences are kept in memory only");
        return false;
    }
    path_ = dir.back() == '/' ? dir + std::string(kFileName) : dir + "/" + std::string(kFileName);

    std::string why;
    if (!makeFolder(dir, why)) {
        log("prefs: cannot create data folder " + dir + ": " + why + "; preferences are kept in memory only");
        return false;
    }
    FileRead read = readFile(path_, kMaxFileBytes);
    // A link is read through; a save renames a regular file over the link itself, so the link's
    // target is never written. Said once, since the link is gone after that first save.
    auto noteLink = [&] {
        if (read.link)
            log("prefs: " + path_ + " is a symbolic link to " + linkTarget(path_) +
                "; it is read through, and the first save puts a regular file in its place (the link's "
                "target is left untouched)");
    };
    std::string damage;
    switch (read.result) {
        case ReadResult::Missing:
            noteLink();
            mode_ = Mode::File;
            return true;
        case ReadResult::Failed:
            log("prefs: cannot read " + path_ + ": " + read.why +
                "; preferences are kept in memory and the file is left untouched");
            return false;
        case ReadResult::TooLarge:
            damage = "too large: " + std::to_string(read.size) + " bytes, a store holds at most " +
                     std::to_string(kMaxFileBytes);
            break;
        case ReadResult::Ok: {
            Parsed parsed = prefsformat::parse(read.bytes);
            if (parsed.ok) {
                values_ = std::move(parsed.values);
                bytes_ = prefsformat::headerSize(values_.size());
                for (const auto& [key, value] : values_) bytes_ += prefsformat::entrySize(key, value);
                noteLink();
                mode_ = Mode::File;
                return true;
            }
            damage = parsed.detail;
            break;
        }
    }
    std::string aside;
    if (!moveAside(path_, ".damaged", aside, why)) {
        log("prefs: " + path_ + " is damaged (" + damage + ") and cannot be set aside: " + why +
            "; preferences are kept in memory and the file is left untouched");
        return false;
    }
    log("prefs: " + path_ + " is damaged (" + damage + "); set aside as " + aside +
        ", starting with empty preferences");
    mode_ = Mode::File;
    return true;
}

int Prefs::getInt(std::string_view key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    auto* v = std::get_if<int>(&it->second);
    return v ? *v : def;
}

float Prefs::getFloat(std::string_view key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    auto* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string Prefs::getString(std::string_view key, std::string_view def) const {
    auto it = values_.find(key);
    if (it != values_.end())
        if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(def);
}

void Prefs::store(std::string_view key, Value v) {
    auto it = values_.find(key);
    const bool isNew = it == values_.end();
    if (!isNew) {
        const Value& old = it->second;
        bool same = old.index() == v.index() &&
                    (std::holds_alternative<float>(v) ? std::bit_cast<std::uint32_t>(std::get<float>(old)) ==
                                                            std::bit_cast<std::uint32_t>(std::get<float>(v))
                                                      : old == v);
        if (same) return;
    }
    // Keep the file small enough to save without a pause: a change that would take it past
    // kMaxFileBytes is refused (said once); changes that keep or shrink its size go through.
    size_t bytes = bytes_ + prefsformat::entrySize(key, v);
    if (isNew)
        bytes += prefsformat::headerSize(values_.size() + 1) - prefsformat::headerSize(values_.size());
    else
        bytes -= prefsformat::entrySize(key, it->second);
    if (bytes > kMaxFileBytes && bytes > bytes_) {
        if (!fullLogged_)
            log("prefs: the store is full (its file may take " + std::to_string(kMaxFileBytes) +
                " bytes); changes that would make it larger are refused");
        fullLogged_ = true;
        return;
    }
    if (isNew)
        values_.emplace(std::string(key), std::move(v));
    else
        it->second = std::move(v);
    bytes_ = bytes;
    dirty_ = true;
}

void Prefs::setInt(std::string_view key, int value) {
    store(key, value);
}
void Prefs::setFloat(std::string_view key, float value) {
    store(key, value);
}
void Prefs::setString(std::string_view key, std::string_view value) {
    store(key, std::string(value));
}

bool Prefs::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Prefs::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    bytes_ -= prefsformat::entrySize(it->first, it->second) + prefsformat::headerSize(values_.size()) -
              prefsformat::headerSize(values_.size() - 1);
    values_.erase(it);
    dirty_ = true;
}

void Prefs::deleteAll() {
    if (values_.empty()) return;
    values_.clear();
    bytes_ = prefsformat::headerSize(0);
    dirty_ = true;
}

void Prefs::run(Engine& engine) {
    if (mode_ != Mode::File || !dirty_) return;
    double now = engine.time().realTime;
    if (failing_ && now < retryAt_) return;
    if (!save()) retryAt_ = now + kRetrySeconds;
}

bool Prefs::flush() {
    if (mode_ != Mode::File) return false;
    return !dirty_ || save();
}

bool Prefs::save() {
    std::string why;
    if (writeAtomically(path_, prefsformat::serialize(values_), why)) {
        if (failing_) log("prefs: " + path_ + " saved again");
        dirty_ = failing_ = false;
        ++writeCount_;
        return true;
    }
    if (!failing_)
        log("prefs: cannot save " + path_ + ": " + why +
            "; the changes are kept in memory and saving is retried");
    failing_ = true;
    return false;
}

}  // namespace tl
