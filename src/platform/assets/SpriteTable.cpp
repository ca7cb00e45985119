/*
 * Turns the JSON sprite table into shared, immutable definitions and hands them out by id. Loading
 * parses the document, reads each entry through the reader for its kind, and links layered sprites
 * to their parts once the other entries are in place. Problems are collected as messages rather
 * than ending the load: an entry with an error is left out and the rest stay usable. PNG sprites
 * take their size from the file's header, so no image is decoded here. Lookups load the default
 * table first if nothing was loaded.
 */
#include "platform/assets/SpriteTable.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/assets/detail/TableReader.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace tl {
namespace {

using tablereader::Entry;
using tablereader::Json;

constexpr int kMaxPixels = 8192;      // largest side of a declared sprite
constexpr int kMaxPngPixels = 16384;  // largest side of a PNG we accept
constexpr int kDefaultEmojiSize = 128;
constexpr size_t kMaxEmojiCodePoints = 16;  // long enough for family and flag sequences

/// Number of code points of valid UTF-8, or nothing when the text is not valid UTF-8.
std::optional<size_t> utf8Length(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++n) {
        auto c = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte give the sequence length: 110 means 2 bytes, 1110 means
        // 3, 11110 means 4. For example 0xE2 >> 4 is 0xE, so 3 bytes. A stray continuation byte
        // such as 0x80 matches none and gives 0, which is refused.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // Must come before the loop below, which would otherwise read past the end of a sequence
        // that is cut short.
        if (len == 0 || i + len > s.size()) return std::nullopt;
        for (size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return std::nullopt;
        i += len;
    }
    return n;
}

/// "size": [w, h] with whole numbers 1..kMaxPixels.
bool readSize(const Entry& e, SpriteDef& def) {
    const Json* v = e.get("size");
    // A missing size is no error here, because emoji and text can do without one. Kinds that need
    // it call require("size") first.
    if (!v) return false;
    auto whole = [](const Json& x, int& out) {
        if (!x.is_number()) return false;
        // Read as a double so that 64.0 passes and 64.5 is refused. The range check also keeps the
        // cast to int within bounds.
        double d = x.get<double>();
        if (!std::isfinite(d) || d != std::floor(d) || d < 1 || d > kMaxPixels) return false;
        out = static_cast<int>(d);
        return true;
    };
    int w = 0, h = 0;
    if (!v->is_array() || v->size() != 2 || !whole((*v)[0], w) || !whole((*v)[1], h)) {
        e.error("size", "must be [width, height] in whole pixels from 1 to " + std::to_string(kMaxPixels));
        return false;
    }
    // Written only when both sides are good, so a false return leaves the definition's size
    // untouched.
    def.width = w;
    def.height = h;
    return true;
}

/// Outline colour and width shared by shapes and texts; `maxWidth` bounds the width.
void readOutline(const Entry& e, glm::vec4& outline, float& width, float maxWidth) {
    auto color = e.color("outline");
    auto w = e.optNumber("outlineWidth", 0, std::max(0.0f, maxWidth));
    // A width alone would draw nothing, so it is reported instead of being ignored.
    if (w && !e.has("outline")) e.error("outlineWidth", "needs an outline colour");
    if (color) {
        outline = *color;
        // The default is 4 pixels, or less on a small shape: with a short side of 6 the limit is
        // 3, and so is the default.
        width = w.value_or(std::min(4.0f, maxWidth));
    }
}

void readShape(const Entry& e, SpriteDef& def, ShapeType type, bool sized) {
    ShapeSprite shape;
    shape.type = type;
    // The radius and outline may reach half the short side, for example 30 on a 100 x 60 shape.
    // Without a valid size the largest side stands in, so a bad size does not cause further errors
    // about these limits.
    const float shortSide = sized ? static_cast<float>(std::min(def.width, def.height)) : float(kMaxPixels);
    if (type != ShapeType::Ellipse) shape.radius = e.number("radius", 0, shortSide / 2, 0.0f);

    const bool hasFill = e.has("fill"), hasColors = e.has("colors");
    if (type == ShapeType::Gradient) {
        e.require("colors");
    } else if (hasFill == hasColors) {
        e.error("fill",
                hasFill ? "give either fill or colors, not both" : "missing (or give colors for a gradient)");
    }
    if (auto c = e.color("fill")) shape.colors = {*c};
    if (hasColors) {
        const Json& list = *e.get("colors");
        if (!list.is_array() || list.size() < 2 || list.size() > 16) {
            e.error("colors", "must be a list of 2 to 16 colours");
        } else {
            // Each bad stop is reported under its own index. The list may come out shorter than
            // written, but the recorded error then drops the whole entry.
            for (size_t i = 0; i < list.size(); ++i) {
                glm::vec4 c;
                if (Entry::parseColor(list[i], c))
                    shape.colors.push_back(c);
                else
                    e.error("colors[" + std::to_string(i) + "]",
                            "must be a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] with values 0 to 1");
            }
        }
        // Every kind of shape can carry a gradient, so the angle depends on the presence of colors
        // and not on the type.
        shape.angle = e.number("angle", -360, 360, 90.0f);
    } else if (e.has("angle")) {
        e.error("angle", "only used with colors");
    }
    readOutline(e, shape.outline, shape.outlineWidth, shortSide / 2);
    def.content = std::move(shape);
}

// Reads the text and its style; the outline has to be read before the size estimate, which adds
// its width on both sides.
void readText(const Entry& e, SpriteDef& def, bool sized) {
    TextSprite text;
    if (e.require("text")) {
        if (auto t = e.text("text")) {
            if (!utf8Length(*t))
                e.error("text", "is not valid UTF-8");
            else
                text.text = *t;
        }
    }
    if (auto c = e.color("color")) text.color = *c;
    text.fontSize = e.number("fontSize", 4, 512, 48.0f);
    readOutline(e, text.outline, text.outlineWidth, 32);
    if (!sized) {
        // Estimated box for layout; the front end fits the drawn text into it.
        const double chars = static_cast<double>(utf8Length(text.text).value_or(0));
        const double pad = 2.0 * text.outlineWidth;
        // Five characters at font size 48 without an outline give 5 * 0.6 * 48 = 144 wide and 1.3
        // * 48 = 62.4, rounded up to 63, high. A 2 pixel outline adds 4 to each before rounding,
        // giving 148 x 67. The lower bound of 1 keeps the size positive when the text is empty.
        def.width = std::clamp(static_cast<int>(std::ceil(chars * 0.6 * text.fontSize + pad)), 1, kMaxPixels);
        def.height = std::clamp(static_cast<int>(std::ceil(1.3 * text.fontSize + pad)), 1, kMaxPixels);
    }
    def.content = std::move(text);
}

void readEmoji(const Entry& e, SpriteDef& def, bool sized) {
    EmojiSprite emoji;
    if (e.require("emoji")) {
        if (auto t = e.text("emoji")) {
            // Counts code points, not visible glyphs: a family of three people joined by two
            // zero-width joiners is one emoji but counts as 5.
            auto n = utf8Length(*t);
            if (!n)
                e.error("emoji", "is not valid UTF-8");
            else if (*n > kMaxEmojiCodePoints)
                e.error("emoji", "must be one emoji (at most " + std::to_string(kMaxEmojiCodePoints) +
                                     " code points)");
            else
                emoji.text = *t;
        }
    }
    if (!sized) def.width = def.height = kDefaultEmojiSize;
    def.content = std::move(emoji);
}

// Resolves the path under the assets root before the file is touched, then reads its size. Either
// step can fail and leaves its reason in `why`, which becomes part of the message.
void readPng(const Entry& e, SpriteDef& def, const AssetPaths& paths) {
    ImageSprite image;
    if (e.require("path")) {
        if (auto p = e.text("path")) {
            image.path = *p;
            std::string why;
            if (auto file = paths.tryResolve(*p, why)) {
                if (auto size = readPngSize(file->string(), why)) {
                    // Set only when the header was readable, so a stored image sprite has both a
                    // resolved file and a real size.
                    image.file = file->string();
                    def.width = size->first;
                    def.height = size->second;
                } else {
                    e.error("path", "\"" + *p + "\" " + why);
                }
            } else {
                e.error("path", "\"" + *p + "\": " + why);
            }
        }
    }
    def.content = std::move(image);
}

constexpr size_t kMaxLayers = 8;

/// "layers": 1 to 8 objects {"sprite": ID, "rect": [x, y, w, h]} (the rect is optional: the
/// whole picture). The ids are looked up once the whole table is read (resolveLayers).
void readLayers(const Entry& e, SpriteDef& def, bool sized) {
    LayeredSprite layered;
    const Json* list = e.get("layers");
    if (!list) {
        e.require("layers");
    } else if (!list->is_array() || list->empty() || list->size() > kMaxLayers) {
        e.error("layers", "must be a list of 1 to " + std::to_string(kMaxLayers) + " layers");
    } else {
        for (size_t i = 0; i < list->size(); ++i) {
            const Json& v = (*list)[i];
            const std::string field = "layers[" + std::to_string(i) + "]";
            LayeredSprite::Layer layer;
            // Without a rect the layer covers the whole picture, with x and y left at 0.
            layer.width = def.width;
            layer.height = def.height;
            // The order of the tests matters: the value is read as a string only once it is known
            // to be an object with a string under that key.
            if (!v.is_object() || !v.contains("sprite") || !v["sprite"].is_string() ||
                v["sprite"].get<std::string>().empty()) {
                e.error(field, "must be an object with the id of a sprite (\"sprite\") and an optional rect");
                // Goes on to the next layer, so that mistakes in later layers are reported in the
                // same load.
                continue;
            }
            layer.sprite = v["sprite"].get<std::string>();
            for (auto it = v.begin(); it != v.end(); ++it)
                if (it.key() != "sprite" && it.key() != "rect")
                    e.error(field + "." + it.key(), "unknown field");
            if (v.contains("rect")) {
                const Json& r = v["rect"];
                double n[4] = {0, 0, 0, 0};
                bool ok = r.is_array() && r.size() == 4;
                // Stops at the first bad number; is_number comes first because the value is then
                // read as a double.
                for (size_t k = 0; ok && k < 4; ++k) {
                    ok = r[k].is_number() && std::isfinite(r[k].get<double>()) &&
                         r[k].get<double>() == std::floor(r[k].get<double>());
                    if (ok) n[k] = r[k].get<double>();
                }
                // Bounds can be checked only against a valid size. In a 200 x 100 picture [150, 0,
                // 50, 100] fits, since 150 + 50 = 200, while [151, 0, 50, 100] does not.
                if (ok && sized)
                    ok = n[0] >= 0 && n[1] >= 0 && n[2] >= 1 && n[3] >= 1 && n[0] + n[2] <= def.width &&
                         n[1] + n[3] <= def.height;
                if (!ok) {
                    e.error(field + ".rect",
                            "must be [x, y, width, height] in whole pixels inside the sprite's size");
                    continue;
                }
                layer.x = static_cast<int>(n[0]);
                layer.y = static_cast<int>(n[1]);
                layer.width = static_cast<int>(n[2]);
                layer.height = static_cast<int>(n[3]);
            }
            layered.layers.push_back(std::move(layer));
        }
    }
    def.content = std::move(layered);
}

/// Gives each layered sprite its layers' definitions. A layer naming a sprite the table does not
/// hold, or another layered sprite, is an error and its sprite is left out.
template <class Map>
void resolveLayers(Map& sprites, std::string_view fileName, std::vector<std::string>& errors) {
    // No increment in the header: erase already returns the next position, so each branch advances
    // by itself.
    for (auto it = sprites.begin(); it != sprites.end();) {
        const auto* layered = std::get_if<LayeredSprite>(&it->second->content);
        if (!layered) {
            ++it;
            continue;
        }
        // Works on a copy and swaps it in at the end, so handles that already share the old
        // definition do not see it change.
        auto copy = std::make_shared<SpriteDef>(*it->second);
        auto& layers = std::get<LayeredSprite>(copy->content).layers;
        bool ok = true;
        for (size_t i = 0; i < layers.size(); ++i) {
            const std::string where = std::string(fileName) + ": sprite \"" + it->first + "\": layers[" +
                                      std::to_string(i) + "].sprite: ";
            auto found = sprites.find(layers[i].sprite);
            if (found == sprites.end()) {
                errors.push_back(where + "unknown sprite \"" + layers[i].sprite + "\"");
                // Refusing layers inside layers keeps the depth at one. It also rules out a sprite
                // that names itself, and with it definitions that own each other in a circle.
                ok = false;
            } else if (std::holds_alternative<LayeredSprite>(found->second->content)) {
                errors.push_back(where + "\"" + layers[i].sprite + "\" is itself a layered sprite");
                ok = false;
            } else {
                // Shares ownership, so the part stays alive for this sprite even if its table
                // entry is later replaced.
                layers[i].def = found->second;
            }
        }
        if (!ok) {
            it = sprites.erase(it);
            continue;
        }
        it->second = std::move(copy);
        ++it;
    }
}

/// Reads one entry; nothing when it has any error (all of them reported).
std::shared_ptr<SpriteDef> readSprite(const std::string& id, const Json& value, std::string_view fileName,
                                      const AssetPaths& paths, std::vector<std::string>& errors) {
    Entry e(value, std::string(fileName) + ": sprite \"" + id + "\": ", errors);
    if (!value.is_object()) {
        e.entryError("must be an object");
        return nullptr;
    }
    // Does not return, so the other mistakes of the entry are reported as well.
    if (id.empty()) e.entryError("the id must not be empty");
    auto def = std::make_shared<SpriteDef>();
    def->id = id;
    def->pixelsPerUnit = e.number("pixelsPerUnit", 1, 10000, 100.0f);

    auto kind = e.text("kind");
    // Without a kind there is no telling which fields are allowed, so reading ends here.
    if (!e.require("kind") || !kind) return nullptr;
    const std::string what = "kind \"" + *kind + "\"";
    if (*kind == "emoji") {
        e.allowOnly({"kind", "pixelsPerUnit", "emoji", "size"}, what);
        // The size is read first, as an argument; its result tells readEmoji whether to apply the
        // default.
        readEmoji(e, *def, readSize(e, *def));
    } else if (*kind == "roundrect" || *kind == "ellipse" || *kind == "gradient") {
        const ShapeType type = *kind == "roundrect" ? ShapeType::RoundRect
                               : *kind == "ellipse" ? ShapeType::Ellipse
                                                    : ShapeType::Gradient;
        if (type == ShapeType::RoundRect)
            e.allowOnly({"kind", "pixelsPerUnit", "size", "radius", "fill", "colors", "angle", "outline",
                         "outlineWidth"},
                        what);
        else if (type == ShapeType::Ellipse)
            e.allowOnly(
                {"kind", "pixelsPerUnit", "size", "fill", "colors", "angle", "outline", "outlineWidth"},
                what);
        else
            e.allowOnly(
                {"kind", "pixelsPerUnit", "size", "radius", "colors", "angle", "outline", "outlineWidth"},
                what);
        // require stops the expression when the field is absent, so readSize looks only at a size
        // that was given.
        bool sized = e.require("size") && readSize(e, *def);
        readShape(e, *def, type, sized);
    } else if (*kind == "text") {
        e.allowOnly({"kind", "pixelsPerUnit", "text", "color", "fontSize", "size", "outline", "outlineWidth"},
                    what);
        readText(e, *def, readSize(e, *def));
    } else if (*kind == "png") {
        // No "size" here: it comes from the PNG header.
        e.allowOnly({"kind", "pixelsPerUnit", "path"}, what);
        readPng(e, *def, paths);
    } else if (*kind == "layers") {
        // The size is mandatory because layer rects are checked against it and default to it.
        e.allowOnly({"kind", "pixelsPerUnit", "size", "layers"}, what);
        bool sized = e.require("size") && readSize(e, *def);
        readLayers(e, *def, sized);
    } else {
        e.error("kind",
                "unknown kind \"" + *kind + "\" (emoji, roundrect, ellipse, gradient, text, png or layers)");
    }
    // The definition may be half filled at this point; what counts is whether any reader recorded
    // an error.
    if (!e.ok()) return nullptr;
    return def;
}

std::uint32_t bigEndian32(const unsigned char* p) {
    // Each byte is widened before its shift, as a byte of 0x80 or more shifted by 24 would not fit
    // a signed int. The bytes 0, 0, 1, 0 give 256.
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

}  // namespace

std::optional<std::pair<int, int>> readPngSize(const std::string& file, std::string& error) {
    // With an error code the file checks answer false on failure instead of throwing.
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        error = fs::exists(file, ec) ? "is not a file" : "does not exist";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be opened";
        return std::nullopt;
    }
    // The signature (8 bytes), then the first chunk: length (4), type "IHDR" (4), width (4), height (4).
    unsigned char b[24] = {};
    // A short file is not an error yet: gcount tells how much arrived. Fewer than 8 bytes cannot
    // hold the signature, and fewer than 24 lack the full size fields.
    in.read(reinterpret_cast<char*>(b), sizeof b);
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (in.gcount() < 8 || !std::equal(kSignature, kSignature + 8, b)) {
        error = "is not a PNG file";
        return std::nullopt;
    }
    // The data of an IHDR chunk is always 13 bytes long, so any other length means damage.
    if (in.gcount() < static_cast<std::streamsize>(sizeof b) || bigEndian32(b + 8) != 13 ||
        !std::equal(b + 12, b + 16, "IHDR")) {
        error = "is a damaged PNG file (no image header)";
        return std::nullopt;
    }
    const std::uint32_t w = bigEndian32(b + 16), h = bigEndian32(b + 20);
    if (w == 0 || h == 0) {
        error = "declares an empty image";
        return std::nullopt;
    }
    // Beyond limiting the picture, this makes the casts to int below lossless.
    if (w > kMaxPngPixels || h > kMaxPngPixels) {
        error = "is larger than " + std::to_string(kMaxPngPixels) + " pixels on a side";
        return std::nullopt;
    }
    return std::pair<int, int>(static_cast<int>(w), static_cast<int>(h));
}

