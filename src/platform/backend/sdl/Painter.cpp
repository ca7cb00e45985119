/*
 * Draws one frame of the engine's draw list through an SDL renderer. paint fills the bars and the
 * background, then sends each item through drawItem or drawText, which pick a polygon in quad
 * coordinates and a texture from the sprite cache. Both end in drawPolygon, which uses rectangle
 * copies where it can and triangles for the rest. On a software renderer it also asks variantFor
 * for a ready-made copy, whose lifetime is counted in frame_. That counter advances once, at the
 * end of paint, after the unused copies are dropped.
 */
#include "platform/backend/sdl/Painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace tl::sdl {
namespace {

// Where a ray from the quad's centre at `degrees` (0 = right, counter-clockwise) leaves it.
glm::vec2 squareEdge(float degrees) {
    const float r = glm::radians(degrees);
    glm::vec2 d(std::cos(r), std::sin(r));
    // Dividing by the larger component pushes the unit vector out to the square's edge: 45 degrees
    // gives (1, 1), the upper right corner, and 0 degrees gives (1, 0.5). The divisor cannot be
    // zero, since one component is at least about 0.7.
    d /= std::max(std::abs(d.x), std::abs(d.y));
    return glm::vec2(0.5f) + 0.5f * d;
}

SDL_Color toColor(const glm::vec4& c) {
    // The clamp comes before the cast, because a value outside 0..255 would wrap in a Uint8. 0.5
    // becomes 127.5 and rounds to 128.
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// The corners run lower left, lower right, upper right, upper left. drawPolygon recognises a
// rectangle by this order and by exactly equal coordinates, so both must stay as they are.
std::vector<glm::vec2> rect(float s0, float t0, float s1, float t1) {
    return {{s0, t0}, {s1, t0}, {s1, t1}, {s0, t1}};
}

}  // namespace

std::vector<glm::vec2> fillPolygon(FillMethod method, int origin, float amount, bool clockwise) {
    if (method == FillMethod::None) return rect(0, 0, 1, 1);
    // Written as a negation so that a NaN amount also shows nothing.
    if (!(amount > 0.0f)) return {};
    const float f = std::min(amount, 1.0f);
    switch (method) {
        case FillMethod::Horizontal:
            // Origin 1 fills from the right, any other value from the left: origin 1 with amount
            // 0.25 covers 0.75 to 1.
            return origin == 1 ? rect(1.0f - f, 0, 1, 1) : rect(0, 0, f, 1);
        case FillMethod::Vertical:
            return origin == 1 ? rect(0, 1.0f - f, 1, 1) : rect(0, 0, 1, f);
        case FillMethod::Radial: {
            // A full turn is returned as the plain quad, so that drawPolygon can copy it instead
            // of building triangles.
            if (f >= 1.0f) return rect(0, 0, 1, 1);
            // Origins: 0 bottom, 1 right, 2 top, 3 left. Clockwise (as seen, y up) turns the
            // angle down.
            static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
            const float start = kStart[std::clamp(origin, 0, 3)];
            const float sign = clockwise ? -1.0f : 1.0f;
            const float sweep = f * 360.0f;
            std::vector<glm::vec2> poly{{0.5f, 0.5f}, squareEdge(start)};
            // Corners passed on the way, in the order they are reached.
            std::vector<float> corners;
            for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
                // Degrees travelled from the start to this corner in the turning direction; adding
                // 720 keeps the argument of fmod positive. From the top (90), clockwise with
                // amount 0.5, the sweep is 180 and the corners at 45 and 315 give 45 and 135,
                // while the other two give 315 and 225 and are left out. The result is the right
                // half of the quad.
                float k = std::fmod((corner - start) * sign + 720.0f, 360.0f);
                // The comparison with the sweep is strict because the end point is added
                // separately; a sweep of exactly 45 would otherwise hold the same corner twice.
                if (k > 0.0f && k < sweep) corners.push_back(k);
            }
            // The loop visits corners by their own angle, not by distance from the start, so they
            // need sorting to form an outline that does not cross itself.
            std::sort(corners.begin(), corners.end());
            for (float k : corners) poly.push_back(squareEdge(start + sign * k));
            poly.push_back(squareEdge(start + sign * sweep));
            return poly;
        }
        case FillMethod::None:
            break;
    }
    return rect(0, 0, 1, 1);
}

