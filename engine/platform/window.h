#pragma once
// The one window of the program and its OpenGL ES 2.0 context, on SDL2.
//
// The window turns SDL's input into the engine's few events: the left mouse button
// and every finger on a touch screen are touches, Escape, Backspace and the system
// back key are the back key, and minimising or hiding the window sends the app to the
// background. It handles F11 and Alt+Enter (fullscreen) itself.
//
// Headless, the same window opens on SDL's "offscreen" video driver: an OpenGL ES
// context on Mesa through EGL, with no display and no GPU, drawn by the same code.
//
// In the browser the window is the page's canvas with a WebGL 1 context (window_web.cpp):
// touches, the mouse, Escape and Backspace, the browser's back gesture, and the page
// being hidden and shown become the same events.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/geometry.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

struct WindowOptions {
    std::string title;  // the application's name
    int width = 540;   // window size in points; 9 : 16 portrait, the shape the art is drawn for
    int height = 960;
    bool resizable = true;
    bool fullscreen = false;
    bool highDpi = true;
    bool vsync = true;
    bool headless = false;
};

struct PlatformEvent {
    enum class Type { TouchBegan, TouchMoved, TouchEnded, TouchCancelled, BackKey, Resized,
                      EnterBackground, EnterForeground, Quit };
    Type type = Type::Quit;
    int touchId = 0;   // 0 is the mouse, fingers count from 1
    Vec2 position;     // in drawable pixels, origin top-left, y down
    int width = 0;     // Resized: the new drawable size in pixels
    int height = 0;

    bool operator==(const PlatformEvent&) const = default;
};

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

// A frame read back from the framebuffer: rows top to bottom, 4 bytes (RGBA) a pixel.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

class Window {
public:
    // Null, with the reason logged, when SDL cannot give a window with an ES 2 context.
    static std::unique_ptr<Window> open(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The size of the framebuffer in pixels (larger than the window size on high-DPI screens).
    PixelSize drawableSize() const;

    void makeCurrent();
    // Shows the frame; headless, where the swap shows nothing, it hands the frame's
    // drawing to the driver, which would otherwise queue frame after frame of it.
    void swap();

    // The icon the desktop shows for the window; false when it is refused.
    bool setIcon(const RgbaImage& icon);

    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!isFullscreen()); }
    bool isFullscreen() const;

    // Replaces out's contents with the events that arrived since the last call; keeps
    // out's capacity, so a quiet frame allocates nothing.
    void pollEvents(std::vector<PlatformEvent>& out);

    // The default framebuffer as it is now; call it before swap(), which leaves the
    // back buffer undefined. The bound framebuffer is restored afterwards.
    RgbaImage readPixels();

    SDL_Window* sdlWindow() const { return window_; }

private:
    friend struct WebEvents;  // the browser's event callbacks

    // A finger on a touch screen; its touch id is its slot's index + 1, so that the
    // game sees small ids whatever large numbers the system gives its fingers.
    struct Finger {
        bool down = false;
        std::int64_t systemId = 0;
        Vec2 position;
    };
    static constexpr int kMaxFingers = 10;

    Window() = default;
    void translate(const SDL_Event& event, std::vector<PlatformEvent>& out);
    void translateWindowEvent(const SDL_Event& event, std::vector<PlatformEvent>& out);
    void setBackground(bool background, std::vector<PlatformEvent>& out);
    void cancelTouches(std::vector<PlatformEvent>& out);
    Vec2 mouseToPixels(int x, int y) const;
    int findFinger(std::int64_t systemId) const;   // the slot, or -1

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    void (*flushGl_)() = nullptr;  // headless only
    bool mouseDown_ = false;
    Vec2 mousePosition_;
    Finger fingers_[kMaxFingers];
    bool background_ = false;
    std::vector<PlatformEvent> pending_;  // in the browser: what its callbacks queued
};

}  // namespace engine
