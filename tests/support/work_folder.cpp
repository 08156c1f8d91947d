/*
 * Creates a temporary folder and makes it the current folder for as long as the object lives,
 * restoring the previous one on destruction. write aborts the test when it cannot write every
 * byte; read tells a missing file (null) from an empty one.
 */
#include "work_folder.h"

#include <QFile>

WorkFolder::WorkFolder() : previous_(QDir::currentPath()) { QDir::setCurrent(dir_.path()); }

WorkFolder::~WorkFolder() { QDir::setCurrent(previous_); }

void WorkFolder::write(const QString &name, const QByteArray &bytes) const {
  QFile file(filePath(name));
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
    qFatal("cannot write %s", qPrintable(name));
}

QByteArray WorkFolder::read(const QString &name) const {
  QFile file(filePath(name));
  if (!file.open(QIODevice::ReadOnly)) return {};
  QByteArray bytes = file.readAll();
  // An empty file may read back as a null array; "" makes it non-null and empty.
  if (bytes.isNull()) bytes = QByteArray(""); // exists, empty
  return bytes;
}
