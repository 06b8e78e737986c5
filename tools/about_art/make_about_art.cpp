// Makes the program's About picture and icon and writes them as C++ data.
//
// The About picture is a two-level Haar decomposition of a small drawing of
// ours (a sun over mountains above the letters K O R), laid out as the usual
// pyramid: the approximation top left in a cool ramp, the detail bands around
// it in a warm ramp of coefficient magnitudes. The icon is the same idea in
// 32 x 32 pixels and 16 colours.
//
// Usage: make_about_art <out.cpp> [<about.bmp> <icon.bmp>]
// The optional BMP files are for looking at the pictures.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct tcolour {
  std::uint8_t r, g, b;
};

using tplane = std::vector<std::vector<float>>;

tplane make_plane(int rows, int cols, float v = 0.0f) { return tplane(rows, std::vector<float>(cols, v)); }

float segment_distance(float px, float py, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  const float len2 = dx * dx + dy * dy;
  float t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  const float qx = ax + t * dx - px, qy = ay + t * dy - py;
  return std::sqrt(qx * qx + qy * qy);
}

// The drawing, in a unit box scaled to `cols` x `rows`; gray values 0..255,
// one sample per pixel centre.
tplane draw_scene_sharp(int rows, int cols, bool letters) {
  tplane p = make_plane(rows, cols);
  const float sx = static_cast<float>(cols), sy = static_cast<float>(rows);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const float x = (c + 0.5f) / sx, y = (r + 0.5f) / sy;
      float v = 210.0f - 90.0f * y;  // sky, darker toward the ground
      const float sun = std::hypot((x - 0.70f) * sx, (y - 0.20f) * sy) / sx;
      if (sun < 0.13f) v = 250.0f;
      else if (sun < 0.17f) v = 225.0f;
      const float ridge1 = 0.52f - 0.30f * std::max(0.0f, 1.0f - std::fabs(x - 0.30f) / 0.35f);
      const float ridge2 = 0.55f - 0.20f * std::max(0.0f, 1.0f - std::fabs(x - 0.78f) / 0.30f);
      if (y > ridge2) v = 95.0f;
      if (y > ridge1) v = 60.0f;
      if (y > 0.56f) v = 35.0f;
      p[r][c] = v;
    }
  }
  if (!letters) return p;
  // K O R as thick strokes in the lower third.
  struct tseg { float ax, ay, bx, by; };
  const tseg strokes[] = {
      {0.10f, 0.64f, 0.10f, 0.90f}, {0.10f, 0.78f, 0.28f, 0.64f}, {0.14f, 0.75f, 0.28f, 0.90f},  // K
      {0.70f, 0.64f, 0.70f, 0.90f}, {0.70f, 0.64f, 0.80f, 0.64f}, {0.70f, 0.77f, 0.80f, 0.77f},  // R
      {0.78f, 0.77f, 0.90f, 0.90f},
  };
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const float x = (c + 0.5f) / sx, y = (r + 0.5f) / sy;
      float d = 1.0f;
      for (const tseg& s : strokes) {
        d = std::min(d, segment_distance(x * sx, y * sy, s.ax * sx, s.ay * sy, s.bx * sx, s.by * sy) / sx);
      }
      // the O, and the bowl of the R
      d = std::min(d, std::fabs(std::hypot((x - 0.49f) * sx, (y - 0.77f) * sy * 0.75f) / sx - 0.09f));
      if (x > 0.80f) d = std::min(d, std::fabs(std::hypot((x - 0.80f) * sx, (y - 0.705f) * sy) / sx - 0.065f));
      if (d < 0.028f) p[r][c] = 245.0f;
    }
  }
  return p;
}

// The drawing with soft edges: each pixel the mean of 4 x 4 samples, then a
// [1 2 1] blur. A sharp edge between the two pixels of a Haar pair gives no
// detail at all; soft edges show in the detail bands wherever they fall.
tplane draw_scene(int rows, int cols, bool letters) {
  constexpr int n = 4;
  const tplane fine = draw_scene_sharp(rows * n, cols * n, letters);
  tplane p = make_plane(rows, cols);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      float sum = 0.0f;
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) sum += fine[r * n + i][c * n + j];
      p[r][c] = sum / (n * n);
    }
  auto at = [&](const tplane& q, int r, int c) {
    return q[std::clamp(r, 0, rows - 1)][std::clamp(c, 0, cols - 1)];
  };
  tplane h = p;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) h[r][c] = (at(p, r, c - 1) + 2 * p[r][c] + at(p, r, c + 1)) / 4;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) p[r][c] = (at(h, r - 1, c) + 2 * h[r][c] + at(h, r + 1, c)) / 4;
  return p;
}

