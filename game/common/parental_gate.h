#pragma once
// The grown-ups' gate: a pop-up over the current screen that stands in front of anything a
// parent should decide (the store's rating prompt, the grown-up's corner). It asks for three
// digits spelled in words ("Tap four, one, seven"), drawn afresh each time it opens and after
// each wrong answer, on a keypad whose digits are not in reading order. A right answer closes
// it and then runs the pass callback; the third wrong answer, the close button and the back
// key close it without. While it is open it takes every touch, however many fingers are
// down (each can press a key), and the back key, so nothing under it answers.
#include <array>
#include <functional>
#include <vector>

#include "input/events.h"
#include "scene/label.h"
#include "scene/scene.h"
#include "scene/sprite.h"

class ParentalGate : public engine::Layer {
public:
    using Passed = std::function<void()>;

    // A gate opened as the topmost child of `screen`, at `z`; `onPassed` runs once, after
    // the gate has closed on a right answer.
    static ParentalGate* open(engine::Node* screen, int z, Passed onPassed);
    explicit ParentalGate(Passed onPassed);

    engine::Label* question() const { return question_; }
    engine::Label* entry() const { return entry_; }
    engine::Sprite* closeButton() const { return closeButton_; }
    // The keys, each with its digit's label as its child.
    const std::vector<engine::Sprite*>& keys() const { return keys_; }
    int wrongAnswers() const { return wrongAnswers_; }
    bool isClosed() const { return closed_; }
    // Open and no longer popping up: its keys answer.
    bool isAnswering() const { return !closed_ && panel_->scaleX() == 1; }

    void close();

private:
    bool touchBegan(engine::Vec2 location);
    void press(int digit);
    void drawQuestion();
    void showEntry();
    void wrongAnswer();

    Passed onPassed_;
    engine::Node* panel_ = nullptr;  // the card and all on it
    engine::Label* question_ = nullptr;
    engine::Label* entry_ = nullptr;
    engine::Sprite* closeButton_ = nullptr;
    std::vector<engine::Sprite*> keys_;
    std::vector<int> keyDigits_;
    std::array<int, 3> answer_{};
    std::vector<int> entered_;
    int wrongAnswers_ = 0;
    bool closed_ = false;
};
