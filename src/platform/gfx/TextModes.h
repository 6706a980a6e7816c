#pragma once
// How text is broken into lines and aligned in its box.
#include "platform/gfx/Geometry.h"

namespace gfx {

// A constraint that never binds.
inline constexpr Float kUnboundedTextExtent = 100000;

// How text that does not fit is broken or cut (the toolkit's values).
enum class LineBreakMode {
    WordWrap = 0,          // wrap at word boundaries
    CharacterWrap = 1,     // wrap at any character
    Clip = 2,              // one line per paragraph, cut at the edge
    HeadTruncation = 3,    // one line, "...end"
    TailTruncation = 4,    // one line, "start..."
    MiddleTruncation = 5,  // one line, "start...end"
};

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

}  // namespace gfx
