/*
 * Reads control.ini lines into ControlSettings and compares a connection's words with the token.
 * Each valid line overwrites the earlier value, and a rejected value keeps the earlier one.
 */
#include "control_settings.h"

namespace remote {

ControlSettings readControlSettings(const QList<QByteArray> &lines, store::Problems &problems) {
  ControlSettings settings;
  store::forEachKeyValue(lines, problems, [&](const store::KeyValue &line) {
    if (line.key == "control_port") {
      bool number = false;
      const int port = line.value.toInt(&number);
      if (!number || port < 1 || port > kMaxPort)
        problems.add(line.lineNumber, QStringLiteral("control_port must be 1 to %1").arg(kMaxPort));
      else
        settings.port = port;
    } else if (line.key == "token") {
      if (line.value.isEmpty() || line.value.contains(' ') || line.value.contains('\t'))
        problems.add(line.lineNumber, "token must be one word");
      else
        settings.token = line.value;
    } else {
      problems.add(line.lineNumber, "unknown key \"" + QString::fromUtf8(line.key) + "\"");
    }
  });
  return settings;
}

bool isToken(QByteArrayView word, QByteArrayView token) {
  if (token.isEmpty()) return false;
  // A size mismatch sets differ up front, and the loop always runs over the token's full length,
  // reading 0 past the word's end. Its time depends on the token's length, not on where the words
  // differ.
  unsigned char differ = word.size() == token.size() ? 0 : 1;
  for (qsizetype i = 0; i < token.size(); ++i)
    differ |= static_cast<unsigned char>(token[i] ^ (i < word.size() ? word[i] : 0));
  return differ == 0;
}

bool startsWithToken(QByteArrayView line, QByteArrayView token) {
  // A space must follow the token, so a line that is the token alone does not match; with token
  // "abc", the line "abc status" does.
  return line.size() > token.size() && line[token.size()] == ' ' && isToken(line.first(token.size()), token);
}

} // namespace remote
