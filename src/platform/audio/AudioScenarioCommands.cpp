/*
 * Adds scenario commands that check the state of an AudioSource, or what the headless mixer
 * recorded of it. Each check counts itself, validates its arguments, finds the source through
 * sourceAt and compares; a mismatch returns false with the found value in `err`. A missing object
 * or source fails the check even when the wanted value is false. Playback history builds up in the
 * mixer's records until `forget played` clears them.
 */
#include "platform/audio/AudioScenarioCommands.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/audio/AudioSource.h"
#include "platform/scenario/ScenarioRunner.h"

namespace tl {
namespace {

using Args = std::vector<std::string>;

// The source at `path` (inactive objects too: a muted or hidden source is still a source).
AudioSource* sourceAt(ScenarioRunner& r, const std::string& path, std::string& err) {
    SceneObject* o = r.engine().findIncludingInactive(path);
    // The comma operator sets `err` and then returns the value after it; the commands below use
    // the same form.
    if (!o) return err = "no object " + path, nullptr;
    AudioSource* s = o->getComponent<AudioSource>();
    if (!s) err = path + " has no AudioSource";
    return s;
}

bool parseFlag(const std::string& s, bool& out) {
    if (s == "true") return out = true, true;
    if (s == "false") return out = false, true;
    return false;
}

const char* text(bool b) {
    return b ? "true" : "false";
}

// `expect NAME PATH true|false` over a property of the source.
ScenarioRunner::Command flagCommand(const char* name, bool (*get)(const AudioSource&)) {
    // Captures `name` as a bare pointer, so it must outlive the command; the callers pass string
    // literals.
    return [name, get](ScenarioRunner& r, const Args& a, std::string& err) {
        r.countCheck();
        bool want;
        if (a.size() != 2 || !parseFlag(a[1], want))
            return err = std::string("usage: expect ") + name + " PATH true|false", false;
        AudioSource* s = sourceAt(r, a[0], err);
        if (!s) return false;
        bool got = get(*s);
        if (got != want) return err = std::string("found ") + text(got), false;
        return true;
    };
}

bool expectVolume(ScenarioRunner& r, const Args& a, std::string& err) {
    r.countCheck();
    char* end = nullptr;
    float want = a.size() == 2 ? std::strtof(a[1].c_str(), &end) : 0.0f;
    // A non-null `end` not at the terminator means trailing text, as in "0.5x". An empty argument
    // parses nothing yet ends at the terminator, so it needs its own test.
    if (a.size() != 2 || !end || *end != '\0' || a[1].empty())
        return err = "usage: expect volume PATH VALUE", false;
    AudioSource* s = sourceAt(r, a[0], err);
    if (!s) return false;
    // The tolerance is absolute: wanting 0.5 accepts 0.505 but not 0.52.
    if (std::fabs(s->volume - want) > 0.01f) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.4g", static_cast<double>(s->volume));
        return err = std::string("found ") + buf, false;
    }
    return true;
}

bool expectClip(ScenarioRunner& r, const Args& a, std::string& err) {
    r.countCheck();
    if (a.size() != 2) return err = "usage: expect clip PATH ID|none", false;
    AudioSource* s = sourceAt(r, a[0], err);
    if (!s) return false;
    std::string got = s->clip ? s->clip.id() : "none";
    if (got != a[1]) return err = "found " + got, false;
    return true;
}

bool expectPlayed(ScenarioRunner& r, const Args& a, std::string& err) {
    r.countCheck();
    const char* usage = "usage: expect played PATH ID [times N]";
    // -1 stands for no count given, which is why a negative N is refused as bad usage.
    long times = -1;
    if (a.size() == 4) {
        char* end = nullptr;
        times = std::strtol(a[3].c_str(), &end, 10);
        if (a[2] != "times" || !end || *end != '\0' || a[3].empty() || times < 0) return err = usage, false;
    } else if (a.size() != 2) {
        return err = usage, false;
    }
    AudioSource* s = sourceAt(r, a[0], err);
    if (!s) return false;
    HeadlessMixer* m = AudioSystem::of(r.engine()).headless();
    if (!m) return err = "expect played: the mixer is not the headless one", false;
    const std::string path = s->object().path();
    long n = 0;
    // Records are matched by the object's own path(), not the path typed in the command. Stop
    // records are skipped, so stopping a clip does not add to its count.
    for (const AudioRecord& rec : m->records())
        if (rec.what != AudioRecord::What::Stop && rec.source == path && rec.clip == a[1]) ++n;
    // Without a count one match is enough; with one it must be exact, so `times 2` fails on 3 and
    // `times 0` demands that there be none.
    if (times < 0 ? n == 0 : n != times) return err = "found " + std::to_string(n) + " times", false;
    return true;
}

}  // namespace

void registerAudioScenarioCommands(ScenarioRunner& runner) {
    runner.addCommand("expect playing",
                      flagCommand("playing", [](const AudioSource& s) { return s.isPlaying(); }));
    // A source that is playing but muted or at volume 0 is not audible, though `expect playing`
    // still finds it true.
    runner.addCommand("expect audible", flagCommand("audible", [](const AudioSource& s) {
                          return s.isPlaying() && !s.mute && s.volume > 0.0f;
                      }));
    runner.addCommand("expect muted", flagCommand("muted", [](const AudioSource& s) { return s.mute; }));
    runner.addCommand("expect volume", expectVolume);
    runner.addCommand("expect clip", expectClip);
    runner.addCommand("expect played", expectPlayed);
    runner.addCommand("forget played", [](ScenarioRunner& r, const Args& a, std::string& err) {
        if (!a.empty()) return err = "usage: forget played", false;
        // With another mixer there are no records to clear, and the command still succeeds.
        if (HeadlessMixer* m = AudioSystem::of(r.engine()).headless()) m->clearRecords();
        return true;
    });
}

}  // namespace tl
