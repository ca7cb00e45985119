// CPU pictures: shape rasterisation, fitting pictures into boxes, the placeholder frame.
#ifdef TL_HAVE_SDL
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/backend/sdl/Raster.h"

using namespace tl;
using namespace tl::sdl;

namespace {

ShapeSprite shape(ShapeType type, std::vector<glm::vec4> colors, float radius = 0, glm::vec4 outline = {},
                  float outlineWidth = 0, float angle = 90) {
    ShapeSprite s;
    s.type = type;
    s.colors = std::move(colors);
    s.radius = radius;
    s.outline = outline;
    s.outlineWidth = outlineWidth;
    s.angle = angle;
    return s;
}

// Bytes of a colour given as 0..1 components.
glm::ivec4 bytes(glm::vec4 c) {
    return glm::ivec4(glm::round(c * 255.0f));
}

void expectNear(glm::u8vec4 got, glm::ivec4 want, int tol, const char* where) {
    for (int i = 0; i < 4; ++i)
        EXPECT_LE(std::abs(int(got[i]) - want[i]), tol)
            << where << ": channel " << i << " is " << int(got[i]) << ", expected " << want[i];
}

const glm::vec4 kPink{1.0f, 0.84f, 0.88f, 1.0f};
const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kBlue{0.43f, 0.78f, 1.0f, 1.0f};

}  // namespace

