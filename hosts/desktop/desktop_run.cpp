#include "desktop_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <thread>

#include "ad_overlay.h"
#include "asset_folder.h"
#include "audio/audio.h"
#include "audio/mixer_audio.h"
#include "base/log.h"
#include "base/random.h"
#include "gfx/counters.h"
#include "gfx/image.h"
#include "gfx/render_context.h"
#include "gfx/screenshot.h"
#include "gfx/texture_cache.h"
#include "host_log.h"
#include "input_dispatch.h"
#include "monkey.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/host_calls.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "sched/application.h"
#include "sched/director.h"
#include "screenshots.h"

namespace host {

bool copiesPictures(const HostOptions& options) {
    return !options.picturesDir.empty() || !(options.monkeySeed || options.autoplay);
}

namespace {

#ifndef GV_APP_ID
#define GV_APP_ID "gloamveil"
#endif

// The window's icon, among the game's images.
constexpr std::string_view kWindowIcon = "Gloamveil_Icon.png";

// Frames of a scene counted as opening it: building it, its first drawing, the uploads
// that drawing waits for.
constexpr int kEnteringFrames = 3;
// After a stall (a slow disk, a debugger) the game catches up this many frames at most,
// then drops the rest of the debt rather than racing.
constexpr int kMaxCatchUpFrames = 5;
// While the game is in the background the loop only watches for the return.
constexpr auto kBackgroundPoll = std::chrono::milliseconds(50);

// Writes log lines as the engine does by default and counts errors; each missing asset
// is the plain line "missing asset NAME", once, whichever module reports it.
class LogGate {
public:
    LogGate() {
        engine::log::setSink([this](engine::log::Level level, const std::string& line) { write(level, line); });
    }
    ~LogGate() { engine::log::setSink(nullptr); }
    LogGate(const LogGate&) = delete;
    LogGate& operator=(const LogGate&) = delete;

    int errors() const { return errors_; }

private:
    void write(engine::log::Level level, const std::string& line) {
        if (line.starts_with("missing asset ")) {
            if (missingReported_.insert(line).second) std::fprintf(stderr, "%s\n", line.c_str());
            return;
        }
        if (level == engine::log::Level::Error) ++errors_;
        engine::log::writeToStderr(level, line);
    }

    std::set<std::string> missingReported_;
    int errors_ = 0;
};

bool makeFolders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0755);
    if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return false;
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// What the process holds in memory now and the most it has held, in KiB, as the kernel
// counts them; 0 where it does not say.
long residentKiB() {
    long pages = 0, resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long peakResidentKiB() {
    long peak = 0;
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "VmHWM: %ld kB", &peak) == 1) break;
        std::fclose(status);
    }
    return peak;
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

class DesktopRun {
public:
    DesktopRun(const HostOptions& options, engine::Application& app, const GameHooks& hooks,
               std::unique_ptr<InputSource> input)
        : options_(options), app_(app), hooks_(hooks), input_(std::move(input)) {}
    ~DesktopRun();

    int run();

private:
    bool start();
    void setWindowIcon();
    void loop();
    void handle(const engine::PlatformEvent& event);
    void feed(const SyntheticEvent& event);
    void enterBackground();
    void enterForeground();
    void noticeSceneChange();
    void stepFrames(double realNow);
    void drawFrame();
    void takeScreenshot(const std::string& name);
    bool timeIsUp(double realNow) const;

    const HostOptions& options_;
    engine::Application& app_;
    const GameHooks& hooks_;
    std::unique_ptr<InputSource> input_;

    LogGate logGate_;
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::RenderContext> ctx_;
    std::unique_ptr<DesktopHost> host_;
    std::unique_ptr<HostLog> hostLog_;
    std::unique_ptr<AdOverlay> adOverlay_;
    ScreenshotSchedule screenshots_;

