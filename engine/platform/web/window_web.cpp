// The window in the browser: the page's canvas "#canvas" with a WebGL 1 context
// (OpenGL ES 2.0) that has the depth and stencil buffers every screen is drawn for.
#include "platform/window.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "platform/window_events.h"

namespace engine {
namespace {

using window_events::plainEvent;
using window_events::touchEvent;

constexpr const char* kCanvas = "#canvas";
// The keys that mean "back", by their DOM key names.
constexpr std::string_view kBackKeys[] = {"Escape", "Backspace", "BrowserBack", "GoBack"};

// The browser's back gesture leaves the page; a history entry of our own catches it and
// is put back each time, so that it reaches the game as the back key instead.
EM_JS(void, gv_watch_back_gesture, (), {
    Module.gvBackPresses = 0;
    history.pushState({gloamveil: 1}, "");
    window.addEventListener("popstate", function() {
        Module.gvBackPresses++;
        history.pushState({gloamveil: 1}, "");
    });
});
// Reading also resets the count, so each press is handed over once. The "| 0" turns a count that
// was not set yet into 0.
EM_JS(int, gv_take_back_presses, (), {
    var n = Module.gvBackPresses | 0;
    Module.gvBackPresses = 0;
    return n;
});
// The canvas's size on the page in CSS pixels, times the screen's pixel ratio.
EM_JS(double, gv_device_pixel_ratio, (), { return window.devicePixelRatio || 1; });

// CSS pixels on the canvas to drawing-buffer pixels.
Vec2 toPixels(double cssX, double cssY) {
    // The canvas may have more buffer pixels than CSS pixels: at 400 CSS pixels and a buffer 800
    // wide, sx is 2 and cssX 150 becomes 300. A canvas laid out with no size gets scale 1 instead
    // of a division by zero.
    double w = 0, h = 0;
    emscripten_get_element_css_size(kCanvas, &w, &h);
    int pw = 0, ph = 0;
    emscripten_get_canvas_element_size(kCanvas, &pw, &ph);
    const double sx = w > 0 ? pw / w : 1, sy = h > 0 ? ph / h : 1;
    return {float(cssX * sx), float(cssY * sy)};
}

// Makes the drawing buffer match the physical pixels the canvas covers: 411 CSS pixels at ratio
// 1.5 are 616.5, rounded to 617. Each side is at least 1, also while the canvas has no layout
// size.
PixelSize fitCanvas() {
    double w = 0, h = 0;
    emscripten_get_element_css_size(kCanvas, &w, &h);
    const double ratio = gv_device_pixel_ratio();
    const PixelSize size{std::max(1, int(std::lround(w * ratio))), std::max(1, int(std::lround(h * ratio)))};
    int pw = 0, ph = 0;
    emscripten_get_canvas_element_size(kCanvas, &pw, &ph);
    // Setting a canvas's size clears its drawing buffer even when the size stays the same, so it
    // is set only on a real change.
    if (pw != size.width || ph != size.height) emscripten_set_canvas_element_size(kCanvas, size.width, size.height);
    return size;
}

}  // namespace

// The browser callbacks that Window::open registers, with the Window as their data pointer. They
// run between frames and mostly just append to pending_, which pollEvents later hands to the game.
// Returning EM_TRUE tells the browser to skip its own default action for the event.
struct WebEvents {
    static EM_BOOL touch(int type, const EmscriptenTouchEvent* event, void* data) {
        auto& w = *static_cast<Window*>(data);
        using T = PlatformEvent::Type;
        for (int i = 0; i < event->numTouches; ++i) {
            const EmscriptenTouchPoint& t = event->touches[i];
            // The list also holds fingers that merely rest on the screen; only those this event is
            // about are marked as changed.
            if (!t.isChanged) continue;
            const Vec2 p = toPixels(t.targetX, t.targetY);
            int slot = w.findFinger(t.identifier);
            if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
                if (slot >= 0) continue;
                // Takes the lowest free slot. The game sees slot + 1 as the touch's number, so the
                // first finger is 1 and the second 2, while 0 belongs to the mouse. A finger that
                // finds no slot is dropped.
                for (int k = 0; k < Window::kMaxFingers && slot < 0; ++k)
                    if (!w.fingers_[k].down) slot = k;
                if (slot < 0) continue;  // more fingers than a child"s hands have
                w.fingers_[slot] = {true, t.identifier, p};
                w.pending_.push_back(touchEvent(T::TouchBegan, slot + 1, p));
            } else if (slot >= 0) {
                w.fingers_[slot].position = p;
                T kind = T::TouchMoved;
                if (type == EMSCRIPTEN_EVENT_TOUCHEND) kind = T::TouchEnded;
                if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) kind = T::TouchCancelled;
                // Ending or cancelling frees the slot, so the next finger down can take the same
                // number again.
                if (kind != T::TouchMoved) w.fingers_[slot].down = false;
                w.pending_.push_back(touchEvent(kind, slot + 1, p));
            }
        }
        return EM_TRUE;  // no scrolling, zooming, nor the mouse events browsers copy from touches
    }

    static EM_BOOL mouse(int type, const EmscriptenMouseEvent* event, void* data) {
        auto& w = *static_cast<Window*>(data);
        using T = PlatformEvent::Type;
        // Only the left button acts as a touch. Moves are let through before the button is looked
        // at, because the button field has no meaning for them.
        if (event->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
        const Vec2 p = toPixels(event->targetX, event->targetY);
        // mouseDown_ pairs each press with one release. As releases are heard on the whole
        // document, one whose press was not on the canvas falls through to EM_FALSE and is left to
        // the page.
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && !w.mouseDown_) {
            w.mouseDown_ = true;
            w.pending_.push_back(touchEvent(T::TouchBegan, 0, p));
        } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && w.mouseDown_) {
            w.mouseDown_ = false;
            w.pending_.push_back(touchEvent(T::TouchEnded, 0, p));
        } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
            // With no button held the pointer only hovers (a tool carried without a drag follows it).
            w.pending_.push_back(touchEvent(w.mouseDown_ ? T::TouchMoved : T::PointerMoved, 0, p));
        } else {
            return EM_FALSE;
        }
        w.mousePosition_ = p;
        return EM_TRUE;
    }

    static EM_BOOL key(int, const EmscriptenKeyboardEvent* event, void* data) {
        auto& w = *static_cast<Window*>(data);
        // A held key repeats; only its first event counts, so holding Escape goes back one step
        // and not many.
        if (event->repeat) return EM_FALSE;
        const std::string_view name = event->key;
        // Other keys are left to the browser, so its own shortcuts such as reload keep working.
        if (std::find(std::begin(kBackKeys), std::end(kBackKeys), name) == std::end(kBackKeys)) return EM_FALSE;
        w.pending_.push_back(plainEvent(PlatformEvent::Type::BackKey));
        return EM_TRUE;
    }

    static EM_BOOL visibility(int, const EmscriptenVisibilityChangeEvent* event, void* data) {
        // The queue itself is passed in, so whatever is added for going to or from the background
        // keeps its order among the input events.
        static_cast<Window*>(data)->setBackground(event->hidden != 0, static_cast<Window*>(data)->pending_);
        return EM_FALSE;
    }

    static EM_BOOL blur(int, const EmscriptenFocusEvent*, void* data) {
        // Once focus is gone, the release of a held finger or button may not reach the page, so
        // touches are cancelled here instead of waiting for it.
        auto& w = *static_cast<Window*>(data);
        w.cancelTouches(w.pending_);
        return EM_FALSE;
    }

    static EM_BOOL resize(int, const EmscriptenUiEvent*, void* data) {
        auto& w = *static_cast<Window*>(data);
        // The canvas is fitted first, so that the event carries the new drawing-buffer size and
        // not the old one.
        const PixelSize size = fitCanvas();
        PlatformEvent e = plainEvent(PlatformEvent::Type::Resized);
        e.width = size.width;
        e.height = size.height;
        w.pending_.push_back(e);
        return EM_FALSE;
    }
};

