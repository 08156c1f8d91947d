// ptzmon's report: the summary stays bounded however many distinct commands arrive.

#include "report.h"

#include <QtTest>

namespace {
ptzmon::Piece frame(int camera, const char *command) {
  char text[19];
  std::snprintf(text, sizeof text,
                "\x02"
                "AD%02d;GC7:90%.5s\x03",
                camera, command);
  return {ptzmon::Piece::Kind::Frame, std::vector<std::uint8_t>(text, text + 18)};
}
} // namespace

class ReportTest : public QObject {
  Q_OBJECT

private slots:
  void summaryCountsKnownCommands() {
    ptzmon::Report report(false);
    report.line(frame(5, "28100"), 1);
    report.line(frame(5, "28100"), 2);
    report.line(frame(7, "300AE"), 3);
    const QString summary = QString::fromStdString(report.summary());
    QVERIFY2(summary.contains(QRegularExpression("cam 05  pan/tilt stop +2\n")), qPrintable(summary));
    QVERIFY2(summary.contains(QRegularExpression("cam 07  AGC on +1\n")), qPrintable(summary));
  }

  // 10 000 distinct unknown commands: the first 4096 one by one, the rest
  // together; a command seen before keeps its own count.
  void distinctCommandsAreBounded() {
    ptzmon::Report report(false);
    for (int i = 0; i < 10000; ++i) report.line(frame(1, QByteArray::number(i + 90000).constData()), i);
    report.line(frame(1, "90000"), 10001); // the first one again
    const QStringList lines = QString::fromStdString(report.summary()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1 + 4096 + 1 + 1); // heading, 4096 commands, the rest, malformed
    QVERIFY2(lines.contains(QRegularExpression(" *cam 01  \\(other commands\\) +5904")), qPrintable(lines.join('\n')));
    QVERIFY(lines.contains(QRegularExpression(" *cam 01  unknown 90000 +2")));
  }
};

QTEST_GUILESS_MAIN(ReportTest)
#include "tst_report.moc"
