#pragma once
// The window description as data: one row per control, with its member, its
// parent, place, size, caption, font, tag, start visibility, the layout that
// shows it and the handlers its events run. TfmZodo builds itself from these
// rows; tests walk them.

#include "arrow_glyph.h"

#include <QRect>
#include <QSize>

#include <optional>
#include <span>
#include <variant>

class QGroupBox;
class QLabel;
class QObject;
class Selector;
class SpeedButton;
class TfmZodo;
class TrackBar;

using MouseHandler = void (TfmZodo::*)(QObject *Sender, Qt::MouseButton Button);
using NotifyHandler = void (TfmZodo::*)(QObject *Sender);
using ControlMember = std::variant<QLabel * TfmZodo::*, Selector * TfmZodo::*, SpeedButton * TfmZodo::*,
                                   TrackBar * TfmZodo::*, QGroupBox * TfmZodo::*>;

// Which layout first shows a control: the compact set shows always, the
// speed set from the speed layout on, the advanced set in the full layout.
enum class LayoutSet { Compact, Speed, Advanced };

struct ControlRow {
  const char *name;
  ControlMember member;
  QGroupBox *TfmZodo::*parent = nullptr; // none: the window's client area
  QRect place;                           // left, top, width, height in the parent
  const char *caption = "";              // UTF-8
  const char *says = "";                 // UTF-8: what it is, for a screen reader and a tooltip; else the caption
  int fontHeight = 11;                   // pixels; every font is bold
  bool navy = false;                     // else the window-text colour
  int tag = 0;
  bool shown = true; // when the window is first shown
  LayoutSet layout = LayoutSet::Compact;

  // Speed buttons.
  bool flat = false;
  int groupIndex = 0;  // non-zero: two-state
  int captionTop = -1; // -1: centred
  std::optional<ptz::Direction> arrow{};
  QSize glyphSize{};

  // Track bars.
  int maximum = 0;
  int pageSize = 0;
  int position = 0;

  bool centred = false; // labels

  MouseHandler onMouseDown = nullptr;
  MouseHandler onMouseUp = nullptr;
  NotifyHandler onClick = nullptr;
  NotifyHandler onChange = nullptr;
};

std::span<const ControlRow> controlTable();
