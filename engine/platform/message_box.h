#pragma once
// A native message box. With a window on a real display it is the system's own modal
// box; headless (no window, or SDL's offscreen or dummy video driver) it becomes the
// log line "message box: TITLE: TEXT", so unattended runs never wait for a click.

#include <string>

namespace engine {

void showMessageBox(const std::string& title, const std::string& text);

}  // namespace engine
