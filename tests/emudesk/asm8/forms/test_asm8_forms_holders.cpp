// The 8-bit path's windows: the assembler window's command with its
// message and HEX holders, and the ok/error window.
#include "emudesk/asm8/forms/asm8windows.h"
#include "emudesk/assembler/forms/tpassemblerokerror.h"

#include "support/manualclock.h"
#include "support/scriptedprompter.h"
#include "shared/textfile.h"
#include "support/testmain.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

using namespace emudesk;

namespace {

// Drives the 8-bit assembler window through its own command and checks what reaches the editor,
// the message and HEX holders, the prompter and the disk. This struct joins the windows under test
// to a scripted prompter and a manual clock, and keeps the sources in a temporary folder that is
// deleted with it. A source has to be on disk before run() names it, except where a missing file
// is the point of the test. Results are read as soon as run() returns, with no event loop in
// between.
struct Windows {
    korvan::ScriptedPrompter prompter;
    korvan::ManualClock clock;
    Tprisc8bit prisc8bit;
    Tpdos pdos;
    Tphex phex;
    QTemporaryDir dir;

    // bind() is handed the addresses of this struct's own members, so a Windows has to stay where
    // it was built; the tests keep it as a local variable.
    Windows() { prisc8bit.bind(&prompter, &clock, &pdos, &phex); }
    QString source(const QString& name, const QStringList& lines) const
    {
        const QString path = dir.filePath(name);
        KORVAN_EXPECT(korvan::writeTextLines(path, lines));
        return path;
    }
    void run(const QString& path)
    {
        prisc8bit.setSourceFileName(path);
        // The action is found by its object name, so renaming it in the window breaks every test
        // that calls run().
        prisc8bit.findChild<QAction*>(QStringLiteral("dosclick"))->trigger();
    }
};

} // namespace

