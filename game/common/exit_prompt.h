#pragma once
// The exit prompt both the main menu and the activities open: a backdrop that shields
// what lies below from touches, the question, and a Yes and a No button. Each screen
// keeps its own layout table and decides itself how the prompt shows and what its
// buttons do.
#include "base/geometry.h"
#include "input/events.h"
#include "scene/node.h"
#include "scene/scene.h"
#include "ui/push_button.h"

struct ExitPromptNode {
    const char* image;
    engine::Vec2 position;
    float scaleX, scaleY;
    int tag;  // -1: not a button of the prompt
};

struct ExitPromptLayout {
    ExitPromptNode backdrop, text, yes, no;
    int nodeZ;
};

class ExitPrompt : public engine::Layer {
public:
    // While open, every finger that lands is the prompt's (its buttons still take those
    // on them), so a second finger beside a held one reaches nothing below; closed, the
    // prompt takes none. The screen says when, since it alone knows how the prompt shows.
    void setOpen(bool open);

private:
    engine::TouchListener* fingers_ = nullptr;
};

// A fresh prompt layer, not yet open, added to `parent` at `z`; the Yes and No buttons,
// tagged from the layout, report to `onButton`.
ExitPrompt* addExitPrompt(engine::Node* parent, int z, const ExitPromptLayout& layout,
                          const engine::PushButton::Callback& onButton);
