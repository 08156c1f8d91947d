#pragma once
// The arrow pictures of the direction, focus and zoom buttons: a navy arrow on
// a grey face with a dark rounded outline.

#include <QPixmap>
#include <QSize>

enum class ArrowDirection { Left, UpLeft, Up, UpRight, Right, DownRight, Down, DownLeft };

QPixmap arrowGlyph(QSize size, ArrowDirection direction);
