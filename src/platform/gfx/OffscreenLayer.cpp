// Off-screen layers: a surface like the context's, with a context of its own.
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/gfx/Context.h"

namespace gfx {

OffscreenLayer::OffscreenLayer(cairo_surface_t* similarTo, Size size, Float scale, YAxis axis)
    : size_(size), scale_(scale > 0 ? scale : 1) {
    int pw = std::max(1, int(std::ceil(size.width * scale_)));
    int ph = std::max(1, int(std::ceil(size.height * scale_)));
    surface_ = SurfaceHandle(cairo_surface_create_similar(similarTo, CAIRO_CONTENT_COLOR_ALPHA, pw, ph));
    // A y-up layer flips about its whole pixel height, which is what
    // drawLayer() maps onto the rectangle's height.
    context_ =
        std::make_unique<Context>(CairoContextHandle(cairo_create(surface_.get())), scale_, axis, Float(ph) / scale_);
}

}  // namespace gfx
