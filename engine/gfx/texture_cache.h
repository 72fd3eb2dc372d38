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

#include <set>
#include <string>
#include <unordered_map>

#include "gfx/texture.h"

namespace engine {

class TextureCache {
public:
    static TextureCache& shared();

    TexturePtr get(const std::string& assetName);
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
    std::set<std::string, std::less<>> reportedBroken_;  // kept past clear(): once per process
};

}  // namespace engine