// One level of the orthonormal Haar transform on the top-left rows x cols
// block: rows first, then columns, averages into the first half.
void haar_level(tplane& p, int rows, int cols) {
  const float k = 1.0f / std::sqrt(2.0f);
  std::vector<float> t(std::max(rows, cols));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols / 2; ++c) {
      t[c] = (p[r][2 * c] + p[r][2 * c + 1]) * k;
      t[cols / 2 + c] = (p[r][2 * c] - p[r][2 * c + 1]) * k;
    }
    for (int c = 0; c < cols; ++c) p[r][c] = t[c];
  }
  for (int c = 0; c < cols; ++c) {
    for (int r = 0; r < rows / 2; ++r) {
      t[r] = (p[2 * r][c] + p[2 * r + 1][c]) * k;
      t[rows / 2 + r] = (p[2 * r][c] - p[2 * r + 1][c]) * k;
    }
    for (int r = 0; r < rows; ++r) p[r][c] = t[r];
  }
}

// Maps a decomposition to colour indices: `approx_levels` indices from
// `approx_base` for the approximation, `detail_levels` from `detail_base` for
// detail magnitudes (square-root scaled so faint edges still show).
std::vector<std::vector<int>> index_pyramid(const tplane& p, int levels, int approx_base, int approx_levels,
                                            int detail_base, int detail_levels, int line_index) {
  const int rows = static_cast<int>(p.size()), cols = static_cast<int>(p[0].size());
  const int ar = rows >> levels, ac = cols >> levels;
  const float gain = static_cast<float>(1 << levels);
  // Each level's bands get their own scale, so the fine edges show as well as the coarse ones.
  auto level_of = [&](int r, int c) {
    int l = 0;
    while (l + 1 < levels && r < (rows >> (l + 1)) && c < (cols >> (l + 1))) ++l;
    return l;
  };
  std::vector<float> dmax(levels, 1.0f);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      if (r >= ar || c >= ac) dmax[level_of(r, c)] = std::max(dmax[level_of(r, c)], std::fabs(p[r][c]));
  // In large pictures each detail shows as the largest magnitude of its 2 x 2
  // neighbourhood within its band, so one-pixel edges come out two pixels
  // wide and survive the shrinking into the About box.
  auto band_of = [&](int r, int c) {
    const int l = level_of(r, c);
    return 4 * l + 2 * (r >= (rows >> (l + 1))) + (c >= (cols >> (l + 1)));
  };
  const bool widen = rows >= 64;
  auto magnitude = [&](int r, int c) {
    float m = std::fabs(p[r][c]);
    if (!widen) return m;
    for (int dr = -1; dr <= 0; ++dr)
      for (int dc = -1; dc <= 0; ++dc) {
        const int rr = r + dr, cc = c + dc;
        if (rr >= 0 && cc >= 0 && (rr >= ar || cc >= ac) && band_of(rr, cc) == band_of(r, c))
          m = std::max(m, std::fabs(p[rr][cc]));
      }
    return m;
  };
  std::vector<std::vector<int>> out(rows, std::vector<int>(cols));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      if (r < ar && c < ac) {
        const float v = std::clamp(p[r][c] / gain / 255.0f, 0.0f, 1.0f);
        out[r][c] = approx_base + std::min(approx_levels - 1, static_cast<int>(v * approx_levels));
      } else {
        const float v = std::sqrt(magnitude(r, c) / dmax[level_of(r, c)]);
        out[r][c] = detail_base + std::min(detail_levels - 1, static_cast<int>(v * detail_levels));
      }
    }
  }
  // Lines between the bands, two pixels wide in large pictures so that they
  // survive being shrunk into the About box.
  const int thickness = rows >= 64 ? 2 : 1;
  for (int l = 0; l < levels; ++l) {
    const int br = rows >> (l + 1), bc = cols >> (l + 1);
    for (int t = 0; t < thickness; ++t) {
      for (int c = 0; c < (cols >> l); ++c) out[br - t][c] = line_index;
      for (int r = 0; r < (rows >> l); ++r) out[r][bc - t] = line_index;
    }
  }
  return out;
}