Painter::Painter(SDL_Renderer* renderer, SpriteCache& cache) : renderer_(renderer), cache_(cache) {
    auto def = std::make_shared<SpriteDef>();
    def->id = "(particle dot)";
    def->width = def->height = 64;
    ShapeSprite dot;
    dot.type = ShapeType::Ellipse;
    // White, so that tinting the dot with an item's colour gives exactly that colour.
    dot.colors = {glm::vec4(1.0f)};
    def->content = dot;
    dot_ = Sprite(std::move(def));
    SDL_RendererInfo info{};
    // Stays false when the renderer cannot be queried; items are then blended and no ready-made
    // copies are made.
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

Painter::~Painter() {
    // The painter owns these textures, and they belong to the renderer, so the painter has to be
    // destroyed before the renderer is.
    for (auto& [key, v] : variants_) SDL_DestroyTexture(v.texture);
}

size_t Painter::VariantHash::operator()(const VariantKey& k) const {
    size_t h = std::hash<const void*>()(k.texture);
    for (size_t v : {size_t(k.w), size_t(k.h), size_t(k.color), size_t(k.flip)}) h = h * 1000003u ^ v;
    return h;
}

SDL_Texture* Painter::variantFor(const VariantKey& key, SDL_Texture* source, const SDL_Rect& src) {
    if (auto it = variants_.find(key); it != variants_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    auto [seen, fresh] = seen_.try_emplace(key, frame_);
    // Needs the key to have been drawn in exactly the previous frame. First seen in frame 10 it
    // gives null; in frame 11 the copy is made. If frame 11 is skipped, frame 12 counts as a new
    // start. A sprite that changes size every frame thus never costs a texture.
    const bool steady = !fresh && seen->second + 1 == frame_;
    seen->second = frame_;
    const size_t bytes = static_cast<size_t>(key.w) * key.h * 4;
    // Nothing is evicted to make room: over the budget, items are drawn directly until
    // dropVariants frees some bytes.
    if (!steady || variantBytes_ + bytes > kVariantBudget) return nullptr;
    // Draw it once, scaled, tinted and mirrored, into a texture of its own.
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, key.w, key.h);
    if (!t) return nullptr;
    // This runs in the middle of paint, so the target and the viewport's clip are saved here and
    // put back below; otherwise the following items would land in the copy or spill over the bars.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer_, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(renderer_);
    SDL_SetRenderTarget(renderer_, t);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // Without blending, the source's colour and alpha are stored as they are. Blending onto the
    // transparent ground would multiply the colour by alpha here and again when the copy is drawn.
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source, key.color >> 24, (key.color >> 16) & 0xFF, (key.color >> 8) & 0xFF);
    SDL_SetTextureAlphaMod(source, key.color & 0xFF);
    SDL_RenderCopyEx(renderer_, source, &src, nullptr, 0.0, nullptr, static_cast<SDL_RendererFlip>(key.flip));
    SDL_SetRenderTarget(renderer_, previous);
    // Restored after the target, because the clip applies to whichever target is current.
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    variants_.emplace(key, Variant{t, frame_, bytes});
    variantBytes_ += bytes;
    return t;
}

void Painter::dropVariants() {
    for (auto it = variants_.begin(); it != variants_.end();) {
        // A copy last used in frame 100 survives the end of frame 160 and goes at the end of frame
        // 161.
        if (frame_ - it->second.lastUsed > kVariantFrames) {
            SDL_DestroyTexture(it->second.texture);
            variantBytes_ -= it->second.bytes;
            it = variants_.erase(it);
        } else {
            ++it;
        }
    }
    // Entries two or more frames old can no longer pass the test in variantFor, so dropping them
    // keeps the map small.
    std::erase_if(seen_, [this](const auto& e) { return frame_ - e.second > 1; });
}

