/*
 * Builds and takes apart uncompressed 8-bit BMP files byte by byte. The writer assembles headers,
 * colour table and padded rows in memory through put16 and put32, then saves them in one write.
 * The reader loads the whole file with file_bytes and checks its fields through get16 and get32
 * before it copies a pixel. Both turn the rows over, because the file stores the bottom row first
 * while callers see the top row first.
 */
#include "bmp_fixtures.h"

#include <fstream>
#include <iterator>

namespace {

void put16(std::vector<std::uint8_t>& out, unsigned value) {
  out.push_back(value & 0xFF);
  out.push_back((value >> 8) & 0xFF);
}

// Low byte first, whatever the host's byte order: 1078 (0x436) is stored as 36 04 00 00 in hex.
void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int k = 0; k < 4; ++k) out.push_back((value >> (8 * k)) & 0xFF);
}

// The top byte is widened to unsigned first, because shifting a value of 128 or more by 24 would
// not fit a signed int. The caller must make sure that at + 3 lies inside the buffer.
std::uint32_t get32(const std::vector<std::uint8_t>& in, std::size_t at) {
  return in[at] | (in[at + 1] << 8) | (in[at + 2] << 16) | (std::uint32_t(in[at + 3]) << 24);
}

unsigned get16(const std::vector<std::uint8_t>& in, std::size_t at) {
  return in[at] | (in[at + 1] << 8);
}

}  // namespace

std::vector<tpalette_entry> gray_ramp() {
  std::vector<tpalette_entry> ramp(256);
  for (int i = 0; i < 256; ++i) ramp[i] = {std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)};
  return ramp;
}

void write_indexed_bmp(const std::string& path, int width, int height,
                       const std::vector<tpalette_entry>& palette,
                       const std::vector<std::uint8_t>& indices) {
  // Rows are padded to a multiple of four bytes: width 5 takes 8 bytes, width 8 stays 8.
  const std::uint32_t stride = (width + 3) / 4 * 4;
  const std::uint32_t image_size = stride * height;
  // 14 bytes of file header and 40 of info header, then four bytes per colour; 256 colours put the
  // pixels at 1078.
  const std::uint32_t offset = 54 + 4 * palette.size();
  std::vector<std::uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  put32(out, offset + image_size);
  put32(out, 0);
  put32(out, offset);
  put32(out, 40);
  put32(out, width);
  put32(out, height);
  put16(out, 1);
  put16(out, 8);
  put32(out, 0);
  put32(out, image_size);
  put32(out, 2835);
  put32(out, 2835);
  put32(out, palette.size());
  put32(out, 0);
  for (const auto& entry : palette) {
    // The table stores blue first and ends each entry with a zero byte, unlike the member order of
    // tpalette_entry.
    out.push_back(entry.blue);
    out.push_back(entry.green);
    out.push_back(entry.red);
    out.push_back(0);
  }
  for (int row = height - 1; row >= 0; --row) {
    for (int col = 0; col < width; ++col) out.push_back(indices[std::size_t(row) * width + col]);
    for (std::uint32_t pad = width; pad < stride; ++pad) out.push_back(0);
  }
  // The temporary stream is closed at the end of this statement, so its data is flushed before the
  // function returns.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(out.data()), out.size());
}

// A file that cannot be opened yields an empty vector, the same as an empty file.
std::vector<std::uint8_t> file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

tgray_bmp read_gray_bmp(const std::string& path) {
  tgray_bmp bmp;
  const auto in = file_bytes(path);
  // Guarantees that the fixed header offsets and the 256 table entries read below lie inside the
  // buffer.
  if (in.size() < 54 + 1024) {
    bmp.problem = "too short";
    return bmp;
  }
  if (in[0] != 'B' || in[1] != 'M') bmp.problem = "not BM";
  const auto offset = get32(in, 10);
  const auto header = get32(in, 14);
  const auto width = static_cast<std::int32_t>(get32(in, 18));
  // Read as signed so that a negative height, which marks a top-down file, is caught below.
  const auto height = static_cast<std::int32_t>(get32(in, 22));
  if (header != 40) bmp.problem = "header not 40 bytes";
  if (get16(in, 28) != 8) bmp.problem = "not 8 bits";
  if (get32(in, 30) != 0) bmp.problem = "compressed";
  if (width <= 0 || height <= 0) bmp.problem = "not bottom-up or empty";
  const auto colours = get32(in, 46);
  // In this header a colour count of 0 stands for the full 256 of an 8-bit image.
  if (colours != 256 && colours != 0) bmp.problem = "not 256 colours";
  if (offset != 54 + 1024) bmp.problem = "pixel offset not after the table";
  // The checks above overwrite one another, so the last one that failed is reported. Past this
  // point width and height are positive, which the size arithmetic relies on.
  if (!bmp.problem.empty()) return bmp;
  for (int i = 0; i < 256; ++i) {
    const std::size_t at = 54 + 4 * i;
    if (in[at] != i || in[at + 1] != i || in[at + 2] != i || in[at + 3] != 0) {
      bmp.problem = "colour table is not the gray ramp at entry " + std::to_string(i);
      return bmp;
    }
  }
  const std::size_t stride = (std::size_t(width) + 3) / 4 * 4;
  if (in.size() < offset + stride * height) {
    bmp.problem = "pixel data short";
    return bmp;
  }
  if (get32(in, 2) != in.size()) bmp.problem = "file size field wrong";
  // The image size may be 0 in an uncompressed BMP; any other value must match the padded rows.
  if (get32(in, 34) != 0 && get32(in, 34) != stride * height) bmp.problem = "image size field wrong";
  if (!bmp.problem.empty()) return bmp;
  bmp.width = width;
  bmp.height = height;
  bmp.levels.resize(std::size_t(width) * height);
  for (int row = 0; row < height; ++row) {
    // In a picture 16 rows high, top row 0 comes from stored row 15.
    const std::size_t from = offset + stride * (height - 1 - row);
    for (int col = 0; col < width; ++col) bmp.levels[std::size_t(row) * width + col] = in[from + col];
  }
  bmp.valid = true;
  return bmp;
}
