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

#include <set>
#include <string>
#include <unordered_map>

#include "gfx/texture.h"

namespace engine {

class TextureCache {
public:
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
    // Entries held, missing names included.
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        TexturePtr texture;
        bool withGL = false;
        unsigned generation = 0;
    };
    std::unordered_map<std::string, Entry> entries_;
    float density_ = 1;
    std::set<std::string, std::less<>> reportedBroken_;  // kept past clear(): once per process
};

}  // namespace engine
