#include "scene/particle_system.h"
#include "scene/particle_config.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "base/random.h"
#include "fx_support.h"
#include "gfx/texture_cache.h"
#include "scene/scene.h"
#include "sched/director.h"
#include "support/log_capture.h"

using namespace engine;
using namespace fxtest;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        ParticleSystem::clearCache();
        TextureCache::shared().clear();
        Random::shared().seed(1234);
    }
    void TearDown() override { ParticleSystem::clearCache(); }

    std::unique_ptr<ParticleSystem> make(const std::vector<Entry>& entries, const std::string& name = "effect.plist") {
        assets.write(name, plist(entries));
        return ParticleSystem::create(name);
    }

    AssetFolder assets;
};

void run(ParticleSystem& system, float seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) system.update(kFrame);
}

// The oldest living particle (the first one emitted when lives do not vary).
ParticleState oldest(const ParticleSystem& system) {
    auto all = system.particles();
    return *std::min_element(all.begin(), all.end(),
                             [](const ParticleState& a, const ParticleState& b) { return a.timeToLive < b.timeToLive; });
}

// A gravity emitter without any variance: one particle every 0.1 s, flying right at
// 100 points a second and falling under a gravity of 50, from size 10 to 30 and from
// opaque red to transparent blue over its one-second life.
std::vector<Entry> steadyStream() {
    return {
        {"emitterType", integer(0)},     {"maxParticles", integer(50)},   {"emissionRate", real(10)},
        {"particleLifespan", real(1)},   {"angle", real(0)},              {"speed", real(100)},
        {"gravityx", real(0)},           {"gravityy", real(-50)},         {"startParticleSize", real(10)},
        {"finishParticleSize", real(30)}, {"rotationStart", real(0)},     {"rotationEnd", real(90)},
        {"startColorRed", real(1)},      {"startColorAlpha", real(1)},    {"finishColorBlue", real(1)},
        {"finishColorAlpha", real(0)},
    };
}

}  // namespace

TEST_F(ParticleSystemTest, EmitsMovesAndDiesAsDescribed) {
    auto system = make(steadyStream());
    ASSERT_FALSE(system->isEmpty());
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->particleCount(), 0);

    run(*system, 0.55f);
    EXPECT_EQ(system->particleCount(), 5);  // at 10 a second

    // The first one has lived about half a second: x = v t, y = -g t^2 / 2.
    const ParticleState p = oldest(*system);
    const float age = 1 - p.timeToLive;
    EXPECT_NEAR(age, 0.45f, 0.02f);
    EXPECT_NEAR(p.position.x, 100 * age, 0.5f);
    EXPECT_NEAR(p.position.y, -25 * age * age, 0.5f);
    EXPECT_NEAR(p.size, 10 + 20 * age, 0.1f);
    EXPECT_NEAR(p.rotation, 90 * age, 0.1f);
    EXPECT_NEAR(p.color.r, 1 - age, 0.01f);
    EXPECT_NEAR(p.color.b, age, 0.01f);
    EXPECT_NEAR(p.color.a, 1 - age, 0.01f);

    // A steady state of one life's worth, then nothing once stopped and a life has passed.
    run(*system, 2);
    EXPECT_NEAR(system->particleCount(), 10, 1);
    system->stopSystem();
    EXPECT_FALSE(system->isActive());
    run(*system, 0.5f);
    EXPECT_GT(system->particleCount(), 0);  // the living finish their lives
    run(*system, 0.55f);
    EXPECT_EQ(system->particleCount(), 0);
}

TEST_F(ParticleSystemTest, EmissionEndsAfterItsDurationAndNeverExceedsTheCount) {
    auto entries = steadyStream();
    entries.push_back({"duration", real(0.3)});
    entries.push_back({"maxParticles", integer(2)});  // the later key wins
    auto system = make(entries);
    EXPECT_EQ(system->totalParticles(), 2);
    run(*system, 0.35f);
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->particleCount(), 2);

    // A burst: a rate far above the count emits the whole count in one frame.
    system->setTotalParticles(100000);  // clamped to the engine's bound
    EXPECT_EQ(system->totalParticles(), kMaxParticles);
    system->setTotalParticles(40);
    system->setEmissionRate(1e9f);
    system->setDuration(0.1f);
    system->resetSystem();
    EXPECT_EQ(system->particleCount(), 0);
    system->update(kFrame);
    EXPECT_EQ(system->particleCount(), 40);
}

