#include "platform/assets/detail/TableReader.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>

namespace tl::tablereader {

std::string num(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

namespace {

// Builds the document from the parser's events, as the library's own builder does, and finds a
// key given twice as it is read: the library keeps the last of two equal keys without a word,
// and a table entry or field given twice is almost always a copy-and-paste slip. (The library's
// filtering parser could see the keys too, but it searches the enclosing object after every
// object it closes, which makes a table of n entries cost n squared.)
class TableSax {
  public:
    TableSax(Json& out, std::string_view fileName, std::string_view what, std::set<std::string>& bad)
        : out_(out), fileName_(fileName), what_(what), bad_(bad) {}

    bool null() { return add(nullptr); }
    bool boolean(bool v) { return add(v); }
    bool number_integer(Json::number_integer_t v) { return add(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return add(v); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return add(v); }
    bool string(Json::string_t& v) { return add(std::move(v)); }
    bool binary(Json::binary_t& v) { return add(Json::binary(std::move(v))); }
    bool start_object(std::size_t) {
        open_.push_back(place(Json(Json::value_t::object)));
        return true;
    }
    bool start_array(std::size_t) {
        open_.push_back(place(Json(Json::value_t::array)));
        return true;
    }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(Json::string_t& k) {
        // Depth as the containers open around the key: 1 for an entry's id, 2 for its fields.
        const size_t depth = open_.size();
        if (depth == 1) {
            currentId = k;
            currentField.clear();
        } else if (depth == 2) {
            currentField = k;
        }
        auto& object = open_.back()->get_ref<Json::object_t&>();
        // try_emplace leaves the key as it is when it is there already.
        auto [at, added] = object.try_emplace(std::move(k));
        if (!added) {
            std::string prefix = std::string(fileName_) + ": " + std::string(what_) + " \"";
            if (depth == 1)
                found.push_back(prefix + k + "\": defined twice");
            else
                found.push_back(prefix + currentId + "\": " + k + ": given twice");
            bad_.insert(currentId);
            at->second = Json();  // the later value replaces the earlier one
        }
        slot_ = &at->second;
        return true;
    }
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& e) {
        throw e;
    }

    std::string currentId, currentField;  // where the parser is, for messages
    std::vector<std::string> found;

  private:
    // Puts a value where the parser is (the document itself, the next element of the open array
    // or the slot of the key just read) and gives its address.
    Json* place(Json&& v) {
        if (open_.empty()) {
            out_ = std::move(v);
            return &out_;
        }
        Json& top = *open_.back();
        if (top.is_array()) {
            auto& array = top.get_ref<Json::array_t&>();
            array.push_back(std::move(v));
            return &array.back();
        }
        *slot_ = std::move(v);
        return slot_;
    }
    template <class V>
    bool add(V&& v) {
        place(Json(std::forward<V>(v)));
        return true;
    }
    bool close() {
        if (!open_.empty()) open_.pop_back();
        return true;
    }

    Json& out_;
    std::string_view fileName_, what_;
    std::set<std::string>& bad_;
    std::vector<Json*> open_;  // the objects and arrays open around the parser, outermost first
    Json* slot_ = nullptr;     // the value of the key read last
};

}  // namespace

bool parseTable(std::string_view text, std::string_view fileName, std::string_view what, Json& out,
                std::set<std::string>& bad, std::vector<std::string>& errors) {
    TableSax sax(out, fileName, what, bad);
    const std::string& currentId = sax.currentId;
    const std::string& currentField = sax.currentField;
    try {
        Json::sax_parse(text.begin(), text.end(), &sax);
    } catch (const Json::parse_error& e) {
        out = Json();  // nothing half-read is left for a caller to take
        errors.push_back(std::string(fileName) + ": not valid JSON: " + e.what());
        return false;
    } catch (const Json::exception& e) {
        out = Json();
        // Well-formed text the library still cannot hold, such as a number beyond the range of a
        // double ("1e309"): named by the entry (and field) the parser was in.
        std::string where = std::string(fileName) + ": ";
        if (!currentId.empty()) {
            where += std::string(what) + " \"" + currentId + "\": ";
            if (!currentField.empty()) where += currentField + ": ";
        }
        std::string message = e.what();
        if (auto close = message.find("] ");
            message.rfind("[json.exception.", 0) == 0 && close != std::string::npos)
            message.erase(0, close + 2);
        errors.push_back(where + message);
        return false;
    }
    if (!out.is_object()) {
        errors.push_back(std::string(fileName) + ": must be a JSON object of entries by id");
        return false;
    }
    errors.insert(errors.end(), sax.found.begin(), sax.found.end());
    return true;
}

Entry::Entry(const Json& obj, std::string prefix, std::vector<std::string>& errors)
    : Entry(obj, std::move(prefix), "", errors, std::make_shared<bool>(false)) {}

Entry::Entry(const Json& obj, std::string prefix, std::string fieldPrefix, std::vector<std::string>& errors,
             std::shared_ptr<bool> failed)
    : obj_(obj),
      prefix_(std::move(prefix)),
      fieldPrefix_(std::move(fieldPrefix)),
      errors_(&errors),
      failed_(std::move(failed)) {}

Entry Entry::nested(const Json& obj, std::string fieldPath) const {
    return Entry(obj, prefix_, path(fieldPath) + ".", *errors_, failed_);
}

std::string Entry::path(std::string_view field) const {
    return fieldPrefix_ + std::string(field);
}

void Entry::error(std::string_view field, std::string_view message) const {
    errors_->push_back(prefix_ + path(field) + ": " + std::string(message));
    *failed_ = true;
}

void Entry::entryError(std::string_view message) const {
    errors_->push_back(prefix_ + std::string(message));
    *failed_ = true;
}

const Json* Entry::get(std::string_view field) const {
    if (!obj_.is_object()) return nullptr;
    auto it = obj_.find(field);
    return it == obj_.end() ? nullptr : &*it;
}

void Entry::allowOnly(std::initializer_list<std::string_view> allowed, std::string_view what) const {
    if (!obj_.is_object()) return;
    for (auto it = obj_.begin(); it != obj_.end(); ++it) {
        bool known = false;
        for (auto a : allowed) known = known || it.key() == a;
        if (!known) error(it.key(), "unknown field for " + std::string(what));
    }
}

bool Entry::require(std::string_view field) const {
    if (has(field)) return true;
    error(field, "missing");
    return false;
}

std::optional<float> Entry::optNumber(std::string_view field, double lo, double hi) const {
    const Json* v = get(field);
    if (!v) return std::nullopt;
    if (v->is_number()) {
        double d = v->get<double>();
        if (std::isfinite(d) && d >= lo && d <= hi) return static_cast<float>(d);
    }
    error(field, "must be a number from " + num(lo) + " to " + num(hi));
    return std::nullopt;
}

float Entry::number(std::string_view field, double lo, double hi, float fallback) const {
    return optNumber(field, lo, hi).value_or(fallback);
}

std::optional<long long> Entry::optInt(std::string_view field, long long lo, long long hi) const {
    const Json* v = get(field);
    if (!v) return std::nullopt;
    if (v->is_number()) {
        double d = v->get<double>();
        if (std::isfinite(d) && d == std::floor(d) && d >= static_cast<double>(lo) &&
            d <= static_cast<double>(hi))
            return static_cast<long long>(d);
    }
    error(field, "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    return std::nullopt;
}

bool Entry::boolean(std::string_view field, bool fallback) const {
    const Json* v = get(field);
    if (!v) return fallback;
    if (v->is_boolean()) return v->get<bool>();
    error(field, "must be true or false");
    return fallback;
}

std::optional<std::string> Entry::text(std::string_view field, bool allowEmpty) const {
    const Json* v = get(field);
    if (!v) return std::nullopt;
    if (!v->is_string()) {
        error(field, "must be a text");
        return std::nullopt;
    }
    std::string s = v->get<std::string>();
    if (s.empty() && !allowEmpty) {
        error(field, "must not be empty");
        return std::nullopt;
    }
    return s;
}

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool Entry::parseColor(const Json& v, glm::vec4& out) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        float c[4] = {0, 0, 0, 1};
        for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
            int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
            if (hi < 0 || lo < 0) return false;
            c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    if (v.is_array() && v.size() == 4) {
        float c[4];
        for (size_t i = 0; i < 4; ++i) {
            if (!v[i].is_number()) return false;
            double d = v[i].get<double>();
            if (!std::isfinite(d) || d < 0 || d > 1) return false;
            c[i] = static_cast<float>(d);
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    return false;
}

std::optional<glm::vec4> Entry::color(std::string_view field) const {
    const Json* v = get(field);
    if (!v) return std::nullopt;
    glm::vec4 c;
    if (parseColor(*v, c)) return c;
    error(field, "must be a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] with values 0 to 1");
    return std::nullopt;
}

}  // namespace tl::tablereader
