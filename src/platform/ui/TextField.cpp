#include "platform/ui/TextField.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "platform/base/Format.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/UTF8.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/Drawing.h"
#include "platform/ui/Palette.h"

namespace ui {

std::string stringFromRect(Rect r) {
    return base::format("{{%g, %g}, {%g, %g}}", double(r.x()), double(r.y()), double(r.width()), double(r.height()));
}

Rect rectFromString(const std::string& text) {
    double x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(text.c_str(), " {{%lf , %lf } , {%lf , %lf }}", &x, &y, &w, &h) != 4) return Rect();
    return Rect(static_cast<Float>(x), static_cast<Float>(y), static_cast<Float>(w), static_cast<Float>(h));
}

std::string stringFromPoint(Point p) { return base::format("{%g, %g}", double(p.x), double(p.y)); }

Point pointFromString(const std::string& text) {
    double x = 0, y = 0;
    if (std::sscanf(text.c_str(), " {%lf , %lf }", &x, &y) != 2) return Point();
    return Point(static_cast<Float>(x), static_cast<Float>(y));
}

std::string returnKeyTitle(ReturnKeyType type) {
    switch (type) {
    case ReturnKeyType::Default: return "return";
    case ReturnKeyType::Go: return "Go";
    case ReturnKeyType::Google: return "Search";
    case ReturnKeyType::Join: return "Join";
    case ReturnKeyType::Next: return "Next";
    case ReturnKeyType::Route: return "Route";
    case ReturnKeyType::Search: return "Search";
    case ReturnKeyType::Send: return "Send";
    case ReturnKeyType::Yahoo: return "Search";
    case ReturnKeyType::Done: return "Done";
    case ReturnKeyType::EmergencyCall: return "Emergency Call";
    }
    return "return";
}

// ---- TextField

TextField::TextField() : TextField(Rect()) {}

TextField::TextField(Rect frame) : Control(frame), font_(gfx::Font::systemFont(17)), textColor_(gfx::Color::black()) {
    setContentVerticalAlignment(ControlContentVerticalAlignment::Center);
    setOpaque(false);
}

void TextField::setText(std::string text) {
    resetText(std::move(text));
    scrollX_ = 0;
    setNeedsDisplay();
}

void TextField::setPlaceholder(std::string placeholder) {
    placeholder_ = std::move(placeholder);
    setNeedsDisplay();
}

void TextField::setFont(gfx::Font font) {
    font_ = std::move(font);
    setNeedsDisplay();
}

void TextField::setTextColor(gfx::Color color) {
    textColor_ = std::move(color);
    setNeedsDisplay();
}

void TextField::setTextAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    setNeedsDisplay();
}

void TextField::setBorderStyle(TextBorderStyle style) {
    borderStyle_ = style;
    setNeedsDisplay();
}

void TextField::setClearButtonMode(TextFieldViewMode mode) {
    clearButtonMode_ = mode;
    setNeedsDisplay();
}

void TextField::setLeftView(std::shared_ptr<View> view) {
    if (leftView_) leftView_->removeFromSuperview();
    leftView_ = std::move(view);
    if (leftView_) addSubview(leftView_);
    setNeedsLayout();
}

void TextField::setRightView(std::shared_ptr<View> view) {
    if (rightView_) rightView_->removeFromSuperview();
    rightView_ = std::move(view);
    if (rightView_) addSubview(rightView_);
    setNeedsLayout();
}

void TextField::setSecureTextEntry(bool secure) {
    TextInputTraits::setSecureTextEntry(secure);
    setNeedsDisplay();
}

namespace {
bool showsFor(TextFieldViewMode mode, bool editing) {
    switch (mode) {
    case TextFieldViewMode::Never: return false;
    case TextFieldViewMode::WhileEditing: return editing;
    case TextFieldViewMode::UnlessEditing: return !editing;
    case TextFieldViewMode::Always: return true;
    }
    return false;
}
}  // namespace

Rect TextField::clearButtonRectForBounds(Rect b) const { return Rect(b.maxX() - 27, b.midY() - 10, 20, 20); }

