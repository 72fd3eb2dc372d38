#pragma once
// Internal to the gfx module: the file operations it needs, on the platform's file
// service (engine::Files), behind one seam.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::gfxio {

// The packaged asset's bytes, or nothing (logged) when it is missing or unreadable.
// Nothing (logged) also for a file larger than maxBytes, which is not read.
std::optional<std::vector<std::uint8_t>> readAsset(std::string_view name, std::size_t maxBytes);
// Whether the asset is there; asking reports nothing.
bool assetExists(std::string_view name);
// The asset's full path; "" (reported) when it is missing.
std::string assetPath(std::string_view name);
// A file by full path, reporting nothing (why says what was wrong): safe on any thread.
std::optional<std::vector<std::uint8_t>> readFile(const std::string& path, std::size_t maxBytes, std::string* why);
// Replaces the file so that it holds either its old bytes or all the new ones.
bool writeFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace engine::gfxio
