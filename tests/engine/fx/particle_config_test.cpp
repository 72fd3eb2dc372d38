/*
 * Checks how the bytes of a property list become a ParticleConfig, and the two decoding steps an
 * embedded texture needs on the way, decodeBase64 and inflateGzipOrZlib. The helpers write a
 * description, parse hands it over as bytes, and the optional result is either a full config or
 * nothing. One wrong value rejects the whole description, so the malformed cases start from a good
 * one and spoil a single thing. The last test damages a good description at random and accepts
 * either outcome, as long as the particle count stays in range.
 */
#include "scene/particle_config.h"

#include <gtest/gtest.h>

#include "fx_support.h"

using namespace engine;
using namespace fxtest;

namespace {

// Takes a string because the cases are written as XML text, while the parser works on bytes.
std::optional<ParticleConfig> parse(const std::string& xml) { return parseParticleConfig(bytes(xml)); }

// The smallest description that emits: everything else may be left out.
std::vector<Entry> minimal() { return {{"maxParticles", integer(5)}, {"particleLifespan", real(1)}}; }

// Does not compress by itself. The caller chooses the bytes, so a case can hand in raw, cut or
// damaged data and still have valid base64 around it.
std::string embedded(const std::vector<std::uint8_t>& compressed) { return text(base64(compressed)); }

}  // namespace

