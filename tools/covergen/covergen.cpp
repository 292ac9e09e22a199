// Draws the catalogue's cover pictures. Reads the list written by web/scripts/cover-manifest.mjs (one entry
// per track and curated playlist: its name, colour, icon, genre and the files to write at which sizes) and
// writes each file as WebP. A cover is a diagonal gradient of the item's colour, a motif chosen by its genre
// family (waves, rings, bars or arcs) placed by a hash of its id so that siblings differ, the icon in a
// frosted disc and, from 150 px up, the genre and the name set in type.
//
//   calmeria_covergen --manifest covers.json --out web/public/covers
//
// The drawing depends only on the manifest and the installed fonts (the emoji come from Noto Color Emoji).

#include <cairo.h>
#include <pango/pangocairo.h>
#include <webp/encode.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Rgb {
  double r, g, b;
};

struct CoverSpec {
  std::string id;
  std::string title;
  std::string label;  // the small line above the title (genre or subgenre)
  std::string icon;
  std::string family;  // waves | rings | bars | arcs
  Rgb colour;
  std::vector<std::pair<int, std::string>> files;  // size in px, path relative to --out
};

constexpr double kPi = 3.14159265358979323846;
constexpr int kSmallestSizeWithText = 150;
constexpr float kWebpQuality = 88.0F;

Rgb parse_hex_colour(const std::string& hex) {
  if (hex.size() != 7 || hex[0] != '#') throw std::runtime_error("not a #RRGGBB colour: " + hex);
  const auto channel = [&](std::size_t at) { return std::stoi(hex.substr(at, 2), nullptr, 16) / 255.0; };
  return {channel(1), channel(3), channel(5)};
}

Rgb mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

double luminance(Rgb c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; }

// FNV-1a: a stable number from the id, from which each cover takes its own placement of the motif.
std::uint32_t hash_of(std::string_view text) {
  std::uint32_t h = 2166136261U;
  for (const char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619U;
  }
  return h;
}

// A value in [0, 1) taken from bits of the hash.
double fraction(std::uint32_t hash, int slot) {
  const std::uint32_t mixed =
      (hash >> (slot * 5 % 27)) ^ (hash * (2654435761U + static_cast<std::uint32_t>(slot)));
  return static_cast<double>(mixed % 1000U) / 1000.0;
}

// The background: the colour, lifted towards white at the top left and deepened at the bottom right.
void draw_background(cairo_t* cr, const CoverSpec& spec) {
  const Rgb light = mix(spec.colour, {1, 1, 1}, 0.18);
  const Rgb deep = mix(spec.colour, {0.04, 0.03, 0.08}, 0.55);
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 1, 1);
  cairo_pattern_add_color_stop_rgb(gradient, 0, light.r, light.g, light.b);
  cairo_pattern_add_color_stop_rgb(gradient, 1, deep.r, deep.g, deep.b);
  cairo_set_source(cr, gradient);
  cairo_paint(cr);
  cairo_pattern_destroy(gradient);

  cairo_pattern_t* glow = cairo_pattern_create_radial(0.18, 0.12, 0, 0.18, 0.12, 0.75);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 0.22);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);
}

// Calm genres: layered sine waves across the lower half.
void draw_waves(cairo_t* cr, std::uint32_t h) {
  for (int layer = 0; layer < 4; ++layer) {
    const double base = 0.50 + layer * 0.09 + fraction(h, layer) * 0.05;
    const double amplitude = 0.025 + fraction(h, layer + 4) * 0.035;
    const double frequency = 1.2 + fraction(h, layer + 8) * 1.3;
    const double phase = fraction(h, layer + 12) * 2 * kPi;
    cairo_move_to(cr, 0, 1);
    for (int step = 0; step <= 64; ++step) {
      const double x = step / 64.0;
      cairo_line_to(cr, x, base + amplitude * std::sin(2 * kPi * frequency * x + phase));
    }
    cairo_line_to(cr, 1, 1);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.07 + layer * 0.025);
    cairo_fill(cr);
  }
}

// Jazz, bossa, lounge: the grooves of a record, off centre.
void draw_rings(cairo_t* cr, std::uint32_t h) {
  const double cx = 0.62 + fraction(h, 1) * 0.25;
  const double cy = 0.40 + fraction(h, 2) * 0.25;
  cairo_set_line_width(cr, 0.006);
  for (int ring = 1; ring <= 14; ++ring) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, 0.035 * ring + fraction(h, 3) * 0.02, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.20 - ring * 0.011);
    cairo_stroke(cr);
  }
  cairo_arc(cr, cx, cy, 0.05, 0, 2 * kPi);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
  cairo_fill(cr);
}

