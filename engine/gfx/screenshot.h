#pragma once
// Screenshots: the frame as the player sees it. Call after the frame is drawn and
// before the window swaps (the swap leaves the back buffer undefined).

#include <string>

#include "gfx/image.h"

namespace engine {

class RenderContext;

// The frame drawn last as the window shows it: top row first, opaque, with the
// colours the framebuffer holds (whatever alpha the drawing left there is not shown).
Image captureScreen(RenderContext& ctx);
// Saves them as a PNG, atomically; false when there is nothing to save or the write fails.
bool saveScreenshot(RenderContext& ctx, const std::string& path);

}  // namespace engine
