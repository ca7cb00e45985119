#include "platform/assets/SoundTable.h"

#include "platform/assets/detail/SoundsReader.h"

namespace tl {

std::vector<std::string> SoundTable::loadText(std::string_view json, std::string_view fileName) {
    beginLoad();
    std::vector<SoundDef> defs;
    soundsreader::read(json, fileName, defs, errors_);
    for (auto& d : defs) {
        if (madeInCode(d.id)) continue;
        std::string id = d.id;
        entries_[id] = entryOf(std::make_shared<const SoundDef>(std::move(d)));
    }
    return errors_;
}

// The length is known from the definition, so the clip is complete to everyone who does not
// read its samples (the headless mixer times voices by it); the definition is kept alive by
// the rendering until it runs.
detail::SoundEntry SoundTable::entryOf(std::shared_ptr<const SoundDef> def) {
    const SoundDef& d = *def;
    const bool loop = std::holds_alternative<MusicParams>(d.params) && std::get<MusicParams>(d.params).loop;
    AudioClip clip =
        AudioClip::deferred(d.id, loop, frameCount(soundSeconds(d)), [def] { return renderSound(*def); });
    return detail::SoundEntry{std::move(def), std::move(clip)};
}

void SoundTable::renderAll() {
    ensureLoaded();
    for (auto& [id, e] : entries_) e.clip.samples();
}

AudioClip SoundTable::find(std::string_view id) {
    ensureLoaded();
    auto it = entries_.find(id);
    return it == entries_.end() ? AudioClip() : it->second.clip;
}

bool SoundTable::contains(std::string_view id) {
    ensureLoaded();
    return entries_.find(id) != entries_.end();
}

const SoundDef* SoundTable::definition(std::string_view id) const {
    auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : it->second.def.get();
}

size_t SoundTable::renderedCount() const {
    size_t n = 0;
    for (const auto& [id, e] : entries_) n += e.clip.ready();
    return n;
}

AudioClip SoundTable::add(SoundDef def) {
    detail::SoundEntry e = entryOf(std::make_shared<const SoundDef>(std::move(def)));
    e.clip.samples();
    const std::string id = e.def->id;
    return addEntry(id, std::move(e)).clip;
}

}  // namespace tl