TEST_F(ParticleSystemTest, RadiusEmitterCirclesInwards) {
    auto system = make({
        {"emitterType", integer(1)},    {"maxParticles", integer(1)},     {"emissionRate", real(1000)},
        {"particleLifespan", real(1)},  {"angle", real(0)},               {"maxRadius", real(100)},
        {"minRadius", real(0)},         {"rotatePerSecond", real(90)},    {"startParticleSize", real(8)},
        {"finishParticleSize", real(-1)},
    });
    system->update(kFrame);
    ASSERT_EQ(system->particleCount(), 1);
    run(*system, 0.5f);
    const ParticleState p = oldest(*system);
    const float age = 1 - p.timeToLive;
    const float radius = 100 * (1 - age), angle = degToRad(90 * age);
    EXPECT_NEAR(p.position.x, radius * std::cos(angle), 0.5f);
    EXPECT_NEAR(p.position.y, radius * std::sin(angle), 0.5f);
    EXPECT_FLOAT_EQ(p.size, 8);  // a finish size of -1 keeps the start size
}

TEST_F(ParticleSystemTest, RadialAndTangentialAccelerationPushFromTheBirthPoint) {
    // Born 10 to the right of its birth point at rest: radial pushes it further right,
    // tangential (counter-clockwise) pushes it up.
    auto system = make({
        {"maxParticles", integer(1)},     {"emissionRate", real(1000)},  {"particleLifespan", real(5)},
        {"sourcePositionVariancex", real(0)}, {"speed", real(0)},       {"radialAcceleration", real(100)},
        {"tangentialAcceleration", real(0)},
    });
    auto spin = make({
        {"maxParticles", integer(1)}, {"emissionRate", real(1000)}, {"particleLifespan", real(5)},
        {"angle", real(0)},           {"speed", real(60)},          {"tangentialAcceleration", real(100)},
    }, "spin.plist");
    run(*system, 0.5f);
    run(*spin, 0.5f);
    // At the birth point itself there is no direction to push along.
    EXPECT_NEAR(oldest(*system).position.x, 0, 1e-4f);
    const ParticleState p = oldest(*spin);
    EXPECT_GT(p.position.x, 20);
    EXPECT_GT(p.position.y, 5);
}

TEST_F(ParticleSystemTest, SameSeedSameParticles) {
    auto entries = steadyStream();
    for (const char* key : {"angleVariance", "speedVariance", "particleLifespanVariance", "startParticleSizeVariance",
                            "sourcePositionVariancex", "startColorVarianceGreen"})
        entries.push_back({key, real(key[0] == 'p' ? 0.3 : 20)});
    auto snapshot = [&](std::uint64_t seed) {
        Random::shared().seed(seed);
        auto system = make(entries);
        run(*system, 0.8f);
        std::vector<float> out;
        for (const ParticleState& p : system->particles()) out.insert(out.end(), {p.position.x, p.position.y, p.size, p.color.g});
        return out;
    };
    const auto first = snapshot(7);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(snapshot(7), first);
    EXPECT_NE(snapshot(8), first);
}

