/*
 * Opens the SDL window with its GL context and turns SDL's queue into the engine's events.
 * pollEvents() drains the queue through translate(), which hands window messages to
 * translateWindowEvent(); one SDL event may yield no engine event, one or several. The mouse
 * button, pointer position and finger slots live on between calls, because a later event, or a
 * cancel on losing focus, has to be matched with the touch that began earlier. open() must set
 * hints before starting SDL video, and surface attributes before creating the window. readPixels()
 * works apart from the events, with GL calls it looks up itself.
 */
#include "platform/window.h"

#include <algorithm>

#include <GLES2/gl2.h>
#include <SDL.h>

#include "base/log.h"
#include "platform/window_events.h"

namespace engine {
namespace {

using window_events::plainEvent;
using window_events::touchEvent;

// The drawing surface every screen is drawn for: 8-bit RGBA, a depth buffer and the
// 8-bit stencil the clipping nodes and mask painting need; no multisampling.
struct GlAttribute {
    SDL_GLattr attribute;
    int value;
};
constexpr GlAttribute kSurfaceAttributes[] = {
    {SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES},
    {SDL_GL_CONTEXT_MAJOR_VERSION, 2},
    {SDL_GL_CONTEXT_MINOR_VERSION, 0},
    {SDL_GL_RED_SIZE, 8},
    {SDL_GL_GREEN_SIZE, 8},
    {SDL_GL_BLUE_SIZE, 8},
    {SDL_GL_ALPHA_SIZE, 8},
    {SDL_GL_DEPTH_SIZE, 24},
    {SDL_GL_STENCIL_SIZE, 8},
    {SDL_GL_MULTISAMPLEBUFFERS, 0},
    {SDL_GL_MULTISAMPLESAMPLES, 0},
    {SDL_GL_DOUBLEBUFFER, 1},
};

constexpr SDL_Keycode kBackKeys[] = {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK};

bool isBackKey(SDL_Keycode key) {
    for (SDL_Keycode k : kBackKeys)
        if (k == key) return true;
    return false;
}

bool isFullscreenKey(const SDL_Keysym& key) {
    const bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
    // KMOD_ALT covers both Alt keys, and & rather than == lets the combination work while Shift or
    // a lock key is also on.
    return key.sym == SDLK_F11 || (enter && (key.mod & KMOD_ALT));
}

// The handful of GL calls a screenshot needs, looked up through SDL so that the platform
// module does not link the GL library itself.
struct ReadbackGl {
    PFNGLGETINTEGERVPROC getIntegerv = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLPIXELSTOREIPROC pixelStorei = nullptr;
    PFNGLREADPIXELSPROC readPixels = nullptr;

    // Looks the four functions up on each readPixels() call; a single missing one makes the whole
    // set unusable, so callers need test only the result.
    bool load() {
        getIntegerv = reinterpret_cast<PFNGLGETINTEGERVPROC>(SDL_GL_GetProcAddress("glGetIntegerv"));
        bindFramebuffer =
            reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(SDL_GL_GetProcAddress("glBindFramebuffer"));
        pixelStorei = reinterpret_cast<PFNGLPIXELSTOREIPROC>(SDL_GL_GetProcAddress("glPixelStorei"));
        readPixels = reinterpret_cast<PFNGLREADPIXELSPROC>(SDL_GL_GetProcAddress("glReadPixels"));
        return getIntegerv && bindFramebuffer && pixelStorei && readPixels;
    }
};

}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options) {
    // SDL picks its video driver during SDL_InitSubSystem, so the hint has to come first; override
    // priority also makes it win over a driver named in the environment.
    if (options.headless)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // Closing the window is reported as Quit by the window event alone, not twice.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log::error("cannot start SDL video: %s", SDL_GetError());
        return nullptr;
    }
    // Created only after the subsystem has started, so the SDL_QuitSubSystem in the destructor is
    // matched by one successful start on every path out of here.
    std::unique_ptr<Window> window(new Window);

    // SDL reads these when it creates the window and the context; set after SDL_CreateWindow, they
    // would not shape this window's pixel format.
    for (const GlAttribute& a : kSurfaceAttributes) SDL_GL_SetAttribute(a.attribute, a.value);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen && !options.headless) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!window->window_) {
        log::error("cannot open a window: %s", SDL_GetError());
        return nullptr;  // the destructor gives the video subsystem back
    }
    // SDL also makes the new context current on this thread, which the glFlush lookup and the swap
    // interval below rely on.
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (!window->context_) {
        log::error("cannot create an OpenGL ES 2.0 context: %s", SDL_GetError());
        return nullptr;
    }
    // The offscreen driver's swap flushes nothing: the software rasteriser would keep
    // queueing frames (hundreds of megabytes of them) and stall for seconds whenever
    // something waits for the drawing to be done.
    if (options.headless)
        window->flushGl_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFlush"));
    // There is no display to wait for headless; a frame there should take as long as it takes.
    if (SDL_GL_SetSwapInterval(options.vsync && !options.headless ? 1 : 0) != 0 && options.vsync)
        log::info("vsync unavailable: %s", SDL_GetError());
    return window;
}

