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

bool parseTable(std::string_view text, std::string_view fileName, std::string_view what, Json& out,
                std::set<std::string>& bad, std::vector<std::string>& errors) {
    // The JSON library keeps the last of two equal keys without a word; a table entry or field
    // given twice is almost always a copy-and-paste slip, so it is found here and reported.
    std::vector<std::set<std::string>> keys;  // one set per open object
    std::string currentId, currentField;      // where the parser is, for messages
    std::vector<std::string> found;
    Json::parser_callback_t cb = [&](int depth, Json::parse_event_t ev, Json& parsed) {
        switch (ev) {
            case Json::parse_event_t::object_start:
                keys.emplace_back();
                break;
            case Json::parse_event_t::object_end:
                if (!keys.empty()) keys.pop_back();
                break;
            case Json::parse_event_t::key: {
                std::string k = parsed.get<std::string>();
                if (depth == 1) {
                    currentId = k;
                    currentField.clear();
                } else if (depth == 2) {
                    currentField = k;
                }
                if (!keys.empty() && !keys.back().insert(k).second) {
                    std::string prefix = std::string(fileName) + ": " + std::string(what) + " \"";
                    if (depth == 1)
                        found.push_back(prefix + k + "\": defined twice");
                    else
                        found.push_back(prefix + currentId + "\": " + k + ": given twice");
                    bad.insert(currentId);
                }
                break;
            }
            default:
                break;
        }
        return true;
    };
    try {
        out = Json::parse(text.begin(), text.end(), cb, true);
    } catch (const Json::parse_error& e) {
        errors.push_back(std::string(fileName) + ": not valid JSON: " + e.what());
        return false;
    } catch (const Json::exception& e) {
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
    errors.insert(errors.end(), found.begin(), found.end());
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