Rect TextField::textRectForBounds(Rect b) const {
    Float left = borderStyle_ == TextBorderStyle::None ? 0 : (borderStyle_ == TextBorderStyle::RoundedRect ? 8 : 6);
    Float right = left;
    if (leftView_ && showsFor(leftViewMode_, editing_)) left += leftView_->frame().width();
    if (rightView_ && showsFor(rightViewMode_, editing_)) right += rightView_->frame().width();
    if (showsFor(clearButtonMode_, editing_) && !text().empty()) right += 24;
    return Rect(b.minX() + left, b.minY(), std::max<Float>(0, b.width() - left - right), b.height());
}

void TextField::layoutSubviews() {
    Rect b = bounds();
    if (leftView_) {
        Rect f = leftView_->frame();
        leftView_->setHidden(!showsFor(leftViewMode_, editing_));
        leftView_->setFrame(Rect(b.minX(), std::floor(b.midY() - f.height() / 2), f.width(), f.height()));
    }
    if (rightView_) {
        Rect f = rightView_->frame();
        rightView_->setHidden(!showsFor(rightViewMode_, editing_));
        rightView_->setFrame(Rect(b.maxX() - f.width(), std::floor(b.midY() - f.height() / 2), f.width(), f.height()));
    }
}

bool TextField::canBecomeFirstResponder() const { return isEnabled(); }

bool TextField::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    auto keep = weak_from_this().lock();
    if (auto d = delegate(); d && !d->textFieldShouldBeginEditing(*this)) return false;
    if (!Control::becomeFirstResponder()) return false;
    editing_ = true;
    if (clearsOnBegin_) resetText("");
    moveCaretToEnd();
    setNeedsLayout();
    setNeedsDisplay();
    if (auto d = delegate()) d->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(ControlEvents::EditingDidBegin);
    base::NotificationCenter::defaultCenter().post(TextFieldTextDidBeginEditingNotification, this);
    return true;
}

bool TextField::resignFirstResponder() {
    if (!isFirstResponder()) {
        editing_ = false;
        return true;
    }
    auto keep = weak_from_this().lock();
    if (auto d = delegate(); d && !d->textFieldShouldEndEditing(*this)) return false;
    if (!Control::resignFirstResponder()) return false;
    editing_ = false;
    selecting_ = false;
    moveCaretToEnd();
    scrollX_ = 0;
    setNeedsLayout();
    setNeedsDisplay();
    if (auto d = delegate()) d->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(ControlEvents::EditingDidEnd);
    base::NotificationCenter::defaultCenter().post(TextFieldTextDidEndEditingNotification, this);
    return true;
}

bool TextField::shouldReplace(std::size_t location, std::size_t length, const std::string& replacement) {
    auto d = delegate();
    return !d || d->shouldChangeCharactersInRange(*this, location, length, replacement);
}

void TextField::textDidChange() {
    setNeedsLayout();
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEvents::EditingChanged);
    base::NotificationCenter::defaultCenter().post(TextFieldTextDidChangeNotification, this);
}

void TextField::selectionDidChange() {
    keepCaretInView();
    setNeedsDisplay();
}

void TextField::insertText(const std::string& text) {
    auto keep = weak_from_this().lock();
    typeText(text);
}

void TextField::deleteBackward() {
    auto keep = weak_from_this().lock();
    deleteBack();
}

void TextField::paste(const std::string& text) {
    auto keep = weak_from_this().lock();
    pasteText(text);
}

std::optional<std::string> TextField::copiedText() const { return copiableText(); }

void TextField::selectAll() { selectWholeText(); }

bool TextField::keyDown(const KeyEvent& event) {
    auto keep = weak_from_this().lock();
    return editingKeyDown(event);
}

void TextField::returnKeyPressed() {
    auto keep = weak_from_this().lock();
    bool ok = true;
    if (auto d = delegate()) ok = d->textFieldShouldReturn(*this);
    if (ok) sendActionsForControlEvents(ControlEvents::EditingDidEndOnExit);
}

bool TextField::keepsTouchesInScrollView() const {
    return editing_ && !Application::sharedApplication().inputSource().touchScreen;
}

void TextField::touchesBegan(const TouchSet& touches, const Event* event) {
    auto keep = weak_from_this().lock();
    selecting_ = false;
    if (!touches.empty() && isEnabled()) {
        const Touch& touch = *touches.front();
        const Point p = touch.locationInView(this);
        auto& app = Application::sharedApplication();
        const bool onClearButton = editing_ && showsFor(clearButtonMode_, true) && !text().empty() &&
                                   clearButtonRectForBounds(bounds()).inset(-6, -6).contains(p);
        if (!onClearButton && !app.inputSource().touchScreen) {
            // A mouse press focuses the field and places the caret.
            if (!editing_) becomeFirstResponder();
            if (editing_) pointerPressed(p, touch.tapCount(), app.inputSource().shift);
            selecting_ = editing_;
        }
    }
    Control::touchesBegan(touches, event);
}

