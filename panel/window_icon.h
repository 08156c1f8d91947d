#pragma once
// The window's 32 × 32 icon: a dome camera, drawn in a few plain colours.

#include <QIcon>

QIcon panelIcon();
