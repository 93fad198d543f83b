// The chip's mask-option file judged at its one reader wherever the
// programmer reads it: a file far beyond any mask-option file (48 MB,
// refused before it is read) or one that is no text of records is told in
// one box naming it, as the start finds it and at an option click, and is
// never written.
#include "../../shell/forms/choosechip.h"

#include "rigdesk/builders/forms/conversionwindows.h"
#include "rigdesk/shell/forms/rigdeskapp.h"
#include "rigdesk/shell/forms/shellwindows.h"
#include "rigdesk/transfer/forms/tpdownloadtop.h"
#include "rigdesk/shell/forms/tpicselecttop.h"
#include "rigdesk/shell/forms/tpkvice.h"
#include "rigdesk/state/forms/radiogroup.h"
#include "support/damagedtrees.h"
#include "support/recordinglauncher.h"
#include "support/scriptedprompter.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRandomGenerator>

using korvan::ScriptedPrompter;
using korvan::test::TestInstall;

// Both tests put a damaged mask-option file into a fresh installation, build the application on a
// ScriptedPrompter that supplies the answers and records the boxes, choose the chip and run a
// command through the real controls. The first test checks the wording of the box and that the
// file stays as it was; the second compares a set of files around the command. The damaged file
// has to be in place before the main window is shown, because that show already reads it. The
// records are cleared just before a command, so that the single box expected afterwards belongs to
// that command.
class MaskFileTest : public QObject {
    Q_OBJECT
private slots:
    void toldAtTheStartAndAtAClick_data()
    {
        QTest::addColumn<QByteArray>("bytes");  // empty: 48 MB
        QTest::addColumn<QString>("why");
        const QString notIt = QStringLiteral(": it is not a mask-option file");
        QTest::newRow("48 MB") << QByteArray() << "larger than 65536 bytes" + notIt;
        // The length is given because the text holds a NUL, at which a plain C string would end:
        // 11 characters, the NUL, 4 more and CR LF make 18, and the end record with its CR LF
        // makes 13, so 31.
        QTest::newRow("a NUL byte") << QByteArray(":02000000FF\0FF00\r\n:00000001FF\r\n", 31)
                                    << "line 1, \":02000000FF<00>FF00\", holds a NUL byte" + notIt;
        // The bound of 521 is the longest HEX record there can be: the colon and two digits for
        // each of 260 bytes (count, two address bytes, type, 255 data bytes, checksum). This line
        // has 601 characters.
        QTest::newRow("a line too long") << ":02000000FFFF00\r\n:" + QByteArray(600, '0') + "\r\n:00000001FF\r\n"
                                         << "line 2 is longer than 521 characters" + notIt;
        // 2000 lines of 13 bytes are 26000 bytes, well below the size bound, so it is the line
        // count that refuses the file.
        QTest::newRow("too many lines") << QByteArray(":00000001FF\r\n").repeated(2000) << "more than 1024 lines" + notIt;
        // The fixed seed gives the same bytes on every run. The row expects just the word "holds",
        // so it does not depend on which byte the reader names first.
        QByteArray random(4096, '\0');
        QRandomGenerator generator(100);
        for (char& c : random)
            c = char(generator.bounded(256));
        QTest::newRow("random bytes") << random << "holds";
        // A little-endian byte order mark, then each character followed by a zero byte, so the
        // first NUL comes right after the first colon.
        QByteArray utf16("\xFF\xFE");
        for (char c : QByteArray(":02000000FFFF00\r\n:00000001FF\r\n"))
            utf16 += QByteArray(1, c) + '\0';
        QTest::newRow("UTF-16") << utf16 << "holds a NUL byte" + notIt;
    }
    void toldAtTheStartAndAtAClick()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        TestInstall install;
        const QString path = install.path(QStringLiteral("KFX/KF02/kf02mask.hex"));
        if (bytes.isEmpty()) {
            QFile huge(path);
            // Resizing gives the file its length without the test building 48 MB in memory. The
            // QFile closes at the end of this block, before the state of the file is taken.
            QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(48LL * 1024 * 1024));
        } else {
            QVERIFY(korvan::saveFileAtomic(path, bytes));
        }
        // Taken after the damage is done, so the later comparisons show that the damaged file
        // itself was neither repaired nor rewritten.
        const QByteArray before = korvan::test::treeFormState(path);
        // A failing check inside this lambda returns from the lambda alone: the test is marked
        // failed but runs on. The size check comes first so that first() is not called on an empty
        // list.
        const auto checkTold = [&](const QStringList& told) {
            QCOMPARE(told.size(), 1);
            QVERIFY2(told.first().startsWith(QStringLiteral("file not read: ") + path + QStringLiteral("\n ")),
                qPrintable(told.first()));
            QVERIFY2(told.first().contains(why), qPrintable(told.first()));
        };

        ScriptedPrompter prompter;
        korvan::RecordingLauncher launcher;
        rigdesk::RigdeskApp app{prompter, launcher};
        app.pkvice->show();
        checkTold(prompter.boxes());
        QCOMPARE(korvan::test::treeFormState(path), before);

        rigtest::chooseChip(app, install, QStringLiteral("kf02"), 8);
        // Drops the box told at the start and whatever choosing the chip told, leaving the click's
        // own box to be counted.
        prompter.records.clear();
        auto* option1 = app.picselecttop->findChild<rigdesk::RadioGroup*>(QStringLiteral("optiongroup0"));
        QVERIFY(option1);
        option1->item(1)->click();
        checkTold(prompter.boxes());
        QCOMPARE(korvan::test::treeFormState(path), before);
    }

    // A command whose mask-option file is refused changes no other file: an
    // option click, the clock number, the OTP lock toggle, each "load option
    // file and put to system" and Generate And Put To System leave the
    // selection and option trees, their copies, the status file, the mask
    // file and the object they would make as they were, and tell it in one
    // box for the command. Among the files refused: one the reader takes at
    // its bound (65,536 bytes of LF lines) that the command would write as a
    // file no reader takes (CR LF ends each line).
    void aRefusedMaskFileChangesNoOtherFile_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("why");
        const QStringList forms = {QStringLiteral("a type-06 record"), QStringLiteral("65,537 bytes"),
            QStringLiteral("1,025 lines"), QStringLiteral("a 522-character line"),
            QStringLiteral("65,536 bytes of LF lines")};
        // Paired with the forms by index, so the two lists must keep the same order. In the last
        // text, 65665 is 65536 plus 129, one CR added to each of the file's 129 lines.
        const QStringList whys = {QStringLiteral("line 3 is not a HEX record"), QStringLiteral("larger than 65536 bytes"),
            QStringLiteral("more than 1024 lines"), QStringLiteral("longer than 521 characters"),
            QStringLiteral("not written: it would be 65665 bytes, larger than the 65536 bytes a mask-option file can be")};
        // Every command meets every form, which makes 6 times 5, or 30 rows.
        for (const char* command : {"option click", "clock number", "OTP lock toggle", "option file from OBJ And OPT To ROM",
                 "option file from the download window", "Generate And Put To System"})
            for (qsizetype i = 0; i < forms.size(); ++i)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(command), forms.at(i))))
                    << forms.at(i) << QString::fromLatin1(command) << whys.at(i);
    }
    void aRefusedMaskFileChangesNoOtherFile()
    {
        QFETCH(QString, form);
        QFETCH(QString, command);
        QFETCH(QString, why);
        TestInstall install;
        const QString mask = QStringLiteral("KFX/KF02/kf02mask.hex");
        const QList<QByteArray> good = install.read(mask).split('\n');
        // Makes a data record (type 00) without its line end. The checksum brings the sum of all
        // bytes to zero modulo 256: one byte 5A at address 0100 gives 01 01 00 00 5A, sum 5C,
        // checksum A4, so ":010100005AA4".
        const auto record = [](int address, const QByteArray& data) {
            QByteArray bytes = QByteArray(1, char(data.size())) + char(address >> 8) + char(address & 0xFF) + '\0' + data;
            int sum = 0;
            for (char c : bytes)
                sum += uchar(c);
            bytes += char(-sum & 0xFF);
            return ":" + bytes.toHex().toUpper();
        };
        // The installed file is taken to hold two data records and the end record. Trimming
        // removes the CR that splitting at LF leaves, so each form can put its own line ends.
        const QByteArray line0 = good.at(0).trimmed();
        const QByteArray line1 = good.at(1).trimmed();
        const QByteArray end = good.at(2).trimmed();
        QByteArray bytes;
        if (form == QLatin1String("a type-06 record")) {
            bytes = line0 + "\r\n" + line1 + "\r\n:00000006FA\r\n" + end + "\r\n";
        } else if (form == QLatin1String("65,537 bytes")) {
            bytes = install.read(mask);
            // Pads to one byte over the bound, the 2 being the closing CR LF. The zeros also make
            // an overlong line, yet the size is what must be told.
            bytes += QByteArray(65537 - bytes.size() - 2, '0') + "\r\n";
        } else if (form == QLatin1String("1,025 lines")) {
            // 2 + 1023 = 1025 lines, one over the bound, while the size stays far below its own.
            bytes = line0 + "\r\n" + line1 + "\r\n" + QByteArray(end + "\r\n").repeated(1023);
        } else if (form == QLatin1String("a 522-character line")) {
            // The colon and 521 digits make 522 characters, one over.
            bytes = line0 + "\r\n" + line1 + "\r\n:" + QByteArray(521, '0') + "\r\n" + end + "\r\n";
        } else {
            // Records of LF lines to the very bound the reader takes.
            // (A record of n data bytes is a line of 12 + 2n bytes with its
            // LF; every part here is of an even length.)
            bytes = line0 + "\n" + line1 + "\n";
            const QByteArray tail = end + "\n";
            int address = 0x100;
            // Full records of 522 bytes are added until at most 1044 bytes are left, which two
            // more records can always fill. Going on to the last full record could leave a rest
            // shorter than the 12 bytes an empty record needs.
            while (65536 - bytes.size() - tail.size() > 2 * 522) {
                bytes += record(address, QByteArray(255, '\x5A')) + "\n";
                address += 255;
            }
            const int left = int(65536 - bytes.size() - tail.size());
            // The 24 is the fixed part of the two last records. With 1000 bytes left, the first
            // takes 255 data bytes (a line of 522) and the second (976 - 510) / 2 = 233 (a line of
            // 478), together 1000.
            const int first = std::min(255, (left - 24) / 2);
            bytes += record(address, QByteArray(first, '\x5A')) + "\n";
            bytes += record(address + first, QByteArray((left - 24 - 2 * first) / 2, '\x5A')) + "\n" + tail;
        }
        install.write(mask, bytes);
        if (form == QLatin1String("65,536 bytes of LF lines"))
            QCOMPARE(bytes.size(), 65536);
        // The option file gets a name of its own so that an object made from it would be back.obj,
        // which the state below looks for.
        install.write(QStringLiteral("SAMPLES/kf02/back.opt"), install.read(QStringLiteral("SAMPLES/kf02/kf02.opt")));

        ScriptedPrompter prompter;
        korvan::RecordingLauncher launcher;
        rigdesk::RigdeskApp app{prompter, launcher};
        app.pkvice->show();
        rigtest::chooseChip(app, install, QStringLiteral("kf02"), 8);
        const QStringList files = {QStringLiteral("icselect.dat"), QStringLiteral("icselectend.dat"),
            QStringLiteral("opticselect.dat"), QStringLiteral("systemstatus.dat"), mask};
        // The bytes of each listed file, then one more entry, 0 or 1, for whether back.obj exists.
        const auto state = [&] {
            QList<QByteArray> out;
            for (const QString& f : files)
                out << install.read(f);
            out << QByteArray::number(QFileInfo::exists(install.path(QStringLiteral("SAMPLES/kf02/back.obj"))));
            return out;
        };
        const QList<QByteArray> before = state();
        prompter.records.clear();
        if (command == QLatin1String("option click")) {
            app.picselecttop->findChild<rigdesk::RadioGroup*>(QStringLiteral("optiongroup0"))->item(1)->click();
        } else if (command == QLatin1String("clock number")) {
            auto* box = app.picselecttop->findChild<QComboBox*>(QStringLiteral("clocksourcecombobox"));
            box->setCurrentIndex(9);
            // Setting the index from code does not emit activated, which Qt sends for a user's
            // choice, so the test emits it.
            emit box->activated(9);
        } else if (command == QLatin1String("OTP lock toggle")) {
            app.potpconfigure->findChild<QPushButton*>(QStringLiteral("otplockvaluetoggle"))->click();
        } else if (command == QLatin1String("option file from OBJ And OPT To ROM")) {
            app.pkvice->findChild<QAction*>(QStringLiteral("objandopttorom"))->trigger();
            prompter.answerFile(install.path(QStringLiteral("SAMPLES/kf02/back.opt")));
            app.pobjandrom->findChild<QAction*>(QStringLiteral("menuoptionfile"))->trigger();
        } else if (command == QLatin1String("option file from the download window")) {
            // (Its show builds the mask option as well, told for itself.)
            app.pkvice->findChild<QAction*>(QStringLiteral("maindownload"))->trigger();
            prompter.records.clear();
            prompter.answerFile(install.path(QStringLiteral("SAMPLES/kf02/back.opt")));
            app.pdownloadtop->findChild<QAction*>(QStringLiteral("downloadloadoptionfile"))->trigger();
        } else {
            app.pkvice->findChild<QAction*>(QStringLiteral("romtooptandobj"))->trigger();
            // An answer has to be queued before the action that asks for it: first the ROM file to
            // load, then the name of the object to generate.
            prompter.answerFile(install.path(QStringLiteral("SAMPLES/kf02/kf02release.rom")));
            app.promtooptandobj->findChild<QAction*>(QStringLiteral("menuromfile"))->trigger();
            prompter.answerFile(install.path(QStringLiteral("SAMPLES/kf02/back.obj")));
            app.promtooptandobj->findChild<QAction*>(QStringLiteral("menugenerateandputtosystem"))->trigger();
        }
        const QStringList boxes = prompter.boxes();
        QVERIFY2(boxes.size() == 1 && boxes.at(0).contains(why), qPrintable(boxes.join(QStringLiteral(" | "))));
        const QList<QByteArray> after = state();
        // The state has one entry more than the list of files, so an index past the list means
        // back.obj.
        for (qsizetype i = 0; i < before.size(); ++i)
            QVERIFY2(after.at(i) == before.at(i), qPrintable(i < files.size() ? files.at(i) : QStringLiteral("back.obj")));
    }
};

KORVAN_TEST_MAIN(MaskFileTest)
#include "test_builders_maskfile.moc"
