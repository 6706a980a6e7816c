#pragma once
// The path clipper that keeps coordinates where cairo can hold them, and
// the guards that set the current path aside and put it back.
#include <cairo.h>

#include <cmath>
#include <vector>

#include "platform/gfx/CairoHandle.h"
#include "platform/gfx/Geometry.h"

namespace gfx {

// Cairo keeps path coordinates in device space as 24.8 fixed point, which
// wraps beyond ±2^23 pixels, and its rasteriser misplaces a slanted edge
// long before that: once the edge's width times its height passes about
// 2^35 square pixels, as a line at a slope of one from 2^17.5 pixels out
// does (cairo 1.16, measured). Paths are therefore clipped to the square of
// ±kSafe pixels first: an edge inside it spans at most 2^17 by 2^17 pixels,
// and the square reaches 32769 pixels beyond the far edge of the largest
// surface (32767 pixels), so the strokes, joins and caps cairo adds along
// its edges never reach one.
constexpr double kSafe = 65536;  // 2^16

struct DevicePoint {
    double x = 0;
    double y = 0;
};

inline bool isSafe(DevicePoint p) { return std::fabs(p.x) <= kSafe && std::fabs(p.y) <= kSafe; }
inline bool isFinite(DevicePoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

inline DevicePoint toDevice(cairo_t* cr, double x, double y) {
    cairo_user_to_device(cr, &x, &y);
    return {x, y};
}

// The current path of a cairo context as it is built, clipped to the safe
// square in device space by the four half-planes of its edges in turn
// (Sutherland–Hodgman, one stage per edge, each passing what it keeps to
// the next): a segment that crosses an edge ends at the crossing, and what
// runs beyond an edge is replaced by the line along that edge between where
// the path left and where it came back. Inside the square, fills keep their
// winding numbers, so they cover exactly what the whole path covers, and
// strokes keep their direction. Curves reaching beyond the square are split
// into pieces: pieces inside stay curves, pieces wholly beyond one edge or
// small and far out become their chords.
//
// While the path stays inside, points go to cairo in user space as given,
// exactly as cairo would take them unclipped; the stages are then in step
// with the current point and are only brought up to date when the path
// leaves the square.
//
// A fill closes open subpaths with a straight line from their end to their
// start, which must be clipped too, but a stroke must not draw it: a fill
// of a path with clipped open subpaths first adds, for each, its clipped
// closing as a separate closed subpath (appendFillClosings).
class SafePath {
public:
    explicit SafePath(cairo_t* cr) : cr_(cr) {}

    void reset();
    bool hasPoint() const { return hasPoint_; }
    // The current point as given, in device space.
    DevicePoint current() const { return current_; }
    // Whether cairo's path ends at the current point itself.
    bool direct() const { return direct_; }

    // Each takes the point in device space and, for cairo, in user space.
    void moveTo(DevicePoint d, double x, double y);
    void lineTo(DevicePoint d, double x, double y);
    void curveTo(DevicePoint d1, DevicePoint d2, DevicePoint d3, const double user[6]);
    void close();

    // The box, in device pixels, of every point of cairo's path (control
    // points included) as cairo holds it in its 24.8 fixed point, when every
    // point went to cairo directly (false otherwise). A move that another
    // move follows before any segment is replaced by it, in cairo's path as
    // in the box.
    // `empty` when cairo's path has no point.
    bool deviceBox(double box[4], bool* empty) const;

    // Whether a fill needs appendFillClosings().
    bool needsFillClosings() const { return !openClipped_.empty() || (segments_ && subpathClipped_); }

    // Adds the clipped closing of every open subpath that was clipped, each
    // as a closed subpath of its own: from where cairo's subpath ends, the
    // closing as the stages clip it, on to where cairo's subpath begins and
    // (closed) back. With cairo's own closing of the subpath, which it runs
    // back over, that adds up to the clipped closed subpath. The pen itself
    // is left as it was.
    void appendFillClosings() const;

private:
    // One edge's half-plane: the first point of the subpath it was given,
    // the last point given, whether that lies inside, and whether the stage
    // has passed anything of the subpath on.
    struct Stage {
        DevicePoint first;
        DevicePoint previous;
        bool previousInside = true;
        bool passedOn = false;
    };
    static constexpr int kStages = 4;
    // What of the current subpath reached cairo: whether anything, its
    // first point and its last.
    struct Sent {
        bool any = false;
        DevicePoint first;
        DevicePoint last;
    };
    // An open subpath that was clipped, as the stages and cairo left it.
    struct Closing {
        Stage stages[kStages];
        Sent sent;
    };

    static bool inside(int stage, DevicePoint p);

    // The box of the points that reached cairo directly (see deviceBox),
    // in cairo's fixed point.
    struct FixedBox {
        bool any = false;
        long long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        void add(DevicePoint p);
    };
    // The last move, while another move may still replace it, into the box.
    void boxMove();

    // Where the segment from a to b (one inside the stage's half-plane, the
    // other not) crosses its edge.
    static DevicePoint crossing(int stage, DevicePoint a, DevicePoint b);

    // The stages in step with a current point that went to cairo directly.
    void catchUp(Stage (&stages)[kStages]) const;

    // The current subpath as a closing for appendFillClosings().
    Closing closing() const;

    // Keeps the subpath that ends for the fills to come, when it is open
    // and was clipped.
    void endSubpath();

    // Runs `clip` with the stages up to date and points reaching cairo in
    // device space (see enterDeviceSpace).
    template <class F>
    void clipped(F clip);

    // Device space for cairo: the identity transform, in a saved cairo
    // state (which the path is not part of), entered only when something
    // reaches cairo.
    void enterDeviceSpace();
    void leaveDeviceSpace();
    void stageMove(int k, DevicePoint p);

    // Hands a point the stage keeps to the next: the first of a subpath as
    // a move, the others as lines.
    void passOn(int k, DevicePoint p);
    void stageLine(int k, DevicePoint p);

    // A curve from the stage's previous point lying wholly inside the square.
    void stageCurve(int k, DevicePoint c1, DevicePoint c2, DevicePoint p);

    // Each stage's line back to its first point, as closing the subpath
    // passes them on, without the close itself.
    void stageClosingLines(int k);
    void stageClose(int k);

    // The curve p0..p3 in pieces: a piece inside the square is passed on as
    // a curve; a piece wholly beyond one edge lies, with its chord, on the
    // far side of that edge, where the stages replace both by the same line
    // along the edge; a small piece reaching beyond lies far out, where its
    // chord is as good. The rest is halved.
    void curvePieces(DevicePoint p0, DevicePoint p1, DevicePoint p2, DevicePoint p3, int depth);

    cairo_t* cr_;
    bool hasPoint_ = false;
    bool direct_ = true;
    bool inDeviceSpace_ = false;
    bool segments_ = false;        // the current subpath has lines or curves
    bool subpathClipped_ = false;  // ... and the stages have been at work on it
    DevicePoint current_;
    DevicePoint start_;
    Stage stages_[kStages];
    Sent sent_;
    std::vector<Closing> openClipped_;
    FixedBox box_;
    bool boxKnown_ = true;
    bool movePending_ = false;
    DevicePoint pendingMove_;
};

// Adds the rect (user space) to the context's path: as cairo's own
// rectangle when its corners lie inside the safe square, clipped otherwise.
void addSafeRect(cairo_t* cr, const Rect& r);

// Takes the current path out of the way for an operation that must not touch
// it, and puts it back afterwards (under the same transform).
class PathGuard {
public:
    PathGuard(cairo_t* cr, SafePath& pen) : cr_(cr), pen_(pen), kept_(pen), path_(cairo_copy_path(cr)) {
        cairo_new_path(cr);
        pen.reset();
    }
    ~PathGuard() {
        cairo_new_path(cr_);
        if (path_ && path_->status == CAIRO_STATUS_SUCCESS) cairo_append_path(cr_, path_.get());
        pen_ = kept_;
    }
    PathGuard(const PathGuard&) = delete;
    PathGuard& operator=(const PathGuard&) = delete;

private:
    cairo_t* cr_;
    SafePath& pen_;
    SafePath kept_;
    PathHandle path_;
};

// Adds the clipped closings a fill of the current path needs (see
// SafePath::appendFillClosings) and, for a path that is kept after the fill,
// puts the path back as it was when the scope ends.
class FillClosings {
public:
    FillClosings(cairo_t* cr, const SafePath& pen, bool keep) : cr_(cr) {
        if (!pen.needsFillClosings()) return;
        if (keep) kept_ = PathHandle(cairo_copy_path(cr));
        pen.appendFillClosings();
    }
    ~FillClosings() {
        if (!kept_) return;
        cairo_new_path(cr_);
        if (kept_->status == CAIRO_STATUS_SUCCESS) cairo_append_path(cr_, kept_.get());
    }
    FillClosings(const FillClosings&) = delete;
    FillClosings& operator=(const FillClosings&) = delete;

private:
    cairo_t* cr_;
    PathHandle kept_;
};

}  // namespace gfx
