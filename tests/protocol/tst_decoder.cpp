// Frames back to words, and the round trip over every command the panel sends.

#include "commands.h"
#include "decoder.h"
#include "frame.h"

#include <QtTest>

#include <map>

namespace {

// Builds a full frame for a camera channel by writing the command first and then the header, and
// copies kFrameSize bytes out into a vector.
std::vector<std::uint8_t> frameFor(int channel, ptz::CommandField command) {
  ptz::PendingFrame frame;
  frame.writeCommand(command);
  frame.writeHeader(channel);
  return {frame.data(), frame.data() + ptz::kFrameSize};
}

// QByteArray::fromHex skips characters that are not hex digits, so the spaces in the tables only
// group bytes for reading.
std::vector<std::uint8_t> fromHex(const QByteArray &hex) {
  const QByteArray bytes = QByteArray::fromHex(hex);
  return {bytes.begin(), bytes.end()};
}

// Every command the panel can send, with the words it must decode to.
std::vector<std::pair<ptz::CommandField, std::string>> everyPanelCommand() {
  std::vector<std::pair<ptz::CommandField, std::string>> all;
  // Covers every direction with every pan and tilt speed from 0 to kMaxPanTiltSpeed. The optionals
  // are dereferenced, so every one of these combinations must produce a command.
  for (const auto &d : ptz::kDirections)
    for (int pan = 0; pan <= ptz::kMaxPanTiltSpeed; ++pan)
      for (int tilt = 0; tilt <= ptz::kMaxPanTiltSpeed; ++tilt)
        all.emplace_back(*ptz::moveCommand(d.tag, pan, tilt), "move " + std::string(d.name) + " pan " +
                                                                  std::to_string(pan) + " tilt " +
                                                                  std::to_string(tilt));
  for (int tag = 0; tag < ptz::kLensTagCount; ++tag)
    for (int speed = 0; speed <= ptz::kMaxLensSpeed; ++speed) {
      // Tag 0 is described as up and every other lens tag as down.
      const std::string way = tag == 0 ? " up speed " : " down speed ";
      all.emplace_back(*ptz::zoomCommand(tag, speed), "zoom" + way + std::to_string(speed));
      all.emplace_back(*ptz::focusCommand(tag, speed), "focus" + way + std::to_string(speed));
    }
  all.emplace_back(ptz::kPanTiltStop, "pan/tilt stop");
  all.emplace_back(ptz::kZoomStop, "zoom stop");
  all.emplace_back(ptz::kFocusStop, "focus stop");
  for (int p = 0; p < ptz::kPresetCount; ++p) {
    all.emplace_back(*ptz::presetCallCommand(p), "preset call " + std::to_string(p));
    all.emplace_back(*ptz::presetStoreCommand(p), "preset store " + std::to_string(p));
  }
  for (const auto &f : ptz::kFunctionCodes) all.emplace_back(f.code, std::string(f.description));
  all.emplace_back(*ptz::autoPanSpeedCommand(0), "auto-pan speed +");
  // This code equals Auto Mode Off's 30046 in the commands test. describeCommand looks only at the
  // command, so it must read this way wherever the code comes from.
  all.emplace_back(*ptz::autoPanSpeedCommand(1), "auto mode off / auto-pan speed -");
  all.emplace_back(*ptz::llPhaseCommand(0), "LL phase +");
  return all;
}

} // namespace

