// The message box in the browser: an overlay over the page with the title, the text and
// an OK button, which does not stop the game (a page cannot wait modally).
#include "platform/message_box.h"

#include <emscripten.h>

#include "base/log.h"

namespace engine {
namespace {

EM_JS(void, gv_show_overlay, (const char* title, const char* text), {
    var old = document.getElementById("message-box");
    if (old) old.remove();
    var box = document.createElement("div");
    box.id = "message-box";
    box.setAttribute("role", "alertdialog");
    var panel = document.createElement("div");
    panel.className = "panel";
    var heading = document.createElement("h2");
    heading.textContent = UTF8ToString(title);
    var body = document.createElement("p");
    body.textContent = UTF8ToString(text);
    var ok = document.createElement("button");
    ok.textContent = "OK";
    ok.onclick = function() { box.remove(); };
    panel.append(heading, body, ok);
    box.append(panel);
    document.body.append(box);
    ok.focus();
});

bool gShown = true;

}  // namespace

void setMessageBoxesShown(bool shown) { gShown = shown; }

void showMessageBox(const std::string& title, const std::string& text) {
    if (gShown) {
        gv_show_overlay(title.c_str(), text.c_str());
        return;
    }
    log::info("message box: %s: %s", title.c_str(), text.c_str());
}

}  // namespace engine
