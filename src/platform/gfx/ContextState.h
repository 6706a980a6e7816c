#pragma once
// What the drawing context's source files share: the state it keeps beside
// cairo's, its path's pen, and the checks of the numbers it is given.
#include <cmath>
#include <initializer_list>
#include <optional>
#include <vector>

#include "platform/gfx/Context.h"
#include "platform/gfx/SafePath.h"

namespace gfx {

// State kept beside cairo's: what cairo has no notion of.
struct Context::State {
    Color fill = Color::black();
    Color stroke = Color::black();
    Size shadowOffset;
    Float shadowBlur = 0;
    std::optional<Color> shadowColor;
    Float alpha = 1;
    bool antialias = true;
    bool singular = false;  // a transform went singular: draw nothing
    std::vector<Float> dash;
    Float dashPhase = 0;
};

// The current path's pen.
struct Context::PathPen : SafePath {
    using SafePath::SafePath;
};

inline bool finite(std::initializer_list<Float> values) {
    for (Float v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

inline bool finiteRect(const Rect& r) { return !r.isNull() && finite({r.x(), r.y(), r.width(), r.height()}); }

}  // namespace gfx
