#pragma once
// Portability: the few C++20 library pieces that an older standard library (the web build's
// libc++ 13) lacks, supplied under their standard names so the rest of the code is written
// against the standard alone. Where the library has them, this header only includes them.
//   <coroutine>                      the coroutine types (over <experimental/coroutine>)
//   std::bit_cast                    over the compiler's __builtin_bit_cast
//   std::to_chars / std::from_chars  for float and double: shortest round-trip text, "C" locale
//   std::ranges::distance            the count of a range, or between an iterator and a sentinel
//   tl::portable::toChars / fromChars   the float and double conversions themselves, compiled
//                                    everywhere (so the desktop tests check them against the
//                                    library's own)
//
// The web build includes this header in every file (see cmake/web.cmake), so code that uses these
// names needs no include of its own; Routine.h includes it for <coroutine>.
#include <charconv>
#include <cstddef>
#include <iterator>
#include <ranges>
#include <system_error>
#include <version>

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
// The compiler finds these through namespace std and says, in every coroutine, that the
// experimental ones will go away in a later compiler; this library only has those.
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

#if __has_include(<bit>)
#include <bit>
#endif

namespace tl::portable {

/// Writes `value` as std::to_chars(first, last, value) does: the shortest text that reads back to
/// the same bits, fixed or scientific, whichever is shorter (fixed on a tie); "inf", "-inf",
/// "nan", "-nan". On too small a buffer: {last, errc::value_too_large}.
std::to_chars_result toChars(char* first, char* last, float value);
/// The same for a double.
std::to_chars_result toChars(char* first, char* last, double value);
/// Reads a number as std::from_chars(first, last, value) does with chars_format::general: an
/// optional '-', digits with an optional point and exponent, or inf, infinity, nan, nan(...)
/// in any case; no leading spaces or '+'. Nothing matched: {first, errc::invalid_argument};
/// out of the type's range: errc::result_out_of_range and `value` unchanged.
std::from_chars_result fromChars(const char* first, const char* last, float& value);
/// The same for a double.
std::from_chars_result fromChars(const char* first, const char* last, double& value);

}  // namespace tl::portable

#if !defined(__cpp_lib_bit_cast)
namespace std {
/// The object representation of `from` as a `To` of the same size.
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

#if !defined(__cpp_lib_to_chars)
namespace std {
inline to_chars_result to_chars(char* first, char* last, float value) {
    return tl::portable::toChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return tl::portable::toChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return tl::portable::fromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return tl::portable::fromChars(first, last, value);
}
}  // namespace std
#endif

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std::ranges {
/// Steps from `first` to `last`; a sized sentinel subtracts instead.
template <input_or_output_iterator I, sentinel_for<I> S>
constexpr iter_difference_t<I> distance(I first, S last) {
    if constexpr (sized_sentinel_for<S, I>) {
        return last - first;
    } else {
        iter_difference_t<I> n = 0;
        for (; first != last; ++first) ++n;
        return n;
    }
}
/// The number of elements of a range: its size when it knows it, else counted.
template <range R>
constexpr range_difference_t<R> distance(R&& r) {
    if constexpr (sized_range<R>)
        return static_cast<range_difference_t<R>>(ranges::size(r));
    else
        return ranges::distance(ranges::begin(r), ranges::end(r));
}
}  // namespace std::ranges
#endif
