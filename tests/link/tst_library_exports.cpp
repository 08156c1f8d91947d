// What libptzport shows the dynamic linker, and that loading it does nothing.

#include <QDir>
#include <QProcess>
#include <QtTest>

#include <dlfcn.h>

class LibraryExportsTest : public QObject {
  Q_OBJECT

private slots:
  // nm -D --defined-only lists only the symbols the library defines for the dynamic linker; each
  // row with three fields (address, type, name) becomes "type name", and rows of any other shape
  // are dropped. After sorting, exactly three T (code) symbols must remain, so any further
  // function, exported data or weak symbol fails the comparison.
  void exportsExactlyThreeFunctions() {
    QProcess nm;
    nm.start("nm", {"-D", "--defined-only", PTZPORT_LIBRARY});
    QVERIFY(nm.waitForFinished());
    QCOMPARE(nm.exitCode(), 0);
    QStringList symbols;
    for (const QByteArray &row : nm.readAllStandardOutput().split('\n')) {
      const QList<QByteArray> fields = row.simplified().split(' ');
      if (fields.size() == 3) symbols << QString::fromLatin1(fields[1] + ' ' + fields[2]);
    }
    symbols.sort();
    QCOMPARE(symbols, QStringList({"T ptzportClose", "T ptzportOpen", "T ptzportSend"}));
  }

  void loadingAndUnloadingOpensNothing() {
    // The descriptor list is taken before dlopen, after it and after dlclose; a descriptor that
    // loading opens, or that unloading leaves behind, changes it. QDir::System keeps links to
    // sockets and pipes in the listing.
    const auto descriptors = [] { return QDir("/proc/self/fd").entryList(QDir::Files | QDir::System); };
    const QStringList before = descriptors();
    // RTLD_NOW resolves every symbol at load, so an unresolved reference fails here rather than at
    // a later call.
    void *library = dlopen(PTZPORT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(library != nullptr, dlerror());
    QVERIFY(dlsym(library, "ptzportOpen") && dlsym(library, "ptzportSend") && dlsym(library, "ptzportClose"));
    QCOMPARE(descriptors(), before);
    QCOMPARE(dlclose(library), 0);
    QCOMPARE(descriptors(), before);
  }
};

QTEST_GUILESS_MAIN(LibraryExportsTest)
#include "tst_library_exports.moc"
