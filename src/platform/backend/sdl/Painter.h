#pragma once
// Drawing the DrawList with SDL_Renderer (internal; see SdlBackend.h for the index).
//   Painter              clears the window (black bars around the letter-boxed viewport), then
//                        draws every item of the engine's DrawList through the main camera
//   kParticleLayer       the DrawList order of particles: above the UI
//   ParticleLayer        a DrawList source that turns every live particle into a sprite item
//   fillPolygon          the part of an item's quad that its fill shows, in quad coordinates
#include <glm/glm.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend/sdl/SpriteCache.h"
#include "platform/core/Core.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Vertex;

namespace tl::sdl {

/// The part of a quad an Image fill shows, as a convex polygon (fan from its first point) in
/// quad coordinates: (0, 0) lower left, (1, 1) upper right. Empty when nothing shows.
std::vector<glm::vec2> fillPolygon(FillMethod method, int origin, float amount, bool clockwise);

/// Draws the engine's draw list into a renderer.
class Painter {
  public:
    /// Colour of the viewport where nothing is drawn (the bars around it are black).
    static constexpr glm::vec4 kBackground{0.19f, 0.30f, 0.47f, 1.0f};

    Painter(SDL_Renderer* renderer, SpriteCache& cache);
    /// Clears and draws the last built DrawList of `engine` (nothing is presented).
    void paint(Engine& engine);
    /// Number of items drawn by the last paint.
    size_t drawn() const { return drawn_; }

  private:
    void drawItem(const DrawItem& item, const CameraView& view);
    void drawText(const DrawItem& item, const CameraView& view);
    // Draws the polygon `poly` (quad coordinates) of the item's quad; the texture's corners sit at
    // quad coordinates `uv0` (its lower left) and `uv1` (its upper right).
    void drawPolygon(const DrawItem& item, const CameraView& view, const std::vector<glm::vec2>& poly,
                     const Texture* tex, glm::vec2 uv0, glm::vec2 uv1);

    SDL_Renderer* renderer_;
    SpriteCache& cache_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    size_t drawn_ = 0;
};

/// Order number of the particle layer in the DrawList (above the UI at 1000).
inline constexpr int kParticleLayer = 1500;

/// Adds every live particle of the engine's particle systems to the DrawList as a sprite item
/// (its sprite by id, or a round dot), in the order the systems were made. Removes itself when
/// destroyed.
class ParticleLayer {
  public:
    explicit ParticleLayer(Engine& engine);
    ~ParticleLayer();
    ParticleLayer(const ParticleLayer&) = delete;
    ParticleLayer& operator=(const ParticleLayer&) = delete;

  private:
    void add(DrawList& list);
    Engine& engine_;
    int source_ = 0;
    Sprite dot_;
    std::unordered_map<std::string, Sprite> sprites_;  // id -> sprite (empty when unknown)
};

}  // namespace tl::sdl
