#pragma once
// Runs parsed `kor` commands. A job is one command on one input (and its
// output); a single run is one job and its summary. The process's
// tcli_messages answerer must exist.

#include "app/cli_figures.h"
#include "app/cli_options.h"

// The command on request.input and request.output; result.ok is 1 when it
// succeeded, 0 after the failure's message. Nothing escapes: a failed
// allocation or any other exception is one more failure.
void run_kor_job(const tkor_request& request, tjob_result& result);

// One job and then its summary; the exit code, 0 or 1.
int run_kor_command(const tkor_request& request);
