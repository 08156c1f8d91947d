#pragma once
// The "key = value" settings files (joystick.ini, keys.ini, control.ini,
// lines.ini): the settings files' line rules, blank lines and lines starting
// with "#" say nothing, and what a reader cannot take is reported by line
// number.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace store {

// What a reader could not take. The first few messages are kept whole and the
// rest only counted, so that a file of a million bad lines costs no more to
// report than one of a few.
class Problems {
public:
  static constexpr qsizetype kKept = 5;

  // `lineNumber` 0: the file as a whole.
  void add(qsizetype lineNumber, const QString &what);
  // "line N: what", or the whole file's "what".
  QStringList kept() const;
  qsizetype count() const { return kept_.size() + more_; }
  // One line per kept message, "FILE line N: what" or "FILE: what", and one
  // counting the rest.
  QStringList report(const QString &file) const;

private:
  struct Problem {
    qsizetype lineNumber;
    QString what;
  };
  QList<Problem> kept_;
  qsizetype more_ = 0;
};

struct KeyValue {
  qsizetype lineNumber; // from 1
  QByteArray key, value;
};

enum class Split { AtFirstEquals, AtLastEquals };

// Calls `take` with each line that says something, split at an "=" and
// trimmed, in file order; a line without one adds "not \"FORM\"" to
// `problems` in its turn, so that they are reported in line order.
void forEachKeyValue(const QList<QByteArray> &lines, Problems &problems,
                     const std::function<void(const KeyValue &)> &take, const char *form = "key = value",
                     Split split = Split::AtFirstEquals);

} // namespace store
