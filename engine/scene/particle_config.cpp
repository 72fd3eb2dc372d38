/*
 * Reads a particle description from an XML property list and limits what drawing it may cost.
 * parseParticleConfig walks the key and value pairs, and readEntry finds each key in a table of
 * setters; unknown keys are skipped, while a bad value for a known one rejects the whole
 * description. Embedded texture text is set aside until the pairs are read, then goes through
 * base64, decompression, a header check and the PNG decoder. boundParticleCost is a separate step
 * that the parser does not call, so callers must run it themselves.
 */
#include "scene/particle_config.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "base/decimal.h"
#include "base/log.h"
#include "scene/plist_xml.h"
#include <string_view>

namespace engine {
namespace {

enum class ValueKind { Number, Flag };

using NumberSetter = void (*)(ParticleConfig&, double);

// One row per numeric key. The setters capture nothing, so they convert to plain function pointers
// and the table can be constexpr. readEntry calls set only after the value has passed its checks,
// and the casts inside the setters rely on that.
struct NumberKey {
    const char* name;
    ValueKind kind;  // Number or Flag
    NumberSetter set;
};

// expr is pasted into the lambda body, so the c in each row below is the lambda's own parameter.
#define GV_NUMBER(key, expr) {key, ValueKind::Number, [](ParticleConfig& c, double v) { expr = static_cast<float>(v); }}
#define GV_FLAG(key, expr) {key, ValueKind::Flag, [](ParticleConfig& c, double v) { expr = v != 0; }}

// The keys of the property list format, in the order particle designers write them.
constexpr NumberKey kNumberKeys[] = {
    {"emitterType", ValueKind::Number, [](ParticleConfig& c, double v) { c.emitterType = static_cast<EmitterType>(static_cast<int>(v)); }},
    {"maxParticles", ValueKind::Number, [](ParticleConfig& c, double v) { c.maxParticles = static_cast<int>(std::lround(v)); }},
    GV_NUMBER("emissionRate", c.emissionRate),
    GV_NUMBER("duration", c.duration),
    GV_NUMBER("particleLifespan", c.life),
    GV_NUMBER("particleLifespanVariance", c.lifeVariance),
    GV_NUMBER("angle", c.angle),
    GV_NUMBER("angleVariance", c.angleVariance),
    GV_NUMBER("gravityx", c.gravity.x),
    GV_NUMBER("gravityy", c.gravity.y),
    GV_NUMBER("speed", c.speed),
    GV_NUMBER("speedVariance", c.speedVariance),
    GV_NUMBER("radialAcceleration", c.radialAcceleration),
    GV_NUMBER("radialAccelVariance", c.radialAccelVariance),
    GV_NUMBER("tangentialAcceleration", c.tangentialAcceleration),
    GV_NUMBER("tangentialAccelVariance", c.tangentialAccelVariance),
    GV_FLAG("rotationIsDir", c.rotationIsDir),
    GV_NUMBER("maxRadius", c.maxRadius),
    GV_NUMBER("maxRadiusVariance", c.maxRadiusVariance),
    GV_NUMBER("minRadius", c.minRadius),
    GV_NUMBER("minRadiusVariance", c.minRadiusVariance),
    GV_NUMBER("rotatePerSecond", c.rotatePerSecond),
    GV_NUMBER("rotatePerSecondVariance", c.rotatePerSecondVariance),
    GV_NUMBER("startParticleSize", c.startSize),
    GV_NUMBER("startParticleSizeVariance", c.startSizeVariance),
    GV_NUMBER("finishParticleSize", c.finishSize),
    GV_NUMBER("finishParticleSizeVariance", c.finishSizeVariance),
    GV_NUMBER("rotationStart", c.rotationStart),
    GV_NUMBER("rotationStartVariance", c.rotationStartVariance),
    GV_NUMBER("rotationEnd", c.rotationEnd),
    GV_NUMBER("rotationEndVariance", c.rotationEndVariance),
    GV_NUMBER("startColorRed", c.startColor.r),
    GV_NUMBER("startColorGreen", c.startColor.g),
    GV_NUMBER("startColorBlue", c.startColor.b),
    GV_NUMBER("startColorAlpha", c.startColor.a),
    GV_NUMBER("startColorVarianceRed", c.startColorVariance.r),
    GV_NUMBER("startColorVarianceGreen", c.startColorVariance.g),
    GV_NUMBER("startColorVarianceBlue", c.startColorVariance.b),
    GV_NUMBER("startColorVarianceAlpha", c.startColorVariance.a),
    GV_NUMBER("finishColorRed", c.finishColor.r),
    GV_NUMBER("finishColorGreen", c.finishColor.g),
    GV_NUMBER("finishColorBlue", c.finishColor.b),
    GV_NUMBER("finishColorAlpha", c.finishColor.a),
    GV_NUMBER("finishColorVarianceRed", c.finishColorVariance.r),
    GV_NUMBER("finishColorVarianceGreen", c.finishColorVariance.g),
    GV_NUMBER("finishColorVarianceBlue", c.finishColorVariance.b),
    GV_NUMBER("finishColorVarianceAlpha", c.finishColorVariance.a),
    GV_NUMBER("sourcePositionx", c.sourcePosition.x),
    GV_NUMBER("sourcePositiony", c.sourcePosition.y),
    GV_NUMBER("sourcePositionVariancex", c.sourcePositionVariance.x),
    GV_NUMBER("sourcePositionVariancey", c.sourcePositionVariance.y),
    {"positionType", ValueKind::Number, [](ParticleConfig& c, double v) { c.positionType = static_cast<int>(v); }},
    GV_FLAG("yCoordFlipped", c.yCoordFlipped),
    {"blendFuncSource", ValueKind::Number, [](ParticleConfig& c, double v) { c.blendSource = static_cast<int>(v); }},
    {"blendFuncDestination", ValueKind::Number, [](ParticleConfig& c, double v) { c.blendDestination = static_cast<int>(v); }},
};

#undef GV_NUMBER
#undef GV_FLAG

// Whole-number keys, checked for their range before they are converted.
struct IntegerRange {
    const char* name;
    // Both ends are allowed. They are doubles so that a value is compared before any conversion to
    // int.
    double lo, hi;
};
// Converting a double that does not fit an int is undefined behaviour, so each key whose setter
// makes a whole number has a row here. A new key of that sort needs one too.
constexpr IntegerRange kIntegerRanges[] = {
    {"emitterType", 0, 1},
    {"maxParticles", 1, kMaxParticles},
    {"positionType", 0, 2},
    {"blendFuncSource", 0, 0xFFFF},
    {"blendFuncDestination", 0, 0xFFFF},
};

// The result is a view into the caller's text and must not outlive it.
std::string_view trim(std::string_view s) {
    const auto isSpace = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

std::optional<double> parseNumber(std::string_view text) {
    text = trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    // The check that follows is written as a negated <= so that NaN fails it as well, since
    // comparisons with NaN are false. 1e39 is refused too, because a float ends near 3.4e38.
    const std::optional<double> value = parseDecimal(text);
    // Values are kept as floats: a larger one would turn infinite there.
    if (!value || !(std::fabs(*value) <= std::numeric_limits<float>::max())) return std::nullopt;
    return value;
}

// A number from <real> or <integer>; Flags also take <true/> and <false/>.
std::optional<double> readNumber(const XmlElement& value, ValueKind kind) {
    // The element's name decides how the value is read. A flag may be <true/> or a number, but
    // <true/> under a numeric key gives nothing, and the description is rejected.
    const std::string_view tag = value.name;
    if (tag == "real" || tag == "integer") return parseNumber(value.text);
    if (kind == ValueKind::Flag && tag == "true") return 1.0;
    if (kind == ValueKind::Flag && tag == "false") return 0.0;
    return std::nullopt;
}

bool inIntegerRange(std::string_view key, double v) {
    // Keys without a row pass unchecked. For the others, comparing with floor refuses fractions: a
    // maxParticles of 10.5 fails although it lies within the range.
    for (const IntegerRange& r : kIntegerRanges)
        if (key == r.name) return v >= r.lo && v <= r.hi && v == std::floor(v);
    return true;
}

// The embedded texture's text is kept aside and decoded once the dictionary is read.
bool readEntry(ParticleConfig& config, std::string& textureData, std::string_view key, const XmlElement& value) {
    for (const NumberKey& k : kNumberKeys) {
        if (key != k.name) continue;
        const auto v = readNumber(value, k.kind);
        // False makes the parser give up on the whole description, so a bad value is not silently
        // replaced by a default.
        if (!v || !inIntegerRange(key, *v)) return false;
        // If a key occurs twice, the later value overwrites the earlier one.
        k.set(config, *v);
        return true;
    }
    if (key != "textureFileName" && key != "textureImageData") return true;  // not ours to judge
    if (value.name != "string") return false;
    if (key == "textureImageData") textureData = value.text;
    else config.textureFileName = std::string(trim(value.text));
    return true;
}

std::optional<Image> decodeEmbeddedTexture(std::string_view base64) {
    // The same byte limit goes to this step and to the decompression after it, because a short
    // compressed stream can expand enormously.
    const auto compressed = decodeBase64(base64, kMaxEmbeddedTextureBytes);
    if (!compressed || compressed->empty()) return std::nullopt;
    const auto png = inflateGzipOrZlib(*compressed, kMaxEmbeddedTextureBytes);
    if (!png) return std::nullopt;
    // Look at the declared size before decoding, so a forged header cannot make the
    // decoder allocate for a huge image.
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // A PNG starts with 8 signature bytes, then the first chunk's 4-byte length and its type at
    // offset 12. Width and height follow at 16 and 20, so 24 bytes must be present before they are
    // read.
    if (png->size() < 24 || std::memcmp(png->data(), kSignature, 8) != 0 || std::memcmp(png->data() + 12, "IHDR", 4) != 0)
        return std::nullopt;
    const auto be32 = [&](std::size_t at) {
        const std::uint8_t* p = png->data() + at;
        // PNG stores numbers with the highest byte first: 00 00 01 00 is 256. The bytes are
        // widened to unsigned before shifting so that a high bit cannot overflow an int.
        return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
    };
    const std::uint32_t width = be32(16), height = be32(20);
    if (width == 0 || height == 0 || width > kMaxEmbeddedTextureSide || height > kMaxEmbeddedTextureSide) return std::nullopt;
    auto image = decodePng(*png);
    if (!image || image->empty()) return std::nullopt;
    return image;
}

}  // namespace

// Collects 6 bits per character and emits a byte whenever 8 are ready. For "QUI=" the values 16
// and 20 give 12 bits, of which the top 8 are 65; the 4 left over and the value 8 give 66, and 2
// bits remain.
std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text, std::size_t maxBytes) {
    std::vector<std::uint8_t> out;
    std::uint32_t bits = 0;
    int bitCount = 0;
    int padding = 0;
    for (char ch : text) {
        int v;
        if (ch >= 'A' && ch <= 'Z') v = ch - 'A';
        else if (ch >= 'a' && ch <= 'z') v = ch - 'a' + 26;
        else if (ch >= '0' && ch <= '9') v = ch - '0' + 52;
        else if (ch == '+') v = 62;
        else if (ch == '/') v = 63;
        else if (ch == '=') { ++padding; continue; }
        else if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r') continue;  // line-wrapped data
        else return std::nullopt;
        if (padding > 0) return std::nullopt;  // data after the padding
        bits = (bits << 6) | static_cast<std::uint32_t>(v);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            // Tested before each byte is added, so exactly maxBytes is accepted and one more
            // fails.
            if (out.size() >= maxBytes) return std::nullopt;
            out.push_back(static_cast<std::uint8_t>(bits >> bitCount));
            // Only the bits not yet emitted are kept, so the accumulator cannot overflow however
            // long the text is.
            bits &= (1u << bitCount) - 1;
        }
    }
    // A lone 6-bit group cannot end the data, and padding completes a 4-character group.
    if (bitCount == 6 || padding > 2) return std::nullopt;
    // Padding may be left out, but if present it must match the leftover bits: 4 bits need two
    // signs, 2 bits need one, and a complete group allows none.
    if (padding > 0 && padding != bitCount / 2) return std::nullopt;
    return out;
}