class Asm8HolderTest : public QObject {
    Q_OBJECT
private slots:
    void windowsAndTheirControls()
    {
        Tpassemblerokerror okerror;
        QCOMPARE(okerror.objectName(), QStringLiteral("passemblerokerror"));
        QCOMPARE(okerror.windowTitle(), QStringLiteral("message for ok or error of 8bit "));
        QVERIFY(okerror.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(okerror.findChild<QTextEdit*>(QStringLiteral("okerrorreadedit")));
        Tphex phex;
        QVERIFY(phex.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(phex.findChild<QTextEdit*>(QStringLiteral("hexedit")));
        // The unnamed window lives until the end of the full expression, long enough for the found
        // child to be compared with null but not to be kept.
        QVERIFY(Tpdos().findChild<QTextEdit*>(QStringLiteral("dosedit")));
        QVERIFY(Tplist().findChild<QTextEdit*>(QStringLiteral("listedit")));
        Tprisc8bit prisc8bit;
        QCOMPARE(prisc8bit.windowTitle(), QStringLiteral("prisc8bit"));
        QCOMPARE(prisc8bit.findChild<QLineEdit*>(QStringLiteral("inputfilenameedit"))->text(), QStringLiteral("test.asm"));
        QCOMPARE(prisc8bit.findChild<QAction*>(QStringLiteral("dosclick"))->text(), QStringLiteral("assembler"));
        QCOMPARE(prisc8bit.findChild<QAction*>(QStringLiteral("fileinputclick"))->text(), QStringLiteral("file input        "));
    }

    void messagesAreAppendedInOrder()
    {
        Tpassemblerokerror w;
        // The window starts with one empty line.
        QCOMPARE(w.lines(), QStringList{QString()});
        w.showassemblermessage(QStringLiteral("first"));
        // The starting empty line is kept and the message goes below it; only clearLines() leaves
        // a list with no line at all.
        QCOMPARE(w.lines(), QStringList({"", "first"}));
        w.clearLines();
        QCOMPARE(w.lines(), QStringList());
        // Two requests in a row: two texts in request order.
        w.showassemblermessage(QStringLiteral("no error found \nfor program to assembler.\n"));
        w.showassemblermessage(QStringLiteral("second"));
        // The line break inside the first text splits it in two, while the one at its end adds no
        // empty line before "second". The space after "found" is kept.
        QCOMPARE(w.lines(), QStringList({"no error found ", "for program to assembler.", "second"}));
    }

    // A source whose path is longer than 255 characters (a deep project,
    // TMPDIR or checkout folder) is read and assembled whole: the path is
    // never cut to another file's name.
    void aLongSourcePathIsTakenWhole()
    {
        Windows w;
        // Two nested names of 140 characters pass 255 together, while each stays below the usual
        // limit of 255 for a single name.
        const QString folder = QString(140, QLatin1Char('p')) + QLatin1Char('/') + QString(140, QLatin1Char('q'));
        QVERIFY(QDir(w.dir.path()).mkpath(folder));
        const QString path = w.source(folder + QStringLiteral("/LONG.ASM"), {"\torg\t0", "\tmovlw\t5", "\tend"});
        QVERIFY(path.size() > 255);
        w.run(path);
        QCOMPARE(w.prisc8bit.commandstate.asm8errorsfound, 0);
        QVERIFY(w.prompter.records.isEmpty());
        QCOMPARE(w.prisc8bit.programedit()->toPlainText(), QStringLiteral("\torg\t0\n\tmovlw\t5\n\tend"));
        // The record counts words, not bytes: 01 word at 0000, type 00, word 2805. The check sum
        // follows from 01 + 28 + 05 = 2E and 100 - 2E = D2, all in hex.
        QCOMPARE(w.phex.lines(), QStringList({":010000002805D2", ":00000001FF"}));
        QVERIFY(QFile::exists(w.dir.filePath(folder + QStringLiteral("/LONG.lst"))));
    }

    void commandFillsTheHolders()
    {
        Windows w;
        const QString good = w.source(QStringLiteral("GOOD.ASM"), {"\torg\t0", "\tnop", "\tend"});
        w.run(good);
        QCOMPARE(w.prisc8bit.commandstate.asm8errorsfound, 0);
        QCOMPARE(w.prisc8bit.programedit()->toPlainText(), QStringLiteral("\torg\t0\n\tnop\n\tend"));
        QCOMPARE(w.phex.lines(), QStringList({":010000000000FF", ":00000001FF"}));
        QVERIFY(QFile::exists(w.dir.filePath(QStringLiteral("GOOD.lst"))));

        // A failed assembly: the HEX holder empty, the messages of this run only.
        const QString bad = w.source(QStringLiteral("BAD.ASM"), {"\torg\t0", "\tbogus\t5", "\tend"});
        w.run(bad);
        QCOMPARE(w.prisc8bit.commandstate.asm8errorsfound, 1);
        // The good run before left two records here, so an empty list shows that a failed run
        // clears the holder too.
        QCOMPARE(w.phex.lines(), QStringList());
        const QStringList first = w.pdos.lines();
        QVERIFY(first.join(QLatin1Char('\n')).contains(QLatin1String("Error: ")));
        w.run(bad);
        // The same failure twice must give the same lines; messages left over from the run before
        // would double them.
        QCOMPARE(w.pdos.lines(), first);
        // Errors in the source are reported in the message holder alone; the prompter is for files
        // that cannot be read or created.
        QCOMPARE(w.prompter.records.size(), 0);
    }

    // A source with an accented comment, UTF-8 or Latin-1: the window's
    // editor and the message holder (the source line of an error) show it
    // as the program editor shows a source.
    void accentedSourceShowsAsTheEditorShowsIt_data()
    {
        QTest::addColumn<QByteArray>("comment");
        // The letter t is no hex digit, so it ends the escape before it. Both rows spell the same
        // word, but the Latin-1 bytes are not valid UTF-8.
        QTest::newRow("UTF-8") << QByteArray("; \xC3\xA9t\xC3\xA9");
        QTest::newRow("Latin-1") << QByteArray("; \xE9t\xE9");
    }
    void accentedSourceShowsAsTheEditorShowsIt()
    {
        QFETCH(QByteArray, comment);
        Windows w;
        const QString path = w.dir.filePath(QStringLiteral("ACCENT.ASM"));
        // The bytes are written directly because the encoding is what is tested. The CR of each
        // line end must not reach the holder, as the check below compares whole lines.
        QVERIFY(korvan::saveFileAtomic(path, "\torg\t0\r\n\tbogus\t5 " + comment + "\r\n\tend\r\n"));
        w.run(path);
        QVERIFY(w.prisc8bit.programedit()->toPlainText().contains(QStringLiteral("; été")));
        QVERIFY2(w.pdos.lines().contains(QStringLiteral("\tbogus\t5 ; été")), qPrintable(w.pdos.lines().join('|')));
    }

    void unreadableSourceStopsTheCommand()
    {
        Windows w;
        w.run(w.dir.filePath(QStringLiteral("NONE.ASM")));
        QCOMPARE(w.prompter.records.size(), 1);
        QCOMPARE(w.prompter.records.first().icon, korvan::Prompter::Critical);
        // The error count is 1 although nothing was assembled, so the count alone tells that the
        // command failed.
        QCOMPARE(w.prisc8bit.commandstate.asm8errorsfound, 1);
        QVERIFY(!QFile::exists(w.dir.filePath(QStringLiteral("NONE.lst"))));
    }

    void outputThatCannotBeCreated()
    {
        Windows w;
        const QString src = w.source(QStringLiteral("LOCKED.ASM"), {"\torg\t0", "\tnop", "\tend"});
        // A folder where the listing should be.
        QVERIFY(QDir(w.dir.path()).mkdir(QStringLiteral("LOCKED.lst")));
        w.run(src);
        QCOMPARE(w.prompter.records.size(), 1);
        QCOMPARE(w.prompter.records.first().caption, QStringLiteral("list file create error"));
        QCOMPARE(w.prompter.records.first().icon, korvan::Prompter::Warning);
        QCOMPARE(w.prisc8bit.commandstate.asm8errorsfound, 1);
    }
};

KORVAN_TEST_MAIN(Asm8HolderTest)
#include "test_asm8_forms_holders.moc"
