// Encoder and decoder together, on the shared test images and on files cut
// short or tampered with.

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_support.h"
#include "zerotree/koz_header.h"
#include "zerotree/zerotree_decoding.h"
#include "zerotree/zerotree_encoding.h"
#include "zerotree_fixtures.h"

namespace {

// What one encoding left behind: the encoder's state, the planes it showed and the file's bytes.
// The bytes are read back whatever the result, so a test has to check result before it relies on
// them.
struct tencoded {
  int result = 0;
  tzerotree_encoder_state state;
  std::vector<int> shown_planes;  // bit_plane of each display-hook call
  tbytes bytes;
};

// Encodes source to path with a fresh state and hooks that record what is shown. A cap of 0 means
// no limit, so the file then holds every plane; a display call also checks that the state already
// carries the plane total and the map.
tencoded encode(const timage& source, const std::string& path, short wavelet, int cap = 0,
                int show_bit_planes = 0, float percent = 0.0f) {
  tencoded out;
  tzerotree_encoder_settings settings;
  settings.wavelet_type = wavelet;
  settings.compression_percent = percent;
  settings.show_bit_planes = show_bit_planes;
  tzerotree_encoder_hooks hooks;
  hooks.max_bit_plane = [cap] { return cap; };
  hooks.show = [&out](const timage& picture, int plane, int total) {
    EXPECT_EQ(total, out.state.bit_plane_total);
    EXPECT_EQ(picture.rows, out.state.zerotree_map->rows);
    out.shown_planes.push_back(plane);
  };
  timage picture;
  // The cast is unchecked: a tscripted_messages must be alive in the calling test so that the
  // current answerer is a ttest_answerer. The same holds in decode().
  ttest_answerer* user = static_cast<ttest_answerer*>(current_message_answerer());
  user->answer_all(IDOK);
  out.result = zerotree_encoding(source, settings, path.c_str(), picture, out.state, hooks);
  out.bytes = read_bytes(path);
  return out;
}

// Results of one decoding. progressive and shown_planes grow together, so entry k of one belongs
// to entry k of the other; when every pass is shown, pass p is at index p − 1.
struct tdecoded {
  int result = 0;
  tzerotree_decoder_state state;
  timage image;
  std::vector<int> shown_planes;
  std::vector<std::unique_ptr<timage>> progressive;  // a copy of every image shown
};

// The result is put on the heap before decoding, so the display hook can hold a reference to it
// that stays valid when the pointer is returned.
std::unique_ptr<tdecoded> decode(const std::string& path, int progressive = 0) {
  auto out = std::make_unique<tdecoded>();
  tdecoded& d = *out;
  ttest_answerer* user = static_cast<ttest_answerer*>(current_message_answerer());
  user->answer_all(IDOK);
  d.result = zerotree_decode_file(path.c_str(), progressive, d.image, d.state,
                                  [&d](const timage& image, int plane, int) {
                                    d.shown_planes.push_back(plane);
                                    d.progressive.push_back(std::make_unique<timage>());
                                    copy_image(image, *d.progressive.back());
                                  });
  return out;
}

// A 16 × 16 picture with edges, a ramp and a bright spot.
timage& hand_made_image() {
  // One object shared by all calls and refilled with the same values each time. The left half
  // rises by 9 per row from 49 to 184 and the right half is 200.
  static timage image(16, 16);
  for (int i = 1; i <= 16; ++i)
    for (int j = 1; j <= 16; ++j) image.pixels[i][j] = static_cast<unsigned char>(j < 9 ? 40 + 9 * i : 200);
  image.pixels[4][11] = 255;
  image.pixels[12][3] = 0;
  return image;
}

// The highest plane's exponent, a signed 32-bit number stored low byte first at offset 10. 07 00
// 00 00 reads as 7, meaning 8 planes from 7 down to 0; FF FF FF FF reads as -1, meaning none.
int top_plane_of(const tbytes& file) {
  return int(file[10]) | int(file[11]) << 8 | int(file[12]) << 16 | int(file[13]) << 24;
}

// The number of planes written, stored the same way at offset 14. It equals the top plane plus 1
// unless a cap cut the stream earlier.
int total_of(const tbytes& file) {
  return int(file[14]) | int(file[15]) << 8 | int(file[16]) << 16 | int(file[17]) << 24;
}

}  // namespace