TEST_F(ParticleSystemTest, PositionTypeDecidesWhatParticlesFollow) {
    const struct {
        PositionType type;
        bool followsEmitter;
        bool followsParent;
    } cases[] = {
        {PositionType::Free, false, false},
        {PositionType::Relative, false, true},
        {PositionType::Grouped, true, true},
    };
    for (const auto& c : cases) {
        auto parent = Node::create();
        auto* system = parent->addChild(make({{"maxParticles", integer(1)}, {"emissionRate", real(1000)},
                                              {"particleLifespan", real(10)}, {"speed", real(0)}}));
        system->setPositionType(c.type);
        system->setPosition(100, 100);
        system->update(kFrame);
        ASSERT_EQ(system->particleCount(), 1);
        auto worldOfParticle = [&] { return system->convertToWorldSpace(system->particles()[0].position); };
        const Vec2 born = worldOfParticle();
        EXPECT_NEAR(born.x, 100, 1e-3f);

        system->setPosition(130, 100);  // the emitter moves in its parent
        EXPECT_NEAR(worldOfParticle().x, c.followsEmitter ? 130 : 100, 1e-3f) << static_cast<int>(c.type);
        system->setPosition(100, 100);
        parent->setPosition(0, 50);  // the parent moves in the world
        EXPECT_NEAR(worldOfParticle().y, c.followsParent ? 150 : 100, 1e-3f) << static_cast<int>(c.type);
    }
}

TEST_F(ParticleSystemTest, StoppedEffectRestartsFromNothing) {
    auto system = make(steadyStream());
    system->stopSystem();  // the game's way to prepare a burst for later
    run(*system, 1);
    EXPECT_EQ(system->particleCount(), 0);
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    run(*system, 0.35f);
    EXPECT_EQ(system->particleCount(), 3);
    system->resetSystem();  // a restart in the middle drops the living ones
    EXPECT_EQ(system->particleCount(), 0);
}

TEST_F(ParticleSystemTest, AutoRemoveTakesTheFinishedEffectOutOfItsParent) {
    auto entries = steadyStream();
    entries.push_back({"duration", real(0.2)});
    auto parent = Node::create();
    auto* system = parent->addChild(make(entries));
    system->setAutoRemoveOnFinish(true);
    run(*system, 1);
    EXPECT_EQ(system->parent(), parent.get());  // still finishing its particles
    run(*system, 0.5f);
    EXPECT_TRUE(parent->children().empty());
    Node::collectGarbage();
}

TEST_F(ParticleSystemTest, RunsByItselfOnlyInTheRunningScene) {
    Director::shared().reset();
    auto scene = Scene::create();
    auto* system = scene->addChild(make(steadyStream()));
    Director::shared().runWithScene(std::move(scene));
    for (int i = 0; i < 33; ++i) Director::shared().step(kFrame);
    EXPECT_EQ(system->particleCount(), 5);

    // An effect outside the running scene stands still; the one in it goes on.
    auto loose = make(steadyStream());
    for (int i = 0; i < 30; ++i) Director::shared().step(kFrame);
    EXPECT_EQ(loose->particleCount(), 0);
    EXPECT_EQ(system->particleCount(), 10);
    Director::shared().reset();
}

TEST_F(ParticleSystemTest, MissingOrMalformedDescriptionGivesAnEmptyEffect) {
    assets.write("broken.plist", plist(steadyStream()).substr(0, 200));
    for (const char* name : {"absent.plist", "broken.plist", "../escape.plist"}) {
        auto system = ParticleSystem::create(name);
        ASSERT_TRUE(system) << name;
        EXPECT_TRUE(system->isEmpty()) << name;
        EXPECT_FALSE(system->isActive()) << name;
        system->resetSystem();
        run(*system, 1);
        EXPECT_EQ(system->particleCount(), 0) << name;
    }
    const auto missing = Files::shared().missingAssets();
    EXPECT_NE(std::find(missing.begin(), missing.end(), "absent.plist"), missing.end());
}

