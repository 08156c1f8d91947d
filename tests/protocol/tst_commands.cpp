// The command vocabulary: every family, the worked examples and the inputs
// that have no command.

#include "commands.h"

#include <QtTest>

#include <set>

using ptz::CommandField;
using ptz::Function;
using ptz::Switch;
// Registering Switch and Function as metatypes lets them serve as addColumn types and be read back
// with QFETCH.
Q_DECLARE_METATYPE(ptz::Function)
Q_DECLARE_METATYPE(ptz::Switch)

namespace {
// The command as text, or "" when there is none.
QString textOf(const std::optional<CommandField> &command) {
  // Exactly five characters are taken from the command's text, so every expected string in these
  // tables is either five characters or empty.
  return command ? QString::fromLatin1(command->text().data(), 5) : QString();
}
} // namespace

class CommandsTest : public QObject {
  Q_OBJECT

private slots:
  void hexDigit_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("digit");
    QTest::newRow("0") << 0 << "0";
    QTest::newRow("9") << 9 << "9";
    QTest::newRow("10") << 10 << "A";
    QTest::newRow("15") << 15 << "F";
    QTest::newRow("-1") << -1 << "";
    QTest::newRow("16") << 16 << "";
  }
  // hexDigit yields an optional character: 0 to 15 map to '0'-'9' and 'A'-'F', while -1 and 16
  // yield none, which compares as an empty string.
  void hexDigit() {
    QFETCH(int, value);
    QFETCH(QString, digit);
    const auto d = ptz::hexDigit(value);
    QCOMPARE(d ? QString(QChar(*d)) : QString(), digit);
  }

  void drive_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("speed1");
    QTest::addColumn<int>("speed2"); // tilt speed for moves
    QTest::addColumn<QString>("command");
    // In the move rows the tag, pan and tilt each appear as one hex digit after "28": tag 12, pan
    // 15, tilt 0 gives "28CF0". Tags 7 and 16, and speeds outside 0..15, give no command.
    QTest::newRow("sbLu 5/5") << "move" << 9 << 5 << 5 << "28955";
    QTest::newRow("sbRt 15/0") << "move" << 12 << 15 << 0 << "28CF0";
    QTest::newRow("sbLd 0/15") << "move" << 15 << 0 << 15 << "28F0F";
    QTest::newRow("sbUp 5/5") << "move" << 10 << 5 << 5 << "28A55";
    QTest::newRow("sbLt 0/0") << "move" << 8 << 0 << 0 << "28800";
    QTest::newRow("move tag 7") << "move" << 7 << 5 << 5 << "";
    QTest::newRow("move tag 16") << "move" << 16 << 5 << 5 << "";
    QTest::newRow("move pan 16") << "move" << 10 << 16 << 5 << "";
    QTest::newRow("move tilt -1") << "move" << 10 << 5 << -1 << "";
    // Zoom up puts the speed in the second digit, so 0 gives 20000 and 3 gives 23000. Down adds 4,
    // so speed 3 gives 27000. Speed 4 and tag 2 give none.
    QTest::newRow("sbZumUp 0") << "zoom" << 0 << 0 << 0 << "20000";
    QTest::newRow("sbZumUp 3") << "zoom" << 0 << 3 << 0 << "23000";
    QTest::newRow("sbZumDn 0") << "zoom" << 1 << 0 << 0 << "24000";
    QTest::newRow("sbZumDn 3") << "zoom" << 1 << 3 << 0 << "27000";
    QTest::newRow("zoom speed 4") << "zoom" << 0 << 4 << 0 << "";
    QTest::newRow("zoom tag 2") << "zoom" << 2 << 0 << 0 << "";
    // Focus carries the speed in the last digit and down adds 4: down speed 1 gives 34005, and up
    // speed 2 gives 34002.
    QTest::newRow("sbFocusUp 0") << "focus" << 0 << 0 << 0 << "34000";
    QTest::newRow("window surface 2") << "focus" << 0 << 2 << 0 << "34002";
    QTest::newRow("sbFocusDn 1") << "focus" << 1 << 1 << 0 << "34005";
    QTest::newRow("sbFocusDn 3") << "focus" << 1 << 3 << 0 << "34007";
    QTest::newRow("focus speed -1") << "focus" << 1 << -1 << 0 << "";
    QTest::newRow("auto-pan +") << "autopan" << 0 << 0 << 0 << "30042";
    QTest::newRow("auto-pan -, as Auto Mode Off") << "autopan" << 1 << 0 << 0 << "30046";
    QTest::newRow("auto-pan tag 2") << "autopan" << 2 << 0 << 0 << "";
    QTest::newRow("LL phase, both buttons") << "ll" << 0 << 0 << 0 << "300B8";
    QTest::newRow("LL phase tag 1 is not Cleaning off") << "ll" << 1 << 0 << 0 << "";
  }
  // Exactly one family matches each row. An unknown family would leave built empty, which textOf
  // turns into an empty string.
  void drive() {
    QFETCH(QString, family);
    QFETCH(int, tag);
    QFETCH(int, speed1);
    QFETCH(int, speed2);
    QFETCH(QString, command);
    std::optional<CommandField> built;
    if (family == "move") built = ptz::moveCommand(tag, speed1, speed2);
    if (family == "zoom") built = ptz::zoomCommand(tag, speed1);
    if (family == "focus") built = ptz::focusCommand(tag, speed1);
    if (family == "autopan") built = ptz::autoPanSpeedCommand(tag);
    if (family == "ll") built = ptz::llPhaseCommand(tag);
    QCOMPARE(textOf(built), command);
  }

  void presets_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("store");
    // A call puts the position in two hex digits after "300", so 16 gives "30010". A store adds
    // 0x64, so 63 gives 0x64 + 63 = 0xA3, or "300A3". Both refuse positions outside 0..63; a store
    // of -1 would land on 0x63, the Refresh code in the singles table.
    QTest::newRow("0") << 0 << "30000"
                       << "30064";
    QTest::newRow("15") << 15 << "3000F"
                        << "30073";
    QTest::newRow("16") << 16 << "30010"
                        << "30074";
    QTest::newRow("63") << 63 << "3003F"
                        << "300A3";
    QTest::newRow("-1, none selected (would be Refresh)") << -1 << ""
                                                          << "";
    QTest::newRow("64 (would be Auto on)") << 64 << ""
                                           << "";
    QTest::newRow("160") << 160 << ""
                         << "";
  }
  void presets() {
    QFETCH(int, position);
    QFETCH(QString, call);
    QFETCH(QString, store);
    QCOMPARE(textOf(ptz::presetCallCommand(position)), call);
    QCOMPARE(textOf(ptz::presetStoreCommand(position)), store);
  }

  void switches_data() {
    QTest::addColumn<Switch>("which");
    QTest::addColumn<QString>("down");
    QTest::addColumn<QString>("up");
    // Each switch has one command for the pressed state and one for the released state. BW Auto
    // has only the pressed one, so released yields no command.
    QTest::newRow("Auto") << Switch::Auto << "30040"
                          << "30041";
    QTest::newRow("Iris") << Switch::Iris << "300A8"
                          << "300A9";
    QTest::newRow("AGC") << Switch::Agc << "300AE"
                         << "300AF";
    QTest::newRow("End Less") << Switch::EndLess << "3004B"
                              << "3004C";
    QTest::newRow("Digital Flip") << Switch::DigitalFlip << "3004D"
                                  << "3004E";
    QTest::newRow("Proportional") << Switch::Proportional << "3004F"
                                  << "30050";
    QTest::newRow("Super DII") << Switch::SuperDii << "30053"
                               << "30054";
    QTest::newRow("Camera ID") << Switch::CameraId << "3005C"
                               << "3005D";
    QTest::newRow("EL - Zoom") << Switch::ElZoom << "30061"
                               << "30062";
    QTest::newRow("Cleaning") << Switch::Cleaning << "300BB"
                              << "300BC";
    QTest::newRow("BW") << Switch::Bw << "30059"
                        << "3005A";
    QTest::newRow("BW Auto, no up code") << Switch::BwAuto << "3005B"
                                         << "";
  }
  void switches() {
    QFETCH(Switch, which);
    QFETCH(QString, down);
    QFETCH(QString, up);
    QCOMPARE(textOf(ptz::switchCommand(which, true)), down);
    QCOMPARE(textOf(ptz::switchCommand(which, false)), up);
  }

  // Single-code functions each map to one fixed five-character code, and those in a family share
  // its leading four characters.
  void singles_data() {
    QTest::addColumn<Function>("function");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("prefix"); // the shared filler the code starts with, if any
    QTest::newRow("Start point") << Function::AutoPanStartPoint << "30044"
                                 << "3004";
    QTest::newRow("Stop point") << Function::AutoPanStopPoint << "30045"
                                << "3004";
    QTest::newRow("Auto Mode Off") << Function::AutoModeOff << "30046"
                                   << "3004";
    QTest::newRow("Auto Seq On") << Function::AutoSeqOn << "30047"
                                 << "3004";
    QTest::newRow("Auto Sort On") << Function::AutoSortOn << "30048"
                                  << "3004";
    QTest::newRow("Sweep Area Invert") << Function::AutoPanSweepInvert << "30049"
                                       << "3004";
    QTest::newRow("Play") << Function::PatrolPlay << "300A4"
                          << "300A";
    QTest::newRow("Stop") << Function::PatrolStop << "300A5"
                          << "300A";
    QTest::newRow("Learn") << Function::PatrolLearn << "300A6"
                           << "300A";
    QTest::newRow("AF Start") << Function::AfStart << "30055"
                              << "3005";
    QTest::newRow("AF stop on") << Function::AfStopOn << "30056"
                                << "3005";
    QTest::newRow("AF stop off") << Function::AfStopOff << "30057"
                                 << "3005";
    // 180 deg, the numbered buttons, Refresh and Home Position share no prefix constant, so only
    // their codes are checked.
    QTest::newRow("180 deg") << Function::Turn180 << "300BA"
                             << "";
    QTest::newRow("1") << Function::Button1 << "3004A"
                       << "";
    QTest::newRow("2") << Function::Button2 << "30051"
                       << "";
    QTest::newRow("3") << Function::Button3 << "30052"
                       << "";
    QTest::newRow("Refresh") << Function::Refresh << "30063"
                             << "";
    QTest::newRow("Home Position") << Function::HomePosition << "30058"
                                   << "";
  }
  void singles() {
    QFETCH(Function, function);
    QFETCH(QString, command);
    QFETCH(QString, prefix);
    QCOMPARE(textOf(ptz::functionCode(function)), command);
    // The expected prefix names one of three shared prefix constants. at throws on any other key,
    // but rows use only these three or leave the prefix empty.
    const std::map<QString, ptz::CommandPrefix> fillers = {
        {"3004", ptz::kAutoPanPrefix}, {"300A", ptz::kPatrolPrefix}, {"3005", ptz::kAfPrefix}};
    // starts_with checks that the function's code begins with that constant's text; for example,
    // "30044" must begin with the auto-pan prefix the row lists as "3004".
    if (!prefix.isEmpty()) QVERIFY(ptz::functionCode(function).text().starts_with(fillers.at(prefix).text()));
  }

  void functionCodesAreDistinct() {
    std::set<std::string_view> codes;
    // insert's second member is false when the code is already in the set, so a duplicate fails
    // with that code as the message.
    for (const auto &f : ptz::kFunctionCodes)
      QVERIFY2(codes.insert(f.code.text()).second, std::string(f.code.text()).c_str());
  }
};

// The GUI-less main runs on a QCoreApplication, since only plain values are tested here.
QTEST_GUILESS_MAIN(CommandsTest)
#include "tst_commands.moc"