// One table: what a few pixels of each kind of shape must be.
TEST(RasterizeShape, PixelsOfEachKindOfShape) {
    struct Probe {
        int x, y;
        glm::ivec4 want;
        int tol;
    };
    struct Case {
        const char* name;
        ShapeSprite s;
        int w, h;
        std::vector<Probe> probes;
    };
    const glm::ivec4 clear(0, 0, 0, 0);
    const std::vector<Case> cases = {
        {"panel: rounded, outlined",
         shape(ShapeType::RoundRect, {kPink}, 48, kWhite, 8),
         800,
         560,
         {{400, 280, bytes(kPink), 0},   // inside
          {400, 3, bytes(kWhite), 0},    // in the outline band along the top
          {796, 280, bytes(kWhite), 0},  // ... and the right side
          {400, 20, bytes(kPink), 0},    // just inside the outline
          {2, 2, clear, 0},              // outside the rounded corner
          {14, 14, bytes(kWhite), 1}}},  // on the corner's arc: the outline
        {"plain rectangle reaches its corners",
         shape(ShapeType::RoundRect, {kBlue}),
         64,
         32,
         {{0, 0, bytes(kBlue), 0}, {63, 31, bytes(kBlue), 0}, {32, 16, bytes(kBlue), 0}}},
        {"circle",
         shape(ShapeType::Ellipse, {kBlue}),
         128,
         128,
         {{64, 64, bytes(kBlue), 0},
          {1, 1, clear, 0},
          {126, 126, clear, 0},
          {64, 1, bytes(kBlue), 0},
          {10, 64, bytes(kBlue), 0}}},
        {"wide ellipse with outline",
         shape(ShapeType::Ellipse, {kWhite}, 0, kBlue, 8),
         200,
         60,
         {{100, 30, bytes(kWhite), 0},
          {100, 3, bytes(kBlue), 0},
          {3, 30, bytes(kBlue), 0},
          {5, 5, clear, 0}}},
        {"ring: clear fill, opaque outline",
         shape(ShapeType::Ellipse, {glm::vec4(1, 1, 1, 0)}, 0, kWhite, 10),
         160,
         160,
         {{80, 80, clear, 0}, {80, 4, bytes(kWhite), 0}, {155, 80, bytes(kWhite), 0}}},
        {"vertical gradient: first colour on top",
         shape(ShapeType::Gradient, {kPink, kBlue}),
         100,
         200,
         {{50, 0, bytes(kPink), 2}, {50, 199, bytes(kBlue), 2}, {50, 100, bytes((kPink + kBlue) * 0.5f), 2}}},
        {"horizontal gradient of three stops",
         shape(ShapeType::Gradient, {kPink, kWhite, kBlue}, 0, {}, 0, 0),
         300,
         20,
         {{0, 10, bytes(kPink), 3}, {150, 10, bytes(kWhite), 3}, {299, 10, bytes(kBlue), 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RgbaImage img = rasterizeShape(c.s, c.w, c.h);
        ASSERT_EQ(img.width, c.w);
        ASSERT_EQ(img.height, c.h);
        for (const Probe& p : c.probes) {
            std::string where = std::to_string(p.x) + "," + std::to_string(p.y);
            expectNear(img.at(p.x, p.y), p.want, p.tol, where.c_str());
        }
    }
}

TEST(RasterizeShape, EdgesAreAntiAliasedAndTranslucentFillsKeepTheirColour) {
    // A circle's edge has partly covered pixels: neither fully clear nor fully opaque.
    RgbaImage circle = rasterizeShape(shape(ShapeType::Ellipse, {kBlue}), 101, 101);
    int partial = 0;
    for (int x = 0; x < 101; ++x) {
        int a = circle.at(x, 20).a;
        if (a > 0 && a < 255) ++partial;
    }
    EXPECT_GE(partial, 2);
    // A translucent fill keeps its colour at full strength in straight alpha (no dark edge).
    RgbaImage shadow =
        rasterizeShape(shape(ShapeType::Ellipse, {glm::vec4(0.5f, 0.2f, 0.1f, 0.25f)}), 200, 60);
    expectNear(shadow.at(100, 30), bytes(glm::vec4(0.5f, 0.2f, 0.1f, 0.25f)), 1, "centre");
    for (int x = 0; x < 200; ++x) {
        glm::u8vec4 p = shadow.at(x, 30);
        if (p.a == 0) continue;
        EXPECT_NEAR(p.r, 128, 2) << "edge pixel " << x << " darkened";
    }
}

TEST(RasterizeShape, LargePicturesAreSplitAcrossThreadsWithoutSeams) {
    // The sky: every row one colour, rows getting bluer downwards, no row left undrawn.
    const glm::vec4 top(0.56f, 0.77f, 0.99f, 1.0f), bottom(0.88f, 0.97f, 1.0f, 1.0f);
    RgbaImage sky = rasterizeShape(shape(ShapeType::Gradient, {top, bottom}), 1920, 1080);
    int previousRed = -1;
    for (int y = 0; y < 1080; ++y) {
        glm::u8vec4 first = sky.at(0, y);
        ASSERT_EQ(first.a, 255) << "row " << y;
        ASSERT_EQ(sky.at(1919, y), first) << "row " << y;
        ASSERT_EQ(sky.at(960, y), first) << "row " << y;
        ASSERT_GE(int(first.r), previousRed) << "row " << y;
        previousRed = first.r;
    }
    EXPECT_TRUE(sky.opaque());
}

TEST(ResampleInto, KeepsTheAspectCentredAndFiltersOnPremultipliedColour) {
    // A 100 x 50 picture: the left 51 columns opaque red, the rest clear black.
    RgbaImage src(100, 50);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 51; ++x) src.set(x, y, {255, 0, 0, 255});
    RgbaImage out = resampleInto(src, 64, 64);
    ASSERT_EQ(out.width, 64);
    ASSERT_EQ(out.height, 64);
    // 64 x 32 in the middle: rows above and below stay clear.
    EXPECT_EQ(out.at(10, 5).a, 0);
    EXPECT_EQ(out.at(10, 60).a, 0);
    EXPECT_EQ(out.at(10, 32), glm::u8vec4(255, 0, 0, 255));
    // The pixel across the border is partly covered and still pure red (no black fringe).
    glm::u8vec4 border = out.at(32, 32);
    EXPECT_GT(border.a, 0);
    EXPECT_LT(border.a, 255);
    EXPECT_EQ(border.r, 255);
    EXPECT_EQ(border.g, 0);

    // Growing is allowed unless switched off: then the picture keeps its size, centred.
    RgbaImage small(10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) small.set(x, y, {0, 0, 255, 255});
    RgbaImage kept = resampleInto(small, 40, 40, false);
    EXPECT_EQ(kept.at(14, 14).a, 0);
    EXPECT_EQ(kept.at(15, 15), glm::u8vec4(0, 0, 255, 255));
    EXPECT_EQ(kept.at(25, 25).a, 0);
    RgbaImage grown = resampleInto(small, 40, 40);
    EXPECT_EQ(grown.at(2, 2), glm::u8vec4(0, 0, 255, 255));
}

TEST(PlaceholderFrame, IsOutlinedInMagenta) {
    RgbaImage p = placeholderFrame(128, 128);
    expectNear(p.at(64, 2), glm::ivec4(255, 0, 255, 255), 0, "top edge");
    expectNear(p.at(125, 64), glm::ivec4(255, 0, 255, 255), 0, "right edge");
    EXPECT_EQ(p.at(64, 64), glm::u8vec4(255, 255, 255, 191));
}
#endif
