/*
 * Reads just enough of a file to recognise a PNG, then lets the matching reader finish from the
 * same handle.
 */
#include "image/picture_reader.h"

#include "messages/file_openers.h"
#include "image/bmp_reader.h"
#include "image/file_bytes.h"
#include "image/png_reader.h"

int read_picture_file(const char* path, tbmp_file& bmp) {
  bmp = tbmp_file{};
  int raw_handle = -1;
  if (!open_input_binary_file(path, &raw_handle)) return 0;
  tfile_handle handle(raw_handle);
  std::vector<std::uint8_t> bytes;
  if (!read_more(handle.get(), kpng_signature_bytes, bytes)) return 0;
  // The handle has moved past the signature, so `bytes` must go along.
  if (is_png_signature(bytes.data(), bytes.size())) return read_png_handle(handle.get(), bytes, bmp);
  return read_bmp_handle(handle.get(), bytes, bmp);
}
