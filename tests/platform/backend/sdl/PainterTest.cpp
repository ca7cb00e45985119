// Drawing the DrawList off-screen: positions, colours, alpha, fills, turns, flips, letter-box,
// texts, particles over the UI, the Gui, and the placeholder of a sprite that cannot be drawn.
#ifdef TL_HAVE_SDL
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/backend/sdl/Painter.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/render/Render.h"
#include "platform/ui/Ui.h"
#include "support/SdlPixels.h"

using namespace tl;
using namespace tl::sdl;

namespace {

// Shoelace area of a polygon.
float area(const std::vector<glm::vec2>& p) {
    // Sums the cross product of each edge's end points, closing the ring with the modulo. The sum
    // is twice the area and its sign depends on the winding, hence abs and the half. No points
    // give 0.
    float a = 0.0f;
    for (size_t i = 0; i < p.size(); ++i) {
        const glm::vec2& u = p[i];
        const glm::vec2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return std::abs(a) * 0.5f;
}

// Point in a convex polygon (either winding).
bool inside(const std::vector<glm::vec2>& p, glm::vec2 q) {
    // The point is inside when it lies on the same side of every edge. An edge whose line passes
    // through the point decides nothing and is skipped, so points on the border count as inside.
    // An empty polygon also gives true, so check the area before relying on this.
    int sign = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        glm::vec2 a = p[i], b = p[(i + 1) % p.size()];
        float c = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
        if (std::abs(c) < 1e-6f) continue;
        int s = c > 0 ? 1 : -1;
        if (sign && s != sign) return false;
        sign = s;
    }
    return true;
}

// The width and height are pixels of the picture. In the world 100 of them make one unit, so a 200
// x 100 sprite is 2 x 1 units there.
Sprite shapeSprite(const std::string& id, int w, int h, ShapeSprite s) {
    auto def = std::make_shared<SpriteDef>();
    def->id = id;
    def->width = w;
    def->height = h;
    def->content = std::move(s);
    return Sprite(def);
}
// Leaves the shape type at its default and gives a single colour, so any point of the sprite can
// be probed for that colour.
Sprite solid(const std::string& id, glm::vec4 c, int w = 64, int h = 64) {
    ShapeSprite s;
    s.colors = {c};
    return shapeSprite(id, w, h, s);
}

using sdltest::kBg;

// Compares red, green and blue, each within tol; alpha is not looked at. The casts to int keep the
// difference from wrapping in unsigned bytes and print numbers instead of characters.
void expectColor(glm::u8vec4 got, glm::u8vec4 want, int tol, const std::string& where) {
    for (int i = 0; i < 3; ++i)
        EXPECT_LE(std::abs(int(got[i]) - int(want[i])), tol)
            << where << ": (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << ") where ("
            << int(want.r) << ", " << int(want.g) << ", " << int(want.b) << ") was expected";
}

// Puts a label at the lower left and a button at the lower right of the window. Its rectangles are
// in window pixels from the top left at 1920 x 1080, and the tests probe these same places, so
// moving one means moving the probes.
class Hud : public Component {
    TL_COMPONENT(Hud);

