#pragma once
// The surfaces and cairo contexts the concrete contexts (image, recording,
// PDF) are made over.
#include "platform/gfx/CairoHandle.h"
#include "platform/gfx/Context.h"

namespace gfx {

// A new cairo context over a new surface; the context holds the only
// reference to the surface.
CairoContextHandle createOver(SurfaceHandle surface);

// A reference of its own to the surface the context draws into.
SurfaceHandle targetOf(const Context& context);

// A new ARGB32 surface for an image context of `size` points at `scale`.
SurfaceHandle makeImageSurface(Size size, Float scale);

}  // namespace gfx
