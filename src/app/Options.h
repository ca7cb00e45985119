#pragma once
// The command line of the teddylane executable.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    std::string scenario;
    std::string scene;
    std::optional<std::uint64_t> seed;
    int frames = -1;
    std::string screenshot;
    std::string dataDir;
    std::string ads = "fill";
    bool check = false;
    std::string logFile;
    std::string assetsDir;
    std::string icon;
};

/// Parses argv. Returns an exit code to stop with (0 after --help, 2 for bad arguments, after
/// printing one line), or nothing to go on.
std::optional<int> parseOptions(int argc, char** argv, Options& out);

}  // namespace app
