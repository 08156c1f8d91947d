#pragma once
// The panel's own colours, named once.

#include <QColor>

namespace colours {

// Captions, arrows, the activity indicator and a switch that is up.
inline constexpr QColor kNavy{0, 0, 128};
// The face of the arrow pictures and the icon's ceiling mount.
inline constexpr QColor kSilver{0xC0, 0xC0, 0xC0};
// A switch that is down, and the indicator of a line in failure.
inline constexpr QColor kRed{192, 0, 0};

} // namespace colours