  public:
    void onGui(Gui& g) override {
        GuiStyle s;
        s.fontSize = 40;
        g.label({40, 960, 400, 60}, "Score 12", s);
        pressed = g.button({1500, 940, 300, 100}, "Again", s);
    }
    bool pressed = false;
};
// The body is empty because no field of Hud is described.
void Hud::describe(ClassInfo<Hud>&) {}

// A 1920 x 1080 scene: canvas pixel (x, y) is window pixel (960 + x, 540 - y); world unit
// (x, y) is window pixel (960 + 100 x, 540 - 100 y).
class Painting : public ::testing::Test {
  protected:
    // The camera stands at z = -10 so that it sees what lies at z = 0. The canvas gets the same
    // 1920 x 1080 as the default window, which makes one canvas unit one pixel and lets the tests
    // work out probe points by hand.
    Painting() {
        installUi(engine);
        SceneObject& cam = engine.createObject("Main Camera");
        cam.transform().setPosition({0, 0, -10});
        cam.addComponent<Camera>();
        canvas = &engine.createObject("Canvas");
        canvas->addComponent<Canvas>();
        canvas->addComponent<RectTransform>([](RectTransform& r) { r.size = {1920, 1080}; });
    }
    // Adds an image as the last child of the canvas, so it draws over the ones added before it.
    // pos is its centre, measured from the canvas centre with y up. Without a sprite it is a plain
    // quad of the given colour. The reference returned lets a test change the image before draw().
    Image& image(const std::string& name, glm::vec2 pos, glm::vec2 size, Sprite sprite = {},
                 glm::vec4 color = glm::vec4(1)) {
        SceneObject& o = engine.createObject(name, &canvas->transform());
        o.addComponent<RectTransform>([&](RectTransform& r) {
            r.pos = pos;
            r.size = size;
        });
        return o.addComponent<Image>([&](Image& i) {
            i.sprite = sprite;
            i.color = color;
        });
    }
    // Runs a frame and paints it.
    OffscreenView& draw(int w = 1920, int h = 1080) {
        // The window is made on the first call only; w and h are ignored on later ones, so a test
        // that wants another size must give it the first time.
        if (!view) view = std::make_unique<OffscreenView>(engine, w, h);
        EXPECT_TRUE(view->ok()) << view->error();
        view->frame();
        return *view;
    }
    // The view was built on the engine, so it is released while the engine still lives.
    void TearDown() override { view.reset(); }

    Engine engine;
    SceneObject* canvas = nullptr;
    std::unique_ptr<OffscreenView> view;
};

}  // namespace

TEST(FillPolygon, CoversTheFilledPartFromItsOrigin) {
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        bool clockwise;
        glm::vec2 in, out;  // a point shown, a point not shown
    };
    // Points are in a unit square with y up. Horizontal origins are 0 left and 1 right; vertical
    // ones 0 bottom and 1 top; radial ones 0 bottom, 1 right, 2 top and 3 left. For example, a
    // quarter from the right covers x from 0.75 to 1, so 0.9 is shown and 0.7 is not.
    const std::vector<Case> cases = {
        {FillMethod::Horizontal, 0, 0.25f, true, {0.1f, 0.5f}, {0.3f, 0.5f}},
        {FillMethod::Horizontal, 1, 0.25f, true, {0.9f, 0.5f}, {0.7f, 0.5f}},
        {FillMethod::Vertical, 0, 0.5f, true, {0.5f, 0.4f}, {0.5f, 0.6f}},
        {FillMethod::Vertical, 1, 0.5f, true, {0.5f, 0.6f}, {0.5f, 0.4f}},
        // Radial from the bottom: clockwise (as seen) first sweeps the lower left.
        {FillMethod::Radial, 0, 0.25f, true, {0.25f, 0.25f}, {0.75f, 0.25f}},
        {FillMethod::Radial, 0, 0.25f, false, {0.75f, 0.25f}, {0.25f, 0.25f}},
        // From the top clockwise: the upper right.
        {FillMethod::Radial, 2, 0.25f, true, {0.75f, 0.75f}, {0.25f, 0.75f}},
        {FillMethod::Radial, 1, 0.5f, true, {0.5f, 0.2f}, {0.5f, 0.8f}},
        {FillMethod::Radial, 3, 0.125f, true, {0.2f, 0.6f}, {0.2f, 0.4f}},
        {FillMethod::Radial, 0, 0.875f, true, {0.1f, 0.1f}, {0.6f, 0.1f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.method) << " origin " << c.origin << " amount " << c.amount
                                          << (c.clockwise ? " cw" : " ccw"));
        auto poly = fillPolygon(c.method, c.origin, c.amount, c.clockwise);
        // Amounts in eighths cut the square into pieces of exactly that area.
        EXPECT_NEAR(area(poly), c.amount, 1e-4f);
        // The row with 0.875 is therefore checked by its area alone, since inside() works only for
        // convex polygons.
        if (c.amount <= 0.5f) {  // convex up to a half
            EXPECT_TRUE(inside(poly, c.in));
            EXPECT_FALSE(inside(poly, c.out));
        }
    }
    // The limits: a radial amount of 0 gives no polygon at all, 1 gives the whole square, and with
    // FillMethod::None the amount does not count, so even 0 gives the whole square.
    EXPECT_TRUE(fillPolygon(FillMethod::Radial, 0, 0.0f, true).empty());
    EXPECT_NEAR(area(fillPolygon(FillMethod::Radial, 0, 1.0f, true)), 1.0f, 1e-5f);
    EXPECT_NEAR(area(fillPolygon(FillMethod::None, 0, 0.0f, true)), 1.0f, 1e-5f);
}

