// Image contexts: drawing into a new pixel surface.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/gfx/Context.h"
#include "platform/gfx/ContextSurfaces.h"
#include "platform/gfx/Image.h"

namespace gfx {

namespace {

// The pixels of an image context of `size` points at `scale`.
std::pair<int, int> imagePixels(Size size, Float scale) {
    if (!(std::isfinite(scale) && scale > 0)) scale = 1;
    double w = std::isfinite(size.width) ? std::max<Float>(0, size.width) : 0;
    double h = std::isfinite(size.height) ? std::max<Float>(0, size.height) : 0;
    int pw = int(std::min(32767.0, std::ceil(w * scale - 1e-4)));
    int ph = int(std::min(32767.0, std::ceil(h * scale - 1e-4)));
    return {std::max(pw, 0), std::max(ph, 0)};
}

}  // namespace

CairoContextHandle createOver(SurfaceHandle surface) { return CairoContextHandle(cairo_create(surface.get())); }

SurfaceHandle targetOf(const Context& context) { return SurfaceHandle::reference(cairo_get_target(context.cairo())); }

SurfaceHandle makeImageSurface(Size size, Float scale) {
    auto [pw, ph] = imagePixels(size, scale);
    return SurfaceHandle(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph));
}

ImageContext::ImageContext(Size size, Float scale, YAxis axis)
    : Context(createOver(makeImageSurface(size, scale)), scale, axis, size.height),
      surface_(targetOf(*this)),
      size_(size) {}

std::shared_ptr<Image> ImageContext::image() {
    cairo_surface_flush(surface_.get());
    return Image::fromSurface(surface_.get(), deviceScale());
}

std::shared_ptr<Image> ImageContext::finalImage() {
    cairo_surface_flush(surface_.get());
    const int w = cairo_image_surface_get_width(surface_.get());
    const int h = cairo_image_surface_get_height(surface_.get());
    if (w <= 0 || h <= 0) return nullptr;
    return Image::deferred(
        w, h, deviceScale(),
        [surface = std::shared_ptr<cairo_surface_t>(cairo_surface_reference(surface_.get()), cairo_surface_destroy)] {
            return SurfaceHandle::reference(surface.get());
        });
}

std::shared_ptr<Image> ImageContext::drawnOnFirstUse(Size size, Float scale, std::function<void(Context&)> draw) {
    auto [pw, ph] = imagePixels(size, scale);
    if (!(std::isfinite(scale) && scale > 0)) scale = 1;
    return Image::deferred(pw, ph, scale, [size, scale, draw = std::move(draw)] {
        ImageContext context(size, scale);
        draw(context);
        cairo_surface_flush(context.surface());
        // The context's own surface becomes the image's: nothing draws into
        // it once the context is gone.
        return SurfaceHandle::reference(context.surface());
    });
}

}  // namespace gfx
