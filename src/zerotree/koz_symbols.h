#pragma once
// The symbol stream of a zerotree file: 2-bit codes, four to a byte, the first
// symbol in the least significant bits. Codes: ZR 0, POS 1, NEG 2, IZ 3.
// Passes follow each other without alignment; after the last pass the
// partly filled byte is completed with IZ codes.

#include <cstdio>

// Whether write_symbol still warns about an invalid symbol; cleared for the
// rest of the program when the user answers such a warning with Cancel.
extern int show_msg;

// Packs symbols into `file` (not owned). One per encoding run.
class tsymbol_writer {
 public:
  explicit tsymbol_writer(FILE* file) : file_(file) {}

  // Appends one symbol (a map value 1 … 4); any other value is warned about
  // ("write_symbol") and written as IZ.
  void write_symbol(short symbol);
  // Completes a partly filled byte with IZ codes, which writes it.
  void flush();

  unsigned char symbol_byte = 0;
  int symbol_count = 0;  // symbols already in symbol_byte, 0 … 3

 private:
  FILE* file_;
};

// Unpacks symbols from `file` (not owned), positioned after the header.
class tsymbol_reader {
 public:
  explicit tsymbol_reader(FILE* file) : file_(file) {}

  // Takes the next symbol into `out` (a map value 1 … 4); 1 on success, 0 when
  // the file has ended (out unchanged). The format has no end marker, so the
  // end is only found where a byte is missing.
  int read_symbol(short& out);

  unsigned char symbol_byte = 0;
  int symbol_count = 0;  // symbols already taken from symbol_byte, 0 … 3

 private:
  FILE* file_;
};
