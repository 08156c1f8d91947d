// The window as built from its control table: every control in place, the
// compact start, focus and the window's own properties.

#include "client_area.h"
#include "control_table.h"
#include "layout_sets.h"
#include "pty_pair.h"
#include "uZodo.h"
#include "work_folder.h"

#include <QFontInfo>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Picks the shown caption by widget kind: a SpeedButton's caption, a label's text or a group box's
// title. Any other widget, such as a combo box or track bar, gives an empty string, which is what
// the table rows expect for them.
QString captionOf(QWidget *w) {
  if (auto *b = qobject_cast<SpeedButton *>(w)) return b->caption();
  if (auto *l = qobject_cast<QLabel *>(w)) return l->text();
  if (auto *g = qobject_cast<QGroupBox *>(w)) return g->title();
  return {};
}

// The line edit and the drop-down list inside a selector.
bool partOfASelector(const QWidget *w) {
  // Walks every ancestor, not just the parent, so widgets nested several levels inside a selector
  // still count as part of it.
  for (const QWidget *up = w->parentWidget(); up; up = up->parentWidget())
    if (qobject_cast<const Selector *>(up)) return true;
  return false;
}

} // namespace

// Qt Test runs init before and cleanup after every test function, so each test gets a new work
// folder, pty pair and window.
class WindowTest : public QObject {
  Q_OBJECT

  std::unique_ptr<WorkFolder> folder;
  std::unique_ptr<PtyPair> line;
  std::unique_ptr<TfmZodo> window;

  // Tests that need real geometry, visibility or focus call this; the rest inspect the window as
  // constructed and never shown.
  void show() {
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  }

private slots:
  // As created, before it is first shown.
  void init() {
    folder = std::make_unique<WorkFolder>();
    line = std::make_unique<PtyPair>();
    // The variable holds the pty's slave path before the window is constructed, so it is already
    // in the environment while the window is built.
    qputenv("PTZPORT_COM1", line->slavePath().toLocal8Bit());
    window = std::make_unique<TfmZodo>();
  }
  void cleanup() {
    // Teardown runs in the reverse order of creation: the window goes first, then the pty and the
    // work folder created before it.
    window.reset();
    line.reset();
    folder.reset();
  }

