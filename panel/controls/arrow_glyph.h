#pragma once
// The arrow pictures of the direction, focus and zoom buttons: a navy arrow on
// a grey face with a dark rounded outline.

#include "commands.h"

#include <QPixmap>
#include <QSize>

// The picture of `size` logical pixels, drawn for a screen of
// `devicePixelRatio` device pixels per logical one, so that it is as sharp as
// the text at any scale.
QPixmap arrowGlyph(QSize size, ptz::Direction direction, qreal devicePixelRatio = 1);
