// Text on SDL_ttf (FreeType), for the desktop.
#include "scene/text_raster.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <utility>

#include "base/log.h"
#include "platform/files.h"

namespace engine::text {

struct Font {
    TTF_Font* ttf = nullptr;
};

namespace {

// Fonts are opened once per file and size and live for the process: a handful of them.
class FontCache {
public:
    static FontCache& shared() {
        static FontCache cache;
        return cache;
    }
    ~FontCache() {
        // Fonts are closed before TTF_Quit, which would take FreeType away from under them.
        for (auto& [key, font] : fonts_)
            if (font.ttf) TTF_CloseFont(font.ttf);
        if (ok_) TTF_Quit();
    }

    Font* get(const std::string& fontFile, int pointSize) {
        const auto key = std::make_pair(fontFile, pointSize);
        // A remembered failure has a null ttf and returns null here, so a bad font is neither
        // retried nor logged again.
        if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.ttf ? &it->second : nullptr;
        TTF_Font* font = nullptr;
        const std::string path = Files::shared().assetPath(fontFile);
        if (!path.empty() && ready()) {
            font = TTF_OpenFont(path.c_str(), pointSize);
            if (font) TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);  // lines of "\n" texts
            else log::warn("cannot open font %s: %s", fontFile.c_str(), TTF_GetError());
        }
        // Failures are stored too. The caller keeps this address: std::map does not move its
        // entries when others are added, so it holds while the cache lives.
        Font& entry = fonts_[key];
        entry.ttf = font;
        return font ? &entry : nullptr;
    }

private:
    bool ready() {
        if (!initialised_) {
            // Set before the attempt, so a failed start is not tried again for the next font.
            initialised_ = true;
            ok_ = TTF_Init() == 0;  // counted: pairs with the TTF_Quit at exit
            if (!ok_) log::warn("cannot start the font renderer: %s", TTF_GetError());
        }
        return ok_;
    }

    std::map<std::pair<std::string, int>, Font> fonts_;
    bool initialised_ = false;
    bool ok_ = false;
};

}  // namespace

Font* openFont(const std::string& fontFile, int pixelSize) { return FontCache::shared().get(fontFile, pixelSize); }

std::optional<Image> render(Font& font, const std::string& text, Color4B color, int outline) {
    // The cached font is shared by all renderings at this size, so the outline is set for this
    // call and put back to 0 before any return.
    TTF_SetFontOutline(font.ttf, outline);
    // Drawn opaque, with the alpha applied at the end. Wrap length 0 breaks lines only at
    // newlines.
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended_Wrapped(font.ttf, text.c_str(), SDL_Color{color.r, color.g, color.b, 255}, 0);
    TTF_SetFontOutline(font.ttf, 0);
    if (!rendered) return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R, G, B, A
    SDL_FreeSurface(rendered);
    if (!rgba) return std::nullopt;
    std::optional<Image> image;
    // Empty or oversized surfaces leave image unset, yet still reach the SDL_FreeSurface below.
    if (rgba->w > 0 && rgba->h > 0 && rgba->w <= kMaxImageSide && rgba->h <= kMaxImageSide) {
        image.emplace(rgba->w, rgba->h);
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h; ++y) {
            // Rows are copied one by one because pitch, the bytes from one surface row to the
            // next, may exceed w * 4, while the image packs its rows tightly.
            const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch;
            std::copy_n(row, static_cast<std::size_t>(rgba->w) * 4, &image->pixels[static_cast<std::size_t>(y) * rgba->w * 4]);
        }
        SDL_UnlockSurface(rgba);
        // The text's colour alpha scales the glyphs' coverage.
        if (color.a != 255)
            for (std::size_t i = 3; i < image->pixels.size(); i += 4) image->pixels[i] = static_cast<std::uint8_t>(image->pixels[i] * color.a / 255);
    }
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace engine::text
