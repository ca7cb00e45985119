/*
 * Finds the assets folder and turns relative paths named by data into file paths under it. The
 * constructors and setRoot store the root twice, as an absolute path and with its links resolved.
 * A data path first passes checkRelative, which looks at the text alone, then confine, which asks
 * the file system about links. tryResolve runs both in that order and words the refusal; resolve
 * turns that into an exception, and readText opens the file it yields.
 */
#include "platform/assets/AssetPaths.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace tl {
namespace {

// Either marker file is enough. The error_code overloads make an unreadable folder count as "no"
// instead of throwing.
bool isAssetsFolder(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir, ec) &&
           (fs::exists(dir / "sprites.json", ec) || fs::exists(dir / "build.json", ec));
}

fs::path absoluteOrSelf(const fs::path& p) {
    std::error_code ec;
    fs::path a = fs::absolute(p, ec);
    return ec ? p : a.lexically_normal();
}

/// True when `inner` is `outer` or lies below it (both canonical).
bool within(const fs::path& outer, const fs::path& inner) {
    // Compares whole path elements, not characters: /g/assets2/x is not within /g/assets, though
    // its text starts the same.
    auto o = outer.begin(), i = inner.begin();
    for (; o != outer.end(); ++o, ++i) {
        if (o->empty()) continue;  // a trailing separator leaves an empty last element
        if (i == inner.end() || *o != *i) return false;
    }
    return true;
}

}  // namespace

// root_ must be initialized first, since canonicalRoot_ is computed from it; the declaration order
// in the class ensures this.
AssetPaths::AssetPaths()
    : root_(absoluteOrSelf(locate().value_or(fs::path("assets")))), canonicalRoot_(canonicalRoot(root_)) {}

AssetPaths::AssetPaths(const fs::path& root)
    : root_(absoluteOrSelf(root)), canonicalRoot_(canonicalRoot(root_)) {}

void AssetPaths::setRoot(const fs::path& root) {
    root_ = absoluteOrSelf(root);
    canonicalRoot_ = canonicalRoot(root_);
}

std::optional<fs::path> AssetPaths::locate() {
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    // An empty path tells locateFrom to skip both searches that start from the executable.
    if (ec) exe.clear();
    return locateFrom(cwd, exe);
}

std::optional<fs::path> AssetPaths::locateFrom(const fs::path& workingDir, const fs::path& executable) {
    // An installed program reads the installed data and nothing else: a folder named "assets"
    // wherever the player happens to start it must not replace the game's data.
    if (!executable.empty()) {
        const fs::path installed = executable.parent_path() / kInstalledAssets;
        if (isAssetsFolder(installed)) return absoluteOrSelf(installed);
    }
    if (!workingDir.empty() && isAssetsFolder(workingDir / "assets"))
        return absoluteOrSelf(workingDir / "assets");
    if (executable.empty()) return std::nullopt;
    // Beside the program, or up the tree from a build folder (build/<preset>/program).
    for (fs::path p = executable.parent_path(); !p.empty(); p = p.parent_path()) {
        if (isAssetsFolder(p / "assets")) return absoluteOrSelf(p / "assets");
        // The parent of "/" is "/" again, so without this stop the loop would never end.
        if (p == p.root_path()) break;
    }
    return std::nullopt;
}

std::string AssetPaths::checkRelative(std::string_view relative) {
    if (relative.empty()) return "empty path";
    if (relative.find('\0') != std::string_view::npos) return "path contains a NUL character";
    fs::path p{std::string(relative)};
    if (p.is_absolute() || p.has_root_directory() || p.has_root_name())
        return "absolute paths are not allowed";
    // Only a whole ".." element is refused, so "a..b.png" passes while "a/../b.png" does not, even
    // though it would stay inside.
    for (const auto& part : p)
        if (part == "..") return "\"..\" is not allowed in asset paths";
    return {};
}

std::optional<std::string> AssetPaths::readText(std::string_view relative, std::string& error) const {
    auto path = tryResolve(relative, error);
    if (!path) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return std::nullopt;
    }
    std::ostringstream s;
    // An empty file sets the stream's fail bit here, but str() still gives "", so the caller gets
    // empty text and not a refusal.
    s << in.rdbuf();
    return s.str();
}

fs::path AssetPaths::canonicalRoot(const fs::path& root) {
    std::error_code ec;
    fs::path c = fs::weakly_canonical(root, ec);
    return ec ? root : c;
}

// Precondition: `relative` has passed checkRelative. Without a link on the way nothing is compared
// with the root, so a ".." would walk out unnoticed. Inside does not mean that the file exists.
AssetPaths::Confined AssetPaths::confine(const fs::path& root, const fs::path& relative) {
    using Result = Confined::Result;
    std::error_code ec;
    fs::path at = root;
    for (auto step = relative.begin(); step != relative.end(); ++step) {
        if (step->empty() || *step == ".") continue;
        at /= *step;
        const fs::file_status st = fs::symlink_status(at, ec);
        // Tested before ec, because a missing file may set ec as well and would then take the
        // costly full resolution below.
        if (st.type() == fs::file_type::not_found) {
            // Nothing further exists, so no link can lead anywhere: the rest is as it is written.
            for (++step; step != relative.end(); ++step)
                if (!step->empty() && *step != ".") at /= *step;
            return {Result::Inside, at};
        }
        if (ec || fs::is_symlink(st)) {
            // weakly_canonical follows every symbolic link that exists, so a link pointing out of
            // the assets folder shows up here as a path outside the root.
            const fs::path real = fs::weakly_canonical(root, ec);
            if (ec) return {Result::RootUnreadable, {}};
            fs::path full = fs::weakly_canonical(real / relative, ec);
            if (ec) return {Result::PathUnreadable, {}};
            if (!within(real, full)) return {Result::Outside, {}};
            // `full` has every later link resolved too, so the remaining steps need no look. With
            // a link a -> b inside the root, "a/x" comes back as b/x under it.
            return {Result::Inside, full};
        }
    }
    return {Result::Inside, at};
}

std::optional<fs::path> AssetPaths::tryResolve(std::string_view relative, std::string& error) const {
    using Result = Confined::Result;
    error = checkRelative(relative);
    if (!error.empty()) return std::nullopt;
    Confined c = confine(canonicalRoot_, fs::path(std::string(relative)));
    switch (c.result) {
        case Result::Inside:
            return std::move(c.path);
        case Result::RootUnreadable:
            error = "assets folder " + root_.string() + " cannot be read";
            break;
        case Result::PathUnreadable:
            error = "path cannot be read";
            break;
        case Result::Outside:
            error = "path leads outside the assets folder";
            break;
    }
    return std::nullopt;
}

fs::path AssetPaths::resolve(std::string_view relative) const {
    std::string error;
    auto p = tryResolve(relative, error);
    if (!p) throw AssetPathError("asset path \"" + std::string(relative) + "\": " + error);
    return *p;
}

}  // namespace tl
