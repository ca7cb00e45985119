#pragma once
// Internal to the asset readers (not a public header): reading a JSON table of entries by id with
// one error line per fault, each naming the file, the entry and the field.
//   parseTable   the file's JSON: an object of entries by id; syntax errors and ids given twice
//   Entry        checked access to one entry's fields (numbers in range, texts, colours, lists)
#include <glm/vec4.hpp>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tl::tablereader {

using Json = nlohmann::json;

/// Parses `text` into `out`, which must be a JSON object of entries by id. Ids given twice, and
/// entries with a field given twice, are reported and go to `bad`. `what` names an entry in
/// messages ("sprite"). False (with one error line) when the text is no JSON object, or holds a
/// value the JSON library cannot represent (a number beyond a double), named by entry and field.
bool parseTable(std::string_view text, std::string_view fileName, std::string_view what, Json& out,
                std::set<std::string>& bad, std::vector<std::string>& errors);

/// Short text for a number in a message ("0.5", "8192").
std::string num(double v);

/// One entry (or a nested object of it) being read. Errors go to a shared list; the entry is bad
/// once any error was reported on it or on a nested part.
class Entry {
  public:
    /// `prefix` starts every message, e.g. `sprites.json: sprite "girl": `.
    Entry(const Json& obj, std::string prefix, std::vector<std::string>& errors);

    /// A nested object at `field` (checked to be an object by the caller); field names inside are
    /// written "field.inner".
    Entry nested(const Json& obj, std::string fieldPath) const;

    /// Adds "<prefix><field>: <message>".
    void error(std::string_view field, std::string_view message) const;
    /// Adds "<prefix><message>" (a fault of the entry as a whole).
    void entryError(std::string_view message) const;
    /// True while no error was reported on this entry.
    bool ok() const { return !*failed_; }

    /// The JSON object itself.
    const Json& json() const { return obj_; }
    /// The value of a field, or null when absent.
    const Json* get(std::string_view field) const;
    /// True when the field is present.
    bool has(std::string_view field) const { return get(field) != nullptr; }
    /// Reports every field not in `allowed` as unknown for `what` (e.g. `kind "emoji"`).
    void allowOnly(std::initializer_list<std::string_view> allowed, std::string_view what) const;
    /// Reports the field when it is absent.
    bool require(std::string_view field) const;

    /// Number in [lo, hi]: absent gives `fallback`; a wrong value is reported and gives `fallback`.
    float number(std::string_view field, double lo, double hi, float fallback) const;
    /// Number in [lo, hi], or nothing when absent or wrong (a wrong value is reported).
    std::optional<float> optNumber(std::string_view field, double lo, double hi) const;
    /// Whole number in [lo, hi], or nothing when absent or wrong.
    std::optional<long long> optInt(std::string_view field, long long lo, long long hi) const;
    /// Boolean: absent gives `fallback`.
    bool boolean(std::string_view field, bool fallback) const;
    /// Text: absent gives nothing; a non-text or (when !allowEmpty) empty text is reported.
    std::optional<std::string> text(std::string_view field, bool allowEmpty = false) const;
    /// Colour "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] (0..1), or nothing when absent or wrong.
    std::optional<glm::vec4> color(std::string_view field) const;
    /// Reads a colour from a value; false with the reason when it is none.
    static bool parseColor(const Json& v, glm::vec4& out);
    /// The field path as written in messages ("voices[1].notes").
    std::string path(std::string_view field) const;

  private:
    Entry(const Json& obj, std::string prefix, std::string fieldPrefix, std::vector<std::string>& errors,
          std::shared_ptr<bool> failed);

    const Json& obj_;
    std::string prefix_;
    std::string fieldPrefix_;
    std::vector<std::string>* errors_;
    std::shared_ptr<bool> failed_;
};

}  // namespace tl::tablereader
