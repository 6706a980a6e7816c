#include "platform/ui/Application.h"

// The keyboard's focus: Tab and Shift+Tab through the text inputs and
// controls of the screen in front, the ring drawn round the focused one,
// Space and Return on it or on the screen's main action, and the table that
// Up, Down and Return move through.
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/gfx/Context.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationInternal.h"
#include "platform/ui/Control.h"
#include "platform/ui/Drawing.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Palette.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace ui {

bool application_detail::isTextInput(const Responder* responder) {
    return dynamic_cast<const TextField*>(responder) || dynamic_cast<const TextView*>(responder);
}

using application_detail::isTextInput;

namespace {

// How far the ring stands out from the focused view, and its strokes: a
// light halo under a blue line, so that it reads on light and dark screens.
constexpr Float kRingOutset = 3;
constexpr Float kRingRadius = 9;
constexpr Float kHaloWidth = 5;
constexpr Float kLineWidth = 2.5f;

bool takesTouches(const View& v) { return !v.isHidden() && v.alpha() > 0.01f && v.isUserInteractionEnabled(); }

// Walks the views a user could reach, back to front: not what is hidden,
// see-through or takes no touches, nor what lies wholly outside the screen
// or a clipping view; what is scrolled out of a scroll view stays
// reachable (focusing it scrolls it in). visit(view, onScreen) answers
// whether to go on into the view's subviews.
template <class Visit>
void walkReachable(const std::shared_ptr<View>& view, Rect clip, const Visit& visit) {
    if (!takesTouches(*view)) return;
    const Rect visible = view->convertRectToView(view->bounds(), nullptr).intersection(clip);
    const bool onScreen = !(visible.isNull() || visible.isEmpty());
    if (view->clipsToBounds() && !onScreen) return;
    if (!visit(view, onScreen)) return;
    Rect inner = clip;
    if (std::dynamic_pointer_cast<ScrollView>(view)) inner = Rect::infinite();
    else if (view->clipsToBounds()) inner = visible;
    for (const auto& sub : view->subviews()) walkReachable(sub, inner, visit);
}

}  // namespace

std::vector<std::shared_ptr<View>> Application::focusChain() const {
    if (!keyWindow_ || frontAlert()) return {};
    // As drawn: laid out (a page places its controls only then).
    layoutScreen();
    std::vector<std::shared_ptr<View>> inputs, controls;
    walkReachable(keyWindow_, Screen::mainScreen().bounds(), [&](const std::shared_ptr<View>& v, bool onScreen) {
        if (isTextInput(v.get())) {
            if (onScreen && v->canBecomeFirstResponder()) inputs.push_back(v);
            return false;  // a text input's own parts are not stops of their own
        }
        if (auto* control = dynamic_cast<Control*>(v.get()); control && onScreen && control->acceptsKeyboardFocus()) {
            controls.push_back(v);
            return false;
        }
        return true;
    });
    // In reading order, as the user sees them (a table adds its rows in no
    // particular order): top to bottom, then left to right.
    const auto readingOrder = [](const std::shared_ptr<View>& a, const std::shared_ptr<View>& b) {
        const Rect ra = a->convertRectToView(a->bounds(), nullptr), rb = b->convertRectToView(b->bounds(), nullptr);
        const Float ya = std::round(ra.minY()), yb = std::round(rb.minY());
        return ya != yb ? ya < yb : ra.minX() < rb.minX();
    };
    std::stable_sort(inputs.begin(), inputs.end(), readingOrder);
    std::stable_sort(controls.begin(), controls.end(), readingOrder);
    inputs.insert(inputs.end(), controls.begin(), controls.end());
    return inputs;
}

std::shared_ptr<View> Application::focusedView() const {
    auto focused = focus_.lock();
    if (!focused) return nullptr;
    // A text input keeps the focus while it is the one being edited.
    if (isTextInput(focused.get()) && focused.get() != firstResponder_) return nullptr;
    const auto chain = focusChain();
    return std::find(chain.begin(), chain.end(), focused) != chain.end() ? focused : nullptr;
}

namespace {

// The table row a view lies in, and its table (none when it lies in none).
std::pair<std::shared_ptr<TableView>, std::optional<IndexPath>> tableRowOf(const View& view) {
    for (auto v = view.superview(); v; v = v->superview()) {
        auto cell = std::dynamic_pointer_cast<TableViewCell>(v);
        if (!cell) continue;
        for (auto t = cell->superview(); t; t = t->superview())
            if (auto table = std::dynamic_pointer_cast<TableView>(t))
                return {table, table->indexPathForCell(cell.get())};
        break;
    }
    return {nullptr, std::nullopt};
}

// A table that shows a selected row keeps it with the focus, as taps on its
// rows would: a form whose selected row is the one being edited (and whose
// layout puts the typing back into it) edits the field Tab moved to, and
// lets go when the focus leaves the table for a control.
void followWithSelection(const View* left, const View& focused) {
    auto [table, row] = tableRowOf(focused);
    if (left) {
        auto [leftTable, leftRow] = tableRowOf(*left);
        const auto selected = leftTable ? leftTable->indexPathForSelectedRow() : std::nullopt;
        if (leftTable && leftTable != table && leftRow && selected == leftRow)
            leftTable->deselectRowAtIndexPath(*leftRow, false);
    }
    if (!table || !row) return;
    const auto selected = table->indexPathForSelectedRow();
    if (selected && *selected != *row) table->selectRowAtIndexPath(row, false, TableViewScrollPosition::None);
}

}  // namespace