    std::vector<engine::PlatformEvent> events_;
    std::vector<SyntheticEvent> synthetic_;
    bool quit_ = false;
    double realStart_ = 0;
    double realLast_ = 0;
    double owed_ = 0;            // real time not yet stepped, in a window
    double virtualElapsed_ = 0;  // frames made headless, in seconds
    // The scene last reported to hooks_.sceneChanged: a relaunch starts the count again.
    std::uint64_t seenSceneChanges_ = 0;
    const engine::Scene* seenScene_ = nullptr;
    // Frame times by screen (the scene's first layer), in the order first entered: a run
    // through many scenes still reports in a few lines, and the autoplay, entering each
    // level once, in one line a level.
    struct ScreenFrames {
        std::string screen;
        int entered = 0;
        double longest = 0;          // seconds of the frame's own work
        double longestEntering = 0;  // the same over its first kEnteringFrames frames: what opening it costs
        // That in processor time of this thread, which other programs loading the machine
        // barely change (the software rasteriser's drawing counts when it runs on this
        // thread: LP_NUM_THREADS=0).
        double longestEnteringCpu = 0;
        long mostResidentKiB = 0;    // at any frame's end
    };
    std::vector<ScreenFrames> screenFrames_;
    std::optional<std::size_t> currentScreen_;  // of screenFrames_
    int framesInScene_ = 0;
};

DesktopRun::~DesktopRun() {
    // Scenes hold textures and the host's handlers hold the host: both go before the
    // GL context and the host do.
    engine::Director::shared().reset();
    engine::TextureCache::shared().clear();
    engine::HostCalls::shared().clear();
    engine::setAudio(nullptr);
}

int DesktopRun::run() {
    if (!start()) return kExitFailed;
    loop();
    if (!options_.screenshotDir.empty()) {
        drawFrame();
        takeScreenshot(screenshots_.finalName(engine::Director::shared().time()));
    }
    const double real = engine::Clock::nowSeconds() - realStart_;
    engine::Director& director = engine::Director::shared();
    engine::log::info("ran %.2f s of play in %.2f s of real time: %llu frames, %llu scene changes", director.time(),
                      real, static_cast<unsigned long long>(director.frames()),
                      static_cast<unsigned long long>(director.sceneChanges()));
    for (const ScreenFrames& s : screenFrames_)
        engine::log::info("%s: entered %d time(s), longest frame %.0f ms, longest of the first %d frames %.0f ms "
                          "(processor %.0f ms), most resident %ld MB",
                          s.screen.c_str(), s.entered, s.longest * 1000, kEnteringFrames, s.longestEntering * 1000,
                          s.longestEnteringCpu * 1000, (s.mostResidentKiB + 512) / 1024);
    engine::log::info("peak resident: %ld MB", (peakResidentKiB() + 512) / 1024);
    engine::log::info("textures held at the end: %lld bytes, %.0f x %.0f drawable at %g pixels a point",
                      static_cast<long long>(engine::renderCounters().textureBytes), director.frameSize().width,
                      director.frameSize().height, engine::TextureCache::shared().density());
    if (host_->placementBreaches() > 0)
        engine::log::warn("host: banner and box advertisement were shown together %d time(s)",
                          host_->placementBreaches());
    if (hostLog_ && hostLog_->failed()) return kExitFailed;  // the record asked for is incomplete
    return input_ && input_->finished() ? input_->exitStatus() : kExitOk;
}

