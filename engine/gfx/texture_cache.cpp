#include "gfx/texture_cache.h"

#include "base/log.h"
#include "gfx/asset_io.h"
#include "gfx/gl_state.h"
#include "gfx/image.h"

#include <cmath>

namespace engine {
namespace {

// Where the 2x set lives among the assets.
constexpr std::string_view kDenseSet = "2x/";
// Up to this density the 1x images are drawn; above it they would be magnified,
// and the 2x ones, shrunk by less than half, stay sharp.
constexpr float kMaxDensityFor1x = 1.05f;

} // namespace

TextureCache &TextureCache::shared() {
  static TextureCache cache;
  return cache;
}

TexturePtr TextureCache::get(const std::string &assetName) {
  const bool withGL = gl::hasContext();
  const unsigned generation = gl::contextGeneration();
  auto it = entries_.find(assetName);
  if (it != entries_.end()) {
    const Entry &e = it->second;
    if (!e.texture ||
        (e.withGL == withGL && (!withGL || e.generation == generation)))
      return e.texture;
  }

  Entry entry{nullptr, withGL, generation};
  std::string why;
  if (artScale() == 2) {
    const std::string dense = std::string(kDenseSet) + assetName;
    if (gfxio::assetExists(dense))
      if (const auto bytes = gfxio::readAsset(dense, kMaxImageFileBytes))
        entry.texture = Texture::fromPng(*bytes, 2, &why);
  }
  if (!entry.texture)
    if (const auto bytes = gfxio::readAsset(assetName, kMaxImageFileBytes)) {
      entry.texture = Texture::fromPng(*bytes, 1, &why);
      if (!entry.texture && reportedBroken_.insert(assetName).second)
        log::warn("cannot decode asset %s: %s", assetName.c_str(), why.c_str());
    }
  return entries_.insert_or_assign(assetName, std::move(entry))
      .first->second.texture;
}

void TextureCache::setDensity(float pixelsPerPoint) {
  density_ =
      std::isfinite(pixelsPerPoint) && pixelsPerPoint > 0 ? pixelsPerPoint : 1;
}

int TextureCache::artScale() const {
  return density_ > kMaxDensityFor1x ? 2 : 1;
}

void TextureCache::clear() { entries_.clear(); }

void TextureCache::removeUnused() {
  std::erase_if(entries_, [](const auto &kv) {
    return kv.second.texture && kv.second.texture.use_count() == 1;
  });
}

} // namespace engine
