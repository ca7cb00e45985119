/*
 * Prints a failed check and aborts, only when TL_ASSERTS is defined.
 */
#include "platform/core/Assert.h"

#if defined(TL_ASSERTS)
#include <cstdio>
#include <cstdlib>

namespace tl::detail {

void assertFailed(const char* expr, const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", file, line, expr, what);
    // abort() need not flush open streams.
    std::fflush(stderr);
    std::abort();
}

}  // namespace tl::detail
#endif
