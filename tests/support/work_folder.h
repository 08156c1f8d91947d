#pragma once
// A temporary working folder with settings files in it; the process works in
// it while the object lives.

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

class WorkFolder {
public:
  WorkFolder();
  ~WorkFolder();
  WorkFolder(const WorkFolder &) = delete;
  WorkFolder &operator=(const WorkFolder &) = delete;

  QString path() const { return dir_.path(); }
  QString filePath(const QString &name) const { return QDir(dir_.path()).filePath(name); }
  void write(const QString &name, const QByteArray &bytes) const;
  // The file's bytes; a null array when it does not exist.
  QByteArray read(const QString &name) const;

private:
  QTemporaryDir dir_;
  QString previous_;
};
