// The headless window: its context, its read-back, and the translation of SDL's input
// into engine events. Runs without SDL_VIDEODRIVER set: headless must need nothing else.

#include "platform/window.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace engine {

// Readable failures: "TouchBegan 1 (270, 240)" rather than the event's bytes.
void PrintTo(const PlatformEvent& e, std::ostream* os) {
    // The type's integer value is the index, so these names must stand in the order of
    // PlatformEvent::Type, and a new type needs its name here as well.
    static const char* const kNames[] = {"TouchBegan", "TouchMoved", "TouchEnded", "TouchCancelled",
                                         "PointerMoved", "BackKey", "Resized", "EnterBackground", "EnterForeground",
                                         "Quit"};
    *os << kNames[int(e.type)] << " " << e.touchId << " (" << e.position.x << ", " << e.position.y
        << ") " << e.width << "x" << e.height;
}

namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using Type = PlatformEvent::Type;

// The GL calls the tests draw with, looked up the way the window looks up its own.
struct TestGl {
    // SDL returns an untyped address and the cast checks nothing, so F must be the pointer type
    // that belongs to the GL function called name.
    template <typename F>
    static F get(const char* name) {
        return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
    }
    // These initialisers do the look-ups each time a TestGl is made. Make one only inside a test,
    // after SetUp has opened the window and with it the GL context.
    PFNGLGETSTRINGPROC getString = get<PFNGLGETSTRINGPROC>("glGetString");
    PFNGLGETINTEGERVPROC getIntegerv = get<PFNGLGETINTEGERVPROC>("glGetIntegerv");
    PFNGLCLEARCOLORPROC clearColor = get<PFNGLCLEARCOLORPROC>("glClearColor");
    PFNGLCLEARPROC clear = get<PFNGLCLEARPROC>("glClear");
    PFNGLENABLEPROC enable = get<PFNGLENABLEPROC>("glEnable");
    PFNGLDISABLEPROC disable = get<PFNGLDISABLEPROC>("glDisable");
    PFNGLSCISSORPROC scissor = get<PFNGLSCISSORPROC>("glScissor");
    PFNGLGENTEXTURESPROC genTextures = get<PFNGLGENTEXTURESPROC>("glGenTextures");
    PFNGLBINDTEXTUREPROC bindTexture = get<PFNGLBINDTEXTUREPROC>("glBindTexture");
    PFNGLTEXIMAGE2DPROC texImage2D = get<PFNGLTEXIMAGE2DPROC>("glTexImage2D");
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = get<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffers");
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = get<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer");
    PFNGLFRAMEBUFFERTEXTURE2DPROC framebufferTexture2D =
        get<PFNGLFRAMEBUFFERTEXTURE2DPROC>("glFramebufferTexture2D");
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus =
        get<PFNGLCHECKFRAMEBUFFERSTATUSPROC>("glCheckFramebufferStatus");
};

// Gives each test its own headless window whose first events are already drained, so a test can
// compare the whole list of events with what it caused itself.
class WindowTest : public ::testing::Test {
protected:
    // Runs once, before the first test. A driver named in the caller's environment would take part
    // in SDL's choice, and the tests could no longer show that the headless option alone leads to
    // the offscreen driver.
    static void SetUpTestSuite() { unsetenv("SDL_VIDEODRIVER"); }

    void SetUp() override {
        WindowOptions options;
        options.headless = true;
        // Closes the old window before the next one opens; a plain assignment would open the
        // second while the first still lives. This matters when a test calls SetUp again. On the
        // first call the pointer is null and nothing happens.
        window.reset();
        window = Window::open(options);
        ASSERT_NE(window, nullptr);
        std::vector<PlatformEvent> opening;
        window->pollEvents(opening);  // whatever SDL says about a new window
    }

    std::vector<PlatformEvent> poll() {
        std::vector<PlatformEvent> events;
        window->pollEvents(events);
        return events;
    }

    std::unique_ptr<Window> window;
};

int glAttribute(SDL_GLattr attribute) {
    int value = -1;
    SDL_GL_GetAttribute(attribute, &value);
    return value;
}