void TextField::touchesMoved(const TouchSet& touches, const Event* event) {
    auto keep = weak_from_this().lock();
    if (selecting_ && editing_ && !touches.empty()) pointerDragged(touches.front()->locationInView(this));
    Control::touchesMoved(touches, event);
}

void TextField::touchesEnded(const TouchSet& touches, const Event* event) {
    auto keep = weak_from_this().lock();
    selecting_ = false;
    bool inside = !touches.empty() && bounds().inset(-20, -20).contains(touches.front()->locationInView(this));
    if (inside && isEnabled()) {
        Point p = touches.front()->locationInView(this);
        if (editing_ && showsFor(clearButtonMode_, true) && !text().empty() &&
            clearButtonRectForBounds(bounds()).inset(-6, -6).contains(p)) {
            if (auto d = delegate(); !d || d->textFieldShouldClear(*this)) {
                selectWholeText();
                deleteBack();
            }
        } else if (Application::sharedApplication().inputSource().touchScreen) {
            // A touch puts the caret at the end, as the phone's field does
            // without its loupe, and brings the on-screen keyboard up.
            if (editing_) moveCaretToEnd();
            becomeFirstResponder();
            Application::sharedApplication().updateKeyboard();
        }
    }
    Control::touchesEnded(touches, event);
}

void TextField::touchesCancelled(const TouchSet& touches, const Event* event) {
    selecting_ = false;
    Control::touchesCancelled(touches, event);
}

std::string TextField::displayedText() const {
    if (text().empty()) return placeholder_;
    if (isSecureTextEntry()) return shownText();
    return text();
}

std::string TextField::accessibleName() const {
    if (!accessibilityLabel().empty()) return accessibilityLabel();
    if (!text().empty() && !isSecureTextEntry()) return text();
    if (!placeholder_.empty()) return placeholder_;
    return "Text field";
}

gfx::Font TextField::shownFont() const {
    const std::string shown = displayedText();
    gfx::Font font = font_;
    if (adjustsFontSize_ && !shown.empty()) {
        const Float width = textRectForBounds(bounds()).width();
        Float size = font_.pointSize();
        Float min = minimumFontSize_ > 0 ? minimumFontSize_ : std::min<Float>(size, 8);
        while (size > min && gfx::measureText(shown, font).width > width) {
            size = std::max(min, size - 1);
            font = font_.withSize(size);
        }
    }
    return font;
}

Float TextField::lineTop(Rect tr, Float lh) const {
    if (contentVerticalAlignment() == ControlContentVerticalAlignment::Top) return tr.minY();
    if (contentVerticalAlignment() == ControlContentVerticalAlignment::Bottom) return tr.maxY() - lh;
    return tr.minY() + std::floor((tr.height() - lh) / 2);
}

gfx::TextLayout TextField::shownLayout() const {
    return gfx::TextLayout(shownText(), shownFont(), 0, LineBreakMode::Clip, TextAlignment::Left);
}

namespace {
// The room at the right of a field's text for the caret after it.
constexpr Float kCaretRoom = 2;
}  // namespace

Point TextField::layoutOrigin() const {
    const Rect tr = textRectForBounds(bounds());
    const gfx::Font font = shownFont();
    const Float y = lineTop(tr, font.lineHeight());
    const std::string shown = shownText();
    const Float width = shown.empty() ? 0 : gfx::measureText(shown, font).width;
    const Float room = tr.width() - kCaretRoom;
    // A text too long for the field scrolls; a shorter one stands as aligned.
    if (width > room) return Point(tr.minX() - scrollX_, y);
    if (alignment_ == TextAlignment::Center) return Point(std::floor(tr.midX() - width / 2), y);
    if (alignment_ == TextAlignment::Right) return Point(tr.maxX() - kCaretRoom - width, y);
    return Point(tr.minX(), y);
}

