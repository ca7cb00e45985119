/*
 * Reads a WAV file whole into memory, walks its chunks and turns 16-bit PCM into mono samples.
 * readWav checks the kind and size of the file, then hands the bytes to parseWav, which needs the
 * format chunk before the data and returns at the first data chunk. Failures give a null pointer
 * with the reason in `error`.
 */
#include "platform/assets/WavFile.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace tl {

namespace {

constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

// Assembles the value byte by byte, so the machine's own byte order does not matter. The caller
// must have checked that at + 4 lies within b.
std::uint32_t le32(std::span<const std::uint8_t> b, size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}
std::uint16_t le16(std::span<const std::uint8_t> b, size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

}  // namespace

std::shared_ptr<ClipData> parseWav(std::span<const std::uint8_t> b, const std::string& id,
                                   std::string& error) {
    if (b.size() < 12 || le32(b, 0) != 0x46464952u || le32(b, 8) != 0x45564157u)  // "RIFF" ... "WAVE"
        return error = "not a RIFF/WAVE file", nullptr;
    int channels = 0, rate = 0, bits = 0;
    bool haveFormat = false;
    // Chunks follow the 12-byte header, each padded to an even length.
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::uint32_t kind = le32(b, at), size = le32(b, at + 4);
        const size_t body = at + 8;
        // Subtracting cannot wrap, because the loop condition keeps body within b.size(); body +
        // size could wrap where size_t has 32 bits.
        if (size > b.size() - body) return error = "a chunk runs past the end of the file", nullptr;
        if (kind == 0x20746d66u) {  // "fmt "
            if (size < 16) return error = "the format chunk is too short", nullptr;
            if (le16(b, body) != 1) return error = "not plain PCM", nullptr;
            channels = le16(b, body + 2);
            // A rate beyond the int range turns negative here and fails the range check in the
            // data branch.
            rate = static_cast<int>(le32(b, body + 4));
            bits = le16(b, body + 14);
            haveFormat = true;
        } else if (kind == 0x61746164u) {  // "data"
            if (!haveFormat) return error = "the data comes before the format", nullptr;
            if (bits != 16) return error = std::to_string(bits) + "-bit samples (16 expected)", nullptr;
            if (channels != 1 && channels != 2)
                return error = std::to_string(channels) + " channels", nullptr;
            if (rate < 8000 || rate > 96000) return error = "sample rate " + std::to_string(rate), nullptr;
            auto clip = std::make_shared<ClipData>();
            clip->id = id;
            clip->sampleRate = rate;
            const size_t frameBytes = 2u * static_cast<size_t>(channels);
            // An incomplete last frame is dropped: 10 bytes of stereo give 10 / 4 = 2 frames.
            const size_t frames = size / frameBytes;
            clip->samples.reserve(frames);
            for (size_t f = 0; f < frames; ++f) {
                const size_t p = body + f * frameBytes;
                int v = static_cast<std::int16_t>(le16(b, p));
                // The sum is taken as int, so two loud channels cannot overflow; 30000 and 20000
                // average to 25000.
                if (channels == 2) v = (v + static_cast<std::int16_t>(le16(b, p + 2))) / 2;
                clip->samples.push_back(static_cast<std::int16_t>(v));
            }
            return clip;
        }
        // Skips the padding byte after an odd size: a chunk at 12 with 5 bytes puts the next at 20
        // + 5 + 1 = 26.
        at = body + size + (size & 1u);
    }
    return error = haveFormat ? "no data chunk" : "no format chunk", nullptr;
}

std::shared_ptr<ClipData> readWav(const std::filesystem::path& file, const std::string& id,
                                  std::string& error) {
    // Only a regular file is opened: a pipe or a device in its place would block the game.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return error = "not a regular file", nullptr;
    const auto size = std::filesystem::file_size(file, ec);
    // Tested before the size, since a failed file_size returns the largest value and would be
    // reported as too large.
    if (ec) return error = "cannot read it", nullptr;
    if (size > kMaxFileBytes) return error = "larger than 64 MB", nullptr;
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) return error = "cannot read it", nullptr;
    return parseWav(bytes, id, error);
}

}  // namespace tl
