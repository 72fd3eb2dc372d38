#pragma once
// The desktop's stand-in for a phone's picture gallery: the user's pictures folder.
//
// The game saves its picture in the writable folder and names it to the host with a
// leading slash ("/NAME.png"). The name may only be a file directly in that folder: an
// argument that would reach anywhere else (a sub-folder, "..", a link) is refused, and
// so is a file that is not a PNG picture.

#include <optional>
#include <string>
#include <string_view>

namespace host::gallery {

// The path of the file the argument names in folder, or nothing when the argument is
// not one plain file name (one leading slash allowed).
std::optional<std::string> pictureInFolder(std::string_view folder, std::string_view argument);

// Where pictures go: what "xdg-user-dir PICTURES" answers, else ~/Pictures.
std::string picturesFolder();

// Copies the picture into the folder (made if missing) under a new name made from the
// local time, never over an earlier picture. The copy's path, or nothing (logged) when
// the source is not a readable PNG or the copy fails.
std::optional<std::string> copyPicture(const std::string& source, const std::string& folder);

}  // namespace host::gallery
