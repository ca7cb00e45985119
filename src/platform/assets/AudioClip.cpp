#include "platform/assets/AudioClip.h"

#include "platform/assets/SoundTable.h"

namespace tl {

const std::string& AudioClip::id() const {
    static const std::string none;
    return data_ ? data_->id : none;
}

const std::vector<std::int16_t>& AudioClip::samples() const {
    static const std::vector<std::int16_t> none;
    return data_ ? data_->samples : none;
}

TypeDesc FieldTraits<AudioClip, void>::make() {
    return assetFieldDesc<SoundTable>();
}

}  // namespace tl
