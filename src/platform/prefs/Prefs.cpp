#include "platform/prefs/Prefs.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/core/Log.h"

namespace tl {
namespace {

constexpr std::string_view kMagic = "teddylane-prefs ";
constexpr unsigned kVersion = 1;

// ---------------------------------------------------------------- CRC-32 (IEEE 802.3, reflected)

constexpr std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}
constexpr auto kCrcTable = makeCrcTable();

std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = kCrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// ---------------------------------------------------------------- text form

constexpr char kHex[] = "0123456789abcdef";

void appendQuoted(std::string& out, std::string_view s) {
    out += '"';
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    out += "\\x";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads a quoted, escaped text starting at line[pos]; leaves pos after the closing quote.
bool readQuoted(std::string_view line, size_t& pos, std::string& out) {
    if (pos >= line.size() || line[pos] != '"') return false;
    ++pos;
    while (pos < line.size()) {
        auto c = static_cast<unsigned char>(line[pos++]);
        if (c == '"') return true;
        if (c < 0x20 || c == 0x7F) return false;  // control bytes are always escaped
        if (c != '\\') {
            out += static_cast<char>(c);
            continue;
        }
        if (pos >= line.size()) return false;
        char e = line[pos++];
        switch (e) {
            case '\\':
                out += '\\';
                break;
            case '"':
                out += '"';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'x': {
                if (pos + 2 > line.size()) return false;
                int hi = hexDigit(line[pos]), lo = hexDigit(line[pos + 1]);
                if (hi < 0 || lo < 0) return false;
                out += static_cast<char>(hi * 16 + lo);
                pos += 2;
                break;
            }
            default:
                return false;
        }
    }
    return false;  // no closing quote
}

// Parses a whole token as a number of type T (int or float); nothing may follow it.
template <class T>
bool readNumber(std::string_view token, T& out) {
    if (token.empty()) return false;
    const char* end = token.data() + token.size();
    auto [p, ec] = std::from_chars(token.data(), end, out);
    return ec == std::errc() && p == end;
}

template <class T>
void appendNumber(std::string& out, T v) {
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);  // floats: shortest exact form
    out.append(buf, ec == std::errc() ? p : buf);
}

using Values = std::map<std::string, std::variant<int, float, std::string>, std::less<>>;

std::string serialize(const Values& values) {
    std::string body;
    for (auto& [key, value] : values) {
        if (auto* i = std::get_if<int>(&value)) {
            body += "i ";
            appendQuoted(body, key);
            body += ' ';
            appendNumber(body, *i);
        } else if (auto* f = std::get_if<float>(&value)) {
            body += "f ";
            appendQuoted(body, key);
            body += ' ';
            appendNumber(body, *f);
        } else {
            body += "s ";
            appendQuoted(body, key);
            body += ' ';
            appendQuoted(body, std::get<std::string>(value));
        }
        body += '\n';
    }
    char crc[16];
    std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(crc32(body)));
    std::string out(kMagic);
    out += std::to_string(kVersion) + " entries=" + std::to_string(values.size()) + " crc32=" + crc + "\n";
    out += body;
    return out;
}

struct Parsed {
    bool ok = false;
    std::string detail;  // what is wrong, when !ok
    Values values;
};

Parsed fail(std::string detail) {
    Parsed p;
    p.detail = std::move(detail);
    return p;
}

// Reads "<name>=<digits>" at the start of s (hex when base is 16) and advances s past it.
bool readField(std::string_view& s, std::string_view name, int base, std::uint64_t& out, size_t digits = 0) {
    if (s.substr(0, name.size()) != name) return false;
    s.remove_prefix(name.size());
    size_t n = 0;
    while (n < s.size() && (base == 16 ? hexDigit(s[n]) >= 0 : (s[n] >= '0' && s[n] <= '9'))) ++n;
    if (n == 0 || (digits && n != digits)) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + n, out, base);
    if (ec != std::errc()) return false;
    s.remove_prefix(n);
    return true;
}

