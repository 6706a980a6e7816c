#pragma once
// The caret and the selection of a text input, and the edits and moves a
// desktop text box makes with them: typing, Backspace, Delete and paste
// replace the selection; Left and Right (with Ctrl by words), Home and End,
// Up and Down (in more than one line) move the caret, and with Shift extend
// the selection; a click places the caret, a drag or a Shift+click selects,
// a double click selects a word. The one-line text field and the multi-line
// text view share it; each lays its text out and draws it.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/TextLayout.h"
#include "platform/ui/KeyEvent.h"
#include "platform/ui/Types.h"

namespace ui {

class TextEditing {
public:
    virtual ~TextEditing() = default;

    const std::string& text() const { return text_; }
    // The selection as UTF-16 offsets into the text (as the delegates count
    // them); a caret is a selection of length 0.
    std::size_t selectionLocation() const;
    std::size_t selectionLength() const;
    // Selects the range (UTF-16 offsets, kept within the text).
    void setSelectedRange(std::size_t location, std::size_t length);
    bool hasSelection() const { return anchor_ != caret_; }
    // The whole text, and some, is selected.
    bool isAllSelected() const { return !text_.empty() && selectionStart() == 0 && selectionEnd() == text_.size(); }
    std::string selectedText() const { return text_.substr(selectionStart(), selectionEnd() - selectionStart()); }

protected:
    // --- What the input provides.
    virtual bool isEditingText() const = 0;
    virtual bool isMultiline() const = 0;
    // The text is shown as bullets (a password): it is never copied and
    // its words are not told apart.
    virtual bool hidesText() const = 0;
    // Asks the delegate whether the range (UTF-16 offsets) may become the
    // replacement.
    virtual bool shouldReplace(std::size_t location, std::size_t length, const std::string& replacement) = 0;
    // After an edit changed the text (notifications, the content's size).
    virtual void textDidChange() = 0;
    // After the caret or the selection moved (drawing, caret in view).
    virtual void selectionDidChange() = 0;
    // The shown text laid out as it is drawn, and where the top-left corner
    // of that layout stands in the view.
    virtual gfx::TextLayout shownLayout() const = 0;
    virtual Point layoutOrigin() const = 0;

    // The text as drawn: a bullet for each UTF-16 unit of a hidden text.
    std::string shownText() const;
    // A byte offset into the text as the offset into the shown text.
    std::size_t shownOffset(std::size_t offset) const;
    std::size_t selectionStart() const { return std::min(anchor_, caret_); }
    std::size_t selectionEnd() const { return std::max(anchor_, caret_); }
    std::size_t caretOffset() const { return caret_; }

    // A new text from the program (no delegate asked); the caret at its end.
    void resetText(std::string text);
    void moveCaretToEnd();

    // The edits. Each does nothing unless the input is editing.
    void typeText(const std::string& text);
    void deleteBack();
    void deleteForward();
    void pasteText(const std::string& text);
    // The selection, or the whole text when nothing is selected; none from
    // a hidden text or an empty one.
    std::optional<std::string> copiableText() const;
    void selectWholeText();
    // A key that is not text; answers whether the input used it.
    bool editingKeyDown(const KeyEvent& event);

    // The pointer, in the view's coordinates: a press places the caret
    // (extending the selection when extend is set; selecting a word on the
    // second press of a double click, the line on the third), a drag from it
    // selects.
    void pointerPressed(Point point, int pressCount, bool extend);
    void pointerDragged(Point point);

private:
    // Replaces the bytes from..to when the delegate allows; the caret after
    // the replacement.
    bool replaceBytes(std::size_t from, std::size_t to, const std::string& replacement);
    void select(std::size_t anchor, std::size_t caret);
    // A byte offset into the shown text as one into the text.
    std::size_t textOffset(std::size_t shown) const;
    // The caret moved for the key (no selection taken into account).
    std::optional<std::size_t> movedCaret(const KeyEvent& event, const gfx::TextLayout& layout);
    Point inLayout(Point point) const;

    std::string text_;
    // Byte offsets into the text: where the selection started and the end
    // that moves (the caret); equal when nothing is selected.
    std::size_t anchor_ = 0;
    std::size_t caret_ = 0;
    // The x Up and Down keep to as they move through lines (none: the
    // caret's own).
    std::optional<Float> goalX_;
};

// The most text (UTF-16 code units) one paste puts into a text input.
inline constexpr std::size_t MaxPastedLength = 10000;

// The number of UTF-16 code units of UTF-8 text (how the toolkit counts
// characters of user text).
std::size_t utf16Length(const std::string& text);
// The byte offset of the UTF-16 offset in UTF-8 text (clamped to the end).
std::size_t utf8OffsetOfUTF16(const std::string& text, std::size_t offset);

// Text from the clipboard as a text input takes it: whole code points up to
// the paste's limit, carriage returns made line feeds, other control
// characters left out; a one-line input gets blanks for line breaks and tabs.
std::vector<std::string> pastedCodePoints(const std::string& text, bool oneLine);
// Pastes into an input through its own replace (which asks its delegate):
// the whole text at once when the input takes it, else code point by code
// point as if typed, so a field's limits (its length, the characters it
// allows) keep what fits and leave out the rest. Starts by replacing the
// range (UTF-16 units) given.
void pasteThrough(const std::vector<std::string>& pieces, std::size_t location, std::size_t length,
                  const std::function<bool(std::size_t, std::size_t, const std::string&)>& replace);
// The byte length of the last code point of text.
std::size_t lastCodePointLength(const std::string& text);

}  // namespace ui
