#pragma once
// SoundTable: every effect and piece of music of sounds.json by id, rendered once, as an engine system.
//   engine.system<tl::SoundTable>()   the table (loads sounds.json from the AssetPaths root on first use)
//   load / loadText                   read a table; every error is returned, bad entries are left out
//   renderAll                         render every clip now (start-up); find renders a missing one
//   find / contains / ids / definition   look sounds up by id
//   add                               a sound made in code
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/AssetPaths.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/Synth.h"
#include "platform/core/Engine.h"

namespace tl {

/// The sound definitions by id and their rendered clips.
class SoundTable : public System {
  public:
    /// Loads "sounds.json" from the current engine's AssetPaths; returns every error (empty: ok).
    std::vector<std::string> load();
    /// Loads `file` (relative to the assets root) and replaces the table; returns every error.
    std::vector<std::string> load(const AssetPaths& paths, std::string_view file = "sounds.json");
    /// Reads a table from JSON text; `fileName` is used in the messages.
    std::vector<std::string> loadText(std::string_view json, std::string_view fileName);

    /// Renders every clip not rendered yet.
    void renderAll();
    /// The clip with this id (rendered on first use), or none. Loads the default table first when
    /// nothing was loaded.
    AudioClip find(std::string_view id);
    /// True when the id is known (loads like find, renders nothing).
    bool contains(std::string_view id);
    /// The definition of an id, or null.
    const SoundDef* definition(std::string_view id) const;
    /// Every id, sorted.
    std::vector<std::string> ids() const;
    /// Number of sounds.
    size_t size() const { return sounds_.size(); }
    /// Number of sounds rendered so far.
    size_t renderedCount() const;
    /// True once a table was loaded (even one with errors).
    bool loaded() const { return loaded_; }
    /// The errors of the last load.
    const std::vector<std::string>& errors() const { return errors_; }
    /// Adds or replaces a sound made in code (its id must be set), rendered at once; it outlives reloads.
    AudioClip add(SoundDef def);

  private:
    struct Entry {
        std::shared_ptr<const SoundDef> def;
        std::shared_ptr<const ClipData> clip;  // null until rendered
    };
    void ensureLoaded();
    static void render(Entry& e);

    std::map<std::string, Entry, std::less<>> sounds_;
    std::map<std::string, Entry, std::less<>> added_;
    std::vector<std::string> errors_;
    bool loaded_ = false;
};

}  // namespace tl
