/*
 * Runs the game on the browser's animation frames. startWebRun builds a single WebRun, whose
 * start() sets up files, window, rendering, audio, director and host answers before it launches
 * the game; the browser then calls frame() repeatedly. Each frame() handles page events, works out
 * how many virtual frames are due, steps the director that often with the input source's events
 * fed in first, and draws once. A missing level pack holds the stepping back, while the game's
 * end, the time limit or a finished input source leads to finish().
 */
#include "web_run.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "audio/audio.h"
#include "audio/web/web_audio.h"
#include "base/log.h"
#include "base/random.h"
#include "desktop_host.h"
#include "gallery.h"
#include "input_dispatch.h"
#include "gfx/render_context.h"
#include "gfx/texture_cache.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/host_calls.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "sched/application.h"
#include "sched/director.h"

namespace host {
namespace {

// The page mounts the browser's storage here before the program starts (shell.js).
constexpr const char* kAssetRoot = "/assets/";
constexpr const char* kWritableDir = "/data/";
// The writable folder goes back to the browser's storage this often, and when the page
// is hidden; a file is written whole (temporary file and rename) before it is copied.
constexpr double kStorageSyncSeconds = 1.0;
// At 1/60 s a frame this is about 83 ms of catching up; what a longer stall owes beyond that is
// mostly dropped in frame().
constexpr int kMaxCatchUpFrames = 5;
// 1 << 20 is one MiB, so this is 32 MiB.
constexpr int kMaxPictureBytes = 32 << 20;
constexpr int kLevelPacks = 9;  // "level1" to "level9"

// Only the marker file's presence counts, not what is in it.
bool packIsReady(int level) {
    struct stat st {};
    return stat(engine::log::format("/packs/level%d.ready", level).c_str(), &st) == 0;
}

// Copies memory to the browser's storage, one copy at a time. Calls during a copy only set a flag,
// so however many there are, one more copy follows, and it picks up what was written meanwhile.
EM_JS(void, gv_storage_sync, (), {
    if (Module.gvSyncing) { Module.gvSyncAgain = true; return; }
    Module.gvSyncing = true;
    FS.syncfs(false, function(error) {
        // Cleared before the repeat is asked for; otherwise the new call would find a copy still
        // running and only set the flag again.
        Module.gvSyncing = false;
        if (error) console.warn("cannot save to the browser storage: " + error);
        if (Module.gvSyncAgain) { Module.gvSyncAgain = false; _gv_storage_sync_again(); }
    });
});
// Adds the pack's loader to the page once; it fetches the data and mounts the files.
EM_JS(void, gv_request_pack, (const char* name), {
    var pack = UTF8ToString(name);
    var asked = Module.gvPacksAsked || (Module.gvPacksAsked = {});
    if (asked[pack]) return;
    asked[pack] = true;
    var script = document.createElement("script");
    script.src = "packs/" + pack + ".js";
    script.onerror = function() { console.warn("cannot load the pack " + pack); };
    document.body.append(script);
});
// slice copies the bytes out of the program's memory, so the caller may free its buffer on return.
// The address stays valid for a minute to give the download time to read it.
EM_JS(void, gv_offer_download, (const char* name, const unsigned char* bytes, int size), {
    var blob = new Blob([HEAPU8.slice(bytes, bytes + size)], {type: "image/png"});
    var link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = UTF8ToString(name);
    link.id = "saved-picture";
    document.body.append(link);
    link.click();
    setTimeout(function() { URL.revokeObjectURL(link.href); link.remove(); }, 60000);
});
// What the page's tests read: the virtual clock and each frame's own work, in ms.
EM_JS(void, gv_report_frame, (double virtualSeconds, double workMs, int scene), {
    if (Module.gvFirstFrameMs === undefined) Module.gvFirstFrameMs = performance.now();
    Module.gvTime = virtualSeconds;
    Module.gvScene = scene;
    var times = Module.gvFrameMs || (Module.gvFrameMs = []);
    if (times.length < 20000) times.push(workMs);
});
EM_JS(void, gv_run_finished, (int status), {
    Module.gvExitStatus = status;
    if (Module.print) Module.print("exit status " + status);
});

// The log sink, the picture call and the main loop all keep this object's address, so it must
// neither move nor be destroyed while any of them can still run.
class WebRun {
public:
    WebRun(const WebOptions& options, engine::Application& app, const GameHooks& hooks, LevelLoading levelLoading,
           std::unique_ptr<InputSource> input)
        : options_(options), app_(app), hooks_(hooks), levelLoading_(std::move(levelLoading)), input_(std::move(input)) {}