class zerotree_round_trip : public ::testing::TestWithParam<std::tuple<const char*, short>> {};

TEST_P(zerotree_round_trip, error_falls_as_planes_grow_and_progressive_ends_the_same) {
  const auto [name, wavelet] = GetParam();
  tscripted_messages user;
  const timage& source = std::string(name) == "hand" ? hand_made_image() : cached_test_image(name);
  const std::string dir = temp_dir();

  const std::string all = dir + "/all.koz";
  const tencoded full = encode(source, all, wavelet);
  ASSERT_EQ(full.result, 1);
  const int planes = top_plane_of(full.bytes) + 1;
  ASSERT_GE(planes, 8);
  EXPECT_EQ(total_of(full.bytes), planes);
  EXPECT_EQ(full.shown_planes, std::vector<int>{planes});
  EXPECT_EQ(full.bytes[0], wavelet);

  const auto last = decode(all);
  ASSERT_EQ(last->result, 1);
  EXPECT_EQ(last->state.data_ended_in_pass, 0);
  EXPECT_EQ(last->state.bit_plane, planes);
  EXPECT_EQ(last->shown_planes, std::vector<int>{planes});
  const double final_error = mean_square_error(source, last->image);
  EXPECT_LT(final_error, 1.0) << name;

  // Progressive decoding shows every pass, and its last image is the same.
  const auto every = decode(all, 1);
  ASSERT_EQ(every->shown_planes.size(), std::size_t(planes));
  EXPECT_TRUE(same_pixels(*every->progressive.back(), last->image));
  double previous = 1e30;
  for (int p = 0; p < planes; ++p) {
    EXPECT_EQ(every->shown_planes[p], p + 1);
    const double error = mean_square_error(source, *every->progressive[p]);
    // Each pass moves every coefficient nearer to its value; truncation to
    // whole gray levels may cost a trifle.
    EXPECT_LE(error, previous + 0.5) << "pass " << p + 1;
    previous = error;
  }
  // The first image has to be more than 50 times worse than the last, so the falling error above
  // cannot be met by images that hardly change.
  EXPECT_LT(final_error * 50, mean_square_error(source, *every->progressive[0]));

  // A capped file is the same stream cut after its last pass: decoding it gives
  // the progressive image of that pass.
  for (int cap : {1, 3, planes - 1}) {
    SCOPED_TRACE(cap);
    const std::string capped = dir + "/cap" + std::to_string(cap) + ".koz";
    const tencoded part = encode(source, capped, wavelet, cap);
    ASSERT_EQ(part.result, 1);
    EXPECT_EQ(total_of(part.bytes), cap);
    EXPECT_EQ(part.shown_planes, std::vector<int>{cap});
    const auto decoded = decode(capped);
    EXPECT_EQ(decoded->state.data_ended_in_pass, 0);
    EXPECT_TRUE(same_pixels(decoded->image, *every->progressive[cap - 1]));
    // Same symbols as the full file up to the padding of its last byte.
    ASSERT_LE(part.bytes.size(), full.bytes.size());
    // The first 18 bytes are the header, whose plane total differs. The last byte is left out
    // because the capped file may fill it with IZ where the full file goes on with symbols of the
    // next pass.
    EXPECT_TRUE(std::equal(part.bytes.begin() + 18, part.bytes.end() - 1, full.bytes.begin() + 18));
  }
}

INSTANTIATE_TEST_SUITE_P(images, zerotree_round_trip,
                         ::testing::Values(std::tuple{"camera_512_gray8.bmp", short(0)},
                                           std::tuple{"camera_512_gray8.bmp", short(1)},
                                           std::tuple{"chelsea_256_gray8.bmp", short(2)},
                                           std::tuple{"chelsea_256_gray8.bmp", short(0)},
                                           std::tuple{"hand", short(0)},
                                           std::tuple{"hand", short(2)}));

