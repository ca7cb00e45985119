#pragma once
// The monkey's scripts: random child-like input as scenario-script lines, made from a seed alone
// (no look at the game while it plays), so the same seed always gives the same script and the
// script replays on its own with `teddylane --scenario`.
//   Random          a small generator with a sequence fixed on every platform
//   Script          header lines (kept by shrinking) and event lines
//   makeScript      a session of random play in one scene
//   makeSoakScript  long play in one scene with a `report` of memory every so often
#include <cstdint>
#include <string>
#include <vector>

namespace monkey {

/// SplitMix64: fixed output for a seed everywhere (the standard distributions are not).
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    /// A whole number in [0, n) (n > 0).
    std::uint64_t below(std::uint64_t n) { return next() % n; }
    /// A number in [lo, hi].
    double between(double lo, double hi);
    /// True with probability p.
    bool chance(double p) { return between(0.0, 1.0) < p; }

  private:
    std::uint64_t state_;
};

/// The seed of one session, from the run's seed, the scene's name and the session's number.
std::uint64_t sessionSeed(std::uint64_t seed, const std::string& scene, int part);

struct Script {
    std::vector<std::string> header;  // comments and the watch: kept whole by shrinking
    std::vector<std::string> events;  // one input (or navigation) per line
    /// The whole text, one line each.
    std::string text() const;
};

/// `events` random inputs in `scene` (started with --scene): taps anywhere and on objects that
/// take pointer input, rapid double taps, drags on and off screen, slider moves, the back key,
/// adverts closed, rewarded or left, waits; every so often back to the scene.
Script makeScript(const std::string& scene, std::uint64_t seed, int events);

/// Random play in `scene` for `seconds` of game time, with the scene loaded afresh and a
/// `report` line every `everySeconds`.
Script makeSoakScript(const std::string& scene, std::uint64_t seed, double seconds, double everySeconds);

}  // namespace monkey
