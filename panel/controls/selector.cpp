#include "selector.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

namespace {
class FixedHeightDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), Selector::kEntryHeight};
  }
};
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
    lineEdit()->clear();
  }
  typedBefore_ = currentText();
}

void Selector::replaceEntries(const QStringList &entries) {
  const QSignalBlocker quiet(this);
  const QString kept = currentText();
  clear();
  addItems(entries);
  setCurrentIndex(-1);
  lineEdit()->setText(kept);
  itemIndex_ = -1;
  typedBefore_ = kept;
}

void Selector::setText(const QString &text) {
  const QSignalBlocker quiet(this);
  lineEdit()->setText(text);
  typedBefore_ = text;
}

void Selector::onEdited(const QString &text) {
  QLineEdit *edit = lineEdit();
  // Complete only when the operator typed on at the end of the text.
  const bool typedOn = text.size() > typedBefore_.size() && edit->cursorPosition() == text.size();
  typedBefore_ = text;
  if (typedOn) {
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
  emit changed(this);
}

bool Selector::eventFilter(QObject *watched, QEvent *event) {
  // Return and Enter would pick an entry case-insensitively; they do nothing here.
  if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
  }
  return QComboBox::eventFilter(watched, event);
}

void Selector::onPicked(int index) {
  itemIndex_ = index;
  typedBefore_ = currentText();
  emit changed(this);
}