TEST(zerotree_encoding, reports_in_order_and_shows_each_pass_when_asked) {
  tscripted_messages user;
  const std::string path = temp_dir() + "/spot.koz";
  const timage& spot = cached_test_image("spot_16x16_gray8.bmp");
  user->expect("Zerotree Encoding", "Transform complete.");
  user->expect("Zerotree Encoding", "Decimation complete.");
  // The spot of gray 254 gives finest Haar details of 254 / 2.
  user->expect("Zerotree Encoding",
               "Max value: 127.00\r\nThreshold:  64.00\r\nMax Bit Plane: 7\r\nSelected Max Bit Plane: 4");
  user->expect("Zerotree Encoding Time",
               "Transform Time:      0\r\nDecimation Time:     0\r\nTotal Encoding Time: 0\r\n");
  tzerotree_encoder_settings settings;
  settings.compression_percent = 50.0f;
  settings.show_bit_planes = 1;
  tzerotree_encoder_state state;
  std::vector<int> shown;
  timage picture;
  tzerotree_encoder_hooks hooks;
  // The maximum of 127 gives 64 as the first threshold, the largest power of two not above it.
  // Halving down to 1 makes 7 planes; the cap of 4 keeps 64, 32, 16 and 8.
  hooks.max_bit_plane = [] { return 4; };
  hooks.show = [&](const timage&, int plane, int total) {
    EXPECT_EQ(total, 4);
    // The hook reads the caller's state during the call, so bit_plane has to be updated before the
    // picture is shown.
    EXPECT_EQ(state.bit_plane, plane);
    shown.push_back(plane);
  };
  EXPECT_EQ(zerotree_encoding(spot, settings, path.c_str(), picture, state, hooks), 1);
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(state.bit_plane, 4);
  EXPECT_EQ(state.bit_plane_total, 4);
  ASSERT_NE(state.zerotree_map, nullptr);
  EXPECT_EQ(picture.rows, 16);
}

// Callers that only want the file or the image leave the map out: the same
// bytes and pixels, no map; a display hook still gets its pictures and maps.
TEST(zerotree_codec, without_the_map_the_file_and_the_image_are_the_same) {
  tscripted_messages messages;
  const std::string dir = temp_dir();
  const timage& source = cached_test_image("chelsea_256_gray8.bmp");
  const tencoded kept = encode(source, dir + "/kept.koz", 1);
  ASSERT_EQ(kept.result, 1);
  messages->answer_all(IDOK);
  tzerotree_encoder_settings settings;
  settings.wavelet_type = 1;
  settings.keep_map = false;
  for (const bool with_hook : {false, true}) {
    SCOPED_TRACE(with_hook ? "with a display hook" : "without a hook");
    tzerotree_encoder_state state;
    tzerotree_encoder_hooks hooks;
    int shown = 0;
    if (with_hook)
      hooks.show = [&](const timage&, int, int) { shown += state.zerotree_map != nullptr ? 1 : 0; };
    timage picture;
    const std::string path = dir + "/unkept.koz";
    ASSERT_EQ(zerotree_encoding(source, settings, path.c_str(), picture, state, hooks), 1);
    EXPECT_EQ(read_bytes(path), kept.bytes);
    EXPECT_EQ(state.bit_plane, kept.state.bit_plane);
    // With keep_map off a map appears only because the hook needs it, and it is still in the state
    // after the call.
    EXPECT_EQ(state.zerotree_map != nullptr, with_hook);
    EXPECT_EQ(shown, with_hook ? 1 : 0);
  }
  for (const int progressive : {0, 1}) {
    const std::unique_ptr<tdecoded> with_map = decode(dir + "/kept.koz", progressive);
    tzerotree_decoder_state state;
    // The decoder takes this choice from its state, whereas the encoder takes it from the
    // settings; it has to be set before the call.
    state.keep_map = false;
    timage image;
    ASSERT_EQ(zerotree_decode_file((dir + "/kept.koz").c_str(), progressive, image, state), 1);
    EXPECT_EQ(state.zerotree_map, nullptr);
    ASSERT_NE(with_map->state.zerotree_map, nullptr);
    EXPECT_EQ(state.bit_plane, with_map->state.bit_plane);
    EXPECT_TRUE(same_pixels(image, with_map->image));
  }
}