TEST_F(Painting, ImagesLandWhereTheCanvasPutsThemWithColourAndAlpha) {
    image("red", {-600, 300}, {200, 100}, {}, {1, 0, 0, 1});
    image("tinted", {-200, 300}, {100, 100}, solid("white", glm::vec4(1)), {0, 1, 0, 1});
    Image& half = image("half", {200, 300}, {100, 100}, solid("white", glm::vec4(1)), {1, 1, 1, 1});
    half.setAlpha(0.5f);
    OffscreenView& v = draw();
    ASSERT_EQ(v.width(), 1920);
    // The quad's centre is (960 - 600, 540 - 300) = (360, 240). It reaches 100 pixels to each side
    // and 50 up and down, so the probes at +110 and +55 lie just outside.
    expectColor(v.pixel(360, 240), {255, 0, 0, 255}, 0, "red quad");
    expectColor(v.pixel(360 + 110, 240), kBg, 0, "right of the red quad");
    expectColor(v.pixel(360, 240 + 55), kBg, 0, "below it");
    expectColor(v.pixel(760, 240), {0, 255, 0, 255}, 1, "white sprite tinted green");
    // Each channel is half way between the background and 255; the tolerance leaves room for
    // rounding.
    expectColor(v.pixel(1160, 240), {152, 166, 188, 255}, 2, "white at half alpha over the background");
}

TEST_F(Painting, FillsTurnsAndFlips) {
    const Sprite white = solid("white", glm::vec4(1));
    Image& h = image("h", {-600, 0}, {400, 100}, white);
    h.fillMethod = FillMethod::Horizontal;
    h.fillAmount = 0.25f;
    Image& r = image("r", {0, 0}, {200, 200}, white);
    r.fillMethod = FillMethod::Radial;
    r.fillOrigin = 2;  // from the top, clockwise: the upper right quarter
    r.fillAmount = 0.25f;
    Image& bar = image("bar", {500, 0}, {300, 40}, white);
    // A quarter turn makes the 300 x 40 bar 40 wide and 300 high, covering y from 390 to 690
    // around x = 1460. Unturned, the probe 120 above its centre would miss it and the one 100 to
    // the right would hit.
    bar.transform().setLocalEulerAngles({0, 0, 90});
    // A world sprite, red on the left and blue on the right, mirrored.
    ShapeSprite g;
    g.type = ShapeType::Gradient;
    g.angle = 0;
    // Each end colour is given twice, so the gradient stays flat near both edges and the probes
    // there can ask for the exact colour.
    g.colors = {{1, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}};
    SceneObject& flag = engine.createObject("flag");
    // World (-3, -3) is window pixel (660, 840), the centre that the flag's probes start from.
    flag.transform().setPosition({-3, -3, 0});
    flag.addComponent<SpriteRenderer>([&](SpriteRenderer& s) {
        s.sprite = shapeSprite("flag", 200, 100, g);
        s.flipX = true;
    });
    OffscreenView& v = draw();
    // The image spans x from 160 to 560, so its filled quarter ends at 260. The probes at 210 and
    // 310 lie on either side of that.
    expectColor(v.pixel(960 - 600 - 150, 540), {255, 255, 255, 255}, 0,
                "first quarter of the horizontal fill");
    expectColor(v.pixel(960 - 600 - 50, 540), kBg, 0, "second quarter");
    expectColor(v.pixel(960 + 50, 540 - 50), {255, 255, 255, 255}, 0, "radial: upper right");
    expectColor(v.pixel(960 - 50, 540 - 50), kBg, 0, "radial: upper left");
    expectColor(v.pixel(960 + 50, 540 + 50), kBg, 0, "radial: lower right");
    expectColor(v.pixel(960 + 500, 540 - 120), {255, 255, 255, 255}, 0, "turned bar, above its centre");
    expectColor(v.pixel(960 + 500 + 100, 540), kBg, 0, "turned bar, right of its centre");
    expectColor(v.pixel(660 - 80, 840), {0, 0, 255, 255}, 0, "mirrored flag: blue on the left");
    expectColor(v.pixel(660 + 80, 840), {255, 0, 0, 255}, 0, "mirrored flag: red on the right");
}

