// The two halves of a benchmark of one translated frame against the plain
// C++ loop doing the same work. The machine M runs the translated frame
// (frame_once), says whether anything reached a logging fake (logged) and
// takes its set-up down (done); the host loop H runs the same frame on host
// copies (frame). check(m, h) prepares both and compares one frame of each,
// answering what differs ("" when they agree); calls() counts the calls the
// machine's stand-ins answered.
#pragma once
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "runtime/ee/memory.h"

template <class M, class H, class Check, class Calls>
void bench_machine_frames(benchmark::State &state, Check check, Calls calls) {
  auto m = std::make_unique<M>();
  auto h = std::make_unique<H>();
  std::string e = check(*m, *h);
  if (!e.empty())
    state.SkipWithError(e.c_str());
  u64 before = calls();
  for (auto _ : state) {
    m->frame_once();
    benchmark::ClobberMemory();
  }
  if (e.empty() && m->logged())
    state.SkipWithError("a timed frame reached a logging fake");
  using C = benchmark::Counter;
  state.counters["calls_out"] =
      C((double)(calls() - before), C::kAvgIterations);
  m->done();
}

template <class M, class H, class Check>
void bench_host_frames(benchmark::State &state, Check check) {
  auto m = std::make_unique<M>();
  auto h = std::make_unique<H>();
  std::string e = check(*m, *h);
  if (!e.empty())
    state.SkipWithError(e.c_str());
  m->done();
  for (auto _ : state) {
    h->frame();
    benchmark::DoNotOptimize(*h);
    benchmark::ClobberMemory();
  }
}
