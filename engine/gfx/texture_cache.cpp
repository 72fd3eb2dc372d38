#include "gfx/texture_cache.h"

#include "base/log.h"
#include "gfx/asset_io.h"
#include "gfx/gl_state.h"
#include "gfx/image.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Where the 2x set lives among the assets.
constexpr std::string_view kDenseSet = "2x/";
// Up to this density the 1x images are drawn; above it they would be magnified,
// and the 2x ones, shrunk by less than half, stay sharp.
constexpr float kMaxDensityFor1x = 1.05f;
// Pixels decoded ahead that may wait for their get() at once, for 1x images (a 2x image
// has four times the pixels, so the 2x set gets four times the room): more than a level
// asks for as it is built, far less than whole folders.
constexpr std::size_t kPrefetchHeldBytesAt1x = 32u * 1024 * 1024;

} // namespace

TextureCache &TextureCache::shared() {
  static TextureCache cache;
  return cache;
}

TextureCache::TextureCache() : decoder_(kPrefetchHeldBytesAt1x) {}

TexturePtr TextureCache::get(const std::string &assetName) {
  const bool withGL = gl::hasContext();
  const unsigned generation = gl::contextGeneration();
  auto it = entries_.find(assetName);
  if (it != entries_.end()) {
    Entry &e = it->second;
    if (!e.texture ||
        (e.withGL == withGL && (!withGL || e.generation == generation))) {
      e.lastUse = ++uses_;
      return e.texture;
    }
  }

  Entry entry{nullptr, withGL, generation, ++uses_};
  std::string why;
  if (artScale() == 2) {
    entry.texture = load(std::string(kDenseSet) + assetName, 2, &why, true);
  }
  if (!entry.texture) {
    why.clear();
    entry.texture = load(assetName, 1, &why, false);
    if (!entry.texture && !why.empty() &&
        reportedBroken_.insert(assetName).second)
      log::warn("cannot decode asset %s: %s", assetName.c_str(), why.c_str());
  }
  return entries_.insert_or_assign(assetName, std::move(entry))
      .first->second.texture;
}

// The file's pixels as a texture: decoded already by a prefetch, or read and decoded
// now. why is left empty when the file is missing (which the file service reports,
// unless it may well be missing: a 2x image where the build made none).
TexturePtr TextureCache::load(const std::string &file, float pointScale,
                              std::string *why, bool mayBeMissing) {
  if (std::optional<DecodedImage> decoded = decoder_.take(file)) {
    if (!decoded->image) {
      *why = decoded->why;
      return nullptr;
    }
    TexturePtr texture = Texture::fromImage(std::move(*decoded->image), pointScale);
    if (!texture) *why = "no room for its texture";
    return texture;
  }
  if (mayBeMissing && !gfxio::assetExists(file)) return nullptr;
  const auto bytes = gfxio::readAsset(file, kMaxImageFileBytes);
  if (!bytes) return nullptr;
  TexturePtr texture = Texture::fromPng(*bytes, pointScale, why);
  if (!texture && why->empty()) *why = "unusable";
  return texture;
}

ImagePrefetch TextureCache::prefetch(const std::vector<std::string> &assetNames) {
  if (!gl::hasContext()) return {};
  const unsigned generation = gl::contextGeneration();
  std::vector<ImageDecoder::Request> files;
  for (const std::string &name : assetNames) {
    const auto it = entries_.find(name);
    if (it != entries_.end() && it->second.withGL &&
        it->second.generation == generation)
      continue;
    std::string file = std::string(kDenseSet) + name;
    if (artScale() != 2 || !gfxio::assetExists(file)) file = name;
    if (!gfxio::assetExists(file)) continue;
    std::string path = gfxio::assetPath(file);
    files.push_back({std::move(file), std::move(path)});
  }
  if (files.empty()) return {};
  return ImagePrefetch(decoder_.request(std::move(files)));
}

