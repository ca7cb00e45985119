#pragma once
// Class names as the framework uses them.
//   toLowerInvariant(s)    lower case, ASCII letters only, independent of the locale
//   simpleClassName<C>()   the class name without namespaces
//   identifierOf<C>()      the factory identifier of a class: its lower-cased simple name
//   dottedClassName(obj)   the dynamic class of an object, namespaces joined by '.'
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/core/Object.h"

namespace Velmora::Common::Api {

/// Lower-case form of a name (ASCII letters only, independent of the locale).
inline std::string toLowerInvariant(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

/// Strips the namespaces from a qualified C++ name ("A::B::C<int>" -> "C<int>").
inline std::string stripNamespaces(std::string_view full) {
    std::size_t end = full.find('<');
    std::size_t cut = full.rfind("::", end);
    return std::string(cut == std::string_view::npos ? full : full.substr(cut + 2));
}

/// The class name of C without its namespaces ("Velmora::Ads::Api::NullAdNetwork" -> "NullAdNetwork").
template <class C>
std::string simpleClassName() {
    return stripNamespaces(tl::typeName<C>());
}

/// The identifier of class C: its lower-cased simple name.
template <class C>
std::string identifierOf() {
    return toLowerInvariant(simpleClassName<C>());
}

/// The dynamic class of `object` with its namespaces joined by '.' ("Velmora.Ads.Api.NullAdNetwork").
template <class T>
std::string dottedClassName(const T& object) {
    std::string full = tl::demangle(typeid(object).name());
    std::string out;
    for (std::size_t i = 0; i < full.size(); ++i) {
        if (full[i] == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += full[i];
        }
    }
    return out;
}

}  // namespace Velmora::Common::Api
