// The editing commands' rules without windows: derived names, the keys that
// Open, Save and Save As record, the file forms of the text, the Assembler &
// Download state, and the embedded program's keys.
#include "emudesk/state/chipkeys.h"
#include "emudesk/shell/embedded.h"
#include "emudesk/shell/sourceedit.h"
#include "emudesk/shell/startup.h"

#include "chipfixture.h"

#include "support/scriptedprompter.h"
#include "shared/installfolder.h"
#include "shared/selectiontree.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QFile>

using namespace emudesk;
using korvan::ScriptedPrompter;
using korvan::TreeNode;

namespace {
// A state whose selected chip is the demo chip of the installation.
void loadSelected(EmudeskState& state, const korvan::test::TestInstall& inst)
{
    // The tree has to be loaded before findselectedchip runs, which looks the selected chip up in
    // it. A QVERIFY that fails here returns from this helper only; the calling test runs on to its
    // next line.
    QVERIFY(state.selecttree.load(inst.path(QStringLiteral("icselect.dat"))));
    findselectedchip(state);
    QVERIFY(state.selectedchipnode);
}

// Loads a fresh tree from the installation's file instead of asking the state, so a test comparing
// this value proves that the key was written to disk and not only changed in memory.
QString diskKey(const korvan::test::TestInstall& inst, const QString& key)
{
    korvan::Tree tree;
    KORVAN_EXPECT(tree.load(inst.path(QStringLiteral("icselect.dat"))));
    return korvan::keyValue(korvan::findSelectedChip(tree).chipNode, key);
}
} // namespace

class SourceEditTest : public QObject {
    Q_OBJECT
private slots:
    void derivedNames_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("option");
        QTest::newRow("windows") << "D:\\work" << "D:\\work\\demo.asm" << "D:\\work\\demo.obj" << "D:\\work\\demo.opt";
        // The whole extension goes, whatever its length: ".asmx" leaves nothing behind, so the
        // object file is demo.obj and not demo.objx.
        QTest::newRow("four-letter extension") << "D:\\work" << "D:\\work\\demo.asmx" << "D:\\work\\demo.obj"
                                               << "D:\\work\\demo.opt";
        // With no dot in the file name nothing is cut and the new extension is appended.
        QTest::newRow("no extension") << "D:\\work" << "D:\\work\\noext" << "D:\\work\\noext.obj"
                                      << "D:\\work\\noext.opt";
        // Only the last dot starts the extension: a.b.c keeps "a.b" and becomes a.b.obj.
        QTest::newRow("two dots") << "/w" << "/w/a.b.c" << "/w/a.b.obj" << "/w/a.b.opt";
        // The base name keeps its case, TEST, while the new extension is in lower case whatever
        // the old one was.
        QTest::newRow("local") << "/home/u/w" << "/home/u/w/TEST.Asm" << "/home/u/w/TEST.obj" << "/home/u/w/TEST.opt";
        // The directory comes from the folder argument and is not taken from the path when that
        // argument is empty: D:\work is lost and "\demo.obj" remains. recordOpen meets the same
        // result through a chip without its folder key.
        QTest::newRow("no folder") << "" << "D:\\work\\demo.asm" << "\\demo.obj" << "\\demo.opt";
    }
    void derivedNames()
    {
        QFETCH(QString, folder);
        QFETCH(QString, path);
        QFETCH(QString, object);
        QFETCH(QString, option);
        QCOMPARE(objectPathFor(folder, path), object);
        QCOMPARE(optionPathFor(folder, path), option);
        QCOMPARE(folderWithoutSeparator(QStringLiteral("D:\\work\\demo.asm")), QStringLiteral("D:\\work"));
        // A file directly in a root keeps the separator, since without it "/" would be empty and
        // "D:\" would no longer name the root of the drive.
        QCOMPARE(folderWithoutSeparator(QStringLiteral("/a.asm")), QStringLiteral("/"));
        QCOMPARE(folderWithoutSeparator(QStringLiteral("D:\\a.asm")), QStringLiteral("D:\\"));
    }

    // The extension is compared without regard to case but must match as a whole, so a.asmx is
    // refused here although derivedNames shows that the object name can be derived from such a
    // file.
    void drops()
    {
        QVERIFY(isAsmDrop(QStringLiteral("/x/TEST.Asm")));
        QVERIFY(isAsmDrop(QStringLiteral("b.asm")));
        QVERIFY(!isAsmDrop(QStringLiteral("notes.txt")));
        QVERIFY(!isAsmDrop(QStringLiteral("a.asmx")));
    }

    void textForms()
    {
        // Both kinds of line end become a single \n, and the break that ends the last line is
        // dropped: three terminated lines give "a\nb\nc", with no empty fourth line.
        QCOMPARE(programTextFromBytes("a\r\nb\nc\r\n"), QStringLiteral("a\nb\nc"));
        // The way back to bytes ends the last line with CRLF again and leaves the CRLF already
        // inside the text as it is, neither doubled nor reduced.
        QCOMPARE(plainTextBytes(QStringLiteral("a\r\n\tb")), QByteArray("a\r\n\tb\r\n"));
        // An empty text gives no bytes at all, not a lone CRLF.
        QCOMPARE(plainTextBytes(QString()), QByteArray());
        const QByteArray rtf = richTextBytes(QStringLiteral("x{y}\\\r\n\t\xe9"));
        QVERIFY(rtf.startsWith("{\\rtf1"));
        // Braces and the backslash are RTF syntax and need a backslash before them, or the text
        // would open groups and control words. The line break turns into \par, the tab into \tab,
        // and the character 0xE9 into the hex escape \'e9.
        QVERIFY(rtf.contains("x\\{y\\}\\\\\\par\r\n\\tab \\'e9"));
        // A character beyond the code page as its UTF-16 unit.
        QVERIFY(richTextBytes(QStringLiteral("20\u20ac")).contains("20\\u8364?"));
        QVERIFY(rtf.endsWith("}\r\n"));
        QCOMPARE(countOccurrences(QStringLiteral("abABab"), QStringLiteral("ab"), false), 3);
        // The last argument asks for matching case: "AB" in the middle counts in the call above,
        // giving 3, and not here, giving 2.
        QCOMPARE(countOccurrences(QStringLiteral("abABab"), QStringLiteral("ab"), true), 2);
        // Matches do not overlap: the search goes on after the end of each hit, so "aaaa" holds
        // "aa" at 0 and 2 but not at 1.
        QCOMPARE(countOccurrences(QStringLiteral("aaaa"), QStringLiteral("aa"), true), 2);
        // An empty search text counts as zero; it would otherwise match at each position without
        // moving on.
        QCOMPARE(countOccurrences(QStringLiteral("x"), QString(), true), 0);
    }

    // What Save may do with the program editor at the program path: the
    // editor's text goes only over the file it read, while that file holds
    // what was read, or where no file is.
    void saveOver_data()
    {
        QTest::addColumn<QString>("source");      // the path the editor read, empty for none
        QTest::addColumn<QString>("path");        // the program path
        QTest::addColumn<QByteArray>("fileNow");  // "-" for no file there
        QTest::addColumn<bool>("modified");
        QTest::addColumn<bool>("plain");
        QTest::addColumn<int>("over");
        const QString a = QStringLiteral("/w/a.asm");
        const QByteArray read("A\r\n");
        using S = SaveOver;
        // Without a source the answer is NoSource whether or not the text was modified, as this
        // row and the next show, even though the file holds the same bytes the other rows read.
        QTest::newRow("nothing read (the C mode)") << QString() << a << read << false << true << int(S::NoSource);
        QTest::newRow("nothing read, typed into") << QString() << a << read << true << true << int(S::NoSource);
        QTest::newRow("no file there") << a << a << QByteArray("-") << true << true << int(S::Write);
        // The path decides before the content does: b.asm holds exactly what was read from a.asm
        // and is still refused as another file.
        QTest::newRow("another file") << a << QStringLiteral("/w/b.asm") << read << true << true << int(S::OtherFile);
        QTest::newRow("as read, not typed into") << a << a << read << false << true << int(S::Unchanged);
        QTest::newRow("as read, typed into") << a << a << read << true << true << int(S::Write);
        // Rich text is written even when nothing was typed, because the file read is plain text
        // and the outcome Unchanged holds for plain text only.
        QTest::newRow("as read, rich text") << a << a << read << false << false << int(S::Write);
        QTest::newRow("changed since") << a << a << QByteArray("B\r\n") << true << true << int(S::ChangedOnDisk);
        // The comparison with the disk comes before the questions of typing and format: the same
        // unmodified rich text that gives Write over an untouched file gives ChangedOnDisk here.
        QTest::newRow("changed since, rich text") << a << a << QByteArray("B\r\n") << false << false
                                                  << int(S::ChangedOnDisk);
        // An empty file is still a file with other content, unlike the "-" row, where nothing is
        // there to be lost.
        QTest::newRow("emptied since") << a << a << QByteArray() << true << true << int(S::ChangedOnDisk);
    }
    void saveOver()
    {
        QFETCH(QString, source);
        QFETCH(QString, path);
        QFETCH(QByteArray, fileNow);
        QFETCH(bool, modified);
        QFETCH(bool, plain);
        QFETCH(int, over);
        const EditorSource loaded{source, source.isEmpty() ? QByteArray() : QByteArray("A\r\n"), {}};
        // Keeps a missing file (nullopt) apart from an empty one (an empty array); the two lead to
        // Write and ChangedOnDisk.
        const std::optional<QByteArray> now = fileNow == "-" ? std::nullopt : std::optional<QByteArray>(fileNow);
        // The unmodified text is "A" without a line end, the form programTextFromBytes gives for
        // the bytes "A\r\n" that were read.
        const QString text = modified ? QStringLiteral("A\r\nB") : QStringLiteral("A");
        // The namespace is needed: inside the class the plain name finds this test slot, which
        // hides the function under test.
        QCOMPARE(int(emudesk::saveOver(loaded, path, now, modified, text, plain)), over);
    }

    void recordOpen()
    {
        korvan::test::TestInstall inst;
        EmudeskState state;
        loadSelected(state, inst);
        ScriptedPrompter prompter;
        QVERIFY(recordProgramFile(state, QStringLiteral("D:\\work"), QStringLiteral("D:\\work\\demo.asm"), prompter));
        QCOMPARE(diskKey(inst, QStringLiteral("filepath")), QStringLiteral("D:\\work"));
        QCOMPARE(diskKey(inst, QStringLiteral("fileload")), QStringLiteral("D:\\work\\demo.asm"));
        QCOMPARE(diskKey(inst, QStringLiteral("confirmletterbody")), QStringLiteral("D:\\work\\demo.obj"));
        QCOMPARE(diskKey(inst, QStringLiteral("confirmletteroption")), QStringLiteral("D:\\work\\demo.opt"));
        QCOMPARE(prompter.records.size(), 0);

        // A chip without "filepath": not added, and the derived paths have no folder.
        test::removeKey(state.selectedchipnode, QStringLiteral("filepath"));
        QVERIFY(recordProgramFile(state, QStringLiteral("D:\\work"), QStringLiteral("D:\\work\\demo.asm"), prompter));
        QVERIFY(!hasKey(state.selectedchipnode, QStringLiteral("filepath")));
        // The call was given D:\work, yet the object path is built from the chip's own folder key,
        // now absent, and so takes the form of the "no folder" row above.
        QCOMPARE(diskKey(inst, QStringLiteral("confirmletterbody")), QStringLiteral("\\demo.obj"));
    }

    void recordSave()
    {
        korvan::test::TestInstall inst;
        EmudeskState state;
        loadSelected(state, inst);
        ScriptedPrompter prompter;
        // The chip's folder is made to differ from the folder of the program path, so the result
        // shows which of the two wins.
        QVERIFY(setExistingKey(state.selectedchipnode, QStringLiteral("filepath"), QStringLiteral("D:\\other")));
        state.programfilepath = QStringLiteral("D:\\work\\demo.asm");
        QVERIFY(recordSavedProgram(state, prompter));
        // The file name is kept and the folder replaced by the chip's: D:\work\demo.asm becomes
        // D:\other\demo.asm, in the state as well as on disk.
        QCOMPARE(state.programfilepath, QStringLiteral("D:\\other\\demo.asm"));
        QCOMPARE(diskKey(inst, QStringLiteral("fileload")), QStringLiteral("D:\\other\\demo.asm"));
        // The tree cannot be written: reported.
        QVERIFY(QFile::remove(inst.path(QStringLiteral("icselect.dat"))));
        // A folder with something in it takes the file's place, so the tree can neither be opened
        // for writing there nor be moved over it.
        QVERIFY(QDir().mkpath(inst.path(QStringLiteral("icselect.dat/blocked"))));
        QVERIFY(!recordSavedProgram(state, prompter));
        QCOMPARE(prompter.records.size(), 1);
        QCOMPARE(prompter.records.at(0).icon, korvan::Prompter::Critical);
    }

    void assemblerAndDownload()
    {
        EmudeskState state;
        int assemblies = 0, watchStops = 0;
        state.hooks.stopuserwatchrefresh = [&] { ++watchStops; };
        // Without an assembler nothing starts and nothing is left waiting.
        tbtnassembleranddownloadClick(state);
        // The state is back at 0 although the click was accepted; left at 1 it would make the next
        // click look like a second one and do nothing. The watch refresh is stopped all the same.
        QCOMPARE(state.assembleanddownload, 0);
        QCOMPARE(watchStops, 1);

        // The back end sees state 1 even when it runs at once.
        int seen = -1;
        // Records the state from inside the call, since a back end that finishes at once would
        // otherwise act on a request not yet marked as waiting.
        state.hooks.assemblermenuClick = [&] {
            ++assemblies;
            seen = state.assembleanddownload;
        };
        state.bodytype1mode = 0;
        state.risc8bitmode = 0;
        tbtnassembleranddownloadClick(state);
        QCOMPARE(assemblies, 1);
        QCOMPARE(seen, 1);
        // The hook above does not end the request, so the state stays 1 after the click; that is
        // what holds back the next one.
        QCOMPARE(state.assembleanddownload, 1);
        // A second click while the request is under way does nothing.
        tbtnassembleranddownloadClick(state);
        QCOMPARE(assemblies, 1);
        // One stop for each of the three clicks so far, including the one without an assembler and
        // the one that was ignored.
        QCOMPARE(watchStops, 3);

        // Bodies without the download step: assembled, the button stays free.
        state.assembleanddownload = 0;
        state.risc8bitmode = 1;
        tbtnassembleranddownloadClick(state);
        tbtnassembleranddownloadClick(state);
        // Both clicks assembled, 1 + 2 = 3, because in this mode the state never goes to 1 and so
        // cannot hold back the second.
        QCOMPARE(assemblies, 3);
        QCOMPARE(state.assembleanddownload, 0);
    }

    void objDownloadAndBreakpointUpdate()
    {
        EmudeskState state;
        int downloads = 0, marks = 0, watchStops = 0;
        state.hooks.menuobjdownloadClick = [&] { ++downloads; };
        state.hooks.showbreakpointsonscreen = [&] { ++marks; };
        state.hooks.stopuserwatchrefresh = [&] { ++watchStops; };
        // With true as the second argument no download starts, but the watch refresh is stopped
        // before that is decided.
        objdownloadClick(state, true);
        QCOMPARE(downloads, 0);
        QCOMPARE(watchStops, 1);
        objdownloadClick(state, false);
        QCOMPARE(downloads, 1);

        menuupdatebreakpointonscreenClick(state, false);   // no assembly yet
        QCOMPARE(marks, 0);
        state.assembleok = 1;
        menuupdatebreakpointonscreenClick(state, false);
        QCOMPARE(marks, 1);
        state.clistmissing = 1;
        // The flag in the state and the argument true together hold the marks back; with the flag
        // still set, false lets them through in the call below.
        menuupdatebreakpointonscreenClick(state, true);
        QCOMPARE(marks, 1);
        menuupdatebreakpointonscreenClick(state, false);
        QCOMPARE(marks, 2);
    }
};

