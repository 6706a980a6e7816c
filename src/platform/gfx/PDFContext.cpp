// PDF contexts: drawing into a PDF document kept in memory.
#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/gfx/Context.h"
#include "platform/gfx/ContextSurfaces.h"

namespace gfx {

namespace {

cairo_status_t appendToVector(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

CairoContextHandle createPDF(Rect mediaBox, std::vector<std::uint8_t>* out) {
    double w = std::isfinite(mediaBox.width()) ? std::max<Float>(1, std::fabs(mediaBox.width())) : 1;
    double h = std::isfinite(mediaBox.height()) ? std::max<Float>(1, std::fabs(mediaBox.height())) : 1;
    return createOver(SurfaceHandle(cairo_pdf_surface_create_for_stream(appendToVector, out, w, h)));
}
}  // namespace

PDFContext::PDFContext(Rect mediaBox)
    : Context(createPDF(mediaBox, &data_), 1, YAxis::Up,
              std::isfinite(mediaBox.height()) ? std::max<Float>(1, std::fabs(mediaBox.height())) : 1),
      surface_(targetOf(*this)),
      mediaBox_(mediaBox) {}

PDFContext::~PDFContext() { close(); }

void PDFContext::beginPage() {
    if (closed_) return;
    if (inPage_) endPage();
    Context::beginPage();
    inPage_ = true;
}

void PDFContext::endPage() {
    if (closed_) return;
    Context::endPage();
    cairo_show_page(cairo());
    inPage_ = false;
}

void PDFContext::close() {
    if (closed_) return;
    if (inPage_) endPage();
    cairo_surface_finish(surface_.get());
    closed_ = true;
}

const std::vector<std::uint8_t>& PDFContext::data() {
    close();
    return data_;
}

}  // namespace gfx
