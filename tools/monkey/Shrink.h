#pragma once
// Shrinking a failing monkey script to a short one that still fails the same way: first the
// shortest failing start of it, then lines taken out in ever smaller groups while it still
// fails (delta debugging), within a budget of runs and time.
#include "Run.h"

namespace monkey {

struct Budget {
    int runs = 300;
    double seconds = 600;
};

/// True when `o` is the same failure as `first` (same kind; for an error line, the same
/// "error: <Class>.<method>" start).
bool sameFailure(const Outcome& first, const Outcome& o);

/// The shortest script found that fails as `failed` did; `runs` is set to the number of plays.
Script shrink(const Game& game, const Session& failing, const Outcome& failed, const Budget& budget,
              int& runs);

}  // namespace monkey