std::size_t TextureCache::uploadPrefetched(ImagePrefetch &prefetch,
                                           std::size_t maxBytes) {
  if (prefetch.batch_ == 0 || !gl::hasContext()) return 0;
  const unsigned generation = gl::contextGeneration();
  std::size_t uploaded = 0;
  for (const std::string &file : decoder_.decodedNames(prefetch.batch_)) {
    if (uploaded >= maxBytes) break;
    // The name get() knows it by, and whether get() would take this file for it.
    const bool dense = file.starts_with(kDenseSet);
    if (dense && artScale() != 2) continue;
    const std::string name = dense ? file.substr(kDenseSet.size()) : file;
    std::optional<DecodedImage> decoded = decoder_.take(file);
    const auto it = entries_.find(name);
    if (it != entries_.end() && it->second.withGL &&
        it->second.generation == generation)
      continue; // loaded meanwhile: these pixels are not needed
    if (!decoded || !decoded->image) continue;
    const std::size_t bytes = decoded->image->pixels.size();
    TexturePtr texture =
        Texture::fromImage(std::move(*decoded->image), dense ? 2.f : 1.f);
    if (!texture) continue; // get() tries again, and reports it
    entries_.insert_or_assign(name, Entry{texture, true, generation, ++uses_});
    prefetch.uploaded_.push_back(std::move(texture));
    uploaded += bytes;
  }
  return uploaded;
}

void ImagePrefetch::cancel() {
  if (batch_ != 0) TextureCache::shared().decoder_.cancel(batch_);
  batch_ = 0;
  TextureCache::shared().forgetFirst(uploaded_);
  uploaded_.clear();
}

// Made ahead and not taken by the screen they were made for: a guess that missed, so
// they go before the images of screens that have gone (which may well come back).
void TextureCache::forgetFirst(const std::vector<TexturePtr> &uploaded) {
  if (uploaded.empty()) return;
  std::set<const Texture *> untaken;
  for (const TexturePtr &texture : uploaded)
    if (texture.use_count() == 2) untaken.insert(texture.get()); // here and the cache's entry
  for (auto &[name, entry] : entries_)
    if (untaken.contains(entry.texture.get())) entry.lastUse = 0;
}

ImagePrefetch &ImagePrefetch::operator=(ImagePrefetch &&other) noexcept {
  if (this != &other) {
    cancel();
    batch_ = std::exchange(other.batch_, 0);
    uploaded_ = std::move(other.uploaded_);
  }
  return *this;
}

void TextureCache::setDensity(float pixelsPerPoint) {
  density_ =
      std::isfinite(pixelsPerPoint) && pixelsPerPoint > 0 ? pixelsPerPoint : 1;
  decoder_.setHeldLimit(prefetchHeldLimit());
}

std::size_t TextureCache::prefetchHeldLimit() const {
  return kPrefetchHeldBytesAt1x * static_cast<std::size_t>(artScale() * artScale());
}

int TextureCache::artScale() const {
  return density_ > kMaxDensityFor1x ? 2 : 1;
}

void TextureCache::clear() { entries_.clear(); }

std::vector<std::string> TextureCache::names() const {
  std::vector<std::string> found;
  for (const auto &[name, entry] : entries_)
    if (entry.texture) found.push_back(name);
  std::sort(found.begin(), found.end());
  return found;
}

namespace {

bool unused(const TexturePtr &texture) {
  return texture && texture.use_count() == 1;
}

std::int64_t pixelBytes(const TexturePtr &texture) {
  return texture->hasGL() ? std::int64_t{texture->width()} * texture->height() * 4 : 0;
}

} // namespace

std::int64_t TextureCache::unusedBytes() const {
  std::int64_t bytes = 0;
  for (const auto &[name, entry] : entries_)
    if (unused(entry.texture)) bytes += pixelBytes(entry.texture);
  return bytes;
}

void TextureCache::trimUnused(std::int64_t keepBytes) {
  std::int64_t bytes = unusedBytes();
  if (bytes <= keepBytes) return;
  std::vector<std::pair<std::uint64_t, std::string>> byAge;
  for (const auto &[name, entry] : entries_)
    if (unused(entry.texture)) byAge.emplace_back(entry.lastUse, name);
  std::sort(byAge.begin(), byAge.end());
  for (const auto &[lastUse, name] : byAge) {
    if (bytes <= keepBytes) break;
    const auto it = entries_.find(name);
    bytes -= pixelBytes(it->second.texture);
    entries_.erase(it);
  }
}

void TextureCache::removeUnused() {
  std::erase_if(entries_, [](const auto &kv) {
    return kv.second.texture && kv.second.texture.use_count() == 1;
  });
}

} // namespace engine
