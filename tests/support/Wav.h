#pragma once
// WAV files written in code for the voice tests: 16-bit PCM with any channel count and rate.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace wavtest {

inline void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

/// A RIFF/WAVE file of `samples` (interleaved when channels is 2) with the given format fields.
inline std::vector<std::uint8_t> wav(const std::vector<std::int16_t>& samples, int channels = 1,
                                     int rate = 22050, int bits = 16, int format = 1) {
    std::vector<std::uint8_t> b{'R', 'I', 'F', 'F'};
    put32(b, 36 + 2 * static_cast<std::uint32_t>(samples.size()));
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(b, 16);
    put16(b, static_cast<std::uint16_t>(format));
    put16(b, static_cast<std::uint16_t>(channels));
    put32(b, static_cast<std::uint32_t>(rate));
    put32(b, static_cast<std::uint32_t>(rate * channels * bits / 8));
    put16(b, static_cast<std::uint16_t>(channels * bits / 8));
    put16(b, static_cast<std::uint16_t>(bits));
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(b, 2 * static_cast<std::uint32_t>(samples.size()));
    for (std::int16_t s : samples) put16(b, static_cast<std::uint16_t>(s));
    return b;
}

/// Writes bytes to a file.
inline void write(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace wavtest
