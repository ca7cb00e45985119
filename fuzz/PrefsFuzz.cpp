// Fuzzes the preference store's file reader. Beyond not crashing: whatever it accepts must save
// and read back to the same values (floats bit for bit), and the size the store keeps for its
// file must be the size of what it writes.
#include <bit>
#include <cstdint>
#include <cstdlib>

#include "FuzzAssets.h"
#include "platform/prefs/detail/PrefsFormat.h"

namespace {

bool same(const tl::prefsformat::Value& a, const tl::prefsformat::Value& b) {
    if (a.index() != b.index()) return false;
    if (auto* f = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace tl::prefsformat;
    const Parsed first = parse(fuzzing::text(data, size));
    if (!first.ok) return 0;
    const std::string saved = serialize(first.values);
    size_t expected = headerSize(first.values.size());
    for (const auto& [key, value] : first.values) expected += entrySize(key, value);
    if (expected != saved.size()) std::abort();
    const Parsed again = parse(saved);
    if (!again.ok || again.values.size() != first.values.size()) std::abort();
    for (auto a = first.values.begin(), b = again.values.begin(); a != first.values.end(); ++a, ++b)
        if (a->first != b->first || !same(a->second, b->second)) std::abort();
    return 0;
}