std::optional<ParticleConfig> parseParticleConfig(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return std::nullopt;
    const std::optional<XmlElement> doc = parseXml(bytes);
    if (!doc) return std::nullopt;
    // The root may be a plist holding a dict, or the dict itself. dict points into doc, which
    // therefore has to stay alive through the loop below.
    const XmlElement* dict = doc->name == "plist" ? doc->child("dict") : doc->name == "dict" ? &*doc : nullptr;
    if (!dict) return std::nullopt;

    ParticleConfig config;
    std::string textureData;
    // Remembers that the key was present, because an explicit rate of 0 must not be replaced by
    // the derived one.
    bool hasEmissionRate = false;
    const std::vector<XmlElement>& entries = dict->children;
    // A dict is a flat list of alternating keys and values, hence the step of two. One stray
    // element shifts the pairs, and the key test then rejects the document.
    for (std::size_t i = 0; i < entries.size(); i += 2) {
        if (entries[i].name != "key") return std::nullopt;
        if (i + 1 >= entries.size()) return std::nullopt;  // a key without a value
        const std::string_view name = entries[i].text;
        if (!readEntry(config, textureData, name, entries[i + 1])) return std::nullopt;
        hasEmissionRate = hasEmissionRate || name == "emissionRate";
    }

    // A given count below 1 has already failed its range check, so this tests the value left when
    // the key is absent.
    if (config.maxParticles < 1) return std::nullopt;  // nothing to emit: not a description
    if (config.emissionRate < 0) return std::nullopt;
    // Without a rate, emit just enough to keep the full count alive: 100 particles living 2
    // seconds need 50 per second. The test on life avoids dividing by zero.
    if (!hasEmissionRate && config.life > 0) config.emissionRate = static_cast<float>(config.maxParticles) / config.life;
    // Text of nothing but whitespace counts as no texture, while anything else must decode or the
    // description is rejected.
    if (!trim(textureData).empty()) {
        config.embeddedTexture = decodeEmbeddedTexture(textureData);
        if (!config.embeddedTexture) return std::nullopt;
    }
    return config;
}

}  // namespace engine

