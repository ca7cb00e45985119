#pragma once
// DrawList: everything a back end draws this frame, in drawing order (the Draw phase).
//   DrawItem      one quad or text, in world units (layout below)
//   DrawList      build(engine), items(), count(kind); addSource(order, fn) for other modules;
//                 addInPlace for components that draw where their object stands
//   InPlaceItem   one of those under a canvas, for the canvases' walk
//   placeBox      centre, size, rotation and mirroring of an item from a local box and a 2D map
//
// Order. Items come in layers sorted by their order number, each layer in its own order:
//   kWorldLayer (0)    world sprites (SpriteRenderer), by sortingOrder, then hierarchy; with them
//                      the in-place drawables outside every canvas (DrawsInPlace.h), at
//                      sortingOrder 0
//   kUiLayer (1000)    the UI module's source (installUi adds it): canvases by sortingOrder,
//                      then hierarchy; inside a canvas, hierarchy order (parent before children,
//                      siblings in order, an object's graphics in component order, then its
//                      in-place drawables: the particles of an effect inside a canvas)
//   sources            addSource(order, fn): fn adds items when the list is built; a source
//                      drawn over the UI uses an order above 1000 (at an equal order, the
//                      built-in layer comes first, then sources in the order they were added)
// Inactive objects, disabled components, and anything whose alpha comes out 0 are left out
// (a UI group of alpha 0 leaves out its whole subtree).
//
// Item layout (DrawItem), all positions and sizes in world units:
//   kind          Image (UI image), Text (UI text), Sprite (world sprite or a source's quad),
//                 Particle (one particle; without a sprite it is drawn as a round dot)
//   layer         the order number of the layer that made it
//   object        the scene object it comes from (null if none); valid until the next build
//   center        centre of the quad (x, y; z is the object's world z for sprites, 0 for UI)
//   size          width and height before rotation (never negative)
//   rotation      degrees, counter-clockwise about z
//   flipX/flipY   mirror the sprite along its own x / y axis
//   color         RGBA 0..1: colour x tint, with alpha = UI group chain alpha x drawn alpha x
//                 colour alpha (x a Button's tint alpha)
//   sprite        what to draw: the drawing component's own handle (null or an empty handle is a
//                 plain quad of the colour)
//   fillMethod, fillOrigin, fillAmount, fillClockwise    Image fill (FillMethod::None: whole)
//   text, fontSize (line height in world units), align  Text; the quad is the text's box
//
// Lifetime. An item owns nothing: `object`, `sprite` and `text` point into the scene object and
// the component that made the item (SpriteRenderer::sprite, Image::sprite, ParticleSystem::sprite,
// Text::text). The component's handle holds the sprite's definition alive (the sprite table holds
// the shipped ones; a sprite made on the fly lives as long as a handle to it), so they are valid
// until the next build as long as the component is not destroyed in between (destruction waits
// for the destroy queue, which runs before the Draw phase). Giving the component another sprite
// or text in between is safe: the item points at the member, and a painter then shows the new
// one. A source that adds items of its own keeps what they point at alive until the next build.
//
// Kept between builds. A build writes the items over the last build's from the start and cuts off
// what is left. World sprites whose renderer, transform (and ancestors) and place in the list did
// not change keep their item as it is (SpriteList.h holds what each item was made from).
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/assets/Sprite.h"
#include "platform/core/Core.h"
#include "platform/render/Affine2.h"
#include "platform/render/DrawStyle.h"
#include "platform/render/DrawsInPlace.h"

namespace tl {

/// What an item is: a UI image, a UI text, a world sprite (or a source's quad), or a particle.
enum class DrawKind : std::uint8_t { Image, Text, Sprite, Particle };

/// One thing to draw (see the layout in the header comment). Packed small (96 bytes on 64 bits) and
/// free of owning members: a 100k-sprite frame writes one per sprite, and copying a sprite handle
/// (an atomic count) and a string per item was most of that frame's cost.
struct DrawItem {
    DrawKind kind = DrawKind::Sprite;          // what it is
    bool flipX = false;                        // mirror along the quad's x axis
    bool flipY = false;                        // mirror along the quad's y axis
    bool fillClockwise = true;                 // radial fills turn clockwise
    int layer = 0;                             // order number of the layer that made it
    const SceneObject* object = nullptr;       // source object (null if none); valid until the next build
    glm::vec3 center{0.0f};                    // quad centre, world units (z: sprites' world z, 0 for UI)
    glm::vec2 size{0.0f};                      // width, height before rotation, world units
    float rotation = 0.0f;                     // degrees, counter-clockwise about z
    glm::vec4 color{1.0f};                     // RGBA 0..1, alpha multiplied out
    const Sprite* sprite = nullptr;            // the drawing component's handle; null or empty: a plain quad
    FillMethod fillMethod = FillMethod::None;  // Image fill; None draws it whole
    int fillOrigin = 0;                        // where the fill starts (see Image::fillOrigin)
    float fillAmount = 1.0f;                   // part shown, 0..1
    float fontSize = 0.0f;                     // Text: line height, world units
    TextAlign align = TextAlign::UpperLeft;    // Text: alignment in the quad
    const std::string* text = nullptr;         // Text: the Text component's string (null: none)

