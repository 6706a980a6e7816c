#include "platform/ui/TextEditing.h"

#include <algorithm>

#include "platform/base/UTF8.h"
#include "platform/ui/Pasteboard.h"

namespace ui {

std::size_t utf16Length(const std::string& text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        n += len == 4 ? 2 : 1;
        i += len;
    }
    return n;
}

std::size_t utf8OffsetOfUTF16(const std::string& text, std::size_t offset) {
    std::size_t units = 0, i = 0;
    while (i < text.size() && units < offset) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        units += len == 4 ? 2 : 1;
        i += len;
    }
    return std::min(i, text.size());
}

std::vector<std::string> pastedCodePoints(const std::string& text, bool oneLine) {
    std::vector<std::string> out;
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::size_t n = base::utf8SequenceLength(text, i);
        if (n == 0) {
            ++i;  // not UTF-8: left out
            continue;
        }
        std::string cp = text.substr(i, n);
        i += n;
        if (cp == "\r") {
            if (i < text.size() && text[i] == '\n') continue;  // the line feed follows
            cp = "\n";
        }
        if (cp == "\n" || cp == "\t") {
            if (oneLine) cp = " ";
        } else if (c < 0x20 || c == 0x7F) {
            continue;
        }
        units += n == 4 ? 2 : 1;
        if (units > MaxPastedLength) break;
        out.push_back(std::move(cp));
    }
    return out;
}

void pasteThrough(const std::vector<std::string>& pieces, std::size_t location, std::size_t length,
                  const std::function<bool(std::size_t, std::size_t, const std::string&)>& replace) {
    if (pieces.empty()) return;
    std::string whole;
    for (const auto& p : pieces) whole += p;
    if (replace(location, length, whole)) return;
    for (const auto& p : pieces) {
        if (!replace(location, length, p)) continue;
        location += utf16Length(p);
        length = 0;
    }
}

std::size_t lastCodePointLength(const std::string& text) {
    if (text.empty()) return 0;
    std::size_t i = text.size() - 1;
    while (i > 0 && base::isUTF8ContinuationByte(text[i])) --i;
    return text.size() - i;
}
// ---- The caret and the selection

namespace {

// The bullet a hidden text shows for each of its UTF-16 units.
constexpr const char* kBullet = "\u2022";
constexpr std::size_t kBulletBytes = 3;

}  // namespace

std::size_t TextEditing::selectionLocation() const { return utf16Length(text_.substr(0, selectionStart())); }

std::size_t TextEditing::selectionLength() const {
    return utf16Length(text_.substr(selectionStart(), selectionEnd() - selectionStart()));
}

void TextEditing::setSelectedRange(std::size_t location, std::size_t length) {
    const std::size_t from = utf8OffsetOfUTF16(text_, location);
    select(from, utf8OffsetOfUTF16(text_, location + std::min(length, utf16Length(text_))));
}

std::string TextEditing::shownText() const {
    if (!hidesText()) return text_;
    std::string bullets;
    for (std::size_t i = utf16Length(text_); i > 0; --i) bullets += kBullet;
    return bullets;
}

std::size_t TextEditing::shownOffset(std::size_t offset) const {
    offset = std::min(offset, text_.size());
    return hidesText() ? utf16Length(text_.substr(0, offset)) * kBulletBytes : offset;
}

std::size_t TextEditing::textOffset(std::size_t shown) const {
    return hidesText() ? utf8OffsetOfUTF16(text_, shown / kBulletBytes) : std::min(shown, text_.size());
}

void TextEditing::resetText(std::string text) {
    text_ = std::move(text);
    anchor_ = caret_ = text_.size();
    goalX_.reset();
}

void TextEditing::moveCaretToEnd() {
    goalX_.reset();
    select(text_.size(), text_.size());
}

void TextEditing::select(std::size_t anchor, std::size_t caret) {
    anchor = std::min(anchor, text_.size());
    caret = std::min(caret, text_.size());
    if (anchor == anchor_ && caret == caret_) return;
    anchor_ = anchor;
    caret_ = caret;
    selectionDidChange();
}

bool TextEditing::replaceBytes(std::size_t from, std::size_t to, const std::string& replacement) {
    if (!shouldReplace(utf16Length(text_.substr(0, from)), utf16Length(text_.substr(from, to - from)), replacement))
        return false;
    // The delegate may have set another text meanwhile: stay within it.
    from = std::min(from, text_.size());
    to = std::clamp(to, from, text_.size());
    text_.replace(from, to - from, replacement);
    anchor_ = caret_ = from + replacement.size();
    goalX_.reset();
    textDidChange();
    selectionDidChange();
    return true;
}

void TextEditing::typeText(const std::string& text) {
    if (isEditingText()) replaceBytes(selectionStart(), selectionEnd(), text);
}

void TextEditing::deleteBack() {
    if (!isEditingText()) return;
    if (hasSelection()) {
        replaceBytes(selectionStart(), selectionEnd(), "");
    } else if (caret_ > 0) {
        const std::size_t before = caret_ - lastCodePointLength(text_.substr(0, caret_));
        replaceBytes(before, caret_, "");
    }
}

