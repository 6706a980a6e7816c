#include "platform/gfx/PangoLayouts.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "platform/gfx/TextEngine.h"

namespace gfx {

LayoutPtr makeLayout(const std::string& text, const Font& font, Float width, Float height, LineBreakMode mode,
                     TextAlignment alignment) {
    LayoutPtr layout(pango_layout_new(textContext()), g_object_unref);
    pango_layout_set_font_description(layout.get(), font.description());
    pango_layout_set_text(layout.get(), text.c_str(), int(text.size()));
    // A word broken across lines gains no hyphen: what is drawn (and read
    // off the screen, or copied) holds only the text's own characters.
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_insert_hyphens_new(FALSE));
    pango_layout_set_attributes(layout.get(), attributes);
    pango_attr_list_unref(attributes);
    bool bounded = std::isfinite(width) && width > 0 && width < kUnboundedTextExtent;
    if (bounded) pango_layout_set_width(layout.get(), int(std::lround(width * PANGO_SCALE)));
    pango_layout_set_wrap(layout.get(), mode == LineBreakMode::CharacterWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
    PangoEllipsizeMode ellipsize = PANGO_ELLIPSIZE_NONE;
    if (mode == LineBreakMode::HeadTruncation) ellipsize = PANGO_ELLIPSIZE_START;
    else if (mode == LineBreakMode::MiddleTruncation) ellipsize = PANGO_ELLIPSIZE_MIDDLE;
    else if (mode == LineBreakMode::TailTruncation) ellipsize = PANGO_ELLIPSIZE_END;
    if (ellipsize != PANGO_ELLIPSIZE_NONE && bounded) {
        pango_layout_set_ellipsize(layout.get(), ellipsize);
        bool limited = std::isfinite(height) && height > 0 && height < kUnboundedTextExtent;
        // At least one line, however low the box.
        // Without a height limit every paragraph wraps freely.
        pango_layout_set_height(layout.get(), limited ? std::max(1, int(std::lround(height * PANGO_SCALE))) : -1000000);
    }
    PangoAlignment a = PANGO_ALIGN_LEFT;
    if (alignment == TextAlignment::Center) a = PANGO_ALIGN_CENTER;
    else if (alignment == TextAlignment::Right) a = PANGO_ALIGN_RIGHT;
    pango_layout_set_alignment(layout.get(), a);
    return layout;
}

}  // namespace gfx