    bool start();
    void frame();

private:
    void finish(int status);
    void handle(const engine::PlatformEvent& event);
    void feed(const SyntheticEvent& event);
    void step(double interval);
    // --seconds: the run stops at that virtual time, its last frame left on the canvas.
    bool timeIsUp() const {
        // The virtual time is a sum of frame intervals and can fall just short of the limit; the
        // small slack keeps that from costing an extra frame.
        return options_.host.seconds && engine::Director::shared().time() + 1e-9 >= *options_.host.seconds;
    }
    void noticeSceneChange();
    void offerPicture(const std::vector<std::string>& arguments);
    // Asks for the packs; false while the running loading screen's pack is missing.
    bool packsAllowStepping();

    int packsAsked_ = 0;  // levels 1 to this have been asked for in the background

    WebOptions options_;
    engine::Application& app_;
    GameHooks hooks_;
    LevelLoading levelLoading_;
    std::unique_ptr<InputSource> input_;

    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::RenderContext> ctx_;
    std::unique_ptr<DesktopHost> host_;
    std::vector<engine::PlatformEvent> events_;
    std::vector<SyntheticEvent> synthetic_;
    // The real time up to which owed_ has been counted.
    double realLast_ = 0;
    // Real seconds not yet played as virtual frames; frame() leaves at most one interval here.
    double owed_ = 0;
    double lastSync_ = 0;
    // Total since the sink was set; step() reports the difference over one frame.
    int errors_ = 0;
    std::uint64_t seenSceneChanges_ = 0;
    const engine::Scene* seenScene_ = nullptr;
    bool finished_ = false;
};


// False means the run cannot go on, and startWebRun then reports the failure without starting the
// loop. The game is launched last because it may use everything set up before it.
bool WebRun::start() {
    // Set first, so that errors during the rest of the start are counted too.
    engine::log::setSink([this](engine::log::Level level, const std::string& line) {
        if (level == engine::log::Level::Error) ++errors_;
        engine::log::writeToStderr(level, line);
    });
    engine::Files& files = engine::Files::shared();
    files.setAssetRoots({kAssetRoot});
    files.setWritableDir(kWritableDir);

    const engine::AppIdentity identity = app_.identity();
    engine::WindowOptions windowOptions;
    if (!identity.title.empty()) windowOptions.title = identity.title;
    window_ = engine::Window::open(windowOptions);
    if (!window_) return false;
    window_->makeCurrent();
    ctx_ = engine::RenderContext::create();
    if (!ctx_) return false;
    if (!options_.host.mute) engine::setAudio(std::make_unique<engine::WebAudio>());

    engine::Director& director = engine::Director::shared();
    const engine::PixelSize drawable = window_->drawableSize();
    director.setFrameSize({float(drawable.width), float(drawable.height)});
    if (!director.view()) director.setView(std::make_unique<engine::View>(windowOptions.title));

    const auto now = [] { return engine::Director::shared().time(); };
    host_ = std::make_unique<DesktopHost>(
        hooks_.classes, DesktopHost::Config{options_.host.behaviour, options_.host.adLoadsAfter, "", now,
                                            hooks_.rewardWatched, false});
    engine::HostCalls& calls = engine::HostCalls::shared();
    host_->install(calls);
    // A page has no gallery to copy into: the picture is offered as a download instead.
    if (profileOf(options_.host.behaviour).offersMethods)
        calls.registerMethod(hooks_.classes.activity, "SaveImageToGallery", "(Ljava/lang/String;)V",
                             [this](const std::vector<std::string>& arguments) {
                                 offerPicture(arguments);
                                 return engine::HostValue{};
                             });
    const bool unattended = options_.host.monkeySeed || options_.host.autoplay;
    if (options_.host.monkeySeed) engine::Random::shared().seed(*options_.host.monkeySeed);
    // Comes after the monkey's seed, so an explicit seed wins when both are given.
    if (options_.host.seed) engine::Random::shared().seed(*options_.host.seed);
    // Nobody is there to close a box in an unattended run.
    if (unattended) engine::setMessageBoxesShown(false);

    if (!app_.applicationDidFinishLaunching()) {
        engine::log::error("the game did not start");
        return false;
    }
    // Read after the launch, so the time the game took to start is not owed as frames.
    realLast_ = lastSync_ = engine::Clock::nowSeconds();
    return true;
}

// Answers the game's request to save a picture: finds the file in the writable folder, reads it
// whole and gives it to the browser as a download. An unattended run stops before the download and
// leaves the file where it is.
void WebRun::offerPicture(const std::vector<std::string>& arguments) {
    const std::string name = arguments.empty() ? std::string() : arguments.front();
    const auto source = gallery::pictureInFolder(engine::Files::shared().writableDir(), name);
    if (!source) return;  // refused and reported there
    if (options_.host.monkeySeed || options_.host.autoplay) {
        engine::log::info("host: picture %s left in the writable folder (unattended run)", name.c_str());
        return;
    }
    const auto bytes = engine::Files::readFile(*source, kMaxPictureBytes);
    if (!bytes || bytes->empty()) {
        engine::log::warn("host: cannot read the saved picture %s", name.c_str());
        return;
    }
    // "/data/a/pic.png" gives "pic.png". Without a slash rfind gives npos, and npos + 1 wraps to
    // 0, which keeps the whole name.
    const std::string fileName = source->substr(source->rfind('/') + 1);
    gv_offer_download(fileName.c_str(), bytes->data(), int(bytes->size()));
    engine::log::info("host: picture offered as the download %s", fileName.c_str());
}

void WebRun::frame() {
    if (finished_) return;
    engine::Director& director = engine::Director::shared();
    const double now = engine::Clock::nowSeconds();
    window_->pollEvents(events_);
    for (const engine::PlatformEvent& event : events_) handle(event);

    const double interval = director.animationInterval();
    int frames = 0;
    // A set speed ignores the real clock: the number of steps is the same however long the browser
    // takes between frames.
    if (options_.speed > 0) {
        frames = options_.speed;
    } else {
        owed_ += now - realLast_;
        // With 1/60 s frames, 40 ms owed gives 2 frames and leaves about 6.7 ms for the next call.
        frames = std::min(int(std::floor(owed_ / interval)), kMaxCatchUpFrames);
        // After a stall of one second 60 frames are owed: 5 are played and the rest is cut to one
        // interval, so the game does not race to catch up.
        owed_ = std::min(owed_ - frames * interval, interval);
    }
    realLast_ = now;
    // Called even when no frame is due, because it also asks for the packs.
    if (!packsAllowStepping()) frames = 0;
    // Both conditions are tested before each step, so a burst of several frames stops at the very
    // frame that ends the run.
    for (int i = 0; i < frames && !finished_ && !timeIsUp(); ++i) step(interval);
    if (director.isAnimating()) director.draw(*ctx_);
    host_->update();
    gv_report_frame(director.time(), (engine::Clock::nowSeconds() - now) * 1000.0, int(director.sceneChanges()));

    if (now - lastSync_ >= kStorageSyncSeconds) {
        lastSync_ = now;
        gv_storage_sync();
    }
    // When step() has already finished the run, finish() ignores this second call and the first
    // status stands.
    if (director.hasEnded() || timeIsUp()) finish(kExitOk);
    else if (input_ && input_->finished()) finish(input_->exitStatus());
}

bool WebRun::packsAllowStepping() {
    const int loading = levelLoading_ ? levelLoading_() : 0;
    // The pack being waited for does not queue behind the background ones. Asking again on each
    // frame does no harm, since gv_request_pack drops names it has seen.
    if (loading >= 1 && loading <= kLevelPacks) gv_request_pack(engine::log::format("level%d", loading).c_str());
    // One background pack at a time, after the one asked for last has arrived.
    if (packsAsked_ < kLevelPacks && (packsAsked_ == 0 || packIsReady(packsAsked_))) {
        ++packsAsked_;
        gv_request_pack(engine::log::format("level%d", packsAsked_).c_str());
    }
    // Outside a loading screen missing packs hold nothing up; the background requests simply go
    // on.
    if (loading < 1 || loading > kLevelPacks || packIsReady(loading)) return true;
    realLast_ = engine::Clock::nowSeconds();  // the wait is not played afterwards
    owed_ = 0;
    return false;
}

// Plays one virtual frame: the input source's events first, then the director, then the report.
// The order matters to a source that times itself by the report, since the time it gets is the one
// after this step.
void WebRun::step(double interval) {
    engine::Director& director = engine::Director::shared();
    const double start = engine::Clock::nowSeconds();
    const int errorsBefore = errors_;
    // Input sources append to the list, so the last frame's events must go first.
    synthetic_.clear();
    if (input_) input_->nextFrame(synthetic_);
    for (const SyntheticEvent& event : synthetic_) feed(event);
    if (director.isAnimating()) {
        director.step(interval);
        noticeSceneChange();
    }
    if (input_) input_->frameDone({director.time(), engine::Clock::nowSeconds() - start, errors_ - errorsBefore});
    if (input_ && input_->finished()) finish(input_->exitStatus());
}

// The flag is set first, so only one status is ever reported. Cancelling the loop stops later
// calls only: a frame() that is under way still runs to its end, and so can draw the last state.
void WebRun::finish(int status) {
    if (finished_) return;
    finished_ = true;
    gv_storage_sync();
    emscripten_cancel_main_loop();
    gv_run_finished(status);
}

void WebRun::noticeSceneChange() {
    const engine::Director& director = engine::Director::shared();
    // The counter catches a new scene that happens to be allocated at the old one's address, which
    // the pointer alone would miss.
    if (director.sceneChanges() == seenSceneChanges_ && director.runningScene() == seenScene_) return;
    seenSceneChanges_ = director.sceneChanges();
    seenScene_ = director.runningScene();
    if (hooks_.sceneChanged && seenScene_) hooks_.sceneChanged();
}

// Input goes to dispatchInput; only events it does not take are looked at here.
void WebRun::handle(const engine::PlatformEvent& event) {
    using Type = engine::PlatformEvent::Type;
    if (dispatchInput(event)) return;
    if (event.type == Type::EnterBackground) {
        // The game is told first, so that what it writes on leaving is part of the copy that
        // follows.
        app_.applicationDidEnterBackground();
        gv_storage_sync();
    }
    if (event.type == Type::EnterForeground) {
        app_.applicationWillEnterForeground();
        realLast_ = engine::Clock::nowSeconds();  // the time away is not played
        owed_ = 0;
    }
    if (event.type == Type::Quit) finish(kExitOk);
}

// Unlike handle(), a synthetic background or foreground event copies no storage and leaves the
// clocks alone, as no real time has been spent away.
void WebRun::feed(const SyntheticEvent& event) {
    if (dispatchInput(event)) return;
    if (event.type == SyntheticEvent::Type::EnterBackground) app_.applicationDidEnterBackground();
    if (event.type == SyntheticEvent::Type::EnterForeground) app_.applicationWillEnterForeground();
}

}  // namespace

void startWebRun(const WebOptions& options, engine::Application& app, const GameHooks& hooks,
                 LevelLoading levelLoading, std::unique_ptr<InputSource> input) {
    static std::unique_ptr<WebRun> run;  // lives as long as the page
    run = std::make_unique<WebRun>(options, app, hooks, std::move(levelLoading), std::move(input));
    // On failure the loop is never registered, so frame() cannot run on a half-built object.
    if (!run->start()) {
        gv_run_finished(kExitFailed);
        return;
    }
    // A rate of 0 means the browser's animation frames. With the last argument false the call
    // returns normally instead of unwinding the stack, so main can finish.
    emscripten_set_main_loop_arg([](void* data) { static_cast<WebRun*>(data)->frame(); }, run.get(), 0, false);
}

}  // namespace host

// The storage's own completion asks for one more copy when a write came during the last.
extern "C" EMSCRIPTEN_KEEPALIVE void gv_storage_sync_again() { host::gv_storage_sync(); }
