/*
 * Packs zerotree map values into 2-bit codes, four to a byte from the low bits up, and unpacks
 * them again. A byte reaches the file only when its fourth symbol arrives, so flush must follow
 * the last write_symbol or a partly filled byte is lost.
 */
#include "zerotree/koz_symbols.h"

#include "messages/message_box.h"
#include "zerotree/tzerotree.h"

int show_msg = 1;

namespace {

// Map value of each 2-bit code.
constexpr short symbol_of_code[4] = {ZR, POS, NEG, IZ};

}  // namespace

void tsymbol_writer::write_symbol(short symbol) {
  unsigned code;
  switch (symbol) {
    case POS: code = 1; break;
    case NEG: code = 2; break;
    case IZ: code = 3; break;
    case ZR: code = 0; break;
    default:
      if (show_msg && !message_printf(2, "write_symbol", "Attempt to write non-valid symbol: %d", symbol))
        show_msg = 0;
      code = 3;
      break;
  }
  const int k = symbol_count;
  // The slot is cleared first because symbol_byte still holds the previous byte's bits; code 2 at
  // k = 1 then adds 8.
  symbol_byte = static_cast<unsigned char>((symbol_byte & ~(3u << (2 * k))) | (code << (2 * k)));
  if (k < 3) {
    symbol_count = k + 1;
  } else {
    std::putc(symbol_byte, file_);
    symbol_count = 0;
  }
}

void tsymbol_writer::flush() {
  if (symbol_count == 0) return;
  for (int k = symbol_count; k <= 3; ++k) write_symbol(IZ);
}

int tsymbol_reader::read_symbol(short& out) {
  const int k = symbol_count;
  if (k == 0) {
    const int byte = std::getc(file_);
    if (byte == EOF) return 0;
    symbol_byte = static_cast<unsigned char>(byte);
  }
  out = symbol_of_code[(symbol_byte >> (2 * k)) & 3];
  symbol_count = (k == 3) ? 0 : k + 1;
  return 1;
}