// The functions under test return the changes to the controls as a list instead of touching
// widgets, so these tests need no window: they search the list with find and check the state and
// the file on disk beside it.
class EmbeddedTest : public QObject {
    Q_OBJECT
private:
    // Gives the first change that matches both control and kind, or null. The pointer leads into
    // the list passed in, so it is good only as long as that list lives.
    static const ControlChange* find(const ControlChanges& changes, const QString& control, ControlChange::Kind kind)
    {
        for (const ControlChange& c : changes)
            if (c.control == control && c.kind == kind)
                return &c;
        return nullptr;
    }

private slots:
    void switchOffAndOnReloads()
    {
        korvan::test::TestInstall inst;
        QVERIFY(test::selectChip(inst, 49));
        EmudeskState state;
        loadSelected(state, inst);
        ScriptedPrompter prompter;
        // Marked as loaded beforehand, so that the 0 after switching off is a change and not the
        // starting value.
        state.embeddedobjloaded = 1;

        ControlChanges off = embeddedCheckboxClicked(state, false, prompter);
        QCOMPARE(state.embeddedobjloaded, Byte(0));
        QCOMPARE(diskKey(inst, QStringLiteral("embedded select")), QStringLiteral("false"));
        // Switching off keeps the file's path in the chip; switching on again below reloads from
        // it without asking for a file.
        QVERIFY(diskKey(inst, QStringLiteral("embedded file")).endsWith(QStringLiteral("embedded.obj")));
        QCOMPARE(find(off, QString(), ControlChange::Text)->text, QStringLiteral("embedded select  "));
        QCOMPARE(find(off, QStringLiteral("openembeddedobjbutton"), ControlChange::Visible)->flag, false);

        ControlChanges on = embeddedCheckboxClicked(state, true, prompter);
        QCOMPARE(state.embeddedobjloaded, Byte(1));
        QCOMPARE(diskKey(inst, QStringLiteral("embedded select")), QStringLiteral("true"));
        QCOMPARE(find(on, QStringLiteral("embeddedsourceeditbox"), ControlChange::Lines)->lines.size(), 2);
        QVERIFY(find(on, QString(), ControlChange::Text)->text.endsWith(QStringLiteral("embedded.obj")));
        QCOMPARE(prompter.records.size(), 0);
    }

