#pragma once
// A drawing that looks the same wherever it is drawn, made once as pixels
// and painted again from them: a control drawn in every row of a list, with
// a blurred shadow that would otherwise be computed again for each row and
// frame.
//
// A picture is kept for each device scale, size and pixel phase (where the
// drawing falls inside a device pixel), so that painting it lands on the
// device pixels exactly as drawing it there would have. Where that cannot
// be had, the drawing is done in the context as it stands: a recording or a
// document, user space rotated, skewed or flipped against the device, a
// global alpha, a shadow in force or antialiasing switched off.
//
// A picture is one layer composited over what lies beneath it, so a drawing
// whose parts overlap partly transparent (a shadow under the shape that
// casts it) keeps those parts in pictures of their own, painted in order.
// Used from the main thread only.
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/gfx/CairoHandle.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"

namespace gfx {

class Context;

class PictureCache {
public:
    // Draws the picture into a rect: `draw(context, rect)`.
    using Draw = std::function<void(Context&, const Rect&)>;

    // `draw` paints inside its rect and at most `outset` points beyond it.
    PictureCache(Float outset, Draw draw);
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // Draws the picture into `rect` of the context.
    void drawInRect(Context& context, const Rect& rect);

    // How many pictures have been made so far (each kept for its scale,
    // size and phase).
    std::size_t picturesMade() const { return made_; }

    // The most pictures kept at once; the oldest gives way to a new one.
    static constexpr std::size_t kMaxPictures = 16;
    // A picture larger than this many device pixels on a side is not kept.
    static constexpr int kMaxPixels = 512;

private:
    struct Picture {
        // The device transform's scales, the rect's size and where its
        // origin falls inside a device pixel.
        double scaleX, scaleY, width, height, phaseX, phaseY;
        // The picture's top left corner, in device pixels from the pixel
        // that holds the rect's origin.
        int left, top;
        SurfaceHandle pixels;
    };

    Float outset_;
    Draw draw_;
    std::vector<Picture> pictures_;
    std::size_t made_ = 0;
};

// The shadow that filling the context's current path with an opaque colour
// would cast under setShadow(offset, blur, color), painted without the fill;
// the path is consumed. For a picture of a shadow kept apart from the shape
// that casts it.
void fillShadowOfPath(Context& context, Size offset, Float blur, const Color& color);

}  // namespace gfx