void TextField::keepCaretInView() {
    const Rect tr = textRectForBounds(bounds());
    const std::string shown = shownText();
    const gfx::Font font = shownFont();
    const Float width = shown.empty() ? 0 : gfx::measureText(shown, font).width;
    const Float room = tr.width() - kCaretRoom;
    if (width <= room || !editing_) {
        scrollX_ = 0;
        return;
    }
    const Float caretX = shownLayout().caretRect(shownOffset(caretOffset())).x();
    if (caretX - scrollX_ > room) scrollX_ = caretX - room;
    if (caretX < scrollX_) scrollX_ = caretX;
    scrollX_ = std::clamp<Float>(scrollX_, 0, width - room);
}

void TextField::drawRect(gfx::Context& ctx, Rect rect) {
    (void)rect;
    Rect b = bounds();
    switch (borderStyle_) {
    case TextBorderStyle::None: break;
    case TextBorderStyle::Line:
        ctx.setFillColor(gfx::Color::white());
        ctx.fillRect(b);
        ctx.setStrokeColor(gfx::Color::black());
        ctx.setLineWidth(1);
        ctx.strokeRect(b.inset(0.5f, 0.5f));
        break;
    case TextBorderStyle::Bezel:
        ctx.setFillColor(gfx::Color::white());
        ctx.fillRect(b);
        ctx.setFillColor(palette::bezelDarkEdge());
        ctx.fillRect(Rect(b.minX(), b.minY(), b.width(), 2));
        ctx.fillRect(Rect(b.minX(), b.minY(), 1, b.height()));
        ctx.setFillColor(palette::bezelLightEdge());
        ctx.fillRect(Rect(b.maxX() - 1, b.minY(), 1, b.height()));
        ctx.fillRect(Rect(b.minX(), b.maxY() - 1, b.width(), 1));
        break;
    case TextBorderStyle::RoundedRect:
        draw::fillRoundedRect(ctx, b.inset(0.5f, 0.5f), 7, gfx::Color::white());
        {
            gfx::SavedState saved(ctx);
            ctx.beginPath();
            draw::addRoundedRect(ctx, b.inset(0.5f, 0.5f), 7);
            ctx.clip();
            draw::fillVerticalGradient(ctx, Rect(b.minX(), b.minY(), b.width(), 4), palette::insetShadowTop(),
                                       palette::insetShadowBottom());
        }
        draw::strokeRoundedRect(ctx, b.inset(0.5f, 0.5f), 7, editing_ ? palette::editingEdge() : palette::controlEdge(),
                                1);
        break;
    }
    Rect tr = textRectForBounds(b);
    bool placeholder = text().empty();
    std::string shown = displayedText();
    gfx::Font font = shownFont();
    Float lh = font.lineHeight();
    Float y = lineTop(tr, lh);
    Rect line(tr.minX(), y, tr.width(), lh + 1);
    gfx::Color ink = placeholder ? palette::placeholderInk() : textColor_;
    if (!isEnabled()) ink = ink.withAlpha(ink.alpha() * 0.5f);
    if (!editing_ || placeholder) {
        gfx::SavedState saved(ctx);
        ctx.clipToRect(tr);
        draw::text(ctx, shown, line, font, ink, alignment_, LineBreakMode::TailTruncation);
    }
    if (editing_) {
        // The text as laid out for the caret: the selection behind it, the
        // caret where nothing is selected.
        keepCaretInView();
        const gfx::TextLayout layout = shownLayout();
        const Point origin = layoutOrigin();
        gfx::SavedState saved(ctx);
        ctx.clipToRect(tr.inset(0, -1));
        if (hasSelection()) {
            ctx.setFillColor(palette::textSelection());
            for (Rect r : layout.selectionRects(shownOffset(selectionStart()), shownOffset(selectionEnd())))
                ctx.fillRect(r.offset(origin.x, origin.y));
        }
        if (!placeholder)
            draw::text(ctx, shown, Rect(origin.x, origin.y, layout.size().width + 1, lh + 1), font, ink,
                       TextAlignment::Left, LineBreakMode::Clip);
        if (!hasSelection()) {
            const Rect caret = layout.caretRect(shownOffset(caretOffset()));
            ctx.setFillColor(palette::caret());
            ctx.fillRect(Rect(std::floor(origin.x + caret.x()), y + 1, 2, lh - 1));
        }
    }
    if (editing_ && showsFor(clearButtonMode_, true) && !text().empty()) {
        Rect c = clearButtonRectForBounds(b);
        ctx.setFillColor(palette::clearButton());
        ctx.fillEllipseInRect(c.inset(1, 1));
        ctx.setStrokeColor(gfx::Color::white());
        ctx.setLineWidth(2);
        ctx.strokeLineSegments({Point(c.minX() + 7, c.minY() + 7), Point(c.maxX() - 7, c.maxY() - 7),
                                Point(c.maxX() - 7, c.minY() + 7), Point(c.minX() + 7, c.maxY() - 7)});
    }
}

