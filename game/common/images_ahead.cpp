#include "common/images_ahead.h"

#include "screens/images_at_build.h"
#include "sched/director.h"

void ImagesAhead::start(std::initializer_list<std::string_view> screens) {
    prefetch_ = engine::TextureCache::shared().prefetch(imagesAtBuild(screens));
}

void ImagesAhead::uploadSome() {
    if (!engine::Director::shared().isInTransition())
        engine::TextureCache::shared().uploadPrefetched(prefetch_, kUploadBytesPerFrame);
}
