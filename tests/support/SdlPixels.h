#pragma once
// Colours the off-screen SDL drawing tests look for, and how they compare pixels.
#include <cstdlib>
#include <glm/glm.hpp>

namespace sdltest {

/// The viewport where nothing is drawn (the painter's background colour, 8 bits a channel).
inline constexpr glm::u8vec4 kBg{48, 77, 120, 255};

/// True when the colour channels (alpha aside) of a and b differ by at most `tol`.
inline bool near(glm::u8vec4 a, glm::u8vec4 b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

}  // namespace sdltest
