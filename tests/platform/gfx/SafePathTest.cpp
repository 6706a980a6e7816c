// The path clipper on its own, on a bare cairo context: what it hands cairo
// for paths inside the safe square, crossing its edges, curving far beyond
// it, and the closings a fill of clipped open subpaths needs. The pictures
// these paths make are tested through the context (ContextFarCoordinates).
#include "platform/gfx/SafePath.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <string>
#include <vector>

using namespace gfx;

namespace {

// One element of cairo's path, its points in device space.
struct Element {
    cairo_path_data_type_t type;
    std::vector<DevicePoint> points;
};

class SafePathTest : public ::testing::Test {
protected:
    SafePathTest()
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16)), cr_(cairo_create(surface_.get())) {}

    // Feeds the pen user-space points, as the context does.
    void moveTo(double x, double y) { pen_.moveTo(toDevice(cr_.get(), x, y), x, y); }
    void lineTo(double x, double y) { pen_.lineTo(toDevice(cr_.get(), x, y), x, y); }
    void curveTo(double x1, double y1, double x2, double y2, double x, double y) {
        const double user[6] = {x1, y1, x2, y2, x, y};
        pen_.curveTo(toDevice(cr_.get(), x1, y1), toDevice(cr_.get(), x2, y2), toDevice(cr_.get(), x, y), user);
    }

    // Cairo's current path, in device space.
    std::vector<Element> elements() {
        cairo_save(cr_.get());
        cairo_identity_matrix(cr_.get());
        PathHandle path(cairo_copy_path(cr_.get()));
        cairo_restore(cr_.get());
        std::vector<Element> out;
        for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
            const cairo_path_data_t* d = &path->data[i];
            Element e{d->header.type, {}};
            for (int k = 1; k < d->header.length; ++k) e.points.push_back({d[k].point.x, d[k].point.y});
            out.push_back(e);
        }
        return out;
    }

    // The path as text: "M x y", "L x y", "C x y x y x y", "Z" (after which
    // cairo moves to the subpath's start).
    std::string text() {
        std::string out;
        for (const Element& e : elements()) {
            if (!out.empty()) out += ' ';
            switch (e.type) {
            case CAIRO_PATH_MOVE_TO: out += 'M'; break;
            case CAIRO_PATH_LINE_TO: out += 'L'; break;
            case CAIRO_PATH_CURVE_TO: out += 'C'; break;
            case CAIRO_PATH_CLOSE_PATH: out += 'Z'; break;
            }
            for (DevicePoint p : e.points) out += ' ' + std::to_string(long(p.x)) + ' ' + std::to_string(long(p.y));
        }
        return out;
    }

    void expectAllSafe() {
        for (const Element& e : elements())
            for (DevicePoint p : e.points) EXPECT_TRUE(isSafe(p)) << p.x << ", " << p.y;
    }

    SurfaceHandle surface_;
    CairoContextHandle cr_;
    SafePath pen_{cr_.get()};
};

constexpr double k = kSafe;

TEST_F(SafePathTest, APathInsideTheSquareReachesCairoAsGivenInUserSpace) {
    cairo_scale(cr_.get(), 2, 2);
    moveTo(1, 2);
    lineTo(3, 4);
    curveTo(5, 6, 7, 8, 9, 10);
    pen_.close();
    EXPECT_TRUE(pen_.direct());
    EXPECT_FALSE(pen_.needsFillClosings());
    EXPECT_EQ(text(), "M 2 4 L 6 8 C 10 12 14 16 18 20 Z M 2 4");
}

// Each edge of the square in turn: a line leaving through it ends on it,
// the way back starts from it, and what lay beyond becomes the line along
// the edge between the two crossings.
TEST_F(SafePathTest, EdgesLeavingTheSquareEndOnItAndRunAlongItUntilThePathComesBack) {
    const long s = long(k);
    const struct {
        double outX, outY;  // the point beyond the edge
        std::string expected;
    } cases[] = {
        {2 * k, 0, "M 0 0 L " + std::to_string(s) + " 0 L " + std::to_string(s) + " 5 L 0 10"},
        {-2 * k, 0, "M 0 0 L -" + std::to_string(s) + " 0 L -" + std::to_string(s) + " 5 L 0 10"},
        {0, 2 * k, "M 0 0 L 0 " + std::to_string(s) + " L 0 10"},
        {0, -2 * k, "M 0 0 L 0 -" + std::to_string(s) + " L 0 10"},
    };
    for (const auto& c : cases) {
        cairo_new_path(cr_.get());
        pen_.reset();
        moveTo(0, 0);
        lineTo(c.outX, c.outY);
        EXPECT_FALSE(pen_.direct());
        lineTo(0, 10);
        EXPECT_TRUE(pen_.direct());
        EXPECT_EQ(text(), c.expected) << c.outX << ", " << c.outY;
        expectAllSafe();
    }
}

