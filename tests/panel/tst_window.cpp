// The window as built from its control table: every control in place, the
// compact start, focus and the window's own properties.

#include "client_area.h"
#include "control_table.h"
#include "pty_pair.h"
#include "uZodo.h"
#include "work_folder.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

namespace {
QString captionOf(QWidget *w) {
  if (auto *b = qobject_cast<SpeedButton *>(w)) return b->caption();
  if (auto *l = qobject_cast<QLabel *>(w)) return l->text();
  if (auto *g = qobject_cast<QGroupBox *>(w)) return g->title();
  return {};
}

// The line edit and the drop-down list inside a selector.
bool partOfASelector(const QWidget *w) {
  for (const QWidget *up = w->parentWidget(); up; up = up->parentWidget())
    if (qobject_cast<const Selector *>(up)) return true;
  return false;
}

const QStringList kCompactSet = {"lbInd",     "cbChannel", "sbMore",  "sbLu",    "sbUp",   "sbRu",   "sbLt",
                                 "sbRt",      "sbLd",      "sbDn",    "sbRd",    "sbAuto", "Label2", "sbFocusUp",
                                 "sbFocusDn", "Label3",    "sbZumUp", "sbZumDn", "sbIris", "sbAGC"};
} // namespace

class WindowTest : public QObject {
  Q_OBJECT

  std::unique_ptr<WorkFolder> folder;
  std::unique_ptr<PtyPair> line;
  std::unique_ptr<TfmZodo> window;

  void show() {
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  }

private slots:
  // As created, before it is first shown.
  void init() {
    folder = std::make_unique<WorkFolder>();
    line = std::make_unique<PtyPair>();
    qputenv("PTZPORT_COM1", line->slavePath().toLocal8Bit());
    window = std::make_unique<TfmZodo>();
  }
  void cleanup() {
    window.reset();
    line.reset();
    folder.reset();
  }