TEST(zerotree_encoding, flat_image_gives_the_header_alone) {
  tscripted_messages user;
  const std::string dir = temp_dir();
  const timage& flat = cached_test_image("flat_64x64_gray8.bmp");
  user->expect("Zerotree Encoding", "Transform complete.");
  user->expect("Zerotree Encoding",
               "Max value:   0.00\r\nThreshold:   0.50\r\nMax Bit Plane: 0\r\nSelected Max Bit Plane: 0");
  user->expect("Zerotree Encoding Time");
  // Neither the cap of 5 nor the request to show each pass has any effect when there are no planes
  // to code.
  const tencoded out = encode(flat, dir + "/flat.koz", 0, 5, 1);
  ASSERT_EQ(out.result, 1);
  ASSERT_EQ(out.bytes.size(), 18u);
  // All details are 0, and the reported threshold 0.50 is 2 to the power -1, hence top plane -1
  // and -1 + 1 = 0 planes. The gray itself travels in the header.
  EXPECT_EQ(top_plane_of(out.bytes), -1);
  EXPECT_EQ(total_of(out.bytes), 0);
  EXPECT_TRUE(out.shown_planes.empty());
  EXPECT_EQ(out.state.bit_plane, 0);

  // Decoding reads nothing after the header and shows a uniform gray.
  user->clear();
  const auto decoded = decode(dir + "/flat.koz", 1);
  ASSERT_EQ(decoded->result, 1);
  // With no pass to show, the decoder still calls the hook once, with plane 0, so a caller gets
  // its image.
  EXPECT_EQ(decoded->shown_planes, std::vector<int>{0});
  const int level = decoded->image.pixels[1][1];
  EXPECT_NEAR(level, flat.pixels[1][1], 1);
  for (int i = 1; i <= 64; ++i)
    for (int j = 1; j <= 64; ++j) ASSERT_EQ(decoded->image.pixels[i][j], level);
}

