#include "wavelet/worker_threads.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <vector>

namespace {

std::atomic<int> thread_count{machine_threads()};

}  // namespace

int machine_threads() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : static_cast<int>(cores);
}

int worker_threads() { return thread_count.load(std::memory_order_relaxed); }

void set_worker_threads(int count) { thread_count.store(std::max(count, 1), std::memory_order_relaxed); }

int block_workers(int blocks, int min_blocks) {
  const int by_size = std::max(1, blocks / std::max(min_blocks, 1));
  return std::max(1, std::min(worker_threads(), by_size));
}

void run_block_ranges(int blocks, int workers, const std::function<void(int, int, int)>& work) {
  if (blocks <= 0) return;
  workers = std::max(1, std::min(workers, blocks));
  auto first_of = [&](int w) { return static_cast<int>(static_cast<long long>(blocks) * w / workers); };
  std::vector<std::thread> threads;
  threads.reserve(static_cast<std::size_t>(workers - 1));
  for (int w = 1; w < workers; ++w) {
    try {
      threads.emplace_back(work, first_of(w), first_of(w + 1) - 1, w);
    } catch (const std::exception&) {
      work(first_of(w), first_of(w + 1) - 1, w);
    }
  }
  work(0, first_of(1) - 1, 0);
  for (std::thread& t : threads) t.join();
}

void run_tasks(int tasks, int workers, const std::function<void(int)>& task) {
  if (tasks <= 0) return;
  workers = std::max(1, std::min(workers, tasks));
  std::atomic<int> next{0};
  auto drain = [&] {
    for (int k = next.fetch_add(1); k < tasks; k = next.fetch_add(1)) task(k);
  };
  std::vector<std::thread> threads;
  threads.reserve(static_cast<std::size_t>(workers - 1));
  for (int w = 1; w < workers; ++w) {
    try {
      threads.emplace_back(drain);
    } catch (const std::exception&) {
      break;  // the threads already started and this one share the tasks
    }
  }
  drain();
  for (std::thread& t : threads) t.join();
}
