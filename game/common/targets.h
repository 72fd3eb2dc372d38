#pragma once
// What a step works through: targets that each count once, choices in a scroll view
// picked by a tap, items dropped onto their slots, and the step machine that walks a
// level's table of steps.
#include <array>
#include <iterator>
#include <span>
#include <type_traits>
#include <vector>

#include "base/geometry.h"
#include "scene/node.h"
#include "ui/scroll_view.h"

// Targets that count once each: untouched at opacity 255, used at 254.
class TargetList {
public:
    static constexpr int kUntouched = 255;
    static constexpr int kUsed = 254;

    TargetList() = default;
    explicit TargetList(std::vector<engine::Node*> targets) : targets_(std::move(targets)) {}
    template <class T, std::size_t N>
    explicit TargetList(const std::array<T*, N>& targets) : targets_(targets.begin(), targets.end()) {}

    int size() const { return static_cast<int>(targets_.size()); }
    engine::Node* at(int n) const { return targets_[n - 1]; }
    // The first untouched target, in list order, whose box meets the probe's; 0 for none.
    int firstMet(const engine::Node& probe) const;
    // Marks it used and counts it.
    void use(int n);
    int usedCount() const;
    bool allUsed() const { return usedCount() == size(); }
    // Every target untouched again, for a later step that reuses the list.
    void reset();

private:
    std::vector<engine::Node*> targets_;
};

// A choice among items inside a scroll view: a tap is a touch that ends within 10 points
// of where it began, inside the view; a longer move scrolls and picks nothing.
class ItemPicker {
public:
    static constexpr float kTapSlop = 10;

    ItemPicker() = default;
    ItemPicker(const engine::ScrollView* view, std::vector<engine::Node*> items)
        : view_(view), items_(std::move(items)) {}

    void touchBegan(engine::Vec2 world) { start_ = world; }
    // The 1-based item tapped, or 0.
    int touchEnded(engine::Vec2 world) const;
    engine::Node* item(int n) const { return items_[n - 1]; }
    int size() const { return static_cast<int>(items_.size()); }

private:
    const engine::ScrollView* view_ = nullptr;
    std::vector<engine::Node*> items_;
    engine::Vec2 start_;
};

// True when the node's middle shows inside the view (the view visible and at rest): a
// choice the finger can be shown.
bool showsIn(const engine::ScrollView* view, const engine::Node* item);

// The first of `items`, in order, that shows in `view` and that `wanted` accepts; null
// for none.
template <class Items, class Wanted>
auto firstShownIn(const engine::ScrollView* view, const Items& items, Wanted wanted)
    -> std::remove_cvref_t<decltype(*std::begin(items))> {
    for (const auto& item : items) {
        if (wanted(item) && showsIn(view, item)) return item;
    }
    return nullptr;
}

// Drops a dragged item: onto `slot` (snapping to its position over `seconds`) when their
// boxes meet, else back `home`. True when it landed on the slot.
bool dropOnto(engine::Node* item, const engine::Node* slot, engine::Vec2 home, double seconds);

// Walks a level's table of steps, one row each, numbered from 1 as the level numbers
// them. The row says what the step is (its kind, probe, threshold, sounds, burst); the
// level dispatches on the kind, never on the step's number.
template <class Row>
class StepMachine {
public:
    StepMachine() = default;
    explicit StepMachine(std::span<const Row> rows) : rows_(rows) {}

    int step() const { return step_; }
    const Row& row() const { return rows_[step_ - 1]; }
    int count() const { return static_cast<int>(rows_.size()); }
    bool isLast() const { return step_ == count(); }
    // Progress inside the step.
    int progress() const { return progress_; }
    // Counts `n` more; true once the row's threshold is reached.
    bool advanceProgress(int n = 1) {
        progress_ += n;
        return progress_ >= row().threshold;
    }
    void setProgress(int value) { progress_ = value; }
    // The next step begins (progress back to 0). The last step stays the last.
    void next() {
        progress_ = 0;
        if (step_ < count()) ++step_;
    }

private:
    std::span<const Row> rows_;
    int step_ = 1;
    int progress_ = 0;
};
