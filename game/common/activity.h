#pragma once
// The frame every activity stands in: its hint overlay, the menu button and back key that
// toggle the overlay's exit prompt, the next-level button shown at the level's ending, the
// full-screen advertisement asked for when it is built, and `Redirect` through the one
// guarded change of scene. A level derives from Activity, builds its own nodes, and gets
// its touches through the frame's filter:
//
// - input waits while the lock node runs an action (the level's animations set it);
// - a touch that began under the frame's buttons goes to the buttons, not the level;
// - opening the exit prompt, and a cancelled touch, end the level's touch once;
// - once the next-level button is tapped, the menu button and back key do nothing;
// - leaving the activity stops its sound effects and closes a prompt left open;
// - at the ending, a camera beside the next-level button keeps a picture of the finished
//   look (common/look_camera.h), with the level's panelsOfLook() left out;
// - when nothing has happened for a while and the level names a drag to show (a waiting
//   tool and its target), the hint overlay's hand shows it once; a touch stops it.
//
// Touch points reach the level in the layer's own space.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "common/hand_indication.h"
#include "common/look_camera.h"
#include "scene/scene.h"
#include "scene/sprite.h"

struct ActivityButton {
    const char* image;  // null: the activity has no such button
    engine::Vec2 position;
};

struct ActivityFrame {
    int level;                        // 1 to 9, for the trace and the level table
    Hand_Indication** hint;           // the process-wide pointer the overlay is kept in
    int hintZ;
    ActivityButton menuButton;        // "menu.png"
    ActivityButton nextButton;        // "NextLevel.png"; none in the mini-games
    int buttonZ;
    float squash;                     // the layer's vertical scale about the screen centre
    double fullScreenAdAfter;         // seconds after building; negative: none asked
    double menuToggleDelay;           // the menu button toggles the prompt this much later
    double redirectAfter;             // the next-level button leads on this much later
    double redirectTransitionSeconds;
};

// A drag the idle hint demonstrates, in layer points; or, when `tap`, a tap on `from`.
struct HintDrag {
    engine::Vec2 from, to;
    bool tap = false;

    static HintDrag tapOn(engine::Vec2 point) { return {point, point, true}; }
};

class Activity : public engine::Layer {
public:
    static constexpr int kEnabled = 255;
    static constexpr int kUsed = 254;
    static constexpr float kButtonPulseDelay = 0.2f;
    // Seconds without a touch before the hand shows what to do, and how often the
    // activity looks.
    static constexpr double kIdleHintAfter = 6.0;
    static constexpr double kIdleCheckEvery = 0.25;

    explicit Activity(const ActivityFrame& frame);

    const ActivityFrame& frame() const { return frame_; }
    Hand_Indication* hint() const { return hint_; }
    engine::Sprite* menuButton() const { return menuButton_; }
    engine::Sprite* nextButton() const { return nextButton_; }
    // The camera beside the next-level button, shown with it; null without a next button.
    engine::Sprite* cameraButton() const { return camera_.button(); }
    const LookCamera& camera() const { return camera_; }
    bool isLeaving() const { return leaving_; }
    bool isTouchActive() const { return touchActive_; }
    // With no-drag play on: a tool picked by a tap that the finger has not put back yet.
    bool isCarryingTool() const { return carrying_; }
    // How near a put-back tap must land to where the tool was picked, when the level
    // names no panel of its own.
    static constexpr float kPutBackReach = 60;
    // A touch that lifts within this of where it went down is a tap.
    static constexpr float kTapTravel = 10;

    // The back key's rule: opens the exit prompt or closes it again (one toggle a press).
    void onKeyReleased();
    // Raises whichLevel by one and opens the loading screen, if this is still the running
    // screen.
    void Redirect(float);

    // Where a point of the layer shows on the screen (the hint overlay takes those).
    engine::Vec2 onScreen(engine::Vec2 layerPoint) const { return convertToWorldSpace(layerPoint); }
    // Where a node's anchor lies in the layer's space, however deep the node sits (a
    // scroll view's content, a pop-up).
    engine::Vec2 inLayer(const engine::Node* node) const;
    // The middle of what a node shows, in the layer's space: where a tap on it is shown.
    engine::Vec2 middleInLayer(const engine::Node* node) const;

