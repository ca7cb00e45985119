#include "platform/io/Files.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/io/SceneReader.h"

namespace tl {

namespace fs = std::filesystem;

namespace {
// The checks that need no file system: empty, NUL, absolute, "..".
bool lexicallyRelative(const std::string& rel, std::string& error) {
    if (rel.empty()) {
        error = "empty path";
        return false;
    }
    if (rel.find('\0') != std::string::npos) {
        error = "path contains a NUL character";
        return false;
    }
    if (rel.front() == '/' || fs::path(rel).is_absolute()) {
        error = "path \"" + rel + "\" is absolute; paths are relative to the assets folder";
        return false;
    }
    for (const auto& step : fs::path(rel))
        if (step == "..") {
            error = "path \"" + rel + "\" has a \"..\" step";
            return false;
        }
    return true;
}
}  // namespace

fs::path confinedAssetPath(const fs::path& assetsRoot, std::string_view relative, std::string& error) {
    error.clear();
    const std::string rel(relative);
    if (!lexicallyRelative(rel, error)) return {};
    // Symbolic links are followed for the part that exists: the result must still lie inside.
    std::error_code ec;
    fs::path root = fs::weakly_canonical(assetsRoot, ec);
    if (ec) {
        error = "the assets folder " + assetsRoot.string() + " cannot be read";
        return {};
    }
    fs::path full = fs::weakly_canonical(root / rel, ec);
    if (ec) {
        error = "path \"" + rel + "\" cannot be resolved";
        return {};
    }
    auto [r, f] = std::mismatch(root.begin(), root.end(), full.begin(), full.end());
    // weakly_canonical may leave an empty last element for a trailing separator.
    if (r != root.end() && !(std::next(r) == root.end() && r->empty())) {
        error = "path \"" + rel + "\" leads outside the assets folder";
        return {};
    }
    return full;
}

namespace io {

std::string displayName(std::string_view relative) { return "assets/" + std::string(relative); }

fs::path assetFile(const fs::path& assetsRoot, std::string_view folder, std::string_view name, std::string& error) {
    error.clear();
    if (!lexicallyRelative(std::string(name), error)) return {};
    return confinedAssetPath(assetsRoot, std::string(folder) + "/" + std::string(name) + ".json", error);
}

bool readFile(const fs::path& file, std::string& text, std::string& error) {
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        error = "no such file";
        return false;
    }
    if (fs::is_directory(file, ec)) {
        error = "is a folder, not a file";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) {
        error = "cannot be read";
        return false;
    }
    text = std::move(s).str();
    return true;
}

std::string kindOf(const json& v) {
    switch (v.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float:
            return "a number";
        case json::value_t::string:
            return "a string";
        case json::value_t::array:
            return "an array";
        case json::value_t::object:
            return "an object";
        default:
            return "an unreadable value";
    }
}

namespace {
// Line and column (both from 1) of a byte offset, counted as the JSON library counts them.
void lineColumn(const std::string& text, size_t byte, size_t& line, size_t& column) {
    // The library reports the count of bytes read, the failing one included.
    size_t at = byte == 0 ? 0 : std::min(byte - 1, text.size());
    line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    size_t lastNl = at == 0 ? std::string::npos : text.rfind('\n', at - 1);
    column = lastNl == std::string::npos ? at + 1 : at - lastNl;
}

// The library's message without its own prefix and position.
std::string parseMessage(const std::string& what) {
    auto col = what.find(", column ");
    if (col != std::string::npos) {
        auto colon = what.find(": ", col);
        if (colon != std::string::npos) return what.substr(colon + 2);
    }
    auto tag = what.find("] ");
    return tag == std::string::npos ? what : what.substr(tag + 2);
}
}  // namespace

bool parseJson(const std::string& text, const std::string& display, json& out, std::vector<std::string>& errors) {
    // Keys seen in each open object, to report duplicates (the library would keep the last one).
    std::vector<std::vector<std::string>> open;
    std::vector<std::string> dups;
    auto watch = [&](int, json::parse_event_t ev, json& parsed) {
        switch (ev) {
            case json::parse_event_t::object_start:
                open.emplace_back();
                break;
            case json::parse_event_t::object_end:
                if (!open.empty()) open.pop_back();
                break;
            case json::parse_event_t::key: {
                if (open.empty()) break;
                const auto& k = parsed.get_ref<const std::string&>();
                auto& keys = open.back();
                if (std::find(keys.begin(), keys.end(), k) != keys.end()) dups.push_back(k);
                else keys.push_back(k);
                break;
            }
            default:
                break;
        }
        return true;
    };
    try {
        out = json::parse(text, watch);
    } catch (const json::parse_error& e) {
        size_t line = 0, column = 0;
        lineColumn(text, e.byte, line, column);
        errors.push_back(display + ": line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                         parseMessage(e.what()));
        return false;
    }
    for (auto& k : dups) errors.push_back(display + ": duplicate key \"" + k + "\"");
    return dups.empty();
}

}  // namespace io
}  // namespace tl
