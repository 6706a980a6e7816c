#pragma once
// The pango context that all text is measured and laid out with (internal to
// the graphics layer): 72 dots per inch, no hinting and unrounded glyph
// positions, so that a text measures the same whatever surface it lands on.
#include <memory>
#include <string>

#include "platform/gfx/Font.h"
#include "platform/gfx/Text.h"

typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;

namespace gfx {

PangoContext* textContext();

// A pango layout, released with the last reference.
using LayoutPtr = std::unique_ptr<PangoLayout, void (*)(void*)>;

// A layout of the text in the font, `width` wide (<= 0 or unbounded: no
// limit), broken by the mode, at most `height` high for truncating modes:
// the layout text is drawn with and measured by.
LayoutPtr makeLayout(const std::string& text, const Font& font, Float width, Float height, LineBreakMode mode,
                     TextAlignment alignment);

}  // namespace gfx
