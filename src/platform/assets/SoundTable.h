#pragma once
// SoundTable: every effect and piece of music of sounds.json by id, rendered once on first use of
// its samples (a scene that names a clip does not render it; a headless run never does), as an
// engine system.
//   engine.system<tl::SoundTable>()   the table (loads sounds.json from the AssetPaths root on first use)
//   load / loadText                   read a table; every error is returned, bad entries are left out
//                                     (load, ids, size, loaded, errors come from AssetTable)
//   renderAll                         render every clip now; find hands out deferred clips
//   find / contains / ids / definition   look sounds up by id
//   add                               a sound made in code
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/AssetPaths.h"
#include "platform/assets/AssetTable.h"
#include "platform/assets/AudioClip.h"
#include "platform/assets/Synth.h"
#include "platform/core/Engine.h"

namespace tl {

namespace detail {
/// One sound of the table: its definition and its clip (deferred: rendered on first use).
struct SoundEntry {
    std::shared_ptr<const SoundDef> def;
    AudioClip clip;
};
}  // namespace detail

/// The sound definitions by id and their rendered clips.
class SoundTable : public AssetTable<SoundTable, detail::SoundEntry> {
  public:
    /// What find returns.
    using Handle = AudioClip;
    /// The file load() reads.
    static constexpr std::string_view kFile = "sounds.json";
    /// The word for an entry in messages.
    static constexpr std::string_view kNoun = "sound";
    /// The name of the handle type in scene-data descriptions.
    static constexpr std::string_view kHandleName = "AudioClip";

    // load() and load(paths, file = "sounds.json"), ids, size, loaded, errors: AssetTable.
    /// Reads a table from JSON text; `fileName` is used in the messages.
    std::vector<std::string> loadText(std::string_view json, std::string_view fileName);

    /// Renders every clip not rendered yet.
    void renderAll();
    /// The clip with this id, or none; its samples are made on their first use (AudioClip::ready
    /// says whether they are there). Loads the default table first when nothing was loaded.
    AudioClip find(std::string_view id);
    /// True when the id is known (loads like find, renders nothing).
    bool contains(std::string_view id);
    /// The definition of an id, or null.
    const SoundDef* definition(std::string_view id) const;
    /// Number of sounds rendered so far.
    size_t renderedCount() const;
    /// Adds or replaces a sound made in code (its id must be set), rendered at once; it outlives reloads.
    AudioClip add(SoundDef def);

  private:
    friend class AssetTable<SoundTable, detail::SoundEntry>;
    std::vector<std::string> readTable(std::string_view json, std::string_view file, const AssetPaths&) {
        return loadText(json, file);
    }
    static detail::SoundEntry entryOf(std::shared_ptr<const SoundDef> def);
};

}  // namespace tl
