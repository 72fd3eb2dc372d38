// Text on stb_truetype, for the browser: the same layout as the desktop's (lines on
// "\n", centred; line height from the font's ascent, descent and gap), with the outline
// made by thickening the glyphs' coverage by a disc of its width.
#include "scene/text_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wshadow"
#endif
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "base/log.h"
#include "platform/files.h"

namespace engine::text {

struct Font {
    std::vector<std::uint8_t> bytes;  // stb reads the file in place
    stbtt_fontinfo info{};
    float scale = 0;
    int ascent = 0, descent = 0, lineGap = 0;  // font units
};

namespace {

// No font asset the game ships comes near this.
constexpr std::size_t kMaxFontFileBytes = 16u << 20;

// Turns UTF-8 into code points. A stray continuation byte, or a lead byte whose sequence is cut
// off by the end of the text, becomes U+FFFD and decoding resumes at the next byte, so the loop
// moves on at every turn.
std::vector<char32_t> decodeUtf8(const std::string& text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const int extra = byte < 0x80 ? 0 : byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : -1;
        if (extra < 0 || i + std::size_t(extra) >= text.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // The lead byte keeps its low 5, 4 or 3 bits for 1, 2 or 3 extra bytes, and each extra
        // byte adds 6: E2 82 AC gives 2, then 0x82, then 0x20AC.
        char32_t c = extra == 0 ? byte : byte & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + std::size_t(k)]) & 0x3F);
        out.push_back(c);
        i += std::size_t(extra) + 1;
    }
    return out;
}

std::vector<std::vector<char32_t>> splitLines(const std::vector<char32_t>& text) {
    // Starts with one line, so empty text gives one empty line and a trailing newline adds
    // another.
    std::vector<std::vector<char32_t>> lines(1);
    for (const char32_t c : text) {
        if (c == U'\n') lines.emplace_back();
        else if (c != U'\r') lines.back().push_back(c);
    }
    return lines;
}

// Sums advances and pair kerning just as the pen moves in render; if the two differed, lines would
// sit off centre.
float lineWidth(const Font& font, const std::vector<char32_t>& line) {
    float width = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&font.info, int(line[i]), &advance, &bearing);
        width += float(advance) * font.scale;
        if (i + 1 < line.size())
            width += float(stbtt_GetCodepointKernAdvance(&font.info, int(line[i]), int(line[i + 1]))) * font.scale;
    }
    return width;
}

// Each pixel takes the largest coverage within `radius` of it, softened at the disc's rim.
std::vector<float> thicken(const std::vector<float>& coverage, int width, int height, int radius) {
    // Results go to a separate buffer, as spreading within coverage would thicken pixels already
    // thickened.
    std::vector<float> out(coverage.size(), 0.f);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float c = coverage[std::size_t(y) * width + x];
            if (c <= 0) continue;
            for (int dy = -radius; dy <= radius; ++dy) {
                const int ty = y + dy;
                if (ty < 0 || ty >= height) continue;
                for (int dx = -radius; dx <= radius; ++dx) {
                    const int tx = x + dx;
                    if (tx < 0 || tx >= width) continue;
                    // For radius 2 the weight is 1 at distance 1, 0.5 at distance 2 and about 0.26
                    // at offset (2, 1); the square's corners, at distance 2.83, get 0.
                    const float rim = std::clamp(float(radius) + 0.5f - std::sqrt(float(dx * dx + dy * dy)), 0.f, 1.f);
                    float& o = out[std::size_t(ty) * width + tx];
                    o = std::max(o, c * rim);
                }
            }
        }
    return out;
}

}  // namespace

Font* openFont(const std::string& fontFile, int pixelSize) {
    static std::map<std::pair<std::string, int>, std::unique_ptr<Font>> fonts;
    const auto key = std::make_pair(fontFile, pixelSize);
    // A null entry records a font that failed to load, which is then not read or logged again.
    if (auto it = fonts.find(key); it != fonts.end()) return it->second.get();
    std::unique_ptr<Font> font;
    if (auto bytes = Files::shared().readAsset(fontFile, kMaxFontFileBytes)) {
        font = std::make_unique<Font>();
        // The bytes move into the Font before stbtt_InitFont, because info keeps a pointer into
        // them.
        font->bytes = std::move(*bytes);
        const int offset = stbtt_GetFontOffsetForIndex(font->bytes.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&font->info, font->bytes.data(), offset)) {
            log::warn("cannot open font %s: not a TrueType font", fontFile.c_str());
            font.reset();
        } else {
            font->scale = stbtt_ScaleForMappingEmToPixels(&font->info, float(pixelSize));
            stbtt_GetFontVMetrics(&font->info, &font->ascent, &font->descent, &font->lineGap);
        }
    }
    return (fonts[key] = std::move(font)).get();
}

