/*
 * Turns a line of text into a hashed file name, reads that file as a clip and remembers the
 * outcome, good or bad, under the text. A text that was found or missed once is not looked up on
 * disk again until setFolder clears both records. Failures are logged and give a default
 * AudioClip, so the caller gets no error to handle.
 */
#include "platform/assets/VoiceBank.h"

#include <cstdint>
#include <cstdio>

#include "platform/assets/WavFile.h"
#include "platform/core/Log.h"

namespace tl {

VoiceBank& VoiceBank::of(Engine& engine) {
    return engine.system<VoiceBank>();
}

void VoiceBank::setFolder(std::filesystem::path folder) {
    folder_ = std::move(folder);
    clips_.clear();
    missing_.clear();
    reportedNoFolder_ = false;
}

std::string VoiceBank::fileName(std::string_view text) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001B3ull;
    }
    // Room for 16 hex digits and the terminating zero.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return std::string(hex) + ".wav";
}

AudioClip VoiceBank::find(std::string_view text) {
    if (auto it = clips_.find(text); it != clips_.end()) return it->second;
    if (missing_.count(text)) return {};
    std::error_code ec;
    if (folder_.empty() || !std::filesystem::is_directory(folder_, ec)) {
        if (!reportedNoFolder_)
            log("voice: no spoken lines" + (folder_.empty() ? std::string() : " in " + folder_.string()) +
                " (built without espeak-ng?); the dialogue has no voice");
        reportedNoFolder_ = true;
        // Recorded even though no file was tried, so a folder created later goes unnoticed for
        // this text until setFolder is called.
        missing_.emplace(text);
        return {};
    }
    const std::string name = fileName(text);
    std::string why;
    auto data = readWav(folder_ / name, "voice:" + name, why);
    if (!data) {
        log("voice: \"" + std::string(text) + "\" has no spoken line (" + name + ": " + why + ")");
        missing_.emplace(text);
        return {};
    }
    AudioClip clip(std::move(data));
    clips_.emplace(std::string(text), clip);
    return clip;
}

}  // namespace tl