// Sizes the canvas, creates the context, makes it current and only then registers the callbacks. A
// failed context therefore returns null before any callback holds a pointer to the window that is
// being dropped.
std::unique_ptr<Window> Window::open(const WindowOptions& options) {
    std::unique_ptr<Window> window(new Window);
    fitCanvas();
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;  // the page must not show through the game
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_TRUE;  // clipping nodes and mask painting
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_TRUE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0) {
        log::error("cannot create a WebGL 1 context on %s (%d)", kCanvas, int(context));
        return nullptr;
    }
    // The attributes asked for are only a request that the browser may not meet, so the ones
    // really granted are read back.
    EmscriptenWebGLContextAttributes got;
    emscripten_webgl_get_context_attributes(context, &got);
    if (!got.stencil) log::warn("the WebGL context has no stencil buffer: clipped drawing will show too much");
    window->context_ = reinterpret_cast<void*>(context);
    emscripten_webgl_make_context_current(context);
    if (!options.title.empty()) emscripten_set_window_title(options.title.c_str());

    // The callbacks keep this raw pointer. It stays valid when the unique_ptr is moved, since the
    // Window itself does not move, and the destructor takes the callbacks off again.
    Window* w = window.get();
    emscripten_set_touchstart_callback(kCanvas, w, EM_TRUE, WebEvents::touch);
    emscripten_set_touchmove_callback(kCanvas, w, EM_TRUE, WebEvents::touch);
    emscripten_set_touchend_callback(kCanvas, w, EM_TRUE, WebEvents::touch);
    emscripten_set_touchcancel_callback(kCanvas, w, EM_TRUE, WebEvents::touch);
    emscripten_set_mousedown_callback(kCanvas, w, EM_TRUE, WebEvents::mouse);
    // Moves and the release are followed off the canvas too, as a window"s mouse grab does.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, w, EM_TRUE, WebEvents::mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, w, EM_TRUE, WebEvents::mouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, w, EM_TRUE, WebEvents::key);
    emscripten_set_visibilitychange_callback(w, EM_TRUE, WebEvents::visibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, w, EM_TRUE, WebEvents::blur);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, w, EM_TRUE, WebEvents::resize);
    gv_watch_back_gesture();
    return window;
}

