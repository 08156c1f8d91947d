#pragma once
// The arrow pictures of the direction, focus and zoom buttons: a navy arrow on
// a grey face with a dark rounded outline.

#include <QPixmap>
#include <QSize>

enum class ArrowDirection { Left, UpLeft, Up, UpRight, Right, DownRight, Down, DownLeft };

// The picture of `size` logical pixels, drawn for a screen of
// `devicePixelRatio` device pixels per logical one, so that it is as sharp as
// the text at any scale.
QPixmap arrowGlyph(QSize size, ArrowDirection direction, qreal devicePixelRatio = 1);