namespace engine {
namespace {

// The variance may be negative, but it spreads both ways, so its magnitude is what counts.
float largestOf(float size, float variance) { return std::max(0.f, size + std::fabs(variance)); }

// Cuts a size and its variance so that neither end of the range passes the limit.
void cutSize(float& size, float& variance) {
    // The size is cut first and the variance gets whatever room is left. If the limit were 100, 80
    // with variance 50 would become 80 with 20, and 120 with 10 would become 100 with 0.
    size = std::min(size, kMaxParticleSize);
    const float room = std::max(0.f, kMaxParticleSize - size);
    // copysign gives the reduced variance its original sign back.
    variance = std::copysign(std::min(std::fabs(variance), room), variance);
}

}  // namespace

float largestParticleSize(const ParticleConfig& c) {
    const float start = largestOf(c.startSize, c.startSizeVariance);
    // kSameSize is a marker, not a size, so the finish values are left out of the maximum.
    if (c.finishSize == ParticleConfig::kSameSize) return start;
    return std::max(start, largestOf(c.finishSize, c.finishSizeVariance));
}

int affordableParticles(const ParticleConfig& c) {
    const double side = largestParticleSize(c);
    // Cost is counted as if each particle were a square of the largest side. A side of 0 is
    // settled here, before the division below.
    if (side * side * kMaxParticles <= kMaxParticleArea) return kMaxParticles;
    // Rounded down, but at least 1, so a huge particle still leaves an emitter that can emit. With
    // an area limit of 1,000,000, a side of 300 would allow 11.
    return std::max(1, static_cast<int>(kMaxParticleArea / (side * side)));
}

// Changes the config in place and returns a description of the cuts, which is empty when nothing
// had to change.
std::string boundParticleCost(ParticleConfig& c) {
    std::string cut;
    // Taken before the cut so that the message can show both the old and the new size.
    const float largest = largestParticleSize(c);
    if (largest > kMaxParticleSize) {
        cutSize(c.startSize, c.startSizeVariance);
        // The marker has to survive, or the finish size would start to count as a real one.
        if (c.finishSize != ParticleConfig::kSameSize) cutSize(c.finishSize, c.finishSizeVariance);
        cut = log::format("largest particle %.0f -> %.0f points", double(largest), double(largestParticleSize(c)));
    }
    // Worked out after the sizes are cut, since smaller particles allow more of them; the other
    // order would drop more particles than needed.
    if (const int affordable = affordableParticles(c); c.maxParticles > affordable) {
        if (!cut.empty()) cut += ", ";
        cut += "maxParticles " + std::to_string(c.maxParticles) + " -> " + std::to_string(affordable);
        c.maxParticles = affordable;
    }
    return cut;
}

}  // namespace engine
