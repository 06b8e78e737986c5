#include "wavelet/worker_threads.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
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

namespace {

// Threads started once and kept for the life of the program: starting and
// ending threads for every call costs more than the work of a small one
// (each ending thread also hands its stack back to the system, which
// interrupts every core the program runs on).
class tworker_pool {
 public:
  // The pool lives as long as the program and is never taken down: its
  // threads wait for work until the process ends them. Joining them at exit
  // would only make each give its stack back to the system, one interrupt
  // of every core after another.
  static tworker_pool& instance() {
    alignas(tworker_pool) static unsigned char storage[sizeof(tworker_pool)];
    static tworker_pool* const pool = ::new (storage) tworker_pool;
    return *pool;
  }

  // Calls job(slot) for slot = 1 .. slots - 1 on pool threads and slot 0 on
  // the calling thread; returns when all have returned. Slots that find no
  // thread (none could be started, or the caller is itself a pool thread)
  // run on the calling thread.
  void run(int slots, const std::function<void(int)>& job) {
    if (slots <= 1 || on_pool_thread()) {
      for (int slot = 0; slot < slots; ++slot) job(slot);
      return;
    }
    tbatch batch{&job, slots};
    {
      std::lock_guard<std::mutex> lock(mutex_);
      grow(slots - 1);
      queue_.push_back(&batch);
    }
    wake_.notify_all();
    take_slots(batch);  // the caller takes slot 0 and whatever is left
    std::unique_lock<std::mutex> lock(mutex_);
    // A batch is off the queue once every slot is taken.
    done_.wait(lock, [&] { return batch.finished == batch.slots; });
  }

 private:
  struct tbatch {
    const std::function<void(int)>* job;
    int slots;
    int next = 0;      // under mutex_
    int finished = 0;  // under mutex_
  };

  tworker_pool() = default;

  static bool& pool_thread_flag() {
    thread_local bool flag = false;
    return flag;
  }
  static bool on_pool_thread() { return pool_thread_flag(); }

  // Starts threads until there are `wanted` (as far as the system lets).
  // A child process made by fork has none of its parent's threads: it lets
  // go of their records and starts its own.
  void grow(int wanted) {
    if (owner_ != ::getpid()) {
      for (std::thread& t : threads_) t.detach();
      threads_.clear();
      owner_ = ::getpid();
    }
    while (static_cast<int>(threads_.size()) < wanted) {
      try {
        threads_.emplace_back([this] { serve(); });
      } catch (const std::exception&) {
        return;
      }
    }
  }

  // Takes the batch's slots one by one until none is left.
  void take_slots(tbatch& batch) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (batch.next < batch.slots) {
      const int slot = batch.next++;
      if (batch.next == batch.slots) queue_.erase(std::find(queue_.begin(), queue_.end(), &batch));
      lock.unlock();
      (*batch.job)(slot);
      lock.lock();
      if (++batch.finished == batch.slots) done_.notify_all();
    }
  }

  void serve() {
    pool_thread_flag() = true;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return !queue_.empty(); });
      tbatch& batch = *queue_.front();
      const int slot = batch.next++;
      if (batch.next == batch.slots) queue_.erase(queue_.begin());
      lock.unlock();
      (*batch.job)(slot);
      lock.lock();
      if (++batch.finished == batch.slots) done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::vector<tbatch*> queue_;
  std::vector<std::thread> threads_;
  pid_t owner_ = ::getpid();  // the process whose threads threads_ holds
};

}  // namespace

void run_block_ranges(int blocks, int workers, const std::function<void(int, int, int)>& work) {
  if (blocks <= 0) return;
  workers = std::max(1, std::min(workers, blocks));
  auto first_of = [&](int w) { return static_cast<int>(static_cast<long long>(blocks) * w / workers); };
  tworker_pool::instance().run(workers, [&](int w) { work(first_of(w), first_of(w + 1) - 1, w); });
}

void run_tasks(int tasks, int workers, const std::function<void(int)>& task) {
  if (tasks <= 0) return;
  workers = std::max(1, std::min(workers, tasks));
  std::atomic<int> next{0};
  tworker_pool::instance().run(workers, [&](int) {
    for (int k = next.fetch_add(1); k < tasks; k = next.fetch_add(1)) task(k);
  });
}
