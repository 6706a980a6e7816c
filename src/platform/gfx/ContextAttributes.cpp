// The drawing context's attributes: line width, caps, joins, the dash,
// colours, alpha, antialiasing and the shadow.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/gfx/Context.h"

namespace gfx {

void Context::setLineWidth(Float width) {
    record("setLineWidth", {width});
    if (!std::isfinite(width) || width < 0) return;
    cairo_set_line_width(cr(), width);
}

void Context::setLineCap(LineCap cap) {
    record("setLineCap", {Float(int(cap))});
    cairo_line_cap_t c = CAIRO_LINE_CAP_BUTT;
    if (cap == LineCap::Round) c = CAIRO_LINE_CAP_ROUND;
    else if (cap == LineCap::Square) c = CAIRO_LINE_CAP_SQUARE;
    cairo_set_line_cap(cr(), c);
}

void Context::setLineJoin(LineJoin join) {
    record("setLineJoin", {Float(int(join))});
    cairo_line_join_t j = CAIRO_LINE_JOIN_MITER;
    if (join == LineJoin::Round) j = CAIRO_LINE_JOIN_ROUND;
    else if (join == LineJoin::Bevel) j = CAIRO_LINE_JOIN_BEVEL;
    cairo_set_line_join(cr(), j);
}

void Context::setMiterLimit(Float limit) {
    record("setMiterLimit", {limit});
    if (!std::isfinite(limit) || limit < 0) return;
    cairo_set_miter_limit(cr(), limit);
}

void Context::setLineDash(Float phase, const std::vector<Float>& lengths) {
    if (log_) {
        RecordedOperation op{"setLineDash", {phase}, userTransform()};
        op.args.insert(op.args.end(), lengths.begin(), lengths.end());
        log_->push_back(op);
    }
    bool valid = !lengths.empty();
    double sum = 0;
    for (Float l : lengths) {
        if (!std::isfinite(l) || l < 0) valid = false;
        else sum += l;
    }
    if (!(sum > 0) || !std::isfinite(sum)) valid = false;
    if (!std::isfinite(phase)) phase = 0;
    if (!valid) {
        state().dash.clear();
        state().dashPhase = 0;
        cairo_set_dash(cr(), nullptr, 0, 0);
        return;
    }
    state().dash = lengths;
    state().dashPhase = phase;
    std::vector<double> d(lengths.begin(), lengths.end());
    cairo_set_dash(cr(), d.data(), int(d.size()), phase);
}

Float Context::lineWidth() const { return Float(cairo_get_line_width(cr())); }

LineCap Context::lineCap() const {
    switch (cairo_get_line_cap(cr())) {
    case CAIRO_LINE_CAP_ROUND: return LineCap::Round;
    case CAIRO_LINE_CAP_SQUARE: return LineCap::Square;
    default: return LineCap::Butt;
    }
}

LineJoin Context::lineJoin() const {
    switch (cairo_get_line_join(cr())) {
    case CAIRO_LINE_JOIN_ROUND: return LineJoin::Round;
    case CAIRO_LINE_JOIN_BEVEL: return LineJoin::Bevel;
    default: return LineJoin::Miter;
    }
}

Float Context::miterLimit() const { return Float(cairo_get_miter_limit(cr())); }
std::vector<Float> Context::lineDash() const { return state().dash; }
Float Context::lineDashPhase() const { return state().dashPhase; }

void Context::setFillColor(const Color& color) {
    if (log_) {
        RecordedOperation op{"setFillColor", {}, userTransform()};
        auto c = color.rgba();
        op.args.assign(c.begin(), c.end());
        log_->push_back(op);
    }
    state().fill = color;
}

void Context::setStrokeColor(const Color& color) {
    if (log_) {
        RecordedOperation op{"setStrokeColor", {}, userTransform()};
        auto c = color.rgba();
        op.args.assign(c.begin(), c.end());
        log_->push_back(op);
    }
    state().stroke = color;
}

const Color& Context::fillColor() const { return state().fill; }
const Color& Context::strokeColor() const { return state().stroke; }

void Context::setAlpha(Float alpha) {
    record("setAlpha", {alpha});
    if (std::isnan(alpha)) return;
    state().alpha = std::clamp<Float>(alpha, 0, 1);
}

Float Context::alpha() const { return state().alpha; }

void Context::setShouldAntialias(bool antialias) {
    record("setShouldAntialias", {Float(antialias ? 1 : 0)});
    state().antialias = antialias;
}

bool Context::shouldAntialias() const { return state().antialias; }

void Context::setShadow(Size offset, Float blur, std::optional<Color> color) {
    if (log_) {
        RecordedOperation op{"setShadow", {offset.width, offset.height, blur}, userTransform()};
        if (color) {
            auto c = color->rgba();
            op.args.insert(op.args.end(), c.begin(), c.end());
        }
        log_->push_back(op);
    }
    if (!finite({offset.width, offset.height})) offset = Size::zero();
    if (!std::isfinite(blur) || blur < 0) blur = 0;
    state().shadowOffset = offset;
    state().shadowBlur = blur;
    state().shadowColor = color;
}

void Context::setShadow(Size offset, Float blur) { setShadow(offset, blur, Color::gray(0, 1.0f / 3)); }

bool Context::hasShadow() const { return state().shadowColor && state().shadowColor->alpha() > 0; }

}  // namespace gfx
