#pragma once
// The panel's icon: a dome camera under its ceiling mount, in a few plain
// colours. One drawing serves the window, the menu's PNG sizes and the SVG.

#include <QIcon>

class QPainter;

// Draws the icon into the square (0, 0, side, side) of `painter`.
void drawPanelIcon(QPainter &painter, qreal side);

// The window's icon, drawn at each size a window system asks for.
QIcon panelIcon();