// Reads a whole table and returns the collected messages. An unparsable document ends the load
// early; a bad entry costs only itself and the layered sprites that use it.
std::vector<std::string> SpriteTable::loadText(std::string_view json, std::string_view fileName,
                                               const AssetPaths& paths) {
    beginLoad();
    Json doc;
    std::set<std::string> bad;
    if (!tablereader::parseTable(json, fileName, "sprite", doc, bad, errors_)) return errors_;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        // Sprites made in code win over an entry of the same id in the file.
        if (bad.count(it.key()) || madeInCode(it.key())) continue;
        if (auto def = readSprite(it.key(), it.value(), fileName, paths, errors_))
            entries_[it.key()] = std::move(def);
    }
    // Has to wait until the loop is done, since a layer may name a sprite that comes later in the
    // document.
    resolveLayers(entries_, fileName, errors_);
    return errors_;
}

Sprite SpriteTable::find(std::string_view id) {
    ensureLoaded();
    auto it = entries_.find(id);
    return it == entries_.end() ? Sprite() : Sprite(it->second);
}

Sprite SpriteTable::findForUse(std::string_view id, std::string_view who) {
    Sprite s = find(id);
    // The order of the conditions keeps found sprites and empty ids, which mean no sprite, out of
    // reported_. The insertion succeeds only for an id not yet in the set, so repeated lookups do
    // not flood the log, whoever asks.
    if (s.empty() && !id.empty() && reported_.emplace(id).second)
        log(std::string(who) + ": unknown sprite \"" + std::string(id) + "\"");
    return s;
}

Sprite SpriteTable::add(SpriteDef def) {
    auto shared = std::make_shared<const SpriteDef>(std::move(def));
    // Copied out first, because the pointer that owns the id is moved away in the next call.
    const std::string id = shared->id;
    return Sprite(addEntry(id, std::move(shared)));
}

}  // namespace tl