class DecoderTest : public QObject {
  Q_OBJECT

private slots:
  void frames_data() {
    QTest::addColumn<int>("channel");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QString>("text");
    // Decoded text starts with the channel as two digits, then the command's words: channel 5 with
    // 28955 reads "cam 05 move up-left pan 5 tilt 5".
    QTest::newRow("move") << 5 << QByteArray("28955") << "cam 05 move up-left pan 5 tilt 5";
    QTest::newRow("preset call") << 12 << QByteArray("30010") << "cam 12 preset call 16";
    QTest::newRow("preset store") << 63 << QByteArray("300A3") << "cam 63 preset store 63";
    QTest::newRow("AGC on") << 0 << QByteArray("300AE") << "cam 00 AGC on";
    QTest::newRow("stop") << 9 << QByteArray("28100") << "cam 09 pan/tilt stop";
    QTest::newRow("zoom") << 1 << QByteArray("27000") << "cam 01 zoom down speed 3";
    QTest::newRow("focus") << 1 << QByteArray("34002") << "cam 01 focus up speed 2";
    // Codes with no meaning are echoed as they are. Matching is exact, so lower-case 300ae is
    // unknown even though 300AE is AGC on, and unprintable bytes are shown as \x escapes.
    QTest::newRow("unknown code") << 7 << QByteArray("3005E") << "cam 07 unknown 3005E";
    QTest::newRow("lower-case hex") << 7 << QByteArray("300ae") << "cam 07 unknown 300ae";
    QTest::newRow("zoom digit 8") << 7 << QByteArray("28001") << "cam 07 unknown 28001";
    QTest::newRow("field never written") << 0 << QByteArray(5, '\0') << "cam 00 unknown \\x00\\x00\\x00\\x00\\x00";
  }
  void frames() {
    QFETCH(int, channel);
    QFETCH(QByteArray, command);
    QFETCH(QString, text);
    std::array<char, 5> chars{};
    // Exactly five bytes are copied into the field, and every row's command is five bytes long.
    std::copy_n(command.constData(), 5, chars.begin());
    QCOMPARE(QString::fromStdString(ptz::describeFrame(frameFor(channel, ptz::CommandField(chars)))), text);
  }

  void malformed_data() {
    QTest::addColumn<QByteArray>("hex");
    QTest::newRow("17 bytes") << QByteArray("0241443035 3b4743373a3930 32383130 03");
    QTest::newRow("19 bytes") << QByteArray("0241443035 3b4743373a3930 3238313030 0303");
    QTest::newRow("no start byte") << QByteArray("0041443035 3b4743373a3930 3238313030 03");
    QTest::newRow("wrong end byte") << QByteArray("0241443035 3b4743373a3930 3238313030 04");
    QTest::newRow("letter in address") << QByteArray("024144303A 3b4743373a3930 3238313030 03");
    QTest::newRow("header text changed") << QByteArray("0241443035 3b4743383a3930 3238313030 03");
    QTest::newRow("empty") << QByteArray();
  }
  void malformed() {
    QFETCH(QByteArray, hex);
    const auto bytes = fromHex(hex);
    QVERIFY(!ptz::parseFrame(bytes));
    const QString text = QString::fromStdString(ptz::describeFrame(bytes));
    // A refused frame is described as "malformed frame: " followed by its bytes in upper-case hex,
    // separated by spaces; the empty row gives just the prefix.
    QCOMPARE(text, "malformed frame: " + QByteArray::fromHex(hex).toHex(' ').toUpper());
  }

  // Encoder and decoder agree on every command the panel can send, and no two
  // commands read alike.
  void roundTripOverEveryPanelCommand() {
    // Maps each description to the first command text seen with it. A later command with the same
    // words passes only if its text is identical, so two different codes can never decode alike.
    std::map<std::string, std::string_view> seen;
    for (const auto &[command, words] : everyPanelCommand()) {
      // Channel 42 is used for every frame, and parseFrame must give it back along with the same
      // command field.
      const auto frame = frameFor(42, command);
      const auto fields = ptz::parseFrame(frame);
      QVERIFY(fields);
      QCOMPARE(fields->camera, 42);
      QVERIFY(fields->command == command);
      QCOMPARE(ptz::describeCommand(command), words);
      const auto [it, fresh] = seen.emplace(words, command.text());
      QVERIFY2(fresh || it->second == command.text(), words.c_str());
    }
  }
};

QTEST_GUILESS_MAIN(DecoderTest)
#include "tst_decoder.moc"
