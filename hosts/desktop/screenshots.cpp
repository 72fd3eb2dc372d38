#include "screenshots.h"

#include "base/log.h"
#include "gfx/image.h"
#include "gfx/render_context.h"

namespace host {

std::optional<std::string> ScreenshotSchedule::afterFrame(std::uint64_t sceneChanges, bool inTransition,
                                                          double seconds) {
    if (sceneChanges != seenChanges_) {
        seenChanges_ = sceneChanges;
        waiting_ = true;
    }
    if (!waiting_ || inTransition) return std::nullopt;
    waiting_ = false;
    return nextName("scene", seconds);
}

std::string ScreenshotSchedule::finalName(double seconds) { return nextName("end", seconds); }

std::string ScreenshotSchedule::nextName(const char* kind, double seconds) {
    return engine::log::format("%03d-%s-%.2fs.png", taken_++, kind, seconds);
}

bool saveScreenshot(engine::RenderContext& ctx, const std::string& path) {
    engine::Image image = ctx.readPixels();
    if (image.empty()) {
        engine::log::warn("cannot take the screenshot %s: nothing to read", path.c_str());
        return false;
    }
    // The window shows the framebuffer's colours as they are, opaque, whatever alpha the
    // drawing left behind: those are the read-back's colours premultiplied.
    engine::premultiplyAlpha(image.pixels);
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    if (!engine::savePng(image, path)) {
        engine::log::warn("cannot save the screenshot %s", path.c_str());
        return false;
    }
    return true;
}

}  // namespace host
