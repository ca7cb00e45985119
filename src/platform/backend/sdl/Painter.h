#pragma once
// Drawing the DrawList with SDL_Renderer (internal; see SdlBackend.h for the index).
//   Painter              clears the window (black bars around the letter-boxed viewport), then
//                        draws every item of the engine's DrawList through the main camera
//                        (particles without a sprite as round dots)
//   fillPolygon          the part of an item's quad that its fill shows, in quad coordinates
#include <cstdint>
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
struct SDL_Rect;

namespace tl::sdl {

/// The part of a quad an Image fill shows, as a convex polygon (fan from its first point) in
/// quad coordinates: (0, 0) lower left, (1, 1) upper right. Empty when nothing shows.
std::vector<glm::vec2> fillPolygon(FillMethod method, int origin, float amount, bool clockwise);

/// Draws the engine's draw list into a renderer.
class Painter {
  public:
    /// Colour of the viewport where nothing is drawn (the bars around it are black).
    static constexpr glm::vec4 kBackground{0.19f, 0.30f, 0.47f, 1.0f};

    /// A software renderer keeps sprites that are drawn scaled or tinted at the same size and
    /// colour in two frames running as ready-made textures of that size (up to this many bytes),
    /// so that they are plain copies from then on.
    static constexpr size_t kVariantBudget = 96u << 20;
    /// Ready-made textures unused for this many frames are dropped.
    static constexpr std::uint64_t kVariantFrames = 60;

    Painter(SDL_Renderer* renderer, SpriteCache& cache);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;
    /// Clears and draws the last built DrawList of `engine` (nothing is presented).
    void paint(Engine& engine);
    /// Number of items drawn by the last paint.
    size_t drawn() const { return drawn_; }
    /// Number of ready-made scaled or tinted textures held (software renderers only).
    size_t variants() const { return variants_.size(); }

  private:
    void drawItem(const DrawItem& item, const CameraView& view);
    void drawText(const DrawItem& item, const CameraView& view);
    // Draws the polygon `poly` (quad coordinates) of the item's quad; the texture's corners sit at
    // quad coordinates `uv0` (its lower left) and `uv1` (its upper right). `keepsTexture`: the
    // texture lives as long as the cache (a sprite's), so ready-made copies of it may be kept.
    void drawPolygon(const DrawItem& item, const CameraView& view, const std::vector<glm::vec2>& poly,
                     const Texture* tex, glm::vec2 uv0, glm::vec2 uv1, bool keepsTexture);

    // A sprite texture at one drawn size, colour and mirroring.
    struct VariantKey {
        SDL_Texture* texture;
        int w, h;
        std::uint32_t color;
        int flip;
        bool operator==(const VariantKey&) const = default;
    };
    struct VariantHash {
        size_t operator()(const VariantKey& k) const;
    };
    struct Variant {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0;
        size_t bytes = 0;
    };
    // The ready-made texture for a key, made when the key was also drawn in the last frame; null
    // when the item is to be drawn directly.
    SDL_Texture* variantFor(const VariantKey& key, SDL_Texture* source, const SDL_Rect& src);
    void dropVariants();

    SDL_Renderer* renderer_;
    SpriteCache& cache_;
    bool software_ = false;
    std::uint64_t frame_ = 0;
    size_t variantBytes_ = 0;
    std::unordered_map<VariantKey, Variant, VariantHash> variants_;
    std::unordered_map<VariantKey, std::uint64_t, VariantHash> seen_;  // key -> last frame drawn
    Sprite dot_;                                                       // what particles without a sprite show
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    size_t drawn_ = 0;
};

}  // namespace tl::sdl
