#include "platform/gfx/PictureCache.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/gfx/Context.h"
#include "platform/gfx/Shadow.h"

namespace gfx {

PictureCache::PictureCache(Float outset, Draw draw)
    : outset_(std::isfinite(outset) && outset > 0 ? outset : 0), draw_(std::move(draw)) {}

void PictureCache::drawInRect(Context& context, const Rect& rect) {
    cairo_t* cr = context.cairo();
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // Only a device transform that scales and moves, and nothing in force
    // that a picture painted as one layer would show otherwise.
    const bool keepable = context.status() == 0 && context.drawsPixelsAtDeviceScale() && m.xy == 0 && m.yx == 0 &&
                          m.xx > 0 && m.yy > 0 && context.alpha() == 1 && !context.hasShadow() &&
                          context.shouldAntialias() && !rect.isNull() && std::isfinite(rect.x()) &&
                          std::isfinite(rect.y()) && rect.width() > 0 && rect.height() > 0;
    const double pad = std::ceil(double(outset_) * std::max(m.xx, m.yy)) + 1;
    const double widthPixels = std::ceil(double(rect.width()) * m.xx) + 1 + 2 * pad;
    const double heightPixels = std::ceil(double(rect.height()) * m.yy) + 1 + 2 * pad;
    double x = rect.x(), y = rect.y();
    cairo_user_to_device(cr, &x, &y);
    if (!keepable || widthPixels > kMaxPixels || heightPixels > kMaxPixels || !std::isfinite(x) || !std::isfinite(y) ||
        std::fabs(x) > 1e7 || std::fabs(y) > 1e7) {
        draw_(context, rect);
        return;
    }
    const double pixelX = std::floor(x), pixelY = std::floor(y);
    const double phaseX = x - pixelX, phaseY = y - pixelY;
    Picture* picture = nullptr;
    for (Picture& p : pictures_)
        if (p.scaleX == m.xx && p.scaleY == m.yy && p.width == rect.width() && p.height == rect.height() &&
            p.phaseX == phaseX && p.phaseY == phaseY)
            picture = &p;
    if (!picture) {
        Picture made{m.xx, m.yy, rect.width(), rect.height(), phaseX, phaseY, -int(pad), -int(pad), {}};
        made.pixels =
            SurfaceHandle(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(widthPixels), int(heightPixels)));
        {
            Context offscreen(CairoContextHandle(cairo_create(made.pixels.get())), context.deviceScale(),
                              context.yAxis());
            // The context's own transform, moved by whole device pixels so
            // that the rect's origin falls at the same place inside its pixel.
            cairo_matrix_t shifted = m;
            shifted.x0 -= pixelX + made.left;
            shifted.y0 -= pixelY + made.top;
            cairo_set_matrix(offscreen.cairo(), &shifted);
            draw_(offscreen, rect);
            offscreen.flush();
        }
        ++made_;
        if (pictures_.size() >= kMaxPictures) pictures_.erase(pictures_.begin());
        pictures_.push_back(std::move(made));
        picture = &pictures_.back();
    }
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, picture->pixels.get(), pixelX + picture->left, pixelY + picture->top);
    cairo_paint(cr);
    cairo_restore(cr);
}

void fillShadowOfPath(Context& context, Size offset, Float blur, const Color& color) {
    cairo_t* cr = context.cairo();
    // As a fill with the shadow in force casts it (Context::doFill): the
    // offset through the root transform, the blur at the device scale, the
    // shape's coverage at full alpha.
    if (context.status() == 0 && color.alpha() > 0 && context.alpha() > 0 && std::isfinite(offset.width) &&
        std::isfinite(offset.height) && std::isfinite(blur)) {
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_set_antialias(cr, context.shouldAntialias() ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
        double x0, y0, x1, y1;
        cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
        const ShadowParams params{context.rootTransform().apply(offset),
                                  std::max<Float>(0, blur) * context.deviceScale(),
                                  color.withAlpha(color.alpha() * context.alpha())};
        drawShadow(cr, userRectToDevice(cr, x0, y0, x1, y1), params, [](cairo_t* scratch) {
            cairo_set_source_rgba(scratch, 1, 1, 1, 1);
            cairo_fill_preserve(scratch);
        });
    }
    context.beginPath();
}

}  // namespace gfx
