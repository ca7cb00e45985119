// The sandbox drawn off-screen, in the program and in process: the picture, a known sprite at
// its place, the pointer moving the draggable teddy, and the no-display message.
#ifdef TL_HAVE_SDL
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/Modules.h"
#include "platform/assets/AssetPaths.h"
#include "platform/assets/SoundTable.h"
#include "platform/assets/SpriteTable.h"
#include "platform/backend/sdl/PngFile.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/core/Core.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/io/SceneReader.h"
#include "platform/ui/Ui.h"
#include "support/SdlPixels.h"

using namespace tl;
namespace fs = std::filesystem;

namespace {

const fs::path kAssets = fs::path(TL_SOURCE_DIR) / "assets";
// Where the sandbox puts things on the 1920 x 1080 reference screen.
constexpr int kButtonX = 1340, kButtonY = 810;  // the green button's face, left of its label
constexpr int kTeddyX = 400, kTeddyY = 580;     // the teddy's middle
const glm::u8vec4 kButtonGreen{0x7E, 0xD9, 0x57, 255};

using sdltest::near;
// The teddy's fur: red well above blue (the sky and grass around it are not).
bool brownish(glm::u8vec4 c) {
    return c.r > c.b + 40 && c.r > 80 && c.g < c.r;
}

struct ProgramRun {
    int code;
    std::string err;
};
// Runs the program with extra environment settings; no display is reachable.
ProgramRun runProgram(const std::string& args, const fs::path& dir) {
    const fs::path err = dir / "stderr.txt";
    const std::string cmd =
        "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=none_such SDL_AUDIODRIVER=dummy '" +
        std::string(TL_BINARY) + "' --assets '" + kAssets.string() + "' --data-dir '" +
        (dir / "data").string() + "' " + args + " >/dev/null 2>'" + err.string() + "'";
    int status = std::system(cmd.c_str());
    std::ifstream in(err);
    std::stringstream ss;
    ss << in.rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ss.str()};
}

class TempDir {
  public:
    TempDir() : path(fs::path(::testing::TempDir()) / ("tl_sdl_" + std::to_string(::getpid()))) {
        fs::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// The sandbox scene in an engine with the engine's own types, as the program has it.
class Sandbox : public ::testing::Test {
  protected:
    Sandbox() {
        app::registerAllTypes(registry);  // the sandbox uses engine and demo types
        engine.random().seed(1);
        engine.system<AssetPaths>().setRoot(kAssets);
        EXPECT_TRUE(engine.system<SpriteTable>().load().empty());
        EXPECT_TRUE(engine.system<SoundTable>().load().empty());
        installUi(engine);
        EXPECT_TRUE(installSceneReader(engine, kAssets, registry));
        EXPECT_TRUE(engine.scenes().loadNow("Sandbox"));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) view->frame();
    }
    Registry registry;
    Engine engine;
    std::unique_ptr<OffscreenView> view = std::make_unique<OffscreenView>(engine, 1920, 1080);
    void TearDown() override { view.reset(); }
};

}  // namespace

TEST(SdlProgram, ScreenshotOfTheSandboxWithoutAnyDisplay) {
    TempDir dir;
    const fs::path png = dir.path / "sandbox.png";
    ProgramRun r = runProgram("--scene Sandbox --frames 1 --screenshot '" + png.string() + "'", dir.path);
    ASSERT_EQ(r.code, 0) << r.err;
    std::string why;
    const sdl::RgbaImage s = sdl::readPng(png.string(), why);
    ASSERT_EQ(s.width, 1920) << why;
    ASSERT_EQ(s.height, 1080);
    auto at = [&s](int x, int y) { return s.at(x, y); };
    std::set<std::uint32_t> colours;
    for (int y = 0; y < 1080; y += 7)
        for (int x = 0; x < 1920; x += 7) {
            glm::u8vec4 c = at(x, y);
            colours.insert(c.r << 16 | c.g << 8 | c.b);
        }
    EXPECT_GT(colours.size(), 500u) << "a picture, not a plain fill";
    EXPECT_TRUE(near(at(kButtonX, kButtonY), kButtonGreen, 2)) << "the green button";
    EXPECT_TRUE(brownish(at(kTeddyX, kTeddyY))) << "the teddy";
}

TEST(SdlProgram, WithoutADisplayTheGameSuggestsHeadless) {
    TempDir dir;
    ProgramRun r = runProgram("--scene Sandbox --frames 1", dir.path);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("teddylane: no display ("), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("run with --headless"), std::string::npos) << r.err;
    // Headless it runs.
    EXPECT_EQ(runProgram("--headless --scene Sandbox --frames 3", dir.path).code, 0);
}

TEST_F(Sandbox, TheTeddyFollowsTheFingerAndTheButtonBurstsSparkles) {
    ASSERT_TRUE(view->ok()) << view->error();
    frames(1);
    EXPECT_TRUE(brownish(view->pixel(kTeddyX, kTeddyY)));
    EXPECT_FALSE(brownish(view->pixel(kTeddyX + 300, kTeddyY + 100)));
    EXPECT_TRUE(near(view->pixel(kButtonX, kButtonY), kButtonGreen, 2));

    // Drag the teddy 300 px right and 100 px down.
    EventSystem& es = EventSystem::of(engine);
    es.pointerDown({kTeddyX, kTeddyY});
    frames(1);
    for (int i = 1; i <= 10; ++i) {
        es.pointerMove({kTeddyX + 30.0f * i, kTeddyY + 10.0f * i});
        frames(1);
    }
    es.pointerUp({kTeddyX + 300, kTeddyY + 100});
    frames(40);  // the lift springs back
    EXPECT_TRUE(brownish(view->pixel(kTeddyX + 300, kTeddyY + 100)));
    EXPECT_FALSE(brownish(view->pixel(kTeddyX - 100, kTeddyY)));

    // The button: its burst adds to the sparkles.
    ParticleSystem& sparkles = *engine.find("Sparkles")->getComponent<ParticleSystem>();
    const int before = sparkles.particleCount();
    es.pointerDown({kButtonX + 150, kButtonY});
    frames(1);
    es.pointerUp({kButtonX + 150, kButtonY});
    frames(1);
    EXPECT_GE(sparkles.particleCount(), before + 40);
    EXPECT_GT(view->spriteTextures(), 10u);
}
#endif
