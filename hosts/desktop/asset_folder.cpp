/*
 * Locates the asset folder from the running executable's own path, so the current directory plays
 * no part: the executable's folder is joined with each known relative place in turn, and the first
 * result that stat reports as a folder is returned.
 */
#include "asset_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <climits>

namespace host {
namespace {

#ifndef GV_ASSETS_FROM_INSTALLED_PROGRAM
#define GV_ASSETS_FROM_INSTALLED_PROGRAM "../share/gloamveil/assets"
#endif
#ifndef GV_ASSETS_FROM_BUILT_PROGRAM
#define GV_ASSETS_FROM_BUILT_PROGRAM "../../assets"
#endif

constexpr std::array<std::string_view, 2> kAssetPlaces = {GV_ASSETS_FROM_INSTALLED_PROGRAM,
                                                          GV_ASSETS_FROM_BUILT_PROGRAM};

bool isFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string programFolder() {
    char path[PATH_MAX];
    // readlink adds no terminating NUL and cuts a long path without an error, so a result that
    // fills the whole buffer is treated as a failure.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path) return {};
    const std::string program(path, static_cast<std::size_t>(length));
    const std::size_t slash = program.rfind('/');
    if (slash == std::string::npos) return {};
    // For a program directly under the root the slash is at 0, and substr(0, 0) would give the
    // empty string that stands for failure.
    return slash == 0 ? std::string("/") : program.substr(0, slash);
}

std::string findAssetFolder(const std::string& programFolder, std::span<const std::string_view> places) {
    if (programFolder.empty()) return {};
    for (const std::string_view place : places) {
        std::string folder = programFolder + "/" + std::string(place);
        if (!folder.ends_with('/')) folder += '/';
        if (isFolder(folder)) return folder;
    }
    return {};
}

std::string defaultAssetFolder() { return findAssetFolder(programFolder(), kAssetPlaces); }

}  // namespace host