// Electronic genres: the bars of a level meter along the bottom.
void draw_bars(cairo_t* cr, std::uint32_t h) {
  constexpr int kBars = 14;
  const double width = 1.0 / kBars;
  for (int bar = 0; bar < kBars; ++bar) {
    const double envelope = 0.5 + 0.5 * std::sin(kPi * (bar + 0.5) / kBars);
    const double height = (0.12 + fraction(h, bar) * 0.38) * envelope;
    cairo_rectangle(cr, bar * width + width * 0.18, 1 - height, width * 0.64, height);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.10 + 0.10 * fraction(h, bar + 3));
    cairo_fill(cr);
  }
}

// Pop, indie, R&B and the rest: large soft arcs sweeping in from a corner.
void draw_arcs(cairo_t* cr, std::uint32_t h) {
  const double cx = 1.05 - fraction(h, 1) * 0.2;
  const double cy = 1.05 - fraction(h, 2) * 0.35;
  for (int arc = 0; arc < 5; ++arc) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, 0.22 + arc * 0.13, 0, 2 * kPi);
    cairo_set_line_width(cr, 0.035 + 0.02 * fraction(h, arc + 5));
    cairo_set_source_rgba(cr, 1, 1, 1, 0.16 - arc * 0.022);
    cairo_stroke(cr);
  }
}

void draw_motif(cairo_t* cr, const CoverSpec& spec) {
  const std::uint32_t h = hash_of(spec.id);
  if (spec.family == "waves") {
    draw_waves(cr, h);
  } else if (spec.family == "rings") {
    draw_rings(cr, h);
  } else if (spec.family == "bars") {
    draw_bars(cr, h);
  } else {
    draw_arcs(cr, h);
  }
}

// Lays `text` out in `font`, `px` pixels high, wrapped at `width` (none when not positive), at most `lines`
// lines, ellipsised.
PangoLayout* text_layout(cairo_t* cr, const std::string& text, const char* font, double px, double width,
                         int lines) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* description = pango_font_description_from_string(font);
  pango_font_description_set_absolute_size(description, px * PANGO_SCALE);
  pango_layout_set_font_description(layout, description);
  pango_font_description_free(description);
  pango_layout_set_width(layout, width > 0 ? static_cast<int>(width * PANGO_SCALE) : -1);
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
  pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
  pango_layout_set_height(layout, -lines);
  pango_layout_set_text(layout, text.c_str(), -1);
  return layout;
}

// The icon in a frosted disc: top left with text, centred and larger on the small artwork.
void draw_icon(cairo_t* cr, const CoverSpec& spec, double size, bool with_text) {
  if (spec.icon.empty()) return;
  const double radius = size * (with_text ? 0.105 : 0.25);
  const double cx = with_text ? size * 0.075 + radius : size * 0.5;
  const double cy = with_text ? size * 0.075 + radius : size * 0.5;
  cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, std::max(1.0, size * 0.004));
  cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
  cairo_stroke(cr);

  // Centred on its drawn pixels: an emoji's line box has room above and below the picture.
  PangoLayout* layout = text_layout(cr, spec.icon, "Noto Color Emoji", radius * 1.1, -1, 1);
  PangoRectangle ink{};
  pango_layout_get_pixel_extents(layout, &ink, nullptr);
  cairo_move_to(cr, cx - ink.x - ink.width / 2.0, cy - ink.y - ink.height / 2.0);
  cairo_set_source_rgb(cr, 1, 1, 1);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
}

// The genre line and the name, bottom left, over a shade that keeps them readable on light colours.
void draw_text(cairo_t* cr, const CoverSpec& spec, double size) {
  const double margin = size * 0.075;
  const double text_width = size - 2 * margin;
  PangoLayout* title = text_layout(cr, spec.title, "Sans Bold", size * 0.092, text_width, 3);
  PangoLayout* label = text_layout(cr, spec.label, "Sans Bold", size * 0.038, text_width, 1);
  int title_w = 0;
  int title_h = 0;
  int label_w = 0;
  int label_h = 0;
  pango_layout_get_pixel_size(title, &title_w, &title_h);
  pango_layout_get_pixel_size(label, &label_w, &label_h);

  const double title_top = size - margin - title_h;
  const double label_top = title_top - label_h - size * 0.012;

  cairo_pattern_t* shade = cairo_pattern_create_linear(0, label_top - size * 0.12, 0, size);
  const double strength = luminance(spec.colour) > 0.55 ? 0.55 : 0.38;
  cairo_pattern_add_color_stop_rgba(shade, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, strength);
  cairo_rectangle(cr, 0, label_top - size * 0.12, size, size);
  cairo_set_source(cr, shade);
  cairo_fill(cr);
  cairo_pattern_destroy(shade);

  cairo_set_source_rgba(cr, 1, 1, 1, 0.78);
  cairo_move_to(cr, margin, label_top);
  pango_cairo_show_layout(cr, label);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_move_to(cr, margin, title_top);
  pango_cairo_show_layout(cr, title);
  g_object_unref(title);
  g_object_unref(label);
}

