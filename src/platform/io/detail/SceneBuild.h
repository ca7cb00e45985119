#pragma once
// Internal to the scene reader: one build of a scene or prefab file, in the reader's sections
//   SceneFiles.cpp        reading scene and prefab files
//   SceneObjects.cpp      objects, their keys, components, children and prefab overrides
//   SceneValues.cpp       field values by kind
//   SceneReferences.cpp   reference paths and event bindings, settled once the tree is whole
// and the text helpers they share for the error lines ("FILE: OBJECT: FIELD: MESSAGE").
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/core/Core.h"
#include "platform/io/Files.h"
#include "platform/io/SceneReader.h"

namespace tl {

namespace scenetext {

/// s in double quotes.
std::string inQuotes(std::string_view s);
/// parent/step, or step alone at the root.
inline std::string join(const std::string& parent, const std::string& step) {
    return parent.empty() ? step : parent + "/" + step;
}
/// slot[i].
inline std::string indexed(const std::string& slot, size_t i) {
    return slot + "[" + std::to_string(i) + "]";
}
/// slot.key, or key alone.
inline std::string dotted(const std::string& slot, const std::string& key) {
    return slot.empty() ? key : slot + "." + key;
}
/// "ns::Image" -> "Image": C++ type names as scene files write them.
std::string shortName(std::string_view n);
/// The class a reference field takes, as scene files name it.
std::string classNameOf(const TypeDesc& t);
/// "expected WHAT, found KIND".
std::string expected(std::string_view what, io::Json found);
/// Reads min..max finite numbers from an array into `out`; false when v is no such array.
bool numbers(io::Json v, size_t min, size_t max, float* out);
/// One step of a reference path: "Dustbin" or "Dustbin[1]"; false when it is malformed.
bool parseStep(std::string_view step, std::string_view& name, size_t& index);

}  // namespace scenetext

// One build: a scene file or a prefab file with everything it uses, errors collected.
class SceneBuild {
  public:
    SceneBuild(SceneReader& reader, Engine& engine, Scene& scene) : r_(reader), e_(engine), scene_(scene) {
        r_.errors_.clear();
    }

    bool scene(std::string_view name);
    SceneObject* prefab(std::string_view name);

  private:
    using Json = io::Json;
    using Counts = std::unordered_map<std::string, size_t>;
    // A reference or event binding read before its target exists; settled when the tree is whole.
    struct Pending {
        const TypeDesc* type = nullptr;  // a field reference
        void* addr = nullptr;
        std::string path;
        EventBinding* binding = nullptr;  // or an event binding
        Json entry;
        const std::string* file = nullptr;
        std::string object;
        std::string slot;
    };
    using PendingList = std::vector<Pending>;
    struct PrefabDoc {
        std::string display;
        io::Doc doc;
        bool ok = false;
        std::string error;  // why an instance cannot use it (missing file, bad path)
    };
    struct Where {
        const std::string& file;
        const std::string& object;
    };
    // Values an override set, so that a second key for the same one is an error.
    using Overridden = std::set<std::pair<const void*, std::string>>;
    // The keys of an event binding, once they have been read without error.
    struct BindingKeys {
        SceneObject* target = nullptr;
        std::string targetPath;
        std::string method;
        std::string component;  // empty: any component of the target
        bool dynamic = false;
        Json arg;
    };

    void fail(const std::string& file, std::string_view object, std::string_view slot,
              std::string_view message);
    void fail(const Where& w, std::string_view slot, std::string_view message) {
        fail(w.file, w.object, slot, message);
    }

    // files
    const PrefabDoc& loadPrefab(const std::string& name);

    // objects
    SceneObject* object(Json j, Transform* parent, const std::string& file, const std::string& parentPath,
                        const std::string& slot, Counts& counts, PendingList& pend);
    const PrefabDoc* instancePrefab(Json prefabKey, std::string& prefabName, std::string& error);
    SceneObject& create(const std::string& name, Transform* parent);
    void objectKeys(SceneObject& o, Json j, const Where& w, bool instance);
    bool objectKey(SceneObject& o, std::string_view key, Json v, const Where& w, const std::string& slot);
    void components(SceneObject& o, Json j, const Where& w, PendingList& pend);
    void component(SceneObject& o, const std::string& type, Json entry, const Where& w,
                   const std::string& typeSlot, const std::string& prefix, PendingList& pend);
    void children(SceneObject& o, Json j, const Where& w, PendingList& pend);
    void overrides(SceneObject& root, Json ov, const Where& w, PendingList& pend);
    void overrideKey(SceneObject& root, const std::string& key, Json v, const Where& w, Overridden& done,
                     PendingList& pend);
    void overrideField(SceneObject& target, const std::string& objPath, const std::string& typeAndField,
                       Json v, const Where& w, const std::string& slot, Overridden& done, PendingList& pend);

    // values
    void value(const TypeDesc& t, void* addr, Json v, const Where& w, const std::string& slot,
               PendingList& pend);
    void intValue(int* addr, Json v, const Where& w, const std::string& slot);
    void colourValue(glm::vec4* addr, Json v, const Where& w, const std::string& slot);
    void enumValue(const TypeDesc& t, void* addr, Json v, const Where& w, const std::string& slot);
    void assetValue(const TypeDesc& t, void* addr, Json v, const Where& w, const std::string& slot);
    void structValue(const TypeDesc& t, void* addr, Json v, const Where& w, const std::string& slot,
                     PendingList& pend);

    // references
    SceneObject* resolve(const std::vector<Transform*>& roots, std::string_view path, std::string& error,
                         const Transform* start = nullptr) const;
    void settle(PendingList& pend, const std::vector<Transform*>& roots);
    void settleBinding(const Pending& p, const std::vector<Transform*>& roots);
    bool readBindingKeys(Json s, const Where& w, const std::string& slot,
                         const std::vector<Transform*>& scope, BindingKeys& keys);
    const MethodInfo* bindingMethod(const BindingKeys& keys, const Where& w, const std::string& slot);
    void bindingArg(EventBinding& b, const MethodInfo& m, const BindingKeys& keys, const Where& w,
                    const std::string& slot, const std::vector<Transform*>& scope);

    SceneReader& r_;
    Engine& e_;
    Scene& scene_;
    std::unordered_set<std::string> seen_;
    std::vector<std::string> prefabStack_;
    std::map<std::string, std::unique_ptr<PrefabDoc>, std::less<>> prefabs_;
    io::Doc sceneDoc_;
    std::string sceneFile_;
    // Objects missing a component that failed to be made, or standing in for a prefab that could not
    // be used: references into them would only repeat the first error.
    std::unordered_set<const SceneObject*> incomplete_;
    int depth_ = 0;
    static constexpr int kMaxDepth = 200;
};

}  // namespace tl
