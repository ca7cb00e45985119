#pragma once
// Asset paths: where the game's assets live, and how a path named by data becomes a safe file path.
//   AssetPaths              engine system holding the assets root: engine.system<tl::AssetPaths>()
//   AssetPaths::locate      finds the assets folder: installed data, the working directory, the executable's
//   tree AssetPaths::resolve     relative path from data -> file path inside the root (throws when refused)
//   AssetPaths::tryResolve  the same without throwing: the reason comes back in a string
//   AssetPaths::readText    the content of a file inside the root
//   AssetPaths::checkRelative  the lexical part of the check alone (no file system access)
//   AssetPaths::confine     where a lexically checked path leads under a root, links followed
//   AssetPaths::canonicalRoot  a root with its links resolved, made once for many confine calls
//   AssetPathError          thrown by resolve for a refused path
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/Engine.h"

namespace tl {

/// A path from data that was refused (absolute, with "..", or leading out of the assets folder).
class AssetPathError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// The assets root and the one way every asset and scene reader turns a data path into a file.
class AssetPaths : public System {
  public:
    /// Root from locate(); "assets" under the working directory when nothing is found.
    AssetPaths();
    /// Root given explicitly (made absolute).
    explicit AssetPaths(const std::filesystem::path& root);

    /// Where an installed program's data lies, relative to the program's folder (the Debian
    /// layout: /usr/games/teddylane reads /usr/share/games/teddylane).
    static constexpr const char* kInstalledAssets = "../share/games/teddylane";

    /// The assets folder: the installed data (kInstalledAssets from the executable's folder) when
    /// it is there; else "assets" in the working directory, else "assets" beside the executable
    /// or in one of its parent folders. A folder counts when it holds sprites.json or build.json.
    static std::optional<std::filesystem::path> locate();
    /// The same search starting from explicit places (for tests and other front ends).
    static std::optional<std::filesystem::path> locateFrom(const std::filesystem::path& workingDir,
                                                           const std::filesystem::path& executable);

    /// The absolute assets root.
    const std::filesystem::path& root() const { return root_; }
    /// Replaces the root (made absolute).
    void setRoot(const std::filesystem::path& root);

    /// The file for a path relative to the root. Throws AssetPathError naming the path when it is
    /// empty, absolute, contains "..", or leads outside the root through a symbolic link.
    std::filesystem::path resolve(std::string_view relative) const;
    /// Like resolve; on refusal returns nothing and sets `error` to the reason.
    std::optional<std::filesystem::path> tryResolve(std::string_view relative, std::string& error) const;
    /// The whole content of a file inside the root; on refusal or a read failure returns nothing
    /// and sets `error` to the reason ("cannot be read" when the file cannot be opened).
    std::optional<std::string> readText(std::string_view relative, std::string& error) const;
    /// Lexical check only: empty when the text is an acceptable relative path, else the reason.
    static std::string checkRelative(std::string_view relative);

    /// The root with its symbolic links resolved, or as it is given when that fails (confine then
    /// resolves it again where it must).
    static std::filesystem::path canonicalRoot(const std::filesystem::path& root);
    /// Where a path that passed the lexical check leads under `root`.
    struct Confined {
        enum class Result { Inside, Outside, RootUnreadable, PathUnreadable };
        Result result = Result::Inside;
        std::filesystem::path path;  // the file, when inside
    };
    /// The file `relative` names under `root`. The steps of `relative` that exist are looked at
    /// (one status each); only when one of them is a symbolic link are the root and the path
    /// resolved in full to see whether it leads out of the root. The root itself is taken as it
    /// is given (made canonical once by the caller, so no call resolves it again).
    static Confined confine(const std::filesystem::path& root, const std::filesystem::path& relative);

  private:
    std::filesystem::path root_;
    std::filesystem::path canonicalRoot_;  // root_ with its links resolved, made with it
};

}  // namespace tl