TEST(ParticleConfig, ReadsEveryStandardKey) {
    // Neighbouring keys get different values, so a parser that swaps two of them is caught. The
    // count is written as a <real> here, which is accepted because 120 is whole; 2.5 is refused in
    // a later test. The last key is unknown and holds a nested dict, which must be skipped without
    // disturbing the keys before it.
    const auto config = parse(plist({
        {"emitterType", real(1)},
        {"maxParticles", real(120)},
        {"emissionRate", real(40)},
        {"duration", real(2.5)},
        {"particleLifespan", real(1.5)},
        {"particleLifespanVariance", real(0.25)},
        {"angle", real(90)},
        {"angleVariance", real(15)},
        {"gravityx", real(3)},
        {"gravityy", real(-200)},
        {"speed", real(150)},
        {"speedVariance", real(20)},
        {"radialAcceleration", real(-10)},
        {"radialAccelVariance", real(2)},
        {"tangentialAcceleration", real(30)},
        {"tangentialAccelVariance", real(4)},
        {"rotationIsDir", "<true/>"},
        {"maxRadius", real(100)},
        {"maxRadiusVariance", real(5)},
        {"minRadius", real(10)},
        {"minRadiusVariance", real(1)},
        {"rotatePerSecond", real(45)},
        {"rotatePerSecondVariance", real(9)},
        {"startParticleSize", real(32)},
        {"startParticleSizeVariance", real(8)},
        {"finishParticleSize", real(-1)},
        {"finishParticleSizeVariance", real(0)},
        {"rotationStart", real(10)},
        {"rotationStartVariance", real(11)},
        {"rotationEnd", real(360)},
        {"rotationEndVariance", real(12)},
        {"startColorRed", real(1)},
        {"startColorGreen", real(0.5)},
        {"startColorBlue", real(0.25)},
        {"startColorAlpha", real(0.75)},
        {"startColorVarianceRed", real(0.1)},
        {"startColorVarianceGreen", real(0.2)},
        {"startColorVarianceBlue", real(0.3)},
        {"startColorVarianceAlpha", real(0.4)},
        {"finishColorRed", real(0.2)},
        {"finishColorGreen", real(0.3)},
        {"finishColorBlue", real(0.4)},
        {"finishColorAlpha", real(0)},
        {"finishColorVarianceRed", real(0.05)},
        {"finishColorVarianceGreen", real(0.06)},
        {"finishColorVarianceBlue", real(0.07)},
        {"finishColorVarianceAlpha", real(0.08)},
        {"sourcePositionx", real(160)},
        {"sourcePositiony", real(240)},
        {"sourcePositionVariancex", real(7)},
        {"sourcePositionVariancey", real(6)},
        {"positionType", integer(2)},
        {"yCoordFlipped", integer(1)},
        {"blendFuncSource", integer(770)},
        {"blendFuncDestination", integer(1)},
        {"textureFileName", text("star.png")},
        {"someToolsOwnKey", "<dict><key>x</key><array/></dict>"},
    }));
    ASSERT_TRUE(config);
    const ParticleConfig& c = *config;
    EXPECT_EQ(c.emitterType, EmitterType::Radius);
    EXPECT_EQ(c.maxParticles, 120);
    EXPECT_FLOAT_EQ(c.emissionRate, 40);
    EXPECT_FLOAT_EQ(c.duration, 2.5f);
    EXPECT_FLOAT_EQ(c.life, 1.5f);
    EXPECT_FLOAT_EQ(c.lifeVariance, 0.25f);
    EXPECT_FLOAT_EQ(c.angle, 90);
    EXPECT_FLOAT_EQ(c.angleVariance, 15);
    EXPECT_EQ(c.gravity, (Vec2{3, -200}));
    EXPECT_FLOAT_EQ(c.speed, 150);
    EXPECT_FLOAT_EQ(c.speedVariance, 20);
    EXPECT_FLOAT_EQ(c.radialAcceleration, -10);
    EXPECT_FLOAT_EQ(c.radialAccelVariance, 2);
    EXPECT_FLOAT_EQ(c.tangentialAcceleration, 30);
    EXPECT_FLOAT_EQ(c.tangentialAccelVariance, 4);
    EXPECT_TRUE(c.rotationIsDir);
    EXPECT_FLOAT_EQ(c.maxRadius, 100);
    EXPECT_FLOAT_EQ(c.maxRadiusVariance, 5);
    EXPECT_FLOAT_EQ(c.minRadius, 10);
    EXPECT_FLOAT_EQ(c.minRadiusVariance, 1);
    EXPECT_FLOAT_EQ(c.rotatePerSecond, 45);
    EXPECT_FLOAT_EQ(c.rotatePerSecondVariance, 9);
    EXPECT_FLOAT_EQ(c.startSize, 32);
    EXPECT_FLOAT_EQ(c.startSizeVariance, 8);
    // The -1 written for finishParticleSize is the marker kSameSize and not a real size.
    EXPECT_FLOAT_EQ(c.finishSize, ParticleConfig::kSameSize);
    EXPECT_FLOAT_EQ(c.rotationStart, 10);
    EXPECT_FLOAT_EQ(c.rotationStartVariance, 11);
    EXPECT_FLOAT_EQ(c.rotationEnd, 360);
    EXPECT_FLOAT_EQ(c.rotationEndVariance, 12);
    EXPECT_EQ(c.startColor, (Color4F{1, 0.5f, 0.25f, 0.75f}));
    EXPECT_EQ(c.startColorVariance, (Color4F{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(c.finishColor, (Color4F{0.2f, 0.3f, 0.4f, 0}));
    EXPECT_EQ(c.finishColorVariance, (Color4F{0.05f, 0.06f, 0.07f, 0.08f}));
    EXPECT_EQ(c.sourcePosition, (Vec2{160, 240}));
    EXPECT_EQ(c.sourcePositionVariance, (Vec2{7, 6}));
    EXPECT_EQ(c.positionType, 2);
    EXPECT_TRUE(c.yCoordFlipped);
    EXPECT_EQ(c.blendSource, 770);
    EXPECT_EQ(c.blendDestination, 1);
    EXPECT_EQ(c.textureFileName, "star.png");
    // A texture file name alone does not fill the embedded image.
    EXPECT_FALSE(c.embeddedTexture);
}

TEST(ParticleConfig, EmissionRateDefaultsToOneLifeOfParticles) {
    const auto config = parse(plist({{"maxParticles", integer(30)}, {"particleLifespan", real(1.5)}}));
    ASSERT_TRUE(config);
    // With no rate given, the count is spread over one lifespan: 30 particles / 1.5 seconds = 20 a
    // second.
    EXPECT_FLOAT_EQ(config->emissionRate, 20);
    // A duration that is left out reads as -1, and the blend factors have defaults too.
    EXPECT_FLOAT_EQ(config->duration, -1);
    EXPECT_EQ(config->blendSource, 770);
    EXPECT_EQ(config->blendDestination, 771);
}

TEST(ParticleConfig, DecodesEmbeddedTextureFromGzipAndZlib) {
    const auto png = solidPng(6, 4, {10, 200, 30, 255});
    // Both wrappers carry the same image, so the parser has to tell them apart from the data
    // itself.
    for (const auto& compressed : {gzip(png), zlibStream(png)}) {
        // Designers wrap the base64 text over lines.
        std::string data = base64(compressed);
        // The step is 41 because each inserted line break also takes up a position. Breaks land at
        // 40, 81 and 122, which leaves 40 characters of base64 on each full line.
        for (std::size_t i = 40; i < data.size(); i += 41) data.insert(i, "\n");
        const auto config = parse(plist(with(minimal(), {"textureImageData", text(data)})));
        ASSERT_TRUE(config);
        ASSERT_TRUE(config->embeddedTexture);
        EXPECT_EQ(config->embeddedTexture->width, 6);
        EXPECT_EQ(config->embeddedTexture->height, 4);
        // The last pixel of the 6 x 4 image. PNG is lossless, so the colour must match exactly.
        EXPECT_EQ(config->embeddedTexture->at(5, 3), (Color4B{10, 200, 30, 255}));
    }
}

TEST(ParticleConfig, MalformedDescriptionsGiveNothing) {
    const std::string good = plist(minimal());
    const auto png = solidPng(4, 4, {255, 255, 255, 255});
    auto truncatedGzip = gzip(png);
    // Keeps the gzip header but loses the end of the stream, so the failure shows up only while
    // inflating.
    truncatedGzip.resize(truncatedGzip.size() / 2);
    auto hugePng = png;  // a header that declares a 60000 x 60000 image
    // In a PNG the width is at bytes 16 to 19 and the height at 20 to 23, high byte first. 0xEA60
    // is 60000. At four bytes a pixel such an image would need 14.4 GB, so it has to be refused
    // and not allocated.
    hugePng[16] = 0, hugePng[17] = 0, hugePng[18] = 0xEA, hugePng[19] = 0x60;
    hugePng[20] = 0, hugePng[21] = 0, hugePng[22] = 0xEA, hugePng[23] = 0x60;
    auto corruptPng = png;
    // The signature takes 8 bytes and the header chunk 25, so damage starting at 33 leaves both
    // intact and hits the chunks after them. XOR with a value other than zero changes each byte it
    // touches.
    for (std::size_t i = 33; i < corruptPng.size(); ++i) corruptPng[i] ^= 0x5A;

    // Each row names a defect and gives the document that has it. The texture rows fail at
    // different stages: base64 text that cannot be decoded, bytes that are not compressed or are
    // cut short, and inflated data that is no usable PNG. The two rows that use replace with
    // length 0 insert an element just before </dict>, which leaves a key or a value without its
    // partner.
    const struct {
        const char* what;
        std::string xml;
    } cases[] = {
        {"empty file", ""},
        {"truncated XML", good.substr(0, good.size() / 2)},
        {"not XML", "maxParticles = 5"},
        {"a plist of an array", "<plist><array><integer>1</integer></array></plist>"},
        {"no particles", plist({{"particleLifespan", real(1)}})},
        {"zero particles", plist({{"maxParticles", integer(0)}, {"particleLifespan", real(1)}})},
        {"huge count", plist({{"maxParticles", integer(2000000000)}, {"particleLifespan", real(1)}})},
        {"negative count", plist({{"maxParticles", integer(-5)}, {"particleLifespan", real(1)}})},
        {"fractional count", plist({{"maxParticles", real(2.5)}, {"particleLifespan", real(1)}})},
        {"number as text", plist(with(minimal(), {"speed", text("fast")}))},
        {"number as dict", plist(with(minimal(), {"angle", "<dict/>"}))},
        {"number with junk", plist(with(minimal(), {"angle", "<real>12abc</real>"}))},
        {"not a number", plist(with(minimal(), {"angle", "<real>nan</real>"}))},
        {"infinite", plist(with(minimal(), {"gravityy", "<real>inf</real>"}))},
        {"overflowing", plist(with(minimal(), {"speed", "<real>1e999</real>"}))},
        {"unknown emitter type", plist(with(minimal(), {"emitterType", integer(7)}))},
        {"unknown position type", plist(with(minimal(), {"positionType", integer(3)}))},
        {"negative emission rate", plist(with(minimal(), {"emissionRate", real(-3)}))},
        {"texture name as number", plist(with(minimal(), {"textureFileName", integer(3)}))},
        {"key without value", plist(minimal()).replace(plist(minimal()).find("</dict>"), 0, "<key>angle</key>")},
        {"value without key", plist(minimal()).replace(plist(minimal()).find("</dict>"), 0, "<real>1</real>")},
        {"bad base64", plist(with(minimal(), {"textureImageData", text("H4sI$$$$")}))},
        {"base64 after padding", plist(with(minimal(), {"textureImageData", text("QQ==QQ==")}))},
        {"not compressed", plist(with(minimal(), {"textureImageData", embedded(png)}))},
        {"bad gzip", plist(with(minimal(), {"textureImageData", embedded({0x1f, 0x8b, 8, 0, 1, 2, 3, 4, 5, 6, 7, 8})}))},
        {"truncated gzip", plist(with(minimal(), {"textureImageData", embedded(truncatedGzip)}))},
        {"not a PNG", plist(with(minimal(), {"textureImageData", embedded(gzip(bytes("just some text, no image")))}))},
        {"corrupt PNG", plist(with(minimal(), {"textureImageData", embedded(gzip(corruptPng))}))},
        {"PNG declaring a huge image", plist(with(minimal(), {"textureImageData", embedded(gzip(hugePng))}))},
    };
    // The undamaged description has to parse first. If it did not, the rows built from it would be
    // refused for the wrong reason and the test would prove nothing.
    ASSERT_TRUE(parse(good));
    // The name of the row is printed on failure, since the XML alone would be hard to recognise.
    for (const auto& c : cases) EXPECT_FALSE(parse(c.xml)) << c.what;
}

TEST(ParticleConfig, InflatingStopsAtItsBound) {
    const std::vector<std::uint8_t> zeros(1 << 20, 0);  // a megabyte of zeros packs into a kilobyte
    const auto packed = gzip(zeros);
    // Under 4096 bytes for 1048576 means a ratio above 256 to 1, so the packed size is no guide to
    // how much memory the output takes.
    ASSERT_LT(packed.size(), 4096u);
    // One byte too few gives no result at all, not a shortened one.
    EXPECT_FALSE(inflateGzipOrZlib(packed, zeros.size() - 1));
    // The bound is inclusive: output of exactly that size is accepted.
    const auto unpacked = inflateGzipOrZlib(packed, zeros.size());
    ASSERT_TRUE(unpacked);
    EXPECT_EQ(unpacked->size(), zeros.size());
}

TEST(ParticleConfig, Base64) {
    // An empty optional means the input must be refused. That differs from the first row, where
    // empty input is valid and decodes to zero bytes. Padding is either left out or exactly right:
    // "TWE" and "TWE=" both give "Ma", while "TQ=" has too little and "TWE==" too much. A lone "T"
    // carries 6 bits, less than one byte. White space is skipped, but "-" is not in the standard
    // alphabet.
    const struct {
        const char* in;
        std::optional<std::string> out;
    } cases[] = {
        {"", std::string()},
        {"TWFu", std::string("Man")},
        {"TWE=", std::string("Ma")},
        {"TQ==", std::string("M")},
        {"TWE", std::string("Ma")},  // padding left out
        {" TW\r\nFu\t", std::string("Man")},
        {"T", std::nullopt},
        {"TQ=", std::nullopt},
        {"TWE==", std::nullopt},
        {"TWFu=", std::nullopt},
        {"TW-u", std::nullopt},
        {"TQ==TQ==", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto decoded = decodeBase64(c.in, 1024);
        if (!c.out) {
            EXPECT_FALSE(decoded) << c.in;
            continue;
        }
        // Stops the test here on failure, because the next line dereferences the result.
        ASSERT_TRUE(decoded) << c.in;
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), *c.out) << c.in;
    }
    // Eight characters decode to the 6 bytes "ManMan", one more than the limit of 5, and the input
    // is refused instead of cut.
    EXPECT_FALSE(decodeBase64("TWFuTWFu", 5));
}

TEST(ParticleConfig, CorruptedBytesNeverCrash) {
    // A full description with an embedded texture, then bytes flipped, dropped and cut.
    auto entries = minimal();
    entries.push_back({"textureImageData", embedded(gzip(solidPng(8, 8, {255, 255, 255, 255})))});
    entries.push_back({"textureFileName", text("dot.png")});
    entries.push_back({"angleVariance", real(30)});
    const auto good = bytes(plist(entries));
    // Makes sure the damage below starts from a description that goes through every stage,
    // including the embedded image.
    ASSERT_TRUE(parseParticleConfig(good));
    // A fixed start value makes each run produce the same damage, so a failure can be repeated.
    std::uint32_t state = 12345;
    // Advances the state and returns it. The arithmetic is unsigned, so overflow wraps around
    // modulo 2^32 and is well defined.
    const auto next = [&] { return state = state * 1664525u + 1013904223u; };
    for (int round = 0; round < 3000; ++round) {
        // Each round starts from the good bytes again, so damage does not pile up over the rounds.
        auto damaged = good;
        // The remainder is 0 to 3, which gives one to four edits a round.
        for (int edits = 1 + next() % 4; edits > 0; --edits) {
            const std::size_t at = next() % damaged.size();
            switch (next() % 3) {
                case 0: damaged[at] = static_cast<std::uint8_t>(next()); break;
                case 1: damaged.erase(damaged.begin() + static_cast<long>(at)); break;
                case 2: damaged.resize(at + 1); break;
            }
        }
        // Damaged bytes may still form a valid description, for instance when an edit hits a digit
        // or a space, so both outcomes are allowed. When a config does come back, its count must
        // still be within the limits.
        if (const auto config = parseParticleConfig(damaged)) {
            EXPECT_GE(config->maxParticles, 1);
            EXPECT_LE(config->maxParticles, kMaxParticles);
        }
    }
}
