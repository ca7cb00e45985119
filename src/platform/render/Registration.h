#pragma once
// Registration of the render module's types with the scene reader's registry:
//   registerRenderTypes   Camera, SpriteRenderer
namespace tl {
class Registry;

/// Registers every component type of platform/render.
void registerRenderTypes(Registry& registry);
}  // namespace tl
