/*
 * Checks that showMessageBox writes a log line with title and text when no box could be seen,
 * first before SDL is started and then with a hidden window on the offscreen driver.
 */
#include "platform/message_box.h"

#include "test_support.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

using ::testing::ElementsAre;

TEST(MessageBox, WithoutAWindowOnADisplayItBecomesALogLine) {
    LogCapture log;
    showMessageBox("Image Save", "Successfully!");  // SDL not even started

    // Has to be set before SDL_Init(), which chooses the video driver from it.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_GLContext context = SDL_GL_CreateContext(window);
    showMessageBox("Title", "Text");  // a window, but nobody can see it
    // The context may be null: the fallback must work with or without one.
    if (context) SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();

    EXPECT_THAT(log.lines, ElementsAre("message box: Image Save: Successfully!", "message box: Title: Text"));
}

}  // namespace
}  // namespace engine
