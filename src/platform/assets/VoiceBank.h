#pragma once
// VoiceBank: the spoken form of the dialogue, for children who cannot read yet. Every line the
// characters say is rendered to a WAV file at build time (tools/make_voice.py, with espeak-ng),
// named by the FNV-1a 64-bit hash of the line's UTF-8 text; the bank finds a line's clip by its
// text. Without the folder or a line's file the dialogue is silent where the voice would be, and
// says so once.
//   VoiceBank::of(engine)   the engine's bank
//   setFolder(dir)          where the files are (the app sets it at start-up)
//   find(text)              the line's clip, read on first use and kept; none when missing
//   fileName(text)          "<16 hex digits>.wav", the name the build gives the line
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/assets/AudioClip.h"
#include "platform/core/Engine.h"

namespace tl {

class VoiceBank : public System {
  public:
    /// The engine's bank (made on first use; no folder until setFolder).
    static VoiceBank& of(Engine& engine);

    /// The folder of the spoken lines; clips read so far are dropped.
    void setFolder(std::filesystem::path folder);
    /// The folder set (empty: none).
    const std::filesystem::path& folder() const { return folder_; }
    /// The spoken line, or none (one log line for a missing folder, one per missing or bad file).
    AudioClip find(std::string_view text);
    /// The file name of a line: the FNV-1a 64-bit hash of its UTF-8 bytes in hex, then ".wav".
    static std::string fileName(std::string_view text);

  private:
    std::filesystem::path folder_;
    std::map<std::string, AudioClip, std::less<>> clips_;
    std::set<std::string, std::less<>> missing_;
    bool reportedNoFolder_ = false;
};

}  // namespace tl