    /// True when the item shows a sprite (a non-empty handle).
    bool hasSprite() const { return sprite && !sprite->empty(); }
};

/// A component that draws in place under a canvas (see DrawList::canvasInPlace).
struct InPlaceItem {
    const SceneObject* object = nullptr;   // where it stands
    const DrawsInPlace* drawer = nullptr;  // what adds its items
};

class DrawList : public System {
  public:
    /// Runs in the Draw phase.
    static constexpr Phase kPhase = Phase::Draw;
    /// Order number of the world-sprite layer.
    static constexpr int kWorldLayer = 0;
    /// Order number of the UI layer (the UI module's source).
    static constexpr int kUiLayer = 1000;

    /// Adds items to the list while it is built.
    using Source = std::function<void(DrawList&)>;

    /// The engine's draw list, rebuilt in every Draw phase (created there on first use).
    static DrawList& of(Engine& e) { return e.system<DrawList>(); }

    /// Adds a source of items drawn at `order`; returns its id for removeSource.
    int addSource(int order, Source fn);
    /// Removes a source.
    void removeSource(int id);
    /// Appends an item (sources call this while the list is built); its layer is set.
    void add(DrawItem item);
    /// Lists a component that draws in place (`drawer` is the component itself, as the
    /// interface); held weakly, drawn while it is active and enabled. Listing it twice is once.
    void addInPlace(Component& c, const DrawsInPlace& drawer);
    /// Tells the list which objects a canvas draws (the UI module sets this): their in-place
    /// drawables are left to the canvas (canvasInPlace), the others go with the world sprites.
    /// Without it every in-place drawable is a world one.
    void setDrawnByCanvas(std::function<bool(const SceneObject&)> test) { drawnByCanvas_ = std::move(test); }
    /// The active, enabled in-place drawables a canvas draws, in the order they were listed;
    /// set at the start of each build, for the sources to read while it runs.
    const std::vector<InPlaceItem>& canvasInPlace() const { return canvasInPlace_; }

    /// Rebuilds the list from the engine's scenes and the sources.
    void build(Engine& e);
    /// The Draw phase: build(e).
    void run(Engine& e) override { build(e); }

    /// The items of the last build, in drawing order (kept between builds: a build writes over
    /// them, and leaves the items of unchanged world sprites as they are).
    const std::vector<DrawItem>& items() const { return items_; }
    /// Number of items of the last build.
    size_t size() const { return items_.size(); }
    /// Number of items of one kind.
    size_t count(DrawKind k) const;
    /// Number of builds so far.
    int builds() const { return builds_; }

  private:
    struct SourceEntry {
        int id;
        int order;
        Source fn;
    };
    struct InPlaceEntry {
        Ref<Component> component;
        const DrawsInPlace* drawer;
    };
    struct WorldInPlace {
        const DrawsInPlace* drawer;
        const Transform* transform;  // of its object
        std::uint32_t rank;          // Engine::hierarchyRank of that transform, read when drawn
        size_t begin, end;           // its items in inPlaceItems_
    };
    void sortInPlace(Engine& e);
    void addWorldSprites(Engine& e);
    /// The world sprites in drawing order from items_[cursor_] on, the world in-place items among
    /// them; false when a sortingOrder changed since the sort (cursor_ then is past what it wrote).
    bool placeWorldSprites(Engine& e, std::vector<const Transform*>& moved);
    /// The item at the write position (the previous build's item there, or a new one); moves on.
    DrawItem& nextSlot() {
        if (cursor_ < items_.size()) return items_[cursor_++];
        ++cursor_;
        return items_.emplace_back();
    }

    std::vector<DrawItem> items_;
    size_t cursor_ = 0;                        // where the build writes next
    bool gathering_ = false;                   // add() collects into inPlaceItems_
    std::vector<DrawItem> inPlaceItems_;       // the world in-place drawables' items of this build
    std::vector<const Transform*> movedRead_;  // moved transforms the world-sprite pass read
    std::vector<InPlaceEntry> inPlace_;
    std::vector<InPlaceItem> canvasInPlace_;
    std::vector<WorldInPlace> worldInPlace_;
    std::function<bool(const SceneObject&)> drawnByCanvas_;
    std::vector<SourceEntry> sources_;
    int nextId_ = 1;
    int currentLayer_ = 0;
    int builds_ = 0;
};

/// Sets an item's centre (x, y; z 0), size, rotation and mirroring from the box lo..hi of a local
/// space mapped to the world by `map` (a mirrored map flips the item along x).
void placeBox(const Affine2& map, const glm::vec2& lo, const glm::vec2& hi, DrawItem& item);

}  // namespace tl
