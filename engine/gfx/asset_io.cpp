#include "gfx/asset_io.h"

#include "platform/files.h"

namespace engine::gfxio {

std::optional<std::vector<std::uint8_t>> readAsset(std::string_view name, std::size_t maxBytes) {
    return Files::shared().readAsset(name, maxBytes);
}

bool assetExists(std::string_view name) { return Files::shared().assetExists(name); }

bool writeFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes) {
    return Files::writeFileAtomic(path, bytes);
}

}  // namespace engine::gfxio
