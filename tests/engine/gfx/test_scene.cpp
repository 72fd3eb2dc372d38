// Draws a small scene of every kind of drawing node and saves it as a PNG, for a person
// to look at: render_test_scene OUTPUT.png

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "gfx/screenshot.h"
#include "gfx/texture.h"
#include "platform/files.h"
#include "scene/canvas.h"
#include "scene/clipping_node.h"
#include "scene/label.h"
#include "scene/particle_system.h"
#include "scene/progress_bar.h"
#include "scene/scene.h"
#include "scene/sprite.h"
#include "support/headless_gl.h"

using namespace engine;

namespace {

constexpr int kWidth = 768, kHeight = 1024;

// The edge is smoothed over one pixel: alpha falls from full to nothing as a pixel centre goes
// from half a pixel inside the radius to half a pixel outside. With side 96 and radius 44 the
// centre is 48, so on row 47 the pixel at x 91 lies 43.50 away and is nearly opaque, while x 92
// lies 44.50 away and gets alpha 127.
Image disc(int side, float radius, Color4B colour) {
    Image image(side, side);
    const float c = side / 2.0f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
            const float a = std::clamp(radius - d + 0.5f, 0.0f, 1.0f) * colour.a / 255.0f;
            // The colour is stored unscaled even where alpha is 0, so the pixels have straight
            // alpha, not premultiplied.
            image.set(x, y, {colour.r, colour.g, colour.b, static_cast<std::uint8_t>(std::lround(a * 255))});
        }
    return image;
}

// Integer division keeps each channel below its end value. For 400 x 48 the last column has red
// 255 * 399 / 400 = 254, and the last row has green 120 + 100 * 47 / 48 = 217.
Image gradient(int w, int h) {
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.set(x, y, {static_cast<std::uint8_t>(255 * x / w), static_cast<std::uint8_t>(120 + 100 * y / h), 200, 255});
    return image;
}

void writeAsset(const std::filesystem::path& folder, const std::string& name, const Image& image) {
    Files::writeFileAtomic((folder / name).string(), encodePng(image));
}

}  // namespace