  // Controls of every kind and every group: parent, place, caption, font. A
  // label may be wider than its place: it widens to its caption.
  void controlsAsDescribed_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent"); // "" for the client area
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("font");
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("look"); // "flat", "toggle", "navy", "hidden", as they apply
    // Each row's name is both its test tag and the objectName looked up. Captions go through
    // fromUtf8 because some of them are not ASCII.
    const auto row = [](const char *name, const char *parent, QRect place, const char *caption, int font, int tag,
                        const char *look) {
      QTest::newRow(name) << name << parent << place << QString::fromUtf8(caption) << font << tag << look;
    };
    row("lbInd", "", {8, 4, 53, 20}, ">-------", 16, 0, "navy");
    row("cbChannel", "", {72, 5, 193, 21}, "", 11, 0, "");
    row("sbMore", "", {272, 5, 24, 21}, ">>", 11, 0, "flat toggle");
    row("sbMoreAll", "", {497, 5, 24, 21}, ">>", 11, 0, "flat toggle hidden");
    row("sbUp", "", {59, 32, 68, 50}, "", 11, 10, "flat");
    row("sbRd", "", {128, 152, 50, 50}, "", 11, 13, "flat");
    row("sbLt", "", {8, 82, 50, 69}, "", 11, 8, "flat");
    row("sbAuto", "", {68, 92, 50, 50}, "А", 32, 0, "flat toggle navy");
    row("Label3", "", {228, 92, 28, 13}, "ЗУМ", 11, 0, "");
    row("sbZumDn", "", {243, 112, 50, 30}, "", 11, 1, "flat");
    row("sbFocusUp", "", {192, 56, 50, 30}, "", 11, 0, "flat");
    row("sbAGC", "", {200, 176, 81, 25}, "AGC", 21, 0, "flat toggle navy");
    row("gbSpeed", "", {320, 32, 201, 169}, "Скорость", 11, 0, "hidden");
    row("lbZoom", "gbSpeed", {108, 24, 37, 13}, "ZOOM", 11, 0, "hidden");
    row("tbTilt", "gbSpeed", {64, 40, 33, 121}, "", 11, 0, "hidden");
    row("tbFocus", "gbSpeed", {160, 40, 33, 121}, "", 11, 0, "hidden");
    row("cbPreset", "gbPreset", {8, 20, 193, 21}, "", 11, 0, "hidden");
    row("sbPresetStore", "gbPreset", {256, 20, 41, 21}, "Set", 11, 0, "hidden");
    row("lbAutoPanSpeed", "gbAutoPan", {24, 20, 57, 13}, "Скорость", 11, 0, "");
    row("sbAutoPanSpeedDec", "gbAutoPan", {64, 44, 32, 21}, "-", 16, 1, "hidden");
    row("sbAutoPanSweep", "gbAutoPan", {112, 91, 185, 22}, "Auto Pan Sweep Area Invert", 11, 0, "hidden");
    row("sbCleaning", "", {431, 358, 81, 23}, "Cleaning", 11, 0, "flat toggle navy hidden");
    row("sb3", "", {384, 288, 23, 22}, "3", 11, 0, "hidden");
    row("sbLLPhaseDec", "gbLLPhase", {49, 24, 32, 21}, "-", 16, 0, "hidden");
    row("sbAFStopOff", "gbAF", {8, 72, 137, 22}, "sbAFStopOff", 11, 0, "hidden");
    row("sbBW", "gbBW", {8, 24, 57, 23}, "BW", 11, 0, "flat toggle navy hidden");
    row("sbPatrolLearn", "gbPatrol", {8, 72, 65, 22}, "Learn", 11, 0, "hidden");
    row("sbShutterInc", "gbShutter", {9, 24, 32, 21}, "+", 16, 0, "hidden");
    row("SensUpAutoOff", "gbSensUpAuto", {8, 72, 73, 22}, "Off", 11, 0, "hidden");
    row("gbAreaTitle", "", {240, 392, 81, 105}, "Area Title", 11, 0, "hidden");
  }
  void controlsAsDescribed() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, place);
    QFETCH(QString, caption);
    QFETCH(int, font);
    QFETCH(int, tag);
    QFETCH(QString, look);
    // findChild searches all descendants by object name, so controls inside group boxes are found
    // from the window as well.
    auto *control = window->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->pos(), place.topLeft());
    QCOMPARE(control->height(), place.height());
    // Only the width is relaxed, and only for labels; position and height must match the table
    // exactly for every kind.
    if (qobject_cast<QLabel *>(control))
      QVERIFY(control->width() >= place.width());
    else
      QCOMPARE(control->width(), place.width());
    if (parent.isEmpty())
      QVERIFY(qobject_cast<ClientArea *>(control->parentWidget()));
    else
      QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(captionOf(control), caption);
    QCOMPARE(control->font().pixelSize(), font);
    QVERIFY(control->font().bold());
    // This uses isHidden rather than isVisible because the window is not shown in this test.
    // Nothing is visible yet, so only an explicit hide tells the hidden controls apart.
    QCOMPARE(control->isHidden(), look.contains("hidden"));
    const QColor navy(0, 0, 128);
    if (auto *button = qobject_cast<SpeedButton *>(control)) {
      QCOMPARE(button->Tag, tag);
      QCOMPARE(button->isFlat(), look.contains("flat"));
      QCOMPARE(button->isTwoState(), look.contains("toggle"));
      // Navy is RGB 0, 0, 128. A button's caption colour must equal it exactly when its look
      // contains navy, and must differ from it otherwise.
      QCOMPARE(button->captionColour() == navy, look.contains("navy"));
    }
    if (auto *label = qobject_cast<QLabel *>(control)) // the colour it is drawn in
      QCOMPARE(label->palette().color(label->foregroundRole()) == navy, look.contains("navy"));
  }

  // A label is at least as wide as its caption in the font actually used.
  void labelsFitTheirCaptions() {
    for (QLabel *label : window->findChildren<QLabel *>())
      QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()),
               qPrintable(label->objectName()));
  }

  // Track bars: range and page size.
  void trackBars_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("page");
    QTest::newRow("tbPan") << "tbPan" << 15 << 3;
    QTest::newRow("tbTilt") << "tbTilt" << 15 << 3;
    QTest::newRow("tbZoom") << "tbZoom" << 3 << 1;
    QTest::newRow("tbFocus") << "tbFocus" << 3 << 1;
  }
  void trackBars() {
    QFETCH(QString, name);
    QFETCH(int, maximum);
    QFETCH(int, page);
    auto *bar = window->findChild<TrackBar *>(name);
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), maximum);
    QCOMPARE(bar->pageStep(), page);
  }

  void startsCompactWithTheCompactSetShown() {
    show();
    QCOMPARE(window->outerSize(), QSize(312, 236));
    QCOMPARE(window->windowTitle(), QStringLiteral("Управление поворотным устройством"));
    QStringList shown;
    // Visible controls are collected in table order and compared as an ordered list, so
    // kCompactSet must give the same names in the same order.
    for (const ControlRow &r : controlTable())
      if (window->findChild<QWidget *>(r.name)->isVisible()) shown << r.name;
    QCOMPARE(shown, kCompactSet);
  }

  // The layout sets, each control by name.
  void layoutSets() {
    QStringList speed, advanced;
    for (QWidget *w : window->speedControlSet()) speed << w->objectName();
    for (QWidget *w : window->advancedControlSet()) advanced << w->objectName();
    // Both sides are sorted, so each set must hold the same names, but their order does not
    // matter.
    QCOMPARE(sorted(speed), sorted(kSpeedSet));
    QCOMPARE(sorted(advanced), sorted(kAdvancedSet));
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
    // The send timer is built with a 2500 ms interval and left disabled, like the disabled Timer
    // in the timer test; the delay timer has a 1 ms interval.
    QCOMPARE(window->tmSend->interval(), 2500);
    QVERIFY(!window->tmSend->isEnabled());
    QCOMPARE(window->tmDelay->interval(), 1);
    // "MS Sans Serif" where installed, else an installed sans family: the
    // family asked for first is the one drawn with, found without a fallback search.
    const QString family = window->font().families().first();
    QVERIFY(family == "MS Sans Serif" || family == "DejaVu Sans");
    // QFontInfo reports the family actually resolved, so equality with the first requested family
    // shows that no other family was substituted.
    QCOMPARE(QFontInfo(window->font()).family(), family);
    QCOMPARE(window->font().pixelSize(), 11);
  }

  void onlySelectorsAndTrackBarsTakeFocus() {
    QStringList focusable;
    for (QWidget *w : window->findChildren<QWidget *>()) {
      // Selectors themselves are kept, but their inner line edit and list are skipped, so each
      // selector appears once under its own name.
      if (w->focusPolicy() == Qt::NoFocus || partOfASelector(w)) continue;
      focusable << w->objectName();
    }
    focusable.sort();
    QCOMPARE(focusable, QStringList({"cbChannel", "cbPreset", "tbFocus", "tbPan", "tbTilt", "tbZoom"}));
  }

  void tabOrder() {
    show();
    // All table controls are made visible first, because hidden widgets are left out of the tab
    // chain and several focusable controls start hidden.
    for (const ControlRow &r : controlTable()) window->findChild<QWidget *>(r.name)->setVisible(true);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    window->cbChannel->setFocus();
    QStringList order;
    // Six steps, starting from cbChannel, should visit each of the six focusable controls once.
    for (int i = 0; i < 6; ++i) {
      QWidget *focus = QApplication::focusWidget();
      while (focus && partOfASelector(focus)) focus = focus->parentWidget();
      order << (focus ? focus->objectName() : QString());
      // Tab is sent to the widget that actually holds focus, which may be the inner part rather
      // than the name just recorded.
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
    // gbSpeed starts hidden, so it is shown to give the group-box row something to press on.
    window->gbSpeed->setVisible(true);
    auto *area = window->findChild<ClientArea *>();
    QSignalSpy downs(area, &ClientArea::mouseDown);
    QSignalSpy ups(area, &ClientArea::mouseUp);
    QWidget *widget = target.isEmpty() ? static_cast<QWidget *>(area) : window->findChild<QWidget *>(target);
    // The point is given in the target's coordinates and mapped into the window's, so each row
    // works wherever its target sits.
    const QPoint inWindow = widget->mapTo(window.get(), at);
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, inWindow);
    // The release happens at another point but is still counted with the press, because Qt sends a
    // release to the widget that took the press; downs and ups must therefore agree.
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
    // sbRd at y 152 with height 50 reaches 202, one pixel below sbAGC at 176 plus 25.
    QCOMPARE(area->reach(), 202); // the lowest buttons of the pad
    QVERIFY(!scroll->verticalScrollBar()->isVisible());
    for (const ControlRow &r : controlTable()) window->findChild<QWidget *>(r.name)->setVisible(true);
    QCOMPARE(area->reach(), 609); // the Sens Up groups
    // QTRY_VERIFY polls, because the scroll bar's visibility can change only after pending events
    // are processed.
    QTRY_VERIFY(scroll->verticalScrollBar()->isVisible());
    QCOMPARE(scroll->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  }
};

QTEST_MAIN(WindowTest)
#include "tst_window.moc"
