#pragma once
// SpriteTable: every sprite of sprites.json by id, as an engine system.
//   engine.system<tl::SpriteTable>()   the table (loads sprites.json from the AssetPaths root on first use)
//   load / loadText                    read a table; every error is returned, bad entries are left out
//                                      (load, ids, size, loaded, errors come from AssetTable)
//   find / contains / ids              look sprites up by id
//   add                                a sprite made in code
//   readPngSize                        width and height from a PNG file's header
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/AssetPaths.h"
#include "platform/assets/AssetTable.h"
#include "platform/assets/Sprite.h"
#include "platform/core/Engine.h"

namespace tl {

/// The sprite definitions by id.
class SpriteTable : public AssetTable<SpriteTable, std::shared_ptr<const SpriteDef>> {
  public:
    /// What find returns.
    using Handle = Sprite;
    /// The file load() reads.
    static constexpr std::string_view kFile = "sprites.json";
    /// The word for an entry in messages.
    static constexpr std::string_view kNoun = "sprite";
    /// The name of the handle type in scene-data descriptions.
    static constexpr std::string_view kHandleName = "Sprite";

    // load() and load(paths, file = "sprites.json"), ids, size, loaded, errors: AssetTable.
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
    /// Adds or replaces one definition made in code (its id must be set); it outlives reloads.
    Sprite add(SpriteDef def);

  private:
    friend class AssetTable<SpriteTable, std::shared_ptr<const SpriteDef>>;
    std::vector<std::string> readTable(std::string_view json, std::string_view file,
                                       const AssetPaths& paths) {
        return loadText(json, file, paths);
    }
    std::set<std::string, std::less<>> reported_;  // unknown run-time ids already logged
};

/// Width and height of a PNG file, read from its IHDR header; nothing with `error` set when the
/// file is missing, not a PNG, or declares a zero or oversized image.
std::optional<std::pair<int, int>> readPngSize(const std::string& file, std::string& error);

}  // namespace tl
