#pragma once
// AssetTable: what the sprite table and the sound table share, written once.
//   AssetTable<Table, Entry>   base of a table of entries by id, loaded from one JSON file of the
//                              assets folder: load, ids, size, loaded, errors; entries made in
//                              code outlive reloads
//   assetFieldDesc<Table>()    the scene-data description of a handle field whose id is looked up
//                              in the current engine's table (FieldTraits<Sprite>, <AudioClip>)
// A Table names what it holds: `Handle` (what find returns), `kFile` (its default file), `kNoun`
// (the word in messages: "sprite", "sound") and `kHandleName` (the field type's name); it reads
// the text of its file in `readTable(json, file, paths)`.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/assets/AssetPaths.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace tl {

/// The entries of one asset file by id, as an engine system (Phase::None).
template <class Table, class Entry>
class AssetTable : public System {
  public:
    /// Loads the table's file from the current engine's AssetPaths; returns every error (empty: ok).
    std::vector<std::string> load() {
        if (Engine* engine = Engine::currentOrNull()) return load(engine->system<AssetPaths>());
        return load(AssetPaths());
    }
    /// Loads `file` (relative to the assets root) and replaces the table; returns every error.
    std::vector<std::string> load(const AssetPaths& paths, std::string_view file = Table::kFile) {
        std::string why;
        auto text = paths.readText(file, why);
        if (!text) {
            beginLoad();
            errors_ = {std::string(file) + ": " + why};
            return errors_;
        }
        return static_cast<Table&>(*this).readTable(*text, file, paths);
    }

    /// Every id, sorted.
    std::vector<std::string> ids() const {
        std::vector<std::string> out;
        out.reserve(entries_.size());
        for (const auto& [id, e] : entries_) out.push_back(id);
        return out;
    }
    /// Number of entries.
    size_t size() const { return entries_.size(); }
    /// True once a table was loaded (even one with errors).
    bool loaded() const { return loaded_; }
    /// The errors of the last load.
    const std::vector<std::string>& errors() const { return errors_; }

  protected:
    using Map = std::map<std::string, Entry, std::less<>>;

    /// Starts replacing the table: only the entries made in code stay, the errors are cleared.
    void beginLoad() {
        entries_ = added_;
        errors_.clear();
        loaded_ = true;
    }
    /// Loads the default file when nothing was loaded yet; its errors go to the log, one line each.
    void ensureLoaded() {
        if (!loaded_)
            for (const auto& line : load()) log(line);
    }
    /// Adds or replaces an entry made in code; it outlives reloads.
    const Entry& addEntry(const std::string& id, Entry e) {
        added_[id] = e;
        return entries_[id] = std::move(e);
    }
    /// True when `id` was made in code (a file's entry of that id is left out).
    bool madeInCode(std::string_view id) const { return added_.find(id) != added_.end(); }

    Map entries_;                      // what find looks in
    std::vector<std::string> errors_;  // of the last load

  private:
    Map added_;  // made in code, kept across loads
    bool loaded_ = false;
};

/// Sets the handle at `field` to the asset `id` of the current engine's Table ("" sets none);
/// false with `error` set when there is no engine or no such asset.
template <class Table>
bool setAssetById(void* field, std::string_view id, std::string& error) {
    using Handle = typename Table::Handle;
    auto& handle = *static_cast<Handle*>(field);
    if (id.empty()) {
        handle = Handle();
        return true;
    }
    Engine* engine = Engine::currentOrNull();
    if (!engine) {
        error = "no engine to look up " + std::string(Table::kNoun) + " \"" + std::string(id) + "\"";
        return false;
    }
    Handle found = engine->system<Table>().find(id);
    if (!found) {
        error = "unknown " + std::string(Table::kNoun) + " \"" + std::string(id) + "\"";
        return false;
    }
    handle = std::move(found);
    return true;
}

/// The description of a Table::Handle field in scene data: Kind::Asset, named Table::kHandleName.
template <class Table>
TypeDesc assetFieldDesc() {
    TypeDesc d{Kind::Asset, std::string(Table::kHandleName)};
    d.assetSet = &setAssetById<Table>;
    return d;
}

}  // namespace tl
