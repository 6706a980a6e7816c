#pragma once
// The table view's own views, which no screen sees: the highlight behind a
// selected cell and the title of a section header or footer; and the
// measures the table and its cells share.
#include <string>

#include "platform/ui/TableView.h"

namespace ui::table_detail {

// A grouped table's rows stand this far in from its sides, with corners of
// this radius at the ends of each group.
constexpr Float kGroupInset = 10;
constexpr Float kGroupRadius = 9;

// The highlight behind a selected cell: blue (or grey) gradient in the shape
// of the cell.
class SelectionView : public View {
public:
    using GroupPosition = TableViewCell::GroupPosition;
    explicit SelectionView(bool gray) : gray_(gray) {
        setUserInteractionEnabled(false);
        setOpaque(false);
    }
    std::string className() const override { return "SelectionBackground"; }
    void setShape(GroupPosition groupPosition) {
        position_ = groupPosition;
        setNeedsDisplay();
    }
    void drawRect(gfx::Context& ctx, Rect rect) override;

private:
    bool gray_;
    GroupPosition position_ = GroupPosition::None;
};

// The title of a section header or footer.
class SectionTitleView : public View {
public:
    SectionTitleView(std::string text, bool grouped, bool header)
        : text_(std::move(text)), grouped_(grouped), header_(header) {
        setUserInteractionEnabled(false);
        setOpaque(false);
    }
    std::string className() const override { return header_ ? "SectionHeader" : "SectionFooter"; }
    std::string displayedText() const override { return text_; }
    void drawRect(gfx::Context& ctx, Rect rect) override;

private:
    std::string text_;
    bool grouped_;
    bool header_;
};

// The height of a grouped table's section title (header or footer) of this
// text in a table this wide.
Float groupedTitleHeight(const std::string& text, bool header, Float width);

}  // namespace ui::table_detail
