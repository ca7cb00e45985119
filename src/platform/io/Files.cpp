/*
 * Resolves asset paths, loads files and parses JSON into a flat tree. A path passes a check of its
 * text before the file system is asked whether it stays under the root. parseJson feeds the text
 * to the library's SAX parser, and DocBuilder turns the events into two arrays of a Doc, nodes and
 * strings. A Json is a view made of a document and a node index; asking it for the wrong type or
 * an absent key yields a neutral value instead of an error. Failures are reported as text, next to
 * an empty path or false.
 */
#include "platform/io/Files.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/assets/AssetPaths.h"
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
    // System calls end a path at the first NUL, so the name opened could differ from the name
    // checked.
    if (rel.find('\0') != std::string::npos) {
        error = "path contains a NUL character";
        return false;
    }
    // The leading slash is tested separately because on Windows a path such as /x has no drive and
    // does not count as absolute.
    if (rel.front() == '/' || fs::path(rel).is_absolute()) {
        error = "path \"" + rel + "\" is absolute; paths are relative to the assets folder";
        return false;
    }
    // Whole steps are compared, so a name like a..b passes while a/../b is refused, even though it
    // would stay inside.
    for (const auto& step : fs::path(rel))
        if (step == "..") {
            error = "path \"" + rel + "\" has a \"..\" step";
            return false;
        }
    return true;
}

// The file under a root taken as it is given. Symbolic links are followed for the part that
// exists: the result must still lie inside.
fs::path confineUnder(const fs::path& assetsRoot, std::string_view relative, std::string& error) {
    error.clear();
    const std::string rel(relative);
    if (!lexicallyRelative(rel, error)) return {};
    using Result = AssetPaths::Confined::Result;
    AssetPaths::Confined c = AssetPaths::confine(assetsRoot, fs::path(rel));
    switch (c.result) {
        case Result::Inside:
            // A member of a local object is not moved implicitly on return, hence the explicit
            // move.
            return std::move(c.path);
        case Result::RootUnreadable:
            error = "the assets folder " + assetsRoot.string() + " cannot be read";
            break;
        case Result::PathUnreadable:
            error = "path \"" + rel + "\" cannot be resolved";
            break;
        case Result::Outside:
            error = "path \"" + rel + "\" leads outside the assets folder";
            break;
    }
    return {};
}
}  // namespace

// Brings the root into canonical form first; assetFile passes its root on unchanged.
fs::path confinedAssetPath(const fs::path& assetsRoot, std::string_view relative, std::string& error) {
    return confineUnder(AssetPaths::canonicalRoot(assetsRoot), relative, error);
}

