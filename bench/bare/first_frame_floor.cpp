// The floor bench_startup measures the program's first frame against: a
// program that opens a window of the size the program opens, draws a page
// like the home screen into a cairo image (bars with gradients, a panel,
// seven rounded buttons with a glyph each, and the same texts set with
// pango in Liberation Sans), copies it to the window's surface, shows it
// and ends. It reads no files and builds no screens: what it costs is what
// any program showing such a page with SDL, cairo and pango costs. Given a
// file name, it also writes the page there as PNG (to look at it).
#include <SDL.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kTitleBarAllowance = 48;
constexpr int kMinimumUnit = 80;

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void verticalGradient(cairo_t* cr, double y0, double y1, double r0, double g0, double b0, double r1, double g1,
                      double b1) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, r0, g0, b0);
    cairo_pattern_add_color_stop_rgb(p, 1, r1, g1, b1);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

// Text centred on x (or from x when not centred), its top at y, wrapped to
// width.
void text(cairo_t* cr, PangoLayout* layout, const char* s, const char* font, double x, double y, double width,
          bool centred) {
    PangoFontDescription* d = pango_font_description_from_string(font);
    pango_layout_set_font_description(layout, d);
    pango_font_description_free(d);
    pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
    pango_layout_set_alignment(layout, centred ? PANGO_ALIGN_CENTER : PANGO_ALIGN_LEFT);
    pango_layout_set_text(layout, s, -1);
    cairo_move_to(cr, centred ? x - width / 2 : x, y);
    pango_cairo_show_layout(cr, layout);
}

void drawPage(cairo_t* cr) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    // The background, the status bar and the title bar.
    cairo_set_source_rgb(cr, 0.16, 0.13, 0.11);
    cairo_paint(cr);
    verticalGradient(cr, 0, 20, 0.85, 0.86, 0.88, 0.66, 0.68, 0.72);
    cairo_rectangle(cr, 0, 0, 320, 20);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    text(cr, layout, "12:53 AM", "Liberation Sans Bold 9", 160, 3, 320, true);
    verticalGradient(cr, 20, 64, 0.98, 0.88, 0.5, 0.9, 0.7, 0.1);
    cairo_rectangle(cr, 0, 20, 320, 44);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    text(cr, layout, "Tolvek", "Liberation Sans Bold 15", 160, 30, 320, true);
    // The panel of totals and its page dots.
    roundedRect(cr, 15, 75, 290, 146, 10);
    cairo_set_source_rgb(cr, 0.27, 0.22, 0.18);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.45, 0.38, 0.3);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.95, 0.75, 0.2);
    text(cr, layout, "Your Push-ups", "Liberation Sans Bold 12", 28, 84, 260, false);
    const char* const labels[] = {"in total", "last workout", "next workout"};
    for (int i = 0; i < 3; ++i) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        text(cr, layout, "0", "Liberation Sans Bold 25", 68 + i * 92, 125, 92, true);
        cairo_set_source_rgb(cr, 0.75, 0.7, 0.65);
        text(cr, layout, labels[i], "Liberation Sans 10", 68 + i * 92, 175, 92, true);
    }
    for (int i = 0; i < 4; ++i) {
        cairo_arc(cr, 136 + i * 16, 234, 3.5, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, i == 0 ? 1 : 0.45, i == 0 ? 1 : 0.45, i == 0 ? 1 : 0.45);
        cairo_fill(cr);
    }
    // The buttons: a rounded square with a gradient, a glyph, a label.
    cairo_set_source_rgb(cr, 0.2, 0.16, 0.14);
    cairo_rectangle(cr, 0, 248, 320, 232);
    cairo_fill(cr);
    const char* const names[] = {"Today's Workout", "Progress", "Settings", "Good Form",
                                 "Tip of the Week", "F.A.Q.",   "Plan"};
    for (int i = 0; i < 7; ++i) {
        const double cx = i < 4 ? 40 + i * 80 : 80 + (i - 4) * 80;
        const double top = i < 4 ? 265 : 367;
        roundedRect(cr, cx - 27, top, 54, 54, 9);
        verticalGradient(cr, top, top + 54, 1, 0.85, 0.4, 0.88, 0.62, 0.08);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.55, 0.4, 0.1);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.23, 0.18, 0.15);
        cairo_set_line_width(cr, 3);
        cairo_arc(cr, cx, top + 27, 14, 0, 2 * M_PI);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 1);
        cairo_set_source_rgb(cr, 1, 1, 1);
        text(cr, layout, names[i], "Liberation Sans Bold 12", cx, top + 62, 76, true);
    }
    g_object_unref(layout);
}

}  // namespace

int main(int argc, char** argv) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "first_frame_floor: %s\n", SDL_GetError());
        return 2;
    }
    SDL_Rect usable{};
    int unit = kMinimumUnit;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
        unit = std::max(unit, std::min(usable.w / 2, (usable.h - kTitleBarAllowance) / 3));
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 2 * unit, 3 * unit,
                                          SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    SDL_Surface* shown = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!shown) {
        std::fprintf(stderr, "first_frame_floor: %s\n", SDL_GetError());
        SDL_Quit();
        return 2;
    }
    const double scale = std::min(shown->w / 320.0, shown->h / 480.0);
    const int fw = static_cast<int>(std::lround(320 * scale)), fh = static_cast<int>(std::lround(480 * scale));
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, fw, fh);
    cairo_t* cr = cairo_create(image);
    cairo_scale(cr, scale, scale);
    drawPage(cr);
    cairo_destroy(cr);
    cairo_surface_flush(image);
    if (argc > 1) cairo_surface_write_to_png(image, argv[1]);
    SDL_Surface* source =
        SDL_CreateRGBSurfaceWithFormatFrom(cairo_image_surface_get_data(image), fw, fh, 32,
                                           cairo_image_surface_get_stride(image), SDL_PIXELFORMAT_ARGB8888);
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_FillRect(shown, nullptr, SDL_MapRGB(shown->format, 0, 0, 0));
    SDL_Rect to{(shown->w - fw) / 2, (shown->h - fh) / 2, fw, fh};
    SDL_BlitSurface(source, nullptr, shown, &to);
    SDL_UpdateWindowSurface(window);
    SDL_FreeSurface(source);
    cairo_surface_destroy(image);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
