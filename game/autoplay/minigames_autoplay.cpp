/*
 * Plays the mini-games as a loop of looks rather than a fixed script. look finds which screen is
 * running, plans one small action for it, and has again queue the next look after a pause. The
 * steps that cannot be read off the screen are kept in a shared Progress, which the queued
 * decisions carry from scene to scene. Once the games in kPlayOrder are played and the hub is up,
 * look reports the ending; a time limit, a game that stays locked or an unknown screen fails the
 * run.
 */
#include "autoplay/minigames_autoplay.h"

#include <functional>
#include <memory>
#include <vector>

#include "action/action.h"
#include "base/log.h"
#include "common/hand_indication.h"
#include "minigames/balloon/minigame_ballon_view.h"
#include "minigames/colouring/colordraw_view10.h"
#include "minigames/hub/minigame_main_level_screen.h"
#include "minigames/hub/minigame_sub_level_screen.h"
#include "minigames/jigsaw/jigsaw_view10.h"
#include "sched/director.h"
#include "screens/level_select.h"
#include "screens/loading_screen.h"

namespace autoplay {

namespace {

using engine::Node;
using engine::Vec2;

constexpr int kFramesPerSecond = 60;
constexpr int kBalloonGame = 2, kColouringGame = 3, kJigsawGame = 1;
constexpr int kPlayOrder[] = {kBalloonGame, kColouringGame, kJigsawGame};
constexpr int kColouringPicture = 2;
constexpr int kJigsawPicture = 1;
constexpr float kPaintStepPoints = 6;
constexpr float kDragStepPoints = 12;
constexpr float kGroundTop = 90;          // a balloon whose string ends lower is still behind the ground
constexpr float kSquashedTop = 1152;      // the top of the balloon game's squashed screen, in its layer
constexpr float kBodyAboveAnchor = 110;   // a balloon's body, above the end of its string
constexpr int kLookFrames = 10;           // between looks at the screen
constexpr int kAnswerFrames = 3 * kFramesPerSecond;
constexpr double kGiveUpSeconds = 400;
constexpr int kVideoTries = 2;
constexpr int kVideoFrames = 5 * kFramesPerSecond;  // a rewarded video and its report

// What the player has done so far; it outlives the changes of scene.
struct Progress {
    // Serves both as a count and as the index of the current game: at 1, kPlayOrder[1] is the
    // colouring.
    int played = 0;          // games of kPlayOrder finished
    bool replayed = false;   // the balloon game's replay is running
    int colourStage = 0;     // 0 paint, 1 clear, 2 paint again, 3 save, 4 leave
    bool jigsawDone = false;
    int videosAsked = 0;
    double started = 0;
};
using ProgressPtr = std::shared_ptr<Progress>;

// Measured from the node's content size in its own space, so the node's own scale and position are
// included.
Vec2 centreOf(const Node* node) {
    const engine::Size size = node->contentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
}

// Depth first, with the node itself tested before its children; null when nothing carries the tag.
const Node* findTagged(const Node* node, int tag) {
    if (!node) return nullptr;
    if (node->tag() == tag) return node;
    for (const auto& child : node->children()) {
        if (const Node* found = findTagged(child.get(), tag)) return found;
    }
    return nullptr;
}

void look(LevelRun& run, const ProgressPtr& progress);

// Keeps the loop going. Each path through look and its helpers must end in exactly one call of
// this, or in the ending or a failure: with none the play would stop, with two there would be two
// chains of looks.
void again(LevelRun& run, const ProgressPtr& progress, int frames = kLookFrames) {
    run.plan.wait(frames);
    run.plan.decide([&run, progress] { look(run, progress); });
}

// Pops what rises: every balloon in the first game, then in the replay only the bad ones,
// until the third bad balloon brings the game-over pop-up.
void playBalloons(LevelRun& run, const ProgressPtr& progress, Minigame_BallonView& game) {
    // The pop-up comes twice. The first time its replay button is tapped; the second time its menu
    // button, and the game counts as played.
    if (game.gameOverShown()) {
        const Node* button = progress->replayed ? game.gameOverMenuButton() : game.replayButton();
        // The pop-up slides down to 0; until it is within a point of that, its buttons are still
        // moving.
        if (game.gameOverLayer()->position().y > 1) return again(run, progress);
        run.plan.wait(kFramesPerSecond / 2);
        run.plan.tap(centreOf(button));
        if (!progress->replayed) {
            progress->replayed = true;
        } else {
            ++progress->played;
            progress->replayed = false;
        }
        return again(run, progress, kAnswerFrames);
    }
    for (const Minigame_BallonView::Balloon& balloon : game.liveBalloons()) {
        const Vec2 at = balloon.node->position();
        // Takes balloons whose string ends between 90 and 1152 - 220 = 932, so that the whole body
        // is clear of the ground and of the top edge. Faded ones are passed over as well.
        if (balloon.node->opacity() != 255 || at.y < kGroundTop || at.y + 2 * kBodyAboveAnchor > kSquashedTop) continue;
        if (progress->replayed && !balloon.bad) continue;
        // The node's position is the end of the string, so the tap goes 110 above it. One balloon
        // per look, as the others will have moved by the time this tap is played.
        run.plan.tap(game.convertToWorldSpace(at + Vec2{0, kBodyAboveAnchor}));
        return again(run, progress, kFramesPerSecond / 2);
    }
    again(run, progress);
}

// Needs y0 <= y1, since the path's first and last points are used without a check for an empty
// path.
void paintAcross(LevelRun& run, const ColorDraw_View10& view, float fromX, float toX, float y0, float y1) {
    std::vector<Vec2> path;
    bool rightward = true;
    // Rows 24 apart, in alternating directions, in one unbroken stroke. From 420 to 560 that makes
    // six rows, the last at 540.
    for (float y = y0; y <= y1; y += 24, rightward = !rightward) {
        path.push_back(view.convertToWorldSpace({rightward ? fromX : toX, y}));
        path.push_back(view.convertToWorldSpace({rightward ? toX : fromX, y}));
    }
    run.plan.touchDown(path.front());
    run.plan.moveAlong(path.front(), path, kPaintStepPoints);
    run.plan.touchUp(path.back());
}

void tapBucket(LevelRun& run, const ColorDraw_View10& view, int k) {
    run.plan.tap(centreOf(view.bucket(k)));
    run.plan.wait(kFramesPerSecond / 2);
}

// Paints with several buckets, clears, wakes the buckets with the paint tool, paints
// again, saves, and leaves through the exit prompt.
void playColouring(LevelRun& run, const ProgressPtr& progress, ColorDraw_View10& view) {
    // Nothing is planned while the background runs an action; the stage stays as it is for the
    // next look.
    if (engine::isRunningAnyAction(view.background())) return again(run, progress);
    // Each look plans one stage whole. Stages 0 and 2 share the strokes and differ in the first
    // two buckets: 1 and 4, then 3 and 5.
    switch (progress->colourStage) {
        case 0:
        case 2:
            tapBucket(run, view, progress->colourStage == 0 ? 1 : 3);
            paintAcross(run, view, 150, 330, 420, 560);
            tapBucket(run, view, progress->colourStage == 0 ? 4 : 5);
            paintAcross(run, view, 380, 600, 640, 760);
            tapBucket(run, view, 6);
            paintAcross(run, view, 180, 300, 800, 900);
            break;
        case 1:
            run.plan.tap(centreOf(view.toolIcon(3)));  // clear
            run.plan.wait(kFramesPerSecond);
            run.plan.tap(centreOf(view.toolIcon(1)));  // paint: the buckets wake
            run.plan.wait(kFramesPerSecond);
            break;
        case 3:
            run.plan.tap(centreOf(view.toolIcon(2)));  // camera
            run.plan.wait(kFramesPerSecond);
            break;
        default:
            // Leaving takes more than one look: the menu button opens the prompt, and a later look
            // finds it open and taps Yes. The stage is not advanced meanwhile, so a tap that did
            // not open it is made again.
            if (!view.hint()->exitPromptOpen()) {
                run.plan.tap(centreOf(view.menuButton()));
                run.plan.wait(kFramesPerSecond / 2);
            } else if (const Node* yes = findTagged(view.hint()->exitPrompt(), Hand_Indication::kYesTag)) {
                run.plan.tap(centreOf(yes));
                ++progress->played;
                return again(run, progress, kAnswerFrames);
            }
            return again(run, progress);
    }
    // Advanced when the stage is planned, not when it has been played; the next look is queued
    // behind the gestures, so it cannot start the next stage early.
    ++progress->colourStage;
    again(run, progress);
}

// Drags each piece offered in the tray onto its place.
void playJigsaw(LevelRun& run, const ProgressPtr& progress, Jigsaw_View10& view) {
    if (view.placedCount() == Jigsaw_View10::kPieceCount) {
        // The finished picture leads back to the hub by itself.
        if (!progress->jigsawDone) ++progress->played;
        progress->jigsawDone = true;
        return again(run, progress, kAnswerFrames);
    }
    if (!engine::isRunningAnyAction(view.background())) {
        for (int k = 1; k <= Jigsaw_View10::kPieceCount; ++k) {
            const engine::Sprite* thumb = view.thumb(k);
            // A piece can be dragged when its thumb is visible and fully opaque. The first such
            // piece is taken and the tray looked at afresh afterwards, as its contents may change
            // with the piece gone.
            if (!thumb->isVisible() || thumb->opacity() != 255) continue;
            const Vec2 from = centreOf(thumb), to = centreOf(view.targetPiece(k));
            run.plan.touchDown(from);
            run.plan.moveAlong(from, {to}, kDragStepPoints);
            run.plan.touchUp(to);
            return again(run, progress, kFramesPerSecond);
        }
    }
    again(run, progress);
}

// The order matters: time limit first, so that no state can loop for good, then scene changes,
// when the running layer may be about to go, then the screens.
void look(LevelRun& run, const ProgressPtr& progress) {
    if (engine::Director::shared().time() - progress->started > kGiveUpSeconds) {
        return run.fail("the mini-games did not finish in time");
    }
    if (engine::Director::shared().isInTransition()) return again(run, progress);
    const bool allPlayed = progress->played >= static_cast<int>(std::size(kPlayOrder));

    if (auto* hub = runningLayer<Minigame_MainLevelScreen>()) {
        // The background and the panel can move independently, so both must be at rest before a
        // thumb's position is used.
        if (engine::isRunningAnyAction(hub->background()) || engine::isRunningAnyAction(hub->panel())) {
            return again(run, progress);
        }
        if (allPlayed) {
            // The last level's way back is the hub's back button.
            LevelExits exits;
            // Asks for the hub again when it is called, and gives no point if another screen is up
            // by then.
            exits.nextLevel = [] {
                const auto* shown = runningLayer<Minigame_MainLevelScreen>();
                return shown ? centreOnScreen(shown->backButton()) : std::nullopt;
            };
            run.reachEnding(std::move(exits));
            return;
        }
        // Within range, because the case of all games played has returned above.
        const int game = kPlayOrder[progress->played];
        if (hub->videoBadge(game)->isVisible()) {
            // A locked game: its video offer, then the host's report unlocks and opens it.
            if (progress->videosAsked >= kVideoTries) return run.fail(engine::log::format("game %d stays locked", game));
            // A scale below 1 means that the offer is not fully open, so the game's thumb is
            // tapped to bring it up; the watch button comes on a later look.
            if (hub->videoPopup()->scaleX() < 1) {
                run.plan.tap(centreOf(hub->gameThumb(game)));
            } else {
                run.plan.tap(centreOf(hub->watchButton()));
                ++progress->videosAsked;
                return again(run, progress, kVideoFrames);
            }
            return again(run, progress);
        }
        run.plan.tap(centreOf(hub->gameThumb(game)));
        return again(run, progress, kAnswerFrames);
    }
    if (auto* choice = runningLayer<Minigame_SubLevelScreen>()) {
        if (engine::isRunningAnyAction(choice->panel())) return again(run, progress);
        // The jigsaw takes picture 1, any other game picture 2.
        run.plan.tap(centreOf(choice->pictureThumb(kPlayOrder[progress->played] == kJigsawGame ? kJigsawPicture : kColouringPicture)));
        return again(run, progress, kAnswerFrames);
    }
    if (auto* balloons = runningLayer<Minigame_BallonView>()) return playBalloons(run, progress, *balloons);
    if (auto* colouring = runningLayer<ColorDraw_View10>()) return playColouring(run, progress, *colouring);
    if (auto* jigsaw = runningLayer<Jigsaw_View10>()) return playJigsaw(run, progress, *jigsaw);
    // The colouring's exit prompt leads to the level select: back to level 9 from there.
    if (auto* levels = runningLayer<Level_Screen>()) {
        run.plan.tap(centreOf(levels->thumbnail(9)));
        return again(run, progress, kAnswerFrames);
    }
    if (runningLayer<LoadingScreen>()) return again(run, progress, kFramesPerSecond / 2);
    run.fail("an unknown screen is up");
}

}  // namespace

// Progress is shared by the queued decisions and lives as long as one of them holds it. The clock
// starts here, when the play is planned.
void playMinigames(LevelRun& run) {
    auto progress = std::make_shared<Progress>();
    progress->started = engine::Director::shared().time();
    run.plan.decide([&run, progress] { look(run, progress); });
}

// Turns the running screen and its progress into one number: two lives lost in the balloon game
// give 12, five jigsaw pieces placed give 35. Screens not listed here give -1.
int minigameStep() {
    if (runningLayer<Minigame_MainLevelScreen>()) return 0;
    if (runningLayer<Minigame_SubLevelScreen>()) return 1;
    if (const auto* balloons = runningLayer<Minigame_BallonView>()) return 10 + balloons->livesLost();
    if (const auto* colouring = runningLayer<ColorDraw_View10>()) return 20 + colouring->savesMade();
    if (const auto* jigsaw = runningLayer<Jigsaw_View10>()) return 30 + jigsaw->placedCount();
    return -1;
}

}  // namespace autoplay
