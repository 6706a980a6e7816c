#include "platform/gfx/Context.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/gfx/Image.h"
#include "platform/gfx/SafePath.h"
#include "platform/gfx/Shadow.h"

namespace gfx {

namespace {

AffineTransform fromCairo(const cairo_matrix_t& m) {
    return {Float(m.xx), Float(m.yx), Float(m.xy), Float(m.yy), Float(m.x0), Float(m.y0)};
}

cairo_matrix_t toCairo(const AffineTransform& t) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    return m;
}

// Clips to the rect and maps a surface onto it at the given points per
// pixel, its first row at the rect's bottom when flipped, at its top
// otherwise.
void placeSurfaceIn(cairo_t* cr, const Rect& r, double scaleX, double scaleY, bool flip) {
    cairo_new_path(cr);
    addSafeRect(cr, r);
    cairo_clip(cr);
    if (flip) {
        cairo_translate(cr, r.x(), r.maxY());
        cairo_scale(cr, scaleX, -scaleY);
    } else {
        cairo_translate(cr, r.x(), r.y());
        cairo_scale(cr, scaleX, scaleY);
    }
}

std::vector<Context*>& contextStack() {
    static std::vector<Context*> stack;
    return stack;
}

}  // namespace

// ---- Context

Context::Context(cairo_t* cr, Float scale, YAxis axis, Float heightInPoints)
    : Context(CairoContextHandle::reference(cr), scale, axis, heightInPoints) {}

Context::Context(CairoContextHandle cr, Float scale, YAxis axis, Float heightInPoints)
    : cr_(std::move(cr)), pen_(std::make_unique<SafePath>(cr_.get())) {
    states_.emplace_back();
    resetRoot(scale, axis, heightInPoints);
}

Context::~Context() = default;

void Context::resetRoot(Float scale, YAxis axis, Float heightInPoints) {
    scale_ = (std::isfinite(scale) && scale > 0) ? scale : 1;
    axis_ = axis;
    height_ = std::isfinite(heightInPoints) ? heightInPoints : 0;
    root_ = AffineTransform::makeScale(scale_, scale_);
    if (axis_ == YAxis::Up) root_ = AffineTransform(1, 0, 0, -1, 0, height_).concat(root_);
    cairo_matrix_t m = toCairo(root_);
    cairo_set_matrix(cr(), &m);
}

Context::State& Context::state() { return states_.back(); }
const Context::State& Context::state() const { return states_.back(); }

void Context::recordOperation(const char* name, std::initializer_list<Float> args) {
    log_->push_back({name, std::vector<Float>(args), userTransform()});
}

void Context::note(const char* name, std::initializer_list<Float> args) { record(name, args); }

bool Context::usable() const { return !state().singular && cairo_status(cr()) == CAIRO_STATUS_SUCCESS; }

int Context::status() const { return int(cairo_status(cr())); }

void Context::save() {
    record("save");
    cairo_save(cr());
    states_.push_back(state());
}

void Context::restore() {
    record("restore");
    if (states_.size() <= 1) return;
    states_.pop_back();
    cairo_restore(cr());
}

int Context::saveDepth() const { return int(states_.size()) - 1; }

// ---- Transform

bool Context::applyTransform(const AffineTransform& t) {
    if (state().singular) return false;
    AffineTransform next = t.concat(ctm());
    if (!t.isInvertible() || !next.isInvertible()) {
        state().singular = true;
        return false;
    }
    cairo_matrix_t m = toCairo(t);
    cairo_transform(cr(), &m);
    return true;
}

void Context::translate(Float tx, Float ty) {
    record("translate", {tx, ty});
    if (!finite({tx, ty})) return;
    applyTransform(AffineTransform::makeTranslation(tx, ty));
}

void Context::scale(Float sx, Float sy) {
    record("scale", {sx, sy});
    if (!finite({sx, sy})) return;
    applyTransform(AffineTransform::makeScale(sx, sy));
}

void Context::rotate(Float angle) {
    record("rotate", {angle});
    if (!finite({angle})) return;
    applyTransform(AffineTransform::makeRotation(angle));
}

