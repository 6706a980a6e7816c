#include "platform/ui/TableViewPrivateViews.h"

#include <cmath>

#include "platform/gfx/Context.h"
#include "platform/gfx/Text.h"
#include "platform/ui/Drawing.h"
#include "platform/ui/Palette.h"

namespace ui::table_detail {

void SelectionView::drawRect(gfx::Context& ctx, Rect rect) {
    (void)rect;
    Rect b = bounds();
    bool top = position_ == GroupPosition::Single || position_ == GroupPosition::First;
    bool bottom = position_ == GroupPosition::Single || position_ == GroupPosition::Last;
    Float r = position_ == GroupPosition::None ? 0 : kGroupRadius;
    gfx::SavedState saved(ctx);
    ctx.beginPath();
    draw::addRoundedRect(ctx, b, r, top, top, bottom, bottom);
    ctx.clip();
    if (gray_) draw::fillVerticalGradient(ctx, b, palette::graySelectionTop(), palette::graySelectionBottom());
    else draw::fillVerticalGradient(ctx, b, palette::selectionTop(), palette::selectionBottom());
}

void SectionTitleView::drawRect(gfx::Context& ctx, Rect rect) {
    (void)rect;
    Rect b = bounds();
    if (!grouped_) {
        // Opaque: a header pinned over scrolled rows must not show their
        // text through its own.
        draw::fillVerticalGradient(ctx, b, palette::plainHeaderTop(), palette::plainHeaderBottom());
        ctx.setFillColor(palette::plainHeaderRule());
        ctx.fillRect(Rect(0, b.maxY() - 1, b.width(), 1));
        draw::textWithShadow(ctx, text_, Rect(12, 0, b.width() - 24, b.height()), gfx::Font::boldSystemFont(18),
                             gfx::Color::white(), palette::plainHeaderEngrave(), Size(0, 1), TextAlignment::Left);
        return;
    }
    gfx::Font font = header_ ? gfx::Font::boldSystemFont(17) : gfx::Font::systemFont(15);
    gfx::Color ink = palette::groupedTitleInk();
    Rect r = header_ ? Rect(20, 8, b.width() - 40, b.height() - 10) : Rect(20, 4, b.width() - 40, b.height() - 6);
    gfx::SavedState saved(ctx);
    ctx.setShadow(Size(0, 1), 0, gfx::Color::white().withAlpha(0.9f));
    ctx.setFillColor(ink);
    gfx::drawText(ctx, text_, r, font, LineBreakMode::WordWrap, header_ ? TextAlignment::Left : TextAlignment::Center);
}

Float groupedTitleHeight(const std::string& text, bool header, Float width) {
    gfx::Font font = header ? gfx::Font::boldSystemFont(17) : gfx::Font::systemFont(15);
    Float h = gfx::measureText(text, font, Size(width - 40, 1000), LineBreakMode::WordWrap).height;
    return std::ceil(h + (header ? 18 : 12));
}

}  // namespace ui::table_detail
