#pragma once
// Openers for the files the system reads and writes; each reports its own
// failure in a fixed wording and returns 0.

#include <cstdint>
#include <cstdio>

std::int16_t open_input_binary_stream(FILE** stream, const char* name);
std::int16_t open_output_binary_stream(FILE** stream, const char* name);
// Note the argument order: name first. `handle` is -1 after a failure.
int open_input_binary_file(const char* name, int* handle);
