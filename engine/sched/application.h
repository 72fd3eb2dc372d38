#pragma once
// The application object a host creates: the game derives from it and answers the four
// lifecycle moments. The host owns the window, the frame loop and the drawing; it calls
// these in order and steps the director every frame while it animates.
#include <string>

namespace engine {

// What the drawing surface must offer (bits per channel, depth, stencil, samples).
struct SurfaceAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8;
    int depth = 24, stencil = 8;
    int multisampling = 0;
};

// The host's view of the window, as far as the game may see it: whether one exists and
// what it is called. The host installs it before launch; a game that finds none makes
// one by name (headless runs and tests).
class View {
public:
    explicit View(std::string name) : name_(std::move(name)) {}
    virtual ~View() = default;
    const std::string& name() const { return name_; }
private:
    std::string name_;
};

// Who the application is, as the host shows it: the window's title, and the name of the
// per-user data folder its settings live in (one plain folder name). Empty fields leave
// the engine's defaults.
struct AppIdentity {
    std::string title;
    std::string dataFolder;
};

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    // The one application of the process, or null.
    static Application* instance();

    // Asked before the window is opened.
    virtual AppIdentity identity() const { return {}; }
    // Asked before the drawing surface is created.
    virtual SurfaceAttributes surfaceAttributes() const { return {}; }
    // Once, when launch has finished; false aborts the start.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine
