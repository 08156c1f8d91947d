#pragma once
// An editable drop-down selector. Typing completes the text by prefix from
// the entries; ItemIndex is the entry whose text the text is, -1 when none.
// `changed` fires on a pick from the list and on every edit of the text
// (including a completion), never when code sets the entries, the index or
// the text. Typed text never becomes a new entry.

#include <QComboBox>

class Selector : public QComboBox {
  Q_OBJECT

public:
  static constexpr int kVisibleEntries = 8;
  static constexpr int kEntryHeight = 13;

  explicit Selector(QWidget *parent = nullptr);

  int ItemIndex() const { return itemIndex_; }
  // Selects entry `index` and shows its text; any other value selects none
  // and empties the text. Selecting the selected entry does nothing.
  void setItemIndex(int index);
  // Replaces the entries; the text stays, no entry is selected.
  void replaceEntries(const QStringList &entries);
  QString text() const { return currentText(); }
  void setText(const QString &text);
  QString entryText(int index) const { return index >= 0 && index < count() ? itemText(index) : QString(); }

signals:
  void changed(QObject *sender);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void onEdited(const QString &text);
  void onPicked(int index);

  int itemIndex_ = -1;
  QString typedBefore_; // the text as the operator left it, before any completion
};
