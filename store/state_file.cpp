/*
 * Maps data.ini to and from the seven stored fields of the channel table through one table of line
 * descriptions, so decoding, encoding and checking share each key and character rule. Decoding is
 * lenient and applies whatever characters it can. stateFileProblems instead decodes each character
 * into a scratch entry and re-encodes it, reporting any character that does not come back
 * unchanged.
 */
#include "state_file.h"

#include "commands.h"
#include "text_lines.h"

#include <algorithm>
#include <optional>

namespace store {
namespace {

// Every key in kLines is exactly this long, padded with spaces before the colon and trailing
// space.
constexpr qsizetype kKeyLength = 8;

// One line of the file: its key, and how a channel's value is written and read.
struct StateLine {
  const char *key;
  char (*encode)(const ChannelEntry &);
  // Applies one value character; a character that is not valid changes nothing.
  void (*decode)(ChannelEntry &, char);
};

std::optional<int> lensDigitValue(char c) {
  if (c >= '0' && c <= '3') return c - '0';
  return std::nullopt;
}

char flagChar(bool on) { return on ? '1' : '0'; }
char hexChar(int value) { return ptz::hexDigit(value).value_or('0'); } // speeds stay in 0 to 15
char decimalChar(int value) { return static_cast<char>('0' + value); }

// Any character but "0" switches a flag on.
template <bool ChannelEntry::*Flag> constexpr StateLine flagLine(const char *key) {
  return {key, [](const ChannelEntry &e) { return flagChar(e.*Flag); },
          [](ChannelEntry &e, char c) { e.*Flag = c != '0'; }};
}

template <int ChannelEntry::*Speed, std::optional<int> (*Read)(char), char (*Write)(int)>
constexpr StateLine speedLine(const char *key) {
  return {key, [](const ChannelEntry &e) { return Write(e.*Speed); },
          [](ChannelEntry &e, char c) {
            if (const auto value = Read(c)) e.*Speed = *value;
          }};
}

// This is also the order encodeStateFile writes the lines in.
constexpr StateLine kLines[] = {
    flagLine<&ChannelEntry::autoOn>("AUTO  : "),
    flagLine<&ChannelEntry::irisOn>("IRIS  : "),
    flagLine<&ChannelEntry::agcOn>("AGC   : "),
    speedLine<&ChannelEntry::panSpeed, ptz::hexValue, hexChar>("PAN   : "),
    speedLine<&ChannelEntry::tiltSpeed, ptz::hexValue, hexChar>("TILT  : "),
    speedLine<&ChannelEntry::zoomSpeed, lensDigitValue, decimalChar>("ZOOM  : "),
    speedLine<&ChannelEntry::focusSpeed, lensDigitValue, decimalChar>("FOCUS : "),
};

} // namespace

void decodeStateFile(const QList<QByteArray> &lines, ChannelTable &table) {
  for (const QByteArray &line : lines) {
    const QByteArrayView key = QByteArrayView(line).first(std::min(kKeyLength, line.size()));
    for (const StateLine &known : kLines) {
      // Every line whose first eight bytes match is applied, so a repeated key overrides the
      // earlier line.
      if (key != QByteArrayView(known.key)) continue;
      // A 40-byte line gives 32 values, a line of eight bytes or fewer gives none, and bytes past
      // the 72nd are not read.
      const qsizetype values = std::min<qsizetype>(line.size() - kKeyLength, kChannels);
      for (int channel = 0; channel < values; ++channel)
        known.decode(*table.entry(channel), line[kKeyLength + channel]);
    }
  }
}

QByteArray encodeStateFile(const ChannelTable &table) {
  QByteArray text;
  for (const StateLine &known : kLines) {
    text += known.key;
    for (int channel = 0; channel < kChannels; ++channel) text += known.encode(*table.entry(channel));
    text += "\r\n";
  }
  return text;
}

void loadStateFile(const QString &path, ChannelTable &table) {
  // Clearing first means a missing file or line leaves those fields at zero rather than at earlier
  // values.
  table.clearStoredFields();
  if (const auto lines = readLines(path)) decodeStateFile(*lines, table);
}

QStringList stateFileProblems(const QList<QByteArray> &lines) {
  QStringList problems;
  for (const StateLine &known : kLines) {
    const QString name = QString::fromLatin1(known.key).section(' ', 0, 0);
    // Only the first line with a key is checked, while decoding applies every line with that key.
    const auto line =
        std::find_if(lines.begin(), lines.end(), [&](const QByteArray &l) { return l.startsWith(known.key); });
    if (line == lines.end()) {
      problems << QStringLiteral("no %1 line: every channel's %1 is the default").arg(name);
      continue;
    }
    const qsizetype number = line - lines.begin() + 1;
    if (line->size() != kKeyLength + kChannels)
      problems << QStringLiteral("line %1 (%2) holds %3 values, not %4")
                      .arg(number)
                      .arg(name)
                      .arg(line->size() - kKeyLength)
                      .arg(kChannels);
    for (qsizetype channel = 0; channel < std::min<qsizetype>(line->size() - kKeyLength, kChannels); ++channel) {
      const char value = line->at(kKeyLength + channel);
      ChannelEntry entry;
      known.decode(entry, value);
      // A zoom value '5' is refused by lensDigitValue, so the scratch entry keeps 0 and '0'
      // differs from '5'. A flag 'x' decodes as on and re-encodes as '1', so it is reported too.
      if (known.encode(entry) == value) continue;
      problems << QStringLiteral("line %1 (%2): '%3' for channel %4 is not a value the panel writes")
                      .arg(number)
                      .arg(name)
                      .arg(QLatin1Char(value >= 0x20 && value < 0x7F ? value : '?'))
                      .arg(channel + 1);
      break;
    }
  }
  return problems;
}

Saved saveStateFile(const QString &path, const ChannelTable &table) { return writeWhole(path, encodeStateFile(table)); }

} // namespace store
