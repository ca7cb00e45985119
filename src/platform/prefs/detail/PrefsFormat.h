#pragma once
// Internal to the preference store (not a public header): the text form of its file.
//   Value, Values     what the store holds: an int, a float or a text by key, sorted by key
//   serialize         the whole file: header line (count, CRC-32) and one line per entry
//   parse             the whole file back, or what is wrong with it
//   entrySize         bytes of one entry's line, headerSize bytes of the header line, so the store
//                     can keep the size of its file up to date without writing it out
// The form itself is described in platform/prefs/Prefs.h.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace tl::prefsformat {

/// One stored value.
using Value = std::variant<int, float, std::string>;
/// Every stored value by key (sorted, so the file is sorted by key).
using Values = std::map<std::string, Value, std::less<>>;

/// The file's bytes for `values`.
std::string serialize(const Values& values);

/// The result of reading a file: ok with its values, or the reason it is damaged.
struct Parsed {
    bool ok = false;
    std::string detail;  // what is wrong, when !ok ("checksum mismatch", "line 3: unparsable entry")
    Values values;
};
/// Reads a whole file. Anything but the exact documented form is damage.
Parsed parse(std::string_view bytes);

/// Bytes of the line serialize() writes for one entry, newline included.
size_t entrySize(std::string_view key, const Value& value);
/// Bytes of the header line for `entries` entries, newline included.
size_t headerSize(size_t entries);

}  // namespace tl::prefsformat
