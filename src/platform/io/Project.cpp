// The assets folder as a whole: the build list, installing the reader into an engine, resource
// templates, and checking every file.
#include <algorithm>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "platform/assets/AssetPaths.h"
#include "platform/assets/SoundTable.h"
#include "platform/assets/SpriteTable.h"
#include "platform/core/Core.h"
#include "platform/io/Files.h"
#include "platform/io/SceneReader.h"

namespace tl {

namespace fs = std::filesystem;
using io::Doc;
using io::Json;

namespace {

const char* const kBuildFile = "build.json";

// Templates by resource path, per engine: the reader's folder, the hidden holder and the cache.
class ResourceStore : public System {
  public:
    std::unique_ptr<SceneReader> reader;
    std::unordered_map<std::string, Ref<SceneObject>> templates;
    std::unordered_set<std::string> bad;  // files whose errors were logged already
    Ref<SceneObject> holder;
};

// The inactive persistent object under which templates live: never awake, never found by name.
SceneObject& holderOf(Engine& e, ResourceStore& store) {
    if (SceneObject* h = store.holder.get()) return *h;
    SceneObject& h = e.createObjectIn(e.persistentScene(), "(Resources)");
    h.setActive(false);
    store.holder = &h;
    return h;
}

// The names (no extension, '/' separated) of the .json files under a folder of the assets, sorted.
std::vector<std::string> filesUnder(const fs::path& root, const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    const fs::path dir = root / folder;
    if (!fs::is_directory(dir, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path& p = it->path();
        if (p.extension() != ".json" || it->is_directory(ec)) continue;
        fs::path rel = p.lexically_relative(dir);
        rel.replace_extension();
        out.push_back(rel.generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// "FILE: OBJECT: REST" -> {OBJECT, REST}; lines without an object give an empty one.
std::pair<std::string, std::string> splitProblem(const std::string& line) {
    const size_t a = line.find(": ");
    if (a == std::string::npos) return {"", line};
    const size_t b = line.find(": ", a + 2);
    if (b == std::string::npos) return {"", line.substr(a + 2)};
    return {line.substr(a + 2, b - a - 2), line.substr(b + 2)};
}

}  // namespace

std::optional<std::vector<std::string>> readBuildList(const fs::path& assetsRoot,
                                                      std::vector<std::string>& errors) {
    const std::string display = io::displayName(kBuildFile);
    std::string text, err;
    if (!io::readFile(assetsRoot / kBuildFile, text, err)) {
        errors.push_back(display + ": " + err);
        return std::nullopt;
    }
    Doc file;
    if (!io::parseJson(text, display, file, errors)) return std::nullopt;
    Json doc = file.root();
    if (!doc.isObject()) {
        errors.push_back(display + ": expected an object {\"scenes\": [...]}, found " + io::kindOf(doc));
        return std::nullopt;
    }
    for (auto [k, v] : doc.members())
        if (k != "scenes") errors.push_back(display + ": " + k + ": unknown key");
    Json it = doc.get("scenes");
    if (!it || !it.isArray()) {
        errors.push_back(display + ": scenes: " +
                         (!it ? std::string("missing") : "expected an array, found " + io::kindOf(it)));
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (size_t i = 0; i < it.size(); ++i) {
        Json v = it[i];
        const std::string slot = display + ": scenes[" + std::to_string(i) + "]: ";
        if (!v.isString() || v.str().empty()) {
            errors.push_back(slot + "expected a scene name, found " +
                             (v.isString() ? "\"\"" : io::kindOf(v)));
            continue;
        }
        const std::string name = v.str();
        if (std::find(names.begin(), names.end(), name) != names.end()) {
            errors.push_back(slot + "\"" + name + "\" is listed twice");
            continue;
        }
        io::assetFile(assetsRoot, "scenes", name, err);
        if (!err.empty()) {
            errors.push_back(slot + err);
            continue;
        }
        names.push_back(name);
    }
    return names;
}

bool installSceneReader(Engine& engine, const fs::path& assetsRoot) {
    return installSceneReader(engine, assetsRoot, Registry::global());
}

bool installSceneReader(Engine& engine, const fs::path& assetsRoot, const Registry& registry) {
    std::vector<std::string> errors;
    auto list = readBuildList(assetsRoot, errors);
    for (auto& e : errors) log(e);
    engine.scenes().setBuildList(list ? std::move(*list) : std::vector<std::string>{});
    auto reader = std::make_shared<SceneReader>(assetsRoot, registry);
    engine.scenes().setBuilder([reader](Engine& e, Scene& scene, const std::string& name) {
        bool ok = reader->buildScene(e, scene, name);
        for (auto& line : reader->errors()) log(line);
        return ok;
    });
    engine.system<ResourceStore>().reader = std::make_unique<SceneReader>(assetsRoot, registry);
    return errors.empty();
}

SceneObject* loadResource(Engine& engine, std::string_view path) {
    ResourceStore* store = engine.findSystem<ResourceStore>();
    if (!store || !store->reader) {
        logError("Resources", "load", "no assets folder is set; call installSceneReader first");
        return nullptr;
    }
    const std::string key(path);
    if (auto it = store->templates.find(key); it != store->templates.end() && it->second)
        return it->second.get();
    if (store->bad.count(key)) return nullptr;

    const std::string rel = "prefabs/" + key + ".json";
    std::string err;
    fs::path file = io::assetFile(store->reader->assetsRoot(), "prefabs", key, err);
    if (!err.empty()) {
        log(io::displayName(rel) + ": " + err);
        store->bad.insert(key);
        return nullptr;
    }
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return nullptr;

    // Built in a scratch scene, so a bad file leaves nothing behind, then moved under the holder.
    Scene* active = engine.activeScene();
    Scene& scratch = engine.addScene("(resource)", -1);
    engine.beginBuild();
    SceneObject* root = store->reader->buildPrefab(engine, scratch, key);
    if (root) root->transform().setParent(&holderOf(engine, *store).transform(), false);
    engine.endBuild();
    engine.discardScene(scratch);
    engine.setActiveScene(active);
    if (!root) {
        for (auto& line : store->reader->errors()) log(line);
        store->bad.insert(key);
        return nullptr;
    }
    store->templates[key] = root;
    return root;
}

std::vector<std::string> checkAll(const fs::path& assetsRoot) {
    return checkAll(assetsRoot, Registry::global());
}

std::vector<std::string> checkAll(const fs::path& assetsRoot, const Registry& registry) {
    std::vector<std::string> out;
    std::unordered_set<std::string> seen;
    auto add = [&](const std::string& line) {
        if (seen.insert(line).second) out.push_back(line);
    };
    std::error_code ec;
    if (!fs::is_directory(assetsRoot, ec)) {
        add("assets: no assets folder at " + assetsRoot.string());
        return out;
    }
    std::vector<std::string> errors;
    auto list = readBuildList(assetsRoot, errors);
    for (auto& e : errors) add(e);
    if (list)
        for (size_t i = 0; i < list->size(); ++i) {
            std::string err;
            fs::path file = io::assetFile(assetsRoot, "scenes", (*list)[i], err);
            if (err.empty() && !fs::is_regular_file(file, ec))
                add(io::displayName(kBuildFile) + ": scenes[" + std::to_string(i) + "]: no scene file " +
                    io::displayName("scenes/" + (*list)[i] + ".json"));
        }

    // A scratch engine: nothing built here is kept, and the caller's engine is left alone.
    Engine scratch;
    // The asset tables are checked too, and scene ids resolve against this folder's tables.
    scratch.system<AssetPaths>().setRoot(assetsRoot);
    // A folder without a table has no such assets: any id used in a scene is then reported there.
    if (fs::exists(assetsRoot / "sprites.json", ec))
        for (auto& e : scratch.system<SpriteTable>().load()) add(e);
    if (fs::exists(assetsRoot / "sounds.json", ec))
        for (auto& e : scratch.system<SoundTable>().load()) add(e);
    SceneReader reader(assetsRoot, registry);
    // The modules' checks look at each file that built (one that did not is reported already).
    const auto checks = registry.sceneChecks();
    auto runChecks = [&](const BuiltFile& file) {
        std::vector<std::string> problems;
        for (const SceneCheck* check : checks) (*check)(file, problems);
        return problems;
    };
    struct Checked {
        std::vector<std::string> errors, problems;
    };
    std::vector<Checked> scenes, prefabs;
    for (const std::string& name : filesUnder(assetsRoot, "scenes")) {
        Scene& s = scratch.addScene(name, -1);
        Checked c;
        if (reader.buildScene(scratch, s, name))
            c.problems = runChecks({io::displayName("scenes/" + name + ".json"), false, s.roots()});
        c.errors = reader.errors();
        scenes.push_back(std::move(c));
        scratch.discardScene(s);
    }
    for (const std::string& name : filesUnder(assetsRoot, "prefabs")) {
        Scene& s = scratch.addScene(name, -1);
        Checked c;
        if (SceneObject* root = reader.buildPrefab(scratch, s, name))
            c.problems =
                runChecks({io::displayName("prefabs/" + name + ".json"), true, {&root->transform()}});
        c.errors = reader.errors();
        prefabs.push_back(std::move(c));
        scratch.discardScene(s);
    }
    // A check's problem inside a prefab is reported with the prefab, not again in every scene
    // that places it: a scene's line is left out when its object path ends with the prefab's
    // and the rest of the line is the same.
    std::vector<std::pair<std::string, std::string>> inPrefabs;  // object path, rest of the line
    for (const Checked& c : prefabs)
        for (const std::string& line : c.problems) inPrefabs.push_back(splitProblem(line));
    auto repeatsPrefab = [&](const std::string& line) {
        const auto [path, rest] = splitProblem(line);
        for (const auto& [ppath, prest] : inPrefabs)
            if (rest == prest &&
                (path == ppath || (path.size() > ppath.size() &&
                                   path.compare(path.size() - ppath.size(), ppath.size(), ppath) == 0 &&
                                   path[path.size() - ppath.size() - 1] == '/')))
                return true;
        return false;
    };
    for (const Checked& c : scenes) {
        for (const auto& e : c.errors) add(e);
        for (const auto& p : c.problems)
            if (!repeatsPrefab(p)) add(p);
    }
    for (const Checked& c : prefabs) {
        for (const auto& e : c.errors) add(e);
        for (const auto& p : c.problems) add(p);
    }
    return out;
}

}  // namespace tl
