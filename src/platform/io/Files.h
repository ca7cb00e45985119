#pragma once
// Internal to the io module: files and JSON documents.
//   assetFile / displayName    where a scene, prefab or resource file is and how errors name it
//   readFile                   a whole file into a string
//   Doc / Json                 a parsed JSON document: nodes in one array, read through Json handles
//   parseJson                  text to a Doc, with the module's error lines
// The document keeps object members in file order (so errors come in file order) and is cheap to
// build and free: the library's SAX parser fills flat arrays instead of a tree of maps.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tl::io {

/// "assets/<relative>": how files are named in error lines.
std::string displayName(std::string_view relative);

/// The file FOLDER/NAME.json inside the assets folder for a scene, prefab or resource name. Empty,
/// with a reason, when the name is empty, absolute or has a ".." step, or when the file would lie
/// outside the assets folder (symbolic links followed). The root is taken as it is given: a
/// caller that asks for many files makes it canonical once (AssetPaths::canonicalRoot).
std::filesystem::path assetFile(const std::filesystem::path& assetsRoot, std::string_view folder,
                                std::string_view name, std::string& error);

/// Reads a whole file. False with a reason ("no such file", "cannot be read") otherwise.
bool readFile(const std::filesystem::path& file, std::string& text, std::string& error);

class Doc;

/// A value of a Doc (or "missing", from a failed look-up). Cheap to copy; valid while its Doc lives.
class Json {
  public:
    enum class Type : std::uint8_t { Missing, Null, Bool, Int, Uint, Float, String, Array, Object };
    Json() = default;

    explicit operator bool() const { return type() != Type::Missing; }
    Type type() const;
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isNumber() const { return type() >= Type::Int && type() <= Type::Float; }
    /// A number written without fraction or exponent.
    bool isInteger() const { return type() == Type::Int || type() == Type::Uint; }
    bool isFloat() const { return type() == Type::Float; }
    bool isString() const { return type() == Type::String; }
    bool isArray() const { return type() == Type::Array; }
    bool isObject() const { return type() == Type::Object; }

    bool boolean() const;
    /// Any number as a double.
    double number() const;
    /// An integer, clamped to the int64 range (isInteger() only).
    std::int64_t integer() const;
    /// True for an integer that does not fit int64 (a large unsigned one).
    bool hugeInteger() const;
    const std::string& str() const;
    /// Elements of an array, members of an object.
    size_t size() const;
    /// Element i of an array.
    Json operator[](size_t i) const;
    /// Key of member i of an object.
    const std::string& keyAt(size_t i) const;
    /// Member by key (the first with that key), or a missing value.
    Json get(std::string_view key) const;
    /// The value as written: a number's text, a string in quotes.
    std::string text() const;

    /// Members of an object in file order: for (auto [key, value] : j.members()).
    class Members;
    Members members() const;

  private:
    friend class Doc;
    Json(const Doc* d, std::uint32_t i) : doc_(d), index_(i) {}
    const Doc* doc_ = nullptr;
    std::uint32_t index_ = 0;
};

class Json::Members {
  public:
    struct It {
        const Json* j;
        size_t i;
        std::pair<const std::string&, Json> operator*() const { return {j->keyAt(i), (*j)[i]}; }
        It& operator++() {
            ++i;
            return *this;
        }
        bool operator!=(const It& o) const { return i != o.i; }
    };
    explicit Members(Json j) : j_(j) {}
    It begin() const { return {&j_, 0}; }
    It end() const { return {&j_, j_.isObject() ? j_.size() : 0}; }

  private:
    Json j_;  // a copy: the handle a range-for is given may be a temporary
};
inline Json::Members Json::members() const {
    return Members(*this);
}

/// A parsed JSON document.
class Doc {
  public:
    /// The top-level value (missing before a successful parse).
    Json root() const { return nodes_.empty() ? Json() : Json(this, root_); }

  private:
    friend class Json;
    friend class DocBuilder;
    struct Node {
        Json::Type type = Json::Type::Null;
        std::uint32_t key = 0;    // strings_ index of the member's key (object members)
        std::uint32_t first = 0;  // arrays, objects: first child in nodes_; strings, floats: strings_ index
        std::uint32_t count = 0;  // arrays, objects: children
        union {
            bool b;
            std::int64_t i;
            std::uint64_t u;
            double d;
        };
        Node() : i(0) {}
    };
    std::vector<Node> nodes_;
    std::vector<std::string> strings_;
    std::uint32_t root_ = 0;
};

/// Parses JSON text into `out`. False after appending "DISPLAY: line L, column C: MESSAGE" for
/// malformed text; a key twice in one object is an error too ("DISPLAY: duplicate key \"k\"").
bool parseJson(const std::string& text, const std::string& display, Doc& out,
               std::vector<std::string>& errors);

/// "a string", "a number", "an array"...: the kind of a value, for messages.
std::string kindOf(const Json& v);

}  // namespace tl::io
