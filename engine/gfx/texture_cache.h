#pragma once
// Images by asset name, loaded once and shared.
//
// get() reads the asset through the file service (which reports a missing one or a
// file far larger than any image) and returns null when it is missing or not a PNG that
// can be used; each such image is reported once, "cannot decode asset NAME: why". The
// answer, null included, is kept until clear(). With a current GL context the image is decoded and uploaded (small
// images into atlas pages); without one only the PNG header is read, and the texture
// knows its size but has no GL behind it (glName() 0), so logic tests build whole
// screens with true sizes and nothing to draw. A size-only entry is loaded for real the
// first time it is asked for once a context exists, and so is one made for a context that
// has since been replaced.
//
// Art comes in sets: NAME is drawn at one pixel per design point, "2x/NAME" (where the
// build made it) at two. On a drawable denser than one pixel per point the 2x image is
// taken, with point scale 2, so that sizes in points stay the same and only sharpness
// grows; a name without a 2x image falls back to the 1x one.
//
// Images nobody but the cache holds are kept for a screen that comes back, within a
// budget: trimUnused() frees them least recently asked for first, and before them those a
// prefetch made into textures that the next screen did not take. prefetch() has the
// next screen's images read and decoded on a worker thread while the current one runs;
// get() then only uploads them. Upload and everything else stay on the caller's thread.

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "gfx/image_decoder.h"
#include "gfx/texture.h"

namespace engine {

class TextureCache;

// The images of one prefetch() while they wait to be uploaded; destroying it (or a
// cancel()) drops what was not asked for yet, so a screen that goes away before the
// next one is built leaves nothing behind.
class ImagePrefetch {
public:
    ImagePrefetch() = default;
    ~ImagePrefetch() { cancel(); }
    ImagePrefetch(ImagePrefetch&& other) noexcept
        : batch_(std::exchange(other.batch_, 0)), uploaded_(std::move(other.uploaded_)) {}
    ImagePrefetch& operator=(ImagePrefetch&& other) noexcept;
    void cancel();

private:
    friend class TextureCache;
    explicit ImagePrefetch(std::uint64_t batch) : batch_(batch) {}
    std::uint64_t batch_ = 0;
    // Textures uploadPrefetched() made from its pixels, held here so that no budget frees
    // them before the next screen takes them.
    std::vector<TexturePtr> uploaded_;
};

class TextureCache {
public:
    TextureCache();
    static TextureCache& shared();

    TexturePtr get(const std::string& assetName);

    // Drawable pixels per design point (the larger of the two axes); the director keeps
    // it. Images already loaded keep their set until they are loaded again.
    void setDensity(float pixelsPerPoint);
    float density() const { return density_; }
    // The point scale of the set that images are taken from at this density: 1 or 2.
    int artScale() const;
    // Forgets every entry (textures still held elsewhere stay alive with their holders).
    void clear();
    // Forgets the textures nobody else holds; their atlas space is reused.
    void removeUnused();
    // Forgets textures nobody else holds, least recently asked for first, until those
    // left hold at most keepBytes of pixels. A texture in use is never freed; a freed one
    // loads again when next asked for.
    void trimUnused(std::int64_t keepBytes);
    // Pixel bytes of the textures only the cache holds.
    std::int64_t unusedBytes() const;

    // Has the images read and decoded on the worker thread, in the set the density
    // picks, so that get() finds their pixels ready. Names already loaded, and any that
    // are missing (get() reports those), are left out. Without a GL context there is
    // nothing to decode (sizes come from headers), so nothing is queued.
    [[nodiscard]] ImagePrefetch prefetch(const std::vector<std::string>& assetNames);
    // Makes textures of the prefetch's images that are decoded by now (never waiting for
    // the worker), until at least maxBytes of pixels went up or none is left ready; get()
    // then finds them made. Called once a frame by a screen that waits for the next one,
    // it spreads the uploads over that screen's frames instead of leaving them all to the
    // frame that builds the next. The prefetch holds them until it is dropped. Returns the
    // pixel bytes uploaded.
    std::size_t uploadPrefetched(ImagePrefetch& prefetch, std::size_t maxBytes);
    // Images still to be decoded by the worker: 0 once it has caught up.
    std::size_t prefetchPending() const { return decoder_.pending(); }
    // Decoded pixels waiting for their get(), in bytes. The worker decodes no further while
    // they pass prefetchHeldLimit(), which grows with the set's pixels; names asked for
    // before their turn are loaded by get() itself.
    std::size_t prefetchedBytes() const { return decoder_.heldBytes(); }
    std::size_t prefetchHeldLimit() const;
    // Files waiting for the worker.
    std::size_t prefetchQueued() const { return decoder_.queued(); }
    // Entries held, missing names included.
    std::size_t size() const { return entries_.size(); }
    // The names asked for since clear() that were found, in name order.
    std::vector<std::string> names() const;

private:
    struct Entry {
        TexturePtr texture;
        bool withGL = false;
        unsigned generation = 0;
        std::uint64_t lastUse = 0;
    };
    friend class ImagePrefetch;
    TexturePtr load(const std::string& file, float pointScale, std::string* why, bool mayBeMissing);
    void forgetFirst(const std::vector<TexturePtr>& uploaded);
    std::unordered_map<std::string, Entry> entries_;
    float density_ = 1;
    std::uint64_t uses_ = 0;
    ImageDecoder decoder_;
    std::set<std::string, std::less<>> reportedBroken_;  // kept past clear(): once per process
};

}  // namespace engine
