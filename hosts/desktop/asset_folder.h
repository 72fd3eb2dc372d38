#pragma once
// Where the program finds the game's assets when no --assets folder is given: beside
// itself, so that the build tree and an installed tree can both be moved whole.
//
// The places are relative to the program's own folder, the installed layout first
// (PREFIX/bin/gloamveil and PREFIX/share/gloamveil/assets/) and then the build tree's
// (BUILD/hosts/desktop/gloamveil and BUILD/assets/); the build writes both in.

#include <span>
#include <string>
#include <string_view>

namespace host {

// The folder that holds the running program's file, without a trailing "/"; "" when the
// system cannot tell.
std::string programFolder();

// The first of the places, each relative to programFolder, that is a folder, with a
// trailing "/"; "" when none is.
std::string findAssetFolder(const std::string& programFolder, std::span<const std::string_view> places);

// findAssetFolder with the places this build knows.
std::string defaultAssetFolder();

}  // namespace host