  void controlsMatchTheTable_data() {
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(controlTable().size()); ++i) QTest::newRow(controlTable()[size_t(i)].name) << i;
  }
  void controlsMatchTheTable() {
    QFETCH(int, row);
    const ControlRow &r = controlTable()[size_t(row)];
    auto *control = window->findChild<QWidget *>(r.name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), r.place);
    QCOMPARE(captionOf(control), QString::fromUtf8(r.caption));
    QCOMPARE(control->isHidden(), !r.shown);
    QCOMPARE(control->font().pixelSize(), r.fontHeight);
    QVERIFY(control->font().bold());
    const QString parentName = r.parent ? (window.get()->*r.parent)->objectName() : QString();
    QCOMPARE(control->parentWidget()->objectName(), parentName);
    if (!r.parent) QVERIFY(qobject_cast<ClientArea *>(control->parentWidget()));
    if (auto *button = qobject_cast<SpeedButton *>(control)) {
      QCOMPARE(button->Tag, r.tag);
      QCOMPARE(button->isTwoState(), r.groupIndex != 0);
      QCOMPARE(button->isFlat(), r.flat);
      QCOMPARE(button->isDown(), false);
      QCOMPARE(button->glyph().size(), r.arrow ? r.glyphSize : QSize(0, 0));
      QCOMPARE(button->captionColour(), r.navy ? QColor(0, 0, 128) : window->palette().color(QPalette::WindowText));
    }
    if (auto *bar = qobject_cast<TrackBar *>(control)) {
      QCOMPARE(bar->maximum(), r.maximum);
      QCOMPARE(bar->pageStep(), r.pageSize);
    }
  }

  void startsCompactWithTheCompactSetShown() {
    show();
    QCOMPARE(window->outerSize(), QSize(312, 236));
    QCOMPARE(window->windowTitle(), QStringLiteral("Управление поворотным устройством"));
    QStringList shown;
    for (const ControlRow &r : controlTable())
      if (window->findChild<QWidget *>(r.name)->isVisible()) shown << r.name;
    QCOMPARE(shown, kCompactSet);
  }

  // The compact set and the two layout sets name every control once.
  void layoutSetsPartitionTheControls() {
    QStringList named = kCompactSet;
    for (QWidget *w : window->speedControlSet() + window->advancedControlSet()) named << w->objectName();
    QCOMPARE(window->speedControlSet().size(), 10);
    QCOMPARE(window->advancedControlSet().size(), 60);
    QStringList all;
    for (const ControlRow &r : controlTable()) all << r.name;
    named.sort();
    all.sort();
    QCOMPARE(named, all);
  }

  void windowProperties() {
    const Qt::WindowFlags flags = window->windowFlags();
    QVERIFY(flags & Qt::WindowStaysOnTopHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(window->pos(), QPoint(345, 20));
    QCOMPARE(window->Tag, 0);
    QVERIFY(!window->windowIcon().isNull());
    QCOMPARE(window->tmSend->interval(), 2500);
    QVERIFY(!window->tmSend->isEnabled());
    QCOMPARE(window->tmDelay->interval(), 1);
    QVERIFY(window->font().families().contains("MS Sans Serif"));
    QCOMPARE(window->font().pixelSize(), 11);
  }

  void onlySelectorsAndTrackBarsTakeFocus() {
    QStringList focusable;
    for (QWidget *w : window->findChildren<QWidget *>()) {
      if (w->focusPolicy() == Qt::NoFocus || partOfASelector(w)) continue;
      focusable << w->objectName();
    }
    focusable.sort();
    QCOMPARE(focusable, QStringList({"cbChannel", "cbPreset", "tbFocus", "tbPan", "tbTilt", "tbZoom"}));
  }

  void tabOrder() {
    show();
    for (const ControlRow &r : controlTable()) window->findChild<QWidget *>(r.name)->setVisible(true);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    window->cbChannel->setFocus();
    QStringList order;
    for (int i = 0; i < 6; ++i) {
      QWidget *focus = QApplication::focusWidget();
      while (focus && partOfASelector(focus)) focus = focus->parentWidget();
      order << (focus ? focus->objectName() : QString());
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(order, QStringList({"cbChannel", "cbPreset", "tbPan", "tbTilt", "tbZoom", "tbFocus"}));
  }

  // The bare surface reports presses; labels and group boxes swallow theirs.
  void pressesOnTheSurface_data() {
    QTest::addColumn<QString>("target"); // "" for the bare surface
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("reported");
    QTest::newRow("bare surface") << "" << QPoint(300, 150) << 1;
    QTest::newRow("label") << "Label2" << QPoint(20, 6) << 0;
    QTest::newRow("group box empty area") << "gbSpeed" << QPoint(190, 160) << 0;
  }
  void pressesOnTheSurface() {
    QFETCH(QString, target);
    QFETCH(QPoint, at);
    QFETCH(int, reported);
    show();
    window->gbSpeed->setVisible(true);
    auto *area = window->findChild<ClientArea *>();
    QSignalSpy downs(area, &ClientArea::mouseDown);
    QSignalSpy ups(area, &ClientArea::mouseUp);
    QWidget *widget = target.isEmpty() ? static_cast<QWidget *>(area) : window->findChild<QWidget *>(target);
    const QPoint inWindow = widget->mapTo(window.get(), at);
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, inWindow);
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(downs.count(), reported);
    QCOMPARE(ups.count(), reported);
  }

  // The client area reaches the lowest shown control; the window scrolls
  // vertically when it is shorter, never horizontally.
  void scrollsVerticallyWhenShorter() {
    auto *area = window->findChild<ClientArea *>();
    auto *scroll = window->findChild<QScrollArea *>();
    show();
    QCOMPARE(area->reach(), 202); // the lowest buttons of the pad
    QVERIFY(!scroll->verticalScrollBar()->isVisible());
    for (const ControlRow &r : controlTable()) window->findChild<QWidget *>(r.name)->setVisible(true);
    QCOMPARE(area->reach(), 609); // the Sens Up groups
    QTRY_VERIFY(scroll->verticalScrollBar()->isVisible());
    QCOMPARE(scroll->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  }
};

QTEST_MAIN(WindowTest)
#include "tst_window.moc"
