// Work items run on a pool of threads: half the processors, at least one.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

template <typename Body>
void ParallelFor(size_t count, const Body& body) {
  std::atomic<size_t> next{0};
  std::vector<std::thread> pool;
  for (unsigned n = std::max(1u, std::thread::hardware_concurrency() / 2); n > 0; --n)
    pool.emplace_back([&] {
      for (size_t i; (i = next++) < count;) body(i);
    });
  for (std::thread& t : pool) t.join();
}