TEST_F(WindowTest, OpensOffscreenWithAnEs2ContextAndTheSurfaceTheGameAsksFor) {
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "offscreen");
    // SetUp sets nothing but headless, so 540 x 960 is the default size in WindowOptions. The
    // tests below that work out pixels rely on it.
    EXPECT_EQ(window->drawableSize(), (PixelSize{540, 960}));
    EXPECT_EQ(glAttribute(SDL_GL_CONTEXT_PROFILE_MASK), SDL_GL_CONTEXT_PROFILE_ES);
    EXPECT_EQ(glAttribute(SDL_GL_STENCIL_SIZE), 8);
    EXPECT_GE(glAttribute(SDL_GL_DEPTH_SIZE), 24);
    EXPECT_EQ(glAttribute(SDL_GL_ALPHA_SIZE), 8);

    TestGl gl;
    const auto* version = reinterpret_cast<const char*>(gl.getString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    // A search from the end that may start only at position 0 is a prefix test: it gives 0 when
    // the text begins with "OpenGL ES " and npos otherwise, whatever version number follows.
    EXPECT_EQ(std::string(version).rfind("OpenGL ES ", 0), 0u) << version;
    GLint stencilBits = 0;
    // Asks GL about the framebuffer in use, where the check above asked SDL about the context's
    // attribute.
    gl.getIntegerv(GL_STENCIL_BITS, &stencilBits);
    EXPECT_EQ(stencilBits, 8);
}

// Packs a pixel as 0xRRGGBBAA on any machine, since the bytes are shifted in one by one: 0, 255,
// 0, 255 becomes 0x00ff00ff. Row 0 is the first in memory. Nothing checks x and y, so callers must
// assert the image's size first.
std::uint32_t pixelAt(const RgbaImage& image, int x, int y) {
    std::uint32_t rgba = 0;
    const std::uint8_t* p = image.pixels.data() + (std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4;
    for (int i = 0; i < 4; ++i) rgba = rgba << 8 | p[i];
    return rgba;
}

TEST_F(WindowTest, ReadsTheScreenBackTopRowFirstWhateverFramebufferIsBound) {
    TestGl gl;
    // The screen: red, with its top quarter (GL's highest rows) green.
    gl.clearColor(1, 0, 0, 1);
    gl.clear(GL_COLOR_BUFFER_BIT);
    gl.enable(GL_SCISSOR_TEST);
    // GL counts rows from the bottom, so the box starts at row 720 and covers rows 720 to 959. In
    // the read-back, with its top row first, these are rows 0 to 239.
    gl.scissor(0, 960 - 240, 540, 240);
    gl.clearColor(0, 1, 0, 1);
    gl.clear(GL_COLOR_BUFFER_BIT);
    // The scissor box applies to every framebuffer. Left on, its lowest row of 720 would miss the
    // 16 x 16 target entirely and the blue clear would do nothing.
    gl.disable(GL_SCISSOR_TEST);

    // An off-screen target, blue, left bound as a render-to-texture pass would leave it.
    GLuint texture = 0, framebuffer = 0;
    gl.genTextures(1, &texture);
    gl.bindTexture(GL_TEXTURE_2D, texture);
    gl.texImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 16, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl.genFramebuffers(1, &framebuffer);
    gl.bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    ASSERT_EQ(gl.checkFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    gl.clearColor(0, 0, 1, 1);
    gl.clear(GL_COLOR_BUFFER_BIT);

    // Blue is still bound here, so a read that took the current framebuffer would bring back no
    // red or green.
    const RgbaImage image = window->readPixels();
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);
    ASSERT_EQ(image.pixels.size(), 540u * 960u * 4u);
    EXPECT_EQ(pixelAt(image, 0, 0), 0x00ff00ffu);        // top left: green
    EXPECT_EQ(pixelAt(image, 539, 239), 0x00ff00ffu);    // last green row
    EXPECT_EQ(pixelAt(image, 539, 240), 0xff0000ffu);    // first red row
    EXPECT_EQ(pixelAt(image, 270, 959), 0xff0000ffu);    // bottom: red

    GLint bound = 0;
    gl.getIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    // The read has to put the caller's binding back; otherwise the rest of an off-screen pass
    // would land on the screen.
    EXPECT_EQ(GLuint(bound), framebuffer);
}

// SDL events as a mouse, a touch screen, a keyboard and a window manager send them.

SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e;
    // SDL_Event is a union without initial values. Zeroing all of it gives the fields this helper
    // does not set, such as the window id, a known value.
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.button.button = button;
    // SDL_TOUCH_MOUSEID here marks a mouse event that SDL made up from a finger; the default 0
    // stands for a real mouse.
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event mouseDown(int x, int y) { return mouseButton(SDL_MOUSEBUTTONDOWN, x, y); }
SDL_Event mouseUp(int x, int y) { return mouseButton(SDL_MOUSEBUTTONUP, x, y); }

// The event's own mask of held buttons stays 0, even in a drag. The window therefore has to tell a
// drag from a hover by the button press it saw earlier.
SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, unlike the mouse's coordinates.
// The default device only has to differ from SDL_MOUSE_TOUCHID, which marks fingers made from the
// mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 7) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A repeat other than 0 marks the events a held key goes on sending, which must not count as new
// presses.
SDL_Event key(SDL_Keycode sym, Uint32 type = SDL_KEYDOWN, Uint8 repeat = 0, Uint16 mod = KMOD_NONE) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.key.repeat = repeat;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

// Such an event only reports a change: pushing MINIMIZED does not minimise the real window, so the
// cases test the translation alone.
SDL_Event windowEvent(SDL_WindowEventID id) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_WINDOWEVENT;
    e.window.event = Uint8(id);
    return e;
}

