/*
 * Takes a picture of a layer and reports the outcome on screen. A tap enters through
 * takePicture(), which draws the layer, starts the write and queues finishPicture() on the button;
 * that collects the result and either flashes and informs the host or shows the failure text. The
 * button's opacity is the lock between taps: 255 is ready, kUsedOpacity is busy. The layer owns
 * the button, flash and message, and the pointers here only refer to them. Queued callbacks
 * capture this object, so it must stay in place until they have run.
 */
#include "common/look_camera.h"

#include <vector>

#include "action/action.h"
#include "app/bridge.h"
#include "audio/audio.h"
#include "base/log.h"
#include "common/effects.h"
#include "gfx/render_context.h"
#include "platform/files.h"
#include "scene/canvas.h"

using namespace engine;
namespace L = look_camera_layout;

namespace {

constexpr float kAppearDelay = 0.2f;
constexpr int kAppearPulses = 1;

// A plain rectangle of the node's colour over its content box.
class FlashNode : public Node {
public:
    void draw(RenderContext& ctx, const Affine& world, Color4B premultiplied) override {
        ctx.drawRect(world, {0, 0, contentSize().width, contentSize().height}, premultiplied);
    }
};

// The vertical scale the layer is shown with: the flash and the message undo it, so they
// cover the screen and read upright whatever the activity's squash.
float shownScaleY(const Node* node) {
    // Multiplies the scales of the node and all its ancestors. A product of 0 is returned as 1
    // because callers divide by it.
    float scale = 1;
    for (const Node* n = node; n; n = n->parent()) scale *= n->scaleY();
    return scale != 0 ? scale : 1;
}

}  // namespace

std::string lookPictureFile(int level) { return log::format(L::kPictureFile, level); }
std::string lookPictureForHost(int level) { return log::format(L::kPictureForHost, level); }

LookCamera::LookCamera(Node* layer, int level, Vec2 nextButton, int z) : layer_(layer), level_(level) {
    button_ = createSprite(layer, L::kButtonImage, nextButton + L::kBesideNextButton, 1, 1, z);
    button_->setVisible(false);
}

bool LookCamera::isReady() const { return button_ && button_->isVisible() && button_->opacity() == 255; }

void LookCamera::show() {
    // A second call while the button is up does nothing, so the appearing animation does not
    // restart.
    if (!button_ || button_->isVisible()) return;
    button_->setVisible(true);
    Scale_In_out(button_, kAppearDelay, kAppearPulses);
}

LookCamera::~LookCamera() {
    // A missing result counts as false, so the host is given a name only for a write that reported
    // success.
    if (write_.take().value_or(false)) BridgeClass::SaveImageToGallery(lookPictureForHost(level_));
}

bool LookCamera::takePicture(std::span<Node* const> hidden) {
    // A refused tap returns before the counter, so picturesTried() leaves it out.
    if (!isReady() || write_.isPending()) return false;
    ++tried_;
    button_->setOpacity(L::kUsedOpacity);
    Image picture = capture(hidden);
    if (picture.empty()) {
        TapSound();
        sayFailed();
        // Nothing was written on this path, so finishPicture() is not queued; the button only has
        // to become ready again.
        runAction(button_, sequence(delay(L::kReadyAgainAfter), callFunc([this] { button_->setOpacity(255); })));
        return false;
    }
    write_ = PictureWrite::start(std::move(picture), Files::shared().writableDir() + lookPictureFile(level_));
    // The result is collected 0.2 s after this starts and the button is ready 0.5 s later, at 0.7
    // s; the 0.4 s flash has ended by about 0.6 s.
    runAction(button_, sequence(delay(L::kSavedAfter), callFunc([this] { finishPicture(); }),
                                delay(L::kReadyAgainAfter), callFunc([this] { button_->setOpacity(255); })));
    return true;
}

void LookCamera::finishPicture() {
    if (!write_.take().value_or(false)) {
        TapSound();
        sayFailed();
        return;
    }
    audio().playEffect(L::kShutterSound);
    flash();
    BridgeClass::SaveImageToGallery(lookPictureForHost(level_));
}

Image LookCamera::capture(std::span<Node* const> hidden) {
    std::vector<Node*> out(hidden.begin(), hidden.end());
    out.insert(out.end(), {button_, flash_, message_});
    std::vector<Node*> wasVisible;
    for (Node* node : out) {
        // Only nodes that were visible are remembered, so those already hidden stay hidden
        // afterwards. The null check covers a flash or message that is not up, and a node listed
        // twice is recorded once.
        if (node && node->isVisible()) {
            node->setVisible(false);
            wasVisible.push_back(node);
        }
    }
    auto canvas = Canvas::create(L::kPictureWidth, L::kPictureHeight);
    canvas->setPosition(L::kPictureCentre);
    canvas->beginWithClear(L::kPictureBackdrop);
    canvas->visitInto(*layer_);
    canvas->end();
    // Visibility is restored before the pixels are read, so an empty picture leaves the layer as
    // it was too.
    for (Node* node : wasVisible) node->setVisible(true);
    Image picture = canvas->readPixels();
    if (picture.empty()) log::warn("the picture of level %d could not be drawn", level_);
    return picture;
}

void LookCamera::flash() {
    if (flash_) layer_->removeChild(flash_);
    auto node = std::make_unique<FlashNode>();
    const float scaleY = shownScaleY(layer_);
    // With a layer shown at 0.8 the height is 1024 / 0.8 = 1280, which appears as 1024 on screen.
    node->setContentSize({float(L::kPictureWidth), L::kPictureHeight / scaleY});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(layer_->convertToNodeSpace(L::kPictureCentre));
    node->setColor({L::kFlashColour.r, L::kFlashColour.g, L::kFlashColour.b});
    node->setOpacity(L::kFlashColour.a);
    flash_ = layer_->addChild(std::move(node), L::kOverlayZ);
    Node* shown = flash_;
    // The pointer is cleared before the node removes itself, so a later flash() or capture() does
    // not use a removed node. The comparison keeps an older flash from clearing the pointer to a
    // newer one.
    runAction(flash_, sequence(fadeOut(L::kFlashSeconds), callFunc([this, shown] {
                                   if (flash_ == shown) flash_ = nullptr;
                               }),
                               removeSelf()));
}

void LookCamera::sayFailed() {
    // A message still showing is replaced, so two failures in a row do not stack their texts.
    if (message_) layer_->removeChild(message_);
    auto label = Label::create(L::kFailedText, L::kMessageFont, L::kMessageSize);
    label->setTextColor(L::kMessageColour);
    label->enableOutline(L::kMessageOutline, L::kMessageOutlineWidth);
    label->setPosition(layer_->convertToNodeSpace(L::kMessagePosition));
    label->setScaleY(1 / shownScaleY(layer_));
    message_ = layer_->addChild(std::move(label), L::kOverlayZ);
    Label* shown = message_;
    runAction(message_, sequence(delay(L::kMessageSeconds), fadeOut(L::kMessageFadeSeconds), callFunc([this, shown] {
                                     if (message_ == shown) message_ = nullptr;
                                 }),
                                 removeSelf()));
}
