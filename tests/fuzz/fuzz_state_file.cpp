// data.ini reader: any bytes give a table within its ranges, whose written
// form is the fixed 518 bytes and reads back to the same table.

#include "state_file.h"
#include "text_lines.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  store::ChannelTable table;
  store::decodeStateFile(store::splitLines(QByteArrayView(data, static_cast<qsizetype>(size))), table);
  for (int c = 0; c < store::kChannels; ++c) {
    const store::ChannelEntry &e = *table.entry(c);
    if (e.panSpeed < 0 || e.panSpeed > 15 || e.tiltSpeed < 0 || e.tiltSpeed > 15 || e.zoomSpeed < 0 ||
        e.zoomSpeed > 3 || e.focusSpeed < 0 || e.focusSpeed > 3)
      std::abort();
  }
  const QByteArray written = store::encodeStateFile(table);
  if (written.size() != 518) std::abort();
  store::ChannelTable again;
  store::decodeStateFile(store::splitLines(written), again);
  if (store::encodeStateFile(again) != written) std::abort();
  return 0;
}
