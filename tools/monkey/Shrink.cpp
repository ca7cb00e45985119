/*
 * Reduces a failing script by replaying shorter candidates and keeping one only when sameFailure
 * accepts its outcome. The event list is first cut at its end, then thinned from within, and both
 * stages draw on one budget through the shared run counter and start time. Header lines stay in
 * each candidate, so line numbers keep their offset.
 */
#include "Shrink.h"

#include <algorithm>
#include <chrono>

namespace monkey {
namespace {

// The search starts at 7, past "error: ", so it finds the colon after the method; without one, the
// whole line is compared.
std::string errorSource(const std::string& line) {
    // "error: Class.method: what" -> "error: Class.method"
    const size_t colon = line.find(':', 7);
    return line.substr(0, colon);
}

}  // namespace

bool sameFailure(const Outcome& first, const Outcome& o) {
    if (o.kind != first.kind) return false;
    if (o.kind == Kind::ErrorLine) return errorSource(o.detail) == errorSource(first.detail);
    return true;
}

Script shrink(const Game& game, const Session& failing, const Outcome& failed, const Budget& budget,
              int& runs) {
    const auto started = std::chrono::steady_clock::now();
    runs = 0;
    // Checked only between plays, so a session already running may overrun the time limit.
    auto spent = [&] {
        return runs >= budget.runs ||
               std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() >
                   budget.seconds;
    };
    auto fails = [&](const std::vector<std::string>& events) {
        Session s{failing.scene, failing.script};
        s.script.events = events;
        ++runs;
        return sameFailure(failed, runAll(game, {s}, 1).front());
    };

    std::vector<std::string> events = failing.script.events;
    const int header = static_cast<int>(failing.script.header.size());
    if (failed.failedLine > header) {
        // The runner said where it stopped: nothing after that line matters.
        events.resize(std::min(events.size(), static_cast<size_t>(failed.failedLine - header)));
    } else {
        // Otherwise the shortest failing start, by halving.
        size_t lo = 0, hi = events.size();
        // hi is the full length or a length seen to fail, so stopping early still leaves a usable
        // cut.
        while (lo < hi && !spent()) {
            const size_t mid = lo + (hi - lo) / 2;
            if (fails({events.begin(), events.begin() + static_cast<std::ptrdiff_t>(mid)}))
                hi = mid;
            else
                lo = mid + 1;
        }
        events.resize(hi);
    }

    // Take out groups of lines, halving the group size when no group can go.
    size_t parts = 2;
    while (events.size() >= 2 && !spent()) {
        // Rounded up: 10 events in 4 parts give groups of 3, 3, 3 and 1.
        const size_t group = (events.size() + parts - 1) / parts;
        bool removed = false;
        for (size_t start = 0; start < events.size() && !spent(); start += group) {
            std::vector<std::string> candidate(events.begin(),
                                               events.begin() + static_cast<std::ptrdiff_t>(start));
            candidate.insert(
                candidate.end(),
                events.begin() + static_cast<std::ptrdiff_t>(std::min(events.size(), start + group)),
                events.end());
            if (fails(candidate)) {
                events = std::move(candidate);
                // One part fewer keeps the group size about the same for the shorter list.
                parts = std::max<size_t>(parts - 1, 2);
                removed = true;
                break;
            }
        }
        if (removed) continue;
        if (group == 1) break;
        parts = std::min(events.size(), parts * 2);
    }
    Script out = failing.script;
    out.events = events;
    return out;
}

}  // namespace monkey