// Returns 0 only when the picture was saved; having no GL context or failing to save gives 1.
int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : "test_scene.png";
    gvtest::HeadlessGl gl(gvtest::headlessWindow(kWidth, kHeight));
    if (!gl.context) return 1;
    // Borrowed from gl, which therefore has to outlive the drawing and the screenshot.
    RenderContext* ctx = gl.context.get();

    // The process id keeps two runs at the same time out of each other's folder.
    const auto assets = std::filesystem::temp_directory_path() / ("gv-test-scene-" + std::to_string(::getpid()));
    std::filesystem::create_directories(assets);
    // The nodes below name their images by bare file name, so the root has to be set and the files
    // written before the first of them is created.
    Files::shared().setAssetRoots({assets.string()});
    writeAsset(assets, "disc.png", disc(96, 44, {255, 138, 31, 255}));
    writeAsset(assets, "bar.png", gradient(400, 48));
    writeAsset(assets, "photo.png", gradient(300, 300));
    writeAsset(assets, "star.png", disc(16, 7, {255, 244, 201, 255}));
    // This copy_file throws if the font is not installed at this path or the target already
    // exists. The label asks for the copy by its new name.
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", assets / "arial.ttf");
    // By these numbers 150 particles a second living 1.2 seconds settle at about 180, under the
    // maximum of 200.
    Files::writeFileAtomic((assets / "sparkle.plist").string(), std::string_view(
        "<plist><dict><key>textureFileName</key><string>star.png</string>"
        "<key>maxParticles</key><real>200</real><key>emissionRate</key><real>150</real>"
        "<key>duration</key><real>-1</real><key>particleLifespan</key><real>1.2</real>"
        "<key>speed</key><real>120</real><key>speedVariance</key><real>40</real>"
        "<key>angle</key><real>90</real><key>angleVariance</key><real>50</real>"
        "<key>gravityy</key><real>-120</real><key>startParticleSize</key><real>18</real>"
        "<key>finishParticleSize</key><real>4</real><key>blendFuncSource</key><integer>770</integer>"
        "<key>blendFuncDestination</key><integer>1</integer>"
        "<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.9</real>"
        "<key>startColorBlue</key><real>0.5</real><key>startColorAlpha</key><real>1</real>"
        "<key>finishColorRed</key><real>1</real><key>finishColorGreen</key><real>0.4</real>"
        "<key>finishColorBlue</key><real>0.7</real><key>finishColorAlpha</key><real>0</real>"
        "</dict></plist>"));

    auto scene = Scene::create();
    // Sprites: plain, tinted and faded, flipped and turned.
    for (int i = 0; i < 4; ++i) {
        auto* s = scene->addChild(Sprite::create("disc.png"));
        s->setPosition(120 + i * 170, 900);
        // A disc looks the same at every angle, so turning can show only on the last sprite, which
        // uneven scaling makes an ellipse.
        s->setRotation(i * 20.0f);
        if (i == 1) s->setColor({255, 111, 174});
        if (i == 2) s->setOpacity(120);
        if (i == 3) s->setScale(1.4f, 0.7f);
    }
    // A progress bar at 37%.
    auto* bar = scene->addChild(ProgressBar::create("bar.png"));
    bar->setPosition(384, 780);
    bar->setPercentage(37);
    // A canvas painted over and then erased with a stroke of soft stamps.
    auto* canvas = scene->addChild(Canvas::create(300, 300));
    canvas->setPosition(200, 480);
    auto paint = Sprite::create("photo.png");
    paint->setPosition(200, 480);
    auto brush = Sprite::createWithTexture(Texture::fromImage(disc(40, 18, {255, 255, 255, 255})));
    brush->setBlendFunc(kBlendErase);
    canvas->beginWithClear({0.23f, 0.11f, 0.37f, 1});
    canvas->stamp(*paint);
    for (int k = 0; k < 40; ++k) {
        // Neighbouring stamps are at most about 19 apart (6 across, up to 18 up or down), well
        // under the brush's width of 36, so the stroke has no gaps.
        brush->setPosition(80 + k * 6.0f, 400 + 80 * std::sin(k * 0.2f) + k * 2.0f);
        canvas->stamp(*brush);
    }
    canvas->end();
    // A stencil-clipped image: the photo through a disc, and a second one inverted.
    for (int i = 0; i < 2; ++i) {
        // The stencil is placed and scaled before it is moved into the clipping node, since this
        // pointer is given up there.
        auto stencil = Sprite::create("disc.png");
        stencil->setPosition(560, 560 - i * 200);
        stencil->setScale(1.6f);
        auto* clip = scene->addChild(ClippingNode::create(std::move(stencil)));
        clip->setAlphaThreshold(0.5f);
        clip->setInverted(i == 1);
        auto* photo = clip->addChild(Sprite::create("photo.png"));
        photo->setPosition(560, 560 - i * 200);
        // The scaled disc is about 88 * 1.6 = 141 wide. The full photo, 300 wide, fills it; the
        // inverted one, 180 wide, is left as a frame around the hole.
        photo->setScale(i == 1 ? 0.6f : 1.0f);
    }
    // A label and particles, from the nodes of their own module.
    auto* label = scene->addChild(Label::create("Gloamveil", "arial.ttf", 64));
    label->setPosition(384, 150);
    label->setColor({255, 244, 201});
    label->enableOutline({42, 20, 51, 255}, 4);
    auto* sparkle = scene->addChild(ParticleSystem::create("sparkle.plist"));
    sparkle->setPosition(600, 200);
    // One second in fixed steps, so that particles are already in flight in the single frame
    // drawn.
    for (int i = 0; i < 60; ++i) sparkle->update(1.0f / 60);

    ctx->beginFrame(kWidth, kHeight, {float(kWidth), float(kHeight)});
    ctx->clear({0.11f, 0.07f, 0.25f, 1});
    // The root starts from neutral values: no transform, full opacity and a white tint.
    scene->visit(*ctx, Affine::identity(), 255, kWhite);
    ctx->endFrame();
    const bool saved = saveScreenshot(*ctx, out);
    // Runs whether or not the picture was saved, which is why the result is kept in a variable
    // first.
    std::filesystem::remove_all(assets);
    std::printf("%s %s\n", saved ? "saved" : "could not save", out.c_str());
    return saved ? 0 : 1;
}
