#pragma once
// Runs one parsed `kor` command. Returns the exit code: 0 when it succeeded,
// 1 when it failed (the failure has been reported on stderr).

#include "app/cli_options.h"

int run_kor_command(const tkor_request& request);
