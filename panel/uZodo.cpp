#include "uZodo.h"

#include "arrow_glyph.h"
#include "client_area.h"
#include "control_table.h"
#include "window_icon.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr QPoint kStartPosition{345, 20};
constexpr int kWindowFontHeight = 11;
constexpr int kRepeatIntervalMs = 2500; // tmSend: the repeats of a held command
constexpr int kDelayMs = 1;             // tmDelay: the first send, just after the action
constexpr int kStateSaveDelayMs = 1000; // data.ini after a change, changes within it coalesced

// "MS Sans Serif" where it is installed, else a sans family with Cyrillic
// glyphs that is: asking for an installed family first spares Qt a fallback
// search through its font database for every font made.
QStringList panelFamilies() {
  static const QStringList families = [] {
    for (const QString &family : {QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans")})
      if (QFontDatabase::hasFamily(family)) return QStringList{family};
    return QStringList{QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans")};
  }();
  return families;
}

QFont panelFont(int pixelHeight) {
  QFont font;
  font.setFamilies(panelFamilies());
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelHeight);
  font.setBold(true);
  return font;
}

QLabel *makeLabel(const ControlRow &row, QWidget *parent, const QColor &colour) {
  auto *label = new QLabel(QString::fromUtf8(row.caption), parent);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(row.centred ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignLeft | Qt::AlignTop);
  label->setAttribute(Qt::WA_NoMousePropagation); // a press on a label does nothing
  // On the button-face background Qt would draw with the button-text colour.
  label->setForegroundRole(QPalette::WindowText);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
  return label;
}

// Widens a label whose caption does not fit in the font actually used (the
// places are laid out for "MS Sans Serif"); a centred label keeps its centre.
void fitCaption(QLabel *label) {
  QRect place = label->geometry();
  const int needed = label->sizeHint().width();
  if (needed <= place.width()) return;
  const QPoint centre = place.center();
  place.setWidth(needed);
  if (label->alignment() & Qt::AlignHCenter) place.moveCenter(centre);
  label->setGeometry(place);
}

QGroupBox *makeGroup(const ControlRow &row, QWidget *parent) {
  auto *box = new QGroupBox(QString::fromUtf8(row.caption), parent);
  box->setAttribute(Qt::WA_NoMousePropagation); // nor one on a group box's empty area
  return box;
}

SpeedButton *makeButton(const ControlRow &row, QWidget *parent, const QColor &colour) {
  auto *button = new SpeedButton(parent);
  button->Tag = row.tag;
  button->setTwoState(row.groupIndex != 0);
  button->setFlat(row.flat);
  button->setCaption(QString::fromUtf8(row.caption));
  button->setCaptionColour(colour);
  button->setCaptionTop(row.captionTop);
  if (row.arrow)
    button->setGlyph(
        [size = row.glyphSize, arrow = *row.arrow](qreal ratio) { return arrowGlyph(size, arrow, ratio); });
  return button;
}

} // namespace

TfmZodo::TfmZodo(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint) {
  setWindowIcon(panelIcon());
  setFont(panelFont(kWindowFontHeight));
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  setFocusPolicy(Qt::NoFocus);
  move(kStartPosition);
  resize(kFullSize); // as designed; FormCreate sets the compact size

  auto *scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setFocusPolicy(Qt::NoFocus);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
  scroll->setWidgetResizable(true);
  scroll->viewport()->setBackgroundRole(QPalette::Button);
  clientArea_ = new ClientArea;
  scroll->setWidget(clientArea_);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSizeConstraint(QLayout::SetNoConstraint); // the window may shrink to its caption bar
  layout->addWidget(scroll);

  buildControls();
  showLineHealth(PortLine::State::Working);
  tmSend = new Timer(kRepeatIntervalMs, false, this);
  tmDelay = new Timer(kDelayMs, true, this); // armed from the start: the first channel's AGC frame
  tmResend = new Timer(sched::kStopResendIntervalMs, false, this);
  stateSaveTimer_.setSingleShot(true);
  stateSaveTimer_.setInterval(kStateSaveDelayMs);
  createScheduler();
  bindEvents();
  FormCreate();
}

TfmZodo::~TfmZodo() {
  FormDestroy();
  // The controls outlive this part of the window: no handler may run from them now.
  for (QObject *child : findChildren<QObject *>()) child->disconnect(this);
}

void TfmZodo::buildControls() {
  for (const ControlRow &row : controlTable()) {
    QWidget *parent = row.parent ? static_cast<QWidget *>(this->*row.parent) : clientArea_;
    const QColor colour = row.navy ? colours::kNavy : palette().color(QPalette::WindowText);
    QWidget *control = std::visit(
        [&](auto member) -> QWidget * {
          using Control = std::remove_pointer_t<std::remove_reference_t<decltype(this->*member)>>;
          Control *made = nullptr;
          if constexpr (std::is_same_v<Control, QLabel>) made = makeLabel(row, parent, colour);
          if constexpr (std::is_same_v<Control, QGroupBox>) made = makeGroup(row, parent);
          if constexpr (std::is_same_v<Control, SpeedButton>) made = makeButton(row, parent, colour);
          if constexpr (std::is_same_v<Control, Selector>) made = new Selector(parent);
          if constexpr (std::is_same_v<Control, TrackBar>)
            made = new TrackBar(row.maximum, row.pageSize, row.position, parent);
          this->*member = made;
          return made;
        },
        row.member);
    rows_.insert(control, &row);
    if (row.onMouseDown == &TfmZodo::sbPtzMouseDown)
      for (const ptz::DirectionFacts &d : ptz::kDirections)
        if (d.tag == row.tag)
          directionButtons_[static_cast<std::size_t>(d.direction)] = qobject_cast<SpeedButton *>(control);
    control->setObjectName(QString::fromLatin1(row.name));
    control->setAccessibleName(QString::fromUtf8(*row.says ? row.says : row.caption));
    control->setGeometry(row.place);
    if (row.fontHeight != kWindowFontHeight) control->setFont(panelFont(row.fontHeight));
    if (auto *label = qobject_cast<QLabel *>(control)) fitCaption(label);
    control->setVisible(row.shown);
  }
  // Only the selectors and the track bars take the keyboard focus, in this order.
  setTabOrder(cbChannel, cbPreset);
  setTabOrder(cbPreset, tbPan);
  setTabOrder(tbPan, tbTilt);
  setTabOrder(tbTilt, tbZoom);
  setTabOrder(tbZoom, tbFocus);
}

void TfmZodo::bindEvents() {
  for (const ControlRow &row : controlTable()) {
    QWidget *control = controlOf(row);
    if (auto *button = qobject_cast<SpeedButton *>(control)) {
      // Held controls: the press starts a hold that its left release ends.
      if (const MouseHandler onPress = row.onMouseDown, onRelease = row.onMouseUp; onPress && onRelease) {
        connect(button, &SpeedButton::mouseDown, this,
                [this, onPress, onRelease](QObject *s, Qt::MouseButton b) { heldPressed(s, b, onPress, onRelease); });
        connect(button, &SpeedButton::mouseUp, this,
                [this, onRelease](QObject *s, Qt::MouseButton b) { heldReleased(s, b, onRelease); });
      }
      if (const NotifyHandler onClick = row.onClick)
        connect(button, &SpeedButton::clicked, this, [this, onClick](QObject *s) { (this->*onClick)(s); });
    }
    if (const NotifyHandler change = row.onChange) {
      if (auto *selector = qobject_cast<Selector *>(control))
        connect(selector, &Selector::changed, this, [this, change](QObject *s) { (this->*change)(s); });
      if (auto *bar = qobject_cast<TrackBar *>(control))
        connect(bar, &TrackBar::valueChanged, this, [this, change, bar] { (this->*change)(bar); });
    }
  }
  // The bare window surface acts as a focus button with the window's tag.
  connect(clientArea_, &ClientArea::mouseDown, this,
          [this](Qt::MouseButton b) { heldPressed(this, b, &TfmZodo::sbFocusMouseDown, &TfmZodo::sbFocusMouseUp); });
  connect(clientArea_, &ClientArea::mouseUp, this,
          [this](Qt::MouseButton b) { heldReleased(this, b, &TfmZodo::sbFocusMouseUp); });
  connect(tmSend, &Timer::timeout, this, &TfmZodo::tmSendTimer);
  connect(tmDelay, &Timer::timeout, this, &TfmZodo::tmDelayTimer);
  connect(tmResend, &Timer::timeout, this, &TfmZodo::tmResendTimer);
  connect(&stateSaveTimer_, &QTimer::timeout, this, &TfmZodo::saveChangedState);
}

QSize TfmZodo::outerSize() const { return size() + frameExtent(); }

// A window manager draws its frame in device pixels whatever the scale: counted
// so, the client area is the same at any scale.
QSize TfmZodo::frameExtent() const { return (frameGeometry().size() - size()) * devicePixelRatioF(); }

void TfmZodo::setOuterSize(QSize size) {
  requestedOuterSize_ = size;
  frameAtRequest_ = frameExtent();
  resize(size - frameAtRequest_);
  keepOnScreen();
}

// The window stays where it is while it fits on its screen. Otherwise it
// moves as little as it must: its right end onto the screen, then its
// bottom, and last its caption bar with the close button, which always ends
// on the screen even when the window is taller than the screen.
void TfmZodo::keepOnScreen() {
  const QScreen *on = screen();
  if (!on) return;
  const QRect available = on->availableGeometry();
  const QSize outer = size() + frameExtent() / devicePixelRatioF();
  QPoint place = pos();
  place.setX(std::max(available.left(), std::min(place.x(), available.right() + 1 - outer.width())));
  place.setY(std::max(available.top(), std::min(place.y(), available.bottom() + 1 - outer.height())));
  if (place != pos()) move(place);
}

bool TfmZodo::event(QEvent *event) {
  // The frame is known only once the window system has decorated the window:
  // apply the outer size again then, unless the window was resized since.
  if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && requestedOuterSize_.isValid() &&
      frameExtent() != frameAtRequest_ && size() == requestedOuterSize_ - frameAtRequest_)
    setOuterSize(requestedOuterSize_);
  return QWidget::event(event);
}

void TfmZodo::showEvent(QShowEvent *event) {
  if (!shownOnce_) {
    shownOnce_ = true;
    FormShow();
    keepOnScreen();
  }
  QWidget::showEvent(event);
}
