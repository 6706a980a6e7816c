// The drawing context's current path: building it through the pen that
// keeps it where cairo can hold it, and reading it back.
#include <cairo.h>

#include <cmath>

#include "platform/gfx/Context.h"
#include "platform/gfx/SafePath.h"

namespace gfx {

namespace {

Path pathFromCairo(cairo_t* cr) {
    Path out;
    PathHandle cp(cairo_copy_path(cr));
    if (cp && cp->status == CAIRO_STATUS_SUCCESS) {
        for (int i = 0; i < cp->num_data; i += cp->data[i].header.length) {
            const cairo_path_data_t* d = &cp->data[i];
            switch (d->header.type) {
            case CAIRO_PATH_MOVE_TO: out.moveTo(Float(d[1].point.x), Float(d[1].point.y)); break;
            case CAIRO_PATH_LINE_TO: out.lineTo(Float(d[1].point.x), Float(d[1].point.y)); break;
            case CAIRO_PATH_CURVE_TO:
                out.curveTo(Float(d[1].point.x), Float(d[1].point.y), Float(d[2].point.x), Float(d[2].point.y),
                            Float(d[3].point.x), Float(d[3].point.y));
                break;
            case CAIRO_PATH_CLOSE_PATH: out.closeSubpath(); break;
            }
        }
    }
    return out;
}

}  // namespace

void Context::resetPath() {
    cairo_new_path(cr());
    pen_->reset();
}

void Context::penMoveTo(double x, double y) {
    const DevicePoint d = toDevice(cr(), x, y);
    if (!isFinite(d)) {
        badPath_ = true;
        return;
    }
    pen_->moveTo(d, x, y);
}

void Context::penLineTo(double x, double y) {
    const DevicePoint d = toDevice(cr(), x, y);
    if (!isFinite(d)) {
        badPath_ = true;
        return;
    }
    if (!pen_->hasPoint()) pen_->moveTo(d, x, y);
    pen_->lineTo(d, x, y);
}

void Context::penCurveTo(double x1, double y1, double x2, double y2, double x, double y) {
    const DevicePoint d1 = toDevice(cr(), x1, y1), d2 = toDevice(cr(), x2, y2), d3 = toDevice(cr(), x, y);
    if (!isFinite(d1) || !isFinite(d2) || !isFinite(d3)) {
        badPath_ = true;
        return;
    }
    if (!pen_->hasPoint()) pen_->moveTo(d1, x1, y1);
    const double user[6] = {x1, y1, x2, y2, x, y};
    pen_->curveTo(d1, d2, d3, user);
}

void Context::penClose() { pen_->close(); }

bool Context::penPoint(double* x, double* y) const {
    if (!pen_->hasPoint()) return false;
    if (pen_->direct()) {
        // Where cairo's path ends, as cairo answers it.
        cairo_get_current_point(cr(), x, y);
    } else {
        *x = pen_->current().x;
        *y = pen_->current().y;
        cairo_device_to_user(cr(), x, y);
    }
    return true;
}

Path Context::fragment(bool* hadPoint) const {
    Path p;
    double x, y;
    *hadPoint = penPoint(&x, &y);
    if (*hadPoint) p.moveTo(Float(x), Float(y));
    return p;
}

void Context::appendPath(const Path& path, std::size_t from) {
    const auto& elements = path.elements();
    for (std::size_t i = from; i < elements.size(); ++i) {
        const PathElement& e = elements[i];
        switch (e.type) {
        case PathElementType::MoveToPoint: penMoveTo(e.points[0].x, e.points[0].y); break;
        case PathElementType::AddLineToPoint: penLineTo(e.points[0].x, e.points[0].y); break;
        case PathElementType::AddQuadCurveToPoint: {
            // From the current point (the control point when there is
            // none), as the equal cubic.
            double x0 = e.points[0].x, y0 = e.points[0].y;
            if (!penPoint(&x0, &y0)) penMoveTo(x0, y0);
            const double cx = e.points[0].x, cy = e.points[0].y, x = e.points[1].x, y = e.points[1].y;
            penCurveTo(x0 + 2.0 / 3 * (cx - x0), y0 + 2.0 / 3 * (cy - y0), x + 2.0 / 3 * (cx - x),
                       y + 2.0 / 3 * (cy - y), x, y);
            break;
        }
        case PathElementType::AddCurveToPoint:
            penCurveTo(e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y, e.points[2].x, e.points[2].y);
            break;
        case PathElementType::CloseSubpath: penClose(); break;
        }
    }
}

void Context::beginPath() {
    record("beginPath");
    resetPath();
    badPath_ = false;
}

void Context::moveTo(Float x, Float y) {
    record("moveTo", {x, y});
    if (!finite({x, y}) || state().singular) {
        badPath_ = true;
        return;
    }
    penMoveTo(x, y);
}

void Context::lineTo(Float x, Float y) {
    record("lineTo", {x, y});
    if (!finite({x, y}) || state().singular) {
        badPath_ = true;
        return;
    }
    penLineTo(x, y);
}

void Context::curveTo(Float cp1x, Float cp1y, Float cp2x, Float cp2y, Float x, Float y) {
    record("curveTo", {cp1x, cp1y, cp2x, cp2y, x, y});
    if (!finite({cp1x, cp1y, cp2x, cp2y, x, y}) || state().singular) {
        badPath_ = true;
        return;
    }
    penCurveTo(cp1x, cp1y, cp2x, cp2y, x, y);
}

void Context::quadCurveTo(Float cpx, Float cpy, Float x, Float y) {
    record("quadCurveTo", {cpx, cpy, x, y});
    if (!finite({cpx, cpy, x, y}) || state().singular) {
        badPath_ = true;
        return;
    }
    Path p;
    p.quadCurveTo(cpx, cpy, x, y);
    appendPath(p, 1);  // the move the path starts with is the current point's
}

void Context::closePath() {
    record("closePath");
    penClose();
}

void Context::addRect(const Rect& rect) {
    record("addRect", {rect.x(), rect.y(), rect.width(), rect.height()});
    if (!finiteRect(rect) || state().singular) {
        badPath_ = true;
        return;
    }
    Path p;
    p.addRect(rect);
    appendPath(p);
}

void Context::addRects(const std::vector<Rect>& rects) {
    for (const Rect& r : rects) addRect(r);
}

void Context::addLines(const std::vector<Point>& points) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i == 0) moveTo(points[i].x, points[i].y);
        else lineTo(points[i].x, points[i].y);
    }
}