TEST_F(SafePathTest, WhatIsBeyondTheSquareIsDecidedInDeviceSpace) {
    // Inside in user space, beyond in device space at this scale.
    cairo_scale(cr_.get(), 4, 4);
    moveTo(0, 0);
    lineTo(k / 2, 0);
    EXPECT_FALSE(pen_.direct());
    EXPECT_EQ(text(), "M 0 0 L " + std::to_string(long(k)) + " 0");
    // The pen keeps the point as given, in device space.
    EXPECT_DOUBLE_EQ(pen_.current().x, 2 * k);
}

TEST_F(SafePathTest, ACurveWhollyBeyondOneEdgeBecomesItsChordAndOneInsideStaysACurve) {
    moveTo(0, 0);
    lineTo(3 * k, 0);
    curveTo(4 * k, 100, 4 * k, 200, 3 * k, 300);
    lineTo(0, 300);
    curveTo(10, 310, 20, 320, 30, 330);
    expectAllSafe();
    int curves = 0;
    for (const Element& e : elements()) curves += e.type == CAIRO_PATH_CURVE_TO;
    EXPECT_EQ(curves, 1);
    EXPECT_EQ(text(), "M 0 0 L " + std::to_string(long(k)) + " 0 L " + std::to_string(long(k)) +
                          " 300 L 0 300 C 10 310 20 320 30 330");
}

TEST_F(SafePathTest, AFillOfAClippedOpenSubpathGetsItsClosingClippedAsAClosedSubpath) {
    moveTo(0, 0);
    lineTo(2 * k, 0);
    lineTo(2 * k, 10);
    EXPECT_TRUE(pen_.needsFillClosings());
    const std::size_t before = elements().size();
    pen_.appendFillClosings();
    std::vector<Element> after = elements();
    ASSERT_GT(after.size(), before);
    EXPECT_EQ(after[before].type, CAIRO_PATH_MOVE_TO);
    EXPECT_EQ(after[after.size() - 2].type, CAIRO_PATH_CLOSE_PATH);
    expectAllSafe();
    // The triangle (0, 0), (2k, 0), (2k, 10) clipped at x = k: cairo's
    // subpath runs to the edge, and the closing runs from where it ended
    // along the edge to where the way back crosses it, and back to the start.
    const std::string e = std::to_string(long(k));
    EXPECT_EQ(text(), "M 0 0 L " + e + " 0 M " + e + " 0 L " + e + " 5 L 0 0 Z M " + e + " 0");
    // A closed subpath needs none.
    cairo_new_path(cr_.get());
    pen_.reset();
    moveTo(0, 0);
    lineTo(2 * k, 0);
    lineTo(2 * k, 10);
    pen_.close();
    EXPECT_FALSE(pen_.needsFillClosings());
}

TEST_F(SafePathTest, NonFinitePointsAreNotFiniteAndARectBeyondTheSquareIsClipped) {
    EXPECT_FALSE(isFinite(toDevice(cr_.get(), std::nan(""), 0)));
    EXPECT_FALSE(isFinite(toDevice(cr_.get(), 0, HUGE_VAL)));
    addSafeRect(cr_.get(), Rect(-2 * k, 1, 4 * k, 2));
    expectAllSafe();
    EXPECT_EQ(text(), "M -" + std::to_string(long(k)) + " 1 L " + std::to_string(long(k)) + " 1 L " +
                          std::to_string(long(k)) + " 3 L -" + std::to_string(long(k)) + " 3 Z M -" +
                          std::to_string(long(k)) + " 1");
    cairo_new_path(cr_.get());
    addSafeRect(cr_.get(), Rect(1, 2, 3, 4));
    EXPECT_EQ(text(), "M 1 2 L 4 2 L 4 6 L 1 6 Z M 1 2");
}

}  // namespace
