#pragma once
// Inside the layer: the failures a test asked for with fail_next_call.

// True when this call of `function_name` is to fail; counts the call.
bool injected_failure(const char* function_name);
