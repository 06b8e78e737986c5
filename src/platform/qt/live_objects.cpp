// Counts of what the layer holds, and failures injected into its calls for tests.

#include <algorithm>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/qt/gdi_context.h"
#include "platform/qt/gdi_objects.h"
#include "platform/qt/injected_failures.h"
#include "platform/qt/window_record.h"

namespace {

// fail_next_call accepts just these names. Each must match the string its function hands to
// injected_failure, or the failure asked for would never come due.
const char* const injectable[] = {
    "GetDC",         "BeginPaint",       "CreateCompatibleDC", "CreateCompatibleBitmap", "CreateDIBitmap",
    "CreatePalette", "CreatePen",        "CreateSolidBrush",   "CreateFont",             "SelectObject",
    "SelectPalette", "StretchBlt",       "BitBlt",             "SetDIBitsToDevice",      "StretchDIBits",
    "OpenClipboard", "SetClipboardData"};

// For each function, the calls still to pass before each pending failure.
std::map<std::string, std::vector<int>>& pending() {
  static std::map<std::string, std::vector<int>> table;
  return table;
}

}  // namespace

bool injected_failure(const char* function_name) {
  auto& table = pending();
  if (table.empty()) return false;
  auto found = table.find(function_name);
  if (found == table.end()) return false;
  std::vector<int>& countdowns = found->second;
  // A countdown of 0 means this very call. With 0 and 2 pending, this call fails and leaves 1, the
  // next passes and leaves 0, and the third fails.
  const bool fail = std::find(countdowns.begin(), countdowns.end(), 0) != countdowns.end();
  // Countdowns that have come due go before the rest are lowered; otherwise they would drop below
  // zero and never match again.
  countdowns.erase(std::remove(countdowns.begin(), countdowns.end(), 0), countdowns.end());
  for (int& left : countdowns) --left;
  // Dropping the empty entry lets the early return above work again. The countdowns reference is
  // dead from here on.
  if (countdowns.empty()) table.erase(found);
  return fail;
}

void fail_next_call(const std::string& function_name, int skip) {
  if (std::find(std::begin(injectable), std::end(injectable), function_name) == std::end(injectable))
    throw std::invalid_argument("fail_next_call: the layer has no injectable function \"" + function_name + "\"");
  // A negative skip is treated as 0, so the very next call fails.
  pending()[function_name].push_back(std::max(0, skip));
}

void clear_injected_failures() { pending().clear(); }

tlive_objects live_objects() {
  tlive_objects live;
  live.gdi_objects = gdi_live_object_count();
  live.device_contexts = dc_live_count();
  // Windows in the middle of being destroyed still count, though they may no longer be alive.
  for (const auto& record : all_window_records())
    if (record->alive() || record->state == twindow_handle::tstate::destroying) ++live.windows;
  return live;
}
