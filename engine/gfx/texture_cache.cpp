#include "gfx/texture_cache.h"

#include "gfx/asset_io.h"
#include "base/log.h"
#include "gfx/gl_state.h"
#include "gfx/image.h"

namespace engine {

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

TexturePtr TextureCache::get(const std::string& assetName) {
    const bool withGL = gl::hasContext();
    const unsigned generation = gl::contextGeneration();
    auto it = entries_.find(assetName);
    if (it != entries_.end()) {
        const Entry& e = it->second;
        if (!e.texture || (e.withGL == withGL && (!withGL || e.generation == generation))) return e.texture;
    }

    Entry entry{nullptr, withGL, generation};
    if (const auto bytes = gfxio::readAsset(assetName, kMaxImageFileBytes)) {
        std::string why;
        entry.texture = Texture::fromPng(*bytes, &why);
        if (!entry.texture && reportedBroken_.insert(assetName).second)
            log::warn("cannot decode asset %s: %s", assetName.c_str(), why.c_str());
    }
    return entries_.insert_or_assign(assetName, std::move(entry)).first->second.texture;
}

void TextureCache::clear() { entries_.clear(); }

void TextureCache::removeUnused() {
    std::erase_if(entries_, [](const auto& kv) { return kv.second.texture && kv.second.texture.use_count() == 1; });
}

}  // namespace engine
