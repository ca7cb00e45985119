// tl_monkey: seeded random play over every scene of the build, as a small child would play.
//   tl_monkey [--seed N] [--events N] [--scenes A,B] [--jobs N]     random play; exit 1 on a failure
//   tl_monkey --soak SECONDS [--report-every S] [--series FILE]     long play, memory over time
//   tl_monkey --print ...                                           the scripts, not played
// A crash, a sanitizer report, a hang, an "error:" line or a failed script line is a failure: it
// is shrunk to a short script that still fails and printed with the seed and the command that
// replays it. The scenes are read from assets/build.json at every run.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <numeric>
#include <sstream>

#include "Run.h"
#include "Script.h"
#include "Shrink.h"

namespace fs = std::filesystem;
using namespace monkey;

namespace {

std::vector<std::string> buildList(const std::string& assets) {
    std::ifstream in(fs::path(assets) / "build.json");
    if (!in) return {};
    try {
        const auto doc = nlohmann::json::parse(in);
        return doc.at("scenes").get<std::vector<std::string>>();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "monkey: %s/build.json: %s\n", assets.c_str(), e.what());
        return {};
    }
}

std::vector<std::string> splitList(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) out.push_back(item);
    return out;
}

struct Report {
    double seconds = 0;
    long long objects = 0, kilobytes = 0;
};

std::vector<Report> reportsIn(const std::string& output) {
    std::vector<Report> out;
    std::stringstream in(output);
    for (std::string line; std::getline(in, line);) {
        Report r;
        long long frame = 0;
        if (std::sscanf(line.c_str(), "report: frame %lld, time %lf s, objects %lld, resident %lld kB",
                        &frame, &r.seconds, &r.objects, &r.kilobytes) == 4)
            out.push_back(r);
    }
    return out;
}

