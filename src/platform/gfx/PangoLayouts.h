#pragma once
// The pango layout of a text (internal to the graphics layer): the one
// layout text is measured and drawn with, and a caret placed in.
#include <memory>
#include <string>

#include "platform/gfx/Font.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/TextModes.h"

typedef struct _PangoLayout PangoLayout;

namespace gfx {

// A pango layout, released with the last reference.
using LayoutPtr = std::unique_ptr<PangoLayout, void (*)(void*)>;

// A layout of the text in the font, `width` wide (<= 0 or unbounded: no
// limit), broken by the mode, at most `height` high for truncating modes.
LayoutPtr makeLayout(const std::string& text, const Font& font, Float width, Float height, LineBreakMode mode,
                     TextAlignment alignment);

}  // namespace gfx
