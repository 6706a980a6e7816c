#include <gtest/gtest.h>

#include "platform/gfx/Font.h"
#include "platform/gfx/Text.h"
#include "platform/gfx/TextLayout.h"

using namespace gfx;

namespace {

const Font kFont = Font::systemFont(17);

}  // namespace

TEST(TextLayoutTest, CaretsStandWhereTheTextIsDrawnAndPointsFindThem) {
    TextLayout layout("hello world", kFont, 0);
    EXPECT_EQ(layout.caretRect(0).x(), 0);
    // After "hello" the caret stands as far right as "hello" is wide.
    EXPECT_NEAR(layout.caretRect(5).x(), measureText("hello", kFont).width, 1);
    EXPECT_NEAR(layout.caretRect(11).x(), measureText("hello world", kFont).width, 1);
    EXPECT_NEAR(layout.caretRect(3).height(), kFont.lineHeight(), 1);
    // A point finds the nearer edge of the character under it.
    const Float h = layout.caretRect(0).midY();
    for (std::size_t i : {0u, 2u, 5u, 8u, 11u}) {
        EXPECT_EQ(layout.offsetAtPoint(Point(layout.caretRect(i).x() + 0.5f, h)), i) << i;
        EXPECT_EQ(layout.offsetAtPoint(Point(layout.caretRect(i).x() - 0.5f, h)), i) << i;
    }
    EXPECT_EQ(layout.offsetAtPoint(Point(-20, h)), 0u);
    EXPECT_EQ(layout.offsetAtPoint(Point(1000, h)), 11u);
    EXPECT_EQ(layout.offsetAtPoint(Point(1000, 500)), 11u);
}

TEST(TextLayoutTest, CaretMovesKeepToCharactersWordsAndLines) {
    // "é" is two bytes: the caret never stands inside it.
    TextLayout layout("caf\xC3\xA9 au lait", kFont, 0);
    EXPECT_EQ(layout.moveVisually(3, 1), 5u);
    EXPECT_EQ(layout.moveVisually(5, -1), 3u);
    EXPECT_EQ(layout.moveVisually(0, -1), 0u);
    EXPECT_EQ(layout.moveVisually(layout.text().size(), 1), layout.text().size());
    struct Word {
        std::size_t from, previousStart, nextEnd;
    } words[] = {{0, 0, 5}, {5, 0, 8}, {7, 6, 8}, {8, 6, 13}, {13, 9, 13}};
    for (const auto& w : words) {
        EXPECT_EQ(layout.previousWordStart(w.from), w.previousStart) << w.from;
        EXPECT_EQ(layout.nextWordEnd(w.from), w.nextEnd) << w.from;
    }
    EXPECT_EQ(layout.wordAround(7), std::make_pair(std::size_t(6), std::size_t(8)));
    EXPECT_EQ(layout.wordAround(0), std::make_pair(std::size_t(0), std::size_t(5)));
    EXPECT_EQ(layout.wordAround(5), std::make_pair(std::size_t(5), std::size_t(6)));  // the blank
    // The marks after a line's last word stop at its break.
    TextLayout lines("longer.\nThanks", kFont, 0);
    EXPECT_EQ(lines.wordAround(6), std::make_pair(std::size_t(6), std::size_t(7)));
    EXPECT_EQ(lines.wordAround(7), std::make_pair(std::size_t(7), std::size_t(7)));
}

TEST(TextLayoutTest, WrappedLinesHaveTheirOwnStartsEndsAndNeighbours) {
    // Wrapped in a narrow box: "one two" / "three" / "" after the break,
    // in a face whose characters are all as wide.
    const Font mono("Courier", 17);
    const std::string text = "one two three\n";
    const Float width = measureText("one two", mono).width + 4;
    TextLayout layout(text, mono, width);
    const Float lh = layout.caretRect(0).height();
    EXPECT_EQ(layout.caretRect(8).y(), layout.caretRect(0).y() + lh);  // "three" on the second line
    EXPECT_EQ(layout.lineStart(10), 8u);
    EXPECT_EQ(layout.lineEnd(10), 13u);
    EXPECT_EQ(layout.lineEnd(1), 7u);  // before the blank the line wraps after
    EXPECT_EQ(layout.lineStart(1), 0u);
    // The end of the text stands on the empty line after the break, at its left.
    EXPECT_EQ(layout.caretRect(text.size()).x(), 0);
    EXPECT_NEAR(layout.caretRect(text.size()).y(), 2 * lh, 0.5f);
    // Up and down keep the x; past the first or last line: the ends.
    const Float x = layout.caretRect(2).x();
    EXPECT_EQ(layout.offsetOnLine(2, 1, x), 10u);
    EXPECT_EQ(layout.offsetOnLine(10, -1, layout.caretRect(10).x()), 2u);
    EXPECT_EQ(layout.offsetOnLine(2, -1, x), 0u);
    EXPECT_EQ(layout.offsetOnLine(text.size(), 1, 0), text.size());
    // A selection over the wrap covers a part of each line.
    auto rects = layout.selectionRects(4, 11);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_NEAR(rects[0].x(), layout.caretRect(4).x(), 0.5f);
    EXPECT_NEAR(rects[1].maxX(), layout.caretRect(11).x(), 0.5f);
    EXPECT_TRUE(layout.selectionRects(5, 5).empty());
}
