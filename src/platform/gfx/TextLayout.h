#pragma once
// Where the characters of a text stand as drawText lays them out, for a
// caret and a selection: the caret's place at a byte offset, the offset
// nearest a point, the moves of a caret (visual left and right, line start
// and end, the line above and below, word starts and ends) and the areas a
// selection covers. Offsets are byte offsets into the UTF-8 text, always at
// a character boundary; points are relative to the top-left corner of the
// rect the text is drawn in.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/Font.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Text.h"
#include "platform/gfx/PangoLayouts.h"

namespace gfx {

class TextLayout {
public:
    // The text as drawText lays it out in a rect `width` wide (<= 0: one
    // unbounded line per paragraph), wrapped by the mode.
    TextLayout(std::string text, const Font& font, Float width, LineBreakMode mode = LineBreakMode::WordWrap,
               TextAlignment alignment = TextAlignment::Left);

    const std::string& text() const { return text_; }
    // The size the lines take (the widest line, all lines' height).
    Size size() const;

    // The caret before the character at the offset: its x, the top of its
    // line and the line's height, zero wide.
    Rect caretRect(std::size_t offset) const;
    // The caret position nearest the point (before or after the character
    // under it, whichever edge is nearer; the nearest line above or below).
    std::size_t offsetAtPoint(Point point) const;
    // The offset of the character under the point (the nearest one).
    std::size_t characterAtPoint(Point point) const;
    // One caret position to the left (direction < 0) or right, as the text
    // is shown (in right-to-left text, left is forward); stops at the ends.
    std::size_t moveVisually(std::size_t offset, int direction) const;
    // The start and end of the line the offset is on (the end before a
    // line's break, or before the blank a wrapped line ends with).
    std::size_t lineStart(std::size_t offset) const;
    std::size_t lineEnd(std::size_t offset) const;
    // The offset on the line above (lines < 0) or below at the x; the start
    // of the text above the first line, its end below the last.
    std::size_t offsetOnLine(std::size_t offset, int lines, Float x) const;
    // The start of the word before the offset, the end of the word after
    // it (the ends of the text when there is none).
    std::size_t previousWordStart(std::size_t offset) const;
    std::size_t nextWordEnd(std::size_t offset) const;
    // The word around the offset; between words, the blanks and marks there
    // (never a line break).
    std::pair<std::size_t, std::size_t> wordAround(std::size_t offset) const;
    // The areas the text between the offsets covers, one per line part.
    std::vector<Rect> selectionRects(std::size_t from, std::size_t to) const;

private:
    std::size_t clampOffset(std::size_t offset) const;
    // Character index (as pango's attributes count them) and byte offset.
    long charIndex(std::size_t offset) const;
    std::size_t offsetOfChar(long index) const;

    std::string text_;
    LayoutPtr layout_;
};

}  // namespace gfx
