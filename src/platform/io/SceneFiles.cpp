// Scene and prefab files: reading them, and the prefab documents a build keeps.
#include "platform/io/detail/SceneBuild.h"

namespace tl {

namespace fs = std::filesystem;
using namespace scenetext;

// Faults that leave no object list to read stop the load at once; an unknown top-level key or a
// bad object is only recorded, so one run reports as many errors as it can. True means the error
// list is still empty at the end, not merely that objects were created.
bool SceneBuild::scene(std::string_view name) {
    const std::string rel = "scenes/" + std::string(name) + ".json";
    sceneFile_ = io::displayName(rel);
    std::string err;
    fs::path file = io::assetFile(r_.canonicalRoot_, "scenes", name, err);
    std::string text;
    if (!err.empty() || !io::readFile(file, text, err)) {
        fail(sceneFile_, "", "", err);
        return false;
    }
    if (!io::parseJson(text, sceneFile_, sceneDoc_, r_.errors_)) return false;
    if (!sceneDoc_.root().isObject()) {
        fail(sceneFile_, "", "", expected("an object {\"objects\": [...]}", sceneDoc_.root()));
        return false;
    }
    for (auto [k, v] : sceneDoc_.root().members())
        if (k != "objects") fail(sceneFile_, "", k, "unknown key; a scene file holds \"objects\"");
    Json it = sceneDoc_.root().get("objects");
    if (!it) {
        fail(sceneFile_, "", "", "missing \"objects\"");
        return false;
    }
    if (!it.isArray()) {
        fail(sceneFile_, "", "objects", expected("an array", it));
        return false;
    }
    // Shared by all top-level objects: the counts tell same-named roots apart, and the pending
    // list is settled only after the loop, so a reference may name an object that comes later in
    // the file.
    Counts counts;
    PendingList pend;
    for (size_t i = 0; i < it.size(); ++i)
        object(it[i], nullptr, sceneFile_, "", indexed("objects", i), counts, pend);
    settle(pend, scene_.roots());
    return r_.errors_.empty();
}

SceneObject* SceneBuild::prefab(std::string_view name) {
    const PrefabDoc& doc = loadPrefab(std::string(name));
    // An empty error here means the parser or the object check has already reported the file.
    if (!doc.ok) {
        if (!doc.error.empty()) fail(doc.display, "", "", doc.error);
        return nullptr;
    }
    // The prefab being built goes on the stack too, so an instance of it anywhere inside itself is
    // found as a cycle.
    prefabStack_.emplace_back(name);
    Counts counts;
    PendingList pend;
    SceneObject* root = object(doc.doc.root(), nullptr, doc.display, "", "", counts, pend);
    if (root) settle(pend, {&root->transform()});
    prefabStack_.pop_back();
    return r_.errors_.empty() ? root : nullptr;
}

// Failed loads are cached like good ones, so a bad file is read and parsed once however many
// instances name it.
const SceneBuild::PrefabDoc& SceneBuild::loadPrefab(const std::string& name) {
    auto it = prefabs_.find(name);
    if (it != prefabs_.end()) return *it->second;
    auto doc = std::make_unique<PrefabDoc>();
    const std::string rel = "prefabs/" + name + ".json";
    doc->display = io::displayName(rel);
    std::string err;
    fs::path file = io::assetFile(r_.canonicalRoot_, "prefabs", name, err);
    std::string text;
    if (!err.empty()) {
        doc->error = err;
    } else if (!io::readFile(file, text, err)) {
        doc->error = err == "no such file"
                         ? "no prefab " + inQuotes(name) + " (" + doc->display + " does not exist)"
                         : doc->display + ": " + err;
    } else if (io::parseJson(text, doc->display, doc->doc, r_.errors_)) {
        if (doc->doc.root().isObject())
            doc->ok = true;
        else
            fail(doc->display, "", "", expected("one object", doc->doc.root()));
    }
    // Parse errors were reported against the prefab file itself; seen_ keeps them single.
    for (auto& e : r_.errors_) seen_.insert(e);
    // The map holds pointers, so a document stays where it is while nested prefabs add entries;
    // object() keeps using its document across such loads.
    return *prefabs_.emplace(name, std::move(doc)).first->second;
}

}  // namespace tl
