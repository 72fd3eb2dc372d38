/*
 * Decides by bounding boxes and opacity which target is met, which item is tapped and where a
 * dropped item goes. Used marks live in the nodes' own opacity, so nothing else has to be kept in
 * step.
 */
#include "common/targets.h"

#include "action/action.h"
#include "common/screen_kit.h"

using namespace engine;

int TargetList::firstMet(const Node& probe) const {
    const Rect box = probe.boundingBox();
    for (int n = 1; n <= size(); ++n) {
        const Node* target = at(n);
        // The boxes are compared unconverted, so the probe and targets must share one parent
        // space.
        if (target->opacity() == kUntouched && box.intersects(target->boundingBox())) return n;
    }
    return 0;
}

void TargetList::use(int n) { at(n)->setOpacity(kUsed); }

int TargetList::usedCount() const {
    int used = 0;
    // Adds 1 for any opacity but 255, so a target faded by other means also counts.
    for (const Node* target : targets_) used += target->opacity() != kUntouched;
    return used;
}

void TargetList::reset() {
    for (Node* target : targets_) target->setOpacity(kUntouched);
}

int ItemPicker::touchEnded(Vec2 world) const {
    // A distance of exactly 10 is still a tap.
    if (start_.distance(world) > kTapSlop) return 0;
    if (view_ && !view_->containsWorldPoint(world)) return 0;
    for (int n = 1; n <= size(); ++n) {
        const Node* candidate = item(n);
        if (candidate->isVisible() && hitTest(candidate, world)) return n;
    }
    return 0;
}

bool showsIn(const ScrollView* view, const Node* item) {
    if (!view || !item || !item->isVisible() || !item->parent() || view->isScrolling()) return false;
    for (const Node* up = view; up; up = up->parent()) {
        if (!up->isVisible()) return false;
    }
    return view->containsWorldPoint(item->parent()->convertToWorldSpace(item->boundingBox().center()));
}

bool dropOnto(Node* item, const Node* slot, Vec2 home, double seconds) {
    const bool lands = slot && item->boundingBox().intersects(slot->boundingBox());
    // Ends an unfinished move that would compete with the snap.
    stopAllActions(item);
    runAction(item, moveTo(seconds, lands ? slot->position() : home));
    return lands;
}
