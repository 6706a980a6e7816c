#include "platform/ui/Application.h"

// Finding and describing what is on screen, for the script driver and the
// tests: the elements that can be tapped by name, the texts shown and the
// view tree as text.
#include <algorithm>
#include <sstream>

#include "platform/base/Format.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationInternal.h"
#include "platform/ui/Control.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Window.h"

namespace ui {

using application_detail::kKeyboardFrame;

namespace {

bool isShown(const View& v) { return !v.isHidden() && v.alpha() > 0.01f; }

template <class Visit>
void walkVisible(const View& view, Rect clip, int depth, const Visit& visit) {
    if (!isShown(view)) return;
    Rect frame = view.convertRectToView(view.bounds(), nullptr);
    Rect visible = frame.intersection(clip);
    if (view.clipsToBounds() && (visible.isNull() || visible.isEmpty())) return;
    bool descend = visit(view, visible, depth);
    if (!descend) return;
    Rect inner = view.clipsToBounds() ? visible : clip;
    for (auto& sub : view.subviews()) walkVisible(*sub, inner, depth + 1, visit);
}

}  // namespace

std::vector<AccessibleElement> Application::accessibleElements() const {
    layoutScreen();
    std::vector<AccessibleElement> out;
    std::vector<std::shared_ptr<View>> roots;
    if (!alerts_.empty()) roots.push_back(alerts_.back());
    else if (keyWindow_) roots.push_back(keyWindow_);
    Rect screen = Screen::mainScreen().bounds();
    if (keyboardUp_) screen = Rect(0, 0, 320, kKeyboardFrame.minY());
    for (auto& root : roots) {
        Rect clip = alerts_.empty() ? screen : Screen::mainScreen().bounds();
        walkVisible(*root, clip, 0, [&](const View& v, Rect visible, int) {
            (void)visible;
            std::vector<AccessibleElement> found;
            v.collectAccessibleElements(found);
            for (auto& e : found) {
                Rect r = e.frame.intersection(clip);
                // Clip by every clipping ancestor.
                for (auto s = v.superview(); s; s = s->superview())
                    if (s->clipsToBounds()) r = r.intersection(s->convertRectToView(s->bounds(), nullptr));
                if (r.isNull() || r.isEmpty()) continue;
                e.frame = r;
                out.push_back(std::move(e));
            }
            return v.exposesSubviews();
        });
    }
    std::reverse(out.begin(), out.end());
    return out;
}

std::optional<AccessibleElement> Application::findElement(const std::string& text) const {
    for (auto& e : accessibleElements())
        if (e.enabled && e.label == text) return e;
    return std::nullopt;
}

bool Application::tapElement(const std::string& text, std::string* why) {
    auto elements = accessibleElements();
    bool disabled = false;
    for (auto& e : elements) {
        if (e.label != text) continue;
        if (!e.enabled) {
            disabled = true;
            continue;
        }
        tap(e.frame.center());
        return true;
    }
    if (why) {
        *why = disabled ? "\"" + text + "\" is disabled" : "no visible control, row or label named \"" + text + "\"";
    }
    return false;
}

std::vector<std::string> Application::visibleTexts() const {
    layoutScreen();
    std::vector<std::string> out;
    std::vector<std::shared_ptr<View>> roots;
    if (keyWindow_) roots.push_back(keyWindow_);
    if (!alerts_.empty()) roots.push_back(alerts_.back());
    for (auto& root : roots) {
        walkVisible(*root, Screen::mainScreen().bounds(), 0, [&](const View& v, Rect visible, int) {
            std::string t = v.displayedText();
            if (!t.empty() && !(visible.isNull() || visible.isEmpty())) out.push_back(t);
            return v.exposesSubviews() || dynamic_cast<const Control*>(&v) == nullptr;
        });
    }
    return out;
}

bool Application::isTextVisible(const std::string& text) const {
    for (auto& t : visibleTexts())
        if (t.find(text) != std::string::npos) return true;
    return false;
}

std::string Application::dumpViewTree() const {
    layoutScreen();
    std::ostringstream out;
    auto line = [&](const View& v, int depth) {
        Rect f = v.frame();
        out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << v.className()
            << base::format(" (%g, %g, %g, %g)", double(f.x()), double(f.y()), double(f.width()), double(f.height()));
        std::string t = v.displayedText();
        if (!t.empty()) {
            std::string oneLine;
            for (char c : t) oneLine += c == '\n' ? ' ' : c;
            out << " \"" << oneLine << "\"";
        }
        if (!v.accessibilityLabel().empty() && v.accessibilityLabel() != t)
            out << " [" << v.accessibilityLabel() << "]";
        out << "\n";
    };
    std::vector<std::shared_ptr<View>> roots;
    if (keyWindow_) roots.push_back(keyWindow_);
    if (keyboardUp_ && keyboard_) roots.push_back(keyboard_);
    if (!alerts_.empty()) roots.push_back(alerts_.back());
    for (auto& root : roots)
        walkVisible(*root, Rect::infinite(), 0, [&](const View& v, Rect, int depth) {
            line(v, depth);
            return true;
        });
    return out.str();
}
}  // namespace ui
