#pragma once
// Where the engine finds its packaged assets and where it may write.
//
// Assets are looked up by relative name in the asset roots, first root first. A name
// that would leave the roots (absolute, "..", backslashes) counts as missing. Every
// asset asked for and not found is logged once per name as the warning
// "missing asset NAME" and kept in missingAssets(), so a test can fail on it while
// the game itself carries on without it.
//
// The writable folder is the application's per-user data folder ($XDG_DATA_HOME/NAME/
// or ~/.local/share/NAME/, NAME being the folder name the host gives from the
// application, by default the program's own name) unless the host chose another one;
// it is created when first asked for and always ends in "/".

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Files {
public:
    static Files& shared();

    Files() = default;

    void setAssetRoots(std::vector<std::string> roots);
    const std::vector<std::string>& assetRoots() const { return assetRoots_; }

    // The asset's bytes, or nothing (reported) when it is missing or unreadable. A file
    // larger than maxBytes is not read: "cannot read asset NAME: larger than N bytes".
    std::optional<std::vector<std::uint8_t>> readAsset(std::string_view name, std::size_t maxBytes = SIZE_MAX);
    // The asset's full path, or "" (reported) when it is missing.
    std::string assetPath(std::string_view name);
    // Whether the asset is there; asking this reports nothing.
    bool assetExists(std::string_view name) const;

    // Names asked for and not found since the last clear, sorted.
    std::vector<std::string> missingAssets() const;
    void clearMissingAssets();

    // "" restores the per-user default.
    void setWritableDir(std::string path);
    // The per-user data folder's name: one plain folder name; anything else is refused
    // (false, with a warning) and the name stays as it was.
    bool setDataFolderName(std::string name);
    std::string writableDir();

    // True for a relative name that stays inside the folder it is looked up in.
    static bool isSafeRelativeName(std::string_view name);

    // The whole file, or nothing when it cannot be read, is not a regular file (a named
    // pipe, a device, a folder; checked before a byte is read, so nothing waits on it) or
    // is larger than maxBytes. why, when given, says which: the system's error text,
    // "not a regular file" or "larger than N bytes".
    static std::optional<std::vector<std::uint8_t>> readFile(const std::string& path,
                                                             std::size_t maxBytes = SIZE_MAX,
                                                             std::string* why = nullptr);

    // Replaces the file at path so that it holds either its old bytes or all the new
    // ones, even if the process is killed or the power fails part way: a temporary file
    // in the same folder is written and synced, renamed over the target, and the folder
    // synced. False, with a warning logged, when any step fails; the old file is then
    // intact unless only the final folder sync failed (the rename has been made but may
    // not survive a power failure).
    // A failure is logged, or only said into *why when why is given: then this is safe
    // on any thread.
    static bool writeFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes,
                                std::string* why = nullptr);
    static bool writeFileAtomic(const std::string& path, std::string_view text);

private:
    std::string findAsset(std::string_view name) const;
    void reportMissing(std::string_view name);

    std::vector<std::string> assetRoots_;
    std::set<std::string, std::less<>> missing_;
    std::string writableDirOverride_;
    std::string dataFolderName_;
};

}  // namespace engine