void Painter::paint(Engine& engine) {
    const CameraView view = Camera::mainView(engine);
    // The bars lie outside the viewport, so no clip may be active while they are filled.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const SDL_Rect vp{
        static_cast<int>(std::lround(view.viewport.x)), static_cast<int>(std::lround(view.viewport.y)),
        static_cast<int>(std::lround(view.viewport.w)), static_cast<int>(std::lround(view.viewport.h))};
    // Black bars around the viewport (each pixel is written once: a full clear costs a frame's
    // worth of memory traffic on the software renderer).
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // The top and bottom bars take the full width, the side bars only the viewport's height, so
    // they do not overlap. For a 1000 x 800 window with a 1000 x 600 viewport at y 100, the first
    // two are 100 high and the side bars have no width and are skipped.
    const SDL_Rect bars[4] = {{0, 0, ow, vp.y},
                              {0, vp.y + vp.h, ow, oh - vp.y - vp.h},
                              {0, vp.y, vp.x, vp.h},
                              {vp.x + vp.w, vp.y, ow - vp.x - vp.w, vp.h}};
    for (const SDL_Rect& b : bars)
        if (b.w > 0 && b.h > 0) SDL_RenderFillRect(renderer_, &b);
    const SDL_Color bg = toColor(kBackground);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, bg.a);
    SDL_RenderFillRect(renderer_, &vp);
    SDL_RenderSetClipRect(renderer_, &vp);
    drawn_ = 0;
    // There is no depth test: items are painted in list order, later ones over earlier ones.
    for (const DrawItem& item : DrawList::of(engine).items()) {
        if (item.kind == DrawKind::Text)
            drawText(item, view);
        else
            drawItem(item, view);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Runs after the last item, when no texture taken from the cache is still being used for
    // drawing.
    cache_.endFrame();
    dropVariants();
    ++frame_;
}

void Painter::drawItem(const DrawItem& item, const CameraView& view) {
    if (!(item.color.a > 0.0f) || item.size.x <= 0.0f || item.size.y <= 0.0f) return;
    const std::vector<glm::vec2> poly =
        fillPolygon(item.kind == DrawKind::Image ? item.fillMethod : FillMethod::None, item.fillOrigin,
                    item.fillAmount, item.fillClockwise);
    if (poly.empty()) return;
    // A particle without a sprite is a round dot; other items without one are plain quads.
    const bool dot = !item.hasSprite() && item.kind == DrawKind::Particle;
    const Sprite* sprite = dot ? &dot_ : item.hasSprite() ? item.sprite : nullptr;
    const Texture* tex = sprite ? &cache_.sprite(*sprite) : nullptr;
    // An entry without an SDL texture is drawn as a plain quad in the item's colour.
    if (tex && !tex->texture) tex = nullptr;
    drawPolygon(item, view, poly, tex, {0.0f, 0.0f}, {1.0f, 1.0f}, true);
}

void Painter::drawText(const DrawItem& item, const CameraView& view) {
    if (!(item.color.a > 0.0f)) return;
    const float ppu = view.pixelsPerUnit();
    // Size and wrap width are converted to pixels first, so the text is made at screen resolution:
    // at 50 pixels per unit, a font size of 0.4 gives 20.
    const int px = static_cast<int>(std::lround(item.fontSize * ppu));
    const int wrap = static_cast<int>(std::lround(item.size.x * ppu));
    const Texture* tex = item.text ? cache_.text(*item.text, px, wrap, item.align) : nullptr;
    if (!tex) return;
    // The text's share of its box, placed by the alignment; a box of no size is the text's own.
    DrawItem box = item;
    float bw = item.size.x * ppu, bh = item.size.y * ppu;
    if (bw < 1.0f) bw = static_cast<float>(tex->width), box.size.x = bw / ppu;
    if (bh < 1.0f) bh = static_cast<float>(tex->height), box.size.y = bh / ppu;
    // These shares may exceed 1 when the text is larger than its box. A centred text with fw 1.5
    // runs from -0.25 to 1.25 and overhangs both sides equally.
    const float fw = static_cast<float>(tex->width) / bw, fh = static_cast<float>(tex->height) / bh;
    // The alignment is read as a 3 x 3 grid, row by row from the top: 5 gives column 2 and row 1,
    // so right and middle.
    const int column = static_cast<int>(item.align) % 3, row = static_cast<int>(item.align) / 3;
    const float s0 = column == 0 ? 0.0f : column == 1 ? 0.5f - fw * 0.5f : 1.0f - fw;
    const float t0 = row == 0 ? 1.0f - fh : row == 1 ? 0.5f - fh * 0.5f : 0.0f;
    box.flipX = box.flipY = false;
    drawPolygon(box, view, rect(s0, t0, s0 + fw, t0 + fh), tex, {s0, t0}, {s0 + fw, t0 + fh}, false);
}

