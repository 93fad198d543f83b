// The main window's File, Edit, View and Windows commands, the file drop,
// the list file window and the embedded select window, on a started emudesk.
#include "emudesk/shell/forms/allwindows.h"
#include "emudesk/shell/forms/replacedialog.h"
#include "emudesk/shell/sourceedit.h"
#include "emudesk/shell/systemtimer.h"
#include "shared/prompter.h"
#include "shared/usertext.h"

#include "../chipfixture.h"

#include "support/hiddenitem.h"
#include "support/programclock.h"
#include "shared/forms/commanddoors.h"
#include "shared/forms/finddialog.h"
#include "support/scriptedprompter.h"
#include "shared/forms/textview.h"
#include "shared/installfolder.h"
#include "shared/selectiontree.h"
#include "support/testinstall.h"
#include "support/testmain.h"
#include "support/writelimit.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

using namespace emudesk;
using korvan::ScriptedPrompter;

namespace {

struct Desk {
    korvan::test::TestInstall inst;
    ScriptedPrompter prompter;
    // A command's worker and the one it waits for sleep on it at once.
    korvan::test::ProgramClock clock;
    std::unique_ptr<Emudesk> desk;

    explicit Desk(int chiptype = 8)
    {
        if (chiptype != 8)
            test::selectChip(inst, chiptype);
        desk = std::make_unique<Emudesk>(prompter, clock);
        desk->pmainwin->show();
        prompter.clear();
    }
    Tpmainwin* main() const { return desk->pmainwin; }
    QTextEdit* editor() const { return desk->pprogram->programedit(); }
    void trigger(const char* name) const { desk->pmainwin->item(QLatin1String(name))->trigger(); }
    // A key of the selected chip as the file on disk holds it.
    QString diskKey(const char* key) const
    {
        korvan::Tree tree;
        KORVAN_EXPECT(tree.load(inst.path(QStringLiteral("icselect.dat"))));
        return korvan::keyValue(korvan::findSelectedChip(tree).chipNode, QLatin1String(key));
    }
    // A path key of the selected chip on disk as a local path (a path in the
    // installation is kept in its own form).
    QString diskPath(const char* key) const { return korvan::localPath(diskKey(key)); }
    // A program file in a work folder of the installation.
    QString work(const QString& name, const QByteArray& bytes) const
    {
        QDir().mkpath(inst.path(QStringLiteral("work")));
        inst.write(QStringLiteral("work/") + name, bytes);
        return inst.path(QStringLiteral("work/") + name);
    }
    void select(int start, int length) const { korvan::setCrlfSelection(editor(), start, length); }
};

} // namespace

class FileCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void openRecordsTheKeys()
    {
        Desk d;
        const QString path = d.work(QStringLiteral("demo.asm"), "; demo\r\n\tNOP\r\n");
        const QString folder = d.inst.path(QStringLiteral("work"));
        d.prompter.answerFile(path);
        d.trigger("menuopen");
        QCOMPARE(d.prompter.count(QStringLiteral("open")), 1);
        QVERIFY(d.prompter.records.at(0).text.endsWith(QStringLiteral("ASM Files(*.asm);;All Files(*.*)")));
        QCOMPARE(d.editor()->toPlainText(), QStringLiteral("; demo\n\tNOP"));
        QCOMPARE(d.desk->state.programfilepath, path);
        QCOMPARE(d.desk->state.asmfilepath, path);
        QCOMPARE(d.desk->state.programfileloaded, Byte(1));
        QVERIFY(!d.desk->state.programfilestamp.isEmpty());
        QCOMPARE(d.desk->pprogram->windowTitle(), QStringLiteral("Program "));
        QCOMPARE(d.main()->windowTitle(), QStringLiteral("Korvan ICE kf02 V2.0 [") + path + QLatin1Char(']'));
        QCOMPARE(d.diskPath("filepath"), folder);
        QCOMPARE(d.diskPath("fileload"), path);
        QCOMPARE(d.diskPath("confirmletterbody"), folder + QStringLiteral("/demo.obj"));
        QCOMPARE(d.diskPath("confirmletteroption"), folder + QStringLiteral("/demo.opt"));
        QCOMPARE(d.desk->pdirsettingmain->shownDirectory(), folder);
        QCOMPARE(d.prompter.count(QStringLiteral("box")), 0);

        // A name typed into the dialog that does not exist: a warning, nothing changes.
        const QByteArray tree = d.inst.read(QStringLiteral("icselect.dat"));
        d.prompter.answerFile(folder + QStringLiteral("/none.asm"));
        d.trigger("toolopen");
        QCOMPARE(d.prompter.last()->text, folder + QStringLiteral("/none.asm\n file not found.\n please confirm.\n"));
        QCOMPARE(d.desk->state.programfilepath, path);
        QCOMPARE(d.inst.read(QStringLiteral("icselect.dat")), tree);
    }

    void aFolderBeyondLatin1IsFoundAtTheNextStart()
    {
        // The keys Open records name the file by its own path, and the next
        // start of the IDE loads that file.
        Desk d;
        const QString folder = d.inst.path(QStringLiteral("\u6D4B\u8BD5"));
        QDir().mkpath(folder);
        d.inst.write(QStringLiteral("\u6D4B\u8BD5/demo.asm"), "; demo\r\n\tNOP\r\n");
        const QString path = folder + QStringLiteral("/demo.asm");
        d.prompter.answerFile(path);
        d.trigger("menuopen");
        QCOMPARE(d.diskPath("fileload"), path);
        QCOMPARE(d.diskPath("filepath"), folder);
        QCOMPARE(d.diskPath("confirmletterbody"), folder + QStringLiteral("/demo.obj"));
        QVERIFY(d.inst.read(QStringLiteral("icselect.dat")).contains(QFile::encodeName(korvan::installFormPath(path)) + "\r\n"));

        d.desk.reset();
        d.prompter.clear();
        d.desk = std::make_unique<Emudesk>(d.prompter, d.clock);
        d.desk->pmainwin->show();
        QVERIFY2(d.prompter.records.isEmpty(), qPrintable(d.prompter.texts().join(QLatin1Char('|'))));
        QCOMPARE(korvan::localPath(d.desk->state.programfilepath), path);
        QCOMPARE(d.editor()->toPlainText(), QStringLiteral("; demo\n\tNOP"));
    }

    void unsavedTextQuestion_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("goesOn");
        QTest::newRow("New, Cancel") << "menunew" << int(korvan::Prompter::Cancel) << false;
        QTest::newRow("New, OK") << "menunew" << int(korvan::Prompter::Ok) << true;
        QTest::newRow("Open, Cancel") << "menuopen" << int(korvan::Prompter::Cancel) << false;
        QTest::newRow("Open, OK") << "toolopen" << int(korvan::Prompter::Ok) << true;
    }
    void unsavedTextQuestion()
    {
        QFETCH(QString, command);
        QFETCH(int, answer);
        QFETCH(bool, goesOn);
        Desk d;
        d.editor()->insertPlainText(QStringLiteral("changed "));
        d.prompter.answerButton(korvan::Prompter::Button(answer));
        d.desk->pmainwin->item(command)->trigger();
        const auto& q = d.prompter.records.at(0);
        QCOMPARE(q.caption, QStringLiteral("confirm "));
        QCOMPARE(q.text, korvan::prompts::continueWithoutSavingText());
        QCOMPARE(q.buttons, korvan::Prompter::Buttons(korvan::Prompter::Ok | korvan::Prompter::Cancel));
        const bool opened = d.prompter.count(QStringLiteral("open")) == 1;
        const bool emptied = d.editor()->toPlainText().isEmpty();
        QCOMPARE(opened || emptied, goesOn);
        if (command == QLatin1String("menunew") && goesOn) {
            QCOMPARE(d.desk->pprogram->windowTitle(), QStringLiteral("Program no name"));
            QVERIFY(d.desk->state.programfilepath.isEmpty());
            QCOMPARE(d.desk->state.programfileloaded, Byte(0));
            // The caption and the tree keep the file.
            QVERIFY(d.main()->windowTitle().endsWith(QStringLiteral("kf02.asm]")));
            QVERIFY(!d.desk->state.asmfilepath.isEmpty());
        }
        // Unmodified text: no question.
        Desk clean;
        clean.trigger("menunew");
        QCOMPARE(clean.prompter.count(QStringLiteral("box")), 0);
    }

    // A file that is not text (a picture opened by mistake) is refused by
    // Open and by the drop, and stays as it is; a Save with nothing typed
    // leaves the file's bytes as they are, LF line ends and a missing last
    // line end included.
    void binaryOpenAndUnmodifiedSaveLeaveTheFile()
    {
        Desk d;
        const QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89", 33);
        const QString picture = d.work(QStringLiteral("picture.png"), png);
        const QString loaded = d.desk->state.programfilepath;
        const QString text = d.editor()->toPlainText();
        const QByteArray tree = d.inst.read(QStringLiteral("icselect.dat"));
        d.prompter.answerFile(picture);
        d.trigger("menuopen");
        QCOMPARE(d.prompter.count(QStringLiteral("box")), 1);
        QCOMPARE(d.prompter.last()->caption, QStringLiteral("open file not text"));
        QCOMPARE(d.prompter.last()->text, picture + QStringLiteral("\n is not a text file.\n please open an assembly source.\n"));
        QCOMPARE(d.editor()->toPlainText(), text);
        QCOMPARE(d.desk->state.programfilepath, loaded);
        QCOMPARE(d.inst.read(QStringLiteral("icselect.dat")), tree);
        // Save now has nothing to damage.
        d.trigger("menusave");
        QCOMPARE(d.inst.read(QStringLiteral("work/picture.png")), png);
        // The same file dropped under an assembly name.
        const QString dropped = d.work(QStringLiteral("picture.asm"), png);
        d.main()->filedropped({dropped});
        QCOMPARE(d.prompter.count(QStringLiteral("box")), 2);
        QCOMPARE(d.prompter.last()->caption, QStringLiteral("open file not text"));
        QCOMPARE(d.desk->state.programfilepath, loaded);
        QCOMPARE(d.inst.read(QStringLiteral("work/picture.asm")), png);

        // An LF file without a last line end: Open and Save write nothing.
        const QByteArray lf("; lf\n\tNOP\n\tJMP $000");
        const QString path = d.work(QStringLiteral("lf.asm"), lf);
        d.prompter.answerFile(path);
        d.trigger("menuopen");
        d.trigger("menusave");
        QCOMPARE(d.inst.read(QStringLiteral("work/lf.asm")), lf);
        QVERIFY(d.main()->systemtimer()->isActive());
        // Changed by another program, the reload declined: the editor's text
        // is what the user keeps, and Save writes it once the user says so.
        d.inst.write(QStringLiteral("work/lf.asm"), "other\n");
        d.prompter.answerButton(korvan::Prompter::Yes);
        d.trigger("menusave");
        QCOMPARE(d.prompter.last()->caption, QStringLiteral("file changed"));
        QCOMPARE(d.inst.read(QStringLiteral("work/lf.asm")), QByteArray("; lf\r\n\tNOP\r\n\tJMP $000\r\n"));
        // Typed into: written with CR LF.
        d.inst.write(QStringLiteral("work/lf.asm"), lf);
        d.editor()->moveCursor(QTextCursor::End);
        d.editor()->insertPlainText(QStringLiteral("\n\tNOP"));
        d.trigger("menusave");
        QCOMPARE(d.inst.read(QStringLiteral("work/lf.asm")), QByteArray("; lf\r\n\tNOP\r\n\tJMP $000\r\n\tNOP\r\n"));
    }

    // A program file passes one reader at every door that puts it into the
    // program editor: Open, the drop, the start-up and the reload after
    // another program changed it. A byte-order mark is no character of the
    // program; a file no assembler can take (a line of megabytes, more than
    // any ROM's source) is refused with one box naming the file and what is
    // wrong, before the editor lays out a character of it: the editor keeps
    // its text, nothing is recorded, the file stays as it is.
    void sourcesAtEveryDoor_data()
    {
        QTest::addColumn<QString>("door");       // open, drop, start, reload
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("taken");      // the editor's text; empty: refused
        QTest::addColumn<QString>("refusal");    // the box's text after the path
        const QByteArray program("START: NOP\r\n\tJMP START\r\n\t.END\r\n");
        const QString text = QStringLiteral("START: NOP\n\tJMP START\n\t.END");
        QByteArray shortLines;
        while (shortLines.size() <= korvan::kMaxSourceBytes)
            shortLines += "\tNOP                ; a line of an ordinary length\r\n";
        const QByteArray longLine = "; " + QByteArray(1536 * 1024, 'x') + "\r\n";
        const QString longLineText = QStringLiteral(
            "\n Line 1 of the source, \"; %1...\", is longer than 1024 characters, which no line of a source is: it is "
            "not a source.\n please open an assembly source.\n").arg(QString(58, QLatin1Char('x')));
        const QString tooLarge =
            QStringLiteral("\n The file is %1 bytes long, which no source is (2097152 bytes at most): it is not a "
                           "source.\n please open an assembly source.\n");
        for (const char* door : {"open", "drop", "start", "reload"}) {
            const QString d = QLatin1String(door);
            QTest::addRow("%s, byte-order mark", door) << d << "\xEF\xBB\xBF" + program << text << QString();
            QTest::addRow("%s, a line of 1.5 MB", door) << d << longLine << QString() << longLineText;
            QTest::addRow("%s, short lines past any source", door)
                << d << shortLines << QString() << tooLarge.arg(shortLines.size());
            QTest::addRow("%s, a NUL byte", door) << d << QByteArray("NOP\r\nJMP\0START\r\n", 16) << QString()
                                                   << QStringLiteral("\n is not a text file.\n please open an assembly "
                                                                     "source.\n");
        }
        // What was tried by hand: a line of 50 MB, a text of 48 MB.
        const QByteArray line50(50 * 1024 * 1024, 'x');
        QTest::newRow("open, a line of 50 MB") << "open" << line50 << QString() << tooLarge.arg(line50.size());
        QByteArray text48;
        text48.reserve(48 * 1024 * 1024 + 64);
        while (text48.size() < 48 * 1024 * 1024)
            text48 += shortLines;
        QTest::newRow("open, a text of 48 MB") << "open" << text48 << QString() << tooLarge.arg(text48.size());
    }
    void sourcesAtEveryDoor()
    {
        QFETCH(QString, door);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, taken);
        QFETCH(QString, refusal);
        Desk d;
        const QString demo = QStringLiteral("SAMPLES/kf02/kf02.asm");
        const QString demoPath = d.inst.path(demo);
        const QString demoText = d.editor()->toPlainText();
        QVERIFY(!demoText.isEmpty());
        const QString loaded = d.desk->state.programfilepath;
        const QByteArray tree = d.inst.read(QStringLiteral("icselect.dat"));
        QString path;
        if (door == QLatin1String("open") || door == QLatin1String("drop")) {
            path = d.work(QStringLiteral("brought.asm"), bytes);
            if (door == QLatin1String("open")) {
                d.prompter.answerFile(path);
                d.trigger("menuopen");
            } else {
                d.main()->filedropped({path});
            }
        } else if (door == QLatin1String("start")) {
            path = demoPath;
            d.inst.write(demo, bytes);
            d.desk.reset();
            d.prompter.clear();
            d.desk = std::make_unique<Emudesk>(d.prompter, d.clock);
            d.desk->pmainwin->show();
        } else {
            QApplication::setActiveWindow(d.main());
            d.editor()->setFocus();
            if (!d.editor()->hasFocus())
                QSKIP("this platform gives no keyboard focus");
            path = demoPath;
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(f.write(bytes), bytes.size());
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime));
            f.close();
            d.prompter.answerButton(korvan::Prompter::Yes);
            for (int i = 0; i < 5; ++i) {
                d.clock.advance(SystemTimer::kIntervalMs);
                d.main()->systemtimerTimer();
            }
            QCOMPARE(d.prompter.records.size() > 0 ? d.prompter.records.first().caption : QString(),
                emudesk::timertext::kUpdateCaption);
            d.prompter.records.removeFirst();
        }
        const bool brought = door == QLatin1String("open") || door == QLatin1String("drop");
        if (!taken.isEmpty()) {
            QVERIFY2(d.prompter.count(QStringLiteral("box")) == 0, qPrintable(d.prompter.texts().join(QLatin1Char('|'))));
            QCOMPARE(d.editor()->toPlainText(), taken);
            QCOMPARE(d.desk->state.programfilepath, brought ? path : loaded);
        } else {
            QCOMPARE(d.prompter.count(QStringLiteral("box")), 1);
            QCOMPARE(d.prompter.last()->caption, QStringLiteral("open file not text"));
            QCOMPARE(d.prompter.last()->text, path + refusal);
            if (door == QLatin1String("start")) {
                // The start has no program then; the keys stay as they were.
                QVERIFY(d.editor()->toPlainText().isEmpty());
                QVERIFY(d.desk->state.programfilepath.isEmpty());
                QCOMPARE(d.desk->state.programfileloaded, Byte(0));
            } else {
                QCOMPARE(d.editor()->toPlainText(), demoText);
                QCOMPARE(d.desk->state.programfilepath, loaded);
            }
            QCOMPARE(d.inst.read(QStringLiteral("icselect.dat")), tree);
        }
        QCOMPARE(QFileInfo(path).size(), qint64(bytes.size()));
    }

    // Open and Save As open in the project's folder: the loaded source's,
    // else the installation folder; never the folder the program was started
    // from.
    void dialogsOpenInTheProjectFolder()
    {
        Desk d;
        d.trigger("menuopen");
        d.trigger("menusaveas");
        const QString project = d.inst.path(QStringLiteral("SAMPLES/kf02"));
        QCOMPARE(d.prompter.records.size(), 2);
        QCOMPARE(d.prompter.records.at(0).text.section(QLatin1Char('|'), 0, 0), project);
        QCOMPARE(d.prompter.records.at(1).text.section(QLatin1Char('|'), 0, 0), project);

        // No program path at all: the installation folder.
        d.desk->state.programfilepath.clear();
        d.desk->state.asmfilepath.clear();
        d.prompter.clear();
        d.trigger("menuopen");
        QCOMPARE(d.prompter.records.at(0).text.section(QLatin1Char('|'), 0, 0), korvan::korvanHome());
    }

    void saveAfterNewAsksForAName()
    {
        Desk d;
        d.trigger("menunew");
        d.editor()->setPlainText(QStringLiteral("line one\nline two"));
        const QString target = d.inst.path(QStringLiteral("work"));
        QDir().mkpath(target);
        d.prompter.answerFile(target + QStringLiteral("/fresh"));   // no extension typed
        d.trigger("menusave");
        QCOMPARE(d.prompter.count(QStringLiteral("save")), 1);
        const QString saved = target + QStringLiteral("/fresh.asm");
        QCOMPARE(d.inst.read(QStringLiteral("work/fresh.asm")), QByteArray("line one\r\nline two\r\n"));
        QCOMPARE(d.desk->state.programfilepath, saved);
        QCOMPARE(d.desk->state.asmfilepath, saved);
        QCOMPARE(d.diskPath("fileload"), saved);
        QCOMPARE(d.diskPath("filepath"), target);
        QCOMPARE(d.desk->pprogram->windowTitle(), QStringLiteral("Program "));
        QVERIFY(d.main()->systemtimer()->isActive());
        QVERIFY(!d.editor()->document()->isModified());
    }

    void saveFollowsTheRecordedFolder()
    {
        // The chip's "filepath" names another folder: the text goes to the
        // old path, then the path and "fileload" move to that folder.
        Desk d;
        const QString path = d.work(QStringLiteral("demo.asm"), "old\r\n");
        d.prompter.answerFile(path);
        d.trigger("menuopen");
        korvan::writeKey(d.desk->state.selectedchipnode, QStringLiteral("filepath"), QStringLiteral("D:\\elsewhere"));
        d.editor()->setPlainText(QStringLiteral("new"));
        d.trigger("toolsave");
        QCOMPARE(d.inst.read(QStringLiteral("work/demo.asm")), QByteArray("new\r\n"));
        QCOMPARE(d.desk->state.programfilepath, QStringLiteral("D:\\elsewhere\\demo.asm"));
        QCOMPARE(d.diskKey("fileload"), QStringLiteral("D:\\elsewhere\\demo.asm"));
        QCOMPARE(d.desk->state.programfilestamp, QString());
    }

    // Save writes the program editor only over the file it read, while that
    // file holds what was read; whichever door starts it: the item, its
    // tool button, the close's "saved or not".
    void saveWritesOnlyWhatTheEditorRead_data()
    {
        QTest::addColumn<QString>("onDisk");
        QTest::addColumn<QString>("door");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("left");   // what a.asm holds afterwards
        QTest::addColumn<QString>("told");      // the caption of the box, none when empty
        const QByteArray typed("A\r\n\tNOP\r\n");
        const QByteArray read("A\r\n");
        const int none = int(korvan::Prompter::NoButton);
        QTest::newRow("as read, item") << "as read" << "menusave" << none << typed << "";
        QTest::newRow("as read, tool button") << "as read" << "toolsave" << none << typed << "";
        QTest::newRow("as read, the close") << "as read" << "close" << none << typed << "";
        QTest::newRow("changed since, No") << "changed" << "toolsave" << int(korvan::Prompter::No)
                                           << QByteArray("changed\r\n") << "file changed";
        QTest::newRow("changed since, Yes") << "changed" << "menusave" << int(korvan::Prompter::Yes) << typed
                                            << "file changed";
        QTest::newRow("gone since") << "gone" << "toolsave" << none << typed << "";
        QTest::newRow("another file at the path") << "other" << "toolsave" << none << read << "file not saved";
    }
    void saveWritesOnlyWhatTheEditorRead()
    {
        QFETCH(QString, onDisk);
        QFETCH(QString, door);
        QFETCH(int, answer);
        QFETCH(QByteArray, left);
        QFETCH(QString, told);
        Desk d;
        const QString path = d.work(QStringLiteral("a.asm"), "A\r\n");
        d.prompter.answerFile(path);
        d.trigger("menuopen");
        d.editor()->moveCursor(QTextCursor::End);
        d.editor()->insertPlainText(QStringLiteral("\n\tNOP"));
        if (onDisk == QLatin1String("changed"))
            d.inst.write(QStringLiteral("work/a.asm"), "changed\r\n");
        else if (onDisk == QLatin1String("gone"))
            QFile::remove(path);
        else if (onDisk == QLatin1String("other"))
            d.desk->state.programfilepath = d.work(QStringLiteral("b.asm"), "other\r\n");
        d.prompter.clear();
        if (door == QLatin1String("close"))
            d.prompter.answerButton(korvan::Prompter::Yes);   // "saved or not"
        if (answer != int(korvan::Prompter::NoButton))
            d.prompter.answerButton(korvan::Prompter::Button(answer));
        if (door == QLatin1String("toolsave"))
            d.main()->findChild<QToolButton*>(QStringLiteral("toolsave"))->click();
        else if (door == QLatin1String("close"))
            d.main()->close();
        else
            d.trigger(qPrintable(door));
        QCOMPARE(d.inst.read(QStringLiteral("work/a.asm")), left);
        QStringList captions;
        for (const auto& r : d.prompter.records)
            if (r.kind == QLatin1String("box") && !r.caption.contains(QLatin1String("Leaving and file saving confirm")))
                captions << r.caption;
        QCOMPARE(captions, told.isEmpty() ? QStringList() : QStringList{told});
        if (onDisk == QLatin1String("other")) {
            QCOMPARE(d.inst.read(QStringLiteral("work/b.asm")), QByteArray("other\r\n"));
            QVERIFY(d.prompter.last()->text.contains(path));
            QVERIFY(d.editor()->document()->isModified());
        }
    }

    // A source with characters beyond ASCII opens as the user wrote it
    // (UTF-8, else Latin-1), also with a line of 1,024 of them or after a
    // byte-order mark; a Save of the changed text writes the file's own
    // bytes back, its mark and Latin-1 too, and a character the file's form
    // has no byte for is kept (the file is then UTF-8). The assemblers read
    // the bytes the file holds.
    void accentedSourcesKeepTheirBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        const QByteArray line("; 25\xC2\xB0" "C, 10\xC2\xB5s\r\n\tNOP\r\n");
        const QString shown = QStringLiteral("; 25°C, 10µs\n\tNOP");
        QTest::newRow("UTF-8") << line << shown;
        QTest::newRow("UTF-8 after a byte-order mark") << "\xEF\xBB\xBF" + line << shown;
        QTest::newRow("Latin-1") << QByteArray("; 25\xB0" "C, 10\xB5s\r\n\tNOP\r\n") << shown;
        // The bounds of Latin-1: its last character, and its first high byte
        // alone (no UTF-8 text holds it so).
        QTest::newRow("Latin-1, its last character") << QByteArray("; \xFF\r\n\tNOP\r\n") << QStringLiteral("; ÿ\n\tNOP");
        QTest::newRow("Latin-1, 0x80 its only high byte") << QByteArray("; \x80\r\n\tNOP\r\n")
                                                           << QStringLiteral("; \u0080\n\tNOP");
        const QByteArray accented = QByteArray("\xC3\xA9").repeated(1022);
        QTest::newRow("1,024 accented characters after a mark")
            << "\xEF\xBB\xBF; " + accented + "\r\n\tNOP\r\n" << QStringLiteral("; ") + QStringLiteral("é").repeated(1022)
                + QStringLiteral("\n\tNOP");
        QTest::newRow("1,024 accented characters in Latin-1")
            << "; " + QByteArray(1022, '\xE9') + "\r\n\tNOP\r\n" << QStringLiteral("; ") + QStringLiteral("é").repeated(1022)
                + QStringLiteral("\n\tNOP");
    }
    void accentedSourcesKeepTheirBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        Desk d;
        const QString path = d.work(QStringLiteral("accents.asm"), bytes);
        d.prompter.answerFile(path);
        d.trigger("menuopen");
        QVERIFY2(d.prompter.count(QStringLiteral("box")) == 0, qPrintable(d.prompter.texts().join(QLatin1Char('|'))));
        QCOMPARE(d.editor()->toPlainText(), text);
        QCOMPARE(d.desk->state.programfilepath, path);

        // Changed and changed back: the file's bytes again.
        QTextCursor cursor(d.editor()->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("x"));
        cursor.deletePreviousChar();
        QVERIFY(d.editor()->document()->isModified());
        d.trigger("menusave");
        QCOMPARE(d.inst.read(QStringLiteral("work/accents.asm")), bytes);

        // A character no Latin-1 byte holds: kept, read back the same.
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral(" ; 20€"));
        d.trigger("menusave");
        const QByteArray written = d.inst.read(QStringLiteral("work/accents.asm"));
        QVERIFY(written.contains("20\xE2\x82\xAC"));
        QCOMPARE(written.startsWith("\xEF\xBB\xBF"), bytes.startsWith("\xEF\xBB\xBF"));
        d.prompter.answerFile(path);
        d.trigger("menuopen");
        QCOMPARE(d.editor()->toPlainText(), text + QStringLiteral(" ; 20€"));
    }

    // One character past the bound: refused, the box shows the line as
    // the user reads it.
    void anAccentedLinePastTheBound()
    {
        Desk d;
        const QString loaded = d.desk->state.programfilepath;
        const QString path = d.work(QStringLiteral("long.asm"), "; " + QByteArray("\xC3\xA9").repeated(1023) + "\r\n");
        d.prompter.answerFile(path);
        d.trigger("menuopen");
        QCOMPARE(d.prompter.count(QStringLiteral("box")), 1);
        QCOMPARE(d.prompter.last()->text,
            path + QStringLiteral("\n Line 1 of the source, \"; %1...\", is longer than 1024 characters, which no line of "
                                  "a source is: it is not a source.\n please open an assembly source.\n")
                       .arg(QStringLiteral("é").repeated(58)));
        QCOMPARE(d.desk->state.programfilepath, loaded);
    }

    // In the C mode the program editor holds no source: Save, its tool
    // button and Save As are one disabled command each, the Edit commands'
    // buttons are shut with their menu, "Assembler & Download" with the
    // Assembler; and a Save that comes all the same writes nothing.
    void theCModeSavesNothing()
    {
        Desk d(73);
        const QString program = QStringLiteral("SAMPLES/ka08/ka08.asm");
        const QByteArray bytes = d.inst.read(program);
        QVERIFY(!bytes.isEmpty());
        QCOMPARE(korvan::localPath(d.desk->state.programfilepath), d.inst.path(program));
        for (const char* name : {"menusave", "toolsave", "menusaveas", "toolsaveas", "toolnew", "toolopen",
                 "toolclear", "toolcut", "toolpaste", "tooldelete", "tbtnassembleranddownload"}) {
            QObject* door = d.desk->control(d.main(), QLatin1String(name));
            QVERIFY2(door && !korvan::commands::isEnabled(door), name);
        }
        QVERIFY(!d.main()->findChild<QToolButton*>(QStringLiteral("toolsave"))->isEnabled());
        d.main()->menusaveClick();
        QCOMPARE(d.inst.read(program), bytes);
        QCOMPARE(d.prompter.last()->caption, QStringLiteral("file not saved"));
        // Typed into and closed with "saved or not" answered Yes.
        d.editor()->insertPlainText(QStringLiteral("typed"));
        d.prompter.answerButton(korvan::Prompter::Yes);
        d.main()->close();
        QCOMPARE(d.inst.read(program), bytes);
    }

    void saveFailureLeavesEverything()
    {
        Desk d;
        // A path below a file cannot be written, whoever runs the test.
        const QString bad = d.inst.path(QStringLiteral("icselect.dat")) + QStringLiteral("/x.asm");
        d.desk->state.programfilepath = bad;
        d.editor()->insertPlainText(QStringLiteral("edited "));
        const QByteArray tree = d.inst.read(QStringLiteral("icselect.dat"));
        d.trigger("menusave");
        QCOMPARE(d.prompter.count(QStringLiteral("box")), 1);
        QCOMPARE(d.prompter.records.at(0).icon, korvan::Prompter::Critical);
        QCOMPARE(d.desk->state.programfilepath, bad);
        QVERIFY(d.editor()->document()->isModified());
        QVERIFY(d.main()->systemtimer()->isActive());
        QCOMPARE(d.inst.read(QStringLiteral("icselect.dat")), tree);
        // Save As to such a path: the same.
        d.prompter.answerFile(bad);
        d.trigger("menusaveas");
        QCOMPARE(d.prompter.count(QStringLiteral("box")), 2);
        QVERIFY(d.main()->systemtimer()->isActive());
        QCOMPARE(d.inst.read(QStringLiteral("icselect.dat")), tree);
    }

    void richTextSave()
    {
        Desk d;
        d.desk->state.filesaveoption = 1;
        d.editor()->setPlainText(QStringLiteral("A{1}\nB"));
        d.prompter.answerFile(d.inst.path(QStringLiteral("rich.asm")));
        d.trigger("menusaveas");
        const QByteArray bytes = d.inst.read(QStringLiteral("rich.asm"));
        QVERIFY(bytes.startsWith("{\\rtf1"));
        QVERIFY(bytes.contains("A\\{1\\}\\par\r\nB"));
    }

    void dropOpensProgramFilesInOrder()
    {
        Desk d;
        const QString a = d.work(QStringLiteral("a.txt"), "text\r\n");
        const QString b = d.work(QStringLiteral("b.asm"), "bee\r\n");
        const QString c = d.work(QStringLiteral("c.ASM"), "sea\r\n");
        QStringList loaded;
        connect(d.editor(), &QTextEdit::textChanged, this, [&] {
            if (!d.editor()->toPlainText().isEmpty())
                loaded << d.editor()->toPlainText();
        });
        // Through the window's drop event.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b), QUrl::fromLocalFile(c)});
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // (Straight to the window: the application routes drops only from a
        // platform drag.)
        static_cast<QObject*>(d.main())->event(&drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(loaded, (QStringList{"bee", "sea"}));
        QCOMPARE(d.desk->state.programfilepath, c);
        QCOMPARE(d.desk->state.assemblersourcepath, c);
        QCOMPARE(d.desk->pobjandrom->romsavedialogFileName, c);
        QCOMPARE(d.main()->programdialogFileName(), c);
        QCOMPARE(d.diskPath("fileload"), c);
        QCOMPARE(d.diskPath("confirmletterbody"), d.inst.path(QStringLiteral("work/c.obj")));
        QCOMPARE(d.diskPath("filepath"), d.inst.path(QStringLiteral("work")));
        QCOMPARE(d.main()->windowTitle(), QStringLiteral("Korvan ICE kf02 V2.0 [") + c + QLatin1Char(']'));
        QCOMPARE(d.prompter.records.size(), 0);
        // A modified text is replaced without a question; other files are skipped.
        d.editor()->insertPlainText(QStringLiteral("x"));
        const QString t = d.work(QStringLiteral("TEST.Asm"), "tee\r\n");
        d.main()->filedropped({d.work(QStringLiteral("notes.txt"), "n\r\n"), t});
        QCOMPARE(d.editor()->toPlainText(), QStringLiteral("tee"));
        QCOMPARE(d.prompter.records.size(), 0);
    }

    void printsTheSource()
    {
        Desk d;
        const QString pdf = d.inst.path(QStringLiteral("print.pdf"));
        d.prompter.answerPrinterPdf(pdf);
        d.trigger("toolprint");
        QCOMPARE(d.prompter.count(QStringLiteral("printer")), 1);
        const QString text = korvan::test::pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("kf02 demo program")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("JMP")));
        // Cancelled: nothing printed.
        d.trigger("menuprint");
        QCOMPARE(d.prompter.count(QStringLiteral("printer")), 2);
        // A full disk: a box names the file, which keeps what it held.
        const QByteArray before = d.inst.read(QStringLiteral("print.pdf"));
        {
            korvan::test::WriteLimit full(1024);
            QVERIFY(full.isSet());
            d.prompter.answerPrinterPdf(pdf);
            d.trigger("menuprint");
        }
        QCOMPARE(korvan::test::failedSaves(d.prompter, pdf), 1);
        QCOMPARE(d.inst.read(QStringLiteral("print.pdf")), before);
        const QString fresh = d.inst.path(QStringLiteral("fresh.pdf"));
        {
            korvan::test::WriteLimit full(1024);
            d.prompter.answerPrinterPdf(fresh);
            d.trigger("menuprint");
        }
        QCOMPARE(korvan::test::failedSaves(d.prompter, fresh), 1);
        QVERIFY(!QFile::exists(fresh));
    }
};

class EditCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void findAndReplace()
    {
        Desk d;
        d.editor()->setPlainText(QStringLiteral("ab x\nAB ab"));
        d.select(0, 0);
        korvan::FindDialog* find = d.main()->programfinddialog();
        d.trigger("menufind");
        QVERIFY(find->isVisible());
        find->setFindText(QStringLiteral("ab"));
        emit find->find();
        QCOMPARE(korvan::crlfSelection(d.editor()).start, 0);
        emit find->find();
        QCOMPARE(korvan::crlfSelection(d.editor()).start, 6);   // the line break counts two

        ReplaceDialog* replace = d.main()->programreplacedialog();
        d.trigger("menureplace");
        replace->setFindText(QStringLiteral("ab"));
        replace->setReplaceText(QStringLiteral("CD"));
        emit replace->replace();   // replaces the selected "AB", finds the next
        QCOMPARE(d.editor()->toPlainText(), QStringLiteral("ab x\nCD ab"));
        QCOMPARE(korvan::crlfSelection(d.editor()).start, 9);
        emit replace->replaceAll();
        QCOMPARE(d.editor()->toPlainText(), QStringLiteral("ab x\nCD CD"));
        // The last find fails with the message.
        QCOMPARE(d.prompter.last()->text, QStringLiteral("not find ab word string!"));
    }

    void replaceAllEndsUpward()
    {
        // Searching up, each replacement puts the caret behind an occurrence
        // again, so the loop would never end: it replaces at most as many
        // times as there were occurrences when it started.
        Desk d;
        d.editor()->setPlainText(QStringLiteral("xab ab ab"));
        korvan::FindDialog* find = d.main()->programfinddialog();
        find->setSearchDown(false);
        ReplaceDialog* replace = d.main()->programreplacedialog();
        replace->setFindText(QStringLiteral("ab"));
        replace->setReplaceText(QStringLiteral("abab"));
        d.select(4, 0);
        emit replace->find();
        QCOMPARE(korvan::crlfSelection(d.editor()).start, 1);
        emit replace->replaceAll();
        QCOMPARE(d.editor()->toPlainText(), QStringLiteral("xabababab ab ab"));
        // Without a previous match nothing is replaced.
        Desk fresh;
        fresh.editor()->setPlainText(QStringLiteral("ab ab"));
        fresh.main()->programreplacedialog()->setFindText(QStringLiteral("ab"));
        emit fresh.main()->programreplacedialog()->replaceAll();
        QCOMPARE(fresh.editor()->toPlainText(), QStringLiteral("ab ab"));
    }

    void clipboardAndClear()
    {
        Desk d;
        d.editor()->setPlainText(QStringLiteral("one two"));
        d.select(0, 4);
        d.trigger("menucut");
        QCOMPARE(d.editor()->toPlainText(), QStringLiteral("two"));
        d.trigger("toolpaste");
        QCOMPARE(d.editor()->toPlainText(), QStringLiteral("one two"));
        d.trigger("menuundo");
        QCOMPARE(d.editor()->toPlainText(), QStringLiteral("two"));
        d.trigger("menuselectall");
        d.trigger("menudelete");
        QCOMPARE(d.editor()->toPlainText(), QString());
        d.editor()->setPlainText(QStringLiteral("keep"));
        d.editor()->document()->setModified(false);
        d.trigger("toolclear");
        QCOMPARE(d.editor()->toPlainText(), QString());
        QCOMPARE(d.prompter.records.size(), 0);
        QVERIFY(d.editor()->document()->isModified());
    }

    // Clear takes the program out as an edit: Undo (menu or tool button)
    // brings it back whole, and a Save then writes the file as it was, not
    // empty; Undo after that has nothing of Clear's left to take.
    void clearIsUndone_data()
    {
        QTest::addColumn<QString>("clear");
        QTest::addColumn<QString>("undo");
        QTest::newRow("menu") << "menuclear" << "menuundo";
        QTest::newRow("tool buttons") << "toolclear" << "toolundo";
    }
    void clearIsUndone()
    {
        QFETCH(QString, clear);
        QFETCH(QString, undo);
        Desk d;
        const QString path = d.desk->state.programfilepath;
        const QByteArray file = d.inst.read(QStringLiteral("SAMPLES/kf02/kf02.asm"));
        QVERIFY(!path.isEmpty());
        QVERIFY(file.contains("LOOP"));
        const QString text = d.editor()->toPlainText();
        d.trigger(clear.toLatin1().constData());
        QCOMPARE(d.editor()->toPlainText(), QString());
        d.trigger(undo.toLatin1().constData());
        QCOMPARE(d.editor()->toPlainText(), text);
        d.trigger("menusave");
        QCOMPARE(d.inst.read(QStringLiteral("SAMPLES/kf02/kf02.asm")), file);
        QCOMPARE(d.prompter.records.size(), 0);
    }

    void pasteWithAnEmptyClipboardChangesNothing()
    {
        // An X clipboard that nobody owns: data without a single format.
        // Paste from the menu, the tool button and the keyboard keeps the
        // program text and the IDE running.
        Desk d;
        d.editor()->setPlainText(QStringLiteral("keep"));
        QApplication::clipboard()->setMimeData(new QMimeData);
        d.select(2, 0);
        d.trigger("menupaste");
        d.trigger("toolpaste");
        QTest::keyClick(d.editor(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(d.editor()->toPlainText(), QStringLiteral("keep"));
        QCOMPARE(d.prompter.records.size(), 0);
    }

    void fontAndColour()
    {
        Desk d;
        d.editor()->setPlainText(QStringLiteral("abc def"));
        QFont big(QStringLiteral("Monospace"));
        big.setPixelSize(30);
        big.setBold(true);
        big.setStrikeOut(true);
        d.select(0, 3);
        d.prompter.answerFont(big);
        d.trigger("menufont");
        QTextCursor c(d.editor()->document());
        c.setPosition(1);
        QCOMPARE(c.charFormat().font().pixelSize(), 30);
        QVERIFY(c.charFormat().font().bold());
        QVERIFY(c.charFormat().font().strikeOut());
        c.setPosition(6);
        QVERIFY(!c.charFormat().font().bold());
        // No selection: the whole editor.
        QFont italic(QStringLiteral("Monospace"));
        italic.setPixelSize(12);
        italic.setItalic(true);
        d.select(2, 0);
        d.prompter.answerFont(italic);
        d.trigger("toolfont");
        c.setPosition(1);
        QVERIFY(c.charFormat().font().italic());
        QVERIFY(!c.charFormat().font().bold());
        c.setPosition(6);
        QVERIFY(c.charFormat().font().italic());

        d.select(4, 3);
        d.prompter.answerColor(QColor(Qt::red));
        d.trigger("menucolor");
        c.setPosition(6);
        QCOMPARE(c.charFormat().foreground().color(), QColor(Qt::red));
        c.setPosition(1);
        QVERIFY(c.charFormat().foreground().color() != QColor(Qt::red));
        // Cancelled dialogs change nothing.
        d.trigger("menucolor");
        d.trigger("menufont");
        c.setPosition(6);
        QCOMPARE(c.charFormat().foreground().color(), QColor(Qt::red));
    }
};

class ViewCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void showAndRestore_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("hidden");  // made hidden, never shown
        QTest::newRow("Program") << "menuprogram" << "pprogram" << false;
        QTest::newRow("View Register") << "toolviewregister" << "pregister" << false;
        QTest::newRow("Memory") << "menumemory" << "pmemory" << false;
        QTest::newRow("View Trace") << "toolviewtrace" << "ptrace" << false;
        QTest::newRow("View User Watch") << "ToolButton24" << "puserwatch" << false;
        QTest::newRow("UserWatch") << "UserWatch1" << "puserwatch" << false;
        QTest::newRow("Obj download form") << "Objdownloadform" << "pobjdownloadform" << false;
        QTest::newRow("Key") << "menuinput" << "KeyPad" << true;
        QTest::newRow("List File") << "menulistfile" << "plistfile" << false;
        QTest::newRow("Message") << "menumessage" << "perrorice" << false;
        QTest::newRow("Version") << "Version1" << "pversionup" << false;
        QTest::newRow("Watch Cad") << "menuwatchcad" << "pwatchcadx" << true;
        QTest::newRow("8bit test") << "menurisc8bittest" << "prisc8bit" << false;
        QTest::newRow("Test") << "subtest" << "pfunctiontest" << true;
    }
    void showAndRestore()
    {
        QFETCH(QString, command);
        QFETCH(QString, window);
        QFETCH(bool, hidden);
        Desk d;
        QWidget* frame = d.desk->frameOf(d.desk->form(window));
        frame->showMinimized();
        QAction* item = d.main()->item(command);
        if (hidden)
            QVERIFY(korvan::test::offerHidden(item));
        item->trigger();
        QVERIFY(frame->isVisible());
        QVERIFY(!frame->isMinimized());
    }

    void showOnly()
    {
        Desk d;
        d.trigger("menuwatch");
        QVERIFY(d.desk->pwatch->isVisible());
        QVERIFY(d.desk->pwatchcadx->isVisible());
        // The store shows the selection tree.
        QCOMPARE(d.desk->pwatch->selecttree()->topLevelItem(0)->text(0), QStringLiteral("KORVAN ICE"));
        d.trigger("menudebugandtrace");
        QVERIFY(d.desk->preaddebug->isVisible());
        d.trigger("menumemorytemp");
        QVERIFY(d.desk->preadmemory->isVisible());
        d.trigger("menuoptions");
        QVERIFY(d.desk->pconfigure->isVisible());
        d.trigger("menu8bitwatch");
        QVERIFY(d.desk->p8bitwatch->isVisible());
        QVERIFY(d.desk->phex->isVisible());
        QCOMPARE(d.desk->p8bitwatch->cwindowpositiontree()->topLevelItemCount(), 1);
        QAction* dir = d.main()->item(QStringLiteral("menudirforassem"));
        QVERIFY(korvan::test::offerHidden(dir));
        dir->trigger();
        QVERIFY(d.desk->pdirsettingmain->isVisible());
    }

    void windowsMenu()
    {
        Desk d;
        QMdiArea* mdi = d.main()->mdiArea();
        d.desk->frameOf(d.desk->pregister)->showMaximized();
        d.desk->frameOf(d.desk->pmemory)->showMinimized();
        QList<QWidget*> tiled = {d.desk->frameOf(d.desk->ptrace), d.desk->frameOf(d.desk->pprogram),
            d.desk->frameOf(d.desk->pregister), d.desk->frameOf(d.desk->puserwatch)};
        QWidget* minimised = d.desk->frameOf(d.desk->pmemory);
        // Side by side inside the area, none over another or over the icon
        // of the minimised window, which stays minimised.
        auto sideBySide = [&] {
            for (int i = 0; i < tiled.size(); ++i) {
                QVERIFY(!tiled[i]->isMaximized());
                QVERIFY(mdi->viewport()->rect().contains(tiled[i]->geometry()));
                QVERIFY(!tiled[i]->geometry().intersects(minimised->geometry()));
                for (int j = i + 1; j < tiled.size(); ++j)
                    QVERIFY(!tiled[i]->geometry().intersects(tiled[j]->geometry()));
            }
            QVERIFY(minimised->isMinimized());
        };
        d.trigger("menuhorizontally");
        sideBySide();
        // Across the whole width where they fit one below another.
        if (tiled.first()->width() == mdi->viewport()->width())
            for (QWidget* w : tiled)
                QCOMPARE(w->width(), mdi->viewport()->width());
        d.trigger("menuvertically");
        sideBySide();
        d.trigger("menucascade");
        QVERIFY(tiled.at(0)->pos() != tiled.at(1)->pos());
        d.desk->frameOf(d.desk->pmemory)->move(300, 5);
        d.trigger("menuarrange");
        QWidget* icon = d.desk->frameOf(d.desk->pmemory);
        QCOMPARE(icon->geometry().bottom(), mdi->viewport()->height() - 1);
        QCOMPARE(icon->x(), 0);
    }

    void transferButtons()
    {
        Desk d;
        int downloads = 0, assemblies = 0, marks = 0;
        d.desk->state.hooks.menuobjdownloadClick = [&] { ++downloads; };
        d.desk->state.hooks.assemblermenuClick = [&] { ++assemblies; };
        d.desk->state.hooks.showbreakpointsonscreen = [&] { ++marks; };
        d.trigger("objdownloadbutton");
        d.trigger("objdownloadshortkey");
        QCOMPARE(downloads, 2);
        d.trigger("tbtnassembleranddownload");
        d.trigger("tbtnassembleranddownload");   // still under way
        QCOMPARE(assemblies, 1);
        QCOMPARE(d.desk->state.assembleanddownload, 1);
        d.trigger("assemblermenu");
        QCOMPARE(assemblies, 2);
        d.trigger("menuupdatebreakpointonscreen");
        QCOMPARE(marks, 0);

        // The C-language mode: OBJ download is not offered, neither its
        // button nor its item and key.
        Desk c(73);
        QVERIFY(c.main()->clanguagemode());
        QAction* download = c.main()->item(QStringLiteral("objdownloadshortkey"));
        QVERIFY(!download->isVisible());
        QVERIFY(!download->isEnabled());
        QCOMPARE(korvan::commands::commandOf(c.main()->findChild<QToolButton*>(QStringLiteral("objdownloadbutton"))),
            download);
    }
};

class SideWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void listFileFind()
    {
        Desk d;
        Tplistfile* list = d.desk->plistfile;
        auto* button = d.desk->control(list, QStringLiteral("listfindbutton"));
        QVERIFY(button);
        list->listfindbuttonClick();
        QVERIFY(list->listfilefinddialog()->isVisible());
        list->listfilefinddialog()->setFindText(QStringLiteral("LOOP"));
        // Before any assembly the text is empty.
        emit list->listfilefinddialog()->find();
        QCOMPARE(d.prompter.last()->text, QStringLiteral("not find LOOP word string!"));
        list->listfileedit()->setPlainText(QStringLiteral("0001 START\n0002 LOOP JMP LOOP"));
        emit list->listfilefinddialog()->find();
        QCOMPARE(korvan::crlfSelection(list->listfileedit()).start, 17);
        emit list->listfilefinddialog()->find();
        QCOMPARE(korvan::crlfSelection(list->listfileedit()).start, 26);
        // The listing is kept while the window is hidden and shown at once.
        list->hide();
        d.trigger("menulistfile");
        QVERIFY(list->isVisible());
        QVERIFY(list->listfileedit()->toPlainText().contains(QStringLiteral("JMP")));
    }

    void embeddedSelectWindow()
    {
        Desk d(49);
        Tpembeddedselect* w = d.desk->pembeddedselect;
        // The program window's "embedded" button shows it.
        d.desk->pprogram->embeddedbutton()->click();
        QVERIFY(w->isVisible());
        w->embeddedcheckbox()->click();   // off
        QCOMPARE(d.desk->state.embeddedobjloaded, Byte(0));
        QCOMPARE(w->windowTitle(), QStringLiteral("embedded select  "));
        QVERIFY(!w->openembeddedobjbutton()->isVisible());
        QCOMPARE(d.diskKey("embedded select"), QStringLiteral("false"));
        w->embeddedcheckbox()->click();   // on again: the same file, reloaded
        QCOMPARE(d.desk->state.embeddedobjloaded, Byte(1));
        QVERIFY(w->openembeddedobjbutton()->isVisible());
        QCOMPARE(w->embeddedsourceeditbox()->count(), 2);
        QCOMPARE(d.diskKey("embedded select"), QStringLiteral("true"));
        QCOMPARE(d.prompter.records.size(), 0);

        const QString other = d.work(QStringLiteral("other.obj"), "\r\n@0000  1111\r\n@0008  2222\r\n");
        d.prompter.answerFile(other);
        w->openembeddedobjbutton()->click();
        QCOMPARE(d.prompter.records.at(0).kind, QStringLiteral("open"));
        QVERIFY(d.prompter.records.at(0).text.endsWith(QStringLiteral("OBJ Files(*.obj);;All Files(*.*)")));
        QCOMPARE(w->embeddedsourceeditbox()->count(), 3);
        QCOMPARE(w->windowTitle(), QStringLiteral("embedded select  ") + other);
        QCOMPARE(d.diskPath("embedded file"), other);
    }
};

KORVAN_TEST_MAIN(FileCommandsTest, EditCommandsTest, ViewCommandsTest, SideWindowsTest)
#include "test_shell_forms_editing.moc"