namespace io {

std::string displayName(std::string_view relative) {
    return "assets/" + std::string(relative);
}

fs::path assetFile(const fs::path& assetsRoot, std::string_view folder, std::string_view name,
                   std::string& error) {
    error.clear();
    // The name is checked alone because the folder prefix would hide faults: an empty name would
    // become folder/.json, and /x would no longer start with a slash.
    if (!lexicallyRelative(std::string(name), error)) return {};
    return confineUnder(assetsRoot, std::string(folder) + "/" + std::string(name) + ".json", error);
}

// Replaces text with the file's bytes; error is written only on failure. An empty file succeeds
// with empty text.
bool readFile(const fs::path& file, std::string& text, std::string& error) {
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        error = "no such file";
        return false;
    }
    // On Linux a folder can be opened as a stream, so it is told apart before the open.
    if (fs::is_directory(file, ec)) {
        error = "is a folder, not a file";
        return false;
    }
    // Opening at the end lets tellg give the size, and binary mode keeps that size equal to the
    // bytes read, with no newline translation.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "cannot be read";
        return false;
    }
    const std::streamoff size = in.tellg();
    if (size < 0) {
        error = "cannot be read";
        return false;
    }
    text.resize(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(text.data(), size)) {
        error = "cannot be read";
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- Json

Json::Type Json::type() const {
    return doc_ ? doc_->nodes_[index_].type : Type::Missing;
}
bool Json::boolean() const {
    return isBool() && doc_->nodes_[index_].b;
}

double Json::number() const {
    // The conditional makes a temporary Node, which the reference keeps alive to the end of the
    // method.
    const auto& n = doc_ ? doc_->nodes_[index_] : Doc::Node();
    switch (type()) {
        case Type::Int:
            return static_cast<double>(n.i);
        case Type::Uint:
            return static_cast<double>(n.u);
        case Type::Float:
            return n.d;
        default:
            return 0.0;
    }
}

// The library reports non-negative integers as unsigned, so 5 arrives as Uint and -5 as Int. A
// Uint beyond the signed range is held at INT64_MAX, which hugeInteger tells apart from a real
// maximum. Floats are not converted and give 0.
std::int64_t Json::integer() const {
    if (type() == Type::Int) return doc_->nodes_[index_].i;
    if (type() == Type::Uint)
        return hugeInteger() ? INT64_MAX : static_cast<std::int64_t>(doc_->nodes_[index_].u);
    return 0;
}

bool Json::hugeInteger() const {
    return type() == Type::Uint && doc_->nodes_[index_].u > static_cast<std::uint64_t>(INT64_MAX);
}

// Returns a reference, so a value of another type needs the static empty string to refer to.
const std::string& Json::str() const {
    static const std::string none;
    return isString() ? doc_->strings_[doc_->nodes_[index_].first] : none;
}

size_t Json::size() const {
    return isArray() || isObject() ? doc_->nodes_[index_].count : 0;
}

// Children lie side by side from first, so an index is a plain offset. It works on objects as
// well, giving the values in source order.
Json Json::operator[](size_t i) const {
    if (i >= size()) return {};
    return Json(doc_, doc_->nodes_[index_].first + static_cast<std::uint32_t>(i));
}

const std::string& Json::keyAt(size_t i) const {
    static const std::string none;
    if (!isObject() || i >= size()) return none;
    return doc_->strings_[doc_->nodes_[doc_->nodes_[index_].first + i].key];
}

// Searches linearly and returns the first match, so of duplicate keys the earlier value wins.
Json Json::get(std::string_view key) const {
    if (!isObject()) return {};
    const auto& n = doc_->nodes_[index_];
    for (std::uint32_t c = n.first; c < n.first + n.count; ++c)
        if (doc_->strings_[doc_->nodes_[c].key] == key) return Json(doc_, c);
    return {};
}

// Gives a short form for messages, not JSON to parse again: containers are not expanded and
// control characters in strings become question marks.
std::string Json::text() const {
    switch (type()) {
        case Type::Missing:
            return "";
        case Type::Null:
            return "null";
        case Type::Bool:
            return boolean() ? "true" : "false";
        case Type::Int:
            return std::to_string(doc_->nodes_[index_].i);
        case Type::Uint:
            return std::to_string(doc_->nodes_[index_].u);
        case Type::Float:
            // Floats keep their source spelling in the string array, so 1.50 prints as 1.50.
            return doc_->strings_[doc_->nodes_[index_].first];
        case Type::String: {
            std::string out = "\"";
            for (char c : str()) {
                if (c == '"' || c == '\\') out += '\\';
                if (static_cast<unsigned char>(c) < 0x20)
                    out += '?';
                else
                    out += c;
            }
            return out + "\"";
        }
        case Type::Array:
            return "[...]";
        case Type::Object:
            return "{...}";
    }
    return "";
}

std::string kindOf(const Json& v) {
    switch (v.type()) {
        case Json::Type::Missing:
            return "nothing";
        case Json::Type::Null:
            return "null";
        case Json::Type::Bool:
            return "a boolean";
        case Json::Type::Int:
        case Json::Type::Uint:
        case Json::Type::Float:
            return "a number";
        case Json::Type::String:
            return "a string";
        case Json::Type::Array:
            return "an array";
        case Json::Type::Object:
            return "an object";
    }
    return "a value";
}

namespace {
// Line and column (both from 1) of a byte offset, counted as the JSON library counts them.
void lineColumn(const std::string& text, size_t byte, size_t& line, size_t& column) {
    // The library reports the count of bytes read, the failing one included.
    size_t at = byte == 0 ? 0 : std::min(byte - 1, text.size());
    line = 1 + static_cast<size_t>(
                   std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    // The search starts before the failing byte, so a newline that is itself the error still
    // belongs to the line it ends.
    size_t lastNl = at == 0 ? std::string::npos : text.rfind('\n', at - 1);
    column = lastNl == std::string::npos ? at + 1 : at - lastNl;
}

// The library's message without its own prefix and position.
std::string parseMessage(const std::string& what) {
    // Position text is cut first, as parseJson writes its own; messages without one lose only the
    // bracketed tag.
    auto col = what.find(", column ");
    if (col != std::string::npos) {
        auto colon = what.find(": ", col);
        if (colon != std::string::npos) return what.substr(colon + 2);
    }
    auto tag = what.find("] ");
    return tag == std::string::npos ? what : what.substr(tag + 2);
}
}  // namespace

// Fills a Doc from the library's SAX events. A container's children are gathered on a stack
// while it is open and moved, side by side, to the node array when it closes.
class DocBuilder {
  public:
    using json = nlohmann::json;
    explicit DocBuilder(Doc& d) : d_(d) {
        d_.nodes_.clear();
        d_.strings_.clear();
    }
    std::vector<std::string> dups;

    bool null() { return put(Doc::Node()); }
    bool boolean(bool v) {
        Doc::Node n;
        n.type = Json::Type::Bool;
        n.b = v;
        return put(n);
    }
    bool number_integer(json::number_integer_t v) {
        Doc::Node n;
        n.type = Json::Type::Int;
        n.i = v;
        return put(n);
    }
    bool number_unsigned(json::number_unsigned_t v) {
        Doc::Node n;
        n.type = Json::Type::Uint;
        n.u = v;
        return put(n);
    }
    bool number_float(json::number_float_t v, const json::string_t& s) {
        Doc::Node n;
        n.type = Json::Type::Float;
        n.d = v;
        n.first = intern(s);
        return put(n);
    }
    bool string(json::string_t& v) {
        Doc::Node n;
        n.type = Json::Type::String;
        n.first = intern(std::move(v));
        return put(n);
    }
    bool binary(json::binary_t&) { return put(Doc::Node()); }
    bool start_object(std::size_t) { return open(Json::Type::Object); }
    // Closed containers have shrunk to one pending node, so the scan sees just the direct members.
    // A key used three times is listed twice. The scan is linear, so a wide object costs quadratic
    // time.
    bool key(json::string_t& k) {
        // Keys of the open object are the keys of the pending nodes since it opened.
        for (size_t i = frames_.back(); i < pending_.size(); ++i)
            if (d_.strings_[pending_[i].key] == k) {
                dups.push_back(k);
                break;
            }
        key_ = intern(std::move(k));
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(Json::Type::Array); }
    bool end_array() { return close(); }
    // Throwing leaves the parser at once. The parse error is rethrown as its own type because
    // parseJson needs its byte offset; others, such as a number out of range, keep only their
    // message.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        if (auto* pe = dynamic_cast<const json::parse_error*>(&e)) throw *pe;
        throw std::runtime_error(e.what());
    }
    // The root has no parent to move it out of the pending stack, so it is appended last and its
    // index recorded.
    void finish() {
        if (pending_.empty()) return;
        d_.root_ = static_cast<std::uint32_t>(d_.nodes_.size());
        d_.nodes_.push_back(pending_.front());
    }

  private:
    std::uint32_t intern(std::string s) {
        d_.strings_.push_back(std::move(s));
        return static_cast<std::uint32_t>(d_.strings_.size() - 1);
    }
    bool put(Doc::Node n) {
        // Array elements and the root get whatever key was last seen, so a node's key means
        // something only under an object.
        n.key = key_;
        pending_.push_back(n);
        return true;
    }
    bool open(Json::Type t) {
        Doc::Node n;
        n.type = t;
        put(n);
        // Recorded after the container's own node is pushed, so that node sits just before its
        // first child, where close looks for it.
        frames_.push_back(pending_.size());
        return true;
    }
    // For [1,[2,3]] the inner array closes first: nodes become 2, 3 and its first is 0. Then the
    // outer one appends 1 and the inner array's node, with first 2 and count 2; finish puts the
    // root at index 4.
    bool close() {
        const size_t from = frames_.back();
        frames_.pop_back();
        // The reference stays valid because the insert grows nodes_, not pending_, and the resize
        // only drops what follows it.
        Doc::Node& container = pending_[from - 1];
        container.first = static_cast<std::uint32_t>(d_.nodes_.size());
        container.count = static_cast<std::uint32_t>(pending_.size() - from);
        d_.nodes_.insert(d_.nodes_.end(), pending_.begin() + static_cast<std::ptrdiff_t>(from),
                         pending_.end());
        pending_.resize(from);
        return true;
    }

    Doc& d_;
    std::vector<Doc::Node> pending_;
    std::vector<size_t> frames_;
    std::uint32_t key_ = 0;
};

// Appends to errors without clearing it. Syntax errors reset out, so no half-built tree remains;
// duplicate keys also return false but leave the whole document in out.
bool parseJson(const std::string& text, const std::string& display, Doc& out,
               std::vector<std::string>& errors) {
    DocBuilder sax(out);
    try {
        nlohmann::json::sax_parse(text.data(), text.data() + text.size(), &sax);
        sax.finish();
    } catch (const nlohmann::json::parse_error& e) {
        size_t line = 0, column = 0;
        lineColumn(text, e.byte, line, column);
        errors.push_back(display + ": line " + std::to_string(line) + ", column " + std::to_string(column) +
                         ": " + parseMessage(e.what()));
        out = Doc();
        return false;
    } catch (const std::exception& e) {
        errors.push_back(display + ": " + e.what());
        out = Doc();
        return false;
    }
    for (auto& k : sax.dups) errors.push_back(display + ": duplicate key \"" + k + "\"");
    return sax.dups.empty();
}

}  // namespace io
}  // namespace tl
