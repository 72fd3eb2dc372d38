#pragma once
// The next screen's images, as recorded for it (screens/images_at_build.h), decoded on
// the engine's worker and made into textures a frame's share at a time while the screen
// before it runs, so that building the next one neither decodes nor uploads. The screen
// that leads on holds one; whatever the next screen did not take is let go with it (or
// with drop()).
#include <initializer_list>
#include <string_view>

#include "gfx/texture_cache.h"
#include "scene/node.h"

class ImagesAhead {
public:
    // Pixels made into textures a frame: a few milliseconds of the frame.
    static constexpr std::size_t kUploadBytesPerFrame = 2u << 20;

    // Starts decoding; the uploads run each frame on the owner's timer (the owner holds
    // this), except while a transition draws: its frames are the heavy ones.
    void start(engine::Node* owner, std::initializer_list<std::string_view> screens);
    void drop() { prefetch_.cancel(); }
    engine::ImagePrefetch& prefetch() { return prefetch_; }

private:
    engine::ImagePrefetch prefetch_;
};