bool Application::moveFocus(bool backward) {
    if (isScreenSliding(frontNavigation().get())) return false;
    const auto chain = focusChain();
    if (chain.empty()) return false;
    auto current = focusedView();
    const auto* editing = dynamic_cast<const View*>(firstResponder_);
    auto at = std::find_if(chain.begin(), chain.end(),
                           [&](const std::shared_ptr<View>& v) { return current ? v == current : v.get() == editing; });
    const auto count = static_cast<std::ptrdiff_t>(chain.size());
    std::ptrdiff_t next = backward ? count - 1 : 0;
    if (at != chain.end()) next = ((at - chain.begin()) + (backward ? count - 1 : 1)) % count;
    const auto& target = chain[static_cast<std::size_t>(next)];
    focus_.reset();
    const View* left = isTextInput(firstResponder_) ? dynamic_cast<const View*>(firstResponder_) : current.get();
    if (isTextInput(target.get())) {
        if (!target->becomeFirstResponder()) return false;
        // As on a desktop, a one-line field reached by Tab has its text
        // selected, so that what is typed replaces it; a text view keeps its
        // text and takes what is typed at its caret.
        if (std::dynamic_pointer_cast<TextField>(target)) target->selectAll();
    } else if (isTextInput(firstResponder_)) {
        // The control takes the keys: the text being edited is left as it is.
        firstResponder_->resignFirstResponder();
    }
    focus_ = target;
    followWithSelection(left, *target);
    // Scrolled into every scroll view it lies in, innermost first.
    for (auto v = target->superview(); v; v = v->superview())
        if (auto scroll = std::dynamic_pointer_cast<ScrollView>(v))
            scroll->scrollRectToVisible(target->convertRectToView(target->bounds(), scroll.get()), false);
    setNeedsRedraw();
    return true;
}

bool Application::pressFocusedControl() {
    auto focused = focusedView();
    auto control = std::dynamic_pointer_cast<Control>(focused);
    if (!control || isTextInput(control.get())) return false;
    control->pressFromKeyboard();
    return true;
}

bool Application::pressMainAction() {
    if (!keyWindow_ || frontAlert()) return false;
    layoutScreen();
    // The front-most one shown (an overlay's above the screen it covers).
    std::shared_ptr<Control> main;
    walkReachable(keyWindow_, Screen::mainScreen().bounds(), [&](const std::shared_ptr<View>& v, bool onScreen) {
        if (auto control = std::dynamic_pointer_cast<Control>(v);
            control && onScreen && control->isMainAction() && control->isEnabled())
            main = control;
        return true;
    });
    if (!main) return false;
    main->pressFromKeyboard();
    return true;
}

std::shared_ptr<TableView> Application::keyTable() const {
    if (!keyWindow_ || frontAlert()) return nullptr;
    // The table the focused control lies in, else the front-most one shown.
    if (auto focused = focusedView())
        for (auto v = focused->superview(); v; v = v->superview())
            if (auto table = std::dynamic_pointer_cast<TableView>(v)) return table;
    std::shared_ptr<TableView> front;
    layoutScreen();
    walkReachable(keyWindow_, Screen::mainScreen().bounds(), [&](const std::shared_ptr<View>& v, bool onScreen) {
        if (auto table = std::dynamic_pointer_cast<TableView>(v); table && onScreen) front = table;
        return true;
    });
    return front;
}

bool Application::pressKeyOnScreen(Key key) {
    // A screen sliding in or out is not the one the user pressed the key for.
    if (isScreenSliding(frontNavigation().get())) return false;
    if (pressFocusedControl()) return true;
    if (key == Key::Return)
        if (auto table = keyTable(); table && table->openKeyRow()) return true;
    return pressMainAction();
}

Rect Application::focusRingFrame() const {
    auto focused = focusedView();
    if (!focused) return Rect();
    Rect ring = focused->convertRectToView(focused->bounds(), nullptr).inset(-kRingOutset, -kRingOutset);
    // Within the scroll view it lies in (not over a bar beside it) and the
    // screen.
    for (auto v = focused->superview(); v; v = v->superview())
        if (std::dynamic_pointer_cast<ScrollView>(v)) {
            ring = ring.intersection(v->convertRectToView(v->bounds(), nullptr));
            break;
        }
    ring = ring.intersection(Screen::mainScreen().bounds());
    return ring.isNull() || ring.isEmpty() ? Rect() : ring;
}

void Application::drawFocusRing(gfx::Context& context) {
    const Rect ring = focusRingFrame();
    focusRingDrawn_ = ring;
    if (ring.isEmpty()) return;
    const Rect path = ring.inset(kHaloWidth / 2, kHaloWidth / 2);
    gfx::SavedState saved(context);
    draw::strokeRoundedRect(context, path, kRingRadius, palette::focusRingHalo(), kHaloWidth);
    draw::strokeRoundedRect(context, path, kRingRadius, palette::focusRing(), kLineWidth);
}

}  // namespace ui
