#pragma once
// Helpers shared by every test: the scripted message-box user and the path of
// the test images.

#include <string>

#include "platform/test_answerer.h"

class timage;

// Installs a ttest_answerer for its lifetime. Any unscripted box fails the
// current test; expectations left unanswered at the end fail it too.
class tscripted_messages {
 public:
  tscripted_messages();
  ~tscripted_messages();
  tscripted_messages(const tscripted_messages&) = delete;
  tscripted_messages& operator=(const tscripted_messages&) = delete;

  ttest_answerer& user() { return user_; }
  ttest_answerer* operator->() { return &user_; }

 private:
  ttest_answerer user_;
  tmessage_answerer* previous_;
};

// Full path of a file in the repository's test-image folder (tests/data); a
// missing file fails the current test with its name.
std::string testdata_path(const std::string& name);

// The gray image of a shared test picture, read once per test program and
// kept (a failed read fails the test and leaves the image empty).
timage& cached_test_image(const std::string& name);

// A fresh, empty temporary folder for this test (removed at exit of the process).
std::string temp_dir();
