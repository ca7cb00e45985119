#pragma once
// SpriteTable: every sprite of sprites.json by id, as an engine system.
//   engine.system<tl::SpriteTable>()   the table (loads sprites.json from the AssetPaths root on first use)
//   load / loadText                    read a table; every error is returned, bad entries are left out
//   find / contains / ids              look sprites up by id
//   add                                a sprite made in code
//   readPngSize                        width and height from a PNG file's header
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/AssetPaths.h"
#include "platform/assets/Sprite.h"
#include "platform/core/Engine.h"

namespace tl {

/// The sprite definitions by id.
class SpriteTable : public System {
  public:
    /// Loads "sprites.json" from the current engine's AssetPaths; returns every error (empty: ok).
    std::vector<std::string> load();
    /// Loads `file` (relative to the assets root) and replaces the table; returns every error.
    std::vector<std::string> load(const AssetPaths& paths, std::string_view file = "sprites.json");
    /// Reads a table from JSON text; `fileName` is used in the messages, PNG paths resolve in `paths`.
    std::vector<std::string> loadText(std::string_view json, std::string_view fileName,
                                      const AssetPaths& paths);

    /// The sprite with this id, or none. Loads the default table first when nothing was loaded.
    Sprite find(std::string_view id);
    /// Like find, for ids chosen at run time (animation frames): an unknown id gives none and
    /// one log line naming `who` and the id, once per id.
    Sprite findForUse(std::string_view id, std::string_view who);
    /// True when the id is known (loads like find).
    bool contains(std::string_view id) { return !find(id).empty(); }
    /// Every id, sorted.
    std::vector<std::string> ids() const;
    /// Number of sprites.
    size_t size() const { return sprites_.size(); }
    /// True once a table was loaded (even one with errors).
    bool loaded() const { return loaded_; }
    /// The errors of the last load.
    const std::vector<std::string>& errors() const { return errors_; }
    /// Adds or replaces one definition made in code (its id must be set); it outlives reloads.
    Sprite add(SpriteDef def);

  private:
    using Map = std::map<std::string, std::shared_ptr<const SpriteDef>, std::less<>>;
    Map sprites_;
    Map added_;  // made in code, kept across loads
    std::vector<std::string> errors_;
    std::set<std::string, std::less<>> reported_;  // unknown run-time ids already logged
    bool loaded_ = false;
};

/// Width and height of a PNG file, read from its IHDR header; nothing with `error` set when the
/// file is missing, not a PNG, or declares a zero or oversized image.
std::optional<std::pair<int, int>> readPngSize(const std::string& file, std::string& error);

}  // namespace tl