void Context::concat(const AffineTransform& t) {
    record("concat", {t.a, t.b, t.c, t.d, t.tx, t.ty});
    if (!finite({t.a, t.b, t.c, t.d, t.tx, t.ty})) {
        state().singular = true;
        return;
    }
    applyTransform(t);
}

AffineTransform Context::ctm() const {
    cairo_matrix_t m;
    cairo_get_matrix(cr(), &m);
    return fromCairo(m);
}

AffineTransform Context::userTransform() const { return ctm().concat(root_.invert()); }

bool Context::drawsPixelsAtDeviceScale() const {
    if (log_ || cairo_surface_get_type(cairo_get_target(cr())) != CAIRO_SURFACE_TYPE_IMAGE) return false;
    const AffineTransform t = userTransform();
    constexpr double kSlack = 1e-6;  // what composing with the root's inverse leaves
    return std::fabs(t.b) < kSlack && std::fabs(t.c) < kSlack && std::fabs(std::fabs(t.a) - 1) < kSlack &&
           std::fabs(std::fabs(t.d) - 1) < kSlack;
}

Point Context::convertPointToDeviceSpace(const Point& p) const { return ctm().apply(p); }
Point Context::convertPointToUserSpace(const Point& p) const { return ctm().invert().apply(p); }
Size Context::convertSizeToDeviceSpace(const Size& s) const { return ctm().apply(s); }
Size Context::convertSizeToUserSpace(const Size& s) const { return ctm().invert().apply(s); }
Rect Context::convertRectToDeviceSpace(const Rect& r) const { return ctm().apply(r); }
Rect Context::convertRectToUserSpace(const Rect& r) const { return ctm().invert().apply(r); }

// ---- Painting

void Context::applySource(const Color& color) {
    auto c = color.rgba();
    cairo_set_source_rgba(cr(), c[0], c[1], c[2], c[3] * state().alpha);
}

template <class F>
void Context::withShadow(F paint, bool stroke) {
    // `paint(cr)` draws the shape with the current path of cr (kept).
    const State& s = state();
    if (s.shadowColor && s.shadowColor->alpha() > 0 && s.alpha > 0) {
        double x0, y0, x1, y1;
        if (stroke) cairo_stroke_extents(cr(), &x0, &y0, &x1, &y1);
        else cairo_fill_extents(cr(), &x0, &y0, &x1, &y1);
        Rect bounds = userRectToDevice(cr(), x0, y0, x1, y1);
        ShadowParams params{root_.apply(s.shadowOffset), s.shadowBlur * scale_,
                            s.shadowColor->withAlpha(s.shadowColor->alpha() * s.alpha)};
        drawShadow(cr(), bounds, params, [&](cairo_t* target) { paint(target); });
    }
    paint(cr());
}

