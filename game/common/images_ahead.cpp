/*
 * Starts decoding the images recorded for the given screens and uploads them from a per-frame
 * timer that pauses during transitions.
 */
#include "common/images_ahead.h"

#include "screens/images_at_build.h"
#include "sched/director.h"
#include "sched/scheduler.h"

namespace {
const std::string kUploadKey = "images ahead";
}  // namespace

void ImagesAhead::start(engine::Node* owner, std::initializer_list<std::string_view> screens) {
    using engine::TextureCache;
    prefetch_ = TextureCache::shared().prefetch(imagesAtBuild(screens));
    // The timer captures this object's address, so the object must stay in place while the timer
    // runs.
    engine::Scheduler::shared().schedule(owner, kUploadKey, [this](float) {
        if (!engine::Director::shared().isInTransition())
            TextureCache::shared().uploadPrefetched(prefetch_, kUploadBytesPerFrame);
    }, 0);
}
