#include "platform/ui/Application.h"

// The keyboard commands: typed text, named keys (Return, Escape, BackSpace,
// the edit commands), the escapes that wait for a sliding screen, paste
// and copy, and the shake.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/RunLoop.h"
#include "platform/ui/Accelerometer.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/ApplicationInternal.h"
#include "platform/ui/KeyEvent.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace ui {

using application_detail::isTextInput;
using application_detail::kKeyboardFrame;
using application_detail::now;

namespace {

// Splits UTF-8 text into its code points (each a short string).
std::vector<std::string> codePoints(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        n = std::min(n, text.size() - i);
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace

void Application::typeText(const std::string& text) {
    try {
        for (auto& cp : codePoints(text)) {
            if (!firstResponder_) return;
            if (cp == "\n" || cp == "\r") firstResponder_->returnKeyPressed();
            else if (cp == "\b") firstResponder_->deleteBackward();
            else firstResponder_->insertText(cp);
        }
    } catch (const std::exception& e) {
        reportException("typing", e.what());
    }
    setNeedsRedraw();
}

bool Application::pressKey(const KeyEvent& event) {
    if (event.key == Key::Return && !event.ctrl && !event.alt) {
        pressReturn();
        return true;
    }
    if (event.key == Key::Escape && !event.hasModifiers()) {
        pressEscape();
        return true;
    }
    // An alert or sheet in front answers Return and Escape only.
    if (frontAlert()) return false;
    if (event.ctrl && !event.alt && !event.shift && event.isLetter('a')) {
        selectAllText();
        return firstResponder_ != nullptr;
    }
    if (event.ctrl && !event.alt && !event.shift && event.isLetter('c')) return copyText();
    bool used = false;
    try {
        if (event.key == Key::Tab && !event.ctrl && !event.alt) {
            // Tab moves the focus, in a text input too (it types no tab).
            used = moveFocus(event.shift);
        } else {
            if (firstResponder_) used = firstResponder_->keyDown(event);
            if (!used && event.key == Key::BackSpace && !event.hasModifiers() && firstResponder_) {
                firstResponder_->deleteBackward();
                used = true;
            }
            const bool editing = isTextInput(firstResponder_);
            // A space in a text input is text (it comes as typed text as
            // well): it presses nothing on the screen.
            if (!used && editing && event.key == Key::Space && !event.ctrl && !event.alt) used = true;
            if (!used && !editing && !event.hasModifiers()) {
                if (event.key == Key::Space) used = pressKeyOnScreen(Key::Space);
                else if (event.key == Key::Up || event.key == Key::Down)
                    if (auto table = keyTable()) used = table->moveKeyRow(event.key == Key::Up ? -1 : 1);
            }
        }
    } catch (const std::exception& e) {
        reportException("a key", e.what());
    }
    setNeedsRedraw();
    return used;
}

void Application::pressReturn() {
    try {
        if (auto front = frontAlert()) {
            // An alert that came up with a sliding screen waits for the
            // slide to end, as it does for taps.
            if (isScreenSliding(frontNavigation().get())) return;
            if (auto alert = std::dynamic_pointer_cast<AlertView>(front)) alert->answerKey(alert->returnKey());
            else if (auto sheet = std::dynamic_pointer_cast<ActionSheet>(front)) sheet->answerKey(sheet->returnKey());
        } else if (isTextInput(firstResponder_)) {
            firstResponder_->returnKeyPressed();
        } else if (!pressKeyOnScreen(Key::Return) && firstResponder_) {
            // With no text input being edited: the focused control, the
            // table's row or the screen's main action.
            firstResponder_->returnKeyPressed();
        }
    } catch (const std::exception& e) {
        reportException("the return key", e.what());
    }
    setNeedsRedraw();
}

void Application::pressEscape() {
    try {
        auto navigation = frontNavigation();
        if (isScreenSliding(navigation.get())) {
            // The key waits for the slide to end, so that every press counts
            // once the screen it meant is in front. An alert or sheet up
            // already came with the sliding screen: the user has not read
            // it, and the key neither answers it nor waits.
            if (!frontAlert() && queuedEscapes_ < kMostQueuedEscapes) ++queuedEscapes_;
        } else if (auto front = frontAlert()) {
            if (auto alert = std::dynamic_pointer_cast<AlertView>(front)) alert->answerKey(alert->escapeKey());
            else if (auto sheet = std::dynamic_pointer_cast<ActionSheet>(front)) sheet->answerKey(sheet->escapeKey());
        } else if (navigation) {
            escapeFromScreen(*navigation);
        }
    } catch (const std::exception& e) {
        reportException("the escape key", e.what());
    }
    setNeedsRedraw();
}

std::shared_ptr<NavigationController> Application::frontNavigation() const {
    if (!keyWindow_) return nullptr;
    auto front = keyWindow_->rootViewController();
    for (int depth = 0; front && depth < 32; ++depth) {
        auto modal = front->modalViewController();
        if (!modal || modal == front) break;
        front = modal;
    }
    auto navigation = std::dynamic_pointer_cast<NavigationController>(front);
    if (!navigation && front) navigation = front->navigationController();
    return navigation;
}

bool Application::isScreenSliding(const NavigationController* navigation) const {
    return isIgnoringInteractionEvents() || (navigation && navigation->isTransitioning());
}

void Application::escapeFromScreen(NavigationController& navigation) {
    if (navigation.isNavigationBarHidden()) return;
    // A screen that offers Cancel (a composer, a form, an editor) does what
    // its Cancel does; any other goes back where its back button shows.
    auto top = navigation.navigationBar()->topItem();
    auto left = top ? top->leftBarButtonItem() : nullptr;
    if (left && left->systemItem() == BarButtonSystemItem::Cancel) {
        if (left->isEnabled()) left->performAction();
        return;
    }
    navigation.navigationBar()->pressBackButton();
}

void Application::endIgnoringInteractionEvents() {
    if (ignoringEvents_ > 0) --ignoringEvents_;
    if (ignoringEvents_ == 0 && queuedEscapes_ > 0) pressQueuedEscapeLater();
}

void Application::pressQueuedEscapeLater() {
    // After the run loop's turn, so that the slide that ended has finished
    // its own work (its screen is in front, its arrival has shown whatever
    // it shows and its queued pushes are done). As a delayed call, which a
    // manual clock's run also waits for.
    base::RunLoop::main().performAfterDelay(0, [] {
        if (auto* app = existing()) app->replayQueuedEscape();
    });
}

void Application::replayQueuedEscape() {
    if (queuedEscapes_ == 0) return;
    try {
        auto navigation = frontNavigation();
        // Another slide began meanwhile: its end calls again.
        if (isScreenSliding(navigation.get())) return;
        // A waiting key only goes back. It answers no question (an alert or
        // sheet in front, a screen's Cancel); where it cannot go back the
        // rest could not either.
        if (frontAlert() || !navigation || navigation->isNavigationBarHidden()) {
            queuedEscapes_ = 0;
            return;
        }
        --queuedEscapes_;
        if (!navigation->navigationBar()->pressBackButton()) queuedEscapes_ = 0;
        // A press that started no slide leaves the rest to go now.
        if (queuedEscapes_ > 0 && !isScreenSliding(frontNavigation().get())) pressQueuedEscapeLater();
    } catch (const std::exception& e) {
        queuedEscapes_ = 0;
        reportException("the escape key", e.what());
    }
    setNeedsRedraw();
}

void Application::pasteText(const std::string& text) {
    try {
        if (firstResponder_ && !frontAlert()) firstResponder_->paste(text);
    } catch (const std::exception& e) {
        reportException("pasting", e.what());
    }
    setNeedsRedraw();
}

bool Application::copyText() {
    if (!firstResponder_ || frontAlert()) return false;
    auto text = firstResponder_->copiedText();
    if (!text) return false;
    Pasteboard::generalPasteboard().setString(*text);
    return true;
}

void Application::selectAllText() {
    if (firstResponder_ && !frontAlert()) firstResponder_->selectAll();
    setNeedsRedraw();
}

void Application::pasteTextAt(Point location, const std::string& text) {
    if (isIgnoringInteractionEvents() || !location.isFiniteValue() || frontAlert()) return;
    if (keyboardUp_ && kKeyboardFrame.contains(location)) return;
    layoutScreen();
    if (!keyWindow_) return;
    try {
        Event probe(EventType::Touches, EventSubtype::None, now());
        auto hit = keyWindow_->hitTest(keyWindow_->convertPointFromView(location, nullptr), &probe);
        for (auto v = hit; v; v = v->superview()) {
            if (!std::dynamic_pointer_cast<TextField>(v) && !std::dynamic_pointer_cast<TextView>(v)) continue;
            if (v->becomeFirstResponder()) v->paste(text);
            break;
        }
    } catch (const std::exception& e) {
        reportException("pasting", e.what());
    }
    setNeedsRedraw();
}

void Application::pressBackspace() {
    try {
        if (firstResponder_) firstResponder_->deleteBackward();
    } catch (const std::exception& e) {
        reportException("the delete key", e.what());
    }
    setNeedsRedraw();
}

void Application::shake() {
    try {
        Accelerometer::sharedAccelerometer().shake();
        Responder* target = firstResponder_;
        if (!target) target = keyWindow_.get();
        if (target) {
            Event event(EventType::Motion, EventSubtype::MotionShake, now());
            target->motionBegan(EventSubtype::MotionShake, &event);
            target->motionEnded(EventSubtype::MotionShake, &event);
        }
    } catch (const std::exception& e) {
        reportException("a shake", e.what());
    }
    setNeedsRedraw();
}

}  // namespace ui
