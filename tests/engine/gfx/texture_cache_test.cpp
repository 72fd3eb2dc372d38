// The image cache with a GL context: its budget for images of screens that have gone,
// and images decoded ahead on the worker thread.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "gfx/counters.h"
#include "gfx/image_decoder.h"
#include "gfx/texture_cache.h"
#include "platform/files.h"
#include "support/gl_fixture.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace engine {
namespace {

using gvtest::LogCapture;
using gvtest::TempFolder;

// The worker has no deadline of its own; a few seconds is far more than a few small PNGs take.
bool eventually(const std::function<bool()>& done) {
    for (int i = 0; i < 500 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

class TextureCacheTest : public gvtest::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        Files::shared().setAssetRoots({folder_.path()});
        Files::shared().clearMissingAssets();
        TextureCache::shared().clear();
        TextureCache::shared().setDensity(1);
    }
    void TearDown() override {
        TextureCache::shared().clear();
        TextureCache::shared().setDensity(1);
        Files::shared().setAssetRoots({});
    }
    void put(const std::string& name, int side, Color4B colour = {200, 40, 90, 255}) {
        Image image(side, side);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) image.set(x, y, colour);
        putBytes(name, encodePng(image));
    }
    void putBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::filesystem::create_directories(std::filesystem::path(folder_ / name).parent_path());
        gvtest::writeText(folder_ / name, std::string(bytes.begin(), bytes.end()));
    }
    void remove(const std::string& name) { std::filesystem::remove(folder_ / name); }

    TempFolder folder_;
};

// Four bytes a pixel: a 16 x 16 image holds 1,024.
constexpr std::int64_t kImageBytes = 16 * 16 * 4;

TEST_F(TextureCacheTest, BudgetFreesLeastRecentlyUsedUnusedImagesAndNeverOneInUse) {
    TextureCache& cache = TextureCache::shared();
    for (const char* name : {"old.png", "recent.png", "held.png", "newest.png"}) put(name, 16);
    std::weak_ptr<const Texture> old = cache.get("old.png");
    std::weak_ptr<const Texture> recent = cache.get("recent.png");
    const TexturePtr held = cache.get("held.png");
    std::weak_ptr<const Texture> newest = cache.get("newest.png");
    ASSERT_FALSE(old.expired());
    cache.get("recent.png");  // asked for again: now more recent than newest.png
    EXPECT_EQ(cache.unusedBytes(), 3 * kImageBytes) << "held.png is in use";

    cache.trimUnused(2 * kImageBytes);
    EXPECT_TRUE(old.expired());
    EXPECT_FALSE(newest.expired());
    EXPECT_FALSE(recent.expired());

    cache.trimUnused(kImageBytes);
    EXPECT_TRUE(newest.expired()) << "the least recently asked for goes first";
    EXPECT_FALSE(recent.expired());

    cache.trimUnused(0);
    EXPECT_TRUE(recent.expired());
    EXPECT_EQ(cache.get("held.png"), held) << "an image in use stays in the cache";
    EXPECT_NE(held->glName(), 0u);

    const TexturePtr again = cache.get("old.png");
    ASSERT_TRUE(again) << "a freed image loads again";
    EXPECT_NE(again->glName(), 0u);
    EXPECT_EQ(again->size(), Size(16, 16));
}

TEST_F(TextureCacheTest, PrefetchedImagesAreUploadedFromPixelsDecodedAhead) {
    TextureCache& cache = TextureCache::shared();
    put("ready.png", 32);
    put("dense.png", 10);
    put("2x/dense.png", 20);
    putBytes("broken.png", {'n', 'o', 't', ' ', 'p', 'n', 'g'});
    cache.setDensity(2);
    LogCapture log;
    {
        const ImagePrefetch prefetch = cache.prefetch({"ready.png", "dense.png", "broken.png", "absent.png"});
        ASSERT_TRUE(eventually([&] { return cache.prefetchedBytes() == (32 * 32 + 20 * 20) * 4; }))
            << cache.prefetchedBytes();
        // Gone from the disk: only pixels decoded ahead can give them now.
        for (const char* name : {"ready.png", "dense.png", "2x/dense.png"}) remove(name);

        const TexturePtr ready = cache.get("ready.png");
        ASSERT_TRUE(ready);
        EXPECT_NE(ready->glName(), 0u);
        EXPECT_EQ(ready->size(), Size(32, 32));
        const TexturePtr dense = cache.get("dense.png");
        ASSERT_TRUE(dense);
        EXPECT_EQ(dense->pointScale(), 2);
        EXPECT_EQ(dense->size(), Size(10, 10));
        EXPECT_EQ(cache.prefetchedBytes(), 0u) << "uploaded pixels are not kept";

        EXPECT_FALSE(cache.get("broken.png"));
        EXPECT_FALSE(cache.get("absent.png"));
    }
    ASSERT_EQ(log.lines.size(), 2u) << ::testing::PrintToString(log.lines);
    EXPECT_TRUE(log.lines[0].starts_with("cannot decode asset broken.png: ")) << log.lines[0];
    EXPECT_EQ(log.lines[1], "missing asset absent.png");
}

