#include "shared/findstep.h"
#include "shared/forms/finddialog.h"
#include "support/scriptedprompter.h"
#include "shared/forms/textview.h"
#include "support/testmain.h"

#include <QPlainTextEdit>
#include <QTextEdit>

using namespace korvan;

class FindStepTest : public QObject {
    Q_OBJECT
private:
    static FindOutcome step(const QString& text, int start, int length, const QString& what, bool down,
        bool matchCase, FindPair& pair)
    {
        return findinrichedit(text, start, length, FindRequest{what, down, matchCase}, pair);
    }

private slots:
    void downSearch()
    {
        const QString text = QStringLiteral("abc ab abc");
        FindPair pair;
        // Caret inside an occurrence: the next one starting at or after it.
        FindOutcome o = step(text, 1, 0, QStringLiteral("abc"), true, false, pair);
        QVERIFY(o.found);
        QCOMPARE(o.selStart, 7);
        QCOMPARE(pair.findstart, 1);
        QCOMPARE(pair.findposition, 7);
        // After a find the search starts behind the selected occurrence.
        o = step(text, 0, 3, QStringLiteral("abc"), true, false, pair);
        QCOMPARE(o.selStart, 7);
        o = step(text, 7, 3, QStringLiteral("abc"), true, false, pair);
        QVERIFY(!o.found);
        QCOMPARE(pair.findposition, -1);
    }

    void upSearchWalksBackOneOccurrenceAtATime()
    {
        const QString text = QStringLiteral("xab ab ab");
        FindPair pair;
        FindOutcome o = step(text, 9, 0, QStringLiteral("ab"), false, false, pair);
        QVERIFY(o.found);
        QCOMPARE(o.selStart, 7);
        QCOMPARE(o.selLength, 2);
        o = step(text, o.selStart, o.selLength, QStringLiteral("ab"), false, false, pair);
        QVERIFY(o.found);
        QCOMPARE(o.selStart, 4);
        // The first search now starts at the selection length, after the
        // occurrence at 1: not found.
        o = step(text, o.selStart, o.selLength, QStringLiteral("ab"), false, false, pair);
        QVERIFY(!o.found);
    }

    void upSearchEdgeCases()
    {
        FindPair pair;
        // First occurrence at 0, nothing selected: selected whatever the caret.
        for (int caret : {1, 4, 11}) {
            const FindOutcome o = step(QStringLiteral("ab cd ab cd"), caret, 0, QStringLiteral("ab"), false, false, pair);
            QVERIFY(o.found);
            QCOMPARE(o.selStart, 0);
        }
        // Nothing before the caret although occurrences follow it.
        FindOutcome o = step(QStringLiteral("xxxx ab ab"), 3, 0, QStringLiteral("ab"), false, false, pair);
        QVERIFY(!o.found);
        // Empty text.
        o = step(QString(), 0, 0, QStringLiteral("ab"), false, false, pair);
        QVERIFY(!o.found);
        o = step(QString(), 0, 0, QStringLiteral("ab"), true, false, pair);
        QVERIFY(!o.found);
    }

    // A hit counts only where it starts inside the range searched: at its
    // first and its last position, never at its end (the start of the next
    // range), nor before its start.
    void aHitStartsInsideItsRange_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("hit");
        QTest::newRow("at the range's start") << QStringLiteral("ab ab") << 0 << 3 << 0;
        QTest::newRow("at the range's last position") << QStringLiteral("x ab") << 0 << 3 << 2;
        QTest::newRow("at the range's end") << QStringLiteral("xxx ab") << 0 << 4 << -1;
        QTest::newRow("at the end of a range not at 0") << QStringLiteral("ab xxab") << 1 << 4 << -1;
        QTest::newRow("before the range's start") << QStringLiteral("ab xxx") << 1 << 5 << -1;
        QTest::newRow("one past a range of one") << QStringLiteral("xab") << 0 << 1 << -1;
        QTest::newRow("a range of none") << QStringLiteral("ab") << 0 << 0 << -1;
    }
    void aHitStartsInsideItsRange()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(int, hit);
        QCOMPARE(findInRange(text, QStringLiteral("ab"), start, length, false), hit);
    }

    // The up search's last try, from behind the occurrence it found, reaches
    // up to the caret plus the find text: an occurrence starting just there
    // lies beyond it and is not found (Replace All goes on while the last
    // try found one).
    void upSearchLeavesAnOccurrenceAtTheEndOfItsLastTry()
    {
        // "ab" at 1 and at 6; the caret at 4: the last try searches from 3
        // for starts before 6.
        const QString text = QStringLiteral("xab xxab");
        FindPair pair;
        const FindOutcome o = step(text, 4, 0, QStringLiteral("ab"), false, false, pair);
        QVERIFY(o.found);
        QCOMPARE(o.selStart, 1);
        QCOMPARE(pair.findposition, -1);
    }

    void matchCase()
    {
        FindPair pair;
        QVERIFY(step(QStringLiteral("xx ABC"), 0, 0, QStringLiteral("abc"), true, false, pair).found);
        QVERIFY(!step(QStringLiteral("xx ABC"), 0, 0, QStringLiteral("abc"), true, true, pair).found);
        QVERIFY(step(QStringLiteral("xx ABC"), 0, 0, QStringLiteral("ABC"), true, true, pair).found);
    }

    void textViewCountsLineBreaksAsTwo()
    {
        QPlainTextEdit edit;
        edit.setPlainText(QStringLiteral("line one\nsecond LINE\nthird"));
        QCOMPARE(crlfText(edit.document()), QStringLiteral("line one\r\nsecond LINE\r\nthird"));
        QCOMPARE(toCrlfPosition(edit.document(), 9), 10);      // start of line 2
        QCOMPARE(fromCrlfPosition(edit.document(), 10), 9);
        QCOMPARE(fromCrlfPosition(edit.document(), 9), 8);      // on the LF: end of line 1
        QCOMPARE(fromCrlfPosition(edit.document(), 23), 21);    // start of line 3

        ScriptedPrompter prompter;
        FindDialog dialog(nullptr, false);
        dialog.setFindText(QStringLiteral("line"));
        QVERIFY(runFindStep(&edit, dialog.request(), dialog.pair, prompter));
        QCOMPARE(dialog.pair.findposition, 0);
        QVERIFY(runFindStep(&edit, dialog.request(), dialog.pair, prompter));
        // "LINE" in line 2 is at 17 counting CR LF.
        QCOMPARE(dialog.pair.findposition, 17);
        QCOMPARE(edit.textCursor().selectedText(), QStringLiteral("LINE"));
        QVERIFY(!runFindStep(&edit, dialog.request(), dialog.pair, prompter));
        QCOMPARE(prompter.records.size(), 1);
        QCOMPARE(prompter.records.first().text, QStringLiteral("not find line word string!"));
        // Up from the end, in a QTextEdit.
        QTextEdit rich;
        rich.setPlainText(edit.toPlainText());
        QTextCursor c = rich.textCursor();
        c.movePosition(QTextCursor::End);
        rich.setTextCursor(c);
        dialog.setSearchDown(false);
        // The first search finds the occurrence at 0, which ends the walk at once.
        QVERIFY(runFindStep(&rich, dialog.request(), dialog.pair, prompter));
        QCOMPARE(crlfSelection(&rich).start, 0);
        rich.setPlainText(QStringLiteral("one line\nsecond LINE\nthird"));
        c = rich.textCursor();
        c.movePosition(QTextCursor::End);
        rich.setTextCursor(c);
        QVERIFY(runFindStep(&rich, dialog.request(), dialog.pair, prompter));
        QCOMPARE(crlfSelection(&rich).start, 17);
        QCOMPARE(rich.textCursor().selectedText(), QStringLiteral("LINE"));
    }
};

KORVAN_TEST_MAIN(FindStepTest)
#include "test_findstep.moc"
