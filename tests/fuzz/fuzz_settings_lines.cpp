// The settings-file lines reader with name decoding: no line holds a line end
// or a NUL, the line limit holds, and every line decodes to a name.

#include "text_lines.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const QByteArrayView bytes(data, static_cast<qsizetype>(size));
  const QList<QByteArray> lines = store::splitLines(bytes);
  for (const QByteArray &line : lines) {
    if (line.contains('\r') || line.contains('\n') || line.contains('\0')) std::abort();
    (void)store::decodeName(line).size();
  }
  if (store::splitLines(bytes, 64).size() > 64) std::abort();
  if (store::splitLines(bytes, 64) != lines.mid(0, 64)) std::abort();
  return 0;
}
