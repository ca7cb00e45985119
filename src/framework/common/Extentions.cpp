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
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

}  // namespace Velmora::Common::Extentions
