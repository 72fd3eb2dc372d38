/*
 * Draws a labelled, outlined rectangle for each advertisement that is showing. The table kAdFrames
 * gives each kind its place, text and fill; the constructor makes one label per row, and draw
 * pairs rows and labels by index. What shows is worked out afresh at each draw from the state and
 * time passed in.
 */
#include "ad_overlay.h"

#include "gfx/render_context.h"
#include "scene/label.h"

namespace host {
namespace {

// Placement in fractions of the design space (origin bottom-left), so that a landscape
// design space gets frames of the same proportions.
struct AdFrame {
    AdKind kind;
    engine::Rect place;
    const char* label;
    engine::Color4B fill;  // premultiplied
};

// Rows are drawn in this order, so the kinds that fill the screen cover the banner and the box.
// Those two do not overlap: the box ends at 0.91 of the height and the banner starts at 0.925.
constexpr AdFrame kAdFrames[] = {
    {AdKind::Banner, {0.0f, 0.925f, 1.0f, 0.075f}, "banner advertisement", {20, 40, 60, 150}},
    {AdKind::Box, {0.2f, 0.55f, 0.6f, 0.36f}, "box advertisement", {20, 40, 60, 150}},
    {AdKind::FullScreen, {0, 0, 1, 1}, "full-screen advertisement", {10, 10, 20, 200}},
    {AdKind::Rewarded, {0, 0, 1, 1}, "rewarded video", {10, 20, 10, 200}},
    {AdKind::AppOpen, {0, 0, 1, 1}, "app-open advertisement", {20, 10, 10, 200}},
};

constexpr engine::Color4B kEdge{255, 214, 64, 255};
constexpr float kEdgeWidth = 4;
constexpr float kLabelSize = 30;
constexpr const char* kLabelFont = "arial.ttf";

// Banner and box are plain switches; the other kinds carry an end time, which must be on the same
// clock as now. The end itself is excluded: with an end of 12.0, a kind shows at 11.9 and not at
// 12.0.
bool isShowing(AdKind kind, const AdvertisementState& ads, double now) {
    switch (kind) {
        case AdKind::Banner: return ads.banner;
        case AdKind::Box: return ads.box;
        case AdKind::FullScreen: return now < ads.fullScreenUntil;
        case AdKind::Rewarded: return now < ads.rewardedUntil;
        case AdKind::AppOpen: return now < ads.appOpenUntil;
    }
    return false;
}

// In a 768 by 1024 space the box starts at 153.6, 563.2 and measures 460.8 by 368.64.
engine::Rect scaled(const engine::Rect& place, engine::Size design) {
    return {place.minX() * design.width, place.minY() * design.height, place.size.width * design.width,
            place.size.height * design.height};
}

}  // namespace

engine::Rect AdOverlay::frameOf(AdKind kind, engine::Size design) {
    for (const AdFrame& frame : kAdFrames) {
        if (frame.kind == kind) return scaled(frame.place, design);
    }
    // A kind without a row gets a default rectangle.
    return {};
}

AdOverlay::AdOverlay() {
    for (const AdFrame& frame : kAdFrames) {
        // Made once here and reused by draw; the order must stay that of the table.
        labels_.push_back(engine::Label::create(frame.label, kLabelFont, kLabelSize));
        labels_.back()->setTextColor(kEdge);
    }
}

// Defined here, where Label is a complete type, as destroying the owned labels requires.
AdOverlay::~AdOverlay() = default;

void AdOverlay::draw(engine::RenderContext& ctx, const AdvertisementState& ads, double now, engine::Size design) {
    const engine::Affine world = engine::Affine::identity();
    for (std::size_t i = 0; i < std::size(kAdFrames); ++i) {
        const AdFrame& frame = kAdFrames[i];
        if (!isShowing(frame.kind, ads, now)) continue;
        const engine::Rect r = scaled(frame.place, design);
        // The fill goes first so that the edges lie over it. They are drawn inwards, keeping the
        // outline within the frame, and overlap at the corners without a visible seam because
        // kEdge is opaque.
        ctx.drawRect(world, r, frame.fill);
        ctx.drawRect(world, {r.minX(), r.minY(), r.size.width, kEdgeWidth}, kEdge);
        ctx.drawRect(world, {r.minX(), r.maxY() - kEdgeWidth, r.size.width, kEdgeWidth}, kEdge);
        ctx.drawRect(world, {r.minX(), r.minY(), kEdgeWidth, r.size.height}, kEdge);
        ctx.drawRect(world, {r.maxX() - kEdgeWidth, r.minY(), kEdgeWidth, r.size.height}, kEdge);
        // The label has no parent node, so it is placed and visited by hand, at full opacity.
        engine::Label& label = *labels_[i];
        label.setPosition(r.center());
        label.visit(ctx, world, 255, engine::kWhite);
    }
}

}  // namespace host