TEST_F(TextureCacheTest, APrefetchDroppedBeforeUseLeavesNothing) {
    TextureCache& cache = TextureCache::shared();
    put("unwanted.png", 64);
    put("loaded.png", 8);
    const TexturePtr loaded = cache.get("loaded.png");
    {
        const ImagePrefetch prefetch = cache.prefetch({"unwanted.png", "loaded.png"});
        ASSERT_TRUE(eventually([&] { return cache.prefetchedBytes() == 64 * 64 * 4; }))
            << "an image already loaded is not decoded again";
    }
    EXPECT_EQ(cache.prefetchedBytes(), 0u);
    remove("unwanted.png");
    LogCapture log;
    EXPECT_FALSE(cache.get("unwanted.png")) << "its pixels went with the prefetch";
}

// Made into textures a few a frame ahead of the screen that uses them: that screen's get()
// takes the very textures made ahead, uploading and decoding nothing itself, and no budget
// frees them while the prefetch holds them.
TEST_F(TextureCacheTest, ImagesUploadedAheadAreTheOnesGetGivesAndStayUntilThePrefetchGoes) {
    TextureCache& cache = TextureCache::shared();
    put("small.png", 16);
    put("untaken.png", 32);
    put("big.png", 600);  // too big for the atlas: a texture of its own
    put("dense.png", 10);
    put("2x/dense.png", 20);
    cache.setDensity(2);
    ImagePrefetch prefetch = cache.prefetch({"small.png", "untaken.png", "big.png", "dense.png"});
    constexpr std::size_t kAll = (16 * 16 + 32 * 32 + 600 * 600 + 20 * 20) * 4;
    ASSERT_TRUE(eventually([&] { return cache.prefetchedBytes() == kAll; })) << cache.prefetchedBytes();

    // One image at least a call, however small the allowance; then the rest.
    const std::size_t first = cache.uploadPrefetched(prefetch, 1);
    EXPECT_GT(first, 0u);
    EXPECT_LT(first, kAll) << "one image, not every one";
    EXPECT_EQ(cache.prefetchedBytes(), kAll - first);
    EXPECT_EQ(cache.uploadPrefetched(prefetch, kAll), kAll - first);
    EXPECT_EQ(cache.prefetchedBytes(), 0u);
    EXPECT_EQ(cache.uploadPrefetched(prefetch, kAll), 0u) << "nothing is made twice";

    cache.trimUnused(0);  // a scene dropped while the loading screen runs
    EXPECT_EQ(cache.unusedBytes(), 0) << "the prefetch holds what it made";
    for (const char* name : {"small.png", "big.png", "dense.png", "2x/dense.png"}) remove(name);
    const double decodedBefore = renderCounters().decodeSeconds;
    const double uploadedBefore = renderCounters().uploadSeconds;
    const TexturePtr small = cache.get("small.png");
    const TexturePtr big = cache.get("big.png");
    const TexturePtr dense = cache.get("dense.png");
    ASSERT_TRUE(small && big && dense) << "gone from the disk: only the textures made ahead can give them";
    EXPECT_NE(small->glName(), 0u);
    EXPECT_NE(big->glName(), 0u);
    EXPECT_EQ(big->size(), Size(600, 600));
    EXPECT_EQ(dense->pointScale(), 2);
    EXPECT_EQ(dense->size(), Size(10, 10));
    EXPECT_EQ(renderCounters().decodeSeconds, decodedBefore);
    EXPECT_EQ(renderCounters().uploadSeconds, uploadedBefore) << "get() made no texture of its own";

    // Once the prefetch is dropped, what no screen took is the cache's like any image of a
    // screen that has gone: kept within the budget (a later step may still ask for it).
    const Texture* const bigAddress = big.get();
    prefetch.cancel();
    EXPECT_EQ(cache.unusedBytes(), 32 * 32 * 4) << "untaken.png";
    cache.trimUnused(0);
    EXPECT_EQ(cache.unusedBytes(), 0);
    EXPECT_EQ(cache.get("big.png").get(), bigAddress) << "an image in use stays";
}

