// Writes the panel's icon for the desktop: the SVG and the PNG sizes a menu
// uses, from the same drawing as the window's icon.
//
//   make-icons FOLDER    writes FOLDER/scalable/apps/NAME.svg and
//                        FOLDER/SIZExSIZE/apps/NAME.png

#include "window_icon.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <cstdio>

namespace {
constexpr char kName[] = "org.domedesk.Domedesk";
constexpr int kSvgSide = 32;
} // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  if (argc != 2) {
    std::fputs("usage: make-icons FOLDER\n", stderr);
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  const QString svgFolder = out.filePath("scalable/apps");
  QDir().mkpath(svgFolder);
  QSvgGenerator svg;
  svg.setFileName(svgFolder + "/" + kName + ".svg");
  svg.setSize({kSvgSide, kSvgSide});
  svg.setViewBox(QRect(0, 0, kSvgSide, kSvgSide));
  svg.setTitle("domedesk");
  svg.setDescription("A dome camera under its ceiling mount");
  {
    QPainter painter(&svg);
    drawPanelIcon(painter, kSvgSide);
  }
  for (const int side : {16, 24, 32, 48, 64, 128, 256}) {
    const QString folder = out.filePath(QString("%1x%1/apps").arg(side));
    QDir().mkpath(folder);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawPanelIcon(painter, side);
    painter.end();
    if (!image.save(folder + "/" + kName + ".png")) return 1;
  }
  return 0;
}
