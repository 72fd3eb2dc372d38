#include "gfx/screenshot.h"

#include "base/log.h"
#include "gfx/render_context.h"

namespace engine {

Image captureScreen(RenderContext& ctx) {
    if (ctx.currentTarget()) {
        log::warn("screenshot asked for while drawing into a target");
        return {};
    }
    return ctx.readPixels();
}

bool saveScreenshot(RenderContext& ctx, const std::string& path) {
    const Image image = captureScreen(ctx);
    if (image.empty()) return false;
    return savePng(image, path);
}

}  // namespace engine