TEST_F(Painting, SteadyScaledAndTintedSpritesLookTheSameFromTheSecondFrameOn) {
    // The software renderer draws these from ready-made textures once they hold still.
    ShapeSprite ring;
    ring.type = ShapeType::Ellipse;
    ring.colors = {{1, 1, 1, 0.6f}};
    ring.outline = {0.2f, 0.4f, 1.0f, 1.0f};
    ring.outlineWidth = 6;
    const Sprite round = shapeSprite("ring", 64, 64, ring);
    image("big", {-400, 0}, {300, 180}, round, {1, 0.8f, 0.6f, 1});
    image("faded", {0, 0}, {50, 90}, round).setAlpha(0.4f);
    ShapeSprite g;
    g.type = ShapeType::Gradient;
    g.angle = 0;
    g.colors = {{1, 0, 0, 1}, {0, 0, 1, 1}};
    SceneObject& flag = engine.createObject("flag");
    flag.transform().setPosition({4, 2, 0});
    // The 100 x 100 sprite becomes 150 x 50 pixels around (1360, 340), so the probes 70 to the
    // side and 22 above sit just inside its edges.
    flag.transform().setLocalScale({1.5f, 0.5f, 1});
    flag.addComponent<SpriteRenderer>([&](SpriteRenderer& s) {
        s.sprite = shapeSprite("flag", 100, 100, g);
        s.flipY = true;
        s.color = {0.5f, 1, 1, 1};
    });
    OffscreenView& v = draw();
    // The colours of the first frame are the reference for the third, so they must be read before
    // another frame is painted over them.
    std::vector<glm::u8vec4> first;
    // Mostly centres and places near the rims, where a texture scaled differently would show
    // first. (700, 600) lies in the corner of the big ring's box but outside the ellipse.
    const std::vector<glm::ivec2> probes = {{560, 540},       {560, 455},       {420, 540},
                                            {700, 600},       {960, 540},       {960, 500},
                                            {1360 - 70, 340}, {1360 + 70, 340}, {1360, 318}};
    for (glm::ivec2 p : probes) first.push_back(v.pixel(p.x, p.y));
    // The sprites must not change between these frames, or they would no longer count as holding
    // still.
    v.frame();
    v.frame();
    for (size_t i = 0; i < probes.size(); ++i)
        expectColor(v.pixel(probes[i].x, probes[i].y), first[i], 2,
                    "frame 3 at " + std::to_string(probes[i].x) + "," + std::to_string(probes[i].y));
    // And it is what was asked for: red (at half, by the tint) on the left, blue on the right.
    glm::u8vec4 left = v.pixel(1360 - 70, 340), right = v.pixel(1360 + 70, 340);
    // The probe is 5 pixels into a width of 150, a thirtieth of the way from red to blue: red is
    // about 246, halved by the tint to 123, and blue about 8. On the right it is the reverse, with
    // blue about 246 and red about 4. flipY does not swap the sides.
    EXPECT_NEAR(left.r, 120, 10);
    EXPECT_LT(left.b, 20);
    EXPECT_GT(right.b, 235);
    EXPECT_LT(right.r, 10);
}