bool DesktopRun::start() {
    engine::Files& files = engine::Files::shared();
    const std::string assetDir = options_.assetDir.empty() ? defaultAssetFolder() : options_.assetDir;
    if (assetDir.empty())
        engine::log::warn("no asset folder beside the program: the game runs without its pictures and sounds");
    else if (!isFolder(assetDir))
        engine::log::warn("no asset folder %s: the game runs without its pictures and sounds", assetDir.c_str());
    files.setAssetRoots({assetDir});
    const engine::AppIdentity identity = app_.identity();
    if (!identity.dataFolder.empty()) files.setDataFolderName(identity.dataFolder);
    if (!options_.dataDir.empty()) files.setWritableDir(options_.dataDir);
    if (!options_.screenshotDir.empty() && !makeFolders(options_.screenshotDir)) {
        engine::log::error("cannot create the screenshot folder %s: %s", options_.screenshotDir.c_str(),
                           std::strerror(errno));
        return false;
    }

    // The window offers the surface every screen is drawn for; say so if the game wants more.
    const engine::SurfaceAttributes wanted = app_.surfaceAttributes();
    const engine::SurfaceAttributes offered;
    if (wanted.stencil > offered.stencil || wanted.depth > offered.depth || wanted.alpha > offered.alpha)
        engine::log::warn("the game asks for a deeper drawing surface than the window gives");

    // The desktop matches a window to its entry, and so to its icon and name, by this
    // class; one the user set is kept.
    setenv("SDL_VIDEO_X11_WMCLASS", GV_APP_ID, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", GV_APP_ID, 0);
    engine::WindowOptions windowOptions;
    if (!identity.title.empty()) windowOptions.title = identity.title;
    windowOptions.width = options_.width;
    windowOptions.height = options_.height;
    windowOptions.fullscreen = options_.fullscreen;
    windowOptions.headless = options_.headless;
    windowOptions.vsync = !options_.headless;
    window_ = engine::Window::open(windowOptions);
    if (!window_) return false;
    window_->makeCurrent();
    ctx_ = engine::RenderContext::create();
    if (!ctx_) return false;
    if (!options_.headless) setWindowIcon();

    if (!options_.mute && !options_.headless) {
        if (auto mixer = engine::MixerAudio::open()) engine::setAudio(std::move(mixer));
        else engine::log::info("no sound device: playing silently");
    }

    engine::Director& director = engine::Director::shared();
    const engine::PixelSize drawable = window_->drawableSize();
    director.setFrameSize({float(drawable.width), float(drawable.height)});
    if (!director.view()) director.setView(std::make_unique<engine::View>(windowOptions.title));

    const auto now = [] { return engine::Director::shared().time(); };
    host_ = std::make_unique<DesktopHost>(
        hooks_.classes, DesktopHost::Config{options_.behaviour, options_.adLoadsAfter, options_.picturesDir, now,
                                            hooks_.rewardWatched, copiesPictures(options_)});
    host_->install(engine::HostCalls::shared());
    if (!options_.hostLogPath.empty()) {
        hostLog_ = HostLog::open(options_.hostLogPath, now);
        if (!hostLog_) return false;
        hostLog_->watch(engine::HostCalls::shared());
    }
    if (options_.showAds) adOverlay_ = std::make_unique<AdOverlay>();
    if (options_.monkeySeed) engine::Random::shared().seed(*options_.monkeySeed);
    if (options_.seed) engine::Random::shared().seed(*options_.seed);
    // Nobody watches an unattended run: no box may wait for a click.
    if (options_.monkeySeed || options_.autoplay) engine::setMessageBoxesShown(false);

    if (!app_.applicationDidFinishLaunching()) {
        engine::log::error("the game did not start");
        return false;
    }
    realStart_ = realLast_ = engine::Clock::nowSeconds();
    return true;
}

void DesktopRun::setWindowIcon() {
    const auto bytes = engine::Files::shared().readAsset(kWindowIcon);
    const auto image = bytes ? engine::decodePng(*bytes) : std::nullopt;
    if (!image) return;  // a missing one is reported as every missing asset is
    if (!window_->setIcon({image->width, image->height, image->pixels}))
        engine::log::warn("the window cannot take the icon %.*s", int(kWindowIcon.size()), kWindowIcon.data());
}

void DesktopRun::loop() {
    engine::Director& director = engine::Director::shared();
    while (!quit_) {
        const double frameStart = engine::Clock::nowSeconds();
        const double cpuStart = engine::Clock::threadCpuSeconds();
        const int errorsBefore = logGate_.errors();

        window_->pollEvents(events_);
        for (const engine::PlatformEvent& event : events_) handle(event);
        if (quit_) break;
        // A source may send the game to the background, so it is asked there too: it is
        // the one that brings the game back.
        synthetic_.clear();
        if (input_) input_->nextFrame(synthetic_);
        for (const SyntheticEvent& event : synthetic_) feed(event);
        if (!director.isAnimating() && !options_.headless) {
            realLast_ = engine::Clock::nowSeconds();
            std::this_thread::sleep_for(kBackgroundPoll);
            continue;
        }

        stepFrames(frameStart);
        host_->update();
        std::optional<std::string> screenshot;
        if (!options_.screenshotDir.empty())
            screenshot = screenshots_.afterFrame(director.sceneChanges(), director.isInTransition(), director.time());
        if (screenshot || director.frames() % std::uint64_t(options_.drawEvery) == 0) {
            drawFrame();
            if (screenshot) takeScreenshot(*screenshot);
            window_->swap();
        }

        const double workEnd = engine::Clock::nowSeconds();
        const double cpuUsed = engine::Clock::threadCpuSeconds() - cpuStart;
        double frameEnd = workEnd;
        // Where vsync does not hold the swap, the loop must not spin faster than the game
        // runs.
        const double spare = director.animationInterval() - (frameEnd - frameStart);
        if (!options_.headless && spare > 0) {
            std::this_thread::sleep_for(std::chrono::duration<double>(spare));
            frameEnd = engine::Clock::nowSeconds();
        }
        // The frame's own work, before any wait, under the scene it ended in.
        if (currentScreen_) {
            ScreenFrames& frames = screenFrames_[*currentScreen_];
            frames.longest = std::max(frames.longest, workEnd - frameStart);
            if (framesInScene_++ < kEnteringFrames) {
                frames.longestEntering = std::max(frames.longestEntering, workEnd - frameStart);
                frames.longestEnteringCpu = std::max(frames.longestEnteringCpu, cpuUsed);
            }
            frames.mostResidentKiB = std::max(frames.mostResidentKiB, residentKiB());
        }
        if (input_) input_->frameDone({director.time(), frameEnd - frameStart, logGate_.errors() - errorsBefore});
        quit_ = quit_ || director.hasEnded() || timeIsUp(frameEnd) || (input_ && input_->finished());
    }
}

void DesktopRun::stepFrames(double realNow) {
    engine::Director& director = engine::Director::shared();
    const double interval = director.animationInterval();
    if (options_.headless) {
        director.step(interval);
        noticeSceneChange();
        virtualElapsed_ += interval;
        return;
    }
    owed_ += realNow - realLast_;
    realLast_ = realNow;
    const int frames = std::min(int(std::floor(owed_ / interval)), kMaxCatchUpFrames);
    for (int i = 0; i < frames; ++i) {
        director.step(interval);
        noticeSceneChange();
    }
    owed_ = std::min(owed_ - frames * interval, interval);
}

void DesktopRun::noticeSceneChange() {
    const engine::Director& director = engine::Director::shared();
    if (director.sceneChanges() == seenSceneChanges_ && director.runningScene() == seenScene_) return;
    seenSceneChanges_ = director.sceneChanges();
    seenScene_ = director.runningScene();
    framesInScene_ = 0;
    currentScreen_.reset();
    if (const std::string screen = Monkey::layerName().screen; !screen.empty()) {
        const auto known = std::find_if(screenFrames_.begin(), screenFrames_.end(),
                                        [&](const ScreenFrames& s) { return s.screen == screen; });
        currentScreen_ = std::size_t(known - screenFrames_.begin());
        if (known == screenFrames_.end()) screenFrames_.push_back({screen});
        ++screenFrames_[*currentScreen_].entered;
    }
    if (hooks_.sceneChanged && seenScene_) hooks_.sceneChanged();
}

bool DesktopRun::timeIsUp(double realNow) const {
    if (!options_.seconds) return false;
    const double elapsed = options_.headless ? virtualElapsed_ : realNow - realStart_;
    return elapsed + 1e-9 >= *options_.seconds;
}

void DesktopRun::drawFrame() {
    engine::Director& director = engine::Director::shared();
    director.draw(*ctx_);
    if (!adOverlay_) return;
    // Over the finished frame, as a phone lays its advertisements over the game's view.
    const engine::Size frame = director.frameSize();
    ctx_->beginFrame(int(frame.width), int(frame.height), director.designResolution());
    adOverlay_->draw(*ctx_, host_->ads(), director.time(), director.designResolution());
    ctx_->endFrame();
}

void DesktopRun::takeScreenshot(const std::string& name) {
    const std::string path = options_.screenshotDir + "/" + name;
    if (engine::saveScreenshot(*ctx_, path)) {
        engine::log::info("screenshot %s", path.c_str());
    } else {
        engine::log::warn("cannot save the screenshot %s", path.c_str());
    }
}

void DesktopRun::handle(const engine::PlatformEvent& event) {
    using Type = engine::PlatformEvent::Type;
    if (dispatchInput(event)) return;
    if (event.type == Type::EnterBackground) enterBackground();
    if (event.type == Type::EnterForeground) enterForeground();
    if (event.type == Type::Quit) quit_ = true;
}

void DesktopRun::enterBackground() { app_.applicationDidEnterBackground(); }

void DesktopRun::enterForeground() {
    app_.applicationWillEnterForeground();
    realLast_ = engine::Clock::nowSeconds();  // the time away is not played
}

void DesktopRun::feed(const SyntheticEvent& event) {
    if (dispatchInput(event)) return;
    if (event.type == SyntheticEvent::Type::EnterBackground) enterBackground();
    if (event.type == SyntheticEvent::Type::EnterForeground) enterForeground();
}

}  // namespace

int runDesktop(const HostOptions& options, engine::Application& app, const GameHooks& hooks,
               std::unique_ptr<InputSource> input) {
    DesktopRun run(options, app, hooks, std::move(input));
    return run.run();
}

}  // namespace host
