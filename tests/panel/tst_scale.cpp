// The panel at twice the scale (QT_SCALE_FACTOR=2, as on a 192 dpi screen):
// the arrow pictures drawn at the device's pixels, not stretched, and the
// window twice the size in device pixels.

#include "arrow_glyph.h"
#include "panel_rig.h"

class ScaleTest : public QObject {
  Q_OBJECT

private slots:
  void arrowsAreDrawnAtTheDevicePixels() {
    PanelRig rig;
    rig.start();
    SpeedButton *up = rig.window->sbUp;
    QCOMPARE(up->devicePixelRatioF(), 2.0);
    const QImage button = up->grab().toImage();
    QCOMPARE(button.size(), QSize(68, 50) * 2);
    // The picture sits at (3, 4) in a 68 × 50 button; compare its inside,
    // clear of the rounded corners, with the drawing made at twice the pixels.
    const QImage sharp = arrowGlyph({60, 42}, ptz::Direction::Up, 2).toImage().convertToFormat(button.format());
    const QImage stretched = arrowGlyph({60, 42}, ptz::Direction::Up, 1)
                                 .toImage()
                                 .scaled(120, 84, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                 .convertToFormat(button.format());
    const QRect inside(10, 10, 100, 64); // in the picture's device pixels
    const QImage shown = button.copy(inside.translated(3 * 2, 4 * 2));
    QCOMPARE(shown, sharp.copy(inside));
    QVERIFY(shown != stretched.copy(inside)); // what a 1× picture would look like
  }

  // The window system's frame is 2 device pixels on each side here (the
  // offscreen platform's), at any scale: the client area is the compact
  // layout less that frame, as it is at scale 1, and twice as many device pixels.
  void clientAreaAsAtScaleOne() {
    PanelRig rig;
    rig.start();
    QCOMPARE(rig.window->frameGeometry().size() - rig.window->size(), QSize(2, 2)); // 1 logical pixel a side
    QCOMPARE(rig.window->size(), QSize(312 - 4, 236 - 4));
    QCOMPARE(rig.window->outerSize(), QSize(312, 236));
    QCOMPARE(rig.window->grab().toImage().size(), QSize(308, 232) * 2);
  }
};

int main(int argc, char **argv) {
  qputenv("QT_SCALE_FACTOR", "2");
  QApplication application(argc, argv);
  ScaleTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_scale.moc"
