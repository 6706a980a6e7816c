#pragma once
// Fonts by name and size. Names are PostScript-style ("Helvetica",
// "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique") or plain
// family names; the suffix after the last '-' gives weight and slant. The
// family is resolved through fontconfig; "Helvetica" and "Arial" map to
// Liberation Sans, "Times" to Liberation Serif and "Courier" to Liberation
// Mono (metric twins), and an unknown family falls back to sans. Sizes are in
// points at 72 dots per inch, so one point is one user-space unit. Fonts and
// text are used from the main thread only.
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

#include "platform/gfx/Geometry.h"

typedef struct _PangoFontDescription PangoFontDescription;

namespace gfx {

class Font {
public:
    // The font of the name and size. A size that is not greater than 0, or
    // NaN, becomes the system font size.
    Font(const std::string& name, Float size);

    static constexpr Float kSystemFontSize = 14;
    // The toolkit's plain and bold system fonts (Liberation Sans).
    static Font systemFont(Float size);
    static Font boldSystemFont(Float size);
    static Font italicSystemFont(Float size);

    // The name as given ("Helvetica-Bold").
    const std::string& fontName() const { return name_; }
    // The family that fontconfig resolved ("Liberation Sans").
    const std::string& familyName() const { return face_->family; }
    Float pointSize() const { return size_; }
    bool isBold() const { return face_->bold; }
    bool isItalic() const { return face_->italic; }
    // The same face at another size.
    Font withSize(Float size) const;

    // Metrics in points: ascender above the baseline (positive), descender
    // below it (negative), and the height of one line. Asked of pango once
    // per name and size, when first needed, and kept with the face.
    Float ascender() const { return metrics().ascent; }
    Float descender() const { return -metrics().descent; }
    Float lineHeight() const { return metrics().lineHeight; }

    // The pango description of the face (owned by the font).
    const PangoFontDescription* description() const { return face_->description.get(); }

    bool operator==(const Font& other) const;

    // How many times font metrics have been asked of pango so far.
    static std::size_t metricsRead();

    // Reads fontconfig's configuration and its font caches, which the first
    // font made would otherwise wait for. Safe on any thread: a window's
    // start calls it on a thread of its own while it does other work.
    static void loadConfiguration();

    // What a name and size resolve to, shared by every font of that name
    // and size.
    struct Metrics {
        Float ascent = 0, descent = 0, lineHeight = 0;
    };
    struct Face {
        std::string family;
        bool bold = false;
        bool italic = false;
        std::shared_ptr<PangoFontDescription> description;
        // Loading the font for its metrics costs more than the rest: a
        // font that is only made (a label's default) never pays it.
        mutable std::once_flag measured;
        mutable Metrics metrics;
    };

private:
    const Metrics& metrics() const;

    std::string name_;
    Float size_ = kSystemFontSize;
    std::shared_ptr<const Face> face_;
};

}  // namespace gfx
