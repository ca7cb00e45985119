/*
 * Runs one scene or prefab build per call: each entry point puts the engine in build mode, hands
 * the work to a SceneBuild made for that call, and leaves build mode before returning the outcome.
 * Problems go through SceneBuild::fail, which joins file, object and field into one line of the
 * reader's error list. The small text helpers parse reference steps and number arrays and word the
 * messages for the rest of the build.
 */
#include "platform/io/SceneReader.h"

#include <cfloat>
#include <cmath>

#include "platform/assets/AssetPaths.h"
#include "platform/io/detail/SceneBuild.h"

namespace tl {

namespace fs = std::filesystem;
using io::Json;
using io::kindOf;

// ---------------------------------------------------------------- text of the error lines

namespace scenetext {

std::string inQuotes(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out += '"';
    out += s;
    out += '"';
    return out;
}

std::string shortName(std::string_view n) {
    auto p = n.rfind("::");
    return std::string(p == std::string_view::npos ? n : n.substr(p + 2));
}

std::string classNameOf(const TypeDesc& t) {
    if (t.cls)
        if (const ClassInfoBase* c = t.cls()) return c->name();
    return shortName(t.name);
}

std::string expected(std::string_view what, Json found) {
    return "expected " + std::string(what) + ", found " + kindOf(found);
}

// Elements past v.size() keep what the caller put in out, which is how optional trailing
// components get their defaults. On false, out may be partly written, so pass a scratch buffer.
bool numbers(Json v, size_t min, size_t max, float* out) {
    if (!v.isArray() || v.size() < min || v.size() > max) return false;
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].isNumber()) return false;
        double d = v[i].number();
        // Checked while still a double: narrowing a larger value to float is undefined.
        if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

// Splits "Dustbin[1]" into the name "Dustbin" and index 1; a step that does not end in a bracket
// is all name, with index 0. Empty brackets, non-digits and an empty name are refused.
bool parseStep(std::string_view step, std::string_view& name, size_t& index) {
    index = 0;
    name = step;
    if (step.empty()) return false;
    if (step.back() != ']') return true;
    auto lb = step.rfind('[');
    if (lb == std::string_view::npos || lb + 2 > step.size() - 1) return false;
    std::string_view digits = step.substr(lb + 1, step.size() - lb - 2);
    // Six digits at most, so stoul below cannot overflow or throw.
    if (digits.size() > 6) return false;
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    name = step.substr(0, lb);
    index = static_cast<size_t>(std::stoul(std::string(digits)));
    return !name.empty();
}

}  // namespace scenetext

// ---------------------------------------------------------------- errors

void SceneBuild::fail(const std::string& file, std::string_view object, std::string_view slot,
                      std::string_view message) {
    std::string line = file;
    if (!object.empty()) line += ": " + std::string(object);
    if (!slot.empty()) line += ": " + std::string(slot);
    line += ": " + std::string(message);
    // A prefab used many times reports its problems once.
    if (seen_.insert(line).second) r_.errors_.push_back(std::move(line));
}

// ---------------------------------------------------------------- reader

SceneReader::SceneReader(fs::path assetsRoot, const Registry& registry)
    : root_(std::move(assetsRoot)), canonicalRoot_(AssetPaths::canonicalRoot(root_)), registry_(registry) {}
SceneReader::SceneReader(fs::path assetsRoot) : SceneReader(std::move(assetsRoot), Registry::global()) {}
SceneReader::~SceneReader() = default;

bool SceneReader::buildScene(Engine& engine, Scene& scene, std::string_view name) {
    engine.beginBuild();
    SceneBuild b(*this, engine, scene);
    bool ok = b.scene(name);
    engine.endBuild();
    return ok;
}

SceneObject* SceneReader::buildPrefab(Engine& engine, Scene& scene, std::string_view name) {
    engine.beginBuild();
    SceneBuild b(*this, engine, scene);
    SceneObject* root = b.prefab(name);
    engine.endBuild();
    return root;
}

}  // namespace tl
