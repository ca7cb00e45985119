/*
 * Checks how window pixels map to world positions and back through an orthographic camera. The
 * letterbox cases need no engine. The camera tests each build their own Engine, place an object
 * named "Main Camera", then compare screenToWorld and worldToScreen with hand-computed points.
 * Screen y grows downwards while world y grows upwards, and the third argument of screenToWorld is
 * a distance in front of the camera, not a world z.
 */
#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/render/Render.h"

using namespace tl;

namespace {

// Compares per axis; at 100 pixels a unit the default tolerance is a tenth of a pixel. A failure
// is reported at these lines, not at the caller's.
void expectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Screen, LetterboxFitsTheReferenceScreenIntoAnyWindow) {
    struct Case {
        float w, h;
        ViewRect want;
    };
    // The scale is the smaller of w/1920 and h/1080, and the spare space is split evenly. For
    // 1000x1000 it is 1000/1920, so the height is 562.5 and each bar is (1000 - 562.5) / 2 =
    // 218.75.
    const Case cases[] = {
        {1920, 1080, {0, 0, 1920, 1080}},
        {960, 540, {0, 0, 960, 540}},
        {1000, 1000, {0, 218.75f, 1000, 562.5f}},  // taller: bars above and below
        {3000, 1080, {540, 0, 1920, 1080}},        // wider: bars left and right
    };
    for (const Case& c : cases) {
        ViewRect r = Screen::letterbox(c.w, c.h);
        EXPECT_NEAR(r.x, c.want.x, 1e-3f) << c.w << "x" << c.h;
        EXPECT_NEAR(r.y, c.want.y, 1e-3f) << c.w << "x" << c.h;
        EXPECT_NEAR(r.w, c.want.w, 1e-3f) << c.w << "x" << c.h;
        EXPECT_NEAR(r.h, c.want.h, 1e-3f) << c.w << "x" << c.h;
    }
}

TEST(Camera, ScreenToWorldMapsTheReferenceScreenAtHundredPixelsAUnit) {
    Engine engine;
    SceneObject& cam = engine.createObject("Main Camera");
    cam.transform().setPosition({1.0f, 2.0f, -10.0f});
    cam.addComponent<Camera>();
    Camera* main = Camera::main(engine);
    ASSERT_NE(main, nullptr);
    // Centre of the screen is the camera's x, y; depth is the distance in front of it.
    expectNear(main->screenToWorld(960, 540, 100), {1.0f, 2.0f, 90.0f});
    expectNear(main->screenToWorld(0, 0, 10), {1.0f - 9.6f, 2.0f + 5.4f, 0.0f});
    expectNear(main->screenToWorld(1920, 1080, 10), {1.0f + 9.6f, 2.0f - 5.4f, 0.0f});
    // 100 pixels right of the centre is one unit: x = 1 + 1.
    expectNear(main->screenToWorld(1060, 540, 10), {2.0f, 2.0f, 0.0f});
}

TEST(Camera, RoundTripsThroughLetterboxedWindows) {
    Engine engine;
    SceneObject& cam = engine.createObject("Main Camera");
    cam.transform().setPosition({0.0f, 0.0f, -10.0f});
    Camera& c = cam.addComponent<Camera>();
    const glm::vec2 windows[] = {{1920, 1080}, {1000, 1000}, {2560, 1080}, {800, 1280}};
    const glm::vec3 points[] = {{0, 0, 0}, {3.2f, -1.0f, 0}, {-9.6f, 5.4f, 0}, {9.0f, -5.0f, 0}};
    for (glm::vec2 win : windows) {
        Screen::of(engine).setWindowSize(win.x, win.y);
        for (glm::vec3 p : points) {
            glm::vec3 s = c.worldToScreen(p);
            // The camera stands at z -10 and the points at z 0, so worldToScreen returns the depth
            // 10, which screenToWorld needs to get back to the same point.
            EXPECT_NEAR(s.z, 10.0f, 1e-4f);
            expectNear(c.screenToWorld(s.x, s.y, s.z), p);
        }
        // The reference screen's corners land on the viewport's corners, not the window's.
        ViewRect v = Screen::of(engine).viewport();
        expectNear(c.screenToWorld(v.x, v.y, 10), {-9.6f, 5.4f, 0.0f});
        expectNear(c.screenToWorld(v.x + v.w, v.y + v.h, 10), {9.6f, -5.4f, 0.0f});
    }
    // In a square window the bars lie outside the reference screen.
    Screen::of(engine).setWindowSize(1000, 1000);
    // The viewport starts at y 218.75, so pixel row 0 is in the upper bar. It is 500 pixels above
    // the centre at 10.8 / 562.5 units each, which gives y 9.6.
    EXPECT_GT(c.screenToWorld(500, 0, 10).y, 5.4f);
}

TEST(Camera, OwnViewportOverridesTheScreenAndNoCameraFallsBackToTheDefaultView) {
    Engine engine;
    EXPECT_EQ(Camera::main(engine), nullptr);
    // Without a camera the view is centred on x, y 0 and looks from z -10, so depth 10 lands on z
    // 0.
    expectNear(Camera::mainView(engine).screenToWorld(960, 540, 10), {0, 0, 0});

    SceneObject& cam = engine.createObject("Main Camera");
    Camera& c = cam.addComponent<Camera>();
    c.setViewport({100, 100, 960, 540});
    // The centre of the camera's own viewport at depth 0 is the camera's position, wherever the
    // viewport lies in the window.
    expectNear(c.screenToWorld(100 + 480, 100 + 270, 0), cam.transform().position());
    c.clearViewport();
    expectNear(c.screenToWorld(960, 540, 0), cam.transform().position());
    // A smaller orthographic size zooms in.
    c.orthographicSize = 2.7f;
    // The size is half the visible height: 5.4 units over 1080 pixels makes 200 pixels one unit,
    // where the default gives two.
    expectNear(c.screenToWorld(960 + 200, 540, 0), cam.transform().position() + glm::vec3(1.0f, 0, 0));

    // Only the object named "Main Camera" is the main camera.
    cam.setName("Other");
    EXPECT_EQ(Camera::main(engine), nullptr);
}

}  // namespace
