#include "control_settings.h"

namespace remote {

ControlSettings readControlSettings(const QList<QByteArray> &lines, QStringList &problems) {
  ControlSettings settings;
  for (qsizetype n = 0; n < lines.size(); ++n) {
    const QByteArray line = lines[n].trimmed();
    if (line.isEmpty() || line.startsWith('#')) continue;
    const auto problem = [&](const QString &what) { problems << QStringLiteral("line %1: %2").arg(n + 1).arg(what); };
    const qsizetype equals = line.indexOf('=');
    if (equals < 0) {
      problem("not \"key = value\"");
      continue;
    }
    const QByteArray key = line.left(equals).trimmed(), value = line.mid(equals + 1).trimmed();
    if (key == "control_port") {
      bool number = false;
      const int port = value.toInt(&number);
      if (!number || port < 1 || port > kMaxPort)
        problem(QStringLiteral("control_port must be 1 to %1").arg(kMaxPort));
      else
        settings.port = port;
    } else if (key == "token") {
      if (value.isEmpty() || value.contains(' ') || value.contains('\t'))
        problem("token must be one word");
      else
        settings.token = value;
    } else {
      problem("unknown key \"" + QString::fromUtf8(key) + "\"");
    }
  }
  return settings;
}

bool isToken(QByteArrayView word, QByteArrayView token) {
  if (token.isEmpty()) return false;
  unsigned char differ = word.size() == token.size() ? 0 : 1;
  for (qsizetype i = 0; i < token.size(); ++i)
    differ |= static_cast<unsigned char>(token[i] ^ (i < word.size() ? word[i] : 0));
  return differ == 0;
}

bool startsWithToken(QByteArrayView line, QByteArrayView token) {
  return line.size() > token.size() && line[token.size()] == ' ' && isToken(line.first(token.size()), token);
}

} // namespace remote
