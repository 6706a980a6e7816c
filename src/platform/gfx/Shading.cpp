// Shadings: their construction, the sampling of a shading function into a
// colour ramp, and the cairo patterns a context paints them with (a sampled
// ramp's pattern made once and moved onto each shading).
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/gfx/Context.h"

namespace gfx {

Shading Shading::axial(Point start, Point end, ShadingFunction function, bool extendStart, bool extendEnd) {
    Shading s;
    s.type = Type::Axial;
    s.start = start;
    s.end = end;
    s.function = std::move(function);
    s.extendStart = extendStart;
    s.extendEnd = extendEnd;
    return s;
}

Shading Shading::radial(Point startCenter, Float startRadius, Point endCenter, Float endRadius,
                        ShadingFunction function, bool extendStart, bool extendEnd) {
    Shading s;
    s.type = Type::Radial;
    s.start = startCenter;
    s.end = endCenter;
    s.startRadius = startRadius;
    s.endRadius = endRadius;
    s.function = std::move(function);
    s.extendStart = extendStart;
    s.extendEnd = extendEnd;
    return s;
}

namespace {

using Sample = std::pair<double, std::array<Float, 4>>;

std::array<Float, 4> evaluate(const ShadingFunction& f, double t) {
    std::array<Float, 4> c = f(Float(t));
    for (Float& v : c) v = std::isfinite(v) ? std::clamp<Float>(v, 0, 1) : 0;
    return c;
}

// Adds samples between a and b wherever the function is not close to the
// straight blend of its ends, so that hard edges stay hard.
void refine(const ShadingFunction& f, double a, const std::array<Float, 4>& fa, double b,
            const std::array<Float, 4>& fb, int depth, std::vector<Sample>& out) {
    double m = (a + b) / 2;
    std::array<Float, 4> fm = evaluate(f, m);
    Float worst = 0;
    for (int i = 0; i < 4; ++i) worst = std::max(worst, std::fabs(fm[i] - (fa[i] + fb[i]) / 2));
    if (depth > 0 && worst > 1.0f / 512) {
        refine(f, a, fa, m, fm, depth - 1, out);
        out.push_back({m, fm});
        refine(f, m, fm, b, fb, depth - 1, out);
    }
}

}  // namespace

ShadingRamp sampleShadingFunction(const ShadingFunction& f, const std::vector<Float>& breakpoints) {
    // A regular grid, and every breakpoint with the inputs just beside it
    // (a stop may start a hard edge).
    const int n = 32;
    std::vector<double> at;
    for (int i = 0; i <= n; ++i) at.push_back(double(i) / n);
    constexpr double kBeside = 1e-6;
    std::size_t extra = 0;
    for (Float b : breakpoints) {
        if (!(b >= 0 && b <= 1) || ++extra > 4096) continue;  // bounded work
        for (double t : {double(b) - kBeside, double(b), double(b) + kBeside})
            if (t >= 0 && t <= 1) at.push_back(t);
    }
    std::sort(at.begin(), at.end());
    at.erase(std::unique(at.begin(), at.end()), at.end());
    std::vector<Sample> out;
    std::array<Float, 4> prev = evaluate(f, at[0]);
    out.push_back({at[0], prev});
    for (std::size_t i = 1; i < at.size(); ++i) {
        std::array<Float, 4> cur = evaluate(f, at[i]);
        if (at[i] - at[i - 1] > 2 * kBeside) refine(f, at[i - 1], prev, at[i], cur, 18, out);
        out.push_back({at[i], cur});
        prev = cur;
    }
    return out;
}

namespace {

// The shading's cairo pattern, made anew. It is released however the
// shading function leaves the sampling, by return or by throwing.
PatternHandle newShadingPattern(const Shading& shading) {
    cairo_pattern_t* created;
    if (shading.type == Shading::Type::Axial) {
        created = cairo_pattern_create_linear(shading.start.x, shading.start.y, shading.end.x, shading.end.y);
    } else {
        created = cairo_pattern_create_radial(shading.start.x, shading.start.y, std::max<Float>(0, shading.startRadius),
                                              shading.end.x, shading.end.y, std::max<Float>(0, shading.endRadius));
    }
    PatternHandle pat(created);
    auto addStops = [&](const ShadingRamp& ramp) {
        for (const Sample& s : ramp)
            cairo_pattern_add_color_stop_rgba(pat.get(), s.first, s.second[0], s.second[1], s.second[2], s.second[3]);
    };
    if (shading.ramp) addStops(*shading.ramp);
    else addStops(sampleShadingFunction(shading.function, shading.breakpoints));
    bool extend = shading.extendStart || shading.extendEnd;
    cairo_pattern_set_extend(pat.get(), extend ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    return pat;
}

// How many patterns of sampled ramps a context keeps.
constexpr std::size_t kKeptRampPatterns = 8;
// The scale exponent that marks the pattern of a shading of no length.
constexpr int kPointLike = -1000;

}  // namespace

PatternHandle Context::shadingPattern(const Shading& shading) {
    if (shading.type == Shading::Type::Axial && shading.ramp) {
        if (PatternHandle pat = rampPattern(shading)) return pat;
    }
    return newShadingPattern(shading);
}

PatternHandle Context::rampPattern(const Shading& shading) {
    const double sx = shading.start.x, sy = shading.start.y;
    const double dx = shading.end.x - sx, dy = shading.end.y - sy;
    const double lengthSquared = dx * dx + dy * dy;
    if (!std::isfinite(lengthSquared)) return PatternHandle();
    // The kept pattern runs along a length within a factor of 1.4 of the
    // shading's, so the matrix that moves it there holds numbers near 1 and
    // keeps its precision in cairo's fixed-point arithmetic. A shading of no
    // length (a bar narrower than a pixel, aligned to one edge) looks the
    // same wherever it lies: its pattern is kept apart and never moved.
    const bool pointLike = lengthSquared == 0;
    const int exponent = pointLike ? kPointLike : static_cast<int>(std::lround(std::log2(lengthSquared) / 2));
    if (!pointLike && (exponent < -40 || exponent > 40)) return PatternHandle();
    const bool extend = shading.extendStart || shading.extendEnd;
    auto kept = std::find_if(rampPatterns_.begin(), rampPatterns_.end(), [&](const RampPattern& r) {
        return r.ramp == shading.ramp && r.scaleExponent == exponent && r.extend == extend;
    });
    if (kept == rampPatterns_.end()) {
        Shading along = shading;
        along.start = Point(0, 0);
        along.end = pointLike ? Point(0, 0) : Point(Float(std::ldexp(1.0, exponent)), 0);
        PatternHandle made = newShadingPattern(along);
        if (cairo_pattern_status(made.get()) != CAIRO_STATUS_SUCCESS) return PatternHandle();
        if (rampPatterns_.size() >= kKeptRampPatterns) rampPatterns_.erase(rampPatterns_.begin());
        rampPatterns_.push_back({shading.ramp, exponent, extend, std::move(made)});
        kept = rampPatterns_.end() - 1;
    }
    if (pointLike) return PatternHandle::reference(kept->pattern.get());
    // From user space onto the pattern's line: the point at start goes to
    // the origin, the one at end to (2^exponent, 0), and the directions
    // across the line stay across it.
    const double c = std::ldexp(1.0, exponent) / lengthSquared;
    cairo_matrix_t m;
    // Its determinant, c^2 times the length squared, lies near 1.
    cairo_matrix_init(&m, c * dx, -c * dy, c * dy, c * dx, -c * (dx * sx + dy * sy), c * (dy * sx - dx * sy));
    cairo_pattern_set_matrix(kept->pattern.get(), &m);
    return PatternHandle::reference(kept->pattern.get());
}

}  // namespace gfx
