#include "platform/core/Portability.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace tl::portable {
namespace {

template <class T>
T parseDecimal(const char* text, char** end) {
    if constexpr (std::is_same_v<T, float>)
        return std::strtof(text, end);
    else
        return std::strtod(text, end);
}

// Significant digits that always suffice to read a value back.
template <class T>
constexpr int kMaxDigits = std::numeric_limits<T>::max_digits10;

std::to_chars_result put(char* first, char* last, std::string_view text) {
    if (last - first < static_cast<std::ptrdiff_t>(text.size())) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

// A decimal candidate: significant digits (no leading zero) and the exponent of the first one.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

template <class T>
bool readsBack(const Decimal& d, T v) {
    std::string text = d.digits.substr(0, 1) + "." + d.digits.substr(1) + "e" + std::to_string(d.exponent);
    return parseDecimal<T>(text.c_str(), nullptr) == v;
}

// The next decimal of the same length above (or below) `d`; below 1 followed by zeros, one digit
// fewer. False when there is none (below a single 1).
bool step(Decimal& d, bool up) {
    std::string& s = d.digits;
    if (up) {
        int i = static_cast<int>(s.size()) - 1;
        for (; i >= 0 && s[static_cast<size_t>(i)] == '9'; --i) s[static_cast<size_t>(i)] = '0';
        if (i >= 0) {
            ++s[static_cast<size_t>(i)];
        } else {
            s.insert(s.begin(), '1');
            s.pop_back();
            ++d.exponent;
        }
        return true;
    }
    int i = static_cast<int>(s.size()) - 1;
    for (; i >= 0 && s[static_cast<size_t>(i)] == '0'; --i) s[static_cast<size_t>(i)] = '9';
    --s[static_cast<size_t>(i)];  // d has a non-zero leading digit, so i >= 0
    if (s[0] == '0') {
        if (s.size() == 1) return false;
        s.erase(s.begin());
        --d.exponent;
    }
    return true;
}

// The fewest significant digits that read back to v (finite, not zero), the closest to v among
// those. The correctly rounded decimal of each length is the closest; when it misses (just
// above a power of two the gap below is half the gap above), a neighbour may still hit.
template <class T>
Decimal shortestDigits(T v) {
    char buf[64];
    Decimal best;
    for (int n = 1; n <= kMaxDigits<T>; ++n) {
        std::snprintf(buf, sizeof buf, "%.*e", n - 1, std::fabs(static_cast<double>(v)));
        std::string_view s(buf);
        const size_t e = s.find('e');
        Decimal d;
        for (char c : s.substr(0, e))
            if (c != '.') d.digits += c;
        d.exponent = std::atoi(std::string(s.substr(e + 1)).c_str());
        const T magnitude = std::fabs(v);
        if (readsBack(d, magnitude)) return d;
        for (bool up : {true, false}) {
            Decimal other = d;
            if (step(other, up) && readsBack(other, magnitude)) return other;
        }
        best = d;
    }
    return best;  // max_digits10 always reads back; not reached
}

template <class T>
std::to_chars_result shortest(char* first, char* last, T v) {
    if (std::isnan(v)) return put(first, last, std::signbit(v) ? "-nan" : "nan");
    if (std::isinf(v)) return put(first, last, v < 0 ? "-inf" : "inf");
    if (v == 0) return put(first, last, std::signbit(v) ? "-0" : "0");

    Decimal d = shortestDigits(v);
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    const std::string sign = v < 0 ? "-" : "";
    const std::string& digits = d.digits;
    const int exponent = d.exponent;
    const int n = static_cast<int>(digits.size());

    std::string scientific = sign + digits[0];
    if (n > 1) scientific += "." + digits.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += exp;

    // Fixed notation: a whole number beyond its significant digits is written exactly (its
    // length is the same as with zeros after the digits, and it reads back all the same).
    std::string fixed = sign;
    if (exponent >= n - 1) {
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(v)));
        fixed += whole;
    } else if (exponent >= 0) {
        fixed += digits.substr(0, static_cast<size_t>(exponent) + 1) + "." +
                 digits.substr(static_cast<size_t>(exponent) + 1);
    } else {
        fixed += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    return put(first, last, fixed.size() <= scientific.size() ? fixed : scientific);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length of the case-insensitive match of `word` at [p, last), or 0.
size_t matchWord(const char* p, const char* last, std::string_view word) {
    if (last - p < static_cast<std::ptrdiff_t>(word.size())) return 0;
    for (size_t i = 0; i < word.size(); ++i)
        if ((p[i] | 0x20) != word[i]) return 0;
    return word.size();
}

template <class T>
std::from_chars_result parse(const char* first, const char* last, T& value) {
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative) ++p;

    if (size_t n = matchWord(p, last, "inf")) {
        p += n;
        p += matchWord(p, last, "inity");
        value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return {p, std::errc()};
    }
    if (size_t n = matchWord(p, last, "nan")) {
        p += n;
        // "nan(chars)": letters, digits and underscores in parentheses.
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last && (isDigit(*q) || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z') || *q == '_')) ++q;
            if (q != last && *q == ')') p = q + 1;
        }
        const T nan = std::numeric_limits<T>::quiet_NaN();
        value = negative ? -nan : nan;
        return {p, std::errc()};
    }

    const char* start = p;
    while (p != last && isDigit(*p)) ++p;
    size_t digits = static_cast<size_t>(p - start);
    if (p != last && *p == '.') {
        const char* frac = ++p;
        while (p != last && isDigit(*p)) ++p;
        digits += static_cast<size_t>(p - frac);
    }
    if (digits == 0) return {first, std::errc::invalid_argument};
    // An exponent counts only when digits follow its sign.
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (q != last && isDigit(*q)) {
            while (q != last && isDigit(*q)) ++q;
            p = q;
        }
    }

    const std::string text(first, p);
    char* end = nullptr;
    errno = 0;
    const T v = parseDecimal<T>(text.c_str(), &end);
    // The C library reads in the program's locale; the engine never sets one, so this is "C".
    // A different decimal point would stop it early: say so rather than return a wrong value.
    if (end != text.c_str() + text.size()) return {first, std::errc::invalid_argument};
    if (errno == ERANGE && (std::isinf(v) || v == 0)) return {p, std::errc::result_out_of_range};
    value = v;
    return {p, std::errc()};
}

}  // namespace

std::to_chars_result toChars(char* first, char* last, float value) {
    return shortest(first, last, value);
}
std::to_chars_result toChars(char* first, char* last, double value) {
    return shortest(first, last, value);
}
std::from_chars_result fromChars(const char* first, const char* last, float& value) {
    return parse(first, last, value);
}
std::from_chars_result fromChars(const char* first, const char* last, double& value) {
    return parse(first, last, value);
}

}  // namespace tl::portable
