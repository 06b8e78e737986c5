#include "support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

tscripted_messages::tscripted_messages() {
  user_.on_unexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  previous_ = set_message_answerer(&user_);
}

tscripted_messages::~tscripted_messages() {
  set_message_answerer(previous_);
  EXPECT_EQ(user_.pending(), 0u) << "scripted message boxes never shown";
}

std::string testdata_path(const std::string& name) {
  return std::string(KOR_TESTDATA_DIR) + "/" + name;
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
