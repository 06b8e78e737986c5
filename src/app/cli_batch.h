#pragma once
// A batch: one command over several inputs, each written into one folder
// under its own name (`kor compress a.bmp b.bmp -o DIR`). The files are
// spread over worker processes, one per processor unless --jobs says
// otherwise; processes rather than threads, because the core talks through
// one process-wide message answerer. A worker's failure is its file's alone:
// the others go on, and its output is never left half written. While
// standard error is a terminal a progress line shows how far the batch is;
// at the end a table gives each file's figures.

#include "app/cli_options.h"

// Runs the batch of `request` (inputs and output_dir set). The exit code:
// 0 when every file succeeded, 1 when any failed.
int run_batch(const tkor_request& request);