// Textures a prefetch made that the screen it was made for did not take are freed before
// the images of screens that have gone, however recently they were made.
TEST_F(TextureCacheTest, WhatAPrefetchMadeAndNoScreenTookGoesBeforeImagesOfGoneScreens) {
    TextureCache& cache = TextureCache::shared();
    put("gone_screen.png", 16);
    put("taken.png", 16);
    put("untaken.png", 16);
    ASSERT_TRUE(cache.get("gone_screen.png"));  // and let go: a screen that has gone
    ImagePrefetch prefetch = cache.prefetch({"taken.png", "untaken.png"});
    ASSERT_TRUE(eventually([&] { return cache.prefetchPending() == 0; }));
    EXPECT_EQ(cache.uploadPrefetched(prefetch, 1 << 20), std::size_t(2 * kImageBytes));
    const TexturePtr taken = cache.get("taken.png");
    prefetch.cancel();
    EXPECT_EQ(cache.unusedBytes(), 2 * kImageBytes);

    cache.trimUnused(kImageBytes);
    for (const char* name : {"gone_screen.png", "untaken.png"}) remove(name);
    EXPECT_TRUE(cache.get("gone_screen.png")) << "kept: its screen may come back";
    EXPECT_FALSE(cache.get("untaken.png")) << "freed first";
    EXPECT_EQ(cache.get("taken.png"), taken);
}

// Only what the worker has decoded by then is made: files still queued stay the worker's
// (taking them would drop them from its queue, leaving them to be decoded on this thread).
TEST_F(TextureCacheTest, UploadingAheadTakesOnlyWhatIsDecodedAndLeavesTheQueueToTheWorker) {
    TextureCache& cache = TextureCache::shared();
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) {
        names.push_back("i" + std::to_string(i) + ".png");
        put(names.back(), 400);
    }
    ImagePrefetch prefetch = cache.prefetch(names);
    std::size_t uploaded = 0;
    ASSERT_TRUE(eventually([&] {
        uploaded += cache.uploadPrefetched(prefetch, std::size_t{400 * 400 * 4} * 40);
        return uploaded == std::size_t{400 * 400 * 4} * 40;
    }));
    for (const std::string& name : names) remove(name);
    LogCapture log;
    for (const std::string& name : names) EXPECT_TRUE(cache.get(name)) << name;
}

// A request cancelled while the worker is busy with it: nothing is left queued or decoded.
TEST(ImageDecoderTest, CancelledWhileDecodingKeepsNothing) {
    TempFolder folder;
    const std::vector<std::uint8_t> png = encodePng(Image(300, 300));
    std::vector<ImageDecoder::Request> files;
    for (int i = 0; i < 20; ++i) {
        const std::string name = "i" + std::to_string(i) + ".png";
        gvtest::writeText(folder / name, std::string(png.begin(), png.end()));
        files.push_back({name, folder / name});
    }
    ImageDecoder decoder;
    const std::uint64_t batch = decoder.request(files);
    const std::uint64_t kept = decoder.request({{"kept.png", folder / "i0.png"}});
    decoder.cancel(batch);
    for (const auto& file : files) EXPECT_FALSE(decoder.take(file.name)) << file.name;
    // The other batch's file may be decoded by now, or still queued (take() then drops it).
    const auto decoded = decoder.take("kept.png");
    if (decoded) {
        ASSERT_TRUE(decoded->image);
        EXPECT_EQ(decoded->image->width, 300);
    }
    EXPECT_EQ(decoder.queued(), 0u);
    EXPECT_EQ(decoder.heldBytes(), 0u);
    decoder.cancel(kept);
}

// Pixels decoded ahead wait in memory for their take(): past its limit the worker decodes
// no further until some are taken or cancelled.
TEST(ImageDecoderTest, HoldsNoMorePixelsThanItsLimitUntilSomeAreTaken) {
    TempFolder folder;
    constexpr std::size_t kImage = 300 * 300 * 4;
    const std::vector<std::uint8_t> png = encodePng(Image(300, 300));
    std::vector<ImageDecoder::Request> files;
    for (int i = 0; i < 5; ++i) {
        const std::string name = "i" + std::to_string(i) + ".png";
        gvtest::writeText(folder / name, std::string(png.begin(), png.end()));
        files.push_back({name, folder / name});
    }
    ImageDecoder decoder(2 * kImage);
    const std::uint64_t batch = decoder.request(files);
    ASSERT_TRUE(eventually([&] { return decoder.heldBytes() == 2 * kImage; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // time to decode more, if it would
    EXPECT_EQ(decoder.heldBytes(), 2 * kImage);
    EXPECT_EQ(decoder.queued(), 3u);

    const auto first = decoder.take("i0.png");
    ASSERT_TRUE(first && first->image);
    ASSERT_TRUE(eventually([&] { return decoder.queued() == 2u && decoder.heldBytes() == 2 * kImage; }))
        << "a take makes room for the next file";
    decoder.cancel(batch);
    EXPECT_EQ(decoder.heldBytes(), 0u);
    EXPECT_EQ(decoder.queued(), 0u);
    for (const auto& file : files) EXPECT_FALSE(decoder.take(file.name)) << file.name;
}

}  // namespace
}  // namespace engine
