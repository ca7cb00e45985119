#include "platform/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>

namespace tl {

std::string demangle(const char* mangled) {
    int status = 0;
    char* out = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && out) ? out : mangled;
    std::free(out);
    // Engine types are shown without their namespace.
    if (name.rfind("tl::", 0) == 0) name = name.substr(4);
    return name;
}

}  // namespace tl
