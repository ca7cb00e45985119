#pragma once
// Colours the off-screen SDL drawing tests look for, how they compare pixels, and the emoji
// sprites they draw.
#include <cstdlib>
#include <glm/glm.hpp>
#include <string>
#include <utility>

#include "platform/assets/Sprite.h"

namespace sdltest {

/// The viewport where nothing is drawn (the painter's background colour, 8 bits a channel).
inline constexpr glm::u8vec4 kBg{48, 77, 120, 255};

/// True when the colour channels (alpha aside) of a and b differ by at most `tol`.
inline bool near(glm::u8vec4 a, glm::u8vec4 b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

/// An emoji sprite definition of `size` x `size` pixels.
inline tl::SpriteDef emojiDef(std::string id, std::string text, int size = 128) {
    tl::SpriteDef d;
    d.id = std::move(id);
    d.width = d.height = size;
    d.content = tl::EmojiSprite{std::move(text)};
    return d;
}

}  // namespace sdltest