    void onExit() override;

protected:
    // The level's touch handlers, in layer space. Ended is also how a touch is ended for
    // the level when it is cancelled or the prompt opens.
    virtual void touchBegan(engine::Vec2 point) = 0;
    virtual void touchMoved(engine::Vec2 point) = 0;
    virtual void touchEnded(engine::Vec2 point) = 0;

    // Where the touch was at its event before the current one, in layer space (during
    // touchMoved: the previous move, or where it began).
    engine::Vec2 previousTouchPoint() const { return previousPoint_; }

    // True while the finger holds one of the level's tools: its release then reaches
    // touchEnded even during an input lock, so no tool stays in a hand that has gone.
    virtual bool holdsTool() const { return false; }
    // True while a tool (or a piece) is in the player's hand, whatever happens to its
    // release during a lock: what no-drag play carries and what a spoken name is for.
    virtual bool toolInHand() const { return holdsTool(); }

    // No-drag play: a tap on the tool's panel (layer space) puts a carried tool back. By
    // default only the place it was picked from counts.
    virtual bool isToolHome(engine::Vec2 layerPoint) const { return layerPoint.distance(pickedAt_) <= kPutBackReach; }
    // No-drag play: true when the held thing is put down where the finger lets go (a
    // puzzle piece) rather than worked with by moving (a sponge): a later tap then ends
    // the hold where it lifts.
    virtual bool dropsWhereReleased() const { return false; }

    // The sound of the held tool's spoken name, or null: said the first time in this
    // visit that the tool is picked (common/voices.h keeps it from talking over praise).
    virtual const char* heldToolName() const { return nullptr; }
    // Says a tool's name (a sound of assets/sounds/voices.toml) the first time in this visit
    // that it is picked, for a tool that is tapped rather than held; null says nothing.
    void nameTool(const char* sound);

    // Input waits while this node runs any action.
    void setInputLock(engine::Node* node) { lock_ = node; }
    // The menu and next-level buttons answer even while input waits (the lock then holds
    // only the level's own touches).
    void setButtonsBypassLock(bool bypass) { buttonsBypassLock_ = bypass; }
    engine::Node* inputLock() const { return lock_; }
    bool isInputLocked() const;

    // The drag (or tap) to demonstrate when the player has been idle, or none (nothing
    // waits just now). Asked only while input is free, no finger is down, no prompt is
    // open and the hand is not already showing something.
    virtual std::optional<HintDrag> idleHint() const { return std::nullopt; }

    // A step of the level is done (for the trace).
    void stepCompleted(int step) const;
    // The level's ending: the next-level button comes out, pulsing, with the camera beside
    // it (or, without one, the ending is only told).
    void ShowNextButton();

    // The level's own panels and trays, left out of the camera's picture of the look (the
    // frame's buttons and the hint overlay are left out for every level).
    virtual std::vector<engine::Node*> panelsOfLook() const { return {}; }

private:
    bool began(engine::Vec2 world);
    void moved(engine::Vec2 world, engine::Vec2 previousWorld);
    void ended(engine::Vec2 world);
    void hovered(engine::Vec2 world);
    void putBack(engine::Vec2 layerPoint);
    void nameHeldTool();
    void endLevelTouch();
    void toggleExitPrompt();
    void checkIdle();
    void watchTouches();

    ActivityFrame frame_;
    Hand_Indication* hint_ = nullptr;
    engine::Sprite* menuButton_ = nullptr;
    engine::Sprite* nextButton_ = nullptr;
    LookCamera camera_;
    engine::Node* lock_ = nullptr;
    engine::Vec2 lastPoint_;
    engine::Vec2 previousPoint_;
    double idleSince_ = 0;
    bool touchActive_ = false;
    bool carrying_ = false;        // no-drag play: a tool rides along between touches
    bool pickingTouch_ = false;    // the touch that picked it is still down
    engine::Vec2 pickedAt_;        // where that tool was picked, in layer space
    engine::Vec2 carriedPoint_;    // where it was last taken, for the next stroke's start
    std::set<std::string> namedTools_;  // names said in this visit
    int watchedTouch_ = -1;  // the touch on the screen, the buttons' too; -1 for none
    bool togglePending_ = false;
    bool buttonsBypassLock_ = false;
    bool leaving_ = false;
};

// A new scene holding a new T.
template <class T>
std::unique_ptr<engine::Scene> activityScene() {
    auto scene = engine::Scene::create();
    scene->addChild(std::make_unique<T>());
    return scene;
}
