#pragma once
// TL_ASSERT(cond, "what"): a check of an internal invariant of the engine or the game, never of
// outside data (scene files, preferences and input get a log line and are handled). When the
// build checks assertions (TL_ASSERTS: the debug and sanitizer builds) a false condition prints
// the file, line, expression and message to standard error and aborts, so a test run stops at
// the broken invariant; in a release build the condition is not evaluated.
#if defined(TL_ASSERTS)
namespace tl::detail {
/// Prints the failed assertion and aborts.
[[noreturn]] void assertFailed(const char* expr, const char* what, const char* file, int line);
}  // namespace tl::detail
#define TL_ASSERT(cond, what)                                                       \
    do {                                                                            \
        if (!(cond)) ::tl::detail::assertFailed(#cond, (what), __FILE__, __LINE__); \
    } while (false)
#else
#define TL_ASSERT(cond, what) \
    do {                      \
        (void)sizeof(cond);   \
    } while (false)
#endif
