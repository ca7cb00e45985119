/*
 * Declares the options with CLI11, each bound to a field of the caller's Options, so parsing
 * writes straight into that struct and an option left out keeps its default. The returned value
 * steers the program: an exit code ends it, nothing lets it go on with the filled fields.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <cstdio>

namespace app {

std::optional<int> parseOptions(int argc, char** argv, Options& o) {
    CLI::App cli{"Teddy Lane: a touch-driven activity game for young children"};
    cli.add_flag("--headless", o.headless, "Run without a window (fixed time step, no devices)");
    cli.add_option("--scenario", o.scenario, "Play a scenario script (implies --headless)");
    cli.add_option("--scene", o.scene, "Start in this scene instead of the first of the build");
    cli.add_option("--seed", o.seed, "Seed of the random generator");
    // The range is checked only on a typed value, so the default of -1 stands when the option is
    // left out, while a typed -1 is refused.
    cli.add_option("--frames", o.frames, "Run this many frames, then quit")->check(CLI::Range(0, 100000000));
    cli.add_option("--screenshot", o.screenshot, "Draw off-screen and write the last frame to this PNG");
    cli.add_option("--data-dir", o.dataDir,
                   "Folder of the preference store (default: the per-user data folder)");
    cli.add_option("--ads", o.ads, "Test adverts: fill, nofill, flaky or off")
        ->check(CLI::IsMember({"fill", "nofill", "flaky", "off"}));
    cli.add_flag("--check", o.check,
                 "Validate every scene and prefab, list all errors, exit non-zero on any");
    cli.add_option("--log", o.logFile, "Also write the log to this file");
    cli.add_option(
        "--assets", o.assetsDir,
        "Folder of the game's assets (default: the installed data, else found next to the program)");
    // Looked up after both options are added: get_option throws for an unknown name, and this is
    // outside the try.
    auto* scenario = cli.get_option("--scenario");
    auto* screenshot = cli.get_option("--screenshot");
    cli.add_option("--icon", o.icon, "Draw the game's icon off-screen into this 256 x 256 PNG, then quit")
        ->excludes(scenario)
        ->excludes(screenshot);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp derives from ParseError, so its handler has to come first, or --help would
        // end with code 2.
        std::printf("%s", cli.help().c_str());
        return 0;
    } catch (const CLI::ParseError& e) {
        // One line, whatever CLI11 would print.
        std::string msg = e.what();
        if (auto nl = msg.find('\n'); nl != std::string::npos) msg.resize(nl);
        std::fprintf(stderr, "teddylane: %s (see --help)\n", msg.c_str());
        return 2;
    }
    // Set after parsing, so the order of the arguments does not matter.
    if (!o.scenario.empty()) o.headless = true;
    return std::nullopt;
}

}  // namespace app
