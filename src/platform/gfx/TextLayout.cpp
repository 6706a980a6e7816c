#include "platform/gfx/TextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>

namespace gfx {

namespace {

Float fromPango(int v) { return Float(v) / PANGO_SCALE; }
int toPango(Float v) { return int(std::lround(double(v) * PANGO_SCALE)); }

}  // namespace

TextLayout::TextLayout(std::string text, const Font& font, Float width, LineBreakMode mode, TextAlignment alignment)
    : text_(std::move(text)),
      layout_(makeLayout(text_, font, width, kUnboundedTextExtent,
                         // Truncation would hide characters a caret moves over.
                         mode == LineBreakMode::CharacterWrap ? mode : LineBreakMode::WordWrap, alignment)) {}

Size TextLayout::size() const {
    PangoRectangle logical;
    pango_layout_get_extents(layout_.get(), nullptr, &logical);
    return {fromPango(logical.width), fromPango(logical.height)};
}

std::size_t TextLayout::clampOffset(std::size_t offset) const {
    offset = std::min(offset, text_.size());
    // Back to the start of the character the offset is in.
    while (offset > 0 && offset < text_.size() && (static_cast<unsigned char>(text_[offset]) & 0xC0) == 0x80) --offset;
    return offset;
}

long TextLayout::charIndex(std::size_t offset) const {
    return g_utf8_pointer_to_offset(text_.c_str(), text_.c_str() + clampOffset(offset));
}

std::size_t TextLayout::offsetOfChar(long index) const {
    if (index <= 0) return 0;
    const long count = g_utf8_strlen(text_.c_str(), long(text_.size()));
    if (index >= count) return text_.size();
    return std::size_t(g_utf8_offset_to_pointer(text_.c_str(), index) - text_.c_str());
}

Rect TextLayout::caretRect(std::size_t offset) const {
    PangoRectangle pos;
    pango_layout_index_to_pos(layout_.get(), int(clampOffset(offset)), &pos);
    return Rect(fromPango(pos.x), fromPango(pos.y), 0, fromPango(pos.height));
}

std::size_t TextLayout::offsetAtPoint(Point point) const {
    int index = 0, trailing = 0;
    pango_layout_xy_to_index(layout_.get(), toPango(point.x), toPango(point.y), &index, &trailing);
    std::size_t offset = clampOffset(std::size_t(std::max(0, index)));
    // Past the middle of the character: after it (a grapheme's characters).
    for (; trailing > 0 && offset < text_.size(); --trailing)
        offset = std::size_t(g_utf8_next_char(text_.c_str() + offset) - text_.c_str());
    return offset;
}

std::size_t TextLayout::characterAtPoint(Point point) const {
    int index = 0, trailing = 0;
    pango_layout_xy_to_index(layout_.get(), toPango(point.x), toPango(point.y), &index, &trailing);
    return clampOffset(std::size_t(std::max(0, index)));
}

std::size_t TextLayout::moveVisually(std::size_t offset, int direction) const {
    int index = 0, trailing = 0;
    pango_layout_move_cursor_visually(layout_.get(), TRUE, int(clampOffset(offset)), 0, direction < 0 ? -1 : 1, &index,
                                      &trailing);
    if (index < 0) return 0;
    if (index >= int(text_.size())) return text_.size();
    std::size_t moved = clampOffset(std::size_t(index));
    for (; trailing > 0 && moved < text_.size(); --trailing)
        moved = std::size_t(g_utf8_next_char(text_.c_str() + moved) - text_.c_str());
    return moved;
}

std::size_t TextLayout::lineStart(std::size_t offset) const {
    int line = 0, x = 0;
    pango_layout_index_to_line_x(layout_.get(), int(clampOffset(offset)), FALSE, &line, &x);
    PangoLayoutLine* l = pango_layout_get_line_readonly(layout_.get(), line);
    return l ? clampOffset(std::size_t(l->start_index)) : 0;
}

std::size_t TextLayout::lineEnd(std::size_t offset) const {
    int line = 0, x = 0;
    pango_layout_index_to_line_x(layout_.get(), int(clampOffset(offset)), FALSE, &line, &x);
    PangoLayoutLine* l = pango_layout_get_line_readonly(layout_.get(), line);
    if (!l) return text_.size();
    std::size_t end = clampOffset(std::size_t(l->start_index) + std::size_t(l->length));
    // A line that wraps ends where the next begins, which shows the caret on
    // that next line: the end is before the character it wraps after.
    const bool wraps = line + 1 < pango_layout_get_line_count(layout_.get()) && end < text_.size() &&
                       text_[end] != '\n' && text_[end] != '\r';
    if (wraps && end > std::size_t(l->start_index))
        end = std::size_t(g_utf8_prev_char(text_.c_str() + end) - text_.c_str());
    return end;
}

std::size_t TextLayout::offsetOnLine(std::size_t offset, int lines, Float x) const {
    int line = 0, xpos = 0;
    pango_layout_index_to_line_x(layout_.get(), int(clampOffset(offset)), FALSE, &line, &xpos);
    const int target = line + lines;
    if (target < 0) return 0;
    if (target >= pango_layout_get_line_count(layout_.get())) return text_.size();
    PangoLayoutLine* l = pango_layout_get_line_readonly(layout_.get(), target);
    Rect start = caretRect(std::size_t(l->start_index));
    std::size_t found = offsetAtPoint(Point(x, start.midY()));
    // A point past a wrapped line's end lands at the next line's start.
    return std::min(found, lineEnd(std::size_t(l->start_index)));
}

std::size_t TextLayout::previousWordStart(std::size_t offset) const {
    int count = 0;
    const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(layout_.get(), &count);
    for (long i = std::min<long>(charIndex(offset), count) - 1; i > 0; --i)
        if (attrs[i].is_word_start) return offsetOfChar(i);
    return 0;
}

std::size_t TextLayout::nextWordEnd(std::size_t offset) const {
    int count = 0;
    const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(layout_.get(), &count);
    for (long i = charIndex(offset) + 1; i < count; ++i)
        if (attrs[i].is_word_end) return offsetOfChar(i);
    return text_.size();
}

std::pair<std::size_t, std::size_t> TextLayout::wordAround(std::size_t offset) const {
    int count = 0;
    const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(layout_.get(), &count);
    const long chars = count - 1;  // one attribute more than characters
    if (chars <= 0) return {0, 0};
    const long c = std::min(charIndex(offset), chars - 1);
    long start = -1;
    for (long i = c; i >= 0; --i)
        if (attrs[i].is_word_start) {
            start = i;
            break;
        }
    if (start >= 0) {
        long end = start + 1;
        while (end < chars && !attrs[end].is_word_end) ++end;
        if (end > c) return {offsetOfChar(start), offsetOfChar(end)};
    }
    // Between words: the run of other characters there, within its line.
    auto isBreak = [this](long index) {
        const std::size_t at = offsetOfChar(index);
        return at < text_.size() && (text_[at] == '\n' || text_[at] == '\r');
    };
    if (isBreak(c)) return {offsetOfChar(c), offsetOfChar(c)};
    long from = c, to = c + 1;
    while (from > 0 && !attrs[from].is_word_end && !isBreak(from - 1)) --from;
    while (to < chars && !attrs[to].is_word_start && !isBreak(to)) ++to;
    return {offsetOfChar(from), offsetOfChar(to)};
}

std::vector<Rect> TextLayout::selectionRects(std::size_t from, std::size_t to) const {
    std::vector<Rect> out;
    from = clampOffset(from);
    to = clampOffset(to);
    if (from > to) std::swap(from, to);
    if (from == to) return out;
    PangoLayoutIter* it = pango_layout_get_iter(layout_.get());
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
        const std::size_t start = std::size_t(line->start_index);
        const std::size_t end = start + std::size_t(line->length);
        if (end < from || start > to) continue;
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(it, nullptr, &logical);
        int* ranges = nullptr;
        int n = 0;
        pango_layout_line_get_x_ranges(line, int(std::max(from, start)), int(std::min(to, end)), &ranges, &n);
        for (int i = 0; i < n; ++i) {
            const Float x0 = fromPango(ranges[2 * i]), x1 = fromPango(ranges[2 * i + 1]);
            if (x1 > x0) out.emplace_back(x0, fromPango(logical.y), x1 - x0, fromPango(logical.height));
        }
        g_free(ranges);
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
    return out;
}

}  // namespace gfx
