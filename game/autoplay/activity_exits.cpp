/*
 * Builds the finders for an activity's ways out. They keep the `activity` callback and call it at
 * each use, so the answer follows whichever view is running at that moment, and no view gives
 * nothing.
 */
#include "autoplay/activity_exits.h"

namespace autoplay {

LevelExits activityExits(std::function<const Activity*()> activity) {
    return {
        [activity]() -> std::optional<engine::Vec2> {
            const Activity* view = activity();
            // A button that is visible but not at the kEnabled opacity counts as not there yet.
            if (!view || !view->nextButton() || !view->nextButton()->isVisible() ||
                view->nextButton()->opacity() != Activity::kEnabled)
                return std::nullopt;
            return centreOnScreen(view->nextButton());
        },
        [activity]() -> std::optional<engine::Vec2> {
            const Activity* view = activity();
            return view ? centreOnScreen(view->menuButton()) : std::nullopt;
        },
        [activity]() -> std::optional<engine::Vec2> {
            const Activity* view = activity();
            const engine::Layer* prompt = view && view->hint() && view->hint()->exitPromptOpen() ? view->hint()->exitPrompt() : nullptr;
            return prompt ? centreOnScreen(prompt->childByTag(Hand_Indication::kYesTag)) : std::nullopt;
        },
    };
}

}  // namespace autoplay
