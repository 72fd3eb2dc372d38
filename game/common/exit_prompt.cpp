#include "common/exit_prompt.h"

#include "common/effects.h"

using namespace engine;

void ExitPrompt::setOpen(bool open) {
    if (open == (fingers_ != nullptr)) return;
    if (open) {
        fingers_ = addTouchListener(this, {.takesEveryTouch = true});
    } else {
        EventDispatcher::shared().removeListener(fingers_);
        fingers_ = nullptr;
    }
}

ExitPrompt* addExitPrompt(Node* parent, int z, const ExitPromptLayout& layout, const PushButton::Callback& onButton) {
    ExitPrompt* prompt = parent->addChild(std::make_unique<ExitPrompt>(), z);
    auto addButton = [prompt, &layout](const ExitPromptNode& entry) {
        auto button = PushButton::create(entry.image);
        button->setScale(entry.scaleX, entry.scaleY);
        button->setPosition(entry.position);
        button->setEnabled(true);
        return prompt->addChild(std::move(button), layout.nodeZ);
    };
    // The backdrop has no handler: as an enabled button it takes every touch landing on
    // it, so the screen below hears none while the prompt is open.
    addButton(layout.backdrop);
    createSprite(prompt, layout.text.image, layout.text.position, layout.text.scaleX, layout.text.scaleY,
                 layout.nodeZ);
    for (const ExitPromptNode* entry : {&layout.yes, &layout.no}) {
        PushButton* button = addButton(*entry);
        button->setTag(entry->tag);
        button->addTouchEventListener(onButton);
    }
    return prompt;
}
