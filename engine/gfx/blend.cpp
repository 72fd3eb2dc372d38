/*
 * Translates between the engine's blend factors and GL's enum numbers through one table, read by
 * index in one direction and searched in the other. Factor pairs written for straight-alpha images
 * go through that search, and then their source factor is adjusted for premultiplied pixels.
 */
#include "gfx/blend.h"

#include <GLES2/gl2.h>

#include <array>

namespace engine {
namespace {

struct FactorName {
    BlendFactor factor;
    unsigned gl;
};

// In the enum's order, so that glBlendFactor is an index.
constexpr std::array<FactorName, 11> kFactors{{
    {BlendFactor::Zero, GL_ZERO},
    {BlendFactor::One, GL_ONE},
    {BlendFactor::SrcColor, GL_SRC_COLOR},
    {BlendFactor::OneMinusSrcColor, GL_ONE_MINUS_SRC_COLOR},
    {BlendFactor::SrcAlpha, GL_SRC_ALPHA},
    {BlendFactor::OneMinusSrcAlpha, GL_ONE_MINUS_SRC_ALPHA},
    {BlendFactor::DstAlpha, GL_DST_ALPHA},
    {BlendFactor::OneMinusDstAlpha, GL_ONE_MINUS_DST_ALPHA},
    {BlendFactor::DstColor, GL_DST_COLOR},
    {BlendFactor::OneMinusDstColor, GL_ONE_MINUS_DST_COLOR},
    {BlendFactor::SrcAlphaSaturate, GL_SRC_ALPHA_SATURATE},
}};

// Run at compile time: a row out of place would make the index lookup return another factor's GL
// number.
constexpr bool inEnumOrder() {
    for (std::size_t i = 0; i < kFactors.size(); ++i) {
        if (static_cast<std::size_t>(kFactors[i].factor) != i) return false;
    }
    return true;
}
static_assert(inEnumOrder());

}  // namespace

unsigned glBlendFactor(BlendFactor factor) { return kFactors[static_cast<std::size_t>(factor)].gl; }

std::optional<BlendFactor> blendFactorFromGL(int glNumber) {
    for (const FactorName& f : kFactors) {
        if (static_cast<int>(f.gl) == glNumber) return f.factor;
    }
    return std::nullopt;
}

// For example 770/771 becomes One, OneMinusSrcAlpha, while 1/1 stays as it is. One unknown number
// discards the other factor too.
BlendFunc BlendFunc::fromStraightAlphaGL(int srcFactor, int dstFactor) {
    const std::optional<BlendFactor> src = blendFactorFromGL(srcFactor);
    const std::optional<BlendFactor> dst = blendFactorFromGL(dstFactor);
    if (!src || !dst) return kBlendNormal;
    return {*src == BlendFactor::SrcAlpha ? BlendFactor::One : *src, *dst};
}

}  // namespace engine
