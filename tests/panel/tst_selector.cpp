// The selector: prefix completion as typed, ItemIndex derived from the text,
// change on every edit and pick, never from code, never a new entry.

#include "selector.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

// The entries are chosen to test prefix matching: "Camera 1" is a prefix of "Camera 12", and
// "Door" and "door" differ only in case.
class SelectorTest : public QObject {
  Q_OBJECT

  const QStringList entries{"Camera 1", "Camera 12", "Door", "door"};

private slots:
  // Each row gives the keys typed into an empty box, then the text and ItemIndex expected after
  // the last key. Matching follows case: "Do" gives "Door" at 2, and "do" gives "door" at 3.
  void typing_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("itemIndex");
    QTest::newRow("a prefix completes") << "Do"
                                        << "Door" << 2;
    QTest::newRow("prefix as typed, by case") << "do"
                                              << "door" << 3;
    QTest::newRow("a full name") << "Camera 12"
                                 << "Camera 12" << 1;
    // Both "Camera 1" and "Camera 12" start with what was typed, but the exact entry wins: text
    // "Camera 1", index 0.
    QTest::newRow("a name that is a prefix of another") << "Camera 1"
                                                        << "Camera 1" << 0;
    QTest::newRow("matching nothing") << "Gate"
                                      << "Gate" << -1;
    // The typing passes through the match "Camera 1", then leaves every entry behind. The text
    // stays as typed and the index falls to -1.
    QTest::newRow("a prefix then more") << "Camera 13"
                                        << "Camera 13" << -1;
  }
  // The spy starts after replaceEntries, so it counts only keystrokes. "Camera 12" is 9 clicks, so
  // 9 changed signals are expected. Return afterwards must neither add the typed text as an entry
  // (the count stays 4) nor alter the text.
  void typing() {
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(int, itemIndex);
    Selector selector;
    selector.replaceEntries(entries);
    QSignalSpy changes(&selector, &Selector::changed);
    QTest::keyClicks(selector.lineEdit(), typed);
    QCOMPARE(selector.text(), text);
    QCOMPARE(selector.ItemIndex(), itemIndex);
    QCOMPARE(changes.count(), typed.size()); // one per edit
    QTest::keyClick(selector.lineEdit(), Qt::Key_Return);
    QCOMPARE(selector.count(), entries.size()); // never a new entry
    QCOMPARE(selector.text(), text);
  }

  // Typing over selected text completes as typing into an empty box does.
  void typingOverASelection_data() {
    QTest::addColumn<int>("selectedFrom"); // the selection runs from here to the end
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("itemIndex");
    // setItemIndex(0) has put "Camera 1" in the box. Selecting from 0 covers all of it, so "D"
    // replaces it and completes to "Door".
    QTest::newRow("all of it") << 0 << "D"
                               << "Door" << 2;
    // Selecting from 7 covers only the final "1". "Camera " is kept, and typing "12" makes it
    // "Camera 12", index 1.
    QTest::newRow("the tail") << 7 << "12"
                              << "Camera 12" << 1;
    QTest::newRow("matching nothing") << 0 << "X"
                                      << "X" << -1;
  }
  // Keys go to the selector itself rather than to its line edit. The expected text must come out
  // the same as when typing into an empty box.
  void typingOverASelection() {
    QFETCH(int, selectedFrom);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(int, itemIndex);
    Selector selector;
    selector.replaceEntries(entries);
    selector.setItemIndex(0);
    // A length of 100 is longer than any entry, so the selection always runs to the end of the
    // text.
    selector.lineEdit()->setSelection(selectedFrom, 100);
    QTest::keyClicks(&selector, typed);
    QCOMPARE(selector.text(), text);
    QCOMPARE(selector.ItemIndex(), itemIndex);
  }

  // Down and Up move from the entry the typing selected; the list's own
  // current index never disagrees with ItemIndex.
  void arrowsMoveFromTheTypedEntry_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("itemIndex");
    // "Do" selects "Door" at 2, so Down gives 3 and Up gives 1. Counting from the earlier index 0,
    // Down would have given 1 instead.
    QTest::newRow("Down") << "Do" << int(Qt::Key_Down) << 3;
    QTest::newRow("Up") << "Do" << int(Qt::Key_Up) << 1;
  }
  void arrowsMoveFromTheTypedEntry() {
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(int, itemIndex);
    Selector selector;
    selector.replaceEntries(entries);
    selector.setItemIndex(0);
    selector.lineEdit()->selectAll();
    QTest::keyClicks(&selector, typed);
    QCOMPARE(selector.currentIndex(), selector.ItemIndex());
    // The spy is made after the typing, so the single change it must see is the arrow key's.
    QSignalSpy changes(&selector, &Selector::changed);
    QTest::keyClick(&selector, Qt::Key(key));
    QCOMPARE(selector.ItemIndex(), itemIndex);
    QCOMPARE(selector.currentIndex(), itemIndex);
    QCOMPARE(selector.text(), entries[itemIndex]);
    QCOMPARE(changes.count(), 1);
  }

  // setItemIndex(2) shows "Door", and "x" is appended. The box must keep "Doorx" with the cursor
  // at its end (5), and the list must show no current entry.
  void typedTextKeepsItsSelectionWhenNoEntryMatches() {
    Selector selector;
    selector.replaceEntries(entries);
    selector.setItemIndex(2);
    QTest::keyClicks(&selector, "x"); // "Doorx": no entry
    QCOMPARE(selector.currentIndex(), -1);
    QCOMPARE(selector.text(), QStringLiteral("Doorx"));
    QCOMPARE(selector.lineEdit()->cursorPosition(), 5);
  }

  // After "Do", the box shows "Door", and one Backspace must leave "Do". The index must then be
  // -1, even though "Do" is still a prefix of "Door".
  void deletingTheCompletionDoesNotCompleteAgain() {
    Selector selector;
    selector.replaceEntries(entries);
    QTest::keyClicks(selector.lineEdit(), "Do");
    QCOMPARE(selector.text(), QStringLiteral("Door"));
    QTest::keyClick(selector.lineEdit(), Qt::Key_Backspace); // removes the completed part
    QCOMPARE(selector.text(), QStringLiteral("Do"));
    QCOMPARE(selector.ItemIndex(), -1);
  }

  // Down from index 0 moves to the next entry and must emit exactly one change.
  void pickingFromTheList() {
    Selector selector;
    selector.replaceEntries(entries);
    selector.setItemIndex(0);
    QSignalSpy changes(&selector, &Selector::changed);
    QTest::keyClick(&selector, Qt::Key_Down);
    QCOMPARE(selector.ItemIndex(), 1);
    QCOMPARE(selector.text(), QStringLiteral("Camera 12"));
    QCOMPARE(changes.count(), 1);
  }

  // Calls from code must emit no changed signal. setItemIndex with an index past the end (9 of 4)
  // must give -1 and an empty text, not keep what setText wrote.
  void codeRunsNoChange() {
    Selector selector;
    QSignalSpy changes(&selector, &Selector::changed);
    selector.replaceEntries(entries);
    selector.setItemIndex(2);
    QCOMPARE(selector.text(), QStringLiteral("Door"));
    selector.setText("typed by code");
    selector.setItemIndex(9); // no such entry
    QCOMPARE(selector.ItemIndex(), -1);
    QCOMPARE(selector.text(), QString());
    QCOMPARE(changes.count(), 0);
  }

  // Typing "x" drops the index to -1. Selecting 2 again from code must bring back "Door" rather
  // than keep "Doorx".
  void selectingFromCodeAfterTypingShowsTheEntry() {
    Selector selector;
    selector.replaceEntries(entries);
    selector.setItemIndex(2);
    QTest::keyClicks(selector.lineEdit(), "x");
    QCOMPARE(selector.ItemIndex(), -1);
    selector.setItemIndex(2);
    QCOMPARE(selector.text(), QStringLiteral("Door"));
  }

  // The new entries do not include "Door", yet the text stays while the index drops to -1.
  // entryText(-1) must give an empty string.
  void replacingEntriesKeepsTheText() {
    Selector selector;
    selector.replaceEntries(entries);
    selector.setItemIndex(2);
    selector.replaceEntries({"North", "South"});
    QCOMPARE(selector.text(), QStringLiteral("Door"));
    QCOMPARE(selector.ItemIndex(), -1);
    QCOMPARE(selector.count(), 2);
    QCOMPARE(selector.entryText(-1), QString());
  }

  // The list must show at most 8 entries, and a row must be 13 pixels high.
  void listShowsEightEntriesOf13Pixels() {
    Selector selector;
    selector.replaceEntries(entries);
    QCOMPARE(selector.maxVisibleItems(), 8);
    QCOMPARE(selector.view()->sizeHintForRow(0), 13);
  }
};

QTEST_MAIN(SelectorTest)
#include "tst_selector.moc"
