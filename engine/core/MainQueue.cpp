/*
 * Queues work under a mutex and runs it in posting order.
 */
#include "engine/core/MainQueue.h"

#include <mutex>
#include <vector>

namespace engine {
namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_queue;
}  // namespace

void postToMainThread(std::function<void()> work) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_queue.push_back(std::move(work));
}

void runMainThreadQueue() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    // Running the batch outside the lock lets work post more without deadlocking.
    std::swap(batch, g_queue);
  }
  for (auto& work : batch) work();
}

}  // namespace engine
