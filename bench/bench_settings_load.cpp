// Loading the preset names of all 64 channels: 64 files of 64 names each,
// half in Windows-1251, half in UTF-8.

#include "settings_files.h"
#include "work_folder.h"

#include <benchmark/benchmark.h>

static void loadAllPresetFiles(benchmark::State &state) {
  WorkFolder folder;
  for (int channel = 1; channel <= 64; ++channel) {
    QByteArray text;
    for (int preset = 0; preset < 64; ++preset)
      text += (channel % 2 ? QByteArray("\xCF\xF0\xE5\xF1\xE5\xF2 ") : QByteArray("Пресет ")) +
              QByteArray::number(preset) + "\r\n";
    folder.write(store::presetFileName(channel), text);
  }
  store::ChannelTable table;
  for (auto _ : state) {
    store::loadPresetNames(folder.path(), table);
    benchmark::DoNotOptimize(table.entry(63)->presetNames.size());
  }
}
BENCHMARK(loadAllPresetFiles)->Unit(benchmark::kMillisecond);
