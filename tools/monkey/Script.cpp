#include "Script.h"

#include <cstdio>

namespace monkey {
namespace {

// The view is 19.2 x 10.8 world units around the origin; "off screen" reaches past its edges.
constexpr double kHalfWidth = 9.6, kHalfHeight = 5.4;
constexpr double kOffWidth = 14.0, kOffHeight = 8.0;
// Back to the scene being played after this many events, so a child who wandered off (home, the
// menu, another activity) does not leave the scene untested.
constexpr int kReturnEvery = 150;

std::string point(Random& r, bool offScreen) {
    const double w = offScreen ? kOffWidth : kHalfWidth, h = offScreen ? kOffHeight : kHalfHeight;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f,%.2f", r.between(-w, w), r.between(-h, h));
    return buf;
}

std::string pickOrPoint(Random& r) {
    return r.chance(0.6) ? "@" + std::to_string(r.below(1000)) : point(r, false);
}

std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// One event; `seconds` grows by about the game time it takes.
void addEvent(Random& r, std::vector<std::string>& out, double& seconds) {
    constexpr double kFrame = 1.0 / 60.0;
    const auto roll = r.below(100);
    if (roll < 22) {  // a tap anywhere
        out.push_back("tap " + point(r, false));
        seconds += 2 * kFrame;
    } else if (roll < 47) {  // a tap on something that takes taps
        out.push_back("tap @" + std::to_string(r.below(1000)));
        seconds += 2 * kFrame;
    } else if (roll < 53) {  // a rapid double tap
        const std::string at = pickOrPoint(r);
        out.push_back("tap " + at);
        out.push_back("tap " + at);
        seconds += 4 * kFrame;
    } else if (roll < 67) {  // drag something, often off the screen
        const auto steps = 2 + r.below(14);
        out.push_back("drag @" + std::to_string(r.below(1000)) + " to " + point(r, r.chance(0.3)) +
                      " steps " + std::to_string(steps));
        seconds += static_cast<double>(steps + 2) * kFrame;
    } else if (roll < 72) {  // a swipe across anything
        const auto steps = 2 + r.below(14);
        out.push_back("drag " + point(r, r.chance(0.2)) + " to " + point(r, r.chance(0.3)) + " steps " +
                      std::to_string(steps));
        seconds += static_cast<double>(steps + 2) * kFrame;
    } else if (roll < 78) {  // drag one thing onto another
        out.push_back("drag @" + std::to_string(r.below(1000)) + " to @" + std::to_string(r.below(1000)));
        seconds += 12 * kFrame;
    } else if (roll < 83) {  // a slider
        out.push_back("try slider @" + std::to_string(r.below(1000)) + " " + number(r.between(0.0, 1.0)));
        seconds += 12 * kFrame;
    } else if (roll < 87) {  // the back key
        out.push_back("key back");
        seconds += kFrame;
    } else if (roll < 93) {  // an advert: closed, watched to its reward, or tapped (left)
        static const char* const kAds[] = {"try ad close", "try ad reward", "try ad click",
                                           "try ad click banner"};
        out.push_back(kAds[r.below(4)]);
        seconds += kFrame;
    } else if (roll < 98) {  // a pause
        const double s = r.between(0.1, 2.0);
        out.push_back("wait " + number(s));
        seconds += s;
    } else {  // a few frames
        const auto n = 1 + r.below(30);
        out.push_back("frames " + std::to_string(n));
        seconds += static_cast<double>(n) * kFrame;
    }
}

void returnTo(const std::string& scene, std::vector<std::string>& out) {
    out.push_back("try load " + scene);
    out.push_back("frames 2");
}

}  // namespace

std::uint64_t Random::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Random::between(double lo, double hi) {
    return lo + (hi - lo) * static_cast<double>(next() >> 11) * 0x1.0p-53;
}

std::uint64_t sessionSeed(std::uint64_t seed, const std::string& scene, int part) {
    std::uint64_t h = 0xCBF29CE484222325ull;  // FNV-1a of the name
    for (unsigned char c : scene) h = (h ^ c) * 0x100000001B3ull;
    Random r(seed ^ h ^ (static_cast<std::uint64_t>(part) * 0xD6E8FEB86659FD93ull));
    return r.next();
}

std::string Script::text() const {
    std::string s;
    for (const auto& l : header) s += l + "\n";
    for (const auto& l : events) s += l + "\n";
    return s;
}

Script makeScript(const std::string& scene, std::uint64_t seed, int events) {
    Script s;
    s.header = {"# monkey: random play in " + scene + ", session seed " + std::to_string(seed) + ", " +
                    std::to_string(events) + " events",
                "watch nolog \"error:\""};
    Random r(seed);
    double seconds = 0;
    for (int i = 0; i < events; ++i) {
        if (i > 0 && i % kReturnEvery == 0) returnTo(scene, s.events);
        addEvent(r, s.events, seconds);
    }
    return s;
}

Script makeSoakScript(const std::string& scene, std::uint64_t seed, double seconds, double everySeconds) {
    Script s;
    s.header = {"# monkey: long play in " + scene + ", session seed " + std::to_string(seed) + ", " +
                    number(seconds) + " s of game time",
                "watch nolog \"error:\"", "report"};
    Random r(seed);
    double t = 0, nextReport = everySeconds;
    while (t < seconds) {
        addEvent(r, s.events, t);
        if (t >= nextReport) {
            // The same scene, loaded afresh, at every report: counts compare like with like.
            returnTo(scene, s.events);
            // What the test recorders keep (log lines, sounds played) is let go, so the report
            // measures the game.
            s.events.push_back("forget log");
            s.events.push_back("forget played");
            s.events.push_back("report");
            nextReport += everySeconds;
        }
    }
    return s;
}

}  // namespace monkey
