/*
 * Collects reader problems up to a cap, and walks settings lines: each is trimmed, blank and '#'
 * lines are skipped, and each remaining key and value goes to a callback.
 */
#include "key_value_lines.h"

namespace store {

void Problems::add(qsizetype lineNumber, const QString &what) {
  // Past five kept messages only the count grows, so count() still covers every problem.
  if (kept_.size() < kKept)
    kept_.append({lineNumber, what});
  else
    ++more_;
}

QStringList Problems::kept() const {
  QStringList messages;
  for (const Problem &problem : kept_)
    messages << (problem.lineNumber > 0 ? QStringLiteral("line %1: %2").arg(problem.lineNumber).arg(problem.what)
                                        : problem.what);
  return messages;
}

QStringList Problems::report(const QString &file) const {
  QStringList lines;
  for (const Problem &problem : kept_)
    lines << (problem.lineNumber > 0
                  ? QStringLiteral("%1 line %2: %3").arg(file).arg(problem.lineNumber).arg(problem.what)
                  : file + ": " + problem.what);
  if (more_ > 0)
    lines << QStringLiteral("%1: %2 more %3 not taken").arg(file).arg(more_).arg(more_ == 1 ? "line" : "lines");
  return lines;
}

void forEachKeyValue(const QList<QByteArray> &lines, Problems &problems,
                     const std::function<void(const KeyValue &)> &take, const char *form, Split split) {
  for (qsizetype n = 0; n < lines.size(); ++n) {
    const QByteArray line = lines[n].trimmed();
    if (line.isEmpty() || line.startsWith('#')) continue;
    // For "a=b=c" the first split gives key "a" and value "b=c", and the last split gives "a=b"
    // and "c".
    const qsizetype equals = split == Split::AtFirstEquals ? line.indexOf('=') : line.lastIndexOf('=');
    // The line is already trimmed, so position 0 means an empty key: "= x" is refused just like a
    // line with no "=".
    if (equals <= 0) {
      problems.add(n + 1, QStringLiteral("not \"%1\"").arg(QLatin1String(form)));
      continue;
    }
    take({n + 1, line.left(equals).trimmed(), line.mid(equals + 1).trimmed()});
  }
}

} // namespace store