// ---- TextView

TextView::TextView() : TextView(Rect()) {}

TextView::TextView(Rect frame) : ScrollView(frame), font_(gfx::Font::systemFont(17)), textColor_(gfx::Color::black()) {
    setBackgroundColor(gfx::Color::white());
    setShowsHorizontalScrollIndicator(false);
}

void TextView::setText(std::string text) {
    resetText(std::move(text));
    updateContentSize();
    setNeedsDisplay();
}

void TextView::setFont(gfx::Font font) {
    font_ = std::move(font);
    updateContentSize();
    setNeedsDisplay();
}

void TextView::setTextColor(gfx::Color color) {
    textColor_ = std::move(color);
    setNeedsDisplay();
}

void TextView::setTextAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    setNeedsDisplay();
}

void TextView::setEditable(bool editable) {
    editable_ = editable;
    if (!editable && isFirstResponder()) resignFirstResponder();
}

void TextView::setDelegate(std::weak_ptr<TextViewDelegate> delegate) {
    textDelegate_ = std::move(delegate);
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(textDelegate_.lock()));
}

namespace {
// The margin around a text view's text.
constexpr Float kTextViewInset = 8;
}  // namespace

Float TextView::wrapWidth() const { return std::max<Float>(0, bounds().width() - 2 * kTextViewInset); }

void TextView::updateContentSize() {
    const std::string& t = text();
    Size s = t.empty() ? Size()
                       : gfx::measureText(t + (t.back() == '\n' ? " " : ""), font_,
                                          Size(wrapWidth(), gfx::kUnboundedTextExtent), LineBreakMode::WordWrap);
    setContentSize(Size(bounds().width(), s.height + 2 * kTextViewInset));
}

void TextView::layoutSubviews() { updateContentSize(); }

bool TextView::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!editable_) return false;
    auto keep = weak_from_this().lock();
    if (auto d = textViewDelegate(); d && !d->textViewShouldBeginEditing(*this)) return false;
    if (!ScrollView::becomeFirstResponder()) return false;
    editing_ = true;
    moveCaretToEnd();
    setNeedsDisplay();
    if (auto d = textViewDelegate()) d->textViewDidBeginEditing(*this);
    base::NotificationCenter::defaultCenter().post(TextViewTextDidBeginEditingNotification, this);
    return true;
}

bool TextView::resignFirstResponder() {
    if (!isFirstResponder()) {
        editing_ = false;
        return true;
    }
    auto keep = weak_from_this().lock();
    if (auto d = textViewDelegate(); d && !d->textViewShouldEndEditing(*this)) return false;
    if (!ScrollView::resignFirstResponder()) return false;
    editing_ = false;
    selecting_ = false;
    moveCaretToEnd();
    setNeedsDisplay();
    if (auto d = textViewDelegate()) d->textViewDidEndEditing(*this);
    base::NotificationCenter::defaultCenter().post(TextViewTextDidEndEditingNotification, this);
    return true;
}

bool TextView::shouldReplace(std::size_t location, std::size_t length, const std::string& replacement) {
    auto d = textViewDelegate();
    return !d || d->shouldChangeTextInRange(*this, location, length, replacement);
}

void TextView::textDidChange() {
    updateContentSize();
    setNeedsDisplay();
    if (auto d = textViewDelegate()) d->textViewDidChange(*this);
    base::NotificationCenter::defaultCenter().post(TextViewTextDidChangeNotification, this);
}

void TextView::selectionDidChange() {
    setNeedsDisplay();
    if (!editing_) return;
    // The caret's line scrolls into view.
    const Rect caret = shownLayout().caretRect(caretOffset()).offset(kTextViewInset, kTextViewInset);
    const Float height = bounds().height();
    Point offset = contentOffset();
    if (caret.maxY() + kTextViewInset > offset.y + height) offset.y = caret.maxY() + kTextViewInset - height;
    if (caret.minY() - kTextViewInset < offset.y) offset.y = caret.minY() - kTextViewInset;
    offset.y = std::clamp<Float>(offset.y, 0, std::max<Float>(0, maximumOffset().y));
    if (offset.y != contentOffset().y) setContentOffset(offset);
}