void Context::doFill(bool evenOdd, bool preserve) {
    if (badPath_ || !usable()) {
        if (!preserve) {
            resetPath();
            badPath_ = false;
        }
        return;
    }
    FillClosings closings(cr(), *pen_, preserve);
    cairo_set_fill_rule(cr(), evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_set_antialias(cr(), state().antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    applySource(state().fill);
    withShadow(
        [&](cairo_t* cr) {
            if (cr != cairo()) {
                auto c = state().fill.rgba();
                cairo_set_source_rgba(cr, c[0], c[1], c[2], c[3] * state().alpha);
            }
            cairo_fill_preserve(cr);
        },
        false);
    if (!preserve) resetPath();
}

void Context::doStroke(bool preserve) {
    if (badPath_ || !usable()) {
        if (!preserve) {
            resetPath();
            badPath_ = false;
        }
        return;
    }
    cairo_set_antialias(cr(), state().antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    applySource(state().stroke);
    withShadow(
        [&](cairo_t* cr) {
            if (cr != cairo()) {
                auto c = state().stroke.rgba();
                cairo_set_source_rgba(cr, c[0], c[1], c[2], c[3] * state().alpha);
            }
            cairo_stroke_preserve(cr);
        },
        true);
    if (!preserve) resetPath();
}

void Context::fillPath() {
    record("fillPath");
    doFill(false, false);
    badPath_ = false;
}

void Context::fillPathKeepingPath() {
    record("fillPathKeepingPath");
    doFill(false, true);
}

void Context::eoFillPath() {
    record("eoFillPath");
    doFill(true, false);
    badPath_ = false;
}

void Context::strokePath() {
    record("strokePath");
    doStroke(false);
    badPath_ = false;
}

void Context::drawPath(PathDrawingMode mode) {
    record("drawPath", {Float(int(mode))});
    switch (mode) {
    case PathDrawingMode::Fill: doFill(false, false); break;
    case PathDrawingMode::EOFill: doFill(true, false); break;
    case PathDrawingMode::Stroke: doStroke(false); break;
    case PathDrawingMode::FillStroke:
        doFill(false, true);
        doStroke(false);
        break;
    case PathDrawingMode::EOFillStroke:
        doFill(true, true);
        doStroke(false);
        break;
    }
    resetPath();
    badPath_ = false;
}

void Context::fillRect(const Rect& rect) {
    record("fillRect", {rect.x(), rect.y(), rect.width(), rect.height()});
    if (!finiteRect(rect) || !usable()) return;
    bool bad = badPath_;
    badPath_ = false;
    {
        PathGuard guard(cr(), *pen_);
        addSafeRect(cr(), rect);
        doFill(false, false);
    }
    badPath_ = bad;
}

void Context::fillRects(const std::vector<Rect>& rects) {
    for (const Rect& r : rects) fillRect(r);
}

void Context::strokeRect(const Rect& rect) {
    record("strokeRect", {rect.x(), rect.y(), rect.width(), rect.height()});
    resetPath();
    badPath_ = false;
    if (!finiteRect(rect) || !usable()) return;
    addSafeRect(cr(), rect);
    doStroke(false);
}

void Context::strokeRectWithWidth(const Rect& rect, Float width) {
    SavedState saved(*this);
    setLineWidth(width);
    strokeRect(rect);
}

void Context::fillEllipseInRect(const Rect& rect) {
    record("fillEllipseInRect", {rect.x(), rect.y(), rect.width(), rect.height()});
    resetPath();
    badPath_ = false;
    if (!finiteRect(rect) || !usable()) return;
    Path p;
    p.addEllipseInRect(rect);
    appendPath(p);
    doFill(false, false);
}

void Context::strokeEllipseInRect(const Rect& rect) {
    record("strokeEllipseInRect", {rect.x(), rect.y(), rect.width(), rect.height()});
    resetPath();
    badPath_ = false;
    if (!finiteRect(rect) || !usable()) return;
    Path p;
    p.addEllipseInRect(rect);
    appendPath(p);
    doStroke(false);
}

void Context::strokeLineSegments(const std::vector<Point>& points) {
    if (log_) {
        RecordedOperation op{"strokeLineSegments", {}, userTransform()};
        for (const Point& p : points) {
            op.args.push_back(p.x);
            op.args.push_back(p.y);
        }
        log_->push_back(op);
    }
    resetPath();
    badPath_ = false;
    if (!usable()) return;
    for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
        if (!points[i].isFiniteValue() || !points[i + 1].isFiniteValue()) continue;
        const DevicePoint a = toDevice(cr(), points[i].x, points[i].y);
        const DevicePoint b = toDevice(cr(), points[i + 1].x, points[i + 1].y);
        if (!isFinite(a) || !isFinite(b)) continue;
        pen_->moveTo(a, points[i].x, points[i].y);
        pen_->lineTo(b, points[i + 1].x, points[i + 1].y);
    }
    doStroke(false);
}

void Context::clearRect(const Rect& rect) {
    record("clearRect", {rect.x(), rect.y(), rect.width(), rect.height()});
    if (!finiteRect(rect) || !usable()) return;
    PathGuard guard(cr(), *pen_);
    CairoSavedState saved(cr());
    addSafeRect(cr(), rect);
    cairo_set_operator(cr(), CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr());
}

// ---- Clipping

void Context::clip() {
    record("clip");
    if (!badPath_ && usable()) {
        FillClosings closings(cr(), *pen_, false);
        cairo_set_fill_rule(cr(), CAIRO_FILL_RULE_WINDING);
        cairo_clip(cr());
    }
    resetPath();
    badPath_ = false;
}

void Context::eoClip() {
    record("eoClip");
    if (!badPath_ && usable()) {
        FillClosings closings(cr(), *pen_, false);
        cairo_set_fill_rule(cr(), CAIRO_FILL_RULE_EVEN_ODD);
        cairo_clip(cr());
        cairo_set_fill_rule(cr(), CAIRO_FILL_RULE_WINDING);
    }
    resetPath();
    badPath_ = false;
}

void Context::clipToRect(const Rect& rect) {
    record("clipToRect", {rect.x(), rect.y(), rect.width(), rect.height()});
    if (!usable()) return;
    PathGuard guard(cr(), *pen_);
    if (!finiteRect(rect)) {
        if (rect.isNull()) {
            cairo_rectangle(cr(), 0, 0, 0, 0);
            cairo_clip(cr());
        }
        return;
    }
    addSafeRect(cr(), rect);
    cairo_set_fill_rule(cr(), CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr());
}

void Context::clipToRects(const std::vector<Rect>& rects) {
    record("clipToRects", {Float(rects.size())});
    if (!usable()) return;
    PathGuard guard(cr(), *pen_);
    for (const Rect& r : rects)
        if (finiteRect(r)) addSafeRect(cr(), r);
    cairo_set_fill_rule(cr(), CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr());
}

Rect Context::clipBoundingBox() const {
    double x0, y0, x1, y1;
    cairo_clip_extents(cr(), &x0, &y0, &x1, &y1);
    return {Float(x0), Float(y0), Float(x1 - x0), Float(y1 - y0)};
}

// ---- Images

void Context::drawImageImpl(const Rect& rect, const Image& image, bool flip) {
    if (!finiteRect(rect) || !usable() || rect.isEmpty()) return;
    PathGuard guard(cr(), *pen_);
    Rect r = rect.standardized();
    int w = image.width(), h = image.height();
    if (w <= 0 || h <= 0) return;
    addSafeRect(cr(), r);
    auto paint = [&](cairo_t* cr) {
        CairoSavedState saved(cr);
        placeSurfaceIn(cr, r, r.width() / w, r.height() / h, flip);
        cairo_set_source_surface(cr, image.surface(), 0, 0);
        cairo_pattern_t* pat = cairo_get_source(cr);
        cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(pat, image.shouldInterpolate() ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
        cairo_paint_with_alpha(cr, state().alpha);
    };
    withShadow(paint, false);
}

void Context::drawImage(const Rect& rect, const Image& image) {
    record("drawImage", {rect.x(), rect.y(), rect.width(), rect.height()});
    drawImageImpl(rect, image, true);
}

void Context::drawImageTopDown(const Rect& rect, const Image& image) {
    record("drawImageTopDown", {rect.x(), rect.y(), rect.width(), rect.height()});
    drawImageImpl(rect, image, false);
}

void Context::drawTiledImage(const Rect& tile, const Image& image) {
    record("drawTiledImage", {tile.x(), tile.y(), tile.width(), tile.height()});
    if (!finiteRect(tile) || tile.isEmpty() || !usable()) return;
    int w = image.width(), h = image.height();
    if (w <= 0 || h <= 0) return;
    Rect r = tile.standardized();
    AffineTransform place = AffineTransform(r.width() / w, 0, 0, -r.height() / h, r.x(), r.maxY());
    if (!place.isInvertible()) return;
    PathGuard guard(cr(), *pen_);
    double x0, y0, x1, y1;
    cairo_clip_extents(cr(), &x0, &y0, &x1, &y1);
    cairo_rectangle(cr(), x0, y0, x1 - x0, y1 - y0);
    withShadow(
        [&](cairo_t* cr) {
            PatternHandle pat(cairo_pattern_create_for_surface(image.surface()));
            cairo_pattern_set_extend(pat.get(), CAIRO_EXTEND_REPEAT);
            cairo_matrix_t m = toCairo(place.invert());
            cairo_pattern_set_matrix(pat.get(), &m);
            cairo_pattern_set_filter(pat.get(), image.shouldInterpolate() ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
            CairoSavedState saved(cr);
            cairo_set_source(cr, pat.get());
            cairo_paint_with_alpha(cr, state().alpha);
        },
        false);
}

// ---- Shadings

namespace {

bool drawableShading(const Shading& shading) {
    return (shading.function || shading.ramp) && shading.start.isFiniteValue() && shading.end.isFiniteValue() &&
           finite({shading.startRadius, shading.endRadius});
}

}  // namespace

void Context::drawShading(const Shading& shading) {
    record("drawShading",
           {shading.start.x, shading.start.y, shading.end.x, shading.end.y, shading.startRadius, shading.endRadius});
    if (!usable() || !drawableShading(shading)) return;
    PatternHandle pat = shadingPattern(shading);
    const bool extend = shading.extendStart || shading.extendEnd;

    PathGuard guard(cr(), *pen_);
    CairoSavedState saved(cr());
    // One end extended and the other not: cut the padded pattern at the end
    // that must not extend.
    if (extend && !(shading.extendStart && shading.extendEnd) && shading.type == Shading::Type::Axial) {
        double dx = shading.end.x - shading.start.x, dy = shading.end.y - shading.start.y;
        double len = std::hypot(dx, dy);
        if (len > 0) {
            dx /= len;
            dy /= len;
            const double big = 1e6;
            Point base = shading.extendStart ? shading.end : shading.start;
            double sign = shading.extendStart ? -1 : 1;  // towards the kept side
            double nx = -dy, ny = dx;
            const double xs[4] = {base.x + nx * big, base.x - nx * big, base.x - nx * big + sign * dx * big,
                                  base.x + nx * big + sign * dx * big};
            const double ys[4] = {base.y + ny * big, base.y - ny * big, base.y - ny * big + sign * dy * big,
                                  base.y + ny * big + sign * dy * big};
            DevicePoint corners[4];
            bool finiteCorners = true;
            for (int i = 0; i < 4; ++i) {
                corners[i] = toDevice(cr(), xs[i], ys[i]);
                finiteCorners = finiteCorners && isFinite(corners[i]);
            }
            if (finiteCorners) {
                SafePath cut(cr());
                cut.moveTo(corners[0], xs[0], ys[0]);
                for (int i = 1; i < 4; ++i) cut.lineTo(corners[i], xs[i], ys[i]);
                cut.close();
                cairo_clip(cr());
            }
        }
    }
    double x0, y0, x1, y1;
    cairo_clip_extents(cr(), &x0, &y0, &x1, &y1);
    cairo_rectangle(cr(), x0, y0, x1 - x0, y1 - y0);
    withShadow(
        [&](cairo_t* cr) {
            CairoSavedState savedForPaint(cr);
            cairo_set_source(cr, pat.get());
            cairo_paint_with_alpha(cr, state().alpha);
        },
        false);
    cairo_new_path(cr());
}

void Context::fillPathWithShading(const Shading& shading) {
    record("fillPathWithShading",
           {shading.start.x, shading.start.y, shading.end.x, shading.end.y, shading.startRadius, shading.endRadius});
    fillWithShading(shading, false);
}

void Context::fillPathWithShadingKeepingPath(const Shading& shading) {
    record("fillPathWithShadingKeepingPath",
           {shading.start.x, shading.start.y, shading.end.x, shading.end.y, shading.startRadius, shading.endRadius});
    fillWithShading(shading, true);
}

void Context::fillWithShading(const Shading& shading, bool keepPath) {
    if (badPath_ || !usable() || !drawableShading(shading)) {
        if (!keepPath) {
            resetPath();
            badPath_ = false;
        }
        return;
    }
    FillClosings closings(cr(), *pen_, keepPath);
    const bool oneEndExtended = shading.extendStart != shading.extendEnd && shading.type == Shading::Type::Axial;
    if (hasShadow() || state().alpha < 1 || oneEndExtended) {
        // A shadow, the global alpha and the cut of a one-sided extension
        // belong to painting through a clip: paint that way. Painting the
        // shading sets the path aside and puts it back.
        CairoSavedState saved(cr());
        cairo_set_fill_rule(cr(), CAIRO_FILL_RULE_WINDING);
        if (keepPath) {
            cairo_clip_preserve(cr());
        } else {
            cairo_clip(cr());
            pen_->reset();
        }
        drawShading(shading);
        return;
    }
    // The path's coverage times the pattern: what painting the pattern
    // through the path as a clip gives, without making the clip. The
    // antialiasing in force is the one a clip would take. The source and
    // the fill rule are put back by hand: a saved state copies the clip.
    PatternHandle pat = shadingPattern(shading);
    const PatternHandle source = PatternHandle::reference(cairo_get_source(cr()));
    const cairo_fill_rule_t rule = cairo_get_fill_rule(cr());
    cairo_set_fill_rule(cr(), CAIRO_FILL_RULE_WINDING);
    cairo_set_source(cr(), pat.get());
    if (keepPath) {
        cairo_fill_preserve(cr());
    } else {
        cairo_fill(cr());
        pen_->reset();
    }
    cairo_set_source(cr(), source.get());
    cairo_set_fill_rule(cr(), rule);
}

// ---- Off-screen layers

std::shared_ptr<OffscreenLayer> Context::createLayer(Size size) {
    record("createLayer", {size.width, size.height});
    if (!finite({size.width, size.height}) || size.width < 0 || size.height < 0) size = Size::zero();
    auto layer = std::make_shared<OffscreenLayer>(cairo_get_target(cr()), size, scale_, axis_);
    return layer;
}

void Context::drawLayer(const Rect& rect, const OffscreenLayer& layer) {
    record("drawLayer", {rect.x(), rect.y(), rect.width(), rect.height()});
    if (!finiteRect(rect) || rect.isEmpty() || !usable()) return;
    double pw = std::ceil(layer.size().width * layer.scale());
    double ph = std::ceil(layer.size().height * layer.scale());
    if (pw <= 0 || ph <= 0) return;
    Rect r = rect.standardized();
    PathGuard guard(cr(), *pen_);
    addSafeRect(cr(), r);
    bool up = axis_ == YAxis::Up;
    withShadow(
        [&](cairo_t* cr) {
            CairoSavedState saved(cr);
            placeSurfaceIn(cr, r, r.width() / pw, r.height() / ph, up);
            cairo_set_source_surface(cr, layer.surface(), 0, 0);
            cairo_paint_with_alpha(cr, state().alpha);
        },
        false);
}

void Context::drawLayer(const Point& point, const OffscreenLayer& layer) {
    drawLayer(Rect(point, layer.size()), layer);
}

// ---- Pages

void Context::beginPage() {
    record("beginPage");
    while (states_.size() > 1) restore();
    states_.front() = State();
    resetPath();
    badPath_ = false;
    cairo_matrix_t m = toCairo(root_);
    cairo_set_matrix(cr(), &m);
}

void Context::endPage() { record("endPage"); }

void Context::flush() { cairo_surface_flush(cairo_get_target(cr())); }

void Context::paintWithEffects(const std::function<void(cairo_t*)>& draw, const Rect& deviceBounds) {
    if (!usable()) return;
    PathGuard guard(cr(), *pen_);
    const State& s = state();
    if (s.shadowColor && s.shadowColor->alpha() > 0 && s.alpha > 0) {
        ShadowParams params{root_.apply(s.shadowOffset), s.shadowBlur * scale_,
                            s.shadowColor->withAlpha(s.shadowColor->alpha() * s.alpha)};
        drawShadow(cr(), deviceBounds, params, draw);
    }
    draw(cr());
}

// ---- The current context stack

void pushCurrentContext(Context* context) { contextStack().push_back(context); }

void popCurrentContext() {
    if (!contextStack().empty()) contextStack().pop_back();
}

Context* currentContext() { return contextStack().empty() ? nullptr : contextStack().back(); }

}  // namespace gfx
