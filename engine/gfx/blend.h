#pragma once
// Blend functions as the engine names them; the GL enums stay inside the gfx module.
//
// Alpha convention: every colour the renderer sees is premultiplied. Decoded images are
// premultiplied when they are uploaded, vertex colours are passed premultiplied, render
// targets hold premultiplied pixels, and reading pixels back undoes it. With that, the
// blends the game uses are exact:
//   normal               ONE, ONE_MINUS_SRC_ALPHA   ordinary "over"
//   additive             ONE, ONE                   glow; colour weighted by its alpha
//   erase                ZERO, ONE_MINUS_SRC_ALPHA  destination colour and alpha times (1 - brush alpha)
//   premultiplied paint  ONE, ONE_MINUS_SRC_ALPHA   the same factors as normal

#include <cstdint>
#include <optional>

namespace engine {

enum class BlendFactor : std::uint8_t {
    Zero,
    One,
    SrcColor,
    OneMinusSrcColor,
    SrcAlpha,
    OneMinusSrcAlpha,
    DstAlpha,
    OneMinusDstAlpha,
    DstColor,
    OneMinusDstColor,
    SrcAlphaSaturate,
};

struct BlendFunc {
    BlendFactor src = BlendFactor::One;
    BlendFactor dst = BlendFactor::OneMinusSrcAlpha;

    constexpr bool operator==(const BlendFunc&) const = default;

    // Factors given as GL enum numbers (particle descriptions write 770/771, 1/1, ...),
    // written for straight-alpha images, turned into the factors that give the same
    // picture with premultiplied images: a source factor SRC_ALPHA becomes ONE (the
    // colour already carries its alpha). Unknown numbers give the normal blend.
    static BlendFunc fromStraightAlphaGL(int srcFactor, int dstFactor);
};

inline constexpr BlendFunc kBlendNormal{BlendFactor::One, BlendFactor::OneMinusSrcAlpha};
inline constexpr BlendFunc kBlendAdditive{BlendFactor::One, BlendFactor::One};
inline constexpr BlendFunc kBlendErase{BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha};
inline constexpr BlendFunc kBlendPremultipliedPaint{BlendFactor::One, BlendFactor::OneMinusSrcAlpha};

// The GL enum number of a factor, and back (nothing for a number that is no factor).
unsigned glBlendFactor(BlendFactor factor);
std::optional<BlendFactor> blendFactorFromGL(int glNumber);

}  // namespace engine