TEST(zerotree_encoding, refuses_an_empty_image_and_writes_no_file) {
  struct tcase {
    const timage& image;
    std::string message;
  };
  // The reference member binds to the temporary timage() and, in brace initialization of an
  // aggregate, extends its life to that of cases.
  const tcase cases[] = {
      {timage(), "There is no image to encode."},
  };
  for (const tcase& c : cases) {
    tscripted_messages user;
    const std::string path = temp_dir() + "/refused.koz";
    user->expect("Zerotree Encoding", c.message);
    tzerotree_encoder_state state;
    timage picture;
    EXPECT_EQ(zerotree_encoding(c.image, {}, path.c_str(), picture, state), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(state.zerotree_map, nullptr);
  }
}

TEST(zerotree_encoding, refuses_a_negative_cap_before_anything_else_and_takes_any_other) {
  {
    tscripted_messages user;
    user->expect("Zerotree Encoding", "Max Bit Plane -1 is negative, so no file is written.");
    const std::string path = temp_dir() + "/cap.koz";
    tzerotree_encoder_state state;
    timage picture;
    tzerotree_encoder_hooks hooks;
    hooks.max_bit_plane = [] { return -1; };
    EXPECT_EQ(zerotree_encoding(hand_made_image(), {}, path.c_str(), picture, state, hooks), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(state.zerotree_map, nullptr);
  }
  // A cap above what the dialog offers is a cap all the same: at n + 1 or
  // beyond it changes nothing.
  tscripted_messages user;
  const std::string dir = temp_dir();
  const tencoded plain = encode(hand_made_image(), dir + "/plain.koz", 0);
  const tencoded above = encode(hand_made_image(), dir + "/above.koz", 0, 1000);
  ASSERT_EQ(above.result, 1);
  // Equal bytes include the plane total, so the header records the planes written and not the cap
  // asked for.
  EXPECT_EQ(above.bytes, plain.bytes);
}

TEST(zerotree_encoding, file_that_cannot_be_created_is_reported) {
  tscripted_messages user;
  const std::string path = temp_dir() + "/no/such/folder/x.koz";
  // No transform report is scripted before this box: opening the file fails first and ends the
  // encoding.
  user->expect("UTOFILE: open output binary stream", "Problem opening binary file " + path + ".");
  tzerotree_encoder_state state;
  timage picture;
  EXPECT_EQ(zerotree_encoding(hand_made_image(), {}, path.c_str(), picture, state), 0);
}

TEST(zerotree_encoding, write_error_is_reported_and_the_device_left_alone) {
  // /dev/full opens normally but fails writes with a no-space error, which drives the path taken
  // after the file was opened. Systems without it skip the test.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  tscripted_messages user;
  user->answer_all(IDOK);
  tzerotree_encoder_state state;
  timage picture;
  EXPECT_EQ(zerotree_encoding(cached_test_image("camera_512_gray8.bmp"), {}, "/dev/full", picture, state), 0);
  ASSERT_FALSE(user->shown().empty());
  EXPECT_EQ(user->shown().back().caption, "Zerotree Encoding");
  EXPECT_EQ(user->shown().back().text, "Problem writing file /dev/full.");
  // Clearing up after a failed write must not remove a path that is a device rather than a regular
  // file.
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

TEST(zerotree_encoding, wavelet_codes_other_than_1_and_2_encode_as_haar) {
  tscripted_messages user;
  const std::string dir = temp_dir();
  const tencoded haar = encode(hand_made_image(), dir + "/h.koz", 0);
  const tencoded seven = encode(hand_made_image(), dir + "/s.koz", 7);
  ASSERT_EQ(seven.bytes.size(), haar.bytes.size());
  EXPECT_EQ(seven.bytes[0], 7);
  // The first two bytes hold the wavelet code, 7 against 0, so the comparison starts after them.
  // The decoder also keeps the 7 in its state instead of turning it into 0.
  EXPECT_TRUE(std::equal(haar.bytes.begin() + 2, haar.bytes.end(), seven.bytes.begin() + 2));
  const auto a = decode(dir + "/h.koz");
  const auto b = decode(dir + "/s.koz");
  EXPECT_TRUE(same_pixels(a->image, b->image));
  EXPECT_EQ(b->state.wavelet_type, 7);
}

TEST(zerotree_decoding, file_cut_short_keeps_the_image_of_the_complete_passes) {
  tscripted_messages user;
  const std::string dir = temp_dir();
  const std::string all = dir + "/all.koz";
  const tencoded full = encode(cached_test_image("chelsea_256_gray8.bmp"), all, 1);
  ASSERT_EQ(full.result, 1);
  const int planes = total_of(full.bytes);
  const auto every = decode(all, 1);
  ASSERT_EQ(every->progressive.size(), std::size_t(planes));

  // The image of no complete pass: the lowpass value alone (plane total 0).
  tbytes lowpass_only(full.bytes.begin(), full.bytes.begin() + 18);
  // Clearing the low byte makes the total 0, as long as it was below 256; the decoder then runs no
  // pass and leaves the image of the header alone.
  lowpass_only[14] = 0;
  write_bytes(dir + "/lowpass.koz", lowpass_only);
  const auto lowpass = decode(dir + "/lowpass.koz");

  const std::size_t size = full.bytes.size();
  std::vector<int> ended;
  // 18 leaves the header without a single symbol and size − 1 takes away only the last byte, so
  // the cuts reach from the first pass to the last.
  for (std::size_t cut : {std::size_t(18), std::size_t(19), size / 100, size / 3, size / 2, size - 1000, size - 1}) {
    SCOPED_TRACE(cut);
    for (int progressive : {0, 1}) {
      const std::string path = dir + "/cut" + std::to_string(cut) + ".koz";
      write_bytes(path, tbytes(full.bytes.begin(), full.bytes.begin() + cut));
      user->clear();
      const auto d = decode(path, progressive);
      ASSERT_EQ(d->result, 1);
      const int pass = d->state.data_ended_in_pass;
      ASSERT_GE(pass, 1);
      ASSERT_LE(pass, planes);
      if (!progressive) ended.push_back(pass);
      EXPECT_EQ(d->state.bit_plane, pass - 1);
      const std::string text = "The data of " + path + " ends in bit plane " + std::to_string(pass) + " of " +
                               std::to_string(planes) + ".\r\nThe image is rebuilt from the " +
                               std::to_string(pass - 1) + " complete bit planes.";
      const auto& boxes = user->shown();
      ASSERT_GE(boxes.size(), 2u);
      EXPECT_EQ(boxes.back().caption, "Zerotree Decoding");
      EXPECT_EQ(boxes.back().text, text);
      // Data ending in pass 5 leaves 4 complete passes, whose image is at index 3, hence pass − 2.
      // Whatever was read of the broken pass must leave no trace in the pixels.
      const timage& expected = pass == 1 ? lowpass->image : *every->progressive[pass - 2];
      EXPECT_TRUE(same_pixels(d->image, expected));
      EXPECT_EQ(d->shown_planes.back(), pass - 1);
      // Progressive: passes 1 … pass − 1 were shown as they came; no more.
      EXPECT_EQ(d->shown_planes.size(), progressive && pass > 1 ? std::size_t(pass - 1) : 1u);
    }
  }
  EXPECT_EQ(ended.front(), 1);
  EXPECT_EQ(ended.back(), planes);
  EXPECT_TRUE(std::is_sorted(ended.begin(), ended.end()));
}

TEST(zerotree_decoding, plane_total_beyond_the_threshold_still_shows_the_last_pass) {
  tscripted_messages user;
  const std::string dir = temp_dir();
  const tencoded full = encode(hand_made_image(), dir + "/all.koz", 0);
  const auto normal = decode(dir + "/all.koz");
  tbytes more = full.bytes;
  // The header now claims 5 planes more than the top plane allows. Decoding stops when the planes
  // run out, at 8 of 13 for a top plane of 7, and does not count this as missing data.
  more[14] = static_cast<std::uint8_t>(more[14] + 5);
  write_bytes(dir + "/more.koz", more);
  const auto d = decode(dir + "/more.koz");
  ASSERT_EQ(d->result, 1);
  EXPECT_EQ(d->state.data_ended_in_pass, 0);
  EXPECT_EQ(d->state.bit_plane, total_of(full.bytes));
  // The hook has to run at the last real pass, since the pass number never reaches the claimed
  // total.
  EXPECT_EQ(d->shown_planes, std::vector<int>{total_of(full.bytes)});
  EXPECT_TRUE(same_pixels(d->image, normal->image));
}

TEST(zerotree_decoding, cancel_on_the_report_keeps_the_previous_image) {
  tscripted_messages user;
  const std::string dir = temp_dir();
  encode(hand_made_image(), dir + "/a.koz", 0);
  user->clear();
  user->answer_all(0);
  user->expect("Zerotree Decoding", "", IDCANCEL);
  // The file holds a 16 × 16 picture, so a 3 × 3 image of gray 9 shows whether the decoder touched
  // the caller's image.
  timage image(3, 3);
  image.init_image_struct(9);
  tzerotree_decoder_state state;
  int shown = 0;
  EXPECT_EQ(zerotree_decode_file((dir + "/a.koz").c_str(), 0, image, state,
                                 [&](const timage&, int, int) { ++shown; }),
            0);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(image.rows, 3);
  EXPECT_EQ(image.pixels[2][2], 9);
}

TEST(zerotree_decoding, bad_header_or_missing_file_decodes_nothing) {
  tscripted_messages user;
  const std::string dir = temp_dir();
  tbytes header(18, 0);
  // Rows is stored low byte first at offset 2: 01 80 is 0x8001 = 32769, and 79 3F below is 0x3F79
  // = 16249.
  header[2] = 0x01;
  header[3] = 0x80;  // side 32769
  write_bytes(dir + "/big.koz", header);
  header[2] = 0x79;
  header[3] = 0x3F;  // side 16249: no power of two, 2.6 GB of matrices
  write_bytes(dir + "/largest.koz", header);
  user->expect("Zerotree Decoding", dir + "/big.koz is not a zerotree file: Rows 32769 is outside 1 to 16249.");
  // 16249 is the largest side the range check accepts, so this file gets past it and fails on the
  // power-of-two rule instead.
  user->expect("Zerotree Decoding", dir + "/largest.koz cannot be decoded: Rows 16249 is not a power of two.");
  user->expect("UTOFILE: open input binary stream");
  for (const char* name : {"/big.koz", "/largest.koz", "/missing.koz"}) {
    timage image;
    tzerotree_decoder_state state;
    EXPECT_EQ(zerotree_decode_file((dir + name).c_str(), 1, image, state), 0);
    EXPECT_EQ(image.rows, 0);
    EXPECT_EQ(state.zerotree_map, nullptr);
  }
}
