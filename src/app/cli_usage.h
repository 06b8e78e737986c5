#pragma once
// The texts `kor` prints about itself: the full usage (--help), the version
// line (--version) and the one-line hint that follows a usage error.

#include <string>

extern const char* const kor_usage_text;
extern const char* const kor_version_text;

// One line: "kor: <problem>" and where to find the usage.
std::string usage_error_text(const std::string& problem);
