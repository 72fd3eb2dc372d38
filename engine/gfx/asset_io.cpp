/*
 * Forwards each call unchanged to engine::Files: asset lookups by name go through its shared
 * instance, while reading and writing by full path call its static functions, which pass success
 * or failure straight back.
 */
#include "gfx/asset_io.h"

#include "platform/files.h"

namespace engine::gfxio {

std::optional<std::vector<std::uint8_t>> readAsset(std::string_view name, std::size_t maxBytes) {
    return Files::shared().readAsset(name, maxBytes);
}

bool assetExists(std::string_view name) { return Files::shared().assetExists(name); }

std::string assetPath(std::string_view name) { return Files::shared().assetPath(name); }

std::optional<std::vector<std::uint8_t>> readFile(const std::string& path, std::size_t maxBytes, std::string* why) {
    return Files::readFile(path, maxBytes, why);
}

bool writeFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes) {
    return Files::writeFileAtomic(path, bytes);
}

}  // namespace engine::gfxio
