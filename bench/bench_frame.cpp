// Building a frame the way the panel does: command field at the action,
// header at the first send.

#include "commands.h"
#include "decoder.h"
#include "frame.h"

#include <benchmark/benchmark.h>

static void buildMoveFrame(benchmark::State &state) {
  ptz::PendingFrame frame;
  int channel = 0;
  for (auto _ : state) {
    frame.writeCommand(*ptz::moveCommand(10, 5, 5));
    frame.writeHeader(channel);
    channel = (channel + 1) % ptz::kChannelCount;
    benchmark::DoNotOptimize(frame.data());
  }
}
BENCHMARK(buildMoveFrame);

static void describeFrame(benchmark::State &state) {
  ptz::PendingFrame frame;
  frame.writeCommand(*ptz::presetStoreCommand(40));
  frame.writeHeader(12);
  for (auto _ : state) benchmark::DoNotOptimize(ptz::describeFrame({frame.data(), ptz::kFrameSize}));
}
BENCHMARK(describeFrame);
