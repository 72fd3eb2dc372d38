/*
 * Reads the finished window frame back as an opaque image and can write it out as a PNG; a refused
 * capture is an empty image, which saving reports as false.
 */
#include "gfx/screenshot.h"

#include "base/log.h"
#include "gfx/render_context.h"

namespace engine {

Image captureScreen(RenderContext& ctx) {
    if (ctx.currentTarget()) {
        log::warn("screenshot asked for while drawing into a target");
        return {};
    }
    Image image = ctx.readPixels();
    premultiplyAlpha(image.pixels);  // back to the framebuffer's own colours
    // Only after the multiplication, which still needs the real alpha.
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    return image;
}

bool saveScreenshot(RenderContext& ctx, const std::string& path) {
    const Image image = captureScreen(ctx);
    if (image.empty()) return false;
    return savePng(image, path);
}

}  // namespace engine
