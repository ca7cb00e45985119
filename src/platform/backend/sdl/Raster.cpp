#include "platform/backend/sdl/Raster.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace tl::sdl {
namespace {

glm::vec4 premultiply(glm::vec4 c) {
    return {glm::vec3(c) * c.a, c.a};
}

// Premultiplied colour -> straight RGBA bytes (the hot path of every picture: no libm calls).
inline glm::u8vec4 toBytes(glm::vec4 premul) {
    const float a = premul.a < 0.0f ? 0.0f : (premul.a > 1.0f ? 1.0f : premul.a);
    if (a <= 0.0f) return {0, 0, 0, 0};
    const float inv = a >= 0.9999f ? 1.0f : 1.0f / a;
    auto byte = [](float v) {
        v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
        return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
    };
    return {byte(premul.r * inv), byte(premul.g * inv), byte(premul.b * inv), byte(a)};
}

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// A build without threads (the web page): every picture in one pass.
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

// Runs body(y0, y1) over the rows of a picture, on several threads when it is large.
template <class F>
void forRows(int height, size_t pixels, F&& body) {
    const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
    const int n = !kThreads || pixels < 200000 ? 1 : static_cast<int>(std::min(8u, hw));
    if (n <= 1) {
        body(0, height);
        return;
    }
    std::vector<std::thread> threads;
    const int step = (height + n - 1) / n;
    for (int y0 = step; y0 < height; y0 += step)
        threads.emplace_back([&body, y0, step, height] { body(y0, std::min(height, y0 + step)); });
    body(0, std::min(height, step));
    for (auto& t : threads) t.join();
}

// Signed distance to the edge of the shape (negative inside), in pixels, from its centre.
float roundRectDistance(glm::vec2 p, glm::vec2 half, float r) {
    r = std::clamp(r, 0.0f, std::min(half.x, half.y));
    glm::vec2 q = glm::abs(p) - (half - glm::vec2(r));
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// A first-order distance to an ellipse: the implicit function over its gradient's length.
// Exact on circles and close enough for a one-pixel edge on the ellipses sprites use.
float ellipseDistance(glm::vec2 p, glm::vec2 half) {
    glm::vec2 ab = glm::max(half, glm::vec2(1e-3f));
    glm::vec2 n = p / ab;
    float k = glm::length(n);
    if (k < 1e-6f) return -std::min(ab.x, ab.y);
    float g = glm::length(p / (ab * ab));
    return (k - 1.0f) * k / g;
}

// The fill at a point: one colour, or evenly spaced stops along the gradient direction.
glm::vec4 fillAt(const ShapeSprite& s, glm::vec2 p, glm::vec2 dir, float extent) {
    const auto& c = s.colors;
    if (c.empty()) return glm::vec4(0.0f);
    if (c.size() == 1) return premultiply(c[0]);
    float t = extent > 0.0f ? (glm::dot(p, dir) + extent) / (2.0f * extent) : 0.0f;
    float pos = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(c.size() - 1);
    size_t i = std::min(static_cast<size_t>(pos), c.size() - 2);
    float f = pos - static_cast<float>(i);
    return glm::mix(premultiply(c[i]), premultiply(c[i + 1]), f);
}

// Weights of a one-dimensional resampling from n source samples to m: a box filter over the
// covered source span when shrinking, a tent (linear) filter when growing.
struct Tap {
    int src;
    float weight;
};
std::vector<std::vector<Tap>> taps(int n, int m) {
    std::vector<std::vector<Tap>> out(static_cast<size_t>(m));
    const double scale = static_cast<double>(n) / m;
    for (int i = 0; i < m; ++i) {
        auto& t = out[static_cast<size_t>(i)];
        if (scale >= 1.0) {
            double lo = i * scale, hi = (i + 1) * scale;
            for (int j = static_cast<int>(lo); j < n && j < hi; ++j) {
                double w = std::min<double>(hi, j + 1) - std::max<double>(lo, j);
                if (w > 1e-9) t.push_back({j, static_cast<float>(w / scale)});
            }
        } else {
            double c = (i + 0.5) * scale - 0.5;
            int j0 = static_cast<int>(std::floor(c));
            float f = static_cast<float>(c - j0);
            int a = std::clamp(j0, 0, n - 1), b = std::clamp(j0 + 1, 0, n - 1);
            t.push_back({a, 1.0f - f});
            t.push_back({b, f});
        }
    }
    return out;
}

}  // namespace

glm::u8vec4 RgbaImage::at(int x, int y) const {
    const std::uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void RgbaImage::set(int x, int y, glm::u8vec4 c) {
    std::uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

bool RgbaImage::opaque() const {
    for (size_t i = 3; i < pixels.size(); i += 4)
        if (pixels[i] != 255) return false;
    return true;
}

RgbaImage rasterizeShape(const ShapeSprite& s, int w, int h) {
    RgbaImage img(std::max(w, 0), std::max(h, 0));
    const glm::vec2 half(static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.5f);
    const float rad = glm::radians(s.angle);
    // Screen rows grow downwards, so angle 90 (top to bottom) is +y here. Components that are
    // zero but for rounding are made zero, so a vertical gradient has rows of one colour.
    glm::vec2 dir(std::cos(rad), std::sin(rad));
    if (std::abs(dir.x) < 1e-6f) dir.x = 0.0f;
    if (std::abs(dir.y) < 1e-6f) dir.y = 0.0f;
    const float extent = std::abs(half.x * dir.x) + std::abs(half.y * dir.y);
    const float ow = std::max(0.0f, s.outlineWidth);
    const glm::vec4 outline = premultiply(s.outline);
    const bool ellipse = s.type == ShapeType::Ellipse;
    const float radius = ellipse ? 0.0f : std::clamp(s.radius, 0.0f, std::min(half.x, half.y));
    const bool solid = s.colors.size() <= 1;
    const glm::u8vec4 solidBytes = toBytes(solid ? fillAt(s, {0.0f, 0.0f}, dir, extent) : glm::vec4(0.0f));
    // Pixels this far inside the edge show the fill alone (no edge, no outline).
    const float margin = ow + 1.5f;
    forRows(img.height, img.pixels.size() / 4, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const float py = static_cast<float>(y) + 0.5f - half.y;
            const float ay = std::abs(py);
            // Half-width of this row's deep inside, or -1 when it has none.
            float deep = -1.0f;
            if (ellipse) {
                const float a = half.x - margin, b = half.y - margin;
                if (a > 0.0f && b > 0.0f && ay < b) deep = a * std::sqrt(1.0f - (ay / b) * (ay / b));
            } else if (ay < half.y - margin) {
                deep = ay <= half.y - radius ? half.x - margin : half.x - radius;
            }
            for (int x = 0; x < img.width; ++x) {
                const glm::vec2 p(static_cast<float>(x) + 0.5f - half.x, py);
                if (std::abs(p.x) < deep) {
                    img.set(x, y, solid ? solidBytes : toBytes(fillAt(s, p, dir, extent)));
                    continue;
                }
                const float d = ellipse ? ellipseDistance(p, half) : roundRectDistance(p, half, radius);
                const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
                if (coverage <= 0.0f) continue;
                glm::vec4 c = fillAt(s, p, dir, extent);
                if (ow > 0.0f) {
                    // 1 inside the band of the outline, 0 deeper inside, anti-aliased at its inner edge.
                    const float band = std::clamp(0.5f + d + ow, 0.0f, 1.0f);
                    c = glm::mix(c, outline, band);
                }
                img.set(x, y, toBytes(c * coverage));
            }
        }
    });
    return img;
}

RgbaImage resampleInto(const RgbaImage& src, int w, int h, bool upscale) {
    RgbaImage out(std::max(w, 0), std::max(h, 0));
    if (src.width <= 0 || src.height <= 0 || w <= 0 || h <= 0) return out;
    double scale = std::min(static_cast<double>(w) / src.width, static_cast<double>(h) / src.height);
    if (!upscale) scale = std::min(scale, 1.0);
    const int dw = std::clamp(static_cast<int>(std::lround(src.width * scale)), 1, w);
    const int dh = std::clamp(static_cast<int>(std::lround(src.height * scale)), 1, h);
    const int ox = (w - dw) / 2, oy = (h - dh) / 2;

    // Premultiplied floats, then a horizontal and a vertical pass.
    std::vector<glm::vec4> pm(static_cast<size_t>(src.width) * src.height);
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x)
            pm[static_cast<size_t>(y) * src.width + x] = premultiply(glm::vec4(src.at(x, y)) / 255.0f);
    const auto tx = taps(src.width, dw);
    const auto ty = taps(src.height, dh);
    std::vector<glm::vec4> rows(static_cast<size_t>(dw) * src.height);
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < dw; ++x) {
            glm::vec4 acc(0.0f);
            for (const Tap& t : tx[static_cast<size_t>(x)])
                acc += pm[static_cast<size_t>(y) * src.width + t.src] * t.weight;
            rows[static_cast<size_t>(y) * dw + x] = acc;
        }
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x) {
            glm::vec4 acc(0.0f);
            for (const Tap& t : ty[static_cast<size_t>(y)])
                acc += rows[static_cast<size_t>(t.src) * dw + x] * t.weight;
            out.set(ox + x, oy + y, toBytes(acc));
        }
    return out;
}

void blendOver(RgbaImage& base, const RgbaImage& top, int x0, int y0) {
    for (int y = 0; y < top.height; ++y) {
        int by = y0 + y;
        if (by < 0 || by >= base.height) continue;
        for (int x = 0; x < top.width; ++x) {
            int bx = x0 + x;
            if (bx < 0 || bx >= base.width) continue;
            glm::vec4 s = premultiply(glm::vec4(top.at(x, y)) / 255.0f);
            if (s.a <= 0.0f) continue;
            glm::vec4 d = premultiply(glm::vec4(base.at(bx, by)) / 255.0f);
            base.set(bx, by, toBytes(s + d * (1.0f - s.a)));
        }
    }
}

RgbaImage placeholderFrame(int w, int h) {
    ShapeSprite s;
    s.type = ShapeType::RoundRect;
    const float side = static_cast<float>(std::min(w, h));
    s.radius = side / 8.0f;
    s.colors = {glm::vec4(1.0f, 1.0f, 1.0f, 0.75f)};
    s.outline = kPlaceholderColor;
    s.outlineWidth = std::max(2.0f, side / 16.0f);
    return rasterizeShape(s, w, h);
}

}  // namespace tl::sdl