void Context::addEllipseInRect(const Rect& rect) {
    record("addEllipseInRect", {rect.x(), rect.y(), rect.width(), rect.height()});
    if (!finiteRect(rect) || state().singular) {
        badPath_ = true;
        return;
    }
    Path p;
    p.addEllipseInRect(rect);
    appendPath(p);
}

void Context::addArc(Float x, Float y, Float radius, Float startAngle, Float endAngle, bool clockwise) {
    record("addArc", {x, y, radius, startAngle, endAngle, Float(clockwise ? 1 : 0)});
    if (!finite({x, y, radius, startAngle, endAngle}) || state().singular) {
        badPath_ = true;
        return;
    }
    bool had;
    Path p = fragment(&had);
    p.addArc(x, y, radius, startAngle, endAngle, clockwise);
    appendPath(p, had ? 1 : 0);
}

void Context::addArcToPoint(Float x1, Float y1, Float x2, Float y2, Float radius) {
    record("addArcToPoint", {x1, y1, x2, y2, radius});
    if (!finite({x1, y1, x2, y2, radius}) || state().singular) {
        badPath_ = true;
        return;
    }
    bool had;
    Path p = fragment(&had);
    p.addArcToPoint(x1, y1, x2, y2, radius);
    appendPath(p, had ? 1 : 0);
}

void Context::addPath(const Path& path) {
    record("addPath", {Float(path.elements().size())});
    if (state().singular) {
        badPath_ = true;
        return;
    }
    appendPath(path);
}

bool Context::isPathEmpty() const { return path().isEmpty(); }

Point Context::currentPoint() const {
    double x, y;
    if (!penPoint(&x, &y)) return Point::zero();
    return {Float(x), Float(y)};
}

Rect Context::pathBoundingBox() const {
    // The box of every point of the path, control points included, as
    // Path::boundingBox gives it: a plot asks for it once per bar. Under a
    // transform that keeps the axes, a user coordinate follows its device
    // coordinate alone and in order, so the pen's box of the fixed-point
    // device coordinates cairo holds, its corners mapped back as cairo's
    // copy maps every point, gives the same numbers as that copy; otherwise
    // they are read from the copy.
    cairo_matrix_t m;
    cairo_get_matrix(cr(), &m);
    double box[4];
    bool empty = false;
    if (m.xy == 0 && m.yx == 0 && pen_->deviceBox(box, &empty) &&
        bool(cairo_has_current_point(cr())) == pen_->hasPoint()) {
        if (empty) return Rect::null();
        double xa = box[0], ya = box[1], xb = box[2], yb = box[3];
        cairo_device_to_user(cr(), &xa, &ya);
        cairo_device_to_user(cr(), &xb, &yb);
        const Float x0 = std::min(Float(xa), Float(xb)), x1 = std::max(Float(xa), Float(xb));
        const Float y0 = std::min(Float(ya), Float(yb)), y1 = std::max(Float(ya), Float(yb));
        return {x0, y0, x1 - x0, y1 - y0};
    }
    PathHandle cp(cairo_copy_path(cr()));
    if (!cp || cp->status != CAIRO_STATUS_SUCCESS) return Rect::null();
    Float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (int i = 0; i < cp->num_data; i += cp->data[i].header.length) {
        for (int k = 1; k < cp->data[i].header.length; ++k) {
            const Float x = Float(cp->data[i + k].point.x), y = Float(cp->data[i + k].point.y);
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x0 > x1) return Rect::null();
    return {x0, y0, x1 - x0, y1 - y0};
}

Path Context::path() const { return pathFromCairo(cr()); }

bool Context::pathContainsPoint(const Point& p, PathDrawingMode mode) const {
    if (!p.isFiniteValue() || badPath_) return false;
    cairo_fill_rule_t old = cairo_get_fill_rule(cr());
    bool evenOdd = mode == PathDrawingMode::EOFill || mode == PathDrawingMode::EOFillStroke;
    cairo_set_fill_rule(cr(), evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    bool in = false;
    if (mode != PathDrawingMode::Stroke) {
        FillClosings closings(cr(), *pen_, true);
        in = cairo_in_fill(cr(), p.x, p.y);
    }
    if (!in && (mode == PathDrawingMode::Stroke || mode == PathDrawingMode::FillStroke ||
                mode == PathDrawingMode::EOFillStroke))
        in = cairo_in_stroke(cr(), p.x, p.y);
    cairo_set_fill_rule(cr(), old);
    return in;
}

}  // namespace gfx
