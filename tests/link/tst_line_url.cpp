// Network line names: which are URLs, which of those are valid, and what
// they say.

#include "line_url.h"

#include <QtTest>

class LineUrlTest : public QObject {
  Q_OBJECT

private slots:
  // A line with no query gets a 1000 ms time-out. A timeout query is in seconds and becomes
  // milliseconds (2.5 gives 2500, 0.001 gives 1); 60 is accepted while 0 and 61 are malformed. The
  // port must lie in 1 to 65535. An IPv6 host needs brackets, which the parsed host drops. Only
  // lower-case socket and rfc2217 schemes are accepted, timeout is the only query key, and nothing
  // may follow the port but the query.
  void parse_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("result"); // "path", "malformed", or "scheme host port ms"
    // Each row is named by its own text, so a failing row shows the line that was parsed.
    const auto row = [](const char *text, const char *result) { QTest::newRow(text) << QByteArray(text) << result; };
    row("/dev/ttyUSB0", "path");
    row("socket://cams.example:4001", "socket cams.example 4001 1000");
    row("rfc2217://192.168.7.20:2000", "rfc2217 192.168.7.20 2000 1000");
    row("rfc2217://[fe80::1]:2000", "rfc2217 fe80::1 2000 1000");
    row("socket://localhost:1?timeout=2.5", "socket localhost 1 2500");
    row("socket://localhost:65535?timeout=60", "socket localhost 65535 60000");
    row("socket://localhost:4001?timeout=0.001", "socket localhost 4001 1");
    row("telnet://localhost:23", "malformed");
    row("socket://localhost", "malformed");
    row("socket://localhost:", "malformed");
    row("socket://:4001", "malformed");
    row("socket://localhost:0", "malformed");
    row("socket://localhost:65536", "malformed");
    row("socket://localhost:4001/", "malformed");
    row("socket://local host:4001", "malformed");
    row("socket://[fe80::1:4001", "malformed");
    // Without brackets, the colons of an IPv6 address make the line malformed.
    row("socket://fe80::1:4001", "malformed");
    row("socket://localhost:4001?timeout=0", "malformed");
    row("socket://localhost:4001?timeout=61", "malformed");
    row("socket://localhost:4001?timeout=", "malformed");
    row("socket://localhost:4001?timeout=1s", "malformed");
    row("socket://localhost:4001?speed=1", "malformed");
    row("SOCKET://localhost:4001", "malformed");
  }
  void parse() {
    QFETCH(QByteArray, text);
    QFETCH(QString, result);
    ptz::LineUrl url;
    const ptz::UrlParse parsed = ptz::parseLineUrl(text.constData(), url);
    // NotAUrl means the text is taken as a device path. Only Parsed fills url, so the other two
    // results leave got as "path" or "malformed".
    QString got = parsed == ptz::UrlParse::NotAUrl ? "path" : parsed == ptz::UrlParse::Malformed ? "malformed" : "";
    if (parsed == ptz::UrlParse::Parsed)
      got = QString("%1 %2 %3 %4")
                .arg(url.scheme == ptz::LineScheme::Socket ? "socket" : "rfc2217", url.host, url.port)
                .arg(url.timeoutMs);
    QCOMPARE(got, result);
  }

  void aHostTooLongIsMalformed() {
    // The host is made only of valid characters, so its length of 300 alone must make the line
    // malformed.
    const QByteArray text = "socket://" + QByteArray(300, 'h') + ":4001";
    ptz::LineUrl url;
    QCOMPARE(ptz::parseLineUrl(text.constData(), url), ptz::UrlParse::Malformed);
  }
};

QTEST_GUILESS_MAIN(LineUrlTest)
#include "tst_line_url.moc"