TEST_F(Painting, TheReferenceScreenIsLetterBoxedIntoTheWindow) {
    image("red", {0, 0}, {1920, 1080}, {}, {1, 0, 0, 1});
    // The first draw() of the test, so this size is the one the window gets.
    OffscreenView& v = draw(1000, 1000);
    // 1000 x 562.5 in the middle, black above and below.
    expectColor(v.pixel(500, 100), {0, 0, 0, 255}, 0, "bar above");
    // The scale is 1000 / 1920, which makes the scene 1080 * 1000 / 1920 = 562.5 high and leaves
    // (1000 - 562.5) / 2 = 218.75 for each bar. The corner probe at y = 222 is thus just inside
    // the scene.
    expectColor(v.pixel(500, 900), {0, 0, 0, 255}, 0, "bar below");
    expectColor(v.pixel(500, 500), {255, 0, 0, 255}, 0, "the scene");
    expectColor(v.pixel(2, 222), {255, 0, 0, 255}, 0, "the scene's corner");
    // The viewport keeps the fractions; it is not rounded to whole pixels.
    const ViewRect vp = Screen::of(engine).viewport();
    EXPECT_NEAR(vp.x, 0.0f, 1e-3f);
    EXPECT_NEAR(vp.y, 218.75f, 1e-3f);
    EXPECT_NEAR(vp.w, 1000.0f, 1e-3f);
    EXPECT_NEAR(vp.h, 562.5f, 1e-3f);
}

TEST_F(Painting, TextsParticlesInTheirCanvasAndTheGui) {
    SceneObject& label = engine.createObject("label", &canvas->transform());
    label.addComponent<RectTransform>([](RectTransform& r) {
        r.pos = {600, 300};
        r.size = {300, 120};
    });
    label.addComponent<Text>([](Text& t) {
        t.text = "Hi";
        t.fontSize = 80;
        t.color = {0, 0, 0, 1};
        t.alignment = TextAlign::MiddleCenter;
    });
    // A UI panel under a particle that comes after it in the canvas: the particle draws over it.
    image("panel", {-500, -300}, {300, 300}, {}, {0, 1, 0, 1});
    SceneObject& fx = engine.createObject("fx", &canvas->transform());
    // A world position, although the parent is the canvas: (-5, -3) is window pixel (460, 840),
    // the centre of the panel.
    fx.transform().setPosition({-5, -3, 0});
    auto& ps = fx.addComponent<ParticleSystem>([](ParticleSystem& p) {
        // With no start on waking and a rate of 0, the one particle from emit(1) is the only one.
        // No speed, a life of 10 s and equal start and end colours keep it the same until the
        // frame is painted.
        p.playOnAwake = false;
        p.rateOverTime = 0;
        p.startSpeed = {0, 0};
        p.startSize = {1, 1};
        p.lifetime = {10, 10};
        p.startColor = p.endColor = {1, 0, 0, 1};
    });
    ps.emit(1);
    // A later sibling covers the particle's right half, as a popup over an effect does.
    image("cover", {-450, -300}, {100, 100}, {}, {0, 0, 1, 1});
    engine.createObject("hud").addComponent<Hud>();

    OffscreenView& v = draw();
    // Counts dark pixels in the label's box, which is centred on (1560, 240), instead of probing
    // single points, because the exact shape of the letters depends on the font.
    int dark = 0;
    for (int y = 240 - 60; y < 240 + 60; ++y)
        for (int x = 1560 - 150; x < 1560 + 150; ++x) dark += v.pixel(x, y).r < 40 && v.pixel(x, y).b < 40;
    EXPECT_GT(dark, 300) << "the text's letters";
    expectColor(v.pixel(1560 - 149, 240 - 59), kBg, 0, "the text's box corner");
    // The particle is one unit, or 100 pixels, wide and covers x from 410 to 510; the cover spans
    // 460 to 560. So 430 shows the particle alone, 490 lies where both overlap, and 560 is the
    // first column past the cover, where the panel shows.
    expectColor(v.pixel(430, 840), {255, 0, 0, 255}, 0, "particle over the UI panel");
    expectColor(v.pixel(490, 840), {0, 0, 255, 255}, 0, "the later sibling over the particle");
    expectColor(v.pixel(460 + 100, 840), {0, 255, 0, 255}, 0, "the panel beside it");
    // The Gui button: a dark face with light letters, not the background.
    glm::u8vec4 face = v.pixel(1510, 950);
    // The probe is 10 pixels in from the button's top left corner, clear of the letters in the
    // middle.
    EXPECT_LT(face.r + face.g + face.b, 200);
    int light = 0;
    for (int y = 960; y < 1020; ++y)
        for (int x = 40; x < 440; ++x) light += v.pixel(x, y).r > 200;
    EXPECT_GT(light, 100) << "the Gui label";
}