std::optional<Image> render(Font& font, const std::string& text, Color4B color, int outline) {
    const auto lines = splitLines(decodeUtf8(text));
    std::vector<float> widths;
    float widest = 0;
    // emplace_back returns the stored width, so one pass fills widths and finds the widest.
    for (const auto& line : lines) widest = std::max(widest, widths.emplace_back(lineWidth(font, line)));
    // Descent is normally negative, so subtracting it adds. With ascent 1536, descent -512, gap
    // 256 and scale 1/64, ascent is 24, lineHeight 32 and lineSkip 36; two lines with outline 2
    // make a height of 36 + 32 + 4 = 72.
    const int ascent = int(std::lround(float(font.ascent) * font.scale));
    const int lineHeight = int(std::ceil(float(font.ascent - font.descent) * font.scale));
    const int lineSkip = int(std::lround(float(font.ascent - font.descent + font.lineGap) * font.scale));
    const int width = int(std::ceil(widest)) + 2 * outline;
    const int height = lineSkip * int(lines.size() - 1) + lineHeight + 2 * outline;
    // Text whose lines are all empty has a width of just 2 * outline and gives nothing.
    if (width <= 2 * outline || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) return std::nullopt;

    std::vector<float> coverage(std::size_t(width) * height, 0.f);
    std::vector<unsigned char> glyph;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        // A 60-pixel line under a widest of 100 with outline 2 starts at 2 + 20 = 22.
        float x = float(outline) + (widest - widths[l]) / 2;
        const int baseline = outline + ascent + int(l) * lineSkip;
        const auto& line = lines[l];
        for (std::size_t i = 0; i < line.size(); ++i) {
            const int codepoint = int(line[i]);
            // The glyph is rasterised at the pen's fraction of a pixel and placed at its whole
            // part: x = 10.25 gives shift 0.25 and first column 10 + x0.
            const float shift = x - std::floor(x);
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetCodepointBitmapBoxSubpixel(&font.info, codepoint, font.scale, font.scale, shift, 0, &x0, &y0, &x1, &y1);
            const int gw = x1 - x0, gh = y1 - y0;
            if (gw > 0 && gh > 0) {
                glyph.assign(std::size_t(gw) * gh, 0);
                stbtt_MakeCodepointBitmapSubpixel(&font.info, glyph.data(), gw, gh, gw, font.scale, font.scale, shift, 0,
                                                  codepoint);
                for (int gy = 0; gy < gh; ++gy) {
                    // y0 counts down from the baseline, so it is negative for what rises above it.
                    // Rows and columns outside the image are dropped.
                    const int py = baseline + y0 + gy;
                    if (py < 0 || py >= height) continue;
                    for (int gx = 0; gx < gw; ++gx) {
                        const int px = int(std::floor(x)) + x0 + gx;
                        if (px < 0 || px >= width) continue;
                        float& c = coverage[std::size_t(py) * width + px];
                        // Neighbouring glyphs may overlap: coverage adds up, capped at 1 so that
                        // alpha cannot pass color.a below.
                        c = std::min(1.f, c + glyph[std::size_t(gy) * gw + gx] / 255.f);
                    }
                }
            }
            // The pen advances even where there was no bitmap, as for a space.
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&font.info, codepoint, &advance, &bearing);
            x += float(advance) * font.scale;
            if (i + 1 < line.size())
                x += float(stbtt_GetCodepointKernAdvance(&font.info, codepoint, int(line[i + 1]))) * font.scale;
        }
    }
    // Done once all glyphs are down, so that they thicken as one shape; the margin of outline
    // pixels on each side leaves room for it.
    if (outline > 0) coverage = thicken(coverage, width, height, outline);

    Image image(width, height);
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        const auto alpha = static_cast<std::uint8_t>(std::lround(coverage[i] * float(color.a)));
        std::uint8_t* p = &image.pixels[i * 4];
        p[0] = color.r;
        p[1] = color.g;
        p[2] = color.b;
        p[3] = alpha;
    }
    return image;
}

}  // namespace engine::text
