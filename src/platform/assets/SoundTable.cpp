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
        entries_[id] = detail::SoundEntry{std::make_shared<const SoundDef>(std::move(d)), nullptr};
    }
    return errors_;
}

void SoundTable::render(detail::SoundEntry& e) {
    if (!e.clip) e.clip = std::make_shared<const ClipData>(renderSound(*e.def));
}

void SoundTable::renderAll() {
    ensureLoaded();
    for (auto& [id, e] : entries_) render(e);
}

AudioClip SoundTable::find(std::string_view id) {
    ensureLoaded();
    auto it = entries_.find(id);
    if (it == entries_.end()) return AudioClip();
    render(it->second);
    return AudioClip(it->second.clip);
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
    for (const auto& [id, e] : entries_) n += e.clip != nullptr;
    return n;
}

AudioClip SoundTable::add(SoundDef def) {
    detail::SoundEntry e{std::make_shared<const SoundDef>(std::move(def)), nullptr};
    render(e);
    const std::string id = e.def->id;
    return AudioClip(addEntry(id, std::move(e)).clip);
}

}  // namespace tl
