// What a button does and which keys do it too, as its tooltip: "Зум +  (Num +)".

#include "uZodo.h"

void TfmZodo::showKeys(const KeyMap &keys) {
  QStringList presetKeys; // Call's, in preset order
  for (int preset = 1; preset <= ptz::kPresetCount; ++preset)
    presetKeys << keysFor(keys, {KeyAction::Kind::Preset, {}, preset});
  for (const ControlRow &row : controlTable()) {
    auto *button = qobject_cast<SpeedButton *>(controlOf(row));
    if (!button || !*row.says) continue;
    QStringList named = keysFor(keys, {KeyAction::Kind::Control, QString::fromLatin1(row.name), 0});
    if (button == sbPresetCall && !presetKeys.isEmpty())
      named << (presetKeys.size() > 1 ? presetKeys.first() + "–" + presetKeys.last() : presetKeys.first());
    const QString says = QString::fromUtf8(row.says);
    button->setToolTip(named.isEmpty() ? says : says + "  (" + named.join(", ") + ")");
  }
}
