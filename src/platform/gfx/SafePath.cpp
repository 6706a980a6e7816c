#include "platform/gfx/SafePath.h"

#include <algorithm>
#include <cmath>

namespace gfx {

namespace {

// A piece of a curve reaching beyond the square and smaller than this lies
// wholly more than kSafe - kSmallPiece pixels out, beyond every surface:
// its chord stands for it.
constexpr double kSmallPiece = 8192;  // 2^13
constexpr int kMaxCurveDepth = 64;

}  // namespace

template <class F>
void SafePath::clipped(F clip) {
    boxKnown_ = false;
    if (direct_ && hasPoint_) {
        catchUp(stages_);
        sent_.last = current_;
    }
    subpathClipped_ = true;
    clip();
    leaveDeviceSpace();
}

void SafePath::FixedBox::add(DevicePoint p) {
    // Cairo's conversion to 24.8 fixed point rounds to the nearest, ties
    // to even, as nearbyint does in the default rounding mode; the point
    // lies within the safe square, so the product is exact.
    const auto x = static_cast<long long>(std::nearbyint(p.x * 256)),
               y = static_cast<long long>(std::nearbyint(p.y * 256));
    if (!any) {
        any = true;
        x0 = x1 = x;
        y0 = y1 = y;
        return;
    }
    x0 = std::min(x0, x);
    x1 = std::max(x1, x);
    y0 = std::min(y0, y);
    y1 = std::max(y1, y);
}

void SafePath::boxMove() {
    if (!movePending_) return;
    movePending_ = false;
    box_.add(pendingMove_);
}

bool SafePath::deviceBox(double box[4], bool* empty) const {
    if (!boxKnown_) return false;
    FixedBox all = box_;
    if (movePending_) all.add(pendingMove_);
    *empty = !all.any;
    box[0] = double(all.x0) / 256;
    box[1] = double(all.y0) / 256;
    box[2] = double(all.x1) / 256;
    box[3] = double(all.y1) / 256;
    return true;
}

void SafePath::reset() {
    box_ = FixedBox();
    boxKnown_ = true;
    movePending_ = false;
    hasPoint_ = false;
    direct_ = true;
    segments_ = false;
    subpathClipped_ = false;
    openClipped_.clear();
}

void SafePath::moveTo(DevicePoint d, double x, double y) {
    endSubpath();
    hasPoint_ = true;
    current_ = start_ = d;
    if (isSafe(d)) {
        cairo_move_to(cr_, x, y);
        movePending_ = true;
        pendingMove_ = d;
        for (Stage& s : stages_) s.first = d;
        direct_ = true;
        subpathClipped_ = false;
        sent_ = {true, d, d};
        return;
    }
    sent_.any = false;
    clipped([&] { stageMove(0, d); });
    direct_ = false;
}

void SafePath::lineTo(DevicePoint d, double x, double y) {
    segments_ = true;
    if (direct_ && isSafe(d)) {
        cairo_line_to(cr_, x, y);
        boxMove();
        box_.add(d);
    } else {
        clipped([&] { stageLine(0, d); });
    }
    current_ = d;
    direct_ = isSafe(d);
}

void SafePath::curveTo(DevicePoint d1, DevicePoint d2, DevicePoint d3, const double user[6]) {
    segments_ = true;
    if (direct_ && isSafe(d1) && isSafe(d2) && isSafe(d3)) {
        cairo_curve_to(cr_, user[0], user[1], user[2], user[3], user[4], user[5]);
        boxMove();
        box_.add(d1);
        box_.add(d2);
        box_.add(d3);
    } else {
        clipped([&] { curvePieces(current_, d1, d2, d3, 0); });
    }
    current_ = d3;
    direct_ = isSafe(d3);
}

void SafePath::close() {
    if (!hasPoint_) return;
    if (direct_ && isSafe(start_)) {
        cairo_close_path(cr_);
        boxMove();
    } else {
        clipped([&] { stageClose(0); });
    }
    segments_ = false;
    // A start inside the square is where cairo's closed subpath began,
    // so cairo continues from it as it would unclipped; one outside
    // begins the next subpath clipped.
    current_ = start_;
    direct_ = isSafe(start_);
    subpathClipped_ = !direct_;
    sent_ = {direct_, start_, start_};
}

void SafePath::appendFillClosings() const {
    std::vector<Closing> closings = openClipped_;
    if (segments_ && subpathClipped_) closings.push_back(closing());
    SafePath scratch(cr_);
    for (const Closing& c : closings) {
        std::copy(std::begin(c.stages), std::end(c.stages), std::begin(scratch.stages_));
        if (c.sent.any) {
            scratch.enterDeviceSpace();
            cairo_move_to(cr_, c.sent.last.x, c.sent.last.y);
            scratch.stageClosingLines(0);
            cairo_line_to(cr_, c.sent.first.x, c.sent.first.y);
            cairo_close_path(cr_);
        } else {
            // Nothing of the subpath reached cairo: its clipped closing
            // is all there is of it.
            scratch.stageClose(0);
        }
    }
    scratch.leaveDeviceSpace();
}

bool SafePath::inside(int stage, DevicePoint p) {
    switch (stage) {
    case 0: return p.x >= -kSafe;
    case 1: return p.x <= kSafe;
    case 2: return p.y >= -kSafe;
    default: return p.y <= kSafe;
    }
}

DevicePoint SafePath::crossing(int stage, DevicePoint a, DevicePoint b) {
    if (stage < 2) {
        const double edge = stage == 0 ? -kSafe : kSafe;
        return {edge, a.y + (edge - a.x) / (b.x - a.x) * (b.y - a.y)};
    }
    const double edge = stage == 2 ? -kSafe : kSafe;
    return {a.x + (edge - a.y) / (b.y - a.y) * (b.x - a.x), edge};
}

void SafePath::catchUp(Stage (&stages)[kStages]) const {
    for (Stage& s : stages) {
        s.previous = current_;
        s.previousInside = true;
        s.passedOn = true;
    }
}

SafePath::Closing SafePath::closing() const {
    Closing c;
    std::copy(std::begin(stages_), std::end(stages_), std::begin(c.stages));
    c.sent = sent_;
    if (direct_) {
        catchUp(c.stages);
        c.sent.last = current_;
    }
    return c;
}

void SafePath::endSubpath() {
    if (segments_ && subpathClipped_) openClipped_.push_back(closing());
    segments_ = false;
}

void SafePath::enterDeviceSpace() {
    if (inDeviceSpace_) return;
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    inDeviceSpace_ = true;
}

void SafePath::leaveDeviceSpace() {
    if (!inDeviceSpace_) return;
    cairo_restore(cr_);
    inDeviceSpace_ = false;
}

void SafePath::stageMove(int k, DevicePoint p) {
    if (k == kStages) {
        enterDeviceSpace();
        cairo_move_to(cr_, p.x, p.y);
        sent_ = {true, p, p};
        return;
    }
    Stage& s = stages_[k];
    s.first = s.previous = p;
    s.previousInside = inside(k, p);
    s.passedOn = false;
    if (s.previousInside) passOn(k, p);
}

void SafePath::passOn(int k, DevicePoint p) {
    Stage& s = stages_[k];
    if (!s.passedOn) {
        s.passedOn = true;
        stageMove(k + 1, p);
    } else {
        stageLine(k + 1, p);
    }
}

void SafePath::stageLine(int k, DevicePoint p) {
    if (k == kStages) {
        enterDeviceSpace();
        cairo_line_to(cr_, p.x, p.y);
        sent_.last = p;
        return;
    }
    Stage& s = stages_[k];
    const bool in = inside(k, p);
    if (s.previousInside) {
        if (!s.passedOn) passOn(k, s.previous);  // a closed subpath's start
        passOn(k, in ? p : crossing(k, s.previous, p));
    } else if (in) {
        passOn(k, crossing(k, s.previous, p));
        passOn(k, p);
    }
    s.previous = p;
    s.previousInside = in;
}

void SafePath::stageCurve(int k, DevicePoint c1, DevicePoint c2, DevicePoint p) {
    if (k == kStages) {
        enterDeviceSpace();
        cairo_curve_to(cr_, c1.x, c1.y, c2.x, c2.y, p.x, p.y);
        sent_.last = p;
        return;
    }
    Stage& s = stages_[k];
    if (!s.passedOn) passOn(k, s.previous);
    stageCurve(k + 1, c1, c2, p);
    s.previous = p;
    s.previousInside = true;
}

void SafePath::stageClosingLines(int k) {
    if (k == kStages) return;
    Stage& s = stages_[k];
    stageLine(k, s.first);
    if (s.passedOn) stageClosingLines(k + 1);
}

void SafePath::stageClose(int k) {
    if (k == kStages) {
        cairo_close_path(cr_);
        return;
    }
    Stage& s = stages_[k];
    stageLine(k, s.first);
    if (s.passedOn) stageClose(k + 1);
    s.previous = s.first;
    s.previousInside = inside(k, s.first);
    s.passedOn = false;
}

void SafePath::curvePieces(DevicePoint p0, DevicePoint p1, DevicePoint p2, DevicePoint p3, int depth) {
    if (isSafe(p0) && isSafe(p1) && isSafe(p2) && isSafe(p3)) {
        stageCurve(0, p1, p2, p3);
        return;
    }
    const double minX = std::min({p0.x, p1.x, p2.x, p3.x}), maxX = std::max({p0.x, p1.x, p2.x, p3.x});
    const double minY = std::min({p0.y, p1.y, p2.y, p3.y}), maxY = std::max({p0.y, p1.y, p2.y, p3.y});
    const bool beyondOneEdge = maxX < -kSafe || minX > kSafe || maxY < -kSafe || minY > kSafe;
    const bool small = maxX - minX < kSmallPiece && maxY - minY < kSmallPiece;
    if (beyondOneEdge || small || depth >= kMaxCurveDepth) {
        stageLine(0, p3);
        return;
    }
    auto mid = [](DevicePoint a, DevicePoint b) { return DevicePoint{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
    const DevicePoint a = mid(p0, p1), b = mid(p1, p2), c = mid(p2, p3);
    const DevicePoint ab = mid(a, b), bc = mid(b, c), m = mid(ab, bc);
    curvePieces(p0, a, ab, m, depth + 1);
    curvePieces(m, bc, c, p3, depth + 1);
}

// Adds the rect (user space) to the context's path: as cairo's own
// rectangle when its corners lie inside the safe square, clipped otherwise.
void addSafeRect(cairo_t* cr, const Rect& r) {
    const Rect s = r.standardized();
    const double x0 = s.x(), y0 = s.y(), x1 = x0 + double(s.width()), y1 = y0 + double(s.height());
    const double xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
    DevicePoint corners[4];
    bool safe = true;
    for (int i = 0; i < 4; ++i) {
        corners[i] = toDevice(cr, xs[i], ys[i]);
        if (!isFinite(corners[i])) return;
        safe = safe && isSafe(corners[i]);
    }
    if (safe) {
        cairo_rectangle(cr, s.x(), s.y(), s.width(), s.height());
        return;
    }
    SafePath pen(cr);
    pen.moveTo(corners[0], xs[0], ys[0]);
    for (int i = 1; i < 4; ++i) pen.lineTo(corners[i], xs[i], ys[i]);
    pen.close();
}

}  // namespace gfx