// Cairo's ARGB32 is premultiplied, native-endian; WebP wants straight RGBA bytes.
std::vector<std::uint8_t> rgba_of(cairo_surface_t* surface, int size) {
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < size; ++x) {
      const std::uint32_t pixel = row[x];
      const unsigned alpha = pixel >> 24U;
      const auto unpremultiply = [alpha](unsigned channel) {
        return static_cast<std::uint8_t>(alpha == 0 ? 0
                                                    : std::min(255U, (channel * 255U + alpha / 2) / alpha));
      };
      std::uint8_t* out = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      out[0] = unpremultiply((pixel >> 16U) & 0xFFU);
      out[1] = unpremultiply((pixel >> 8U) & 0xFFU);
      out[2] = unpremultiply(pixel & 0xFFU);
      out[3] = static_cast<std::uint8_t>(alpha);
    }
  }
  return rgba;
}

void write_webp(cairo_surface_t* surface, int size, const fs::path& path) {
  const std::vector<std::uint8_t> rgba = rgba_of(surface, size);
  std::uint8_t* encoded = nullptr;
  const std::size_t length = WebPEncodeRGBA(rgba.data(), size, size, size * 4, kWebpQuality, &encoded);
  if (length == 0) throw std::runtime_error("WebP encoding failed for " + path.string());
  fs::create_directories(path.parent_path());
  const fs::path partial = path.string() + ".part";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(encoded), static_cast<std::streamsize>(length));
    if (!out) {
      WebPFree(encoded);
      throw std::runtime_error("cannot write " + partial.string());
    }
  }
  WebPFree(encoded);
  fs::rename(partial, path);
}

void render(const CoverSpec& spec, int size, const fs::path& path) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  cairo_save(cr);
  cairo_scale(cr, size, size);
  draw_background(cr, spec);
  draw_motif(cr, spec);
  cairo_restore(cr);
  const bool with_text = size >= kSmallestSizeWithText;
  draw_icon(cr, spec, size, with_text);
  if (with_text) draw_text(cr, spec, size);
  const cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  if (status != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    throw std::runtime_error(std::string("drawing failed: ") + cairo_status_to_string(status));
  }
  write_webp(surface, size, path);
  cairo_surface_destroy(surface);
}

std::vector<CoverSpec> read_manifest(const fs::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  const nlohmann::json manifest = nlohmann::json::parse(in);
  std::vector<CoverSpec> specs;
  for (const auto& entry : manifest.at("covers")) {
    CoverSpec spec{
        .id = entry.at("id").get<std::string>(),
        .title = entry.at("title").get<std::string>(),
        .label = entry.at("label").get<std::string>(),
        .icon = entry.value("icon", std::string()),
        .family = entry.at("family").get<std::string>(),
        .colour = parse_hex_colour(entry.at("color").get<std::string>()),
        .files = {},
    };
    for (const auto& file : entry.at("files")) {
      const int size = file.at("size").get<int>();
      const auto relative = fs::path(file.at("path").get<std::string>());
      // The manifest names files under the output folder only.
      if (size < 16 || size > 2048 || relative.is_absolute() ||
          relative.lexically_normal().string().starts_with("..")) {
        throw std::runtime_error("bad cover file in the manifest: " + relative.string());
      }
      spec.files.emplace_back(size, relative.string());
    }
    specs.push_back(std::move(spec));
  }
  return specs;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path manifest;
  fs::path out;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view flag = argv[i];
    if (flag == "--manifest") {
      manifest = argv[i + 1];
    } else if (flag == "--out") {
      out = argv[i + 1];
    }
  }
  if (manifest.empty() || out.empty()) {
    std::cerr << "usage: calmeria_covergen --manifest covers.json --out DIR\n";
    return 2;
  }
  try {
    int written = 0;
    for (const CoverSpec& spec : read_manifest(manifest)) {
      for (const auto& [size, relative] : spec.files) {
        render(spec, size, out / relative);
        ++written;
      }
    }
    std::cout << "covergen: " << written << " covers in " << out.string() << "\n";
  } catch (const std::exception& error) {
    std::cerr << "covergen: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