// Long play: memory and object count must be flat once the first tenth of the time is past.
int soak(const Game& game, const std::vector<std::string>& scenes, std::uint64_t seed, double seconds,
         double every, int jobs, const std::string& seriesFile) {
    std::vector<Session> sessions;
    for (const auto& scene : scenes)
        sessions.push_back({scene, makeSoakScript(scene, sessionSeed(seed, scene, 0), seconds, every)});
    const auto outcomes = runAll(game, sessions, jobs);
    std::ofstream series;
    if (!seriesFile.empty()) {
        series.open(seriesFile);
        series << "scene\tgame_seconds\tobjects\tresident_kB\n";
    }
    int bad = 0;
    std::printf("%-14s %8s  %-34s %-34s %s\n", "scene", "seconds", "objects (after warm-up .. end)",
                "resident MB (after warm-up .. end)", "");
    for (size_t i = 0; i < scenes.size(); ++i) {
        const Outcome& o = outcomes[i];
        const auto reports = reportsIn(o.output);
        for (const auto& r : reports)
            if (series)
                series << scenes[i] << '\t' << r.seconds << '\t' << r.objects << '\t' << r.kilobytes << '\n';
        if (o.kind != Kind::Fine || reports.size() < 3) {
            std::printf("%-14s FAILED: %s: %s\n", scenes[i].c_str(), kindName(o.kind), o.detail.c_str());
            ++bad;
            continue;
        }
        // After warm-up: the first report past a tenth of the time (the store, the clip cache and
        // the allocator's pools fill early).
        size_t from = 0;
        while (from + 1 < reports.size() && reports[from].seconds < seconds / 10) ++from;
        long long minObjects = reports[from].objects, maxObjects = minObjects;
        long long minKb = reports[from].kilobytes, maxKb = minKb;
        for (size_t k = from; k < reports.size(); ++k) {
            minObjects = std::min(minObjects, reports[k].objects);
            maxObjects = std::max(maxObjects, reports[k].objects);
            minKb = std::min(minKb, reports[k].kilobytes);
            maxKb = std::max(maxKb, reports[k].kilobytes);
        }
        const Report &first = reports[from], &last = reports.back();
        // Flat: the object count back where it was at warm-up (give or take what a visit leaves
        // in play, such as an unlocked entry), resident memory within 8 MB or a tenth of it.
        const bool objectsFlat = last.objects <= first.objects + first.objects / 10 + 10;
        const long long grew = last.kilobytes - first.kilobytes;
        const bool memoryFlat = grew <= std::max<long long>(8 * 1024, first.kilobytes / 10);
        char objects[64], memory[64];
        std::snprintf(objects, sizeof objects, "%lld .. %lld (range %lld-%lld)", first.objects, last.objects,
                      minObjects, maxObjects);
        std::snprintf(memory, sizeof memory, "%.1f .. %.1f (range %.1f-%.1f)", first.kilobytes / 1024.0,
                      last.kilobytes / 1024.0, minKb / 1024.0, maxKb / 1024.0);
        std::printf("%-14s %8.0f  %-34s %-34s %s\n", scenes[i].c_str(), last.seconds, objects, memory,
                    objectsFlat && memoryFlat ? "flat" : "GROWS");
        bad += !(objectsFlat && memoryFlat);
    }
    std::printf("monkey --soak: %zu scenes, %.0f s of play each: %d not flat or failed\n", scenes.size(),
                seconds, bad);
    return bad ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Seeded random play over every scene of the build"};
    Game game;
    game.binary = (fs::absolute(argv[0]).parent_path() / "teddylane").string();
#ifdef TL_SOURCE_DIR
    game.assets = std::string(TL_SOURCE_DIR) + "/assets";
#else
    game.assets = fs::absolute("assets").string();
#endif
    std::uint64_t seed = 1;
    int events = 3000, perSession = 1500, jobs = 2, shrinkRuns = 300;
    double shrinkSeconds = 600, soakSeconds = 0, every = 60;
    std::string scenesOption, outDir = (fs::temp_directory_path() / "teddylane-monkey").string(), seriesFile;
    bool print = false;
    app.add_option("--game", game.binary, "the teddylane program to play (default: beside tl_monkey)");
    app.add_option("--assets", game.assets, "its assets folder");
    app.add_option("--seed", seed, "seed of the whole run (default 1)");
    app.add_option("--events", events, "random inputs over all scenes (default 3000)")
        ->check(CLI::PositiveNumber);
    app.add_option("--per-session", perSession, "most inputs in one run of the game (default 1500)")
        ->check(CLI::PositiveNumber);
    app.add_option("--scenes", scenesOption, "scenes to play, comma-separated (default: the build list)");
    app.add_option("--jobs", jobs, "games played at once (default 2)")->check(CLI::PositiveNumber);
    app.add_option("--timeout", game.timeoutSeconds,
                   "seconds before a game counts as hung (default: by length)");
    app.add_option("--out", outDir, "where shrunk failing scripts are written");
    app.add_option("--shrink-runs", shrinkRuns, "most plays spent shrinking one failure (default 300)");
    app.add_option("--shrink-seconds", shrinkSeconds, "most time spent shrinking one failure (default 600)");
    app.add_option("--soak", soakSeconds, "long play: seconds of game time in every scene, memory reported");
    app.add_option("--report-every", every, "long play: game seconds between reports (default 60)");
    app.add_option("--series", seriesFile, "long play: write every report to this file (tab-separated)");
    app.add_flag("--print", print, "print the scripts instead of playing them");
    CLI11_PARSE(app, argc, argv);

    // Sanitizer builds stop at the first report and print a stack; harmless elsewhere.
    ::setenv("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1", 0);
    ::setenv("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1", 0);
    game.seed = seed;

    std::vector<std::string> scenes = scenesOption.empty() ? buildList(game.assets) : splitList(scenesOption);
    if (scenes.empty()) {
        std::fprintf(stderr, "monkey: no scenes to play (is %s/build.json there?)\n", game.assets.c_str());
        return 2;
    }
    game.binary = fs::absolute(game.binary).string();
    game.assets = fs::absolute(game.assets).string();
    if (!print && !fs::exists(game.binary)) {
        std::fprintf(stderr, "monkey: no game at %s (give --game)\n", game.binary.c_str());
        return 2;
    }
    if (soakSeconds > 0) {
        if (!print) return soak(game, scenes, seed, soakSeconds, every, jobs, seriesFile);
        for (const auto& scene : scenes)
            std::printf(
                "# --scene %s\n%s\n", scene.c_str(),
                makeSoakScript(scene, sessionSeed(seed, scene, 0), soakSeconds, every).text().c_str());
        return 0;
    }

    // Share the inputs out over the scenes, and each scene's over runs of at most perSession.
    std::vector<Session> sessions;
    long long total = 0;
    const int perScene =
        std::max(1, (events + static_cast<int>(scenes.size()) - 1) / static_cast<int>(scenes.size()));
    for (const auto& scene : scenes) {
        const int parts = (perScene + perSession - 1) / perSession;
        for (int part = 0; part < parts; ++part) {
            const int n = perScene / parts + (part < perScene % parts ? 1 : 0);
            sessions.push_back({scene, makeScript(scene, sessionSeed(seed, scene, part), n)});
            total += n;
        }
    }
    if (print) {
        for (const auto& s : sessions)
            std::printf("# --scene %s\n%s\n", s.scene.c_str(), s.script.text().c_str());
        return 0;
    }

    const auto started = std::chrono::steady_clock::now();
    const auto outcomes = runAll(game, sessions, jobs);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    std::map<Kind, int> counts;
    int failures = 0;
    for (size_t i = 0; i < sessions.size(); ++i) {
        const Outcome& o = outcomes[i];
        if (o.kind == Kind::Fine) continue;
        ++counts[o.kind];
        std::printf("monkey: FAILED: %s in scene %s (seed %llu, %zu lines): %s\n", kindName(o.kind),
                    sessions[i].scene.c_str(), static_cast<unsigned long long>(seed),
                    sessions[i].script.events.size(), o.detail.c_str());
        if (failures++ >= 3) continue;  // the first few are shrunk; the rest are listed
        int runs = 0;
        Script small = shrink(game, sessions[i], o, {shrinkRuns, shrinkSeconds}, runs);
        small.header.front() += ", shrunk to " + std::to_string(small.events.size()) + " lines";
        fs::create_directories(outDir);
        const std::string file =
            (fs::path(outDir) / ("monkey-" + sessions[i].scene + "-seed" + std::to_string(seed) + "-" +
                                 std::to_string(i) + ".scn"))
                .string();
        std::ofstream(file) << small.text();
        std::printf("monkey: shrunk to %zu lines in %d plays; the script (in %s):\n%s", small.events.size(),
                    runs, file.c_str(), small.text().c_str());
        std::printf("monkey: replay: %s\n", replayCommand(game, sessions[i].scene, file).c_str());
    }
    const int other = counts[Kind::ScriptFailure] + counts[Kind::ExitCode];
    std::printf(
        "monkey: seed %llu: %lld events over %zu scenes (%zu games, %.1f s): %d crashes, %d sanitizer "
        "reports, %d hangs, %d error lines, %d other failures\n",
        static_cast<unsigned long long>(seed), total, scenes.size(), sessions.size(), seconds,
        counts[Kind::Crash], counts[Kind::Sanitizer], counts[Kind::Hang], counts[Kind::ErrorLine], other);
    return failures == 0 ? 0 : 1;
}
