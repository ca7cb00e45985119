#pragma once
// AnimationReceiver: the interface through which an animator reaches the components that draw an
// object, so that drawables need not know the animation module.
#include <string_view>

namespace tl {

/// Implemented by components that draw an object (UI image, world sprite): the animator hands
/// them the animated alpha (multiplies the drawn colour, 0..1) and the animated sprite frame.
class AnimationReceiver {
  public:
    virtual ~AnimationReceiver() = default;
    /// The animated alpha, 0..1.
    virtual void setAnimatedAlpha(float alpha) = 0;
    /// The animated sprite frame, by sprite id.
    virtual void setAnimatedSprite(std::string_view spriteId) = 0;
};

}  // namespace tl
