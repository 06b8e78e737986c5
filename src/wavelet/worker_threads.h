#pragma once
// How many threads the computing code uses (the 2-D transforms, the zerotree
// encoder's passes), and the two ways it uses them: independent blocks in
// fixed contiguous ranges, or independent tasks taken in order. Every block
// or task is computed exactly as it would be alone, so the results are the
// same for every thread count.

#include <functional>

// The machine's cores (1 when the count is unknown).
int machine_threads();
// The count in use; initially machine_threads().
int worker_threads();
// Sets the count; values below 1 mean 1.
void set_worker_threads(int count);

// Workers worth using for `blocks` blocks when each should get at least
// min_blocks of them: 1 … worker_threads().
int block_workers(int blocks, int min_blocks);

// Calls work(first, last, worker) for blocks 0 .. blocks - 1 split into
// `workers` contiguous ranges, worker w taking range w; the calling thread
// takes range 0 and returns when all are done. When a thread cannot be
// started its range runs on the calling thread.
void run_block_ranges(int blocks, int workers, const std::function<void(int first, int last, int worker)>& work);

// Calls task(k) once for every k = 0 .. tasks - 1 on at most `workers`
// threads (the calling thread among them), each thread taking the next
// task not yet taken; returns when all are done.
void run_tasks(int tasks, int workers, const std::function<void(int task)>& task);
