/*
 * Runs zerotree symbols through the writer and the reader by way of temporary files and compares
 * bytes and sequences. Each symbol takes two bits, so a byte leaves the writer only after four
 * symbols or on a flush, which fills the gap with IZ. The reader cannot tell such padding from
 * data, so the number of symbols has to be known elsewhere.
 */
#include "zerotree/koz_symbols.h"

#include <gtest/gtest.h>

#include <random>

#include "support/test_support.h"
#include "zerotree_fixtures.h"

namespace {

tbytes written(const std::vector<short>& symbols, bool flush) {
  tstream out(std::tmpfile());
  tsymbol_writer writer(out.get());
  for (short s : symbols) writer.write_symbol(s);
  if (flush) writer.flush();
  return contents_of(out.get());
}

}  // namespace

TEST(koz_symbols, pack_four_to_a_byte_first_in_the_low_bits) {
  // From the low bits up, the codes are POS 01, ZR 00, NEG 10 and IZ 11, and 11 10 00 01 is 0xE1.
  EXPECT_EQ(written({POS, ZR, NEG, IZ}, false), tbytes{0xE1});
  EXPECT_EQ(written({POS}, false), tbytes{});  // the byte waits for its fourth symbol
  EXPECT_EQ(written({POS}, true), tbytes{0xFD});
  EXPECT_EQ(written({ZR, ZR, ZR, ZR, NEG}, true), (tbytes{0x00, 0xFE}));
  EXPECT_EQ(written({IZ, IZ, IZ, IZ}, true), tbytes{0xFF});  // nothing left to pad
  EXPECT_EQ(written({}, true), tbytes{});
}

TEST(koz_symbols, invalid_symbol_is_warned_about_and_written_as_iz) {
  ASSERT_EQ(show_msg, 1);
  {
    tscripted_messages user;
    user->expect("write_symbol", "Attempt to write non-valid symbol: 5", IDOK);
    user->expect("write_symbol", "Attempt to write non-valid symbol: 0", IDCANCEL);
    EXPECT_EQ(written({ZT, 0, -3, POS}, false), tbytes{0x7F});  // -3 after Cancel: no box
    EXPECT_EQ(show_msg, 0);
  }
  // show_msg is global and Cancel cleared it, so it is set back for the tests that follow.
  show_msg = 1;
}

TEST(koz_symbols, reader_returns_the_written_sequence_and_finds_the_end) {
  std::mt19937 random(7);
  std::vector<short> symbols(1001);
  for (short& s : symbols) s = static_cast<short>(1 + random() % 4);
  const tbytes bytes = written(symbols, true);
  // 1001 symbols fill 250 bytes and start one more, which the flush completes with three IZ.
  ASSERT_EQ(bytes.size(), 251u);
  tstream in = stream_of(bytes);
  tsymbol_reader reader(in.get());
  for (std::size_t k = 0; k < symbols.size(); ++k) {
    short s = 0;
    ASSERT_EQ(reader.read_symbol(s), 1);
    ASSERT_EQ(s, symbols[k]) << k;
  }
  short s = 0;
  for (int pad = 0; pad < 3; ++pad) {
    ASSERT_EQ(reader.read_symbol(s), 1);
    EXPECT_EQ(s, IZ);
  }
  s = 42;
  EXPECT_EQ(reader.read_symbol(s), 0);
  EXPECT_EQ(s, 42);
  EXPECT_EQ(reader.read_symbol(s), 0);  // and stays at the end
}

TEST(koz_symbols, codes_map_to_their_symbols) {
  tstream in = stream_of({0xE1});
  tsymbol_reader reader(in.get());
  short got[4];
  for (short& s : got) ASSERT_EQ(reader.read_symbol(s), 1);
  EXPECT_EQ(got[0], POS);
  EXPECT_EQ(got[1], ZR);
  EXPECT_EQ(got[2], NEG);
  EXPECT_EQ(got[3], IZ);
}
