/*
 * Registers expectations that compare an object's position, scale or rotation with numbers from
 * the script. Each one counts itself, parses its arguments, finds the object by path and reads its
 * transform, then fails with a usage text, a missing-object text or the value it found. Small
 * helpers turn comma-separated text into floats and back.
 */
#include "platform/scenario/detail/TransformCommands.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/scenario/ScenarioRunner.h"

namespace {

using Args = std::vector<std::string>;

// Numbers separated by commas, exactly `n` of them.
bool parseNumbers(const std::string& text, size_t n, std::vector<float>& out) {
    out.clear();
    size_t start = 0;
    // The test is <= so that the empty piece after a trailing comma is still seen: for "1,2,"
    // start becomes 4, equal to the size, and the empty piece is rejected. Empty text fails the
    // same way.
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string piece =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        char* end = nullptr;
        const float v = std::strtof(piece.c_str(), &end);
        if (piece.empty() || !end || *end != '\0' || !std::isfinite(v)) return false;
        out.push_back(v);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out.size() == n;
}

// Joins values in the form the script uses; std::to_string writes six decimals, so 1.5 appears as
// 1.500000.
std::string show(const std::vector<float>& v) {
    std::string s;
    for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + std::to_string(v[i]);
    return s;
}

}  // namespace

namespace tl::detail {

void addTransformCommands(tl::ScenarioRunner& runner) {
    runner.addCommand("expect position", [](tl::ScenarioRunner& r, const Args& a, std::string& err) {
        r.countCheck();
        std::vector<float> want, within{0.01f};
        // The order of the && terms matters: a failed parse can leave a vector empty, and
        // within[0] is read only after the parses succeeded.
        const bool ok =
            (a.size() == 2 || (a.size() == 4 && a[2] == "within" && parseNumbers(a[3], 1, within))) &&
            parseNumbers(a[1], 2, want) && within[0] >= 0.0f;
        if (!ok) return err = "usage: expect position PATH X,Y [within D]", false;
        tl::SceneObject* o = r.engine().findIncludingInactive(a[0]);
        if (!o) return err = "no object " + a[0], false;
        const glm::vec3 p = o->transform().position();
        // Each axis is tested on its own, so the tolerance is a square: with D = 0.01 an offset of
        // (0.009, 0.009) passes although it is about 0.0127 long. z is not compared.
        if (std::abs(p.x - want[0]) > within[0] || std::abs(p.y - want[1]) > within[0])
            return err = "found " + show({p.x, p.y}), false;
        return true;
    });
    runner.addCommand("expect scale", [](tl::ScenarioRunner& r, const Args& a, std::string& err) {
        r.countCheck();
        std::vector<float> want;
        if (a.size() != 2 || !parseNumbers(a[1], 3, want))
            return err = "usage: expect scale PATH X,Y,Z", false;
        tl::SceneObject* o = r.engine().findIncludingInactive(a[0]);
        if (!o) return err = "no object " + a[0], false;
        const glm::vec3 s = o->transform().localScale();
        // One axis out of tolerance is enough to fail, but the message shows all three.
        for (int i = 0; i < 3; ++i)
            if (std::abs(s[i] - want[static_cast<size_t>(i)]) > 0.001f)
                return err = "found " + show({s.x, s.y, s.z}), false;
        return true;
    });
    runner.addCommand("expect rotation", [](tl::ScenarioRunner& r, const Args& a, std::string& err) {
        r.countCheck();
        std::vector<float> want, within{0.5f};
        const bool ok =
            (a.size() == 2 || (a.size() == 4 && a[2] == "within" && parseNumbers(a[3], 1, within))) &&
            parseNumbers(a[1], 1, want) && within[0] >= 0.0f;
        if (!ok) return err = "usage: expect rotation PATH DEGREES [within D]", false;
        tl::SceneObject* o = r.engine().findIncludingInactive(a[0]);
        if (!o) return err = "no object " + a[0], false;
        // Angles are compared on the circle: -40 and 320 are the same turn.
        const float z = o->transform().eulerAngles().z;
        // remainder brings the difference into -180 to 180: 359.8 against 0.1 differs by 359.7,
        // which becomes -0.3 and passes the default 0.5.
        const float off = std::remainder(z - want[0], 360.0f);
        if (std::abs(off) > within[0]) return err = "found " + std::to_string(z), false;
        return true;
    });
}

}  // namespace tl::detail
