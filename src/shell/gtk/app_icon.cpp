/*
 * Produces the application icon from the first source that works: a compiled-in tray image, the
 * logo among the embedded assets, or a drawing made with cairo. Both images pass through the same
 * PNG decoder, which also brings them to the wanted size. A source that fails yields null, and the
 * next one is tried.
 */
#include "shell/gtk/app_icon.h"

#include <cairo.h>
#include <gdk/gdk.h>

#include <cmath>
#include <optional>

#include "core/asset_table.h"
#include "core/embedded_assets.h"

#if CALMERIA_HAS_TRAY_ICON
extern "C" const unsigned char calmeria_tray_icon_png[];
extern "C" const unsigned long long calmeria_tray_icon_png_size;
#endif

namespace calmeria::shell::gtk {
namespace {

GdkPixbuf* pixbuf_from_png(const void* bytes, std::size_t size, int wanted) {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  GdkPixbuf* scaled = nullptr;
  if (gdk_pixbuf_loader_write(loader, static_cast<const guchar*>(bytes), size, nullptr) &&
      gdk_pixbuf_loader_close(loader, nullptr)) {
    if (GdkPixbuf* full = gdk_pixbuf_loader_get_pixbuf(loader)) {
      // The loader owns the decoded image, so an exact fit needs its own reference to outlive it.
      // Otherwise a scaled copy is made, with both sides forced to the wanted size, which
      // stretches an image that is not square.
      scaled = gdk_pixbuf_get_width(full) == wanted && gdk_pixbuf_get_height(full) == wanted
                   ? GDK_PIXBUF(g_object_ref(full))
                   : gdk_pixbuf_scale_simple(full, wanted, wanted, GDK_INTERP_HYPER);
    }
  } else {
    // A loader must be closed before it is released, even after a failed write.
    gdk_pixbuf_loader_close(loader, nullptr);
  }
  g_object_unref(loader);
  return scaled;
}

// The player application's logo, when its build ships one.
GdkPixbuf* load_embedded_logo(int size) {
  const assets::Asset* logo = assets::find_asset(assets::embedded_assets(), "/logo192.png");
  if (logo == nullptr) return nullptr;
  const std::optional<std::string> bytes = assets::decompress(*logo);
  if (!bytes) return nullptr;
  return pixbuf_from_png(bytes->data(), bytes->size(), size);
}

// Drawn when no logo is embedded: a violet rounded square with three white equaliser bars.
GdkPixbuf* draw_fallback_icon(int size) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  const double s = size;
  const double r = s * 0.22;
  cairo_new_sub_path(cr);
  // Cairo's y axis points down, so the arcs run clockwise from the top right corner, and cairo
  // joins them with the straight sides.
  cairo_arc(cr, s - r, r, r, -M_PI / 2, 0);
  cairo_arc(cr, s - r, s - r, r, 0, M_PI / 2);
  cairo_arc(cr, r, s - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, r, r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, s, s);
  cairo_pattern_add_color_stop_rgb(gradient, 0, 0x8b / 255.0, 0x5c / 255.0, 0xf6 / 255.0);
  cairo_pattern_add_color_stop_rgb(gradient, 1, 0x6d / 255.0, 0x28 / 255.0, 0xd9 / 255.0);
  cairo_set_source(cr, gradient);
  cairo_fill(cr);
  cairo_pattern_destroy(gradient);

  cairo_set_source_rgb(cr, 1, 1, 1);
  const double bar_width = s * 0.12;
  const double heights[] = {0.34, 0.56, 0.42};
  for (int i = 0; i < 3; ++i) {
    // At size 100 the bars start at 27, 45 and 63 and are 12 wide, with gaps of 6; the first is 34
    // high and starts at 33 from the top.
    const double x = s * (0.27 + 0.18 * i);
    const double h = s * heights[i];
    cairo_rectangle(cr, x, (s - h) / 2, bar_width, h);
  }
  cairo_fill(cr);
  cairo_destroy(cr);
  // Finishes pending drawing before the pixels are copied out; the copy does not need the surface
  // afterwards.
  cairo_surface_flush(surface);
  GdkPixbuf* pixbuf = gdk_pixbuf_get_from_surface(surface, 0, 0, size, size);
  cairo_surface_destroy(surface);
  return pixbuf;
}

}  // namespace

GdkPixbuf* create_app_icon(int size) {
#if CALMERIA_HAS_TRAY_ICON
  if (GdkPixbuf* icon = pixbuf_from_png(calmeria_tray_icon_png, calmeria_tray_icon_png_size, size))
    return icon;
#endif
  if (GdkPixbuf* logo = load_embedded_logo(size)) return logo;
  return draw_fallback_icon(size);
}

}  // namespace calmeria::shell::gtk
