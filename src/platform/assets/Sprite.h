#pragma once
// Sprites: what an image shows and how big it is, known without drawing it.
//   SpriteDef              one entry of sprites.json: id, pixel size, pixels per unit, content
//   EmojiSprite, ShapeSprite, TextSprite, ImageSprite, LayeredSprite   the kinds of content
//   Sprite                 small value handle to a definition; an empty Sprite is "none"
//   FieldTraits<Sprite>    scene data names a sprite by id, resolved through the SpriteTable
// Colours are RGBA with components 0..1 (glm::vec4).
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace tl {

/// A glyph (one emoji, possibly a sequence of code points) of the colour emoji font.
struct EmojiSprite {
    std::string text;  // UTF-8, e.g. "🧸"
};

/// Procedural shapes.
enum class ShapeType {
    RoundRect,  // rectangle with rounded corners (radius 0: plain rectangle)
    Ellipse,    // ellipse filling the size (a circle when width == height)
    Gradient,   // rectangle (optionally rounded) filled with a linear gradient
};

/// A procedural shape with its fill and outline.
struct ShapeSprite {
    ShapeType type = ShapeType::RoundRect;
    float radius = 0;               // corner radius in pixels (RoundRect, Gradient)
    std::vector<glm::vec4> colors;  // one: solid fill; two or more: gradient stops, evenly spaced
    float angle = 90;               // gradient direction in degrees: 0 left to right, 90 top to bottom
    glm::vec4 outline{0, 0, 0, 0};  // outline colour (used when outlineWidth > 0)
    float outlineWidth = 0;         // outline width in pixels, drawn inside the shape
};

/// A line of text drawn with the game's friendly font.
struct TextSprite {
    std::string text;               // UTF-8
    glm::vec4 color{1, 1, 1, 1};    // text colour
    float fontSize = 48;            // font size in pixels
    glm::vec4 outline{0, 0, 0, 0};  // outline colour (used when outlineWidth > 0)
    float outlineWidth = 0;         // outline width in pixels
};

/// A PNG file under the assets folder.
struct ImageSprite {
    std::string path;  // as written in sprites.json, relative to the assets folder
    std::string file;  // the checked absolute file path
};

struct SpriteDef;

/// Other sprites of the table drawn one over the other (a music note with a "no" sign over it,
/// a grid of tiles): each in a rectangle of the picture, in order, the first at the back.
struct LayeredSprite {
    /// One layer.
    struct Layer {
        std::string sprite;                    // its id in the table
        std::shared_ptr<const SpriteDef> def;  // that sprite (set once the table is read)
        int x = 0, y = 0;                      // top left corner in the picture, pixels (y down)
        int width = 0, height = 0;             // size in the picture, pixels
    };
    std::vector<Layer> layers;
};

/// One sprite definition.
struct SpriteDef {
    std::string id;             // the id scene data uses
    int width = 0;              // pixel width (> 0)
    int height = 0;             // pixel height (> 0)
    float pixelsPerUnit = 100;  // pixels per world unit
    std::variant<EmojiSprite, ShapeSprite, TextSprite, ImageSprite, LayeredSprite> content;

    /// "emoji", "roundrect", "ellipse", "gradient", "text", "png" or "layers".
    const char* kindName() const;
};

/// Handle to a sprite definition; cheap to copy; an empty handle means no sprite.
class Sprite {
  public:
    /// No sprite.
    Sprite() = default;
    /// A handle to a definition (null gives an empty handle).
    explicit Sprite(std::shared_ptr<const SpriteDef> def) : def_(std::move(def)) {}

    /// True when this is no sprite.
    bool empty() const { return !def_; }
    /// True when this is a sprite.
    explicit operator bool() const { return def_ != nullptr; }
    /// The id; empty for none.
    const std::string& id() const;
    /// Pixel width; 0 for none.
    int width() const { return def_ ? def_->width : 0; }
    /// Pixel height; 0 for none.
    int height() const { return def_ ? def_->height : 0; }
    /// Pixels per world unit; 100 for none.
    float pixelsPerUnit() const { return def_ ? def_->pixelsPerUnit : 100.0f; }
    /// Size in world units (pixel size / pixels per unit); zero for none.
    glm::vec2 worldSize() const;
    /// The definition, or null for none.
    const SpriteDef* def() const { return def_.get(); }

    /// Same definition (two empty handles are equal).
    friend bool operator==(const Sprite& a, const Sprite& b) { return a.def_ == b.def_; }

  private:
    std::shared_ptr<const SpriteDef> def_;
};

// Field support without pulling the reflection header into every user of Sprite.
struct TypeDesc;
template <class F, class>
struct FieldTraits;

/// Sprite fields in scene data: an id from sprites.json (Kind::Asset); an empty id sets none.
template <>
struct FieldTraits<Sprite, void> {
    static TypeDesc make();
};

}  // namespace tl