SDL_Event plain(Uint32 type) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    return e;
}

// An expected touch or hover in drawable pixels. Id 0 is the mouse and fingers count from 1, so
// the two can be down together without clashing.
PlatformEvent touch(Type type, int id, float x, float y) {
    PlatformEvent e;
    e.type = type;
    e.touchId = id;
    e.position = {x, y};
    return e;
}

PlatformEvent simple(Type type) {
    PlatformEvent e;
    e.type = type;
    return e;
}

// One run of input, pushed as a whole and then polled once. The expected list is complete and in
// order, so an extra event fails the case just as a missing one does.
struct TranslationCase {
    const char* what;
    std::vector<SDL_Event> sent;
    std::vector<PlatformEvent> expected;
};

// The window is 540 x 960 pixels: a finger at (0.5, 0.25) is at (270, 240).
const std::vector<TranslationCase> kTranslations = {
    {"a mouse drag is touch 0",
     {mouseDown(10, 20), mouseMotion(30, 40), mouseUp(35, 45)},
     {touch(Type::TouchBegan, 0, 10, 20), touch(Type::TouchMoved, 0, 30, 40),
      touch(Type::TouchEnded, 0, 35, 45)}},
    {"mouse moves without the button only hover; other buttons and SDL's copies of fingers are no touch",
     {mouseMotion(5, 5), mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT),
      mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
      mouseMotion(6, 6, SDL_TOUCH_MOUSEID), mouseUp(7, 7)},
     {touch(Type::PointerMoved, 0, 5, 5)}},
    {"fingers get small ids from 1, the smallest free one first, in drawable pixels",
     {finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f), finger(SDL_FINGERDOWN, 42, 0.1f, 0.5f),
      finger(SDL_FINGERMOTION, 9001, 0.75f, 0.5f), finger(SDL_FINGERUP, 9001, 1.0f, 1.0f),
      finger(SDL_FINGERDOWN, 77, 0, 0), finger(SDL_FINGERUP, 42, 0.1f, 0.5f),
      finger(SDL_FINGERUP, 77, 0, 0)},
     {touch(Type::TouchBegan, 1, 270, 240), touch(Type::TouchBegan, 2, 54, 480),
      touch(Type::TouchMoved, 1, 405, 480), touch(Type::TouchEnded, 1, 540, 960),
      touch(Type::TouchBegan, 1, 0, 0), touch(Type::TouchEnded, 2, 54, 480),
      touch(Type::TouchEnded, 1, 0, 0)}},
    {"fingers SDL makes from the mouse, and fingers never put down, are ignored",
     {finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID), finger(SDL_FINGERMOTION, 5, 0.5f, 0.5f),
      finger(SDL_FINGERUP, 5, 0.5f, 0.5f)},
     {}},
    {"losing focus cancels every touch that is down, and their later ends are dropped",
     {mouseDown(10, 20), mouseMotion(11, 21), finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f),
      windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), mouseUp(12, 22), finger(SDL_FINGERUP, 3, 0.5f, 0.5f)},
     {touch(Type::TouchBegan, 0, 10, 20), touch(Type::TouchMoved, 0, 11, 21),
      touch(Type::TouchBegan, 1, 270, 480), touch(Type::TouchCancelled, 0, 11, 21),
      touch(Type::TouchCancelled, 1, 270, 480)}},
    {"Escape, Backspace and the system back key are the back key, pressed once",
     {key(SDLK_ESCAPE), key(SDLK_ESCAPE, SDL_KEYDOWN, 1), key(SDLK_ESCAPE, SDL_KEYUP),
      key(SDLK_BACKSPACE), key(SDLK_AC_BACK), key(SDLK_a), key(SDLK_RETURN)},
     {simple(Type::BackKey), simple(Type::BackKey), simple(Type::BackKey)}},
    {"minimise and restore reach the game once each, whatever SDL sends with them",
     {windowEvent(SDL_WINDOWEVENT_SHOWN), windowEvent(SDL_WINDOWEVENT_MINIMIZED),
      windowEvent(SDL_WINDOWEVENT_HIDDEN), windowEvent(SDL_WINDOWEVENT_RESTORED),
      windowEvent(SDL_WINDOWEVENT_SHOWN)},
     {simple(Type::EnterBackground), simple(Type::EnterForeground)}},
    {"the system's own background and foreground notices",
     {plain(SDL_APP_WILLENTERBACKGROUND), windowEvent(SDL_WINDOWEVENT_HIDDEN),
      plain(SDL_APP_DIDENTERFOREGROUND)},
     {simple(Type::EnterBackground), simple(Type::EnterForeground)}},
    {"going to the background cancels a touch that is down",
     {finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), windowEvent(SDL_WINDOWEVENT_MINIMIZED)},
     {touch(Type::TouchBegan, 1, 270, 480), touch(Type::TouchCancelled, 1, 270, 480),
      simple(Type::EnterBackground)}},
    {"closing the window and SDL's quit are Quit",
     {windowEvent(SDL_WINDOWEVENT_CLOSE), plain(SDL_QUIT)},
     {simple(Type::Quit), simple(Type::Quit)}},
};