void Painter::drawPolygon(const DrawItem& item, const CameraView& view, const std::vector<glm::vec2>& poly,
                          const Texture* tex, glm::vec2 uv0, glm::vec2 uv1, bool keepsTexture) {
    // The quad's corners on screen; an orthographic view maps the quad affinely.
    const float r = glm::radians(item.rotation);
    const glm::vec2 ex = glm::vec2(std::cos(r), std::sin(r)) * item.size.x;
    const glm::vec2 ey = glm::vec2(-std::sin(r), std::cos(r)) * item.size.y;
    const glm::vec2 c(item.center);
    auto screen = [&](glm::vec2 p) {
        glm::vec3 s = view.worldToScreen(glm::vec3(p, item.center.z));
        return glm::vec2(s.x, s.y);
    };
    // One corner and two edge vectors describe the whole quad on screen: a point q of the polygon
    // lies at s00 + sx * q.x + sy * q.y.
    const glm::vec2 s00 = screen(c - 0.5f * ex - 0.5f * ey);
    const glm::vec2 sx = screen(c + 0.5f * ex - 0.5f * ey) - s00;
    const glm::vec2 sy = screen(c - 0.5f * ex + 0.5f * ey) - s00;

    const SDL_Color col = toColor(item.color);
    SDL_Texture* t = tex ? tex->texture : nullptr;
    // Opaque pixels are copied rather than blended on the software renderer (much faster there);
    // a GPU blends for free, and one blend state keeps its shader variants down.
    const SDL_BlendMode blend =
        software_ && (t ? tex->opaque : true) && col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    // The lower limit keeps the divisions by the span below from dividing by zero.
    const glm::vec2 span = glm::max(uv1 - uv0, glm::vec2(1e-6f));
    ++drawn_;

    // Rectangles (whole quads, horizontal and vertical fills, texts) are copies: the copy path is
    // exact and fast everywhere, and SDL 2.26's software renderer reads outside a texture when
    // it turns an axis-aligned pair of textured triangles into a copy itself.
    if (poly.size() == 4 && poly[0].y == poly[1].y && poly[1].x == poly[2].x && poly[2].y == poly[3].y &&
        poly[3].x == poly[0].x) {
        const glm::vec2 lo = glm::min(poly[0], poly[2]), hi = glm::max(poly[0], poly[2]);
        const float angle = glm::degrees(std::atan2(sx.y, sx.x));
        // y up in the quad is y down on screen; the other way round the view mirrors the quad.
        const bool mirrored = sx.x * sy.y - sx.y * sy.x > 0.0f;
        // SDL turns a rectangle about its own centre, so the centre is mapped to the screen and an
        // unturned rectangle is laid around it. The left half of a 200 x 100 quad becomes 100 x
        // 100, centred a quarter of the way along sx.
        const glm::vec2 centre = s00 + sx * ((lo.x + hi.x) * 0.5f) + sy * ((lo.y + hi.y) * 0.5f);
        const glm::vec2 size(glm::length(sx) * (hi.x - lo.x), glm::length(sy) * (hi.y - lo.y));
        const SDL_FRect dst{centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
        if (!t) {
            SDL_SetRenderDrawBlendMode(renderer_, blend);
            SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
            // A rectangle looks the same after half a turn, so 0 and 180 degrees can both be
            // filled directly. Other angles go on to the triangles below.
            if (std::abs(std::remainder(angle, 180.0f)) < 0.01f) {
                SDL_RenderFillRectF(renderer_, &dst);
                return;
            }
        } else {
            // The texture's part under the rectangle (rows go downwards).
            glm::vec2 u((lo.x - uv0.x) / span.x, (hi.x - uv0.x) / span.x);
            // The lowest quarter of the quad (0 to 0.25) gives 0.75 to 1, the last rows of the
            // texture.
            glm::vec2 v(1.0f - (hi.y - uv0.y) / span.y, 1.0f - (lo.y - uv0.y) / span.y);
            bool flipX = item.flipX, flipY = item.flipY != mirrored;
            // SDL mirrors only the part it is given, so the part itself must move to the other
            // side first: 0 to 0.25 becomes 0.75 to 1.
            if (flipX) u = glm::vec2(1.0f) - glm::vec2(u.y, u.x);
            if (flipY) v = glm::vec2(1.0f) - glm::vec2(v.y, v.x);
            auto texel = [](float f, int n) {
                return std::clamp(static_cast<int>(std::lround(f * n)), 0, n);
            };
            const int x0 = texel(u.x, tex->width), x1 = texel(u.y, tex->width);
            const int y0 = texel(v.x, tex->height), y1 = texel(v.y, tex->height);
            // A part so thin that it rounds to no texels draws nothing.
            if (x1 <= x0 || y1 <= y0) return;
            const SDL_Rect src{x0, y0, x1 - x0, y1 - y0};
            const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
            // Software renderers: a sprite drawn whole, upright, scaled or tinted the same way
            // as in the last frame becomes a plain copy of a ready-made texture.
            const int dw = static_cast<int>(std::lround(dst.w)), dh = static_cast<int>(std::lround(dst.h));
            // The bitwise AND is 255 only when all four channels are 255, that is, when there is
            // no tint.
            const bool scaledOrTinted =
                dw != tex->width || dh != tex->height || (col.r & col.g & col.b & col.a) != 255 || flip != 0;
            if (software_ && keepsTexture && scaledOrTinted &&
                std::abs(std::remainder(angle, 360.0f)) < 0.01f && src.w == tex->width &&
                src.h == tex->height && dw > 0 && dh > 0) {
                // Red sits in the top byte and alpha in the lowest; variantFor unpacks the key in
                // the same order.
                const std::uint32_t packed = std::uint32_t(col.r) << 24 | std::uint32_t(col.g) << 16 |
                                             std::uint32_t(col.b) << 8 | col.a;
                if (SDL_Texture* ready = variantFor({t, dw, dh, packed, flip}, t, src)) {
                    // The position is rounded to whole pixels and the size equals the copy's, so
                    // no scaling is left to do.
                    const SDL_Rect at{static_cast<int>(std::lround(dst.x)),
                                      static_cast<int>(std::lround(dst.y)), dw, dh};
                    SDL_RenderCopy(renderer_, ready, nullptr, &at);
                    return;
                }
            }
            // Blend mode and tint are stored in the texture, which other items and variantFor also
            // change, so they are set before every copy.
            SDL_SetTextureBlendMode(t, blend);
            SDL_SetTextureColorMod(t, col.r, col.g, col.b);
            SDL_SetTextureAlphaMod(t, col.a);
            SDL_RenderCopyExF(renderer_, t, &src, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
            return;
        }
    }

    // Other polygons (radial fills, turned plain quads) as triangles fanned from the first point.
    vertices_.clear();
    indices_.clear();
    for (const glm::vec2& q : poly) {
        glm::vec2 p = s00 + sx * q.x + sy * q.y;
        glm::vec2 uv = (q - uv0) / span;
        uv.y = 1.0f - uv.y;  // texture rows go downwards
        if (item.flipX) uv.x = 1.0f - uv.x;
        if (item.flipY) uv.y = 1.0f - uv.y;
        vertices_.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, col, SDL_FPoint{uv.x, uv.y}});
    }
    // Five points give the triangles (0, 1, 2), (0, 2, 3) and (0, 3, 4). A radial fill starts with
    // the quad's centre, so the fan stays correct past half a turn as well.
    for (int i = 1; i + 1 < static_cast<int>(poly.size()); ++i)
        indices_.insert(indices_.end(), {0, i, i + 1});
    if (t) {
        SDL_SetTextureBlendMode(t, blend);
        // The tint travels in the vertex colours here, so the texture's own tint is set to
        // neutral.
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, blend);
    }
    SDL_RenderGeometry(renderer_, t, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
}

}  // namespace tl::sdl
