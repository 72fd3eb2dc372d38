/*
 * Asks for three spelled digits and runs a callback only when they are tapped in order. The
 * constructor builds the card, draws a question and registers the listeners; a touch then goes
 * through touchBegan() to press(), which compares the entry once it is full and either passes or
 * calls wrongAnswer(). Each new question clears the entry, so it does not grow beyond three
 * digits. Every way out goes through close(), which takes the gate off its parent, so code running
 * after it must not rely on members.
 */
#include "common/parental_gate.h"

#include <string>

#include "action/action.h"
#include "audio/audio.h"
#include "base/random.h"
#include "common/effects.h"
#include "common/screen_kit.h"
#include "common/trace.h"
#include "common/parental_gate_layout.h"

using namespace engine;
namespace L = parental_gate_layout;

namespace {

// This compares counts only. The digits in kKeys must also be 0 to 9 without repeats, or a
// question could ask for a digit that has no key.
static_assert(std::size(L::kKeys) == std::size(L::kDigitWords), "one key per digit");

Label* addText(Node* parent, const std::string& text, const L::Text& place) {
    auto label = Label::create(text, L::kFont, place.size);
    label->setTextColor(L::kTextColour);
    label->enableOutline(L::kOutlineColour, L::kOutlineWidth);
    label->setPosition(place.position);
    return parent->addChild(std::move(label), 1);
}

// Layout positions are in the screen's space, so the parent's centre is taken off: the close
// button at (636, 884) lands at (252, 372) on the card.
Sprite* addPlaced(Node* parent, const L::Placed& entry, Vec2 offset) {
    return createSprite(parent, entry.image, entry.position - offset, entry.scaleX, entry.scaleY, 0);
}

}  // namespace

ParentalGate* ParentalGate::open(Node* screen, int z, Passed onPassed) {
    return screen->addChild(std::make_unique<ParentalGate>(std::move(onPassed)), z);
}

ParentalGate::ParentalGate(Passed onPassed) : onPassed_(std::move(onPassed)) {
    // The shade is a child of the gate and not of the panel, so it neither scales nor shakes with
    // the card.
    createSprite(this, L::kShade.image, L::kShade.position, L::kShade.scaleX, L::kShade.scaleY, 0);

    // Everything on the card hangs from one node at the card's centre, so that the card
    // pops open and shakes as one.
    const Vec2 centre = L::kCard.position;
    auto panel = Node::create();
    panel->setPosition(centre);
    panel_ = addChild(std::move(panel), 1);
    addPlaced(panel_, L::kCard, centre);
    closeButton_ = addPlaced(panel_, L::kClose, centre);
    addText(panel_, L::kTitle, {L::kTitleText.position - centre, L::kTitleText.size});
    question_ = addText(panel_, "", {L::kQuestionText.position - centre, L::kQuestionText.size});
    entry_ = addText(panel_, "", {L::kEntryText.position - centre, L::kEntryText.size});
    for (const L::Key& key : L::kKeys) {
        Sprite* sprite = createSprite(panel_, L::kKeyImage, key.position - centre, 1, 1, 0);
        const Size size = sprite->contentSize();
        addText(sprite, std::to_string(key.digit), {{size.width / 2, size.height / 2}, L::kKeyDigit.size});
        keys_.push_back(sprite);
        keyDigits_.push_back(key.digit);
    }
    // isAnswering() waits for a scale of exactly 1, so touches during the opening are swallowed
    // without pressing a key.
    panel_->setScale(0);
    runAction(panel_, easeBackOut(scaleTo(L::kOpenSeconds, 1)));

    // Needs question_ and entry_ to exist already, since it writes to both labels.
    drawQuestion();
    audio().playEffect(L::kVoice);
    trace::gateOpened();

    TouchHandlers handlers;
    handlers.began = [this](const Touch& touch) { return touchBegan(touch.location); };
    handlers.takesEveryTouch = true;
    addTouchListener(this, std::move(handlers));
    addBackKeyListener(this, [this] { close(); }, true);
}