TEST_F(WindowTest, TranslatesSdlInputIntoEngineEvents) {
    for (const TranslationCase& c : kTranslations) {
        SCOPED_TRACE(c.what);
        SetUp();  // a fresh window: no touch left down by the case before
        // SDL_PushEvent wants a pointer it may write through, hence the copy of each const event.
        // It returns 1 when the event is queued, 0 when a filter drops it and a negative number on
        // error.
        for (SDL_Event e : c.sent) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        // In the finger case 9001 gets id 1 and 42 gets id 2; once 9001 lifts, 77 takes id 1 while
        // 42 keeps 2. In the focus case the mouse is cancelled at (11, 21), its last position, not
        // at (10, 20) where it went down.
        EXPECT_THAT(poll(), ElementsAreArray(c.expected));
    }
}

TEST_F(WindowTest, AQuietPollGivesNothingAndKeepsTheBuffer) {
    std::vector<PlatformEvent> events;
    SDL_Event e = key(SDLK_ESCAPE);
    SDL_PushEvent(&e);
    window->pollEvents(events);
    ASSERT_EQ(events.size(), 1u);
    const PlatformEvent* buffer = events.data();
    // The second poll must empty the vector it is given, not add to it, and must leave its storage
    // in place. A loop that passes the same vector each frame then need not allocate again.
    window->pollEvents(events);
    EXPECT_THAT(events, IsEmpty());
    EXPECT_EQ(events.data(), buffer);
}

TEST_F(WindowTest, AResizeReportsTheNewDrawableSize) {
    // This changes the real window, so the events come from SDL itself. However many it sends for
    // the change, exactly one Resized may come out.
    SDL_SetWindowSize(window->sdlWindow(), 600, 800);
    PlatformEvent resized = simple(Type::Resized);
    resized.width = 600;
    resized.height = 800;
    EXPECT_THAT(poll(), ElementsAreArray({resized}));
    EXPECT_EQ(window->drawableSize(), (PixelSize{600, 800}));
}

TEST_F(WindowTest, F11AndAltEnterToggleFullscreenWithoutReachingTheGame) {
    ASSERT_FALSE(window->isFullscreen());
    SDL_Event f11 = key(SDLK_F11);
    SDL_PushEvent(&f11);
    // The switch happens while the window polls, so the queue has to be worked off before the
    // state is checked. The events themselves do not matter here.
    poll();
    EXPECT_TRUE(window->isFullscreen());
    SDL_Event altEnter = key(SDLK_RETURN, SDL_KEYDOWN, 0, KMOD_LALT);
    SDL_PushEvent(&altEnter);
    // Only a BackKey is ruled out: leaving fullscreen may well bring a Resized, so the list is not
    // required to be empty.
    for (const PlatformEvent& e : poll()) EXPECT_NE(e.type, Type::BackKey);
    EXPECT_FALSE(window->isFullscreen());
}

}  // namespace
}  // namespace engine