// However large each number, an effect covers at most 16 screens of the 768 x 1024 design
// space at once (its particles' squares added up, each at its largest), and no particle is
// larger than 2048 points; what had to be cut is logged.
TEST_F(ParticleSystemTest, AnEffectsCostIsBoundedNotOnlyEachNumber) {
    constexpr double kMaxArea = 16.0 * 768 * 1024;
    constexpr float kMaxSize = 2048;
    const auto area = [](const ParticleSystem& system) {
        double sum = 0;
        for (const ParticleState& p : system.particles()) sum += double(p.size) * p.size;
        return sum;
    };
    struct Case {
        const char* name;
        std::vector<Entry> entries;
    };
    const Case hostile[] = {
        {"huge.plist",
         {{"maxParticles", integer(10000)}, {"emissionRate", real(1e6)}, {"particleLifespan", real(1000)},
          {"startParticleSize", real(3000)}, {"finishParticleSize", real(3000)}}},
        {"growing.plist",
         {{"maxParticles", integer(10000)}, {"emissionRate", real(1e6)}, {"particleLifespan", real(1000)},
          {"startParticleSize", real(10)}, {"finishParticleSize", real(500)}, {"finishParticleSizeVariance", real(400)}}},
    };
    for (const Case& c : hostile) {
        SCOPED_TRACE(c.name);
        gvtest::LogCapture log;
        auto system = make(c.entries, c.name);
        system->setTotalParticles(kMaxParticles);  // asking for more later does not lift the bound
        double largest = 0;
        float largestSize = 0;
        for (int frame = 0; frame < 600; ++frame) {
            system->update(kFrame);
            largest = std::max(largest, area(*system));
            for (const ParticleState& p : system->particles()) largestSize = std::max(largestSize, p.size);
        }
        EXPECT_GT(system->particleCount(), 0);
        EXPECT_LE(largest, kMaxArea);
        EXPECT_LE(largestSize, kMaxSize);
        EXPECT_TRUE(log.contains(std::string("particle effect ") + c.name + " is too costly")) << ::testing::PrintToString(log.lines);
    }

    // The game's largest effect (46 smoke puffs up to 460 points) is left as it is.
    gvtest::LogCapture log;
    auto smoke = make({{"maxParticles", integer(46)}, {"emissionRate", real(1000)}, {"particleLifespan", real(7)},
                       {"startParticleSize", real(300)}, {"startParticleSizeVariance", real(160)},
                       {"finishParticleSize", real(460)}},
                      "smoke.plist");
    run(*smoke, 1);
    EXPECT_EQ(smoke->totalParticles(), 46);
    EXPECT_EQ(smoke->particleCount(), 46);
    EXPECT_TRUE(log.lines.empty()) << ::testing::PrintToString(log.lines);
}

TEST_F(ParticleSystemTest, ADescriptionFileFarLargerThanAnyEffectIsNotRead) {
    assets.write("huge.plist", plist(steadyStream()));
    std::filesystem::resize_file(assets.path() + "/huge.plist", std::uintmax_t{300} << 20);  // sparse
    gvtest::LogCapture log;
    auto system = ParticleSystem::create("huge.plist");
    EXPECT_TRUE(system->isEmpty());
    EXPECT_TRUE(log.contains("cannot read asset huge.plist: larger than")) << ::testing::PrintToString(log.lines);
}

TEST_F(ParticleSystemTest, TextureAndBlendComeFromTheDescription) {
    assets.write("dot.png", solidPng(16, 8, {255, 255, 255, 255}));
    auto named = make(with(steadyStream(), {"textureFileName", text("dot.png")}), "named.plist");
    ASSERT_TRUE(named->texture());
    EXPECT_EQ(named->texture()->width(), 16);
    EXPECT_EQ(named->blendFunc(), kBlendNormal);

    // An embedded image wins over the name, so nothing is looked up for it.
    auto entries = steadyStream();
    entries.push_back({"textureFileName", text("not-shipped.png")});
    entries.push_back({"textureImageData", text(base64(gzip(solidPng(5, 3, {0, 0, 255, 255}))))});
    entries.push_back({"blendFuncSource", integer(770)});
    entries.push_back({"blendFuncDestination", integer(1)});
    auto embedded = make(entries, "embedded.plist");
    ASSERT_TRUE(embedded->texture());
    EXPECT_EQ(embedded->texture()->width(), 5);
    EXPECT_EQ(embedded->blendFunc(), kBlendAdditive);
    EXPECT_TRUE(Files::shared().missingAssets().empty());
}