void ParentalGate::drawQuestion() {
    // Three different digits: each drawn from those not yet taken.
    std::vector<int> left{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::string text = L::kQuestionLead;
    for (int k = 0; k < L::kAnswerLength; ++k) {
        // The pick is an index into the remaining digits: picking 4 twice gives 4, then 5, because
        // 4 has been erased from the list.
        const int pick = Random::shared().intInRange(0, static_cast<int>(left.size()) - 1);
        answer_[k] = left[pick];
        left.erase(left.begin() + pick);
        if (k > 0) text += L::kQuestionSeparator;
        text += L::kDigitWords[answer_[k]];
    }
    question_->setString(text);
    entered_.clear();
    showEntry();
}

void ParentalGate::showEntry() {
    std::string text;
    for (int k = 0; k < L::kAnswerLength; ++k) {
        if (k > 0) text += L::kSlotSeparator;
        // After a first tap on 4 this reads "4 _ _".
        text += k < static_cast<int>(entered_.size()) ? std::to_string(entered_[k]) : L::kEmptySlot;
    }
    entry_->setString(text);
    entry_->setTextColor(L::kTextColour);
}

// Every touch is the gate's while it is open (its listener takes them all), whether it
// lands on a key or not.
bool ParentalGate::touchBegan(Vec2 location) {
    if (!isAnswering()) return true;
    if (hitTest(closeButton_, location)) {
        TapSound();
        close();
        return true;
    }
    for (std::size_t k = 0; k < keys_.size(); ++k) {
        if (!hitTest(keys_[k], location)) continue;
        runAction(keys_[k], sequence(scaleTo(L::kKeyPressHalf, L::kKeyPressScale), scaleTo(L::kKeyPressHalf, 1)));
        audio().playEffect(L::kKeySound);
        // This may close the gate and remove it, so the loop is left at once and no member is read
        // afterwards.
        press(keyDigits_[k]);
        break;
    }
    return true;
}

void ParentalGate::press(int digit) {
    entered_.push_back(digit);
    if (static_cast<int>(entered_.size()) < L::kAnswerLength) {
        showEntry();
        return;
    }
    if (std::equal(entered_.begin(), entered_.end(), answer_.begin())) {
        // Moved into a local first because close() clears onPassed_ and takes the gate off the
        // screen; the callback then runs from the local copy.
        Passed passed = std::move(onPassed_);
        close();
        trace::gatePassed();
        if (passed) passed();
        return;
    }
    wrongAnswer();
}

void ParentalGate::wrongAnswer() {
    // The count is not reset by a new question, so it covers the whole time the gate is open.
    if (++wrongAnswers_ >= L::kWrongAnswersAllowed) {
        close();
        return;
    }
    drawQuestion();
    // Set after drawQuestion(), whose showEntry() would overwrite the text and its colour. It
    // stays until the next digit is tapped.
    entry_->setString(L::kWrongText);
    entry_->setTextColor(L::kWrongColour);
    const Vec2 step{L::kShakeDistance, 0};
    // The moves of 14, -28, 28 and -14 add up to 0, so the card ends where it began. Its scale
    // stays 1, so the keys still answer during the shake.
    runAction(panel_, sequence(moveBy(L::kShakeSeconds, step), moveBy(L::kShakeSeconds, step * -2.0f),
                               moveBy(L::kShakeSeconds, step * 2.0f), moveBy(L::kShakeSeconds, step * -1.0f)));
}

void ParentalGate::close() {
    // A repeated call does nothing, so the gate is taken off its parent only once.
    if (closed_) return;
    closed_ = true;
    onPassed_ = nullptr;
    EventDispatcher::shared().removeListenersOf(this);
    // Kept last, because leaving the parent may destroy this object.
    removeFromParent();
}
