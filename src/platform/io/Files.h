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

/// The file FOLDER/NAME.json inside the assets folder for a scene, prefab or resource name. Empty,
/// with a reason, when the name is empty, absolute or has a ".." step, or when the file would lie
/// outside the assets folder (symbolic links followed).
std::filesystem::path assetFile(const std::filesystem::path& assetsRoot, std::string_view folder,
                                std::string_view name, std::string& error);

/// Reads a whole file. False with a reason ("no such file", "cannot be read") otherwise.
bool readFile(const std::filesystem::path& file, std::string& text, std::string& error);

/// Parses JSON text. False after appending "DISPLAY: line L, column C: MESSAGE" for malformed
/// text; duplicate keys in one object are errors too ("DISPLAY: duplicate key \"k\"").
bool parseJson(const std::string& text, const std::string& display, json& out, std::vector<std::string>& errors);

/// "a string", "a number", "an array"...: the kind of a JSON value, for messages.
std::string kindOf(const json& v);

}  // namespace tl::io