Parsed parse(std::string_view bytes) {
    if (bytes.empty()) return fail("empty file");
    size_t eol = bytes.find('\n');
    std::string_view head = bytes.substr(0, eol);
    if (head.substr(0, kMagic.size()) != kMagic) return fail("bad header");
    head.remove_prefix(kMagic.size());
    size_t sp = head.find(' ');
    std::uint64_t version = 0;
    std::string_view vtext = head.substr(0, sp);
    if (!readNumber(vtext, version)) return fail("bad header");
    if (version != kVersion) return fail("unsupported version " + std::string(vtext));
    if (eol == std::string_view::npos) return fail("bad header");
    head.remove_prefix(vtext.size());
    std::uint64_t entries = 0, crc = 0;
    if (!readField(head, " entries=", 10, entries) || !readField(head, " crc32=", 16, crc, 8) ||
        !head.empty())
        return fail("bad header");

    std::string_view body = bytes.substr(eol + 1);
    if (crc32(body) != crc) return fail("checksum mismatch");
    if (!body.empty() && body.back() != '\n') return fail("last line incomplete");

    Parsed out;
    std::uint64_t count = 0;
    size_t lineNo = 1;
    while (!body.empty()) {
        ++lineNo;
        size_t nl = body.find('\n');
        std::string_view line = body.substr(0, nl);
        body.remove_prefix(nl + 1);
        std::string bad = "line " + std::to_string(lineNo) + ": unparsable entry";
        if (line.size() < 2 || line[1] != ' ') return fail(bad);
        size_t pos = 2;
        std::string key;
        if (!readQuoted(line, pos, key) || pos >= line.size() || line[pos] != ' ') return fail(bad);
        ++pos;
        std::variant<int, float, std::string> value;
        if (line[0] == 'i') {
            int v;
            if (!readNumber(line.substr(pos), v)) return fail(bad);
            value = v;
        } else if (line[0] == 'f') {
            float v;
            if (!readNumber(line.substr(pos), v)) return fail(bad);
            value = v;
        } else if (line[0] == 's') {
            std::string v;
            if (!readQuoted(line, pos, v) || pos != line.size()) return fail(bad);
            value = std::move(v);
        } else {
            return fail(bad);
        }
        if (!out.values.emplace(std::move(key), std::move(value)).second)
            return fail("line " + std::to_string(lineNo) + ": duplicate key");
        ++count;
    }
    if (count != entries)
        return fail("header says " + std::to_string(entries) + " entries, found " + std::to_string(count));
    out.ok = true;
    return out;
}

// ---------------------------------------------------------------- files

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

enum class ReadResult { Ok, Missing, Failed };

ReadResult readFile(const std::string& path, std::string& out, std::string& why) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        why = errnoText(errno);
        return ReadResult::Failed;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "not a regular file";
        ::close(fd);
        return ReadResult::Failed;
    }
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = errnoText(errno);
            ::close(fd);
            return ReadResult::Failed;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return ReadResult::Ok;
}

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Writes bytes to path atomically: a temporary file next to it, fsync, rename, fsync the folder.
// Either the old file or the complete new one is there at every moment.
bool writeAtomically(const std::string& path, std::string_view bytes, std::string& why) {
    std::string tmp = path + ".tmp";
    // O_NOFOLLOW: a link planted under the temporary name must not redirect the write.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        why = errnoText(errno) + " (" + tmp + ")";
        return false;
    }
    auto failWith = [&](int e) {
        why = errnoText(e);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    };
    // An existing temporary file keeps its old mode through O_TRUNC; force owner-only.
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

// Moves a damaged file to "<path>.damaged-<UTC yyyymmdd-hhmmss>[-n]", never over another file.
bool setAside(const std::string& path, std::string& aside, std::string& why) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string base = path + ".damaged-" + stamp;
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

Prefs::Prefs(const std::string& dir) {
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
    mode_ = Mode::Memory;
    dirty_ = failing_ = false;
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
    std::string bytes;
    switch (readFile(path_, bytes, why)) {
        case ReadResult::Missing:
            mode_ = Mode::File;
            return true;
        case ReadResult::Failed:
            log("prefs: cannot read " + path_ + ": " + why +
                "; preferences are kept in memory and the file is left untouched");
            return false;
        case ReadResult::Ok:
            break;
    }
    Parsed parsed = parse(bytes);
    if (parsed.ok) {
        values_ = std::move(parsed.values);
        mode_ = Mode::File;
        return true;
    }
    std::string aside;
    if (!setAside(path_, aside, why)) {
        log("prefs: " + path_ + " is damaged (" + parsed.detail + ") and cannot be set aside: " + why +
            "; preferences are kept in memory and the file is left untouched");
        return false;
    }
    log("prefs: " + path_ + " is damaged (" + parsed.detail + "); set aside as " + aside +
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
    if (it != values_.end()) {
        const Value& old = it->second;
        bool same = old.index() == v.index() &&
                    (std::holds_alternative<float>(v) ? std::bit_cast<std::uint32_t>(std::get<float>(old)) ==
                                                            std::bit_cast<std::uint32_t>(std::get<float>(v))
                                                      : old == v);
        if (same) return;
        it->second = std::move(v);
    } else {
        values_.emplace(std::string(key), std::move(v));
    }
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
    values_.erase(it);
    dirty_ = true;
}

void Prefs::deleteAll() {
    if (values_.empty()) return;
    values_.clear();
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
    if (writeAtomically(path_, serialize(values_), why)) {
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
