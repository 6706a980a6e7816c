#include "platform/ui/Application.h"

// Touch dispatch: fingers to the views under them, their gesture
// recognizers first, a drag inside a scroll view to the scroll view; and the
// mouse wheel.
#include <algorithm>
#include <cmath>
#include <map>

#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationInternal.h"
#include "platform/ui/Control.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Window.h"

namespace ui {

using application_detail::kKeyboardFrame;
using application_detail::now;

// ---- Touches

std::vector<std::shared_ptr<View>> Application::overlayViews() const {
    std::vector<std::shared_ptr<View>> out;
    if (keyboardUp_ && keyboard_) out.push_back(keyboard_);
    if (!alerts_.empty()) out.push_back(alerts_.back());
    return out;
}

void Application::touchBegan(Point location, int identifier) {
    dispatchTouches(TouchPhase::Began, {{identifier, location}});
}
void Application::touchMoved(Point location, int identifier) {
    dispatchTouches(TouchPhase::Moved, {{identifier, location}});
}
void Application::touchEnded(Point location, int identifier) {
    dispatchTouches(TouchPhase::Ended, {{identifier, location}});
}

void Application::touchCancelled(int identifier) {
    std::vector<std::pair<int, Point>> list;
    for (auto& [id, t] : tracking_->touches)
        if (identifier < 0 || id == identifier) list.emplace_back(id, t.touch->location_);
    if (!list.empty()) dispatchTouches(TouchPhase::Cancelled, list);
}

void Application::tap(Point location) {
    touchBegan(location, 0);
    touchEnded(location, 0);
}

void Application::sendTouches(TouchPhase phase, const std::vector<std::pair<int, Point>>& touches) {
    dispatchTouches(phase, touches);
}

void Application::scrollWheel(Point location, Float dx, Float dy) {
    if (isIgnoringInteractionEvents() || !location.isFiniteValue() || !std::isfinite(dx) || !std::isfinite(dy)) return;
    if (dx == 0 && dy == 0) return;
    // A turn may come in bursts of thousands of notches from a faulty device:
    // one event never moves more than a few pages.
    dx = std::clamp<Float>(dx, -20, 20);
    dy = std::clamp<Float>(dy, -20, 20);
    layoutScreen();
    std::shared_ptr<View> root;
    if (!alerts_.empty()) root = alerts_.back();
    else if (keyboardUp_ && keyboard_ && kKeyboardFrame.contains(location)) root = keyboard_;
    else root = keyWindow_;
    if (!root) return;
    try {
        Event probe(EventType::Touches, EventSubtype::None, now());
        auto hit = root->hitTest(root->convertPointFromView(location, nullptr), &probe);
        for (auto v = hit; v; v = v->superview())
            if (v->scrollWheel(v->convertPointFromView(location, nullptr), dx, dy)) break;
    } catch (const std::exception& e) {
        reportException("handling the mouse wheel", e.what());
    }
}

void Application::dispatchTouches(TouchPhase phase, const std::vector<std::pair<int, Point>>& points) {
    if (isIgnoringInteractionEvents() && phase == TouchPhase::Began) return;
    // A finger lands on the screen as it is drawn: laid out (a table knows
    // its content size only then, so a drag could not scroll it before).
    if (phase == TouchPhase::Began) layoutScreen();
    // A click takes the keyboard's focus away (a text input clicked takes it
    // by being edited).
    if (phase == TouchPhase::Began) focus_.reset();
    auto& tracked = tracking_->touches;
    double t = now();
    try {
        // Update or create the touches.
        std::vector<int> ids;
        for (auto& [id, p] : points) {
            if (phase == TouchPhase::Began) {
                if (tracked.count(id)) continue;  // already down
                TouchTracking::Tracked tr;
                tr.touch = std::make_shared<Touch>();
                Touch& touch = *tr.touch;
                touch.phase_ = TouchPhase::Began;
                touch.location_ = touch.previousLocation_ = p;
                touch.timestamp_ = t;
                touch.identifier_ = id;
                touch.window_ = keyWindow_;
                if (t - tracking_->lastTapTime < 0.35 &&
                    std::hypot(p.x - tracking_->lastTapPoint.x, p.y - tracking_->lastTapPoint.y) < 25)
                    touch.tapCount_ = tracking_->lastTapCount + 1;
                std::shared_ptr<View> root;
                if (!alerts_.empty()) root = alerts_.back();
                else if (keyboardUp_ && keyboard_ && kKeyboardFrame.contains(p)) root = keyboard_;
                else root = keyWindow_;
                std::shared_ptr<View> hit;
                if (root) {
                    Event probe(EventType::Touches, EventSubtype::None, t);
                    hit = root->hitTest(root->convertPointFromView(p, nullptr), &probe);
                }
                touch.view_ = hit;
                tr.start = p;
                tr.startTime = t;
                if (hit) {
                    for (View* v = hit.get(); v; v = v->superview().get())
                        for (auto& r : v->gestureRecognizers())
                            if (r->isEnabled()) tr.recognizers.push_back(r);
                    auto* control = dynamic_cast<Control*>(hit.get());
                    if (!(control && control->keepsTouchesInScrollView())) {
                        for (auto v = hit->superview(); v; v = v->superview())
                            if (auto sv = std::dynamic_pointer_cast<ScrollView>(v); sv && sv->isScrollEnabled()) {
                                tr.scrollCandidate = sv;
                                break;
                            }
                    }
                }
                tracked[id] = std::move(tr);
            } else {
                auto it = tracked.find(id);
                if (it == tracked.end()) continue;
                Touch& touch = *it->second.touch;
                touch.previousLocation_ = touch.location_;
                if (phase != TouchPhase::Cancelled) touch.location_ = p;
                touch.phase_ = phase;
                touch.timestamp_ = t;
            }
            ids.push_back(id);
        }
        if (ids.empty()) return;
        TouchSet all;
        for (auto& [id, tr] : tracked) all.push_back(tr.touch);
        Event event(EventType::Touches, EventSubtype::None, t, all);

        for (int id : ids) {
            auto& tr = tracked[id];
            TouchSet set{tr.touch};
            // Gesture recognizers see the touch first.
            bool recognized = false;
            for (auto& r : tr.recognizers) {
                switch (phase) {
                case TouchPhase::Began: r->touchesBegan(set, &event); break;
                case TouchPhase::Moved: r->touchesMoved(set, &event); break;
                case TouchPhase::Ended: r->touchesEnded(set, &event); break;
                default: r->touchesCancelled(set, &event); break;
                }
                auto s = r->state();
                if ((s == GestureRecognizerState::Began || s == GestureRecognizerState::Changed ||
                     s == GestureRecognizerState::Ended) &&
                    r->cancelsTouchesInView())
                    recognized = true;
            }
            auto view = tr.touch->view();
            if (recognized && !tr.cancelled) {
                tr.cancelled = true;
                if (view && phase != TouchPhase::Began) view->touchesCancelled(set, &event);
                if (phase == TouchPhase::Began) tr.cancelled = true;
                continue;
            }
            if (tr.cancelled || !view) continue;
            // A drag that begins inside a scroll view moves the scroll view.
            auto sv = tr.scrollCandidate.lock();
            if (phase == TouchPhase::Moved && sv && !tr.scrollOwner.lock()) {
                Point delta(tr.touch->location_.x - tr.start.x, tr.touch->location_.y - tr.start.y);
                if (std::hypot(delta.x, delta.y) > 10 && sv->canScrollForDrag(delta)) {
                    view->touchesCancelled(set, &event);
                    tr.scrollOwner = sv;
                    tr.touch->view_ = sv;
                    sv->beginDragAt(tr.start, tr.startTime);
                    view = sv;
                }
            }
            switch (phase) {
            case TouchPhase::Began: view->touchesBegan(set, &event); break;
            case TouchPhase::Moved: view->touchesMoved(set, &event); break;
            case TouchPhase::Ended: view->touchesEnded(set, &event); break;
            default: view->touchesCancelled(set, &event); break;
            }
        }
    } catch (const std::exception& e) {
        reportException("handling a touch", e.what());
    }
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        for (auto& [id, p] : points) {
            auto it = tracked.find(id);
            if (it == tracked.end()) continue;
            if (phase == TouchPhase::Ended) {
                tracking_->lastTapTime = t;
                tracking_->lastTapPoint = p;
                tracking_->lastTapCount = it->second.touch->tapCount_;
            }
            for (auto& r : it->second.recognizers) {
                auto s = r->state();
                if (s == GestureRecognizerState::Ended || s == GestureRecognizerState::Cancelled ||
                    s == GestureRecognizerState::Failed)
                    r->reset();
            }
            tracked.erase(it);
        }
    }
    setNeedsRedraw();
}

}  // namespace ui
