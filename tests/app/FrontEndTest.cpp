// The desktop program's front end as a module: a headless run maps none of SDL's libraries, a
// screenshot (on the command line or in a script) loads the module, and a missing or foreign
// module is one clear message while headless play goes on.
#ifdef TL_PROGRAM_SDL_MODULE
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "support/ShellRun.h"

namespace fs = std::filesystem;

namespace {

const fs::path kFrontEndAssets = fs::path(TL_SOURCE_DIR) / "assets";

using LinkedRun = shelltest::ShellOutput;  // the dynamic linker's lines among the text

// `program` with no display reachable and the dynamic linker naming every library it maps;
// standard output and error together.
LinkedRun runLinked(const fs::path& program, const std::string& args, const fs::path& dir) {
    return shelltest::shellRun("cd '" + dir.string() +
                               "' && env -u DISPLAY -u WAYLAND_DISPLAY LD_DEBUG=libs '" + program.string() +
                               "' --assets '" + kFrontEndAssets.string() + "' --data-dir '" +
                               (dir / "data").string() + "' " + args + " 2>&1");
}

// True when the dynamic linker started `library` (a line "calling init: <path>" naming it).
bool mapsLibrary(const LinkedRun& o, const std::string& library) {
    std::istringstream lines(o.text);
    for (std::string line; std::getline(lines, line);)
        if (line.find("calling init: ") != std::string::npos && line.find(library) != std::string::npos)
            return true;
    return false;
}

struct FrontEnd : ::testing::Test {
    fs::path dir = fs::path(::testing::TempDir()) / ("tl_front_end_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

}  // namespace

TEST_F(FrontEnd, AHeadlessRunMapsNoneOfTheDesktopLibraries) {
    for (const std::string args :
         {"--headless --scene Sample --frames 1", "--headless --scene Boot --frames 1"}) {
        SCOPED_TRACE(args);
        const LinkedRun o = runLinked(TL_BINARY, args, dir);
        ASSERT_EQ(o.code, 0) << o.text;
        ASSERT_TRUE(mapsLibrary(o, "libstdc++")) << "the dynamic linker said nothing:\n" << o.text;
        EXPECT_FALSE(mapsLibrary(o, "teddylane-sdl.so"));
        EXPECT_FALSE(mapsLibrary(o, "libSDL2"));
        EXPECT_FALSE(mapsLibrary(o, "libfreetype"));
        EXPECT_FALSE(mapsLibrary(o, "libpulse"));
    }
}

TEST_F(FrontEnd, AScreenshotLoadsTheModuleOnTheCommandLineAndInAScript) {
    const fs::path png = dir / "shot.png", scripted = dir / "scripted.png", script = dir / "shot.scn";
    LinkedRun o = runLinked(TL_BINARY, "--scene Sandbox --frames 1 --screenshot '" + png.string() + "'", dir);
    ASSERT_EQ(o.code, 0) << o.text;
    EXPECT_TRUE(mapsLibrary(o, "teddylane-sdl.so"));
    EXPECT_TRUE(mapsLibrary(o, "libSDL2"));
    EXPECT_GT(fs::file_size(png), 10000u);

    std::ofstream(script) << "frames 2\nscreenshot " << scripted.string() << "\n";
    o = runLinked(TL_BINARY, "--scene Sandbox --scenario '" + script.string() + "'", dir);
    ASSERT_EQ(o.code, 0) << o.text;
    EXPECT_TRUE(mapsLibrary(o, "teddylane-sdl.so"));
    EXPECT_GT(fs::file_size(scripted), 10000u);

    // A script that takes no picture leaves the front end alone.
    std::ofstream(script) << "frames 2\n";
    o = runLinked(TL_BINARY, "--scene Sandbox --scenario '" + script.string() + "'", dir);
    ASSERT_EQ(o.code, 0) << o.text;
    EXPECT_FALSE(mapsLibrary(o, "teddylane-sdl.so"));
}

// The program copied to a folder of its own, beside no module, then beside a file that is none.
TEST_F(FrontEnd, AMissingOrForeignModuleIsOneMessageAndHeadlessPlayGoesOn) {
    const fs::path program = dir / "teddylane";
    fs::copy_file(TL_BINARY, program);
    const fs::path png = dir / "shot.png";
    struct Case {
        const char* moduleText;  // null: no module
        const char* message;
    };
    for (const Case& c :
         {Case{nullptr, "teddylane: the desktop front end is missing (no teddylane-sdl.so in "},
          Case{"not a library", "teddylane: the desktop front end is missing (cannot load "}}) {
        SCOPED_TRACE(c.message);
        if (c.moduleText) std::ofstream(dir / "teddylane-sdl.so") << c.moduleText;
        LinkedRun o =
            runLinked(program, "--scene Sandbox --frames 1 --screenshot '" + png.string() + "'", dir);
        EXPECT_EQ(o.code, 1);
        EXPECT_NE(o.text.find(c.message), std::string::npos) << o.text;
        EXPECT_NE(o.text.find("run with --headless"), std::string::npos) << o.text;
        EXPECT_FALSE(fs::exists(png));
        fs::path scriptFile = dir / "shot.scn";
        std::ofstream(scriptFile) << "screenshot " << png.string() << "\n";
        o = runLinked(program, "--scene Sandbox --scenario '" + scriptFile.string() + "'", dir);
        EXPECT_NE(o.code, 0);
        EXPECT_NE(o.text.find("the desktop front end is missing: "), std::string::npos) << o.text;
        o = runLinked(program, "--headless --scene Home --frames 30", dir);
        EXPECT_EQ(o.code, 0) << o.text;
    }
}
#endif
