#include "selector.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {
class FixedHeightDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), Selector::kEntryHeight};
  }
};
bool isReturnKey(const QKeyEvent *event) { return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter; }
} // namespace

Selector::Selector(QWidget *parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  setCompleter(nullptr); // completion is ours: by prefix, as typed
  setMaxVisibleItems(kVisibleEntries);
  setItemDelegate(new FixedHeightDelegate(this));
  setFocusPolicy(Qt::StrongFocus);
  lineEdit()->installEventFilter(this);
  connect(lineEdit(), &QLineEdit::textEdited, this, &Selector::onEdited);
  connect(this, &QComboBox::activated, this, &Selector::onPicked);
}

void Selector::setItemIndex(int index) {
  if (index == itemIndex_) return;
  const QSignalBlocker quiet(this);
  if (index >= 0 && index < count()) {
    itemIndex_ = index;
    setCurrentIndex(index);
    lineEdit()->setText(itemText(index)); // also when the list's own index was already there
  } else {
    itemIndex_ = -1;
    setCurrentIndex(-1);
    lineEdit()->clear();
  }
  rememberText();
}

void Selector::replaceEntries(const QStringList &entries) {
  const QSignalBlocker quiet(this);
  const QString kept = currentText();
  clear();
  addItems(entries);
  setCurrentIndex(-1);
  lineEdit()->setText(kept);
  itemIndex_ = -1;
  rememberText();
}

void Selector::setText(const QString &text) {
  const QSignalBlocker quiet(this);
  lineEdit()->setText(text);
  rememberText();
}

void Selector::rememberText() {
  textBefore_ = lineEdit()->text();
  selectedBefore_ = lineEdit()->selectedText().size();
}

void Selector::rememberBeforeInput(const QEvent *event) {
  switch (event->type()) {
  case QEvent::KeyPress:
  case QEvent::InputMethod:
  case QEvent::ContextMenu:
  case QEvent::Drop:
  case QEvent::MouseButtonRelease: // a middle-button paste
    rememberText();
    break;
  default:
    break;
  }
}

void Selector::followItemIndex() {
  if (currentIndex() == itemIndex_) return;
  QLineEdit *edit = lineEdit();
  const QString text = edit->text();
  const int cursor = edit->cursorPosition();
  const int selectionStart = edit->selectionStart();
  const qsizetype selected = edit->selectedText().size();
  const QSignalBlocker quietBox(this), quietEdit(edit);
  setCurrentIndex(itemIndex_); // shows the entry's text: put the operator's back
  if (edit->text() != text) edit->setText(text);
  if (selected > 0)
    edit->setSelection(selectionStart, static_cast<int>(selected));
  else
    edit->setCursorPosition(cursor);
}

void Selector::onEdited(const QString &text) {
  QLineEdit *edit = lineEdit();
  // Complete only when the operator typed on at the end of the text, over a
  // selection or not; never after a deletion.
  const bool inserted = text.size() > textBefore_.size() - selectedBefore_;
  if (inserted && edit->cursorPosition() == text.size()) {
    for (int i = 0; i < count(); ++i) {
      const QString entry = itemText(i);
      if (!entry.startsWith(text)) continue;
      // The first entry that begins with the text; the rest of it selected.
      const QSignalBlocker quiet(edit);
      edit->setText(entry);
      edit->setSelection(static_cast<int>(text.size()), static_cast<int>(entry.size() - text.size()));
      break;
    }
  }
  itemIndex_ = findText(edit->text(), Qt::MatchExactly | Qt::MatchCaseSensitive);
  followItemIndex();
  rememberText();
  emit changed(this);
}

bool Selector::event(QEvent *event) {
  rememberBeforeInput(event); // keys reach the line edit through the box
  return QComboBox::event(event);
}

bool Selector::eventFilter(QObject *watched, QEvent *event) {
  if (watched == lineEdit()) {
    rememberBeforeInput(event);
    if (event->type() == QEvent::KeyPress && isReturnKey(static_cast<QKeyEvent *>(event))) return true;
  }
  return QComboBox::eventFilter(watched, event);
}

// Return and Enter would have Qt pick or add an entry; they do nothing here.
void Selector::keyPressEvent(QKeyEvent *event) {
  if (isReturnKey(event)) return event->accept();
  QComboBox::keyPressEvent(event);
}

// A picked entry's text stands selected, so that typing replaces it.
void Selector::onPicked(int index) {
  itemIndex_ = index;
  lineEdit()->selectAll();
  rememberText();
  emit changed(this);
}

void Selector::pick(int index) {
  if (index < 0 || index >= count()) return;
  {
    const QSignalBlocker quiet(this);
    setCurrentIndex(index);
  }
  onPicked(index);
}

void Selector::step(int by) {
  const int index = std::clamp(currentIndex() + by, 0, count() - 1);
  if (index != currentIndex()) pick(index);
}
