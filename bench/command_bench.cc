// SPDX-License-Identifier: GPL-3.0-or-later
// One copy through the kit's command runner and COMMAND, against the same copy
// through /bin/sh and cp, side by side in one run.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>

#include "src/common/command_runner.h"
#include "src/dos/file.h"
#include "src/dos/process.h"
#include "src/dos/scratch_directory.h"

namespace {

// A document-sized source file in a scratch directory that is the current one.
class CopyScene {
 public:
  CopyScene() {
    dir_.add_file("A", std::string(16 * 1024, 'x'));
    chdir(dir_.path().c_str());
  }
  ~CopyScene() { chdir("/"); }

 private:
  dos::ScratchDirectory dir_;
};

// CPU time (user and system) used so far by the processes this one started and
// waited for: a figure that other load on the machine barely moves.
double children_cpu_us() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  auto us = [](const timeval& t) { return t.tv_sec * 1e6 + t.tv_usec; };
  return us(usage.ru_utime) + us(usage.ru_stime);
}

// Reports the children's CPU time per command beside the wall time.
class ChildCpu {
 public:
  explicit ChildCpu(benchmark::State& state) : state_(state), start_(children_cpu_us()) {}
  ~ChildCpu() {
    state_.counters["child_cpu_us"] =
        benchmark::Counter(children_cpu_us() - start_, benchmark::Counter::kAvgIterations);
  }

 private:
  benchmark::State& state_;
  double start_;
};

// The bench program does not lie beside COMMAND, so naming it in COMSPEC sends
// every line through the processor, as for any other processor.
void BM_CommandCopyThroughProcessor(benchmark::State& state) {
  CopyScene scene;
  setenv("COMSPEC", KIT_DIR "/COMMAND", 1);
  common::SystemRunner runner;
  ChildCpu cpu(state);
  for (auto _ : state) {
    if (runner.run("COPY A B >NUL") != 0) state.SkipWithError("COPY failed");
  }
  unsetenv("COMSPEC");
}

// Without COMSPEC the runner carries the line out itself.
void BM_CommandCopyInProcess(benchmark::State& state) {
  CopyScene scene;
  unsetenv("COMSPEC");
  common::SystemRunner runner;
  ChildCpu cpu(state);
  for (auto _ : state) {
    if (runner.run("COPY A B >NUL") != 0) state.SkipWithError("COPY failed");
  }
}

void BM_ShellCp(benchmark::State& state) {
  CopyScene scene;
  ChildCpu cpu(state);
  for (auto _ : state) {
    int status = 1;
    std::string error;
    if (!dos::run_process("/bin/sh", {"sh", "-c", "cp A B >/dev/null"}, nullptr, {}, &status, &error) ||
        status != 0) {
      state.SkipWithError("sh failed");
    }
  }
}

BENCHMARK(BM_CommandCopyThroughProcessor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CommandCopyInProcess)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShellCp)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
