#pragma once
// Reading PCM WAV files into clips (the spoken dialogue is rendered to WAV at build time).
//   parseWav(bytes, id, error)   a RIFF/WAVE file's 16-bit PCM, mono or stereo (mixed down), any
//                                rate from 8000 to 96000 Hz, as a ClipData; null with `error` set
//                                for anything else (other encodings, truncated or oversized chunks)
//   readWav(path, id, error)     the same from a file (at most 64 MB)
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "platform/assets/AudioClip.h"

namespace tl {

/// The clip in WAV bytes, or null with the reason in `error`.
std::shared_ptr<ClipData> parseWav(std::span<const std::uint8_t> bytes, const std::string& id,
                                   std::string& error);
/// The clip in a WAV file, or null with the reason in `error`.
std::shared_ptr<ClipData> readWav(const std::filesystem::path& file, const std::string& id,
                                  std::string& error);

}  // namespace tl
