#pragma once
// A native message box. With a window on a real display it is the system's own modal
// box; headless (no window, or SDL's offscreen or dummy video driver) it becomes the
// log line "message box: TITLE: TEXT", so unattended runs never wait for a click.

#include <string>

namespace engine {

void showMessageBox(const std::string& title, const std::string& text);

// Off: every box becomes the log line, also in a window (unattended runs must never wait
// for a click). On by default.
void setMessageBoxesShown(bool shown);

}  // namespace engine
