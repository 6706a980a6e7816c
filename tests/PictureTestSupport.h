#pragma once
// Pictures compared pixel for pixel with reference PNGs kept under
// tests/pictures/: a drawing that must not change while the code that draws
// it is made faster. Draw on an opaque background, so that the PNG (straight
// alpha) holds the pixels exactly.
//
// TOLVEK_WRITE_PICTURES=DIR also writes each drawing to DIR/NAME.png, to
// look at it or to make a new reference from a build whose drawing is
// known to be right.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "TestEnvironment.h"
#include "platform/gfx/Image.h"

namespace test {

inline ::testing::AssertionResult drawsLikeReference(const gfx::Image& drawn, const std::string& name) {
    if (const char* dir = std::getenv("TOLVEK_WRITE_PICTURES"); dir && *dir)
        drawn.writePNG(std::string(dir) + "/" + name + ".png");
    const std::string path = testSourceDir("pictures/" + name + ".png").string();
    auto reference = gfx::Image::load(path);
    if (!reference) return ::testing::AssertionFailure() << "no reference picture " << path;
    if (reference->width() != drawn.width() || reference->height() != drawn.height())
        return ::testing::AssertionFailure()
               << name << ": drawn " << drawn.width() << " x " << drawn.height() << ", the reference is "
               << reference->width() << " x " << reference->height();
    long differing = 0;
    int firstX = -1, firstY = -1;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (!(drawn.pixel(x, y) == reference->pixel(x, y))) {
                if (differing++ == 0) firstX = x, firstY = y;
            }
    if (differing == 0) return ::testing::AssertionSuccess();
    const gfx::Image::RGBA8 a = drawn.pixel(firstX, firstY), b = reference->pixel(firstX, firstY);
    return ::testing::AssertionFailure() << name << ": " << differing << " pixels differ, the first at (" << firstX
                                         << ", " << firstY << "): drawn (" << int(a.r) << ", " << int(a.g) << ", "
                                         << int(a.b) << ", " << int(a.a) << "), reference (" << int(b.r) << ", "
                                         << int(b.g) << ", " << int(b.b) << ", " << int(b.a) << ")";
}

}  // namespace test
