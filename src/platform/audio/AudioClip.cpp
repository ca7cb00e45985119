/*
 * Gives access to a clip's shared data and lets a field of type AudioClip be set from a sound id.
 * The setter looks the id up in the current engine's SoundTable; an empty id clears the field.
 */
#include "platform/audio/AudioClip.h"

#include "platform/audio/SoundTable.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/Engine.h"

namespace tl {

const std::string& AudioClip::id() const {
    static const std::string none;
    return data_ ? data_->id : none;
}

// The empty vector is static because a reference is returned, which must outlive the call.
const std::vector<std::int16_t>& AudioClip::samples() const {
    static const std::vector<std::int16_t> none;
    return data_ ? data_->samples : none;
}

TypeDesc FieldTraits<AudioClip, void>::make() {
    TypeDesc d{Kind::Asset, "AudioClip"};
    d.assetSet = [](void* field, std::string_view id, std::string& error) {
        auto& clip = *static_cast<AudioClip*>(field);
        if (id.empty()) {
            clip = AudioClip();
            return true;
        }
        Engine* engine = Engine::currentOrNull();
        if (!engine) {
            error = "no engine to look up sound \"" + std::string(id) + "\"";
            return false;
        }
        // Held in a local first, so an unknown id leaves the field's former clip in place.
        AudioClip found = engine->system<SoundTable>().find(id);
        if (!found) {
            error = "unknown sound \"" + std::string(id) + "\"";
            return false;
        }
        clip = std::move(found);
        return true;
    };
    return d;
}

}  // namespace tl