// A callback left registered would run with a pointer to a destroyed window. Each one is removed
// from the same target open() put it on, so a callback added or moved there needs the same change
// here.
Window::~Window() {
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    if (context_) emscripten_webgl_destroy_context(reinterpret_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
}

// This is the drawing buffer's size, in the same pixels as the event positions from toPixels, not
// the size in CSS pixels.
PixelSize Window::drawableSize() const {
    PixelSize size;
    emscripten_get_canvas_element_size(kCanvas, &size.width, &size.height);
    return size;
}

void Window::makeCurrent() {
    emscripten_webgl_make_context_current(reinterpret_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
}

// The browser shows the frame when the animation-frame callback returns.
void Window::swap() {}

bool Window::setIcon(const RgbaImage&) { return false; }  // the page"s manifest names the icons

bool Window::isFullscreen() const {
    // status is filled only when the query succeeds, so the result is tested first; a failed query
    // reads as not fullscreen.
    EmscriptenFullscreenChangeEvent status;
    return emscripten_get_fullscreen_status(&status) == EMSCRIPTEN_RESULT_SUCCESS && status.isFullscreen;
}

void Window::setFullscreen(bool on) {
    // Browsers allow fullscreen only in answer to a user's action. EM_TRUE lets a request made at
    // another time wait for the next input event; the result is then DEFERRED, which is no failure
    // and gives no warning.
    const EMSCRIPTEN_RESULT result = on ? emscripten_request_fullscreen(kCanvas, EM_TRUE) : emscripten_exit_fullscreen();
    if (result != EMSCRIPTEN_RESULT_SUCCESS && result != EMSCRIPTEN_RESULT_DEFERRED)
        log::warn("cannot switch fullscreen (%d)", int(result));
}

void Window::pollEvents(std::vector<PlatformEvent>& out) {
    // Old contents of out are discarded; the swap then hands over the queued events and leaves
    // pending_ empty for the callbacks to fill.
    out.clear();
    out.swap(pending_);
    // Back gestures are counted apart from the queue, so they come after all queued events, one
    // BackKey for each.
    for (int n = gv_take_back_presses(); n > 0; --n) out.push_back(plainEvent(PlatformEvent::Type::BackKey));
}

// Returns the canvas as RGBA rows from the top down, or an empty image when it has no size. The
// context does not preserve its drawing buffer, so this must be called in the same frame as the
// drawing, before control returns to the browser.
RgbaImage Window::readPixels() {
    RgbaImage image;
    const PixelSize size = drawableSize();
    if (size.width <= 0 || size.height <= 0) return image;
    image.width = size.width;
    image.height = size.height;
    const std::size_t rowBytes = std::size_t(size.width) * 4;
    image.pixels.resize(rowBytes * std::size_t(size.height));
    // Framebuffer 0 is the canvas. The game may have another one bound for drawing off screen, so
    // that binding is remembered and put back after reading.
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    // 4 is OpenGL's default alignment; it is set back so that other reads find the usual state.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
    // OpenGL delivers the bottom row first, so rows are swapped from both ends towards the middle.
    // With height 5, rows 0 and 4 and rows 1 and 3 change places, and row 2 stays.
    for (int top = 0, bottom = size.height - 1; top < bottom; ++top, --bottom) {
        std::uint8_t* a = image.pixels.data() + rowBytes * std::size_t(top);
        std::swap_ranges(a, a + rowBytes, image.pixels.data() + rowBytes * std::size_t(bottom));
    }
    return image;
}

}  // namespace engine