gfx::TextLayout TextView::shownLayout() const {
    return gfx::TextLayout(text(), font_, wrapWidth(), LineBreakMode::WordWrap, alignment_);
}

Point TextView::layoutOrigin() const { return Point(kTextViewInset, kTextViewInset); }

void TextView::insertText(const std::string& text) {
    auto keep = weak_from_this().lock();
    typeText(text);
}

void TextView::deleteBackward() {
    auto keep = weak_from_this().lock();
    deleteBack();
}

void TextView::returnKeyPressed() { insertText("\n"); }

void TextView::paste(const std::string& text) {
    auto keep = weak_from_this().lock();
    pasteText(text);
}

std::optional<std::string> TextView::copiedText() const { return copiableText(); }

void TextView::selectAll() { selectWholeText(); }

bool TextView::keyDown(const KeyEvent& event) {
    auto keep = weak_from_this().lock();
    return editingKeyDown(event);
}

void TextView::touchesBegan(const TouchSet& touches, const Event* event) {
    auto keep = weak_from_this().lock();
    selecting_ = false;
    auto& app = Application::sharedApplication();
    if (!touches.empty() && editable_ && !app.inputSource().touchScreen) {
        // A mouse press focuses the view and places the caret; its drag
        // selects (the wheel scrolls).
        const Touch& touch = *touches.front();
        if (!editing_) becomeFirstResponder();
        if (editing_) {
            pointerPressed(touch.locationInView(this), touch.tapCount(), app.inputSource().shift);
            selecting_ = true;
            return;
        }
    }
    ScrollView::touchesBegan(touches, event);
}

void TextView::touchesMoved(const TouchSet& touches, const Event* event) {
    auto keep = weak_from_this().lock();
    if (selecting_) {
        if (editing_ && !touches.empty()) pointerDragged(touches.front()->locationInView(this));
        return;
    }
    ScrollView::touchesMoved(touches, event);
}

void TextView::touchesEnded(const TouchSet& touches, const Event* event) {
    auto keep = weak_from_this().lock();
    if (selecting_) {
        selecting_ = false;
        return;
    }
    bool wasDragging = isDragging();
    ScrollView::touchesEnded(touches, event);
    if (wasDragging || !editable_) return;
    // A touch puts the caret at the end, as the phone's text view does
    // without its loupe, and brings the on-screen keyboard up.
    if (editing_) moveCaretToEnd();
    becomeFirstResponder();
    Application::sharedApplication().updateKeyboard();
}

void TextView::touchesCancelled(const TouchSet& touches, const Event* event) {
    if (selecting_) {
        selecting_ = false;
        return;
    }
    ScrollView::touchesCancelled(touches, event);
}

void TextView::drawRect(gfx::Context& ctx, Rect rect) {
    (void)rect;
    Rect b = bounds();
    Rect content(kTextViewInset, kTextViewInset, wrapWidth(), std::max<Float>(contentSize().height, b.height()));
    const bool marks = editing_;
    std::optional<gfx::TextLayout> layout;
    if (marks) layout.emplace(shownLayout());
    if (marks && hasSelection()) {
        ctx.setFillColor(palette::textSelection());
        for (Rect r : layout->selectionRects(selectionStart(), selectionEnd()))
            ctx.fillRect(r.offset(content.minX(), content.minY()));
    }
    draw::text(ctx, text(), content, font_, textColor_, alignment_, LineBreakMode::WordWrap);
    if (marks && !hasSelection()) {
        // The caret after the character before it, on that character's line.
        const Rect caret = layout->caretRect(caretOffset());
        ctx.setFillColor(palette::caret());
        ctx.fillRect(
            Rect(std::floor(content.minX() + caret.x()), content.minY() + caret.minY() + 1, 2, caret.height() - 1));
    }
}

void TextView::collectAccessibleElements(std::vector<AccessibleElement>& out) const {
    std::string name = !accessibilityLabel().empty() ? accessibilityLabel() : (text().empty() ? "Text view" : "");
    auto self = std::const_pointer_cast<View>(shared_from_this());
    if (!name.empty())
        out.push_back(AccessibleElement{name, className(), convertRectToView(bounds(), nullptr), true, self});
}

}  // namespace ui
