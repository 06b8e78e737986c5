#pragma once
// How many threads the 2-D transforms use, and the one way they use them:
// independent blocks (groups of rows or of columns) handed out in fixed
// contiguous ranges. Every block is computed exactly as it would be alone, so
// the results are the same for every thread count.

#include <functional>

// The machine's cores (1 when the count is unknown).
int machine_threads();
// The count the transforms use; initially machine_threads().
int transform_threads();
// Sets the count; values below 1 mean 1.
void set_transform_threads(int count);

// Workers worth using for `blocks` blocks when each should get at least
// min_blocks of them: 1 … transform_threads().
int block_workers(int blocks, int min_blocks);

// Calls work(first, last, worker) for blocks 0 .. blocks - 1 split into
// `workers` contiguous ranges, worker w taking range w; the calling thread
// takes range 0 and returns when all are done. When a thread cannot be
// started its range runs on the calling thread.
void run_block_ranges(int blocks, int workers, const std::function<void(int first, int last, int worker)>& work);
