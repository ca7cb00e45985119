#pragma once
// SpriteList (internal to the render module): the sprite renderers that were ever enabled, their
// drawing order, and what the world-sprite pass kept of each between frames.
//   add, gone, objectFreed    listing and unlisting (SpriteRenderer's hooks call them)
//   prepare                   prunes and sorts when needed; the entries in drawing order
//   sort                      sorts again (the pass calls it when a sortingOrder changed)
//   order                     the active, enabled renderers in drawing order (SpriteRenderer::drawOrder)
//
// Order: sortingOrder, then the hierarchy's order, then the order of enabling. It is sorted only
// when it may have changed: a renderer was listed or went, the engine's hierarchy version moved,
// or a sortingOrder differs from the one it was sorted with (the readers compare it, one read a
// renderer). Renderers are held by address: one that goes reports itself (onDestroy, or
// objectFreed for objects freed without hooks) and is pruned before the next renderer is listed
// or the order handed out, so an address used again by a new renderer is never mistaken for the
// old one.
//
// Kept state: each entry holds what the draw item was last made from (colour, flips, sprite size,
// the item's index in the last build), the renderer's enabled and destroyed flags as last read,
// and, beside it, the sprite's placement (centre, size, turn, mirroring). The world-sprite pass
// (DrawList) compares the renderer's fields with it, reads the flags again only after the
// engine's componentFlagsVersion moved, and reads the transforms' moved flags, so an unchanged
// sprite costs one line of its renderer and one of its transform, and its item in the draw list
// is left as it is. A sort keeps every entry's state.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Core.h"
#include "platform/render/SpriteRenderer.h"

namespace tl {

class DrawList;

class SpriteList : public System {
  public:
    /// One renderer of the order and what its item was last made from (read every frame).
    struct Entry {
        SpriteRenderer* renderer;
        const Transform* transform;  // the renderer's object's
        glm::vec4 color{0.0f};       // the colour the item was made with
        glm::vec2 spriteSize{0.0f};  // the sprite's size the placement was made with
        int sortingOrder = 0;        // the value it was sorted with
        std::uint32_t slot = 0;      // index of its item in the last build
        bool flipX = false;          // the flips the item was made with
        bool flipY = false;
        bool drawn = false;       // it had an item in the last build (at `slot`)
        bool placed = false;      // its placement is current as of the last build
        bool flagsKnown = false;  // flagsOn holds the component's flags as last read
        bool flagsOn = false;     // the renderer is enabled and not destroyed
    };
    /// A sprite's placement in the world (read when its item is written).
    struct Placement {
        glm::vec3 center{0.0f};
        glm::vec2 size{0.0f};
        float rotation = 0.0f;
        bool mirrored = false;  // the world map mirrors it (the item's flipX is turned over)
    };

    /// Lists a renderer (once).
    void add(SpriteRenderer& s);
    /// Unlists a renderer that goes; it is pruned before the list is next read.
    void gone(SpriteRenderer& s);
    void objectFreed(SceneObject& obj) override;

    /// Prunes the renderers that went and sorts again after a change of the hierarchy or of the
    /// renderers; the entries in drawing order. Callers compare each sortingOrder and call sort.
    std::vector<Entry>& prepare(Engine& e);
    /// The placements, beside prepare()'s entries.
    std::vector<Placement>& placements() { return placed_; }
    /// Sorts the entries again (every entry keeps its state).
    void sort(Engine& e);
    /// The engine's componentFlagsVersion when the entries' flags were last all read.
    std::uint64_t flagsVersion() const { return flagsVersion_; }
    /// Notes that every entry's flags were read at that version.
    void flagsRead(std::uint64_t version) { flagsVersion_ = version; }
    /// The draw list whose items the entries' `drawn` and `slot` describe (null: none yet).
    const DrawList* drawnBy() const { return drawnBy_; }
    /// Notes the draw list that wrote the items.
    void setDrawnBy(const DrawList* list) { drawnBy_ = list; }

    /// The active, enabled renderers in drawing order (valid until the next call).
    const std::vector<SpriteRenderer::Drawn>& order(Engine& e);

  private:
    void prune();
    /// The active, enabled renderers of the sorted order into out_; false (and out_ left
    /// incomplete) when a sortingOrder changed since the sort.
    bool collect();

    std::vector<SpriteRenderer*> list_;  // in the order they were first enabled
    std::vector<SpriteRenderer*> gone_;  // went since the last prune
    std::vector<Entry> sorted_;          // in drawing order
    std::vector<Placement> placed_;      // beside sorted_
    std::vector<SpriteRenderer::Drawn> out_;
    std::uint64_t version_ = 0;
    std::uint64_t flagsVersion_ = 0;
    const DrawList* drawnBy_ = nullptr;
    bool dirty_ = true;
};

}  // namespace tl