tcolour lerp(tcolour a, tcolour b, float t) {
  auto m = [t](std::uint8_t x, std::uint8_t y) {
    return static_cast<std::uint8_t>(std::lround(x + (static_cast<float>(y) - x) * t));
  };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

// A ramp through the given stops, `n` colours.
std::vector<tcolour> ramp(const std::vector<tcolour>& stops, int n) {
  std::vector<tcolour> out;
  for (int i = 0; i < n; ++i) {
    const float t = n > 1 ? static_cast<float>(i) / (n - 1) * (stops.size() - 1) : 0.0f;
    const int k = std::min(static_cast<int>(t), static_cast<int>(stops.size()) - 2);
    out.push_back(lerp(stops[k], stops[k + 1], t - k));
  }
  return out;
}

void put16(std::vector<std::uint8_t>& v, unsigned x) {
  v.push_back(x & 0xFF);
  v.push_back((x >> 8) & 0xFF);
}
void put32(std::vector<std::uint8_t>& v, unsigned x) {
  put16(v, x & 0xFFFF);
  put16(v, x >> 16);
}

// A whole BMP file: file header, 40-byte info header, colour table, bottom-up rows.
std::vector<std::uint8_t> bmp_file(const std::vector<std::vector<int>>& idx, const std::vector<tcolour>& table,
                                   int bits) {
  const int rows = static_cast<int>(idx.size()), cols = static_cast<int>(idx[0].size());
  const int stride = ((cols * bits + 31) / 32) * 4;
  const unsigned offset = 14 + 40 + 4 * static_cast<unsigned>(table.size());
  const unsigned size = offset + static_cast<unsigned>(stride * rows);
  std::vector<std::uint8_t> v;
  v.push_back('B');
  v.push_back('M');
  put32(v, size);
  put32(v, 0);
  put32(v, offset);
  put32(v, 40);
  put32(v, static_cast<unsigned>(cols));
  put32(v, static_cast<unsigned>(rows));
  put16(v, 1);
  put16(v, static_cast<unsigned>(bits));
  put32(v, 0);
  put32(v, static_cast<unsigned>(stride * rows));
  put32(v, 2835);
  put32(v, 2835);
  put32(v, static_cast<unsigned>(table.size()));
  put32(v, 0);
  for (const tcolour& c : table) {
    v.push_back(c.b);
    v.push_back(c.g);
    v.push_back(c.r);
    v.push_back(0);
  }
  for (int r = rows - 1; r >= 0; --r) {
    std::vector<std::uint8_t> row(stride, 0);
    for (int c = 0; c < cols; ++c) {
      if (bits == 8) row[c] = static_cast<std::uint8_t>(idx[r][c]);
      else row[c / 2] |= static_cast<std::uint8_t>(idx[r][c] << (c % 2 == 0 ? 4 : 0));
    }
    v.insert(v.end(), row.begin(), row.end());
  }
  return v;
}

std::vector<std::uint8_t> about_picture() {
  constexpr int width = 157, height = 209, pw = 144, ph = 192;
  // colour table: 0 frame, 1 band lines, 2..129 approximation, 130..255 details
  std::vector<tcolour> table;
  table.push_back({18, 28, 58});
  table.push_back({240, 236, 220});
  for (tcolour c : ramp({{12, 24, 64}, {40, 96, 160}, {150, 200, 230}, {250, 252, 255}}, 128)) table.push_back(c);
  for (tcolour c : ramp({{20, 14, 30}, {120, 30, 40}, {225, 120, 30}, {255, 225, 120}}, 126)) table.push_back(c);
  tplane p = draw_scene(ph, pw, true);
  haar_level(p, ph, pw);
  haar_level(p, ph / 2, pw / 2);
  const auto pyr = index_pyramid(p, 2, 2, 128, 130, 126, 1);
  std::vector<std::vector<int>> idx(height, std::vector<int>(width, 0));
  const int top = (height - ph) / 2, left = (width - pw) / 2;
  for (int r = 0; r < ph; ++r)
    for (int c = 0; c < pw; ++c) idx[top + r][left + c] = pyr[r][c];
  return bmp_file(idx, table, 8);
}

std::vector<std::uint8_t> icon_picture() {
  // 0..6 approximation, 7..14 details, 15 band lines
  std::vector<tcolour> table = ramp({{12, 24, 64}, {60, 120, 180}, {230, 240, 255}}, 7);
  for (tcolour c : ramp({{30, 16, 30}, {160, 50, 40}, {255, 200, 80}}, 8)) table.push_back(c);
  table.push_back({240, 236, 220});
  tplane p = draw_scene_sharp(32, 32, false);
  // a bold K over the scene, so the icon reads at its size
  for (int r = 6; r < 28; ++r) {
    for (int c = 0; c < 32; ++c) {
      const float d = std::min({segment_distance(c + 0.5f, r + 0.5f, 9, 6, 9, 27),
                                segment_distance(c + 0.5f, r + 0.5f, 10, 17, 22, 6),
                                segment_distance(c + 0.5f, r + 0.5f, 12, 15, 23, 27)});
      if (d < 2.0f) p[r][c] = 250.0f;
    }
  }
  tplane t = p;
  haar_level(t, 32, 32);
  auto idx = index_pyramid(t, 1, 0, 7, 7, 8, 15);
  return bmp_file(idx, table, 4);
}

void write_array(std::FILE* f, const char* name, const std::vector<std::uint8_t>& v) {
  std::fprintf(f, "extern const unsigned char %s[];\nconst unsigned char %s[] = {", name, name);
  for (std::size_t i = 0; i < v.size(); ++i) std::fprintf(f, "%s%u,", i % 24 == 0 ? "\n    " : "", v[i]);
  std::fprintf(f, "\n};\nextern const unsigned int %s_size;\nconst unsigned int %s_size = %zu;\n\n", name, name,
               v.size());
}

void write_file(const char* path, const std::vector<std::uint8_t>& v) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(v.data()), v.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: %s <out.cpp> [<about.bmp> <icon.bmp>]\n", argv[0]);
    return 2;
  }
  const auto about = about_picture();
  const auto icon = icon_picture();
  std::FILE* f = std::fopen(argv[1], "w");
  if (f == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(f, "// Made by tools/about_art/make_about_art.cpp; do not edit.\n\n");
  write_array(f, "about_bmp_file_data", about);
  write_array(f, "kor_icon_bmp_data", icon);
  std::fclose(f);
  if (argc == 4) {
    write_file(argv[2], about);
    write_file(argv[3], icon);
  }
  return 0;
}
