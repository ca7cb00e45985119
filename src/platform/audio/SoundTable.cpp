/*
 * Keeps sound definitions by id and renders a clip the first time it is needed. Loading replaces
 * the table but starts from the sounds added in code, so these survive and win over file entries
 * with the same id. find(), contains() and renderAll() load the default file when nothing was
 * loaded; the const lookups do not, and see only what is there already.
 */
#include "platform/audio/SoundTable.h"

#include "platform/assets/detail/SoundsReader.h"
#include "platform/core/Log.h"

namespace tl {

std::vector<std::string> SoundTable::load() {
    if (Engine* engine = Engine::currentOrNull()) return load(engine->system<AssetPaths>());
    return load(AssetPaths());
}

std::vector<std::string> SoundTable::load(const AssetPaths& paths, std::string_view file) {
    std::string why;
    auto text = paths.readText(file, why);
    if (!text) {
        sounds_ = added_;
        // Counts as loaded even though the read failed, so later lookups do not try the file again
        // each time.
        loaded_ = true;
        errors_ = {std::string(file) + ": " + why};
        return errors_;
    }
    return loadText(*text, file);
}

std::vector<std::string> SoundTable::loadText(std::string_view json, std::string_view fileName) {
    sounds_ = added_;
    errors_.clear();
    loaded_ = true;
    std::vector<SoundDef> defs;
    soundsreader::read(json, fileName, defs, errors_);
    for (auto& d : defs) {
        if (added_.count(d.id)) continue;
        // The id is copied first because d is moved from on the next line.
        std::string id = d.id;
        sounds_[id] = Entry{std::make_shared<const SoundDef>(std::move(d)), nullptr};
    }
    return errors_;
}

void SoundTable::ensureLoaded() {
    if (!loaded_)
        for (const auto& line : load()) log(line);
}

void SoundTable::render(Entry& e) {
    if (!e.clip) e.clip = std::make_shared<const ClipData>(renderSound(*e.def));
}

void SoundTable::renderAll() {
    ensureLoaded();
    for (auto& [id, e] : sounds_) render(e);
}

AudioClip SoundTable::find(std::string_view id) {
    ensureLoaded();
    auto it = sounds_.find(id);
    if (it == sounds_.end()) return AudioClip();
    render(it->second);
    return AudioClip(it->second.clip);
}

bool SoundTable::contains(std::string_view id) {
    ensureLoaded();
    return sounds_.find(id) != sounds_.end();
}

const SoundDef* SoundTable::definition(std::string_view id) const {
    auto it = sounds_.find(id);
    return it == sounds_.end() ? nullptr : it->second.def.get();
}

std::vector<std::string> SoundTable::ids() const {
    std::vector<std::string> out;
    out.reserve(sounds_.size());
    for (const auto& [id, e] : sounds_) out.push_back(id);
    return out;
}

size_t SoundTable::renderedCount() const {
    size_t n = 0;
    for (const auto& [id, e] : sounds_) n += e.clip != nullptr;
    return n;
}

AudioClip SoundTable::add(SoundDef def) {
    Entry e{std::make_shared<const SoundDef>(std::move(def)), nullptr};
    // Rendered before the two copies are made, so both maps share one clip and a reload does not
    // render it again.
    render(e);
    const std::string& id = e.def->id;
    added_[id] = e;
    sounds_[id] = e;
    return AudioClip(e.clip);
}

}  // namespace tl