// Also cleans up after an open() that failed halfway, hence the null checks. The context goes
// before its window, and the video subsystem last.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

PixelSize Window::drawableSize() const {
    PixelSize size;
    SDL_GL_GetDrawableSize(window_, &size.width, &size.height);
    return size;
}

void Window::makeCurrent() { SDL_GL_MakeCurrent(window_, context_); }

void Window::swap() {
    SDL_GL_SwapWindow(window_);
    if (flushGl_) flushGl_();
}

// Expects tightly packed RGBA rows: a 32 x 32 icon must hold exactly 32 * 32 * 4 = 4096 bytes. The
// cast on the width makes the whole product std::size_t, so large sizes do not overflow int.
bool Window::setIcon(const RgbaImage& icon) {
    if (icon.width <= 0 || icon.height <= 0 ||
        icon.pixels.size() != static_cast<std::size_t>(icon.width) * icon.height * 4)
        return false;
    // SDL copies the pixels; the surface only borrows them for the call.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.pixels.data()),
                                                              icon.width, icon.height, 32, icon.width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
    return true;
}

bool Window::isFullscreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this one test
    // recognises the mode setFullscreen() asks for.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

// The state is not stored here but read back from SDL by isFullscreen(), so after a refused switch
// the next toggle starts from what the window really is.
void Window::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        log::warn("cannot switch fullscreen: %s", SDL_GetError());
}

void Window::pollEvents(std::vector<PlatformEvent>& out) {
    out.clear();
    SDL_Event event;
    while (SDL_PollEvent(&event)) translate(event, out);
}

// SDL reports the mouse in window points, while events carry drawable pixels. With a 540 x 960
// window on a 1080 x 1920 drawable both scales are 2, so (100, 50) becomes (200, 100). A window
// side of zero falls back to scale 1 instead of dividing by zero.
Vec2 Window::mouseToPixels(int x, int y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const PixelSize drawable = drawableSize();
    const float sx = w > 0 ? float(drawable.width) / float(w) : 1.0f;
    const float sy = h > 0 ? float(drawable.height) / float(h) : 1.0f;
    return {float(x) * sx, float(y) * sy};
}

