#pragma once
// Text into pixels, for labels: one implementation per platform (FreeType through
// SDL_ttf on the desktop, stb_truetype in the browser).
//
// A text's lines are its "\n"-separated parts, each centred in the widest one. With an
// outline of N pixels the rendering grows by N on every side, the glyphs thickened by N.

#include <optional>
#include <string>

#include "base/geometry.h"
#include "gfx/image.h"

namespace engine::text {

struct Font;

// The font asset at an em size of pixelSize pixels, opened once and kept for the process;
// null (reported once) when it is missing or cannot be read.
Font* openFont(const std::string& fontFile, int pixelSize);

// Straight-alpha RGBA of one rendering of the text in one colour, top row first, the
// colour's alpha scaling the glyphs' coverage; nothing when it cannot be drawn.
std::optional<Image> render(Font& font, const std::string& text, Color4B color, int outline);

}  // namespace engine::text
