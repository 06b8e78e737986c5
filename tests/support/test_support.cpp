/*
 * Gives tests a scripted user for message boxes, checked paths to pictures, a cache of loaded
 * images and new temporary folders. Failures go through non-fatal GoogleTest macros, so a helper
 * still returns and its caller goes on.
 */
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <random>

#include "image/bmp_gray_image.h"
#include "image/timage.h"

tscripted_messages::tscripted_messages() {
  user_.on_unexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  previous_ = set_message_answerer(&user_);
}

tscripted_messages::~tscripted_messages() {
  // The earlier answerer goes back before user_ is destroyed, so nested scripts must end in
  // reverse order.
  set_message_answerer(previous_);
  EXPECT_EQ(user_.pending(), 0u) << "scripted message boxes never shown";
}

std::string testdata_path(const std::string& name) {
  std::string path = std::string(KOR_TESTDATA_DIR) + "/" + name;
  if (!std::filesystem::is_regular_file(path)) ADD_FAILURE() << "test data file missing: " << path;
  return path;
}

timage& cached_test_image(const std::string& name) {
  static std::map<std::string, std::unique_ptr<timage>> cache;
  auto& slot = cache[name];
  // A null slot marks a name not read yet. The static map owns the image, so a change made through
  // the reference reaches later callers.
  if (!slot) {
    slot = std::make_unique<timage>();
    EXPECT_EQ(read_gray_image(testdata_path(name).c_str(), *slot), 1) << name;
  }
  return *slot;
}

std::string temp_dir() {
  namespace fs = std::filesystem;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string leaf = info ? std::string(info->test_suite_name()) + "." + info->name() : "kor";
  for (char& c : leaf)
    if (c == '/') c = '_';
  std::random_device rd;
  fs::path dir = fs::temp_directory_path() / ("kor-test-" + leaf + "-" + std::to_string(rd()));
  fs::create_directories(dir);
  return dir.string();
}
