#pragma once
// Components that draw their own items (particle effects) where their object stands in the
// drawing order, as the UI's images do:
//   DrawsInPlace   the interface: the items of this frame, with an alpha to multiply them by
//
// A component whose class implements it lists itself with DrawList::addInPlace. Inside a canvas
// the canvas's walk adds its items at the object's place in the hierarchy (after the object's
// graphics, before its children), times the alpha of the UI groups above; elsewhere the world
// layer adds them among the world sprites, at sorting order 0 by hierarchy.
namespace tl {

class DrawList;

/// Implemented by components that add their own items to the draw list.
class DrawsInPlace {
  public:
    virtual ~DrawsInPlace() = default;
    /// Appends this frame's items to `list`, their alpha multiplied by `alpha` (0..1).
    virtual void addDrawItems(DrawList& list, float alpha) const = 0;
};

}  // namespace tl
