#include "framework/common/Extentions.h"

#include <functional>
#include <random>
#include <string_view>

namespace Velmora::Common::Extentions {

std::uint32_t CollectionExtentions::freshSeed() {
    std::random_device device;
    std::array<std::uint32_t, 4> id{device(), device(), device(), device()};
    const std::size_t hash =
        std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(id.data()), sizeof(id)));
    // Both halves of a 64-bit hash; a 32-bit size_t (the web build) is the hash itself.
    const std::uint64_t wide = hash;
    return static_cast<std::uint32_t>(wide ^ (wide >> 32));
}

}  // namespace Velmora::Common::Extentions
