// Decoding the packed page as one page load does: each of its files once.
#include <benchmark/benchmark.h>

#include "page.hpp"

namespace {

void decode_page(benchmark::State& state) {
  const auto entries = host::kPage.entries();
  for (auto _ : state) {
    for (const auto& entry : entries) {
      auto bytes = host::kPage.get(entry.key);
      benchmark::DoNotOptimize(bytes);
    }
  }
  double packed = 0;
  double plain = 0;
  for (const auto& entry : entries) {
    packed += static_cast<double>(entry.compressed.size());
    plain += static_cast<double>(entry.size);
  }
  state.counters["files"] = static_cast<double>(entries.size());
  state.counters["packed_bytes"] = packed;
  state.counters["plain_bytes"] = plain;
}
BENCHMARK(decode_page)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