    void choosingAFile()
    {
        korvan::test::TestInstall inst;
        // The chip starts with the embedded program switched off, so the "true" found on disk at
        // the end can only come from choosing a file.
        QVERIFY(test::selectChip(inst, 49, [](TreeNode* chip) {
            korvan::writeKey(chip, QStringLiteral("embedded select"), QStringLiteral("false"));
        }));
        EmudeskState state;
        loadSelected(state, inst);
        ScriptedPrompter prompter;
        const QByteArray before = inst.read(QStringLiteral("icselect.dat"));

        // Cancelled, then a file that does not exist: nothing written.
        QVERIFY(embeddedFileChosen(state, QString(), prompter).isEmpty());
        const QString missing = inst.path(QStringLiteral("none.obj"));
        embeddedFileChosen(state, missing, prompter);
        QCOMPARE(prompter.texts(), QStringList{missing + QStringLiteral("\n file not found.\n please confirm.\n")});
        QCOMPARE(state.embeddedobjloaded, Byte(0));
        QCOMPARE(inst.read(QStringLiteral("icselect.dat")), before);

        const QString other = inst.path(QStringLiteral("other.obj"));
        inst.write(QStringLiteral("other.obj"), "\r\n@0000  1111  2222\r\nthird\r\n");
        const ControlChanges c = embeddedFileChosen(state, other, prompter);
        QCOMPARE(state.embeddedobjloaded, Byte(1));
        // The blank first line is kept as an empty entry, so line positions match the file, while
        // the CRLF after "third" adds no fourth entry.
        QCOMPARE(state.embeddedsourcelines, (QStringList{QString(), "@0000  1111  2222", "third"}));
        QCOMPARE(find(c, QString(), ControlChange::Text)->text, QStringLiteral("embedded select  ") + other);
        QCOMPARE(diskKey(inst, QStringLiteral("embedded select")), QStringLiteral("true"));
        QCOMPARE(korvan::localPath(diskKey(inst, QStringLiteral("embedded file"))), other);
    }

    void chipWithoutEmbeddedFile()
    {
        korvan::test::TestInstall inst;
        // With the key taken out, switching on has no path to load from: one message is shown, the
        // program stays unloaded, and the key is not created along the way.
        QVERIFY(test::selectChip(inst, 8, [](TreeNode* chip) { test::removeKey(chip, QStringLiteral("embedded file")); }));
        EmudeskState state;
        loadSelected(state, inst);
        ScriptedPrompter prompter;
        embeddedCheckboxClicked(state, true, prompter);
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("\n embedded file not found.\n please confirm.\n")});
        QCOMPARE(state.embeddedobjloaded, Byte(0));
        QVERIFY(!hasKey(state.selectedchipnode, QStringLiteral("embedded file")));
    }
};

KORVAN_TEST_MAIN(SourceEditTest, EmbeddedTest)
#include "test_shell_sourceedit.moc"
