#pragma once
// Internal to the io module: reading files and JSON text with the module's error lines.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tl::io {

using json = nlohmann::json;

/// "assets/<relative>": how files are named in error lines.
std::string displayName(std::string_view relative);

/// Reads a whole file. False with a reason ("no such file", "cannot be read") otherwise.
bool readFile(const std::filesystem::path& file, std::string& text, std::string& error);

/// Parses JSON text. False after appending "DISPLAY: line L, column C: MESSAGE" for malformed
/// text; duplicate keys in one object are errors too ("DISPLAY: duplicate key \"k\"").
bool parseJson(const std::string& text, const std::string& display, json& out, std::vector<std::string>& errors);

/// "a string", "a number", "an array"...: the kind of a JSON value, for messages.
std::string kindOf(const json& v);

}  // namespace tl::io