TEST_F(Painting, OverlaysDrawOverTheGameAndTheGui) {
    // What an advert's cover does: a strip across the bottom with a marked text, over a Gui
    // button and the game.
    struct Strip : Overlay {
        // The sizes come from the painter in window pixels with y down, so at a height of 1080 the
        // strip covers y from 930 to the bottom edge.
        void paint(OverlayPainter& p) override {
            p.fill({0, p.height() - 150, p.width(), 150}, {1, 1, 0.8f, 1});
            p.text({0, p.height() - 150, p.width(), 150}, "Test advert", 60, {0.2f, 0.2f, 0.2f, 1},
                   TextAlign::MiddleCenter);
        }
    };
    image("under", {0, -480}, {1920, 120}, {}, {0, 0, 1, 1});
    engine.createObject("hud").addComponent<Hud>();
    // Needed before addOverlay(), because draw() is what creates the view. The frame after that is
    // the first one with the strip.
    draw();
    view->addOverlay(std::make_unique<Strip>());
    view->frame();
    // The blue 0.8 gives 0.8 * 255 = 204. Both probes are at y = 1000, where without the strip the
    // image (y from 960) and the button (y from 940) would show.
    expectColor(view->pixel(100, 1000), {255, 255, 204, 255}, 0, "strip over the blue image");
    expectColor(view->pixel(1510, 1000), {255, 255, 204, 255}, 0, "strip over the Gui button");
    expectColor(view->pixel(100, 900), kBg, 0, "above the strip");
    int dark = 0;
    for (int y = 960; y < 1060; ++y)
        for (int x = 760; x < 1160; ++x) dark += view->pixel(x, y).r < 90;
    EXPECT_GT(dark, 300) << "the strip's text";
}

TEST_F(Painting, ASpriteThatCannotBeDrawnIsAPlaceholderLoggedOnce) {
    auto def = std::make_shared<SpriteDef>();
    def->id = "lost";
    def->width = def->height = 200;
    // The content names a file that does not exist, so the sprite itself is well formed and the
    // trouble shows only when its picture is made.
    def->content = ImageSprite{"images/lost.png", "/nonexistent/lost.png"};
    image("lost", {0, 0}, {200, 200}, Sprite(def));
    // Must be in place before the first draw, since the message comes when the sprite is first
    // painted. The two further frames show that it is not repeated.
    LogCapture logs;
    OffscreenView& v = draw();
    v.frame();
    v.frame();
    EXPECT_EQ(logs.count("sprites: png \"lost\" (images/lost.png): cannot be read"), 1);
    // The sprite reaches 100 pixels up from its centre, so this point is 3 pixels inside its upper
    // edge, on the placeholder's frame.
    expectColor(v.pixel(960, 540 - 97), {255, 0, 255, 255}, 0, "magenta frame");
}
#endif