void TextEditing::deleteForward() {
    if (!isEditingText()) return;
    if (hasSelection()) {
        replaceBytes(selectionStart(), selectionEnd(), "");
    } else if (caret_ < text_.size()) {
        replaceBytes(caret_, caret_ + std::max<std::size_t>(1, base::utf8SequenceLength(text_, caret_)), "");
    }
}

void TextEditing::pasteText(const std::string& text) {
    if (!isEditingText()) return;
    pasteThrough(pastedCodePoints(text, !isMultiline()), selectionLocation(), selectionLength(),
                 [this](std::size_t location, std::size_t length, const std::string& replacement) {
                     const std::size_t from = utf8OffsetOfUTF16(text_, location);
                     return replaceBytes(from, utf8OffsetOfUTF16(text_, location + length), replacement);
                 });
}

std::optional<std::string> TextEditing::copiableText() const {
    if (hidesText() || text_.empty()) return std::nullopt;
    return hasSelection() ? selectedText() : text_;
}

void TextEditing::selectWholeText() {
    if (!isEditingText() || text_.empty()) return;
    goalX_.reset();
    select(0, text_.size());
}

Point TextEditing::inLayout(Point point) const {
    const Point origin = layoutOrigin();
    return Point(point.x - origin.x, point.y - origin.y);
}

std::optional<std::size_t> TextEditing::movedCaret(const KeyEvent& event, const gfx::TextLayout& layout) {
    const std::size_t at = shownOffset(caret_);
    std::size_t moved = 0;
    switch (event.key) {
    case Key::Left: moved = event.ctrl ? layout.previousWordStart(at) : layout.moveVisually(at, -1); break;
    case Key::Right: moved = event.ctrl ? layout.nextWordEnd(at) : layout.moveVisually(at, 1); break;
    case Key::Home: moved = event.ctrl || !isMultiline() ? 0 : layout.lineStart(at); break;
    case Key::End: moved = event.ctrl || !isMultiline() ? layout.text().size() : layout.lineEnd(at); break;
    case Key::Up:
    case Key::Down: {
        if (!isMultiline()) return std::nullopt;
        if (!goalX_) goalX_ = layout.caretRect(at).x();
        moved = layout.offsetOnLine(at, event.key == Key::Up ? -1 : 1, *goalX_);
        return textOffset(moved);
    }
    default: return std::nullopt;
    }
    goalX_.reset();
    return textOffset(moved);
}

bool TextEditing::editingKeyDown(const KeyEvent& event) {
    if (!isEditingText() || event.alt) return false;
    switch (event.key) {
    case Key::Space:
        // The space itself comes as typed text.
        return !event.ctrl;
    case Key::BackSpace:
    case Key::Delete: {
        const bool back = event.key == Key::BackSpace;
        if (event.ctrl && !hasSelection() && !hidesText()) {
            // Ctrl deletes to the word's edge.
            const gfx::TextLayout layout = shownLayout();
            const std::size_t edge = textOffset(back ? layout.previousWordStart(shownOffset(caret_))
                                                     : layout.nextWordEnd(shownOffset(caret_)));
            replaceBytes(std::min(edge, caret_), std::max(edge, caret_), "");
        } else if (back) {
            deleteBack();
        } else {
            deleteForward();
        }
        return true;
    }
    case Key::Letter:
        if (!event.ctrl || event.shift) return false;
        if (event.letter == 'a') {
            selectWholeText();
            return true;
        }
        if (event.letter == 'x') {
            // Cut: the selection to the clipboard, then out of the text.
            if (hidesText() || !hasSelection()) return false;
            Pasteboard::generalPasteboard().setString(selectedText());
            replaceBytes(selectionStart(), selectionEnd(), "");
            return true;
        }
        return false;
    case Key::Left:
    case Key::Right:
        if (hasSelection() && !event.shift && !event.ctrl) {
            // A selection collapses to the side the arrow points to.
            const std::size_t edge = event.key == Key::Left ? selectionStart() : selectionEnd();
            goalX_.reset();
            select(edge, edge);
            return true;
        }
        break;
    case Key::Home:
    case Key::End:
    case Key::Up:
    case Key::Down: break;
    default: return false;
    }
    const std::optional<std::size_t> moved = movedCaret(event, shownLayout());
    if (!moved) return false;
    select(event.shift ? anchor_ : *moved, *moved);
    return true;
}

void TextEditing::pointerPressed(Point point, int pressCount, bool extend) {
    if (!isEditingText()) return;
    goalX_.reset();
    const gfx::TextLayout layout = shownLayout();
    const Point at = inLayout(point);
    if (pressCount == 2) {
        const auto [from, to] = layout.wordAround(layout.characterAtPoint(at));
        select(textOffset(from), textOffset(to));
        return;
    }
    const std::size_t offset = textOffset(layout.offsetAtPoint(at));
    if (pressCount >= 3) {
        // The paragraph (a one-line field's whole text).
        const std::size_t before = offset == 0 ? std::string::npos : text_.rfind('\n', offset - 1);
        const std::size_t after = text_.find('\n', offset);
        select(before == std::string::npos ? 0 : before + 1, after == std::string::npos ? text_.size() : after);
        return;
    }
    select(extend ? anchor_ : offset, offset);
}

void TextEditing::pointerDragged(Point point) {
    if (!isEditingText()) return;
    select(anchor_, textOffset(shownLayout().offsetAtPoint(inLayout(point))));
}

}  // namespace ui