void Window::translate(const SDL_Event& event, std::vector<PlatformEvent>& out) {
    using T = PlatformEvent::Type;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // A touch screen already reports its fingers; SDL's mouse copy of them is ignored.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return;
            const Vec2 p = mouseToPixels(event.button.x, event.button.y);
            // mouseDown_ pairs the events: a second press without a release is dropped, and so is
            // a release whose touch cancelTouches() has already ended.
            if (event.type == SDL_MOUSEBUTTONDOWN && !mouseDown_) {
                mouseDown_ = true;
                out.push_back(touchEvent(T::TouchBegan, 0, p));
            } else if (event.type == SDL_MOUSEBUTTONUP && mouseDown_) {
                mouseDown_ = false;
                out.push_back(touchEvent(T::TouchEnded, 0, p));
            }
            // Kept even when no event went out, since a cancelled mouse touch is reported at the
            // last known position.
            mousePosition_ = p;
            return;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            mousePosition_ = mouseToPixels(event.motion.x, event.motion.y);
            // With no button held the pointer only hovers (a tool carried without a drag follows it).
            out.push_back(touchEvent(mouseDown_ ? T::TouchMoved : T::PointerMoved, 0, mousePosition_));
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse, reported above
            const PixelSize size = drawableSize();
            // SDL gives finger positions as fractions of the window, so 0.5 across a 1080 pixel
            // wide drawable is 540.
            const Vec2 p{event.tfinger.x * float(size.width), event.tfinger.y * float(size.height)};
            // A finger that found no free slot stays unknown here, so its later motion and release
            // are dropped along with its press.
            int slot = findFinger(event.tfinger.fingerId);
            if (event.type == SDL_FINGERDOWN) {
                if (slot >= 0) return;  // already down: a repeated report
                // The lowest free slot is taken, so ids are reused: with fingers 1 and 2 down,
                // lifting the first and pressing another gives the new one id 1 again.
                for (int i = 0; i < kMaxFingers && slot < 0; ++i)
                    if (!fingers_[i].down) slot = i;
                if (slot < 0) return;  // more fingers than a child's hands have
                fingers_[slot] = {true, event.tfinger.fingerId, p};
                out.push_back(touchEvent(T::TouchBegan, slot + 1, p));
            } else if (slot >= 0) {
                fingers_[slot].position = p;
                // Frees the slot for the next finger; the TouchEnded below still carries this
                // finger's id, as slot itself is unchanged.
                if (event.type == SDL_FINGERUP) fingers_[slot].down = false;
                out.push_back(touchEvent(event.type == SDL_FINGERUP ? T::TouchEnded : T::TouchMoved,
                                         slot + 1, p));
            }
            return;
        }
        case SDL_KEYDOWN:
            // A held key sends repeats; without this, holding Escape would go back again and
            // again, and holding F11 would flicker between modes.
            if (event.key.repeat) return;
            if (isBackKey(event.key.keysym.sym)) {
                out.push_back(plainEvent(T::BackKey));
            } else if (isFullscreenKey(event.key.keysym)) {
                toggleFullscreen();
            }
            return;
        case SDL_WINDOWEVENT:
            translateWindowEvent(event, out);
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            setBackground(true, out);
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            setBackground(false, out);
            return;
        case SDL_QUIT:
            out.push_back(plainEvent(T::Quit));
            return;
        default:
            return;
    }
}

void Window::translateWindowEvent(const SDL_Event& event, std::vector<PlatformEvent>& out) {
    using T = PlatformEvent::Type;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            // The SDL event holds the size in window points, so the pixel size is asked for
            // afresh. This message follows size changes made by the program too, such as a
            // fullscreen switch, not just those by the user.
            PlatformEvent e = plainEvent(T::Resized);
            const PixelSize size = drawableSize();
            e.width = size.width;
            e.height = size.height;
            out.push_back(e);
            return;
        }
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // The release may go to another window once focus is gone, which would leave a touch
            // down for good. Losing focus alone does not put the app in the background.
            cancelTouches(out);
            return;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            // setBackground() cancels the held touches before it adds EnterBackground, so the game
            // sees them end first.
            setBackground(true, out);
            return;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            setBackground(false, out);
            return;
        case SDL_WINDOWEVENT_CLOSE:
            out.push_back(plainEvent(T::Quit));
            return;
        default:
            return;
    }
}

// Needs this window's context to be current. On failure it returns an image of size 0 x 0 with no
// pixels.
RgbaImage Window::readPixels() {
    RgbaImage image;
    ReadbackGl gl;
    if (!gl.load()) {
        log::warn("cannot read the framebuffer: no GL functions");
        return image;
    }
    const PixelSize size = drawableSize();
    if (size.width <= 0 || size.height <= 0) return image;
    image.width = size.width;
    image.height = size.height;
    // Four bytes a pixel: 540 pixels make a row of 2160 bytes, and 960 such rows take 2,073,600.
    // The arithmetic is in std::size_t, not int.
    const std::size_t rowBytes = std::size_t(size.width) * 4;
    image.pixels.resize(rowBytes * std::size_t(size.height));

    GLint bound = 0;
    // An off-screen target may be bound at this moment; its name is saved so that drawing can go
    // on into it after the read.
    gl.getIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    // Rows are packed without padding, as rowBytes assumes; afterwards the value goes back to 4,
    // GL's initial setting.
    gl.pixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.readPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    gl.pixelStorei(GL_PACK_ALIGNMENT, 4);
    gl.bindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));

    // GL's rows run bottom to top; images run top to bottom.
    for (int top = 0, bottom = size.height - 1; top < bottom; ++top, --bottom) {
        // Rows are swapped in pairs from both ends inwards. With height 5 that is 0 with 4 and 1
        // with 3; row 2 stays, being its own mirror.
        std::uint8_t* a = image.pixels.data() + rowBytes * std::size_t(top);
        std::swap_ranges(a, a + rowBytes, image.pixels.data() + rowBytes * std::size_t(bottom));
    }
    return image;
}

}  // namespace engine
