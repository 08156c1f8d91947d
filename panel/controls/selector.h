#pragma once
// An editable drop-down selector. Typing completes the text by prefix from
// the entries, also when the typing replaces selected text; ItemIndex is the
// entry whose text the text is, -1 when none, and the list's own current
// index always follows it, so Up and Down move from the entry shown.
// `changed` fires on a pick from the list and on every edit of the text
// (including a completion), never when code sets the entries, the index or
// the text, and never when the focus leaves. Typed text never becomes a new
// entry; Return and Enter do nothing.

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
  // As the operator picks entry `index` from the list: `changed` fires. An
  // index outside the list does nothing.
  void pick(int index);
  // As Down (by 1) and Up (by -1) in the box: the next or previous entry is
  // picked; nothing past either end.
  void step(int by);

signals:
  void changed(QObject *sender);

protected:
  bool event(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

private:
  void onEdited(const QString &text);
  void onPicked(int index);
  // Notes the text as it stands before operator input may edit it.
  void rememberBeforeInput(const QEvent *event);
  void rememberText();
  // Moves the list's current index to ItemIndex, keeping the text, the
  // cursor and the selection as they are.
  void followItemIndex();

  int itemIndex_ = -1;
  // The text before the latest input, and how much of it was selected: an
  // edit that made it longer than what was left unselected inserted text.
  QString textBefore_;
  qsizetype selectedBefore_ = 0;
};
