/*
 * Writes a sorted map of typed values as checksummed text and reads it back. serialize() builds
 * the entry lines first, because the header in front of them carries their count and CRC-32.
 * parse() takes the header, then the checksum of everything after the first newline, then the
 * lines, and compares the count last. The quoting rules live in appendQuoted, readQuoted and
 * quotedSize, which must change together, or files stop reading back and entrySize() no longer
 * matches what is written.
 */
#include "platform/prefs/detail/PrefsFormat.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>

namespace tl::prefsformat {
namespace {

constexpr std::string_view kMagic = "teddylane-prefs ";
constexpr unsigned kVersion = 1;

// ---------------------------------------------------------------- CRC-32 (IEEE 802.3, reflected)

constexpr std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        // Bits leave at the low end, so the polynomial is in its reflected form; eight steps give
        // the remainder of one byte.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}
constexpr auto kCrcTable = makeCrcTable();

std::uint32_t crc32(std::string_view bytes) {
    // Starting from all ones and inverting at the end makes the checksum of an empty body 0,
    // written as 00000000.
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = kCrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// ---------------------------------------------------------------- text form

constexpr char kHex[] = "0123456789abcdef";

void appendQuoted(std::string& out, std::string_view s) {
    out += '"';
    for (char ch : s) {
        // As a signed char, a byte from 0x80 up would be negative, pass the c < 0x20 test and
        // index kHex out of bounds. Unsigned, the bytes of UTF-8 text are copied unchanged.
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
                // Byte 0x1F becomes \x1f. Since no raw newline is ever written inside quotes,
                // parse() can split the body at '\n' before looking at quotes.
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
    // Text is appended to out, which is not cleared first. After a failure pos and out are left
    // partway, so the caller has to drop both.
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
                // pos is at the first digit after the x, and both digits must lie inside the line:
                // \x1f gives 1 * 16 + 15 = 31.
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
    // from_chars ignores the locale and skips no leading space. "12x" stops at the x, so p != end
    // refuses it; a value too large for T comes back as an error in ec.
    auto [p, ec] = std::from_chars(token.data(), end, out);
    return ec == std::errc() && p == end;
}

// Appends the number in a form readNumber() turns back into the same value, or nothing if the
// conversion fails.
template <class T>
void appendNumber(std::string& out, T v) {
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);  // floats: shortest exact form
    out.append(buf, ec == std::errc() ? p : buf);
}

// The leading letter keeps the type: int 1 and float 1.0f are both written as 1 and differ only by
// i or f.
void appendEntry(std::string& out, std::string_view key, const Value& value) {
    if (auto* i = std::get_if<int>(&value)) {
        out += "i ";
        appendQuoted(out, key);
        out += ' ';
        appendNumber(out, *i);
    } else if (auto* f = std::get_if<float>(&value)) {
        out += "f ";
        appendQuoted(out, key);
        out += ' ';
        appendNumber(out, *f);
    } else {
        out += "s ";
        appendQuoted(out, key);
        out += ' ';
        appendQuoted(out, std::get<std::string>(value));
    }
    out += '\n';
}

std::string header(size_t entries, std::uint32_t crc) {
    char hex[16];
    // Padding to eight digits keeps the header's length independent of the checksum, which
    // headerSize() relies on, and readField() insists on exactly eight.
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(crc));
    return std::string(kMagic) + std::to_string(kVersion) + " entries=" + std::to_string(entries) +
           " crc32=" + hex + "\n";
}

// Bytes of a quoted text without building it.
size_t quotedSize(std::string_view s) {
    // Starts at 2 for the quotes. For a, a quote, b and a newline the sum is 2 + 1 + 2 + 1 + 2 =
    // 8.
    size_t n = 2;
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        if (c == '\\' || c == '"' || c == '\n' || c == '\r' || c == '\t')
            n += 2;
        else if (c < 0x20 || c == 0x7F)
            n += 4;
        else
            n += 1;
    }
    return n;
}

}  // namespace

std::string serialize(const Values& values) {
    std::string body;
    for (auto& [key, value] : values) appendEntry(body, key, value);
    return header(values.size(), crc32(body)) + body;
}

// Key hp with int 100 gives 2 + 4 + 1 + 1 + 3 = 11 bytes. Any change to appendEntry() has to be
// repeated here.
size_t entrySize(std::string_view key, const Value& value) {
    size_t n = 2 + quotedSize(key) + 1 + 1;  // type letter and space, key, space, newline
    if (auto* i = std::get_if<int>(&value)) {
        char buf[16];
        n += static_cast<size_t>(std::to_chars(buf, buf + sizeof buf, *i).ptr - buf);
    } else if (auto* f = std::get_if<float>(&value)) {
        char buf[64];
        n += static_cast<size_t>(std::to_chars(buf, buf + sizeof buf, *f).ptr - buf);
    } else {
        n += quotedSize(std::get<std::string>(value));
    }
    return n;
}

// The checksum passed is a dummy; only the digits of the count change the length, so going from 9
// to 10 entries adds one byte.
size_t headerSize(size_t entries) {
    return header(entries, 0).size();
}

namespace {

// values stays empty, so a damaged file never hands back the entries read before the error.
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
    // A digits of 0 accepts any length. Too many decimal digits for 64 bits are caught by ec
    // below.
    if (n == 0 || (digits && n != digits)) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + n, out, base);
    if (ec != std::errc()) return false;
    s.remove_prefix(n);
    return true;
}

}  // namespace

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
    // Checked before the remaining fields, so a file of another version is reported as such even
    // if the rest of its header differs.
    if (version != kVersion) return fail("unsupported version " + std::string(vtext));
    // Without a newline eol + 1 would wrap to 0 and the header would be taken as the body.
    if (eol == std::string_view::npos) return fail("bad header");
    head.remove_prefix(vtext.size());
    std::uint64_t entries = 0, crc = 0;
    if (!readField(head, " entries=", 10, entries) || !readField(head, " crc32=", 16, crc, 8) ||
        !head.empty())
        return fail("bad header");

    std::string_view body = bytes.substr(eol + 1);
    if (crc32(body) != crc) return fail("checksum mismatch");
    // Guarantees that each find('\n') in the loop succeeds; otherwise nl + 1 would wrap to 0 and
    // the body would not shrink.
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
        // emplace() keeps the first value and reports a repeated key through second.
        if (!out.values.emplace(std::move(key), std::move(value)).second)
            return fail("line " + std::to_string(lineNo) + ": duplicate key");
        ++count;
    }
    // The checksum covers only the body, so this is what ties the header's count to the entries.
    if (count != entries)
        return fail("header says " + std::to_string(entries) + " entries, found " + std::to_string(count));
    out.ok = true;
    return out;
}

}  // namespace tl::prefsformat
