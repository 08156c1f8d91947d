#include "line_names.h"

#include <algorithm>

namespace store {

LineNames readLineNames(const QList<QByteArray> &lines, Problems &problems) {
  LineNames names;
  const auto take = [&](const KeyValue &line) {
    const bool port = line.key.size() == 4 && line.key.startsWith("COM") && line.key[3] >= '1' && line.key[3] <= '4';
    if (!port) {
      problems.add(line.lineNumber, "\"" + QString::fromUtf8(line.key) + "\" is not COM1, COM2, COM3 or COM4");
      return;
    }
    // A device path is bytes the kernel takes as they are, but no one means
    // a control character in one.
    const auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20; };
    if (line.value.isEmpty() || std::any_of(line.value.begin(), line.value.end(), control)) {
      problems.add(line.lineNumber, "names no device or URL");
      return;
    }
    const auto index = static_cast<std::size_t>(line.key[3] - '1');
    names.line[index] = line.value;
    names.at[index] = line.lineNumber;
  };
  forEachKeyValue(lines, problems, take, "COMn = DEVICE or URL");
  return names;
}

} // namespace store
